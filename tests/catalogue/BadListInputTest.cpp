// Damaged or hostile input for the list readers: line ends of every kind, byte-order marks,
// values that look like fields, sizes that overflow, and readers asked again after the end.

#include "core/ArcadeSystems.h"
#include "core/Globals.h"
#include "catalogue/GamesListLines.h"
#include "catalogue/GamesListLoader.h"
#include "catalogue/ListXmlBlockReader.h"
#include "catalogue/MameListInfoReader.h"
#include "catalogue/MameListXmlReader.h"
#include "common/TestFiles.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

// Every line end of the text replaced by `ending`.
QByteArray WithLineEnds(QByteArray text, const QByteArray &ending)
{
    // Pairs must go first: replacing lone CRs before them would turn each "\r\n" into two line
    // ends. Once only "\n" is left, the last step can write any ending without doubling it.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text.replace("\n", ending);
}

// The value of the "set=" line of a list file, wherever it is.
QByteArray LineValue(const QByteArray &file, const QByteArray &set)
{
    // The '=' is part of the comparison, so looking for "game" does not stop at a line for
    // "game2".
    for (QByteArray line : WithLineEnds(file, "\n").split('\n'))
        if (line.startsWith(set + '='))
            return line.mid(set.size() + 1);
    // A visible marker, so that a missing line is not mistaken for a line with an empty value.
    return "<absent>";
}

// Size, software list and the mechanical and artwork flags stay at their defaults. The tests count
// on that: any other value after reading back must have come from text inside a field.
GameRecord ArcadeGame()
{
    GameRecord r;
    r.SetName = "game";
    r.IconType = 4;
    r.ArcadeSystem = 1;
    r.Title = "Game";
    r.Manufacturer = "Maker";
    r.CloneOf = "parent";
    return r;
}

// Writes a record as a list line and parses it into a new one. The system is set before parsing
// instead of being expected from the line, and a line that fails to parse is shown in the failure
// message.
GameRecord ReadBack(const GameRecord &written, RecordForm form = RecordForm::Arcade, const QByteArray &appended = {})
{
    const QByteArray line = (SerializeStatusRecord(written) + SerializeGameRecord(written, form)).toUtf8() + appended;
    GameRecord r;
    r.ArcadeSystem = written.ArcadeSystem;
    EXPECT_TRUE(ParseGameRecord(line, r, false)) << line.toStdString();
    return r;
}

}  // namespace

// Text from the emulator's output inside a field never reads as another field.
TEST(BadListInput, FieldTextNeverBecomesAField)
{
    const struct {
        const char *what;
        // A pointer to member lets one loop fill and check a different field in each row.
        QString GameRecord::*field;
        QString text;
    } cases[] = {
        {"title naming a software list", &GameRecord::Title, "<softfile>nes/>"},
        {"title naming a parent", &GameRecord::Title, "<cloneof>gooda"},
        {"maker with the mechanical flag", &GameRecord::Manufacturer, "Maker <mech>"},
        {"maker with the artwork flag", &GameRecord::Manufacturer, "<reqartwork>Maker"},
        {"title holding a field end", &GameRecord::Title, "a/><size>99/>"},
        {"driver posing as a size", &GameRecord::DriverName, "<size>12/>x"},
    };
    for (const auto &c : cases) {
        GameRecord written = ArcadeGame();
        written.*c.field = c.text;
        const GameRecord r = ReadBack(written);
        // Only the field end is altered in writing, by a blank between its two characters:
        // "a/><size>99/>" comes back as "a/ ><size>99/ >". Opening tags inside a text survive as
        // they are.
        QString expected = c.text;
        expected.replace("/>", "/ >");
        EXPECT_EQ(r.*c.field, expected) << c.what;
        EXPECT_TRUE(r.SoftwareList.isEmpty()) << c.what;
        // The parent set in ArcadeGame must win over the "<cloneof>gooda" written into the title.
        EXPECT_EQ(r.CloneOf, "parent") << c.what;
        EXPECT_EQ(r.Mechanical, 0) << c.what;
        EXPECT_EQ(r.RequiresArtwork, 0) << c.what;
        EXPECT_EQ(r.Size, 0) << c.what;
    }

    // A ROM row whose name looks like a CRC-32 field keeps its real CRC-32.
    const QString row = SerializeRomRecord(0, false, false, u"<crc>deadbeef", u"12345678", u"16", {}, false, false);
    EXPECT_EQ(GetRecordTagValue(row.toUtf8(), "crc"), "12345678");
    // The name keeps its tag-like text whole, so the lookup of "crc" above had to skip over it.
    EXPECT_EQ(GetRecordTagValue(row.toUtf8(), "name"), "<crc>deadbeef");
}

