/*
 * Builds CHD headers, zip and 7z archives and set folders in temporary folders, then checks what
 * the header reader and the archive listings report about them. Expected CRCs are computed from
 * the packed contents. Expected SHA-1s come from a full listing of the same members, so those
 * checks prove that the ways of listing agree, not that the digest itself is right. Damaged input
 * is made by cutting a good file in half or by writing filler bytes. The last test covers the
 * parsing of ROM record lines and needs no files.
 */
#include "common/ArchiveTestHelpers.h"
#include "common/RecordedMessages.h"

#include "core/MessageDigests.h"
#include "gamefiles/ArchiveListing.h"

#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// These are raw digest bytes, 20 for SHA-1 and 16 for MD5, as a header stores them. ReadChdHeader
// takes and returns the hex text instead, hence the toHex calls in the tests.
const QByteArray kSha1 = QByteArray::fromHex("81d833236e994528d1482979261401b198d1ca53");
const QByteArray kMd5 = QByteArray::fromHex("0123456789abcdef0123456789abcdef");

// The ASSERT leaves only this function, so the calling test is marked as failed but goes on. The
// file is closed when f goes out of scope, so the data is on disk before the test reads it.
void Write(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

TEST(ChdHeader, EveryVersionReadsItsChecksumAtItsOwnOffset)
{
    QTemporaryDir dir;
    struct Case {
        int Version;
        QByteArray Hash;
    };
    // Versions 1 and 2 are checked by their MD5, versions 3 to 5 by a SHA-1.
    for (const Case &c : {Case{1, kMd5}, Case{2, kMd5}, Case{3, kSha1}, Case{4, kSha1}, Case{5, kSha1}}) {
        SCOPED_TRACE(c.Version);
        const QString path = dir.filePath(QStringLiteral("v%1.chd").arg(c.Version));
        Write(path, MakeChdHeader(c.Version, c.Hash) + QByteArray(64, 'x'));
        // No case expects -1, so the check below also shows that the call has set the version.
        int version = -1;
        QString hash;
        EXPECT_EQ(ReadChdHeader(path, QString::fromLatin1(c.Hash.toHex()), version, hash), ChdHeaderResult::Match);
        EXPECT_EQ(version, c.Version);
        EXPECT_EQ(hash, QString::fromLatin1(c.Hash.toHex()));
        // A readable header with another checksum is a mismatch, which is kept apart from the read
        // failures of the next test.
        EXPECT_EQ(ReadChdHeader(path, QStringLiteral("00"), version, hash), ChdHeaderResult::Mismatch);
    }
}

TEST(ChdHeader, DamagedHeadersFailWithoutReadingPastTheirEnd)
{
    QTemporaryDir dir;
    // The version is shared by all the checks on purpose: after v6.chd has left 6 in it, the bad
    // tag must bring it back to 0, so a stale value would show.
    int version = -1;
    QString hash;
    auto check = [&](const QString &name, const QByteArray &data, ChdHeaderResult expected, int expectedVersion) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        // A null array means that no file is made, while QByteArray("") is empty but not null and
        // makes a file of 0 bytes. Both cases have to read as Missing.
        if (!data.isNull())
            Write(path, data);
        EXPECT_EQ(ReadChdHeader(path, QString::fromLatin1(kSha1.toHex()), version, hash), expected);
        EXPECT_EQ(version, expectedVersion);
    };
    check(QStringLiteral("missing.chd"), QByteArray(), ChdHeaderResult::Missing, 0);
    check(QStringLiteral("empty.chd"), QByteArray(""), ChdHeaderResult::Missing, 0);
    check(QStringLiteral("v0.chd"), MakeChdHeader(0, {}), ChdHeaderResult::BadVersion, 0);
    check(QStringLiteral("v6.chd"), MakeChdHeader(6, {}), ChdHeaderResult::BadVersion, 6);
    QByteArray badTag = MakeChdHeader(5, kSha1);
    // With a wrong tag nothing after it is trusted: the version is given as 0 although the header
    // holds 5.
    badTag[0] = 'X';
    check(QStringLiteral("tag.chd"), badTag, ChdHeaderResult::BadTag, 0);
    // Cut inside the header: the tag and version are there, the checksum is not.
    check(QStringLiteral("cut.chd"), MakeChdHeader(5, kSha1).left(90), ChdHeaderResult::ReadError, 5);
    // The size is given because the literal holds zero bytes. Ten bytes hold the tag and only half
    // of the four-byte length, so the version is never reached and stays 0.
    check(QStringLiteral("tiny.chd"), QByteArray("MComprHD\0\0", 10), ChdHeaderResult::ReadError, 0);
    // A header length smaller than the checksum's place is not believed.
    QByteArray shortLength = MakeChdHeader(3, kSha1);
    // Byte 11 is the low byte of the big-endian header length, which follows the eight-byte tag.
    // The version comes after it and is still read, hence 3 with the error.
    shortLength[11] = char(40);
    check(QStringLiteral("length.chd"), shortLength, ChdHeaderResult::ReadError, 3);
}

