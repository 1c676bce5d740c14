#pragma once

// Shared pieces of the fuzz targets: a scratch folder that lives as long as the process, files
// written into it, and a check that stops the run with the failing input when a rule breaks.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzz {

inline const QString &ScratchFolder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zv-fuzz-XXXXXX"));
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

// Replaces the file's contents (creating its folders); the path is relative to ScratchFolder().
inline QString WriteScratchFile(const QString &relative, const QByteArray &bytes)
{
    const QString path = ScratchFolder() + relative;
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile::remove(path);   // a new file, never a rewrite of one that may still be mapped
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// Splits an input into parts at the line "#--" (so one input can fill several files).
inline std::vector<QByteArray> SplitParts(const uint8_t *data, size_t size, size_t maxParts)
{
    std::vector<QByteArray> parts;
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    qsizetype from = 0;
    while (parts.size() + 1 < maxParts) {
        const qsizetype at = all.indexOf("\n#--\n", from);
        if (at < 0)
            break;
        parts.push_back(all.mid(from, at + 1 - from));
        from = at + 5;
    }
    parts.push_back(all.mid(from));
    parts.resize(maxParts);
    return parts;
}

inline void Check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "rule broken: %s\n", what);
        std::abort();
    }
}

}  // namespace fuzz
