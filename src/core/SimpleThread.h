#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRunnable>

#include <functional>
#include <type_traits>

// A self-freeing worker: runs one function with one integer argument on a pool thread and is
// deleted when it returns. Results go back to the user-interface thread as queued calls on a
// receiver (see RunInWorker); the worker itself never touches widgets.
class TSimpleThread : public QRunnable {
public:
    using Method = std::function<void(int)>;
    TSimpleThread(bool createSuspended, int argument, Method method);
    void Start();   // for one created suspended; does nothing the second time
    void run() override;

private:
    int argument_;
    Method method_;
    bool started_ = false;
};

// Creates a worker that starts at once. The returned pointer is only valid while it runs: do not
// keep it.
TSimpleThread *StartSimpleThread(int argument, TSimpleThread::Method method);

// Waits until every worker has ended (at shutdown); false when msecs passed first (-1: no limit).
bool WaitForSimpleThreads(int msecs = -1);

// Runs work(argument) on a worker and hands its result to done(result) on the user-interface
// thread through a queued call; when receiver is gone by then, the result is dropped. Callers
// that start several requests carry a request id or generation in the result and drop stale ones.
template <typename Work, typename Done>
void RunInWorker(QObject *receiver, int argument, Work work, Done done)
{
    QPointer<QObject> target(receiver);
    StartSimpleThread(argument, [target, work = std::move(work), done = std::move(done)](int arg) mutable {
        auto result = work(arg);
        // Posted to the application object, which outlives every receiver; the receiver is only
        // looked at on its own thread, where it could be deleted.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, done = std::move(done), result = std::move(result)]() mutable {
                if (target)
                    done(std::move(result));
            },
            Qt::QueuedConnection);
    });
}
