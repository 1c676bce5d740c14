// Exporting a games list the size of the full MAME set (40,430 games) as comma-separated values,
// and collecting the files of 1,000 selected games from a ROM folder of archives and CHDs (alone,
// and as the several-games tool collects and chooses them).
#include "catalogue/GamesListExport.h"
#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLoader.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "gamefiles/GameFiles.h"
#include "gamefiles/RomAudit.h"
#include "gamefiles/SeveralGamesFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// Times three jobs on one generated games list: building the CSV text of all of it, listing the
// files of 1,000 games one by one, and collecting then choosing files as the several-games tool
// does. Games() builds the list once and every benchmark shares it. MakeRomFolder() creates files
// named after the first records of that list, so the disk and the records agree. The two folder
// benchmarks make their own temporary tree before timing, but construct RomFolderFiles inside the
// loop, so each iteration starts with a new one.
constexpr int kGames = 40430;
constexpr int kSelected = 1000;

// Returns the one shared list by mutable reference: a change made by one benchmark would be seen
// by those after it, and adding or removing records could leave the pointers held by the export
// benchmark dangling.
std::vector<TEasyGameInfo> &Games()
{
    static std::vector<TEasyGameInfo> games = [] {
        std::vector<TEasyGameInfo> list;
        list.reserve(kGames);
        for (int i = 0; i < kGames; ++i) {
            TEasyGameInfo g;
            g.ArcadeSystem = ArcadeSystemMame;
            g.SetName = QStringLiteral("set%1").arg(i, 5, 10, QLatin1Char('0'));
            // The quotes and the comma are there on purpose for the CSV case, since a field
            // holding either has to be quoted, with its inner quotes doubled.
            g.Title = QStringLiteral("Game \"Title\", part %1 (Japan, rev. B)").arg(i);
            g.Year = QStringLiteral("198%1").arg(i % 10);
            g.Manufacturer = QStringLiteral("Maker %1").arg(i % 300);
            // Every third game is a clone of the next one: game 3 names set00004. The highest
            // clone is 40428, so the set it names, set40429, is still in the list, and a named
            // parent is not itself a clone.
            g.CloneOf = i % 3 ? QString() : QStringLiteral("set%1").arg(i + 1, 5, 10, QLatin1Char('0'));
            g.Category = QStringLiteral("Shooter / Flying");
            g.Players = QStringLiteral("2P alt");
            g.Orientation = qint16(i % 2);
            // Every game has one ROM row; games 0, 50, 100 and so on get a second row for a disk,
            // which makes 20 of the first 1,000.
            QList<QByteArray> rows{"000000<name>a.bin/><crc>00000011/><size>16/>"};
            if (i % 50 == 0)
                rows << "121000<name>" + g.SetName.toLatin1() + ".chd/><sha1>0123456789012345678901234567890123456789/>";
            ApplyGameRomList(g, SharedLines::FromLines(rows));
            // DiskCount is read only after the rows have been applied. MakeRomFolder() later uses
            // HasChd to decide which games get a .chd file.
            g.HasChd = g.DiskCount > 0 ? 1 : 0;
            list.push_back(std::move(g));
        }
        return list;
    }();
    return games;
}

void BM_ExportFullListCsv(benchmark::State &state)
{
    // Holds pointers into the shared list, not copies, and is filled before the loop so that only
    // the building of the text is timed.
    std::vector<const GameRecord *> order;
    for (const TEasyGameInfo &g : Games())
        order.push_back(&g);
    ExportGamesOptions options;   // every info column, spreadsheet form
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray text = BuildExportText(ExportFormatMode::FullAll, order, {}, options);
        bytes = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ExportFullListCsv)->Unit(benchmark::kMillisecond);

