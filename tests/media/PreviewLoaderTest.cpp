// The panels' loads on worker threads: results of an older selection never reach a panel, a
// damaged picture shows the missing-image picture, and the same picture is not decoded again.
#include "common/TestPictures.h"
#include "media/MediaFixtures.h"
#include "media/preview/PreviewLoader.h"

#include "core/RefusedLinkWrites.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>

#include <atomic>
#include <functional>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

// A namespace of this file's own, so that its fixtures, which the tests derive from, are no
// private types when the folder's tests are compiled together.
namespace preview_loader_test {

// Waits (processing queued results) until the condition holds or a minute passes (a loaded machine).
template <typename Condition>
bool WaitFor(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

PreviewTask TaskFor(int panel, const QString &game)
{
    PreviewTask task;
    task.Panel = panel;
    task.Query.Game.SetName = game;
    return task;
}

TEST(PreviewLoader, OnlyTheNewestRequestOfAPanelIsHandedOn)
{
    // A fake load that waits for the test's go-ahead for its game and answers with the game's name.
    std::map<QString, QSemaphore> gates;
    for (const char *game : {"pacman", "galaga", "dkong", "mspacman"})
        gates[game];
    std::atomic<int> started{0};
    QStringList ran;
    std::mutex ranLock;
    PreviewLoader loader(nullptr, [&](const PreviewTask &task) {
        {
            std::lock_guard<std::mutex> lock(ranLock);
            ran << task.Query.Game.SetName;
        }
        ++started;
        gates.at(task.Query.Game.SetName).acquire();
        PreviewResult result;
        result.Panel = task.Panel;
        result.Generation = task.Generation;
        result.Location.Found = true;
        result.Location.FileName = task.Query.Game.SetName;
        return result;
    });
    QStringList applied;
    QObject::connect(&loader, &PreviewLoader::ResultReady, [&](const PreviewResult &r) {
        applied << QString::number(r.Panel) + ":" + r.Location.FileName;
    });

    loader.Request(TaskFor(1, "pacman"), true);
    loader.Request(TaskFor(2, "pacman"), true);
    ASSERT_TRUE(WaitFor([&] { return started == 2; }));
    // The user moves on twice while both panels still load.
    loader.Request(TaskFor(1, "galaga"), true);
    loader.Request(TaskFor(1, "dkong"), true);
    loader.Request(TaskFor(2, "dkong"), true);
    EXPECT_TRUE(loader.Loading(1));
    gates.at("pacman").release(2);   // the pacman loads end: their results are stale
    ASSERT_TRUE(WaitFor([&] { return started == 4; })) << "the newest waiting requests start";
    EXPECT_TRUE(applied.isEmpty()) << applied.join(",").toStdString();
    gates.at("dkong").release(2);
    ASSERT_TRUE(WaitFor([&] { return applied.size() == 2; }));
    applied.sort();
    EXPECT_EQ(applied, QStringList({"1:dkong", "2:dkong"}));
    EXPECT_FALSE(ran.contains("galaga")) << "a request replaced while waiting never runs";
    EXPECT_FALSE(loader.AnyLoading());

    // A cancelled panel (cleared by a layout change) drops its running load's result.
    loader.Request(TaskFor(3, "mspacman"), true);
    ASSERT_TRUE(WaitFor([&] { return started == 5; }));
    loader.Cancel(3);
    gates.at("mspacman").release(1);
    ASSERT_TRUE(WaitFor([&] { return !loader.Loading(3); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(applied.size(), 2);
}

class RunPreviewTaskFixture : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString root;
    PictureCache cache;
    PreviewTask task;

    void SetUp() override
    {
        root = tmp.path() + "/";
        auto tables = std::make_shared<PreviewSearchTables>();
        tables->ArcadeFolders[1][1] = {root + "snap/"};
        task.Tables = tables;
        task.Query.Game.ArcadeSystem = 1;
        task.Query.Category = 1;
        task.PlaceholderFiles = {root + "missing.png"};
        WriteFile(root + "missing.png", MakePicture(32, 24, Qt::gray));
    }
};

TEST_F(RunPreviewTaskFixture, PicturesAreDecodedScaledAndNotDecodedTwice)
{
    WriteFile(root + "snap/pacman.png", MakePicture(640, 480));
    task.Query.Game.SetName = "pacman";
    task.TargetSize = QSize(320, 320);
    PreviewResult r = RunPreviewTask(task, cache);
    ASSERT_TRUE(r.Location.Found);
    EXPECT_EQ(r.Image.size(), QSize(640, 480));
    EXPECT_EQ(r.Scaled.size(), QSize(320, 240)) << "fitted on the worker, aspect kept";
    EXPECT_EQ(r.TypeText, "PNG");
    EXPECT_FALSE(r.Placeholder);
    EXPECT_GT(cache.UsedKiB(), 0);
    // The panel shows it already: nothing is read or decoded.
    task.ShownKey = r.ShownKey;
    r = RunPreviewTask(task, cache);
    EXPECT_TRUE(r.Unchanged);
    EXPECT_TRUE(r.Image.isNull());

    // The picture is replaced on disk while the program runs: the panel and the cache read it again.
    WriteFile(root + "snap/pacman.png", MakePicture(200, 100));
    r = RunPreviewTask(task, cache);
    EXPECT_FALSE(r.Unchanged);
    EXPECT_EQ(r.Image.size(), QSize(200, 100));
    task.ShownKey.clear();
    EXPECT_EQ(RunPreviewTask(task, cache).Image.size(), QSize(200, 100)) << "the cache holds the new picture";
}

TEST_F(RunPreviewTaskFixture, NothingFoundDamagedPicturesAndTheMissingPictureChain)
{
    task.Query.Game.SetName = "nothing";
    PreviewResult r = RunPreviewTask(task, cache);
    EXPECT_FALSE(r.Location.Found);
    EXPECT_TRUE(r.Placeholder);
    EXPECT_EQ(r.Image.size(), QSize(32, 24));
    task.Query.ImageNumber = 2;
    EXPECT_FALSE(RunPreviewTask(task, cache).Placeholder) << "only image 1 shows the missing picture";
    task.Query.ImageNumber = 1;

    const QByteArray png = MakePicture(64, 64);
    WriteFile(root + "snap/broken.png", png.left(png.size() / 2));
    task.Query.Game.SetName = "broken";
    r = RunPreviewTask(task, cache);
    EXPECT_TRUE(r.Location.Found);
    EXPECT_TRUE(r.DecodeFailed);
    EXPECT_EQ(r.FailedName, root + "snap/broken.png");
    EXPECT_TRUE(r.Placeholder) << "a damaged picture shows the missing picture";

    WriteFile(root + "snap/tiny.png", "\x89PN");
    task.Query.Game.SetName = "tiny";
    r = RunPreviewTask(task, cache);
    EXPECT_FALSE(r.Location.Found) << "a file shorter than 5 bytes counts as not found";
    EXPECT_FALSE(r.DecodeFailed);

    task.PlaceholderFiles.clear();
    task.Query.Game.SetName = "nothing";
    r = RunPreviewTask(task, cache);
    EXPECT_FALSE(r.Placeholder);
    EXPECT_TRUE(r.Image.isNull()) << "without a missing picture the panel is empty";
}

// A picture larger than the screens is held no larger than they are while the panel stretches it,
// and at its own size when it is shown unstretched; its own size is what the panel tells. One with
// more pixels than a picture may have is told as too large, with the missing-image picture shown.
TEST_F(RunPreviewTaskFixture, LargePicturesAreHeldAtTheScreensSizeAndTooLargeOnesAreTold)
{
    WriteFile(root + "snap/large.png", PngBytes({3000, 2000}, Qt::blue));
    task.Query.Game.SetName = "large";
    task.TargetSize = QSize(320, 320);
    task.MostShown = QSize(1920, 1080);
    PictureFit off;
    off.Stretch = false;
    PictureFit fill;
    fill.DisableAspectRatio = true;
    const struct {
        const char *what;
        PictureFit fit;
        QSize held;
    } rows[] = {
        {"stretched", PictureFit(), {1620, 1080}},
        {"stretched without its aspect ratio", fill, {1920, 1080}},
        {"at its own size", off, {3000, 2000}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        task.Fit = row.fit;
        const PreviewResult r = RunPreviewTask(task, cache);
        EXPECT_FALSE(r.DecodeFailed);
        EXPECT_EQ(r.Image.size(), row.held);
        EXPECT_EQ(r.PictureSize, QSize(3000, 2000));
        EXPECT_EQ(r.Image.pixelColor(10, 10), QColor(Qt::blue));
    }

    WriteFile(root + "snap/huge.png", PngBytes({8193, 8192}, Qt::blue));
    task.Query.Game.SetName = "huge";
    task.Fit = PictureFit();
    const PreviewResult r = RunPreviewTask(task, cache);
    EXPECT_TRUE(r.Location.Found);
    EXPECT_TRUE(r.DecodeFailed && r.TooLarge);
    EXPECT_EQ(r.FailedName, root + "snap/huge.png");
    EXPECT_EQ(r.PictureSize, QSize(8193, 8192));
    EXPECT_TRUE(r.Placeholder) << "the missing-image picture shows in its place";
}

// The missing-image picture is one of the program's own: in a program folder others may write to,
// one that another user put there (their file, their link, or a file in their folder) is not shown,
// and the user is told; root's own there is.
TEST_F(RunPreviewTaskFixture, AnotherUsersMissingPictureInASharedFolderIsNotShown)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's files, folders and links";
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 01777), 0);
    QTemporaryDir theirs;
    WriteFile(theirs.filePath("theirs.png"), MakePicture(48, 48, Qt::red));
    const auto giveAway = [](const QString &path) {
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), 65534, 65534), 0) << path.toStdString();
    };
    task.Query.Game.SetName = "nothing";
    EXPECT_TRUE(RunPreviewTask(task, cache).Placeholder) << "root's own";
    const struct {
        const char *what;
        QString picture;
        std::function<void()> plant;
    } rows[] = {
        {"another user's file", root + "zorvane.png",
         [&] {
             WriteFile(root + "zorvane.png", MakePicture(48, 48, Qt::red));
             giveAway(root + "zorvane.png");
         }},
        {"another user's link to their picture", root + "linked.png",
         [&] {
             ASSERT_TRUE(QFile::link(theirs.filePath("theirs.png"), root + "linked.png"));
             giveAway(root + "linked.png");
         }},
        {"a picture in another user's folder", root + "resources/images/img_missing/snap.png",
         [&] {
             WriteFile(root + "resources/images/img_missing/snap.png", MakePicture(48, 48, Qt::red));
             giveAway(root + "resources");
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        row.plant();
        TakeUntoldRefusedLinkWrites();
        task.PlaceholderFiles = {row.picture};
        const PreviewResult r = RunPreviewTask(task, cache);
        EXPECT_FALSE(r.Placeholder);
        EXPECT_TRUE(r.Image.isNull()) << "their picture shows";
        EXPECT_FALSE(TakeUntoldRefusedLinkWrites().isEmpty()) << "the user is told";
    }
}

TEST(PictureFit, SizesAndPlacesPerStretchOption)
{
    struct Case { QSize picture; PictureFit fit; QRect expected; };
    const PictureFit stretch;
    PictureFit larger;
    larger.LargerOnly = true;
    PictureFit off;
    off.Stretch = false;
    PictureFit fill;
    fill.DisableAspectRatio = true;
    const QSize area(640, 480);
    for (const Case &c : {Case{{320, 240}, larger, {160, 120, 320, 240}}, Case{{1280, 960}, larger, {0, 0, 640, 480}},
                          Case{{320, 240}, stretch, {0, 0, 640, 480}}, Case{{320, 120}, stretch, {0, 120, 640, 240}},
                          Case{{1280, 960}, off, {-320, -240, 1280, 960}}, Case{{100, 400}, fill, {0, 0, 640, 480}}})
        EXPECT_EQ(FitPictureRect(c.picture, area, c.fit), c.expected) << c.picture.width() << "x" << c.picture.height();
}

}  // namespace preview_loader_test
