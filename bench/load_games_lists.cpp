// Loads a generated full-size MAME games list (45,000 machines, several hundred thousand ROM
// rows, catver/nplayers/languages and played games) into list items and prints the load time and
// the process's resident memory. The list is written with the program's own line writers.
//
//   bench_load_games_lists [machines] [rows-per-machine]
//
// ZV_BENCH_DIR=<folder> keeps the program folder between runs; a folder whose arcade/games/ holds
// lists made from MAME's own output (bench_listxml <listxml> 251 <folder>/arcade/games) is loaded
// as it is, and gets catver.ini, nplayers.ini, languages.ini and the category files for its set
// names when it has none, so that the load does the same table work as a set-up program folder.

#include "core/Globals.h"
#include "catalogue/GamesListLines.h"
#include "catalogue/GamesListLoader.h"

#include "../tests/common/GamesListDump.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

// Processor time of this process (user + system): steadier than the wall clock on a busy machine.
double CpuMs()
{
    // RUSAGE_SELF adds up all threads of the process, so the figure can exceed the elapsed time
    // when work runs in parallel. Two seconds and 500,000 microseconds come out as 2500 ms.
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Page faults served without reading from disk, counted since the process started. Callers take
// the difference of two readings.
long MinorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// One line of /proc/self/status in KiB: "VmRSS" (all resident memory), "RssAnon" (the process's
// own memory) or "RssFile" (pages of mapped files, such as the list files the items point into).
long ResidentKiB(const char *field = "VmRSS")
{
    // Returns -1 when the file cannot be opened or has no such field, so a caller can tell that
    // from a real size.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon makes the match cover the whole field name. From "VmRSS:   123456 kB" the code
    // cuts the key, trims the blanks and takes the first word, 123456.
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLong();
    return -1;
}

// Writes UTF-8 lines ending in CR LF. The file is flushed and closed when the object is destroyed,
// so a list is complete on disk only after its Writer has gone out of scope.
class Writer {
public:
    explicit Writer(const QString &path) : file_(path) { file_.open(QIODevice::WriteOnly); }
    void Line(const QString &text)
    {
        file_.write(text.toUtf8());
        file_.write("\r\n", 2);
    }

private:
    QFile file_;
};

// Builds the list, its status, ROM and device files, the category and player files and the played
// games in one pass over the machines. The root must end in a slash, because sub-folders are
// appended directly. Everything derives from the machine's index, so the same arguments give the
// same files.
void Generate(const QString &root, int machines, int rowsPerMachine)
{
    const QString games = root + QStringLiteral("arcade/games/");
    const QString filters = root + QStringLiteral("arcade/filters/");
    // The folders must exist before the Writers below are constructed, since opening a QFile does
    // not create them.
    QDir().mkpath(games);
    QDir().mkpath(filters);
    QDir().mkpath(root + QStringLiteral("arcade/played_games/"));
    Writer zv(games + QStringLiteral("mame.zv"));
    Writer status(games + QStringLiteral("mame.zvstatus"));
    Writer roms(games + QStringLiteral("mame.zvrom"));
    Writer devices(games + QStringLiteral("mame_devicesets.ini"));
    Writer catver(filters + QStringLiteral("catver.ini"));
    Writer nplayers(filters + QStringLiteral("nplayers.ini"));
    Writer played(root + QStringLiteral("arcade/played_games/mame.txt"));
    zv.Line(QStringLiteral("[info_file]"));
    zv.Line(QStringLiteral("description=MAME Games List"));
    zv.Line(QStringLiteral("version=0.251"));
    zv.Line(QString());
    catver.Line(QStringLiteral("[Category]"));
    nplayers.Line(QStringLiteral("[NPlayers]"));

    const char *makers[] = {"Namco", "Capcom", "Konami", "Sega", "SNK", "Taito", "Irem", "Data East"};
    const char *categories[] = {"Maze / Collect", "Fighter / Versus", "Shooter / Flying Vertical", "Platform / Run Jump",
                                "Sports / Soccer", "Driving / Race", "Puzzle / Drop", "Casino / Cards"};
    // Collected during the loop and written after it, because catver.ini holds two sections and
    // the first must be finished before the second starts.
    QStringList verAdded;
    QString parent;
    for (int i = 0; i < machines; ++i) {
        GameRecord r;
        r.ArcadeSystem = 1;
        r.SetName = QStringLiteral("game%1").arg(i, 5, 10, QLatin1Char('0'));
        // Machines come in families of five, a parent followed by four clones. Index 7 is a clone
        // of "game00005" with the title "Generated Game 1 (World, revision 2)".
        const bool isParent = i % 5 == 0;
        if (isParent) {
            parent = r.SetName;
            // Only a parent opens a section. Its own record and those of its four clones then
            // follow under that header, so the order of the machines matters.
            zv.Line(QLatin1Char('[') + r.SetName + QLatin1Char(']'));
        } else {
            r.CloneOf = parent;
        }
        r.IconType = isParent ? 4 : 5;
        r.Title = QStringLiteral("Generated Game %1 (World, revision %2)").arg(i / 5).arg(i % 5);
        r.Year = QString::number(1975 + i % 45);
        r.Manufacturer = QString::fromLatin1(makers[i % 8]);
        r.Controls = QStringLiteral("joy8way,joy8way");
        r.Buttons = quint8(i % 7);
        r.ScreenType = 0;
        r.Orientation = qint16(i % 2);
        r.Resolution = QStringLiteral("320x224");
        r.RefreshRate = QStringLiteral("59.637405");
        r.DriverStatus = quint8(i % 3);
        r.EmulationStatus = quint8(i % 3);
        r.ColorStatus = 0;
        r.SoundStatus = quint8(i % 2);
        r.GraphicStatus = 0;
        r.CocktailStatus = 2;
        r.SaveState = quint8(i % 2);
        r.DriverName = QStringLiteral("driver%1.cpp").arg(i / 40);
        r.Players = QStringLiteral("2");
        r.Size = 1048576 + i;
        zv.Line(r.SetName + QLatin1Char('=') + SerializeGameRecord(r, RecordForm::Arcade));
        // One status line per machine, written in the same order as the records of the main list.
        status.Line(SerializeStatusRecord(r));

        roms.Line(QLatin1Char('[') + r.SetName + QLatin1Char(']'));
        for (int k = 0; k < rowsPerMachine; ++k) {
            // Even rows of a clone are marked as merged, so with eight rows per machine each clone
            // has four merged ones and a parent has none.
            const bool merged = !isParent && k % 2 == 0;
            // The checksum is eight hex digits made from the index and the row: machine 1, row 0
            // gives 31, written as "0000001f". Values stay distinct between machines up to 31 rows
            // each; beyond that, neighbouring machines begin to share them.
            roms.Line(SerializeRomRecord(0, false, false, QStringLiteral("rom%1_%2.bin").arg(i).arg(k),
                                         QStringLiteral("%1").arg(uint(i * 31 + k), 8, 16, QLatin1Char('0')),
                                         QStringLiteral("65536"),
                                         QStringLiteral("0123456789abcdef0123456789abcdef01234567"), false, merged));
        }
        // Every multiple of ten is also a multiple of five, so the disks belong to parents only.
        if (i % 10 == 0)
            roms.Line(SerializeRomRecord(12, false, true, QStringLiteral("disk%1.chd").arg(i), QString(), QString(),
                                         QStringLiteral("89abcdef0123456789abcdef0123456789abcdef"), false, false));
        roms.Line(QString());
        // A third of the machines get a device section, the others have no entry in this file at
        // all.
        if (i % 3 == 0) {
            devices.Line(QLatin1Char('[') + r.SetName + QLatin1Char(']'));
            devices.Line(QStringLiteral("z80"));
            devices.Line(QStringLiteral("ym2151"));
            devices.Line(QString());
        }
        catver.Line(r.SetName + QLatin1Char('=') + QString::fromLatin1(categories[i % 8]));
        verAdded.append(r.SetName + QStringLiteral("=0.%1").arg(37 + i % 200));
        nplayers.Line(r.SetName + QStringLiteral("=2P alt"));
        // One machine in 45 has been played, which makes 1,000 for the default list size.
        if (i % 45 == 0)
            played.Line(r.SetName + QStringLiteral("=%1;1483043786;%2").arg(i % 9 + 1).arg(i * 1000));
    }
    catver.Line(QStringLiteral("[VerAdded]"));
    for (const QString &line : verAdded)
        catver.Line(line);
}

// Companion files for a list made elsewhere: every set gets a category, a version, players and
// (every seventh) a language; every twentieth is mature.
void WriteCompanions(const QString &root)
{
    const QString filters = root + QStringLiteral("arcade/filters/");
    // The presence of catver.ini stands for the whole set: when it exists nothing is written, so
    // companion files already in a kept folder are not overwritten.
    if (QFile::exists(filters + QStringLiteral("catver.ini")))
        return;
    QFile zv(root + QStringLiteral("arcade/games/mame.zv"));
    if (!zv.open(QIODevice::ReadOnly))
        return;
    QStringList sets;
    for (const QByteArray &line : zv.readAll().split('\n')) {
        // The set name is what precedes the first equals sign. Lines without one give -1 and lines
        // with an empty name give 0, and both are dropped, as are section headers and the info
        // block's description and version.
        const int eq = int(line.indexOf('='));
        if (eq > 0 && !line.startsWith('[') && !line.startsWith("description") && !line.startsWith("version"))
            sets.append(QString::fromLatin1(line.left(eq)));
    }
    QDir().mkpath(filters);
    Writer catver(filters + QStringLiteral("catver.ini"));
    Writer nplayers(filters + QStringLiteral("nplayers.ini"));
    Writer languages(filters + QStringLiteral("languages.ini"));
    Writer category(filters + QStringLiteral("category.ini"));
    Writer version(filters + QStringLiteral("version.ini"));
    Writer mature(filters + QStringLiteral("mature.ini"));
    const char *categories[] = {"Maze / Collect", "Fighter / Versus", "Shooter / Flying Vertical", "Platform / Run Jump",
                                "Sports / Soccer", "Driving / Race", "Puzzle / Drop", "Casino / Cards"};
    catver.Line(QStringLiteral("[Category]"));
    for (int i = 0; i < sets.size(); ++i)
        catver.Line(sets[i] + QLatin1Char('=') + QString::fromLatin1(categories[i % 8]));
    catver.Line(QStringLiteral("[VerAdded]"));
    for (int i = 0; i < sets.size(); ++i)
        catver.Line(sets[i] + QStringLiteral("=0.%1").arg(37 + i % 200));
    nplayers.Line(QStringLiteral("[NPlayers]"));
    for (const QString &set : sets)
        nplayers.Line(set + QStringLiteral("=2P alt"));
    // The same assignment as in catver.ini, turned round: a section per category with the set
    // names below it. Stepping by eight from c picks the sets whose index leaves the remainder c,
    // so set 11 is under "Platform / Run Jump" in both files. Keep the step equal to the number of
    // categories.
    for (int c = 0; c < 8; ++c) {
        category.Line(QLatin1Char('[') + QString::fromLatin1(categories[c]) + QLatin1Char(']'));
        for (int i = c; i < sets.size(); i += 8)
            category.Line(sets[i]);
        category.Line(QString());
    }
    // Steps by 200 to agree with the [VerAdded] lines above: set 203 has the remainder 3 and is
    // listed under 0.40 in both files.
    for (int v = 0; v < 200; ++v) {
        version.Line(QStringLiteral("[0.%1]").arg(37 + v));
        for (int i = v; i < sets.size(); i += 200)
            version.Line(sets[i]);
        version.Line(QString());
    }
    const char *names[] = {"English", "Japanese", "Spanish", "German", "French", "Italian", "Korean"};
    for (int l = 0; l < 7; ++l) {
        languages.Line(QLatin1Char('[') + QString::fromLatin1(names[l]) + QLatin1Char(']'));
        // Of every 49 sets the first seven get one language each and the other 42 none, which
        // gives the one in seven. Set 51 leaves the remainder 2 and is listed as Spanish.
        for (int i = l; i < sets.size(); i += 49)
            languages.Line(sets[i]);
        languages.Line(QString());
    }
    mature.Line(QStringLiteral("[ROOT_FOLDER]"));
    for (int i = 0; i < sets.size(); i += 20)
        mature.Line(sets[i]);
}

// Takes a copy, so sorting leaves the caller's runs in their order. An even count gives the upper
// of the two middle values, 30 for 10, 20, 30 and 40, and an empty list gives 0.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int machines = argc > 1 ? atoi(argv[1]) : 45000;
    const int rowsPerMachine = argc > 2 ? atoi(argv[2]) : 8;

    // ZV_BENCH_DIR keeps the generated folder between runs (generated when it has no list yet).
    QTemporaryDir dir;
    const QString kept = qEnvironmentVariable("ZV_BENCH_DIR");
    // Set before any load, since the loading calls below are given no path. The trailing slash is
    // needed because file names are appended directly.
    ProgramFolder = (kept.isEmpty() ? dir.path() : kept) + QStringLiteral("/");
    QElapsedTimer timer;
    timer.start();
    // A kept folder that already has a list is loaded as it is, and the machine and row counts
    // from the command line then have no effect.
    if (kept.isEmpty() || !QFile::exists(ProgramFolder + QStringLiteral("arcade/games/mame.zv"))) {
        Generate(ProgramFolder, machines, rowsPerMachine);
        std::printf("generated %d machines, %d ROM rows each (+ a disk every 10th) in %lld ms\n", machines,
                    rowsPerMachine, static_cast<long long>(timer.elapsed()));
    } else {
        WriteCompanions(ProgramFolder);
        std::printf("loading the lists of %s\n", qPrintable(ProgramFolder));
    }

    // The baselines are read after the files are generated, so memory the generator leaves behind
    // is not counted as the list's.
    const long before = ResidentKiB();
    const long anonBefore = ResidentKiB("RssAnon");
    const long fileBefore = ResidentKiB("RssFile");
    GamesListLoadOptions options;
    {
        // The inner block frees this list before the later measurements, so they do not run with a
        // second full list in memory.
        GamesListData list;
        const double cpuBefore = CpuMs();
        const long faultsBefore = MinorFaults();
        timer.restart();
        const GamesListLoadReport report = LoadGamesList(list, options);
        const qint64 loadMs = timer.elapsed();
        const double cpuMs = CpuMs() - cpuBefore;
        const long faults = MinorFaults() - faultsBefore;
        // Read before the dump further down is built, as that text would otherwise be counted as
        // part of the loaded items.
        const long after = ResidentKiB();
        std::printf("first load: %zu items in %zu groups in %lld ms, processor time %.0f ms, page faults %ld "
                    "(parse errors: %lld)\n",
                    list.Items.size(), list.Groups.size(), static_cast<long long>(loadMs), cpuMs, faults,
                    static_cast<long long>(report.ParseErrors.size()));
        std::printf("resident memory: %.1f MB before loading, %.1f MB with the items loaded\n", before / 1024.0,
                    after / 1024.0);
        std::printf("  of which the process's own: %.1f MB -> %.1f MB; mapped files: %.1f MB -> %.1f MB\n",
                    anonBefore / 1024.0, ResidentKiB("RssAnon") / 1024.0, fileBefore / 1024.0,
                    ResidentKiB("RssFile") / 1024.0);
        // Every field of every item: equal digests mean two loaders filled the same list.
        const QByteArray dump = qEnvironmentVariableIsSet("ZV_BENCH_NO_DIGEST") ? QByteArray() : DumpGamesList(list);
        // With ZV_BENCH_NO_DIGEST set the dump is empty and this prints the digest of no data,
        // which says nothing about the list. A file asked for with ZV_BENCH_DUMP is then empty
        // too.
        std::printf("items digest: %s\n", QCryptographicHash::hash(dump, QCryptographicHash::Sha1).toHex().constData());
        const QString dumpFile = qEnvironmentVariable("ZV_BENCH_DUMP");
        QFile out(dumpFile);
        if (!dumpFile.isEmpty() && out.open(QIODevice::WriteOnly))
            out.write(dump);
    }

    // The two steps apart: gathering the lines, and filling the items.
    {
        // Does the load again in two calls, with the timer restarted between them, to show which
        // part the time goes to.
        timer.restart();
        const GatheredLists lines = GatherGamesListLines();
        const qint64 gatherMs = timer.elapsed();
        GamesListData filled;
        timer.restart();
        FillGamesList(filled, lines, options);
        std::printf("gathering lines: %lld ms, filling items: %lld ms\n", static_cast<long long>(gatherMs),
                    static_cast<long long>(timer.elapsed()));
    }

    // Repeated loads (file cache warm): on a busy machine the shortest run is the one to compare.
    const int runs = qEnvironmentVariableIsSet("ZV_BENCH_RUNS") ? qMax(1, qEnvironmentVariableIntValue("ZV_BENCH_RUNS")) : 7;
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        // Each run fills a new, empty list. It is destroyed after both readings and before the
        // next run takes its starting values, so freeing the items is in neither figure.
        GamesListData again;
        const double cpuBefore = CpuMs();
        timer.restart();
        LoadGamesList(again, options);
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(CpuMs() - cpuBefore);
    }
    // Taking the smallest element needs at least one run, which the lower limit of 1 on the run
    // count guarantees even when ZV_BENCH_RUNS is 0 or not a number.
    std::printf("%d more loads: wall min %.0f ms, median %.0f ms; processor min %.0f ms, median %.0f ms\n", runs,
                *std::min_element(wall.begin(), wall.end()), Median(wall), *std::min_element(cpu.begin(), cpu.end()),
                Median(cpu));
    return 0;
}
