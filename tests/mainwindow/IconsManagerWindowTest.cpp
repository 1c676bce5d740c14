// The icons manager window on a small games list and icon folder: the options kept between
// openings, the keys of its lists, "Create / Edit" from the blank icon, and "Play" through the
// main window's games list.
#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "ui/gameslist/GamesListModel.h"
#include "mainwindow/MainIcons.h"
#include "ui/iconsmanager/uIconsManager.h"
#include "mainwindow/uMain.h"
#include "media/icons/IcoFile.h"

#include "common/MessageBoxAnswers.h"
#include "common/StatusWindowWatch.h"
#include "common/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QMenu>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray Icon(QColor colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    return BuildIcoData({image});
}

// A main window in a program folder of its own with four games, and an icon folder where only
// "pacman" has an icon, beside one file no game uses.
class Fixture {
public:
    Fixture() : saved_(ProgramFolder)
    {
        ProgramFolder = dir.path() + QStringLiteral("/");
        icons = dir.path() + QStringLiteral("/icons/");
        WriteFile(icons + "pacman.ico", Icon(Qt::yellow));
        WriteFile(icons + "spare.ico", Icon(Qt::gray));
        form = std::make_unique<TFormMain>();
        form->StartupInProgress = false;
        auto list = std::make_shared<GamesListData>();
        for (const char *set : {"dkong", "galaga", "pacman", "xevious"}) {
            TEasyGameInfo item;
            item.SetName = set;
            item.Title = QString::fromLatin1(set).toUpper();
            item.ArcadeSystem = 1;
            list->Items.push_back(item);
        }
        form->Games = list;
        form->GamesModel->SetGames(list);
        form->ShowVisibleGames({0, 1, 2, 3});
        form->State.Display.ImageFolders.IconsFolder = icons;
    }
    ~Fixture()
    {
        form.reset();
        SetBusyEndedHook(nullptr);
        ProgramFolder = saved_;
    }
    QTemporaryDir dir;
    QString icons;
    std::unique_ptr<TFormMain> form;

private:
    QString saved_;
};

QAction *ItemOf(QMenu *menu, const QString &text)
{
    QList<QMenu *> menus{menu};
    menus << menu->findChildren<QMenu *>();
    for (QMenu *m : menus)
        for (QAction *a : m->actions())
            if (a->text() == text)
                return a;
    return nullptr;
}

}   // namespace

TEST(IconsManagerWindow, ViewModeAndForceOptionsComeBack)
{
    Fixture f;
    auto *first = new TFormArcadeVexa_IconsManager(f.form->MakeIconsManagerHost());
    first->show();
    ItemOf(first->PopupMissingIconsOptions, "Tiles View (32x32)")->trigger();
    ItemOf(first->PopupMissingIconsOptions, "Force Game Driver Icons")->trigger();
    EXPECT_EQ(first->MissingViews->currentWidget(), first->MissingIconsTiles);
    first->close();   // released when closed
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    TFormArcadeVexa_IconsManager second(f.form->MakeIconsManagerHost());
    EXPECT_EQ(second.MissingViewMode(), MissingTiles32);
    EXPECT_EQ(second.MissingViews->currentWidget(), second.MissingIconsTiles);
    EXPECT_TRUE(ItemOf(second.PopupMissingIconsOptions, "Tiles View (32x32)")->isChecked());
    EXPECT_TRUE(ItemOf(second.PopupMissingIconsOptions, "Force Game Driver Icons")->isChecked());
    EXPECT_FALSE(ItemOf(second.PopupMissingIconsOptions, "Force Game Bios Icons")->isChecked());
    // The report view of 32 pixels: pictures of that size in rows of 36.
    second.SetMissingViewMode(MissingDetails32);
    EXPECT_EQ(second.MissingIconsList->iconSize(), QSize(32, 32));
    EXPECT_EQ(second.MissingViews->currentWidget(), second.MissingIconsList);
}

