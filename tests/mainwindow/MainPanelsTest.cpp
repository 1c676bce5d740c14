// The main window's documents panel, web panel and tool bar as a user drives them.
#include "core/BusyGuard.h"
#include "core/Globals.h"
#include "appearance/TImageList.h"
#include "appearance/TSpeedButtonEx.h"
#include "ui/gameslist/GamesListModel.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "mainwindow/MainFilters.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMainDocuments.h"
#include "mainwindow/uMainImages.h"
#include "mainwindow/uMainToolBar.h"
#include "mainwindow/uMainWebPanel.h"
#include "ui/toolbareditor/uToolBarEditor.h"
#include "ui/fonts/FontDialogs.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TColorBoxEx.h"
#include "core/EmulatorOptionFiles.h"
#include "common/TestFiles.h"
#include "common/MessageBoxAnswers.h"
#include "common/ModeScopes.h"
#include "common/XvfbRun.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// A main window in a program folder of its own, past its start-up, with MAME in "mame/" and the
// documents fixtures in "mame/dats/", showing an arcade parent, its clone and a console game.
class PanelsWindow {
public:
    PanelsWindow() : scope_(dir_.path() + QStringLiteral("/"))
    {
        const QString mame = dir_.path() + QStringLiteral("/mame/");
        WriteFile(mame + QStringLiteral("mame"), "");
        // MAME's ui.ini beside it, never the one of the user running the tests.
        SetLinuxMameConfigFolders({dir_.path() + QStringLiteral("/no-config/")});
        WriteFile(mame + QStringLiteral("ui.ini"), "historypath               dats\n");
        for (const char *name : {"history.xml", "mameinfo.dat"})
            WriteFile(mame + QStringLiteral("dats/") + QString::fromLatin1(name),
                      ReadFile(QStringLiteral(ZV_TEST_DATA_DIR "/gamedocs/") + QString::fromLatin1(name)));
        form = std::make_unique<TFormMain>();
        form->State.Registry.EmulatorFile[1] = mame + QStringLiteral("mame");
        form->StartupInProgress = false;
        auto list = std::make_shared<GamesListData>();
        const auto add = [&](const char *set, const char *parent, quint8 arcade, quint8 console) {
            TEasyGameInfo item;
            item.SetName = QString::fromLatin1(set);
            item.CloneOf = QString::fromLatin1(parent);
            item.Title = item.SetName;
            item.ArcadeSystem = arcade;
            item.ConsoleSystem = console;
            list->Items.push_back(item);
        };
        add("pacman", "", 1, 255);
        add("puckman", "pacman", 1, 255);
        add("Mario (USA).zip", "", 255, 20);
        form->Games = list;
        form->GamesModel->SetGames(list);
        form->ShowVisibleGames({0, 1, 2});
    }
    ~PanelsWindow()
    {
        form.reset();
        SetBusyEndedHook(nullptr);
        SetLinuxMameConfigFolders({});
    }
    void Select(int item)
    {
        form->SelectGameItem(item);
        form->FocusedGameItem = item;
        form->SelectedGameChanged(false);
    }
    QTemporaryDir dir_;
    ProgramFolderScope scope_;
    std::unique_ptr<TFormMain> form;
};

}   // namespace

// "Show MAME Game Documents" loads the files once and writes the selected game's text; a clone
// finds its history by its own name; a console game empties the text; turning it off hides the
// panel.
TEST(MainPanels, DocumentsFollowTheSelection)
{
    PanelsWindow w;
    TMainDocuments *docs = w.form->Documents;
    ASSERT_TRUE(docs->PanelGameDocuments->isHidden());
    w.Select(1);
    docs->PopupAutomaticGameInformation->trigger();
    EXPECT_TRUE(docs->DocumentsOn());
    EXPECT_FALSE(docs->PanelGameDocuments->isHidden());
    EXPECT_FALSE(w.form->PanelImages->isHidden()) << "the screenshots area shows for the documents alone";
    const QString text = docs->MAMEDocsText->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Namco & Midway, 1980."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Pac-Man information."))) << "the clone shows its parent's information";
    QAction *goToHistory = w.form->ActionByName("GameDocsGoToHistory");
    ASSERT_NE(goToHistory, nullptr);
    EXPECT_TRUE(goToHistory->isVisible());
    EXPECT_FALSE(w.form->ActionByName("GameDocsGoToStory")->isVisible()) << "no story file";

    w.Select(2);
    EXPECT_TRUE(docs->MAMEDocsText->toPlainText().isEmpty()) << "a console game has no documents";
    docs->PopupAutomaticGameInformation->trigger();
    EXPECT_TRUE(docs->PanelGameDocuments->isHidden());
}

