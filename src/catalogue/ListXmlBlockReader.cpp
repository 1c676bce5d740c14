#include "catalogue/ListXmlBlockReader.h"

#include "core/TextLines.h"
#include "catalogue/LineBlock.h"
#include "catalogue/OwnFileReads.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

ListXmlBlockReader::ListXmlBlockReader(qsizetype bufferSize) : buffer_(std::max<qsizetype>(bufferSize, 16), '\0') {}

bool ListXmlBlockReader::Open(const QString &fileName, QString *error)
{
    file_ = std::make_unique<RegularFile>(fileName);
    if (!OpenFileForReading(*file_, FileOwner::Program, error))
        return false;
    return Rewind();
}

bool ListXmlBlockReader::Rewind()
{
    end_ = cursor_ = 0;
    bufferOffset_ = 0;
    eof_ = false;
    finished_ = false;
    eolKnown_ = false;
    eol_ = '\n';
    const bool open = file_ && file_->isOpen();
    if (open)
        fileSize_ = file_->size();
    return open && file_->seek(0);
}

bool ListXmlBlockReader::Refill(qsizetype keepFrom)
{
    // The bytes before keepFrom go; every position the caller holds moves down by keepFrom,
    // whether or not more bytes come.
    const qsizetype keep = end_ - keepFrom;
    if (keepFrom > 0) {
        std::memmove(buffer_.data(), buffer_.constData() + keepFrom, size_t(keep));
        bufferOffset_ += keepFrom;
    }
    end_ = keep;
    if (eof_ || !file_) {
        eof_ = true;
        return false;
    }
    if (end_ == buffer_.size())
        buffer_.resize(buffer_.size() * 2);   // one machine larger than the buffer
    qint64 n = file_->read(buffer_.data() + end_, buffer_.size() - end_);
    while (n == 0 && stillWriting_ && stillWriting_())
        n = file_->read(buffer_.data() + end_, buffer_.size() - end_);
    if (n == 0 && stillWriting_)   // the writer has ended: what it wrote last
        n = file_->read(buffer_.data() + end_, buffer_.size() - end_);
    if (n <= 0) {
        eof_ = true;
        return false;
    }
    end_ += qsizetype(n);
    if (stillWriting_)
        fileSize_ = std::max(fileSize_, bufferOffset_ + end_);
    if (!eolKnown_) {
        // The first line end tells the file's kind: a CR followed by anything but LF is a lone CR.
        for (qsizetype i = 0; i < end_; ++i) {
            if (buffer_[i] == '\n' || (buffer_[i] == '\r' && i + 1 < end_)) {
                eol_ = buffer_[i] == '\r' && buffer_[i + 1] != '\n' ? '\r' : '\n';
                eolKnown_ = true;
                break;
            }
        }
    }
    return true;
}

bool ListXmlBlockReader::Next(Block &block)
{
    if (finished_)
        return false;
    if (FindNext(block))
        return true;
    finished_ = true;
    cursor_ = end_;
    return false;
}

bool ListXmlBlockReader::FindNext(Block &block)
{
    // The opening line, line by line: between two machines there is rarely more than one line.
    qsizetype start = cursor_;
    QByteArrayView closer;
    for (;;) {
        const char *nl = static_cast<const char *>(std::memchr(buffer_.constData() + start, eol_, size_t(end_ - start)));
        if (!nl) {
            const qsizetype from = start;
            const bool more = Refill(from);
            start = 0;
            if (more)
                continue;
            if (end_ == 0)
                return false;
            nl = buffer_.constData() + end_;   // the last line has no line end
        }
        const qsizetype lineEnd = nl - buffer_.constData();
        const QByteArrayView t = TrimLeft(QByteArrayView(buffer_.constData() + start, lineEnd - start));
        if (t.startsWith("<machine ")) {
            closer = "</machine>";
            break;
        }
        if (t.startsWith("<game ")) {
            closer = "</game>";
            break;
        }
        if (lineEnd >= end_) {
            cursor_ = end_;
            return false;
        }
        start = lineEnd + 1;
    }

    // The closing line: its tag is looked for directly instead of line by line, and counts only
    // where it begins a line (after blanks).
    qsizetype from = start;
    for (;;) {
        const char *data = buffer_.constData();
        const void *hit = memmem(data + from, size_t(end_ - from), closer.data(), size_t(closer.size()));
        if (!hit) {
            from = std::max(start, end_ - closer.size() + 1);
            const qsizetype keepFrom = start;
            const bool more = Refill(keepFrom);
            start = 0;
            from -= keepFrom;
            if (!more)
                return false;   // a cut-off machine ends the walk
            continue;
        }
        const qsizetype at = static_cast<const char *>(hit) - data;
        qsizetype lineStart = at;
        while (lineStart > start && uchar(data[lineStart - 1]) <= ' ' && data[lineStart - 1] != eol_)
            --lineStart;
        if (lineStart > start && data[lineStart - 1] != eol_) {
            from = at + 1;
            continue;
        }
        const char *nl = static_cast<const char *>(std::memchr(data + at, eol_, size_t(end_ - at)));
        if (!nl && !eof_) {
            // The rest of the closing line is still in the file.
            const qsizetype keepFrom = start;
            Refill(keepFrom);
            start = 0;
            from = at - keepFrom;
            continue;
        }
        const qsizetype next = nl ? nl - data + 1 : end_;
        block.text = QByteArrayView(data + start, next - start);
        block.offset = bufferOffset_ + start;
        cursor_ = next;
        return true;
    }
}

QByteArray ListXmlBlockReader::ReadAt(qint64 offset, qsizetype size)
{
    // From the file that was opened, not from what its name may lead to now; the walk's place in
    // it stays.
    if (!file_ || !file_->isOpen() || offset < 0 || size <= 0)
        return {};
    QByteArray bytes(size, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::pread(file_->handle(), bytes.data() + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += qsizetype(n);
    }
    bytes.truncate(done);
    return bytes;
}

void SplitLines(QByteArrayView text, std::vector<QByteArrayView> &lines)
{
    lines.clear();
    LineSplitter splitter(text);
    QByteArrayView line;
    while (splitter.Next(line))
        lines.push_back(line);
}