TEST(IconsManagerWindow, ScansKeysAndCreateEdit)
{
    Fixture f;
    TFormArcadeVexa_IconsManager manager(f.form->MakeIconsManagerHost());
    manager.show();
    // The keys of the lists are shortcuts: they work in the active window.
    QApplication::setActiveWindow(&manager);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&manager, 60000));
    manager.ScanBoth();
    QStringList missing;
    for (const IconGame &g : manager.Missing)
        missing << g.SetName;
    missing.sort();
    EXPECT_EQ(missing, QStringList({"dkong", "galaga", "xevious"}));
    ASSERT_EQ(manager.NotUsed.size(), 1);
    EXPECT_EQ(manager.NotUsed[0].FileName, "spare.ico");

    // Delete on the not-used list takes the file off the list, never off the disk.
    manager.NotUsedIconsList->setFocus();
    manager.NotUsedIconsList->setCurrentIndex(manager.NotUsedModel->index(0));
    QTest::keyClick(manager.NotUsedIconsList, Qt::Key_Delete);
    EXPECT_TRUE(manager.NotUsed.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(f.icons + "spare.ico"));

    // F3 without the blank icon says so and writes nothing.
    manager.MissingIconsList->setFocus();
    manager.MissingIconsList->sortByColumn(1, Qt::AscendingOrder);
    manager.MissingIconsList->setCurrentIndex(manager.MissingProxy->index(1, 0));   // galaga
    {
        MessageBoxAnswers answers;
        QTest::keyClick(manager.MissingIconsList, Qt::Key_F3);
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_TRUE(answers.texts[0].contains("Failed to create a blank icon file.")) << answers.texts[0].toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(f.icons + "galaga.ico"));
    // With it, the game's icon file starts as a copy of the blank icon.
    WriteFile(ProgramFolder + "resources/blank_icon.ico", Icon(Qt::white));
    QApplication::setActiveWindow(&manager);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&manager, 60000));
    manager.MissingIconsList->setFocus();
    QTest::keyClick(manager.MissingIconsList, Qt::Key_F3);
    EXPECT_EQ(ReadFile(f.icons + "galaga.ico"), Icon(Qt::white));
}

// The icons manager is a dialog of its own (not modal), which the status window steps down for:
// the status window of each of its scans stands above it (its transient parent) and forgets it
// when the scan ends.
TEST(IconsManagerWindow, ScansShowTheirStatusAboveTheManager)
{
    Fixture f;
    StatusWindowWatch watch;
    TFormArcadeVexa_IconsManager manager(f.form->MakeIconsManagerHost());
    manager.show();
    const struct {
        const char *what;
        std::function<void()> scan;
    } scans[] = {
        {"both scans", [&] { manager.ScanBoth(); }},
        {"Scan Missing Icons", [&] { manager.ScanMissingIcons(true); }},
        {"Scan Not Used Icons", [&] { manager.ScanNotUsedIcons(true); }},
    };
    for (const auto &s : scans) {
        SCOPED_TRACE(s.what);
        watch.Shows.clear();
        {
            MessageBoxAnswers answers;   // a scan's end may say what it found
            s.scan();
        }
        ASSERT_EQ(watch.Shows.size(), 1) << "the status window showed once for the scan";
        EXPECT_EQ(watch.Shows[0].StandsAbove, &manager);
        EXPECT_EQ(watch.Shows[0].TransientParent, manager.windowHandle());
        EXPECT_FALSE(watch.Status.isVisible());
        EXPECT_EQ(watch.TransientParentNow(), nullptr);
    }
    manager.close();
}

