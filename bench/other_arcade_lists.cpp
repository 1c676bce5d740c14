// Supermodel's games list from a generated Games.xml of one large parent and many clones, each
// clone repeating the parent's rows: the list grows with parent rows x clones, so the time and
// memory show whether the reader stays linear in what it writes, and that a file past the
// reader's limit is refused quickly.
//
//   bench_other_arcade_lists [parent-rows (1000)] [clones (190)] [over-limit clones (2000)]
//
// Each figure is the median of three runs: wall clock, processor time, peak resident memory of
// the process so far, and the bytes of the three list files.

#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/ProcessRunner.h"
#include "catalogue/OtherArcadeLists.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/resource.h>

namespace {

QByteArray GamesXml(int parentRows, int clones)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<games>\n";
    auto game = [&xml](const QByteArray &name, const QByteArray &parent, int rows) {
        xml += "  <game name=\"" + name + '"' + (parent.isEmpty() ? QByteArray() : " parent=\"" + parent + '"')
               + " version=\"1\">\n    <identity>\n      <title>Game " + name
               + "</title>\n      <manufacturer>Sega</manufacturer>\n      <year>1997</year>\n    </identity>\n    <roms>\n";
        for (int r = 0; r < rows; ++r) {
            if (r % 16 == 0)
                xml += (r > 0 ? "      </region>\n" : "") + QByteArray("      <region name=\"r") + QByteArray::number(r / 16)
                       + "\">\n";
            xml += "        <file offset=\"" + QByteArray::number((r % 16) * 2) + "\" name=\"" + name + '-'
                   + QByteArray::number(r) + ".bin\" crc32=\"0x" + QByteArray::number(0x10000000 + r, 16) + "\" size=\"65536\" />\n";
        }
        if (rows > 0)
            xml += "      </region>\n";
        xml += "    </roms>\n  </game>\n";
    };
    game("big", {}, parentRows);
    for (int c = 0; c < clones; ++c)
        game("big" + QByteArray::number(c), "big", 2);
    return xml + "</games>\n";
}

long PeakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void Measure(const char *what, int parentRows, int clones)
{
    QTemporaryDir dir;
    ProgramFolder = dir.path() + QStringLiteral("/program/");
    QDir().mkpath(ProgramFolder);
    const QString emulator = dir.path() + QStringLiteral("/emu/supermodel.sh");
    QDir().mkpath(dir.path() + QStringLiteral("/emu/Config"));
    QFile script(emulator);
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\necho 'Supermodel Version 0.3a-WIP'\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    const QByteArray xml = GamesXml(parentRows, clones);
    QFile games(dir.path() + QStringLiteral("/emu/Config/Games.xml"));
    games.open(QIODevice::WriteOnly);
    games.write(xml);
    games.close();

    ArcadeEmulatorRegistry registry;
    registry.EmulatorFile[size_t(ArcadeSystemSupermodel)] = emulator;
    ProcessRunner runner;
    std::vector<double> wall, cpu;
    qint64 written = 0;
    QString message;
    for (int run = 0; run < 3; ++run) {
        OtherArcadeListContext ctx{registry, &runner, {}, {}, {}, {}, {}};
        ctx.ShowMessage = [&message](const ListCreationMessage &m) { message = m.FullText(); };
        QElapsedTimer t;
        const double c0 = bench::CpuMs();
        t.start();
        CreateOtherArcadeGamesList(ctx, ArcadeSystemSupermodel);
        wall.push_back(double(t.elapsed()));
        cpu.push_back(bench::CpuMs() - c0);
        written = 0;
        for (int kind : {ListKindGames, ListKindStatus, ListKindRoms})
            written += QFileInfo(ProgramFolder + QStringLiteral("arcade/games/")
                                 + GetEmulatorListFileName(ArcadeSystemSupermodel, kind))
                           .size();
    }
    std::printf("%-10s %6lld KB in, %5d clones of %5d rows: %7.0f ms (%7.0f ms processor), peak %5ld MiB, %9lld bytes "
                "written%s%s\n",
                what, static_cast<long long>(xml.size() / 1024), clones, parentRows, bench::Median(wall),
                bench::Median(cpu), PeakRssMiB(), static_cast<long long>(written), message.isEmpty() ? "" : ", ",
                qPrintable(message));
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int parentRows = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int clones = argc > 2 ? std::atoi(argv[2]) : 190;
    const int overLimit = argc > 3 ? std::atoi(argv[3]) : 2000;
    Measure("in limit", parentRows, clones);
    Measure("over", parentRows, overLimit);
    return 0;
}
