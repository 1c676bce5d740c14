#pragma once

#include "catalogue/OwnFileReads.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

// A text file held as one block of bytes with the start offset of every line, so that readers of
// large emulator outputs walk the lines as views without making a string per line. Lines end
// with LF, CR LF or CR; the last line needs no line end. Files of 4 GB or more are refused.
class LineBlock {
public:
    // Reads the whole file (as OpenFileForReading opens it); false (and the reason) when it cannot
    // be read.
    bool LoadFile(const QString &fileName, FileOwner owner, QString *error = nullptr);
    void SetText(QByteArray text);
    void Clear();

    qsizetype Count() const { return qsizetype(starts_.size()) - 1; }
    bool IsEmpty() const { return Count() <= 0; }
    // The line without its line end.
    QByteArrayView Line(qsizetype index) const;
    // The line without its line end and without leading blanks and control characters.
    QByteArrayView TrimmedLine(qsizetype index) const;
    const QByteArray &Text() const { return text_; }

private:
    void Index();

    QByteArray text_;
    std::vector<quint32> starts_{0};   // start of each line, then one past the end of the text
};

// Leading blanks and control characters removed (what the emulator indents its elements with).
inline QByteArrayView TrimLeft(QByteArrayView line)
{
    qsizetype i = 0;
    while (i < line.size() && uchar(line[i]) <= ' ')
        ++i;
    return line.sliced(i);
}
