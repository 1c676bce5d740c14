#include "arcade/RunExtraOptions.h"
#include "core/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Write(const QString &path, const QByteArray &text = "x", const QDateTime &time = QDateTime())
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.flush();
    if (time.isValid())
        f.setFileTime(time, QFileDevice::FileModificationTime);
}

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
    Write(dir.filePath("mame.ini"), "# comment\ninput_directory          $HOME/inp\nstate_directory   \n"
                                    "autosave                 1\nexit_after_playback      0\n");
    Write(dir.filePath("ini/source/pacman.ini"), "autosave 0\nrecord_timecode 1\ninput_directory /elsewhere\n");
    const RunExtraDefaults d = ReadRunExtraDefaults({dir.filePath("mame.ini"), dir.filePath("ini/missing.ini"),
                                                     dir.filePath("ini/source/pacman.ini")});
    EXPECT_EQ(d.inputFolder, "$HOME/inp") << "folders come from the main file only";
    EXPECT_EQ(d.stateFolder, "sta") << "an empty value keeps the default";
    EXPECT_TRUE(d.mainHasAutosave);
    EXPECT_FALSE(d.autosave) << "a later file overrides the box";
    EXPECT_TRUE(d.autosaveBaseline) << "the baseline stays the main file's";
    EXPECT_TRUE(d.optionFlag);
    EXPECT_TRUE(d.recordTimecode);

    qputenv("ZV_TEST_HOME", "/home/u");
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
    Write(snap + "pacman/sub/deeper.avi");
    QList<ExtraFileRow> rows;
    ExtraFilePlace place{snap, "", "", "pacman", "Pac-Man", false};
    FillExtraFileList(rows, ExtraFileKind::Avi, place);
    FillExtraFileList(rows, ExtraFileKind::Avi, place);
    EXPECT_EQ(Names(rows), (QStringList{"Pac-Man.avi", "pacman/one.avi", "pacman/two.avi"})) << "each file once";
    FillExtraFileList(rows, ExtraFileKind::Mng, place);
    EXPECT_EQ(rows.size(), 4);

    // Software-list input files of a game run with a named machine.
    const QString inp = dir.filePath("inp/");
    Write(inp + "nes/smb.inp");
    Write(inp + "famicom/nes/smb/a.inp");
    Write(inp + "famicom/nes/smb.inp");
    Write(inp + "famicom/nes/smb/b.txt");
    QList<ExtraFileRow> input;
    FillExtraFileList(input, ExtraFileKind::Input, {inp, "famicom/", "nes/", "smb", "Super Mario Bros.", false});
    EXPECT_EQ(Names(input), (QStringList{"famicom/nes/smb.inp", "famicom/nes/smb/a.inp"}));

    // Names that would climb out of the folder list nothing.
    QList<ExtraFileRow> none;
    FillExtraFileList(none, ExtraFileKind::Input, {inp, "", "", "..", "..", false});
    EXPECT_TRUE(none.isEmpty());

    // Sorting by date uses the file system's own time, not two-second steps.
    const QDateTime t0 = QDateTime::currentDateTime().addDays(-1);
    Write(inp + "galaga/early.inp", "12", t0);
    Write(inp + "galaga/late.inp", "1", t0.addMSecs(1000));
    Write(inp + "galaga/file10.inp", "123", t0.addMSecs(-5000));
    Write(inp + "galaga/file9.inp", "1234", t0.addMSecs(-6000));
    QList<ExtraFileRow> g;
    FillExtraFileList(g, ExtraFileKind::Input, {inp, "", "", "galaga", "Galaga", false});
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
    EXPECT_TRUE(PlanExtraFileRename(rows[1], "OTHER", ExtraFileKind::Input).unchanged);
    rows[0].name = "first.inp";
    EXPECT_TRUE(PlanExtraFileRename(rows[1], "first", ExtraFileKind::Input).overwrites);

    // A memory card keeps its extension when the new name has none.
    ExtraFileRow card{"pacman.mc1", inp, "", 1, {}};
    EXPECT_EQ(PlanExtraFileRename(card, "mine", ExtraFileKind::MemoryCard).newName, "mine.mc1");

    ASSERT_TRUE(DeleteExtraFile(inp + "first.inp", &error));
    EXPECT_EQ(QDir(inp).entryList(QDir::Files), QStringList{"other.inp"}) << "the companion goes, the other file stays";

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
    const ExtraFileRow best{"best.inp", "/home/u/.mame/INP/pacman/", "pacman/", 10, {}};

    struct Case {
        const char *what;
        std::function<void(RunExtraChoice &)> set;
        QString options;
        RunExtraProblem problem;
    } cases[] = {
        {"playback, case differs in the folder", [&](RunExtraChoice &c) {
             c.inputEnabled = true; c.inputRows = {best}; c.inputSelected = 0; }, " -playback \"pacman/best.inp\"", RunExtraProblem::None},
        {"playback for an old MAME", [&](RunExtraChoice &c) {
             c.inputEnabled = true; c.inputRows = {best}; c.inputSelected = 0; c.mameVersion = -1; }, " -playback \"pacman/best\"", RunExtraProblem::None},
        {"playback toggled exit", [&](RunExtraChoice &c) {
             c.inputEnabled = true; c.inputRows = {best}; c.inputSelected = 0; c.exitAfterPlayback = true; },
         " -playback \"pacman/best.inp\" -exit_after_playback", RunExtraProblem::None},
        {"playback without selection", [&](RunExtraChoice &c) {
             c.inputEnabled = true; c.inputRows = {best}; }, "", RunExtraProblem::PlaybackNotSelected},
        {"record a software-list game with a machine", [&](RunExtraChoice &c) {
             c.inputEnabled = true; c.record = true; c.setName = "smb"; c.machinePart = "famicom/"; c.listPart = "nes/";
             c.inputFileName = "test"; c.recordTimecode = true; },
         " -record \"famicom/nes/smb/test.inp\" -record_timecode", RunExtraProblem::None},
        {"record without a name", [&](RunExtraChoice &c) { c.inputEnabled = true; c.record = true; }, "", RunExtraProblem::RecordNameEmpty},
        {"state", [&](RunExtraChoice &c) {
             c.stateEnabled = true; c.stateRows = {{"1.sta", "/s/pacman/", "pacman/", 1, {}}}; c.stateSelected = 0; c.autosaveBaseline = true; },
         " -state \"1\" -noautosave", RunExtraProblem::None},
        {"state without selection", [&](RunExtraChoice &c) {
             c.stateEnabled = true; c.stateRows = {{"1.sta", "/s/", "", 1, {}}}; }, "", RunExtraProblem::StateNotSelected},
        {"memory cards", [&](RunExtraChoice &c) {
             c.memcardEnabled = true; c.slotOption = {"memc", "memc2", "", ""}; c.slotText = {"/cards/a b.mc1", "/cards/b.mc2", "x", ""}; },
         " -memc \"/cards/a b.mc1\" -memc2 \"/cards/b.mc2\"", RunExtraProblem::None},
        {"movie", [&](RunExtraChoice &c) {
             c.movieEnabled = true; c.movieKind = 1; c.snapshotFolder = "/home/u/.mame/snap/";
             c.movieRoot = "/home/u/.mame/snap/record_video/"; c.movieFileName = "run.avi"; },
         " -mngwrite \"record_video/pacman/run.mng\"", RunExtraProblem::None},
        {"movie without a name", [&](RunExtraChoice &c) { c.movieEnabled = true; }, "", RunExtraProblem::MovieNameBlank},
    };
    for (const Case &c : cases) {
        RunExtraChoice choice = base;
        c.set(choice);
        const RunExtraResult r = BuildExtraRunParameters(choice);
        EXPECT_EQ(r.problem, c.problem) << c.what;
        if (c.problem == RunExtraProblem::None) {
            EXPECT_EQ(r.options, c.options) << c.what;
        }
    }
    // A name holding a quote stays one argument.
    RunExtraChoice quoted = base;
    quoted.memcardEnabled = true;
    quoted.slotOption[0] = "memc";
    quoted.slotText[0] = "/c/a\"b.mc1";
    EXPECT_EQ(SplitCommandLine(BuildExtraRunParameters(quoted).options), (QStringList{"-memc", "/c/a\"b.mc1"}));
}

