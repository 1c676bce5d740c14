#include "core/EmulatorProbe.h"

#include "core/DosDateTime.h"
#include "core/FileLookup.h"
#include "core/ProcessRunner.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QTemporaryFile>

#include <atomic>

namespace {

// Probes answer "unknown" instead of showing a failure box of their own.
ProcessRunner SilentRunner()
{
    ProcessRunner runner;
    runner.ReportFailure = [](const QString &, const QString &, const QString &) {};
    runner.BusyNotice = true;
    return runner;
}

std::atomic<int> g_askTimeLimit{0};

// The executables that outlasted a question, with the date and size they had then.
struct SilentExecutable {
    QDateTime Modified;
    qint64 Size = -1;
};
QMutex g_silentLock;
QHash<QString, SilentExecutable> g_silent;

// Asks within the limit; the runner's answer, ProcessTimedOut noted against the executable.
int AskEmulator(const ProcessCommand &question)
{
    if (EmulatorGaveNoAnswer(question.Program))
        return ProcessTimedOut;
    ProcessCommand command = question;
    command.TimeLimitMs = EmulatorAskTimeLimit();
    ProcessRunner runner = SilentRunner();
    const int result = runner.RunProcess(command, true);
    if (result == ProcessTimedOut)
        NoteEmulatorGaveNoAnswer(command.Program);
    return result;
}

} // namespace

int EmulatorAskTimeLimit()
{
    const int set = g_askTimeLimit.load();
    return set > 0 ? set : EmulatorAskTimeLimitMs;
}

void SetEmulatorAskTimeLimit(int ms) { g_askTimeLimit.store(qMax(0, ms)); }

bool EmulatorGaveNoAnswer(const QString &program)
{
    const QFileInfo info(program);
    const QMutexLocker lock(&g_silentLock);
    const auto found = g_silent.constFind(info.absoluteFilePath());
    return found != g_silent.cend() && found->Modified == info.lastModified() && found->Size == info.size();
}

void NoteEmulatorGaveNoAnswer(const QString &program)
{
    const QFileInfo info(program);
    const QMutexLocker lock(&g_silentLock);
    g_silent.insert(info.absoluteFilePath(), {info.lastModified(), info.size()});
}

std::optional<QByteArray> CaptureEmulatorOutput(const QString &program, const QStringList &args,
                                                const QString &workingFolder)
{
    // Standard output alone, as the probes read it (a warning on standard error must not
    // become the first line).
    QTemporaryFile output(QDir::tempPath() + QStringLiteral("/zv_probe_XXXXXX.tmp"));
    if (!output.open())
        return std::nullopt;
    output.close();
    const int result = AskEmulator(ProcessCommand{program, args, workingFolder, output.fileName(), false});
    if (result == ProcessStartFailed || result == ProcessTimedOut)
        return std::nullopt;
    QFile file(output.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool RunEmulatorAndWait(const QString &program, const QStringList &args, const QString &workingFolder)
{
    const int result = AskEmulator(ProcessCommand{program, args, workingFolder, QString(), false});
    return result >= 0;
}

qint32 FileDosDateTime(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? DateTimeToFileDate(info.lastModified()) : kNoDosDateTime;
}

QString FolderOf(const QString &path)
{
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QString() : path.left(cut + 1);
}

QString FindFileIgnoringCase(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString found = FindFileCaseInsensitive(path);
    return QFileInfo(found).isFile() ? found : QString();
}

bool IsBatchFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("sh") || suffix == QLatin1String("bat") || suffix == QLatin1String("cmd");
}

QString ExecutableStem(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    if (IsBatchFile(path) || suffix == QLatin1String("exe"))
        return info.completeBaseName();
    return info.fileName();
}

bool IsExecutableNamed(const QString &path, std::initializer_list<const char *> names)
{
    const QString stem = ExecutableStem(path);
    for (const char *name : names)
        if (stem.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
