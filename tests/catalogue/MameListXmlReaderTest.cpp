/*
 * Checks the XML side of the catalogue: ParseListXml with the list files it writes, the small
 * classifiers and row writers it relies on, and ListXmlBlockReader, which cuts the XML into one
 * block per machine. Most parser tests call Parse, which runs a fixture into a fresh folder and
 * returns a Parsed that keeps that folder alive; Section and ValueOf then pick single lines out of
 * the written files. Parse also sets the global ProgramFolder, so the latest call decides its
 * value. The block reader tests use tiny buffers to force refills in the middle of lines and tags.
 */
#include "core/Globals.h"
#include "catalogue/GamesListLines.h"
#include "catalogue/ListXmlBlockReader.h"
#include "catalogue/MachineMedia.h"
#include "core/DataPaths.h"
#include "catalogue/MameListXmlReader.h"
#include "catalogue/XmlText.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The lines of one "[section]" of a list file, up to the next section or blank line.
QList<QByteArray> Section(const QByteArray &text, const QByteArray &name)
{
    QList<QByteArray> out;
    bool in = false;
    for (const QByteArray &raw : text.split('\n')) {
        // The list files end their lines in CRLF, so splitting at the line feed leaves a carriage
        // return. Dropping it lets the tests compare plain row texts.
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (line.startsWith('[')) {
            // A further header ends the wanted section even without a blank line before it. Until
            // the wanted one is found, each header only decides whether reading starts.
            if (in)
                break;
            in = line == '[' + name + ']';
            continue;
        }
        // Trimming makes the separator line of mame.zvrom, which holds one blank, end a section
        // just like an empty line. Blank lines ahead of the section are passed over because in is
        // still false.
        if (in && line.trimmed().isEmpty())
            break;
        if (in)
            out += line;
    }
    // An unknown section gives an empty list, so ValueOf then answers "<absent>" and value(0) an
    // empty text.
    return out;
}

// Returns what follows "key=" on the first matching line. The equals sign is part of the match, so
// kof98 does not find the line of kof98a. "<absent>" keeps a missing key distinct from a key with
// an empty value.
QByteArray ValueOf(const QList<QByteArray> &lines, const QByteArray &key)
{
    for (const QByteArray &l : lines)
        if (l.startsWith(key + '='))
            return l.mid(key.size() + 1);
    return "<absent>";
}

// One parse of a fixture into a fresh folder.
struct Parsed {
    // Owns the folder on disk, which is removed along with this object. Read the files while the
    // Parsed is still held. A QTemporaryDir cannot be copied, which is why Parse hands the struct
    // out through a unique_ptr.
    QTemporaryDir dir;
    MameListReaderResult result;
    QString folder;
    QByteArray File(const QString &name) const { return ReadFile(folder + name); }
    bool Exists(const QString &name) const { return QFile::exists(folder + name); }
};

// The system selects the file prefix and title: 1 writes mame.*, 5 writes hbmame.*. The version is
// the number given to the parser; the EmulatorVersion text stays at 0.251 even when a test passes
// 150.
std::unique_ptr<Parsed> Parse(const char *fixture, int system = 1, int version = 251)
{
    auto p = std::make_unique<Parsed>();
    // This outlives the returned object: ProgramFolder keeps the path after the folder is gone,
    // until another test sets it again.
    ProgramFolder = p->dir.path() + QLatin1Char('/');
    p->folder = p->dir.path() + QStringLiteral("/out/");
    // QTemporaryDir creates only its own folder, so the out folder below it has to be made before
    // the parser writes there.
    QDir().mkpath(p->folder);
    MameListReaderSettings s;
    s.ArcadeSystem = system;
    s.Version = version;
    s.Title = system == 5 ? QStringLiteral("HBMAME: HomeBrew MAME") : QStringLiteral("MAME");
    s.EmulatorVersion = QStringLiteral("MAME v0.251 (Jan 01 2023)");
    s.OutputFolder = s.ListFolder = p->folder;
    p->result = ParseListXml(ListXmlFixture(fixture), s);
    return p;
}

}   // namespace

