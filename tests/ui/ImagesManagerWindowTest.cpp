// The images manager window's category choice through the image category selector, and the
// files list: 48-pixel pictures in tiles 288 pixels wide, grouped by folder under caption rows;
// the bottom bar's places and the Night Mode look; the clone pictures window's backgrounds and
// columns.
#include "core/DisplaySettings.h"
#include "core/SharedTables.h"
#include "ui/imagesettings/uImageSelectors.h"
#include "ui/imagesmanager/uImagesDeleteClones.h"
#include "ui/imagesmanager/uImagesManager.h"
#include "ui/iconsmanager/IconsManagerModels.h"
#include "appearance/NightModeSwitch.h"
#include "appearance/ThemeSettings.h"
#include "appearance/ThemeState.h"
#include "appearance/TSplitterEx.h"
#include "core/Globals.h"

#include "catalogue/GamesListItems.h"
#include "core/FileLookup.h"
#include "common/StatusWindowWatch.h"
#include "common/TestFiles.h"
#include "common/XvfbRun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

TEST(ImagesManagerWindow, CategoryComesFromTheSelectorAndFilesShowLargePictures)
{
    ImageAppearance appearance;
    appearance.Enabled[5] = 0;
    ImagesManagerHost host;
    host.Images = &appearance;
    TFormImagesManager manager(host);
    manager.SetCategory(1);

    // Each step answers the selector once it is up: what it opened on, whether a hidden
    // category could be taken, then the row to accept (-1: cancel).
    struct Step {
        int row;
        int expected;
    };
    for (const Step step : {Step{3, 3}, Step{-1, 3}, Step{5, 3}}) {
        int openedOn = -1;
        bool offered = false;
        QTimer::singleShot(0, [&] {
            auto *selector = qobject_cast<TFormImageCategorySelector *>(QApplication::activeModalWidget());
            ASSERT_NE(selector, nullptr);
            openedOn = selector->CategoriesListView->currentRow();
            if (step.row < 0) {
                selector->reject();
                return;
            }
            selector->CategoriesListView->setCurrentRow(step.row);
            offered = selector->ButtonOk->isEnabled();
            selector->accept();
            if (selector->isVisible())
                selector->reject();   // refused: a hidden category
        });
        // A click on the category's icon opens the choice as the label does.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(manager.ImageCategoryIcon, &release);
        EXPECT_EQ(openedOn, step.row == 3 ? 1 : 3);
        EXPECT_EQ(offered, step.row == 3) << step.row;
        EXPECT_EQ(manager.Category(), step.expected) << step.row;
        EXPECT_EQ(manager.ImageCategorySelectLabel->text(), GetImageCategoryCaption(step.expected));
    }

    // The files list's pictures are 48 pixels, tile and thumbnail alike.
    EXPECT_EQ(manager.NotUsedImagesList->iconSize(), QSize(48, 48));
    const auto *delegate = qobject_cast<IconTileDelegate *>(manager.NotUsedImagesList->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->PictureSize(), 48);

    // Files are grouped by folder: a caption row opens each run of one folder's files and cannot
    // be selected; a group left empty leaves no caption behind.
    auto file = [](const char *folder, const char *name) {
        ManagedFile f;
        f.Folder = QString::fromLatin1(folder);
        f.FileName = f.ScannedName = QString::fromLatin1(name);
        return f;
    };
    auto rows = [&manager] {
        QStringList shown;
        for (int row = 0; row < manager.FilesModel->rowCount(); ++row) {
            const QModelIndex index = manager.FilesModel->index(row);
            const QString caption = index.data(NotUsedIconsModel::GroupCaptionRole).toString();
            EXPECT_EQ(caption.isEmpty(), bool(index.flags() & Qt::ItemIsSelectable)) << row;
            const int file = manager.FilesModel->FileOfRow(row);
            shown << (caption.isEmpty() ? manager.Files[file].FileName : QStringLiteral("[") + caption + QStringLiteral("]"));
            if (file >= 0) {
                EXPECT_EQ(manager.FilesModel->IndexOfFile(file).row(), row);
            }
        }
        return shown;
    };
    manager.Files = {file("/a/", "1.png"), file("/a/", "2.png"), file("/b/", "3.png"), file("/a/", "4.png")};
    manager.FilesModel->Reset();
    EXPECT_EQ(rows(), (QStringList{"[/a/]", "1.png", "2.png", "[/b/]", "3.png", "[/a/]", "4.png"}));
    manager.Files.removeAt(2);
    manager.FilesModel->Reset();
    EXPECT_EQ(rows(), (QStringList{"[/a/]", "1.png", "2.png", "4.png"}));

    // Selecting everything selects the files only, and the window reads them as files of its list.
    manager.NotUsedImagesList->selectAll();
    EXPECT_EQ(manager.SelectedFiles(), (QList<int>{0, 1, 2}));
}

