// Console games lists: creating one list from a generated game folder, and what loading the lists
// of all 66 systems adds to loading the arcade list.
//
//   bench_console_lists [files] [games-per-system] [arcade-machines]
//
// 1. A folder of `files` game files (default 20,000) in nested folders, a quarter of them ZIP and
//    7z archives of two members each, becomes a games list (the archives are listed, not unpacked).
// 2. A program folder with a generated arcade list of `arcade-machines` (default 45,000) is loaded
//    alone, then with 66 console lists of `games-per-system` games (default 5,000) each.
// Each figure is the median of five runs, wall clock and processor time.

#include "core/Globals.h"
#include "catalogue/GamesListLines.h"
#include "catalogue/GamesListLoader.h"
#include "conscomp/ConsoleListCreation.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::CpuMs;
using bench::Median;

// When the file cannot be opened nothing is written and the caller is not told; the QFile closes,
// and so flushes, as it goes out of scope.
void WriteBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

// Builds a two-member archive, replacing whatever stood at path. If libzip cannot open it, the
// function returns without making one.
void MakeZip(const QString &path, const QByteArray &a, const QByteArray &b)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return;
    // The last 0 of zip_source_buffer leaves the bytes owned by the caller: libzip keeps only the
    // pointer and reads through it in zip_close, so a and b must stay alive and unchanged until
    // then.
    zip_file_add(z, "game.bin", zip_source_buffer(z, a.constData(), zip_uint64_t(a.size()), 0), 0);
    zip_file_add(z, "readme.txt", zip_source_buffer(z, b.constData(), zip_uint64_t(b.size()), 0), 0);
    zip_close(z);
}

// The 7z twin of MakeZip, with the same two member names, written through libarchive. The format
// has to be chosen before the file is opened, and the writer is freed on both ways out.
void MakeSevenZip(const QString &path, const QByteArray &a, const QByteArray &b)
{
    archive *w = archive_write_new();
    archive_write_set_format_7zip(w);
    if (archive_write_open_filename(w, QFile::encodeName(path).constData()) != ARCHIVE_OK) {
        archive_write_free(w);
        return;
    }
    // Holds pointers to the caller's arrays, so the member data is not copied.
    const std::pair<const char *, const QByteArray *> members[] = {{"game.bin", &a}, {"readme.txt", &b}};
    for (const auto &[name, data] : members) {
        archive_entry *e = archive_entry_new();
        archive_entry_set_pathname(e, name);
        // The size must be known before archive_write_header, because libarchive takes no more
        // data for an entry than its header announced.
        archive_entry_set_size(e, data->size());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_write_header(w, e);
        archive_write_data(w, data->constData(), size_t(data->size()));
        archive_entry_free(e);
    }
    archive_write_close(w);
    archive_write_free(w);
}

// Spreads the files over nested folders by their number. One in eight becomes a ZIP, one in eight
// a 7z and the rest plain .md files: 0 gives a ZIP, 4 a 7z, 1 to 3 and 5 to 7 plain files. The
// number in the name keeps the paths distinct.
void GenerateGameFolder(const QString &root, int files)
{
    const QByteArray rom(2048, 'r');
    const QByteArray text(64, 't');
    for (int i = 0; i < files; ++i) {
        const QString folder = root + QStringLiteral("/region%1/letter%2/").arg(i % 4).arg(i % 26);
        // The pair (i % 4, i % 26) repeats after 52 files, the least common multiple, so the first
        // 104 already meet each folder and later files need no mkpath. Changing either modulus
        // means checking this bound again.
        if (i < 104)
            QDir().mkpath(folder);
        const QString name = folder + QStringLiteral("Game %1 (Rev %2)").arg(i, 5, 10, QLatin1Char('0')).arg(i % 3);
        if (i % 8 == 0)
            MakeZip(name + QStringLiteral(".zip"), rom, text);
        else if (i % 8 == 4)
            MakeSevenZip(name + QStringLiteral(".7z"), rom, text);
        else
            WriteBytes(name + QStringLiteral(".md"), rom);
    }
}

// Writes three parallel files, one record per machine in the same order. programFolder must end in
// a slash, since the relative path is simply appended. The files are closed on return, so a load
// that follows sees them whole.
void GenerateArcadeList(const QString &programFolder, int machines)
{
    const QString games = programFolder + QStringLiteral("arcade/games/");
    QDir().mkpath(games);
    QFile zv(games + QStringLiteral("mame.zv"));
    QFile status(games + QStringLiteral("mame.zvstatus"));
    QFile roms(games + QStringLiteral("mame.zvrom"));
    zv.open(QIODevice::WriteOnly);
    status.open(QIODevice::WriteOnly);
    roms.open(QIODevice::WriteOnly);
    zv.write("[info_file]\r\ndescription=MAME Games List\r\nversion=0.251\r\n\r\n");
    for (int i = 0; i < machines; ++i) {
        GameRecord r;
        r.ArcadeSystem = 1;
        r.SetName = QStringLiteral("game%1").arg(i, 5, 10, QLatin1Char('0'));
        r.Title = QStringLiteral("Generated Game %1").arg(i);
        r.Year = QString::number(1975 + i % 45);
        r.Manufacturer = QStringLiteral("Maker %1").arg(i % 40);
        r.IconType = 4;
        // Integer division gives 40 neighbouring machines one driver: 0 to 39 share driver0.cpp,
        // 40 starts driver1.cpp.
        r.DriverName = QStringLiteral("driver%1.cpp").arg(i / 40);
        // A section header comes before every fifth machine only, so game00000 to game00004 all
        // stand under [game00000] and game00005 opens the next group.
        if (i % 5 == 0)
            zv.write(QStringLiteral("[%1]\r\n").arg(r.SetName).toUtf8());
        zv.write((r.SetName + QLatin1Char('=') + SerializeGameRecord(r, RecordForm::Arcade) + QStringLiteral("\r\n")).toUtf8());
        status.write((SerializeStatusRecord(r) + QStringLiteral("\r\n")).toUtf8());
        // Unlike mame.zv, this file gives each machine its own section, with a single ROM line and
        // a blank line to end it.
        roms.write(QStringLiteral("[%1]\r\n").arg(r.SetName).toUtf8());
        roms.write((SerializeRomRecord(0, false, false, QStringLiteral("rom%1.bin").arg(i), QStringLiteral("0badf00d"),
                                       QStringLiteral("65536"), QString(), false, false)
                    + QStringLiteral("\r\n\r\n"))
                       .toUtf8());
    }
}

