// Game icons on generated data the size of a full MAME set: an "icons.zip" with one small icon
// per machine (the names of `mame -listfull`, or 40,000 made-up names without MAME). Measures
// the listing of the archive, the time to resolve the first screen of icons (60 items at 16, 32
// and 48 pixels, on the two worker threads the games list uses), and the memory of the games
// list's icon cache after every machine's icon went through it.
//   bench_game_icons [work folder]        (default: a temporary folder)
//   bench_game_icons --make <folder>      only writes the data (for trying the program)
#include "media/icons/GameIcons.h"
#include "media/icons/IcoFile.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <malloc.h>

namespace {

using bench::MachineNames;
using bench::Median;
using bench::RssKiB;

// A small icon as the packs hold them: 16 and 32 pixel images (24-bit and 32-bit), about 4 KiB.
QByteArray IconFor(int seed)
{
    QList<QImage> images;
    for (int size : {16, 32, 32}) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor::fromHsv(seed * 37 % 360, 200, 220));
        p.drawEllipse(1, 1, size - 2, size - 2);
        p.end();
        images << image;
    }
    return BuildIcoData(images, {IcoStorage::Bitmap24, IcoStorage::Bitmap24, IcoStorage::Bitmap32});
}

void MakeData(const QString &folder, const QStringList &names)
{
    QDir().mkpath(folder);
    bench::WriteZip(folder + QStringLiteral("/icons.zip"), names, QStringLiteral(".ico"), [](qsizetype i) { return IconFor(int(i % 64)); },
                    false);
}

// Resolves the icons of names[first, first + count) at the width on the two worker threads;
// milliseconds until the last one is back, and how many were found.
double ResolveScreen(const GameIconSources &sources, const QStringList &names, int first, int count, int width, int &found)
{
    QThreadPool pool;
    pool.setMaxThreadCount(2);
    std::atomic<int> hits{0};
    QElapsedTimer timer;
    timer.start();
    for (int i = first; i < first + count && i < names.size(); ++i) {
        const QString name = names[i];
        pool.start([&sources, &hits, name, width] {
            GameIconQuery q;
            q.SetName = name;
            if (!sources.Resolve(q, GameIconOptions{}, width).isNull())
                ++hits;
        });
    }
    pool.waitForDone();
    found = hits;
    return timer.nsecsElapsed() / 1e6;
}

}   // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QStringList names = MachineNames();
    if (args.size() == 3 && args[1] == QLatin1String("--make")) {
        MakeData(args[2], names);
        std::printf("wrote %s/icons.zip with %lld icons\n", qPrintable(args[2]), static_cast<long long>(names.size()));
        return 0;
    }
    QTemporaryDir temp;
    const QString folder = args.size() > 1 ? args[1] : temp.path();
    if (!QFileInfo::exists(folder + QStringLiteral("/icons.zip")))
        MakeData(folder, names);
    const QStringList folders{folder + QLatin1Char('/')};

    std::vector<double> indexTimes;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        const GameIconSources sources(folders, true, {});
        indexTimes.push_back(timer.nsecsElapsed() / 1e6);
        if (sources.ArchiveCount() != 1) {
            std::fprintf(stderr, "the archive was not listed\n");
            return 1;
        }
    }
    std::printf("icons.zip with %lld icons listed: median %.1f ms (target at most 300 ms)\n",
                static_cast<long long>(names.size()), Median(indexTimes));

    const GameIconSources sources(folders, true, {});
    for (int width : {16, 32, 48}) {
        std::vector<double> times;
        int found = 0;
        for (int run = 0; run < 5; ++run)
            times.push_back(ResolveScreen(sources, names, 1000 + run * 500, 60, width, found));
        std::printf("first screen (60 icons at %d px): median %.1f ms, %d found (target at most 100 ms)\n", width, Median(times), found);
    }

    // Memory: every machine's icon resolved into the games list's cache, at the sizes of the
    // icon views (16: details and small icons, 32: large icons, 48: tiles). The cache keeps
    // pictures up to its budget, so the larger sizes hold the most recently shown part.
    for (int width : {16, 32, 48}) {
        const long before = RssKiB();
        {
            GameIconCache cache;
            QElapsedTimer timer;
            timer.start();
            for (const QString &name : names) {
                GameIconQuery q;
                q.SetName = name;
                cache.Insert(QStringLiteral("1||") + name + QLatin1Char('|') + QString::number(width),
                             QPixmap::fromImage(sources.Resolve(q, GameIconOptions{}, width)));
            }
            const double all = timer.nsecsElapsed() / 1e9;
            const long after = RssKiB();
            std::printf("all %lld icons resolved at %d px in %.1f s: %lld held (%.1f MiB of pictures), resident memory +%.1f MiB "
                        "(target below 200 MiB)\n",
                        static_cast<long long>(names.size()), width, all, static_cast<long long>(cache.Count()),
                        cache.Bytes() / 1048576.0, (after - before) / 1024.0);
        }
        malloc_trim(0);   // the next size starts from what the process really holds again
    }
    return 0;
}
