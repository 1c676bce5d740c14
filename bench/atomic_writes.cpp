// One synced whole-file write (AtomicFileWriter, to the disk) in an empty folder and in a folder
// beside 40,000 other files, as the icons manager writes one icon per game into a folder of icons.
#include "core/AtomicFileWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_SyncedWrite(benchmark::State &state)
{
    QTemporaryDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/atomic_writes-XXXXXX"));
    for (int i = 0; i < int(state.range(0)); ++i) {
        QFile other(dir.filePath(QStringLiteral("game%1.ico").arg(i, 5, 10, QLatin1Char('0'))));
        other.open(QIODevice::WriteOnly);
    }
    const QString file = dir.filePath(QStringLiteral("pacman.ico"));
    const QByteArray data(2048, 'i');
    for (auto _ : state) {
        if (!WriteFileAtomically(file, data))
            state.SkipWithError("the write failed");
    }
}
BENCHMARK(BM_SyncedWrite)->Arg(0)->Arg(40000)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
