/*
 * Runs an emulator as a child process and waits for it under a time limit, either keeping its
 * standard output or discarding it. Both runners block the calling thread, and a program that
 * overruns the limit is killed and reported as a failure. The remaining functions are small path
 * and file helpers that answer with an empty string or a marker value when there is nothing to
 * find.
 */
#include "app/EmulatorProbe.h"

#include "app/DosDateTime.h"
#include "app/FileLookup.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

// Neither the exit code nor a crash is looked at: whatever was printed before the program ended is
// returned. Standard error is kept apart and does not mix into the result.
std::optional<QByteArray> CaptureEmulatorOutput(const QString &program, const QStringList &args,
                                                const QString &workingFolder, int timeoutMs)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    if (!workingFolder.isEmpty() && QFileInfo(workingFolder).isDir())
        process.setWorkingDirectory(workingFolder);
    // With the null device as input, a program that reads from the keyboard gets end of file at
    // once instead of waiting for the time limit.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start();
    if (!process.waitForStarted(10000))
        return std::nullopt;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // kill() does not wait for the process to end, so this gives it up to two seconds before
        // the QProcess is destroyed.
        process.waitForFinished(2000);
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

bool RunEmulatorAndWait(const QString &program, const QStringList &args, const QString &workingFolder,
                        int timeoutMs)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(10000))
        return false;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        return false;
    }
    // True means only that the program did not crash; a non-zero exit code still counts as
    // success.
    return process.exitStatus() == QProcess::NormalExit;
}

qint32 FileDosDateTime(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? DateTimeToFileDate(info.lastModified()) : kNoDosDateTime;
}

QString FolderOf(const QString &path)
{
    // The later of the two separator kinds wins and stays in the result: "/roms/a.zip" gives
    // "/roms/", and a bare "a.zip" gives an empty string.
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QString() : path.left(cut + 1);
}

QString FindFileIgnoringCase(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString found = FindFileCaseInsensitive(path);
    // The match is checked again because a folder of that name must not pass as a file.
    return QFileInfo(found).isFile() ? found : QString();
}

bool IsBatchFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("sh") || suffix == QLatin1String("bat") || suffix == QLatin1String("cmd");
}
