#include "conscomp/ConsoleListCreation.h"

#include "core/FileServices.h"
#include "core/DataPaths.h"
#include "catalogue/GameRecord.h"
#include "catalogue/GamesListLines.h"
#include "catalogue/GameExtraData.h"
#include "catalogue/PlayedGames.h"
#include "gamefiles/ArchiveListing.h"
#include "core/AtomicFileWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cerrno>

namespace {

struct FoundFile {
    int MediaKind = 0;
    QString Path;
    QString RealPath;   // the file's path with every link resolved: one file reached twice is one game
};

// Every file below the folder, sorted; links to folders are not followed. The folder itself is
// resolved once: below it the walk meets no linked folder, so a file's real path is the resolved
// folder and the rest of its path; only a file that is itself a link is resolved on its own.
void ListFolderTree(const QString &folder, int mediaKind, std::vector<FoundFile> &out, const std::function<void()> &keepAlive)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const QString root = QDir::cleanPath(folder);
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    std::vector<FoundFile> files;
    QDirIterator it(root, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    int n = 0;
    while (it.hasNext()) {
        FoundFile file{mediaKind, it.next(), QString()};
        if (it.fileInfo().isSymLink() || realRoot.isEmpty() || !file.Path.startsWith(root)) {
            file.RealPath = QFileInfo(file.Path).canonicalFilePath();
            if (file.RealPath.isEmpty())
                file.RealPath = file.Path;
        } else {
            file.RealPath = realRoot;
            file.RealPath.append(QStringView(file.Path).mid(root.size()));
        }
        files.push_back(std::move(file));
        if (keepAlive && (++n & 1023) == 0)
            keepAlive();
    }
    std::sort(files.begin(), files.end(), [](const FoundFile &a, const FoundFile &b) { return a.Path < b.Path; });
    for (FoundFile &f : files)
        out.push_back(std::move(f));
}

QString FileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

struct FileSize {
    bool Taken = false;
    qint64 Bytes = 0;
};

// An archive is a game when it can be listed, sized by the members that pass the extension test
// (none passing still makes it a game); any other file when its own extension passes.
FileSize SizeOfGameFile(const FoundFile &file, const QSet<QString> &ignored)
{
    const QString ext = ExtractFileExtW(FileNameOf(file.Path)).toLower();
    FileSize size;
    if (ext == QLatin1String(".zip") || ext == QLatin1String(".7z")) {
        std::vector<ArchiveMember> members;
        if (!ListArchiveNamesAndSizes(file.Path, members))
            return size;
        for (const ArchiveMember &m : members)
            if (!m.Folder && m.Size > 0 && ConsoleExtensionPasses(ExtractFileExtW(m.Name.toLower()), file.MediaKind, ignored))
                size.Bytes += m.Size;
    } else {
        if (!ConsoleExtensionPasses(ext, file.MediaKind, ignored))
            return size;
        size.Bytes = QFileInfo(file.Path).size();
    }
    size.Taken = true;
    return size;
}

} // namespace

QString GetIgnoreExtensionsFileName()
{
    return GetConsoleComputerFolder() + QStringLiteral("ignore_extensions.txt");
}

bool LoadIgnoreExtensions(QSet<QString> &extensions, const QString &file)
{
    extensions.clear();
    QStringList lines;
    if (!ReadTextLines(file.isEmpty() ? GetIgnoreExtensionsFileName() : file, lines))
        return false;
    for (const QString &line : std::as_const(lines)) {
        const QString ext = line.trimmed().toLower();
        if (!ext.isEmpty())
            extensions.insert(ext);
    }
    return true;
}

bool ConsoleExtensionPasses(const QString &extension, int mediaKind, const QSet<QString> &ignored)
{
    if (extension == QLatin1String(".wav"))
        return mediaKind != MediaDiscImage;
    return !ignored.contains(extension);
}

