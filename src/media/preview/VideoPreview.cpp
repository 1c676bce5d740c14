/*
 * Finds the video clip that belongs to a game and plays it in a child process. FindVideoSnap goes
 * through the folders in a fixed order and asks VideoFolderCache for each name, which answers from
 * sorted listings guarded by its mutex. VideoPlayerArguments turns the user's template and the
 * file into an argument list, adding a window id when VideoPlayerDrawsIntoWindow says the player
 * can use it. VideoPlayer runs one such process at a time and emits Finished only for a player
 * that was not ended through Stop.
 */
#include "media/preview/VideoPreview.h"

#include "core/CommandLine.h"
#include "core/DataPaths.h"
#include "core/DisplaySettings.h"
#include "core/FileLookup.h"
#include "core/LinkRuleOperations.h"
#include "core/ProcessRunner.h"
#include "platform/ChildProcesses.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>

// A binary search jumps to the first lower-case name not below the prefix, and the walk goes on
// while names start with it, so the first fitting entry in sorted order wins. The folder has to
// end in a slash, since the result is the two strings joined.
QString VideoFolderCache::FindEntry(const QString &folder, const QString &name, const QStringList &skipExtensions)
{
    if (folder.isEmpty() || name.isEmpty())
        return {};
    const FolderNames names = ListFolderNames(folder);
    if (!names.Exists)
        return {};
    std::lock_guard<std::mutex> lock(lock_);
    // The reference points into the shared table, so the lock is held until the name has been
    // copied out of it.
    Listing &listing = listings_[folder];
    // The shared listing is the same object until the folder changes: only then sort again.
    if (!listing.Source.isSharedWith(names.ByFoldedName) || listing.Names.size() != names.Files.size()) {
        // Holding this copy keeps the shared data alive, so a newer listing cannot come to lie at
        // the same address and pass for the old one.
        listing.Source = names.ByFoldedName;
        listing.Names = QStringList(names.Files.cbegin(), names.Files.cend());
        // Names that differ only in case are ordered by a plain comparison, so the pick does not
        // depend on the order in which the folder was listed.
        std::sort(listing.Names.begin(), listing.Names.end(), [](const QString &a, const QString &b) {
            const int c = a.compare(b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        });
        // Folded has to match Names index for index: the search runs on the one, the result is
        // taken from the other.
        listing.Folded.clear();
        for (const QString &n : listing.Names)
            listing.Folded << n.toLower();
    }
    // The dot is part of the prefix: "Pacman" gives "pacman.", which fits "pacman.mp4" but not
    // "pacman2.mp4".
    const QString prefix = name.toLower() + QLatin1Char('.');
    const auto first = std::lower_bound(listing.Folded.cbegin(), listing.Folded.cend(), prefix);
    for (auto it = first; it != listing.Folded.cend() && it->startsWith(prefix); ++it) {
        const QString extension = it->mid(prefix.size());
        // Only the part after the last dot decides about skipping: "pacman.old.png" leaves
        // "old.png", which is judged as "png". A name that ends at the dot has no extension and is
        // passed over.
        if (extension.isEmpty() || skipExtensions.contains(extension.section(QLatin1Char('.'), -1)))
            continue;
        return folder + listing.Names.at(it - listing.Folded.cbegin());
    }
    return {};
}

void VideoFolderCache::Clear()
{
    std::lock_guard<std::mutex> lock(lock_);
    listings_.clear();
}

QString FindVideoSnap(const VideoSearchPlaces &places, const QString &name, const QString &parent,
                      const QString &softwareList, bool parentVideo, VideoFolderCache &cache)
{
    // Names from list files become parts of paths only when they name one entry.
    const auto safe = [](const QString &n) {
        return !n.isEmpty() && !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\')) && n != QLatin1String("..")
            && n != QLatin1String(".");
    };
    // An unusable game or list name ends the search, while an unusable parent name is merely left
    // out below.
    if (!safe(name) || (!softwareList.isEmpty() && !safe(softwareList)))
        return {};
    const QString sub = softwareList.isEmpty() ? QString() : softwareList + QLatin1Char('/');
    QStringList names{name};
    if (parentVideo && safe(parent) && parent != name)
        names << parent;
    const QStringList pictures{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("gif")};
    // The list's sub-folder goes between the folder and the name, so each place below is searched
    // for that list alone. An empty folder finds nothing.
    const auto find = [&](const QString &folder, const QString &n, const QStringList &skip = {}) {
        return folder.isEmpty() ? QString() : cache.FindEntry(AppendBackslash(folder) + sub, n, skip);
    };
    QString found;
    // In this step the folder is the outer loop: the parent's clip in the video folder itself
    // comes before the game's own clip in "videosnaps". An empty video folder makes both places
    // empty, and they are passed over.
    const QString v = AppendBackslash(places.VideoFolder);
    // 1 and 2: the system's own video folder, then its "videosnaps" sub-folder.
    for (const QString &folder : {v, v.isEmpty() ? QString() : v + QStringLiteral("videosnaps/")})
        for (const QString &n : names)
            if (found.isEmpty())
                found = find(folder, n);
    if (!found.isEmpty())
        return found;
    const QString e = AppendBackslash(places.EmulatorFolder);
    if (places.MameLike) {
        // From here on the name is the outer loop: every place is tried for the game before any is
        // tried for its parent.
        for (const QString &n : names) {
            for (const QString &f : places.SnapshotFolders) {
                const QString folder = AppendBackslash(f);
                found = find(folder + QStringLiteral("videosnaps/"), n);
                if (found.isEmpty())
                    found = find(folder + QStringLiteral("videosnaps/videosnaps/"), n);
                if (found.isEmpty() && !sub.isEmpty())
                    found = find(folder + QStringLiteral("videosnaps_sl/"), n);
                if (!found.isEmpty())
                    return found;
            }
            if (!e.isEmpty()) {
                found = find(e + QStringLiteral("videosnaps/"), n);
                if (found.isEmpty() && !sub.isEmpty())
                    found = find(e + QStringLiteral("videosnaps_sl/"), n);
                if (!found.isEmpty())
                    return found;
            }
            // The snapshot folders themselves come last for a name. They hold still pictures under
            // the same names, so the picture extensions are skipped; otherwise "pacman.png" could
            // be returned as the video.
            for (const QString &f : places.SnapshotFolders)
                if (!(found = find(f, n, pictures)).isEmpty())
                    return found;
        }
        return {};
    }
    const QString s = places.SnapshotFolders.isEmpty() ? QString() : AppendBackslash(places.SnapshotFolders.first());
    // Without a snapshot folder only the emulator's folder is left, and that one is searched for
    // arcade systems alone.
    if (s.isEmpty() && (e.isEmpty() || !places.Arcade))
        return {};
    for (const QString &n : names) {
        if (places.Arcade && !e.isEmpty() && !(found = find(e + QStringLiteral("videosnaps/"), n)).isEmpty())
            return found;
        if (!s.isEmpty() && !(found = find(s + QStringLiteral("videosnaps/"), n)).isEmpty())
            return found;
        if (!s.isEmpty() && !(found = find(s, n, pictures)).isEmpty())
            return found;
    }
    return {};
}

QString DefaultMediaPlayer() { return QStandardPaths::findExecutable(QString::fromLatin1(DefaultMediaPlayerName)); }

bool VideoPlayerDrawsIntoWindow(const QString &player, const QString &parameters)
{
    // The folder and the last extension do not count, nor does case: "/usr/bin/mpv" and "MPV.exe"
    // both pass.
    if (QFileInfo(player).completeBaseName().compare(QLatin1String("mpv"), Qt::CaseInsensitive) != 0)
        return false;
    // mpv's outputs that draw into a given window on X11; the last choice on the line wins, and
    // a list tries its entries in turn (an empty entry: every output mpv knows).
    static const QStringList intoWindow{QStringLiteral("gpu"),   QStringLiteral("gpu-next"), QStringLiteral("opengl"),
                                        QStringLiteral("vdpau"), QStringLiteral("vaapi"),    QStringLiteral("xv"),
                                        QStringLiteral("x11")};
    bool draws = true;
    const QStringList arguments = BuildArguments(parameters, {});
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // An argument without a leading dash gets an empty name, which matches none of the options
        // below.
        const QString name = a.startsWith(QLatin1String("--")) ? a.mid(2) : a.startsWith(QLatin1Char('-')) ? a.mid(1) : QString();
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const QString option = equals < 0 ? name : name.left(equals);
        // Old-style "--vo x11" as well as "--vo=x11".
        const auto value = [&]() -> QString {
            if (equals >= 0)
                return name.mid(equals + 1);
            // Moving i on consumes the next argument, so it is not read as an option itself. For
            // that reason value() may be called just once per option, and only for one that takes
            // a value.
            return i + 1 < arguments.size() ? arguments.at(++i) : QString();
        };
        if (option == QLatin1String("vo")) {
            const QStringList outputs = value().split(QLatin1Char(','));
            // One unsuitable entry is enough to say no, as mpv may end up at it: "gpu,x11" draws
            // into the window, "gpu,sdl" does not, and neither does "gpu," with its empty last
            // entry.
            draws = std::all_of(outputs.cbegin(), outputs.cend(),
                                [](const QString &o) { return intoWindow.contains(o.trimmed(), Qt::CaseInsensitive); });
        } else if (option == QLatin1String("no-video") || option == QLatin1String("no-vid")) {
            draws = false;
        } else if (option == QLatin1String("video") || option == QLatin1String("vid")) {
            draws = value().compare(QLatin1String("no"), Qt::CaseInsensitive) != 0;
        }
    }
    return draws;
}

