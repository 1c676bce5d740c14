#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

struct zip;

// The entry names of one picture archive, listed once and looked up without regard to case.
// Names are compared in the form the searches build them: lower case with "\" between folders
// ("nes\mario.png"); the name as stored is kept for extraction. Safe to share between threads.
class ImageZipIndex {
public:
    ImageZipIndex(QString archivePath, bool keepFolders);
    ~ImageZipIndex();
    ImageZipIndex(const ImageZipIndex &) = delete;
    ImageZipIndex &operator=(const ImageZipIndex &) = delete;

    const QString &ArchivePath() const { return archivePath_; }
    bool KeepFolders() const { return keepFolders_; }
    qsizetype Count() const { return entries_.size(); }
    bool Contains(const QString &name) const { return entries_.contains(FoldEntryName(name)); }
    // The entry as stored in the archive; empty when the archive has no such entry.
    QString StoredName(const QString &name) const { return entries_.value(FoldEntryName(name)); }
    void AddEntry(const QString &storedName);
    // The archive's size and modification time when it was listed: an unchanged archive is
    // not listed again.
    qint64 FileSize = -1;
    qint64 FileTime = -1;

    // Reads one entry into memory. ZIP archives stay open after the first read (under a lock,
    // so several panels may read at once); nothing when the entry is missing, damaged or larger
    // than maxBytes.
    std::optional<QByteArray> ReadEntry(const QString &name, qint64 maxBytes = DefaultMaxEntryBytes) const;

    // Closes the archive held open since the last read; the next read opens it again.
    void CloseArchive() const;

    static QString FoldEntryName(const QString &name);
    static constexpr qint64 DefaultMaxEntryBytes = 64 * 1024 * 1024;

private:
    QString archivePath_;
    bool keepFolders_;
    QHash<QString, QString> entries_;
    mutable std::mutex readLock_;
    mutable zip *archive_ = nullptr;
    mutable bool openFailed_ = false;
};

// Lists a ZIP archive (one read of its central directory) or a 7z archive; directory entries are
// skipped and, without keepFolders, entries keep only their file name. Null when the archive
// cannot be opened or listed (missing, truncated, not an archive).
std::shared_ptr<const ImageZipIndex> BuildImageZipIndex(const QString &archivePath, bool keepFolders);

// One entry of a ZIP or 7z archive, by its stored name, read into memory without unpacking
// anything to disk; nothing on any failure or when it is larger than maxBytes.
std::optional<QByteArray> ReadArchiveEntry(const QString &archivePath, const QString &storedName,
                                           qint64 maxBytes = ImageZipIndex::DefaultMaxEntryBytes);
