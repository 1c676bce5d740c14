// The images manager's scans over all 17 picture categories for MAME's whole machine list,
// against generated picture folders holding 100,000 files in all: per category most files are
// named after games (image 1, numbered images, the default sub-folder, Game Snapshot's "name/0000"
// form) and the rest after no game. Measures "Scan Missing Images", "Scan Images of Missing
// Games" and "Scan Invalid Images" of every category, with the folder listings read cold (first
// pass) and from the shared listing cache (the median of the later passes).
//   bench_images_manager [work folder]        (default: a temporary folder)
// With "large" after the folder: one snapshot folder of 250,000 pictures, 188,000 of them named
// after no game, and "Scan Invalid Images" on it, as the scan alone (its time, and the longest
// stretch between two of its calls of the keep-alive) and in the manager's window (how late the
// window thread answered a 5 ms tick at the worst, from the click until the files list is filled).
//   bench_images_manager <work folder> large
#include "core/ArcadeSystems.h"
#include "core/FileLookup.h"
#include "core/Globals.h"
#include "core/SharedTables.h"
#include "catalogue/GameRecord.h"
#include "catalogue/GamesListItems.h"
#include "media/imagetools/ImagesManager.h"
#include "ui/common/uStatus.h"
#include "ui/iconsmanager/IconsManagerModels.h"
#include "ui/imagesmanager/uImagesManager.h"

#include "BenchSupport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

using bench::Median;

constexpr int TotalFiles = 100000;

struct Pass {
    double Missing = 0, OfMissingGames = 0, Invalid = 0;
    qsizetype MissingCount = 0, FoundCount = 0, InvalidCount = 0, Files = 0;
};

Pass RunPass(const QList<ImageGame> &games, const QString &root)
{
    Pass pass;
    ImageScanOptions options;
    options.SearchCloneImages = true;
    options.ScanMissingGames = true;
    for (int category = 0; category < ImageCategoryCount; ++category) {
        const QStringList folders{root + QString::fromLatin1(ImageCategoryTable[category].DefaultFolder) + QLatin1Char('/')};
        QElapsedTimer t;
        t.start();
        const CategoryImageFinder finder(folders, category);
        pass.MissingCount += ScanMissingImages(games, finder, options).size();
        pass.Missing += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        pass.FoundCount += ScanImagesOfMissingGames(games, finder, options).size();
        pass.OfMissingGames += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        qsizetype files = 0;
        pass.InvalidCount += ScanInvalidImages(games, folders, category, {}, &files).size();
        pass.Invalid += double(t.nsecsElapsed()) / 1e6;
        pass.Files += files;
    }
    return pass;
}

}   // namespace

