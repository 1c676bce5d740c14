#include "gamefiles/ArchiveListing.h"

#include "gamefiles/ArchiveOpening.h"
#include "platform/RegularFiles.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/LinkRuleOperations.h"
#include "core/MessageDigests.h"
#include "core/TextCodec.h"
#include "core/UserMessages.h"
#include "catalogue/GamesListLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentMap>

#include <archive.h>
#include <archive_entry.h>
#include <zip.h>
#include <zlib.h>

#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ZipFileCloser {
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

// An archive is opened from its file, or from its whole content when that was read already.
ZipArchive OpenZip(const QString &path, const QByteArray *content)
{
    if (!content)
        return OpenZipArchive(path);
    zip_error_t sourceError;
    zip_error_init(&sourceError);
    zip_source_t *source = zip_source_buffer_create(content->constData(), zip_uint64_t(content->size()), 0, &sourceError);
    zip_error_fini(&sourceError);
    if (!source)
        return {};
    zip_error_init(&sourceError);
    zip_t *z = zip_open_from_source(source, ZIP_RDONLY, &sourceError);
    zip_error_fini(&sourceError);
    if (!z)
        zip_source_free(source);
    return ZipArchive(z);
}

std::unique_ptr<ArchiveReading> Open7z(const QString &path, const QByteArray *content)
{
    auto reading = content ? std::make_unique<ArchiveReading>(*content, false) : std::make_unique<ArchiveReading>(path, false, 1 << 16);
    if (!reading->Reader())
        reading.reset();
    return reading;
}

