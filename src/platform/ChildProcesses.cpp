#include "platform/ChildProcesses.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/prctl.h>
#include <unistd.h>

void EndWithThisProgram(QProcess &process)
{
    // Runs in the child between fork and exec. A parent that ended before the request took hold
    // is seen as a new parent id.
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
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
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
    return !exe.isEmpty() && exe == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
}