QStringList VideoPlayerArguments(const QString &player, const QString &parameters, const QString &file,
                                 quint64 windowId, bool dummy)
{
    QStringList arguments;
    if (dummy && !parameters.contains(QLatin1String("%1"), Qt::CaseInsensitive)) {
        // The dummy video's own parameters without the tag are passed as they stand.
        arguments = BuildArguments(parameters, {});
    } else {
        arguments = MediaPlayerArguments(parameters, file);
    }
    // A window id of 0 means there is no window to draw into. The options are put before the
    // user's own, so the line reads --no-terminal, --vo, --wid and then the template's arguments.
    if (windowId != 0 && VideoPlayerDrawsIntoWindow(player, parameters)) {
        arguments.prepend(QStringLiteral("--wid=%1").arg(windowId));
        // Only outputs that draw into a given window: left to choose, mpv passes over a software
        // renderer's OpenGL and ends at SDL, which opens a window of its own. The user's own
        // --vo, later on the line, still wins.
        arguments.prepend(QStringLiteral("--vo=gpu,vdpau,xv,x11"));
        arguments.prepend(QStringLiteral("--no-terminal"));
    }
    return arguments;
}

VideoPlayer::VideoPlayer(QObject *parent) : QObject(parent) {}

VideoPlayer::~VideoPlayer() { Stop(); }

