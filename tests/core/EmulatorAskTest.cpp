#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/EmulatorOptionFiles.h"
#include "core/EmulatorProbe.h"
#include "core/MameIniPath.h"
#include "common/ChildProcessChecks.h"
#include "common/LookupTestFiles.h"
#include "common/RecordedMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <utility>

namespace {

// A shorter limit for the questions while it lives; the usual one afterwards.
class AskTimeLimitScope {
public:
    explicit AskTimeLimitScope(int ms) { SetEmulatorAskTimeLimit(ms); }
    ~AskTimeLimitScope() { SetEmulatorAskTimeLimit(0); }
    AskTimeLimitScope(const AskTimeLimitScope &) = delete;
    AskTimeLimitScope &operator=(const AskTimeLimitScope &) = delete;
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

// A launcher script named as MAME that does not answer (it sleeps past the limit, or starts a game
// whatever it is asked and waits for it) costs one time limit: its run is ended with the emulator
// it started, MAME counts as one that gave no answer (its folders are MAME's own defaults, no
// build, no option file made), and it is asked nothing more until the script changes. Asked ahead
// at the start or when needed, the same.
TEST(EmulatorAsk, ASilentLauncherScriptIsAskedOnceAndEndedWhole)
{
    using namespace ChildProcessChecks;
    const struct {
        const char *what;
        QByteArray body;
        bool ahead;
    } cases[] = {
        {"sleeps past the limit", "sleep 30 &\necho $! > \"$D/emulator.pid\"\nsleep 30\n", false},
        {"never answers", "sleep 600 &\necho $! > \"$D/emulator.pid\"\nwait\n", false},
        {"never answers, asked ahead", "sleep 600 &\necho $! > \"$D/emulator.pid\"\nwait\n", true},
    };
    const AskTimeLimitScope limit(1500);
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString base = dir.path();
        const ConfigFoldersScope folders(base);
        const QString exe = base + "/bin/mame.sh";
        WriteLookedUpFile(exe, "#!/bin/sh\nD='" + base.toUtf8() + "'\necho \"$*\" >> \"$D/runs\"\n" + c.body, true);
        ForgetMameIniFolders();
        if (c.ahead)
            AskMameIniFoldersAhead(exe);
        const QStringList defaults{base + "/bin/", base + "/bin/ini/", base + "/bin/ini/presets/", base + "/home/.mame/",
                                   base + "/etc/mame/"};
        EXPECT_EQ(MameIniFolders(exe), defaults) << c.what;
        const qint64 emulator = PidIn(base + "/emulator.pid");
        ASSERT_GT(emulator, 0) << c.what << ": the script had started its emulator";
        EXPECT_TRUE(WaitFor([emulator] { return !Alive(emulator); })) << c.what << ": its emulator was ended";
        EXPECT_TRUE(EmulatorGaveNoAnswer(exe)) << c.what;

        EXPECT_TRUE(ParseMameBuild(exe).isEmpty()) << c.what;
        EXPECT_FALSE(CaptureEmulatorOutput(exe, {"-showusage"}, base).has_value()) << c.what;
        EXPECT_FALSE(RunCreateConfig(exe, ArcadeSystemMame)) << c.what;
        ForgetMameIniFolders();
        EXPECT_EQ(MameIniFolders(exe), defaults) << c.what;
        EXPECT_EQ(Lines(base + "/runs"), QByteArrayList{"-showconfig"}) << c.what << ": asked once";

        // Mended, it is asked again.
        WriteLookedUpFile(exe, "#!/bin/sh\necho \"$*\" >> '" + base.toUtf8() + "/runs'\nprintf 'inipath   %s\\n' '" + base.toUtf8()
                                   + "/ini'\n",
                          true);
        EXPECT_FALSE(EmulatorGaveNoAnswer(exe)) << c.what;
        EXPECT_EQ(MameIniFolders(exe), QStringList{base + "/ini/"}) << c.what;
        EXPECT_EQ(Lines(base + "/runs"), (QByteArrayList{"-showconfig", "-showconfig"})) << c.what;
        ForgetMameIniFolders();
    }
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
        EXPECT_EQ(ParseMameBuild(launcher), "0.251") << name;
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
    EXPECT_EQ(recorded.notices, QStringList({"Please wait|Waiting for mame -showconfig to end...|force", "close"}));
    SetBusyNoticeHooks(recording);
    ForgetMameIniFolders();
}

// Forgetting MAME's answers (after a save) does not wait for an ask still under way: that run is
// ended, and the next need asks anew.
TEST(EmulatorAsk, ForgettingTheAnswersEndsAnAskUnderWay)
{
    using namespace ChildProcessChecks;
    QTemporaryDir dir;
    const QString base = dir.path();
    const QString hold = base + "/hold";
    const QString exe = base + "/bin/mame";
    // Held while the file "hold" exists; it writes its process id first.
    WriteLookedUpFile(exe,
                      "#!/bin/sh\necho $$ >> '" + base.toUtf8() + "/runs'\nwhile [ -e '" + hold.toUtf8()
                          + "' ]; do sleep 0.05; done\nprintf 'inipath   %s\\n' '" + base.toUtf8() + "/ini'\n",
                      true);
    WriteFile(hold, "");
    ForgetMameIniFolders();
    AskMameIniFoldersAhead(exe);
    ASSERT_TRUE(WaitFor([&] { return Lines(base + "/runs").size() == 1; })) << "the ask started";
    const qint64 held = Lines(base + "/runs").first().toLongLong();
    ForgetMameIniFolders();   // returns while the ask would still be held
    EXPECT_FALSE(Alive(held)) << "the ask under way was ended";
    EXPECT_FALSE(EmulatorGaveNoAnswer(exe)) << "ended as no longer wanted, not for its silence";
    QFile::remove(hold);
    EXPECT_EQ(MameIniFolders(exe), QStringList{base + "/ini/"});
    EXPECT_EQ(Lines(base + "/runs").size(), 2) << "asked anew";
    ForgetMameIniFolders();
}