TEST(ImagesManagerWindow, TilesCaptionsAndTheBottomBarFollowTheWindowsSize)
{
    QTemporaryDir dir;   // the window keeps its place there when it closes
    const ProgramFolderScope program(dir.path() + QStringLiteral("/"));
    const quint8 savedNight = NightModeEnabled;
    NightModeEnabled = 1;
    MainWindowColors colors = ComposeMainWindowColors(ThemeSettings(), true);
    colors.imageSplitterSingleColor = 0x123456;
    ImagesManagerHost host;
    host.Colors = &colors;
    TFormImagesManager manager(host);
    auto file = [](const char *folder, const char *name) {
        ManagedFile f;
        f.Folder = QString::fromLatin1(folder);
        f.FileName = f.ScannedName = QString::fromLatin1(name);
        return f;
    };
    manager.Files = {file("/pictures/one/", "a.png"), file("/pictures/one/", "b.png"), file("/pictures/one/", "c.png"),
                     file("/pictures/two/", "d.png")};
    manager.FilesModel->Reset();
    manager.resize(1200, 600);
    manager.show();
    QApplication::processEvents();

    const int spacing = manager.NotUsedImagesList->spacing();
    // A list that wraps its tiles keeps the room of a vertical scroll bar.
    const int scrollBar = manager.NotUsedImagesList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, manager.NotUsedImagesList);
    auto check = [&](const char *when) {
        QApplication::processEvents();
        manager.NotUsedImagesList->doItemsLayout();
        // Tiles are 288 pixels wide, side by side while the list is wide enough; a caption row
        // fills a line of its own.
        const QRect a = manager.NotUsedImagesList->visualRect(manager.FilesModel->IndexOfFile(0));
        const QRect b = manager.NotUsedImagesList->visualRect(manager.FilesModel->IndexOfFile(1));
        const QRect caption = manager.NotUsedImagesList->visualRect(manager.FilesModel->index(0));
        const QRect second = manager.NotUsedImagesList->visualRect(manager.FilesModel->IndexOfFile(3));
        const int viewport = manager.NotUsedImagesList->viewport()->width() - scrollBar;
        EXPECT_EQ(a.width(), 288) << when;
        EXPECT_EQ(b.top() == a.top(), viewport >= 2 * (288 + 2 * spacing)) << when << ": tiles side by side as the width takes";
        EXPECT_LT(caption.bottom(), a.top()) << when;
        EXPECT_GE(caption.width(), viewport - 4 - 2 * spacing) << when;
        EXPECT_EQ(second.left(), a.left()) << when << ": a group starts on a line of its own";
        // The files count keeps 4 pixels right of the files panel's left edge; "Delete Invalid
        // Images" 2 pixels from the bar's right end.
        const int panelLeft = manager.PanelNotUsed->mapTo(&manager, QPoint(0, 0)).x();
        EXPECT_EQ(manager.LabelTotalItemsNotUsed->mapTo(&manager, QPoint(0, 0)).x(), panelLeft + 4) << when;
        EXPECT_EQ(manager.ButtonInvalidImagesDeleteFiles->geometry().right() + 1, manager.BottomBar->width() - 2) << when;
    };
    check("opened");
    manager.resize(1000, 600);
    check("narrower");
    const QList<int> sizes = manager.SplitterList->sizes();
    manager.SplitterList->setSizes({sizes[0] - 150, sizes[1] + 150});
    check("splitter moved");
    manager.ScanMissingImages();   // no games list: nothing happens, the count keeps its place
    manager.LabelTotalItemsMissing->setText(QStringLiteral("Missing Images: 123456789"));
    check("count grew");

    // Night Mode: the splitters take the image splitters' colours, the menus the menu font size.
    ASSERT_NE(manager.SplitterList->Bar(1), nullptr);
    EXPECT_EQ(manager.SplitterList->Bar(1)->Appearance().SingleColor(), 0x123456u);
    EXPECT_EQ(manager.SplitterNotUsed->Bar(1)->Appearance().SingleColor(), 0x123456u);
    EXPECT_EQ(manager.PopupMissingImages->font().pointSize(), GetDefaultFontSize());
    manager.close();
    NightModeEnabled = savedNight;
}

