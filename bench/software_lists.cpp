// Creates the software-list games lists of every hash file of a MAME hash folder (Debian's
// /usr/share/games/mame/hash by default), then loads them all with the arcade games list and
// prints the creation time, the load time and the process's resident memory after loading.
//
//   bench_software_lists [hash-folder] [runs]
//
// ZV_BENCH_DIR=<folder> is a program folder whose arcade/games/ holds a MAME list (made by
// bench_listxml from MAME's own output); the load then reads that arcade list too. Without it
// only the software lists are loaded.

#include "core/Globals.h"
#include "catalogue/GamesListLoader.h"
#include "catalogue/SoftwareLists.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

// One line of /proc/self/status in KiB: "VmRSS" (all resident memory), "RssAnon" (the process's
// own memory) or "RssFile" (pages of mapped files).
long ResidentKiB(const char *field = "VmRSS")
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLong();
    return -1;
}

double CpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString hash = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/usr/share/games/mame/hash");
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    QStringList names;
    for (const QString &file : QDir(hash).entryList({QStringLiteral("*.xml")}, QDir::Files))
        names += file.chopped(4);
    if (names.isEmpty()) {
        std::fprintf(stderr, "no hash files in %s\n", qPrintable(hash));
        return 1;
    }
    QTemporaryDir temp;
    const QString kept = qEnvironmentVariable("ZV_BENCH_DIR");
    ProgramFolder = (kept.isEmpty() ? temp.path() : kept) + QLatin1Char('/');

    std::vector<double> create;
    std::vector<double> createCpu;
    int created = 0;
    for (int i = 0; i < runs; ++i) {
        SoftwareListRun run;
        run.System = 1;
        run.HashFolder = hash;
        QElapsedTimer timer;
        timer.start();
        const double cpu = CpuMs();
        RunSoftwareListCreation(run, 2, names);
        create.push_back(double(timer.nsecsElapsed()) / 1e6);
        createCpu.push_back(CpuMs() - cpu);
        created = int(run.Created.size());
        for (const QString &p : run.Problems)
            std::fprintf(stderr, "%s\n", qPrintable(p));
    }
    std::printf("created %d of %lld lists: median %.0f ms (processor time %.0f ms) over %d runs\n", created,
                qlonglong(names.size()), Median(create), Median(createCpu), runs);

    std::vector<double> load;
    std::vector<double> loadCpu;
    int games = 0;
    for (int i = 0; i < runs; ++i) {
        GamesListData list;
        QElapsedTimer timer;
        timer.start();
        const double cpu = CpuMs();
        const GamesListLoadReport report = LoadGamesList(list, {});
        load.push_back(double(timer.nsecsElapsed()) / 1e6);
        loadCpu.push_back(CpuMs() - cpu);
        games = report.ListedGames;
        // As the program has it: the lists made, then loaded once.
        if (i == 0)
            std::printf("first load after creating: resident memory with the list %ld MiB (own %ld MiB, mapped files "
                        "%ld MiB)\n",
                        ResidentKiB() / 1024, ResidentKiB("RssAnon") / 1024, ResidentKiB("RssFile") / 1024);
        if (i + 1 == runs)
            std::printf("loaded %d games: median %.0f ms (processor time %.0f ms); resident memory with the list %ld MiB "
                        "(own %ld MiB, mapped files %ld MiB)\n",
                        games, Median(load), Median(loadCpu), ResidentKiB() / 1024, ResidentKiB("RssAnon") / 1024,
                        ResidentKiB("RssFile") / 1024);
    }
    if (kept.isEmpty())
        ProgramFolder.clear();
    return 0;
}
