#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/BusyGuard.h"
#include "core/EmulatorOptionFiles.h"
#include "core/EmulatorProbe.h"
#include "core/MameIniPath.h"
#include "core/ProcessRunner.h"
#include "common/ChildProcessChecks.h"
#include "common/LookupTestFiles.h"
#include "common/RecordedMessages.h"
#include "common/StandInEmulators.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace {

// Removes the file after a minute, unless it is dropped first: a wait that nothing but that
// removal can end shows as the file gone when it returns.
class RemovedAfterAMinute {
public:
    explicit RemovedAfterAMinute(const QString &file)
        : thread_([this, file] {
              std::unique_lock lock(mutex_);
              if (!dropped_.wait_for(lock, std::chrono::seconds(60), [this] { return isDropped_; }))
                  QFile::remove(file);
          })
    {
    }
    ~RemovedAfterAMinute()
    {
        {
            const std::lock_guard lock(mutex_);
            isDropped_ = true;
        }
        dropped_.notify_all();
        thread_.join();
    }
    RemovedAfterAMinute(const RemovedAfterAMinute &) = delete;
    RemovedAfterAMinute &operator=(const RemovedAfterAMinute &) = delete;

private:
    std::mutex mutex_;
    std::condition_variable dropped_;
    bool isDropped_ = false;
    std::thread thread_;   // last: it starts once the rest is made
};

// What the window is told of late answers and silent emulators while it lives: the first argument
// of each question.
class RecordedAnswerNotices {
public:
    RecordedAnswerNotices()
    {
        SetEmulatorAnswerNotices({[this](const EmulatorQuestion &q) { late << q.Arguments.value(0); },
                                  [this](const EmulatorQuestion &q) { silent << q.Arguments.value(0); },
                                  {}});
    }
    ~RecordedAnswerNotices() { SetEmulatorAnswerNotices({}); }
    RecordedAnswerNotices(const RecordedAnswerNotices &) = delete;
    RecordedAnswerNotices &operator=(const RecordedAnswerNotices &) = delete;
    QStringList late;
    QStringList silent;
};

// MAME's Linux folders of the test (empty), restored afterwards.
class ConfigFoldersScope {
public:
    explicit ConfigFoldersScope(const QString &base)
    {
        SetLinuxMameConfigFolders({base + "/home/.mame/", base + "/etc/mame/"});
    }
    ~ConfigFoldersScope() { SetLinuxMameConfigFolders({}); }
    ConfigFoldersScope(const ConfigFoldersScope &) = delete;
    ConfigFoldersScope &operator=(const ConfigFoldersScope &) = delete;
};

QByteArrayList Lines(const QString &path)
{
    QByteArrayList lines = ReadFile(path).split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

} // namespace

