#include "platform/ChildProcesses.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One message to the group watch: '+' and a group id to end with the program.
struct GroupWatchMessage {
    std::int32_t Kind;
    std::int32_t Group;
};

// The watch process. From here on only calls that are safe in the child of a threaded program.
[[noreturn]] void WatchGroups(int socket)
{
    ::prctl(PR_SET_NAME, "zv-groupwatch");
    // Signals meant for the program (a terminal's Ctrl+C, a close request) are not for the watch:
    // it leaves the program's group, takes the default actions and ignores the usual requests.
    ::setpgid(0, 0);
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction action {};
        action.sa_handler = sig == SIGHUP || sig == SIGINT || sig == SIGTERM || sig == SIGQUIT || sig == SIGPIPE
                                    || sig == SIGTSTP || sig == SIGTTIN || sig == SIGTTOU
                                ? SIG_IGN
                                : SIG_DFL;
        ::sigaction(sig, &action, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Nothing of the program's stays open here but the socket (as descriptor 3).
    const int kept = ::fcntl(socket, F_DUPFD, 3);
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd)
        ::dup2(null, fd);
    if (kept != 3)
        ::dup2(kept, 3);
    if (::close_range(4, ~0U, 0) != 0)
        for (int fd = 4; fd < 4096; ++fd)
            ::close(fd);

    static std::int32_t groups[1024];
    int count = 0;
    const auto prune = [&count] {
        int kept = 0;
        for (int i = 0; i < count; ++i)
            if (::kill(-groups[i], 0) == 0 || errno != ESRCH)
                groups[kept++] = groups[i];
        count = kept;
    };
    for (;;) {
        pollfd wait{3, POLLIN, 0};
        // While groups are watched, those that ended are dropped once a second.
        const int ready = ::poll(&wait, 1, count > 0 ? 1000 : -1);
        if (ready == 0) {
            prune();
            continue;
        }
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        GroupWatchMessage message{};
        const ssize_t got = ::recv(3, &message, sizeof message, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            break;   // the program has ended: no one holds the other end any more
        if (got != sizeof message || message.Kind != '+' || message.Group < 2)
            continue;
        if (count == int(sizeof groups / sizeof groups[0]))
            prune();
        if (count < int(sizeof groups / sizeof groups[0]))
            groups[count++] = message.Group;
    }
    for (int i = 0; i < count; ++i)
        ::kill(-groups[i], SIGKILL);
    ::_exit(0);
}

std::once_flag watchStarted;
int watchSocket = -1;   // the program's end of the socket; closes only when the program ends

int GroupWatchSocket()
{
    std::call_once(watchStarted, [] {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
            return;
        const pid_t watch = ::fork();
        if (watch == 0) {
            ::close(ends[0]);
            WatchGroups(ends[1]);
        }
        ::close(ends[1]);
        if (watch < 0) {
            ::close(ends[0]);
            return;
        }
        watchSocket = ends[0];
    });
    return watchSocket;
}

// The state and the process group of a process from its "/proc/<pid>/stat" line.
bool ReadStateAndGroup(const char *pid, char &state, long &group)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[512];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0)
        return false;
    text[got] = '\0';
    // The name in brackets may hold anything: the fields follow its last ')'.
    const char *close = std::strrchr(text, ')');
    long parent = 0;
    return close && std::sscanf(close + 1, " %c %ld %ld", &state, &parent, &group) == 3;
}

} // namespace

bool StartProcessGroupWatch() { return GroupWatchSocket() >= 0; }

void RunInGroupOfItsOwn(QProcess &process, bool endWithThisProgram)
{
    const int watch = endWithThisProgram ? GroupWatchSocket() : -1;
    // Runs in the child between fork and exec. A parent that ended before the request took hold
    // is seen as a new parent id.
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent, watch, endWithThisProgram] {
        ::setpgid(0, 0);
        if (!endWithThisProgram)
            return;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        if (watch >= 0) {
            const GroupWatchMessage message{'+', std::int32_t(::getpid())};
            ::send(watch, &message, sizeof message, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
    });
}

bool ProcessGroupRuns(qint64 group)
{
    if (group < 2)
        return false;
    if (::kill(-pid_t(group), 0) != 0 && errno == ESRCH)
        return false;
    // The group exists; it runs unless every process left in it has ended unreaped.
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return true;
    bool runs = false;
    while (const dirent *entry = ::readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        char state = 0;
        long owner = 0;
        if (ReadStateAndGroup(entry->d_name, state, owner) && owner == group && state != 'Z' && state != 'X') {
            runs = true;
            break;
        }
    }
    ::closedir(proc);
    return runs;
}

bool SignalProcessGroup(qint64 group, int signal)
{
    return group >= 2 && ::kill(-pid_t(group), signal) == 0;
}

QString SystemBootId()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll().trimmed());
}

int StartErrorNumber(const QProcess &process)
{
    // Qt reports the failed call and the system's text for its error number: the number is the
    // one whose text it is.
    const QString text = process.errorString();
    const qsizetype colon = text.indexOf(QLatin1String(": "));
    const QString reason = colon < 0 ? text : text.mid(colon + 2);
    if (reason.isEmpty())
        return 0;
    for (int code = 1; code < 200; ++code)
        if (reason == QString::fromLocal8Bit(std::strerror(code)))
            return code;
    return 0;
}

QString ScriptInterpreter(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(256);
    if (!head.startsWith("#!"))
        return {};
    const QByteArray line = head.mid(2, head.indexOf('\n') < 0 ? -1 : head.indexOf('\n') - 2).trimmed();
    const qsizetype blank = line.indexOf(' ');
    return QString::fromLocal8Bit(blank < 0 ? line : line.left(blank));
}

bool IsOtherInstanceOfThisProgram(qint64 pid)
{
    if (pid <= 0 || pid == qint64(::getpid()))
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    // The group watch of a running copy is a copy of the program too, but no copy of its own.
    QFile name(QStringLiteral("/proc/%1/comm").arg(pid));
    if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "zv-groupwatch")
        return false;
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
    return !exe.isEmpty() && exe == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
}
