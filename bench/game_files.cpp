// Exporting a games list the size of the full MAME set (40,430 games) as comma-separated values,
// and collecting the files of 1,000 selected games from a ROM folder of archives and CHDs.
#include "catalogue/GamesListExport.h"
#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLoader.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "gamefiles/GameFiles.h"
#include "gamefiles/RomAudit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int kGames = 40430;
constexpr int kSelected = 1000;

std::vector<TEasyGameInfo> &Games()
{
    static std::vector<TEasyGameInfo> games = [] {
        std::vector<TEasyGameInfo> list;
        list.reserve(kGames);
        for (int i = 0; i < kGames; ++i) {
            TEasyGameInfo g;
            g.ArcadeSystem = ArcadeSystemMame;
            g.SetName = QStringLiteral("set%1").arg(i, 5, 10, QLatin1Char('0'));
            g.Title = QStringLiteral("Game \"Title\", part %1 (Japan, rev. B)").arg(i);
            g.Year = QStringLiteral("198%1").arg(i % 10);
            g.Manufacturer = QStringLiteral("Maker %1").arg(i % 300);
            g.CloneOf = i % 3 ? QString() : QStringLiteral("set%1").arg(i + 1, 5, 10, QLatin1Char('0'));
            g.Category = QStringLiteral("Shooter / Flying");
            g.Players = QStringLiteral("2P alt");
            g.Orientation = qint16(i % 2);
            QList<QByteArray> rows{"000000<name>a.bin/><crc>00000011/><size>16/>"};
            if (i % 50 == 0)
                rows << "121000<name>" + g.SetName.toLatin1() + ".chd/><sha1>0123456789012345678901234567890123456789/>";
            ApplyGameRomList(g, SharedLines::FromLines(rows));
            g.HasChd = g.DiskCount > 0 ? 1 : 0;
            list.push_back(std::move(g));
        }
        return list;
    }();
    return games;
}

void BM_ExportFullListCsv(benchmark::State &state)
{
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

void BM_CollectSelectedGamesFiles(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString roms = dir.filePath(QStringLiteral("roms"));
    QDir().mkpath(roms);
    for (int i = 0; i < kSelected; ++i) {
        const TEasyGameInfo &g = Games()[size_t(i)];
        QFile zip(roms + u'/' + g.SetName + QStringLiteral(".zip"));
        zip.open(QIODevice::WriteOnly);
        zip.write("PK");
        if (g.HasChd) {
            QDir().mkpath(roms + u'/' + g.SetName);
            QFile chd(roms + u'/' + g.SetName + u'/' + g.SetName + QStringLiteral(".chd"));
            chd.open(QIODevice::WriteOnly);
            chd.write("MComprHD");
        }
    }
    ArcadeEmulatorRegistry registry;
    registry.EmulatorFile[ArcadeSystemMame] = QStringLiteral("/bin/sh");
    registry.RomFolderList[ArcadeSystemMame] = {roms};
    size_t found = 0;
    for (auto _ : state) {
        RomFolderFiles files(registry, ArcadeSystemMame);
        found = 0;
        for (int i = 0; i < kSelected; ++i)
            found += ListGameFiles(Games()[size_t(i)], files).size();
    }
    state.counters["files"] = double(found);
}
BENCHMARK(BM_CollectSelectedGamesFiles)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
