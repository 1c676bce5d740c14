#include "core/ArcadeEmulatorRegistry.h"
#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/EmulatorProbe.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/ProcessRunner.h"
#include "core/RefusedLinkWrites.h"
#include "catalogue/GamesListCreation.h"
#include "catalogue/GamesListLoader.h"
#include "catalogue/MameSlotsAndMedia.h"
#include "catalogue/SoftwareLists.h"
#include "platform/SingleInstanceLock.h"
#include "common/ChildProcessChecks.h"
#include "common/NamedPipes.h"
#include "common/RecordedMessages.h"
#include "common/RefusedSystemCalls.h"
#include "common/StandInEmulators.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <string>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A program folder with an old MAME list, and a stand-in emulator (a script whose path holds
// blanks and quotes) that answers the list commands as ZV_FAKE_MODE says.
class CreationFixture {
public:
    CreationFixture()
    {
        ProgramFolder = dir.path() + QLatin1Char('/');
        games = ProgramFolder + QStringLiteral("arcade/games/");
        exe = dir.path() + QStringLiteral("/emu dir \"quoted\"/fake mame");
        // Each output may wait until others have ended (ZV_FAKE_AFTER_<OUTPUT> names them; half a
        // minute at most, so a wrong order fails instead of hanging), so the order the three end in
        // is set by the test, not by the machine's load. Its version answer (-help) may wait until a
        // run has begun (ZV_FAKE_HELP_AFTER names it; nothing is answered after half a minute).
        WriteFile(exe, "#!/bin/sh\n"
                      "echo \"$PWD\" > \"$0.cwd\"\n"
                      "out=$(readlink \"/proc/$$/fd/1\"); echo \"$out\" > \"$0.stdout$1\"\n"
                      "after() { for o in $1; do n=0; while [ ! -e \"$0.done$o\" ] && [ $n -lt 1500 ]; do\n"
                      "  sleep 0.02; n=$((n+1)); done; sleep 0.1; done; }\n"
                      "plain() { case \"$1\" in\n"
                      "    exit3) cat \"$2\"; exit 3;;\n"
                      "    empty) ;;\n"
                      "    crash) cat \"$2\"; kill -KILL $$;;\n"
                      "    silent) sleep 600 & echo $! > \"$0.sleeper\"; wait;;\n"
                      "    *) cat \"$2\";;\n"
                      "  esac; }\n"
                      "case \"$1\" in\n"
                      "  -help) n=0; while [ -n \"$ZV_FAKE_HELP_AFTER\" ] && [ ! -e \"$0.started$ZV_FAKE_HELP_AFTER\" ]\n"
                      "    do [ $n -lt 1500 ] || exit 0; sleep 0.02; n=$((n+1)); done\n"
                      "    echo \"MAME v${ZV_FAKE_VERSION:-0.251} (fake)\";;\n"
                      "  -listxml)\n"
                      "    echo $$ > \"$0.started-listxml\"\n"
                      "    after \"$ZV_FAKE_AFTER_XML\"\n"
                      "    case \"$ZV_FAKE_MODE\" in\n"
                      "      endless) head -c 100000 \"$ZV_FAKE_XML\"; exec sleep 60;;\n"
                      "      good) cat \"$ZV_FAKE_XML\";;\n"
                      "      exit2) cat \"$ZV_FAKE_XML\"; exit 2;;\n"
                      "      empty) ;;\n"
                      "      cut) head -c 100000 \"$ZV_FAKE_XML\";;\n"
                      "      silent) sleep 600 & echo $! > \"$0.sleeper\"; wait;;\n"
                      "      half) head -c 100000 \"$ZV_FAKE_XML\"; sleep 600 & echo $! > \"$0.sleeper\"; wait;;\n"
                      "      pipe) rm -f \"$out\"; mkfifo \"$out\"; cat \"$ZV_FAKE_XML\";;\n"
                      "      theirs) chmod 1777 \"${out%/*}\"; rm -f \"$out\"; cp \"$ZV_FAKE_XML\" \"$out\"\n"
                      "        chown 65534:65534 \"$out\"; cat \"$ZV_FAKE_XML\";;\n"
                      "    esac;;\n"
                      "  -listslots) after \"$ZV_FAKE_AFTER_SLOTS\"; plain \"$ZV_FAKE_SLOTS_MODE\" \"$ZV_FAKE_SLOTS\";;\n"
                      "  -listmedia) after \"$ZV_FAKE_AFTER_MEDIA\"; plain \"$ZV_FAKE_MEDIA_MODE\" \"$ZV_FAKE_MEDIA\";;\n"
                      "  -listinfo) plain \"$ZV_FAKE_MODE\" \"$ZV_FAKE_LISTINFO\";;\n"
                      "  -listdetails) cat \"$ZV_FAKE_LISTDETAILS\";;\n"
                      "esac\n"
                      "touch \"$0.done$1\"\n"
                      "exit 0\n");
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("ZV_FAKE_XML", ListXmlFixture("mame0251_subset.xml").toLocal8Bit());
        qputenv("ZV_FAKE_SLOTS", ListXmlFixture("mame0251_listslots.txt").toLocal8Bit());
        qputenv("ZV_FAKE_MEDIA", ListXmlFixture("mame0251_listmedia.txt").toLocal8Bit());
        qputenv("ZV_FAKE_LISTINFO", ListXmlFixture("mame069_listinfo.txt").toLocal8Bit());
        qputenv("ZV_FAKE_LISTDETAILS", ListXmlFixture("mame069_listdetails.txt").toLocal8Bit());
        for (const char *name : {"ZV_FAKE_AFTER_XML", "ZV_FAKE_AFTER_SLOTS", "ZV_FAKE_AFTER_MEDIA",
                                 "ZV_FAKE_SLOTS_MODE", "ZV_FAKE_MEDIA_MODE", "ZV_FAKE_VERSION", "ZV_FAKE_HELP_AFTER"})
            qunsetenv(name);
        registry.EmulatorFile[1] = exe;
        registry.EmulatorVersion[1] = QStringLiteral("MAME v0.251 (fake)");
        registry.MameBuild = QStringLiteral("0.251");
        registry.EmulatorDate[1] = FileDosDateTime(exe);   // read from this executable
        runner.ReportFailure = [this](const QString &, const QString &, const QString &) { ++startFailures; };
        for (const char *name : oldFiles)
            WriteFile(games + QLatin1String(name), QByteArray("old ") + name + "\r\n");
        context.Hooks.ShowMessage = [this](const ListCreationMessage &m) { messages += m; };
        context.Hooks.RefreshGamesList = [this](bool reload) { refreshes += reload ? "reload " : "refresh "; };
        context.Hooks.ScanGames = [this](int system) { scanned += system; };
    }
    ~CreationFixture() { ProgramFolder.clear(); }

    // A build older than the one whose slot and media lists come from its machine list: all
    // three outputs run.
    void RunAllThreeOutputs()
    {
        qputenv("ZV_FAKE_VERSION", "0.250");
        registry.EmulatorVersion[1] = QStringLiteral("MAME v0.250 (fake)");
        registry.MameBuild = QStringLiteral("0.250");
    }

    // A creation of MAME's list by another copy of the program on the same folder, meanwhile: true
    // when it made one; what it said goes into `told`, and `runs` gets what its emulator started.
    bool CreateInASecondCopy(QList<ListCreationMessage> &told, QByteArray &runs) const
    {
        ArcadeEmulatorRegistry other = registry;
        ProcessRunner otherRunner;
        GamesListCreationContext second{other, otherRunner, {}};
        second.Hooks.ShowMessage = [&told](const ListCreationMessage &m) { told += m; };
        QStringList lists;
        QFile::remove(exe + ".started-listxml");
        const bool created = CreateMAMEGamesList(second, 1, lists);
        runs = ReadFile(exe + ".started-listxml");
        return created;
    }

    bool OldFilesUntouched() const
    {
        for (const char *name : oldFiles)
            if (ReadFile(games + QLatin1String(name)) != QByteArray("old ") + name + "\r\n")
                return false;
        return true;
    }

    static constexpr const char *oldFiles[] = {"mame.zv", "mame.zvrom", "mame.zvstatus", "mame_ramsize.ini",
                                               "mame_listslots.txt"};
    QTemporaryDir dir;
    QString games, exe;
    ArcadeEmulatorRegistry registry;
    ProcessRunner runner;
    GamesListCreationContext context{registry, runner, {}};
    QList<ListCreationMessage> messages;
    QString refreshes;
    QList<int> scanned;
    int startFailures = 0;
};

}   // namespace

TEST(GamesListCreation, VersionRoutes)
{
    const struct {
        int version;
        bool listXml, slots, collision, slotsFromXml = false;
    } cases[] = {{-1, true, false, false},  {69, false, false, false}, {70, true, false, false},
                 {161, true, false, false}, {162, true, true, false},  {177, true, true, true},
                 {250, true, true, true},   {251, true, true, true, true}};
    for (const auto &c : cases) {
        const MameListRoute r = MameListRouteFor(c.version);
        EXPECT_EQ(r.ListXml, c.listXml) << c.version;
        EXPECT_EQ(r.SlotsAndMedia, c.slots) << c.version;
        EXPECT_EQ(r.SlotsAndMediaFromListXml, c.slotsFromXml) << c.version;
        EXPECT_EQ(r.CollisionCheck, c.collision) << c.version;
    }
}

