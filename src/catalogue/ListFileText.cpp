#include "catalogue/ListFileText.h"

#include "core/TextLines.h"

#include <QSaveFile>

bool WriteListFile(const QString &fileName, const QByteArray &data, QString *error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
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
    failed_ = !file_.open(QIODevice::WriteOnly);
    buffer_.reserve(StreamBufferSize + 4096);
}

StreamedListFile::~StreamedListFile()
{
    Cancel();
}

void StreamedListFile::AddLine(QByteArrayView line)
{
    buffer_ += line;
    buffer_ += "\r\n";
    ++lines_;
    if (buffer_.size() >= StreamBufferSize)
        Flush();
}

void StreamedListFile::Flush()
{
    if (!failed_ && !buffer_.isEmpty() && file_.write(buffer_) != buffer_.size())
        failed_ = true;
    buffer_.resize(0);
}

bool StreamedListFile::Commit(QString *error)
{
    Flush();
    if (!failed_ && file_.commit())
        return true;
    if (error)
        *error = file_.errorString();
    file_.cancelWriting();
    failed_ = true;
    return false;
}

void StreamedListFile::Cancel()
{
    if (file_.isOpen())
        file_.cancelWriting();
}