TEST(ImagesManagerWindow, ClonePicturesTakeTheCategorysBackgroundAndTheTitleTakesTheRoom)
{
    QTemporaryDir dir;   // the window keeps its size there when it closes
    const ProgramFolderScope program(dir.path() + QStringLiteral("/"));
    ImageAppearance appearance;
    appearance.BackgroundColor[1] = 0x0000FF;   // red, as Windows writes it
    appearance.BackgroundColor[3] = 0x00FF00;
    ImagesManagerHost host;
    host.Images = &appearance;
    TFormImagesDeleteClones window(host);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.ImageScr1->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(window.ImageParentScr1->palette().color(QPalette::Window), QColor(Qt::red));
    // Another category shows its colour from the next scan on (an empty games list scans nothing).
    window.SetCategory(3);
    window.ScanCloneImages();
    EXPECT_EQ(window.ImageScr1->palette().color(QPalette::Window), QColor(Qt::green));

    // "Title" takes what "Name", "Clone of" and a vertical scroll bar leave, at any width.
    for (const int width : {900, 700}) {
        window.resize(width, 500);
        QApplication::processEvents();
        const QTreeWidget *list = window.DeleteClonesList;
        const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        EXPECT_EQ(list->columnWidth(0) + list->columnWidth(1) + list->columnWidth(2) + scrollBar + 2, list->width()) << width;
    }
    window.close();
}

TEST(ImagesManagerWindow, CloneWindowTakesTheSystemFromTheSystemChooser)
{
    QTemporaryDir dir;
    const ProgramFolderScope program(dir.path() + QStringLiteral("/"));
    int answer = -1;
    QList<int> openedOn;
    ImagesManagerHost host;
    host.SelectSystem = [&](int current) {
        openedOn << current;
        return answer;
    };
    TFormImagesDeleteClones window(host);
    EXPECT_EQ(window.System(), ArcadeSystemMame);
    EXPECT_EQ(window.LabelSystem->text(), GetArcadeSystemShortName(ArcadeSystemMame));
    window.LabelSystem->click();   // cancelled: nothing changes
    EXPECT_EQ(window.System(), ArcadeSystemMame);
    answer = ArcadeSystemHbmame;
    QTest::mouseClick(window.SystemIcon, Qt::LeftButton);   // the icon opens the chooser too
    EXPECT_EQ(window.System(), ArcadeSystemHbmame);
    EXPECT_EQ(window.LabelSystem->text(), GetArcadeSystemShortName(ArcadeSystemHbmame));
    window.LabelSystem->click();
    EXPECT_EQ(openedOn, (QList<int>{ArcadeSystemMame, ArcadeSystemMame, ArcadeSystemHbmame}));
}