// Lines written before these rules, and lines of every form the format defines, still read.
TEST(BadListInput, LinesOfTheFormatStayReadable)
{
    GameRecord r;
    // Flags such as <mech> and <reqartwork> stand alone, whereas fields with a value run up to
    // "/>". The two kinds may be mixed in any order on a line.
    ASSERT_TRUE(ParseGameRecord("x=052000<title>T/><mech><cloneof>p/><size>5/><reqartwork>", r, true));
    EXPECT_EQ(r.Title, "T");
    EXPECT_EQ(r.CloneOf, "p");
    EXPECT_EQ(r.Mechanical, 1);
    EXPECT_EQ(r.Size, 5);
    EXPECT_EQ(r.RequiresArtwork, 1);

    GameRecord cut;
    // A line cut in the middle is still accepted: the fields before the cut keep their values and
    // only the unfinished one is lost.
    ASSERT_TRUE(ParseGameRecord("x=052000<title>T/><year>19", cut, true));
    EXPECT_EQ(cut.Title, "T");
    EXPECT_TRUE(cut.Year.isEmpty()) << "a field without its end reads as empty";

    // Found by fuzzing: a software-list line whose list field is cut keeps the software form.
    GameRecord cutSoft;
    // The softfile field never reaches a "/>", so its value is empty, but the tag itself still
    // decides how the line is read, which the status checked below depends on.
    ASSERT_TRUE(ParseGameRecord("s=24603755<\x89tle>S\xc7p/><softfile>netle>2etle>230s/->", cutSoft, true));
    EXPECT_TRUE(cutSoft.SoftwareList.isEmpty());
    EXPECT_EQ(cutSoft.EmulationStatus, 5);

    GameRecord soft;
    // In the software form the publisher lands in Manufacturer and the title of the software list
    // in Category.
    ASSERT_TRUE(ParseGameRecord("smb=00200000<title>Mario/><publisher>Nintendo/><softfile>nes/><softtitle>NES/>", soft, true));
    EXPECT_EQ(soft.SoftwareList, "nes");
    EXPECT_EQ(soft.Manufacturer, "Nintendo");
    EXPECT_EQ(soft.Category, "NES");
}

// A Supermodel game with a network board keeps its flag through the list.
TEST(BadListInput, SupermodelNetworkBoardFlagRoundTrips)
{
    GameRecord written = ArcadeGame();
    written.ArcadeSystem = ArcadeSystemSupermodel;
    written.Mechanical = 1;
    // The same Mechanical member is written under another tag for this system, so writer and
    // reader must both know the system to agree on its meaning.
    const QString line = SerializeGameRecord(written, RecordForm::Arcade);
    EXPECT_TRUE(line.contains("<netboard>")) << "the Supermodel lists' own tag";
    EXPECT_FALSE(line.contains("<mech>"));
    EXPECT_EQ(ReadBack(written).Mechanical, 1);
    // The cleared flag is checked as well, so a reader that set it for every Supermodel game would
    // fail.
    written.Mechanical = 0;
    EXPECT_EQ(ReadBack(written).Mechanical, 0);
}

