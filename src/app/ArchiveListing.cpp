/*
 * Turns the path of a game archive into a list of member names and unpacked sizes. The file
 * extension picks the reader, and each reader walks the entries through its own library. The
 * library handle goes into a unique_ptr straight after it is created, so the later early returns
 * release it too. A failure to open gives nullopt, while an archive that holds only folders gives
 * an empty list, so callers can tell the two apart.
 */
#include "app/ArchiveListing.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>
#include <zip.h>

#include <memory>

std::optional<std::vector<ArchiveMember>> ListZipMembers(const QString &path)
{
    int error = 0;
    const QByteArray native = QFile::encodeName(path);
    zip_t *zip = zip_open(native.constData(), ZIP_RDONLY, &error);
    if (!zip)
        return std::nullopt;
    // zip_discard closes the archive without writing anything back, which suits a listing.
    std::unique_ptr<zip_t, decltype(&zip_discard)> guard(zip, &zip_discard);
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count < 0)
        return std::nullopt;
    std::vector<ArchiveMember> members;
    members.reserve(size_t(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry without readable details or a name is passed over instead of failing the list,
        // so the result can be shorter than count.
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            continue;
        const QString name = QString::fromUtf8(st.name);
        if (name.endsWith(QLatin1Char('/')))
            continue;
        // An unknown size is stored as 0, so 0 does not prove that the member is empty.
        members.push_back({name, (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0});
    }
    return members;
}

std::optional<std::vector<ArchiveMember>> ListSevenZipMembers(const QString &path)
{
    archive *a = archive_read_new();
    if (!a)
        return std::nullopt;
    std::unique_ptr<archive, decltype(&archive_read_free)> guard(a, &archive_read_free);
    // The format and filters must be enabled before the open call, which uses them to recognise
    // the file.
    archive_read_support_format_7zip(a);
    archive_read_support_filter_all(a);
    const QByteArray native = QFile::encodeName(path);
    if (archive_read_open_filename(a, native.constData(), 64 * 1024) != ARCHIVE_OK)
        return std::nullopt;
    std::vector<ArchiveMember> members;
    archive_entry *entry = nullptr;
    for (;;) {
        const int r = archive_read_next_header(a, &entry);
        if (r == ARCHIVE_EOF)
            break;
        // A warning still delivers a usable entry; any other result drops the members gathered so
        // far, so a partial list is not returned.
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN)
            return std::nullopt;
        if (archive_entry_filetype(entry) == AE_IFDIR)
            continue;
        // The UTF-8 name is null when libarchive cannot convert it; the name in the local encoding
        // is then used.
        const char *utf8 = archive_entry_pathname_utf8(entry);
        const QString name = utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(archive_entry_pathname(entry));
        members.push_back({name, archive_entry_size_is_set(entry) ? qint64(archive_entry_size(entry)) : 0});
    }
    return members;
}

std::optional<std::vector<ArchiveMember>> ListArchiveMembers(const QString &path)
{
    if (path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        return ListZipMembers(path);
    if (path.endsWith(QLatin1String(".7z"), Qt::CaseInsensitive))
        return ListSevenZipMembers(path);
    return std::nullopt;
}