TEST(GamesListCreation, OutputCheck)
{
    QTemporaryDir dir;
    const QByteArray xml = ReadFile(ListXmlFixture("mame0251_subset.xml"));
    const struct {
        const char *what;
        QByteArray text;
        ListOutputKind kind;
        ListOutputState expected;
    } cases[] = {
        {"complete -listxml", xml, ListOutputKind::Xml, ListOutputState::Good},
        {"trailing blank lines", xml + "\n\n", ListOutputKind::Xml, ListOutputState::Good},
        {"cut off", xml.left(xml.size() / 2), ListOutputKind::Xml, ListOutputState::Incomplete},
        {"cut after a machine", xml.left(xml.lastIndexOf("</machine>") + 11), ListOutputKind::Xml,
         ListOutputState::Incomplete},
        {"an error text", "Unknown system 'x'\n", ListOutputKind::Xml, ListOutputState::Incomplete},
        {"empty", "", ListOutputKind::Xml, ListOutputState::Empty},
        {"old root element", "<?xml version=\"1.0\"?>\n<game>\n</game>\n", ListOutputKind::Xml, ListOutputState::Good},
        {"complete -listinfo", ReadFile(ListXmlFixture("mame069_listinfo.txt")), ListOutputKind::ListInfo, ListOutputState::Good},
        {"cut -listinfo", "game (\n\tname x\n", ListOutputKind::ListInfo, ListOutputState::Incomplete},
        {"details", "x\n", ListOutputKind::Plain, ListOutputState::Good},
    };
    int i = 0;
    for (const auto &c : cases) {
        const QString file = dir.path() + QStringLiteral("/out%1").arg(i++);
        WriteFile(file, c.text);
        EXPECT_EQ(CheckListOutput(file, c.kind), c.expected) << c.what;
    }
    EXPECT_EQ(CheckListOutput(dir.path() + QStringLiteral("/missing"), ListOutputKind::Xml), ListOutputState::Missing);

    // What the program does not read is no output, and says why; a pipe is never waited on.
    const QString pipe = dir.path() + QStringLiteral("/pipe");
    ASSERT_TRUE(MakeNamedPipe(pipe));
    for (const FileOwner owner : {FileOwner::Program, FileOwner::Other}) {
        QString reason;
        EXPECT_EQ(CallBeside("the output's check", {pipe}, [&] { return CheckListOutput(pipe, ListOutputKind::Plain, owner, &reason); }),
                  ListOutputState::Unreadable);
        EXPECT_EQ(reason, "It is a named pipe, not a file, so the program does not open it.");
    }
    if (::geteuid() != 0)
        return;
    const QString shared = dir.path() + QStringLiteral("/shared/");
    WriteFile(shared + "theirs.xml", xml);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    ASSERT_EQ(::lchown(QFile::encodeName(shared + "theirs.xml").constData(), 65534, 65534), 0);
    QString reason;
    EXPECT_EQ(CheckListOutput(shared + "theirs.xml", ListOutputKind::Xml, FileOwner::Program, &reason), ListOutputState::Unreadable)
        << "another user's file where the program wrote its output";
    EXPECT_TRUE(reason.contains("another user's file")) << reason.toStdString();
    EXPECT_EQ(CheckListOutput(shared + "theirs.xml", ListOutputKind::Xml, FileOwner::Other), ListOutputState::Good)
        << "an emulator's own file is read where it is";
}

TEST(GamesListCreation, BadEmulatorRunsLeaveTheOldListAsItWas)
{
    const struct {
        const char *mode;
        const char *says;
    } cases[] = {{"exit2", "exit code 2"}, {"empty", "is empty"}, {"cut", "is incomplete"}};
    for (const auto &c : cases) {
        CreationFixture f;
        qputenv("ZV_FAKE_MODE", c.mode);
        EXPECT_FALSE(CreateArcadeGamesList(f.context, 1)) << c.mode;
        EXPECT_TRUE(f.OldFilesUntouched()) << c.mode;
        ASSERT_EQ(f.messages.size(), 1) << c.mode;
        EXPECT_EQ(f.messages[0].Caption, "Error: Create Games List [MAME]");
        EXPECT_TRUE(f.messages[0].FullText().contains(QLatin1String(c.says))) << f.messages[0].FullText().toStdString();
        EXPECT_FALSE(QFile::exists(f.games + "mame_listxml.xml")) << c.mode;
        EXPECT_TRUE(f.refreshes.isEmpty()) << "a failed run reloads nothing";
    }
}

// What the emulator's run leaves in the place of its output may be no file the program reads: a
// named pipe (which would hold a read for good), or, in a folder others may write to, another
// user's file. The creation fails at once with the reason, the old list stays, and the reason is
// told in that message only.
TEST(GamesListCreation, AnOutputThatIsNoFileOfTheProgramsFailsTheCreationWithItsReason)
{
    const struct {
        const char *mode;
        const char *says;
        bool needsRoot;
    } cases[] = {{"pipe", "could not be read: It is a named pipe", false},
                 {"theirs", "could not be read: It is another user's file in a folder that others may write to", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        CreationFixture f;
        qputenv("ZV_FAKE_MODE", c.mode);
        TakeUntoldRefusedLinkWrites();
        const QString output = f.games + ".creating_mame/mame_listxml.xml";
        // On the test's thread: the creation keeps this thread's events going while the emulator runs.
        EXPECT_FALSE(CallOnThisThread("the creation", {output}, [&f] { return CreateArcadeGamesList(f.context, 1); }));
        EXPECT_TRUE(f.OldFilesUntouched());
        ASSERT_EQ(f.messages.size(), 1);
        EXPECT_EQ(f.messages[0].Caption, "Error: Create Games List [MAME]");
        EXPECT_EQ(f.messages[0].Highlight, output);
        EXPECT_TRUE(f.messages[0].FullText().contains(QLatin1String(c.says))) << f.messages[0].FullText().toStdString();
        EXPECT_TRUE(f.refreshes.isEmpty());
        for (const RefusedLinkWrite &refusal : TakeUntoldRefusedLinkWrites())
            EXPECT_NE(refusal.File, output) << "told twice";
    }
}

// A MAME replaced since its version was read, or whose version was never read, is read again as
// its list is made: the list's header, the registry and emulators.ini name the executable that
// made the list, so that no stale or empty version outlives it (the start-up check looks again
// only when the date changes, and this date is the new one).
// The list's header names the version of the MAME that made it: the one it gives now, else the one
// stored for this very executable; a MAME that has not answered -help (yet) leaves no other text there
// (another file's version, an "Unknown", a text without its build), and nothing of it is stored.
TEST(GamesListCreation, TheListNamesTheVersionOfTheMameThatMadeIt)
{
    const struct {
        const char *name;
        bool sameDate;
        const char *stored;
        const char *build;
        bool readAgain;
    } cases[] = {
        {"read from this executable", true, "MAME v0.251 (fake)", "0.251", false},
        {"replaced since", false, "MAME v0.250 (old)", "0.250", true},
        {"never read", true, "", "", true},
        {"not found before", true, "Unknown", "", true},
        {"stored by an older copy without its build", true, "MAME (Dec 17 2026)", "", true},
    };
    for (const bool answers : {true, false}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (answers ? "" : ", -help not answered"));
            CreationFixture f;
            qputenv("ZV_FAKE_MODE", "good");
            std::optional<AskTimeLimitScope> limits;
            if (!answers) {
                qputenv("ZV_FAKE_HELP_AFTER", "-never");   // silent until the question is given up
                limits.emplace(1000, 2000);
            }
            const QString ini = GetEmulatorsIniFile();
            ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).absolutePath()));
            WriteFile(ini, "[MAME]\r\nemu_FileName=" + f.exe.toUtf8() + "\r\n");
            f.registry.EmulatorVersion[1] = QString::fromLatin1(c.stored);
            f.registry.MameBuild = QString::fromLatin1(c.build);
            if (!c.sameDate)
                f.registry.EmulatorDate[1] = 0x21210000;   // a day in 1996
            const qint32 storedDate = f.registry.EmulatorDate[1];
            const QString detected = answers ? DetectEmulatorVersion(1, f.exe).VersionText : QString();
            if (answers) {
                ASSERT_TRUE(detected.contains(QLatin1String("0.251"))) << detected.toStdString();
            }
            const QString header = !c.readAgain ? QString::fromLatin1(c.stored) : detected;
            const QString kept = answers ? header : QString::fromLatin1(c.stored);

            ASSERT_TRUE(CreateArcadeGamesList(f.context, 1));
            EXPECT_TRUE(ReadFile(f.games + "mame.zv").startsWith("[info_file]\r\ndescription=MAME Games List\r\nversion="
                                                                 + header.toUtf8() + "\r\n"))
                << ReadFile(f.games + "mame.zv").left(80).toStdString();
            EXPECT_EQ(f.registry.EmulatorVersion[1], kept);
            EXPECT_EQ(f.registry.EmulatorDate[1], answers ? FileDosDateTime(f.exe) : storedDate);
            const IniFile saved(ini);
            EXPECT_EQ(saved.ReadString(QStringLiteral("MAME"), QStringLiteral("emu_VersionInfo"), QStringLiteral("(none)")),
                      answers && c.readAgain ? header : QStringLiteral("(none)"));
            EXPECT_EQ(saved.ReadString(QStringLiteral("MAME"), QStringLiteral("emu_FileName"), QString()), f.exe);
            if (!answers) {
                EXPECT_TRUE(ChildProcessChecks::WaitFor([&f] { return EmulatorGaveNoAnswer(f.exe); }));
            }
        }
    }
}

