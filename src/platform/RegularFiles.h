#pragma once

#include <QFile>
#include <QString>

#include <sys/types.h>

// Every file the program opens, to read or to write, is opened without waiting and kept only when
// it is a regular file: a named pipe with no writer at its other end would hold the opening thread
// for good, and a socket or a device is no file of the program's. Such a path is refused with one
// of the error numbers below (a folder with EISDIR), which SysErrorMessageW and
// OwnErrorNumberText put into words.

// Error numbers of the program's own, past every number the system gives.
inline constexpr int ErrorNamedPipe = 0x10001;
inline constexpr int ErrorSocket = 0x10002;
inline constexpr int ErrorDevice = 0x10003;
// No open is made without /proc, where a file looked at is opened through its descriptor.
inline constexpr int ErrorNoProcessFiles = 0x10004;

// The error number an open of something of this mode (st_mode) is refused with: 0 for a regular
// file, EISDIR for a folder, one of the numbers above for the rest.
int NotRegularFileError(mode_t mode);
// The sentence for a pipe's, a socket's or a device's number above; empty for any other number.
QString NotRegularFileText(int code);
// The sentence for any of the numbers above; empty for any other number.
QString OwnErrorNumberText(int code);

// openat(2) (folder AT_FDCWD: open(2)) with O_CLOEXEC, O_NOCTTY and, until the file is known to be
// regular, O_NONBLOCK; retried on EINTR. What the name leads to is opened as a place only and
// looked at, and only a regular file is then opened, through that place, so that no device or
// pipe is ever opened, whatever the name leads to meanwhile. A file that is not there (O_CREAT)
// is made new, O_CREAT with O_EXCL; O_TRUNC empties only a file known to be regular. The
// descriptor, or -errno.
int OpenRegularFileAt(int folder, const char *name, int flags, mode_t mode = 0666);
int OpenRegularFile(const QString &path, int flags, mode_t mode = 0666);
// The open(2) flags for a QFile open mode, as QFile itself takes them (WriteOnly makes and
// empties the file unless Append, ReadOnly or ExistingOnly say otherwise; NewOnly makes it only).
int OpenFlagsFor(QIODevice::OpenMode mode);
// A QFile opened the same way. Qt forgets the name of a file it is given as a descriptor; this one
// keeps the name it was made with, so that fileName() and QFileInfo(file) still tell it.
class RegularFile : public QFile {
public:
    explicit RegularFile(const QString &name) : QFile(name), name_(name) {}
    QString fileName() const override { return name_; }
    // Takes the descriptor (closed with the file); false (the descriptor closed) when Qt refuses it.
    bool OpenDescriptor(int fd, QIODevice::OpenMode mode);

private:
    QString name_;
};
// While one of these lives, the file the path names (as it stands when this is made: its device
// and inode) reads as a bad sector does when a RegularFile opens it for reading: every read fails
// with EIO, the system's own (the descriptor is one of /proc/self/mem, at an address never mapped).
// Tests make any reader of the program meet a failing read through it.
class FileReadFailsForTests {
public:
    explicit FileReadFailsForTests(const QString &path);
    ~FileReadFailsForTests();
    FileReadFailsForTests(const FileReadFailsForTests &) = delete;
    FileReadFailsForTests &operator=(const FileReadFailsForTests &) = delete;

private:
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool armed_ = false;   // the path named a file
};

// Where a FileReadFailsForTests stands for the file open as `fd`, puts a descriptor whose reads fail
// in its place (RegularFile does so at its open; a reader of a bare descriptor, once it has looked
// at the file). Nothing otherwise.
void FailReadsForTests(int fd);

// Opens `file` by its name; on failure the file stays closed and *errorText (when given) holds
// the reason, the system's or one of the sentences above.
bool OpenRegularFile(RegularFile &file, QIODevice::OpenMode mode, QString *errorText = nullptr);

// The process's file mode creation mask, as the system keeps it (read, not set: setting it to read
// it would race with the files other threads make meanwhile).
mode_t ProcessUmask();