bool CreateCustomGamesList(const ConsoleSystemSettings &settings, int system, bool batch, bool showNoFilesMessage,
                           ConsoleListCreationRun &run)
{
    if (!IsConsoleSystemNumber(system))
        return false;
    const QString folder = run.GamesFolder.isEmpty() ? GamesListFolder(2, 0) : run.GamesFolder;
    const QString listFile = folder + SystemGamesListFile(system);
    const QFileInfo listInfo(listFile);

    if (run.CreateNewList && listInfo.isFile() && listInfo.size() > 0 && !run.YesToAll) {
        const OverwriteAnswer answer = run.AskOverwrite ? run.AskOverwrite(system) : OverwriteAnswer::Yes;
        if (answer == OverwriteAnswer::Abort) {
            run.Aborted = true;
            return false;
        }
        if (answer == OverwriteAnswer::No)
            return false;
        if (answer == OverwriteAnswer::YesToAll)
            run.YesToAll = true;
    }
    if (run.StatusStart)
        run.StatusStart(system);
    // A list that is there but could not be read gets no games added: its own would be lost.
    QStringList existing;
    if (int error = 0; !run.CreateNewList && !ReadTextLines(listFile, existing, &error) && error != ENOENT) {
        run.FailedFiles << listFile;
        if (!batch && run.StatusClose)
            run.StatusClose();
        return false;
    }
    ForceFolders(folder);

    // The files of the folders of every media kind the system takes. Folders of a medium it does
    // not take hold no games of its own (the settings file's reader leaves them out too).
    std::vector<FoundFile> files;
    for (int media = 1; media <= MediaKindCount; ++media) {
        const QStringList &folders = settings.Folders(system, media);
        if (folders.isEmpty() || !SystemTakesMediaKind(system, media))
            continue;
        if (run.StatusMessage)
            run.StatusMessage(QStringLiteral("Scannig for files: ") + MediaKindCaption(media));
        for (const QString &f : folders)
            ListFolderTree(f, media, files, run.KeepAlive);
    }
    if (files.empty()) {
        if (!batch && run.StatusClose)
            run.StatusClose();
        if (showNoFilesMessage && run.ShowNoFilesMessage)
            run.ShowNoFilesMessage(system);
        return false;
    }

    if (run.StatusMessage)
        run.StatusMessage(QStringLiteral("Processing files and creating the games list."));
    QStringList lines;
    // Added to an existing list, a game it already holds (the same file name, case ignored, on
    // the same medium) is not listed again; every other file is, also files of the same name in
    // other folders or on another medium.
    QSet<QString> listed;
    const auto listedKey = [](int mediaKind, const QString &name) { return QString::number(mediaKind) + name.toLower(); };
    if (!run.CreateNewList) {
        for (const QString &line : std::as_const(existing)) {
            if (line.isEmpty())
                continue;
            GameRecord r;
            if (ParseConsoleGameRecord(line.toUtf8(), r))
                listed.insert(listedKey(r.MediaKind, r.SetName));
            lines << line;
        }
    }
    // A file reached through two folders of the list (a folder and one below it) is one file.
    QSet<QString> seenPaths;
    seenPaths.reserve(qsizetype(files.size()));
    const qsizetype before = lines.size();

    // The files are sized (archives listed) on a few threads, taken in order below.
    QThreadPool pool;
    pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 4));
    const QSet<QString> &ignored = run.IgnoredExtensions;
    QFuture<FileSize> sizes = QtConcurrent::mapped(&pool, files.cbegin(), files.cend(), [&ignored](const FoundFile &file) { return SizeOfGameFile(file, ignored); });

    const qint64 total = qint64(files.size());
    qint64 done = 0;
    for (const FoundFile &file : files) {
        const FileSize size = sizes.resultAt(int(done));
        ++done;
        if (run.Progress && (done % 256 == 0 || done == total))
            run.Progress(done, total);
        if (run.KeepAlive && (done & 255) == 0)
            run.KeepAlive();
        const QString seenKey = QString::number(file.MediaKind) + file.RealPath;
        if (seenPaths.contains(seenKey))
            continue;
        seenPaths.insert(seenKey);
        if (!size.Taken)
            continue;
        const QString name = FileNameOf(file.Path);
        if (listed.contains(listedKey(file.MediaKind, name)))
            continue;
        GameRecord r;
        r.ConsoleSystem = quint8(system);
        r.MediaKind = quint8(file.MediaKind);
        r.SetName = name;
        r.Size = size.Bytes;
        lines << SerializeConsoleFileRecord(r);
    }

    bool written = false;
    if (lines.size() > before) {
        written = WriteTextLines(listFile, lines);
        if (!written)
            run.FailedFiles << listFile;
    } else if (run.CreateNewList && listInfo.exists()) {
        // Recreated without a single game: the old list goes, now that the scan is complete.
        RemoveFileUnderLinkRule(listFile);
    }
    if (!batch && run.StatusClose)
        run.StatusClose();
    return written;
}