// The tabbed display mode chosen in the preferences shows its tab buttons at once, and with all
// of the image tool bar's captions the screenshots area still goes back to its default width.
TEST(MainPanels, ScreenshotsAreaTakesItsDefaultWidthWithTheWholeToolBar)
{
    PanelsWindow w;
    w.form->State.Settings.Main.ShowImages = 1;
    w.form->State.GameDocs.DisplayMode = 1;
    w.form->Documents->DisplayModeChanged();
    EXPECT_FALSE(w.form->Documents->ButtonImagePanelToggle->isHidden());
    EXPECT_FALSE(w.form->Documents->ButtonDocsPanelToggle->isHidden());
    for (const auto &[name, caption] : {std::pair{"ButtonImageCategory", "Marquee Snapshot"},
                                        std::pair{"ButtonScreenshotLayouts", "Quad [Layout 1 Hor]"}})
        w.form->findChild<QToolButton *>(QString::fromLatin1(name))->setText(QString::fromLatin1(caption));
    w.form->resize(1600, 900);
    w.form->show();
    QTest::qWait(50);
    QAction *restore = w.form->ActionByName("MenuRestoreDefaultScreenshotsPanelSize");
    ASSERT_NE(restore, nullptr);
    restore->trigger();
    QTest::qWait(50);
    EXPECT_EQ(w.form->PanelImages->width(), 370);

    w.form->State.GameDocs.DisplayMode = 0;
    w.form->Documents->DisplayModeChanged();
    EXPECT_TRUE(w.form->Documents->ButtonImagePanelToggle->isHidden()) << "single panel: no tabs";

    // With their pictures, at the default width, the captioned buttons give way to their pictures
    // and none of the bar's buttons is cut (the play button's caption once read "Videc").
    TImageList pictures(QSize(24, 24));
    for (int i = 0; i < 14; ++i) {
        QPixmap picture(24, 24);
        picture.fill(Qt::darkCyan);
        pictures.Add(picture);
    }
    w.form->Images->ApplyToolBarIcons(pictures);
    restore->trigger();
    QTest::qWait(50);
    ASSERT_EQ(w.form->PanelImages->width(), 370);
    const QWidget *bar = w.form->findChild<QWidget *>(QStringLiteral("PanelToolBarImages"));
    ASSERT_NE(bar, nullptr);
    for (const QToolButton *b : bar->findChildren<QToolButton *>()) {
        if (b->isVisible() && b->minimumWidth() == 0) {   // the arrows have their size set
            EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->objectName().toStdString() << " is cut";
        }
    }
}

