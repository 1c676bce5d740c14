/*
 * Builds the main window, loads the games lists into its model and lets a game run minimise and
 * restore the window. The constructor lays out the frame first, then the model and view, then the
 * refresher's callbacks, and only then calls the setup methods that rely on them. RefreshGamesList
 * goes through the refresher, which has been given LoadGamesList and the filter as callbacks. The
 * first show event queues FirstActivation, which runs the loading and the end of the start-up
 * once.
 */
#include "browser/uMain.h"

#include "app/BusyGuard.h"
#include "app/DataPaths.h"
#include "app/Globals.h"
#include "app/Startup.h"
#include "app/uMessageBox.h"
#include "app/uStatus.h"
#include "browser/GamesDetailsView.h"
#include "browser/GamesListModel.h"
#include "catalogue/GamesListLoader.h"

#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

TFormMain::TFormMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QString::fromLatin1(ApplicationTitle) + QLatin1Char(' ') + VersionText);
    Runner.Window = this;
    if (UltraHD4KMode)
        resize(2300, 1200);
    else
        resize(1130, 570);
    // Must come before the view is made, because GamesListStack is its parent and is created in
    // here.
    BuildFrame();
    GamesModel = new GamesListModel(this);
    GamesListView = new GamesDetailsView(GamesListStack);
    GamesListView->SetGamesModel(GamesModel);
    GamesListStack->addWidget(GamesListView);
    Refresher.Reload = [this] { LoadGamesList(); };
    Refresher.ApplyFilters = [this] { ShowVisibleGames(FilterGames()); };
    Refresher.IsBusy = [] { return IsBusy(); };
    // The hook captures this window, so a refresh put off while a job was running can be taken up
    // when the job ends.
    SetBusyEndedHook([this] { Refresher.BusyEnded(); });
    FormCreate();
    SetupGamesListViews();
    SetupGameFilters();
    SetupRunGameCommands();
    SetupMainWindowTheme();
}

void TFormMain::BuildFrame()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("PanelMain"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    PanelToolBar = new QWidget(central);
    PanelToolBar->setObjectName(QStringLiteral("PanelToolBar"));
    PanelToolBar->setLayout(new QHBoxLayout);
    PanelToolBar->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(PanelToolBar);

    auto *splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setObjectName(QStringLiteral("SplitterMain"));
    // Dragging a handle cannot shrink a pane to nothing; a pane disappears only by being hidden.
    splitter->setChildrenCollapsible(false);
    PanelSide = new QWidget(splitter);
    PanelSide->setObjectName(QStringLiteral("PanelSide"));
    PanelSide->setLayout(new QVBoxLayout);
    PanelSide->layout()->setContentsMargins(0, 0, 0, 0);
    PanelSide->hide();
    PanelGamesArea = new QWidget(splitter);
    PanelGamesArea->setObjectName(QStringLiteral("PanelGamesArea"));
    auto *games = new QVBoxLayout(PanelGamesArea);
    games->setContentsMargins(0, 0, 0, 0);
    games->setSpacing(0);
    GamesListStack = new QStackedWidget(PanelGamesArea);
    GamesListStack->setObjectName(QStringLiteral("GamesListStack"));
    games->addWidget(GamesListStack, 1);
    StatusBarPanel = new QWidget(PanelGamesArea);
    StatusBarPanel->setObjectName(QStringLiteral("StatusBarPanel"));
    StatusBarPanel->setLayout(new QHBoxLayout);
    StatusBarPanel->layout()->setContentsMargins(0, 0, 0, 0);
    games->addWidget(StatusBarPanel);
    PanelImages = new QWidget(splitter);
    PanelImages->setObjectName(QStringLiteral("PanelImages"));
    PanelImages->setLayout(new QVBoxLayout);
    PanelImages->layout()->setContentsMargins(0, 0, 0, 0);
    PanelImages->hide();
    splitter->addWidget(PanelSide);
    splitter->addWidget(PanelGamesArea);
    splitter->addWidget(PanelImages);
    // Index 1 is the games area, second of the three panes, so it takes the extra width when the
    // window grows. Adding a pane before it would shift this index.
    splitter->setStretchFactor(1, 1);
    column->addWidget(splitter, 1);
    setCentralWidget(central);
}

QAction *TFormMain::ActionByName(const char *name) const
{
    // Searches all descendants by object name and gives null when none matches, so the caller has
    // to check.
    return findChild<QAction *>(QString::fromLatin1(name));
}

void TFormMain::RefreshGamesList(bool reloadList)
{
    // The refresher keeps its own copy of the flag, so it is brought up to date before each
    // refresh.
    Refresher.StartupInProgress = StartupInProgress;
    Refresher.RefreshGamesList(reloadList);
}

void TFormMain::LoadGamesList()
{
    GamesListLoadCallbacks callbacks;
    callbacks.Status = [](const QString &text) {
        if (FormStatus && FormStatus->isVisible())
            FormStatus->SetStatusMessage(text, true);
    };
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    // Runs events at most once per 50 ms: of calls at 10, 30 and 55 ms only the last does. User
    // input stays queued, so no click acts on a half-loaded list. The timer is captured by
    // reference, so the callback must not outlive this method.
    callbacks.KeepAlive = [&sinceEvents] {
        if (sinceEvents.elapsed() >= 50) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sinceEvents.restart();
        }
    };
    // The view is emptied before loading because events run meanwhile. Games keeps the previous
    // list until the new one is complete.
    GamesModel->Clear();
    auto games = std::make_shared<GamesListData>();
    GamesListLoadOptions options;
    options.GroupedView = GamesModel->IsGrouped();
    options.FavoritesFile = GetFavoritesFile();
    // The leading colons pick the free function; the method of the same name would hide it.
    const GamesListLoadReport report = ::LoadGamesList(*games, options, callbacks);
    Games = games;
    GamesModel->SetGames(games);
    if (report.HasProblems()) {
        PrepareMessageBox(false);
        AddMessageBoxText(report.ParseErrorText());
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Load games list."), -1, MessageIconError, 0, 2);
    }
}

void TFormMain::ShowMainWindow() { show(); }

void TFormMain::MinimizeWindow() { showMinimized(); }

void TFormMain::RestoreWindow()
{
    // Brings back a window the run minimised, keeping it maximised when it was; a window that
    // was never shown stays hidden.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
}

void TFormMain::BringToFrontAndFocus()
{
    // This does not bring back a minimised window; RestoreWindow does that.
    raise();
    activateWindow();
    setFocus();
}

void TFormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The zero timer lets the show event finish first, since FormShow may open modal dialogs and
    // load for a long time.
    if (StartupInProgress)
        QTimer::singleShot(0, this, &TFormMain::FirstActivation);
}

void TFormMain::FirstActivation()
{
    // The first showing loads everything (or runs the first-run guide), then the first
    // activation finishes the start-up.
    if (!StartupInProgress || firstShowStarted_)
        return;
    // Set before FormShow, whose dialogs run their own event loop: a further show event meanwhile
    // would still find StartupInProgress true and start everything again.
    firstShowStarted_ = true;
    FormShow();
    FormActivate();
}
