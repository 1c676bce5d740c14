#include "platform/ChildProcesses.h"
#include "platform/PeVersion.h"
#include "platform/PlatformServices.h"
#include "platform/SingleInstanceLock.h"
#include "common/ChildProcessChecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace {
// Builds a small but well-formed Windows executable image holding one version resource.
class PeBuilder {
public:
    static QByteArray Build(const QString &fileVersion, quint16 ma, quint16 mi, quint16 re, quint16 bu)
    {
        const QByteArray version = VersionBlock(fileVersion, ma, mi, re, bu);
        constexpr quint32 sectionRva = 0x1000, rawOffset = 0x200;
        QByteArray rsrc;
        // Root directory: one id entry, type 16 (version), pointing at the name directory.
        Dir(rsrc, 16, 0x80000000u | 0x18);
        Dir(rsrc, 1, 0x80000000u | 0x30);   // name directory
        Dir(rsrc, 0x409, 0x48);             // language directory -> data entry
        U32(rsrc, sectionRva + 0x58);
        U32(rsrc, quint32(version.size()));
        U32(rsrc, 0);
        U32(rsrc, 0);
        rsrc.append(version);

        QByteArray file(rawOffset, '\0');
        file[0] = 'M';
        file[1] = 'Z';
        Put32(file, 0x3C, 0x40);
        QByteArray pe("PE\0\0", 4);
        U16(pe, 0x14C);   // machine
        U16(pe, 1);       // one section
        U32(pe, 0);
        U32(pe, 0);
        U32(pe, 0);
        U16(pe, 224);     // optional header size
        U16(pe, 0x0102);
        QByteArray opt(224, '\0');
        Put16(opt, 0, 0x10B);
        Put32(opt, 92, 16);
        Put32(opt, 96 + 2 * 8, sectionRva);
        Put32(opt, 96 + 2 * 8 + 4, quint32(rsrc.size()));
        pe.append(opt);
        QByteArray section(".rsrc\0\0\0", 8);
        U32(section, quint32(rsrc.size()));
        U32(section, sectionRva);
        U32(section, quint32(rsrc.size()));
        U32(section, rawOffset);
        section.append(QByteArray(16, '\0'));
        pe.append(section);
        file.replace(0x40, pe.size(), pe);
        file.append(rsrc);
        return file;
    }

private:
    static void U16(QByteArray &b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
    static void U32(QByteArray &b, quint32 v) { U16(b, quint16(v)); U16(b, quint16(v >> 16)); }
    static void Put16(QByteArray &b, int at, quint16 v) { b[at] = char(v & 0xFF); b[at + 1] = char(v >> 8); }
    static void Put32(QByteArray &b, int at, quint32 v) { Put16(b, at, quint16(v)); Put16(b, at + 2, quint16(v >> 16)); }
    static void Pad(QByteArray &b) { while (b.size() % 4) b.append('\0'); }
    static void Dir(QByteArray &b, quint32 id, quint32 target)
    {
        b.append(QByteArray(12, '\0'));
        U16(b, 0);
        U16(b, 1);
        U32(b, id);
        U32(b, target);
    }
    static QByteArray Wide(const QString &s)
    {
        QByteArray out;
        for (QChar c : s)
            U16(out, c.unicode());
        U16(out, 0);
        return out;
    }
    // One node of the version tree: header, key, value, children, each aligned to 4 bytes.
    static QByteArray Node(const QString &key, const QByteArray &value, quint16 valueLength, quint16 type,
                           const QList<QByteArray> &children = {})
    {
        QByteArray b;
        U16(b, 0);
        U16(b, valueLength);
        U16(b, type);
        b.append(Wide(key));
        Pad(b);
        b.append(value);
        for (const QByteArray &child : children) {
            Pad(b);
            b.append(child);
        }
        Put16(b, 0, quint16(b.size()));
        return b;
    }
    static QByteArray VersionBlock(const QString &fileVersion, quint16 ma, quint16 mi, quint16 re, quint16 bu)
    {
        QByteArray fixed;
        U32(fixed, 0xFEEF04BD);
        U32(fixed, 0x00010000);
        U32(fixed, quint32(ma) << 16 | mi);
        U32(fixed, quint32(re) << 16 | bu);
        fixed.append(QByteArray(36, '\0'));
        auto str = [](const QString &k, const QString &v) { return Node(k, Wide(v), quint16(v.size() + 1), 1); };
        const QByteArray table = Node("040904b0", {}, 0, 1,
                                      {str("FileDescription", "Test Emulator"), str("FileVersion", fileVersion)});
        const QByteArray strings = Node("StringFileInfo", {}, 0, 1, {table});
        QByteArray translation;
        U16(translation, 0x0409);
        U16(translation, 0x04B0);
        const QByteArray vars = Node("VarFileInfo", {}, 0, 1, {Node("Translation", translation, 4, 0)});
        QByteArray fixedPadded = fixed;
        return Node("VS_VERSION_INFO", fixedPadded, 52, 0, {strings, vars});
    }
};

void WriteFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

TEST(PeVersion, ReadsFixedAndStringVersions)
{
    QTemporaryDir tmp;
    const QString exe = tmp.path() + "/emulator.exe";
    const QByteArray image = PeBuilder::Build("8.9.3.0", 8, 9, 3, 0);
    WriteFile(exe, image);
    const std::optional<PeVersionInfo> info = ReadPeVersionInfo(exe);
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->hasFixedInfo);
    EXPECT_EQ(info->major, 8);
    EXPECT_EQ(info->minor, 9);
    EXPECT_EQ(info->release, 3);
    EXPECT_EQ(info->build, 0);
    EXPECT_EQ(info->FirstTranslationString("FileVersion"), "8.9.3.0");
    EXPECT_EQ(info->FirstTranslationString("filedescription"), "Test Emulator");
    EXPECT_EQ(info->FirstTranslationString("ProductName"), QString());