TEST(MameListXmlReader, RealMameOutputGivesTheListsOfEachKindOfMachine)
{
    const auto p = Parse("mame0251_subset.xml");
    // ASSERT rather than EXPECT, since after a failed parse the checks below would only add noise
    // about missing files.
    ASSERT_TRUE(p->result.Ok);
    const QByteArray zv = p->File("mame.zv");
    const QByteArray roms = p->File("mame.zvrom");
    const QByteArray status = p->File("mame.zvstatus");

    // [info_file] first, then the devices, the BIOS sets and the parents in the emulator's order.
    EXPECT_TRUE(zv.startsWith("[info_file]\r\ndescription=MAME Games List\r\nversion=MAME v0.251 (Jan 01 2023)\r\n\r\n"
                              "[devices]\r\n"));
    // bdrdown is the first machine in the fixture, yet the BIOS section precedes it: the list is
    // ordered by kind first.
    EXPECT_LT(zv.indexOf("[bios]"), zv.indexOf("[bdrdown]"));
    EXPECT_EQ(Section(zv, "puckman").size(), 2);
    EXPECT_TRUE(Section(zv, "puckman").value(0).startsWith("puckman=0<title>Puck Man (Japan set 1)/>"))
        << "a parent's own line comes before its clones, though the clone is listed first";

    // Each case finds one line by section and key and looks for one unbroken piece of text in it.
    // That is why spacetrkc appears twice: its two tags are checked apart, without fixing what
    // stands between them.
    const struct {
        const char *what;
        QByteArray section, key, contains;
    } games[] = {
        {"device set with ROMs", "devices", "namco51", "<title>Namco 51xx/><audiotype>0/><drvname>namco51.cpp/><size>1024/>"},
        {"BIOS set", "bios", "neogeo", "<bios>neogeo/><drvname>neogeo/neogeo.cpp/>"},
        {"clone of a Neo Geo parent gets the parent's BIOS", "kof98", "kof98a", "<bios>neogeo/><cloneof>kof98/>"},
        {"rotated display swaps the resolution", "dremshpr", "dremshpr", "<scrorient>1/><scrres>224x288/>"},
        {"two joysticks of one kind count their buttons once", "sf2", "sf2", "<ctrl>joy8way/><btn>6/>"},
        {"cocktail title takes the driver status", "spacetrk", "spacetrkc", "<drvstat>2/>"},
        {"cocktail title takes the driver status", "spacetrk", "spacetrkc", "<cocktailstat>2/>"},
        {"samples", "carnival", "carnivalca", "<audiotype>2/>"},
        {"a CHD game", "bdrdown", "bdrdown", "1<title>Border Down (Rev A) (GDL-0023A)/>"},
        {"device ROM sizes add to the game", "galaga", "galaga", "<size>39968/>"},
    };
    for (const auto &g : games)
        EXPECT_TRUE(ValueOf(Section(zv, g.section), g.key).contains(g.contains))
            << g.what << ": " << ValueOf(Section(zv, g.section), g.key).toStdString();

    EXPECT_EQ(ValueOf(Section(zv, "devices"), "z80"), "<absent>") << "a device set without ROMs is left out";
    EXPECT_FALSE(zv.contains("cocktailstat>2/><sta>1/>\r\nspacetrk=")) << "the upright set keeps no cocktail status";

    // Rows are compared by their beginning only, so tags may follow. The first two digits are the
    // kind: 02 for the BIOS's own ROM, 01 for a device's ROM and 15 for a disc. The third is 1 on
    // disk rows, and the last is 1 on a ROM merged from the parent. The galaga and namco51 rows
    // show the same ROM with and without the devicename tag.
    const struct {
        QByteArray section, row;
    } rows[] = {
        {"kof98a", "020000<name>sp-s2.sp1/><crc>9036d879/>"},      // the BIOS's own ROM
        {"kof98a", "000001<name>242-p1.p1/><crc>8893df89/>"},      // merged from the parent
        {"bdrdown", "151000<name>gdl-0023a.chd/><sha1>1bd2594ca5be9423aad1a848f14d8891c0b2806a/><mediatype_tag>gdrom/>"},
        {"dlair", "151000<name>dlair.chd/><mediatype_tag>laserdisc/>"},
        {"galaga", "010000<name>51xx.bin/><crc>c2f57ef8/><sha1>50de79e0d6a76bda95ffb02fcce369a79e6abfec/><size>1024/><devicename>namco51/>"},
        {"namco51", "010000<name>51xx.bin/><crc>c2f57ef8/><sha1>50de79e0d6a76bda95ffb02fcce369a79e6abfec/><size>1024/>"},
    };
    for (const auto &r : rows) {
        const QList<QByteArray> section = Section(roms, r.section);
        EXPECT_TRUE(std::any_of(section.begin(), section.end(), [&](const QByteArray &l) { return l.startsWith(r.row); }))
            << r.section.toStdString() << " lacks " << r.row.toStdString();
    }

    // The leading digits hold the kind of machine: 04 parent, 05 clone, 06 BIOS set, 07 device
    // set. The line end is part of the search, so a longer value would not match.
    for (const char *line : {"puckman=04200", "pacman=05200", "neogeo=06200", "namco51=07200"})
        EXPECT_TRUE(status.contains(QByteArray(line) + "\r\n")) << line;
    EXPECT_FALSE(status.contains("z80=")) << "no status for a device set that is left out";

    EXPECT_EQ(Section(p->File("mame_devicesets.ini"), "galaga"), (QList<QByteArray>{"namco51", "namco54"}));
    EXPECT_TRUE(p->File("mame_biossets.ini").startsWith("[Descriptions]\r\nhod2bios=NAOMI The House of the Dead 2 BIOS\r\n"));
    EXPECT_EQ(ValueOf(Section(p->File("mame_biossets.ini"), "neogeo"), "euro"), "Europe MVS (Ver. 2)");
    EXPECT_TRUE(p->File("mame.zvsamples").contains("carnivalca=carnival\r\n"));
    EXPECT_TRUE(p->File("mame_maincpu.ini").contains("puckman=Zilog Z80\r\n"));
    // The whole file is compared here, which also proves that no other machine of the fixture gets
    // a section.
    EXPECT_EQ(p->File("mame_memcard_support.ini"), "[neogeo]\r\nneo\r\nmemcard\r\n") << "one shared section for Neo Geo";
    // The default comes first in a section, ahead of the selectable sizes.
    EXPECT_EQ(Section(p->File("mame_ramsize.ini"), "zx81").value(0), "default=16K");
    EXPECT_TRUE(p->File("mame.zvsoftlist").startsWith("; Machine names with software lists\r\n"));
    // The two files are each other's inverse: mame.zvsoftlist goes from a machine to its lists,
    // mame_machines.ini from a list to its machines.
    EXPECT_EQ(Section(p->File("mame.zvsoftlist"), "zx81"), (QList<QByteArray>{"zx81_cass"}));
    EXPECT_EQ(Section(p->File("mame_machines.ini"), "zx81_cass"), (QList<QByteArray>{"zx81"}));
    EXPECT_EQ(Section(p->File("mame_machines.ini"), "vectrex"), (QList<QByteArray>{"vectrex"}))
        << "the vectrex machine keeps its own list";
    EXPECT_EQ(p->result.SoftwareListNames, (QStringList{"vectrex", "zx81_cass"}));
}

