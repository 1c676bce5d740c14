#pragma once

// What the measuring programs share: machine names, medians, memory and processor time, a ZIP
// archive written from generated members, and a launcher script.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <zip.h>

namespace bench {

// The machine names of `mame -listfull`, or 40,000 made-up names when MAME is missing.
inline QStringList MachineNames()
{
    QProcess mame;
    mame.start(QStringLiteral("/usr/games/mame"), {QStringLiteral("-listfull")});
    QStringList names;
    if (mame.waitForFinished(120000)) {
        const QList<QByteArray> lines = mame.readAllStandardOutput().split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray name = lines[i].split(' ').value(0).trimmed();
            if (!name.isEmpty())
                names << QString::fromLatin1(name);
        }
    }
    if (names.size() < 1000)
        for (int i = 0; i < 40000; ++i)
            names << QStringLiteral("game%1").arg(i, 5, 10, QLatin1Char('0'));
    return names;
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Resident memory of this process in KiB (-1 when unknown).
inline long RssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Processor time (user and system) this process has used, in milliseconds.
inline double CpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Writes an executable script `text` to path.
inline void WriteLauncherScript(const QString &path, const QByteArray &text)
{
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    script.write(text);
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

// Writes a ZIP archive with one member per name (name + suffix) holding member(i); stored
// uncompressed when store is set.
inline void WriteZip(const QString &path, const QStringList &names, const QString &suffix,
                     const std::function<QByteArray(qsizetype)> &member, bool store)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return;
    std::vector<QByteArray> keep;   // libzip reads the buffers when the archive is closed
    keep.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        keep.push_back(member(i));
        zip_source_t *source = zip_source_buffer(archive, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        const zip_int64_t index = zip_file_add(archive, (names[i] + suffix).toUtf8().constData(), source, 0);
        if (store && index >= 0)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    zip_close(archive);
}

}   // namespace bench
