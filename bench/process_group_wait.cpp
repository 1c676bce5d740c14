// What a run whose settings go back afterwards costs the program while it waits: a launcher script
// that ends at once and leaves its emulator playing, as Windows emulators run. The processor time
// the program spends per second of the game, on this machine with the processes it runs now.
#include "BenchSupport.h"

#include "core/ProcessRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_WaitForALaunchersEmulator(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString launcher = dir.filePath("WinApe.sh");
    bench::WriteLauncherScript(launcher, "#!/bin/sh\nsleep 3 &\nexit 0\n");
    ProcessRunner runner;
    ProcessCommand command{launcher, {}, dir.path(), {}, false};
    command.WaitForItsGroup = true;
    double cpuMs = 0;
    for (auto _ : state) {
        const double before = bench::CpuMs();
        benchmark::DoNotOptimize(runner.RunProcess(command, true));
        cpuMs += bench::CpuMs() - before;
    }
    state.counters["cpu_ms_per_s_of_game"] = cpuMs / (3.0 * double(state.iterations()));
    state.counters["processes_on_system"] = double(QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[1-9]*")}, QDir::Dirs).size());
}
BENCHMARK(BM_WaitForALaunchersEmulator)->Unit(benchmark::kMillisecond)->Iterations(2);

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
