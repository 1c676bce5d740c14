/*
 * Turns filled-in GameRecord structs into list lines and reads them back, then checks the helpers
 * that read single fields, sort ROM kinds and icon types, and reshape titles. A game line is a set
 * name, "=", a run of single digits and then tagged fields of the form `<tag>value/>`; the digits
 * have no separators, so their number and order are part of the format. Loaded joins the status
 * digits and the game value as the parser expects them, and the round trips go through it. Other
 * tests feed hand-written lines, which pin the exact text and the answers to damaged input.
 */
#include "catalogue/GameRecord.h"
#include "catalogue/GamesListLines.h"

#include <gtest/gtest.h>

namespace {

// The loaded form of a line: the status value spliced in right behind "=".
QByteArray Loaded(const GameRecord &r, RecordForm form, const QByteArray &appended = {})
{
    // The status text ends in its last digit with no separator, so the game value can follow at
    // once. MameGame gives "pacman=05200" here, and the arcade form continues with its own leading
    // digit and the title. Swapping the two would put the set name in the middle of the line.
    const QString status = SerializeStatusRecord(r);
    return (status + SerializeGameRecord(r, form)).toUtf8() + appended;
}

// The shared starting record. Availability is left at its default, and the round trip expects that
// to come back as 2. The other tests change a copy, so a value changed here also moves what they
// expect.
GameRecord MameGame()
{
    GameRecord r;
    r.SetName = "pacman";
    r.IconType = 5;
    r.ArcadeSystem = 1;
    // The em dash takes three UTF-8 bytes and the é two, so a length counted in bytes where
    // characters are meant would show. The space after \x94 is needed: the letters of "caf" are
    // hex digits and would otherwise be read as part of the escape.
    r.Title = QString::fromUtf8("Pac-Man (Midway) \xe2\x80\x94 caf\xc3\xa9");
    r.Year = "1980";
    r.Manufacturer = "Namco (Midway license)";
    r.Controls = "joy4way";
    r.Buttons = 1;
    r.ScreenType = 0;
    r.Orientation = 1;
    r.Resolution = "224x288";
    r.RefreshRate = "60.606061";
    r.AudioType = 2;
    // Must not be 0 for the round trip: with a good driver the detailed statuses are left out of
    // the line, and the color, sound and protection values below would read back as 0.
    r.DriverStatus = 1;
    r.EmulationStatus = 0;
    r.ColorStatus = 1;
    r.SoundStatus = 2;
    r.GraphicStatus = 0;
    r.ProtectionStatus = 1;
    r.CocktailStatus = 2;
    r.SaveState = 1;
    r.LanStatus = 0;
    r.RequiresArtwork = 1;
    r.CloneOf = "puckman";
    r.DriverName = "pacman.cpp";
    r.Players = "2";
    // Larger than 32 bits can hold (4294967295), so a size cut to an int anywhere on the way would
    // not come back equal.
    r.Size = 12345678901LL;
    r.Mechanical = 1;
    return r;
}

}  // namespace

