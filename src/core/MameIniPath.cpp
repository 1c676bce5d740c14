#include "core/MameIniPath.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/EmulatorProbe.h"
#include "core/FileLookup.h"
#include "core/FileServices.h"
#include "core/MameOptionFile.h"
#include "core/TextLines.h"
#include "platform/ChildProcesses.h"
#include "platform/PlatformServices.h"

#include "platform/UserInputDuringWaits.h"
#include "core/UserMessages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <future>
#include <map>
#include <memory>

namespace {

QStringList g_linuxConfigFolders;

struct AskedIniPath {
    QDateTime Modified;
    qint64 Size = -1;
    std::optional<QByteArray> Output;   // what "-showconfig" printed; nothing when MAME could not be asked
};

QMutex g_askedLock;
QHash<QString, AskedIniPath> g_asked;

// An ask started ahead of need, on a thread of its own. It ends within the time limit, or at once
// once cancelled (its answer no longer wanted).
struct AheadAsk {
    QDateTime Modified;
    qint64 Size = -1;
    std::shared_ptr<std::atomic<bool>> Cancelled = std::make_shared<std::atomic<bool>>(false);
    std::shared_future<AskedIniPath> Answer;
};

// Asks MAME on the calling thread, standard output alone (a warning on standard error must not
// become a line of the answer), within the time limit: a run that outlasts it, or one no longer
// wanted, is ended with every process of it. Runs on threads other than the window's: no event
// loop needed.
AskedIniPath AskMame(const QString &exePath, const QFileInfo &info, const std::atomic<bool> &cancelled)
{
    AskedIniPath asked{info.lastModified(), info.size(), std::nullopt};
    if (EmulatorGaveNoAnswer(exePath))
        return asked;
    const int limit = EmulatorAskTimeLimit();
    QProcess process;
    process.setProgram(exePath);
    process.setArguments({QStringLiteral("-showconfig")});
    process.setWorkingDirectory(FolderOf(exePath));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    EndWithThisProgram(process);
    QElapsedTimer waited;
    waited.start();
    process.start();
    if (!process.waitForStarted(limit))
        return asked;
    while (!process.waitForFinished(50) && process.state() != QProcess::NotRunning) {
        const bool late = waited.elapsed() >= limit;
        if (late || cancelled) {
            SignalRun(RunTokenOf(process), SIGKILL);
            process.kill();
            process.waitForFinished(5000);
            if (late)
                NoteEmulatorGaveNoAnswer(exePath);
            return asked;
        }
    }
    if (process.exitStatus() == QProcess::NormalExit)
        asked.Output = process.readAllStandardOutput();
    return asked;
}

// Asks started ahead of need, by executable. A future of std::async waits for its thread when it
// goes: an ask dropped before it answered is cancelled first, so that nothing waits for it.
std::map<QString, std::shared_ptr<AheadAsk>> g_ahead;

void CancelAheadAsks()
{
    std::map<QString, std::shared_ptr<AheadAsk>> pending;
    {
        QMutexLocker lock(&g_askedLock);
        pending.swap(g_ahead);
    }
    for (const auto &[exe, ask] : pending)
        *ask->Cancelled = true;
}

// The answer of an ask started ahead. On the window thread the wait keeps the windows painted (the
// user's input under the rule of waits, RunWaitLoop) and shows the busy notice once it lasts a
// second; the ask itself ends within the time limit.
AskedIniPath AheadAnswer(const QString &exePath, const AheadAsk &ask)
{
    using namespace std::chrono_literals;
    const QCoreApplication *application = QCoreApplication::instance();
    if (ask.Answer.wait_for(0ms) == std::future_status::ready || !application
        || QThread::currentThread() != application->thread())
        return ask.Answer.get();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, &ask] {
        if (ask.Answer.wait_for(0ms) == std::future_status::ready)
            loop.quit();
    });
    poll.start(20);
    bool noticeShown = false;
    QTimer notice;
    notice.setSingleShot(true);
    QObject::connect(&notice, &QTimer::timeout, &loop, [&noticeShown, &exePath] {
        noticeShown = true;
        ShowBusyNotice(QStringLiteral("Please wait"),
                       QStringLiteral("Waiting for ") + QFileInfo(exePath).fileName() + QStringLiteral(" -showconfig to end..."),
                       true);
    });
    notice.start(1000);
    RunWaitLoop(loop);
    if (noticeShown)
        CloseBusyNotice();
    return ask.Answer.get();
}