TEST(ChdHeader, OnlyHeadersThatCannotBeCheckedAreReported)
{
    const QString path = QStringLiteral("/roms/disc 1.chd");
    // The first three results say nothing wrong about the header itself, so they stay silent. The
    // version 6 passed for every case shows up only in the BadVersion text.
    const struct {
        ChdHeaderResult result;
        QString marked;   // empty: no message
    } cases[] = {
        {ChdHeaderResult::Match, {}},
        {ChdHeaderResult::Mismatch, {}},
        {ChdHeaderResult::Missing, {}},
        {ChdHeaderResult::BadTag, "    Invalid header. The {3b:MComprHD} tag of {3b:/roms/disc 1.chd} file was not found! "
                                  "Header version and checksum cannot be read."},
        {ChdHeaderResult::BadVersion, "File: {3b:/roms/disc 1.chd}Header version found: {3b:6}\r\n    This version is not "
                                      "supported by the frontend. Only versions 1, 2, 3, 4 and 5 are valid. File checksum "
                                      "cannot be validated."},
        {ChdHeaderResult::ReadError, "    An error occurred while reading the chd file. Header version and file checksum "
                                     "cannot be validated.\r\nFile: {3b:/roms/disc 1.chd}"},
    };
    for (const auto &c : cases) {
        // A new recorder for each case, so the counts below take in only the message of this case.
        RecordedMessages recorded;
        ShowChdHeaderError(c.result, path, 6);
        if (c.marked.isEmpty()) {
            EXPECT_TRUE(recorded.messages.isEmpty()) << int(c.result);
            continue;
        }
        // This has to be an ASSERT: with no message recorded, the access to messages[0] below
        // would be out of range.
        ASSERT_EQ(recorded.messages.size(), 1) << int(c.result);
        const UserMessage &m = recorded.messages[0];
        EXPECT_EQ(RecordedMessages::Marked(m), c.marked);
        EXPECT_EQ(m.Caption + "|" + m.Title, "Error|Parse CHD file header.");
        EXPECT_EQ(m.IconKind, MessageIconError);
        EXPECT_EQ(m.Mode, MessageModeClose);
    }
}

