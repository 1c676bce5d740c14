#pragma once

#include "platform/RegularFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// Whole-file streams and the system's error texts: what every reader and writer of files needs.

// ---- Streams -------------------------------------------------------------------------------

// Open modes: fmCreate creates (or empties) the file for reading and writing; any other value
// opens an existing file, bits 0-1 choosing the access. The sharing bits are accepted and
// ignored: files are not locked against other readers here.
enum : quint16 {
    fmCreate = 0xFFFF,
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareCompat = 0x0000,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyRead = 0x0030,
    fmShareDenyNone = 0x0040,
};

// A file opened at construction. When opening fails, IsValid() is false and ErrorText() holds
// "Cannot create file "<full path>". <reason>" or "Cannot open file "<full path>". <reason>".
class TWideFileStream : public RegularFile {
public:
    TWideFileStream(const QString &fileName, quint16 mode);
    bool IsValid() const { return isOpen(); }
    const QString &ErrorText() const { return errorText_; }

private:
    QString errorText_;
};

// A memory stream that loads a whole file.
class TWideMemoryStream : public QBuffer {
public:
    TWideMemoryStream();
    // Replaces the contents with the file's and rewinds; false (with the reason in ErrorText)
    // when the file cannot be opened or read.
    bool LoadFromFile(const QString &fileName);
    const QString &ErrorText() const { return errorText_; }

private:
    QByteArray data_;
    QString errorText_;
};

// The whole content of a file; std::nullopt (and the reason in *errorText) on an open or read
// error, so a failed read is never taken for an empty file. Like every stream here, it opens
// without waiting and only a regular file (platform/RegularFiles.h).
std::optional<QByteArray> LoadStreamFromFileW(const QString &fileName, QString *errorText = nullptr);
// The rest of an open file, read to its end; std::nullopt (and "Cannot read file ..." in
// *errorText) on a read error.
std::optional<QByteArray> ReadWholeFile(QFile &file, const QString &fileName, QString *errorText = nullptr);

// The system's text for an error number as a sentence ("Permission denied."); "Unspecified error
// (<code>) from system." when none.
QString SysErrorMessageW(int code);
// The text with a full stop at its end unless it ends a sentence already, so that the next
// sentence can follow it.
QString AsSentence(const QString &text);
