// The Thumbnails view on a full list of 40,000 games with a snapshot each: the time from the
// switch to the first screen of pictures, the longest stretch the user-interface thread is
// busy while scrolling page by page through the whole list, and the resident memory.
// The pictures are generated once into $ZV_BENCH_THUMBS (default /tmp/zv_bench_thumbs).
#include "BenchSupport.h"

#include "catalogue/GamesListSorting.h"
#include "catalogue/GamesListViewModes.h"
#include "media/preview/Thumbnails.h"
#include "ui/gameslist/GamesIconsView.h"
#include "ui/gameslist/GamesListModel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QtConcurrent>

#include <cstdio>
#include <ctime>
#include <numeric>

namespace {

constexpr int kGames = 40000;

// Processor time of the calling thread in milliseconds: a stretch that took long on the clock
// but little here was the machine running something else.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

QString PictureFolder()
{
    const QString folder = qEnvironmentVariable("ZV_BENCH_THUMBS", QStringLiteral("/tmp/zv_bench_thumbs"));
    return folder + QStringLiteral("/snap/");
}

// 320 x 240 pictures, a few in portrait, each different.
void MakePictures(const QStringList &names)
{
    const QString folder = PictureFolder();
    QDir().mkpath(folder);
    if (QDir(folder).entryList(QDir::Files).size() >= names.size())
        return;
    std::printf("Generating %lld pictures in %s ...\n", qlonglong(names.size()), qPrintable(folder));
    std::fflush(stdout);
    QList<int> indexes(names.size());
    std::iota(indexes.begin(), indexes.end(), 0);
    QtConcurrent::blockingMap(indexes, [&](int i) {
        const bool portrait = i % 7 == 0;
        QImage image(portrait ? 240 : 320, portrait ? 320 : 240, QImage::Format_RGB888);
        image.fill(QColor::fromHsv(i * 37 % 360, 160, 120));
        QPainter p(&image);
        p.setPen(Qt::white);
        p.drawText(image.rect(), Qt::AlignCenter, names[i]);
        p.fillRect(10 + i % 200, 10, 30, 30, Qt::yellow);
        p.end();
        image.save(folder + names[i] + QStringLiteral(".png"), "PNG", 30);
    });
}

struct Provider {
    PictureCache cache;
    ThumbnailQueue queue{cache};
    std::shared_ptr<PreviewSearchTables> tables = std::make_shared<PreviewSearchTables>();
    std::shared_ptr<GamesListData> games;
    GamesListModel *model = nullptr;
    GamesIconsView *view = nullptr;
    std::vector<quint8> state;   // 0 none, 1 pending, 2 loaded, 3 none found
    std::vector<QString> keys;