// Whatever lays the image tool bar out, the buttons it places are whole there and then: a caption
// shows only where it fits at that width, and the placing never waits for a later layout request
// to catch up. The orders checked: new pictures switch every caption on and a button shown runs
// the bar's layout at once (the order that once left "Game Snapshot" 88 pixels wide under a
// 148-pixel caption when the machine was busy); the bar narrowed and widened; pictures changed
// while the bar is hidden, then the bar shown. No event is handled between a change and its check.
TEST(MainPanels, ImageToolBarPlacesWholeButtonsAtEveryLayout)
{
    PanelsWindow w;
    w.form->State.Settings.Main.ShowImages = 1;
    for (const auto &[name, caption] : {std::pair{"ButtonImageCategory", "Game Snapshot"},
                                        std::pair{"ButtonScreenshotLayouts", "Quad [Layout 1 Hor]"}})
        w.form->findChild<QToolButton *>(QString::fromLatin1(name))->setText(QString::fromLatin1(caption));
    w.form->resize(1600, 900);
    w.form->PanelImages->show();
    w.form->show();
    QTest::qWait(50);
    QWidget *bar = w.form->findChild<QWidget *>(QStringLiteral("PanelToolBarImages"));
    ASSERT_NE(bar, nullptr);
    QToolButton *pdf = bar->findChild<QToolButton *>(QStringLiteral("ButtonOpenManualPDF"));
    ASSERT_NE(pdf, nullptr);
    TImageList cyan(QSize(24, 24)), red(QSize(24, 24));
    for (int i = 0; i < 14; ++i) {
        for (const auto &[list, colour] : {std::pair{&cyan, Qt::darkCyan}, std::pair{&red, Qt::darkRed}}) {
            QPixmap picture(24, 24);
            picture.fill(colour);
            list->Add(picture);
        }
    }
    // Cut buttons, and the captions shown.
    const auto look = [bar](const char *when, int *captions) {
        QStringList cut;
        *captions = 0;
        for (const QToolButton *b : bar->findChildren<QToolButton *>()) {
            if (!b->isVisible())
                continue;
            const int content = std::clamp(b->sizeHint().width(), b->minimumWidth(), b->maximumWidth());
            if (b->width() < content)
                cut << QStringLiteral("%1 %2 px wide, its content %3 px").arg(b->objectName()).arg(b->width()).arg(content);
            if (!b->icon().isNull() && b->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !b->text().isEmpty())
                ++*captions;
        }
        EXPECT_TRUE(cut.isEmpty()) << when << " at " << bar->width() << " px:\n  "
                                   << cut.join(QStringLiteral("\n  ")).toStdString();
    };
    int captions = 0;
    // The screenshots area's width, which its layout hands on to the bar at once.
    QWidget *area = w.form->PanelImages;
    const auto setWidth = [area, bar](int width) {
        area->resize(width, area->height());
        ASSERT_EQ(bar->width(), width);
    };

    setWidth(560);
    pdf->hide();
    w.form->Images->ApplyToolBarIcons(cyan);
    pdf->show();   // runs the bar's layout now, with the captions the pictures switched on
    look("a button shown after new pictures", &captions);

    int wideCaptions = 0;
    for (const int width : {1000, 420, 560, 700, 1000}) {
        setWidth(width);
        look("resized", &captions);
        if (width == 1000)
            wideCaptions = captions;
    }
    EXPECT_GE(wideCaptions, 4) << "a wide bar shows the captions";

    setWidth(420);
    bar->hide();
    w.form->Images->ApplyToolBarIcons(red);
    bar->show();
    ASSERT_EQ(bar->width(), 420);
    look("shown after new pictures while hidden", &captions);
    EXPECT_LT(captions, wideCaptions) << "a narrow bar gives up captions";
}

// "Internet Game Info" takes the place of pictures and documents and shows the game's page
// (a local page here); a console game gets the empty page; "Exit" brings the pictures back.
TEST(MainPanels, WebPanelShowsTheGamePage)
{
    PanelsWindow w;
    const QString page = w.dir_.path() + QStringLiteral("/pages/pacman.html");
    WriteFile(page, "<html><body>pacman page</body></html>");
    w.form->State.Settings.Main.InternetGameInfoLink = QUrl::fromLocalFile(w.dir_.path()).toString() + QStringLiteral("/pages/%s.html");
    w.form->PanelImages->show();
    w.Select(0);
    TMainWebPanel *web = w.form->WebPanel;
    web->ModuleFolder = QStringLiteral(ZV_PROGRAM_DIR);   // the browser module beside the program
    web->ButtonInternetGameInfo->click();
    ASSERT_NE(web->WebBrowser, nullptr);
    EXPECT_FALSE(web->PanelWebBrowser->isHidden());
    EXPECT_TRUE(w.form->Documents->PanelImagesDocuments->isHidden());
    EXPECT_EQ(web->LastAddress, QUrl::fromLocalFile(page).toString());
    QSignalSpy loaded(web->WebBrowser, SIGNAL(loadFinished(bool)));
    ASSERT_TRUE(loaded.wait(20000) || !loaded.isEmpty()) << "the local page loads";
    EXPECT_TRUE(loaded.first().first().toBool());
    w.Select(2);
    EXPECT_EQ(web->LastAddress, QStringLiteral("about:blank"));
    web->WebButtonExit->click();
    EXPECT_FALSE(web->IsShown());
    EXPECT_TRUE(web->PanelWebBrowser->isHidden());
    EXPECT_FALSE(w.form->Documents->PanelImagesDocuments->isHidden());
}

