/*
 * Checks how the extra options of a MAME run are put together. ReadRunExtraDefaults takes folders
 * and flags from option files, FillExtraFileList lists a game's recordings, states and movies as
 * rows, and BuildExtraRunParameters turns the user's choice of rows and typed names into command
 * line arguments or a problem code. Renaming works in two steps, a plan that can be inspected and
 * then the change on disk, and it takes an input recording's timecode file along, as deleting
 * does. The file tests work in temporary folders. The last test hands the built arguments to an
 * installed MAME.
 */
#include "arcade/RunExtraOptions.h"

#include "common/QtPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates the parent folders, so a test can name a deep path directly. A failed ASSERT in here
// leaves this helper but not the calling test, which then goes on without the file.
void Write(const QString &path, const QByteArray &text = "x", const QDateTime &time = QDateTime())
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    // The buffered text must reach the file before the time is set, or the later write at closing
    // would replace that time with the current one.
    f.flush();
    if (time.isValid())
        f.setFileTime(time, QFileDevice::FileModificationTime);
}

// Joins folder and name, so a file found in the wrong folder fails the comparison even when its
// name is right.
QStringList Names(const QList<ExtraFileRow> &rows)
{
    QStringList names;
    for (const ExtraFileRow &r : rows)
        names << r.relativeFolder + r.name;
    return names;
}

} // namespace

TEST(RunExtraOptions, DefaultsFromTheOptionChain)
{
    QTemporaryDir dir;
    // state_directory is present without a value, which must count the same as not being given.
    Write(dir.filePath("mame.ini"), "# comment\ninput_directory          $HOME/inp\nstate_directory   \n"
                                    "autosave                 1\nexit_after_playback      0\n"
                                    "memcard_directory        $HOME/.mame/memcard\n");
    // Contradicts the main file on autosave and the input folder: the flag must win and the folder
    // must not.
    Write(dir.filePath("ini/source/pacman.ini"), "autosave 0\nrecord_timecode 1\ninput_directory /elsewhere\n");
    // The order decides the result: the first path is the main file and later ones override its
    // flags. ini/missing.ini is never written, so a gap in the chain must not stop the reading.
    const RunExtraDefaults d = ReadRunExtraDefaults({dir.filePath("mame.ini"), dir.filePath("ini/missing.ini"),
                                                     dir.filePath("ini/source/pacman.ini")});
    EXPECT_EQ(d.inputFolder, "$HOME/inp") << "folders come from the main file only";
    EXPECT_EQ(d.stateFolder, "sta") << "an empty value keeps the default";
    EXPECT_EQ(d.memcardFolder, "$HOME/.mame/memcard") << "the memory cards are where MAME writes them";
    EXPECT_EQ(d.snapshotFolder, "snap");
    EXPECT_TRUE(d.mainHasAutosave);
    EXPECT_FALSE(d.autosave) << "a later file overrides the box";
    // The baseline is what MAME would do by itself. BuildExtraRunParameters compares the box with
    // it, so baseline on and box off has to produce -noautosave, as the "state" case in
    // OptionsOfEachMode shows.
    EXPECT_TRUE(d.autosaveBaseline) << "the baseline stays the main file's";
    EXPECT_TRUE(d.optionFlag);
    EXPECT_TRUE(d.recordTimecode);

    qputenv("ZV_TEST_HOME", "/home/u");
    // Three steps in one value: the first folder of the list is taken, the variable is expanded
    // and a closing slash is added. The emulator's folder is not used, as the result is already
    // absolute.
    EXPECT_EQ(ResolveRunExtraFolder("$ZV_TEST_HOME/inp;/other", "/usr/games"), "/home/u/inp/");
    EXPECT_EQ(ResolveRunExtraFolder("sta", "/usr/games/"), "/usr/games/sta/");
}