// What "-showconfig" prints, asked once per executable (and again when the file changes). A
// launcher script is asked like MAME itself: it passes the argument on.
std::optional<QByteArray> ReportedShowConfig(const QString &exePath)
{
    const QFileInfo info(exePath);
    if (!info.isFile() || !info.isExecutable())
        return std::nullopt;
    std::shared_ptr<AheadAsk> ahead;
    {
        QMutexLocker lock(&g_askedLock);
        const auto it = g_asked.constFind(exePath);
        if (it != g_asked.constEnd() && it->Modified == info.lastModified() && it->Size == info.size())
            return it->Output;
        const auto pending = g_ahead.find(exePath);
        if (pending != g_ahead.end()) {
            ahead = pending->second;
            g_ahead.erase(pending);
        }
    }
    AskedIniPath asked{info.lastModified(), info.size(), std::nullopt};
    if (ahead && ahead->Modified == info.lastModified() && ahead->Size == info.size())
        asked = AheadAnswer(exePath, *ahead);
    else {
        if (ahead)
            *ahead->Cancelled = true;
        asked.Output = CaptureEmulatorOutput(exePath, {QStringLiteral("-showconfig")}, FolderOf(exePath));
    }
    QMutexLocker lock(&g_askedLock);
    g_asked.insert(exePath, asked);
    return asked.Output;
}

// The inipath MAME reports.
std::optional<QString> ReportedIniPath(const QString &exePath)
{
    const std::optional<QByteArray> output = ReportedShowConfig(exePath);
    return output ? ParseShowConfigIniPath(*output) : std::nullopt;
}

} // namespace

std::optional<QString> ParseShowConfigIniPath(const QByteArray &output)
{
    LineSplitter lines(output);
    QByteArrayView line;
    while (lines.Next(line)) {
        if (MameIniLineName(line) == "inipath")
            return QString::fromUtf8(MameIniLineValue(line));
        // "inipath" with an empty value has no blank after trimming: the name alone.
        if (line.trimmed() == "inipath")
            return QString();
    }
    return std::nullopt;
}

std::vector<MameReportedOption> ParseShowConfigOptions(const QByteArray &output)
{
    std::vector<MameReportedOption> options;
    QByteArray section;
    LineSplitter lines(output);
    QByteArrayView line;
    while (lines.Next(line)) {
        if (line.startsWith('#')) {
            // A heading stands between two "#" lines: "# CORE PERFORMANCE OPTIONS".
            const QByteArrayView heading = line.sliced(1).trimmed();
            if (!heading.isEmpty())
                section = heading.toByteArray();
            continue;
        }
        QByteArray name = MameIniLineName(line);
        // An option with an empty value may come without the blank after its name.
        if (name.isEmpty() && !line.startsWith(' ') && !line.trimmed().isEmpty() && !line.trimmed().contains(' '))
            name = line.trimmed().toByteArray();
        if (!name.isEmpty())
            options.push_back({section, name, MameIniLineValue(line)});
    }
    return options;
}

