#include "platform/ChildProcesses.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Everything down to the watch itself uses only calls that are safe in the child of a threaded
// program (the watch is one), so the program's own look-ups share it.

// The fields of a process's "/proc/<pid>/stat" line that tell what it is.
struct StatFields {
    char State = 0;
    long Group = 0;
    unsigned long long Start = 0;
};

bool HasEnded(char state) { return state == 'Z' || state == 'X' || state == 'x'; }

// Reads the fields; false when no process has the id.
bool ReadStatFields(long pid, StatFields &fields)
{
    char path[40] = "/proc/";
    char digits[24];
    int count = 0;
    for (unsigned long rest = static_cast<unsigned long>(pid); count == 0 || rest > 0; rest /= 10)
        digits[count++] = char('0' + rest % 10);
    char *at = path + 6;
    while (count > 0)
        *at++ = digits[--count];
    std::memcpy(at, "/stat", 6);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[1024];
    ssize_t got = 0;
    do
        got = ::read(fd, text, sizeof text - 1);
    while (got < 0 && errno == EINTR);
    ::close(fd);
    if (got <= 0)
        return false;
    text[got] = '\0';
    // The name in brackets may hold anything: the fields follow its last ')'; from the state (the
    // third field) on they are separated by single blanks.
    const char *p = std::strrchr(text, ')');
    if (!p)
        return false;
    ++p;
    for (int field = 3; field <= 22; ++field) {
        while (*p == ' ')
            ++p;
        if (*p == '\0' || *p == '\n')
            return false;
        unsigned long long number = 0;
        const char first = *p;
        for (; *p != '\0' && *p != ' '; ++p)
            number = *p >= '0' && *p <= '9' ? number * 10 + unsigned(*p - '0') : number;
        if (field == 3)
            fields.State = first;
        else if (field == 5)
            fields.Group = first == '-' ? -1 : long(number);
        else if (field == 22)
            fields.Start = number;
    }
    return true;
}

// Calls visit(pid) for every process of the system until it returns false.
template <typename Visit>
void ForEachProcessId(Visit &&visit)
{
    const int folder = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    alignas(8) char buffer[4096];
    for (;;) {
        const ssize_t got = ::getdents64(folder, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto *entry = reinterpret_cast<const struct dirent64 *>(buffer + at);
            at += entry->d_reclen;
            const char *name = entry->d_name;
            if (*name < '1' || *name > '9')
                continue;
            long pid = 0;
            for (; *name >= '0' && *name <= '9'; ++name)
                pid = pid * 10 + (*name - '0');
            if (*name == '\0' && !visit(pid)) {
                ::close(folder);
                return;
            }
        }
    }
    ::close(folder);
}

// Calls visit(pid, start) for every process of the group that runs; the number visited. A pass
// reads the names of the processes first and their states after: a process of the group that starts
// another and then leaves the group meanwhile hides the new one from the pass. So a pass that finds
// nothing of a group that still exists is made again, twice at most: a group that still shows
// nothing that runs holds only processes that ended and wait to be reaped.
template <typename Visit>
int ForEachRunningProcessOfGroup(long group, Visit &&visit)
{
    int found = 0;
    for (int pass = 0; pass < 3 && found == 0; ++pass) {
        if (::kill(-pid_t(group), 0) != 0 && errno == ESRCH)
            break;
        ForEachProcessId([group, &visit, &found](long pid) {
            StatFields fields;
            if (ReadStatFields(pid, fields) && fields.Group == group && !HasEnded(fields.State)) {
                ++found;
                visit(pid, fields.Start);
            }
            return true;
        });
    }
    return found;
}

// A handle that stays with the very process (it never passes to a later one with the same id) and
// becomes readable when it ends; -1 where the system has none.
int OpenProcessHandle(long pid) { return int(::syscall(SYS_pidfd_open, pid, 0)); }

bool HandleSaysEnded(int handle)
{
    pollfd wait{handle, POLLIN, 0};
    return ::poll(&wait, 1, 0) > 0;
}