TEST(RunExtraOptions, FileListsOfAGame)
{
    QTemporaryDir dir;
    const QString snap = dir.filePath("snap/record_video/");
    Write(snap + "Pac-Man.avi");
    Write(snap + "pacman/one.avi");
    Write(snap + "pacman/two.avi");
    Write(snap + "pacman/three.mng");
    // Lies one level below the game's folder and must not be listed, as the search does not go
    // deeper.
    Write(snap + "pacman/sub/deeper.avi");
    QList<ExtraFileRow> rows;
    // The fields begin with the root folder, the machine and list parts, the set name and the
    // title. Pac-Man.avi lies directly in the root and is found through the title, the others
    // through the folder named after the set.
    ExtraFilePlace place{snap, "", "", "pacman", "Pac-Man", false};
    FillExtraFileList(rows, ExtraFileKind::Avi, place);
    // Filling adds to the rows already there, so the repeated call proves that a file already
    // listed is skipped.
    FillExtraFileList(rows, ExtraFileKind::Avi, place);
    EXPECT_EQ(Names(rows), (QStringList{"Pac-Man.avi", "pacman/one.avi", "pacman/two.avi"})) << "each file once";
    FillExtraFileList(rows, ExtraFileKind::Mng, place);
    // The three avi rows stay and three.mng joins them.
    EXPECT_EQ(rows.size(), 4);

    // Software-list input files of a game run with a named machine.
    const QString inp = dir.filePath("inp/");
    // Lies outside the machine's folder. Since the game is run with famicom, this file must not
    // appear although list and set name match.
    Write(inp + "nes/smb.inp");
    Write(inp + "famicom/nes/smb/a.inp");
    Write(inp + "famicom/nes/smb.inp");
    Write(inp + "famicom/nes/smb/b.txt");
    QList<ExtraFileRow> input;
    // The parts carry their own slashes and are joined as they stand: famicom/ and nes/ and smb
    // give the file famicom/nes/smb.inp and the folder famicom/nes/smb/.
    FillExtraFileList(input, ExtraFileKind::Input, {inp, "famicom/", "nes/", "smb", "Super Mario Bros.", false});
    EXPECT_EQ(Names(input), (QStringList{"famicom/nes/smb.inp", "famicom/nes/smb/a.inp"}));

    // Names that would climb out of the folder list nothing.
    QList<ExtraFileRow> none;
    FillExtraFileList(none, ExtraFileKind::Input, {inp, "", "", "..", "..", false});
    EXPECT_TRUE(none.isEmpty());

    // Sorting by date uses the file system's own time, not two-second steps.
    const QDateTime t0 = QDateTime::currentDateTime().addDays(-1);
    // The text lengths set the sizes for the sort by size: early has 2 bytes, late 1, file10 3 and
    // file9 4.
    Write(inp + "galaga/early.inp", "12", t0);
    // One second after early.inp, a gap that a comparison in two-second steps could miss.
    Write(inp + "galaga/late.inp", "1", t0.addMSecs(1000));
    Write(inp + "galaga/file10.inp", "123", t0.addMSecs(-5000));
    Write(inp + "galaga/file9.inp", "1234", t0.addMSecs(-6000));
    QList<ExtraFileRow> g;
    FillExtraFileList(g, ExtraFileKind::Input, {inp, "", "", "galaga", "Galaga", false});
    // Column 0 is the name, 1 the size and 2 the date. Names sort by the value of their numbers,
    // so file9 comes before file10, where plain text order would put file10 first. The same rows
    // are sorted again for each case, so a result must not depend on the order left by the one
    // before.
    struct Case {
        int column;
        bool descending;
        QStringList expected;
    } cases[] = {
        {2, true, {"late.inp", "early.inp", "file10.inp", "file9.inp"}},
        {0, false, {"early.inp", "file9.inp", "file10.inp", "late.inp"}},
        {1, false, {"late.inp", "early.inp", "file10.inp", "file9.inp"}},
    };
    for (const Case &c : cases) {
        SortExtraFileRows(g, c.column, c.descending);
        QStringList names;
        for (const ExtraFileRow &r : g)
            names << r.name;
        EXPECT_EQ(names, c.expected) << c.column;
    }
}