TEST(MameListXmlReader, HbmameListsUseItsOwnNamesAndIconTypes)
{
    const auto p = Parse("mame0251_subset.xml", 5);
    ASSERT_TRUE(p->result.Ok);
    EXPECT_TRUE(p->File("hbmame.zv").startsWith("[info_file]\r\ndescription=HBMAME: HomeBrew MAME Games List\r\n"));
    const QByteArray status = p->File("hbmame.zvstatus");
    // The kinds are the same four as for MAME, each 22 higher: 04 becomes 26, 05 becomes 27, 06
    // becomes 28 and 07 becomes 29.
    for (const char *line : {"puckman=26200", "pacman=27200", "neogeo=28200", "namco51=29200"})
        EXPECT_TRUE(status.contains(QByteArray(line) + "\r\n")) << line;
    // A system 5 run must not create or overwrite the lists of system 1.
    EXPECT_FALSE(p->Exists("mame.zv"));
}

TEST(MameListXmlReader, OlderBuildsAndUnusualLines)
{
    const auto p = Parse("edge_cases.xml", 1, 150);
    ASSERT_TRUE(p->result.Ok);
    const QByteArray zv = p->File("mame.zv");
    const QByteArray oldVideo = ValueOf(Section(zv, "oldvideo"), "oldvideo");
    // The title and maker come out with a bare ampersand, so XML entities are decoded before the
    // line is written.
    EXPECT_TRUE(oldVideo.startsWith("0<title>Old Video & Co (Cocktail)/><year>1979/><manuf>R&D Works/>")) << oldVideo.toStdString();
    EXPECT_TRUE(oldVideo.contains("<ctrl>doublejoy/><btn>3/><scrtype>1/><scrorient>1/><scrres>240x320/><scrrefresh>60.000000/>"))
        << "the first of <video> and <display> counts: " << oldVideo.toStdString();
    EXPECT_TRUE(oldVideo.contains("<drvstat>2/>") && oldVideo.contains("<clrstat>1/>") && oldVideo.contains("<cocktailstat>2/><sta>0/>"));
    // 1024 + 1024 + 16 = 2064, the sum of the three rows expected below. Had a repeated row been
    // counted, the size would be larger.
    EXPECT_TRUE(oldVideo.contains("<size>2064/>")) << "a repeated ROM row is dropped and not counted";
    EXPECT_EQ(Section(p->File("mame.zvrom"), "oldvideo"),
              (QList<QByteArray>{"000000<name>a.bin/><crc>11111111/><sha1>1111111111111111111111111111111111111111/><size>1024/>",
                                 "000010<name>b.bin/><crc>22222222/><sha1>2222222222222222222222222222222222222222/><size>1024/>",
                                 // repeated by its decoded name, however it was written
                                 "000000<name>c&d.bin/><crc>33333333/><sha1>3333333333333333333333333333333333333333/><size>16/>"}));

    const QByteArray newScreen = ValueOf(Section(zv, "newscreen"), "newscreen");
    // Different controls are joined by commas in one ctrl tag, with a single button count for the
    // machine. The missing scrtype, checked next, would stand right after the btn tag.
    EXPECT_TRUE(newScreen.contains("<ctrl>doublejoy,joy8way,vjoy2way,buttons,dial/><btn>7/><scrorient>1/><scrres>288x224/><scrrefresh>60/>"))
        << newScreen.toStdString();
    EXPECT_FALSE(newScreen.contains("<scrtype>")) << "an unknown screen type stays unknown";
    EXPECT_TRUE(newScreen.contains("<emustat>1/><sndstat>2/><protectionstat>2/><sta>1/><lanstat>1/>")) << newScreen.toStdString();
    // The second line of the section belongs to another machine, which shows that an unknown
    // screen type drops only that tag and not the machine.
    EXPECT_TRUE(Section(zv, "newscreen").value(1).startsWith("otherscreen=0<title>Other Screen/><scrres>100x50/>"));

    // Unknown screen types are reported once each; a list name that cannot be a file name is dropped.
    ASSERT_EQ(p->result.Messages.size(), 1);
    EXPECT_EQ(p->result.Messages[0].Caption, "Warning");
    // All notes of a run are gathered into one message, with a blank line between them, so the
    // caller has one warning to show instead of three.
    EXPECT_EQ(p->result.Messages[0].Text,
              "New screen type found: hologram\r\n\r\n"
              "Software list name skipped (not a usable file name): ../evil [newscreen]\r\n\r\n"
              "New screen type found: crt3d");
    EXPECT_EQ(p->result.SoftwareListNames, QStringList{"goodlist"});
    // The header comment is followed by a line holding one blank before the first section. The
    // rejected list name leaves no trace in the file.
    EXPECT_EQ(p->File("mame.zvsoftlist"), "; Machine names with software lists\r\n \r\n[newscreen]\r\ngoodlist\r\n");
    EXPECT_FALSE(p->Exists("mame_crc32collision.txt"));
}

