// Video preview: where a game's clip is found, the player's argument vector and the player process.
#include "MediaFixtures.h"

#include "media/preview/VideoPreview.h"
#include "common/ChildProcessChecks.h"
#include "common/XvfbRun.h"
#include "core/FileLookup.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QWindow>
#include <QSignalSpy>
#include <QThread>

#include <csignal>
#include <ctime>
#include <utime.h>

namespace {

void WriteVideoStub(const QString &path) { WriteFile(path, "x"); }

bool ProcessAlive(qint64 pid) { return pid > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)) && ::kill(pid_t(pid), 0) == 0; }

}   // namespace

TEST(FindVideoSnap, SearchOrderOwnNameFirstParentsAndSoftwareLists)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    VideoFolderCache cache;
    VideoSearchPlaces mame;
    mame.MameLike = true;
    mame.SnapshotFolders = {root + "snap1/", root + "snap2/"};
    mame.EmulatorFolder = root + "emu/";

    // The clone's own clip in a later place wins over the parent's in an earlier one.
    WriteVideoStub(root + "snap1/videosnaps/pacman.mp4");
    WriteVideoStub(root + "emu/videosnaps/puckman.mkv");
    EXPECT_EQ(FindVideoSnap(mame, "puckman", "pacman", {}, true, cache), root + "emu/videosnaps/puckman.mkv");
    EXPECT_EQ(FindVideoSnap(mame, "mspacman", "pacman", {}, true, cache), root + "snap1/videosnaps/pacman.mp4");
    EXPECT_TRUE(FindVideoSnap(mame, "mspacman", "pacman", {}, false, cache).isEmpty()) << "parent video off";

    // Among the snapshots only a clip counts, never the pictures.
    WriteVideoStub(root + "snap2/galaga.png");
    WriteVideoStub(root + "snap2/galaga.JPG");
    EXPECT_TRUE(FindVideoSnap(mame, "galaga", {}, {}, false, cache).isEmpty());
    WriteVideoStub(root + "snap2/galaga.avi");
    EXPECT_EQ(FindVideoSnap(mame, "galaga", {}, {}, false, cache), root + "snap2/galaga.avi");

    // A software-list item: "<list>/" everywhere, and the "videosnaps_sl" places.
    WriteVideoStub(root + "snap2/videosnaps_sl/nes/smb.mp4");
    EXPECT_EQ(FindVideoSnap(mame, "smb", {}, "nes", false, cache), root + "snap2/videosnaps_sl/nes/smb.mp4");
    EXPECT_TRUE(FindVideoSnap(mame, "smb", {}, {}, false, cache).isEmpty());

    // The system's own folder comes first; names match without case and without wildcards.
    VideoSearchPlaces console;
    console.Arcade = false;
    console.VideoFolder = root + "videos";
    console.SnapshotFolders = {root + "csnap/"};
    WriteVideoStub(root + "videos/Super Mario [!].MP4");
    WriteVideoStub(root + "videos/Super Mario [a].mp4");
    EXPECT_EQ(FindVideoSnap(console, "super mario [!]", {}, {}, false, cache), root + "videos/Super Mario [!].MP4");
    EXPECT_TRUE(FindVideoSnap(console, "Super Mario [", {}, {}, false, cache).isEmpty());
    WriteVideoStub(root + "csnap/videosnaps/Zelda.webm");
    EXPECT_EQ(FindVideoSnap(console, "Zelda", {}, {}, false, cache), root + "csnap/videosnaps/Zelda.webm");
    EXPECT_TRUE(FindVideoSnap(console, "../Zelda", {}, {}, false, cache).isEmpty()) << "names never climb folders";

    // A clip added while the program runs is found: the folder's listing is read again.
    WriteVideoStub(root + "videos/Tetris.mp4");
    EXPECT_EQ(FindVideoSnap(console, "Tetris", {}, {}, false, cache), root + "videos/Tetris.mp4");
}