    // Cut or damaged images answer "none" and never read out of bounds.
    for (const qsizetype cut : {qsizetype(2), qsizetype(0x60), qsizetype(0x210), image.size() - 40}) {
        WriteFile(exe, image.left(cut));
        EXPECT_FALSE(ReadPeVersionInfo(exe).has_value()) << "cut at " << cut;
    }
    EXPECT_FALSE(ReadPeVersionInfo(QCoreApplication::applicationFilePath()).has_value()) << "an ELF program";
    EXPECT_FALSE(ReadPeVersionInfo(tmp.path() + "/missing.exe").has_value());
}

TEST(PlatformServices, SingleInstanceLockRefusesASecondHolder)
{
    const QString name = "ZorvaneTest-" + QUuid::createUuid().toString(QUuid::Id128);
    {
        SingleInstanceLock first(name);
        ASSERT_TRUE(first.TryAcquire());
        EXPECT_TRUE(first.TryAcquire()) << "asking again keeps it";
        SingleInstanceLock second(name);
        EXPECT_FALSE(second.TryAcquire());
    }
    SingleInstanceLock again(name);
    EXPECT_TRUE(again.TryAcquire()) << "released when the holder ends";
}

// Every copy joins the running copies, whatever its single-instance setting; work meant for a copy
// that runs alone runs only while no other copy has joined, and never twice at once.
TEST(PlatformServices, RunningCopiesKnowWhetherAnotherCopyRuns)
{
    const QString name = "ZorvaneTest-" + QUuid::createUuid().toString(QUuid::Id128);
    RunningCopies first(name);
    int ran = 0;
    EXPECT_TRUE(first.WhileAlone([&] { ++ran; })) << "alone";
    {
        RunningCopies second(name);
        EXPECT_FALSE(first.WhileAlone([&] { ++ran; })) << "another copy runs";
        EXPECT_FALSE(second.WhileAlone([&] { ++ran; }));
    }
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(first.WhileAlone([&] {
        ++ran;
        EXPECT_FALSE(first.WhileAlone([&] { ++ran; })) << "it is not asked again from inside";
    }));
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(first.WhileAlone([&] { ++ran; })) << "alone again once the other copy has ended";
    QFile::remove(first.LockFilePath());
}