TEST(GamesListCreation, GoodRunReplacesTheListAndReloads)
{
    CreationFixture f;
    qputenv("ZV_FAKE_MODE", "good");
    ASSERT_TRUE(CreateArcadeGamesList(f.context, 1)) << (f.messages.isEmpty() ? "" : f.messages[0].FullText().toStdString());
    EXPECT_TRUE(f.messages.isEmpty());
    EXPECT_EQ(f.startFailures, 0);
    EXPECT_EQ(ReadFile(f.exe + ".cwd").trimmed(), QFileInfo(f.exe).absolutePath().toLocal8Bit())
        << "the emulator runs in its own folder";
    EXPECT_TRUE(ReadFile(f.games + "mame.zv").startsWith("[info_file]\r\ndescription=MAME Games List\r\nversion=MAME v0.251 (fake)\r\n"));
    EXPECT_TRUE(ReadFile(f.games + "mame.zvstatus").contains("puckman=04200\r\n"));
    const QByteArray slots = ReadFile(f.games + "mame_listslots.txt");
    EXPECT_TRUE(slots.startsWith("SYSTEM           SLOT NAME        SLOT OPTIONS     SLOT DEVICE NAME\r\n"
                                 "---------------- ---------------- ---------------- ----------------------------\r\n"));
    EXPECT_FALSE(slots.contains(" (none)")) << "lines holding \" (none)\" are dropped";
    EXPECT_TRUE(ReadFile(f.games + "mame_listmedia.txt").contains("zx81             cassette"));
    EXPECT_TRUE(ReadFile(f.games + "mame_ramsize.ini").startsWith("[zx81]"));
    EXPECT_FALSE(QFile::exists(f.games + "mame_listxml.xml"));
    EXPECT_FALSE(QFileInfo::exists(f.games + ".creating_mame"));
    EXPECT_EQ(f.registry.MameBuild, "0.251");
    EXPECT_EQ(f.refreshes, "reload refresh ");
    EXPECT_EQ(f.scanned, QList<int>{1});
    EXPECT_EQ(f.context.CreatingGamesLists, 0);
    EXPECT_TRUE(ArcadeGamesListExists(1));
}

// The three outputs run side by side and may end in any order; the machine list is read as soon
// as it is complete, whether the others still run or not.
TEST(GamesListCreation, OutputsEndingInEveryOrderMakeTheSameList)
{
    QByteArray first;
    const char *orders[][3] = {{"-listxml", "-listslots", "-listmedia"}, {"-listxml", "-listmedia", "-listslots"},
                               {"-listslots", "-listxml", "-listmedia"}, {"-listslots", "-listmedia", "-listxml"},
                               {"-listmedia", "-listxml", "-listslots"}, {"-listmedia", "-listslots", "-listxml"}};
    for (const auto &order : orders) {
        CreationFixture f;
        f.RunAllThreeOutputs();
        qputenv("ZV_FAKE_MODE", "good");
        const char *variable[] = {"ZV_FAKE_AFTER_XML", "ZV_FAKE_AFTER_SLOTS", "ZV_FAKE_AFTER_MEDIA"};
        const QByteArray switches[] = {"-listxml", "-listslots", "-listmedia"};
        for (int i = 0; i < 3; ++i) {
            QByteArray before;
            for (const char *o : order) {
                if (switches[i] == o)
                    break;
                before += QByteArray(o) + ' ';
            }
            qputenv(variable[i], before.trimmed());
        }
        const QString what = QStringLiteral("%1 %2 %3").arg(order[0], order[1], order[2]);
        ASSERT_TRUE(CreateArcadeGamesList(f.context, 1)) << what.toStdString();
        EXPECT_TRUE(f.messages.isEmpty()) << what.toStdString();
        QStringList steps;
        for (const auto &step : f.context.StepTimes)
            steps += step.first;
        // Two runs that end together may be noticed in either order; what matters is that every
        // run is timed once and the machine list is read after its own run.
        QStringList expected{QStringLiteral("mame -listxml"), QStringLiteral("read -listxml"),
                             QStringLiteral("mame -listslots"), QStringLiteral("mame -listmedia")};
        QStringList sorted = steps;
        sorted.sort();
        expected.sort();
        EXPECT_EQ(sorted, expected) << what.toStdString();
        const qsizetype run = steps.indexOf(QStringLiteral("mame -listxml"));
        EXPECT_GT(steps.indexOf(QStringLiteral("read -listxml")), run) << what.toStdString();
        const QByteArray list = ReadFile(f.games + "mame.zv") + ReadFile(f.games + "mame.zvrom")
                                + ReadFile(f.games + "mame_listslots.txt") + ReadFile(f.games + "mame_listmedia.txt");
        if (first.isEmpty())
            first = list;
        EXPECT_EQ(list, first) << what.toStdString();
        EXPECT_TRUE(ReadFile(f.games + "mame_listmedia.txt").contains("zx81             cassette"));
        EXPECT_EQ(QDir(f.games).entryList(QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot).filter(
                      QStringLiteral("creating")),
                  QStringList());
        EXPECT_EQ(f.refreshes, "reload refresh ");
    }
}

// From 0.251 on the slot and media lists are made from the machine list instead of two more
// emulator runs; older builds run them. Either way the kept files are the same, and equal to what
// MAME 0.251 itself prints for the machines of the fixture.
TEST(GamesListCreation, SlotAndMediaListsFromTheMachineListMatchTheEmulatorsOwn)
{
    const QByteArray expectedSlots = KeptSlotsOrMediaLines(ReadFile(ListXmlFixture("mame0251_subset_listslots.txt")));
    const QByteArray expectedMedia = KeptSlotsOrMediaLines(ReadFile(ListXmlFixture("mame0251_subset_listmedia.txt")));
    ASSERT_TRUE(expectedSlots.contains("neogeo           edge             joy              SNK Neo Geo Arcade Joystick\r\n"));
    const struct {
        bool older;
        bool runsSlotsAndMedia;
    } cases[] = {{false, false}, {true, true}};
    for (const auto &c : cases) {
        CreationFixture f;
        if (c.older)
            f.RunAllThreeOutputs();
        qputenv("ZV_FAKE_MODE", "good");
        qputenv("ZV_FAKE_SLOTS", ListXmlFixture("mame0251_subset_listslots.txt").toLocal8Bit());
        qputenv("ZV_FAKE_MEDIA", ListXmlFixture("mame0251_subset_listmedia.txt").toLocal8Bit());
        const std::string what = c.older ? "0.250" : "0.251";
        ASSERT_TRUE(CreateArcadeGamesList(f.context, 1)) << what;
        EXPECT_EQ(QFile::exists(f.exe + ".done-listslots"), c.runsSlotsAndMedia) << what;
        EXPECT_EQ(QFile::exists(f.exe + ".done-listmedia"), c.runsSlotsAndMedia) << what;
        EXPECT_EQ(ReadFile(f.games + "mame_listslots.txt"), expectedSlots) << what;
        EXPECT_EQ(ReadFile(f.games + "mame_listmedia.txt"), expectedMedia) << what;

        // Missing lists made on their own (for the Machines panel) come the same way: from 0.251
        // on, one machine-list run gives both, so asking for the media list then runs nothing.
        for (const char *name : {"mame_listslots.txt", "mame_listmedia.txt"})
            QFile::remove(f.games + name);
        for (const char *done : {".done-listxml", ".done-listslots", ".done-listmedia"})
            QFile::remove(f.exe + done);
        EXPECT_TRUE(CreateSlotsAndMediaLists(f.context, 1, 1, true)) << what;
        EXPECT_EQ(CreateSlotsAndMediaLists(f.context, 1, 0, true), c.runsSlotsAndMedia) << what;
        EXPECT_EQ(QFile::exists(f.exe + ".done-listxml"), !c.runsSlotsAndMedia) << what;
        EXPECT_EQ(QFile::exists(f.exe + ".done-listslots"), c.runsSlotsAndMedia) << what;
        EXPECT_EQ(QFile::exists(f.exe + ".done-listmedia"), c.runsSlotsAndMedia) << what;
        EXPECT_EQ(ReadFile(f.games + "mame_listslots.txt"), expectedSlots) << what;
        EXPECT_EQ(ReadFile(f.games + "mame_listmedia.txt"), expectedMedia) << what;
        EXPECT_EQ(QDir(f.games).entryList(QStringList{"*.new"}, QDir::Files | QDir::Hidden), QStringList()) << what;
    }
}

