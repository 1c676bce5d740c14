#include "core/EmulatorProbe.h"

#include "core/DosDateTime.h"
#include "core/FileLookup.h"
#include "core/ProcessRunner.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryFile>

namespace {

// Probes answer "unknown" instead of showing a failure box of their own.
ProcessRunner SilentRunner()
{
    ProcessRunner runner;
    runner.ReportFailure = [](const QString &, const QString &, const QString &) {};
    runner.BusyNotice = true;
    return runner;
}

} // namespace

std::optional<QByteArray> CaptureEmulatorOutput(const QString &program, const QStringList &args,
                                                const QString &workingFolder)
{
    // Standard output alone, as the probes read it (a warning on standard error must not
    // become the first line).
    QTemporaryFile output(QDir::tempPath() + QStringLiteral("/zv_probe_XXXXXX.tmp"));
    if (!output.open())
        return std::nullopt;
    output.close();
    ProcessRunner runner = SilentRunner();
    ProcessCommand command{program, args, workingFolder, output.fileName(), false};
    if (runner.RunProcess(command, true) == ProcessStartFailed)
        return std::nullopt;
    QFile file(output.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool RunEmulatorAndWait(const QString &program, const QStringList &args, const QString &workingFolder)
{
    ProcessRunner runner = SilentRunner();
    const int result = runner.RunProcess(ProcessCommand{program, args, workingFolder, QString(), false}, true);
    return result != ProcessStartFailed && result != ProcessCrashed;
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