TEST(RunExtraOptions, RenameAndDeleteActOnlyOnTheChosenFile)
{
    QTemporaryDir dir;
    const QString inp = dir.filePath("inp/pacman/");
    Write(inp + "best.inp", "best");
    Write(inp + "best.timecode", "tc");
    Write(inp + "other.inp", "other");
    QList<ExtraFileRow> rows;
    FillExtraFileList(rows, ExtraFileKind::Input, {dir.filePath("inp/"), "", "", "pacman", "Pac-Man", false});
    // The checks below use fixed positions: after this sort rows[0] is best.inp and rows[1] is
    // other.inp.
    SortExtraFileRows(rows, 0, false);
    ASSERT_EQ(rows.size(), 2);

    // The extension is forced, the companion moves along.
    ExtraRenamePlan plan = PlanExtraFileRename(rows[0], "first", ExtraFileKind::Input);
    ASSERT_TRUE(plan.valid);
    EXPECT_EQ(plan.newName, "first.inp");
    EXPECT_FALSE(plan.overwrites);
    QString error;
    ASSERT_TRUE(RenameExtraFile(rows[0], plan, ExtraFileKind::Input, &error)) << error.toStdString();
    EXPECT_EQ(QDir(inp).entryList(QDir::Files, QDir::Name), (QStringList{"first.inp", "first.timecode", "other.inp"}));

    // Unusable and unchanged names rename nothing; an existing destination needs a confirmation.
    for (const char *bad : {"", "../x", "a/b", "a:b", "a\"b"})
        EXPECT_FALSE(PlanExtraFileRename(rows[1], bad, ExtraFileKind::Input).valid) << bad;
    // The typed name gets its extension first and is then compared without regard to case, so
    // OTHER counts as other.inp and nothing needs renaming.
    EXPECT_TRUE(PlanExtraFileRename(rows[1], "OTHER", ExtraFileKind::Input).unchanged);
    // Renaming changes the disk, not the row, so the caller has to bring its list up to date.
    rows[0].name = "first.inp";
    EXPECT_TRUE(PlanExtraFileRename(rows[1], "first", ExtraFileKind::Input).overwrites);

    // A memory card keeps its extension when the new name has none.
    ExtraFileRow card{"pacman.mc1", inp, "", 1, {}};
    // Input files have one fixed extension, but a card's extension varies, so it is taken over
    // from the old name.
    EXPECT_EQ(PlanExtraFileRename(card, "mine", ExtraFileKind::MemoryCard).newName, "mine.mc1");

    ASSERT_TRUE(DeleteExtraFile(inp + "first.inp", ExtraFileKind::Input, &error));
    EXPECT_EQ(QDir(inp).entryList(QDir::Files), QStringList{"other.inp"}) << "the companion goes, the other file stays";

    // The text describes the first date as seen from the second: 10 s against 11 s is older.
    EXPECT_EQ(CompareFileDates(QDateTime::fromSecsSinceEpoch(10), QDateTime::fromSecsSinceEpoch(11)), "(older)");
    EXPECT_EQ(CompareFileDates(QDateTime::fromMSecsSinceEpoch(10001), QDateTime::fromMSecsSinceEpoch(10000)), "(newer)")
        << "one millisecond apart is not the same date";
}

