// The icons manager's lists: the order of each column, the games filter, the cell texts and the
// pictures read on worker threads.
#include "common/TestFiles.h"

#include "ui/iconsmanager/IconsManagerModels.h"
#include "media/icons/IcoFile.h"
#include "media/icons/IconFileCache.h"

#include <QDateTime>
#include <QEventLoop>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

IconGame ModelIconGame(const char *title, const char *set, const char *parent = "", const char *bios = "")
{
    IconGame g;
    g.Title = title;
    g.SetName = set;
    g.Parent = parent;
    g.Bios = bios;
    return g;
}

QStringList SortedSets(const QList<IconGame> &games, int column, int filter, Qt::SortOrder order = Qt::AscendingOrder)
{
    MissingIconsModel model(games);
    MissingIconsProxy proxy(games);
    proxy.setSourceModel(&model);
    proxy.SetGamesFilter(filter);
    proxy.sort(column, order);
    QStringList sets;
    for (int r = 0; r < proxy.rowCount(); ++r)
        sets << proxy.index(r, 1).data().toString();
    return sets;
}

}   // namespace

TEST(IconsManagerModels, ColumnsSortAndFilter)
{
    QList<IconGame> games{ModelIconGame("Game 10", "g10"), ModelIconGame("game 2", "g2"), ModelIconGame("Zeta (clone)", "zclone", "alpha"),
                          ModelIconGame("Alpha", "alpha", "", "alpha")};
    games[1].DriverStatus = 2;
    games[2].DriverStatus = 0;
    games[0].DriverStatus = 1;
    games[3].Mechanical = true;
    struct Case {
        int column;
        int filter;
        QStringList sets;
    } cases[] = {
        {0, 0, {"alpha", "g2", "g10", "zclone"}},   // natural order, without case
        {2, 0, {"alpha", "zclone", "g2", "g10"}},   // a clone sorts with its parent
        {5, 0, {"alpha", "zclone", "g10", "g2"}},   // the words, no status first
        {8, 0, {"g10", "g2", "zclone", "alpha"}},
        {0, 1, {"alpha", "g2", "g10"}},             // parents only
        {0, 2, {"zclone"}},                         // clones only
        {0, 4, {"alpha"}},                          // mechanical only
    };
    for (const Case &c : cases)
        EXPECT_EQ(SortedSets(games, c.column, c.filter).join(' ').toStdString(), c.sets.join(' ').toStdString()) << "column " << c.column << " filter " << c.filter;
    EXPECT_EQ(SortedSets(games, 0, 0, Qt::DescendingOrder), QStringList({"zclone", "g10", "g2", "alpha"}));

    // A BIOS named like the set is not shown again; the tile's line names parent and BIOS.
    EXPECT_EQ(MissingIconsModel::CellText(games[3], 3), QString());
    const IconGame clone = ModelIconGame("Clone", "neoclone", "neoparent", "neogeo");
    EXPECT_EQ(MissingIconsModel::CellText(clone, 3), "neogeo");
    EXPECT_EQ(MissingIconsModel::TileDetail(clone), "neoclone [clone of neoparent] [bios neogeo]");
}