// The whole content of a file of at most `limit` bytes, read in one go; false for a larger
// file or one that cannot be read (the caller then opens it the usual way).
bool ReadSmallFile(const QString &path, qint64 limit, QByteArray &content)
{
    const int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && st.st_size <= limit;
    if (ok) {
        content.resize(qsizetype(st.st_size));
        qsizetype got = 0;
        while (got < content.size()) {
            const ssize_t n = ::read(fd, content.data() + got, size_t(content.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        ok = got == content.size();
    }
    ::close(fd);
    return ok;
}

QString EntryName(archive_entry *entry)
{
    if (const wchar_t *w = archive_entry_pathname_w(entry))
        return QString::fromWCharArray(w);
    if (const char *p = archive_entry_pathname(entry))
        return DecodeText(QByteArrayView(p));
    return {};
}

// Reads the current 7z member to its end, feeding the CRC and, when given, the SHA-1. False on
// a read error or when the member holds more than it declared or more than the cap.
bool Read7zMember(archive *a, qint64 declared, quint32 &crc, TSHA1 *sha1)
{
    uLong value = crc32(0L, Z_NULL, 0);
    qint64 total = 0;
    const qint64 limit = declared >= 0 ? qMin(declared, MaxArchiveMemberRead) : MaxArchiveMemberRead;
    for (;;) {
        const void *buffer = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int r = archive_read_data_block(a, &buffer, &size, &offset);
        if (r == ARCHIVE_EOF)
            break;
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN)
            return false;
        total += qint64(size);
        if (total > limit)
            return false;
        value = crc32(value, static_cast<const Bytef *>(buffer), uInt(size));
        if (sha1)
            sha1->Transform(buffer, qsizetype(size));
    }
    crc = quint32(value);
    return true;
}

// Which SHA-1s a listing computes into Out: of every non-folder member (a bigger one than Limit
// fails the listing), or, Aligned, one entry per member, empty for folders and members above Limit.
// With Crcs, only the members with one of those CRC-32s are hashed (the rest are left out, or
// empty when Aligned); a ZIP member's CRC comes from the directory, so the others are not read.
struct Sha1Request {
    QStringList *Out = nullptr;
    qint64 Limit = MaxArchiveMemberRead;
    bool Aligned = false;
    const QSet<quint32> *Crcs = nullptr;
    qint64 Index = -1;   // ZIP: only this member is hashed (when not negative)
    QStringList *NotRegular = nullptr;   // what a set's folder holds that is no file
};

// A read member's SHA-1 line when the request wants it (its CRC among those asked, if any); an
// aligned request gets an empty line in its place otherwise.
void AppendMemberSha1(const Sha1Request &sha1s, TSHA1 *sha1, quint32 crc)
{
    if (sha1 && (!sha1s.Crcs || sha1s.Crcs->contains(crc))) {
        sha1->Complete();
        sha1s.Out->append(sha1->DigestAsHex());
    } else if (sha1s.Out && sha1s.Aligned) {
        sha1s.Out->append(QString());
    }
}

bool List7z(const QString &path, std::vector<ArchiveMember> &members, const Sha1Request &sha1s, bool readData = true,
            const QByteArray *content = nullptr)
{
    const auto reading = Open7z(path, content);
    if (!reading)
        return false;
    archive *a = reading->Reader();
    bool any = false;
    for (;;) {
        archive_entry *entry = nullptr;
        const int r = archive_read_next_header(a, &entry);
        if (r == ARCHIVE_EOF)
            return any;
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN)
            return false;
        any = true;
        ArchiveMember m;
        m.Name = EntryName(entry);
        m.Folder = archive_entry_filetype(entry) == AE_IFDIR;
        m.Size = archive_entry_size_is_set(entry) ? qint64(archive_entry_size(entry)) : -1;
        if (m.Folder || !readData) {
            members.push_back(m);
            if (sha1s.Out && sha1s.Aligned)
                sha1s.Out->append(QString());
            continue;
        }
        const bool hashed = sha1s.Out && m.Size <= sha1s.Limit;
        std::unique_ptr<TSHA1> sha1(hashed ? new TSHA1 : nullptr);
        if (!Read7zMember(a, m.Size, m.Crc, sha1.get()))
            return false;
        members.push_back(m);
        AppendMemberSha1(sha1s, sha1.get(), m.Crc);
    }
}

bool ListZip(const QString &path, std::vector<ArchiveMember> &members, const Sha1Request &sha1s,
             const QByteArray *content = nullptr)
{
    auto z = OpenZip(path, content);
    if (!z)
        return false;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    if (count <= 0)
        return false;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), zip_uint64_t(i), 0, &st) != 0)
            return false;
        ArchiveMember m;
        m.Name = st.name ? DecodeText(QByteArrayView(st.name)) : QString();
        m.Folder = m.Name.endsWith(QLatin1Char('/'));
        m.Crc = (st.valid & ZIP_STAT_CRC) ? quint32(st.crc) : 0;
        m.Size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : -1;
        members.push_back(m);
        if (!sha1s.Out)
            continue;
        if (m.Folder || (sha1s.Aligned && m.Size > sha1s.Limit) || (sha1s.Crcs && !sha1s.Crcs->contains(m.Crc))
            || (sha1s.Index >= 0 && sha1s.Index != i)) {
            if (sha1s.Aligned)
                sha1s.Out->append(QString());
            continue;
        }
        if (m.Size < 0 || m.Size > qMin(sha1s.Limit, MaxArchiveMemberRead))
            return false;
        std::unique_ptr<zip_file_t, ZipFileCloser> f(zip_fopen_index(z.get(), zip_uint64_t(i), 0));
        if (!f)
            return false;
        TSHA1 sha1;
        char buffer[1 << 16];
        qint64 total = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(f.get(), buffer, sizeof buffer);
            if (n < 0)
                return false;
            if (n == 0)
                break;
            total += n;
            if (total > m.Size)
                return false;
            sha1.Transform(buffer, qsizetype(n));
        }
        if (total != m.Size)
            return false;
        sha1.Complete();
        sha1s.Out->append(sha1.DigestAsHex());
    }
    return true;
}

bool ListMembers(const QString &path, std::vector<ArchiveMember> &members, const Sha1Request &sha1s);