// A close that comes while a scan runs (the window's own, its Escape, or the main window's, which
// waits for long work) stops the scan, which then leaves its lists as they were and tells nothing;
// the window (or the program, its settings saved) goes once the scan has returned. The window used
// to go at the scan's first turn of events and be freed at its next, the scan going on to fill a
// window that was gone, which took the whole program down.
TEST(IconsManagerWindow, ACloseDuringAScanStopsItAndComesOnceItHasReturned)
{
    using Manager = TFormArcadeVexa_IconsManager;
    const struct {
        const char *name;
        std::function<void(Manager &)> scan;
    } scans[] = {
        {"Scan Missing", [](Manager &m) { m.ScanMissingIcons(); }},
        {"Scan Not Used", [](Manager &m) { m.ScanNotUsedIcons(); }},
        {"Scan Both", [](Manager &m) { m.ScanBoth(); }},
    };
    const struct {
        const char *name;
        bool program;
        std::function<void(Manager &, TFormMain &)> close;
    } closes[] = {
        {"the window's close", false, [](Manager &m, TFormMain &) { m.close(); }},
        {"Escape", false, [](Manager &m, TFormMain &) { m.reject(); }},
        {"the main window's close", true, [](Manager &, TFormMain &main) { main.close(); }},
    };
    for (const auto &scan : scans)
        for (const auto &close : closes) {
            SCOPED_TRACE(std::string(scan.name) + ", " + close.name);
            Fixture f;
            StatusWindowWatch watch;   // its messages let the window's events run, as the program's do
            bool ended = false;
            f.form->ProgramEnd = [&ended] { ended = true; };
            f.form->show();
            QPointer<Manager> manager = new Manager(f.form->MakeIconsManagerHost());
            manager->show();
            // At the scan's first turn of events. The pause makes its next turn come at once (they
            // come at most every 50 ms): the one where a window closed at the first was freed.
            QTimer::singleShot(0, manager, [&] {
                close.close(*manager, *f.form);
                QThread::msleep(60);
            });
            {
                MessageBoxAnswers answers;
                scan.scan(*manager);
                ASSERT_TRUE(manager) << "the window was freed while its scan still ran";
                EXPECT_TRUE(manager->isVisible()) << "the window closed under its scan";
                EXPECT_TRUE(f.form->isVisible()) << "the program closed under the scan";
                EXPECT_TRUE(manager->Missing.isEmpty() && manager->NotUsed.isEmpty()) << "the stopped scan filled its lists";
                EXPECT_TRUE(answers.texts.isEmpty()) << "the stopped scan told: " << answers.texts.join('|').toStdString();
            }
            // Then the close comes, from the event loop.
            QElapsedTimer waited;
            waited.start();
            const auto closed = [&] { return close.program ? ended : manager.isNull(); };
            while (!closed() && waited.elapsed() < 10000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            EXPECT_TRUE(closed()) << "the close asked for during the scan never came";
            if (close.program) {
                EXPECT_FALSE(f.form->isVisible());
                EXPECT_TRUE(QFileInfo::exists(GetMainIniFile())) << "the program ended without saving its settings";
            }
        }
}

// "Play" goes through the main window's games list: a game its filters hide is refused, a shown
// one becomes the list's selection before it runs (a busy guard keeps the emulator from starting).
TEST(IconsManagerWindow, PlaySelectsTheGameInTheMainList)
{
    Fixture f;
    f.form->ShowVisibleGames({0, 2, 3});   // galaga filtered out
    f.form->SelectGameItem(0);
    TFormArcadeVexa_IconsManager manager(f.form->MakeIconsManagerHost());
    manager.ScanMissingIcons();
    const auto play = [&](const QString &set) {
        const qsizetype row = std::find_if(manager.Missing.cbegin(), manager.Missing.cend(),
                                           [&](const IconGame &g) { return g.SetName == set; })
                              - manager.Missing.cbegin();
        ASSERT_LT(row, manager.Missing.size()) << set.toStdString();
        manager.MissingIconsList->setCurrentIndex(manager.MissingProxy->mapFromSource(manager.MissingModel->index(int(row), 0)));
        manager.PlaySelectedGame();
    };
    const BusyGuard busy;
    {
        MessageBoxAnswers answers;
        play("galaga");
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_TRUE(answers.texts[0].contains("not visible in main games list")) << answers.texts[0].toStdString();
    }
    EXPECT_EQ(f.form->SelectedItemIndex(), 0);
    play("xevious");
    EXPECT_EQ(f.form->SelectedItemIndex(), 3);
}