// A machine whose name the list lines cannot hold is left out with a warning; sizes from the
// output never wrap into negatives.
TEST(BadListInput, ListXmlNamesAndSizes)
{
    QTemporaryDir dir;
    // Declared after the folder and so destroyed before it, while the files are still there.
    const ProgramFolderScope scope(dir.path() + "/");
    const QString xml = dir.path() + "/list.xml";
    // Two machines have names that would break a list line, one by its '=' and one by its leading
    // ';'. The other two carry sizes that overflow or are negative.
    WriteFile(xml, "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n"
                   "\t<machine name=\"a=b\" sourcefile=\"x.cpp\">\n\t\t<description>Eq</description>\n\t</machine>\n"
                   "\t<machine name=\";semi\" sourcefile=\"x.cpp\">\n\t\t<description>Semi</description>\n\t</machine>\n"
                   "\t<machine name=\"huge\" sourcefile=\"x.cpp\">\n\t\t<description>Huge &#x100000041;</description>\n"
                   "\t\t<rom name=\"a\" size=\"9223372036854775807\" crc=\"11111111\" sha1=\"1111111111111111111111111111111111111111\"/>\n"
                   "\t\t<rom name=\"b\" size=\"9223372036854775807\" crc=\"22222222\" sha1=\"2222222222222222222222222222222222222222\"/>\n"
                   "\t\t<rom name=\"c\" size=\"-7\" crc=\"33333333\" sha1=\"3333333333333333333333333333333333333333\"/>\n"
                   "\t</machine>\n"
                   "\t<machine name=\"good\" sourcefile=\"x.cpp\">\n\t\t<description>Good</description>\n"
                   "\t\t<rom name=\"d\" size=\"-7\" crc=\"44444444\" sha1=\"4444444444444444444444444444444444444444\"/>\n"
                   "\t\t<rom name=\"e\" size=\"16\" crc=\"55555555\" sha1=\"5555555555555555555555555555555555555555\"/>\n"
                   "\t</machine>\n</mame>\n");
    MameListReaderSettings s;
    s.Version = 251;
    s.Title = "MAME";
    // Output and list folder are the same temporary folder, and mame.zv is read back from there.
    s.OutputFolder = s.ListFolder = dir.path() + "/";
    const MameListReaderResult result = ParseListXml(xml, s);
    ASSERT_TRUE(result.Ok);
    // Four machines are in the file and the two with unusable names are not counted.
    EXPECT_EQ(result.MachineCount, 2);
    const QByteArray zv = ReadFile(s.OutputFolder + "mame.zv");
    EXPECT_FALSE(zv.contains("Eq") || zv.contains("Semi")) << zv.toStdString();
    const QByteArray huge = LineValue(zv, "huge");
    // Adding the largest 64-bit value to itself would wrap to -2, so the sum stops at the maximum.
    // The -7 is not subtracted either, or the total would fall below it.
    EXPECT_EQ(GetRecordTagValue(huge, "size"), QByteArray::number(std::numeric_limits<qint64>::max()));
    EXPECT_EQ(GetRecordTagValue(huge, "title"), "Huge  ") << "a reference beyond 32 bits is a blank";
    // The negative size counts as nothing: 16, not 16 - 7 = 9.
    EXPECT_EQ(GetRecordTagValue(LineValue(zv, "good"), "size"), "16");
    // This has to stop the test, because back() on an empty list is undefined.
    ASSERT_FALSE(result.Messages.isEmpty());
    // One message, the last, names both machines that were left out.
    EXPECT_TRUE(result.Messages.back().Text.contains("a=b") && result.Messages.back().Text.contains(";semi"))
        << result.Messages.back().Text.toStdString();
}

TEST(BadListInput, ListInfoNamesAndSizes)
{
    QTemporaryDir dir;
    const ProgramFolderScope scope(dir.path() + "/");
    const QString info = dir.path() + "/listinfo.txt";
    // The same two hazards in the older text format: a name with '=' and sizes whose sum exceeds
    // 64 bits, followed by a negative one.
    WriteFile(info, "game (\n\tname a=b\n\tdescription \"Eq\"\n\trom ( name x size 4 crc 11111111 )\n)\n\n"
                    "game (\n\tname huge\n\tdescription \"Huge\"\n"
                    "\trom ( name a size 9223372036854775807 crc 11111111 )\n"
                    "\trom ( name b size 9223372036854775807 crc 22222222 )\n"
                    "\trom ( name c size -9 crc 33333333 )\n)\n");
    MameListReaderSettings s;
    s.Version = 69;
    s.Title = "MAME";
    s.OutputFolder = s.ListFolder = dir.path() + "/";
    // The details file exists but is empty, and the parse must succeed without anything from it.
    WriteFile(dir.path() + "/details.txt", QByteArray());
    ASSERT_TRUE(ParseListInfo(info, dir.path() + "/details.txt", s).Ok);
    const QByteArray zv = ReadFile(s.OutputFolder + "mame.zv");
    EXPECT_FALSE(zv.contains("Eq")) << zv.toStdString();
    EXPECT_EQ(GetRecordTagValue(LineValue(zv, "huge"), "size"), QByteArray::number(std::numeric_limits<qint64>::max()));
}

