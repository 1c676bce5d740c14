#include "core/ChildOutput.h"

#include "platform/PassOnOutput.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

struct ChildOutput::Pipe {
    int ReadEnd = -1;
    int ChildEnd = -1;
    int OwnFd = 1;   // this program's output it is passed on to
    QPointer<QSocketNotifier> Notifier;
};

namespace {

// The outputs still read after their runner let go of them, until their pipes are done.
std::mutex &ReadOutputsLock()
{
    static std::mutex lock;
    return lock;
}
std::vector<std::shared_ptr<ChildOutput>> &ReadOutputs()
{
    static auto *outputs = new std::vector<std::shared_ptr<ChildOutput>>;
    return *outputs;
}

std::unique_ptr<ChildOutput::Pipe> MakeOutputPipe(int ownFd)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return nullptr;
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    auto pipe = std::make_unique<ChildOutput::Pipe>();
    pipe->ReadEnd = ends[0];
    pipe->ChildEnd = ends[1];
    pipe->OwnFd = ownFd;
    return pipe;
}

} // namespace

std::shared_ptr<ChildOutput> ChildOutput::Open(Channels channels)
{
    std::shared_ptr<ChildOutput> output(new ChildOutput);
    output->self_ = output;
    output->errorToOutput_ = channels.ErrorToOutput;
    if (channels.Output || channels.ErrorToOutput) {
        output->output_ = MakeOutputPipe(1);
        if (!output->output_)
            return nullptr;
    }
    if (channels.Error && !channels.ErrorToOutput) {
        output->error_ = MakeOutputPipe(2);
        if (!output->error_)
            return nullptr;
    }
    return output;
}

ChildOutput::~ChildOutput()
{
    for (Pipe *pipe : {output_.get(), error_.get()}) {
        if (!pipe)
            continue;
        delete pipe->Notifier.data();
        if (pipe->ReadEnd >= 0)
            ::close(pipe->ReadEnd);
        if (pipe->ChildEnd >= 0)
            ::close(pipe->ChildEnd);
    }
}

ChildOutputEnds ChildOutput::ChildEnds() const
{
    ChildOutputEnds ends;
    if (output_)
        ends.Output = output_->ChildEnd;
    if (error_)
        ends.Error = error_->ChildEnd;
    else if (errorToOutput_ && output_)
        ends.Error = output_->ChildEnd;
    return ends;
}

void ChildOutput::ChildStarted()
{
    bool reading = false;
    for (Pipe *pipe : {output_.get(), error_.get()}) {
        if (!pipe || pipe->ChildEnd < 0)
            continue;
        ::close(pipe->ChildEnd);
        pipe->ChildEnd = -1;
        pipe->Notifier = new QSocketNotifier(pipe->ReadEnd, QSocketNotifier::Read);
        QObject::connect(pipe->Notifier, &QSocketNotifier::activated, pipe->Notifier, [this, pipe] { Read(*pipe, ReadPassBytes); });
        reading = true;
    }
    if (!reading)
        return;
    // It stays while its pipes are read, whoever still holds it.
    const std::lock_guard<std::mutex> guard(ReadOutputsLock());
    ReadOutputs().push_back(self_.lock());
}

void ChildOutput::ReadNow()
{
    for (Pipe *pipe : {output_.get(), error_.get()}) {
        if (!pipe || pipe->ReadEnd < 0 || pipe->ChildEnd >= 0)
            continue;
        // What it holds now, and no more: a process of the run may go on writing as fast as it
        // is read.
        int held = 0;
        if (::ioctl(pipe->ReadEnd, FIONREAD, &held) != 0)
            held = int(ReadPassBytes);
        Read(*pipe, std::max(held, 1));
    }
}

void ChildOutput::Read(Pipe &pipe, qsizetype most)
{
    char buffer[65536];
    for (qsizetype taken = 0; taken < most;) {
        const ssize_t got = ::read(pipe.ReadEnd, buffer, size_t(std::min<qsizetype>(qsizetype(sizeof buffer), most - taken)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return;
        if (got <= 0) {
            Finish(pipe);
            return;
        }
        taken += got;
        const QByteArrayView chunk(buffer, got);
        PassOnToOwnOutput(pipe.OwnFd, chunk);
        if (&pipe != error_.get())
            continue;
        errorEnd_.append(chunk);
        if (errorEnd_.size() > 2 * ErrorKept) {
            errorEnd_.remove(0, errorEnd_.size() - ErrorKept);
            errorCut_ = true;
        }
    }
}

// Every process that held the pipe's other end has ended or closed it.
void ChildOutput::Finish(Pipe &pipe)
{
    if (pipe.Notifier) {
        pipe.Notifier->setEnabled(false);
        pipe.Notifier->deleteLater();
    }
    ::close(pipe.ReadEnd);
    pipe.ReadEnd = -1;
    for (const Pipe *other : {output_.get(), error_.get()})
        if (other && other->ReadEnd >= 0)
            return;
    // Let go once the notifier that told the end has returned.
    QTimer::singleShot(0, [self = self_] {
        const std::shared_ptr<ChildOutput> done = self.lock();
        const std::lock_guard<std::mutex> guard(ReadOutputsLock());
        std::erase(ReadOutputs(), done);
    });
}

QByteArray ChildOutput::ErrorEnd() const
{
    QByteArray end = errorEnd_.right(ErrorKept);
    // A line cut at the front says nothing whole: the kept end begins with the next line.
    if (errorCut_ || end.size() < errorEnd_.size()) {
        const qsizetype lineEnd = end.indexOf('\n');
        if (lineEnd >= 0 && lineEnd + 1 < end.size())
            end.remove(0, lineEnd + 1);
    }
    return end;
}