// Writes one list per system, numbered from 1 up to and including ConsoleSystemCount, under the
// file name SystemGamesListFile gives. The set names repeat from system to system; ConsoleSystem
// tells the records apart.
void GenerateConsoleLists(const QString &programFolder, int gamesPerSystem)
{
    const QString folder = programFolder + QStringLiteral("console_computer/games/");
    QDir().mkpath(folder);
    for (int system = 1; system <= ConsoleSystemCount; ++system) {
        QFile list(folder + SystemGamesListFile(system));
        list.open(QIODevice::WriteOnly);
        for (int i = 0; i < gamesPerSystem; ++i) {
            GameRecord r;
            r.ConsoleSystem = quint8(system);
            r.MediaKind = SystemHasCartridge(system) ? 1 : 2;
            r.SetName = QStringLiteral("Game %1 (Rev %2).bin").arg(i, 5, 10, QLatin1Char('0')).arg(i % 3);
            r.Size = 2048 + i;
            list.write((SerializeConsoleFileRecord(r) + QStringLiteral("\r\n")).toUtf8());
        }
    }
}

// Returns the median wall and processor milliseconds of runs loads. It passes no folder: main
// points ProgramFolder at the generated one first.
std::pair<double, double> TimeLoad(int runs)
{
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        // A new object for each run keeps one load's items out of the next. It is destroyed after
        // both figures are taken, so freeing the list is not counted.
        GamesListData data;
        GamesListLoadOptions options;
        QElapsedTimer t;
        const double c0 = CpuMs();
        t.start();
        LoadGamesList(data, options, {});
        wall.push_back(double(t.elapsed()));
        // CpuMs counts the whole process, all threads together, so this figure can exceed the wall
        // time if work runs in parallel.
        cpu.push_back(CpuMs() - c0);
    }
    return {Median(wall), Median(cpu)};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? atoi(argv[1]) : 20000;
    const int perSystem = argc > 2 ? atoi(argv[2]) : 5000;
    const int machines = argc > 3 ? atoi(argv[3]) : 45000;

    QTemporaryDir dir;
    // The slash is needed because paths are made by appending to ProgramFolder directly.
    ProgramFolder = dir.path() + QLatin1Char('/');

    // 1. Creating one list.
    GenerateGameFolder(dir.filePath(QStringLiteral("md")), files);
    ConsoleSystemSettings settings;
    ResetSystemSettings(settings);
    // The 4 here is the system number passed to CreateCustomGamesList and SystemGamesListFile
    // below; all three have to agree.
    settings.GameFolders[4][1] = QStringList{dir.filePath(QStringLiteral("md"))};
    std::vector<double> wall, cpu;
    int listed = 0;
    for (int run = 0; run < 5; ++run) {
        ConsoleListCreationRun r;
        r.YesToAll = true;
        // Among the generated names only the readme.txt inside each archive has this extension.
        r.IgnoredExtensions = {QStringLiteral(".txt")};
        // Lies beside the md folder, not inside it, so the created list is never among the files
        // being listed.
        r.GamesFolder = dir.filePath(QStringLiteral("created/"));
        QElapsedTimer t;
        const double c0 = CpuMs();
        t.start();
        CreateCustomGamesList(settings, 4, true, false, r);
        wall.push_back(double(t.elapsed()));
        cpu.push_back(CpuMs() - c0);
        // Read back after both clocks were taken, so it adds nothing to the figures. Games are
        // counted as line ends; a list that cannot be opened counts as 0, and the last run's count
        // is the one printed.
        QFile list(r.GamesFolder + SystemGamesListFile(4));
        list.open(QIODevice::ReadOnly);
        listed = int(list.readAll().count('\n'));
    }
    std::printf("create console list: %d files (%d archives) -> %d games: median %.0f ms wall, %.0f ms cpu\n", files, files / 4, listed,
                Median(wall), Median(cpu));

    // 2. Loading: arcade alone, then with the 66 console lists.
    QTemporaryDir programDir;
    ProgramFolder = programDir.path() + QLatin1Char('/');
    GenerateArcadeList(ProgramFolder, machines);
    // Must come before GenerateConsoleLists, which adds to the same folder: the second measurement
    // then differs from this one only by the console lists.
    const auto [arcadeWall, arcadeCpu] = TimeLoad(5);
    GenerateConsoleLists(ProgramFolder, perSystem);
    const auto [allWall, allCpu] = TimeLoad(5);
    std::printf("load arcade list (%d machines): median %.0f ms wall, %.0f ms cpu\n", machines, arcadeWall, arcadeCpu);
    // What the console lists add is the difference of two medians, not a median of differences, so
    // with very small lists noise can even make it negative.
    std::printf("load arcade + 66 console lists (%d games each): median %.0f ms wall, %.0f ms cpu; console lists add %.0f ms wall, "
                "%.0f ms cpu\n",
                perSystem, allWall, allCpu, allWall - arcadeWall, allCpu - arcadeCpu);
    return 0;
}