// The emulator readers give the same lists whatever ends the lines of their input.
TEST(BadListInput, EmulatorOutputWithEveryLineEnd)
{
    // Runs one reader in a folder of its own and returns the machine count with the bytes of both
    // list files. They are read before the lambda ends, because the folder is deleted with its
    // QTemporaryDir.
    auto parse = [](const QString &source, const QString &details, const QByteArray &ending, bool listXml) {
        QTemporaryDir dir;
        const ProgramFolderScope scope(dir.path() + "/");
        const QString in = dir.path() + "/in.txt", inDetails = dir.path() + "/details.txt";
        WriteFile(in, WithLineEnds(ReadFile(source), ending));
        // Only listinfo comes with a second input; for listxml the path is empty and no details
        // file is written.
        if (!details.isEmpty())
            WriteFile(inDetails, WithLineEnds(ReadFile(details), ending));
        MameListReaderSettings s;
        s.Version = listXml ? 251 : 69;
        s.Title = "MAME";
        s.OutputFolder = s.ListFolder = dir.path() + "/";
        const MameListReaderResult r = listXml ? ParseListXml(in, s) : ParseListInfo(in, inDetails, s);
        EXPECT_TRUE(r.Ok);
        return std::make_pair(r.MachineCount, ReadFile(s.OutputFolder + "mame.zv") + ReadFile(s.OutputFolder + "mame.zvrom"));
    };
    for (bool listXml : {true, false}) {
        const QString source = ListXmlFixture(listXml ? "mame0251_subset.xml" : "mame069_listinfo.txt");
        const QString details = listXml ? QString() : ListXmlFixture("mame069_listdetails.txt");
        // The run with LF is the reference for the other two endings.
        const auto lf = parse(source, details, "\n", listXml);
        // Guards against a comparison that passes because every run came out empty.
        EXPECT_GT(lf.first, 4);
        for (const QByteArray ending : {"\r\n", "\r"}) {
            const auto other = parse(source, details, ending, listXml);
            // The length tells the endings apart in a failure message: 2 for "\r\n", 1 for "\r".
            EXPECT_EQ(other.first, lf.first) << (listXml ? "listxml " : "listinfo ") << ending.size();
            EXPECT_EQ(other.second, lf.second) << (listXml ? "listxml " : "listinfo ") << ending.size();
        }
    }
}