TEST(MameListXmlReader, OutputWithoutMachinesIsAFailure)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/empty.xml");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Well-formed XML with a mame element but no machine in it: the file opens and reads normally,
    // so the failure must come from finding no machines.
    f.write("<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n</mame>\n");
    // Closing flushes the buffered text to disk. ParseListXml opens the file by its path and could
    // otherwise find it empty.
    f.close();
    MameListReaderSettings s;
    s.OutputFolder = s.ListFolder = dir.path() + QLatin1Char('/');
    const MameListReaderResult r = ParseListXml(file, s);
    EXPECT_FALSE(r.Ok);
    ASSERT_EQ(r.Messages.size(), 1);
    EXPECT_EQ(r.Messages[0].Heading, "Invalid file.");
    // Nothing may be written on failure, or an existing list in that folder would be replaced by
    // an empty one.
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/mame.zv")));
}

TEST(MameListXmlReader, ClassifyRomEntryByRegion)
{
    // The result depends on the incoming kind as well as the region: floppy turns 0 into 6 but 2
    // into 8, and cdrom turns 12 into 15 but 13 into 16. Regions match in either case and also as
    // the last part of a path such as ide:0:cdrom. Only the driver differs between cassette giving
    // 9 and, for ksys573, 18. A kind that is already 15 comes back unchanged.
    const struct {
        int kind;
        const char *region, *driver;
        int expected;
        const char *media;
    } cases[] = {
        {0, "", "x", 0, ""},           {0, "FLOPPY", "x", 6, ""},          {2, "floppy", "x", 8, ""},
        {0, "cassette", "x", 9, ""},   {0, "cassette", "ksys573", 18, ""}, {0, "maincpu", "x", 0, ""},
        {12, "cdrom", "x", 15, "cdrom"}, {13, "ide:0:cdrom", "x", 16, "cdrom"}, {12, "GDROM", "x", 15, "GDROM"},
        {12, "laserdisc", "x", 15, "laserdisc"}, {12, "ld_pr7820", "x", 15, "laserdisc"}, {12, "multisession", "x", 15, "cdrom"},
        {12, "dvd", "x", 15, "dvd"},   {14, "cf", "x", 20, ""},            {12, "ata:0:pccard", "x", 18, ""},
        {12, "vhs", "x", 21, ""},      {12, "ide:0:hdd", "x", 12, ""},     {15, "cdrom", "x", 15, ""},
    };
    for (const auto &c : cases) {
        // A new, empty array for each case: where the table expects no media, this shows that the
        // call left it untouched or empty. GDROM keeps its capitals, while ld_pr7820 and
        // multisession are mapped to laserdisc and cdrom.
        QByteArray media;
        EXPECT_EQ(ClassifyRomEntry(c.kind, c.region, c.driver, &media), c.expected) << c.region;
        EXPECT_EQ(media, QByteArray(c.media)) << c.region;
    }
}