TEST(RunExtraOptions, OptionsOfEachMode)
{
    RunExtraChoice base;
    base.setName = "pacman";
    base.mameVersion = 251;
    base.inputFolder = "/home/u/.mame/inp/";
    // Its folder is spelled INP while the input folder above is spelled inp. The argument must
    // still come out relative to the input folder.
    const ExtraFileRow best{"best.inp", "/home/u/.mame/INP/pacman/", "pacman/", 10, {}};

    struct Case {
        const char *what;
        // Applied to a fresh copy of base, so a case states just what differs and leaves nothing
        // behind for the next.
        std::function<void(RunExtraChoice &)> set;
        QStringList arguments;
        RunExtraProblem problem;
    } cases[] = {
        {"playback, case differs in the folder", [&](RunExtraChoice &c) {
             c.inputEnabled = true; c.inputRows = {best}; c.inputSelected = 0; }, {"-playback", "pacman/best.inp"}, RunExtraProblem::None},
        {"playback for an old MAME", [&](RunExtraChoice &c) {
             // For this version the extension is dropped: the argument is pacman/best, not
             // pacman/best.inp.
             c.inputEnabled = true; c.inputRows = {best}; c.inputSelected = 0; c.mameVersion = -1; }, {"-playback", "pacman/best"}, RunExtraProblem::None},
        {"playback toggled exit", [&](RunExtraChoice &c) {
             c.inputEnabled = true; c.inputRows = {best}; c.inputSelected = 0; c.exitAfterPlayback = true; },
         {"-playback", "pacman/best.inp", "-exit_after_playback"}, RunExtraProblem::None},
        {"playback without selection", [&](RunExtraChoice &c) {
             // The list has a row but inputSelected is not set, so its default must mean that
             // nothing is selected, not the first row.
             c.inputEnabled = true; c.inputRows = {best}; }, {}, RunExtraProblem::PlaybackNotSelected},
        {"record a software-list game with a machine", [&](RunExtraChoice &c) {
             // The name is built from machine part, list part, set name and typed name: famicom/,
             // nes/, smb/ and test, with .inp added.
             c.inputEnabled = true; c.record = true; c.setName = "smb"; c.machinePart = "famicom/"; c.listPart = "nes/";
             c.inputFileName = "test"; c.recordTimecode = true; },
         {"-record", "famicom/nes/smb/test.inp", "-record_timecode"}, RunExtraProblem::None},
        {"record without a name", [&](RunExtraChoice &c) { c.inputEnabled = true; c.record = true; }, {}, RunExtraProblem::RecordNameEmpty},
        {"state", [&](RunExtraChoice &c) {
             // MAME gets a state by its bare name, so 1.sta becomes 1. The baseline is on while
             // the box is off, hence the explicit -noautosave.
             c.stateEnabled = true; c.stateRows = {{"1.sta", "/s/pacman/", "pacman/", 1, {}}}; c.stateSelected = 0; c.autosaveBaseline = true; },
         {"-state", "1", "-noautosave"}, RunExtraProblem::None},
        {"state without selection", [&](RunExtraChoice &c) {
             c.stateEnabled = true; c.stateRows = {{"1.sta", "/s/", "", 1, {}}}; }, {}, RunExtraProblem::StateNotSelected},
        {"memory cards", [&](RunExtraChoice &c) {
             // The third slot has a text but no option name, so it adds nothing. The blank in the
             // first path needs no quotes, as the path is an argument of its own.
             c.memcardEnabled = true; c.slotOption = {"memc", "memc2", "", ""}; c.slotText = {"/cards/a b.mc1", "/cards/b.mc2", "x", ""}; },
         {"-memc", "/cards/a b.mc1", "-memc2", "/cards/b.mc2"}, RunExtraProblem::None},
        {"movie", [&](RunExtraChoice &c) {
             // movieKind 1 selects mng, so the avi ending of the typed name is replaced. The path
             // is given relative to the snapshot folder: what movieRoot adds to it is
             // record_video/, followed by pacman/run.mng.
             c.movieEnabled = true; c.movieKind = 1; c.snapshotFolder = "/home/u/.mame/snap/";
             c.movieRoot = "/home/u/.mame/snap/record_video/"; c.movieFileName = "run.avi"; },
         {"-mngwrite", "record_video/pacman/run.mng"}, RunExtraProblem::None},
        {"movie without a name", [&](RunExtraChoice &c) { c.movieEnabled = true; }, {}, RunExtraProblem::MovieNameBlank},
    };
    for (const Case &c : cases) {
        RunExtraChoice choice = base;
        c.set(choice);
        const RunExtraResult r = BuildExtraRunParameters(choice);
        EXPECT_EQ(r.problem, c.problem) << c.what;
        // When a problem is expected, the arguments are not compared, so the empty lists in those
        // rows promise nothing about the result.
        if (c.problem == RunExtraProblem::None) {
            EXPECT_EQ(r.arguments, c.arguments) << c.what;
        }
    }
}