// Without the browser's module beside the program the user is told so, and the pictures and
// documents stay.
TEST(MainPanels, WebPanelWithoutItsModuleSaysSoAndStaysOff)
{
    PanelsWindow w;
    w.form->PanelImages->show();
    w.Select(0);
    TMainWebPanel *web = w.form->WebPanel;
    web->ModuleFolder = w.dir_.path() + QStringLiteral("/no_module");
    MessageBoxAnswers answers;
    web->ButtonInternetGameInfo->click();
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("could not be loaded"))) << answers.texts[0].toStdString();
    EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("zv_webbrowser.so"))) << answers.texts[0].toStdString();
    EXPECT_FALSE(web->IsShown());
    EXPECT_EQ(web->WebBrowser, nullptr);
    EXPECT_TRUE(web->PanelWebBrowser->isHidden());
    EXPECT_FALSE(w.form->Documents->PanelImagesDocuments->isHidden());

    web->ButtonInternetGameInfo->click();
    EXPECT_EQ(answers.texts.size(), 2) << "a second try says it again";
    EXPECT_FALSE(web->IsShown());
}

namespace {

// What the X server shows of a widget's area (rect in the widget's coordinates), not what the
// widget would paint.
QImage OnScreen(const QWidget *widget, const QRect &rect)
{
    const QPoint at = widget->mapToGlobal(rect.topLeft());
    return widget->screen()->grabWindow(0, at.x(), at.y(), rect.width(), rect.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The share of the pixels of two pictures of one size that differ by more than a small step.
double ChangedShare(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    qint64 changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) > 12)
                ++changed;
        }
    return double(changed) / (double(a.width()) * a.height());
}

// Whether the picture holds more than one colour: an area not painted yet shows one.
bool ShowsAnything(const QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != picture.pixel(0, 0))
                return true;
    return false;
}

// What the area shows once it has been painted and stops changing (up to a minute, which only a
// fault takes).
QImage SettledOnScreen(const QWidget *widget, const QRect &rect)
{
    QElapsedTimer timer;
    timer.start();
    QImage last = OnScreen(widget, rect);
    while (timer.elapsed() < 60000) {
        QTest::qWait(200);
        QImage now = OnScreen(widget, rect);
        if (ChangedShare(last, now) == 0.0 && ShowsAnything(now))
            return now;
        last = now;
    }
    return last;
}

// The share of the area that still differs from the picture given, waiting up to a minute for the
// window to paint it again.
double ChangedFrom(const QImage &expected, const QWidget *widget, const QRect &rect)
{
    QElapsedTimer timer;
    timer.start();
    double share = 1.0;
    do {
        QTest::qWait(200);
        share = ChangedShare(expected, OnScreen(widget, rect));
    } while (share >= 0.02 && timer.elapsed() < 60000);
    return share;
}

bool Near(QRgb pixel, QColor colour)
{
    return std::abs(qRed(pixel) - colour.red()) < 40 && std::abs(qGreen(pixel) - colour.green()) < 40
        && std::abs(qBlue(pixel) - colour.blue()) < 40;
}

// Waits up to the time given, handling events, for the middle of the widget's area on screen to
// show the colour.
bool ShowsColour(const QWidget *widget, QColor colour, int ms)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QTest::qWait(100);
        const QImage middle = OnScreen(widget, QRect(widget->rect().center() - QPoint(4, 4), QSize(8, 8)));
        if (!middle.isNull() && Near(middle.pixel(0, 0), colour) && Near(middle.pixel(7, 7), colour))
            return true;
    } while (timer.elapsed() < ms);
    return false;
}

}   // namespace