// One message between the program and its group watch. To the watch: '+' from a new child, a
// process of a group to end with the program; '=' from the program to a new watch, a process the
// old one knew. From the watch: '+' for each process of a group it watches, '-' once that process
// no longer runs in the group, so that the program can tell a new watch.
struct GroupWatchMessage {
    std::int32_t Kind;
    std::int32_t Group;
    std::int32_t Process;
    std::int32_t Unused;
    std::uint64_t Start;
};

// Tells the watch of a new child, from the child itself before it runs its program (so with calls
// safe there and little stack): its id, and a handle on it where the system has them.
void TellWatchOfChild(int watch, pid_t child)
{
    GroupWatchMessage message{'+', std::int32_t(child), std::int32_t(child), 0, 0};
    iovec part{&message, sizeof message};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    const int handle = OpenProcessHandle(child);
    if (handle >= 0) {
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        cmsghdr *rights = CMSG_FIRSTHDR(&header);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        rights->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(rights), &handle, sizeof handle);
    }
    ::sendmsg(watch, &header, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (handle >= 0)
        ::close(handle);
}

// The watch's own state: the processes it knows of each group.
struct WatchedProcess {
    std::int32_t Group;
    std::int32_t Process;
    std::uint64_t Start;
    int Handle;   // -1: looked at once a second
};
constexpr int MaxWatched = 4096;
constexpr int MaxHandles = 900;   // below the usual limit of 1024 open files
WatchedProcess watched[MaxWatched];
int watchedCount = 0;
int handleCount = 0;
pollfd watchWaits[1 + MaxWatched];
int watchWaitOwner[1 + MaxWatched];
bool watchGone[MaxWatched];
std::int32_t watchGroups[MaxWatched];

void TellProgram(char kind, const WatchedProcess &process)
{
    const GroupWatchMessage message{kind, process.Group, process.Process, 0, process.Start};
    ::send(3, &message, sizeof message, MSG_NOSIGNAL | MSG_DONTWAIT);
}

// The known process still runs and is still a process of its group.
bool StillInGroup(const WatchedProcess &process)
{
    if (process.Handle >= 0 && HandleSaysEnded(process.Handle))
        return false;
    StatFields fields;
    return ReadStatFields(process.Process, fields) && fields.Start == process.Start && !HasEnded(fields.State)
           && fields.Group == process.Group;
}

bool KnowsGroup(std::int32_t group)
{
    for (int i = 0; i < watchedCount; ++i)
        if (watched[i].Group == group)
            return true;
    return false;
}

bool KnowsProcess(std::int32_t group, std::int32_t process, std::uint64_t start)
{
    for (int i = 0; i < watchedCount; ++i)
        if (watched[i].Group == group && watched[i].Process == process && watched[i].Start == start)
            return true;
    return false;
}

// Adds a process of the group, with its handle when one came (-1: one is opened here); false when
// it does not run in the group (any more).
bool WatchProcess(std::int32_t group, std::int32_t process, std::uint64_t start, int handle = -1)
{
    if (watchedCount == MaxWatched || handleCount >= MaxHandles) {
        if (handle >= 0)
            ::close(handle);
        handle = -2;
    }
    if (watchedCount == MaxWatched)
        return false;
    if (handle == -1)
        handle = OpenProcessHandle(process);
    WatchedProcess known{group, process, start, handle < 0 ? -1 : handle};
    // A child tells no start time: while its handle says it runs, the process with its id is it.
    if (start == 0) {
        StatFields fields;
        if (!ReadStatFields(process, fields)) {
            if (known.Handle >= 0)
                ::close(known.Handle);
            return false;
        }
        known.Start = fields.Start;
    }
    // A handle opened after the identity was taken is that process's only while the process with
    // the id still has the start time.
    if (!StillInGroup(known)) {
        if (known.Handle >= 0)
            ::close(known.Handle);
        return false;
    }
    if (known.Handle >= 0)
        ++handleCount;
    watched[watchedCount++] = known;
    TellProgram('+', known);
    return true;
}

