#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct zip;
struct archive;

// ZIP and 7z archives are opened as every file is: without waiting, and only a regular file (a
// named pipe by an archive's name would hold the reading thread for good). libzip and libarchive
// are handed the opened descriptor, never the path, which they would open themselves.

struct ZipArchiveCloser {
    void operator()(zip *archive) const;
};
using ZipArchive = std::unique_ptr<zip, ZipArchiveCloser>;
// Null when the file cannot be opened (it is no regular file, for one) or is no ZIP archive.
ZipArchive OpenZipArchive(const QString &path);

// A libarchive reader of 7z (and, when asked, ZIP) archives over an opened file or over bytes in
// memory; the reader and the descriptor go together.
class ArchiveReading {
public:
    ArchiveReading(const QString &path, bool zipToo, int blockSize = 64 * 1024);
    // The bytes are read where they are: they must outlive the reading.
    ArchiveReading(const QByteArray &content, bool zipToo);
    ArchiveReading(const QByteArray &&content, bool zipToo) = delete;
    ~ArchiveReading();
    ArchiveReading(const ArchiveReading &) = delete;
    ArchiveReading &operator=(const ArchiveReading &) = delete;

    // Null when the archive could not be opened.
    archive *Reader() const { return reader_; }

private:
    archive *reader_ = nullptr;
    int fd_ = -1;
};

// Why the program does not read what the path names: the sentence for a named pipe, a socket or a
// device (links followed); empty for a file, a folder or nothing at all.
QString NotRegularFileReason(const QString &path);