TEST(MameListXmlReader, JoystickWaysAndSoftwareListNames)
{
    // Only the leading number counts in texts such as "3 (half4)", which gives joy3way. The
    // vertical form has a name of its own, whereas strange2 is treated like a plain 2.
    const struct {
        const char *ways, *text;
    } ways[] = {{"8", "joy8way"}, {"4", "joy4way"}, {"3 (half4)", "joy3way"}, {"5 (half8)", "joy5way"},
                {"vertical2", "vjoy2way"}, {"strange2", "joy2way"}, {"2", "joy2way"}};
    for (const auto &w : ways)
        EXPECT_EQ(JoystickWaysText(w.ways), QByteArray(w.text)) << w.ways;

    // Dots and hyphens inside a name are accepted. What gets refused is an empty name, the parent
    // folder and anything with a slash or backslash, since such a name could lead out of the list
    // folder.
    for (const char *good : {"nes", "a2600_cass", "msx1_flop", "x1.cass-2"})
        EXPECT_TRUE(IsUsableSoftwareListName(good)) << good;
    for (const char *bad : {"", "..", "../x", "a/b", "a\\b"})
        EXPECT_FALSE(IsUsableSoftwareListName(bad)) << bad;
}

// The reader writes ROM rows as bytes; they must stay the rows the games-list writer makes, or
// the loader and the audit would read another list than the one written.
TEST(MameListXmlReader, RomRowsAsBytesMatchTheListWriter)
{
    // Builds the same row twice, once appended as bytes and once as a QString, and compares the
    // UTF-8 results. A parentname tag with the same name is added on both sides, so the general
    // tag writers are held to the same match.
    auto same = [](int kind, bool shared, bool disk, QByteArrayView name, QByteArrayView crc, QByteArrayView size,
                   QByteArrayView hash, bool bad, bool merged) {
        QByteArray bytes;
        AppendRomRecordLine(bytes, kind, shared, disk, name, crc, size, hash, bad, merged);
        AppendRecordTag(bytes, "parentname", name);
        const QString text = SerializeRomRecord(kind, shared, disk, QString::fromUtf8(name), QString::fromLatin1(crc),
                                                QString::fromLatin1(size), QString::fromLatin1(hash), bad, merged)
                             + FormatRecordTag(u"parentname", QString::fromUtf8(name));
        EXPECT_EQ(bytes, text.toUtf8()) << name.toByteArray().toStdString();
    };

    // Every ROM and disk of the real output, with the flags each way.
    int rows = 0;
    // The running row number supplies kind and flags, which need not suit the real ROM because
    // only agreement is tested. Row 30, for example, gets kind 6, shared off, bad on and merged
    // on.
    for (const char *fixture : {"mame0251_subset.xml", "edge_cases.xml"}) {
        for (const QByteArray &raw : ReadFile(ListXmlFixture(fixture)).split('\n')) {
            const QByteArray line = raw.trimmed();
            const bool disk = line.startsWith("<disk ");
            if (!disk && !line.startsWith("<rom "))
                continue;
            ++rows;
            // hash is a view and owns no bytes; line must stay alive and unchanged until same has
            // returned.
            QByteArrayView hash = XmlAttribute(line, "sha1");
            if (hash.isEmpty())
                hash = XmlAttribute(line, "md5");
            // The fixture holds escaped text, but rows are written with decoded names, so the name
            // is decoded before it reaches either writer.
            const QByteArray name = DecodeXmlText(XmlAttribute(line, "name"));
            same(rows % 24, rows % 2, disk, name, XmlAttribute(line, "crc"), XmlAttribute(line, "size"), hash,
                 rows % 3 == 0, rows % 5 == 0);
        }
    }
    // Guards the loop itself: if the fixtures were missing or no line matched, nothing would be
    // compared and the test would pass without proving anything.
    EXPECT_GT(rows, 500);

    // Texts the output could hold: control characters, a field end inside a name, other scripts,
    // an MD5 beside a SHA-1, missing fields.
    const struct {
        const char *name, *crc, *size, *hash;
    } odd[] = {
        {"a\tb\x01c\x7f.bin", "0badf00d", "16", "0123456789abcdef0123456789abcdef"},
        {"evil/>name", "", "", ""},
        {"/>/>//>", "12345678", "0", "0123456789abcdef0123456789abcdef01234567"},
        {"\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88 \xc3\xa9.rom", "deadbeef", "9999999999", ""},
        {"", "", "", ""},
        {"x/\n>y", "", "", ""},
    };
    // Every odd text goes through six kinds, 36 comparisons in all. Kinds from 12 up are written
    // as disks, so the same text also passes through the disk form of the row.
    for (const auto &o : odd)
        for (int kind : {0, 2, 9, 12, 17, 23})
            same(kind, kind % 2, kind >= 12, o.name, o.crc, o.size, o.hash, true, false);
}

