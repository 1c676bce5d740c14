/*
 * Runs a function once on a pool kept for these workers alone, so the wait at shutdown does not
 * count tasks of Qt's global pool.
 */
#include "core/SimpleThread.h"

#include <QThreadPool>

namespace {
QThreadPool &WorkerPool()
{
    static QThreadPool pool;
    return pool;
}
}

TSimpleThread::TSimpleThread(bool createSuspended, int argument, Method method)
    : argument_(argument), method_(std::move(method))
{
    setAutoDelete(true);
    if (!createSuspended)
        Start();
}

void TSimpleThread::Start()
{
    if (started_)
        return;
    // Set before the hand-over: the pool may run and delete this object at once, so nothing may
    // touch a member after start().
    started_ = true;
    WorkerPool().start(this);
}

void TSimpleThread::run()
{
    if (method_)
        method_(argument_);
}

TSimpleThread *StartSimpleThread(int argument, TSimpleThread::Method method)
{
    return new TSimpleThread(false, argument, std::move(method));
}

bool WaitForSimpleThreads(int msecs)
{
    return WorkerPool().waitForDone(msecs);
}