TEST(PlatformServices, OnlyWebAddressesAndExistingFilesOpen)
{
    QTemporaryDir tmp;
    const QString doc = tmp.path() + "/manual.pdf";
    WriteFile(doc, "%PDF");
    struct Case { QString target; bool openable; };
    const Case cases[] = {
        {"https://example.org/page?x=1", true},
        {"http://example.org", true},
        {doc, true},
        {QUrl::fromLocalFile(doc).toString(), true},
        {tmp.path() + "/missing.pdf", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/file", false},
        {"file:///nonexistent/x.pdf", false},
        {"smb://host/share", false},
        {"http://", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsOpenableTarget(c.target), c.openable) << c.target.toStdString();
}

TEST(PlatformServices, SmallFacts)
{
    QTemporaryDir tmp;
    const QString script = tmp.path() + "/run.sh";
    WriteFile(script, "#!/bin/sh\n");
    EXPECT_FALSE(IsExecutable(script));
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    EXPECT_TRUE(IsExecutable(script));
    EXPECT_FALSE(IsExecutable(tmp.path())) << "a folder is not run";
    EXPECT_TRUE(IsExecutable(QCoreApplication::applicationFilePath()));

    EXPECT_EQ(ProgramVersion(), QStringLiteral(ZV_VERSION));
    EXPECT_EQ(ProgramFileVersion().count('.'), 3);
    EXPECT_TRUE(ProgramFileVersion().startsWith(ProgramVersion()));
    EXPECT_FALSE(RegistryReadString(RegistryRoot::ClassesRoot, ".pdf", "").has_value());
    EXPECT_EQ(AssociatedApplication(".no-such-kind-of-file"), QString());
}

// The desktop's opener is replaced by a script on PATH that acts as the real one does: gives up
// with a message and an exit code, succeeds, or stays while its viewer is open.
TEST(PlatformServices, OpenInDesktopReportsWhyNothingOpened)
{
    QTemporaryDir tmp;
    const QString bin = tmp.path() + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString document = tmp.path() + "/guide.txt";
    WriteFile(document, "text\n");
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ":/usr/bin:/bin");
    struct Case {
        const char *script;
        QString target;
        bool opened;
        const char *reasonHolds;
    };
    const Case cases[] = {
        {"echo \"/usr/bin/xdg-open: 882: x-terminal-emulator: not found\" >&2\n"
         "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n",
         document, false, "x-terminal-emulator: not found; xdg-open: no method available"},
        {"exit 4\n", document, false, "the application failed to open it"},
        {"exit 0\n", document, true, ""},
        {"sleep 5\n", document, true, ""},   // the viewer stays open
        {"exit 0\n", tmp.path() + "/missing.txt", false, "the file was not found"},
        {"exit 0\n", "ftp://example.com/file", false, "only web addresses"},
        {"exit 0\n", "https://", false, "not valid"},
    };
    for (const Case &c : cases) {
        const QString opener = bin + "/xdg-open";
        QFile::remove(opener);
        WriteFile(opener, QByteArray("#!/bin/sh\n") + c.script);
        QFile::setPermissions(opener, QFile::permissions(opener) | QFileDevice::ExeOwner);
        QString reason = "untouched";
        EXPECT_EQ(OpenInDesktop(c.target, &reason), c.opened) << c.script;
        if (c.opened)
            EXPECT_EQ(reason, "untouched") << c.script;
        else
            EXPECT_TRUE(reason.contains(QLatin1String(c.reasonHolds))) << reason.toStdString();
    }
    qputenv("PATH", oldPath);
}

// xdg-mime (here a stand-in on PATH) names the application for a kind of file, or none; one that
// does not answer within the time limit gives no answer, and what it started ends with it.
TEST(PlatformServices, TheAssociatedApplicationIsAskedWithinATimeLimit)
{
    using namespace ChildProcessChecks;
    QTemporaryDir tmp;
    const QString bin = tmp.path() + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString pidFile = tmp.path() + "/helper.pid";
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ":/usr/bin:/bin");
    const struct {
        QByteArray script;
        std::optional<QString> answer;
    } cases[] = {
        {"echo org.example.Viewer.desktop\n", QString("org.example.Viewer.desktop")},
        {"exit 0\n", QString()},
        {"sleep 600 &\necho $! > '" + pidFile.toLocal8Bit() + "'\nwait\n", std::nullopt},
    };
    for (const auto &c : cases) {
        const QString xdgMime = bin + "/xdg-mime";
        QFile::remove(xdgMime);
        WriteFile(xdgMime, "#!/bin/sh\n" + c.script);
        QFile::setPermissions(xdgMime, QFile::permissions(xdgMime) | QFileDevice::ExeOwner);
        // Long enough for the stand-in to start on a busy machine.
        EXPECT_EQ(AssociatedApplication("guide.pdf", nullptr, 2000), c.answer) << c.script.constData();
    }
    const qint64 helper = PidIn(pidFile);
    ASSERT_GT(helper, 0) << "the silent stand-in had started its helper";
    EXPECT_TRUE(WaitFor([helper] { return !Alive(helper); })) << "the helper ended with the question";
    qputenv("PATH", oldPath);
}