// A close of the clone pictures window while it scans stops the scan and closes the window once
// the scan has returned, as the images manager's own scans do; it used to be dropped, the window
// staying open after the scan.
TEST(ImagesManagerWindow, CloneWindowClosedDuringItsScanClosesOnceTheScanHasStopped)
{
    QTemporaryDir dir;
    const ProgramFolderScope program(dir.path() + QStringLiteral("/"));
    const QString snap = dir.path() + QStringLiteral("/snap/");
    QDir().mkpath(snap);
    auto games = std::make_shared<GamesListData>();
    for (const char *set : {"dkong", "dkongj"}) {
        TEasyGameInfo item;
        item.SetName = item.Title = QString::fromLatin1(set);
        item.ArcadeSystem = ArcadeSystemMame;
        item.CloneOf = item.SetName == QLatin1String("dkongj") ? QStringLiteral("dkong") : QString();
        games->Items.push_back(item);
        QFile picture(snap + item.SetName + QStringLiteral(".png"));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    }
    ClearFolderListingCache();
    ImagesManagerHost host;
    host.Games = &games;
    host.CategoryFolders = [&snap](int, int) { return QStringList{snap}; };
    TFormImagesDeleteClones window(host);
    window.SetCategory(1);
    window.show();
    StatusWindowWatch status;   // its message lets the window's events run, as the program's does
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    window.ScanCloneImages();
    EXPECT_FALSE(window.isVisible()) << "the close asked for during the scan was dropped";
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(window.Items.isEmpty());
    // Without a close the same scan lists the clone.
    window.show();
    window.ScanCloneImages();
    ASSERT_EQ(window.Items.size(), 1);
    window.close();
}

namespace images_manager_window_test {

// A manager over one MAME game, whose snapshot folder holds `count` pictures of no game.
struct LargeFolderManager {
    QTemporaryDir dir;
    ProgramFolderScope program{dir.path() + QStringLiteral("/")};
    QString snap = dir.path() + QStringLiteral("/snap/");
    std::shared_ptr<GamesListData> games = std::make_shared<GamesListData>();
    std::unique_ptr<TFormImagesManager> manager;

