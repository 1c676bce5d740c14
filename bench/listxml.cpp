// Reads a full MAME -listxml output into every games-list file and data file, and reports the
// time taken and the peak resident memory. Make the output with bench/make_full_listxml.sh.
//
//   bench_listxml [listxml-file] [version-number] [folder to keep the files in]
//   (default: $TMPDIR/zv_bench/mame_listxml.xml, version 251)

#include "BenchSupport.h"
#include "core/Globals.h"
#include "catalogue/MameListXmlReader.h"
#include "catalogue/MameSlotsAndMedia.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

// Processor time (user and system) of the calling thread, in milliseconds.
static double ThreadCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString tmp = qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp"));
    const QString input = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp + QStringLiteral("/zv_bench/mame_listxml.xml");
    const int version = argc > 2 ? atoi(argv[2]) : 251;
    if (!QFileInfo::exists(input)) {
        std::fprintf(stderr, "%s not found; run bench/make_full_listxml.sh first\n", qPrintable(input));
        return 1;
    }
    QTemporaryDir dir;
    ProgramFolder = dir.path() + QLatin1Char('/');
    const QString out = argc > 3 ? QString::fromLocal8Bit(argv[3]) + QLatin1Char('/') : dir.path() + QStringLiteral("/arcade/games/");
    QDir().mkpath(out);

    MameListReaderSettings settings;
    settings.ArcadeSystem = 1;
    settings.Version = version;
    settings.Title = QStringLiteral("MAME");
    settings.EmulatorVersion = QStringLiteral("MAME v0.%1").arg(version);
    settings.OutputFolder = settings.ListFolder = out;
    settings.SlotsAndMediaFromListXml = version >= SlotsAndMediaFromListXmlVersion;

    QElapsedTimer total;
    total.start();
    // Each step's start, as the status window would show it, with the memory in use then.
    ListCreationProgress progress;
    progress.Message = [&total](const QString &message) {
        std::printf("%6lld ms (this thread's processor time %6.0f ms)  %5ld MB  %s\n", qlonglong(total.elapsed()),
                    ThreadCpuMs(), bench::RssKiB() / 1024, qPrintable(message));
    };
    const MameListReaderResult result = ParseListXml(input, settings, progress);
    const qint64 totalMs = total.elapsed();
    std::printf("%6lld ms (this thread's processor time %6.0f ms)  done\n", qlonglong(totalMs), ThreadCpuMs());

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("input: %s (%lld bytes)\n", qPrintable(input), qlonglong(QFileInfo(input).size()));
    std::printf("machines written: %d, ok: %s, software lists: %lld\n", result.MachineCount,
                result.Ok ? "yes" : "no", qlonglong(result.SoftwareListNames.size()));
    std::printf("read, parse and write all files: %lld ms\n", qlonglong(totalMs));
    std::printf("peak RSS: %ld MB\n", usage.ru_maxrss / 1024);
    const QFileInfoList files = QDir(out).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &f : files)
        std::printf("  %-28s %12lld bytes\n", qPrintable(f.fileName()), qlonglong(f.size()));
    return result.Ok ? 0 : 1;
}