// On a real X server the main window paints as before while "Internet Game Info" shows its page,
// after "Exit" and after a resize; also when a video preview (mpv, drawing into the images area)
// has played first, and the video still shows there afterwards. The games list's top rows are
// the known area compared.
TEST(MainPanels, WindowPaintsAroundTheWebPanelOnX11)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        const XvfbRun run = RunTestUnderXvfb(QStringLiteral("MainPanels.WindowPaintsAroundTheWebPanelOnX11"));
        if (run.Skipped)
            GTEST_SKIP() << run.Output.toStdString();
        EXPECT_TRUE(run.Passed) << run.Output.toStdString();
        return;
    }
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    const QColor pageColour(0x1f, 0x6f, 0x8b), clipColour(Qt::magenta);
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "a video played first" : "no video");
        if (video && mpv.isEmpty()) {
            std::printf("mpv is not installed: the case with a video is left out\n");
            continue;
        }
        PanelsWindow w;
        const QString page = w.dir_.path() + QStringLiteral("/pages/pacman.html");
        WriteFile(page, "<html><body style='background:#1f6f8b'>pacman page</body></html>");
        w.form->State.Settings.Main.InternetGameInfoLink =
            QUrl::fromLocalFile(w.dir_.path()).toString() + QStringLiteral("/pages/%s.html");
        // mpv shows a still picture as the game's clip, for as long as it is not stopped.
        QImage clip(64, 48, QImage::Format_RGB32);
        clip.fill(clipColour);
        QDir().mkpath(w.dir_.path() + QStringLiteral("/videos"));
        clip.save(w.dir_.path() + QStringLiteral("/videos/pacman.png"));
        VideoPreviewSettings &v = w.form->State.Display.VideoPreview;
        v.MediaPlayerFile = mpv;
        v.MediaPlayerParameters = QStringLiteral("--vo=x11 --image-display-duration=inf --really-quiet %1");
        v.ArcadeVideoFolders[1] = w.dir_.path() + QStringLiteral("/videos");
        TMainWebPanel *web = w.form->WebPanel;
        web->ModuleFolder = QStringLiteral(ZV_PROGRAM_DIR);
        w.form->PanelImages->show();
        w.form->resize(1000, 700);
        w.form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.form.get(), 60000));
        // Active, as the web panel leaves it: the selected row's colour tells.
        w.form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.form.get(), 60000));
        w.Select(0);
        w.form->FocusGamesList();
        const QWidget *list = w.form->GamesListView;
        const QRect known(0, 0, std::min(list->width(), 500), std::min(list->height(), 120));
        const QImage before = SettledOnScreen(list, known);
        QImage black(known.size(), QImage::Format_RGB32);
        black.fill(Qt::black);
        ASSERT_GT(ChangedShare(before, black), 0.2) << "the list shows before anything happens";

        QWidget *host = w.form->findChild<QWidget *>(QStringLiteral("VideoPreviewHost"));
        ASSERT_NE(host, nullptr);
        const auto playClip = [&] {
            w.form->ActionByName("PopupVideoPreviewPlay")->trigger();
            EXPECT_TRUE(host->isVisible()) << "the clip plays in the images area";
            EXPECT_TRUE(ShowsColour(host, clipColour, 60000)) << "the player draws the clip there";
        };
        if (video) {
            playClip();
            w.form->StopVideoPreview(true);
        }

        web->ButtonInternetGameInfo->click();
        ASSERT_NE(web->WebBrowser, nullptr);
        EXPECT_TRUE(ShowsColour(web->WebBrowser, pageColour, 60000)) << "the page shows";
        EXPECT_LT(ChangedFrom(before, list, known), 0.02) << "the list paints while the page shows";

        web->WebButtonExit->click();
        EXPECT_LT(ChangedFrom(before, list, known), 0.02) << "the list paints after Exit";

        w.form->resize(1100, 760);
        EXPECT_LT(ChangedFrom(before, list, known), 0.02) << "the list paints after a resize";
        if (video) {
            playClip();
            w.form->StopVideoPreview(true);
        }
    }
}

