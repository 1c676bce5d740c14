// Thumbnails of the games list: cell geometry, scaling, the worker queue and the picture cache.
#include "MediaFixtures.h"

#include "common/TestPictures.h"
#include "media/preview/ImageIndexBuilder.h"
#include "media/preview/Thumbnails.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

namespace {

void Pump(int ms = 50)
{
    for (int i = 0; i < ms / 5; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    QCoreApplication::processEvents();
}

}   // namespace

TEST(ThumbnailGeometry, TargetSizesAndPictureAreas)
{
    struct Case {
        QSize cell, picture;
        bool keep;
        QSize target;
    } cases[] = {
        {{140, 140}, {320, 240}, true, {140, 105}},
        {{140, 140}, {240, 320}, true, {105, 140}},
        {{140, 105}, {320, 240}, true, {140, 105}},   // equal proportions: the height-filling branch
        {{100, 100}, {3, 2}, true, {100, 67}},         // 66.67 rounds to 67
        {{100, 100}, {2, 3}, true, {67, 100}},
        {{140, 140}, {320, 240}, false, {140, 140}},  // stretched to the cell
        {{140, 140}, {1, 1000}, true, {1, 140}},      // never a zero-wide picture
        {{140, 140}, {0, 0}, true, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ThumbnailTargetSize(c.cell, c.picture, c.keep), c.target) << c.picture.width() << "x" << c.picture.height();

    EXPECT_EQ(ThumbnailPictureArea({144, 178}, 15, true), QSize(136, 151));
    EXPECT_EQ(ThumbnailPictureArea({144, 178}, 15, false), QSize(136, 170));
    // The icon of a cell without picture: below 68 -> 48, below 128 -> 68, else 128.
    for (const auto &[area, size] : {std::pair{QSize(60, 200), 48}, std::pair{QSize(200, 67), 48}, std::pair{QSize(68, 68), 68},
                                     std::pair{QSize(300, 127), 68}, std::pair{QSize(128, 128), 128}})
        EXPECT_EQ(ThumbnailImageListSize(area), size) << area.width() << "x" << area.height();
}

TEST(ThumbnailGeometry, OverlayPlacement)
{
    ThumbnailOverlaySettings s;
    s.SystemSize = 32;
    s.MediaSize = 24;
    // Left-aligned in a tall cell: one column under the system icon.
    ThumbnailOverlayPlaces at = PlaceThumbnailOverlays(s, {140, 200}, true);
    EXPECT_EQ(at.System, QPoint(2, 2));
    EXPECT_EQ(at.Media, QPoint(2, 38));
    EXPECT_EQ(at.Game, QPoint(2, 66));
    EXPECT_EQ(at.Favorite, QPoint(2, 94));
    EXPECT_EQ(at.Special, QPoint(2, 122));
    // A 68-pixel system icon, 24-pixel media icons, a cell 60 high, right-aligned: the media icon
    // starts a second column to the left of the system icon, at the top.
    s.SystemSize = 68;
    s.LeftAlign = false;
    at = PlaceThumbnailOverlays(s, {140, 60}, true);
    EXPECT_EQ(at.System, QPoint(70, 2));
    EXPECT_EQ(at.Media, QPoint(42, 2));
    EXPECT_EQ(at.Game, QPoint(42, 30)) << "one more fits below the media icon";
    EXPECT_EQ(at.Favorite, QPoint(14, 30)) << "then a new column to the left";
    // Without a system icon the right-aligned column ends at the cell's right edge.
    s.SystemVisible = false;
    at = PlaceThumbnailOverlays(s, {140, 200}, false);
    EXPECT_EQ(at.Media, QPoint(140 - 24 - 2, 2));
    EXPECT_EQ(at.Game, QPoint()) << "console games have no game icon";
    EXPECT_EQ(at.Favorite, QPoint(114, 30));
}

TEST(ResampleBilinear, KnownValuesRoundingAndTinyPictures)
{
    QImage two(2, 2, QImage::Format_RGB888);
    two.fill(Qt::black);
    // Row 0: 0 then 100 in red; row 1: 0 then 1 (a half lands exactly on .5).
    two.setPixel(1, 0, qRgb(100, 0, 0));
    two.setPixel(1, 1, qRgb(1, 0, 0));
    const QImage big = ResampleBilinear(two, 4, 4);
    ASSERT_EQ(big.size(), QSize(4, 4));
    ASSERT_EQ(big.format(), QImage::Format_RGB888);
    const int row0[] = {0, 25, 50, 75};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(qRed(big.pixel(x, 0)), row0[x]) << x;
    // Row 2 sits at y = 0.5: (0.5 * 0 + 0.5 * 0) and, at x = 2, 0.25 * 100 + 0.25 * 1 = 25.25.
    EXPECT_EQ(qRed(big.pixel(2, 2)), 25);
    QImage halves(2, 1, QImage::Format_RGB888);
    halves.setPixel(0, 0, qRgb(0, 0, 0));
    halves.setPixel(1, 0, qRgb(1, 3, 0));
    const QImage ties = ResampleBilinear(halves, 4, 1);
    EXPECT_EQ(qRed(ties.pixel(2, 0)), 0) << "0.5 rounds to the even 0";
    EXPECT_EQ(qGreen(ties.pixel(2, 0)), 2) << "1.5 rounds to the even 2";

    // One pixel wide or high: stretched, never divided by zero or read outside.
    QImage dot(1, 1, QImage::Format_RGB888);
    dot.fill(qRgb(10, 20, 30));
    const QImage dotScaled = ResampleBilinear(dot, 5, 3);
    ASSERT_EQ(dotScaled.size(), QSize(5, 3));
    EXPECT_EQ(dotScaled.pixel(4, 2), qRgb(10, 20, 30));
    QImage column(1, 3, QImage::Format_RGB888);
    column.fill(qRgb(200, 0, 0));
    EXPECT_EQ(ResampleBilinear(column, 7, 9).pixel(6, 8), qRgb(200, 0, 0));
    EXPECT_TRUE(ResampleBilinear(QImage(), 4, 4).isNull());
    EXPECT_TRUE(ResampleBilinear(two, 0, 4).isNull());
}

TEST(RenderThumbnail, FindsDecodesScalesAndReadsAReplacedPictureAgain)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    WriteFile(root + "snap/pacman.png", MakePicture(320, 240));
    WriteFile(root + "snap/short.png", QByteArray("\x89PN"));
    PictureCache cache;
    auto tables = std::make_shared<PreviewSearchTables>();
    tables->ArcadeFolders[1][1] = {root + "snap/"};
    ThumbnailRequest request;
    request.Item = 7;
    request.Tables = tables;
    request.Cell = QSize(140, 140);
    request.Query.Game.ArcadeSystem = 1;
    request.Query.Game.SetName = "pacman";
    ThumbnailResult r = RenderThumbnail(request, cache);
    EXPECT_EQ(r.Item, 7);
    EXPECT_TRUE(r.Found);
    EXPECT_EQ(r.Image.size(), QSize(140, 105));
    ASSERT_TRUE(cache.Peek(r.Key).has_value());

    // Replaced on disk while the program runs: the stamp differs, the new picture is read.
    WriteFile(root + "snap/pacman.png", MakePicture(240, 320, Qt::blue));
    r = RenderThumbnail(request, cache);
    EXPECT_EQ(r.Image.size(), QSize(105, 140));
    EXPECT_EQ(QColor(r.Image.pixel(50, 50)), QColor(Qt::blue));

    request.Query.Game.SetName = "short";
    r = RenderThumbnail(request, cache);
    EXPECT_TRUE(r.Found) << "the file exists";
    EXPECT_TRUE(r.Image.isNull()) << "but is too short to be a picture";
    request.Query.Game.SetName = "nothing";
    EXPECT_FALSE(RenderThumbnail(request, cache).Found);
}

// Every snapshot within the program's bound makes a thumbnail. One found but not shown is told as
// the panels tell it: past the bound as too large with its size, a picture that does not decode or
// an archive's entry that cannot be read as damaged. What is no picture of a shown type (too short
// to tell, TIFF data) is told of as nothing.
TEST(RenderThumbnail, SnapshotsNotShownAreToldTooLargeOrDamaged)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    const QByteArray small = MakePicture(64, 48);
    QByteArray damagedEntry = small;
    damagedEntry[damagedEntry.indexOf("IHDR") + 6] ^= 0x5A;
    const QByteArray zipBytes = [&] {
        MakeStoredZip(root + "zip/snap.zip", {{"zipped.png", small}});
        QByteArray bytes = ReadFile(root + "zip/snap.zip");
        return bytes.replace(small, damagedEntry);   // the entry's CRC no longer holds
    }();
    WriteFile(root + "zip/snap.zip", zipBytes);
    const struct {
        const char *game;
        QByteArray file;
        QSize shown;      // the picture's own size when a thumbnail is made
        bool damaged;
        QSize tooLarge;
    } rows[] = {
        {"big", PngBytes({8000, 8000}, Qt::blue), {8000, 8000}, false, {}},
        {"deep", PngBytes({4096, 4096}, Qt::blue, 16), {4096, 4096}, false, {}},
        {"huge", PngBytes({9000, 9000}, Qt::blue), {}, false, {9000, 9000}},
        {"cut", small.left(small.size() / 2), {}, true, {}},
        {"short", QByteArray("\x89PN"), {}, false, {}},
        {"tiff", QByteArray("II*\0 not shown", 14), {}, false, {}},
        {"zipped", {}, {}, true, {}},
    };
    for (const auto &row : rows)
        if (!row.file.isEmpty())
            WriteFile(root + "snap/" + row.game + ".png", row.file);
    auto tables = std::make_shared<PreviewSearchTables>();
    tables->ArcadeFolders[1][1] = {root + "snap/", root + "zip/"};
    ImageIndexRequest index;
    index.ArcadeCategories = {1};
    index.ArcadeSystems[1] = true;
    tables->Archives = BuildImageZipIndexes(index, *tables, nullptr);
    PictureCache cache;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.game);
        ThumbnailRequest request;
        request.Tables = tables;
        request.Cell = QSize(140, 140);
        request.MostShown = QSize(1920, 1080);
        request.Query.Game.ArcadeSystem = 1;
        request.Query.Game.SetName = row.game;
        const ThumbnailResult r = RenderThumbnail(request, cache);
        EXPECT_TRUE(r.Found);
        EXPECT_EQ(r.Image.isNull(), row.shown.isEmpty());
        if (!row.shown.isEmpty()) {
            EXPECT_EQ(r.Image.pixelColor(70, 70), QColor(Qt::blue));
        }
        EXPECT_EQ(r.Damaged, row.damaged);
        EXPECT_EQ(r.TooLarge, row.tooLarge.isValid());
        if (row.tooLarge.isValid()) {
            EXPECT_EQ(r.PictureSize, row.tooLarge);
        }
        const QString name = QString::fromLatin1(row.game) == "zipped" ? root + "zip/snap.zip -> zipped.png"
                                                                       : root + "snap/" + row.game + ".png";
        EXPECT_EQ(r.FailedName, row.damaged || row.tooLarge.isValid() ? name : QString());
    }
}

