#include "platform/ChildProcesses.h"

#include "platform/PlatformServices.h"
#include "platform/RegularFiles.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The look-ups below use plain system calls: the watch runs them before the program's own start
// (see EnterRunWatchWhenStartedAsIt).

// The fields of a process's "/proc/<pid>/stat" line that tell what it is.
struct StatFields {
    char State = 0;
    long Parent = 0;
    long Group = 0;
    unsigned long long Start = 0;
    unsigned long long VirtualSize = 0;   // 0 for a kernel thread
    // Where the program's code and its environment lie in its memory, shown to those who may read
    // its environment: the code's end is 0 until an exec has laid the new program out, the
    // environment's two ends are the same address when it is empty.
    unsigned long long CodeEnd = 0;
    unsigned long long EnvironmentStart = 0;
    unsigned long long EnvironmentEnd = 0;
};

bool HasEnded(char state) { return state == 'Z' || state == 'X' || state == 'x'; }

// "/proc/<pid>/<name>" into path (at least 48 bytes).
void ProcPath(char *path, long pid, const char *name)
{
    std::memcpy(path, "/proc/", 6);
    char digits[24];
    int count = 0;
    for (unsigned long rest = static_cast<unsigned long>(pid); count == 0 || rest > 0; rest /= 10)
        digits[count++] = char('0' + rest % 10);
    char *at = path + 6;
    while (count > 0)
        *at++ = digits[--count];
    *at++ = '/';
    std::strcpy(at, name);
}