// The editor's checks show and hide buttons at once and are kept in "GamesFilters_Buttons" (one
// digit per button in tool bar order, then the search panel); "All Visible" brings all back.
TEST(MainPanels, ToolBarEditorKeepsTheButtonOrder)
{
    PanelsWindow w;
    TMainToolBar *bar = w.form->ToolBarUi;
    TFormToolBarEditor editor(bar->EditorHost(), w.form.get());
    ASSERT_EQ(editor.ToolBarListView->count(), 16);
    EXPECT_EQ(editor.ToolBarListView->item(5)->text(), QStringLiteral("Games Filters\nMAME and Arcade"));
    EXPECT_EQ(editor.ToolBarListView->item(15)->text(), QStringLiteral("Search Games"));
    editor.ToolBarListView->item(0)->setCheckState(Qt::Unchecked);
    editor.ToolBarListView->item(9)->setCheckState(Qt::Unchecked);
    editor.ToolBarListView->item(15)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(w.form->State.Settings.Main.GamesFilters_Buttons, QStringLiteral("0111111110111110"));
    EXPECT_TRUE(bar->ButtonMainMenuOptions->isHidden());
    EXPECT_TRUE(bar->ButtonVexa_Icons->isHidden());
    EXPECT_TRUE(w.form->GameFiltersUi->PanelSearchGames_ToolBar->isHidden());
    editor.ButtonDefault->click();
    EXPECT_EQ(w.form->State.Settings.Main.GamesFilters_Buttons, QString(16, QLatin1Char('1')));
    EXPECT_FALSE(w.form->GameFiltersUi->PanelSearchGames_ToolBar->isHidden());

    // Hiding the tool bar offers "Main Menu" and "Show Tool Bar" in the games list's pop-up.
    editor.ShowHideToolBar->click();
    EXPECT_TRUE(w.form->PanelToolBar->isHidden());
    EXPECT_TRUE(bar->PopupMainMenu->isVisible());
    EXPECT_TRUE(bar->PopupShowToolBar->isVisible());
    bar->PopupShowToolBar->trigger();
    EXPECT_FALSE(w.form->PanelToolBar->isHidden());
    EXPECT_FALSE(bar->PopupMainMenu->isVisible());
    EXPECT_EQ(w.form->State.Settings.Main.GamesFilters_Visible, 1);

    // The icon size; choosing the current one again changes nothing.
    editor.IconSizeButtons[2]->click();
    EXPECT_EQ(w.form->State.Settings.Main.GamesFilters_IconSize, 2);
    EXPECT_EQ(w.form->GameFiltersUi->IL_ToolBarButtons->Width(), 30);
    EXPECT_EQ(editor.LabelIconSizeValue->text(), QStringLiteral("Small (30x24)"));
    w.form->GameFiltersUi->IL_ToolBarButtons->SetSize(QSize(1, 1));
    bar->MenuToolBarIconSizeLargeClick(2);
    EXPECT_EQ(w.form->GameFiltersUi->IL_ToolBarButtons->Width(), 1) << "the same size again does nothing";
}

// Opened from the tool bar, the editor's "Bound To Games Panel" starts from the main menu's item
// and moves the tool bar into the games area and back through it.
TEST(MainPanels, ToolBarEditorBindsTheToolBarThroughTheMainMenu)
{
    PanelsWindow w;
    QAction *bound = w.form->ActionByName("MenuBoundToGamesPanel");
    ASSERT_NE(bound, nullptr);
    bound->setChecked(true);
    ASSERT_EQ(w.form->PanelToolBar->parentWidget(), w.form->PanelGamesArea);
    bool opened = false;
    QTimer::singleShot(0, w.form.get(), [&] {
        auto *editor = w.form->findChild<TFormToolBarEditor *>();
        if (!editor)
            return;
        opened = true;
        EXPECT_TRUE(editor->BoundToGamesPanel->isChecked());
        editor->BoundToGamesPanel->click();
        EXPECT_FALSE(bound->isChecked());
        EXPECT_EQ(w.form->State.Settings.Main.GamesFilters_BoundToGamesPanel, 0);
        EXPECT_NE(w.form->PanelToolBar->parentWidget(), w.form->PanelGamesArea);
        editor->BoundToGamesPanel->click();
        EXPECT_TRUE(bound->isChecked());
        EXPECT_EQ(w.form->PanelToolBar->parentWidget(), w.form->PanelGamesArea);
        editor->ButtonClose->click();
    });
    w.form->ToolBarUi->MenuCustomizeToolBarClick();
    EXPECT_TRUE(opened) << "the editor opens over the main window";
}

