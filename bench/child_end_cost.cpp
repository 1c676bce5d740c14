// What a child's end costs the window thread while many processes run: the bench starts 2,000
// processes (20 of them with an empty environment, as "env -i" starts them; ZV_BENCH_OTHERS sets
// another number) beside the system's own, then runs short children as the program does.
//   BM_AChildsEnd: a child that ends with the program (an emulator's answer, a list's output):
//     the time its end holds the window thread (the slots of its "finished", the watch told that
//     nothing of its run is left), median and longest.
//   BM_ALookForARun: one look for the processes of a run (what ending the runs at the program's
//     close, ending an ask past its limit and a start's check of a journal's run each cost).
//   BM_AWaitedRunsEnd: a run waited for whole (a game whose settings go back afterwards): the
//     longest the window thread's events waited meanwhile, read from a timer that asks for a call
//     every millisecond.
#include "BenchSupport.h"

#include "core/ProcessRunner.h"
#include "platform/ChildProcesses.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

std::vector<pid_t> &Others()
{
    static std::vector<pid_t> pids;
    return pids;
}

void StartOthers(int count, int withoutEnvironment)
{
    char name[] = "sleep";
    char seconds[] = "3600";
    char *arguments[] = {name, seconds, nullptr};
    char *none[] = {nullptr};
    for (int i = 0; i < count; ++i) {
        pid_t pid = 0;
        if (::posix_spawn(&pid, "/bin/sleep", nullptr, nullptr, arguments, i < withoutEnvironment ? none : environ) == 0)
            Others().push_back(pid);
    }
}

void EndOthers()
{
    for (const pid_t pid : Others())
        ::kill(pid, SIGKILL);
    for (const pid_t pid : Others())
        ::waitpid(pid, nullptr, 0);
}

double ProcessesOnSystem() { return double(QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[1-9]*")}, QDir::Dirs).size()); }

void BM_AChildsEnd(benchmark::State &state)
{
    StartRunWatch();
    std::vector<double> held;
    for (auto _ : state) {
        QProcess child;
        QElapsedTimer clock;
        qint64 endStarted = 0;
        qint64 endDone = 0;
        // The first slot and the last one of its "finished": what the program's own slots cost
        // lies between them.
        QObject::connect(&child, &QProcess::finished, &child, [&] { endStarted = clock.nsecsElapsed(); });
        EndWithThisProgram(child);
        QObject::connect(&child, &QProcess::finished, &child, [&] { endDone = clock.nsecsElapsed(); });
        QEventLoop loop;
        QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
        clock.start();
        child.start(QStringLiteral("/bin/true"), {});
        if (!child.waitForStarted())
            state.SkipWithError("the child did not start");
        loop.exec();
        held.push_back(double(endDone - endStarted) / 1e6);
    }
    state.counters["window_ms_median"] = bench::Median(held);
    state.counters["window_ms_longest"] = held.empty() ? 0 : *std::max_element(held.begin(), held.end());
    state.counters["processes_on_system"] = ProcessesOnSystem();
}
BENCHMARK(BM_AChildsEnd)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ALookForARun(benchmark::State &state)
{
    const QByteArray token = NewRunToken();
    for (auto _ : state)
        benchmark::DoNotOptimize(RunningProcessesOfRun(token));
    state.counters["processes_on_system"] = ProcessesOnSystem();
}
BENCHMARK(BM_ALookForARun)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_AWaitedRunsEnd(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString launcher = dir.filePath(QStringLiteral("WinApe.sh"));
    bench::WriteLauncherScript(launcher, "#!/bin/sh\nsleep 0.5 &\nexit 0\n");
    ProcessRunner runner;
    ProcessCommand command{launcher, {}, dir.path(), {}, false};
    command.WaitForItsGroup = true;
    std::vector<double> longest;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 gap = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            gap = std::max(gap, now - last);
            last = now;
        });
        clock.start();
        tick.start(1);
        benchmark::DoNotOptimize(runner.RunProcess(command, true));
        longest.push_back(double(gap) / 1e6);
    }
    state.counters["longest_wait_ms_median"] = bench::Median(longest);
    state.counters["longest_wait_ms_longest"] = longest.empty() ? 0 : *std::max_element(longest.begin(), longest.end());
    state.counters["processes_on_system"] = ProcessesOnSystem();
}
BENCHMARK(BM_AWaitedRunsEnd)->Unit(benchmark::kMillisecond)->Iterations(10);

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // ZV_BENCH_OTHERS sets how many (default 2,000).
    const int others = qEnvironmentVariableIsSet("ZV_BENCH_OTHERS") ? qEnvironmentVariableIntValue("ZV_BENCH_OTHERS") : 2000;
    StartOthers(others, std::min(others, 20));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    EndOthers();
    return 0;
}