namespace {

constexpr int LargeTotal = 250000;
constexpr int LargeInvalid = 188000;

// The large folder: 62,000 pictures of games (image 1 and numbered ones) and 188,000 of no game,
// most in the folder itself, some in eight sub-folders; made once and kept in the work folder.
QString MakeLargeFolder(const QString &root, const QStringList &names)
{
    const QString folder = root + QStringLiteral("large/snap/");
    const QString done = root + QStringLiteral("large/complete");
    if (QFile::exists(done))
        return folder;
    QDir(root + QStringLiteral("large")).removeRecursively();
    for (int sub = 0; sub < 8; ++sub)
        QDir().mkpath(folder + QStringLiteral("list%1/").arg(sub));
    // A small picture of its own, as a snapshot folder holds (the rows on screen show theirs).
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    auto put = [&bytes](const QString &file) {
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    };
    for (int k = 0; k < LargeTotal - LargeInvalid; ++k) {
        const QString &game = names[k % names.size()];
        const int number = k / names.size();
        if (!put(folder + game + (number == 0 ? QString() : QStringLiteral("%1").arg(number - 1, 4, 10, QLatin1Char('0')))
                 + QStringLiteral(".png")))
            return {};
    }
    for (int k = 0; k < LargeInvalid; ++k) {
        const QString place = k % 10 == 0 ? folder + QStringLiteral("list%1/").arg(k / 10 % 8) : folder;
        if (!put(place + QStringLiteral("no_game_%1.png").arg(k, 6, 10, QLatin1Char('0'))))
            return {};
    }
    put(done);
    return folder;
}

// The scan alone: its time and the longest stretch without a call of its keep-alive (the progress),
// from its start to its end.
void MeasureLargeScan(const QList<ImageGame> &games, const QString &folder)
{
    QElapsedTimer t, since;
    double longest = 0;
    const ScanProgress progress = [&](qsizetype, qsizetype) {
        longest = std::max(longest, double(since.nsecsElapsed()) / 1e6);
        since.restart();
        return true;
    };
    ClearFolderListingCache();
    t.start();
    since.start();
    qsizetype files = 0;
    const qsizetype invalid = ScanInvalidImages(games, {folder}, 1, progress, &files).size();
    longest = std::max(longest, double(since.nsecsElapsed()) / 1e6);
    std::printf("large invalid pass: %.0f ms, keep-alive at most %.0f ms apart (%lld of %lld pictures invalid)\n",
                double(t.nsecsElapsed()) / 1e6, longest, static_cast<long long>(invalid), static_cast<long long>(files));
}

// The window: "Scan Invalid Images" clicked in the manager, then the files list filled. A 5 ms tick
// runs all along; the figure is how late it came at the worst, until the list's rows are laid out.
void MeasureLargeWindow(const QList<ImageGame> &imageGames, const QString &folder)
{
    auto list = std::make_shared<GamesListData>();
    for (const ImageGame &g : imageGames) {
        TEasyGameInfo item;
        item.SetName = g.SetName;
        item.Title = g.Title;
        item.CloneOf = g.CloneOf;
        item.ArcadeSystem = 1;
        item.IconType = quint8(g.IconType);
        item.HasRomFiles = 1;
        list->Items.push_back(item);
    }
    // The window keeps its settings in a program folder of its own.
    QTemporaryDir program;
    ProgramFolder = program.path() + QLatin1Char('/');
    TFormStatus status;
    FormStatus = &status;
    ImagesManagerHost host;
    host.Games = &list;
    host.CategoryFolders = [folder](int, int) { return QStringList{folder}; };
    TFormImagesManager manager(host);
    manager.SetCategory(1);
    manager.resize(1600, 900);
    manager.show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    ClearFolderListingCache();

    QElapsedTimer clock, since;
    double latest = 0, filled = 0, returned = 0;
    int lastRange = -1;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        latest = std::max(latest, double(since.nsecsElapsed()) / 1e6 - 5);
        since.restart();
        // The rows are laid out once the list's scroll range stops growing.
        const int range = manager.NotUsedImagesList->verticalScrollBar()->maximum();
        if (range != lastRange) {
            lastRange = range;
            filled = double(clock.nsecsElapsed()) / 1e6;
        }
    });
    clock.start();
    since.start();
    tick.start(5);
    QTimer::singleShot(0, [&] {
        manager.ScanInvalidImages();
        returned = double(clock.nsecsElapsed()) / 1e6;
    });
    // Until the range has kept still for three seconds after the scan.
    while (returned == 0 || double(clock.nsecsElapsed()) / 1e6 - std::max(filled, returned) < 3000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::printf("large invalid scan in the window: %lld files listed, the scan returned after %.0f ms, the rows were laid out "
                "after %.0f ms, the window answered a 5 ms tick %.0f ms late at the worst\n",
                static_cast<long long>(manager.Files.size()), returned, filled, latest);
    manager.close();
    FormStatus = nullptr;
}

int RunLarge(const QString &root)
{
    const QStringList names = bench::MachineNames();
    QList<ImageGame> games;
    games.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        ImageGame g;
        g.SetName = g.Title = names[i];
        g.ArcadeSystem = ArcadeSystemMame;
        if (i % 4 == 3)
            g.CloneOf = names[i - 1];
        g.IconType = g.CloneOf.isEmpty() ? GameIconTypes::MameParent : GameIconTypes::MameClone;
        games << g;
    }
    const QString folder = MakeLargeFolder(root, names);
    if (folder.isEmpty()) {
        std::fprintf(stderr, "cannot write the large folder under %s\n", qPrintable(root));
        return 1;
    }
    MeasureLargeScan(games, folder);
    MeasureLargeWindow(games, folder);
    return 0;
}

}   // namespace

