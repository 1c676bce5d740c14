/*
 * Checks the system table, the played-games lines and the extra-data lines, largely by comparing
 * exact strings, since those lines are what the files on disk hold. Text functions are tried on
 * literals first; the saving tests then work in a QTemporaryDir and read the result back with
 * ReadTextLines. Outputs are often preset to a marker such as "unchanged" or 9, so that a field
 * left alone can be told from one that was cleared.
 */
#include "core/Globals.h"
#include "catalogue/GameExtraData.h"
#include "catalogue/PlayedGames.h"
#include "core/uCommonCustom.h"
#include "common/RecordedMessages.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SystemTable, RowsKindsAndMedia)
{
    EXPECT_EQ(SystemDisplayName(0), "All Systems");
    EXPECT_EQ(SystemGamesListFile(0), "");
    EXPECT_EQ(SystemDisplayName(14), "Atari 5200 SuperSystem");
    EXPECT_EQ(SystemGamesListFile(25), "Supervision.txt");
    EXPECT_EQ(SystemGamesListFile(58), "AtariJagiarCD.txt") << "the file on disk keeps its spelling";
    EXPECT_EQ(SystemIconFile(58), "58_AtariJaguarCD.ico");
    // The rows end at 66, so 67 is just past the table and answers an empty string.
    EXPECT_EQ(SystemDisplayName(67), "");
    // The lookup by name ignores case.
    EXPECT_EQ(SystemFromDisplayName("atari 400/800/xl"), 48);

    struct KindCase { int system; const char *kind; bool cart, disc, flop, cass, hard; };
    const KindCase kinds[] = {
        {5, "Console", true, false, false, true, false},   {66, "Console", true, false, false, false, false},
        {39, "Computer", true, false, true, true, true},   {2, "Handheld", true, false, false, false, false},
        {44, "Computer", false, true, true, false, true},  {62, "Computer", false, false, true, false, false},
        {0, "unchanged", false, false, false, false, false},
    };
    for (const KindCase &k : kinds) {
        SCOPED_TRACE(k.system);
        // Preset anew for each case: system 0 has no kind, so its text must come back as it went
        // in.
        QString text = "unchanged";
        GetSystemKindName(k.system, false, text);
        EXPECT_EQ(text, k.kind);
        EXPECT_EQ(SystemHasCartridge(k.system), k.cart);
        EXPECT_EQ(SystemHasDiscImage(k.system), k.disc);
        EXPECT_EQ(SystemHasFloppyDisk(k.system), k.flop);
        EXPECT_EQ(SystemHasCassetteTape(k.system), k.cass);
        EXPECT_EQ(SystemHasHardDiskDrive(k.system), k.hard);
    }
    QString arcade;
    // With the flag true the answer is "Arcade", although 3 is also a row of the system table.
    GetSystemKindName(3, true, arcade);
    EXPECT_EQ(arcade, "Arcade");

    EXPECT_EQ(MediaKindCaption(6), "Video Game Music");
    EXPECT_EQ(MediaKindShortId(6), "quick");
    EXPECT_EQ(MediaKindFromShortId("flop"), 3);
    EXPECT_FALSE(SystemTakesMediaKind(1, MediaVideoGameMusic)) << "no system launches music";

    QString name;
    {
        RecordedMessages shown;
        EXPECT_TRUE(GetMediaTypeName(2, 2, true, name));
        EXPECT_EQ(name, " ISO2");
        EXPECT_TRUE(GetMediaTypeName(0, 1, false, name));
        EXPECT_EQ(name, "DISC");
        EXPECT_TRUE(shown.messages.isEmpty()) << "a known index warns nobody";
        // A refused index also empties the name, so the "DISC" of the call before does not linger.
        EXPECT_FALSE(GetMediaTypeName(6, 1, false, name));
        EXPECT_EQ(name, "");
        ASSERT_EQ(shown.messages.size(), 1) << "an index above 5 shows the warning box";
        EXPECT_EQ(shown.messages[0].Caption, "Get Media Type Name");
        EXPECT_EQ(shown.messages[0].Title, "Warning");
        EXPECT_TRUE(RecordedMessages::Text(shown.messages[0]).endsWith("Media Index: 6"));
    }

    int count = 0;
    const auto order = ConsoleSystemsListOrder(0, count);
    // Rows 0 to 66 make 67; checked with ASSERT because the entries are read by index next.
    ASSERT_EQ(count, 67);
    EXPECT_EQ(order[0], 0) << "All Systems comes before 3DO";
    EXPECT_EQ(order[1], 34);
    // Searches only the first count entries; a system that is not among them gets the position
    // count.
    auto position = [&](int system) { return std::find(order.begin(), order.begin() + count, system) - order.begin(); };
    EXPECT_LT(position(39), position(56)) << "Commodore 64 before Commodore 128";
    EXPECT_EQ(position(48) + 1, position(5)) << "Atari 400/800/XL and Atari 2600 exchange places";
}

