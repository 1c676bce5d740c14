/*
 * Tests that turn game records and export options into text and compare it byte by byte or row by
 * row: how values are joined, which line each format gives, which games the boxes let through, in
 * what order games are written, and how options survive an ini file. Small builders make the
 * records and column sets, and a separate CSV reader parses the Excel-style text back, so the
 * exporter is not judged by its own quoting rules. The tests share no state; those that touch the
 * disk each use their own temporary folder.
 */
#include "catalogue/GamesListExport.h"
#include "core/ArcadeSystems.h"
#include "core/AtomicFileWriter.h"
#include "core/IniFile.h"

#include "common/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a record with fixed year and maker, so the expected lines can be written out by hand.
GameRecord Game(const QString &set, int system, const QString &title = QStringLiteral("Title"),
                const QString &list = QString(), quint8 machineFlag = 0)
{
    GameRecord r;
    r.GameKind = 0;
    r.ArcadeSystem = quint8(system);
    r.SetName = set;
    r.Title = title;
    r.Year = QStringLiteral("1981");
    r.Manufacturer = QStringLiteral("Namco");
    r.SoftwareList = list;
    // A software-list name forces the flag to 1, so the machineFlag argument counts only when list
    // is empty.
    r.MachineFlag = list.isEmpty() ? machineFlag : 1;
    return r;
}

// The order of ids is the order of the columns, and all of them are checked. Options other than
// the Excel switch keep their defaults.
ExportGamesOptions OnlyItems(std::initializer_list<int> ids, bool excel)
{
    ExportGamesOptions o;
    o.MicrosoftExcelFormat = excel;
    // A new options object already holds the default columns; without this the ids would be added
    // after them.
    o.Items.clear();
    for (int id : ids)
        o.Items.push_back({id, true});
    return o;
}

// A plain reader of comma-separated values as RFC 4180 gives them: quoted fields may hold
// commas, doubled quotes and line breaks; records end with CR LF.
std::vector<QStringList> ReadCsv(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one. In "say ""hi""" the quote
            // before h is followed by another, so one quote is kept and the field stays open; only
            // the last quote, with no partner left, closes it.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            // A lone CR or LF outside quotes does not match here and ends up in the field, so a
            // record with the wrong line end shows as a wrong row.
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            row << field;
            rows.push_back(row);
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // EXPECT is needed because a fatal ASSERT returns without a value and cannot be used in a
    // function that returns rows. An unfinished last record is not added to the result.
    EXPECT_TRUE(row.isEmpty() && field.isEmpty()) << "the text does not end with a whole record";
    return rows;
}

}   // namespace

TEST(GamesListExport, CsvReadsBackAwkwardTitles)
{
    const QStringList titles = {
        QStringLiteral("Pac-Man \"Plus\""), QStringLiteral("Ms. Pac-Man, The Sequel"),
        QStringLiteral("Two\r\nLines"), QStringLiteral("Street Fighter II\u2019 \u30b9\u30c8\u30ea\u30fc\u30c8"),
        QStringLiteral("\"\""), QString(), QStringLiteral("Trailing ,\"")};
    std::vector<GameRecord> games;
    for (int i = 0; i < titles.size(); ++i)
        games.push_back(Game(QStringLiteral("set%1").arg(i), ArcadeSystemMame, titles[i]));
    // The pointers are taken in a second loop because push_back may move the records while the
    // vector grows. From here on games must not change size.
    std::vector<const GameRecord *> order;
    for (const GameRecord &g : games)
        order.push_back(&g);
    const ExportGamesOptions options = OnlyItems({0, 8, 2}, true);
    const QByteArray text = BuildExportText(ExportFormatMode::FullAll, order, {}, options);
    // Tested on the raw bytes, since QString::fromUtf8 drops a leading mark and ReadCsv would not
    // notice it.
    ASSERT_FALSE(text.startsWith("\xEF\xBB\xBF")) << "no byte-order mark";

    const std::vector<QStringList> rows = ReadCsv(text);
    // Seven titles and the header make eight rows. The line break inside a title must not add one.
    // This is fatal because the loop below indexes rows by title.
    ASSERT_EQ(rows.size(), size_t(titles.size()) + 1);
    EXPECT_EQ(rows[0], (QStringList{"Title", "Game Name", "Manufacturer"}));
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(rows[size_t(i) + 1], (QStringList{titles[i], QStringLiteral("set%1").arg(i), "Namco"}))
            << "row of " << titles[i].toStdString();

    // Written through the atomic writer, the file holds exactly these bytes.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.txt"));
    QString error;
    ASSERT_TRUE(WriteFileAtomically(file, text, &error)) << error.toStdString();
    EXPECT_EQ(ReadFile(file), text);
}