    explicit LargeFolderManager(int count)
    {
        QDir().mkpath(snap);
        for (int i = 0; i < count; ++i) {
            QFile file(snap + QStringLiteral("no_game_%1.png").arg(i, 6, 10, QLatin1Char('0')));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ClearFolderListingCache();
        TEasyGameInfo item;
        item.SetName = item.Title = QStringLiteral("dkong");
        item.ArcadeSystem = 1;
        item.HasRomFiles = 1;
        games->Items.push_back(item);
        ImagesManagerHost host;
        host.Games = &games;
        host.CategoryFolders = [this](int, int) { return QStringList{snap}; };
        manager = std::make_unique<TFormImagesManager>(host);
        manager->SetCategory(1);
        manager->resize(1200, 700);
    }
};

}   // namespace images_manager_window_test

// "Scan Invalid Images" may list 200,000 files: their rows are laid out a batch at a time, the
// window's events running between two batches, not in one go that would hold the window for
// seconds. The first rows show at once, and every row is laid out in the end.
TEST(ImagesManagerWindow, ALargeFilesListIsLaidOutWhileTheWindowAnswers)
{
    constexpr int count = 10 * TFormImagesManager::FilesLayoutBatch;
    images_manager_window_test::LargeFolderManager m(count);
    m.manager->show();
    QApplication::processEvents();
    m.manager->ScanInvalidImages();
    ASSERT_EQ(m.manager->Files.size(), count);
    const QListView *list = m.manager->NotUsedImagesList;
    const QModelIndex first = m.manager->FilesModel->IndexOfFile(0), last = m.manager->FilesModel->IndexOfFile(count - 1);
    QApplication::processEvents();   // one turn of the window's events
    EXPECT_TRUE(list->visualRect(first).isValid()) << "the first rows show at once";
    EXPECT_FALSE(list->visualRect(last).isValid()) << "the whole list was laid out in one go, the window waiting";
    QElapsedTimer waited;
    waited.start();
    while (!list->visualRect(last).isValid() && waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(list->visualRect(last).isValid()) << "the last rows were never laid out";
    m.manager->close();
}

// What the scan's status window stood over is painted again before the rows of its result fill
// the list: on an X server the closed window's picture would stay there meanwhile. Checked where
// the list begins to fill: the screen there shows the manager, not the status window.
static void CheckTheStatusWindowIsGoneBeforeTheRowsFill()
{
    images_manager_window_test::LargeFolderManager m(3000);
    StatusWindowWatch watch;
    // Until the window manager has framed the window (one that has a frame) and it has kept its
    // place for a few rounds (a busy machine's window manager places it late), and then painted: a
    // minute at most.
    const auto settle = [](QWidget *window, bool framed) {
        QElapsedTimer waited;
        waited.start();
        QRect last;
        int still = 0;
        while (still < 5 && waited.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QTest::qWait(20);
            const bool placed = window->windowHandle() && window->windowHandle()->isExposed()
                && (!framed || window->frameGeometry() != window->geometry());
            still = placed && window->frameGeometry() == last ? still + 1 : 0;
            last = window->frameGeometry();
        }
        QTest::qWait(500);
    };
    // Each window is put where the test looks, the status window over the middle of the manager, and
    // waited for until it stands there: a busy machine's window manager may have placed it anywhere
    // (a minute at most, the place asked for again each time).
    const auto putAt = [&settle](QWidget *window, QPoint place, bool framed) {
        QElapsedTimer waited;
        waited.start();
        do {
            window->move(place);
            settle(window, framed);
        } while (window->frameGeometry().topLeft() != place && waited.elapsed() < 60000);
    };
    m.manager->show();
    settle(m.manager.get(), true);
    putAt(m.manager.get(), QPoint(100, 100), true);

    QScreen *screen = m.manager->screen();
    // The scan's status window, shown over the manager as the scan shows it, and let be painted on
    // the screen first: the scan takes it over, and closes it at its end.
    ShowStatusWithTimer(m.manager.get());
    settle(&watch.Status, false);
    putAt(&watch.Status, m.manager->frameGeometry().center() - watch.Status.rect().center(), false);
    const QRect place = watch.Status.frameGeometry();
    const QImage statusPicture = screen->grabWindow(0, place.x(), place.y(), place.width(), place.height()).toImage();
    // The manager as it draws itself where the status window stands over it, and the screen there,
    // both as the rows begin to fill.
    const QRect inside = QRect(m.manager->mapFromGlobal(place.topLeft()), place.size()) & m.manager->rect();
    ASSERT_FALSE(inside.isEmpty()) << "the status window stands beside the manager";
    const QPoint offset = m.manager->mapToGlobal(inside.topLeft()) - place.topLeft();
    QImage atFilling, manager;
    QObject::connect(m.manager->FilesModel, &QAbstractItemModel::modelAboutToBeReset, [&] {
        if (!atFilling.isNull() || m.manager->Files.isEmpty())
            return;
        atFilling = screen->grabWindow(0, place.x(), place.y(), place.width(), place.height()).toImage();
        manager = m.manager->grab(inside).toImage().convertToFormat(atFilling.format());
    });
    m.manager->ScanInvalidImages();
    ASSERT_TRUE(watch.Status.isHidden());
    ASSERT_FALSE(atFilling.isNull()) << "the list never filled";
    ASSERT_EQ(atFilling.size(), statusPicture.size());
    qint64 same = 0, asStatus = 0;
    for (int y = 0; y < inside.height(); ++y)
        for (int x = 0; x < inside.width(); ++x) {
            const QRgb shown = atFilling.pixel(x + offset.x(), y + offset.y());
            same += shown == manager.pixel(x, y);
            asStatus += shown == statusPicture.pixel(x + offset.x(), y + offset.y()) && shown != manager.pixel(x, y);
        }
    const qint64 all = qint64(inside.width()) * inside.height();
    EXPECT_EQ(asStatus, 0) << asStatus << " of " << all << " pixels still show the closed status window";
    EXPECT_EQ(same, all) << "the screen shows the manager there in " << same << " of " << all << " pixels";
    m.manager->close();
}

TEST(ImagesManagerWindow, TheStatusWindowIsGoneBeforeTheRowsFill)
{
    XvfbOptions options;
    options.WindowManager = true;
    options.Screen = QSize(1920, 1080);
    RunOnPrivateDesktop("ImagesManagerWindow.TheStatusWindowIsGoneBeforeTheRowsFill", "ZV_IMAGES_MANAGER_DESKTOP", options,
                        CheckTheStatusWindowIsGoneBeforeTheRowsFill);
}