// The machine list's run starts beside the version check (here the version is answered only once
// that run has begun; nothing after half a minute without it): the status window shows the same steps as when
// the version came first. A build too old for -listxml has that run ended and its output removed
// before -listinfo and -listdetails make the list.
TEST(GamesListCreation, MachineListRunsBesideTheVersionCheckAndOldBuildsEndIt)
{
    const struct {
        const char *version;
        const char *mode;
        QStringList steps;
        const char *firstGame;
    } cases[] = {
        {"0.251", "good", {"Extracting emulator version.", "Creating \"mame_listxml.xml\" file."}, "puckman="},
        {"0.069", "endless",
         {"Extracting emulator version.", "Creating \"mame_listinfo.txt\" file.",
          "Creating \"mame_listdetails.txt\" file."},
         "kof98="},
    };
    for (const auto &c : cases) {
        CreationFixture f;
        qputenv("ZV_FAKE_VERSION", c.version);
        qputenv("ZV_FAKE_MODE", c.mode);
        qputenv("ZV_FAKE_HELP_AFTER", "-listxml");
        QStringList steps;
        f.context.Hooks.StatusMessage = [&](const QString &text) {
            if (text.startsWith(QLatin1String("Extracting")) || text.startsWith(QLatin1String("Creating")))
                steps += text;
        };
        ASSERT_TRUE(CreateArcadeGamesList(f.context, 1))
            << c.version << ": " << (f.messages.isEmpty() ? "" : f.messages[0].FullText().toStdString());
        EXPECT_TRUE(f.messages.isEmpty()) << c.version;
        EXPECT_EQ(f.registry.MameBuild, c.version) << "the version was read while -listxml ran";
        EXPECT_EQ(steps, c.steps) << c.version;
        EXPECT_TRUE(ReadFile(f.games + "mame.zvstatus").contains(c.firstGame)) << c.version;

        const pid_t listXml = ReadFile(f.exe + ".started-listxml").trimmed().toInt();
        ASSERT_GT(listXml, 0) << c.version;
        EXPECT_NE(::kill(listXml, 0), 0) << c.version << ": the machine list's run is over";
        EXPECT_EQ(QFile::exists(f.exe + ".done-listxml"), QByteArray(c.mode) == "good") << c.version;
        EXPECT_EQ(QDir(f.games).entryList(QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot)
                      .filter(QRegularExpression("listxml|listinfo|listdetails|creating")),
                  QStringList())
            << c.version;
    }

    // The head start is taken quietly: a program that cannot be started is reported once, where
    // the run would have started without it.
    CreationFixture f;
    QFile::setPermissions(f.exe, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(CreateArcadeGamesList(f.context, 1));
    EXPECT_EQ(f.startFailures, 1);
    EXPECT_TRUE(f.OldFilesUntouched());
    EXPECT_FALSE(QFileInfo::exists(f.games + ".creating_mame"));
}

// A run killed at any point leaves nothing the next start does not remove: the emulator writes
// its outputs inside the staging folder, and the start removes that folder and the outputs older
// versions left beside the list. The status file swapped in keeps the last scan's verdicts of the
// games the old list shared with the new one, so no point of the swap loses them.
TEST(GamesListCreation, OutputsStayInStagingAndTheLastScanSurvivesTheSwap)
{
    CreationFixture f;
    qputenv("ZV_FAKE_MODE", "good");
    // puckman was scanned available (its "available" icon), galaga's icon kind changed since, and
    // nothing is known of a game the new list no longer has.
    WriteFile(f.games + "mame.zvstatus", "puckman=00011\r\ngalaga=01000\r\ngone=00000\r\n");
    ASSERT_TRUE(CreateArcadeGamesList(f.context, 1));
    EXPECT_TRUE(ReadFile(f.exe + ".stdout-listxml").startsWith((f.games + ".creating_mame/").toLocal8Bit()))
        << ReadFile(f.exe + ".stdout-listxml").toStdString();
    const QByteArray status = ReadFile(f.games + "mame.zvstatus");
    EXPECT_TRUE(status.contains("\r\npuckman=00010\r\n")) << "verdict carried, the new merged flag kept";
    EXPECT_TRUE(status.contains("\r\ngalaga=04200\r\n"));
    EXPECT_FALSE(status.contains("gone="));

    WriteFile(f.games + "mame_listxml.xml", "<mame>");
    WriteFile(f.games + "hbmame_listinfo.txt", "game (");
    WriteFile(f.games + ".creating_mame/mame.zv", "half");
    EXPECT_EQ(RemoveStaleStagingFolders().Handled, 3);
    EXPECT_EQ(QDir(f.games).entryList(QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot)
                  .filter(QRegularExpression("listxml|listinfo|creating")),
              QStringList());
}

// The swap is all or nothing. A file that cannot be replaced puts back every file already moved:
// the old list stays whole (and says so) while the new one waits in the staging folder, and the
// next start puts it in place once the obstacle is gone: the list's files never stay a mix of
// the new and the old.
TEST(GamesListCreation, ASwapThatFailsPutsTheOldListBackAndTheNextStartFinishesIt)
{
    {
        CreationFixture f;
        qputenv("ZV_FAKE_MODE", "good");
        // The old status file cannot be replaced; the files before it in the swap's order can.
        QFile::remove(f.games + "mame.zvstatus");
        WriteFile(f.games + "mame.zvstatus/in the way", "x");
        EXPECT_FALSE(CreateArcadeGamesList(f.context, 1));
        for (const char *name : CreationFixture::oldFiles) {
            if (QByteArrayView(name) != "mame.zvstatus") {
                EXPECT_EQ(ReadFile(f.games + name), QByteArray("old ") + name + "\r\n") << name << ": put back";
            }
        }
        EXPECT_EQ(QDir(f.games).entryList(QDir::Files), QStringList({"mame.zv", "mame.zvrom", "mame_listslots.txt", "mame_ramsize.ini"}))
            << "the new list's files without an old twin went back too";
        ASSERT_EQ(f.messages.size(), 1);
        const QString text = f.messages[0].FullText();
        EXPECT_TRUE(text.contains("mame.zvstatus could not be replaced: the games list stays as it was.")) << text.toStdString();
        EXPECT_TRUE(f.refreshes.isEmpty());

        // The next start, with the obstacle gone.
        QDir(f.games + "mame.zvstatus").removeRecursively();
        RemoveStaleStagingFolders();
        EXPECT_TRUE(ArcadeGamesListExists(1));
        EXPECT_TRUE(ReadFile(f.games + "mame.zvstatus").contains("puckman=")) << "the new status file";
        for (const char *name : CreationFixture::oldFiles)
            EXPECT_FALSE(ReadFile(f.games + name).startsWith("old ")) << name << ": replaced, or gone when the new list has none";
        EXPECT_EQ(QDir(f.games).entryList({".creating*"}, QDir::AllEntries | QDir::Hidden), QStringList());
    }

    // A start that still cannot finish it undoes what a killed run had already moved: here the
    // run was killed after the games list, its ROM list and a file of its own were in place.
    CreationFixture g;
    qputenv("ZV_FAKE_MODE", "good");
    QFile::remove(g.games + "mame.zvstatus");
    WriteFile(g.games + "mame.zvstatus/in the way", "x");
    EXPECT_FALSE(CreateArcadeGamesList(g.context, 1));
    const QString staging = g.games + ".creating_mame/";
    QDir().mkpath(staging + ".replaced");
    QDir().mkpath(staging + ".added");
    for (const char *name : {"mame.zv", "mame.zvrom"}) {
        ASSERT_TRUE(QFile::rename(g.games + name, staging + ".replaced/" + name));
        ASSERT_TRUE(QFile::rename(staging + name, g.games + name));
    }
    ASSERT_TRUE(QFile::rename(staging + "mame_biossets.ini", g.games + "mame_biossets.ini"));
    WriteFile(staging + ".added/mame_biossets.ini", "");
    RemoveStaleStagingFolders();
    for (const char *name : {"mame.zv", "mame.zvrom", "mame_ramsize.ini", "mame_listslots.txt"})
        EXPECT_EQ(ReadFile(g.games + name), QByteArray("old ") + name + "\r\n") << name << ": put back at the start";
    EXPECT_FALSE(QFile::exists(g.games + "mame_biossets.ini"));
    EXPECT_TRUE(QFile::exists(staging + ".swap")) << "the new list still waits for a later start";
}

// The "neogeo" and "stv" multi-cartridge lists are made into the staging folder with the rest of
// the new list, so they come and go with it: a swap that fails leaves the old ones with the old
// list, and the start that puts the new list in place brings the new ones (MAME's hash folder
// here has no "stv" list, so the new list has none and the old one goes).
TEST(GamesListCreation, TheMultiCartridgeListsComeWithTheNewList)
{
    for (const bool blocked : {false, true}) {
        CreationFixture f;
        qputenv("ZV_FAKE_MODE", "good");
        QStringList folders;
        f.context.Hooks.CreateMultiCartridgeList = [&folders](int system, const QString &list, const QString &folder) {
            SoftwareListRun run;
            run.System = system;
            run.HashFolder = QStringLiteral(ZV_TEST_DATA_DIR "/softlists/hash/");
            CreateMultiCartridgeList(run, list, folder);
            folders += folder;
        };
        const QString neogeo = f.games + "mame_multicart_neogeo.ini", stv = f.games + "mame_multicart_stv.ini";
        WriteFile(neogeo, "old neogeo\r\n");
        WriteFile(stv, "old stv\r\n");
        if (blocked) {
            QFile::remove(f.games + "mame.zvstatus");
            WriteFile(f.games + "mame.zvstatus/in the way", "x");
        }
        EXPECT_EQ(CreateArcadeGamesList(f.context, 1), !blocked);
        EXPECT_EQ(folders, QStringList({f.games + ".creating_mame/", f.games + ".creating_mame/"}));
        if (blocked) {
            EXPECT_EQ(ReadFile(neogeo), "old neogeo\r\n");
            EXPECT_EQ(ReadFile(stv), "old stv\r\n");
            QDir(f.games + "mame.zvstatus").removeRecursively();
            EXPECT_TRUE(RemoveStaleStagingFolders().Messages.isEmpty());
        }
        EXPECT_EQ(ReadFile(neogeo), "kof97\r\nmslug\r\n") << blocked;
        EXPECT_FALSE(QFile::exists(stv)) << blocked;
        EXPECT_TRUE(ArcadeGamesListExists(1)) << blocked;
    }
}

// Creating the list again after a swap that could not finish starts from a whole list: the list
// still waiting is dropped for the new one (the old list being whole), and a folder left a mix,
// with files that could not be put back, is said so and not made worse by another swap.
TEST(GamesListCreation, ACreationAfterAnUnfinishedSwapStartsFromAWholeList)
{
    CreationFixture f;
    qputenv("ZV_FAKE_MODE", "good");
    WriteFile(f.games + "mame.miss", "old mame.miss\r\n");   // the last scan's: the new list has none
    QFile::remove(f.games + "mame.zvstatus");
    WriteFile(f.games + "mame.zvstatus/in the way", "x");
    EXPECT_FALSE(CreateArcadeGamesList(f.context, 1));
    EXPECT_FALSE(CreateArcadeGamesList(f.context, 1));
    ASSERT_EQ(f.messages.size(), 2);
    EXPECT_TRUE(f.messages[1].FullText().contains("mame.zvstatus could not be replaced: the games list stays as it was."));
    for (const char *name : {"mame.zv", "mame.zvrom", "mame_ramsize.ini", "mame_listslots.txt", "mame.miss"})
        EXPECT_EQ(ReadFile(f.games + name), QByteArray("old ") + name + "\r\n") << name;

    // A later try, killed with an old file moved aside, finds it unable to return.
    const QString staging = f.games + ".creating_mame/";
    ASSERT_EQ(SwapInStagedList(staging, f.games, 1, 1).Outcome, ListSwapOutcome::Stopped);
    const QStringList aside = QDir(staging + ".replaced").entryList(QDir::Files);
    ASSERT_EQ(aside, QStringList{"mame.miss"});
    WriteFile(f.games + aside[0] + "/in the way", "x");
    QFile::remove(f.exe + ".started-listxml");
    EXPECT_FALSE(CreateArcadeGamesList(f.context, 1));
    ASSERT_EQ(f.messages.size(), 3);
    EXPECT_TRUE(f.messages[2].FullText().contains("these files could not be put back: " + f.games + aside[0]))
        << f.messages[2].FullText().toStdString();
    EXPECT_FALSE(QFile::exists(f.exe + ".started-listxml")) << "the emulator is not run";

    QDir(f.games + aside[0]).removeRecursively();
    QDir(f.games + "mame.zvstatus").removeRecursively();
    ASSERT_TRUE(CreateArcadeGamesList(f.context, 1)) << f.messages.last().FullText().toStdString();
    EXPECT_TRUE(ArcadeGamesListExists(1));
    for (const QString &name : QDir(f.games).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(ReadFile(f.games + name).startsWith("old ")) << name.toStdString();
    EXPECT_EQ(QDir(f.games).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter("creating"), QStringList());
}

// The files of the old list that the new one has no counterpart for go with the swap, however
// many the note names: none stays beside the new list.
TEST(GamesListCreation, TheSwapRemovesTheOldFilesTheNewListLacks)
{
    // Before 0.162 the new list has no slot or media lists: the note names more files.
    for (const char *version : {"0.150", "0.251"}) {
        CreationFixture f;
        qputenv("ZV_FAKE_MODE", "good");
        qputenv("ZV_FAKE_VERSION", version);
        f.registry.EmulatorVersion[1] = QStringLiteral("MAME v%1 (fake)").arg(QLatin1String(version));
        for (const char *name : {"mame_listmedia.txt", "mame_machine_media.txt", "mame_biossets.ini", "mame.miss",
                                 "mame.zvsamples", "mame_memcard_support.ini", "mame_devicesets.ini"})
            WriteFile(f.games + name, QByteArray("old ") + name + "\r\n");
        ASSERT_TRUE(CreateArcadeGamesList(f.context, 1)) << version;
        for (const QString &name : QDir(f.games).entryList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(ReadFile(f.games + name).startsWith("old ")) << version << ": " << name.toStdString();
        EXPECT_EQ(QDir(f.games).entryList({".creating*"}, QDir::AllEntries | QDir::Hidden), QStringList()) << version;
    }
}

// Any of the three outputs failing, early or late, stops the others and leaves the old list whole.
TEST(GamesListCreation, AnyFailedOutputKeepsTheOldListWhole)
{
    const struct {
        const char *variable, *mode;     // the failing output and how it fails
        const char *afterXml, *afterSlots, *afterMedia;
        const char *says, *names;
    } cases[] = {
        {"ZV_FAKE_SLOTS_MODE", "exit3", "", "-listxml", "", "exit code 3", "mame_listslots.txt"},
        {"ZV_FAKE_SLOTS_MODE", "exit3", "-listslots", "", "", "exit code 3", "mame_listslots.txt"},
        {"ZV_FAKE_MEDIA_MODE", "empty", "", "", "-listxml", "is empty", "mame_listmedia.txt"},
        {"ZV_FAKE_MEDIA_MODE", "crash", "-listmedia", "", "", "ended abnormally", "mame_listmedia.txt"},
        {"ZV_FAKE_MODE", "cut", "-listslots -listmedia", "", "", "is incomplete", "mame_listxml.xml"},
        {"ZV_FAKE_MODE", "exit2", "", "-listxml", "-listxml", "exit code 2", "mame_listxml.xml"},
    };
    for (const auto &c : cases) {
        CreationFixture f;
        f.RunAllThreeOutputs();
        qputenv("ZV_FAKE_MODE", "good");
        qputenv(c.variable, c.mode);
        qputenv("ZV_FAKE_AFTER_XML", c.afterXml);
        qputenv("ZV_FAKE_AFTER_SLOTS", c.afterSlots);
        qputenv("ZV_FAKE_AFTER_MEDIA", c.afterMedia);
        const std::string what = std::string(c.variable) + "=" + c.mode + " after xml: " + c.afterXml;
        EXPECT_FALSE(CreateArcadeGamesList(f.context, 1)) << what;
        EXPECT_TRUE(f.OldFilesUntouched()) << what;
        ASSERT_EQ(f.messages.size(), 1) << what;
        const QString text = f.messages[0].FullText();
        EXPECT_TRUE(text.contains(QLatin1String(c.says)) && text.contains(QLatin1String(c.names))) << text.toStdString();
        EXPECT_EQ(QDir(f.games).entryList(QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot),
                  QStringList({"mame.zv", "mame.zvrom", "mame.zvstatus", "mame_listslots.txt", "mame_ramsize.ini"}))
            << what << ": no output or half-made list is left behind";
        EXPECT_TRUE(f.refreshes.isEmpty()) << what;
        EXPECT_FALSE(IsBusy());
    }
}

// An emulator's list output that writes nothing for the idle limit (a launcher that never answers,
// one that wrote half its machine list and stopped, a slot list that never comes, an old build's
// -listinfo) is ended with every process of its run, without waiting for the others: one message
// names the emulator, the list and the time, and the old list stays whole with nothing beside it.
TEST(GamesListCreation, AnOutputThatStopsComingIsEndedWithItsRunAndTheOldListKept)
{
    using namespace ChildProcessChecks;
    const struct {
        const char *variable, *mode, *version, *listSwitch, *file;
    } cases[] = {
        {"ZV_FAKE_MODE", "silent", "0.251", "-listxml", "mame_listxml.xml"},
        {"ZV_FAKE_MODE", "half", "0.251", "-listxml", "mame_listxml.xml"},
        {"ZV_FAKE_SLOTS_MODE", "silent", "0.250", "-listslots", "mame_listslots.txt"},
        {"ZV_FAKE_MODE", "silent", "0.069", "-listinfo", "mame_listinfo.txt"},
    };
    SetListOutputIdleLimit(2000);
    const auto usualLimit = qScopeGuard([] { SetListOutputIdleLimit(0); });
    for (const auto &c : cases) {
        const std::string what = std::string(c.listSwitch) + " " + c.mode;
        CreationFixture f;
        qputenv("ZV_FAKE_VERSION", c.version);
        qputenv("ZV_FAKE_MODE", "good");
        qputenv(c.variable, c.mode);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(CreateArcadeGamesList(f.context, 1)) << what;
        EXPECT_GE(clock.elapsed(), 2000) << what;
        ASSERT_EQ(f.messages.size(), 1) << what;
        EXPECT_EQ(f.messages[0].Caption, "Error: Create Games List [MAME]");
        EXPECT_EQ(f.messages[0].Heading, "No list from the emulator.");
        EXPECT_EQ(f.messages[0].Highlight, f.exe);
        EXPECT_EQ(f.messages[0].FullText(), "    MAME (" + f.exe + ") wrote nothing to \"" + c.file + "\" (its " + c.listSwitch
                                                + " output) for 2 seconds and was ended: it gave no list. The games list "
                                                  "stays as it was.");
        EXPECT_TRUE(f.OldFilesUntouched()) << what;
        EXPECT_EQ(QDir(f.games).entryList(QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot),
                  QStringList({"mame.zv", "mame.zvrom", "mame.zvstatus", "mame_listslots.txt", "mame_ramsize.ini"}))
            << what << ": no output or half-made list is left behind";
        const qint64 sleeper = PidIn(f.exe + ".sleeper");
        ASSERT_GT(sleeper, 0) << what;
        EXPECT_TRUE(WaitFor([sleeper] { return !Alive(sleeper); }, 5000)) << what << ": what the emulator started ended too";
        EXPECT_EQ(RunningChildProcessCount(), 0) << what;
        EXPECT_TRUE(f.refreshes.isEmpty()) << what;
        EXPECT_FALSE(IsBusy());
    }

    // The slot list made on its own, for the machines panel, ends the same way and keeps its old file.
    CreationFixture f;
    f.registry.MameBuild = QStringLiteral("0.250");
    qputenv("ZV_FAKE_SLOTS_MODE", "silent");
    EXPECT_FALSE(CreateSlotsAndMediaLists(f.context, 1, 1, false));
    ASSERT_EQ(f.messages.size(), 1);
    EXPECT_EQ(f.messages[0].Caption, "MAME Machine Slots and Media");
    EXPECT_EQ(f.messages[0].FullText(), "    MAME (" + f.exe + ") wrote nothing to \"mame_listslots.txt\" (its -listslots "
                                                                 "output) for 2 seconds and was ended: it gave no list. No "
                                                                 "\"mame_listslots.txt\" was made.");
    EXPECT_TRUE(f.OldFilesUntouched());
    const qint64 sleeper = PidIn(f.exe + ".sleeper");
    EXPECT_TRUE(sleeper > 0 && WaitFor([sleeper] { return !Alive(sleeper); }, 5000));
    EXPECT_EQ(RunningChildProcessCount(), 0);
}

// Closing the program while a list is made (the window's close, held while the work runs) ends
// the emulator's runs whole at once, long before any idle limit, shows nothing, keeps the old list
// whole and lets the close go ahead: while the machine list is still written, and after every
// output ended well but before the new list was put in place.
TEST(GamesListCreation, ACloseDuringACreationEndsItsRunsAndKeepsTheOldList)
{
    using namespace ChildProcessChecks;
    const struct {
        const char *what, *mode, *version;
        bool type;             // the status window's type line, else its message line
        const char *text;      // the close is asked for when the status window shows this
        bool waits;            // from the event loop a little later, else at once
    } cases[] = {
        {"the machine list half written", "half", "0.251", true, "Create Games List: MAME v0.251 (fake)", true},
        {"the slot list still awaited", "good", "0.250", false, "MAME -listxml done in", false},
        {"every output ended well", "good", "0.251", false, "MAME -listxml done in", false},
    };
    for (const auto &c : cases) {
        CreationFixture f;
        qputenv("ZV_FAKE_VERSION", c.version);
        qputenv("ZV_FAKE_MODE", c.mode);
        if (QByteArray(c.version) == "0.250") {
            qputenv("ZV_FAKE_SLOTS_MODE", "silent");
            qputenv("ZV_FAKE_AFTER_XML", "");
        }
        int closes = 0;
        bool asked = false;
        const auto askClose = [&closes] { EXPECT_TRUE(DeferCloseWhileBusy([&closes] { ++closes; })); };
        (c.type ? f.context.Hooks.StatusType : f.context.Hooks.StatusMessage) = [&](const QString &text) {
            if (asked || !text.startsWith(QLatin1String(c.text)))
                return;
            asked = true;
            if (c.waits)
                QTimer::singleShot(300, askClose);
            else
                askClose();
        };
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(CreateArcadeGamesList(f.context, 1)) << c.what;
        EXPECT_TRUE(asked) << c.what;
        EXPECT_LT(clock.elapsed(), 30000) << c.what << ": ended by the close, not by the idle limit";
        EXPECT_TRUE(f.messages.isEmpty()) << c.what << ": " << f.messages.value(0).FullText().toStdString();
        EXPECT_TRUE(f.OldFilesUntouched()) << c.what;
        EXPECT_EQ(QDir(f.games).entryList(QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot),
                  QStringList({"mame.zv", "mame.zvrom", "mame.zvstatus", "mame_listslots.txt", "mame_ramsize.ini"}))
            << c.what;
        if (const qint64 sleeper = PidIn(f.exe + ".sleeper")) {
            EXPECT_TRUE(WaitFor([sleeper] { return !Alive(sleeper); }, 5000)) << c.what << ": nothing of the runs is left";
        }
        EXPECT_EQ(RunningChildProcessCount(), 0) << c.what;
        EXPECT_TRUE(f.refreshes.isEmpty() && f.scanned.isEmpty()) << c.what << ": nothing is read or scanned";
        QCoreApplication::processEvents();
        EXPECT_EQ(closes, 1) << c.what << ": the close runs once the creation has ended";
        EXPECT_FALSE(IsCloseDeferred());
    }
}

// The software lists need only the hash files and the machine list's list names: in Update and
// Overwrite Mode they are made on a worker while the slot and media lists are still being written
// (here those two wait for the software lists' end), into the staging folder with the rest of the
// new list, and creation ends only after them, also when an output fails.
TEST(GamesListCreation, SoftwareListsOverlapTheSlotAndMediaLists)
{
    const struct {
        int mode;
        const char *slotsMode;
        bool created;
    } cases[] = {{1, "good", true}, {1, "exit3", false}, {2, "good", true}};
    for (const auto &c : cases) {
        CreationFixture f;
        f.RunAllThreeOutputs();
        const std::string what = "mode " + std::to_string(c.mode) + " slots " + c.slotsMode;
        qputenv("ZV_FAKE_MODE", "good");
        qputenv("ZV_FAKE_SLOTS_MODE", c.slotsMode);
        qputenv("ZV_FAKE_AFTER_SLOTS", "softlists");
        qputenv("ZV_FAKE_AFTER_MEDIA", "softlists");
        QStringList log;
        QStringList names;
        bool onWorker = false, outputsRunning = false, newListInPlace = true;
        std::atomic<bool> worked = false;
        f.context.Hooks.SoftwareListCreationMode = [&] { return c.mode; };
        WriteFile(f.games + "mame.zvsoftlistreq", "old");
        QString staging;
        f.context.Hooks.CreateSoftwareListGames = [&](int system, const QStringList &lists, int mode,
                                                      std::shared_ptr<SoftwareListPreparation>, const QString &stagingFolder) {
            EXPECT_EQ(system, 1);
            EXPECT_EQ(mode, c.mode);
            names = lists;
            staging = stagingFolder;
            log += QStringLiteral("start");
            SoftwareListGamesJob job;
            job.Work = [&] {
                WriteFile(staging + "mame.zvsoftlistreq", "new");
                onWorker = QThread::currentThread() != QCoreApplication::instance()->thread();
                outputsRunning = !QFile::exists(f.exe + ".done-listslots") && !QFile::exists(f.exe + ".done-listmedia");
                newListInPlace = ReadFile(f.games + "mame.zv").startsWith("[info_file]");
                QThread::msleep(200);   // creation waits for the software lists' end
                WriteFile(f.exe + ".donesoftlists", "");
                worked = true;
            };
            job.Finish = [&] { log += worked ? QStringLiteral("finish") : QStringLiteral("finish before the work ended"); };
            return job;
        };
        f.context.Hooks.ScanSoftwareListGames = [&](int, const QStringList &) { log += QStringLiteral("scan"); };
        EXPECT_EQ(CreateArcadeGamesList(f.context, 1), c.created) << what;
        EXPECT_EQ(log, c.created ? QStringList({"start", "finish", "scan"}) : QStringList({"start", "finish"})) << what;
        EXPECT_EQ(names.join(u' '), "vectrex zx81_cass") << what;
        EXPECT_TRUE(onWorker) << what;
        EXPECT_TRUE(outputsRunning) << what;
        EXPECT_FALSE(newListInPlace) << what;
        // Made beside the outputs, the lists' requirements come with the new list, never before it.
        EXPECT_EQ(staging, f.games + ".creating_mame/") << what;
        EXPECT_EQ(ReadFile(f.games + "mame.zvsoftlistreq"), c.created ? "new" : "old") << what;
        if (c.created) {
            EXPECT_TRUE(f.messages.isEmpty()) << what;
            EXPECT_TRUE(ArcadeGamesListExists(1)) << what;
        } else {
            EXPECT_TRUE(f.OldFilesUntouched()) << what;
            ASSERT_EQ(f.messages.size(), 1) << what;
            EXPECT_TRUE(f.messages[0].FullText().contains(QLatin1String("exit code 3"))) << what;
        }
        EXPECT_FALSE(IsBusy());
    }
}

namespace {

// The games the next start shows.
int ListedGames()
{
    GamesListData list;
    return LoadGamesList(list, {}).ListedGames;
}

// The machine list without one of its games: a list that differs from the fixture's.
QString MachineListWithout(const QString &folder, const QByteArray &machine)
{
    QByteArray xml = ReadFile(ListXmlFixture("mame0251_subset.xml"));
    const qsizetype from = xml.indexOf("\t<machine name=\"" + machine + "\"");
    const qsizetype to = xml.indexOf("</machine>", from);
    EXPECT_TRUE(from >= 0 && to > from) << machine.toStdString();
    xml.remove(from, to + qsizetype(qstrlen("</machine>\n")) - from);
    const QString file = folder + QStringLiteral("/smaller.xml");
    WriteFile(file, xml);
    return file;
}

// The software lists of the test's hash folder, made by the real creation run into the folder
// the list creation hands over.
void MakeSoftwareListsFromTestHashFiles(GamesListCreationContext &context)
{
    context.Hooks.CreateSoftwareListGames = [](int system, const QStringList &, int mode, std::shared_ptr<SoftwareListPreparation>,
                                               const QString &staging) {
        auto run = std::make_shared<SoftwareListRun>();
        run->System = system;
        run->HashFolder = QStringLiteral(ZV_TEST_DATA_DIR "/softlists/hash/");
        run->StagingFolder = staging;
        SoftwareListGamesJob job;
        job.Work = [run, mode] { RunSoftwareListCreation(*run, mode, {QStringLiteral("a2600_cass"), QStringLiteral("c64_cass")}, nullptr); };
        job.DroppedLists = std::shared_ptr<const QStringList>(run, &run->Dropped);
        return job;
    };
}

}   // namespace

// Every file and folder under `from`, hidden ones included, in `to` too: the files as second
// names of the same files, which a swap only renames and removes.
void LinkEverything(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()), 0) << path.toStdString();
    }
}

