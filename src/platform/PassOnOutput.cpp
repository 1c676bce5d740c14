#include "platform/PassOnOutput.h"

#include <QByteArray>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace {

constexpr qsizetype PassOnBacklog = 1 << 20;

// The writer's state, made once and never destroyed: the writer may be waiting on an output
// nobody reads when the program ends.
struct PassOnWriter {
    std::mutex Lock;
    std::condition_variable Wake;
    QByteArray Queued[2];   // standard output, error output
    bool Started = false;

    void Run()
    {
        for (;;) {
            QByteArray chunk;
            int fd = 1;
            {
                std::unique_lock<std::mutex> guard(Lock);
                Wake.wait(guard, [this] { return !Queued[0].isEmpty() || !Queued[1].isEmpty(); });
                const int which = Queued[1].isEmpty() ? 0 : 1;
                fd = which + 1;
                chunk.swap(Queued[which]);
            }
            for (qsizetype done = 0; done < chunk.size();) {
                const ssize_t wrote = ::write(fd, chunk.constData() + done, size_t(chunk.size() - done));
                if (wrote < 0 && errno == EINTR)
                    continue;
                if (wrote <= 0)
                    break;   // a closed or broken output: the rest is dropped
                done += wrote;
            }
        }
    }
};

PassOnWriter &Writer()
{
    static PassOnWriter *writer = new PassOnWriter;
    return *writer;
}

} // namespace

void PassOnToOwnOutput(int fd, QByteArrayView bytes)
{
    if ((fd != 1 && fd != 2) || bytes.isEmpty())
        return;
    PassOnWriter &writer = Writer();
    {
        const std::lock_guard<std::mutex> guard(writer.Lock);
        QByteArray &queued = writer.Queued[fd - 1];
        if (queued.size() + bytes.size() > PassOnBacklog)
            return;
        queued.append(bytes);
        if (!writer.Started) {
            writer.Started = true;
            std::thread([&writer] { writer.Run(); }).detach();
        }
    }
    writer.Wake.notify_one();
}