// Every name reaches MAME as one argument of its own: no text is quoted and split again, so no
// backslash, quote or blank in a file name can start another option.
TEST(RunExtraOptions, NamesStayOneArgumentEach)
{
    RunExtraChoice c;
    c.setName = "pacman";
    c.mameVersion = 251;
    c.stateEnabled = true;
    // The doubled backslash is a single one in the name, which is thus a, a backslash and .sta.
    // Without its extension it ends in the backslash, which would escape a closing quote if the
    // text were ever quoted.
    c.stateRows = {{"a\\.sta", "/s/pacman/", "pacman/", 1, {}}};
    c.stateSelected = 0;
    c.movieEnabled = true;
    c.snapshotFolder = "/home/u/.mame/snap/";
    c.movieRoot = "/home/u/.mame/snap/record_video/";
    // What follows the last dot counts as the extension, so ".lua c" is replaced by .avi and the
    // rest stays one name, blanks included.
    c.movieFileName = "b -autoboot_script pwn.lua c";
    c.memcardEnabled = true;
    c.slotOption[0] = "memc";
    c.slotText[0] = "/c/a b\\";
    const RunExtraResult r = BuildExtraRunParameters(c);
    ASSERT_TRUE(r.ok());
    // The order is part of the check: state, then memory cards, then movie.
    EXPECT_EQ(r.arguments, (QStringList{"-state", "a\\", "-memc", "/c/a b\\", "-aviwrite",
                                        "record_video/pacman/b -autoboot_script pwn.avi"}));
    // contains compares whole list elements, so the same text inside the movie name does not count
    // as a match.
    EXPECT_FALSE(r.arguments.contains("-autoboot_script"));
}

// A name typed, pasted or put in by the window is checked where it is used: it names one new file
// of the game's folder, or a listed row, never a path of its own.
TEST(RunExtraOptions, UnusableNamesAreRefusedWhereTheyAreUsed)
{
    RunExtraChoice base;
    base.setName = "pong";
    base.mameVersion = 251;
    base.inputFolder = "/home/u/.mame/inp/";
    base.snapshotFolder = "/home/u/.mame/snap/";
    base.movieRoot = "/home/u/.mame/snap/record_video/";
    // The one listed row. Its relative folder and name let "pong/old" pass below, although a typed
    // name with a slash is otherwise refused, as "sub/take" is.
    const ExtraFileRow listed{"old.inp", "/home/u/.mame/inp/pong/", "pong/", 1, {}};
    struct Case {
        const char *what;
        std::function<void(RunExtraChoice &)> set;
        RunExtraProblem problem;
        QStringList arguments;
    } cases[] = {
        {"record name climbing out", [](RunExtraChoice &c) { c.inputEnabled = c.record = true; c.inputFileName = "../../escaped.x"; },
         RunExtraProblem::RecordNameUnusable, {}},
        {"record name with a folder", [](RunExtraChoice &c) { c.inputEnabled = c.record = true; c.inputFileName = "sub/take"; },
         RunExtraProblem::RecordNameUnusable, {}},
        {"record name with a refused character", [](RunExtraChoice &c) { c.inputEnabled = c.record = true; c.inputFileName = "Pong: Take"; },
         RunExtraProblem::RecordNameUnusable, {}},
        {"record name with a line break", [](RunExtraChoice &c) { c.inputEnabled = c.record = true; c.inputFileName = "a\nb"; },
         RunExtraProblem::RecordNameUnusable, {}},
        {"record name of a listed row in its folder", [&](RunExtraChoice &c) {
             c.inputEnabled = c.record = true; c.inputRows = {listed}; c.inputFileName = "pong/old"; },
         RunExtraProblem::None, {"-record", "pong/old.inp"}},
        {"plain record name", [](RunExtraChoice &c) { c.inputEnabled = c.record = true; c.inputFileName = "take 2"; },
         RunExtraProblem::None, {"-record", "pong/take 2.inp"}},
        {"movie name climbing out", [](RunExtraChoice &c) { c.movieEnabled = true; c.movieFileName = "../../../x"; },
         RunExtraProblem::MovieNameUnusable, {}},
        {"movie name \"..\"", [](RunExtraChoice &c) { c.movieEnabled = true; c.movieFileName = ".."; },
         RunExtraProblem::MovieNameUnusable, {}},
        {"card path with a refused character", [](RunExtraChoice &c) {
             // A card is given by its full path, so slashes are allowed here and the semicolon is
             // what gets it refused. The blank in a card path in OptionsOfEachMode is accepted.
             c.memcardEnabled = true; c.slotOption[0] = "memc"; c.slotText[0] = "/cards/a;b.neo"; },
         RunExtraProblem::MemoryCardPathUnusable, {}},
        {"card path with a line break", [](RunExtraChoice &c) {
             c.memcardEnabled = true; c.slotOption[0] = "memc"; c.slotText[0] = "/cards/a\n-autoboot_script x"; },
         RunExtraProblem::MemoryCardPathUnusable, {}},
    };
    for (const Case &c : cases) {
        RunExtraChoice choice = base;
        c.set(choice);
        const RunExtraResult r = BuildExtraRunParameters(choice);
        EXPECT_EQ(r.problem, c.problem) << c.what;
        // A refusal must come with a text to show the user, while a success is judged by its exact
        // arguments.
        if (c.problem == RunExtraProblem::None)
            EXPECT_EQ(r.arguments, c.arguments) << c.what;
        else
            EXPECT_FALSE(RunExtraProblemText(r.problem).isEmpty()) << c.what;
    }
}