// A list made with software lists is created again with them turned off, from a machine list
// with one game fewer. Wherever the swap is cut short (as a kill there would), the next start
// shows the old list whole, its software lists and their requirements file with it, or the new
// one whole, without them, as the creation uncut does; never the new machines beside the old
// software lists.
TEST(GamesListCreation, ACutSwapEndsWithTheOldListOrTheNewOneWhole)
{
    int mode = 1;
    const auto create = [&mode](CreationFixture &f, int cut) {
        qputenv("ZV_FAKE_MODE", "good");
        qputenv("ZV_FAKE_XML", ListXmlFixture("mame0251_subset.xml").toLocal8Bit());
        f.context.Hooks.SoftwareListCreationMode = [&mode] { return mode; };
        MakeSoftwareListsFromTestHashFiles(f.context);
        mode = 1;
        EXPECT_TRUE(CreateArcadeGamesList(f.context, 1));
        mode = 0;
        qputenv("ZV_FAKE_XML", MachineListWithout(f.dir.path(), "galaga").toLocal8Bit());
        f.context.SwapStopAfter = cut;
        return CreateArcadeGamesList(f.context, 1);
    };
    const auto softwareListsThere = [] {
        return QFile::exists(ProgramFolder + "arcade/games/mame.zvsoftlistreq")
               || !QDir(ProgramFolder + "arcade/mame_softwarelist_games/").entryList(QDir::Files).isEmpty();
    };

    // The creation uncut, and the list before it.
    int oldGames = 0, newGames = 0;
    {
        CreationFixture f;
        ASSERT_FALSE(create(f, 0)) << "cut before the first rename";
        oldGames = ListedGames();
        ASSERT_TRUE(softwareListsThere());
    }
    {
        CreationFixture f;
        ASSERT_TRUE(create(f, -1));
        newGames = ListedGames();
        ASSERT_FALSE(softwareListsThere());
        ASSERT_LT(newGames, oldGames - 1) << "the software lists' games went with them";
    }

    // The creation cut short just before its swap, its staged list and note as it left them; from
    // there the swap is cut after every change in turn, each time in a copy of that folder.
    CreationFixture cut;
    ASSERT_FALSE(create(cut, 0));
    ASSERT_TRUE(QFile::exists(cut.games + ".creating_mame/.swap"));
    int cuts = 0;
    for (int k = 0;; ++k) {
        QTemporaryDir dir;
        ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
        LinkEverything(cut.dir.path() + QStringLiteral("/arcade/"), ProgramFolder + QStringLiteral("arcade/"));
        const QString listFolder = ProgramFolder + "arcade/games/";
        const ListSwapResult swapped = SwapInStagedList(listFolder + ".creating_mame/", listFolder, 1, k);
        const StaleStagingReport next = RemoveStaleStagingFolders();   // the next start
        const int games = ListedGames();
        const std::string where = "cut after " + std::to_string(k) + " changes";
        EXPECT_TRUE(games == oldGames || games == newGames) << where << ": " << games << " games, " << oldGames
                                                            << " before and " << newGames << " uncut";
        EXPECT_EQ(softwareListsThere(), games == oldGames) << where << ": the software lists come and go with their list";
        EXPECT_TRUE(next.Messages.isEmpty()) << where << ": " << next.Messages.value(0).FullText().toStdString();
        EXPECT_EQ(QDir(listFolder).entryList({".creating*", ".discarded*"}, QDir::AllEntries | QDir::Hidden), QStringList()) << where;
        if (swapped.Outcome != ListSwapOutcome::Stopped)
            break;
        ++cuts;
    }
    EXPECT_GT(cuts, 20) << "every rename is a point of its own";
}