// The start of a small file of /proc (`name` in the folder, -1: a whole path), ended by a nul;
// false when it cannot be read.
bool ReadProcFileStartAt(int folder, const char *name, char (&text)[1024])
{
    const int fd = folder < 0 ? ::open(name, O_RDONLY | O_CLOEXEC) : ::openat(folder, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ssize_t got = 0;
    do
        got = ::read(fd, text, sizeof text - 1);
    while (got < 0 && errno == EINTR);
    ::close(fd);
    if (got <= 0)
        return false;
    text[got] = '\0';
    return true;
}

// Reads the fields of the stat file `name` of the folder (-1: the name is a whole path); false
// when it cannot be read (no process has the id, the folder's process was collected).
bool ReadStatFieldsAt(int folder, const char *name, StatFields &fields)
{
    char text[1024];
    if (!ReadProcFileStartAt(folder, name, text))
        return false;
    // The name in brackets may hold anything: the fields follow its last ')'; from the state (the
    // third field) on they are separated by single blanks.
    const char *p = std::strrchr(text, ')');
    if (!p)
        return false;
    ++p;
    for (int field = 3; field <= 51; ++field) {
        while (*p == ' ')
            ++p;
        if (*p == '\0' || *p == '\n')
            return field > 23;   // the addresses came with Linux 3.5
        unsigned long long number = 0;
        const char first = *p;
        for (; *p != '\0' && *p != ' ' && *p != '\n'; ++p)
            number = *p >= '0' && *p <= '9' ? number * 10 + unsigned(*p - '0') : number;
        if (field == 3)
            fields.State = first;
        else if (field == 4)
            fields.Parent = long(number);
        else if (field == 5)
            fields.Group = first == '-' ? -1 : long(number);
        else if (field == 22)
            fields.Start = number;
        else if (field == 23)
            fields.VirtualSize = number;
        else if (field == 27)
            fields.CodeEnd = number;
        else if (field == 50)
            fields.EnvironmentStart = number;
        else if (field == 51)
            fields.EnvironmentEnd = number;
    }
    return true;
}

bool ReadStatFields(long pid, StatFields &fields)
{
    char path[48];
    ProcPath(path, pid, "stat");
    return ReadStatFieldsAt(-1, path, fields);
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

// A handle that stays with the very process (it never passes to a later one with the same id) and
// becomes readable when it ends; -1 where the system has none.
int OpenProcessHandle(long pid) { return int(::syscall(SYS_pidfd_open, pid, 0)); }

bool HandleSaysEnded(int handle)
{
    pollfd wait{handle, POLLIN, 0};
    return ::poll(&wait, 1, 0) > 0;
}

// The number at the start of a small file of the system's; -1 when it cannot be read.
long long ReadNumberFile(const char *path)
{
    char text[1024];
    if (!ReadProcFileStartAt(-1, path, text) || text[0] < '0' || text[0] > '9')
        return -1;
    long long number = 0;
    for (const char *c = text; *c >= '0' && *c <= '9'; ++c)
        number = number * 10 + (*c - '0');
    return number;
}

// The id the system gave last to a process or thread; -1 when unknown.
long LastIdGiven() { return long(ReadNumberFile("/proc/sys/kernel/ns_last_pid")); }

// How many processes and threads the system has started since its boot; -1 when unknown.
long long StartedSinceBoot()
{
    const int fd = ::open("/proc/stat", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // The line "processes <count>".
    constexpr char Line[] = "\nprocesses ";
    constexpr int LineSize = sizeof Line - 1;
    int matched = 1;   // the file's start is a line's start
    long long count = -1;
    char buffer[4096];
    for (bool reading = true; reading;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        reading = got > 0;
        for (ssize_t i = 0; i < got && reading; ++i) {
            const char c = buffer[i];
            if (matched < LineSize)
                matched = c == Line[matched] ? matched + 1 : (c == '\n' ? 1 : 0);
            else if (c >= '0' && c <= '9')
                count = (count < 0 ? 0 : count * 10) + (c - '0');
            else
                reading = false;
        }
    }
    ::close(fd);
    return count;
}

// Whether the id is a process's rather than one of its other threads' (which have folders in /proc
// too, though its listing leaves them out).
bool IsProcessId(long pid)
{
    const int handle = OpenProcessHandle(pid);
    if (handle >= 0) {
        ::close(handle);
        return true;
    }
    if (errno == ESRCH || errno == EINVAL)
        return false;
    // No handle to be had: its status names the process it belongs to.
    char path[48];
    ProcPath(path, pid, "status");
    char text[1024];
    if (!ReadProcFileStartAt(-1, path, text))
        return false;
    const char *line = std::strstr(text, "\nTgid:");
    return line && std::strtol(line + 6, nullptr, 10) == pid;
}

std::atomic<void (*)(qint64)> processLookHook{nullptr};

// Calls visit(pid) for the system's processes until enough() says the look may stop. When it never
// does, every process that runs once the look is over was visited while it ran, or the one that
// started it was. A single pass does not give that: a process that starts another and ends before
// the pass reads it is missed, and so is the other when its id came after the pass had read its
// list (or below where the pass was, once the ids came round). So a second pass follows, then
// every id the system gave since the first began, in the order given, then those given meanwhile,
// until none was: a process running at the end ran all through one of the passes (or the one
// starting it did), or it took one of those ids and was visited under it, or was still being
// started when its id was visited, by one that was visited before.
template <typename Visit, typename Enough>
void LookAtEveryProcess(Visit &&visit, Enough &&enough)
{
    const auto look = [&visit](long pid) {
        if (void (*hook)(qint64) = processLookHook.load())
            hook(pid);
        visit(pid);
        return true;
    };
    // So many processes may start during a look that the ids come round whole; then it is made anew.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const long long startedBefore = StartedSinceBoot();
        long given = LastIdGiven();
        for (int pass = 0; pass < 2; ++pass) {
            ForEachProcessId(look);
            if (enough())
                return;
        }
        const long limit = long(ReadNumberFile("/proc/sys/kernel/pid_max"));
        if (given < 0 || limit <= 0 || startedBefore < 0)
            return;   // the passes are all there is
        for (long last = LastIdGiven(); last >= 0 && last != given; given = last, last = LastIdGiven()) {
            // After the highest id the system gives come the low ones (a limit lowered meanwhile
            // leaves higher ids in use).
            const long top = std::max({limit, given + 1, last + 1});
            for (long pid = given + 1;; ++pid) {
                if (pid >= top)
                    pid = 1;
                if (IsProcessId(pid))
                    look(pid);
                if (pid == last)
                    break;
            }
            if (enough())
                return;
        }
        const long long started = StartedSinceBoot();
        if (started < 0 || started - startedBefore < limit / 4)
            return;
    }
}

// The run marks: the environment entry, and what it holds (tokens separated by ':', the runs of
// this program's own after those of a program that started it).
constexpr char RunMarkEntry[] = "ZV_RUN=";
constexpr int RunMarkPrefix = sizeof RunMarkEntry - 1;
constexpr int TokenSize = 32;
constexpr int MaxMarks = 8;
using Token = std::array<char, TokenSize>;

bool IsTokenText(const char *text, qsizetype size)
{
    if (size != TokenSize)
        return false;
    for (qsizetype i = 0; i < size; ++i)
        if (!((text[i] >= '0' && text[i] <= '9') || (text[i] >= 'a' && text[i] <= 'f')))
            return false;
    return true;
}

struct RunMarks {
    Token Tokens[MaxMarks];
    int Count = 0;
    bool Holds(const Token &token) const
    {
        for (int i = 0; i < Count; ++i)
            if (Tokens[i] == token)
                return true;
        return false;
    }
};

// Takes the tokens of a mark's value; what is not a token is passed by.
void ParseMarks(const char *value, int size, RunMarks &marks)
{
    marks.Count = 0;
    for (int start = 0; start <= size;) {
        int end = start;
        while (end < size && value[end] != ':')
            ++end;
        if (IsTokenText(value + start, end - start) && marks.Count < MaxMarks)
            std::memcpy(marks.Tokens[marks.Count++].data(), value + start, TokenSize);
        start = end + 1;
    }
}

// Reads the run marks from the process's environment as its program started it: 1 when it holds
// anything, 0 when it is empty, -1 when it cannot be read (another user's process, one that ended).
int ReadEnvironmentMarks(long pid, RunMarks &marks)
{
    marks.Count = 0;
    char path[48];
    ProcPath(path, pid, "environ");
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // The entries are separated by NULs; only the one that starts with the mark's name is kept.
    char value[MaxMarks * (TokenSize + 1)];
    int valueSize = 0;
    int at = 0;               // characters of the entry's name matched so far
    bool skipping = false;    // the entry is another one
    bool inValue = false;
    bool found = false;
    long long total = 0;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        total += got;
        for (ssize_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c == '\0') {
                if (inValue && !found) {
                    found = true;
                    ParseMarks(value, valueSize, marks);
                }
                at = 0;
                skipping = inValue = false;
            } else if (inValue) {
                if (valueSize < int(sizeof value))
                    value[valueSize++] = c;
            } else if (!skipping) {
                skipping = c != RunMarkEntry[at];
                if (!skipping && ++at == RunMarkPrefix) {
                    inValue = true;
                    valueSize = 0;
                }
            }
        }
    }
    ::close(fd);
    if (inValue && !found)
        ParseMarks(value, valueSize, marks);
    return total > 0 ? 1 : 0;
}