int main(int argc, char **argv)
{
    if (argc > 2 && qstrcmp(argv[2], "large") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return RunLarge(QString::fromLocal8Bit(argv[1]) + QLatin1Char('/'));
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    const QString root = (argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path()) + QStringLiteral("/pictures/");
    const QStringList names = bench::MachineNames();
    QList<ImageGame> games;
    games.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        ImageGame g;
        g.SetName = names[i];
        g.Title = names[i];
        g.ArcadeSystem = ArcadeSystemMame;
        // Every fourth machine a clone of the one before; every fifth one the user does not have.
        if (i % 4 == 3)
            g.CloneOf = names[i - 1];
        const bool have = i % 5 != 0;
        g.IconType = g.CloneOf.isEmpty() ? (have ? GameIconTypes::MameParent : GameIconTypes::MameParentNA)
                                         : (have ? GameIconTypes::MameClone : GameIconTypes::MameCloneNA);
        g.Availability = have ? 0 : 2;
        games << g;
    }

    // The files: about 5,900 per category, four in five named after a game.
    const QByteArray bytes("\x89PNG\r\n\x1a\n");
    const int perCategory = TotalFiles / ImageCategoryCount;
    int written = 0;
    for (int category = 0; category < ImageCategoryCount; ++category) {
        const QString folder = root + QString::fromLatin1(ImageCategoryTable[category].DefaultFolder) + QLatin1Char('/');
        const QString sub = folder + QString::fromLatin1(ImageCategoryTable[category].DefaultFolder) + QLatin1Char('/');
        QDir().mkpath(sub);
        const int count = category < TotalFiles % ImageCategoryCount ? perCategory + 1 : perCategory;
        for (int k = 0; k < count; ++k) {
            const QString game = names[(qsizetype(k) * 7 + category * 131) % names.size()];
            QString file;
            switch (k % 10) {
            case 0: case 1: file = folder + QStringLiteral("junk%1_%2.png").arg(category).arg(k); break;
            case 2: file = sub + game + QStringLiteral(".png"); break;
            case 3: file = folder + game + QStringLiteral("0000.png"); break;
            case 4:
                if (category == 1) {
                    QDir().mkpath(folder + game);
                    file = folder + game + QStringLiteral("/0001.png");
                    break;
                }
                [[fallthrough]];
            default: file = folder + game + (category == 2 && k % 3 == 0 ? QStringLiteral(".jpg") : QStringLiteral(".png")); break;
            }
            if (!QFile::exists(file)) {
                QFile out(file);
                if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                    return 1;
                }
            }
            ++written;
        }
    }

    // Reading the folders alone, through the shared listing cache emptied first.
    std::vector<double> listing;
    for (int run = 0; run < 3; ++run) {
        ClearFolderListingCache();
        QElapsedTimer t;
        t.start();
        qsizetype entries = 0;
        for (int category = 0; category < ImageCategoryCount; ++category)
            entries += ListFolderNames(root + QString::fromLatin1(ImageCategoryTable[category].DefaultFolder) + QLatin1Char('/'))
                           .ByFoldedName.size();
        listing.push_back(double(t.nsecsElapsed()) / 1e6);
        if (run == 0)
            std::printf("the 17 category folders hold %lld entries\n", static_cast<long long>(entries));
    }
    std::printf("listing the 17 category folders (no cache): median %.0f ms\n", Median(listing));
    ClearFolderListingCache();
    const Pass cold = RunPass(games, root);
    std::vector<double> missing, ofMissing, invalid, total;
    Pass warm;
    for (int run = 0; run < 5; ++run) {
        warm = RunPass(games, root);
        missing.push_back(warm.Missing);
        ofMissing.push_back(warm.OfMissingGames);
        invalid.push_back(warm.Invalid);
        total.push_back(warm.Missing + warm.OfMissingGames + warm.Invalid);
    }
    std::printf("games: %lld, picture files written: %d, picture files the invalid scans saw: %lld\n",
                static_cast<long long>(games.size()), written, static_cast<long long>(warm.Files));
    std::printf("all 17 categories, first pass (folder listings read cold): missing %.0f ms, of missing games %.0f ms, "
                "invalid %.0f ms, together %.0f ms\n",
                cold.Missing, cold.OfMissingGames, cold.Invalid, cold.Missing + cold.OfMissingGames + cold.Invalid);
    std::printf("all 17 categories, median of 5 later passes: missing %.0f ms (%lld games listed), of missing games %.0f ms "
                "(%lld found), invalid %.0f ms (%lld files listed), together %.0f ms\n",
                Median(missing), static_cast<long long>(warm.MissingCount), Median(ofMissing),
                static_cast<long long>(warm.FoundCount), Median(invalid), static_cast<long long>(warm.InvalidCount), Median(total));
    return 0;
}
