#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct ArcadeEmulatorRegistry;

// Reading ROM archives and CHD headers for the audit, the results viewer and the details sheet.
// ZIP archives are read through libzip: names, sizes and CRC-32 come from the central directory
// and nothing is extracted for a CRC check. 7z archives are read through libarchive, which keeps
// no CRC of its own: the CRC-32 of each member is computed while its data is read. Nothing here
// ever writes an archive, and no archive stays open after a call.

struct ArchiveMember {
    QString Name;
    quint32 Crc = 0;
    qint64 Size = 0;
    bool Folder = false;
};

// The largest member whose content is read (SHA-1 of collision sets, 7z CRCs); a bigger or
// damaged member ends the listing as a failure instead of being read without end.
inline constexpr qint64 MaxArchiveMemberRead = qint64(1) << 30;

// Every member of a ".zip" or ".7z" archive or of a set folder. True when the file opened, was
// read to its end and holds at least one member; a failure keeps the members read before it.
bool ListArchiveMembers(const QString &path, std::vector<ArchiveMember> &members);
bool Is7zArchivePath(const QString &path);
// A set kept as a folder (what FindRomFile gives for MAME's unpacked sets). Every listing below
// takes it as it takes an archive: its files are the members, their CRC-32 and SHA-1 read from
// their content, completed by the members of a "<folder>.zip" / ".7z" beside it. What the folder
// holds that is no file (a named pipe, a socket or a device) is no member: it is never opened.
bool IsRomSetFolder(const QString &path);
// Names and sizes only (game archives in console game folders): no member's data is read, so a
// 7z member's CRC stays 0. Same result otherwise.
bool ListArchiveNamesAndSizes(const QString &path, std::vector<ArchiveMember> &members);

// The CRC-32 of every non-folder member; cleared first. Same result as ListArchiveMembers.
// notRegular (when given) takes what a set's folder holds that is no file (a named pipe, a socket
// or a device), which every listing leaves out unread.
bool ListArchiveCrcs(const QString &path, QSet<quint32> &crcs, QStringList *notRegular = nullptr);
// The SHA-1 (40 lower-case hex digits) of every non-folder member's content, read a block at a
// time; cleared first. False when the archive cannot be read to its end. With onlyCrcs, only
// the members with one of those CRC-32s are hashed (no other ZIP member is read).
bool ListArchiveSha1s(const QString &path, QStringList &sha1s, const QSet<quint32> *onlyCrcs = nullptr);

// Every member as ListArchiveMembers gives it, and beside each (sha1s runs parallel to members)
// the SHA-1 of its content when it is no folder and holds at most maxSha1Size bytes, else "".
bool ListArchiveMembersAndSha1s(const QString &path, std::vector<ArchiveMember> &members, QStringList &sha1s,
                                qint64 maxSha1Size);

// "%08x" of a CRC-32.
QString CrcText(quint32 crc);
bool ParseCrcText(QByteArrayView text, quint32 &crc);

// 7z archives are read through libarchive, which is always linked in.
bool Is7zDllUsable();
// The registry's "7z usable" flag for a system (-1: the backend alone decides).
void Update7zSupport(ArcadeEmulatorRegistry &registry, int arcadeSystem);

// One line of a game's ROM list (".zvrom"), read with its positions checked: a line without
// its two kind digits gives kind -1, one without the flag digits no flags, never a read past its
// end. The fields are read wherever they stand (Daphne's rows carry no kind).
struct RomRecordFields {
    int Kind = -1;
    bool Disk = false;
    bool Collision = false;
    bool BadDump = false;
    bool Merged = false;
    bool Optional = false;   // MAME runs the game without it ("best available")
    QString Name;
    QString Crc;
    QString Hash;         // SHA-1, else MD5
    QString ParentName;   // only when asked for
    QString DeviceName;
    qint64 Size = -1;
};
RomRecordFields ParseRomRecordLine(QByteArrayView line, bool withParentName);

// The key of a file's entry in the missing-files record: CRC, hash or "crc;hash".
QString BuildMissEntryKey(const QString &first, const QString &second);

// The header of a CHD file, versions 1 to 5 (MD5 for 1 and 2, SHA-1 for 3 to 5).
enum class ChdHeaderResult {
    Match,        // the header's checksum equals the expected one
    Mismatch,     // read fine, another checksum
    Missing,      // no such file, or an empty one (no message)
    BadTag,       // no "MComprHD" tag
    BadVersion,   // a version other than 1..5 (the version is still given)
    ReadError,    // the file ends inside the header or cannot be read
    NotAFile,     // a named pipe, a socket or a device by the CHD's name: never opened
};
ChdHeaderResult ReadChdHeader(const QString &path, const QString &expectedHash, int &version, QString &hash);
// Shows the message box of a failed header (nothing for Match, Mismatch and Missing).
void ShowChdHeaderError(ChdHeaderResult result, const QString &path, int version);

// Checksum lists of device or BIOS sets: "set=crc" lines, and "set=sha1" lines for the sets the
// collision list names. Keys are lower case.
struct SetChecksumLists {
    QSet<QString> Crcs;
    QSet<QString> Sha1s;
    bool HasCrcs() const { return !Crcs.isEmpty(); }
    bool HasSha1s() const { return !Sha1s.isEmpty(); }
};
// findArchive gives the archive of a set (empty: skipped); collisions names the sets (lower case)
// whose members are hashed too: all of them, or with hashedCrcs only those with one of its CRC-32s
// (the ones the ROM lists mark as shared; an empty set hashes none). The archives are read in
// parallel, the lines merged in set order.
void BuildSetChecksumLists(const QStringList &setNames, const std::function<QString(const QString &)> &findArchive,
                           const QSet<QString> &collisions, SetChecksumLists &lists,
                           const QSet<quint32> *hashedCrcs = nullptr);
// The lower-cased non-empty lines of the collision file of a system.
QSet<QString> LoadCollisionSets(int arcadeSystem);
