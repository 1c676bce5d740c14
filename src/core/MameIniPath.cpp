#include "core/MameIniPath.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/EmulatorProbe.h"
#include "core/FileLookup.h"
#include "core/FileServices.h"
#include "core/MameOptionFile.h"
#include "core/ProcessRunner.h"
#include "core/TextLines.h"
#include "core/UserMessages.h"
#include "platform/PlatformServices.h"
#include "platform/RegularFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <memory>

namespace {

QStringList g_linuxConfigFolders;

struct AskedIniPath {
    QDateTime Modified;
    qint64 Size = -1;
    std::optional<QByteArray> Output;   // what "-showconfig" printed; nothing when MAME cannot be run
};

QMutex g_askedLock;
QHash<QString, AskedIniPath> g_asked;
// Every executable asked, so that forgetting reaches an ask still under way too.
QSet<QString> g_everAsked;

// Standard output alone, as MAME's folders are read from it; run in MAME's own folder, so that its
// relative entries mean what they mean to MAME.
EmulatorQuestion ShowConfigQuestion(const QString &exePath)
{
    return {exePath, {QStringLiteral("-showconfig")}, FolderOf(exePath), QString()};
}

// What "-showconfig" prints, asked once per executable (and again when the file changes). A
// launcher script is asked like MAME itself: it passes the argument on. An ask not answered within
// the limit is no fact: nothing is kept, and the next need takes its answer once it has come.
std::optional<QByteArray> ReportedShowConfig(const QString &exePath, EmulatorWait wait = EmulatorWait::WithinLimit)
{
    const QFileInfo info(exePath);
    if (!info.isFile() || !info.isExecutable())
        return std::nullopt;
    {
        QMutexLocker lock(&g_askedLock);
        const auto it = g_asked.constFind(exePath);
        if (it != g_asked.constEnd() && it->Modified == info.lastModified() && it->Size == info.size())
            return it->Output;
        g_everAsked.insert(exePath);
    }
    const std::optional<EmulatorAnswer> answer = AskEmulator(ShowConfigQuestion(exePath), wait);
    if (!answer)
        return std::nullopt;
    AskedIniPath asked{info.lastModified(), info.size(), std::nullopt};
    if (answer->ExitCode != ProcessStartFailed && answer->ExitCode != ProcessCrashed)
        asked.Output = answer->Output;
    // An answer from before a save, asked again since: the next need takes the new one.
    if (answer->Superseded)
        return asked.Output;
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

bool MameIniFoldersAnswered(const QString &exePath)
{
    const std::optional<QByteArray> output = ReportedShowConfig(exePath, EmulatorWait::NotAtAll);
    return output && ParseShowConfigIniPath(*output).has_value();
}

void ForgetMameIniFolders()
{
    QSet<QString> asked;
    {
        QMutexLocker lock(&g_askedLock);
        g_asked.clear();
        asked.swap(g_everAsked);
    }
    // An ask still under way goes on (its time is not started over) and is asked once more when it
    // has answered, as its answer may be from before the change. One whose last answer came late
    // is asked again at the next need, which does not wait for it: a save holds no window.
    for (const QString &exePath : std::as_const(asked))
        ForgetEmulatorAnswer(ShowConfigQuestion(exePath));
}

void AskMameIniFoldersAhead(const QString &exePath)
{
    const QFileInfo info(exePath);
    if (exePath.isEmpty() || !info.isFile() || !info.isExecutable())
        return;
    {
        QMutexLocker lock(&g_askedLock);
        if (g_asked.contains(exePath))
            return;
        g_everAsked.insert(exePath);
    }
    AskEmulatorAhead(ShowConfigQuestion(exePath));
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
        // only one a change reaches, and the user's own file that MAME reads is changed where it
        // is (or the change refused), never shadowed by a new copy ahead of it.
        const bool ownRead = !result.Source.isEmpty() && IsInUsersHome(QFileInfo(result.Source).path())
            && IsUsersOwnPath(result.Source);
        const bool rewrite = ahead <= home || ownRead;
        // A new copy goes into the user's MAME folder ($HOME/.mame), which every MAME on Linux
        // reads first, where MAME reads it ahead of the file it reads now; else into the first
        // folder of the home.
        for (const QString &folder : LinuxMameConfigFolders()) {
            const int at = int(folders.indexOf(AppendBackslash(folder)));
            if (at >= 0 && at < ahead && IsInUsersHome(folder))
                home = at;
        }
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
        // A copy made of what could not be read whole would stand in front of the file MAME reads.
        std::optional<QByteArray> read = ReadMameOptionFileBytes(file.Source);
        if (!read)
            return {};
        bytes = std::move(*read);
    } else {
        // MAME's own defaults: its "-createconfig" writes mame.ini, ui.ini and plugin.ini into the
        // folder it runs in (a temporary one of the question's own); only the one asked for is taken.
        const std::optional<QString> raw = ReportedIniPath(exePath);
        const QStringList folders = MameIniFolders(exePath);
        QStringList args{QStringLiteral("-createconfig")};
        // The inipath on its command line keeps relative entries pointing where they point from
        // its own folder.
        if (raw && !folders.isEmpty())
            args << QStringLiteral("-inipath") << folders.join(QLatin1Char(';'));
        const std::optional<EmulatorAnswer> created = AskEmulator({exePath, args, QString(), name});
        if (!created || created->ExitCode < 0 || created->Kept.isEmpty())
            return {};
        MameOptionFile made;
        made.LoadFromBytes(created->Kept);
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
