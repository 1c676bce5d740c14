#include "platform/PassOnOutput.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype PassOnBacklog = 1 << 20;
constexpr qsizetype WriterChunk = 1 << 16;

// Writes to fd what it takes at this moment, never waiting for room: the number of bytes written,
// or -1 when the output refuses them (closed, its reader gone). The descriptors are shared with
// whoever started the program, so they stay blocking: a pipe or a terminal is asked for room with
// a zero timeout first, and once it has some it takes PIPE_BUF bytes without blocking.
qsizetype WriteWhatFits(int fd, const char *data, qsizetype size)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return -1;
    const bool file = S_ISREG(info.st_mode) || S_ISBLK(info.st_mode);
    const bool socket = S_ISSOCK(info.st_mode);
    const auto refused = [](qsizetype done) { return done > 0 ? done : qsizetype(-1); };
    qsizetype done = 0;
    while (done < size) {
        ssize_t wrote = 0;
        if (socket) {
            wrote = ::send(fd, data + done, size_t(size - done), MSG_DONTWAIT | MSG_NOSIGNAL);
        } else {
            if (!file) {
                pollfd room{fd, POLLOUT, 0};
                const int ready = ::poll(&room, 1, 0);
                if (ready < 0 && errno == EINTR)
                    continue;
                if (ready < 0 || (room.revents & (POLLERR | POLLNVAL)) != 0)
                    return refused(done);
                if ((room.revents & POLLOUT) == 0)
                    return (room.revents & POLLHUP) != 0 ? refused(done) : done;
            }
            wrote = ::write(fd, data + done, size_t(file ? size - done : std::min<qsizetype>(size - done, PIPE_BUF)));
        }
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return done;
        if (wrote <= 0)
            return refused(done);
        done += wrote;
    }
    return done;
}

// The writer's state, made once and never destroyed: the writer may be waiting on an output
// nobody reads when the program ends.
struct PassOnWriter {
    std::mutex Lock;
    QByteArray Queued[2];   // standard output, error output; only the writer takes from the front
    int Wake = -1;          // told when an output's queue stops being empty
    std::condition_variable Wrote;   // told after each write, for the program's end

    // Waits until an output with something queued has room (or new bytes come for the other),
    // then writes what it takes.
    [[noreturn]] void Run()
    {
        for (;;) {
            pollfd polls[3] = {{Wake, POLLIN, 0}, {-1, POLLOUT, 0}, {-1, POLLOUT, 0}};
            {
                const std::lock_guard<std::mutex> guard(Lock);
                for (int which = 0; which < 2; ++which)
                    polls[which + 1].fd = Queued[which].isEmpty() ? -1 : which + 1;
            }
            if (::poll(polls, 3, -1) < 0)
                continue;
            if ((polls[0].revents & POLLIN) != 0) {
                std::uint64_t told = 0;
                [[maybe_unused]] const ssize_t got = ::read(Wake, &told, sizeof told);
            }
            for (int which = 0; which < 2; ++which) {
                if (polls[which + 1].fd < 0 || polls[which + 1].revents == 0)
                    continue;
                QByteArray chunk;
                {
                    const std::lock_guard<std::mutex> guard(Lock);
                    chunk = Queued[which].first(std::min(Queued[which].size(), WriterChunk));
                }
                const qsizetype wrote = WriteWhatFits(which + 1, chunk.constData(), chunk.size());
                const std::lock_guard<std::mutex> guard(Lock);
                if (wrote < 0)
                    Queued[which].clear();   // a closed or broken output: what waits for it is dropped
                else
                    Queued[which].remove(0, wrote);
                Wrote.notify_all();
            }
        }
    }

    // The caller holds the lock. False when the bytes do not fit the backlog.
    bool Queue(int fd, QByteArrayView bytes)
    {
        QByteArray &queued = Queued[fd - 1];
        if (queued.size() + bytes.size() > PassOnBacklog)
            return false;
        const bool wasEmpty = queued.isEmpty();
        queued.append(bytes);
        if (wasEmpty && Wake >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t wrote = ::write(Wake, &one, sizeof one);
        }
        return true;
    }
};

PassOnWriter &Writer()
{
    static PassOnWriter *writer = [] {
        auto *made = new PassOnWriter;
        made->Wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (made->Wake >= 0)
            std::thread([made] { made->Run(); }).detach();
        return made;
    }();
    return *writer;
}

void OwnMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit() + '\n';
    PassOnWriter &writer = Writer();
    if (type == QtFatalMsg) {
        // The program ends right after: there is no later for a queue.
        WriteWhatFits(2, line.constData(), line.size());
        return;
    }
    // Written at once when nothing waits before it, otherwise behind what waits; what does not
    // fit is dropped.
    const std::lock_guard<std::mutex> guard(writer.Lock);
    qsizetype wrote = 0;
    if (writer.Queued[1].isEmpty())
        wrote = WriteWhatFits(2, line.constData(), line.size());
    if (wrote >= 0 && wrote < line.size())
        writer.Queue(2, QByteArrayView(line).sliced(wrote));
}

} // namespace

void OpenClosedStandardDescriptors()
{
    // In order: each opening takes the lowest free number, the one found closed.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

void PassOnToOwnOutput(int fd, QByteArrayView bytes)
{
    if ((fd != 1 && fd != 2) || bytes.isEmpty())
        return;
    PassOnWriter &writer = Writer();
    const std::lock_guard<std::mutex> guard(writer.Lock);
    writer.Queue(fd, bytes);
}

void InstallOwnMessageHandler()
{
    qInstallMessageHandler(OwnMessageHandler);
}

void WriteOutWhatWaits(int limitMs)
{
    PassOnWriter &writer = Writer();
    std::unique_lock<std::mutex> lock(writer.Lock);
    writer.Wrote.wait_for(lock, std::chrono::milliseconds(limitMs),
                          [&writer] { return writer.Queued[0].isEmpty() && writer.Queued[1].isEmpty(); });
}