// A launcher script named as MAME that does not answer (it sleeps past the limits, or starts a game
// whatever it is asked and waits for it) holds a need for one time limit, never less, and is asked
// once: the questions after it wait for its answer unasked. MAME counts as one that has not answered
// (its folders are MAME's own defaults, no build, no option file made, nothing stored), and once
// the late-answer limit has passed its run is ended with the emulator it started, the window is
// told once, and it is asked nothing more until the script changes. Asked ahead at the start or
// when needed, the same.
TEST(EmulatorAsk, ASilentLauncherScriptIsAskedOnceAndEndedWhole)
{
    using namespace ChildProcessChecks;
    const struct {
        const char *what;
        QByteArray body;
        bool ahead;
    } cases[] = {
        {"sleeps past the limits", "sleep 600 &\necho $! > \"$D/emulator.pid\"\nsleep 600\n", false},
        {"never answers", "sleep 600 &\necho $! > \"$D/emulator.pid\"\nwait\n", false},
        {"never answers, asked ahead", "sleep 600 &\necho $! > \"$D/emulator.pid\"\nwait\n", true},
    };
    for (const auto &c : cases) {
        // Late from the limit on, silent only when the test shortens the late-answer limit: the
        // checks of a late question cannot run into its end.
        const AskTimeLimitScope limit(1500, 600000);
        QTemporaryDir dir;
        const QString base = dir.path();
        const ConfigFoldersScope folders(base);
        const RecordedAnswerNotices notices;
        const QString exe = base + "/bin/mame.sh";
        WriteLookedUpFile(exe, "#!/bin/sh\nD='" + base.toUtf8() + "'\necho \"$*\" >> \"$D/runs\"\n" + c.body, true);
        ForgetMameIniFolders();
        QElapsedTimer waited;
        waited.start();
        if (c.ahead)
            AskMameIniFoldersAhead(exe);
        const QStringList defaults{base + "/bin/", base + "/bin/ini/", base + "/bin/ini/presets/", base + "/home/.mame/",
                                   base + "/etc/mame/"};
        EXPECT_EQ(MameIniFolders(exe), defaults) << c.what;
        EXPECT_GE(waited.elapsed(), 1500) << c.what << ": the limit is never early";
        EXPECT_TRUE(EmulatorAnswerIsLate(exe)) << c.what;
        EXPECT_FALSE(EmulatorGaveNoAnswer(exe)) << c.what << ": only late so far";

        EXPECT_FALSE(ParseMameBuild(exe).has_value()) << c.what;
        EXPECT_FALSE(DetectEmulatorVersion(ArcadeSystemMame, exe).Known) << c.what;
        EXPECT_FALSE(CaptureEmulatorOutput(exe, {"-showusage"}, base).has_value()) << c.what;
        EXPECT_FALSE(RunCreateConfig(exe, ArcadeSystemMame)) << c.what;
        EXPECT_FALSE(QFileInfo::exists(base + "/home/.mame/mame.ini")) << c.what << ": no option file made";
        EXPECT_EQ(Lines(base + "/runs"), QByteArrayList{"-showconfig"}) << c.what << ": the others wait unasked";

        const qint64 emulator = PidIn(base + "/emulator.pid");
        ASSERT_GT(emulator, 0) << c.what << ": the script had started its emulator";
        EXPECT_TRUE(Alive(emulator)) << c.what << ": nothing ends a late question";
        SetEmulatorLateAnswerLimit(1);
        EXPECT_TRUE(WaitFor([emulator] { return !Alive(emulator); })) << c.what << ": its emulator was ended";
        EXPECT_TRUE(WaitFor([&notices] { return !notices.silent.isEmpty(); })) << c.what;
        EXPECT_TRUE(EmulatorGaveNoAnswer(exe)) << c.what;
        EXPECT_EQ(notices.silent, QStringList{"-showconfig"}) << c.what << ": told once";
        EXPECT_TRUE(notices.late.isEmpty()) << c.what;
        EXPECT_FALSE(DetectEmulatorVersion(ArcadeSystemMame, exe).Known) << c.what << ": unknown, not a fact";
        ForgetMameIniFolders();
        EXPECT_EQ(MameIniFolders(exe), defaults) << c.what;
        EXPECT_EQ(Lines(base + "/runs"), QByteArrayList{"-showconfig"}) << c.what << ": asked once";

        // Mended, it is asked again, under limits no busy machine reaches: it answers at once, and the
        // short ones above would take a late start of the shell for silence.
        SetEmulatorAskTimeLimit(60000);
        SetEmulatorLateAnswerLimit(600000);
        WriteLookedUpFile(exe, "#!/bin/sh\necho \"$*\" >> '" + base.toUtf8() + "/runs'\nprintf 'inipath   %s\\n' '" + base.toUtf8()
                                   + "/ini'\n",
                          true);
        EXPECT_FALSE(EmulatorGaveNoAnswer(exe)) << c.what;
        EXPECT_EQ(MameIniFolders(exe), QStringList{base + "/ini/"}) << c.what;
        EXPECT_EQ(Lines(base + "/runs"), (QByteArrayList{"-showconfig", "-showconfig"})) << c.what;
        EXPECT_EQ(notices.silent.size(), 1) << c.what;
        ForgetMameIniFolders();
    }
}

