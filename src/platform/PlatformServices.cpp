#include "platform/PlatformServices.h"

#include "platform/ChildProcesses.h"
#include "platform/JudgedPaths.h"
#include "platform/SingleInstanceLock.h"
#include "platform/UserInputDuringWaits.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMimeDatabase>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include <cctype>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QSize PrimaryScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSize();
    return screen->size() * screen->devicePixelRatio();
}

QString ProgramVersion()
{
    return QStringLiteral(ZV_VERSION);
}

QString ProgramFileVersion()
{
    QStringList parts = ProgramVersion().split(u'.');
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(u'.');
}

std::optional<QString> RegistryReadString(RegistryRoot, const QString &, const QString &)
{
    return std::nullopt;
}

namespace {
QUrl TargetUrl(const QString &target)
{
    const QUrl url(target, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return url.host().isEmpty() ? QUrl() : url;
    const QString local = scheme == QLatin1String("file") ? url.toLocalFile() : target;
    // A drive letter ("C:") parses as a scheme: only a plain path counts as a local file here.
    if (local.isEmpty() || (!url.scheme().isEmpty() && scheme != QLatin1String("file")))
        return QUrl();
    const QFileInfo info(local);
    if (!info.exists())
        return QUrl();
    return QUrl::fromLocalFile(info.absoluteFilePath());
}
}

bool IsOpenableTarget(const QString &target)
{
    return TargetUrl(target).isValid();
}

namespace {
// What the desktop opener wrote before giving up, without the shell's "<script>: <line>: " prefix
// of its own messages; the reason its exit code stands for when it wrote nothing.
QString OpenerFailure(const QByteArray &errors, int code)
{
    QStringList lines;
    static const QRegularExpression shellPrefix(QStringLiteral("^\\S*xdg-open: \\d+: "));
    for (QString line : QString::fromLocal8Bit(errors).split(u'\n')) {
        line = line.trimmed().remove(shellPrefix);
        if (!line.isEmpty() && !lines.contains(line))
            lines << line;
    }
    if (lines.size() > 4)
        lines = lines.mid(lines.size() - 4);
    if (!lines.isEmpty())
        return lines.join(QStringLiteral("; "));
    switch (code) {
    case 2:
        return QStringLiteral("the file does not exist.");
    case 3:
        return QStringLiteral("no application to open it was found.");
    case 4:
        return QStringLiteral("the application failed to open it.");
    default:
        return QStringLiteral("the desktop's opener ended with code ") + QString::number(code) + u'.';
    }
}
}

namespace {
// The busy cursor from the user's request until the viewer shows (it takes the focus from the
// program), the opener ends, or ten seconds have passed: a viewer starting on a busy machine may
// take seconds, and the program shows meanwhile that it heard.
class OpeningSign : public QObject {
public:
    explicit OpeningSign(QProcess *opener)
    {
        QTimer::singleShot(10000, this, &OpeningSign::End);
        connect(opener, &QProcess::finished, this, &OpeningSign::End);
        connect(opener, &QProcess::errorOccurred, this, &OpeningSign::End);
        connect(opener, &QObject::destroyed, this, &OpeningSign::End);
        if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive)
                    End();
            });
    }

private:
    void End()
    {
        busy_.Release();
        deleteLater();
    }
    BusyCursor busy_;
};
}

