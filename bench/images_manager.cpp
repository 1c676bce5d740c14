// The images manager's scans over all 17 picture categories for MAME's whole machine list,
// against generated picture folders holding 100,000 files in all: per category most files are
// named after games (image 1, numbered images, the default sub-folder, Game Snapshot's "name/0000"
// form) and the rest after no game. Measures "Scan Missing Images", "Scan Images of Missing
// Games" and "Scan Invalid Images" of every category, with the folder listings read cold (first
// pass) and from the shared listing cache (the median of the later passes).
//   bench_images_manager [work folder]        (default: a temporary folder)
#include "core/ArcadeSystems.h"
#include "core/FileLookup.h"
#include "core/SharedTables.h"
#include "catalogue/GameRecord.h"
#include "media/imagetools/ImagesManager.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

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

int main(int argc, char **argv)
{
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
