#include "app/EmulatorProbe.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

std::optional<QByteArray> CaptureEmulatorOutput(const QString &program, const QStringList &args,
                                                const QString &workingFolder, int timeoutMs)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    if (!workingFolder.isEmpty() && QFileInfo(workingFolder).isDir())
        process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start();
    if (!process.waitForStarted(10000))
        return std::nullopt;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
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
    return process.exitStatus() == QProcess::NormalExit;
}

qint32 FileDosDateTime(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return -1;
    const QDateTime t = info.lastModified().toLocalTime();
    const QDate d = t.date();
    const QTime tm = t.time();
    if (d.year() < 1980 || d.year() > 2107)
        return -1;
    const quint32 date = quint32(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
    const quint32 time = quint32((tm.hour() << 11) | (tm.minute() << 5) | (tm.second() / 2));
    return qint32((date << 16) | time);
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
    if (QFileInfo(path).isFile())
        return path;
    const QString folder = FolderOf(path);
    const QString name = path.mid(folder.size());
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + entry;
    return {};
}

bool IsBatchFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("sh") || suffix == QLatin1String("bat") || suffix == QLatin1String("cmd");
}