// The run marks of the process; false when its environment cannot be read. An environment that
// reads empty is read again only while the process is in the middle of an exec: the new program
// is not laid out yet, or it was laid out between the two reads (its environment shows a size).
// That lasts a moment, unless a busy system leaves the process waiting for its turn: it is waited
// for two seconds at least. A process that has none (started with an empty one, a kernel thread)
// or that is ending is read once.
bool ReadRunMarks(long pid, RunMarks &marks)
{
    for (int attempt = 0; attempt < 2000; ++attempt) {
        const int read = ReadEnvironmentMarks(pid, marks);
        if (read != 0)
            return read > 0;
        StatFields fields;
        if (!ReadStatFields(pid, fields) || HasEnded(fields.State) || fields.VirtualSize == 0)
            return false;
        if (fields.EnvironmentEnd > fields.EnvironmentStart)
            continue;
        if (fields.CodeEnd != 0)
            return false;
        const timespec pause{0, 1'000'000};
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

bool CarriesMark(long pid, const Token &token)
{
    RunMarks marks;
    return ReadRunMarks(pid, marks) && marks.Holds(token);
}

// What a run may start for the desktop session rather than for the game, when none runs for the
// session yet: the session bus, Wine's server, the sound servers, the accessibility bus, the
// desktop's file and portal services, the input method and the key agents. Known by the name of
// the executable they run.
constexpr const char *SessionServiceExecutables[] = {
    "dbus-daemon", "dbus-launch", "wineserver", "wineserver32", "wineserver64", "pulseaudio", "pipewire",
    "at-spi-bus-launcher", "gvfsd", "xdg-desktop-portal", "ibus-daemon", "gpg-agent", "ssh-agent",
};

bool RunsSessionServiceExecutable(long pid)
{
    char path[48];
    ProcPath(path, pid, "exe");
    char target[4096];
    const ssize_t size = ::readlink(path, target, sizeof target - 1);
    if (size <= 0)
        return false;
    target[size] = '\0';
    // An executable replaced on disk since it started reads "<path> (deleted)".
    constexpr char Deleted[] = " (deleted)";
    constexpr size_t DeletedSize = sizeof Deleted - 1;
    if (size_t(size) > DeletedSize && std::strcmp(target + size - DeletedSize, Deleted) == 0)
        target[size - DeletedSize] = '\0';
    const char *slash = std::strrchr(target, '/');
    const char *name = slash ? slash + 1 : target;
    for (const char *service : SessionServiceExecutables)
        if (std::strcmp(name, service) == 0)
            return true;
    return false;
}

// Whether a process of a run belongs to a session service rather than to the game: it runs a
// service's executable, or a process above it that carries the run's mark too (`carries`) does,
// so that what a service starts (a bus's activated services) goes with it. A game that detached
// itself has no service above it and stays the game.
template <typename Carries>
bool BelongsToSessionService(long pid, Carries &&carries)
{
    long at = pid;
    for (int depth = 0; depth < 64; ++depth) {
        if (RunsSessionServiceExecutable(at))
            return true;
        StatFields fields;
        if (!ReadStatFields(at, fields) || fields.Parent <= 1 || !carries(fields.Parent))
            return false;
        at = fields.Parent;
    }
    return false;
}

// Whether the process is one of the run's own: it carries the mark and is no session service.
bool IsOfRun(long pid, const Token &token)
{
    const auto carries = [&token](long id) { return CarriesMark(id, token); };
    return carries(pid) && !BelongsToSessionService(pid, carries);
}

// Sends the signal to the process with the id when `belongs` says, right after a handle on it was
// opened, that it is one of ours: the handle cannot pass to another process, so a process that
// took the id of one that ended meanwhile is never hit (the check reads the id's files, which are
// the handle's process's as long as the handle says it has not ended). Before pidfd_open (Linux
// 5.3) the process's folder in /proc is such a handle, which pidfd_send_signal (Linux 5.1) takes.
// Before that the start time read before and after the check stands in for it, which leaves the
// moment between the second read and the signal. True when the signal was sent.
template <typename Belongs>
bool SignalIfItBelongs(long pid, int signal, Belongs &&belongs)
{
    const int handle = OpenProcessHandle(pid);
    if (handle >= 0) {
        bool sent = false;
        if (belongs(pid) && !HandleSaysEnded(handle))
            sent = ::syscall(SYS_pidfd_send_signal, handle, signal, nullptr, 0) == 0;
        ::close(handle);
        return sent;
    }
    char path[48];
    ProcPath(path, pid, "");
    const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Signal 0 only asks whether the system takes the folder.
    if (folder >= 0 && (::syscall(SYS_pidfd_send_signal, folder, 0, nullptr, 0) == 0 || errno != ENOSYS)) {
        StatFields fields;
        const bool sent = belongs(pid) && ReadStatFieldsAt(folder, "stat", fields) && !HasEnded(fields.State)
                          && ::syscall(SYS_pidfd_send_signal, folder, signal, nullptr, 0) == 0;
        ::close(folder);
        return sent;
    }
    if (folder >= 0)
        ::close(folder);
    StatFields before, after;
    if (!ReadStatFields(pid, before) || HasEnded(before.State) || !belongs(pid))
        return false;
    if (!ReadStatFields(pid, after) || after.Start != before.Start)
        return false;
    return ::kill(pid_t(pid), signal) == 0;
}

// The watch process, a fresh start of the executable (see EnterRunWatchWhenStartedAsIt): it
// learns the runs to end from the program through its descriptor 3 and, once the program has
// ended (no one holds the other end any more), ends every process that carries the mark of one of
// them, but the session services they started.
struct WatchMessage {
    std::int32_t Kind;   // '+' a run to end with the program, '-' a run whose processes all ended
    char Token[TokenSize];
};

constexpr int MaxWatchedRuns = 16384;
Token watchedRuns[MaxWatchedRuns];
int watchedRunCount = 0;

bool WatchesRun(const RunMarks &marks)
{
    for (int m = 0; m < marks.Count; ++m)
        for (int r = 0; r < watchedRunCount; ++r)
            if (watchedRuns[r] == marks.Tokens[m])
                return true;
    return false;
}

// Ends every process of the watched runs but their session services: round after round, as a
// process being ended may still have started another, until two rounds in a row find none.
void EndWatchedRuns()
{
    const long self = long(::getpid());
    for (int round = 0, quiet = 0; round < 500 && quiet < 2; ++round) {
        int hit = 0;
        const auto carries = [](long id) {
            RunMarks marks;
            return ReadRunMarks(id, marks) && WatchesRun(marks);
        };
        // A session service a run started stays for the session.
        const auto ours = [&carries](long id) { return carries(id) && !BelongsToSessionService(id, carries); };
        ForEachProcessId([&](long pid) {
            if (pid != self && ours(pid))
                hit += SignalIfItBelongs(pid, SIGKILL, ours) ? 1 : 0;
            return true;
        });
        quiet = hit == 0 ? quiet + 1 : 0;
        if (hit > 0) {
            const timespec pause{0, 5'000'000};
            ::nanosleep(&pause, nullptr);
        }
    }
}

[[noreturn]] void WatchRuns()
{
    ::prctl(PR_SET_NAME, "zv-runwatch");
    // Signals meant for the program (a terminal's Ctrl+C, a close request, a hang-up) are not for
    // the watch: it leaves the program's group and ignores the usual requests.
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
    // Nothing of the program's stays open here but the socket (descriptor 3).
    ::fcntl(3, F_SETFD, FD_CLOEXEC);
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd)
        ::dup2(null, fd);
    if (::close_range(4, ~0U, 0) != 0)
        for (int fd = 4; fd < 4096; ++fd)
            ::close(fd);

    for (;;) {
        WatchMessage message{};
        const ssize_t got = ::recv(3, &message, sizeof message, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;   // the program has ended
        if (got != sizeof message || !IsTokenText(message.Token, TokenSize))
            continue;
        Token token;
        std::memcpy(token.data(), message.Token, TokenSize);
        Token *const end = watchedRuns + watchedRunCount;
        Token *const known = std::find(watchedRuns, end, token);
        if (message.Kind == '+' && known == end && watchedRunCount < MaxWatchedRuns)
            watchedRuns[watchedRunCount++] = token;
        else if (message.Kind == '-' && known != end)
            *known = watchedRuns[--watchedRunCount];
    }
    EndWatchedRuns();
    ::_exit(0);
}

// The watch is a fresh start of the executable, told so by its environment: it enters the watch
// before anything of the program runs.
constexpr char WatchEnvironment[] = "ZV_RUN_WATCH";

__attribute__((constructor)) void EnterRunWatchWhenStartedAsIt()
{
    const char *asked = std::getenv(WatchEnvironment);
    if (asked && std::strcmp(asked, "3") == 0)
        WatchRuns();
}

// The program's side. The socket keeps one descriptor number for the program's whole run (a new
// watch's socket takes the old number).
std::mutex watchLock;
int watchSocket = -1;
pid_t watchProcess = 0;
bool watchMade = false;
// The runs to end with the program, for a watch made anew; each with the count of the last time
// the watch was told of it, so that a run told again is not forgotten by an earlier look.
struct LiveRun {
    Token Run;
    quint64 Told = 0;
};
std::vector<LiveRun> liveRuns;
quint64 runsTold = 0;

std::vector<LiveRun>::iterator FindRun(std::vector<LiveRun> &runs, const Token &token)
{
    return std::find_if(runs.begin(), runs.end(), [&token](const LiveRun &run) { return run.Run == token; });
}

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

// Starts a watch: the executable anew under the watch's own name, so that a kill of the program
// by its name or its command line does not reach it. The caller holds the lock.
bool SpawnWatch()
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    // Room for many messages, should the watch be slow to read them.
    const int room = 1 << 20;
    ::setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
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
    char name[] = "zv-runwatch";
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

void SendToWatch(char kind, const Token &token)
{
    WatchMessage message{kind, {}};
    std::memcpy(message.Token, token.data(), TokenSize);
    ::send(watchSocket, &message, sizeof message, MSG_NOSIGNAL | MSG_DONTWAIT);
}

// A killed watch is made anew and told every run the old one watched. The caller holds the lock.
void RenewWatch()
{
    if (watchProcess > 0)
        ::waitpid(watchProcess, nullptr, 0);
    watchProcess = 0;
    if (!SpawnWatch()) {
        qWarning("The process that ends the emulators with the program could not be made again: an emulator "
                 "still running when the program is killed keeps running.");
        return;
    }
    for (const LiveRun &run : liveRuns)
        SendToWatch('+', run.Run);
}

void WatchEndNoticed()
{
    const std::lock_guard<std::mutex> guard(watchLock);
    if (watchSocket >= 0 && WatchEnded())
        RenewWatch();
}

// The watch's end is noticed on the application's thread as it comes.
void NoticeWatchEnd()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || watchNoticed.exchange(true))
        return;
    QMetaObject::invokeMethod(application, [application] {
        auto *notifier = new QSocketNotifier(watchSocket, QSocketNotifier::Read, application);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { WatchEndNoticed(); });
    }, QThread::currentThread() == application->thread() ? Qt::DirectConnection : Qt::QueuedConnection);
}

