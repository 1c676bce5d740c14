#pragma once

#include "platform/RegularFiles.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

// Walks an emulator's XML machine list one machine at a time: each block runs from a line that
// begins (after leading blanks) with "<machine " or "<game " through the line that begins with
// its closing tag ("</machine>" or "</game>"). The closing tag is searched for directly, not line
// by line: the walk costs little more than reading the file. The file is read in pieces into one reused buffer, so a list of hundreds of MB
// is never held whole and no string is made per line; a block is a view into the buffer, valid
// until the next call. A machine without its closing line (a cut-off output) ends the walk.
// Lines end with LF or CR LF, or with a lone CR when the file's first line end is one.
class ListXmlBlockReader {
public:
    explicit ListXmlBlockReader(qsizetype bufferSize = 8 << 20);

    // The emulator's output the program had written into its folders: opened as one of its own
    // files (OpenFileForReading), so that a named pipe or another user's file there is refused
    // at once, *error (when given) saying why.
    bool Open(const QString &fileName, QString *error = nullptr);
    qint64 FileSize() const { return fileSize_; }
    // For a file another program is still writing: at the end of what is there, `stillWriting`
    // is asked (it may wait a little) and the read goes on while it answers true, so the walk
    // follows the file as it grows and ends only at the end of the finished file.
    void FollowGrowingFile(std::function<bool()> stillWriting) { stillWriting_ = std::move(stillWriting); }

    struct Block {
        QByteArrayView text;   // the machine's lines, line ends included
        qint64 offset = 0;     // where the block starts in the file
    };
    // False at the end of the walk, and again on every later call until Rewind().
    bool Next(Block &block);
    // Starts the walk again from the beginning of the file.
    bool Rewind();
    // The bytes of a block found earlier.
    QByteArray ReadAt(qint64 offset, qsizetype size);

private:
    bool Refill(qsizetype keepFrom);
    bool FindNext(Block &block);

    std::unique_ptr<RegularFile> file_;
    qint64 fileSize_ = 0;
    QByteArray buffer_;
    qsizetype end_ = 0;        // bytes of buffer_ in use
    qsizetype cursor_ = 0;     // start of the next line to look at
    qint64 bufferOffset_ = 0;  // file offset of buffer_[0]
    bool eof_ = false;
    bool finished_ = false;   // Next() answered false
    char eol_ = '\n';         // CR for a file whose lines end with a lone CR
    bool eolKnown_ = false;
    std::function<bool()> stillWriting_;
};

// Splits a block into its lines (without line ends); `lines` is reused between blocks.
void SplitLines(QByteArrayView text, std::vector<QByteArrayView> &lines);
