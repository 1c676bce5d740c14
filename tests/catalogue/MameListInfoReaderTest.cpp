/*
 * Runs ParseListInfo over a pair of plain-text listings and compares the files it writes byte for
 * byte, then exercises CheckCrc32Collisions, which edits a finished ROM list in place. The parser
 * tests give one temporary folder as both output and list folder, so whatever is written can be
 * found there. Because the expected texts are whole files, a changed tag, field order, line end or
 * blank line in a writer fails here. The collision test needs no parser: it writes small lists by
 * hand and reads them back.
 */
#include "core/Globals.h"
#include "catalogue/MameListInfoReader.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

}   // namespace

TEST(MameListInfoReader, OldOutputGivesTheSameListFiles)
{
    QTemporaryDir dir;
    // ProgramFolder is shared state outside the test, so it is pointed at the temporary folder
    // before the parse. Folder values end in a slash because file names are appended to them
    // directly, as in s.OutputFolder + "mame.zv".
    ProgramFolder = dir.path() + QLatin1Char('/');
    MameListReaderSettings s;
    s.Title = QStringLiteral("MAME");
    s.Version = 69;
    s.EmulatorVersion = QStringLiteral("MAME v0.69");
    s.OutputFolder = s.ListFolder = dir.path() + QLatin1Char('/');
    const MameListReaderResult r =
        ParseListInfo(ListXmlFixture("mame069_listinfo.txt"), ListXmlFixture("mame069_listdetails.txt"), s);
    ASSERT_TRUE(r.Ok);
    EXPECT_TRUE(r.Messages.isEmpty());
    // BIOS sets and clones count as machines too: neogeo, kof98, kof98n, astrof and cdgame.
    EXPECT_EQ(r.MachineCount, 5);

    // Sizes are the sums of the machine's rows in mame.zvrom: kof98n has 2097152 + 131072 + 16 =
    // 2228240. The clone stands in its parent's section, after the parent. cdgame, whose one row
    // is a disk, has 1 after the equals sign and carries no size tag.
    EXPECT_EQ(ReadFile(s.OutputFolder + "mame.zv"),
              "[info_file]\r\ndescription=MAME Games List\r\nversion=MAME v0.69\r\n\r\n"
              "[bios]\r\nneogeo=0<title>Neo-Geo/><year>1990/><manuf>SNK/><audiotype>0/><bios>neogeo/><drvname>neogeo.c/><size>262144/>\r\n\r\n"
              "[kof98]\r\n"
              "kof98=0<title>The King of Fighters '98 - The Slugfest / King of Fighters '98 - dream match never ends/><year>1998/>"
              "<manuf>SNK/><ctrl>joy8way/><btn>4/><scrtype>0/><scrorient>0/><scrres>320x224/><scrrefresh>59.185606/><audiotype>0/>"
              "<drvstat>0/><bios>neogeo/><drvname>neogeo.c/><nplayer>2/><size>2228224/>\r\n"
              "kof98n=0<title>The King of Fighters '98 (not encrypted)/><year>1998/><manuf>SNK/><ctrl>joy8way/><btn>4/><scrtype>0/>"
              "<scrorient>0/><scrres>320x224/><scrrefresh>59.185606/><audiotype>0/><drvstat>1/><bios>neogeo/><cloneof>kof98/>"
              "<drvname>neogeo.c/><nplayer>2/><size>2228240/><clrstat>0/><sndstat>2/>\r\n\r\n"
              "[astrof]\r\n"
              "astrof=0<title>Astro Fighter (set 1)/><year>1979/><manuf>Data East/><ctrl>joy2way/><btn>1/><scrtype>1/><scrorient>1/>"
              "<scrres>256x256/><scrrefresh>60.000000/><audiotype>2/><drvstat>0/><drvname>astrof.c/><nplayer>2/><size>2048/>\r\n\r\n"
              "[cdgame]\r\n"
              "cdgame=1<title>Disc Game/><year>1999/><manuf>Maker/><ctrl>buttons/><btn>2/><audiotype>0/><drvstat>0/><nplayer>1/>\r\n\r\n");

    // Rows: the BIOS's own ROM is kind 2 only once the game's BIOS is known (romof before the
    // ROM lines); disks are kind 12; sections are parted by a line holding one blank.
    EXPECT_EQ(ReadFile(s.OutputFolder + "mame.zvrom"),
              "[neogeo]\r\n"
              "020000<name>sp-s2.sp1/><crc>9036d879/><sha1>4f5ed7105b7128794654ce82b51723e16e389543/><size>131072/>\r\n"
              "020000<name>sm1.sm1/><crc>97cf998b/><sha1>977387a7c76ef9b21d0b01fa69830e949a9a9626/><size>131072/>\r\n"
              " \r\n[kof98]\r\n"
              "000000<name>242-p1.bin/><crc>8893df89/><sha1>0452828785110601c65f667209fc2d2926cd3751/><size>2097152/>\r\n"
              "020000<name>sp-s2.sp1/><crc>9036d879/><sha1>4f5ed7105b7128794654ce82b51723e16e389543/><size>131072/>\r\n"
              " \r\n[kof98n]\r\n"
              "000000<name>242-p1.bin/><crc>8893df89/><sha1>0452828785110601c65f667209fc2d2926cd3751/><size>2097152/>\r\n"
              "000000<name>sp-s2.sp1/><crc>9036d879/><sha1>4f5ed7105b7128794654ce82b51723e16e389543/><size>131072/>\r\n"
              "000010<name>bad.bin/><crc>12345678/><sha1>1234567812345678123456781234567812345678/><size>16/>\r\n"
              " \r\n[astrof]\r\n"
              "000000<name>afii.6/><crc>d6cd13a4/><sha1>359b00b02f4256f6138c8526214c6a3b6cc1ed3e/><size>2048/>\r\n"
              " \r\n[cdgame]\r\n"
              "121000<name>cdgame.chd/><md5>0123456789abcdef0123456789abcdef/>\r\n");
    // The leading two digits tell the kinds apart: 06 for the BIOS set, 04 for parents and 05 for
    // the clone kof98n.
    EXPECT_EQ(ReadFile(s.OutputFolder + "mame.zvstatus"),
              "neogeo=06200\r\nkof98=04200\r\nkof98n=05200\r\nastrof=04200\r\ncdgame=04200\r\n");
    EXPECT_EQ(ReadFile(s.OutputFolder + "mame_biossets.ini"), "[Descriptions]\r\nneogeo=Neo-Geo\r\n\r\n");
    EXPECT_EQ(ReadFile(s.OutputFolder + "mame_maincpu.ini"), "kof98=68000\r\nastrof=6502\r\n");
    // This reader puts samples in mame_samples.zv, while the XML reader uses mame.zvsamples, hence
    // the check below that the latter is absent.
    EXPECT_EQ(ReadFile(s.OutputFolder + "mame_samples.zv"), "astrof=astrof\r\n");
    EXPECT_FALSE(QFile::exists(s.OutputFolder + "mame.zvsamples"));
}