// A MAME that answers after the limit (a busy machine, the first start after a boot) is still heard:
// the need that gave up goes on without the answer and stores nothing of it, the window is told when
// it comes, the questions that waited for it are asked then, and the next need takes the answers
// as they came: the version and build stored are right, and no word of silence is said. Each
// question is held while its file "hold<switch>" exists: the test releases them after the limit,
// together or the second one after the first answer was taken.
TEST(EmulatorAsk, ASlowEmulatorIsHeardWhenItAnswers)
{
    using namespace ChildProcessChecks;
    const AskTimeLimitScope limit(1500, 600000);
    for (const bool secondHeldOn : {false, true}) {
        SCOPED_TRACE(secondHeldOn ? "the second answer later" : "both answers released together");
        QTemporaryDir dir;
        const QString base = dir.path();
        const ConfigFoldersScope folders(base);
        const RecordedAnswerNotices notices;
        const QString exe = base + "/bin/mame.sh";
        WriteLookedUpFile(exe,
                          "#!/bin/sh\necho \"$*\" >> '" + base.toUtf8() + "/runs'\nwhile [ -e '" + base.toUtf8()
                              + "/hold'\"$1\" ]; do sleep 0.05; done\ncase \"$1\" in\n  -showconfig) printf 'inipath   %s\\n' '"
                              + base.toUtf8() + "/ini';;\n  -help) echo 'MAME v0.251 (mame0251)';;\nesac\n",
                          true);
        WriteFile(base + "/hold-showconfig", "");
        WriteFile(base + "/hold-help", "");
        ForgetMameIniFolders();
        ArcadeEmulatorRegistry registry;
        registry.EmulatorFile[ArcadeSystemMame] = exe;
        registry.EmulatorDate[ArcadeSystemMame] = 1;
        registry.EmulatorVersion[ArcadeSystemMame] = "MAME v0.250 (Jan 01 2023)";
        registry.MameBuild = "0.250";

        const QStringList defaults{base + "/bin/", base + "/bin/ini/", base + "/bin/ini/presets/", base + "/home/.mame/",
                                   base + "/etc/mame/"};
        EXPECT_EQ(MameIniFolders(exe), defaults) << "not answered in time";
        EXPECT_TRUE(CheckEmulatorVersions(registry).isEmpty()) << "nothing of an unanswered question is stored";
        EXPECT_EQ(registry.EmulatorDate[ArcadeSystemMame], 1) << "asked again at the next check";
        EXPECT_EQ(registry.EmulatorVersion[ArcadeSystemMame], "MAME v0.250 (Jan 01 2023)");
        EXPECT_EQ(registry.MameBuild, "0.250");
        EXPECT_EQ(Lines(base + "/runs"), QByteArrayList{"-showconfig"}) << "the second waits unasked";

        QFile::remove(base + "/hold-showconfig");
        if (secondHeldOn) {
            ASSERT_TRUE(WaitFor([&notices] { return notices.late.contains("-showconfig"); }));
            EXPECT_EQ(MameIniFolders(exe), QStringList{base + "/ini/"}) << "the late answer is taken";
            ASSERT_TRUE(WaitFor([&] { return Lines(base + "/runs").size() == 2; })) << "the second asked once the first answered";
        }
        QFile::remove(base + "/hold-help");
        ASSERT_TRUE(WaitFor([&notices] { return notices.late.contains("-help"); })) << notices.late.join(' ').toStdString();
        EXPECT_EQ(notices.late, (QStringList{"-showconfig", "-help"}));
        EXPECT_EQ(MameIniFolders(exe), QStringList{base + "/ini/"}) << "the late answer is taken";
        EXPECT_EQ(CheckEmulatorVersions(registry), QList<int>{ArcadeSystemMame});
        EXPECT_EQ(registry.MameBuild, "0.251");
        EXPECT_TRUE(registry.EmulatorVersion[ArcadeSystemMame].startsWith("MAME v0.251"))
            << registry.EmulatorVersion[ArcadeSystemMame].toStdString();
        EXPECT_EQ(registry.EmulatorDate[ArcadeSystemMame], FileDosDateTime(exe));
        EXPECT_EQ(Lines(base + "/runs"), (QByteArrayList{"-showconfig", "-help"})) << "each asked once";
        EXPECT_TRUE(notices.silent.isEmpty());
        EXPECT_FALSE(EmulatorGaveNoAnswer(exe));
        ForgetMameIniFolders();
    }
}

