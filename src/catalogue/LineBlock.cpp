/*
 * Loads a text into one byte buffer and indexes where its lines start, so that lines can be handed
 * out as views. Loading and setting text both end in Index, which must run whenever the buffer
 * changes. The views point into that buffer and hold only as long as it is unchanged.
 */
#include "catalogue/LineBlock.h"

#include "core/TextLines.h"

#include <QFile>

#include <cstring>
#include <limits>

bool LineBlock::LoadFile(const QString &fileName, FileOwner owner, QString *error)
{
    // Clearing first means that a failed load leaves an empty block, not the previous file.
    Clear();
    RegularFile file(fileName);
    if (!OpenFileForReading(file, owner, error))
        return false;
    const qint64 size = file.size();
    // Offsets are stored in 32 bits, so the end offset must fit too.
    if (size >= qint64(std::numeric_limits<quint32>::max())) {
        if (error)
            *error = QStringLiteral("The file is too large.");
        return false;
    }
    // One read into a buffer of the final size: no growing copies of a file of hundreds of MB.
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    qint64 done = 0;
    // A read may return fewer bytes than asked for; the loop continues until all have arrived or
    // nothing more comes.
    while (done < size) {
        const qint64 n = file.read(data.data() + done, size - done);
        if (n <= 0)
            break;
        done += n;
    }
    if (done != size) {
        if (error)
            *error = file.errorString();
        return false;
    }
    SetText(std::move(data));
    return true;
}

void LineBlock::SetText(QByteArray text)
{
    text_ = std::move(text);
    Index();
}

void LineBlock::Clear()
{
    text_.clear();
    starts_.clear();
    starts_.push_back(0);
}

void LineBlock::Index()
{
    starts_.clear();
    const char *const begin = text_.constData();
    const qsizetype size = text_.size();
    // About 45 bytes per line in emulator output; a close guess saves regrowing the index.
    starts_.reserve(size_t(size / 40 + 2));
    LineSplitter lines(QByteArrayView(begin, size));
    QByteArrayView line;
    qsizetype start = 0;
    while (lines.Next(line)) {
        starts_.push_back(quint32(start));
        start = lines.Position();
    }
    // This closing entry gives the last line its end, and Count subtracts it.
    starts_.push_back(quint32(size));
}

QByteArrayView LineBlock::Line(qsizetype index) const
{
    qsizetype from = starts_[size_t(index)];
    qsizetype to = starts_[size_t(index) + 1];
    const char *data = text_.constData();
    if (to > from && data[to - 1] == '\n')
        --to;
    if (to > from && data[to - 1] == '\r')
        --to;
    return QByteArrayView(data + from, to - from);
}

QByteArrayView LineBlock::TrimmedLine(qsizetype index) const
{
    return TrimLeft(Line(index));
}