// The block walk: lone CR line ends, and a walk that ended stays ended.
TEST(BadListInput, BlockReaderLineEndsAndCallsAfterTheEnd)
{
    QTemporaryDir dir;
    const QString lf = dir.path() + "/lf.xml", cr = dir.path() + "/cr.xml", cut = dir.path() + "/cut.xml";
    const QByteArray text = ReadFile(ListXmlFixture("edge_cases.xml"));
    WriteFile(lf, WithLineEnds(text, "\n"));
    WriteFile(cr, WithLineEnds(text, "\r"));
    // The second machine breaks off inside a tag, so only the first is a complete block.
    WriteFile(cut, "<mame>\n\t<machine name=\"a\">\n\t</machine>\n\t<machine name=\"b\">\n\t\t<rom name=\"x\"");
    // Collects the blocks with their line ends made equal, which allows the CR and LF files to be
    // compared directly. It then asks three more times, since a finished reader must keep
    // answering false.
    auto walk = [](const QString &file, qsizetype buffer) {
        ListXmlBlockReader reader(buffer);
        EXPECT_TRUE(reader.Open(file));
        QList<QByteArray> blocks;
        ListXmlBlockReader::Block b;
        while (reader.Next(b))
            blocks += WithLineEnds(b.text.toByteArray(), "\n");
        for (int again = 0; again < 3; ++again)
            EXPECT_FALSE(reader.Next(b)) << "asked again after the end";
        return blocks;
    };
    // The small sizes force blocks across buffer borders: the tag <machine name="a"> alone has 18
    // characters, more than a buffer of 16.
    for (qsizetype buffer : {16, 64, 4096}) {
        const QList<QByteArray> blocks = walk(lf, buffer);
        EXPECT_EQ(blocks.size(), 3) << buffer;
        EXPECT_EQ(walk(cr, buffer), blocks) << buffer;
        // The unfinished machine is dropped at the end of the file, whatever the buffer size.
        EXPECT_EQ(walk(cut, buffer).size(), 1) << buffer;
    }
    std::vector<QByteArrayView> lines;
    // "\r\n" must count as one line end; taken as two, it would put an empty line between b and c.
    SplitLines("a\rb\r\nc\nd", lines);
    EXPECT_EQ(lines, (std::vector<QByteArrayView>{"a", "b", "c", "d"}));
}

// The whole loader: lists, companion files and category files with lone CR line ends or a
// byte-order mark load the same games with the same data.
TEST(BadListInput, ListFilesWithEveryLineEndAndAByteOrderMark)
{
    const QString fixture = QStringLiteral(ZV_TEST_DATA_DIR) + "/lists/";
    // Copies the whole fixture tree into a temporary folder, passing every file through the given
    // change, and loads it from there. The fixture files themselves stay untouched.
    auto load = [&](const std::function<QByteArray(const QByteArray &)> &change) {
        QTemporaryDir dir;
        const QString root = dir.path() + "/";
        QDirIterator it(fixture, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The fixture path ends in a slash, so cutting off its length leaves the path relative
            // to the tree and each file keeps its subfolder.
            WriteFile(root + path.mid(fixture.size()), change(ReadFile(path)));
        }
        const ProgramFolderScope scope(root);
        GamesListData list;
        GamesListLoadOptions options;
        options.FavoritesFile = root + "favorites/favorites.txt";
        const GamesListLoadReport report = LoadGamesList(list, options);
        QStringList items;
        // Each game becomes one line of text with its fields joined by '|', so a difference in any
        // of them shows up in a plain string comparison.
        for (const TEasyGameInfo &item : list.Items)
            items << QStringList{item.SetName, item.Title, item.Category, item.CloneOf, QString::number(item.RomList.Count()),
                                 item.DeviceSets.ToStringList().join(','), QString::number(item.PlayCount)}
                         .join('|');
        // The number of parse errors is compared too, so a change that only adds complaints is
        // noticed.
        return std::make_pair(items.join('\n').toStdString(), report.ParseErrors.size());
    };
    const auto plain = load([](const QByteArray &b) { return b; });
    // The separators stand between the lines, so 13 of them mean 14 games. This also keeps the
    // later comparisons from matching two empty lists.
    ASSERT_EQ(std::count(plain.first.begin(), plain.first.end(), '\n'), 13);
    const struct {
        const char *what;
        // Each lambda has a type of its own; std::function lets them share one table.
        std::function<QByteArray(const QByteArray &)> change;
    } variants[] = {
        {"lone CR", [](const QByteArray &b) { return WithLineEnds(b, "\r"); }},
        {"LF", [](const QByteArray &b) { return WithLineEnds(b, "\n"); }},
        {"byte-order mark", [](const QByteArray &b) { return "\xEF\xBB\xBF" + b; }},
    };
    // Every variant must match the unchanged copy exactly. The byte-order mark, for instance, sits
    // before the first line of each file and must not become part of what is read there.
    for (const auto &v : variants) {
        const auto changed = load(v.change);
        EXPECT_EQ(changed.first, plain.first) << v.what;
        EXPECT_EQ(changed.second, plain.second) << v.what;
    }
}