// An answer ends the question's whole run: what a launcher script left behind (a writer that goes
// on filling a file) is ended with it, for a question of the program's own and for a command
// the user runs through the runner with a time limit.
TEST(EmulatorAsk, AnAnsweredQuestionLeavesNothingRunning)
{
    using namespace ChildProcessChecks;
    QTemporaryDir dir;
    const QString base = dir.path();
    const QString exe = base + "/mame.sh";
    WriteExecutable(exe, "#!/bin/sh\necho 'MAME v0.251 (mame0251)'\n(while :; do echo filling >> '" + base.toUtf8()
                             + "/filled'; sleep 0.01; done) &\necho $! > '" + base.toUtf8() + "/writer.pid'\n");
    EXPECT_EQ(ParseMameBuild(exe).value_or("(none)"), "0.251");
    qint64 writer = PidIn(base + "/writer.pid");
    ASSERT_GT(writer, 0);
    EXPECT_TRUE(WaitFor([writer] { return !Alive(writer); })) << "the writer of an answered question was ended";

    // The same for a question whose error output joins its answer (Run Command's).
    QFile::remove(base + "/writer.pid");
    const std::optional<EmulatorAnswer> answer = AskEmulator({exe, {"c64", "-listslots"}, base, QString(), true});
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->Output.contains("MAME v0.251")) << answer->Output.left(200).constData();
    writer = PidIn(base + "/writer.pid");
    ASSERT_GT(writer, 0);
    EXPECT_TRUE(WaitFor([writer] { return !Alive(writer); })) << "the writer of a console question was ended";
}

// MAME's build is asked through the user's launcher script as MAME itself is, so that a list made
// through it knows the build (its slot and media lists, its driver files).
TEST(EmulatorAsk, TheBuildIsAskedThroughALauncherScript)
{
    QTemporaryDir dir;
    const QString mame = dir.path() + "/mame";
    WriteExecutable(mame, "#!/bin/sh\n[ \"$1\" = -help ] && echo 'MAME v0.251 (mame0251)' && echo 'Copyright Nicola Salmoria'\n"
                          "exit 0\n");
    for (const char *name : {"mame.sh", "mame-launcher"}) {
        const QString launcher = dir.path() + "/" + name;
        WriteExecutable(launcher, "#!/bin/sh\nexec '" + mame.toUtf8() + "' \"$@\"\n");
        EXPECT_EQ(ParseMameBuild(launcher).value_or("(none)"), "0.251") << name;
        EXPECT_EQ(DetectEmulatorVersion(ArcadeSystemMame, launcher).Build, "0.251") << name;
    }
}

// A start-up that needs MAME's folders before MAME, asked ahead, has answered waits for it on the
// window thread with the busy notice up once the wait lasts; the notice closes with the answer.
TEST(EmulatorAsk, AWaitForAnAnswerAskedAheadShowsTheBusyNotice)
{
    ASSERT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    QTemporaryDir dir;
    const QString base = dir.path();
    const QString release = base + "/release";
    const QString exe = base + "/bin/mame";
    // It answers once the notice is up.
    WriteLookedUpFile(exe,
                      "#!/bin/sh\nwhile [ ! -e '" + release.toUtf8() + "' ]; do sleep 0.05; done\nprintf 'inipath   %s\\n' '"
                          + base.toUtf8() + "/ini'\n",
                      true);
    const AskTimeLimitScope limit(60000);   // the notice comes long before
    RecordedMessages recorded;
    const BusyNoticeHooks recording = SetBusyNoticeHooks({});
    SetBusyNoticeHooks({[&](const QString &title, const QString &message, bool force) {
                            recording.Show(title, message, force);
                            WriteFile(release, "");
                        },
                        recording.Close});
    ForgetMameIniFolders();
    AskMameIniFoldersAhead(exe);
    EXPECT_EQ(MameIniFolders(exe), QStringList{base + "/ini/"});
    EXPECT_EQ(recorded.notices, QStringList({"Please wait|Waiting for mame to answer -showconfig...|force", "close"}));
    SetBusyNoticeHooks(recording);
    ForgetMameIniFolders();
}