std::optional<std::vector<MameReportedOption>> MameReportedOptions(const QString &exePath)
{
    if (exePath.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> output = ReportedShowConfig(exePath);
    if (!output)
        return std::nullopt;
    std::vector<MameReportedOption> options = ParseShowConfigOptions(*output);
    // Every MAME lists its inipath: output without it is not MAME's list of options.
    const bool complete = std::any_of(options.begin(), options.end(),
                                      [](const MameReportedOption &o) { return o.Name == "inipath"; });
    if (!complete)
        return std::nullopt;
    return options;
}

QStringList ResolveMameIniPath(const QString &value, const QString &exePath)
{
    QStringList folders;
    const QString base = FolderOf(exePath);
    for (QString entry : value.split(QLatin1Char(';'))) {
        entry.remove(QLatin1Char('"'));
        entry = ExpandMameValue(entry.trimmed());
        if (entry.isEmpty())
            continue;
        QString folder = entry == QLatin1String(".") ? base
            : QDir::isAbsolutePath(entry) ? entry : base + entry;
        folder = AppendBackslash(QDir::cleanPath(folder));
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

QStringList LinuxMameConfigFolders()
{
    if (!g_linuxConfigFolders.isEmpty())
        return g_linuxConfigFolders;
    // Without a home of the user's (HOME unset, relative or in a system tree) only the system's
    // folder is read.
    const QString home = UsersHomeFolder();
    if (home.isEmpty())
        return {QStringLiteral("/etc/mame/")};
    return {AppendBackslash(home) + QStringLiteral(".mame/"), QStringLiteral("/etc/mame/")};
}

void SetLinuxMameConfigFolders(const QStringList &folders)
{
    g_linuxConfigFolders = folders;
    ForgetMameIniFolders();
}

QStringList MameIniFolders(const QString &exePath)
{
    if (exePath.isEmpty())
        return {};
    if (const std::optional<QString> raw = ReportedIniPath(exePath))
        return ResolveMameIniPath(*raw, exePath);
    QStringList folders = ResolveMameIniPath(QStringLiteral(".;ini;ini/presets"), exePath);
    for (const QString &folder : LinuxMameConfigFolders())
        if (!folders.contains(AppendBackslash(folder)))
            folders << AppendBackslash(folder);
    return folders;
}

void ForgetMameIniFolders()
{
    // An answer still to come may be an old one: its run is ended, not waited for.
    CancelAheadAsks();
    QMutexLocker lock(&g_askedLock);
    g_asked.clear();
}

void AskMameIniFoldersAhead(const QString &exePath)
{
    const QFileInfo info(exePath);
    if (exePath.isEmpty() || !info.isFile() || !info.isExecutable())
        return;
    QMutexLocker lock(&g_askedLock);
    if (g_asked.contains(exePath) || g_ahead.count(exePath))
        return;
    // The asks still under way when the program ends are cancelled before anything waits for them.
    static const bool cancelledAtEnd = [] {
        if (QCoreApplication::instance())
            qAddPostRoutine(CancelAheadAsks);
        return true;
    }();
    Q_UNUSED(cancelledAtEnd);
    auto ask = std::make_shared<AheadAsk>();
    ask->Modified = info.lastModified();
    ask->Size = info.size();
    ask->Answer = std::async(std::launch::async, [exePath, info, cancelled = ask->Cancelled] {
                      return AskMame(exePath, info, *cancelled);
                  }).share();
    g_ahead.emplace(exePath, std::move(ask));
}

QString FindMameOptionFile(const QStringList &folders, const QString &name)
{
    for (const QString &folder : folders) {
        const QString found = FindFileIgnoringCase(folder + name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString FindMameOptionFile(const QString &exePath, const QString &name)
{
    return FindMameOptionFile(MameIniFolders(exePath), name);
}

bool MayWriteIntoFolder(const QString &folder)
{
    QString path = QDir::cleanPath(folder);
    while (!path.isEmpty()) {
        const QFileInfo info(path);
        // As with files, a folder whose owner has no write right counts as read-only, for root too.
        if (info.exists())
            return info.isDir() && info.isWritable() && (info.permissions() & QFileDevice::WriteOwner);
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            return false;
        path = parent;
    }
    return false;
}

bool MayRewriteFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && !IsReadOnlyFileW(path) && info.isWritable() && MayWriteIntoFolder(info.path());
}

bool IsInUsersHome(const QString &folder)
{
    const QString home = UsersHomeFolder();
    if (home.isEmpty())
        return false;
    const QString path = QDir::cleanPath(folder);
    return path == home || path.startsWith(home + QLatin1Char('/'));
}

MameOptionFileTarget MameOptionFileForChange(const QStringList &folders, const QString &name)
{
    MameOptionFileTarget result;
    int ahead = int(folders.size());
    for (int i = 0; i < folders.size(); ++i) {
        const QString found = FindFileIgnoringCase(folders[i] + name);
        if (!found.isEmpty()) {
            result.Source = found;
            ahead = i;
            break;
        }
    }
    int home = -1;
    for (int i = 0; i < folders.size() && home < 0; ++i)
        if (IsInUsersHome(folders[i]))
            home = i;
    // The reason an existing file may not be rewritten.
    const auto rewriteRefusal = [](const QString &file) {
        if (!IsUsersOwnPath(file))
            return MameChangeRefusal::NotOwn;
        if (IsReadOnlyFileW(file))
            return MameChangeRefusal::ReadOnly;
        return MayRewriteFile(file) ? MameChangeRefusal::None : MameChangeRefusal::FolderNotWritable;
    };
    if (home >= 0) {
        // The user's own copy, and no other file: a link out of the home to a system file or
        // another user's is not the user's. A file MAME reads ahead of the home folder is the
        // only one a change reaches.
        const bool rewrite = ahead <= home;
        const QString copy = rewrite ? result.Source : folders[home] + name;
        result.Refused = rewrite ? rewriteRefusal(copy)
            : !IsUsersOwnPath(copy)            ? MameChangeRefusal::NotOwn
            : MayWriteIntoFolder(folders[home]) ? MameChangeRefusal::None
                                                : MameChangeRefusal::FolderNotWritable;
        if (result.Refused == MameChangeRefusal::None)
            result.Target = copy;
        else
            result.Wanted = copy;
        return result;
    }
    if (!result.Source.isEmpty()) {
        result.Refused = rewriteRefusal(result.Source);
        if (result.Refused == MameChangeRefusal::None) {
            result.Target = result.Source;
            return result;
        }
    }
    for (int i = 0; i < ahead; ++i)
        if (MayWriteIntoFolder(folders[i])) {
            if (IsUsersOwnPath(folders[i] + name)) {
                result.Target = folders[i] + name;
                result.Refused = MameChangeRefusal::None;
                break;
            }
            result.Refused = MameChangeRefusal::NotOwn;
        }
    if (result.Target.isEmpty()) {
        result.Wanted = result.Source;
        if (result.Refused == MameChangeRefusal::None)
            result.Refused = MameChangeRefusal::FolderNotWritable;
    }
    return result;
}

MameOptionFileTarget MameOptionFileForChange(const QString &exePath, const QString &name)
{
    return MameOptionFileForChange(MameIniFolders(exePath), name);
}

QString MakeMameOptionFileForSave(const QString &exePath, const QString &name, QString *wanted)
{
    const MameOptionFileTarget file = MameOptionFileForChange(exePath, name);
    if (wanted)
        *wanted = file.Target.isEmpty() ? file.Wanted : file.Target;
    if (file.Target.isEmpty() || file.Target == file.Source)
        return file.Target;
    QByteArray bytes;
    if (!file.Source.isEmpty()) {
        QFile source(file.Source);
        if (!source.open(QIODevice::ReadOnly))
            return {};
        bytes = source.readAll();
    } else {
        // MAME's own defaults: its "-createconfig" writes mame.ini, ui.ini and plugin.ini into the
        // folder it runs in; only the one asked for is taken.
        QTemporaryDir work;
        if (!work.isValid())
            return {};
        const std::optional<QString> raw = ReportedIniPath(exePath);
        const QStringList folders = MameIniFolders(exePath);
        QStringList args{QStringLiteral("-createconfig")};
        // The inipath on its command line keeps relative entries pointing where they point from
        // its own folder.
        if (raw && !folders.isEmpty())
            args << QStringLiteral("-inipath") << folders.join(QLatin1Char(';'));
        if (!RunEmulatorAndWait(exePath, args, work.path()))
            return {};
        MameOptionFile made;
        if (!made.Load(work.path() + QLatin1Char('/') + name))
            return {};
        if (raw && made.FindOption("inipath") >= 0)
            made.SetOption("inipath", *raw);   // as MAME reported it, not as it was run
        bytes = made.ToBytes();
    }
    const QString folder = FolderOf(file.Target);
    const bool written = WriteUsersOwnFile(file.Target, bytes).ok;
    InvalidateFolderListing(folder);
    ForgetMameIniFolders();
    return written ? file.Target : QString();
}