// Once no known process of the group runs: what they started that still runs in the group is
// known from now on. The group's id cannot have gone to another program meanwhile, as it is
// looked at as soon as the last known process ended (an id is given again only after nothing
// holds it any more).
void LookAtGroupAgain(std::int32_t group)
{
    if (KnowsGroup(group))
        return;
    ForEachRunningProcessOfGroup(group, [group](long pid, unsigned long long start) { WatchProcess(group, std::int32_t(pid), start); });
}

// Drops the known processes that ended (gone[i] set, or found so now) and looks at their groups
// again.
void DropEndedProcesses(bool lookAtUnhandled)
{
    int groups = 0;
    for (int i = watchedCount - 1; i >= 0; --i) {
        const bool gone = watchGone[i] || ((watched[i].Handle < 0 || lookAtUnhandled) && !StillInGroup(watched[i]));
        watchGone[i] = false;
        if (!gone)
            continue;
        TellProgram('-', watched[i]);
        watchGroups[groups++] = watched[i].Group;
        if (watched[i].Handle >= 0) {
            ::close(watched[i].Handle);
            --handleCount;
        }
        watched[i] = watched[--watchedCount];
        watchGone[i] = watchGone[watchedCount];
        watchGone[watchedCount] = false;
    }
    for (int g = 0; g < groups; ++g)
        LookAtGroupAgain(watchGroups[g]);
}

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
    if (socket != 3) {
        const int kept = ::fcntl(socket, F_DUPFD, 4);
        ::dup2(kept, 3);
        ::close(kept);
    } else {
        ::fcntl(3, F_SETFD, 0);
    }
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd)
        ::dup2(null, fd);
    if (::close_range(4, ~0U, 0) != 0)
        for (int fd = 4; fd < 4096; ++fd)
            ::close(fd);

    for (;;) {
        nfds_t waits = 0;
        watchWaits[waits++] = {3, POLLIN, 0};
        bool unhandled = false;
        for (int i = 0; i < watchedCount; ++i) {
            if (watched[i].Handle < 0) {
                unhandled = true;
                continue;
            }
            watchWaitOwner[waits] = i;
            watchWaits[waits++] = {watched[i].Handle, POLLIN, 0};
        }
        // Processes without a handle (an older system, or too many) are looked at once a second.
        const int ready = ::poll(watchWaits, waits, unhandled ? 1000 : -1);
        if (ready < 0)
            continue;   // interrupted, or short of memory for a moment: nothing changed for the groups
        for (nfds_t w = 1; w < waits; ++w)
            if (watchWaits[w].revents != 0)
                watchGone[watchWaitOwner[w]] = true;
        DropEndedProcesses(false);
        if (watchWaits[0].revents == 0)
            continue;
        GroupWatchMessage message{};
        iovec part{&message, sizeof message};
        msghdr header{};
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        const ssize_t got = ::recvmsg(3, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            break;   // the program has ended: no one holds the other end any more
        int handle = -1;
        for (cmsghdr *rights = CMSG_FIRSTHDR(&header); rights; rights = CMSG_NXTHDR(&header, rights))
            if (rights->cmsg_level == SOL_SOCKET && rights->cmsg_type == SCM_RIGHTS && rights->cmsg_len == CMSG_LEN(sizeof(int)))
                std::memcpy(&handle, CMSG_DATA(rights), sizeof handle);
        if (got != sizeof message || (message.Kind != '+' && message.Kind != '=') || message.Group < 2
            || message.Process < 2 || KnowsProcess(message.Group, message.Process, message.Start)) {
            if (handle >= 0)
                ::close(handle);
            continue;
        }
        // A new child that has ended already may have left processes in its group, which is still
        // its own just now. A process an old watch knew that has ended since says nothing of
        // what its group is today.
        if (!WatchProcess(message.Group, message.Process, message.Start, handle) && message.Kind == '+')
            LookAtGroupAgain(message.Group);
    }
    // Every group that a known process still holds ends, with what that process started.
    DropEndedProcesses(true);
    int ended = 0;
    for (int i = 0; i < watchedCount; ++i) {
        bool done = false;
        for (int g = 0; g < ended && !done; ++g)
            done = watchGroups[g] == watched[i].Group;
        // Each was found in its group just now; one that has ended since leaves the rest of it.
        if (done)
            continue;
        ::kill(-watched[i].Group, SIGKILL);
        watchGroups[ended++] = watched[i].Group;
    }
    ::_exit(0);
}