TEST(RunExtraOptions, MemoryCardSupport)
{
    QTemporaryDir dir;
    Write(dir.filePath("mame_memcard_support.ini"), "[neogeo]\nmc\nmemc\n\n[cdi]\nmc1;mc2\nmemcard1\nmemcard2\n");
    const MemoryCardSupport cdi = ReadMemoryCardSupport(dir.filePath("mame_memcard_support.ini"), "cdi");
    EXPECT_TRUE(cdi.supported);
    EXPECT_EQ(cdi.filter, "Memory Card Files (*.mc1?;*.mc2?)");
    EXPECT_EQ(cdi.slotOption[0], "memcard1");
    EXPECT_EQ(cdi.slotOption[1], "memcard2");
    EXPECT_EQ(cdi.slotOption[2], "");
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
    Write(dir.filePath("ini/mame.ini"), "input_directory          " + dir.filePath("inp").toUtf8() + "\n"
                                        "cfg_directory            " + dir.filePath("cfg").toUtf8() + "\n"
                                        "nvram_directory          " + dir.filePath("nvram").toUtf8() + "\n");
    const RunExtraDefaults d = ReadRunExtraDefaults({dir.filePath("ini/mame.ini")});
    RunExtraChoice c;
    c.setName = "pong";
    c.mameVersion = 251;
    c.inputFolder = ResolveRunExtraFolder(d.inputFolder, "/usr/games");
    c.inputEnabled = true;
    c.record = true;
    c.inputFileName = "my take";
    const RunExtraResult r = BuildExtraRunParameters(c);
    ASSERT_TRUE(r.ok());
    QStringList args{"pong", "-inipath", dir.filePath("ini"), "-video", "none", "-sound", "none", "-seconds_to_run", "1"};
    args << SplitCommandLine(r.options);
    EXPECT_TRUE(args.contains("pong/my take.inp"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir.filePath("home"));
    QDir().mkpath(dir.filePath("home"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(mame, args);
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    EXPECT_TRUE(QFileInfo(dir.filePath("inp/pong/my take.inp")).size() > 0);
}
