#include "platform/JudgedPaths.h"

#include "platform/PlatformServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <memory>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

WalkedPath::~WalkedPath()
{
    if (Fd >= 0)
        ::close(Fd);
}

WalkedPath::WalkedPath(WalkedPath &&other) noexcept
    : Fd(std::exchange(other.Fd, -1)), Error(other.Error), Refused(std::move(other.Refused)), OpenFolder(std::move(other.OpenFolder))
{
}

WalkedPath &WalkedPath::operator=(WalkedPath &&other) noexcept
{
    if (this != &other) {
        if (Fd >= 0)
            ::close(Fd);
        Fd = std::exchange(other.Fd, -1);
        Error = other.Error;
        Refused = std::move(other.Refused);
        OpenFolder = std::move(other.OpenFolder);
    }
    return *this;
}

namespace {

int OpenPathAt(int folder, const char *name, int flags)
{
    int fd;
    do
        fd = ::openat(folder, name, flags | O_PATH | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// A folder whose names anyone but its owner may change (another user in its group, or anyone, may
// write to it) without the sticky bit, which would keep them to the names' owners.
bool OthersMayRename(const struct stat &folder)
{
    return OthersMayWriteInto(folder) && !(folder.st_mode & S_ISVTX);
}

// One folder the walk stands in: ".." goes back to the one below it on the stack, never to
// whatever folder now holds it.
struct WalkFolder {
    int Fd = -1;
    struct stat Stat {};
    QString Path;
};

constexpr int MostLinksWalked = 40;

}   // namespace

WalkedPath WalkPath(const QString &absolutePath, WalkRule rule)
{
    WalkedPath out;
    std::vector<WalkFolder> folders;
    const auto closeAll = [&folders] {
        for (const WalkFolder &folder : folders)
            ::close(folder.Fd);
        folders.clear();
    };
    const auto enterRoot = [&]() -> bool {
        closeAll();
        WalkFolder root;
        root.Fd = OpenPathAt(AT_FDCWD, "/", O_DIRECTORY);
        root.Path = QStringLiteral("/");
        if (root.Fd < 0 || ::fstat(root.Fd, &root.Stat) != 0) {
            out.Error = errno;
            if (root.Fd >= 0)
                ::close(root.Fd);
            return false;
        }
        folders.push_back(root);
        return true;
    };
    if (!absolutePath.startsWith(QLatin1Char('/'))) {
        out.Error = EINVAL;
        return out;
    }
    QStringList left = absolutePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!enterRoot())
        return out;
    int links = 0;
    while (!left.isEmpty()) {
        const QString part = left.takeFirst();
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (folders.size() > 1) {
                ::close(folders.back().Fd);
                folders.pop_back();
            }
            continue;
        }
        const WalkFolder &holder = folders.back();
        if (out.OpenFolder.isEmpty() && OthersMayRename(holder.Stat))
            out.OpenFolder = holder.Path;
        const QString path = holder.Path == QLatin1String("/") ? u'/' + part : holder.Path + u'/' + part;
        const int entry = OpenPathAt(holder.Fd, QFile::encodeName(part).constData(), O_NOFOLLOW);
        struct stat st;
        if (entry < 0 || ::fstat(entry, &st) != 0) {
            out.Error = errno;
            if (entry >= 0)
                ::close(entry);
            break;
        }
        if (out.Refused.isEmpty() && !EntryCountsUnderLinkRule(holder.Stat, st)) {
            out.Refused = path;
            if (rule == WalkRule::Judged) {
                ::close(entry);
                break;
            }
        }
        if (S_ISLNK(st.st_mode)) {
            // The link as opened: one put in its place since is not read.
            char target[PATH_MAX];
            const ssize_t n = ::readlinkat(entry, "", target, sizeof target);
            ::close(entry);
            if (n <= 0 || n >= ssize_t(sizeof target) || ++links > MostLinksWalked) {
                out.Error = n < 0 ? errno : ELOOP;
                break;
            }
            const QString text = QFile::decodeName(QByteArray(target, n));
            left = text.split(QLatin1Char('/'), Qt::SkipEmptyParts) + left;
            if (text.startsWith(QLatin1Char('/')) && !enterRoot())
                break;
            continue;
        }
        if (left.isEmpty()) {
            out.Fd = entry;
            break;
        }
        if (!S_ISDIR(st.st_mode)) {
            ::close(entry);
            out.Error = ENOTDIR;
            break;
        }
        folders.push_back({entry, st, path});
    }
    if (out.Fd < 0 && out.Error == 0 && out.Refused.isEmpty() && !folders.empty()) {
        // The path ends in a folder the walk stands in ("/", or a link to ".." or ".").
        out.Fd = std::exchange(folders.back().Fd, -1);
        folders.pop_back();
    }
    closeAll();
    if (rule == WalkRule::Judged && !out.Refused.isEmpty() && out.Fd >= 0) {
        ::close(out.Fd);
        out.Fd = -1;
    }
    return out;
}