TEST(PlayedGames, LineFormsAndParsing)
{
    // The values are in the order of the line: times played, last played, total play time.
    PlayedValues v{3, 1483043786, 3723000};
    EXPECT_EQ(ConsolePlayedLine("Sonic.md", 1, v), "<file>Sonic.md/>1 3;1483043786;3723000");
    EXPECT_EQ(ArcadePlayedLine(ArcadePlayedKey("smb", "nes"), v), "nes\\smb=3;1483043786;3723000");

    struct Case { const char *value; quint32 count; qint32 last; quint64 total; };
    // Every field starts at 9, so a 9 in the expected columns means that the text had no such
    // field. "5;123" sets two fields and leaves the total at 9, an empty text changes nothing, and
    // "456<title>x/>" gives 456 because the number ends where the tag begins.
    const Case cases[] = {
        {"5", 5, 9, 9}, {"5;123", 5, 123, 9}, {"5;123;456789", 5, 123, 456789},
        {"5;123;456<title>x/>", 5, 123, 456}, {"", 9, 9, 9},
    };
    for (const Case &c : cases) {
        PlayedValues p{9, 9, 9};
        ParsePlayedRecord(QString::fromLatin1(c.value), p);
        EXPECT_EQ(p.PlayCount, c.count) << c.value;
        EXPECT_EQ(p.LastPlayed, c.last) << c.value;
        EXPECT_EQ(p.PlayTime, c.total) << c.value;
    }
    PlayedValues console;
    // The file name holds a semicolon itself, so the values must be taken from behind the "/>",
    // the media digit and the blank, not from the first semicolon.
    ParseConsolePlayedLine(u"<file>a;b.md/>2 7;-5;99", console);
    EXPECT_EQ(console.PlayCount, 7u);
    EXPECT_EQ(console.LastPlayed, -5);
    EXPECT_EQ(console.PlayTime, 99u);

    // Both lines name the same file and differ in the digit after "/>": media 1 must skip the
    // first line and find index 1.
    const QStringList lines{"<file>a.md/>2 1;0;0", "<file>a.md/>1 4;0;0"};
    EXPECT_EQ(FindConsolePlayedLine(lines, "<file>a.md/>", 1, 0), 1) << "the media digit is part of the key";
    EXPECT_EQ(FindConsolePlayedLine(lines, "a.md", 2, 1), 0);
    EXPECT_EQ(FindConsolePlayedLine(lines, "b.md", 2, 1), -1);
}

TEST(PlayedGames, SavingKeepsOneLineAtTheTopAndResets)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/played_games/Genesis.txt";
    PlayedValues v;
    AddPlay(v, 100, 0);
    // The played_games folder does not exist yet in the new temporary folder, so saving has to
    // create it.
    ASSERT_TRUE(SaveConsolePlayedLine(path, "Sonic.md", 1, v));
    ASSERT_TRUE(SaveConsolePlayedLine(path, "Tails.md", 1, v));
    // v has now been played twice, giving 2;200;5000, while the Tails line was written before this
    // and stays at 1;100;0.
    AddPlay(v, 200, 5000);
    ASSERT_TRUE(SaveConsolePlayedLine(path, "Sonic.md", 1, v));
    QStringList lines;
    ASSERT_TRUE(ReadTextLines(path, lines));
    EXPECT_EQ(lines, (QStringList{"<file>Sonic.md/>1 2;200;5000", "<file>Tails.md/>1 1;100;0"}))
        << "a 0 ms run still counts, and the game keeps one line at the top";

    PlayedGamesFileEdit edit;
    ASSERT_TRUE(edit.Load(path));
    PlayedValues sonic{2, 200, 5000};
    // TimesPlayed clears the count alone, in the caller's values as well as in the line, which
    // stays in the file as 0;200;5000.
    ASSERT_TRUE(edit.ResetConsole("Sonic.md", 1, PlayedResetMode::TimesPlayed, sonic));
    EXPECT_EQ(sonic.PlayCount, 0u);
    EXPECT_EQ(sonic.LastPlayed, 200);
    PlayedValues tails{1, 100, 0};
    // All removes the whole line, so Tails is gone from the saved file.
    ASSERT_TRUE(edit.ResetConsole("Tails.md", 1, PlayedResetMode::All, tails));
    PlayedValues ghost{4, 4, 4};
    EXPECT_FALSE(edit.ResetConsole("Ghost.md", 1, PlayedResetMode::All, ghost));
    EXPECT_EQ(ghost.PlayCount, 4u) << "a game without a line keeps its values";
    ASSERT_TRUE(edit.Save());
    ASSERT_TRUE(ReadTextLines(path, lines));
    EXPECT_EQ(lines, QStringList{"<file>Sonic.md/>1 0;200;5000"});

    // After a failed Load the object can still be used: a reset finds nothing and returns false,
    // and Save succeeds without writing.
    PlayedGamesFileEdit missing;
    EXPECT_FALSE(missing.Load(dir.path() + "/none.txt"));
    PlayedValues any{1, 1, 1};
    EXPECT_FALSE(missing.ResetArcade("pacman", PlayedResetMode::All, any));
    EXPECT_TRUE(missing.Save());
    EXPECT_FALSE(QFile::exists(dir.path() + "/none.txt")) << "a reset never creates a file";
}