// A watch made anew is a fresh run of the executable, told so by its environment: it enters the
// watch before anything of the program runs.
constexpr char WatchEnvironment[] = "ZV_PROCESS_GROUP_WATCH";

__attribute__((constructor)) void EnterGroupWatchWhenStartedAsIt()
{
    const char *asked = std::getenv(WatchEnvironment);
    if (asked && std::strcmp(asked, "3") == 0)
        WatchGroups(3);
}

// The program's side. The socket keeps one descriptor number for the program's whole run (a
// new watch's socket takes the old number), so that a child set up before a new watch was made
// still reaches it.
std::mutex watchLock;
int watchSocket = -1;
pid_t watchProcess = 0;
bool watchMade = false;
// What the watch has told of the groups it watches, for a new one.
std::vector<GroupWatchMessage> watchKnows;
std::atomic<bool> watchNoticed{false};

// Gives the program's end of a new socket the watch's descriptor number; false when it failed.
bool TakeSocket(int ends[2])
{
    if (watchSocket < 0) {
        watchSocket = ends[0];
        return true;
    }
    const bool taken = ::dup3(ends[0], watchSocket, O_CLOEXEC) >= 0;
    ::close(ends[0]);
    return taken;
}

// The first watch: a copy of the program as it is.
bool ForkWatch()
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    const pid_t watch = ::fork();
    if (watch == 0) {
        ::close(ends[0]);
        WatchGroups(ends[1]);
    }
    ::close(ends[1]);
    if (watch < 0) {
        ::close(ends[0]);
        return false;
    }
    watchProcess = watch;
    return TakeSocket(ends);
}

// A later watch: a fresh run of the executable, which takes none of the program's memory along.
bool SpawnWatch()
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    // The watch's end becomes its descriptor 3; from a number that is not 3 already.
    const int watchEnd = ::fcntl(ends[1], F_DUPFD_CLOEXEC, 10);
    ::close(ends[1]);
    if (watchEnd < 0) {
        ::close(ends[0]);
        return false;
    }
    std::vector<char *> environment;
    QByteArray asked = QByteArray(WatchEnvironment) + "=3";
    for (char **entry = environ; entry && *entry; ++entry)
        if (std::strncmp(*entry, WatchEnvironment, sizeof WatchEnvironment - 1) != 0)
            environment.push_back(*entry);
    environment.push_back(asked.data());
    environment.push_back(nullptr);
    char name[] = "zv-groupwatch";
    char *arguments[] = {name, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, watchEnd, 3);
    pid_t watch = 0;
    const int failed = ::posix_spawn(&watch, "/proc/self/exe", &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(watchEnd);
    if (failed != 0) {
        ::close(ends[0]);
        return false;
    }
    watchProcess = watch;
    return TakeSocket(ends);
}

// Whether the watch has ended (it never closes its end before): the caller holds the lock.
bool WatchEnded()
{
    pollfd wait{watchSocket, POLLRDHUP, 0};
    return ::poll(&wait, 1, 0) > 0 && (wait.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// Reads what the watch told; false once it has ended. The caller holds the lock.
bool ReadWatchNews()
{
    for (;;) {
        GroupWatchMessage message{};
        const ssize_t got = ::recv(watchSocket, &message, sizeof message, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno == EAGAIN;
        if (got == 0)
            return false;
        if (got != sizeof message)
            continue;
        const auto same = [&message](const GroupWatchMessage &known) {
            return known.Group == message.Group && known.Process == message.Process && known.Start == message.Start;
        };
        std::erase_if(watchKnows, same);
        if (message.Kind == '+')
            watchKnows.push_back(message);
    }
}

void WatchEndNoticed();

// The watch's news and its end are noticed on the application's thread as they come.
void NoticeWatchNews()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || watchNoticed.exchange(true))
        return;
    QMetaObject::invokeMethod(application, [application] {
        auto *notifier = new QSocketNotifier(watchSocket, QSocketNotifier::Read, application);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            bool ended = false;
            {
                const std::lock_guard<std::mutex> guard(watchLock);
                ended = !ReadWatchNews();
            }
            if (ended)
                WatchEndNoticed();
        });
    }, QThread::currentThread() == application->thread() ? Qt::DirectConnection : Qt::QueuedConnection);
}

