/*
 * Builds small zip and 7z files, set folders and CHD headers from name and data pairs held in
 * memory. The file makers return false on the failures they check, so a test can assert on them
 * before using the result.
 */
#pragma once

// Archives and CHD headers made on the spot for the audit tests.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <archive.h>
#include <archive_entry.h>
#include <zip.h>

#include <utility>
#include <vector>

using Members = std::vector<std::pair<QString, QByteArray>>;

inline bool MakeZip(const QString &path, const Members &members)
{
    int error = 0;
    QFile::remove(path);
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return false;
    for (const auto &[name, data] : members) {
        // The 0 leaves the bytes owned by the caller. libzip reads them only in zip_close, so
        // members must live until then.
        zip_source_t *src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        // Once added, the source belongs to the archive; only after a failed add must it be freed
        // here.
        if (zip_file_add(z, name.toUtf8().constData(), src, 0) < 0) {
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

inline bool Make7z(const QString &path, const Members &members)
{
    archive *a = archive_write_new();
    archive_write_set_format_7zip(a);
    if (archive_write_open_filename(a, QFile::encodeName(path).constData()) != ARCHIVE_OK) {
        archive_write_free(a);
        return false;
    }
    for (const auto &[name, data] : members) {
        archive_entry *e = archive_entry_new();
        archive_entry_set_pathname(e, name.toUtf8().constData());
        // The size has to be set before the header is written, as libarchive accepts no more data
        // than the entry declares.
        archive_entry_set_size(e, data.size());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_write_header(a, e);
        archive_write_data(a, data.constData(), size_t(data.size()));
        archive_entry_free(e);
    }
    // Closing writes the 7z directory, so only its result tells whether the archive is complete.
    const bool ok = archive_write_close(a) == ARCHIVE_OK;
    archive_write_free(a);
    return ok;
}

// A set kept as a folder: each member a file in it.
inline bool MakeSetFolder(const QString &path, const Members &members)
{
    if (!QDir().mkpath(path))
        return false;
    for (const auto &[name, data] : members) {
        QFile f(path + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            return false;
    }
    return true;
}

// A CHD header of the given version with `hash` (raw bytes) at the version's checksum offset.
inline QByteArray MakeChdHeader(int version, const QByteArray &hash)
{
    // Both tables are indexed by version; entry 0 is a filler.
    static const int sizes[] = {0, 76, 76, 120, 108, 124};
    static const int offsets[] = {0, 44, 44, 80, 48, 84};
    const int size = version >= 1 && version <= 5 ? sizes[version] : 124;
    QByteArray h(size, '\0');
    h.replace(0, 8, "MComprHD");
    // Length and version are big-endian 32-bit fields at 8 and 12, so small values need only the
    // last byte: version 5 puts 124 at 11 and 5 at 15.
    h[11] = char(size);
    h[15] = char(version);
    // Replaces as many bytes as it inserts, so the header keeps its size. Other versions get no
    // hash.
    if (version >= 1 && version <= 5)
        h.replace(offsets[version], hash.size(), hash);
    return h;
}