TEST(MameListInfoReader, EmptyOutputIsAFailure)
{
    QTemporaryDir dir;
    WriteFile(dir.path() + "/info.txt", "");
    MameListReaderSettings s;
    s.OutputFolder = s.ListFolder = dir.path() + QLatin1Char('/');
    // details.txt is never created. The parse must fail without leaving a mame.zv that could pass
    // for a valid empty list.
    const MameListReaderResult r = ParseListInfo(dir.path() + "/info.txt", dir.path() + "/details.txt", s);
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(QFile::exists(dir.path() + "/mame.zv"));
}

// A collision is marked by turning the fourth of the six leading digits to 1, so 000000 becomes
// 000100. The rest of the row must stay as it was.
TEST(Crc32Collisions, FlagsRowsSharingACrcWithAnotherRom)
{
    // A and A2 share a CRC-32 but differ in SHA-1, which makes them a collision. B shares neither
    // value with them and must stay unflagged between the two.
    const QByteArray A = "<crc>aaaaaaaa/><sha1>1111111111111111111111111111111111111111/>";
    const QByteArray A2 = "<crc>aaaaaaaa/><sha1>2222222222222222222222222222222222222222/>";
    const QByteArray B = "<crc>bbbbbbbb/><sha1>3333333333333333333333333333333333333333/>";
    const struct {
        const char *what;
        QByteArray in, out;
    } cases[] = {
        {"same CRC-32 and SHA-1 (one dump under two names)",
         "[g]\r\n000000<name>x/>" + A + "\r\n000000<name>y/>" + A + "\r\n",
         "[g]\r\n000000<name>x/>" + A + "\r\n000000<name>y/>" + A + "\r\n"},
        {"same CRC-32, other SHA-1: both rows",
         "[g]\r\n000000<name>x/>" + A + "\r\n000000<name>y/>" + B + "\r\n000000<name>z/>" + A2 + "\r\n",
         "[g]\r\n000100<name>x/>" + A + "\r\n000000<name>y/>" + B + "\r\n000100<name>z/>" + A2 + "\r\n"},
        {"a row without CRC-32 before the pair still flags the right rows",
         "[g]\r\n000000<name>nodump/>\r\n000000<name>x/>" + A + "\r\n000000<name>z/>" + A2 + "\r\n",
         "[g]\r\n000000<name>nodump/>\r\n000100<name>x/>" + A + "\r\n000100<name>z/>" + A2 + "\r\n"},
        {"a disk row is never flagged",
         "[g]\r\n000000<name>x/>" + A + "\r\n121000<name>d.chd/>" + A2 + "\r\n",
         "[g]\r\n000000<name>x/>" + A + "\r\n121000<name>d.chd/>" + A2 + "\r\n"},
        {"sections do not meet",
         "[g]\r\n000000<name>x/>" + A + "\r\n\r\n[h]\r\n000000<name>z/>" + A2 + "\r\n \r\n[i]\r\n010000<name>z/>" + A2 + "\r\n",
         "[g]\r\n000000<name>x/>" + A + "\r\n\r\n[h]\r\n000000<name>z/>" + A2 + "\r\n \r\n[i]\r\n010000<name>z/>" + A2 + "\r\n"},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString file = dir.path() + "/mame.zvrom";
        WriteFile(file, c.in);
        // With write permission taken away, an attempt to open the file for writing would normally
        // fail and show up in the return value below. This covers the cases whose input and output
        // are equal.
        if (c.in == c.out)   // nothing to change: the file must not even be rewritten
            QFile::setPermissions(file, QFile::ReadOwner);
        EXPECT_TRUE(CheckCrc32Collisions(file)) << c.what;
        EXPECT_EQ(ReadFile(file), c.out) << c.what;
    }
    // A missing list has nothing to check and counts as success.
    EXPECT_TRUE(CheckCrc32Collisions(QStringLiteral("/nonexistent/mame.zvrom")));
}