TEST(ListXmlBlockReader, SameMachinesWhateverTheBufferSize)
{
    // Collects every block for one buffer size. Each text is copied before the reader is used
    // again, and ReadAt is compared with that copy, which proves that offset and length locate the
    // block in the file.
    auto blocks = [](qsizetype bufferSize) {
        ListXmlBlockReader reader(bufferSize);
        EXPECT_TRUE(reader.Open(ListXmlFixture("mame0251_subset.xml")));
        QList<QByteArray> out;
        ListXmlBlockReader::Block b;
        while (reader.Next(b)) {
            out += b.text.toByteArray();
            EXPECT_EQ(reader.ReadAt(b.offset, b.text.size()), out.back()) << "offset " << b.offset;
        }
        return out;
    };
    // 8 << 20 is 8388608 bytes. This run is the reference for the smaller buffers, so its count
    // and its first block are checked before the others are compared with it.
    const QList<QByteArray> whole = blocks(8 << 20);
    ASSERT_EQ(whole.size(), 181);
    // A block starts with the indentation of its opening line and runs through the line feed after
    // the closing tag. Consumers get whole lines.
    EXPECT_TRUE(whole.front().startsWith("\t<machine name=\"bdrdown\""));
    EXPECT_TRUE(whole.front().endsWith("\t</machine>\n"));
    EXPECT_EQ(blocks(16), whole) << "a buffer smaller than a line grows and refills";
    EXPECT_EQ(blocks(4096), whole);
}