// A clip copied into a folder that was listed long after it last changed (the listing trusted
// since) is found at the next look, and so is one a writer of the program says it put there.
TEST(FindVideoSnap, ClipAddedWhileTheProgramRunsIsFound)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    WriteVideoStub(root + "videos/galaga.mp4");
    // The folder settled a minute ago.
    const auto settle = [&](const QString &folder) {
        const time_t then = time(nullptr) - 60;
        const utimbuf times{then, then};
        ASSERT_EQ(utime(QFile::encodeName(folder).constData(), &times), 0);
    };
    settle(root + "videos");
    VideoFolderCache cache;
    VideoSearchPlaces places;
    places.Arcade = false;
    places.VideoFolder = root + "videos";
    for (int look = 0; look < 3; ++look) {
        EXPECT_EQ(FindVideoSnap(places, "galaga", {}, {}, false, cache), root + "videos/galaga.mp4");
        EXPECT_TRUE(FindVideoSnap(places, "pacman", {}, {}, false, cache).isEmpty());
    }
    WriteVideoStub(root + "videos/pacman.mkv");
    EXPECT_EQ(FindVideoSnap(places, "pacman", {}, {}, false, cache), root + "videos/pacman.mkv") << "the folder changed";

    // The folder's time put back (a copy that keeps times): the program's own writers say so.
    settle(root + "videos");
    EXPECT_TRUE(FindVideoSnap(places, "digdug", {}, {}, false, cache).isEmpty());
    WriteVideoStub(root + "videos/digdug.avi");
    settle(root + "videos");
    InvalidateFolderListing(root + "videos");
    EXPECT_EQ(FindVideoSnap(places, "digdug", {}, {}, false, cache), root + "videos/digdug.avi");
    QFile::remove(root + "videos/pacman.mkv");
    EXPECT_TRUE(FindVideoSnap(places, "pacman", {}, {}, false, cache).isEmpty()) << "a clip taken away is gone";
}