// Makes the watch as needed (anew when it was killed); false when the system refused. The caller
// holds the lock.
bool EnsureWatch()
{
    if (!watchMade) {
        watchMade = true;
        if (!SpawnWatch())
            return false;
    } else if (watchSocket < 0) {
        return false;
    } else if (WatchEnded()) {
        RenewWatch();
    }
    return true;
}

Token TokenOf(const QByteArray &text)
{
    Token token{};
    std::memcpy(token.data(), text.constData(), TokenSize);
    return token;
}

// Tells the watch of a run before its first process starts, so that a kill at any moment after
// finds it known.
bool WatchRun(const QByteArray &text)
{
    const Token token = TokenOf(text);
    bool watched = false;
    {
        const std::lock_guard<std::mutex> guard(watchLock);
        if (EnsureWatch()) {
            const auto known = FindRun(liveRuns, token);
            if (known == liveRuns.end())
                liveRuns.push_back({token, ++runsTold});
            else
                known->Told = ++runsTold;
            SendToWatch('+', token);
            watched = true;
        }
    }
    if (watched)
        NoticeWatchEnd();
    return watched;
}

// Looks at the system's processes on a thread of their own: a pass over every process takes a
// tenth of a second with a few thousand of them, which the window never waits for. The jobs run
// one after the other; those still waiting when the program ends are dropped.
class ProcessLooker {
public:
    static ProcessLooker &Instance()
    {
        static ProcessLooker looker;
        return looker;
    }
    void Post(std::function<void()> job)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        if (stopping_)
            return;
        jobs_.push_back(std::move(job));
        if (!thread_.joinable()) {
            // Signals go to the program's other threads, never to this one.
            sigset_t all, before;
            sigfillset(&all);
            ::pthread_sigmask(SIG_SETMASK, &all, &before);
            thread_ = std::thread([this] { Work(); });
            ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        }
        wake_.notify_one();
    }
    ~ProcessLooker()
    {
        {
            const std::lock_guard<std::mutex> guard(lock_);
            stopping_ = true;
            jobs_.clear();
        }
        wake_.notify_one();
        if (thread_.joinable())
            thread_.join();
    }