TEST(ArchiveListing, ZipAnd7zAndFolderOfOneSetListTheSameMembers)
{
    QTemporaryDir dir;
    // The sizes 32, 4096 and 3 lie on both sides of the limit of 100 used at the end of the test.
    // The contents all differ, so the set of CRCs has as many entries as there are members.
    const Members members{{QStringLiteral("82s123.7f"), QByteArray(32, '\0')},
                          {QStringLiteral("pacman.6e"), QByteArray(4096, '\x11')},
                          {QStringLiteral("pacman.6f"), QByteArray("\x00\x01\x02", 3)}};
    // Each form gets a parent folder of its own, because a set folder is also filled up from
    // archives of the same name beside it.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("zip")) && MakeZip(dir.filePath("zip/pacman.zip"), members));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("7z")) && Make7z(dir.filePath("7z/pacman.7z"), members));
    ASSERT_TRUE(MakeSetFolder(dir.filePath("folder/pacman"), members));
    // The zip's SHA-1s are the reference that the 7z and the folder have to reproduce in the same
    // order.
    QStringList zipSha;
    ASSERT_TRUE(ListArchiveSha1s(dir.filePath("zip/pacman.zip"), zipSha));
    ASSERT_EQ(zipSha.size(), qsizetype(members.size()));
    for (const char *name : {"zip/pacman.zip", "7z/pacman.7z", "folder/pacman"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(name);
        EXPECT_EQ(IsRomSetFolder(path), QFileInfo(path).isDir());
        std::vector<ArchiveMember> listed;
        ASSERT_TRUE(ListArchiveMembers(path, listed));
        ASSERT_EQ(listed.size(), members.size());
        for (size_t i = 0; i < members.size(); ++i) {
            EXPECT_EQ(listed[i].Name, members[i].first);
            EXPECT_EQ(listed[i].Crc, Crc32Of(members[i].second));
            EXPECT_EQ(listed[i].Size, members[i].second.size());
            EXPECT_FALSE(listed[i].Folder);
        }
        QSet<quint32> crcs;
        ASSERT_TRUE(ListArchiveCrcs(path, crcs));
        EXPECT_EQ(crcs.size(), qsizetype(members.size()));
        QStringList sha1s;
        ASSERT_TRUE(ListArchiveSha1s(path, sha1s));
        EXPECT_EQ(sha1s, zipSha);
        QStringList aligned;
        // Only members of at most 100 bytes are hashed. The 4096-byte one keeps an empty entry, so
        // that aligned[i] still belongs to listed[i].
        ASSERT_TRUE(ListArchiveMembersAndSha1s(path, listed, aligned, 100));
        EXPECT_EQ(aligned, QStringList({zipSha[0], QString(), zipSha[2]}));
    }
    // The text is padded to eight digits, which keys built from it rely on to compare equal.
    EXPECT_EQ(CrcText(0x0000abcd), QStringLiteral("0000abcd"));
}

TEST(ArchiveListing, SetFolderTakesWhatItLacksFromTheArchivesBesideIt)
{
    // As MAME opens a set's files: "<set>/<rom>" first, then the member in "<set>.zip", then
    // "<set>.7z". Files in sub-folders and CHDs are no ROMs of the folder.
    QTemporaryDir dir;
    // Every content has its own CRC, so the CRC listed for a name tells which of the three places
    // it was taken from.
    const QByteArray a(300, 'a'), b(200, 'b'), bad(200, 'x'), c(100, 'c'), d(50, 'd');
    ASSERT_TRUE(MakeSetFolder(dir.filePath("set"), {{"a.bin", a}, {"b.bin", bad}}));
    ASSERT_TRUE(MakeSetFolder(dir.filePath("set/sub"), {{"d.bin", d}}));
    ASSERT_TRUE(MakeSetFolder(dir.filePath("set"), {{"disk.chd", QByteArray(64, 'h')}}));
    ASSERT_TRUE(MakeZip(dir.filePath("set.zip"), {{"b.bin", b}, {"c.bin", c}}));
    // The name c.bin is in both archives with different contents; the zip's must win, and only
    // e.bin comes from the 7z.
    ASSERT_TRUE(Make7z(dir.filePath("set.7z"), {{"c.bin", d}, {"e.bin", d}}));
    std::vector<ArchiveMember> listed;
    ASSERT_TRUE(ListArchiveMembers(dir.filePath("set"), listed));
    QStringList names;
    for (const ArchiveMember &m : listed)
        names << m.Name + QLatin1Char('=') + CrcText(m.Crc);
    // The folder's b.bin stays although the zip holds another one: a name already found is not
    // replaced, whatever its content. The CHD is listed with a CRC of 0, and d.bin from the
    // sub-folder does not appear.
    EXPECT_EQ(names, QStringList({"a.bin=" + CrcText(Crc32Of(a)), "b.bin=" + CrcText(Crc32Of(bad)),
                                  "disk.chd=00000000", "c.bin=" + CrcText(Crc32Of(c)), "e.bin=" + CrcText(Crc32Of(d))}));
    QStringList sha1s;
    ASSERT_TRUE(ListArchiveSha1s(dir.filePath("set"), sha1s));
    EXPECT_EQ(sha1s.size(), 4);   // every read file; the CHD is not read

    // A file that cannot be read fails the set's listing, the rest is still given.
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("set/f.bin")));
    // The dangling link f.bin turns the result to false, yet the same five members are listed. A
    // caller must not take false to mean an empty list.
    EXPECT_FALSE(ListArchiveMembers(dir.filePath("set"), listed));
    EXPECT_EQ(listed.size(), 5u);
    QSet<quint32> crcs;
    EXPECT_FALSE(ListArchiveCrcs(dir.filePath("set"), crcs));
    // An empty folder holds no member.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("empty")));
    // The folder is there, but without a member the listing counts as failed.
    EXPECT_FALSE(ListArchiveMembers(dir.filePath("empty"), listed));
}

