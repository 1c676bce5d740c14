// Creates the MAME games list from Debian's MAME as a new user does (a fresh program folder each
// run) and times it from the start of list creation to the games model filled with the new list,
// with each step apart: MAME's three outputs (run side by side), reading -listxml, loading.
// Beforehand each output is timed with MAME alone, one after the other, so the ratio shows.
//
//   bench_create_games_list [runs (3)] [mame (/usr/games/mame)]
//
// ZV_BENCH_SKIP_ALONE=1 leaves out the runs of MAME alone; ZV_BENCH_STEPS=1 prints each status
// message with the time it came. The software lists are made as a new
// user's defaults have it (Update Mode, from Debian's hash folder) and loaded with the list;
// ZV_BENCH_SOFTLISTS=0 leaves them out. ZV_BENCH_KEEP=<folder> copies the program folder of
// the last run there (replacing it), so that the files two builds make can be compared.

#include "core/ArcadeEmulatorRegistry.h"
#include "core/Globals.h"
#include "core/ProcessRunner.h"
#include "ui/gameslist/GamesListModel.h"
#include "catalogue/GamesListCreation.h"
#include "catalogue/GamesListLoader.h"
#include "catalogue/SoftwareLists.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QString mame = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/usr/games/mame");
    if (!QFileInfo(mame).isExecutable()) {
        std::fprintf(stderr, "%s not found\n", qPrintable(mame));
        return 1;
    }
    const QStringList outputs = {QStringLiteral("-listxml"), QStringLiteral("-listslots"), QStringLiteral("-listmedia")};
    std::vector<double> alone(size_t(outputs.size()), 0);
    if (qEnvironmentVariable("ZV_BENCH_SKIP_ALONE") != QLatin1String("1")) {
        QTemporaryDir work;
        for (int i = 0; i < outputs.size(); ++i) {
            QProcess process;
            process.setWorkingDirectory(QFileInfo(mame).absolutePath());
            process.setStandardOutputFile(work.path() + QStringLiteral("/out"));
            QElapsedTimer timer;
            timer.start();
            process.start(mame, {outputs[i]});
            process.waitForFinished(-1);
            alone[size_t(i)] = double(timer.elapsed());
            std::printf("MAME alone %-11s %6.0f ms (load average %.1f)\n", qPrintable(outputs[i]), alone[size_t(i)],
                        LoadAverage());
        }
    }

    const bool softwareLists = qEnvironmentVariable("ZV_BENCH_SOFTLISTS") != QLatin1String("0");
    std::vector<double> totals, loads;
    std::vector<std::vector<double>> steps(size_t(outputs.size()) + 1);
    std::vector<double> softwareSteps;   // made beside -listslots and -listmedia
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir dir;
        ProgramFolder = dir.path() + QLatin1Char('/');
        ArcadeEmulatorRegistry registry;
        registry.EmulatorFile[1] = mame;
        registry.EmulatorVersion[1] = QStringLiteral("MAME");
        registry.HashFolderList[1] = {QStringLiteral("/usr/share/games/mame/hash")};
        ProcessRunner runner;
        GamesListCreationContext context{registry, runner, {}};
        GamesListModel model;
        qint64 loadMs = 0;
        QElapsedTimer total;
        if (qEnvironmentVariable("ZV_BENCH_STEPS") == QLatin1String("1"))
            context.Hooks.StatusMessage = [&total](const QString &text) {
                std::printf("  %6lld ms  %s\n", static_cast<long long>(total.elapsed()), qPrintable(text));
            };
        context.Hooks.ShowMessage = [](const ListCreationMessage &m) {
            std::fprintf(stderr, "message: %s\n", qPrintable(m.FullText()));
        };
        if (softwareLists) {
            context.Hooks.SoftwareListCreationMode = [] { return 1; };
            context.Hooks.CreateSoftwareListGames = [](int system, const QStringList &names, int mode,
                                                    std::shared_ptr<SoftwareListPreparation> prepared, const QString &staging) {
                auto softwareRun = std::make_shared<SoftwareListRun>();
                softwareRun->System = system;
                softwareRun->StagingFolder = staging;
                softwareRun->HashFolder = QStringLiteral("/usr/share/games/mame/hash");
                SoftwareListGamesJob job;
                job.Work = [softwareRun, names, mode, prepared] {
                    RunSoftwareListCreation(*softwareRun, mode, names, prepared.get());
                };
                job.Finish = [softwareRun] {
                    for (const QString &problem : softwareRun->Problems)
                        std::fprintf(stderr, "software list: %s\n", qPrintable(problem));
                };
                return job;
            };
        }
        context.Hooks.RefreshGamesList = [&](bool reload) {
            if (!reload)
                return;
            QElapsedTimer timer;
            timer.start();
            auto games = std::make_shared<GamesListData>();
            LoadGamesList(*games, {});
            model.SetGames(games);
            loadMs = timer.elapsed();
        };
        const double loadAverage = LoadAverage();
        total.start();
        const bool made = CreateArcadeGamesList(context, 1);
        const double totalMs = double(total.elapsed());
        if (!made) {
            std::fprintf(stderr, "run %d: the list was not created\n", run + 1);
            return 1;
        }
        totals.push_back(totalMs);
        loads.push_back(double(loadMs));
        std::printf("run %d (load average %.1f): %d games in the model, %.0f ms from the start to the model filled\n",
                    run + 1, loadAverage, model.rowCount(), totalMs);
        for (const auto &[step, ms] : context.StepTimes) {
            const int i = int(outputs.indexOf(step.mid(5)));
            if (step.startsWith(QLatin1String("mame ")) && i >= 0) {
                steps[size_t(i)].push_back(double(ms));
                std::printf("  %-20s %6lld ms (MAME alone %6.0f ms)\n", qPrintable(step), static_cast<long long>(ms),
                            alone[size_t(i)]);
            } else {
                (step == QLatin1String("software lists") ? softwareSteps : steps.back()).push_back(double(ms));
                std::printf("  %-20s %6lld ms\n", qPrintable(step), static_cast<long long>(ms));
            }
        }
        std::printf("  %-20s %6lld ms\n", "load + model", static_cast<long long>(loadMs));
        if (const QString keep = qEnvironmentVariable("ZV_BENCH_KEEP"); !keep.isEmpty() && run + 1 == runs) {
            QDir(keep).removeRecursively();
            if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), dir.path(), keep}) != 0)
                std::fprintf(stderr, "could not copy the program folder to %s\n", qPrintable(keep));
        }
        ProgramFolder.clear();
    }
    std::printf("median of %d runs: %.0f ms from the start of creation to the model filled; load + model %.0f ms\n",
                runs, Median(totals), Median(loads));
    for (int i = 0; i < outputs.size(); ++i)
        std::printf("  mame %-11s median %6.0f ms beside ours, MAME alone %6.0f ms\n", qPrintable(outputs[i]),
                    Median(steps[size_t(i)]), alone[size_t(i)]);
    std::printf("  read -listxml     median %6.0f ms\n", Median(steps.back()));
    if (!softwareSteps.empty())
        std::printf("  software lists    median %6.0f ms (on a worker, beside -listslots and -listmedia)\n",
                    Median(softwareSteps));
    return 0;
}