// A ROM folder with the archive (and CHD) of each of the first kSelected games, and a cfg and
// nvram folder with a file for every tenth of them.
QString MakeRomFolder(const QTemporaryDir &dir)
{
    const QString roms = dir.filePath(QStringLiteral("roms"));
    QDir().mkpath(roms);
    QDir().mkpath(dir.filePath(QStringLiteral("cfg")));
    QDir().mkpath(dir.filePath(QStringLiteral("nvram")));
    // Creates no folders and passes over a file it cannot open, so the mkpath calls have to come
    // first; a file that could not be made would be absent from the tree without any message.
    auto touch = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    };
    for (int i = 0; i < kSelected; ++i) {
        const TEasyGameInfo &g = Games()[size_t(i)];
        touch(roms + u'/' + g.SetName + QStringLiteral(".zip"), "PK");
        if (g.HasChd) {
            // A disk image goes into a subfolder named after its set, such as
            // roms/set00050/set00050.chd, beside the archive roms/set00050.zip.
            QDir().mkpath(roms + u'/' + g.SetName);
            touch(roms + u'/' + g.SetName + u'/' + g.SetName + QStringLiteral(".chd"), "MComprHD");
        }
        if (i % 10 == 0) {
            touch(dir.filePath(QStringLiteral("cfg/")) + g.SetName + QStringLiteral(".cfg"), "<xml/>");
            touch(dir.filePath(QStringLiteral("nvram/")) + g.SetName + QStringLiteral(".nv"), "nv");
        }
    }
    return roms;
}

void BM_CollectSelectedGamesFiles(benchmark::State &state)
{
    // Has to live as long as the loop runs, because its destructor removes the whole tree.
    QTemporaryDir dir;
    const QString roms = MakeRomFolder(dir);
    ArcadeEmulatorRegistry registry;
    registry.EmulatorFile[ArcadeSystemMame] = QStringLiteral("/bin/sh");
    registry.RomFolderList[ArcadeSystemMame] = {roms};
    size_t found = 0;
    for (auto _ : state) {
        RomFolderFiles files(registry, ArcadeSystemMame);
        // Reset in each iteration, so the counter reports the files of one pass and not a sum that
        // grows with the iteration count.
        found = 0;
        for (int i = 0; i < kSelected; ++i)
            found += ListGameFiles(Games()[size_t(i)], files).size();
    }
    state.counters["files"] = double(found);
}
BENCHMARK(BM_CollectSelectedGamesFiles)->Unit(benchmark::kMillisecond);

// The several-games tool's whole collection for a delete of 1,000 selected games (archives,
// CHDs, settings files, sorted by title), then the choice of the files to run.
void BM_SeveralGamesToolFiles(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString roms = MakeRomFolder(dir);
    ArcadeEmulatorRegistry registry;
    registry.EmulatorFile[ArcadeSystemMame] = QStringLiteral("/bin/sh");
    registry.RomFolderList[ArcadeSystemMame] = {roms};
    // Positions in Games(), 0 to 999: the same games MakeRomFolder() created files for.
    std::vector<int> selected(kSelected);
    for (int i = 0; i < kSelected; ++i)
        selected[size_t(i)] = i;
    size_t chosen = 0;
    for (auto _ : state) {
        RomFolderFiles files(registry, ArcadeSystemMame);
        SeveralGamesSources sources;
        // Hands out the object of this iteration whatever system number is passed. The lambda
        // holds a reference, so files is declared before sources and outlives it. The return type
        // is written out because the expression itself is a RomFolderFiles pointer.
        sources.RomFiles = [&files](int) -> AuditFiles * { return &files; };
        sources.SettingsFolders = [&dir](int) {
            return GameSettingsFolders{dir.filePath(QStringLiteral("cfg")), dir.filePath(QStringLiteral("nvram"))};
        };
        const std::vector<SeveralGamesEntry> entries =
            CollectSeveralGamesFiles(Games(), selected, {GameFilesOperation::Delete, false}, sources);
        chosen = ChooseSeveralGamesFiles(entries, GameFilesOperation::Delete, {true, true, true, true}).size();
    }
    state.counters["files"] = double(chosen);
}
BENCHMARK(BM_SeveralGamesToolFiles)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