bool OpenInDesktop(const QString &target, QString *reason, std::function<void(const QString &reason)> lateFailure)
{
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QUrl url = TargetUrl(target);
    if (!url.isValid()) {
        const QUrl given(target, QUrl::StrictMode);
        const QString scheme = given.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            return fail(QStringLiteral("the web address is not valid."));
        if (!given.scheme().isEmpty() && scheme != QLatin1String("file"))
            return fail(QStringLiteral("only web addresses (http, https) and files are opened."));
        return fail(QStringLiteral("the file was not found."));
    }
    // The viewer opens the file by its path, whatever stands there by then.
    if (url.isLocalFile()) {
        if (const QString folder = OpenFolderOnTheWay(url.toLocalFile()); !folder.isEmpty()) {
            QString why = OpenFolderReason(folder);
            why[0] = why[0].toLower();
            return fail(why);
        }
    }
    // The opener is judged as every program the program starts (Qt's own fallbacks, browsers
    // looked up in PATH, are not).
    const JudgedProgram opener = JudgeProgram(QStringLiteral("xdg-open"));
    if (opener.Path.isEmpty())
        return fail(QStringLiteral("the desktop has no application to open it."));
    if (!opener.Walk.Refused.isEmpty())
        return fail(QStringLiteral("the desktop's opener \"%1\" was not started: \"%2\" is another user's, in a folder others may "
                                   "write to.")
                        .arg(QDir::toNativeSeparators(opener.Path), QDir::toNativeSeparators(opener.Walk.Refused)));
    // The opener may run the viewer in its own place and end only when the viewer ends: a short
    // wait catches the opener that gives up, and a viewer that stays open is left running. The
    // viewer is the user's document or page, not a job of the program's: it is the one child that
    // outlives the program, in a group of its own (a terminal's Ctrl+C for the program misses it).
    // What the opener writes to its error output goes to a file the program reads, not to a pipe:
    // a viewer that stays open writes on there after the program has ended, where a pipe without
    // its reader would end the viewer.
    auto errors = std::make_shared<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/zv-opener-XXXXXX"));
    if (!errors->open())
        return fail(QStringLiteral("the desktop's opener could not be started (") + errors->errorString() + QStringLiteral(")."));
    auto *process = new QProcess;
    RunInGroupOfItsOwn(*process, false);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    // Handed over as it was made, through /proc (QProcess opens it before the child starts): where
    // the temporary folder is one others may write to, another user may have put something else at
    // its name by then.
    process->setStandardErrorFile(QStringLiteral("/proc/self/fd/") + QString::number(errors->handle()));
    if (const int code = opener.MayStart() ? SetJudgedProgram(*process, opener) : opener.Walk.Error; code != 0) {
        delete process;
        return fail(QStringLiteral("the desktop's opener could not be started (") + QString::fromLocal8Bit(std::strerror(code))
                    + QStringLiteral(")."));
    }
    new OpeningSign(process);
    // The short wait hands events on (the window paints), and drops what the user does meanwhile
    // once it lasts.
    const DropUserInputScope drops;
    QElapsedTimer waited;
    waited.start();
    process->start();
    // The opener and the program hold the file open: out of its folder at once, it is never left
    // behind, however the program ends.
    errors->setAutoRemove(false);
    QFile::remove(errors->fileName());
    while (process->state() == QProcess::Starting && waited.elapsed() < 5000) {
        process->waitForStarted(50);
        ProcessEventsDroppingInput();
    }
    const bool started = process->state() == QProcess::Running
                      || (process->state() == QProcess::NotRunning && process->error() != QProcess::FailedToStart);
    if (!started) {
        const QString why = process->errorString();
        delete process;
        return fail(QStringLiteral("the desktop's opener could not be started (") + why + QStringLiteral(")."));
    }
    // The last part of what it wrote (a viewer may write much).
    const auto written = [errors] {
        errors->seek(qMax<qint64>(0, errors->size() - 4096));
        return errors->readAll();
    };
    while (process->state() != QProcess::NotRunning && waited.elapsed() < 1500) {
        process->waitForFinished(50);
        ProcessEventsDroppingInput();
    }
    if (process->state() != QProcess::NotRunning) {
        QObject::connect(process, &QProcess::finished, process,
                         [process, written, waited, lateFailure = std::move(lateFailure)](int code, QProcess::ExitStatus status) {
                             if (lateFailure && status == QProcess::NormalExit && code != 0 && waited.elapsed() < 60000)
                                 lateFailure(OpenerFailure(written(), code));
                             process->deleteLater();
                         });
        return true;
    }
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    const QString why = opened ? QString() : OpenerFailure(written(), process->exitCode());
    delete process;
    return opened || fail(why);
}