TEST(ArchiveListing, Sha1sOnlyForMembersUpToTheSizeGiven)
{
    // A console game archive: the small member gets its SHA-1, the big one none, in both formats.
    QTemporaryDir dir;
    const Members members{{QStringLiteral("big.iso"), QByteArray(5000, 'b')}, {QStringLiteral("small.cue"), QByteArray(100, 's')}};
    ASSERT_TRUE(MakeZip(dir.filePath("game.zip"), members));
    ASSERT_TRUE(Make7z(dir.filePath("game.7z"), members));
    QStringList whole;
    ASSERT_TRUE(ListArchiveSha1s(dir.filePath("game.zip"), whole));
    for (const char *name : {"game.zip", "game.7z"}) {
        std::vector<ArchiveMember> listed;
        QStringList sha1s;
        // A limit of 4999 is one byte below the big member's 5000. Its CRC is still listed, and
        // its SHA-1 is an empty entry in first place.
        ASSERT_TRUE(ListArchiveMembersAndSha1s(dir.filePath(name), listed, sha1s, 4999)) << name;
        ASSERT_EQ(listed.size(), 2u) << name;
        EXPECT_EQ(listed[0].Crc, Crc32Of(members[0].second)) << name;
        EXPECT_EQ(sha1s, QStringList({QString(), whole[1]})) << name;
        // The limit is inclusive: a member of exactly 5000 bytes is hashed.
        ASSERT_TRUE(ListArchiveMembersAndSha1s(dir.filePath(name), listed, sha1s, 5000)) << name;
        EXPECT_EQ(sha1s, whole) << name;
    }
}

TEST(ArchiveListing, CollisionSetsHashOnlyTheMembersWithSharedCrcs)
{
    // "bios" is a collision set and "dev" is not; the ROM lists mark member a's CRC as shared.
    const Members members{{QStringLiteral("a.bin"), QByteArray(3000, 'a')}, {QStringLiteral("b.bin"), QByteArray(2000, 'b')},
                          {QStringLiteral("c.bin"), QByteArray(1000, 'c')}};
    // Both sets hold this same member, so a SHA-1 listed for "dev" would show that the collision
    // list was ignored.
    const quint32 a = Crc32Of(members[0].second);
    const QSet<QString> collisions{QStringLiteral("bios")};
    // The empty extension stands for the set as a folder.
    for (const char *ext : {".zip", ".7z", ""}) {
        SCOPED_TRACE(ext);
        // A new folder for each form: otherwise the plain "bios" folder would have the bios.zip
        // and bios.7z of the earlier rounds beside it.
        QTemporaryDir dir;
        for (const char *set : {"bios", "dev"}) {
            const QString path = dir.filePath(QLatin1String(set) + QLatin1String(ext));
            ASSERT_TRUE(*ext == 0                                      ? MakeSetFolder(path, members)
                        : QLatin1String(ext) == QLatin1String(".zip") ? MakeZip(path, members)
                                                                      : Make7z(path, members));
        }
        QStringList sha1s;
        ASSERT_TRUE(ListArchiveSha1s(dir.filePath(QStringLiteral("bios") + QLatin1String(ext)), sha1s));
        // Gives a path for "gone" too, though nothing was made there; such a set must add no
        // entries and not stop the others.
        const auto find = [&](const QString &set) { return dir.filePath(set + QLatin1String(ext)); };
        struct Case {
            const char *Name;
            // No value and an empty set mean opposite things: nullopt is passed on as a null
            // pointer and hashes every member of a collision set, an empty set hashes none.
            std::optional<QSet<quint32>> Hashed;
            QSet<QString> Sha1s;
        };
        const Case cases[] = {
            {"every member", std::nullopt, {"bios=" + sha1s[0], "bios=" + sha1s[1], "bios=" + sha1s[2]}},
            {"shared CRC only", QSet<quint32>{a}, {"bios=" + sha1s[0]}},
            {"nothing shared", QSet<quint32>{}, {}},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.Name);
            SetChecksumLists lists;
            BuildSetChecksumLists({QStringLiteral("bios"), QStringLiteral("dev"), QStringLiteral("gone")}, find, collisions,
                                  lists, c.Hashed ? &*c.Hashed : nullptr);
            EXPECT_EQ(lists.Sha1s, c.Sha1s);
            // Two sets of three members make six "set=crc" entries in every case: neither the
            // collision list nor the hash filter takes any CRC away.
            EXPECT_EQ(lists.Crcs.size(), 6);
            EXPECT_TRUE(lists.Crcs.contains(QStringLiteral("dev=") + CrcText(a)));
        }
    }
}