private:
    void Work()
    {
        for (;;) {
            std::unique_lock<std::mutex> guard(lock_);
            wake_.wait(guard, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            guard.unlock();
            job();
        }
    }
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

// The runs whose child ended, to be forgotten by the watch once nothing of them is left: one look
// for all of them at a time, on the looks' thread. Guarded by the watch's lock.
std::vector<LiveRun> runsToForget;
bool forgetPosted = false;

void ForgetEndedRuns()
{
    std::vector<LiveRun> asked;
    {
        const std::lock_guard<std::mutex> guard(watchLock);
        asked.swap(runsToForget);
        forgetPosted = false;
    }
    // Which of them still run.
    std::vector<char> running(asked.size(), 0);
    const long self = long(::getpid());
    LookAtEveryProcess(
        [&](long pid) {
            RunMarks marks;
            if (pid == self || !ReadRunMarks(pid, marks))
                return;
            for (size_t i = 0; i < asked.size(); ++i)
                if (!running[i] && marks.Holds(asked[i].Run) && IsOfRun(pid, asked[i].Run))
                    running[i] = 1;
        },
        [&running] { return std::find(running.cbegin(), running.cend(), 0) == running.cend(); });
    const std::lock_guard<std::mutex> guard(watchLock);
    for (size_t i = 0; i < asked.size(); ++i) {
        const auto known = FindRun(liveRuns, asked[i].Run);
        // A run told to the watch again since is not forgotten on the strength of this look.
        if (running[i] || known == liveRuns.end() || known->Told != asked[i].Told)
            continue;
        liveRuns.erase(known);
        if (watchSocket >= 0)
            SendToWatch('-', asked[i].Run);
    }
}

const char *const RunTokenProperty = "zvRunToken";

} // namespace