JudgedProgram JudgeProgram(const QString &program, const QString &workingFolder)
{
    JudgedProgram judged;
    judged.Named = program;
    if (program.isEmpty()) {
        judged.Walk.Error = ENOENT;
        return judged;
    }
    if (program.contains(QLatin1Char('/'))) {
        // A relative path is the child's, which runs in its working folder.
        const QDir base = workingFolder.isEmpty() ? QDir::current() : QDir(QDir::current().absoluteFilePath(workingFolder));
        judged.Path = QDir::cleanPath(base.absoluteFilePath(program));
    } else {
        // The PATH entry taken is judged with the program: it is the first folder on its way.
        judged.Path = QStandardPaths::findExecutable(program);
    }
    if (judged.Path.isEmpty()) {
        judged.Walk.Error = ENOENT;
        return judged;
    }
    judged.Walk = WalkPath(judged.Path);
    if (!workingFolder.isEmpty()) {
        judged.Folder = QDir::cleanPath(QDir::current().absoluteFilePath(workingFolder));
        judged.FolderWalk = WalkPath(judged.Folder);
    }
    return judged;
}

namespace {

// What the child runs from the descriptor, made before the fork: nothing is made in the child.
struct StartFromDescriptor {
    int Fd = -1;
    std::vector<QByteArray> Strings;
    std::vector<char *> Arguments;
    std::vector<char *> Environment;
    char **EnvironmentToUse = nullptr;
};

std::shared_ptr<StartFromDescriptor> PrepareStart(const QProcess &process, const QString &firstArgument, int fd)
{
    auto start = std::make_shared<StartFromDescriptor>();
    start->Fd = fd;
    const QStringList arguments = QStringList{firstArgument} + process.arguments();
    const QStringList environment = process.processEnvironment().toStringList();
    start->Strings.reserve(size_t(arguments.size() + environment.size()));
    for (const QString &argument : arguments)
        start->Strings.push_back(QFile::encodeName(argument));
    for (const QString &variable : environment)
        start->Strings.push_back(variable.toLocal8Bit());
    for (size_t i = 0; i < start->Strings.size(); ++i)
        (i < size_t(arguments.size()) ? start->Arguments : start->Environment).push_back(start->Strings[i].data());
    start->Arguments.push_back(nullptr);
    start->Environment.push_back(nullptr);
    // No environment set on the process: the child's own, as QProcess gives it then.
    start->EnvironmentToUse = process.processEnvironment().inheritsFromParent() ? nullptr : start->Environment.data();
    return start;
}

}   // namespace

void HoldUntilStarted(QProcess &process, int fd)
{
    const auto release = [fd, closed = std::make_shared<bool>(false)] {
        if (!std::exchange(*closed, true))
            ::close(fd);
    };
    auto *holder = new QObject(&process);
    QObject::connect(holder, &QObject::destroyed, release);
    QObject::connect(&process, &QProcess::stateChanged, holder, [release](QProcess::ProcessState state) {
        if (state != QProcess::Starting)
            release();
    });
}

int SetJudgedProgram(QProcess &process, const JudgedProgram &program)
{
    if (!program.Folder.isEmpty()) {
        if (program.FolderWalk.OpenFolder.isEmpty()) {
            process.setWorkingDirectory(program.Folder);
        } else {
            // The child enters the folder judged through its descriptor, which it holds from the
            // fork to its start: whatever stands at the folder's path by then is not gone into.
            const int folder = ::fcntl(program.FolderWalk.Fd, F_DUPFD_CLOEXEC, 3);
            if (folder < 0)
                return errno;
            HoldUntilStarted(process, folder);
            process.setWorkingDirectory(QStringLiteral("/proc/self/fd/") + QString::number(folder));
        }
    }
    if (program.Walk.OpenFolder.isEmpty()) {
        // Nobody but the owners of the folders on its way can change what the path names: it is
        // started by that path, as the user named it.
        process.setProgram(program.Path);
        return 0;
    }
    // A copy of the descriptor, held until the process has left its start, however it ends.
    const int fd = ::fcntl(program.Walk.Fd, F_DUPFD_CLOEXEC, 3);
    if (fd < 0)
        return errno;
    HoldUntilStarted(process, fd);
    const std::shared_ptr<const StartFromDescriptor> start =
        PrepareStart(process, program.Named.contains(QLatin1Char('/')) ? program.Named : program.Path, fd);
    // Should the start from the descriptor fail, QProcess starts the same file through its name
    // in /proc and fails the same way: the start is told as failed, and nothing else runs.
    process.setProgram(QStringLiteral("/proc/self/fd/") + QString::number(fd));
    const std::function<void()> before = process.childProcessModifier();
    process.setChildProcessModifier([before, start] {
        if (before)
            before();
        // A script's interpreter opens it as /dev/fd/<n>: it stays open across the start.
        ::fcntl(start->Fd, F_SETFD, 0);
        ::execveat(start->Fd, "", start->Arguments.data(), start->EnvironmentToUse ? start->EnvironmentToUse : environ,
                   AT_EMPTY_PATH);
    });
    return 0;
}

QString OpenFolderOnTheWay(const QString &path)
{
    if (path.isEmpty())
        return {};
    return WalkPath(QDir::cleanPath(QFileInfo(path).absoluteFilePath()), WalkRule::LookOnly).OpenFolder;
}

QString OpenFolderReason(const QString &folder)
{
    return QStringLiteral("It lies in the folder \"%1\", which others may write to without the sticky bit, so another user "
                          "could put their own file in its place before another program opens it.")
        .arg(QDir::toNativeSeparators(folder));
}