// Forgetting MAME's answers (a save of its options) neither ends an ask still under way nor asks
// anew beside it. A late one holds nothing: the need after it goes on with what is known at once, no
// notice up. One within its limit is waited for and taken. Either answer may be an old one, so the
// question is asked once more when it has come, and that answer is the one kept, taken by the next
// need and told. A MAME that never answers keeps the run it had: its silence is not begun anew.
// The ask is held while the file "hold" exists: late is a held ask past a limit of a second, in
// time one released during the wait under a limit of a minute; the save and the needs that wait
// for nothing are measured against far longer waits.
TEST(EmulatorAsk, ForgettingTheAnswersLeavesAnAskUnderWayAndAsksAgainOnceItAnswers)
{
    using namespace ChildProcessChecks;
    enum class After { AnswersLate, AnswersWithinTheLimit, NeverAnswers };
    for (const After after : {After::AnswersLate, After::AnswersWithinTheLimit, After::NeverAnswers}) {
        SCOPED_TRACE(int(after));
        const AskTimeLimitScope limit(after == After::AnswersWithinTheLimit ? 60000 : 1000, 600000);
        QTemporaryDir dir;
        const QString base = dir.path();
        const ConfigFoldersScope folders(base);
        const RecordedAnswerNotices notices;
        const QString hold = base + "/hold";
        const QString exe = base + "/bin/mame";
        // Held while the file "hold" exists; each run answers with a folder of its number.
        WriteLookedUpFile(exe,
                          "#!/bin/sh\necho $$ >> '" + base.toUtf8() + "/runs'\nn=$(wc -l < '" + base.toUtf8() + "/runs')\nwhile [ -e '"
                              + hold.toUtf8() + "' ]; do sleep 0.05; done\nprintf 'inipath   %s\\n' '" + base.toUtf8()
                              + "/ini'$n\n",
                          true);
        WriteFile(hold, "");
        ForgetMameIniFolders();
        AskMameIniFoldersAhead(exe);
        ASSERT_TRUE(WaitFor([&] { return Lines(base + "/runs").size() == 1; })) << "the ask started";
        const qint64 held = Lines(base + "/runs").first().toLongLong();
        if (after != After::AnswersWithinTheLimit) {
            ASSERT_TRUE(WaitFor([&] { return EmulatorAnswerIsLate(exe); })) << "it is late";
        }

        RecordedMessages recorded;
        // From here on a wait for the ask under way could end only with its answer, which stays held
        // until a minute has passed: a call that returns while "hold" is still there waited for
        // nothing, however busy the machine, and one that waits is caught by what it returns.
        const bool late = after != After::AnswersWithinTheLimit;
        SetEmulatorAskTimeLimit(600000);
        std::optional<RemovedAfterAMinute> release(std::in_place, hold);
        ForgetMameIniFolders();   // as a save does
        EXPECT_TRUE(QFile::exists(hold)) << "the save waits for nothing";
        EXPECT_TRUE(Alive(held)) << "the ask under way is not ended";
        const QStringList defaults{base + "/bin/", base + "/bin/ini/", base + "/bin/ini/presets/", base + "/home/.mame/",
                                   base + "/etc/mame/"};
        if (!late) {
            release.reset();
            SetEmulatorAskTimeLimit(60000);
            QTimer::singleShot(300, [&hold] { QFile::remove(hold); });
            EXPECT_EQ(MameIniFolders(exe), QStringList{base + "/ini1/"}) << "the answer waited for is taken";
        } else {
            EXPECT_EQ(MameIniFolders(exe), defaults);
            EXPECT_TRUE(QFile::exists(hold)) << "nothing waits for it";
            release.reset();
            SetEmulatorAskTimeLimit(1000);
            EXPECT_TRUE(recorded.notices.isEmpty()) << recorded.notices.join(" | ").toStdString();
            EXPECT_EQ(Lines(base + "/runs").size(), 1) << "nor is it asked anew beside it";
        }

        if (after != After::NeverAnswers) {
            QFile::remove(hold);
            ASSERT_TRUE(WaitFor([&notices] { return notices.late.contains("-showconfig"); }));
            EXPECT_EQ(Lines(base + "/runs").size(), 2) << "asked once more when it answered";
            EXPECT_EQ(MameIniFolders(exe), QStringList{base + "/ini2/"}) << "the answer taken is the one asked after the save";
            EXPECT_EQ(notices.late, QStringList{"-showconfig"});
        } else {
            SetEmulatorLateAnswerLimit(1);
            ASSERT_TRUE(WaitFor([&notices] { return !notices.silent.isEmpty(); }));
            EXPECT_EQ(notices.silent, QStringList{"-showconfig"});
            EXPECT_EQ(Lines(base + "/runs").size(), 1) << "the run that fell silent is the one from before the save";
            EXPECT_FALSE(Alive(held)) << "ended at its limit";
        }
        ForgetMameIniFolders();
    }
}