    ThumbnailPaint Paint(const QModelIndex &index, QSize area)
    {
        ThumbnailPaint paint;
        const int item = model->ItemIndexAt(index);
        if (item < 0)
            return paint;
        quint8 &s = state[size_t(item)];
        if (s == 2) {
            if (auto image = cache.Peek(keys[size_t(item)]))
                paint.Image = *image;
            else
                s = 0;
        }
        if (s == 0) {
            ThumbnailRequest r;
            r.Item = item;
            r.Query.Game.SetName = games->Items[size_t(item)].SetName;
            r.Query.Game.ArcadeSystem = 1;
            r.Tables = tables;
            r.Cell = area;
            queue.Submit(std::move(r));
            s = 1;
        }
        paint.Pending = s == 1;
        return paint;
    }
    // Cells in sight still without their picture; -1 while nothing is laid out yet.
    int VisibleMissing() const
    {
        if (!view->indexAt(QPoint(10, 10)).isValid())
            return -1;
        int missing = 0;
        const QRect shown = view->viewport()->rect();
        for (int y = 0; y < shown.height(); y += 20)
            for (int x = 0; x < shown.width(); x += 20) {
                const int item = model->ItemIndexAt(view->indexAt(QPoint(x, y)));
                if (item >= 0 && state[size_t(item)] != 2 && state[size_t(item)] != 3)
                    ++missing;
            }
        return missing;
    }
};

}   // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList names = bench::MachineNames();
    names = names.mid(0, kGames);
    while (names.size() < kGames)
        names << QStringLiteral("extra%1").arg(names.size());
    MakePictures(names);

    Provider p;
    p.games = std::make_shared<GamesListData>();
    for (const QString &name : names) {
        TEasyGameInfo game;
        game.Title = name;
        game.SetName = name;
        game.ArcadeSystem = 1;
        p.games->Items.push_back(std::move(game));
    }
    p.state.assign(p.games->Items.size(), 0);
    p.keys.assign(p.games->Items.size(), QString());
    p.tables->ArcadeFolders[1][1] = {PictureFolder()};
    QObject::connect(&p.queue, &ThumbnailQueue::Delivered, [&](const ThumbnailResult &r) {
        if (r.Item < 0 || p.state[size_t(r.Item)] != 1)
            return;
        p.state[size_t(r.Item)] = r.Found && !r.Image.isNull() ? 2 : 3;
        p.keys[size_t(r.Item)] = r.Key;
        p.view->viewport()->update(p.view->visualRect(p.model->IndexOfItem(r.Item)));
    });
    GamesListModel model;
    model.SetGames(p.games);
    std::vector<int> all(p.games->Items.size());
    std::iota(all.begin(), all.end(), 0);
    model.SetVisibleOrder(ArrangeVisibleGames(all, *p.games, GamesListSortState{}, false, {}, false));
    GamesIconsView view;
    p.model = &model;
    p.view = &view;
    view.SetGamesModel(&model, nullptr);
    view.SetThumbnailSource([&](const QModelIndex &index, QSize area) { return p.Paint(index, area); });
    QObject::connect(view.verticalScrollBar(), &QScrollBar::valueChanged, [&] {
        for (int item : p.queue.DropQueued())
            if (p.state[size_t(item)] == 1)
                p.state[size_t(item)] = 0;
    });
    view.resize(1130, 570);
    view.show();
    QApplication::processEvents();
    const long rssBefore = bench::RssKiB();

    // The switch: from the moment the view takes the Thumbnails layout until every cell in
    // sight shows its picture.
    QElapsedTimer timer;
    timer.start();
    GamesIconsLayout layout;
    layout.ViewMode = ViewModes::Thumbnails;
    view.ApplyLayout(layout);
    view.doItemsLayout();
    view.viewport()->repaint();
    qint64 firstPaint = timer.elapsed();
    while (p.VisibleMissing() != 0 && timer.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        view.viewport()->repaint();
    }
    const qint64 firstScreen = timer.elapsed();

    // The rest of the list is laid out in batches before paging through it.
    for (int stable = 0, last = -1; stable < 20 && timer.elapsed() < 60000;) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        const int max = view.verticalScrollBar()->maximum();
        stable = max == last ? stable + 1 : 0;
        last = max;
    }
    // Page by page through the whole list; each page gets 20 ms to fill in, as a user paging
    // quickly would give it. Every event-loop pass and repaint is timed.
    std::vector<double> blocks;
    QStringList slow;   // every stretch over 16 ms, to tell a real stall from the machine's noise
    double longest = 0;
    double longestCpu = 0;   // the same stretches in the thread's own processor time
    QScrollBar *bar = view.verticalScrollBar();
    int pages = 0;
    long peakRss = bench::RssKiB();
    QElapsedTimer total;
    total.start();
    while (bar->value() < bar->maximum()) {
        QElapsedTimer step;
        step.start();
        double cpu = ThreadCpuMs();
        bar->setValue(bar->value() + bar->pageStep());
        view.viewport()->repaint();
        double ms = step.nsecsElapsed() / 1e6;
        longestCpu = std::max(longestCpu, ThreadCpuMs() - cpu);
        blocks.push_back(ms);
        longest = std::max(longest, ms);
        if (ms > 16)
            slow.push_back(QStringLiteral("page %1 scroll+paint %2 ms").arg(pages).arg(ms, 0, 'f', 1));
        QElapsedTimer page;
        page.start();
        while (page.elapsed() < 20) {
            QElapsedTimer pass;
            pass.start();
            cpu = ThreadCpuMs();
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            ms = pass.nsecsElapsed() / 1e6;
            longestCpu = std::max(longestCpu, ThreadCpuMs() - cpu);
            longest = std::max(longest, ms);
            if (ms > 16)
                slow.push_back(QStringLiteral("page %1 event pass %2 ms").arg(pages).arg(ms, 0, 'f', 1));
            blocks.push_back(ms);
        }
        if (++pages % 100 == 0)
            peakRss = std::max(peakRss, bench::RssKiB());
    }
    peakRss = std::max(peakRss, bench::RssKiB());
    std::sort(blocks.begin(), blocks.end());
    std::printf("\nThumbnails view, %d games with a 320x240 PNG snapshot each, window 1130 x 570:\n", kGames);
    std::printf("  switch to Thumbnails: first paint %lld ms, first screen of pictures complete %lld ms\n",
                qlonglong(firstPaint), qlonglong(firstScreen));
    std::printf("  scrolling %d pages in %.1f s: longest UI-thread block %.2f ms, 99.9th percentile %.2f ms, median %.3f ms\n",
                pages, total.elapsed() / 1000.0, longest, blocks.empty() ? 0 : blocks[blocks.size() * 999 / 1000],
                blocks.empty() ? 0 : blocks[blocks.size() / 2]);
    std::printf("  longest stretch in the UI thread's own processor time: %.2f ms\n", longestCpu);
    std::printf("  stretches over 16 ms: %lld%s%s\n", qlonglong(slow.size()), slow.isEmpty() ? "" : ": ",
                qPrintable(slow.mid(0, 8).join(QStringLiteral("; "))));
    std::printf("  resident memory: %ld MiB before the switch, peak %ld MiB while scrolling; picture cache %lld KiB\n",
                rssBefore / 1024, peakRss / 1024, qlonglong(p.cache.UsedKiB()));
    p.queue.Flush();
    p.queue.WaitForWorkers();
    return 0;
}