TEST(GameRecordLine, ArcadeRoundTripKeepsEveryWrittenField)
{
    // The strings are compared with the input, while the numbers are spelled out, so a digit that
    // lands in its neighbor's field is seen even if both sides shared the mistake.
    const GameRecord in = MameGame();
    GameRecord out;
    ASSERT_TRUE(ParseGameRecord(Loaded(in, RecordForm::Arcade), out, true));
    EXPECT_EQ(out.SetName, in.SetName);
    EXPECT_EQ(out.IconType, 5);
    EXPECT_EQ(out.ArcadeSystem, 1);
    EXPECT_EQ(out.Availability, 2);
    EXPECT_EQ(out.Title, in.Title) << "UTF-8 titles keep every character";
    EXPECT_EQ(out.Year, in.Year);
    EXPECT_EQ(out.Manufacturer, in.Manufacturer);
    EXPECT_EQ(out.Controls, in.Controls);
    EXPECT_EQ(out.Buttons, 1);
    EXPECT_EQ(out.ScreenType, 0);
    EXPECT_EQ(out.Orientation, 1);
    EXPECT_EQ(out.Resolution, in.Resolution);
    EXPECT_EQ(out.RefreshRate, in.RefreshRate);
    EXPECT_EQ(out.AudioType, 2);
    EXPECT_EQ(out.DriverStatus, 1);
    EXPECT_EQ(out.EmulationStatus, 0);
    EXPECT_EQ(out.ColorStatus, 1);
    EXPECT_EQ(out.SoundStatus, 2);
    EXPECT_EQ(out.GraphicStatus, 0);
    EXPECT_EQ(out.ProtectionStatus, 1);
    EXPECT_EQ(out.CocktailStatus, 2);
    EXPECT_EQ(out.SaveState, 1);
    EXPECT_EQ(out.LanStatus, 0);
    EXPECT_EQ(out.RequiresArtwork, 1);
    EXPECT_EQ(out.CloneOf, in.CloneOf);
    EXPECT_EQ(out.DriverName, in.DriverName);
    EXPECT_EQ(out.Players, in.Players);
    EXPECT_EQ(out.Size, in.Size);
    EXPECT_EQ(out.Mechanical, 1);
}