TEST(VideoPlayerArguments, OneArgumentPerFileAndTheWindowForMpv)
{
    const QString file = "/v/My \"best\" game & co [!]; $HOME.mp4";
    struct Case {
        QString player, parameters;
        quint64 window;
        bool dummy;
        QStringList expected;
    } cases[] = {
        {"/usr/bin/vlc", "", 0, false, {file}},
        {"/usr/bin/vlc", "--fullscreen", 0, false, {file, "--fullscreen"}},
        {"/usr/bin/vlc", "\"%1\" -x", 0, false, {file, "-x"}},
        {"/usr/bin/mpv", "--loop=no %1", 77, false, {"--no-terminal", "--vo=gpu,vdpau,xv,x11", "--wid=77", "--loop=no", file}},
        {"/usr/bin/mpv", "--vo=x11 %1", 77, false, {"--no-terminal", "--vo=gpu,vdpau,xv,x11", "--wid=77", "--vo=x11", file}},
        {"/usr/bin/mpv", "%1", 0, false, {file}},
        {"/usr/bin/vlc", "--play-and-exit", 0, true, {"--play-and-exit"}},   // dummy parameters without the tag
        // Only a player that draws into the panel is given it: not another player, and not mpv
        // with an output of the user's that opens a window of its own or shows no picture.
        {"/usr/bin/vlc", "%1", 77, false, {file}},
        {"/usr/bin/mpv", "--vo=sdl %1", 77, false, {"--vo=sdl", file}},
        {"/usr/bin/mpv", "--vo sdl %1", 77, false, {"--vo", "sdl", file}},
        {"/usr/bin/mpv", "--vo=xv,sdl %1", 77, false, {"--vo=xv,sdl", file}},
        {"/usr/bin/mpv", "--vo= %1", 77, false, {"--vo=", file}},
        {"/usr/bin/mpv", "--no-video %1", 77, false, {"--no-video", file}},
        {"/usr/bin/mpv", "--vid=no %1", 77, false, {"--vid=no", file}},
        {"/usr/bin/mpv", "--vo=sdl --vo=gpu-next %1", 77, false,
         {"--no-terminal", "--vo=gpu,vdpau,xv,x11", "--wid=77", "--vo=sdl", "--vo=gpu-next", file}},
        {"/usr/bin/mpv", "--vo-sdl-switch-mode %1", 77, false,
         {"--no-terminal", "--vo=gpu,vdpau,xv,x11", "--wid=77", "--vo-sdl-switch-mode", file}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VideoPlayerArguments(c.player, c.parameters, file, c.window, c.dummy), c.expected) << c.parameters.toStdString();
}

namespace {

constexpr const char *EmbedChild = "ZV_VIDEO_EMBED_CHILD";

// Debian's mpv given the panel's window draws the clip into it on an X server whose OpenGL is a
// software renderer (as on a desktop without a graphics driver), not into a window of its own.
void CheckMpvDrawsIntoThePanelsWindow()
{
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    ASSERT_FALSE(mpv.isEmpty()) << "mpv is installed with the other packages";
    QWindow panel;
    panel.resize(320, 240);
    panel.show();
    QDeadlineTimer exposed(10000);
    while (!panel.isExposed() && !exposed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(panel.isExposed());
    QProcess player;
    player.start(mpv, VideoPlayerArguments(mpv, QStringLiteral("--no-audio --loop=inf %1"),
                                           QStringLiteral("av://lavfi:testsrc=size=320x240:rate=25"), panel.winId(), false));
    ASSERT_TRUE(player.waitForStarted());
    // The test source's colour bars: many colours where the empty window has one.
    int colours = 0;
    for (QDeadlineTimer deadline(60000); colours <= 6 && !deadline.hasExpired();) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
        const QImage shot = panel.screen()->grabWindow(panel.winId()).toImage();
        QSet<QRgb> seen;
        for (int y = 4; y < shot.height(); y += 8)
            for (int x = 4; x < shot.width(); x += 8)
                seen.insert(shot.pixel(x, y));
        colours = int(seen.size());
    }
    const bool ended = player.state() == QProcess::NotRunning;
    player.kill();
    player.waitForFinished();
    EXPECT_FALSE(ended) << player.readAllStandardError().toStdString();
    EXPECT_GT(colours, 6) << "the clip is not in the panel's window";
}

}   // namespace

TEST(VideoPlayerArguments, MpvDrawsIntoThePanelsWindow)
{
    RunOnPrivateDesktop("VideoPlayerArguments.MpvDrawsIntoThePanelsWindow", EmbedChild, XvfbOptions{},
                        CheckMpvDrawsIntoThePanelsWindow);
}

class FakePlayer : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString script;
    QString record;
    void SetUp() override
    {
        script = dir.path() + "/fake player.sh";
        record = dir.path() + "/arguments.txt";
        // Records its arguments one a line, then plays for a while (or ends at once with "quick").
        WriteFile(script, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n"
                                         "case \"$1\" in quick) exit 0;; esac\nexec sleep 30\n")
                              .arg(record)
                              .toUtf8());
        QFile(script).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

TEST_F(FakePlayer, PlaysWithTheArgumentVectorAndStopEndsItsProcess)
{
    VideoPlayer player;
    const QStringList arguments{"--wid=5", "/v/a game & \"co\".mp4", "$HOME"};
    QString error;
    ASSERT_TRUE(player.Play(script, arguments, &error)) << error.toStdString();
    EXPECT_TRUE(player.Playing());
    const qint64 pid = player.ProcessId();
    ASSERT_GT(pid, 0);
    QElapsedTimer wait;
    wait.start();
    while (ReadFile(record).count('\n') < 3 && wait.elapsed() < 20000)
        QThread::msleep(10);
    EXPECT_EQ(QString::fromUtf8(ReadFile(record)).split('\n', Qt::SkipEmptyParts), arguments) << "no shell in between";
    QSignalSpy finished(&player, &VideoPlayer::Finished);
    player.Stop();
    EXPECT_FALSE(player.Playing());
    EXPECT_FALSE(ProcessAlive(pid)) << "the player's process has ended";
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0) << "a stop is not an end of its own";
}