// Without slot and media runs to overlap, the software lists start as soon as the first pass of
// the machine list has seen every machine, before the other passes, with the names the finished
// read gives; never for a run that did not end well.
TEST(GamesListCreation, SoftwareListsStartOnceTheFirstPassHasSeenEveryMachine)
{
    const struct {
        const char *mode;
        bool created;
    } cases[] = {{"good", true}, {"exit2", false}};
    for (const auto &c : cases) {
        CreationFixture f;
        qputenv("ZV_FAKE_MODE", c.mode);
        QStringList log;
        f.context.Hooks.SoftwareListCreationMode = [] { return 1; };
        f.context.Hooks.StatusMessage = [&](const QString &text) {
            if (text.contains(QLatin1String("(2nd pass)")))
                log += QStringLiteral("2nd pass");
        };
        f.context.Hooks.CreateSoftwareListGames = [&](int, const QStringList &names, int, std::shared_ptr<SoftwareListPreparation>,
                                                      const QString &) {
            log += QStringLiteral("software lists: ") + names.join(u' ');
            return SoftwareListGamesJob{};
        };
        EXPECT_EQ(CreateArcadeGamesList(f.context, 1), c.created) << c.mode;
        const QStringList expected = c.created ? QStringList{"software lists: vectrex zx81_cass", "2nd pass"}
                                               : QStringList{"2nd pass"};
        EXPECT_EQ(log.mid(0, 2), expected) << c.mode << ": " << log.join(u'|').toStdString();
    }
}