// The closing tag is searched for directly; it counts only where it begins a line, and each
// element closes with its own tag.
TEST(ListXmlBlockReader, MachineEndsOnlyAtALineBeginningWithItsClosingTag)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/tags.xml");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Machine a holds its closing tag twice in mid-line, and both must be passed over. Game b has
    // CRLF line ends and its own closing tag. Machine c closes on its opening line, which does not
    // count either, so its block runs on to the last line, where only blanks precede the tag and
    // no line feed follows.
    f.write("<mame>\n"
            "\t<machine name=\"a\">\n"
            "\t\t<description>x</machine></description>\n"
            "\t\t<rom name=\"r\"/></machine>\n"
            "\t</machine>\n"
            "<game name=\"b\">\r\n"
            "</game>\r\n"
            "\t<machine name=\"c\"></machine>\n"
            " \t </machine>");
    f.close();
    // 16 bytes is shorter than most of these lines, so a tag can be split between two reads; 4096
    // holds the whole text at once.
    for (qsizetype bufferSize : {16, 4096}) {
        ListXmlBlockReader reader(bufferSize);
        ASSERT_TRUE(reader.Open(file));
        QList<QByteArray> blocks;
        ListXmlBlockReader::Block b;
        while (reader.Next(b))
            blocks += b.text.toByteArray();
        EXPECT_EQ(blocks, (QList<QByteArray>{
                              "\t<machine name=\"a\">\n\t\t<description>x</machine></description>\n"
                              "\t\t<rom name=\"r\"/></machine>\n\t</machine>\n",
                              "<game name=\"b\">\r\n</game>\r\n",
                              "\t<machine name=\"c\"></machine>\n \t </machine>"}))
            << "buffer " << bufferSize;
    }
}

TEST(ListXmlBlockReader, CutOffMachineEndsTheWalk)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/cut.xml");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The second machine breaks off inside a rom tag, as when the emulator was stopped while
    // writing its output.
    f.write("<mame>\r\n\t<machine name=\"a\">\r\n\t</machine>\r\n\t<machine name=\"b\">\r\n\t\t<rom name=\"x\"");
    f.close();
    ListXmlBlockReader reader(8);
    ASSERT_TRUE(reader.Open(file));
    ListXmlBlockReader::Block b;
    ASSERT_TRUE(reader.Next(b));
    // The mame line ahead of the machine is not part of the block, and the CRLF line ends are kept
    // as they are.
    EXPECT_EQ(b.text, "\t<machine name=\"a\">\r\n\t</machine>\r\n");
    // The incomplete machine is not handed out, so a caller never sees half a block. Next returns
    // the same false as at a normal end.
    EXPECT_FALSE(reader.Next(b));
}

TEST(MameListXmlReader, OptionalRomsAndEachMachinesMedia)
{
    // MAME 0.251: et3400 and cd2650 have optional ROMs; every machine lists its media devices.
    const auto p = Parse("mame0251_optional_media.xml");
    ASSERT_TRUE(p->result.Ok);
    const QByteArray roms = p->File("mame.zvrom");
    const struct {
        QByteArray section, name;
        bool optional;
    } rows[] = {
        {"et3400", "prom.u108", true}, {"et3400", "monitor.u105", false},
        {"cd2650", "char2.rom", true}, {"cd2650", "01a_cd_dos.bin", true}, {"cd2650", "cd2650.rom", false},
    };
    for (const auto &r : rows) {
        const QList<QByteArray> section = Section(roms, r.section);
        // The search includes the tag's start and end, so only the full name matches and not a
        // longer one containing it.
        const auto row = std::find_if(section.begin(), section.end(),
                                      [&](const QByteArray &l) { return l.contains("<name>" + r.name + "/>"); });
        // Stops the test before row is dereferenced, which would be invalid at end().
        ASSERT_NE(row, section.end()) << r.name.toStdString();
        EXPECT_EQ(row->contains("<optional>1/>"), r.optional) << row->toStdString();
        EXPECT_TRUE(row->startsWith("000000")) << "the fixed part stays as older readers know it";
    }

    // The media file agrees with MAME's own -listmedia of the same machines.
    const QString mediaFile = p->folder + QFileInfo(GetMachineMediaFile(1)).fileName();
    QMap<QString, QStringList> expected;
    for (const QByteArray &raw : ReadFile(ListXmlFixture("mame0251_optional_media_listmedia.txt")).split('\n')) {
        // simplified() trims the line and folds runs of spaces, so the aligned columns split into
        // machine, media name and the brief name in brackets. A line such as "m cassette (cass)
        // .wav" adds "cassette (cass)" to the list of m.
        const QList<QByteArray> f = raw.simplified().split(' ');
        if (f.size() >= 3 && f[2].startsWith('('))
            expected[QString::fromUtf8(f[0])] << QString::fromUtf8(f[1] + ' ' + f[2]);
        else if (f.size() >= 2)
            expected[QString::fromUtf8(f[0])];   // "(none)"
    }
    ASSERT_EQ(expected.size(), 9);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // An empty optional and an empty list mean different things: a machine without media
        // devices must still return a value.
        const std::optional<MachineMediaList> media = ReadMachineMedia(mediaFile, it.key());
        ASSERT_TRUE(media.has_value()) << "the file is written";
        QStringList got;
        for (const MachineMediaInstance &m : *media)
            got << m.Name + " (" + m.Brief + ")";
        // Lists are compared as a whole, so the order of the devices counts too.
        EXPECT_EQ(got, it.value()) << it.key().toStdString();
    }
}

