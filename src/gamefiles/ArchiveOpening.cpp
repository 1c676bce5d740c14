/*
 * Opens archives for libzip and libarchive through a descriptor that OpenRegularFile supplies, and
 * settles who closes it. A ZIP handle takes its descriptor over, while ArchiveReading keeps its
 * own beside the reader and releases both in its destructor. Failure shows as a null ZipArchive or
 * a null Reader(), which must be tested before reading.
 */
#include "gamefiles/ArchiveOpening.h"

#include "platform/RegularFiles.h"

#include <QFile>

#include <archive.h>
#include <zip.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// zip_discard closes the archive without writing anything back, and unique_ptr skips the call for
// a null handle.
void ZipArchiveCloser::operator()(zip *archive) const { zip_discard(archive); }

ZipArchive OpenZipArchive(const QString &path)
{
    const int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0)
        return {};
    int zipError = 0;
    zip *archive = zip_fdopen(fd, 0, &zipError);
    // libzip takes the descriptor only when it opened the archive.
    if (!archive)
        ::close(fd);
    return ZipArchive(archive);
}

namespace {
archive *NewArchiveReader(bool zipToo)
{
    archive *reader = archive_read_new();
    if (!reader)
        return nullptr;
    archive_read_support_format_7zip(reader);
    if (zipToo)
        archive_read_support_format_zip(reader);
    archive_read_support_filter_all(reader);
    return reader;
}
}   // namespace

ArchiveReading::ArchiveReading(const QString &path, bool zipToo, int blockSize)
{
    fd_ = OpenRegularFile(path, O_RDONLY);
    if (fd_ < 0)
        return;
    reader_ = NewArchiveReader(zipToo);
    // A reader that failed to open is freed and nulled at once, so the destructor cannot free it
    // again; fd_ stays open until then.
    if (reader_ && archive_read_open_fd(reader_, fd_, size_t(blockSize)) != ARCHIVE_OK) {
        archive_read_free(reader_);
        reader_ = nullptr;
    }
}

ArchiveReading::ArchiveReading(const QByteArray &content, bool zipToo)
{
    reader_ = NewArchiveReader(zipToo);
    if (reader_ && archive_read_open_memory(reader_, content.constData(), size_t(content.size())) != ARCHIVE_OK) {
        archive_read_free(reader_);
        reader_ = nullptr;
    }
}

ArchiveReading::~ArchiveReading()
{
    // The reader goes first, while the descriptor it reads from is still open.
    if (reader_)
        archive_read_free(reader_);
    // libarchive never closes a descriptor it was given.
    if (fd_ >= 0)
        ::close(fd_);
}

QString NotRegularFileReason(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    const int refused = NotRegularFileError(st.st_mode);
    return refused == EISDIR ? QString() : NotRegularFileText(refused);
}