QByteArray NewRunToken()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
}

bool IsRunToken(const QByteArray &text) { return IsTokenText(text.constData(), text.size()); }

bool StartRunWatch()
{
    bool made = false;
    {
        const std::lock_guard<std::mutex> guard(watchLock);
        made = EnsureWatch();
    }
    if (made)
        NoticeWatchEnd();
    return made;
}

void IgnoreBrokenPipes()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &action, nullptr);
}

QByteArray RunInGroupOfItsOwn(QProcess &process, bool endWithThisProgram, const QByteArray &given, ChildOutputEnds output)
{
    const QByteArray token = IsRunToken(given) ? given : NewRunToken();
    // The mark goes after those of the runs this program is a process of, which its children are
    // processes of as well.
    QProcessEnvironment environment = process.processEnvironment();
    if (environment.isEmpty())
        environment = QProcessEnvironment::systemEnvironment();
    // What the program pointed elsewhere for its own files is the child's as the program got it.
    RestoreStartEnvironment(environment);
    QByteArrayList marks;
    for (const QByteArray &mark : environment.value(QStringLiteral("ZV_RUN")).toLatin1().split(':'))
        if (IsRunToken(mark))
            marks.append(mark);
    marks = marks.mid(std::max<qsizetype>(0, marks.size() - (MaxMarks - 1)));
    marks.append(token);
    environment.insert(QStringLiteral("ZV_RUN"), QString::fromLatin1(marks.join(':')));
    process.setProcessEnvironment(environment);
    process.setProperty(RunTokenProperty, token);
    if (endWithThisProgram && WatchRun(token))
        QObject::connect(&process, &QProcess::finished, &process, [token] { ForgetRunOnceEnded(token); });
    // Runs in the child between fork and exec. A parent that ended before the request took hold
    // is seen as a new parent id.
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent, endWithThisProgram, output] {
        ::setpgid(0, 0);
        ::signal(SIGPIPE, SIG_DFL);
        if (output.Output >= 0)
            ::dup2(output.Output, STDOUT_FILENO);
        if (output.Error >= 0)
            ::dup2(output.Error, STDERR_FILENO);
        if (!endWithThisProgram)
            return;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
    return token;
}

QByteArray RunTokenOf(const QProcess &process) { return process.property(RunTokenProperty).toByteArray(); }

