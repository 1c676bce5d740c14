#pragma once

#include "core/AtomicFileWriter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <future>

// A list file being built in memory: lines of 8-bit text, each ended with CR LF as the program
// writes its own files.
class ListFileText {
public:
    void Add(QByteArrayView line)
    {
        text_ += line;
        text_ += "\r\n";
        ++count_;
    }
    bool IsEmpty() const { return count_ == 0; }
    qsizetype Count() const { return count_; }
    const QByteArray &Text() const { return text_; }
    void Reserve(qsizetype bytes) { text_.reserve(bytes); }

private:
    QByteArray text_;
    qsizetype count_ = 0;
};

// A list file written as it is built into a temporary file that replaces the old one only when
// Commit() succeeds. A full buffer is written on a thread of its own while the next one fills.
class StreamedListFile {
public:
    explicit StreamedListFile(const QString &fileName);
    ~StreamedListFile();
    void AddLine(QByteArrayView line);
    // Lines made beforehand, each already ended with CR LF.
    void AddLines(QByteArrayView lines, qsizetype count);
    bool IsEmpty() const { return lines_ == 0; }
    // False (and the old file left as it was) when anything failed.
    bool Commit(QString *error = nullptr);
    // The failure came from a full disk.
    bool DiskFull() const { return file_.DiskFull(); }
    // Drops what was written; the old file stays.
    void Cancel();

private:
    void Flush();
    void WaitForWrite();

    AtomicFileWriter file_;
    QByteArray buffer_;
    QByteArray writing_;             // the buffer being written, then kept for reuse
    std::future<void> written_;
    qsizetype lines_ = 0;
};

// Writes a whole file through a temporary file that replaces the old one only when complete.
bool WriteListFile(const QString &fileName, const QByteArray &data, QString *error = nullptr);

// Calls `line` with the offset and the length (without its CR LF, LF or CR) of each line of the text.
void ForEachLineSpan(const QByteArray &text, const std::function<void(qsizetype start, qsizetype size)> &line);

// The text with `change` applied to each line (without its line end); lines end with CR LF.
QByteArray TransformLines(const QByteArray &text, const std::function<void(QByteArray &line)> &change);