TEST(ArchiveListing, DamagedArchivesFailQuietly)
{
    QTemporaryDir dir;
    const Members members{{QStringLiteral("a.bin"), QByteArray(100000, 'a')}, {QStringLiteral("b.bin"), QByteArray(5000, 'b')}};
    ASSERT_TRUE(MakeZip(dir.filePath("good.zip"), members));
    ASSERT_TRUE(Make7z(dir.filePath("good.7z"), members));
    QSet<quint32> crcs;
    for (const char *name : {"good.zip", "good.7z"}) {
        const QByteArray whole = [&] {
            QFile f(dir.filePath(name));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        const QString ext = QString::fromLatin1(name).section('.', 1);
        const QString cut = dir.filePath(QStringLiteral("cut.") + ext);
        // Zip and 7z both keep their directory of members at the end of the file, so the first
        // half has lost it.
        Write(cut, whole.left(whole.size() / 2));
        EXPECT_FALSE(ListArchiveCrcs(cut, crcs)) << name;
        QStringList sha1s;
        EXPECT_FALSE(ListArchiveSha1s(cut, sha1s)) << name;
        const QString junk = dir.filePath(QStringLiteral("junk.") + ext);
        // Filler bytes carry no archive signature, while the extension still claims the format.
        Write(junk, QByteArray(3000, 'z'));
        EXPECT_FALSE(ListArchiveCrcs(junk, crcs)) << name;
    }
    ASSERT_TRUE(MakeZip(dir.filePath("empty.zip"), {}));
    // A valid zip without members fails as well, like an empty set folder.
    EXPECT_FALSE(ListArchiveCrcs(dir.filePath("empty.zip"), crcs));
    EXPECT_TRUE(crcs.isEmpty());
    EXPECT_FALSE(ListArchiveCrcs(dir.filePath("none.zip"), crcs));
}

// Names and sizes without reading any member: small archives are read whole first, larger ones
// (over 1 MiB here) straight from the file; both give what the full listing gives, and a cut or
// foreign file fails either way.
TEST(ArchiveListing, NamesAndSizesOfSmallAndLargeArchives)
{
    QTemporaryDir dir;
    // 1200 * 1024 is 1228800 bytes, above the 1048576 of 1 MiB.
    QByteArray noise(1200 * 1024, Qt::Uninitialized);   // does not compress: the archive stays over 1 MiB
    quint32 seed = 12345;
    for (char &c : noise) {
        // The fixed seed gives the same bytes on every run, and the unsigned product wraps at 32
        // bits by definition. The top byte is taken because the low bits of such a generator
        // repeat after a short cycle.
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
    }
    const Members small{{QStringLiteral("game.bin"), QByteArray(2048, 'g')}, {QStringLiteral("docs/readme.txt"), "read me"}};
    const Members large{{QStringLiteral("disc.iso"), noise}, {QStringLiteral("notes.txt"), "notes"}};
    for (const char *ext : {"zip", "7z"}) {
        for (const auto &[name, members] : {std::pair{"small", small}, std::pair{"large", large}}) {
            const QString path = dir.filePath(QStringLiteral("%1.%2").arg(QLatin1String(name), QLatin1String(ext)));
            ASSERT_TRUE(QLatin1String(ext) == QLatin1String("zip") ? MakeZip(path, members) : Make7z(path, members));
            // Guards the test itself: if the noise did compress below 1 MiB, the "large" case
            // would quietly take the path for small archives.
            EXPECT_EQ(QFileInfo(path).size() > (1 << 20), members[0].second.size() > (1 << 20)) << name << "." << ext;
            std::vector<ArchiveMember> listed;
            ASSERT_TRUE(ListArchiveNamesAndSizes(path, listed)) << name << "." << ext;
            ASSERT_EQ(listed.size(), members.size());
            for (size_t i = 0; i < members.size(); ++i) {
                EXPECT_EQ(listed[i].Name, members[i].first);
                EXPECT_EQ(listed[i].Size, members[i].second.size());
            }
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray whole = file.readAll();
            const QString cut = dir.filePath(QStringLiteral("cut.") + QLatin1String(ext));
            Write(cut, whole.left(whole.size() / 2));
            EXPECT_FALSE(ListArchiveNamesAndSizes(cut, listed)) << name << "." << ext;
        }
        const QString junk = dir.filePath(QStringLiteral("junk.") + QLatin1String(ext));
        Write(junk, QByteArray(3000, 'z'));
        std::vector<ArchiveMember> listed;
        EXPECT_FALSE(ListArchiveNamesAndSizes(junk, listed)) << ext;
        EXPECT_FALSE(ListArchiveNamesAndSizes(dir.filePath(QStringLiteral("none.") + QLatin1String(ext)), listed)) << ext;
    }
}

TEST(RomRecordLine, FieldsAndShortLines)
{
    // A record is a run of one-digit flags followed by "<tag>value/>" fields. The CRC comes back
    // in lower case, whatever the line holds.
    const RomRecordFields f = ParseRomRecordLine(
        "010101<name>51xx.bin/><crc>C2F57EF8/><size>1024/><parentname>old.bin/><devicename>namco51/>", true);
    EXPECT_EQ(f.Kind, 1);
    EXPECT_FALSE(f.Disk);
    EXPECT_TRUE(f.Collision);
    EXPECT_FALSE(f.BadDump);
    EXPECT_TRUE(f.Merged);
    EXPECT_EQ(f.Crc, QStringLiteral("c2f57ef8"));
    EXPECT_EQ(f.Size, 1024);
    EXPECT_EQ(f.ParentName, QStringLiteral("old.bin"));
    EXPECT_EQ(f.DeviceName, QStringLiteral("namco51"));
    // The flags are the same as above, so it is the false argument that leaves the parent name out
    // although the line has one.
    EXPECT_TRUE(ParseRomRecordLine("010101<name>x/><parentname>p/>", false).ParentName.isEmpty());
    // With no other checksum in the line, the MD5 fills Hash.
    EXPECT_EQ(ParseRomRecordLine("121000<name>k.chd/><md5>0123/>", false).Hash, QStringLiteral("0123"));
    // A line too short for its flags must not be read past its end: Kind becomes -1 and Merged
    // stays false.
    const RomRecordFields cut = ParseRomRecordLine("0", false);
    EXPECT_EQ(cut.Kind, -1);
    EXPECT_FALSE(cut.Merged);
    // The key is the CRC or the hash alone when the other is empty. The ";" stands only between
    // two values, so "c2" and "81" give "c2;81".
    EXPECT_EQ(BuildMissEntryKey(QStringLiteral("c2f57ef8"), QString()), QStringLiteral("c2f57ef8"));
    EXPECT_EQ(BuildMissEntryKey(QString(), QStringLiteral("81d8")), QStringLiteral("81d8"));
    EXPECT_EQ(BuildMissEntryKey(QStringLiteral("c2"), QStringLiteral("81")), QStringLiteral("c2;81"));
}

}  // namespace