// A save after MAME answered late (a MAME slower than the limit) holds nothing: the question asked
// again is not waited for, even where this answer would come within the limit, and it is told and
// taken when it comes. Once an answer came within the limit, the next one is waited for again.
// Each run is held while its file "hold<number>" exists: the first is released once the limit of a
// second has passed, and from the save on the limit is a minute, which no run then reaches.
TEST(EmulatorAsk, AQuestionWhoseLastAnswerCameLateIsNotWaitedForAfterASave)
{
    using namespace ChildProcessChecks;
    const AskTimeLimitScope limit(1000, 600000);
    QTemporaryDir dir;
    const QString base = dir.path();
    const ConfigFoldersScope folders(base);
    const RecordedAnswerNotices notices;
    const QString exe = base + "/bin/mame";
    WriteLookedUpFile(exe,
                      "#!/bin/sh\necho \"$*\" >> '" + base.toUtf8() + "/runs'\nn=$(wc -l < '" + base.toUtf8()
                          + "/runs')\nwhile [ -e '" + base.toUtf8() + "/hold'$n ]; do sleep 0.05; done\nprintf 'inipath   %s\\n' '"
                          + base.toUtf8() + "/ini'$n\n",
                      true);
    WriteFile(base + "/hold1", "");
    WriteFile(base + "/hold2", "");
    ForgetMameIniFolders();
    const QStringList defaults{base + "/bin/", base + "/bin/ini/", base + "/bin/ini/presets/", base + "/home/.mame/",
                               base + "/etc/mame/"};
    EXPECT_EQ(MameIniFolders(exe), defaults) << "not answered within the limit";
    QFile::remove(base + "/hold1");
    ASSERT_TRUE(WaitFor([&notices] { return notices.late.size() == 1; }));
    EXPECT_EQ(MameIniFolders(exe), QStringList{base + "/ini1/"});

    SetEmulatorAskTimeLimit(60000);
    RecordedMessages recorded;
    ForgetMameIniFolders();   // as a save does
    QElapsedTimer needed;
    needed.start();
    EXPECT_EQ(MameIniFolders(exe), defaults) << "asked again, not waited for";
    EXPECT_LT(needed.elapsed(), 30000) << "not waited for";
    EXPECT_TRUE(EmulatorAnswerIsLate(exe)) << "it counts as one that has not answered yet";
    EXPECT_TRUE(recorded.notices.isEmpty()) << recorded.notices.join(" | ").toStdString();
    QFile::remove(base + "/hold2");
    ASSERT_TRUE(WaitFor([&notices] { return notices.late.size() == 2; })) << "told when it came";
    EXPECT_EQ(MameIniFolders(exe), QStringList{base + "/ini2/"});

    ForgetMameIniFolders();
    EXPECT_EQ(MameIniFolders(exe), QStringList{base + "/ini3/"}) << "its last answer came in time: waited for";
    EXPECT_EQ(Lines(base + "/runs"), (QByteArrayList{"-showconfig", "-showconfig", "-showconfig"}));
    EXPECT_TRUE(notices.silent.isEmpty());
    ForgetMameIniFolders();
}