// Blocks the caller while the old player ends and for up to five seconds until the new one has
// started. process_ is set only after a successful start, so it stays null after a failure.
bool VideoPlayer::Play(const QString &program, const QStringList &arguments, QString *error)
{
    Stop();
    auto *process = new QProcess(this);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardInputFile(QProcess::nullDevice());
    // A player left behind by a killed program would play on with no one to stop it.
    EndWithThisProgram(*process);
    const QFileInfo info(program);
    if (info.isAbsolute())
        process->setWorkingDirectory(info.absolutePath());
    // A player another user put in the way is not run, and one they could swap is run from the
    // file judged.
    if (const QString refused = SetProgramUnderLinkRule(*process, program); !refused.isEmpty()) {
        if (error)
            *error = refused;
        // The run's token is read from the process object, so this has to come before the delete.
        ForgetRunOnceEnded(RunTokenOf(*process));
        delete process;
        return false;
    }
    process->start();
    if (!process->waitForStarted(5000)) {
        if (error)
            *error = StartErrorText(*process, program);
        process->deleteLater();
        return false;
    }
    process_ = process;
    connect(process, &QProcess::finished, this, [this, process](int code) {
        if (process_ != process)
            return;
        // Cleared before the signal goes out, so a slot that asks Playing() gets false and one
        // that calls Play() finds nothing to stop.
        process_ = nullptr;
        process->deleteLater();
        Q_EMIT Finished(code);
    });
    return true;
}

// Clearing process_ and cutting the connection first keeps Finished from being emitted during the
// waits below. A player that ignores the polite request is killed after 1.5 seconds, so the call
// can block for about three seconds in the worst case.
void VideoPlayer::Stop()
{
    QProcess *process = process_;
    if (!process)
        return;
    process_ = nullptr;
    disconnect(process, nullptr, this, nullptr);
    if (process->state() != QProcess::NotRunning) {
        process->terminate();   // SIGTERM to the player's process id
        if (!process->waitForFinished(1500)) {
            process->kill();
            process->waitForFinished(1500);
        }
    }
    process->deleteLater();
}

bool VideoPlayer::Playing() const { return process_ && process_->state() != QProcess::NotRunning; }

qint64 VideoPlayer::ProcessId() const { return process_ ? process_->processId() : 0; }

#include "moc_VideoPreview.cpp"