// The large-screen mode has one tool bar size: the start-up shows Extra Large (68x68) whatever
// size was chosen on a smaller screen, and "Tool Bar Icon Size" is not offered; back in the
// normal mode the menu returns with the user's size. Neither the mode's start nor its switches
// change the chosen size or the bar's place (the row wraps where it is too narrow).
TEST(MainPanels, LargeScreenToolBarIsExtraLarge)
{
    PanelsWindow w;
    TMainToolBar *bar = w.form->ToolBarUi;
    auto *iconSize = w.form->findChild<QMenu *>(QStringLiteral("MenuToolBarIconSize"));
    ASSERT_NE(iconSize, nullptr);
    const quint8 was = UltraHD4KMode;
    const MainIniSettings &m = w.form->State.Settings.Main;
    w.form->State.Settings.Main.GamesFilters_IconSize = 2;   // Small (30x24), from a full HD screen
    UltraHD4KMode = 1;
    w.form->StartupInProgress = true;
    bar->ApplySettings();
    w.form->StartupInProgress = false;
    EXPECT_EQ(m.GamesFilters_IconSize, 2) << "the user's size is kept for the normal mode";
    EXPECT_EQ(w.form->GameFiltersUi->IL_ToolBarButtons->Width(), 68);
    EXPECT_FALSE(iconSize->menuAction()->isVisible());
    {
        // The bar holds its buttons whole: none reaches under the games list.
        w.form->show();
        QCoreApplication::processEvents();
        int tallest = 0;
        for (auto *b : w.form->GameFiltersUi->ToolBarButtons->findChildren<QWidget *>())
            if (b->isVisibleTo(w.form.get()) && b->inherits("TSpeedButtonEx"))
                tallest = std::max(tallest, b->minimumHeight());
        EXPECT_GE(tallest, 68);
        EXPECT_GE(w.form->PanelToolBar->height(), tallest);
        EXPECT_GE(w.form->GameFiltersUi->ToolBarButtons->height(), tallest);
        w.form->hide();
    }
    QAction *bound = w.form->ActionByName("MenuBoundToGamesPanel");
    ASSERT_NE(bound, nullptr);
    bound->setChecked(true);   // as the large-screen mode's defaults have it
    const auto leave = [&] {
        UltraHD4KMode = 0;
        bar->UpdateToolBarIconSizeMenu();
        EXPECT_TRUE(iconSize->menuAction()->isVisible());
    };
    const auto expectKept = [&](int size, bool isBound, int iconWidth) {
        EXPECT_EQ(m.GamesFilters_IconSize, size);
        EXPECT_TRUE(bar->MenuToolBarIconSizeItems[size]->isChecked());
        EXPECT_EQ(w.form->GameFiltersUi->IL_ToolBarButtons->Width(), iconWidth);
        EXPECT_EQ(bound->isChecked(), isBound);
        EXPECT_EQ(m.GamesFilters_BoundToGamesPanel != 0, isBound);
        EXPECT_EQ(w.form->PanelToolBar->parentWidget() == w.form->PanelGamesArea, isBound);
    };
    leave();
    expectKept(2, true, 30);

    // Turned on and off while the program runs, the same: the user's size and place come back.
    struct Before {
        int size;
        bool bound;
        int iconWidth;
    };
    for (const Before &before : {Before{2, false, 30}, Before{0, false, 68}, Before{1, true, 48}}) {
        SCOPED_TRACE(testing::Message() << "size " << before.size << (before.bound ? ", bound" : ""));
        bar->MenuToolBarIconSizeLargeClick(before.size);
        bound->setChecked(before.bound);
        UltraHD4KMode = 1;
        bar->UpdateToolBarIconSizeMenu();
        EXPECT_FALSE(iconSize->menuAction()->isVisible());
        expectKept(before.size, before.bound, 68);
        leave();
        expectKept(before.size, before.bound, before.iconWidth);
    }
    leave();
    expectKept(1, true, 48);
    UltraHD4KMode = was;
}