TEST(GameRecordLine, ArcadeWritingRules)
{
    // Each case starts from MameGame: prepare changes it, the two texts are looked for in the
    // written bytes, and check looks at the record parsed from those bytes. The lambdas capture
    // nothing, which is what lets them convert to plain function pointers.
    struct Case {
        const char *what;
        void (*prepare)(GameRecord &);
        const char *mustContain;
        const char *mustNotContain;
        void (*check)(const GameRecord &);
    };
    // The forbidden texts are picked so that they miss the fields that stay: "sta>" is not found
    // in "<drvstat>1/>", which ends in "stat>". In the last case a space splits the field end, so
    // "A/>B" becomes "A/ >B", and CR and LF turn into one space each, which gives the two spaces
    // before "C".
    const Case cases[] = {
        {"good driver: detailed statuses are not written and read back as 0",
         [](GameRecord &r) { r.DriverStatus = 0; r.EmulationStatus = 2; r.RequiresArtwork = 0; },
         "<drvstat>0/>", "emustat",
         [](const GameRecord &r) {
             // MameGame has color 1, sound 2 and protection 1, so the zeros show that these values
             // were dropped on writing.
             EXPECT_EQ(r.EmulationStatus, 0); EXPECT_EQ(r.ColorStatus, 0); EXPECT_EQ(r.SoundStatus, 0);
             EXPECT_EQ(r.GraphicStatus, 0); EXPECT_EQ(r.ProtectionStatus, 0); }},
        {"Supermodel network board is written as netboard and read back",
         [](GameRecord &r) { r.ArcadeSystem = 2; r.IconType = 8; },
         "<netboard>", "<mech>",
         [](const GameRecord &r) { EXPECT_EQ(r.Mechanical, 1); EXPECT_EQ(r.ArcadeSystem, 2); }},
        {"size 0 writes no size field",
         [](GameRecord &r) { r.Size = 0; }, "<audiotype>", "<size>",
         [](const GameRecord &r) { EXPECT_EQ(r.Size, 0); }},
        {"non-MAME emulators write no MAME statuses",
         [](GameRecord &r) { r.ArcadeSystem = 4; r.IconType = 17; }, "<drvstat>1/>", "sta>",
         [](const GameRecord &r) { EXPECT_EQ(r.SaveState, 255); EXPECT_EQ(r.RequiresArtwork, 0); }},
        {"a text holding the field end or a line break cannot cut the line",
         [](GameRecord &r) { r.Title = "A/>B\r\nC"; }, "<title>A/ >B  C/>", "\n",
         [](const GameRecord &r) { EXPECT_EQ(r.Title, "A/ >B  C"); EXPECT_EQ(r.Year, "1980"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record for every case keeps one case's changes out of the next.
        GameRecord in = MameGame();
        c.prepare(in);
        const QByteArray line = Loaded(in, RecordForm::Arcade);
        EXPECT_TRUE(line.contains(c.mustContain)) << line.constData();
        EXPECT_FALSE(line.contains(c.mustNotContain)) << line.constData();
        GameRecord out;
        // Parsing fills a new record, so a field missing from the line shows the value the parser
        // leaves for it, such as 255 for SaveState in the non-MAME case.
        ASSERT_TRUE(ParseGameRecord(line, out, true));
        c.check(out);
    }
}

TEST(GameRecordLine, SoftwareListRoundTrip)
{
    GameRecord in;
    in.SetName = "smb3";
    in.IconType = 1;
    in.HasChd = 0;
    in.DriverStatus = 1;
    in.EmulationStatus = 2;
    in.Title = "Super Mario Bros. 3 (USA)";
    // In this form the alternate title travels in LastPlayedText and is written as alt_title.
    in.LastPlayedText = "Super Mario Brothers 3";
    in.Year = "1990";
    in.Manufacturer = "Nintendo";
    in.CloneOf = "smb3j";
    in.SoftwareMedia = "cart";
    in.Usage = "Needs \"PAL\"";
    in.Compatibility = "NTSC";
    const QString value = SerializeGameRecord(in, RecordForm::SoftwareList);
    // The three leading digits are HasChd, DriverStatus and EmulationStatus, here 0, 1 and 2. The
    // icon type is not among them, as it belongs to the status part.
    EXPECT_TRUE(value.startsWith("012<title>"));
    EXPECT_TRUE(value.contains("<alt_title>Super Mario Brothers 3/>"));
    EXPECT_FALSE(value.contains("<size>"));

    GameRecord out;
    // The list's name and title are not written by the serializer. They are appended behind the
    // value, and the parser puts softfile into SoftwareList and softtitle into Category. The list
    // name also decides the screen type: "vectrex" gives 1 although the input never set it.
    ASSERT_TRUE(ParseGameRecord(Loaded(in, RecordForm::SoftwareList, "<softfile>vectrex/><softtitle>GCE Vectrex cartridges/>"),
                                out, true));
    EXPECT_EQ(out.IconType, 1);
    EXPECT_EQ(out.DriverStatus, 1);
    EXPECT_EQ(out.EmulationStatus, 2);
    EXPECT_EQ(out.Title, in.Title);
    EXPECT_EQ(out.Manufacturer, "Nintendo");
    EXPECT_EQ(out.CloneOf, "smb3j");
    EXPECT_EQ(out.SoftwareList, "vectrex");
    EXPECT_EQ(out.SoftwareMedia, "cart");
    EXPECT_EQ(out.Usage, in.Usage);
    EXPECT_EQ(out.Compatibility, "NTSC");
    EXPECT_EQ(out.Category, "GCE Vectrex cartridges");
    EXPECT_EQ(out.MachineFlag, 1);
    EXPECT_EQ(out.ScreenType, 1) << "vectrex software is vector";
    EXPECT_EQ(out.Orientation, 1);
    EXPECT_EQ(out.AudioType, 0);
}

TEST(GameRecordLine, ConsoleForm)
{
    GameRecord r;
    r.ConsoleSystem = 7;
    r.MediaKind = 1;
    r.SetName = QString::fromUtf8("Caf\xc3\xa9 Game.sfc");
    // The first three digits are the system and the fourth is the medium, so system 7 and medium 1
    // give "0071". This form has no "name=" in front and no status digits; the file name is an
    // ordinary field.
    EXPECT_EQ(SerializeConsoleFileRecord(r), QString::fromUtf8("0071<file>Caf\xc3\xa9 Game.sfc/><size>0/>"))
        << "size is written even when 0";
}

TEST(GameRecordLine, RejectsBrokenLinesAndRepairsBlankBios)
{
    // In turn: nothing behind "=", no "=" at all, only the two icon digits, an icon number with a
    // letter in it, and four digits where the status value alone takes five.
    const char *bad[] = {"pacman=", "pacman", "pacman=05", "pacman=0x2001<title>x/>",
                         "smb=0120<softfile>nes/>"};
    for (const char *line : bad) {
        GameRecord r;
        EXPECT_FALSE(ParseGameRecord(QByteArrayView(line), r, true)) << line;
    }

    GameRecord bios;
    QString warning;
    // The digits split into icon 06, availability 2, two zeros and the arcade form's own digit.
    // Icon 6 is a BIOS set, and as the line has no bios field, the parser fills in the set name
    // and says so in the warning while still accepting the line.
    ASSERT_TRUE(ParseGameRecord("neogeo=062000<title>Neo-Geo/><drvname>neogeo.cpp/>", bios, true, &warning));
    EXPECT_EQ(bios.BiosName, "neogeo");
    EXPECT_TRUE(warning.contains("BIOS set name is blank.")) << qPrintable(warning);
    EXPECT_TRUE(warning.contains("System: MAME")) << qPrintable(warning);

    GameRecord dice;
    dice.ArcadeSystem = 6;
    // The same string is used for both parses; text left from the first would spoil the check that
    // the second gives no warning.
    warning.clear();
    ASSERT_TRUE(ParseGameRecord("pong=322000<title>Pong/><bios>0.8/>", dice, false, &warning));
    EXPECT_EQ(dice.VersionAdded, "0.8") << "DICE keeps its version in the bios field";
    EXPECT_TRUE(dice.BiosName.isEmpty());
    EXPECT_TRUE(warning.isEmpty());
}

TEST(GameStatusLine, FormatsTwoDigitIconAndDigits)
{
    GameRecord r;
    r.SetName = "puckman";
    r.IconType = 4;
    // The icon number is padded to two digits, and three single digits follow: availability (2 by
    // default), scan mode and merged. The second expectation reads the same way, as 27, 1, 2, 1.
    EXPECT_EQ(SerializeStatusRecord(r), "puckman=04200");
    r.IconType = 27;
    r.Availability = 1;
    r.ScanMode = 2;
    r.Merged = 1;
    EXPECT_EQ(SerializeStatusRecord(r), "puckman=27121");
    r.IconType = -1;
    GameRecord back;
    // The added "0" stands for the digit an arcade value begins with; the status text alone is not
    // yet a whole line.
    ASSERT_TRUE(ParseGameRecord((SerializeStatusRecord(r) + "0").toUtf8(), back, true));
    EXPECT_EQ(back.ArcadeSystem, 255) << "an unknown icon type must not land in another emulator's block";
}

TEST(RomRecordLine, FlagsHashesAndKinds)
{
    // The row opens with six digits: two for the kind, then one each for disk, shared CRC, bad
    // dump and merged. Here kind 2 and a bad dump give "020010". The 40-digit hash comes out as
    // sha1 and the 32-digit one below as md5, and empty texts write no field.
    const QString rom = SerializeRomRecord(2, false, false, u"pm1_prg1.6e", u"f36e88ab", u"2048",
                                           u"d4c6b4a7c0d1fd6bcbc3a1a4b1e34e5b7d3a2b4c", true, false);
    EXPECT_EQ(rom, "020010<name>pm1_prg1.6e/><crc>f36e88ab/><sha1>d4c6b4a7c0d1fd6bcbc3a1a4b1e34e5b7d3a2b4c/><size>2048/>");
    const QString chd = SerializeRomRecord(15, false, true, u"gdl-0001.chd", u"", u"",
                                           u"0123456789abcdef0123456789abcdef", false, false);
    EXPECT_EQ(chd, "151000<name>gdl-0001.chd/><md5>0123456789abcdef0123456789abcdef/>");
    const QString region = SerializeRomRecord(0, false, false, u"a.bin", u"00000000", u"16", u"", false, false,
                                              u"crom", u"0x100");
    EXPECT_TRUE(region.endsWith("<size>16/><region>crom/><offset>0x100/>"));

    QByteArray row = rom.toUtf8();
    EXPECT_EQ(RomRecordKind(row), 2);
    EXPECT_FALSE(RomRecordFlag(row, RomFlag::Disk));
    EXPECT_TRUE(RomRecordFlag(row, RomFlag::BadDump));
    // Flags are changed in place, each within its own digit, so "020010" becomes "020111" and the
    // fields behind it keep their positions. That is why the CRC can still be read right after.
    SetRomRecordFlag(row, RomFlag::Merged, true);
    SetRomRecordFlag(row, RomFlag::CrcShared, true);
    EXPECT_TRUE(row.startsWith("020111"));
    EXPECT_EQ(GetRecordTagValue(row, "crc"), QByteArrayView("f36e88ab"));
    EXPECT_TRUE(GetRecordTagValue(row, "region").isEmpty());
    const struct { const char *line, *tag, *value; } fields[] = {
        {"<crcx>1/><crc>2/>", "crc", "2"},              // a longer tag with the same start is another tag
        {"<name>a/b.bin/><crc>3/>", "name", "a/b.bin"},  // a lone "/" does not end the value
        {"<crc>4", "crc", ""},                           // no field end
        {"<crc>/>", "crc", ""},
        {"<cr", "crc", ""},
        {"x<size>10/><size>20/>", "size", "10"},         // the first field wins
    };
    for (const auto &f : fields)
        EXPECT_EQ(GetRecordTagValue(f.line, f.tag), QByteArrayView(f.value)) << f.line;
    // A row whose first two characters are not both digits has no kind. The -1 is in the table
    // below as well, where every predicate must refuse it.
    EXPECT_EQ(RomRecordKind("x1"), -1);

    // No kind in the table answers to more than one predicate. 23 is a BIOS disk, while 24, the
    // number after it, belongs to none.
    struct KindCase { int kind; bool gameRom, deviceRom, biosRom, gameDisk, deviceDisk, biosDisk; };
    const KindCase kinds[] = {
        {0, true, false, false, false, false, false},  {4, false, true, false, false, false, false},
        {11, false, false, true, false, false, false}, {12, false, false, false, true, false, false},
        {16, false, false, false, false, true, false}, {23, false, false, false, false, false, true},
        {24, false, false, false, false, false, false}, {-1, false, false, false, false, false, false},
    };
    for (const KindCase &k : kinds) {
        SCOPED_TRACE(k.kind);
        EXPECT_EQ(IsGameRomEntry(k.kind), k.gameRom);
        EXPECT_EQ(IsDeviceRomEntry(k.kind), k.deviceRom);
        EXPECT_EQ(IsBiosRomEntry(k.kind), k.biosRom);
        EXPECT_EQ(IsGameDiskEntry(k.kind), k.gameDisk);
        EXPECT_EQ(IsDeviceDiskEntry(k.kind), k.deviceDisk);
        EXPECT_EQ(IsBiosDiskEntry(k.kind), k.biosDisk);
    }
}

TEST(GameIconType, PredicatesAndSystems)
{
    struct Case { int type; bool available, unavailable, bios, device; quint8 system; };
    const Case cases[] = {
        {-1, false, false, false, false, 255}, {0, true, false, false, false, 1},
        {2, true, false, true, false, 1},      {7, false, true, false, true, 1},
        {11, false, true, false, false, 2},    {12, true, false, false, false, 3},
        {21, false, true, true, false, 4},     {25, true, false, false, true, 5},
        {33, false, true, false, false, 6},    {34, true, false, false, false, 7},
        {43, false, true, true, false, 8},     {44, false, false, false, false, 42},
        {47, false, false, false, false, 42},  {48, false, false, false, false, 42},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(IsAvailableIconType(c.type), c.available);
        EXPECT_EQ(IsUnavailableIconType(c.type), c.unavailable);
        EXPECT_EQ(IsBiosIconType(c.type), c.bios);
        EXPECT_EQ(IsDeviceIconType(c.type), c.device);
        // 42 is the fallback handed in, chosen outside the systems in the table so that its return
        // is unmistakable. Types 44, 47 and 48 give it back, while -1 gives 255 whatever the
        // fallback is.
        EXPECT_EQ(ArcadeSystemFromIconType(c.type, 42), c.system);
    }
}

TEST(GameTitles, ArticlesShortTitlesAndPlayers)
{
    // Mode 1 moves a leading article to the end and mode 0 brings it back to the front. The title
    // is changed in place, and the result tells whether anything moved. "Theatre" starts with the
    // letters of an article but is one word, so it must stay.
    struct ArticleCase { int mode; const char *in; const char *out; bool changed; };
    const ArticleCase articles[] = {
        {1, "The Bard's Tale", "Bard's Tale, The", true}, {0, "Bard's Tale, The", "The Bard's Tale", true},
        {1, "Le Mans", "Mans, Le", true},                 {0, "Mans, Le", "Le Mans", true},
        {1, "Pac-Man", "Pac-Man", false},                 {0, "Theatre", "Theatre", false},
    };
    for (const ArticleCase &c : articles) {
        QString t = c.in;
        EXPECT_EQ(ConvertTitleArticle(c.mode, t), c.changed) << c.in;
        EXPECT_EQ(t, c.out);
    }

    // With 4 the article comes forward even when the flag is false, with 1 only when it is true,
    // and with 2 it stays where it is despite a true flag. The article is found before the
    // bracket, so "(rev. 1)" remains at the end.
    EXPECT_EQ(NormaliseListTitle(4, "Addams Family, The (rev. 1)", false), "The Addams Family (rev. 1)");
    EXPECT_EQ(NormaliseListTitle(1, "Addams Family, The (rev. 1)", false), "Addams Family, The (rev. 1)");
    EXPECT_EQ(NormaliseListTitle(1, "Addams Family, The (rev. 1)", true), "The Addams Family (rev. 1)");
    EXPECT_EQ(NormaliseListTitle(2, "Addams Family, The", true), "Addams Family, The");

    // The short title is the text before the bracket, with the space in front of it kept. The last
    // argument names the parent, so an empty one marks the game itself as a parent. An empty
    // result means there is no short title, because the mode leaves this game alone or the title
    // has no bracket.
    EXPECT_EQ(ShortTitleFor(TitleExtraInfo::RemoveFromParents, "Pac-Man (Midway)", ""), "Pac-Man ");
    EXPECT_EQ(ShortTitleFor(TitleExtraInfo::RemoveFromParents, "Pac-Man (Midway)", "puckman"), "");
    EXPECT_EQ(ShortTitleFor(TitleExtraInfo::RemoveFromClones, "Pac-Man (Midway)", "puckman"), "Pac-Man ");
    EXPECT_EQ(ShortTitleFor(TitleExtraInfo::RemoveFromAll, "Galaga", ""), "");
    EXPECT_EQ(ShortTitleFor(TitleExtraInfo::ShowFullTitle, "Pac-Man (Midway)", ""), "");

    // The second text, the nplayers entry, wins over the first when it is there; the flag turns
    // off the fallback to the first.
    EXPECT_EQ(GetPlayersText("2P alt", "", false), "2P alt");
    EXPECT_EQ(GetPlayersText("2P alt", "4P sim", false), "4P sim");
    EXPECT_EQ(GetPlayersText("2P alt", "", true), "") << "nplayers-only shows nothing without an entry";
}
