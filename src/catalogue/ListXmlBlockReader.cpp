#include "catalogue/ListXmlBlockReader.h"

#include "catalogue/LineBlock.h"

#include <cstring>
#include <vector>

namespace {

bool OpensMachine(QByteArrayView t) { return t.startsWith("<machine ") || t.startsWith("<game "); }
bool ClosesMachine(QByteArrayView t) { return t.startsWith("</machine>") || t.startsWith("</game>"); }

}   // namespace

ListXmlBlockReader::ListXmlBlockReader(qsizetype bufferSize) : buffer_(std::max<qsizetype>(bufferSize, 16), '\0') {}

bool ListXmlBlockReader::Open(const QString &fileName, QString *error)
{
    file_.close();
    file_.setFileName(fileName);
    if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file_.errorString();
        return false;
    }
    fileSize_ = file_.size();
    return Rewind();
}

bool ListXmlBlockReader::Rewind()
{
    end_ = cursor_ = 0;
    bufferOffset_ = 0;
    eof_ = false;
    return file_.isOpen() && file_.seek(0);
}

bool ListXmlBlockReader::Refill(qsizetype keepFrom)
{
    if (eof_)
        return false;
    const qsizetype keep = end_ - keepFrom;
    if (keepFrom > 0) {
        std::memmove(buffer_.data(), buffer_.constData() + keepFrom, size_t(keep));
        bufferOffset_ += keepFrom;
    }
    end_ = keep;
    if (end_ == buffer_.size())
        buffer_.resize(buffer_.size() * 2);   // one machine larger than the buffer
    const qint64 n = file_.read(buffer_.data() + end_, buffer_.size() - end_);
    if (n <= 0) {
        eof_ = true;
        return false;
    }
    end_ += qsizetype(n);
    return true;
}

bool ListXmlBlockReader::Next(Block &block)
{
    // Find the opening line.
    qsizetype start = -1;
    qsizetype scan = cursor_;
    for (;;) {
        const char *nl = static_cast<const char *>(std::memchr(buffer_.constData() + scan, '\n', size_t(end_ - scan)));
        if (!nl) {
            const qsizetype from = start >= 0 ? start : scan;
            if (!Refill(from)) {
                if (start < 0 || end_ == scan)
                    return false;
                nl = buffer_.constData() + end_;   // the last line has no line end
            } else {
                scan -= from;
                if (start >= 0)
                    start = 0;
                continue;
            }
        }
        const qsizetype lineEnd = nl - buffer_.constData();
        const QByteArrayView t = TrimLeft(QByteArrayView(buffer_.constData() + scan, lineEnd - scan));
        const qsizetype next = std::min(lineEnd + 1, end_);
        if (start < 0) {
            if (OpensMachine(t))
                start = scan;
        } else if (ClosesMachine(t)) {
            block.text = QByteArrayView(buffer_.constData() + start, next - start);
            block.offset = bufferOffset_ + start;
            cursor_ = next;
            return true;
        }
        scan = next;
        if (scan >= end_ && eof_)
            return false;
    }
}

QByteArray ListXmlBlockReader::ReadAt(qint64 offset, qsizetype size)
{
    QFile file(file_.fileName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !file.seek(offset))
        return {};
    return file.read(size);
}

void SplitLines(QByteArrayView text, std::vector<QByteArrayView> &lines)
{
    lines.clear();
    const char *p = text.data();
    const char *const end = p + text.size();
    while (p < end) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *stop = nl ? nl : end;
        const char *lineEnd = stop;
        if (lineEnd > p && lineEnd[-1] == '\r')
            --lineEnd;
        lines.emplace_back(p, lineEnd - p);
        p = nl ? nl + 1 : end;
    }
}