// Reads one file of a set folder a block at a time, feeding the CRC and, when given, the SHA-1.
// False when it cannot be opened or read, or holds more or fewer bytes than its size said.
bool ReadFolderMember(const QString &path, qint64 size, quint32 &crc, TSHA1 *sha1)
{
    const int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0)
        return false;
    uLong value = crc32(0L, Z_NULL, 0);
    qint64 total = 0;
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        total += n;
        if (total > size) {
            ok = false;
            break;
        }
        value = crc32(value, reinterpret_cast<const Bytef *>(buffer), uInt(n));
        if (sha1)
            sha1->Transform(buffer, qsizetype(n));
    }
    ::close(fd);
    crc = quint32(value);
    return ok && total == size;
}

// A set kept as a folder: the files directly in it (MAME opens "<folder>/<rom name>" and looks
// in no sub-folder), their CRC-32 computed from their content. A file the folder lacks is taken,
// as MAME does, from the "<folder>.zip" and then the "<folder>.7z" beside it; a file in the
// folder hides an archive member of the same name. CHD files and files too big for any ROM are
// listed unread (CRC 0). An unreadable file fails the listing.
bool ListFolder(const QString &path, std::vector<ArchiveMember> &members, const Sha1Request &sha1s)
{
    const QFileInfoList files = QDir(path).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    bool ok = true;
    QSet<QString> names;
    for (const QFileInfo &file : files) {
        // A named pipe, a socket or a device is left out: opening one would wait or act.
        if (!file.isFile() && !NotRegularFileReason(file.filePath()).isEmpty()) {
            if (sha1s.NotRegular)
                sha1s.NotRegular->append(file.filePath());
            continue;
        }
        ArchiveMember m;
        m.Name = file.fileName();
        m.Size = file.size();
        names.insert(m.Name);
        const bool unread = m.Name.endsWith(QLatin1String(".chd"), Qt::CaseInsensitive) || m.Size > MaxArchiveMemberRead;
        const bool hashed = sha1s.Out && !unread && m.Size <= sha1s.Limit;
        std::unique_ptr<TSHA1> sha1(hashed ? new TSHA1 : nullptr);
        if (!unread && !ReadFolderMember(file.filePath(), m.Size, m.Crc, sha1.get())) {
            ok = false;
            continue;
        }
        members.push_back(m);
        AppendMemberSha1(sha1s, sha1.get(), m.Crc);
    }
    for (const char *ext : {".zip", ".7z"}) {
        const QString archive = path + QLatin1String(ext);
        if (!QFileInfo(archive).isFile())
            continue;
        std::vector<ArchiveMember> more;
        QStringList moreSha1s;
        Sha1Request request = sha1s;
        request.Out = sha1s.Out ? &moreSha1s : nullptr;
        request.Aligned = true;
        request.Index = -1;
        ListMembers(archive, more, request);   // a damaged archive gives what it could: the folder's files still count
        for (size_t i = 0; i < more.size(); ++i) {
            if (more[i].Folder || names.contains(more[i].Name))
                continue;
            names.insert(more[i].Name);
            members.push_back(more[i]);
            const QString sha1 = moreSha1s.value(qsizetype(i));
            if (sha1s.Out && (sha1s.Aligned || !sha1.isEmpty()))
                sha1s.Out->append(sha1);
        }
    }
    return ok && !members.empty();
}

bool ListMembers(const QString &path, std::vector<ArchiveMember> &members, const Sha1Request &sha1s)
{
    if (path.isEmpty())
        return false;
    if (IsRomSetFolder(path))
        return ListFolder(path, members, sha1s);
    return Is7zArchivePath(path) ? List7z(path, members, sha1s) : ListZip(path, members, sha1s);
}

QString Hex(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex()); }

quint32 BigEndian32(const uchar *p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]; }

}  // namespace

bool Is7zArchivePath(const QString &path) { return path.endsWith(QLatin1String(".7z"), Qt::CaseInsensitive); }