// Only the switches the running MAME lists are given: MAME 0.251 has no -record_timecode and
// stops with "unknown option" when it gets one.
TEST(RunExtraOptions, OnlySwitchesMameListsAreGiven)
{
    // The usage text is read from the test data, so this test gives the same result whether or not
    // MAME is installed.
    QFile usage(QStringLiteral(ZV_TEST_DATA_DIR) + "/mame/showusage.txt");
    ASSERT_TRUE(usage.open(QIODevice::ReadOnly));
    const MameSwitchList mame = ParseMameUsage(usage.readAll());
    ASSERT_TRUE(mame.known);
    for (const char *listed : {"playback", "record", "exit_after_playback", "state", "autosave", "aviwrite", "mngwrite", "wavwrite"})
        EXPECT_TRUE(mame.Offers(listed)) << listed;
    EXPECT_FALSE(mame.Offers("record_timecode"));
    // The listing also holds words that are no switches, and these must not be taken for one.
    EXPECT_FALSE(mame.Offers("Usage:"));
    EXPECT_TRUE(MameSwitchList().Offers("record_timecode")) << "a MAME that could not be asked gets the options as before";
    EXPECT_FALSE(ParseMameUsage("").known);

    RunExtraChoice c;
    c.setName = "pong";
    c.mameVersion = 251;
    c.inputFolder = "/i/";
    c.inputEnabled = c.record = true;
    c.inputFileName = "take";
    c.recordTimecode = true;
    c.stateEnabled = true;
    c.stateRows = {{"1.sta", "/s/pong/", "pong/", 1, {}}};
    c.stateSelected = 0;
    c.autosave = true;
    // recordTimecode stays set, so its absence from the arguments below is due to the switch list
    // alone.
    c.switches = mame;
    EXPECT_EQ(BuildExtraRunParameters(c).arguments, (QStringList{"-record", "pong/take.inp", "-state", "1", "-autosave"}));
    // A list that was never filled must not filter anything: the same choice now yields
    // -record_timecode again.
    c.switches = MameSwitchList();
    EXPECT_TRUE(BuildExtraRunParameters(c).arguments.contains("-record_timecode"));
}