// An opener slower than the short wait that gives up afterwards still has its reason heard.
TEST(PlatformServices, OpenInDesktopHearsALateFailure)
{
    QTemporaryDir tmp;
    const QString document = tmp.path() + "/faq.txt";
    WriteFile(document, "text\n");
    const QString opener = tmp.path() + "/xdg-open";
    WriteFile(opener, "#!/bin/sh\nsleep 2\necho \"/usr/bin/xdg-open: 811: x-terminal-emulator: Permission denied\" >&2\nexit 4\n");
    QFile::setPermissions(opener, QFile::permissions(opener) | QFileDevice::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", tmp.path().toLocal8Bit() + ":/usr/bin:/bin");
    QString late;
    EXPECT_TRUE(OpenInDesktop(document, nullptr, [&late](const QString &why) { late = why; }));
    QElapsedTimer waited;
    waited.start();
    while (late.isEmpty() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(late, "x-terminal-emulator: Permission denied");
    qputenv("PATH", oldPath);
}

// A viewer may take seconds to show on a busy machine: the busy cursor shows from the request
// until the opener has ended (or the viewer takes the focus), not longer.
TEST(PlatformServices, OpeningADocumentShowsTheBusyCursorUntilTheOpenerEnds)
{
    QTemporaryDir tmp;
    const QString document = tmp.path() + "/readme.txt";
    WriteFile(document, "text\n");
    const QString opener = tmp.path() + "/xdg-open";
    WriteFile(opener, "#!/bin/sh\nsleep 2.5\n");   // longer than the program's short wait
    QFile::setPermissions(opener, QFile::permissions(opener) | QFileDevice::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", tmp.path().toLocal8Bit() + ":/usr/bin:/bin");
    const auto busy = [] {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        return cursor && cursor->shape() == Qt::WaitCursor;
    };
    // The signs of documents opened before (by the tests above) end first.
    QElapsedTimer earlier;
    earlier.start();
    while (busy() && earlier.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(busy());
    EXPECT_TRUE(OpenInDesktop(document));
    EXPECT_TRUE(busy()) << "the opener still works, and nothing shows it";
    QElapsedTimer waited;
    waited.start();
    while (busy() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(busy()) << "the busy cursor outlived the opener";
    EXPECT_LT(waited.elapsed(), 9000) << "it ended with the opener, not at the last resort";
    qputenv("PATH", oldPath);
}

// The stand-in for the program in the test below: it opens a document, then waits to be killed.
TEST(PlatformServices, HelperOpensADocumentAndWaitsToBeKilled)
{
    const QString document = qEnvironmentVariable("ZV_HELPER_DOCUMENT");
    if (document.isEmpty())
        GTEST_SKIP() << "started only by TheDesktopOpenersViewerOutlivesTheProgram";
    qputenv("PATH", qgetenv("ZV_HELPER_PATH"));   // the tests' own opener stands first otherwise
    EXPECT_TRUE(OpenInDesktop(document));
    QThread::sleep(60);
}

// A document opened with the desktop's opener is the user's: its viewer (the opener runs it and
// stays while it is open) keeps running when the program is killed, in a group of its own, and
// what it writes to its error output after the program's end does not end it.
TEST(PlatformServices, TheDesktopOpenersViewerOutlivesTheProgram)
{
    QTemporaryDir tmp;
    const QString bin = tmp.path() + "/bin";
    const QString document = tmp.path() + "/manual.txt";
    const QString pidFile = tmp.path() + "/viewer.pid";
    const QString lines = tmp.path() + "/lines";
    ASSERT_TRUE(QDir().mkpath(bin));
    WriteFile(document, "text\n");
    WriteFile(bin + "/xdg-open", "#!/bin/sh\necho $$ > \"$ZV_VIEWER_PID.part\"; mv \"$ZV_VIEWER_PID.part\" \"$ZV_VIEWER_PID\"\n"
                                 "while :; do echo 'viewer: a warning' >&2; echo line >> \"$ZV_VIEWER_LINES\"; sleep 0.02; done\n");
    QFile::setPermissions(bin + "/xdg-open", QFile::permissions(bin + "/xdg-open") | QFileDevice::ExeOwner);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZV_HELPER_PATH", bin + ":/usr/bin:/bin");
    env.insert("ZV_VIEWER_PID", pidFile);
    env.insert("ZV_VIEWER_LINES", lines);
    env.insert("ZV_HELPER_DOCUMENT", document);
    program.setProcessEnvironment(env);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PlatformServices.HelperOpensADocumentAndWaitsToBeKilled"});
    ASSERT_TRUE(program.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(pidFile) && waited.elapsed() < 20000)
        QThread::msleep(20);
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const qint64 viewer = file.readAll().trimmed().toLongLong();
    const std::optional<quint64> start = ProcessStartTime(viewer);
    ASSERT_TRUE(start.has_value());
    EXPECT_TRUE(RunsInGroup({viewer, *start}, viewer)) << "in a group of its own";

    program.kill();   // SIGKILL
    program.waitForFinished();
    // The viewer writes on meanwhile, forty lines more.
    const auto written = [&lines] { return ReadFile(lines).count('\n'); };
    const qsizetype before = written();
    EXPECT_TRUE(ChildProcessChecks::WaitFor([&] { return written() >= before + 40 || !RunsInGroup({viewer, *start}, viewer); }));
    EXPECT_TRUE(RunsInGroup({viewer, *start}, viewer)) << "the viewer outlives the program";
    ::kill(pid_t(viewer), SIGKILL);
}

// A run's processes are found wherever they went (a launcher that hands its emulator over and
// ends, an emulator that detached itself into a session of its own), by a mark that the
// environment carries, wherever it stands among the other entries; a process with another run's
// mark, or none, is never one of them, and only the run's own processes are signalled.
TEST(ChildProcesses, ARunsProcessesAreFoundWhereverTheyWentAndNothingElse)
{
    using namespace ChildProcessChecks;
    QTemporaryDir dir;
    const QString left = dir.path() + "/left.pid";
    const QString detached = dir.path() + "/detached.pid";
    // A long environment before the mark, and names and values that look like it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("AAA_LONG", QString(9000, 'x'));
    environment.insert("AAB", "ZV_RUN=" + QString(32, 'a'));
    environment.insert("ZV_RUNX", QString(32, 'b'));
    QProcess launcher;
    launcher.setProcessEnvironment(environment);
    const QByteArray token = RunInGroupOfItsOwn(launcher, false);
    ASSERT_TRUE(IsRunToken(token));
    launcher.start("sh", {"-c", "sh -c 'echo $$ > \"$0\"; exec sleep 30' \"$0\" &\n"
                                "( setsid sh -c 'echo $$ > \"$0\"; exec sleep 30' \"$1\" & )\nexit 3",
                          left, detached});
    ASSERT_TRUE(launcher.waitForFinished());
    // Another run, and a process without a mark.
    QProcess other;
    const QByteArray otherToken = RunInGroupOfItsOwn(other, false);
    other.start("sleep", {"30"});
    QProcess unmarked;
    unmarked.start("sleep", {"30"});
    ASSERT_TRUE(other.waitForStarted() && unmarked.waitForStarted());
    const QList<qint64> expected = {WaitForPidIn(left), WaitForPidIn(detached)};
    ASSERT_TRUE(WaitFor([&] { return Alive(expected[0]) && Alive(expected[1]); }));

    QList<qint64> found;
    for (const ProcessIdentity &process : RunningProcessesOfRun(token))
        found << process.Id;
    std::sort(found.begin(), found.end());
    QList<qint64> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(found, sorted) << "the emulator the launcher left and the one that detached itself, nothing else";
    EXPECT_NE(StatField(expected[1], 5), launcher.processId()) << "one left the launcher's group";
    const QList<ProcessIdentity> otherRun = {{other.processId(), *ProcessStartTime(other.processId())}};
    EXPECT_EQ(RunningProcessesOfRun(otherToken), otherRun);
    EXPECT_FALSE(RunStillRuns(NewRunToken()));

    EXPECT_EQ(SignalRun(token, SIGKILL), 2);
    EXPECT_TRUE(WaitFor([&token] { return !RunStillRuns(token); }));
    EXPECT_TRUE(other.state() == QProcess::Running && unmarked.state() == QProcess::Running) << "nothing else was hit";
    other.kill();
    unmarked.kill();
    EXPECT_TRUE(other.waitForFinished() && unmarked.waitForFinished());
}
