#pragma once

// Looks at processes from the outside, for the tests of child processes: whether one runs, its
// parent, group and run, the processes named like the program, all waited for with events
// running (never a fixed sleep).

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QString>

#include <functional>

#include <unistd.h>

namespace ChildProcessChecks {

// A number field of the process's stat line (4 its parent, 5 its group); -1 when it has ended.
inline qint64 StatField(qint64 pid, int field)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return field - 3 < fields.size() ? fields[field - 3].toLongLong() : -1;
}

// True while the process runs: it exists and is not a zombie waiting to be reaped.
inline bool Alive(qint64 pid)
{
    if (pid <= 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && close + 2 < text.size() && text[close + 2] != 'Z';
}

// Runs events until the condition holds, at most `ms` milliseconds; whether it holds.
inline bool WaitFor(const std::function<bool()> &condition, int ms = 30000)
{
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ::usleep(5000);
    }
    return true;
}

// The process id a script wrote into the file (once it is there); 0 when there is none.
inline qint64 PidIn(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}
inline qint64 WaitForPidIn(const QString &file)
{
    WaitFor([&file] { return PidIn(file) > 0; });
    return PidIn(file);
}

// The ids of the processes whose command line holds the text, this one left out.
inline QList<qint64> ProcessesWhoseCommandHolds(const QByteArray &text)
{
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || pid == qint64(::getpid()))
            continue;
        QFile command(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
        if (command.open(QIODevice::ReadOnly) && command.readAll().replace('\0', ' ').contains(text))
            found << pid;
    }
    return found;
}

// The processes of the tree under the process (it included) whose command line holds the text: a
// kill by the program's name as a user makes it ("pkill -9 -f Zorvane"), kept to the program under
// test (other copies of the test program run beside this one).
inline QList<qint64> NamedLikeInTreeOf(qint64 root, const QByteArray &text)
{
    QList<qint64> named;
    for (const qint64 pid : ProcessesWhoseCommandHolds(text)) {
        qint64 up = pid;
        for (int depth = 0; depth < 64 && up > 1 && up != root; ++depth)
            up = StatField(up, 4);
        if (up == root)
            named << pid;
    }
    return named;
}

// The children of a process with the given name ("comm").
inline QList<qint64> ChildrenNamed(qint64 parent, const QByteArray &name)
{
    QList<qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || StatField(pid, 4) != parent)
            continue;
        QFile comm(QStringLiteral("/proc/") + entry + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            children << pid;
    }
    return children;
}

// The run watch of a program, once it has taken its name: one id, or none.
inline QList<qint64> WatchOf(qint64 program)
{
    QList<qint64> watches;
    WaitFor([&] { return (watches = ChildrenNamed(program, "zv-runwatch")).size() == 1; });
    return watches;
}

// The token of the run a process belongs to (the last of the marks in its environment); empty
// when it carries none.
inline QByteArray RunOfProcess(qint64 pid)
{
    QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environment.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &entry : environment.readAll().split('\0'))
        if (entry.startsWith("ZV_RUN="))
            return entry.mid(7).split(':').last();
    return {};
}

// A stand-in for a session service that a run may start: a copy of the program ("/bin/sleep",
// "/bin/sh") under the service's executable name, in the folder.
inline QString SessionServiceStandIn(const QString &folder, const QString &service, const QString &program)
{
    const QString path = folder + QLatin1Char('/') + service;
    QFile::remove(path);
    QFile::copy(program, path);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

// The read calls the calling thread has made so far (its "syscr"): what a thread reads of other
// processes' files shows there, whatever the machine's speed.
inline qint64 ReadCallsOfThisThread()
{
    QFile io(QStringLiteral("/proc/thread-self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("syscr:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace ChildProcessChecks