bool IsRomSetFolder(const QString &path)
{
    return !path.isEmpty() && !Is7zArchivePath(path) && !path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)
           && QFileInfo(path).isDir();
}

bool ListArchiveMembers(const QString &path, std::vector<ArchiveMember> &members)
{
    members.clear();
    return ListMembers(path, members, {});
}

bool ListArchiveCrcs(const QString &path, QSet<quint32> &crcs, QStringList *notRegular)
{
    crcs.clear();
    if (!path.isEmpty() && !Is7zArchivePath(path) && !IsRomSetFolder(path)) {
        // The audit lists thousands of ZIP archives: their directories' CRCs are taken without
        // making a name string for every member.
        auto z = OpenZip(path, nullptr);
        const zip_int64_t count = z ? zip_get_num_entries(z.get(), 0) : -1;
        if (count <= 0)
            return false;
        crcs.reserve(qsizetype(count));
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(z.get(), zip_uint64_t(i), 0, &st) != 0)
                return false;
            const bool folder = st.name && *st.name && st.name[qstrlen(st.name) - 1] == '/';
            if (!folder)
                crcs.insert((st.valid & ZIP_STAT_CRC) ? quint32(st.crc) : 0);
        }
        return true;
    }
    std::vector<ArchiveMember> members;
    Sha1Request request;
    request.NotRegular = notRegular;
    const bool ok = ListMembers(path, members, request);
    crcs.reserve(qsizetype(members.size()));
    for (const ArchiveMember &m : members)
        if (!m.Folder)
            crcs.insert(m.Crc);
    return ok;
}

bool ListArchiveSha1s(const QString &path, QStringList &sha1s, const QSet<quint32> *onlyCrcs)
{
    sha1s.clear();
    std::vector<ArchiveMember> members;
    return ListMembers(path, members, {&sha1s, MaxArchiveMemberRead, false, onlyCrcs});
}

bool ListArchiveMembersAndSha1s(const QString &path, std::vector<ArchiveMember> &members, QStringList &sha1s,
                                qint64 maxSha1Size)
{
    members.clear();
    sha1s.clear();
    return ListMembers(path, members, {&sha1s, qMin(maxSha1Size, MaxArchiveMemberRead), true});
}