TEST(GamesListCreation, SeveralSystemsAndTheBusyGuard)
{
    CreationFixture f;
    qputenv("ZV_FAKE_MODE", "good");
    {
        const BusyGuard other;   // another long job runs: nothing starts
        EXPECT_FALSE(CreateArcadeGamesList(f.context, 1));
        EXPECT_TRUE(f.OldFilesUntouched());
    }

    EXPECT_FALSE(CreateArcadeGamesList(f.context, SeveralArcadeSystems, QStringLiteral("9x0")));
    ASSERT_EQ(f.messages.size(), 1);
    EXPECT_EQ(f.messages[0].Heading, "Create games list for multiple systems.");
    EXPECT_TRUE(f.messages[0].Text.startsWith("    Validation failed for all selected systems."));
    EXPECT_TRUE(f.OldFilesUntouched());

    f.messages.clear();
    EXPECT_TRUE(CreateArcadeGamesList(f.context, SeveralArcadeSystems, QStringLiteral("5x11")));
    ASSERT_EQ(f.messages.size(), 1);
    EXPECT_EQ(f.messages[0].Text,
              "    One or more emulator files failed to be valited. The games list will not be created for the "
              "following systems:\r\n\r\nHBMAME: Emulator file invalid.\r\n\r\n");
    EXPECT_EQ(f.scanned, QList<int>{1}) << "MAME once, though named twice";
    EXPECT_FALSE(IsBusy());
}

// Two copies on one program folder. A start of the second while the first creates its list (the
// emulator's machine list being read from the staging folder, or the new list complete just
// before its note) leaves all of it alone, and the first ends with its new list. A creation in
// the second meanwhile is refused, says why and runs no emulator.
TEST(GamesListCreation, ASecondCopyLeavesARunningCreationAlone)
{
    const struct {
        const char *step;
        bool type;          // the status window's type line, else its message line
        const char *text;   // what the status window shows at that step
    } steps[] = {
        {"the machine list being read", true, "Create Games List: MAME v0.251 (fake)"},
        {"the new list complete, before its note", false, "Deleting games list files."},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        CreationFixture f;
        qputenv("ZV_FAKE_MODE", "good");
        bool reached = false;
        StaleStagingReport start;
        QList<ListCreationMessage> secondMessages;
        bool secondCreated = true;
        QByteArray runsAfter;
        const auto secondCopy = [&](const QString &text) {
            if (reached || text != QLatin1String(step.text))
                return;
            reached = true;
            EXPECT_TRUE(QFileInfo(f.games + ".creating_mame").isDir());
            start = RemoveStaleStagingFolders();
            secondCreated = f.CreateInASecondCopy(secondMessages, runsAfter);
        };
        (step.type ? f.context.Hooks.StatusType : f.context.Hooks.StatusMessage) = secondCopy;
        EXPECT_TRUE(CreateArcadeGamesList(f.context, 1)) << (f.messages.isEmpty() ? "" : f.messages[0].FullText().toStdString());
        ASSERT_TRUE(reached);
        EXPECT_TRUE(f.messages.isEmpty()) << f.messages.value(0).FullText().toStdString();
        EXPECT_EQ(start.Handled, 0);
        EXPECT_TRUE(start.Messages.isEmpty());
        EXPECT_TRUE(ReadFile(f.games + "mame.zvstatus").contains("puckman=04200\r\n")) << "the new list";
        for (const char *name : CreationFixture::oldFiles)
            EXPECT_FALSE(ReadFile(f.games + name).startsWith("old ")) << name << ": replaced";
        EXPECT_TRUE(ArcadeGamesListExists(1));
        EXPECT_FALSE(QFileInfo::exists(f.games + ".creating_mame"));

        EXPECT_FALSE(secondCreated);
        ASSERT_EQ(secondMessages.size(), 1);
        EXPECT_TRUE(secondMessages[0].FullText().contains("Another running copy of the program is creating or putting in "
                                                          "place a games list in " + QDir::cleanPath(f.games)))
            << secondMessages[0].FullText().toStdString();
        EXPECT_TRUE(runsAfter.isEmpty()) << "no emulator run";
    }
}

