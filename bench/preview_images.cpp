// Preview pictures on generated data the size of a full MAME set: a picture folder and a
// "snap.zip" with one PNG per machine (the names of `mame -listfull`, or 40,000 made-up names
// without MAME). Measures the listing of the archive, the time from a selection change to the
// first panel painted with its 640x480 picture (from the folder and from the archive), and the
// memory while the selection runs through the whole list.
//   bench_preview_images [work folder]        (default: a temporary folder)
//   bench_preview_images --make <folder>      only writes the data (for trying the program)
#include "media/preview/ImageIndexBuilder.h"
#include "media/preview/ImageZipIndex.h"
#include "ui/imagepanels/uImagePanels.h"

#include "BenchSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

using bench::MachineNames;
using bench::Median;
using bench::RssKiB;

constexpr int LargeCount = 300;   // machines with a 640x480 picture; the rest get 64x48

QByteArray Picture(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 37 % 360, 160, 120));
    QPainter p(&image);
    for (int i = 0; i < 24; ++i) {
        p.setPen(QColor::fromHsv((seed * 13 + i * 29) % 360, 200, 230));
        p.drawEllipse(QPoint((seed * 7 + i * 53) % width, (seed * 3 + i * 31) % height), 8 + i * width / 40, 6 + i * height / 40);
    }
    p.drawText(QRect(0, 0, width, height), Qt::AlignCenter, QString::number(seed));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void MakeData(const QString &folder, const QStringList &names)
{
    QDir().mkpath(folder + QStringLiteral("/snap"));
    QDir().mkpath(folder + QStringLiteral("/zip"));
    const QByteArray small = Picture(64, 48, 1);
    bench::WriteZip(folder + QStringLiteral("/zip/snap.zip"), names, QStringLiteral(".png"), [&](qsizetype i) {
        const QByteArray picture = i < LargeCount ? Picture(640, 480, int(i)) : small;
        QFile file(folder + QStringLiteral("/snap/") + names[i] + QStringLiteral(".png"));
        if (file.open(QIODevice::WriteOnly))
            file.write(picture);
        return picture;
    }, true);
}

// Selection to painted panel, in milliseconds, for the first `count` machines.
std::vector<double> SelectionTimes(TImagePanelsArea &area, const QStringList &names, int count, bool &allPainted,
                                   std::vector<double> *cpuTimes = nullptr)
{
    std::vector<double> times;
    allPainted = true;
    for (int i = 0; i < count; ++i) {
        PreviewGame game;
        game.SetName = names[i];
        game.ArcadeSystem = 1;
        area.ResetImagePanels();
        bool done = false;
        QElapsedTimer timer;
        const auto connection = QObject::connect(area.Loader, &PreviewLoader::ResultReady, &area, [&](const PreviewResult &) {
            area.Panels[1]->repaint();   // the result is applied first (connected earlier)
            done = true;
        });
        const std::clock_t cpu = std::clock();
        timer.start();
        area.ShowGameImages(game);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (cpuTimes)
            cpuTimes->push_back(double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);
        QObject::disconnect(connection);
        allPainted = allPainted && area.Panels[1]->HasPicture() && area.Panels[1]->PictureSize() == QSize(640, 480);
    }
    return times;
}

}   // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QStringList names = MachineNames();
    if (args.size() == 3 && args[1] == QLatin1String("--make")) {
        MakeData(args[2], names);
        std::printf("%lld pictures in %s/snap and %s/zip/snap.zip\n", qlonglong(names.size()), qPrintable(args[2]), qPrintable(args[2]));
        return 0;
    }
    QTemporaryDir tmp;
    const QString folder = args.size() == 2 ? args[1] : tmp.path();
    QElapsedTimer made;
    made.start();
    if (!QFile::exists(folder + QStringLiteral("/zip/snap.zip")))   // a folder made before is used again
        MakeData(folder, names);
    std::printf("data: %lld machines (%d with 640x480 pictures), written in %.1f s\n", qlonglong(names.size()), LargeCount,
                made.elapsed() / 1000.0);

    // Wall time, and the processor time the work took (the same on an idle machine; on a busy
    // one the wall time also counts the waits for a processor).
    std::vector<double> indexTimes, indexCpu;
    qsizetype members = 0;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer t;
        const std::clock_t cpu = std::clock();
        t.start();
        const auto index = BuildImageZipIndex(folder + QStringLiteral("/zip/snap.zip"), true);
        indexTimes.push_back(t.nsecsElapsed() / 1e6);
        indexCpu.push_back(double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);
        members = index ? index->Count() : 0;
    }
    std::printf("ZIP index of %lld members: median %.1f ms wall, %.1f ms processor (target 300 ms)\n", qlonglong(members),
                Median(indexTimes), Median(indexCpu));

    TImagePanelsArea area;
    area.resize(660, 520);
    area.show();
    area.ResetImageNumbers();
    area.SetPanelCategory(1, 1);
    area.States[1].LayoutCategory = 1;
    for (const bool fromArchive : {false, true}) {
        auto tables = std::make_shared<PreviewSearchTables>();
        tables->ArcadeFolders[1][1] = {folder + (fromArchive ? QStringLiteral("/zip/") : QStringLiteral("/snap/"))};
        ImageIndexRequest request;
        request.ArcadeCategories = {1};
        request.ArcadeSystems[1] = true;
        tables->Archives = BuildImageZipIndexes(request, *tables, nullptr);
        area.Tables = tables;
        area.Loader->Cache().Clear();   // no picture comes from the cache
        bool painted = false;
        SelectionTimes(area, names, 5, painted);   // warms the folder listing and the open archive
        std::vector<double> cpu;
        const std::vector<double> times = SelectionTimes(area, names.mid(5), LargeCount - 5, painted, &cpu);
        std::printf("selection -> first panel painted (640x480 PNG, %s): median %.2f ms wall (max %.2f), %.2f ms processor, over %zu selections%s (target 30 ms)\n",
                    fromArchive ? "snap.zip" : "folder", Median(times), *std::max_element(times.begin(), times.end()),
                    Median(cpu), times.size(), painted ? "" : " [SOME NOT PAINTED]");
    }

    // Holding an arrow key through the whole list: every selection asks, most results go stale.
    const long before = RssKiB();
    long peak = before;
    qsizetype peakCache = 0;
    QElapsedTimer scroll;
    scroll.start();
    for (qsizetype i = 0; i < names.size(); ++i) {
        PreviewGame game;
        game.SetName = names[i];
        game.ArcadeSystem = 1;
        area.ShowGameImages(game);
        QCoreApplication::processEvents();
        if (i % 500 == 0) {
            peak = std::max(peak, RssKiB());
            peakCache = std::max(peakCache, area.Loader->Cache().UsedKiB());
        }
    }
    while (area.Loader->AnyLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    std::printf("scrolling through %lld machines: %.1f s; resident memory %ld -> peak %ld KiB; picture cache peak %lld KiB (cap %d KiB); last panel shows %s\n",
                qlonglong(names.size()), scroll.elapsed() / 1000.0, before, peak, qlonglong(peakCache), 48 * 1024,
                qPrintable(area.States[1].FileName.section(QLatin1Char('/'), -1)));
    return 0;
}