TEST_F(FakePlayer, APlayerThatCannotStartOrEndsByItselfIsTold)
{
    VideoPlayer player;
    QString error;
    EXPECT_FALSE(player.Play(dir.path() + "/no such player", {"x"}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(player.Playing());
    QFile(script).setPermissions(QFileDevice::ReadOwner);   // not runnable
    EXPECT_FALSE(player.Play(script, {"x"}, &error));
    EXPECT_FALSE(player.Playing());
    QFile(script).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (geteuid() == 0) {
        // A player another user put in a folder anyone may write to is not run.
        const QString shared = dir.path() + "/shared";
        QDir().mkpath(shared);
        ASSERT_TRUE(QFile::copy(script, shared + "/mpv"));
        ASSERT_EQ(::lchown(QFile::encodeName(shared + "/mpv").constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        EXPECT_FALSE(player.Play(shared + "/mpv", {"x"}, &error));
        EXPECT_TRUE(error.contains("another user")) << error.toStdString();
        EXPECT_FALSE(player.Playing());
    }

    QSignalSpy finished(&player, &VideoPlayer::Finished);
    ASSERT_TRUE(player.Play(script, {"quick"}));
    EXPECT_TRUE(finished.wait(20000));
    EXPECT_FALSE(player.Playing());

    // A second play replaces the first player.
    ASSERT_TRUE(player.Play(script, {"one"}));
    const qint64 first = player.ProcessId();
    ASSERT_TRUE(player.Play(script, {"two"}));
    EXPECT_FALSE(ProcessAlive(first));
    player.Stop();
}


// The stand-in for the program that the test below kills: a video playing, then a wait.
TEST_F(FakePlayer, HelperPlaysAndWaitsToBeKilled)
{
    const QString pidFile = qEnvironmentVariable("ZV_HELPER_PID_FILE");
    if (pidFile.isEmpty())
        GTEST_SKIP() << "started only by KilledProgramTakesItsPlayerAlong";
    VideoPlayer player;
    ASSERT_TRUE(player.Play(script, {"clip.mp4"}));
    WriteFile(pidFile + ".part", QByteArray::number(player.ProcessId()));
    QFile::rename(pidFile + ".part", pidFile);
    QThread::sleep(60);
}

// A program killed with SIGKILL cannot stop its player: the system ends it with the program.
TEST_F(FakePlayer, KilledProgramTakesItsPlayerAlong)
{
    const QString pidFile = dir.path() + "/player.pid";
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZV_HELPER_PID_FILE", pidFile);
    helper.setProcessEnvironment(env);
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.setStandardOutputFile(QProcess::nullDevice());
    helper.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=FakePlayer.HelperPlaysAndWaitsToBeKilled"});
    ASSERT_TRUE(helper.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(pidFile) && waited.elapsed() < 20000)
        QThread::msleep(20);
    const qint64 player = ReadFile(pidFile).trimmed().toLongLong();
    ASSERT_GT(player, 0);
    ASSERT_TRUE(ChildProcessChecks::Alive(player));

    helper.kill();   // SIGKILL: the program gets no chance to stop the video
    helper.waitForFinished();
    waited.restart();
    while (ChildProcessChecks::Alive(player) && waited.elapsed() < 20000)
        QThread::msleep(20);
    EXPECT_FALSE(ChildProcessChecks::Alive(player)) << "the player plays on without the program";
    if (ChildProcessChecks::Alive(player))
        ::kill(pid_t(player), SIGKILL);
}