// The stand-in for copies on a file system that keeps no locks (flock fails with ENOLCK, as on a
// network file system without a lock manager); the test below starts it.
TEST(GamesListCreation, HelperWithoutFolderLocks)
{
    if (!qEnvironmentVariableIsSet("ZV_HELPER_NO_LOCKS"))
        GTEST_SKIP() << "started only by WithoutFolderLocksNothingUnfinishedIsTakenForLeftOver";
    ASSERT_TRUE(RefuseSystemCalls({SYS_flock}, ENOLCK)) << "the system took no filter";
    CreationFixture f;
    ASSERT_EQ(FolderInUseLock(f.games).GetState(), FolderInUseLock::State::Unavailable);
    qputenv("ZV_FAKE_MODE", "good");
    const QString staging = f.games + ".creating_mame";
    const auto expectToldOfTheLeftovers = [&](const StaleStagingReport &start, const char *when) {
        EXPECT_EQ(start.Handled, 0) << when;
        ASSERT_EQ(start.Messages.size(), 1) << when << ": said once";
        EXPECT_TRUE(start.Messages[0].FullText().contains("The games list folder " + QDir::cleanPath(f.games)
                                                          + " cannot be locked"))
            << start.Messages[0].FullText().toStdString();
        EXPECT_TRUE(start.Messages[0].FullText().contains("stays until the folder can be locked"));
    };
    const auto expectRefused = [&](bool created, const QList<ListCreationMessage> &messages, const QByteArray &runs,
                                   const char *when) {
        EXPECT_FALSE(created) << when;
        ASSERT_EQ(messages.size(), 1) << when;
        EXPECT_TRUE(messages[0].FullText().contains("An unfinished games list is in " + staging
                                                    + " and its folder cannot be locked"))
            << messages[0].FullText().toStdString();
        EXPECT_TRUE(runs.isEmpty()) << when << ": no emulator run";
    };

    // A copy whose creation is under way: a start of another leaves its staging folder as it stands
    // and says why once; a creation there is refused and runs no emulator; the first ends with its list.
    bool reached = false;
    StaleStagingReport start;
    QList<ListCreationMessage> secondMessages;
    bool secondCreated = true;
    QByteArray runsAfter;
    f.context.Hooks.StatusType = [&](const QString &text) {
        if (reached || text != QLatin1String("Create Games List: MAME v0.251 (fake)"))
            return;
        reached = true;
        start = RemoveStaleStagingFolders();
        EXPECT_TRUE(QFileInfo(staging).isDir()) << "left as it stands";
        secondCreated = f.CreateInASecondCopy(secondMessages, runsAfter);
    };
    EXPECT_TRUE(CreateArcadeGamesList(f.context, 1)) << (f.messages.isEmpty() ? "" : f.messages[0].FullText().toStdString());
    ASSERT_TRUE(reached);
    expectToldOfTheLeftovers(start, "during a creation");
    expectRefused(secondCreated, secondMessages, runsAfter, "during a creation");
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.value(0).FullText().toStdString();
    EXPECT_TRUE(ReadFile(f.games + "mame.zvstatus").contains("puckman=04200\r\n")) << "the first copy's new list";
    EXPECT_FALSE(QFileInfo::exists(staging));
    EXPECT_TRUE(RemoveStaleStagingFolders().Messages.isEmpty()) << "nothing left, nothing said";

    // What a creation cut short left: it cannot be told from a running one, so it stays too.
    WriteFile(staging + "/mame.zv", "unfinished");
    const QByteArray list = ReadFile(f.games + "mame.zv");
    expectToldOfTheLeftovers(RemoveStaleStagingFolders(), "left by a creation cut short");
    EXPECT_EQ(ReadFile(staging + "/mame.zv"), "unfinished");
    QList<ListCreationMessage> messages;
    QByteArray runs;
    expectRefused(f.CreateInASecondCopy(messages, runs), messages, runs, "left by a creation cut short");
    EXPECT_EQ(ReadFile(staging + "/mame.zv"), "unfinished");
    EXPECT_EQ(ReadFile(f.games + "mame.zv"), list) << "the games list stays as it was";
}

// Where the list folder's lock cannot be had at all, nobody's holding it is no fact: neither a
// start nor a creation removes or finishes what is unfinished there.
TEST(GamesListCreation, WithoutFolderLocksNothingUnfinishedIsTakenForLeftOver)
{
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZV_HELPER_NO_LOCKS", "1");
    helper.setProcessEnvironment(environment);
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=GamesListCreation.HelperWithoutFolderLocks"});
    ASSERT_TRUE(helper.waitForFinished(180000)) << "the stand-in did not end";
    const QByteArray output = helper.readAll();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test") && helper.exitCode() == 0) << output.constData();
}

TEST(GamesListCreation, ListExistenceAndFileLocation)
{
    QTemporaryDir dir;
    ProgramFolder = dir.path() + QLatin1Char('/');
    const QString games = ProgramFolder + "arcade/games/";
    WriteFile(games + "daphne.zv", "x");
    WriteFile(games + "daphne.zvstatus", "x");
    EXPECT_TRUE(ArcadeGamesListExists(3)) << "Daphne needs no ROMs list";
    WriteFile(games + "mame.zv", "x");
    WriteFile(games + "mame.zvstatus", "x");
    WriteFile(games + "mame.zvrom", "");
    EXPECT_FALSE(ArcadeGamesListExists(1)) << "an empty ROMs list";
    const QString soft = ProgramFolder + "arcade/mame_softwarelist_games/";
    WriteFile(soft + "nes.zv", "x");
    WriteFile(soft + "nes.zvrom", "x");
    EXPECT_FALSE(SoftwareListGamesListsExist(1));
    WriteFile(soft + "nes.zvstatus", "x");
    EXPECT_TRUE(SoftwareListGamesListsExist(1));
    EXPECT_TRUE(ArcadeGamesListExists(1, QStringLiteral("nes")));
    // A list whose items need no ROMs gets no ROMs list from its creation, and is complete so.
    WriteFile(soft + "quizwiz.zv", "x");
    WriteFile(soft + "quizwiz.zvstatus", "x");
    EXPECT_TRUE(ArcadeGamesListExists(1, QStringLiteral("quizwiz")));
    EXPECT_FALSE(ArcadeGamesListExists(1, QStringLiteral("megadriv"))) << "no list at all";

    WriteFile(dir.path() + "/roms/sub/a.zip", "x");
    EXPECT_EQ(LocateFileInFolder("a.zip", "sub", dir.path() + "/roms/"), dir.path() + "/roms/sub/a.zip");
    EXPECT_EQ(LocateFileInFolder("b.zip", "sub", dir.path() + "/roms/"), "");
    EXPECT_EQ(LocateFileInFolder("a.zip", "sub", ""), "");
    ProgramFolder.clear();
}

TEST(GamesListCreation, MessagesHighlightTheirNameAndQuestionsAnswerYesOnlyForYes)
{
    const struct {
        ListCreationMessage::Kind kind;
        QString text, highlight;
        int icon;
        QString marked;
    } shown[] = {
        {ListCreationMessage::Error, "    File %1 not found.", "/x/mame", MessageIconError,
         "    File {3b:/x/mame} not found."},
        {ListCreationMessage::Warning, "%1 skipped", "nes", MessageIconWarning, "{3b:nes} skipped"},
        {ListCreationMessage::Information, "Done: 100%1", "", MessageIconInfo, "Done: 100%1"},
        {ListCreationMessage::Information, "No place for it", "nes", MessageIconInfo, "No place for it"},
    };
    for (const auto &c : shown) {
        RecordedMessages recorded;
        ShowListCreationMessage({c.kind, "Caption", "Heading", c.text, c.highlight});
        ASSERT_EQ(recorded.messages.size(), 1) << c.text.toStdString();
        const UserMessage &m = recorded.messages[0];
        EXPECT_EQ(RecordedMessages::Marked(m), c.marked);
        EXPECT_EQ(m.Caption + "|" + m.Title, "Caption|Heading");
        EXPECT_EQ(m.IconKind, c.icon) << c.text.toStdString();
        EXPECT_EQ(m.Mode, MessageModeClose);
    }

    const ListCreationMessage question{ListCreationMessage::Warning, "Caption", "Heading", "Create %1?", "nes"};
    for (const int answer : {MessageResultYes, MessageResultNo, MessageResultClosed, MessageResultYesToAll}) {
        RecordedMessages recorded(answer);
        EXPECT_EQ(AskListCreationQuestion(question), answer == MessageResultYes) << answer;
        ASSERT_EQ(recorded.messages.size(), 1);
        EXPECT_EQ(RecordedMessages::Marked(recorded.messages[0]), "Create {3b:nes}?");
        EXPECT_EQ(recorded.messages[0].IconKind, MessageIconQuestion);
        EXPECT_NE(recorded.messages[0].Mode, MessageModeClose) << "Yes and No are offered";
    }
}

// The whole path on Debian's MAME: the emulator's full output becomes the list, which then
// loads. It takes half a minute or more (the emulator lists every machine it knows), so it runs
// only when asked for with ZV_REAL_MAME_LIST=1 (as scripts/test.sh does) and MAME is installed.
TEST(GamesListCreation, RealMameMakesTheFullListThatLoads)
{
    const QString mame = QStringLiteral("/usr/games/mame");
    if (qEnvironmentVariable("ZV_REAL_MAME_LIST") != QLatin1String("1"))
        GTEST_SKIP() << "set ZV_REAL_MAME_LIST=1 to run the real emulator";
    if (!QFileInfo(mame).isExecutable())
        GTEST_SKIP() << "no " << mame.toStdString();
    QTemporaryDir dir;
    ProgramFolder = dir.path() + QLatin1Char('/');
    ArcadeEmulatorRegistry registry;
    registry.EmulatorFile[1] = mame;
    registry.EmulatorVersion[1] = QStringLiteral("MAME");
    ProcessRunner runner;
    GamesListCreationContext context{registry, runner, {}};
    QList<ListCreationMessage> messages;
    context.Hooks.ShowMessage = [&](const ListCreationMessage &m) { messages += m; };
    int reloads = 0;
    context.Hooks.RefreshGamesList = [&](bool reload) { reloads += reload; };

    ASSERT_TRUE(CreateArcadeGamesList(context, 1)) << (messages.isEmpty() ? "" : messages[0].FullText().toStdString());
    EXPECT_TRUE(messages.isEmpty()) << messages.value(0).FullText().toStdString();
    EXPECT_EQ(reloads, 1);
    const QString games = ProgramFolder + QStringLiteral("arcade/games/");
    for (const char *name : {"mame.zv", "mame.zvrom", "mame.zvstatus", "mame_biossets.ini", "mame_devicesets.ini",
                             "mame_maincpu.ini", "mame.zvsamples", "mame_ramsize.ini", "mame_memcard_support.ini",
                             "mame.zvsoftlist", "mame_machines.ini", "mame_listslots.txt", "mame_listmedia.txt"})
        EXPECT_GT(QFileInfo(games + QLatin1String(name)).size(), 0) << name;
    EXPECT_FALSE(QFile::exists(games + "mame_listxml.xml"));

    GamesListData list;
    const GamesListLoadReport report = LoadGamesList(list, {});
    EXPECT_TRUE(report.ParseErrors.isEmpty()) << report.ParseErrorText().toStdString();
    // 45,294 machines in 0.251, less the device sets without ROMs that the list leaves out.
    std::printf("real MAME list: %d machines loaded\n", report.ListedGames);
    EXPECT_GT(report.ListedGames, 35000);
    EXPECT_EQ(qsizetype(list.Items.size()), qsizetype(report.ListedGames));
    ProgramFolder.clear();
}