QString CrcText(quint32 crc) { return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')); }

bool ParseCrcText(QByteArrayView text, quint32 &crc)
{
    if (text.size() != 8)
        return false;
    bool ok = false;
    crc = quint32(text.toULong(&ok, 16));
    return ok;
}

bool Is7zDllUsable() { return true; }

void Update7zSupport(ArcadeEmulatorRegistry &registry, int arcadeSystem)
{
    registry.SevenZipUsable = arcadeSystem == -1 ? Is7zDllUsable() : ArcadeSystemAllows7z(arcadeSystem) && Is7zDllUsable();
}

RomRecordFields ParseRomRecordLine(QByteArrayView line, bool withParentName)
{
    RomRecordFields f;
    if (line.isEmpty())
        return f;
    f.Kind = RomRecordKind(line);
    if (line.size() >= 6) {
        auto flag = [&](int i) { return line[i] == '1'; };
        f.Disk = flag(2);
        f.Collision = flag(3);
        f.BadDump = flag(4);
        f.Merged = flag(5);
    }
    auto tag = [&](const char *name) { return DecodeText(GetRecordTagValue(line, QByteArrayView(name))); };
    f.Name = tag("name");
    f.Crc = tag("crc").toLower();
    f.Hash = tag("sha1").toLower();
    if (f.Hash.isEmpty())
        f.Hash = tag("md5").toLower();
    if (withParentName)
        f.ParentName = tag("parentname");
    f.DeviceName = tag("devicename");
    f.Optional = GetRecordTagValue(line, "optional") == "1";
    bool ok = false;
    const qint64 size = GetRecordTagValue(line, "size").toLongLong(&ok);
    f.Size = ok ? size : -1;
    return f;
}

QString BuildMissEntryKey(const QString &first, const QString &second)
{
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + QLatin1Char(';') + second;
}

ChdHeaderResult ReadChdHeader(const QString &path, const QString &expectedHash, int &version, QString &hash)
{
    version = 0;
    hash.clear();
    if (!NotRegularFileReason(path).isEmpty())
        return ChdHeaderResult::NotAFile;
    const qint64 fileSize = QFileInfo(path).size();
    if (path.isEmpty() || !QFileInfo(path).isFile() || fileSize <= 0)
        return ChdHeaderResult::Missing;
    RegularFile file(path);
    if (!OpenRegularFile(file, QIODevice::ReadOnly))
        return NotRegularFileReason(path).isEmpty() ? ChdHeaderResult::ReadError : ChdHeaderResult::NotAFile;
    const QByteArray head = file.read(16);
    if (head.size() < 16)
        return head.size() >= 8 && head.left(8).compare("MComprHD", Qt::CaseInsensitive) == 0 ? ChdHeaderResult::ReadError
                                                                                           : ChdHeaderResult::BadTag;
    if (head.left(8).compare("MComprHD", Qt::CaseInsensitive) != 0)
        return ChdHeaderResult::BadTag;
    version = uchar(head[15]);
    struct Layout {
        int Bytes, Offset, Width;
    };
    static const Layout layouts[] = {{76, 44, 16}, {76, 44, 16}, {120, 80, 20}, {108, 48, 20}, {124, 84, 20}};
    if (version < 1 || version > 5)
        return ChdHeaderResult::BadVersion;
    const Layout &l = layouts[version - 1];
    if (!file.seek(0))
        return ChdHeaderResult::ReadError;
    const QByteArray header = file.read(l.Bytes);
    if (header.size() != l.Bytes)
        return ChdHeaderResult::ReadError;
    // The header's own length must cover the checksum it is said to hold.
    const quint32 length = BigEndian32(reinterpret_cast<const uchar *>(header.constData()) + 8);
    if (length < quint32(l.Offset + l.Width))
        return ChdHeaderResult::ReadError;
    hash = Hex(header.mid(l.Offset, l.Width));
    return hash == expectedHash.toLower() ? ChdHeaderResult::Match : ChdHeaderResult::Mismatch;
}

void ShowChdHeaderError(ChdHeaderResult result, const QString &path, int version)
{
    if (result != ChdHeaderResult::BadTag && result != ChdHeaderResult::BadVersion
        && result != ChdHeaderResult::ReadError && result != ChdHeaderResult::NotAFile)
        return;
    UserMessage message{.Caption = QStringLiteral("Error"), .Title = QStringLiteral("Parse CHD file header."),
                        .IconKind = MessageIconError};
    constexpr int highlight = 3;
    switch (result) {
    case ChdHeaderResult::BadTag:
        message.Add(QStringLiteral("    Invalid header. The "));
        message.Add(QStringLiteral("MComprHD"), highlight, MessageStyleBold);
        message.Add(QStringLiteral(" tag of "));
        message.Add(path, highlight, MessageStyleBold);
        message.Add(QStringLiteral(" file was not found! Header version and checksum cannot be read."));
        break;
    case ChdHeaderResult::BadVersion:
        message.Add(QStringLiteral("File: "));
        message.Add(path, highlight, MessageStyleBold);
        message.Add(QStringLiteral("Header version found: "));
        message.Add(QString::number(version), highlight, MessageStyleBold);
        message.Add(QStringLiteral("\r\n    This version is not supported by the frontend. Only versions 1, 2, 3, 4 "
                                   "and 5 are valid. File checksum cannot be validated."));
        break;
    case ChdHeaderResult::NotAFile:
        message.Add(QStringLiteral("    "));
        message.Add(path, highlight, MessageStyleBold);
        message.Add(QStringLiteral(" is no file the program reads. ") + NotRegularFileReason(path)
                    + QStringLiteral(" Header version and file checksum cannot be validated."));
        break;
    default:
        message.Add(QStringLiteral("    An error occurred while reading the chd file. Header version and file "
                                   "checksum cannot be validated.\r\nFile: "));
        message.Add(path, highlight, MessageStyleBold);
        break;
    }
    ReportUserMessage(message);
}

void BuildSetChecksumLists(const QStringList &setNames, const std::function<QString(const QString &)> &findArchive,
                           const QSet<QString> &collisions, SetChecksumLists &lists, const QSet<quint32> *hashedCrcs)
{
    lists.Crcs.clear();
    lists.Sha1s.clear();
    if (setNames.isEmpty())
        return;
    // The members to hash: one job per ZIP member, so that the few large members of a collision
    // set are read side by side; a 7z archive is read from its start, so it is one job.
    struct Sha1Job {
        QString Prefix, Path;
        qint64 Index = -1;
    };
    struct Listed {
        QStringList Crcs;
        QList<Sha1Job> Jobs;
    };
    const std::function<Listed(const QString &)> listOne = [&](const QString &set) {
        Listed out;
        const QString path = findArchive(set);
        if (path.isEmpty())
            return out;
        const QString prefix = set.toLower() + QLatin1Char('=');
        std::vector<ArchiveMember> members;
        ListArchiveMembers(path, members);
        for (const ArchiveMember &m : members)
            if (!m.Folder)
                out.Crcs.append(prefix + CrcText(m.Crc));
        if (!collisions.contains(set.toLower()) || (hashedCrcs && hashedCrcs->isEmpty()))
            return out;
        if (Is7zArchivePath(path) || IsRomSetFolder(path)) {
            out.Jobs.append({prefix, path, -1});
            return out;
        }
        for (qint64 i = 0; i < qint64(members.size()); ++i)
            if (!members[size_t(i)].Folder && (!hashedCrcs || hashedCrcs->contains(members[size_t(i)].Crc)))
                out.Jobs.append({prefix, path, i});
        return out;
    };
    const QList<Listed> all = QtConcurrent::blockingMapped(setNames, listOne);
    QList<Sha1Job> jobs;
    for (const Listed &l : all) {
        for (const QString &s : l.Crcs)
            lists.Crcs.insert(s);
        jobs += l.Jobs;
    }
    const std::function<QStringList(const Sha1Job &)> hashOne = [&](const Sha1Job &job) {
        QStringList sha1s;
        std::vector<ArchiveMember> members;
        ListMembers(job.Path, members, {&sha1s, MaxArchiveMemberRead, false, hashedCrcs, job.Index});
        for (QString &s : sha1s)
            s.prepend(job.Prefix);
        return sha1s;
    };
    for (const QStringList &sha1s : QtConcurrent::blockingMapped(jobs, hashOne))
        for (const QString &s : sha1s)
            lists.Sha1s.insert(s);
}

QSet<QString> LoadCollisionSets(int arcadeSystem)
{
    QSet<QString> out;
    const OwnFileContent file = ReadOwnFile(GetCrc32CollisionFile(arcadeSystem));
    if (!file.Data)
        return out;
    for (const QByteArray &line : file.Data->split('\n')) {
        const QByteArray name = line.trimmed().toLower();
        if (!name.isEmpty())
            out.insert(QString::fromUtf8(name));
    }
    return out;
}

bool ListArchiveNamesAndSizes(const QString &path, std::vector<ArchiveMember> &members)
{
    members.clear();
    if (path.isEmpty())
        return false;
    // Game archives of cartridge systems are small: read whole, they are listed with a few
    // system calls instead of the dozen the libraries' own seeking and reading take.
    constexpr qint64 SmallArchiveBytes = qint64(1) << 20;
    QByteArray content;
    const QByteArray *whole = ReadSmallFile(path, SmallArchiveBytes, content) ? &content : nullptr;
    return Is7zArchivePath(path) ? List7z(path, members, {}, false, whole) : ListZip(path, members, {}, whole);
}
