/*
 * Lists the entries of picture archives and reads single entries into memory, with libarchive for
 * names ending in ".7z" and libzip for any other. Building an index maps folded names to stored
 * names, and a read looks up the stored name before it touches the archive. An index keeps its ZIP
 * handle open between reads, guarded by a mutex, while a 7z archive is walked from the start each
 * time. AddEntry takes no lock, so an index must be filled before threads share it.
 */
#include "media/preview/ImageZipIndex.h"

#include "gamefiles/ArchiveOpening.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

#include <archive.h>
#include <archive_entry.h>
#include <zip.h>

namespace {

bool Is7z(const QString &path) { return path.endsWith(QLatin1String(".7z"), Qt::CaseInsensitive); }

// Ownership passes to the caller, who must zip_discard the handle.
zip *OpenZip(const QString &path) { return OpenZipArchive(path).release(); }

std::optional<QByteArray> ReadZipEntry(zip *archive, const QString &storedName, qint64 maxBytes)
{
    const QByteArray name = storedName.toUtf8();
    const zip_int64_t index = zip_name_locate(archive, name.constData(), ZIP_FL_ENC_GUESS);
    if (index < 0)
        return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    // The size must be known and within maxBytes before a buffer is allocated from it.
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
        || st.size > zip_uint64_t(maxBytes))
        return std::nullopt;
    zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!file)
        return std::nullopt;
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    zip_int64_t total = 0;
    // zip_fread may return less than asked for, so it is called until the size is reached. An end
    // or error before that leaves total short, and the entry is refused.
    while (total < zip_int64_t(st.size)) {
        const zip_int64_t got = zip_fread(file, data.data() + total, st.size - zip_uint64_t(total));
        if (got <= 0)
            break;
        total += got;
    }
    // Reading to the end is what makes libzip compare the CRC; a damaged entry fails here.
    char probe;
    const bool ok = total == zip_int64_t(st.size) && zip_fread(file, &probe, 1) == 0;
    zip_fclose(file);
    if (!ok)
        return std::nullopt;
    return data;
}

QString EntryPath(archive_entry *entry)
{
    if (const char *utf8 = archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    // Without a UTF-8 form the raw bytes are read in the local encoding. Listing and reading both
    // come through here, so a stored name compares equal later.
    const char *raw = archive_entry_pathname(entry);
    return raw ? QString::fromLocal8Bit(raw) : QString();
}

}   // namespace

ImageZipIndex::ImageZipIndex(QString archivePath, bool keepFolders)
    : archivePath_(std::move(archivePath)), keepFolders_(keepFolders)
{
}

ImageZipIndex::~ImageZipIndex()
{
    if (archive_)
        zip_discard(archive_);
}

void ImageZipIndex::CloseArchive() const
{
    std::lock_guard<std::mutex> lock(readLock_);
    if (archive_)
        zip_discard(archive_);
    archive_ = nullptr;
    // An archive that failed to open is not tried again by later reads until this is cleared.
    openFailed_ = false;
}

QString ImageZipIndex::FoldEntryName(const QString &name)
{
    QString folded = name.toLower();
    folded.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return folded;
}

void ImageZipIndex::AddEntry(const QString &storedName)
{
    if (storedName.isEmpty() || storedName.endsWith(QLatin1Char('/')) || storedName.endsWith(QLatin1Char('\\')))
        return;
    QString key = storedName;
    // Without keepFolders, "nes/Mario.png" is filed under "mario.png" but still maps to its full
    // stored path. Files of the same name in different folders share one key, and the one added
    // last wins.
    if (!keepFolders_) {
        const qsizetype slash = std::max(key.lastIndexOf(QLatin1Char('/')), key.lastIndexOf(QLatin1Char('\\')));
        key = key.mid(slash + 1);
    }
    entries_.insert(FoldEntryName(key), storedName);
}

std::optional<QByteArray> ImageZipIndex::ReadEntry(const QString &name, qint64 maxBytes) const
{
    const QString stored = StoredName(name);
    if (stored.isEmpty())
        return std::nullopt;
    if (Is7z(archivePath_))
        return ReadArchiveEntry(archivePath_, stored, maxBytes);
    // Held through the read as well as the opening, because the threads share one libzip handle;
    // reads of the same ZIP take turns. The 7z branch above opens its own reader and needs no
    // lock.
    std::lock_guard<std::mutex> lock(readLock_);
    if (!archive_ && !openFailed_) {
        archive_ = OpenZip(archivePath_);
        openFailed_ = archive_ == nullptr;
    }
    if (!archive_)
        return std::nullopt;
    return ReadZipEntry(archive_, stored, maxBytes);
}

std::shared_ptr<const ImageZipIndex> BuildImageZipIndex(const QString &archivePath, bool keepFolders)
{
    auto index = std::make_shared<ImageZipIndex>(archivePath, keepFolders);
    const QFileInfo info(archivePath);
    // Taken before the listing, so an archive replaced meanwhile keeps the older stamp and does
    // not pass for unchanged.
    index->FileSize = info.size();
    index->FileTime = info.lastModified().toMSecsSinceEpoch();
    if (Is7z(archivePath)) {
        const ArchiveReading reading(archivePath, true);
        archive *reader = reading.Reader();
        if (!reader)
            return nullptr;
        archive_entry *entry = nullptr;
        int status;
        while ((status = archive_read_next_header(reader, &entry)) == ARCHIVE_OK) {
            if (archive_entry_filetype(entry) == AE_IFREG)
                index->AddEntry(EntryPath(entry));
            archive_read_data_skip(reader);
        }
        // Any end other than ARCHIVE_EOF discards the index, so a damaged archive does not yield a
        // partial list.
        return status == ARCHIVE_EOF ? index : nullptr;
    }
    zip *archive = OpenZip(archivePath);
    if (!archive)
        return nullptr;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char *name = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            index->AddEntry(QString::fromUtf8(name));
    zip_discard(archive);
    return index;
}

std::optional<QByteArray> ReadArchiveEntry(const QString &archivePath, const QString &storedName, qint64 maxBytes)
{
    if (!Is7z(archivePath)) {
        zip *archive = OpenZip(archivePath);
        if (!archive)
            return std::nullopt;
        auto data = ReadZipEntry(archive, storedName, maxBytes);
        zip_discard(archive);
        return data;
    }
    const ArchiveReading reading(archivePath, true);
    archive *reader = reading.Reader();
    if (!reader)
        return std::nullopt;
    archive_entry *entry = nullptr;
    while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
        if (archive_entry_filetype(entry) != AE_IFREG || EntryPath(entry) != storedName) {
            archive_read_data_skip(reader);
            continue;
        }
        // The header may carry no size, so the limit is checked again while reading. With maxBytes
        // at 100000, a first full buffer of 65536 bytes passes and a second makes 131072, which is
        // refused.
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > maxBytes)
            return std::nullopt;
        QByteArray data;
        char buffer[64 * 1024];
        la_ssize_t got;
        while ((got = archive_read_data(reader, buffer, sizeof buffer)) > 0) {
            data.append(buffer, qsizetype(got));
            if (data.size() > maxBytes)
                return std::nullopt;
        }
        // A negative count is a read error, and the bytes gathered so far are dropped.
        if (got < 0)
            return std::nullopt;
        return data;
    }
    return std::nullopt;
}