// A killed watch is made anew and told every process of the groups the old one watched. The
// caller holds the lock.
void RenewWatch()
{
    ReadWatchNews();   // what the old one told before it ended
    if (watchProcess > 0)
        ::waitpid(watchProcess, nullptr, 0);
    watchProcess = 0;
    if (!SpawnWatch()) {
        qWarning("The process that ends the emulators with the program could not be made again: an emulator "
                 "still running when the program is killed keeps running.");
        return;
    }
    const std::vector<GroupWatchMessage> known = std::exchange(watchKnows, {});
    for (GroupWatchMessage message : known) {
        message.Kind = '=';
        ::send(watchSocket, &message, sizeof message, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
}

void WatchEndNoticed()
{
    const std::lock_guard<std::mutex> guard(watchLock);
    if (WatchEnded())
        RenewWatch();
}

// The program's end of the socket, the watch made or made anew as needed; -1 when the system
// refused.
int GroupWatchSocket()
{
    {
        const std::lock_guard<std::mutex> guard(watchLock);
        if (!watchMade) {
            watchMade = true;
            if (!ForkWatch())
                return -1;
        } else if (watchSocket < 0) {
            return -1;
        } else if (WatchEnded()) {
            RenewWatch();
        }
    }
    NoticeWatchNews();
    return watchSocket;
}

} // namespace

bool StartProcessGroupWatch() { return GroupWatchSocket() >= 0; }

void RunInGroupOfItsOwn(QProcess &process, bool endWithThisProgram)
{
    const int watch = endWithThisProgram ? GroupWatchSocket() : -1;
    // The program knows its child too: a watch made anew is told of it even when the one the child
    // told was killed before it had read the message.
    if (watch >= 0)
        QObject::connect(&process, &QProcess::started, &process, [&process] {
            const qint64 child = process.processId();
            const std::optional<quint64> start = ProcessStartTime(child);
            if (!start)
                return;
            const GroupWatchMessage message{'+', std::int32_t(child), std::int32_t(child), 0, *start};
            const std::lock_guard<std::mutex> guard(watchLock);
            const auto same = [&message](const GroupWatchMessage &known) {
                return known.Group == message.Group && known.Process == message.Process && known.Start == message.Start;
            };
            if (std::none_of(watchKnows.cbegin(), watchKnows.cend(), same))
                watchKnows.push_back(message);
        });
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
        // The child runs on a small stack here: the watch reads its start time itself, and is
        // handed a handle on the child, which cannot pass to another process meanwhile.
        if (watch >= 0)
            TellWatchOfChild(watch, ::getpid());
    });
}

std::optional<quint64> ProcessStartTime(qint64 pid)
{
    StatFields fields;
    if (pid < 1 || !ReadStatFields(long(pid), fields))
        return std::nullopt;
    return quint64(fields.Start);
}

bool RunsInGroup(const ProcessIdentity &process, qint64 group)
{
    StatFields fields;
    return process.Id > 0 && ReadStatFields(long(process.Id), fields) && fields.Start == process.StartTime
           && !HasEnded(fields.State) && fields.Group == group;
}

QList<ProcessIdentity> RunningProcessesOfGroup(qint64 group)
{
    QList<ProcessIdentity> running;
    if (group >= 2)
        ForEachRunningProcessOfGroup(long(group), [&running](long pid, unsigned long long start) { running.append({pid, start}); });
    return running;
}

