/*
 * Writes list files, either whole through WriteListFile or as a stream of lines with two swapped
 * buffers. Lines gather in buffer_ while a task of its own writes writing_; each hand-over,
 * Commit() and Cancel() wait for that task first. No single write is checked where it is made:
 * Commit() is what tells the caller.
 */
#include "catalogue/ListFileText.h"

#include "core/TextLines.h"

bool WriteListFile(const QString &fileName, const QByteArray &data, QString *error)
{
    return WriteFileAtomically(fileName, data, error);
}

void ForEachLineSpan(const QByteArray &text, const std::function<void(qsizetype start, qsizetype size)> &line)
{
    LineSplitter lines(text);
    QByteArrayView view;
    while (lines.Next(view))
        line(view.data() - text.constData(), view.size());
}

QByteArray TransformLines(const QByteArray &text, const std::function<void(QByteArray &line)> &change)
{
    QByteArray out;
    out.reserve(text.size());
    ForEachLineSpan(text, [&](qsizetype start, qsizetype size) {
        QByteArray line = text.sliced(start, size);
        change(line);
        out += line;
        out += "\r\n";
    });
    return out;
}

namespace {
constexpr qsizetype StreamBufferSize = 1 << 20;
}

StreamedListFile::StreamedListFile(const QString &fileName) : file_(fileName)
{
    file_.Open();
    // The flush comes after the line that fills the buffer, so the spare 4096 bytes let that line
    // go in without a reallocation.
    buffer_.reserve(StreamBufferSize + 4096);
    writing_.reserve(StreamBufferSize + 4096);
}

StreamedListFile::~StreamedListFile()
{
    Cancel();
}

void StreamedListFile::WaitForWrite()
{
    if (written_.valid())
        written_.get();
}

void StreamedListFile::AddLine(QByteArrayView line)
{
    buffer_ += line;
    buffer_ += "\r\n";
    ++lines_;
    if (buffer_.size() >= StreamBufferSize)
        Flush();
}

void StreamedListFile::AddLines(QByteArrayView lines, qsizetype count)
{
    buffer_ += lines;
    lines_ += count;
    if (buffer_.size() >= StreamBufferSize)
        Flush();
}

void StreamedListFile::Flush()
{
    if (buffer_.isEmpty())
        return;
    WaitForWrite();
    // The task reads writing_, so the full buffer moves there before it starts, and new lines go
    // into the storage of the finished write.
    writing_.swap(buffer_);
    buffer_.resize(0);
    // The writer is touched by one thread at a time: the next write, the commit and the cancel
    // all wait for this one first.
    written_ = std::async(std::launch::async, [this] { file_.Write(writing_); });
}

bool StreamedListFile::Commit(QString *error)
{
    WaitForWrite();
    if (!buffer_.isEmpty())
        file_.Write(buffer_);
    buffer_.resize(0);
    if (file_.Commit())
        return true;
    if (error)
        *error = file_.ErrorText();
    return false;
}

void StreamedListFile::Cancel()
{
    WaitForWrite();
    file_.Cancel();
}