TEST(ThumbnailQueue, FlushDeliversNothingStaleAndScrollingDropsWaitingRequests)
{
    PictureCache cache;
    QSemaphore gate;
    std::atomic<int> started{0};
    ThumbnailQueue queue(cache, nullptr, [&](const ThumbnailRequest &r) {
        ++started;
        gate.acquire();
        ThumbnailResult result;
        result.Item = r.Item;
        result.Generation = r.Generation;
        result.Found = true;
        result.Image = QImage(2, 2, QImage::Format_RGB888);
        return result;
    });
    std::vector<int> delivered;
    QObject::connect(&queue, &ThumbnailQueue::Delivered, [&](const ThumbnailResult &r) { delivered.push_back(r.Item); });
    for (int item = 0; item < 20; ++item) {
        ThumbnailRequest r;
        r.Item = item;
        queue.Submit(r);
    }
    while (started.load() == 0)
        QThread::msleep(1);
    // Some requests are in work, the rest wait: a flush drops both kinds of result.
    queue.Flush();
    gate.release(20);
    queue.WaitForWorkers();
    gate.tryAcquire(gate.available());   // no permit is left for the next rounds
    Pump();
    EXPECT_TRUE(delivered.empty()) << delivered.size() << " stale results delivered";
    EXPECT_EQ(queue.Queued(), 0);

    // After the flush new requests are served and delivered.
    ThumbnailRequest r;
    r.Item = 42;
    queue.Submit(r);
    gate.release(1);
    queue.WaitForWorkers();
    gate.tryAcquire(gate.available());
    Pump();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], 42);

    // Requests not started yet are given back when the user scrolls on; running ones finish.
    delivered.clear();
    started = 0;
    for (int item = 100; item < 110; ++item) {
        ThumbnailRequest w;
        w.Item = item;
        queue.Submit(w);
    }
    while (started.load() == 0)
        QThread::msleep(1);
    const std::vector<int> dropped = queue.DropQueued();
    EXPECT_FALSE(dropped.empty());
    gate.release(20);
    queue.WaitForWorkers();
    Pump();
    EXPECT_EQ(delivered.size() + dropped.size(), 10u) << "every request is either delivered or given back";
}