// The search box's texts take the large-screen mode's sizes (the edit 16 points, its caption 14)
// and give them back when "Disable 4K Mode" leaves it; the games status bar then draws its
// pictures again in its smaller boxes, none larger than the box that shows it.
TEST(MainPanels, LeavingTheLargeScreenModeResizesSearchTextsAndStatusPictures)
{
    UltraHDModeScope large(1);
    PanelsWindow w;
    CopyTestFolder(QStringLiteral(ZV_PROGRAM_DIR "/resources/"), ProgramFolder + QStringLiteral("resources/"));
    w.form->LoadInterfaceIcons();
    TMainFilters &f = *w.form->GameFiltersUi;
    const auto statusPictures = [&w] {
        QList<QLabel *> pictures;
        for (QLabel *label : w.form->StatusBarPanel->findChildren<QLabel *>())
            if (!label->pixmap().isNull())
                pictures << label;
        return pictures;
    };
    w.Select(0);
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode ? "in the large-screen mode" : "once the mode is left");
        if (mode == 0) {
            // The same game stays selected: nothing else draws the pictures again.
            w.form->ActionByName("Menu4KModeDisable")->trigger();   // this screen is no 4K one
            ASSERT_EQ(UltraHD4KMode, 0);
        }
        EXPECT_EQ(f.FilterGameTitle_ToolBar->font().pointSize(), mode ? 16 : 9);
        EXPECT_EQ(f.LabelSearchGamesBy_ToolBar->font().pointSize(), mode ? 14 : 9);
        const QList<QLabel *> pictures = statusPictures();
        EXPECT_FALSE(pictures.isEmpty()) << "the game's pictures show";
        for (const QLabel *label : pictures) {
            const QSize picture = label->pixmap().deviceIndependentSize().toSize();
            EXPECT_EQ(picture, QSize(mode ? 32 : 16, mode ? 32 : 16)) << label->objectName().toStdString();
            EXPECT_TRUE(QRect(QPoint(), label->size()).contains(QRect(QPoint(), picture)))
                << label->objectName().toStdString() << ": a " << picture.width() << " px picture in a "
                << label->width() << " px box";
        }
    }
}

// The column header font and the documents font are chosen with their colour, and the windows
// show that colour.
TEST(MainPanels, HeaderAndDocumentFontsTakeTheChosenColour)
{
    PanelsWindow w;
    const quint8 wasNight = NightModeEnabled;
    NightModeEnabled = 0;
    auto choose = [](quint32 colour, QString *title) {
        QTimer::singleShot(0, [colour, title] {
            auto *fonts = qobject_cast<TFontDialogEx *>(QApplication::activeModalWidget());
            ASSERT_NE(fonts, nullptr) << "the program's font dialog";
            *title = fonts->windowTitle();
            fonts->FontColor->SetSelected(colour);
            fonts->ButtonOk->click();
        });
    };
    QString title;
    choose(0x00FF00, &title);
    w.form->CustomizeColumnsHeaderFont(false);
    EXPECT_EQ(title, QStringLiteral("Select a Font: Columns Header"));
    EXPECT_EQ(w.form->Theme.light.GameListHeaderFont_Setting.color, 0x00FF00u);
    EXPECT_EQ(w.form->GamesListView->header()->palette().color(QPalette::ButtonText), QColor(0, 0xFF, 0));

    choose(0xFF0000, &title);
    QAction *docsFont = w.form->ActionByName("GameDocumentsFont");   // "Text Font" of the documents' pop-up
    ASSERT_NE(docsFont, nullptr);
    docsFont->trigger();
    EXPECT_EQ(title, QStringLiteral("Select a Font: Game Docs"));
    EXPECT_EQ(w.form->Theme.light.GameDocsFont_Setting.color, 0xFF0000u);
    EXPECT_EQ(w.form->Documents->MAMEDocsText->palette().color(QPalette::Text), QColor(0, 0, 0xFF));
    NightModeEnabled = wasNight;
}
