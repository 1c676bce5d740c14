// The ROM audit on MAME's full machine list against synthetic ROM folders, side by side with
// "mame -verifyroms" on a subset both can run.
//
//   bench_rom_audit <listxml> <work-folder> [pattern] [runs] [subset]
//
// With "subset" as the fifth argument only the subset is timed (no full-list audits); with
// "ours" only this program's audit of the subset runs (for profiling).
//
// The work folder keeps what is slow to make between runs: the games lists made from the
// machine list, a ROM folder with every set present (members cut to 64 bytes: the audit reads
// only the archives' directories) and a ROM folder with the sets matching the pattern (default
// "s*") at their real sizes, for MAME. Both folders are made with tool_make_synthetic_roms
// (beside this program's build folder, or $ZV_SYNTHETIC_ROMS_TOOL).

#include "core/ArcadeEmulatorRegistry.h"
#include "core/DataPaths.h"
#include "core/FileLookup.h"
#include "core/Globals.h"
#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLoader.h"
#include "catalogue/ListCreationTypes.h"
#include "catalogue/MameListXmlReader.h"
#include "gamefiles/RomAuditScan.h"
#include "platform/PlatformServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

// Processor time of this process (all threads, user + system), or of its ended children, in
// milliseconds.
double CpuMs(int who = RUSAGE_SELF)
{
    // The seconds and microseconds of user and system time are summed apart and then brought to
    // milliseconds: 2 s and 250000 µs give 2000 + 250 = 2250.
    rusage usage {};
    getrusage(who, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Takes its own copy, so sorting leaves the caller's runs in order. With an even count it gives
// the upper of the two middle values (of four, the third), and an empty list gives 0, which the
// report relies on when MAME was not run.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Keeps the first three space-separated fields, the 1, 5 and 15 minute averages; empty where the
// file cannot be opened.
QString LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2) : QString();
}

// Waits without a time limit and passes the tool's output straight through to this program's own.
// A tool that cannot be started counts as failed, since the wait then returns false.
bool RunTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(tool, args);
    return p.waitForFinished(-1) && p.exitCode() == 0;
}

}  // namespace