std::optional<QString> AssociatedApplication(const QString &fileNameOrExtension, const std::atomic<bool> *cancelled,
                                             int timeLimitMs)
{
    QString name = fileNameOrExtension;
    if (name.startsWith(u'.'))
        name.prepend(QLatin1String("file"));
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    if (!mime.isValid() || mime.isDefault())
        return QString();
    // xdg-mime is judged as every program the program starts: one that may not run counts as none.
    const JudgedProgram xdgMime = JudgeProgram(QStringLiteral("xdg-mime"));
    if (!xdgMime.MayStart()) {
        if (!xdgMime.Walk.Refused.isEmpty())
            qWarning("xdg-mime was not started: \"%s\" is another user's, in a folder others may write to.",
                     qPrintable(xdgMime.Walk.Refused));
        return QString();
    }
    QProcess process;
    process.setArguments({QStringLiteral("query"), QStringLiteral("default"), mime.name()});
    EndWithThisProgram(process);
    if (SetJudgedProgram(process, xdgMime) != 0)
        return QString();
    process.start();
    QElapsedTimer waited;
    waited.start();
    while (!process.waitForFinished(50)) {
        if (process.state() == QProcess::NotRunning)
            return QString();
        if (waited.elapsed() >= timeLimitMs || (cancelled && *cancelled)) {
            // xdg-mime is a script: what it started goes with it.
            SignalRun(RunTokenOf(process), SIGKILL);
            process.kill();
            process.waitForFinished(1000);
            return std::nullopt;
        }
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

namespace {

// A path resolved link by link as the ownership rule judges it; a path that does not exist yet
// ends in the real path of its nearest existing folder followed by the rest.
struct ResolvedPath {
    QString Real;           // empty when a link on the way does not count, or it leads nowhere
    QString ExistingReal;   // the nearest existing part
    uint ExistingOwner = 0;
    QString RefusedLink;    // the link that does not count, when one was met
    // The folder that holds the last name of Real, as the walk saw it (when it is there).
    bool FolderKnown = false;
    struct stat Folder {};
};

constexpr int MaxLinksFollowed = 40;

// Whether the group holds no user but `owner`: the private group each user gets (named for them,
// their primary group, no one else in it). A group that no one is in (programs write as such
// groups through their set-group-id bit), one the system does not know, or one that another user
// has as their primary group or is listed in, holds others. Group memberships count from a
// user's login on, so each group is asked once for the life of the process.
bool GroupHoldsOnlyOwner(gid_t group, uid_t owner)
{
    static QMutex lock;
    static QHash<quint64, bool> known;   // guarded by lock, as is the walk through the users
    const quint64 key = (quint64(group) << 32) | quint64(owner);
    QMutexLocker locked(&lock);
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    const auto answer = [&](bool only) {
        known.insert(key, only);
        return only;
    };
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    struct passwd ownerEntry {};
    struct passwd *found = nullptr;
    if (::getpwuid_r(owner, &ownerEntry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return answer(false);
    const QByteArray ownerName(ownerEntry.pw_name);
    bool member = ownerEntry.pw_gid == group;
    size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> groupBuffer(size_t(size > 0 ? size : 16384));
    struct group groupEntry {};
    struct group *groupFound = nullptr;
    int error;
    while ((error = ::getgrgid_r(group, &groupEntry, groupBuffer.data(), groupBuffer.size(), &groupFound)) == ERANGE
           && groupBuffer.size() < (size_t(1) << 24))
        groupBuffer.resize(groupBuffer.size() * 2);
    if (error != 0 || !groupFound)
        return answer(false);
    for (char **name = groupEntry.gr_mem; name && *name; ++name) {
        if (ownerName != *name)
            return answer(false);
        member = true;
    }
    bool others = false;
    ::setpwent();
    while (const struct passwd *user = ::getpwent()) {
        if (user->pw_gid == group && user->pw_uid != owner) {
            others = true;
            break;
        }
    }
    ::endpwent();
    return answer(member && !others);
}

// A link counts where the folder holding it is the user's or root's; in a folder that others may
// write to (/tmp), sticky or not, only where the link is the user's or root's: another user may
// have put any other link there. The same holds for a file or folder in such a folder: another
// user's is not gone into, read or written, as they may have put it there in the place of one of
// the program's.
bool EntryCounts(const struct stat &holder, const struct stat &entry, uint user)
{
    if (S_ISLNK(entry.st_mode) && holder.st_uid != user && holder.st_uid != 0)
        return false;
    return !OthersMayWriteInto(holder) || entry.st_uid == user || entry.st_uid == 0;
}

QByteArray LinkText(const QByteArray &link)
{
    QByteArray text(PATH_MAX, '\0');
    const ssize_t n = ::readlink(link.constData(), text.data(), size_t(text.size()));
    return n > 0 && n < text.size() ? text.left(n) : QByteArray();
}

QString ChildPath(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

ResolvedPath ResolvePath(const QString &path, uint user)
{
    ResolvedPath out;
    if (path.isEmpty())
        return out;
    QStringList left = QDir::cleanPath(QFileInfo(path).absoluteFilePath()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString real = QStringLiteral("/");
    struct stat holder;   // what `real` names
    if (::stat("/", &holder) != 0)
        return out;
    struct stat above {};   // the folder holding `real`, where known
    bool aboveKnown = false;
    int links = 0;
    while (!left.isEmpty()) {
        const QString part = left.takeFirst();
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            real = QFileInfo(real).path();
            aboveKnown = false;
            if (::stat(QFile::encodeName(real).constData(), &holder) != 0)
                return out;
            continue;
        }
        const QString next = ChildPath(real, part);
        const QByteArray nextName = QFile::encodeName(next);
        struct stat st;
        if (::lstat(nextName.constData(), &st) != 0) {
            left.prepend(part);   // missing or out of reach: the rest is still to be made
            break;
        }
        if (!EntryCounts(holder, st, user)) {
            out.RefusedLink = next;
            return out;
        }
        if (S_ISLNK(st.st_mode)) {
            const QString target = QFile::decodeName(LinkText(nextName));
            if (++links > MaxLinksFollowed || target.isEmpty())
                return out;   // a loop, or a link that names nothing: it leads nowhere
            left = target.split(QLatin1Char('/'), Qt::SkipEmptyParts) + left;
            if (target.startsWith(QLatin1Char('/'))) {
                real = QStringLiteral("/");
                aboveKnown = false;
                if (::stat("/", &holder) != 0)
                    return out;
            }
            continue;
        }
        real = next;
        above = holder;
        aboveKnown = true;
        holder = st;
        if (!S_ISDIR(st.st_mode) && !left.isEmpty())
            break;   // nothing lies under a file: the rest is never there
    }
    // Above a part that is not there nothing can be climbed to: such a path leads nowhere.
    if (left.contains(QStringLiteral("..")))
        return out;
    out.ExistingReal = real;
    out.ExistingOwner = holder.st_uid;
    out.Real = left.isEmpty() ? real : QDir::cleanPath(ChildPath(real, left.join(QLatin1Char('/'))));
    const struct stat *folder = left.isEmpty() ? (aboveKnown ? &above : nullptr)
                                : left.size() == 1 && S_ISDIR(holder.st_mode) ? &holder
                                                                               : nullptr;
    if (folder) {
        out.FolderKnown = true;
        out.Folder = *folder;
    }
    return out;
}

// The top folder of a real path ("etc" for "/etc/mame"); empty for a relative path.
QStringView TopFolderOf(const QString &real)
{
    if (!real.startsWith(QLatin1Char('/')))
        return {};
    const qsizetype slash = real.indexOf(QLatin1Char('/'), 1);
    return QStringView(real).mid(1, slash < 0 ? -1 : slash - 1);
}

} // namespace

QString HomeFolderFrom(const QString &home, const QString &realHome, uint owner, uint user)
{
    // A relative HOME would mean whatever folder the program happens to run in.
    if (home.isEmpty() || !home.startsWith(QLatin1Char('/')))
        return {};
    const QString clean = QDir::cleanPath(home);
    const QString real = QDir::cleanPath(realHome);
    if (clean == QLatin1String("/") || realHome.isEmpty() || !realHome.startsWith(QLatin1Char('/'))
        || real == QLatin1String("/") || IsInSystemTree(real) || (IsInSharedTree(real) && !IsUsersOwnRealPath(real, owner, user)))
        return {};
    return clean;
}

QString UsersHomeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty() || !home.startsWith(QLatin1Char('/')))
        return {};
    const uint user = uint(geteuid());
    const ResolvedPath resolved = ResolvePath(home, user);
    return HomeFolderFrom(home, resolved.Real, resolved.ExistingOwner, user);
}

QString NoHomeReason()
{
    if (!UsersHomeFolder().isEmpty())
        return {};
    const QString home = qEnvironmentVariable("HOME");
    const QString tail = QStringLiteral(", so there is no home folder for a copy of your own.");
    if (home.isEmpty())
        return QStringLiteral("HOME is not set") + tail;
    const QString named = QStringLiteral("HOME (\"") + home + QStringLiteral("\")");
    if (!home.startsWith(QLatin1Char('/')))
        return named + QStringLiteral(" is not an absolute path") + tail;
    const ResolvedPath resolved = ResolvePath(home, uint(geteuid()));
    if (!resolved.RefusedLink.isEmpty())
        return named + QStringLiteral(" leads through a link in a folder of another user's (") + resolved.RefusedLink
            + QLatin1Char(')') + tail;
    if (resolved.Real.isEmpty())
        return named + QStringLiteral(" leads to no folder") + tail;
    if (QDir::cleanPath(home) == QLatin1String("/") || resolved.Real == QLatin1String("/"))
        return named + QStringLiteral(" names the top folder") + tail;
    if (!IsInSystemTree(resolved.Real) && resolved.ExistingOwner != 0)
        return named + QStringLiteral(" leads into another user's files (") + resolved.Real + QLatin1Char(')') + tail;
    return named + QStringLiteral(" leads into the system's files (") + resolved.Real + QLatin1Char(')') + tail;
}

namespace {

struct ReplacedVariable {
    const char *Name;
    std::optional<QByteArray> Was;
    QByteArray Now;
};

// Set once at the start, before any other thread runs; read only after.
std::vector<ReplacedVariable> replacedVariables;
QByteArray privateFilesFolder;

// The private folders stand directly in one of these, named "zorvane-" and six letters or digits
// (mkdtemp's), 0700. The copy that made one holds a lock on a file in it for as long as it runs:
// the kernel lets go of the lock however the copy ends, so a start that can take the lock knows
// the folder for a left-over of a copy that was killed or crashed.
const std::vector<QByteArray> &PrivateFolderBases()
{
    static const std::vector<QByteArray> bases{"/tmp", "/var/tmp"};
    return bases;
}
constexpr char PrivateFolderPrefix[] = "zorvane-";
constexpr char PrivateFolderLockName[] = "in-use.lock";
int privateFolderLock = -1;

bool IsPrivateFolderName(const char *name)
{
    const size_t prefix = sizeof PrivateFolderPrefix - 1;
    if (std::strncmp(name, PrivateFolderPrefix, prefix) != 0 || std::strlen(name) != prefix + 6)
        return false;
    for (const char *c = name + prefix; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)))
            return false;
    return true;
}

}   // namespace

std::vector<QByteArray> FolderEntries(int folder)
{
    std::vector<QByteArray> names;
    int listed;
    do
        listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (listed < 0 && errno == EINTR);
    DIR *listing = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!listing) {
        if (listed >= 0)
            ::close(listed);
        return names;
    }
    while (const dirent *entry = ::readdir(listing))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    ::closedir(listing);
    return names;
}