// The message after an emulator's silence names the question that went unanswered and says what
// the program does without its answer; a MAME's also what it does without its other answers.
TEST(EmulatorAsk, TheSilenceMessageSaysWhatGoesWithoutTheQuestionAsked)
{
    const AskTimeLimitScope limit(1000, 120000);
    const QString mame = "/opt/mame/mame.sh";
    const char *mameGoesOn = "Until the file changes the program asks it nothing more and goes on without the answers it "
                             "has not given: a version or build it has not given is not stored";
    const struct {
        const char *what;
        EmulatorQuestion question;
        const char *command;
        const char *without;
        bool mame;
    } rows[] = {
        {"option folders", {mame, {"-showconfig"}, "/opt/mame/", QString()}, "mame.sh -showconfig",
         "MAME's option folders and the options it knows stay unknown.", true},
        {"build", {mame, {"-help"}, "/opt/mame/", QString()}, "mame.sh -help",
         "its version and build stay unknown and are not stored.", true},
        {"MAME's own option file", {mame, {"-createconfig", "-inipath", "/home/u/.mame/"}, QString(), "ui.ini"},
         "mame.sh -createconfig -inipath /home/u/.mame/", "it wrote no ui.ini of its own, so no option file was made from it.",
         true},
        {"the switches it takes", {mame, {"-showusage"}, "/opt/mame/", QString()}, "mame.sh -showusage",
         "Run with Extra Parameters offers every switch, unchecked against the ones this MAME takes.", true},
        {"a machine's media", {mame, {"-listmedia", "nes"}, "/opt/mame/", QString()}, "mame.sh -listmedia nes",
         "a multi-slot machine's cartridge slots are counted from the program's own table, not MAME's.", true},
        {"Run Command's slots", {mame, {"c64", "-listslots"}, "/opt/mame/", QString(), true}, "mame.sh c64 -listslots",
         "the answer Run Command asked for is not shown.", true},
        {"Run Command's media", {mame, {"c64", "-listmedia"}, "/opt/mame/", QString(), true}, "mame.sh c64 -listmedia",
         "the answer Run Command asked for is not shown.", true},
        {"Supermodel's version", {"/opt/sm/supermodel", {"-h"}, "/opt/sm/", QString()}, "supermodel -h",
         "its version stays unknown and is not stored.", false},
        {"Demul's version", {"/opt/demul/demul.sh", {"-version"}, "/opt/demul/", QString()}, "demul.sh -version",
         "its version stays unknown and is not stored.", false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        const UserMessage message = EmulatorNoAnswerMessage(r.question);
        EXPECT_EQ(message.Title, "Emulator gave no answer");
        const QString text = RecordedMessages::Text(message);
        EXPECT_TRUE(text.startsWith("    " + r.question.Program + " gave no answer to \"" + r.command
                                    + "\" within 120 seconds, so its run was ended: " + r.without + "\r\n\r\n"))
            << text.toStdString();
        EXPECT_EQ(text.contains(mameGoesOn), r.mame) << text.toStdString();
        if (!r.mame) {
            EXPECT_TRUE(text.endsWith("Until the file changes the program asks it nothing more.")) << text.toStdString();
        }
    }
}

// A close asked for while the window waits for an answer (a creation asking MAME's version) waits
// no longer: the question is ended with the program, not at its limit.
TEST(EmulatorAsk, ACloseAskedForEndsTheWaitForAnAnswer)
{
    using namespace ChildProcessChecks;
    ASSERT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    QTemporaryDir dir;
    const QString exe = dir.path() + "/mame.sh";
    WriteExecutable(exe, "#!/bin/sh\necho $$ > '" + dir.path().toUtf8() + "/asked.pid'\nexec sleep 600\n");
    const AskTimeLimitScope limit(60000);
    QElapsedTimer waited;
    {
        const BusyGuard busy;
        QTimer::singleShot(300, [] { DeferCloseWhileBusy([] {}); });
        waited.start();
        EXPECT_FALSE(ParseMameBuild(exe).has_value());
        EXPECT_LT(waited.elapsed(), 30000) << "waited for the limit despite the close";
    }
    EndEmulatorQuestions();
    const qint64 asked = PidIn(dir.path() + "/asked.pid");
    ASSERT_GT(asked, 0);
    EXPECT_TRUE(WaitFor([asked] { return !Alive(asked); })) << "the question's run was ended";
    QCoreApplication::processEvents();   // the deferred close runs, and is done with
    EXPECT_FALSE(IsCloseDeferred());
}