int main(int argc, char **argv)
{
    PinLocalTimeZone();   // as the program does
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_rom_audit <listxml> <work-folder> [pattern] [runs]\n");
        return 2;
    }
    const QString xml = QString::fromLocal8Bit(argv[1]);
    const QString work = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + QLatin1Char('/');
    const QString pattern = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("s*");
    // Text that is not a number reads as 0 and is raised to 1, so at least one run is timed.
    const int runs = argc > 4 ? qMax(1, atoi(argv[4])) : 3;
    const bool oursOnly = argc > 5 && qstrcmp(argv[5], "ours") == 0;
    // "ours" implies "subset": it skips the full-list audits as well as MAME.
    const bool subsetOnly = oursOnly || (argc > 5 && qstrcmp(argv[5], "subset") == 0);
    const QString mame = qEnvironmentVariable("MAME", QStringLiteral("/usr/games/mame"));
    // The default path is relative to the executable, which Qt can tell only once the application
    // object exists.
    const QString tool = qEnvironmentVariable("ZV_SYNTHETIC_ROMS_TOOL",
                                              QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/tool_make_synthetic_roms"));
    ProgramFolder = work + QStringLiteral("program/");

    // Only the presence of the list file is tested, so another machine list given for the same
    // work folder is not read until that file is deleted.
    if (!QFileInfo(GamesListFolder(0, 1) + QStringLiteral("mame.zv")).isFile()) {
        MameListReaderSettings settings;
        settings.ArcadeSystem = 1;
        settings.Version = 251;
        settings.Title = QStringLiteral("MAME");
        settings.EmulatorVersion = QStringLiteral("MAME v0.251");
        settings.OutputFolder = settings.ListFolder = GamesListFolder(0, 1);
        QDir().mkpath(settings.OutputFolder);
        if (!ParseListXml(xml, settings).Ok) {
            std::fprintf(stderr, "could not read %s\n", qPrintable(xml));
            return 1;
        }
    }
    const QString full = work + QStringLiteral("roms_full");
    if (!QFileInfo::exists(full) && !RunTool(tool, {"--listxml", xml, "--out", full, "--all", "--max-size", "64"}))
        return 1;

    GamesListData list;
    LoadGamesList(list, GamesListLoadOptions());
    // The converted expression is anchored at both ends, so "s*" takes names that begin with s and
    // not those that merely contain one.
    const QRegularExpression wildcard(QRegularExpression::wildcardToRegularExpression(pattern));
    QStringList subsetNames;
    std::vector<int> subsetItems;
    int games = 0;
    for (int i = 0; i < int(list.Items.size()); ++i) {
        const TEasyGameInfo &item = list.Items[size_t(i)];
        if (item.ArcadeSystem != 1 || !item.SoftwareList.isEmpty())
            continue;
        ++games;
        // Sets without ROMs are left out of the subset but still counted in games. subsetItems
        // holds positions in list.Items, so the list must keep its order until the last audit.
        if (wildcard.match(item.SetName).hasMatch() && !item.RomList.IsEmpty()) {
            subsetNames << item.SetName;
            subsetItems.push_back(i);
        }
    }
    // "s*" becomes "roms_s_", so each pattern normally gets a folder of its own and an earlier one
    // is reused.
    const QString subset = work + QStringLiteral("roms_") + QString(pattern).replace(QLatin1Char('*'), QLatin1Char('_'));
    if (!QFileInfo::exists(subset) && !RunTool(tool, {"--listxml", xml, "--out", subset, "--with-deps", "--sets", subsetNames.join(',')}))
        return 1;

    ArcadeEmulatorRegistry registry;
    registry.EmulatorFile[1] = mame;
    double lastCpu = 0;
    // Times one scan and returns its wall time in milliseconds; the processor time goes to
    // lastCpu, which the next call overwrites, so callers store it at once. Mode 1 is the quick
    // audit and 0 the full one. The selected positions matter for the subset runs; full-list runs
    // pass none.
    auto audit = [&](const QString &folder, int mode, int kind, const std::vector<int> &selected) {
        registry.RomFolderList[1] = {folder};
        // Cleared before each run, so that a later run does not profit from listings an earlier
        // one left behind.
        ClearFolderListingCache();
        ScanGamesRequest r;
        r.ArcadeSystem = 1;
        r.Kind = kind;
        r.ScanMode = mode;
        r.SelectedItems = selected;
        QElapsedTimer t;
        const double cpu = CpuMs();
        t.start();
        ScanGames(list, registry, r);
        lastCpu = CpuMs() - cpu;
        return double(t.nsecsElapsed()) / 1e6;
    };
    // Counts the arcade machines whose Availability is 0, with the same filter as the games total.
    // It reads what the latest audit left in the list.
    auto availableCount = [&] {
        int n = 0;
        for (const TEasyGameInfo &item : list.Items)
            n += item.ArcadeSystem == 1 && item.SoftwareList.isEmpty() && item.Availability == 0 ? 1 : 0;
        return n;
    };

    std::printf("load average before: %s, cores: %d\n", qPrintable(LoadAverage()), QThread::idealThreadCount());
    std::printf("games list: %d machines\n", games);
    std::vector<double> quick, fullScan, ours, quickCpu, fullCpu;
    for (int i = 0; i < runs && !subsetOnly; ++i) {
        quick.push_back(audit(full, 1, ScanKindAll, {}));
        quickCpu.push_back(lastCpu);
    }
    // Taken before the full audits start, because they write their own results over these.
    const int quickAvailable = availableCount();
    for (int i = 0; i < runs && !subsetOnly; ++i) {
        fullScan.push_back(audit(full, 0, ScanKindAll, {}));
        fullCpu.push_back(lastCpu);
    }
    const int fullAvailable = availableCount();
    std::vector<double> oursCpu;
    for (int i = 0; i < runs; ++i) {
        ours.push_back(audit(subset, 0, ScanKindSelected, subsetItems));
        oursCpu.push_back(lastCpu);
    }

    std::vector<double> theirs, theirsCpu;
    int mameSets = 0;
    for (int i = 0; i < runs && !oursOnly; ++i) {
        QProcess p;
        p.setWorkingDirectory(work);
        QElapsedTimer t;
        // Children's time is added up only once they have ended and been waited for, so the
        // difference taken after the wait is this MAME run alone, without the earlier tool runs.
        const double cpu = CpuMs(RUSAGE_CHILDREN);
        t.start();
        // No shell is involved, so the pattern reaches MAME unexpanded. The wall time includes
        // MAME's own start.
        p.start(mame, {"-rompath", subset, "-verifyroms", pattern});
        p.waitForFinished(-1);
        theirs.push_back(double(t.nsecsElapsed()) / 1e6);
        theirsCpu.push_back(CpuMs(RUSAGE_CHILDREN) - cpu);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // With the multiline option ^ matches at each line's start, so this counts the lines that
        // report a romset. The last run's count is the one kept.
        mameSets = int(out.count(QRegularExpression(QStringLiteral("^romset "), QRegularExpression::MultilineOption)));
    }

    if (!subsetOnly) {
        std::printf("Quick audit, full list:       median %8.0f ms wall, %8.0f ms processor (%d available)\n",
                    Median(quick), Median(quickCpu), quickAvailable);
        std::printf("Full audit, full list:        median %8.0f ms wall, %8.0f ms processor (%d available)\n",
                    Median(fullScan), Median(fullCpu), fullAvailable);
    }
    // The divisor is at least 1, so a pattern that matches nothing prints 0 instead of dividing by
    // zero.
    std::printf("subset \"%s\": Zorvane full audit of %lld sets: median %8.0f ms = %.3f ms/set\n", qPrintable(pattern),
                qlonglong(subsetItems.size()), Median(ours), Median(ours) / qMax<qsizetype>(1, subsetItems.size()));
    std::printf("subset \"%s\": mame -verifyroms, %d sets:      median %8.0f ms = %.3f ms/set\n", qPrintable(pattern),
                mameSets, Median(theirs), Median(theirs) / qMax(1, mameSets));
    // Each side is divided by its own number of sets, as the two counts can differ. For example
    // 0.5 ms against 2 ms per set prints 4.0x. The 1e-9 floor keeps the ratio finite when this
    // program's time is 0; with "ours" MAME's figures are 0 and so is the ratio.
    std::printf("processor time per set: Zorvane %.3f ms, mame %.3f ms: %.1fx\n",
                Median(oursCpu) / qMax<qsizetype>(1, subsetItems.size()), Median(theirsCpu) / qMax(1, mameSets),
                (Median(theirsCpu) / qMax(1, mameSets)) / qMax(1e-9, Median(oursCpu) / qMax<qsizetype>(1, subsetItems.size())));
    std::printf("per set (wall), Zorvane is %.1fx faster\n",
                (Median(theirs) / qMax(1, mameSets)) / qMax(1e-9, Median(ours) / qMax<qsizetype>(1, subsetItems.size())));
    std::printf("load average after: %s\n", qPrintable(LoadAverage()));
    return 0;
}