namespace {

// Empties a folder through descriptors, each entry taken as it stands: a link is removed as a
// link, never followed, and nothing on another file system is entered.
void RemoveFolderContents(int folder, dev_t device, int depth)
{
    for (const QByteArray &name : FolderEntries(folder)) {
        struct stat st;
        if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(st.st_mode)) {
            ::unlinkat(folder, name.constData(), 0);
            continue;
        }
        if (st.st_dev != device || depth >= 64)
            continue;
        const int inner = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0)
            continue;
        RemoveFolderContents(inner, device, depth + 1);
        ::close(inner);
        ::unlinkat(folder, name.constData(), AT_REMOVEDIR);
    }
}

// Whether the lock file a descriptor holds still stands in its folder (a start that removed the
// folder unlinked it while holding the lock).
bool LockStillStands(int lock)
{
    struct stat st;
    return ::fstat(lock, &st) == 0 && st.st_nlink > 0;
}

// Removes the private folder `name` in the base folder if it is one of the user's own (a real
// folder, not a link) and no running copy holds its lock; `heldLock` is the lock when this copy
// holds it already (or, where the file system keeps no locks, the lock file it made).
void RemovePrivateFolder(int base, const char *name, int heldLock)
{
    const int folder = ::openat(base, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    struct stat st;
    int lock = heldLock;
    if (::fstat(folder, &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 07777) != 0700)
        lock = -1;
    else if (lock < 0) {
        // Its maker makes the lock file right after the folder, before anything else: a folder
        // without one is either a maker's stopped before it (empty, and removed only while it
        // is) or none of the program's, which stays whole. Where locks are not kept, a running
        // copy's folder cannot be told from a left-over: it stays.
        lock = ::openat(folder, PrivateFolderLockName, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (lock < 0) {
            if (errno == ENOENT)
                ::unlinkat(base, name, AT_REMOVEDIR);
        } else if (TryLockFile(lock) != 0 || !LockStillStands(lock)) {
            ::close(lock);
            lock = -1;
        }
    }
    if (lock >= 0) {
        RemoveFolderContents(folder, st.st_dev, 0);
        struct stat now;
        if (::fstatat(base, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
            ::unlinkat(base, name, AT_REMOVEDIR);
        if (lock != heldLock)
            ::close(lock);
    }
    ::close(folder);
}

// What copies of the program that were killed or crashed left: the user's own private folders
// that no running copy holds.
void RemoveLeftPrivateFolders(const std::vector<QByteArray> &bases)
{
    for (const QByteArray &basePath : bases) {
        const int base = ::open(basePath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (base < 0)
            continue;
        for (const QByteArray &name : FolderEntries(base))
            if (IsPrivateFolderName(name.constData()))
                RemovePrivateFolder(base, name.constData(), -1);
        ::close(base);
    }
}

void RemovePrivateFolderWhole(const QByteArray &folder, int lock)
{
    if (folder.isEmpty())
        return;
    const qsizetype slash = folder.lastIndexOf('/');
    const int base = ::open(folder.left(slash).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (base < 0)
        return;
    RemovePrivateFolder(base, folder.constData() + slash + 1, lock);
    ::close(base);
}

void RemovePrivateFilesFolder()
{
    RemovePrivateFolderWhole(privateFilesFolder, privateFolderLock);
}

// A new private folder in the first base where one can be made, and the descriptor of its lock
// file (locked, or where the file system keeps no locks, only made: the folder is used and removed
// whole all the same at this copy's end). Empty when none could be made.
QByteArray MakePrivateFolderIn(const std::vector<QByteArray> &bases, int &heldLock)
{
    for (const QByteArray &base : bases) {
        for (int attempt = 0; attempt < 8; ++attempt) {
            QByteArray folder = base + '/' + PrivateFolderPrefix + "XXXXXX";
            if (!::mkdtemp(folder.data()))   // made 0700
                break;
            // Another start may take the folder for a left-over until its lock is held here: it
            // makes the lock file first, or takes the lock first, and removes the folder.
            const QByteArray lockPath = folder + '/' + PrivateFolderLockName;
            const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (lock < 0) {
                ::rmdir(folder.constData());   // gone only while still empty; otherwise the other start removes it
                continue;
            }
            const int locked = TryLockFile(lock);
            if (locked != EWOULDBLOCK && LockStillStands(lock)) {
                heldLock = lock;
                return folder;
            }
            ::close(lock);   // another start holds it, or has removed it: it is that start's to remove
        }
    }
    return {};
}

QByteArray MakePrivateFilesFolder()
{
    const QByteArray folder = MakePrivateFolderIn(PrivateFolderBases(), privateFolderLock);
    if (folder.isEmpty())
        return QByteArrayLiteral("/dev/null");   // nothing can be made under a device: the files are then not kept at all
    privateFilesFolder = folder;
    std::atexit(RemovePrivateFilesFolder);
    return folder;
}

} // namespace

void KeepQtFilesInUsersFolders()
{
    static constexpr struct {
        const char *Variable;
        const char *UnderHome;
        const char *Private;
    } places[] = {
        {"XDG_CONFIG_HOME", ".config", "config"},
        {"XDG_CACHE_HOME", ".cache", "cache"},
        {"XDG_DATA_HOME", ".local/share", "share"},
        {"XDG_STATE_HOME", ".local/state", "state"},
    };
    if (!replacedVariables.empty())
        return;
    RemoveLeftPrivateFolders(PrivateFolderBases());
    const QString home = UsersHomeFolder();
    QByteArray folder;
    for (const auto &place : places) {
        const QString set = qEnvironmentVariable(place.Variable);
        // A relative value would name a folder of whatever folder the program runs in (Qt takes it
        // as it stands).
        const QString used = !set.isEmpty() ? (set.startsWith(QLatin1Char('/')) ? set : QString())
            : home.isEmpty()                ? QString()
                                            : home + QLatin1Char('/') + QLatin1String(place.UnderHome);
        // Qt and the libraries open what is in them by their names, again and again: not where
        // another user could swap a folder on the way for one of theirs.
        if (!used.isEmpty() && IsUsersOwnPath(used) && OpenFolderOnTheWay(used).isEmpty())
            continue;
        if (folder.isEmpty())
            folder = MakePrivateFilesFolder();
        ReplacedVariable replaced{place.Variable, std::nullopt, folder + '/' + place.Private};
        if (qEnvironmentVariableIsSet(place.Variable))
            replaced.Was = qgetenv(place.Variable);
        qputenv(place.Variable, replaced.Now);
        replacedVariables.push_back(std::move(replaced));
        if (QByteArrayView(place.Private) == "cache")
            QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    }
}

PrivateFolderForTests StartPrivateFolderForTests(const QByteArray &base)
{
    const std::vector<QByteArray> bases{base};
    RemoveLeftPrivateFolders(bases);
    PrivateFolderForTests made;
    made.Folder = MakePrivateFolderIn(bases, made.Lock);
    return made;
}

void EndPrivateFolderForTests(const PrivateFolderForTests &folder)
{
    RemovePrivateFolderWhole(folder.Folder, folder.Lock);
    if (folder.Lock >= 0)
        ::close(folder.Lock);
}

void RestoreStartEnvironment(QProcessEnvironment &environment)
{
    for (const ReplacedVariable &replaced : replacedVariables) {
        const QString name = QString::fromLatin1(replaced.Name);
        if (environment.value(name).toLocal8Bit() != replaced.Now)
            continue;
        if (replaced.Was)
            environment.insert(name, QString::fromLocal8Bit(*replaced.Was));
        else
            environment.remove(name);
    }
}

void KeepQtSettingsOffNonRegularFiles()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        return;
    bool usable = true;
    for (const char *name : {"/QtProject.conf", "/QtProject.conf.lock"}) {
        struct stat st{};
        // Followed: a link to a device holds a reader as the device itself would.
        if (::stat(QFile::encodeName(folder + QLatin1String(name)).constData(), &st) == 0 && !S_ISREG(st.st_mode))
            usable = false;
    }
    QString kept = folder;
    if (!usable) {
        const QByteArray base = privateFilesFolder.isEmpty() ? MakePrivateFilesFolder() : privateFilesFolder;
        kept = QFile::decodeName(base) + QStringLiteral("/qt-settings");
        ::mkdir(QFile::encodeName(kept).constData(), 0700);
    }
    // Named every time: Qt fixes its own path at its first settings, and the folder checked is then
    // the one it reads.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, kept);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, kept);
}

bool IsInSystemTree(const QString &real)
{
    static const char *const systemTrees[] = {"etc",  "usr",  "bin", "sbin", "lib", "lib32", "lib64",
                                              "libx32", "boot", "proc", "sys", "dev", "run"};
    const QStringView top = TopFolderOf(real);
    for (const char *tree : systemTrees)
        if (top == QLatin1String(tree))
            return true;
    return false;
}

bool IsInSharedTree(const QString &real)
{
    const QStringView top = TopFolderOf(real);
    if (top == QLatin1String("var"))
        return !real.startsWith(QLatin1String("/var/tmp/"));
    return top == QLatin1String("opt") || top == QLatin1String("srv");
}

bool IsUsersOwnRealPath(const QString &real, uint owner, uint user)
{
    // Root owns the system's files as it owns its own: the trees decide, whatever HOME says.
    return real.startsWith(QLatin1Char('/')) && real != QLatin1String("/") && owner == user && !IsInSystemTree(real)
        && !(IsInSharedTree(real) && owner == 0);
}

bool IsUsersOwnRealPath(const QString &real, uint owner)
{
    return IsUsersOwnRealPath(real, owner, uint(geteuid()));
}

UsersOwnPathCheck CheckUsersOwnPath(const QString &path)
{
    UsersOwnPathCheck check;
    const ResolvedPath resolved = ResolvePath(path, uint(geteuid()));
    if (resolved.Real.isEmpty())
        return check;
    check.RealPath = resolved.Real;
    check.ExistingRealPath = resolved.ExistingReal;
    // A new folder at the top of the tree is not the user's to make.
    if (check.ExistingRealPath == QLatin1String("/") && check.RealPath != QLatin1String("/"))
        return check;
    check.Own = IsUsersOwnRealPath(check.RealPath, resolved.ExistingOwner);
    return check;
}

void EmptyFolderAt(int folder)
{
    struct stat st;
    if (::fstat(folder, &st) == 0)
        RemoveFolderContents(folder, st.st_dev, 0);
}

bool OthersMayWriteInto(const struct stat &folder)
{
    if (folder.st_mode & S_IWOTH)
        return true;
    return (folder.st_mode & S_IWGRP) && !GroupHoldsOnlyOwner(folder.st_gid, folder.st_uid);
}

bool EntryCountsUnderLinkRule(const struct stat &holder, const struct stat &entry)
{
    return EntryCounts(holder, entry, uint(geteuid()));
}

LinkRulePath ResolveUnderLinkRule(const QString &path)
{
    const ResolvedPath resolved = ResolvePath(path, uint(geteuid()));
    const struct stat &folder = resolved.Folder;
    return {resolved.Real,
            resolved.ExistingReal,
            resolved.RefusedLink,
            resolved.FolderKnown,
            {quint64(folder.st_dev), quint64(folder.st_ino), uint(folder.st_uid), uint(folder.st_gid), uint(folder.st_mode)}};
}

bool IsUsersOwnPath(const QString &path)
{
    return CheckUsersOwnPath(path).Own;
}

bool IsExecutable(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

void PinLocalTimeZone()
{
    // ":/etc/localtime" is the C library's own default named outright; Qt reads it as the system
    // zone too.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    tzset();
}