// Each machine is read once, in the output's order, while the lists keep the order of the kinds:
// device sets, then BIOS sets, then games. A game listed before its parent, its BIOS and the
// device sets it uses still gets what they give it.
TEST(MameListXmlReader, MachinesListedBeforeWhatTheyUse)
{
    const auto p = Parse("machine_order.xml");
    ASSERT_TRUE(p->result.Ok);
    const QByteArray zv = p->File("mame.zv");
    const QByteArray game = ValueOf(Section(zv, "zparent"), "agame");
    EXPECT_TRUE(game.contains("<bios>mybios/><cloneof>zparent/>")) << game.toStdString();
    // 16 for a1.bin, 8 for dev.bin and 32 for bios.bin make 56; the rows are spelled out below.
    EXPECT_TRUE(game.contains("<size>56/>")) << "its own ROMs and the device's: " << game.toStdString();
    EXPECT_TRUE(ValueOf(Section(zv, "bios"), "mybios").contains("<size>40/>"));
    // The leading line end pins the search to the start of a line, so the cloneof tag naming
    // zparent is not taken for its own line.
    EXPECT_LT(zv.indexOf("\r\nzparent="), zv.indexOf("\r\nagame=")) << "the parent's own line first";

    // A machine's own ROMs come first, then those of its devices, then those of its BIOS.
    EXPECT_EQ(Section(p->File("mame.zvrom"), "agame"),
              (QList<QByteArray>{
                  "000000<name>a1.bin/><crc>aaaa0001/><sha1>aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa0001/><size>16/>",
                  "010000<name>dev.bin/><crc>dddd0001/><sha1>dddddddddddddddddddddddddddddddddddd0001/><size>8/><devicename>mydev/>",
                  // the BIOS's own ROM, though the BIOS comes later in the output
                  "020000<name>bios.bin/><crc>b1050001/><sha1>b1b1b1b1b1b1b1b1b1b1b1b1b1b1b1b1b1b10001/><size>32/>"}));
    const QByteArray roms = p->File("mame.zvrom");
    EXPECT_TRUE(roms.startsWith("[mydev]\r\n"));
    EXPECT_LT(roms.indexOf("[mybios]"), roms.indexOf("[agame]"));
    // Unlike mame.zv, the ROM list does not move the parent ahead: within the games it keeps the
    // order of the output, so the clone agame stays first. The status, CPU and RAM size files
    // below follow the same order.
    EXPECT_LT(roms.indexOf("[agame]"), roms.indexOf("[zparent]"));
    EXPECT_EQ(p->File("mame.zvstatus"), "mydev=07200\r\nmybios=06200\r\nagame=05200\r\nzparent=04200\r\n");
    EXPECT_EQ(p->File("mame_maincpu.ini"),
              "mydev=Device CPU\r\nmybios=BIOS CPU\r\nagame=Game CPU\r\nzparent=Game CPU\r\n");
    EXPECT_EQ(p->File("mame_ramsize.ini"), "[mybios]\r\ndefault=2K\r\n2K=2048\r\n\r\n[agame]\r\ndefault=1K\r\n1K=1024\r\n");
    EXPECT_EQ(Section(p->File("mame_devicesets.ini"), "agame"), QList<QByteArray>{"mydev"});
    EXPECT_LT(p->File("mame_devicesets.ini").indexOf("[mybios]"), p->File("mame_devicesets.ini").indexOf("[agame]"));

    // A screen type is reported once, by the first kind of machine that has it.
    ASSERT_EQ(p->result.Messages.size(), 1);
    EXPECT_EQ(p->result.Messages[0].Text, "New screen type found: hologram\r\n\r\nNew screen type found: crt3d");
}