void ForgetRunOnceEnded(const QByteArray &text)
{
    if (!IsRunToken(text))
        return;
    const Token token = TokenOf(text);
    const std::lock_guard<std::mutex> guard(watchLock);
    const auto known = FindRun(liveRuns, token);
    if (known == liveRuns.end())
        return;
    const auto asked = FindRun(runsToForget, token);
    if (asked == runsToForget.end())
        runsToForget.push_back(*known);
    else
        asked->Told = known->Told;
    if (!std::exchange(forgetPosted, true))
        ProcessLooker::Instance().Post(ForgetEndedRuns);
}

std::optional<quint64> ProcessStartTime(qint64 pid)
{
    StatFields fields;
    if (pid < 1 || !ReadStatFields(long(pid), fields))
        return std::nullopt;
    return quint64(fields.Start);
}

QList<ProcessIdentity> RunningProcessesOfRun(const QByteArray &text)
{
    QList<ProcessIdentity> running;
    if (!IsRunToken(text))
        return running;
    const Token token = TokenOf(text);
    const long self = long(::getpid());
    LookAtEveryProcess(
        [&](long pid) {
            // The mark first: most processes carry none, or belong to other users and cannot be
            // read. Its identity is the one read between two looks at the mark.
            StatFields fields;
            if (pid != self && CarriesMark(pid, token) && ReadStatFields(pid, fields) && !HasEnded(fields.State)
                && IsOfRun(pid, token))
                running.append({pid, fields.Start});
        },
        [&running] { return !running.isEmpty(); });
    return running;
}

bool RunStillRuns(const QByteArray &token) { return !RunningProcessesOfRun(token).isEmpty(); }

void SetProcessLookHookForTests(void (*hook)(qint64 pid)) { processLookHook.store(hook); }

int SignalRun(const QByteArray &text, int signal)
{
    if (!IsRunToken(text))
        return 0;
    const Token token = TokenOf(text);
    const long self = long(::getpid());
    int sent = 0;
    ForEachProcessId([&](long pid) {
        if (pid != self && IsOfRun(pid, token))
            sent += SignalIfItBelongs(pid, signal, [&token](long id) { return IsOfRun(id, token); }) ? 1 : 0;
        return true;
    });
    return sent;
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
    if (group < 2 || (::kill(-pid_t(group), 0) != 0 && errno == ESRCH))
        return running;
    ForEachProcessId([group, &running](long pid) {
        StatFields fields;
        if (ReadStatFields(pid, fields) && fields.Group == group && !HasEnded(fields.State))
            running.append({pid, fields.Start});
        return true;
    });
    return running;
}

struct RunEndWatch::State {
    // Where the answer of a look goes: a call on the thread of the object that asked, for as long
    // as that object exists (it closes the place before it goes).
    class AnswerPlace {
    public:
        explicit AnswerPlace(QObject *receiver) : receiver_(receiver) {}
        template <typename Answer>
        void Deliver(Answer &&answer)
        {
            const std::lock_guard<std::mutex> guard(lock_);
            if (receiver_)
                QMetaObject::invokeMethod(receiver_, std::forward<Answer>(answer), Qt::QueuedConnection);
        }
        void Close()
        {
            const std::lock_guard<std::mutex> guard(lock_);
            receiver_ = nullptr;
        }

    private:
        std::mutex lock_;
        QObject *receiver_;
    };
    // What a look found: each process with a handle on it, opened after it was found and before it
    // was seen to run still (-1 where the system has none). The handles no one took are closed
    // with it.
    struct Found {
        struct Process {
            ProcessIdentity Identity;
            int Handle = -1;
        };
        std::vector<Process> Processes;
        ~Found()
        {
            for (const Process &process : Processes)
                if (process.Handle >= 0)
                    ::close(process.Handle);
        }
    };
    struct Handle {
        ProcessIdentity Process;
        int Fd = -1;
        std::unique_ptr<QSocketNotifier> Notifier;
        bool Ended = false;
    };
    std::function<QList<ProcessIdentity>()> Find;
    // Whether a process found still is one to wait for (none: while it runs).
    std::function<bool(qint64)> Belongs;
    std::function<void(const QList<ProcessIdentity> &)> Seen;
    std::function<void()> OnEnded;
    std::vector<std::unique_ptr<Handle>> Handles;
    QTimer Check;
    std::shared_ptr<AnswerPlace> Answers = std::make_shared<AnswerPlace>(&Check);
    bool Ended = false;
    bool Looking = false;
    bool LookAsked = false;
    bool Checking = false;