bool ProcessGroupRuns(qint64 group)
{
    // The group may exist with only processes that ended unreaped in it.
    return group >= 2 && ForEachRunningProcessOfGroup(long(group), [](long, unsigned long long) {}) > 0;
}

bool SignalProcessGroup(qint64 group, int signal)
{
    return group >= 2 && ::kill(-pid_t(group), signal) == 0;
}

struct ProcessGroupEndWatch::State {
    struct Handle {
        ProcessIdentity Process;
        int Fd = -1;
        std::unique_ptr<QSocketNotifier> Notifier;
        bool Ended = false;
    };
    qint64 Group = 0;
    std::function<void(const QList<ProcessIdentity> &)> Seen;
    std::function<void()> OnEnded;
    std::vector<std::unique_ptr<Handle>> Handles;
    QTimer Check;
    bool Ended = false;
    bool Looking = false;
    bool LookAsked = false;

    ~State() { Close(); }
    void Close()
    {
        for (const auto &handle : Handles) {
            handle->Notifier.reset();
            if (handle->Fd >= 0)
                ::close(handle->Fd);
        }
        Handles.clear();
    }
    // Once every known process ended: the group is looked at again.
    void HandleEnded()
    {
        for (const auto &handle : Handles)
            if (!handle->Ended)
                return;
        // Not from inside the notifier that told the end, which goes with the look.
        if (std::exchange(LookAsked, true))
            return;
        QTimer::singleShot(0, &Check, [this] {
            LookAsked = false;
            Look();
        });
    }
    void Look()
    {
        if (Ended || Looking)
            return;
        Looking = true;
        Close();
        // What ended between the pass and the opening of its handle is passed by; a few rounds
        // at most, as each one finds the group smaller or gone.
        QList<ProcessIdentity> running;
        for (int round = 0; round < 16 && Handles.empty(); ++round) {
            const QList<ProcessIdentity> found = RunningProcessesOfGroup(Group);
            if (found.isEmpty())
                break;
            running.clear();
            for (const ProcessIdentity &process : found) {
                auto handle = std::make_unique<Handle>();
                handle->Process = process;
                handle->Fd = OpenProcessHandle(long(process.Id));
                if (!RunsInGroup(process, Group)) {
                    if (handle->Fd >= 0)
                        ::close(handle->Fd);
                    continue;
                }
                if (handle->Fd >= 0) {
                    Handle *raw = handle.get();
                    handle->Notifier = std::make_unique<QSocketNotifier>(handle->Fd, QSocketNotifier::Read);
                    QObject::connect(handle->Notifier.get(), &QSocketNotifier::activated, &Check, [this, raw] {
                        raw->Notifier->setEnabled(false);
                        raw->Ended = true;
                        HandleEnded();
                    });
                }
                Handles.push_back(std::move(handle));
                running.append(process);
            }
        }
        Looking = false;
        if (Handles.empty()) {
            Ended = true;
            Check.stop();
            if (OnEnded)
                OnEnded();
            return;
        }
        if (Seen)
            Seen(running);
    }
    // Once a second: a process without a handle that ended, or one that left the group, counts
    // as ended.
    void CheckHandles()
    {
        if (Ended)
            return;
        for (const auto &handle : Handles)
            if (!handle->Ended && !RunsInGroup(handle->Process, Group)) {
                if (handle->Notifier)
                    handle->Notifier->setEnabled(false);
                handle->Ended = true;
            }
        HandleEnded();
    }
};

ProcessGroupEndWatch::ProcessGroupEndWatch(qint64 group, std::function<void(const QList<ProcessIdentity> &running)> seen,
                                           std::function<void()> ended)
    : state_(std::make_unique<State>())
{
    state_->Group = group;
    state_->Seen = std::move(seen);
    state_->OnEnded = std::move(ended);
    State *state = state_.get();
    QObject::connect(&state->Check, &QTimer::timeout, &state->Check, [state] { state->CheckHandles(); });
    state->Check.start(1000);
    state->Look();
}

ProcessGroupEndWatch::~ProcessGroupEndWatch() = default;

bool ProcessGroupEndWatch::Ended() const { return state_->Ended; }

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
