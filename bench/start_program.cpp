// Starts the real program (offscreen) on a prepared program folder and times each start from the
// process start to the first painted games list with the selection restored (the moment the
// program writes when ZV_REPORT_LIST_PAINTED is set), with its resident memory at that moment.
//
//   bench_start_program [runs (5)] [folder] [mame (/usr/games/mame)]
//
// A folder without a MAME list is prepared first, as a new user's defaults make it: the program
// folder the build lays out is copied, MAME is set as the MAME emulator, and the full MAME list
// is created with every software list of Debian's hash folder (Update Mode); the creation is timed
// too. ZV_BENCH_SOFTLISTS=0 prepares the arcade list alone. One start before the counted ones
// writes the settings a first start writes. ZV_BENCH_PLATFORM=xcb starts the program on the X
// server of $DISPLAY instead of offscreen (under Xvfb: what X11 and the window's OpenGL composition
// add to a start).

#include "core/ArcadeEmulatorRegistry.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/ProcessRunner.h"
#include "catalogue/GamesListCreation.h"
#include "catalogue/SoftwareLists.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

qint64 MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

double LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

// Resident memory of the process in MiB, from /proc.
double ResidentMiB(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

bool CopyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir()) {
            QDir().mkpath(target);
        } else {
            QDir().mkpath(QFileInfo(target).path());
            QFile::remove(target);
            if (!QFile::copy(path, target))
                return false;
        }
    }
    return true;
}

bool Prepare(const QString &folder, const QString &program, const QString &mame)
{
    if (!CopyTree(QFileInfo(program).absolutePath(), folder))
        return false;
    ProgramFolder = folder;
    ArcadeEmulatorRegistry registry;
    registry.EmulatorFile[1] = mame;
    const EmulatorVersionInfo version = DetectEmulatorVersion(1, mame);
    registry.EmulatorVersion[1] = version.VersionText;
    registry.HashFolderList[1] = {QStringLiteral("/usr/share/games/mame/hash")};
    ProcessRunner runner;
    GamesListCreationContext context{registry, runner, {}};
    context.Hooks.ShowMessage = [](const ListCreationMessage &m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.FullText()));
    };
    if (qEnvironmentVariable("ZV_BENCH_SOFTLISTS") != QLatin1String("0")) {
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
            return job;
        };
    }
    QElapsedTimer timer;
    timer.start();
    if (!CreateArcadeGamesList(context, 1))
        return false;
    std::printf("prepared %s: the MAME list created in %lld ms (load average %.1f)\n", qPrintable(folder),
                static_cast<long long>(timer.elapsed()), LoadAverage());
    for (const auto &[step, ms] : context.StepTimes)
        std::printf("  %-20s %6lld ms\n", qPrintable(step), static_cast<long long>(ms));

    IniFile ini(GetEmulatorsIniFile());
    const QString section = QStringLiteral("MAME");
    ini.WriteString(section, QStringLiteral("emu_FileName"), mame);
    ini.WriteString(section, QStringLiteral("emu_VersionInfo"), registry.EmulatorVersion[1]);
    ini.WriteInteger(section, QStringLiteral("emu_DateTime"), registry.EmulatorDate[1]);
    ini.WriteString(section, QStringLiteral("emu_Build"), registry.MameBuild);
    return ini.UpdateFile();
}

struct Start {
    double ms = -1;
    double residentMiB = -1;
    QByteArray line;
};

// One start: the time to the painted list, the memory then; the program is then asked to close.
Start StartOnce(const QString &program)
{
    Start start;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariable("ZV_BENCH_PLATFORM", QStringLiteral("offscreen")));
    env.insert(QStringLiteral("ZV_REPORT_LIST_PAINTED"), QStringLiteral("1"));
    // A runtime folder of its own: the single-instance lock of a program started elsewhere on
    // the machine must not end this one.
    const QString runtime = QFileInfo(program).absolutePath() + QStringLiteral("/temp/bench_runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    const qint64 startedAt = MonotonicMs();
    process.start(program, {});
    if (!process.waitForStarted())
        return start;
    QByteArray err;
    QElapsedTimer limit;
    limit.start();
    while (limit.elapsed() < 120000 && process.state() == QProcess::Running) {
        process.waitForReadyRead(100);
        err += process.readAllStandardError();
        const qsizetype at = err.indexOf("list painted ");
        if (at >= 0 && err.indexOf('\n', at) > at) {
            start.line = err.mid(at, err.indexOf('\n', at) - at);
            start.ms = double(start.line.mid(13).split(' ').value(0).toLongLong() - startedAt);
            start.residentMiB = ResidentMiB(process.processId());
            break;
        }
    }
    process.terminate();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    if (start.ms < 0)
        std::fprintf(stderr, "no painted list reported; the program wrote:\n%s\n", err.constData());
    return start;
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QString folder = QDir(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath() + QStringLiteral("/zv_start_bench"))
                               .absolutePath() + QLatin1Char('/');
    const QString mame = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("/usr/games/mame");
    const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/../Zorvane/Zorvane");
    if (!QFileInfo(built).isExecutable() || !QFileInfo(mame).isExecutable()) {
        std::fprintf(stderr, "%s or %s not found\n", qPrintable(built), qPrintable(mame));
        return 1;
    }
    const QString program = folder + QStringLiteral("Zorvane");
    if (!QFileInfo(folder + QStringLiteral("arcade/games/mame.zv")).isFile() && !Prepare(folder, built, mame)) {
        std::fprintf(stderr, "the program folder could not be prepared\n");
        return 1;
    }
    // The program itself (and the modules it loads from its folder) may have been rebuilt since
    // the folder was prepared.
    QFile::remove(program);
    QFile::copy(built, program);
    const QString builtFolder = QFileInfo(built).absolutePath();
    for (const QString &module : QDir(builtFolder).entryList({QStringLiteral("*.so")}, QDir::Files)) {
        QFile::remove(folder + module);
        QFile::copy(builtFolder + QLatin1Char('/') + module, folder + module);
    }

    StartOnce(program);   // writes what a first start writes
    std::vector<double> times, memory;
    for (int run = 0; run < runs; ++run) {
        const double load = LoadAverage();
        const Start s = StartOnce(program);
        if (s.ms < 0)
            return 1;
        times.push_back(s.ms);
        memory.push_back(s.residentMiB);
        std::printf("start %d (load average %.1f): %.0f ms to the painted list, %.0f MiB resident (%s)\n", run + 1, load,
                    s.ms, s.residentMiB, s.line.constData());
    }
    std::printf("median of %d starts: %.0f ms to the painted list, %.0f MiB resident\n", runs, bench::Median(times),
                bench::Median(memory));
    return 0;
}