TEST(GameExtraData, LinesAndConsoleRecords)
{
    // The star lies outside Latin-1, so a conversion to 8 bits anywhere on the way would lose it.
    const QString cafe = QString::fromUtf8("Caf\xc3\xa9 \xe2\x98\x85.md");
    struct Case { GameExtraData data; QString line; };
    // A title equal to the file name without its extension is left out: "Sonic" for Sonic.md adds
    // no title field, "Sonic 1" does. The first case therefore has nothing to store, and the loop
    // expects an empty string instead of its bare line.
    const Case cases[] = {
        {{"Sonic", "", "", ""}, "1<file>Sonic.md/>"},
        {{"Sonic", "1991", "", ""}, "1<file>Sonic.md/><year>1991/>"},
        {{"Sonic 1", "1991", "Sega", "1"}, "1<file>Sonic.md/><title>Sonic 1/><year>1991/><manuf>Sega/><nplayer>1/>"},
    };
    for (const Case &c : cases) {
        const QString line = GameExtraDataLine("Sonic.md", 1, c.data);
        EXPECT_EQ(line, c.line == "1<file>Sonic.md/>" ? QString() : c.line) << "no fields, no line";
    }
    const QString starTitle = QString::fromUtf8("\xe2\x98\x85 Caf\xc3\xa9");
    const QString line = GameExtraDataLine(cafe, 2, {starTitle, "", "", ""});
    const QStringList lines{"1<file>other.md/><year>1/>", line};
    ASSERT_EQ(FindGameExtraDataLine(lines, cafe, 2), 1);
    GameRecord r;
    r.Title = "unchanged";
    r.Year = "1990";
    ApplyGameExtraData(lines.at(1), r);
    EXPECT_EQ(r.Title, starTitle) << "titles beyond 8 bits survive the round trip";
    EXPECT_EQ(r.Year, "1990") << "absent fields leave the record alone";

    GameRecord console;
    // The digits before the tag carry system 4 and media 1, and the title is the file name without
    // its extension. The two digits of the bad record below are too few.
    ASSERT_TRUE(ParseConsoleGameRecord("0041<file>Sonic The Hedgehog.md/>", console));
    EXPECT_EQ(console.GameKind, 1);
    EXPECT_EQ(console.ConsoleSystem, 4);
    EXPECT_EQ(console.MediaKind, 1);
    EXPECT_EQ(console.Size, 0) << "no size field reads as 0";
    EXPECT_EQ(console.Title, "Sonic The Hedgehog");
    GameRecord bad;
    EXPECT_FALSE(ParseConsoleGameRecord("04<file>x/>", bad));
}

TEST(GameExtraData, WritingAndEmptySystems)
{
    QTemporaryDir dir;
    const QString saved = ProgramFolder;
    // The data file's path follows this global, so it points into the temporary folder for the
    // test and is put back at the end. The slash is added because QTemporaryDir::path() has none.
    ProgramFolder = dir.path() + "/";
    ASSERT_TRUE(WriteGamesExtraDataFile(4, {"1<file>Sonic.md/><year>1991/>"}));
    // An empty list reports success but must not touch the file written just before.
    ASSERT_TRUE(WriteGamesExtraDataFile(4, {}));
    QStringList lines;
    ASSERT_TRUE(ReadTextLines(GetGamesExtraDataFileName(4), lines));
    EXPECT_EQ(lines, QStringList{"1<file>Sonic.md/><year>1991/>"}) << "a system without lines keeps its file";
    GameExtraData data;
    // The file name is matched without regard to case.
    EXPECT_TRUE(ReadGameExtraData(lines, "SONIC.MD", 1, data));
    EXPECT_EQ(data.Year, "1991");
    ProgramFolder = saved;
}