TEST(GamesListExport, FieldJoining)
{
    // Plain text puts " - " between values and drops empty ones, while the Excel form keeps each
    // value's place, so later columns do not shift.
    struct Case {
        const char *what;
        bool excel;
        QStringList values;
        QByteArray expected;
    } cases[] = {
        {"plain skips an empty value without a doubled separator", false, {"Galaga", "", "galaga"}, "Galaga - galaga"},
        {"plain leading empty value", false, {"", "1981"}, "1981"},
        {"excel keeps an empty pair of quotes", true, {"Galaga", "", "galaga"}, "\"Galaga\",\"\",\"galaga\""},
        {"excel comma inside", true, {"a,b"}, "\"a,b\""},
        {"excel quote doubled", true, {"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {"utf-8", false, {QStringLiteral("\u00e9t\u00e9")}, "\xc3\xa9t\xc3\xa9"},
    };
    for (const Case &c : cases) {
        QByteArray line;
        // One flag serves all the calls for a line and must start as true for each new line. With
        // "" and then "1981" it has to stay set past the skipped value, or the line would begin
        // with a separator.
        bool first = true;
        for (const QString &v : c.values)
            AddExportField(line, v, c.excel, first);
        EXPECT_EQ(line, c.expected) << c.what;
    }
}

TEST(GamesListExport, LinesOfEachFormat)
{
    ExportGamesOptions all;
    GameRecord mame = Game("pacman", ArcadeSystemMame, "Pac-Man");
    GameRecord soft = Game("sonic", ArcadeSystemMame, "Sonic", "megadriv");
    GameRecord hb = Game("pacmanhb", ArcadeSystemHbmame);
    GameRecord model3 = Game("scud", ArcadeSystemSupermodel);
    GameRecord console = Game("game.bin", ArcadeSystemMame);
    // Apart from its set name, only the kind sets this record apart from an arcade game, so the
    // kind is what makes the short format skip it.
    console.GameKind = 1;
    GameRecord noMaker = Game("galaga", ArcadeSystemMame, "Galaga");
    noMaker.Manufacturer.clear();

    ExportGamesOptions noMcmHb = all;
    noMcmHb.McmHBMAME = false;
    // Column 22 is the software name. With the box off it disappears altogether: the line is
    // "Sonic" alone, not "Sonic" followed by an empty pair of quotes as for an empty manufacturer.
    ExportGamesOptions noSoftList = OnlyItems({0, 22}, true);
    noSoftList.MAMESoftwareListGames = false;
    ExportGamesOptions onlyModel3 = OnlyItems({0, 1, 2, 8}, false);
    // Only one system box stays on, so a MAME game gives no line in the mode for all games but a
    // complete one in the mode for visible games.
    onlyModel3.Systems.fill(false);
    onlyModel3.Systems[ArcadeSystemSupermodel] = true;

    struct Case {
        const char *what;
        int mode;
        const GameRecord *game;
        // Held by value, so each row keeps its own copy, including those built in place by
        // OnlyItems.
        ExportGamesOptions options;
        const char *expected;   // nullptr: no line
    } cases[] = {
        {"short software-list game", ExportFormatMode::ShortAll, &soft, all, "megadriv\\sonic=mame"},
        {"short model 3", ExportFormatMode::ShortVisible, &model3, all, "scud=supermodelsegamodel3"},
        {"short console game skipped", ExportFormatMode::ShortVisible, &console, all, nullptr},
        {"content manager MAME", ExportFormatMode::McmAll, &mame, all, "pacman"},
        {"content manager HBMAME", ExportFormatMode::McmSelected, &hb, all, "pacmanhb"},
        {"content manager HBMAME box off", ExportFormatMode::McmVisible, &hb, noMcmHb, nullptr},
        {"content manager never model 3", ExportFormatMode::McmAll, &model3, all, nullptr},
        {"content manager never software lists", ExportFormatMode::McmAll, &soft, all, nullptr},
        {"full plain, empty manufacturer", ExportFormatMode::FullVisible, &noMaker, OnlyItems({0, 1, 2, 8}, false),
         "Galaga - 1981 - galaga"},
        {"full excel, empty manufacturer", ExportFormatMode::FullVisible, &noMaker, OnlyItems({0, 1, 2, 8}, true),
         "\"Galaga\",\"1981\",\"\",\"galaga\""},
        {"software name without the software-list box", ExportFormatMode::FullVisible, &soft, noSoftList, "\"Sonic\""},
        {"system and orientation", ExportFormatMode::FullVisible, &model3, OnlyItems({-1, 3}, false),
         "SupermodelSEGAModel3 - Horizontal"},
        {"all games follows the boxes", ExportFormatMode::FullAll, &mame, onlyModel3, nullptr},
        {"visible games ignore the boxes", ExportFormatMode::FullVisible, &mame, onlyModel3, "Pac-Man - 1981 - Namco - pacman"},
    };
    // Set after the table is built, yet the cases see it because they hold pointers to the
    // records. The system and orientation case relies on it for "Horizontal".
    model3.Orientation = 0;
    for (const Case &c : cases) {
        QByteArray line;
        // The columns are built anew for each case because they depend on its options. Where no
        // line is expected only the result is checked, not what is left in the buffer.
        const bool made = BuildExportLine(c.mode, *c.game, BuildExportFields(c.options, {}), c.options, line);
        if (!c.expected)
            EXPECT_FALSE(made) << c.what << ": " << line.toStdString();
        else
            EXPECT_TRUE(made && line == c.expected) << c.what << ": " << line.toStdString();
    }
    EXPECT_EQ(BuildExportHeader(BuildExportFields(noSoftList, {}), noSoftList), "\"Title\"")
        << "no header for the software name without its box";
}

TEST(GamesListExport, SystemFilter)
{
    // The emulator box must be on together with the box for the kind of game. Each "box off" case
    // leaves the other three on, so a refusal can come only from the named box. A software-list
    // game also has machine flag 1, and the last case shows that the non-arcade box does not let
    // it in.
    struct Case {
        const char *what;
        GameRecord game;
        bool emulatorBox, arcadeBox, nonArcadeBox, softListBox, expected;
    } cases[] = {
        {"arcade game", Game("a", ArcadeSystemMame), true, true, false, false, true},
        {"emulator box off", Game("a", ArcadeSystemMame), false, true, true, true, false},
        {"arcade box off", Game("a", ArcadeSystemMame), true, false, true, true, false},
        {"non-arcade machine", Game("a", ArcadeSystemMame, "t", {}, 1), true, false, true, false, true},
        {"non-arcade box off", Game("a", ArcadeSystemMame, "t", {}, 1), true, true, false, true, false},
        {"software-list game", Game("a", ArcadeSystemMame, "t", "nes"), true, false, true, true, true},
        {"software-list box off", Game("a", ArcadeSystemMame, "t", "nes"), true, true, true, false, false},
    };
    for (const Case &c : cases) {
        ExportGamesOptions o;
        o.Systems[ArcadeSystemMame] = c.emulatorBox;
        o.ArcadeGames = c.arcadeBox;
        o.NonArcadeMAMEMachines = c.nonArcadeBox;
        o.MAMESoftwareListGames = c.softListBox;
        EXPECT_EQ(PassesExportSystemFilter(c.game, o), c.expected) << c.what;
    }
}

TEST(GamesListExport, ItemsOfEachMode)
{
    // Indexes into a list of five games, in the order shown on screen rather than in ascending
    // order.
    const std::vector<int> visible = {4, 1, 3};
    const std::vector<int> selected = {3, 0, 4};   // 0 is hidden
    EXPECT_EQ(ExportItemIndexes(ExportFormatMode::FullVisible, visible, selected, 5), visible);
    // The selection is written in the visible order, not in the order of selecting: 3, 0, 4
    // becomes 4, 3, and the hidden 0 is left out.
    EXPECT_EQ(ExportItemIndexes(ExportFormatMode::ShortSelected, visible, selected, 5), (std::vector<int>{4, 3}));
    // Visible games come first in their own order, then the hidden ones by ascending index, here 0
    // and 2.
    EXPECT_EQ(ExportItemIndexes(ExportFormatMode::McmAll, visible, selected, 5), (std::vector<int>{4, 1, 3, 0, 2}));
    EXPECT_TRUE(BuildExportText(ExportFormatMode::FullSelected, {}, {}, ExportGamesOptions()).isEmpty())
        << "no selection gives no text, not even a header";
}

TEST(GamesListExport, OptionsRoundTrip)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("zv_extras.ini"));

    ExportGamesOptions untouched;
    LoadExportOptions(untouched, ini);
    EXPECT_EQ(untouched.Items, ExportGamesOptions::DefaultExportInfoItems());
    EXPECT_FALSE(QFile::exists(ini)) << "reading does not create the file";

    ExportGamesOptions o;
    o.Systems[ArcadeSystemDaphne] = false;
    o.McmHBMAME = false;
    o.MicrosoftExcelFormat = false;
    // Swapping two columns and unchecking a third shows that both the order and the check marks
    // are stored.
    std::swap(o.Items[0], o.Items[9]);
    o.Items[3].Checked = false;
    ASSERT_TRUE(SaveExportOptions(o, ini));
    // Reads the keys directly, because a key renamed in both saving and loading would still pass
    // the round trip. Places count from one with two digits, so Items[0] is Item01 and Items[9] is
    // CheckedItem10.
    const IniFile written(ini);
    EXPECT_TRUE(written.ValueExists("ExportArcadeGames", "GameInfoToExport_Item01"));
    EXPECT_TRUE(written.ValueExists("ExportArcadeGames", "GameInfoToExport_Item09"));
    EXPECT_TRUE(written.ValueExists("ExportArcadeGames", "GameInfoToExport_CheckedItem10"));
    // The fallback is 1, so a missing key fails the check instead of passing for a cleared box.
    EXPECT_EQ(written.ReadInteger("ExportArcadeGames", "ExportAllGamesOption_Daphne", 1), 0);

    ExportGamesOptions back;
    LoadExportOptions(back, ini);
    EXPECT_EQ(back.Items, o.Items);
    EXPECT_EQ(back.Systems, o.Systems);
    EXPECT_FALSE(back.McmHBMAME);
    EXPECT_FALSE(back.MicrosoftExcelFormat);

    // An id that is no column keeps the place's own; "Reset" reads the list only.
    IniFile edited(ini);
    // Item02 is the place of Items[1], which must fall back to its default column. The zero
    // written next must have no effect on a load that reads the list only.
    edited.WriteInteger("ExportArcadeGames", "GameInfoToExport_Item02", 77);
    edited.WriteInteger("ExportArcadeGames", "MCMPlus_MAME", 0);
    // The edits have to reach the disk before the load below, which opens the file by its path.
    ASSERT_TRUE(edited.UpdateFile());
    ExportGamesOptions reset;
    LoadExportOptions(reset, ini, true);
    EXPECT_EQ(reset.Items[1].Id, ExportGamesOptions::DefaultExportInfoItems()[1].Id);
    EXPECT_TRUE(reset.McmMAME);

    // A read-only file keeps its content.
    const QByteArray before = ReadFile(ini);
    QFile::setPermissions(ini, QFile::ReadOwner);
    // Both the result and the content are checked, since on Unix replacing a file by renaming
    // depends on the folder's permissions, not on the file's own.
    EXPECT_FALSE(SaveExportOptions(ExportGamesOptions(), ini));
    EXPECT_EQ(ReadFile(ini), before);
    // Write access is given back so that the temporary folder can be removed at the end of the
    // test; Windows refuses to delete read-only files.
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
}