// Deleting or renaming a listed file touches that file and its own timecode file only: a dot in
// a folder name is no extension, nor is the leading dot of a hidden file.
TEST(RunExtraOptions, CompanionFilesStayInTheFilesFolder)
{
    QTemporaryDir dir;
    const QString x = dir.filePath("x/");
    // The decoy files sit where a wrong cut at a dot would lead. For mame-0.251/inp/pong/take,
    // cutting the whole path at its last dot would give mame-0.timecode, another file. For .take,
    // treating the leading dot as an extension would give .timecode. The card case keeps
    // card.timecode, since a memory card has no timecode companion.
    struct Case {
        const char *what;
        ExtraFileKind kind;
        QString file;           // relative to x/
        QStringList existing;   // other files, relative to x/
        QStringList left;       // every file left after the delete
    } cases[] = {
        {"card without extension under a dotted folder", ExtraFileKind::MemoryCard, "mame-0.251/memcard/mslug/card",
         {"mame-0.timecode", "mame-0.251/memcard/mslug/card.timecode"},
         {"mame-0.251/memcard/mslug/card.timecode", "mame-0.timecode"}},
        {"input without extension under a dotted folder", ExtraFileKind::Input, "mame-0.251/inp/pong/take",
         {"mame-0.timecode", "mame-0.251/inp/pong/take.timecode"}, {"mame-0.timecode"}},
        {"hidden input", ExtraFileKind::Input, "v1.2/inp/pong/.take",
         {"v1.2/inp/pong/.take.timecode", "v1.2/inp/pong/.timecode", "v1.timecode"},
         {"v1.2/inp/pong/.timecode", "v1.timecode"}},
        {"input with extension", ExtraFileKind::Input, "m.d/inp/pong/best.inp",
         {"m.d/inp/pong/best.timecode", "m.timecode"}, {"m.timecode"}},
    };
    // Lists hidden files too, as the .take case needs them. The folder prefix is cut off and the
    // result sorted, because the iterator promises no order, so the expected lists must be written
    // in sorted order.
    const auto files = [&x] {
        QStringList all;
        QDirIterator it(x, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            all << it.next().mid(x.size());
        all.sort();
        return all;
    };
    for (const Case &c : cases) {
        // The cases share names such as mame-0.timecode, so leftovers of one would falsify the
        // next.
        QDir(x).removeRecursively();
        Write(x + c.file);
        for (const QString &f : c.existing)
            Write(x + f);
        QString error;
        EXPECT_TRUE(DeleteExtraFile(x + c.file, c.kind, &error)) << c.what << error.toStdString();
        EXPECT_EQ(files(), c.left) << c.what;
    }

    // A rename moves the recording's own timecode file, named after the file, not its folder.
    QDir(x).removeRecursively();
    // The recording has no extension, so the rename adds one: take becomes second.inp, and its
    // companion becomes second.timecode.
    Write(x + "mame-0.251/inp/pong/take", "take");
    Write(x + "mame-0.251/inp/pong/take.timecode", "tc");
    Write(x + "mame-0.timecode", "other");
    const ExtraFileRow row{"take", x + "mame-0.251/inp/pong/", "pong/", 4, {}};
    const ExtraRenamePlan plan = PlanExtraFileRename(row, "second", ExtraFileKind::Input);
    ASSERT_TRUE(plan.valid);
    QString error;
    ASSERT_TRUE(RenameExtraFile(row, plan, ExtraFileKind::Input, &error)) << error.toStdString();
    EXPECT_EQ(files(), (QStringList{"mame-0.251/inp/pong/second.inp", "mame-0.251/inp/pong/second.timecode", "mame-0.timecode"}));

    // A hidden card renamed to a name without extension keeps having none.
    const ExtraFileRow card{".card", x, "", 1, {}};
    // The leading dot makes .card hidden and is no extension, so there is nothing to carry over to
    // the new name.
    EXPECT_EQ(PlanExtraFileRename(card, "mine", ExtraFileKind::MemoryCard).newName, "mine");
    const ExtraFileRow mc{"a.b.mc1", x, "", 1, {}};
    // Just the part after the last dot is kept, so a.b.mc1 passes on .mc1 and not .b.mc1.
    EXPECT_EQ(PlanExtraFileRename(mc, "mine", ExtraFileKind::MemoryCard).newName, "mine.mc1");
}

TEST(RunExtraOptions, MemoryCardSupport)
{
    QTemporaryDir dir;
    // In a section the first line holds the extensions and the following lines name the option of
    // each slot. For cdi, mc1;mc2 becomes the filter *.mc1?;*.mc2?, and memcard1 and memcard2 fill
    // the first two slots.
    Write(dir.filePath("mame_memcard_support.ini"), "[neogeo]\nmc\nmemc\n\n[cdi]\nmc1;mc2\nmemcard1\nmemcard2\n");
    const MemoryCardSupport cdi = ReadMemoryCardSupport(dir.filePath("mame_memcard_support.ini"), "cdi");
    EXPECT_TRUE(cdi.supported);
    EXPECT_EQ(cdi.filter, "Memory Card Files (*.mc1?;*.mc2?)");
    EXPECT_EQ(cdi.slotOption[0], "memcard1");
    EXPECT_EQ(cdi.slotOption[1], "memcard2");
    EXPECT_EQ(cdi.slotOption[2], "");
    // A set without a section of its own has no card support.
    EXPECT_FALSE(ReadMemoryCardSupport(dir.filePath("mame_memcard_support.ini"), "pacman").supported);
}

// Debian's MAME takes a recording of pong, which needs no ROM files, under the name the options
// give, inside the input folder of a temporary option file.
TEST(RunExtraOptions, DebianMameRecordsInput)
{
    const QString mame = "/usr/games/mame";
    if (!QFileInfo(mame).isExecutable())
        GTEST_SKIP() << "MAME is not installed";
    QTemporaryDir dir;
    // Sends what MAME writes for input, settings and nvram into the temporary folder, so the run
    // leaves the user's own files alone.
    Write(dir.filePath("ini/mame.ini"), "input_directory          " + dir.filePath("inp").toUtf8() + "\n"
                                        "cfg_directory            " + dir.filePath("cfg").toUtf8() + "\n"
                                        "nvram_directory          " + dir.filePath("nvram").toUtf8() + "\n");
    const RunExtraDefaults d = ReadRunExtraDefaults({dir.filePath("ini/mame.ini")});
    RunExtraChoice c;
    c.setName = "pong";
    c.mameVersion = 251;
    // The folder read from the option file is already absolute, so the emulator's folder passed
    // here has no effect on it.
    c.inputFolder = ResolveRunExtraFolder(d.inputFolder, "/usr/games");
    c.inputEnabled = true;
    c.record = true;
    // The blank checks that the name reaches the real program in one piece.
    c.inputFileName = "my take";
    const RunExtraResult r = BuildExtraRunParameters(c);
    ASSERT_TRUE(r.ok());
    // -inipath makes MAME read the option file written above. Without video and sound it needs no
    // display or audio device, and -seconds_to_run ends it by itself.
    QStringList args{"pong", "-inipath", dir.filePath("ini"), "-video", "none", "-sound", "none", "-seconds_to_run", "1"};
    args << r.arguments;
    EXPECT_TRUE(args.contains("pong/my take.inp"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // MAME's default paths may refer to the home folder, so it gets a temporary one, created
    // before the start.
    env.insert("HOME", dir.filePath("home"));
    QDir().mkpath(dir.filePath("home"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(mame, args);
    // Waits up to two minutes. The result is also false when the program could not be started.
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    // The test never creates inp/pong, so the file also proves that MAME makes the game's folder
    // itself.
    EXPECT_TRUE(QFileInfo(dir.filePath("inp/pong/my take.inp")).size() > 0);
}
