#pragma once

// Named pipes put where the program expects a file, and calls run beside the test: one that waits on
// a pipe fails the test instead of holding it.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <type_traits>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A named pipe at the path (its folder made); nothing writes to it, so a plain open for reading
// would wait for good.
inline bool MakeNamedPipe(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0;
}

// The failure of a call that waits on a pipe is fatal, so that a test that cannot go on without its
// answer stops there: ASSERT_NO_FATAL_FAILURE(x = CallBeside(...)).
inline void FailAsWaitingOnAPipe(const QString &what)
{
    FAIL() << what.toStdString() << " waits on a named pipe";
}

// Runs `call` beside the test and gives what it answers. A call still running after a generous 60 s
// waits on a pipe: the test fails, and the pipes' other ends are opened (for reading and writing,
// which never waits) and closed until it goes on, so that the test still ends.
template <class Call>
auto CallBeside(const QString &what, const QStringList &pipes, Call call) -> decltype(call())
{
    auto done = std::async(std::launch::async, std::move(call));
    if (done.wait_for(std::chrono::seconds(60)) == std::future_status::timeout) {
        FailAsWaitingOnAPipe(what);
        while (done.wait_for(std::chrono::milliseconds(100)) == std::future_status::timeout)
            for (const QString &pipe : pipes)
                ::close(::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    }
    return done.get();
}

// The same for a call that must run on the test's own thread (one that makes widgets): a watch beside
// it opens the pipes' other ends, after the same 60 s, until the call has gone on.
template <class Call>
auto CallOnThisThread(const QString &what, const QStringList &pipes, Call call) -> decltype(call())
{
    std::mutex lock;
    std::condition_variable ended;
    bool done = false, waited = false;
    std::thread watch([&] {
        std::unique_lock<std::mutex> held(lock);
        if (ended.wait_for(held, std::chrono::seconds(60), [&] { return done; }))
            return;
        waited = true;
        while (!ended.wait_for(held, std::chrono::milliseconds(100), [&] { return done; }))
            for (const QString &pipe : pipes)
                ::close(::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    });
    const auto finish = [&] {
        {
            std::lock_guard<std::mutex> held(lock);
            done = true;
        }
        ended.notify_all();
        watch.join();
        if (waited)
            FailAsWaitingOnAPipe(what);
    };
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
        finish();
    } else {
        auto result = call();
        finish();
        return result;
    }
}