    ~State()
    {
        Answers->Close();
        Close();
    }
    // Whether the process with the identity runs and still is the one that was found.
    static bool StillRuns(const ProcessIdentity &process)
    {
        StatFields fields;
        return ReadStatFields(long(process.Id), fields) && fields.Start == process.StartTime && !HasEnded(fields.State);
    }
    // Finds the processes and opens their handles. What ended between the look and the opening of
    // its handle is passed by, and the processes are looked for again until a look finds none: a
    // process that ended may have started another.
    static void FindWithHandles(const std::function<QList<ProcessIdentity>()> &find, Found &found)
    {
        while (found.Processes.empty()) {
            const QList<ProcessIdentity> running = find();
            if (running.isEmpty())
                return;
            for (const ProcessIdentity &process : running) {
                const int handle = OpenProcessHandle(long(process.Id));
                if (StillRuns(process))
                    found.Processes.push_back({process, handle});
                else if (handle >= 0)
                    ::close(handle);
            }
        }
    }
    void Close()
    {
        for (const auto &handle : Handles) {
            handle->Notifier.reset();
            if (handle->Fd >= 0)
                ::close(handle->Fd);
        }
        Handles.clear();
    }
    // Once every known process ended: the processes are looked for again.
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
    // The look runs on the process looker's thread; its answer comes back to this one.
    void Look()
    {
        if (Ended || Looking)
            return;
        Looking = true;
        Close();
        ProcessLooker::Instance().Post([find = Find, answers = Answers, state = this] {
            const auto found = std::make_shared<Found>();
            FindWithHandles(find, *found);
            answers->Deliver([state, found] { state->Take(*found); });
        });
    }
    void Take(Found &found)
    {
        Looking = false;
        if (found.Processes.empty()) {
            Ended = true;
            Check.stop();
            if (OnEnded)
                OnEnded();
            return;
        }
        QList<ProcessIdentity> running;
        for (Found::Process &process : found.Processes) {
            auto handle = std::make_unique<Handle>();
            handle->Process = process.Identity;
            handle->Fd = std::exchange(process.Handle, -1);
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
            running.append(process.Identity);
        }
        if (Seen)
            Seen(running);
    }
    // Once a second, on the looks' thread: a process without a handle that ended counts as ended,
    // and so does one that is no longer to be waited for (one found while it was about to run a
    // session service's executable).
    void CheckHandles()
    {
        if (Ended || Looking || Checking)
            return;
        QList<ProcessIdentity> open;
        for (const auto &handle : Handles)
            if (!handle->Ended && (handle->Fd < 0 || Belongs))
                open.append(handle->Process);
        if (open.isEmpty())
            return;
        Checking = true;
        ProcessLooker::Instance().Post([open, belongs = Belongs, answers = Answers, state = this] {
            QList<ProcessIdentity> gone;
            for (const ProcessIdentity &process : open)
                if (!StillRuns(process) || (belongs && !belongs(process.Id)))
                    gone.append(process);
            answers->Deliver([state, gone] { state->TakeGone(gone); });
        });
    }
    void TakeGone(const QList<ProcessIdentity> &gone)
    {
        Checking = false;
        for (const auto &handle : Handles)
            if (!handle->Ended && gone.contains(handle->Process)) {
                handle->Ended = true;
                if (handle->Notifier)
                    handle->Notifier->setEnabled(false);
            }
        if (!Handles.empty())
            HandleEnded();
    }
};

RunEndWatch::RunEndWatch(const QByteArray &token, std::function<void(const QList<ProcessIdentity> &running)> seen,
                         std::function<void()> ended)
    : RunEndWatch([token] { return RunningProcessesOfRun(token); }, std::move(seen), std::move(ended))
{
    if (IsRunToken(token))
        state_->Belongs = [run = TokenOf(token)](qint64 pid) { return IsOfRun(long(pid), run); };
}

RunEndWatch::RunEndWatch(std::function<QList<ProcessIdentity>()> find,
                         std::function<void(const QList<ProcessIdentity> &running)> seen, std::function<void()> ended)
    : state_(std::make_unique<State>())
{
    state_->Find = std::move(find);
    state_->Seen = std::move(seen);
    state_->OnEnded = std::move(ended);
    State *state = state_.get();
    QObject::connect(&state->Check, &QTimer::timeout, &state->Check, [state] { state->CheckHandles(); });
    state->Check.start(1000);
    state->Look();
}

RunEndWatch::~RunEndWatch() = default;

bool RunEndWatch::Ended() const { return state_->Ended; }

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
    RegularFile file(path);
    if (!OpenRegularFile(file, QIODevice::ReadOnly))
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
    // A run watch is a start of the program's executable too, but no copy of the program.
    QFile name(QStringLiteral("/proc/%1/comm").arg(pid));
    if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "zv-runwatch")
        return false;
    QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (command.open(QIODevice::ReadOnly) && command.readAll().startsWith(QByteArray("zv-runwatch\0", 12)))
        return false;
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
    return !exe.isEmpty() && exe == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
}