TEST(IconsManagerModels, PicturesArriveFromTheWorkers)
{
    QTemporaryDir dir;
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    WriteFile(dir.path() + "/a.ico", BuildIcoData({red}));
    WriteFile(dir.path() + "/broken.ico", "not an icon");
    IconFileCache cache;
    QStringList ready;
    QObject::connect(&cache, &IconFileCache::Ready, [&](const QString &path) { ready << path; });
    // Nothing yet: the first ask starts the read, a second one does not start another.
    EXPECT_FALSE(cache.Find(dir.path() + "/a.ico", 32).has_value());
    EXPECT_FALSE(cache.Find(dir.path() + "/a.ico", 32).has_value());
    EXPECT_FALSE(cache.Find(dir.path() + "/broken.ico", 32).has_value());
    QEventLoop loop;
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);   // only a fault comes to this
    QObject::connect(&cache, &IconFileCache::Ready, &loop, [&] {
        if (ready.size() == 2)
            loop.quit();
    });
    loop.exec();
    ASSERT_EQ(ready.size(), 2);
    const std::optional<QIcon> icon = cache.Find(dir.path() + "/a.ico", 32);
    ASSERT_TRUE(icon.has_value());
    EXPECT_FALSE(icon->isNull());
    const std::optional<QIcon> broken = cache.Find(dir.path() + "/broken.ico", 32);
    ASSERT_TRUE(broken.has_value());
    EXPECT_TRUE(broken->isNull());
    // A file forgotten (it was renamed or edited) is read again.
    cache.Forget(dir.path() + "/a.ico");
    EXPECT_FALSE(cache.Find(dir.path() + "/a.ico", 32).has_value());
}

TEST(IconsManagerModels, TileDetailLineShowsTheProgramsSizeAndDateTexts)
{
    QList<NotUsedIcon> files(1);
    files[0].Folder = QStringLiteral("/pictures/");
    files[0].FileName = files[0].ScannedName = QStringLiteral("a.png");
    files[0].Size = 1536;
    files[0].Date = QDateTime(QDate(2023, 3, 7), QTime(15, 4, 8));
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    NotUsedIconsModel model(files);
    // The icons manager puts three blanks between size and date, the images manager two.
    for (const char *separator : {"   ", "  "}) {
        model.SizeDateSeparator = QString::fromLatin1(separator);
        EXPECT_EQ(model.index(0).data().toString(),
                  "a.png\n1.5 KBytes" + model.SizeDateSeparator + "Mar/07/2023 15:04:08\n/pictures/");
    }
    QLocale::setDefault(saved);
}

TEST(IconsManagerModels, TilePictureTakesTheListsSize)
{
    QList<NotUsedIcon> files(1);
    files[0].Folder = QStringLiteral("/pictures/");
    files[0].FileName = files[0].ScannedName = QStringLiteral("a.png");
    NotUsedIconsModel model(files);
    QPixmap red(64, 64);
    red.fill(Qt::red);
    model.Image = [&](int) { return QIcon(red); };
    // The icons manager keeps its 32-pixel pictures; the images manager asks for 48.
    for (const int size : {32, 48}) {
        NotUsedIconTileDelegate delegate(nullptr, size);
        EXPECT_EQ(delegate.PictureSize(), size);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 300, 80);
        EXPECT_GE(delegate.sizeHint(option, model.index(0)).height(), size + 8);
        QImage canvas(300, 80, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        delegate.paint(&painter, option, model.index(0));
        painter.end();
        // The picture starts 4 pixels in and is centred in the tile's height.
        EXPECT_EQ(canvas.pixelColor(4 + size - 2, 40), QColor(Qt::red)) << size;
        EXPECT_NE(canvas.pixelColor(4 + size + 2, 40), QColor(Qt::red)) << size;
    }
}

// The images manager's tiles are 288 wide with a 48-pixel picture: the size and date line is read
// whole, in a smaller face when the tile's own is too wide for it, while a short line keeps 9 points.
TEST(IconsManagerModels, TileSizeAndDateLineFitsTheTile)
{
    // The tile less its picture, the gap after it and the frame's margins.
    const int room = 288 - 48 - 8 - 8;
    const struct {
        const char *line;
        bool keepsItsFace;
    } cases[] = {
        {"12 Bytes  Mar/07/2023 15:04:08", false},
        {"1023.99 KBytes  Dec/16/2026 23:59:59", false},
        {"1.5 KBytes", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const QFont font = TileDetailFontFitting(QString::fromLatin1(c.line), room);
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(QString::fromLatin1(c.line)), room);
        if (c.keepsItsFace) {
            EXPECT_EQ(font.pointSizeF(), 9.0);
        }
        EXPECT_GE(font.pointSizeF(), 6.0);
    }
}
