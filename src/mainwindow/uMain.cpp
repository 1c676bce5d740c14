#include "mainwindow/uMain.h"
#include "mainwindow/uMainMediaTools.h"
#include "mainwindow/CommandHandlers.h"

#include "ui/gameslist/GamesListPreferences.h"

#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "mainwindow/Startup.h"
#include "ui/common/uMessageBox.h"
#include "ui/common/uStatus.h"
#include "appearance/OwnerDrawnMenus.h"
#include "appearance/TPanelEx.h"
#include "appearance/TSplitterEx.h"
#include "appearance/ThemeState.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "catalogue/GamesListCreation.h"
#include "catalogue/GamesListLoader.h"
#include "catalogue/GamesListViewModes.h"
#include "core/MainIniSettings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <future>
#include <utility>

TFormMain::TFormMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QString::fromLatin1(ApplicationTitle) + QLatin1Char(' ') + VersionText);
    Runner.Window = this;
    ShowMenuHintsOnHover();
    if (UltraHD4KMode)
        resize(2300, 1200);
    else
        resize(1130, 570);
    BuildFrame();
    GamesModel = new GamesListModel(this);
    GamesListView = new GamesDetailsView(GamesListStack);
    GamesListView->SetGamesModel(GamesModel);
    GamesListStack->addWidget(GamesListView);
    Refresher.Reload = [this] { LoadGamesList(); };
    Refresher.ApplyFilters = [this] { ShowVisibleGames(FilterGames()); };
    Refresher.IsBusy = [] { return IsBusy(); };
    SetBusyEndedHook([this] { Refresher.BusyEnded(); });
    FormCreate();
    SetupGamesListViews();
    SetupGameFilters();
    SetupRunGameCommands();
    SetupImagePanels();
    SetupScreenshotsAreaPanels();
    MediaTools = new TMainMediaTools(this);
    SetupOptionEditorCommands();
    SetupConsoleCommands();
    SetupMainWindowTheme();
    SetupReachablePieces();
    SetupToolBarCommands();
    SetupFavoritesCommands();
    SetupLastPlayedCommands();
    SetupControllerKeys();
    SetupSoftwareListCommands();
    SetupIcons();
    SetupPreferencesCommands();
    SetupEmulatorAnswerNotices();
    SetupRefusedLinkNotices();
    DisableCommandsWithoutHandler(this);
}

TFormMain::~TFormMain()
{
    SetRefusedLinkWriteListener({});
}

void TFormMain::BuildFrame()
{
    // The frame is made of the program's own panels and splitter bars, so the two colour sets
    // reach every part of it; the members stay plain widgets for the code that fills them.
    auto panel = [](QWidget *parent, const char *name, QLayout *layout) {
        auto *p = new TPanelEx(parent);
        p->setObjectName(QString::fromLatin1(name));
        p->SetStyle(TPanelEx::vgSolid);
        p->SetColor1(ThemeFormColor[NightModeEnabled ? 1 : 0]);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        p->setLayout(layout);
        return p;
    };
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("PanelMain"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    PanelToolBar = panel(central, "PanelToolBar", new QHBoxLayout);
    // The tool bar row is as high as what it holds, whatever shows in it (larger buttons, the CPU
    // filter panel under them) and whatever the window's size: never less, so nothing of it goes
    // under the games list, and never more.
    PanelToolBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column->addWidget(PanelToolBar);

    auto *splitter = new TSplitterExArea(Qt::Horizontal, central);
    SplitterMain = splitter;
    splitter->setObjectName(QStringLiteral("SplitterMain"));
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(6);
    PanelSide = panel(splitter, "PanelSide", new QVBoxLayout);
    PanelSide->hide();
    auto *games = new QVBoxLayout;
    PanelGamesArea = panel(splitter, "PanelGamesArea", games);
    GamesListStack = new QStackedWidget(PanelGamesArea);
    GamesListStack->setObjectName(QStringLiteral("GamesListStack"));
    games->addWidget(GamesListStack, 1);
    StatusBarPanel = panel(PanelGamesArea, "StatusBarPanel", new QHBoxLayout);
    games->addWidget(StatusBarPanel);
    PanelImages = panel(splitter, "PanelImages", new QVBoxLayout);
    PanelImages->hide();
    splitter->addWidget(PanelSide);
    splitter->addWidget(PanelGamesArea);
    splitter->addWidget(PanelImages);
    splitter->setStretchFactor(1, 1);
    // The bar left of the games sizes the side panel, the one right of them the images panel.
    if (TSplitterEx *bar = splitter->Bar(1))
        bar->SetAlign(TSplitterEx::alLeft);
    if (TSplitterEx *bar = splitter->Bar(2))
        bar->SetAlign(TSplitterEx::alRight);
    column->addWidget(splitter, 1);
    setCentralWidget(central);
}

QAction *TFormMain::ActionByName(const char *name) const
{
    return findChild<QAction *>(QString::fromLatin1(name));
}

void TFormMain::RefreshGamesList(bool reloadList)
{
    // A reload shows the status window, a filter pass the busy box (in the grouped view), unless
    // the program is starting, busy, or a job already shows the status window.
    bool openedStatus = false;
    bool openedBusyBox = false;
    if (!Refresher.IsRefreshing() && !IsBusy() && !StartupInProgress && !(FormStatus && FormStatus->isVisible())) {
        if (reloadList) {
            if (FormStatus) {
                FormStatus->StartStatusTimer();
                FormStatus->show();
                openedStatus = true;
            }
        } else {
            ShowBusyBox(QStringLiteral("Games Filters"), QStringLiteral("Applying filters, please wait..."),
                        GamesModel && GamesModel->IsGrouped());
            openedBusyBox = true;
        }
    }
    Refresher.StartupInProgress = StartupInProgress;
    Refresher.RefreshGamesList(reloadList);
    if (openedBusyBox)
        CloseBusyBox();
    // The callers that show the status window themselves close it; one opened here closes here.
    if (openedStatus && FormStatus) {
        FormStatus->StopStatusTimer(true);
        FormStatus->CloseStatus();
    }
    if (!StartupInProgress && GamesListView && isVisible())
        GamesListView->setFocus();
}

struct GamesListPreload {
    GamesListLoadOptions Options;
    std::shared_ptr<GamesListData> Games = std::make_shared<GamesListData>();
    std::future<GamesListLoadReport> Report;
};

GamesListLoadOptions TFormMain::CurrentLoadOptions() const
{
    GamesListLoadOptions options = GamesListLoadOptionsFrom(State.Settings.Main);
    options.GroupedView = GamesModel->IsGrouped();
    options.FavoritesFile = ActiveFavoritesFile();
    return options;
}

namespace {

// The read the start-up begins before the main window exists, taken over by the window.
std::shared_ptr<GamesListPreload> earlyPreload;
// The program folder whose interrupted list creations the read-ahead dealt with, for the window's
// creation in the same start to leave alone.
QString interruptedCreationsDoneFor;
// How long a start waits for another copy's swap already under way (renames only) to end.
constexpr int StartSwapWaitMs = 10000;

std::shared_ptr<GamesListPreload> StartPreload(const GamesListLoadOptions &options)
{
    auto preload = std::make_shared<GamesListPreload>();
    preload->Options = options;
    GamesListLoadCallbacks callbacks;
    // The status window shows the read's steps when the window's thread is free to.
    callbacks.Status = [](const QString &text) {
        QMetaObject::invokeMethod(
            qApp,
            [text] {
                if (FormStatus && FormStatus->isVisible())
                    FormStatus->SetStatusMessage(text, true);
            },
            Qt::QueuedConnection);
    };
    preload->Report = std::async(std::launch::async, [games = preload->Games, options = preload->Options, callbacks] {
        return ::LoadGamesList(*games, options, callbacks);
    });
    return preload;
}

}   // namespace

void FinishInterruptedListCreations(bool readAhead)
{
    if (!readAhead && !interruptedCreationsDoneFor.isEmpty() && interruptedCreationsDoneFor == ProgramFolder) {
        interruptedCreationsDoneFor.clear();
        return;
    }
    interruptedCreationsDoneFor = readAhead ? ProgramFolder : QString();
    for (const ListCreationMessage &message : RemoveStaleStagingFolders(StartSwapWaitMs).Messages)
        ShowListCreationMessage(message);
}

void StartGamesListReadAhead()
{
    if (earlyPreload)
        return;
    // A list swap a kill cut short is finished (or undone) first: the read must never see the
    // folder half old, half new.
    FinishInterruptedListCreations(true);
    // Only what the list is read with: the main INI's list options, the view mode and the
    // favorites profile. The window compares them with its own when it takes the list over.
    MainIniSettings main;
    LoadMainIni(main, GetMainIniFile());
    GamesListLoadOptions options = GamesListLoadOptionsFrom(main);
    options.GroupedView = IsValidViewMode(main.ViewMode) && IsViewGrouped(main.ViewMode);
    options.FavoritesFile = GetFavoritesFile(main.FavoriteFile);
    earlyPreload = StartPreload(options);
}

void TFormMain::StartGamesListPreload()
{
    if (preload_ || Games)
        return;
    if (earlyPreload) {
        preload_ = std::exchange(earlyPreload, nullptr);
        return;
    }
    preload_ = StartPreload(CurrentLoadOptions());
}

void TFormMain::LoadGamesList()
{
    // The status window names the step: after a list's creation its bar would stand at its end
    // through the whole load.
    if (FormStatus && FormStatus->isVisible()) {
        SetStatusType(QStringLiteral("Load Games List"), false);
        SetStatusMessage(QStringLiteral("Loading games list."), false);
        SetStatusProgress(0);
    }
    GamesListLoadCallbacks callbacks;
    callbacks.Status = [](const QString &text) {
        if (FormStatus && FormStatus->isVisible())
            FormStatus->SetStatusMessage(text, true);
    };
    callbacks.KeepAlive = ThrottledEventPump();
    GamesModel->Clear();
    // The old list goes before the new one is read: two full lists at once would double the memory.
    Games.reset();
    auto games = std::make_shared<GamesListData>();
    ReadActiveFavoritesTitle();
    const GamesListLoadOptions options = CurrentLoadOptions();
    GamesListLoadReport report;
    if (const std::shared_ptr<GamesListPreload> preload = std::exchange(preload_, nullptr)) {
        // The read started ahead is waited for with the window kept alive.
        while (preload->Report.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            callbacks.KeepAlive();
        report = preload->Report.get();
        if (preload->Options == options) {
            games = preload->Games;
        } else {
            preload->Games.reset();
            report = ::LoadGamesList(*games, options, callbacks);
        }
    } else {
        report = ::LoadGamesList(*games, options, callbacks);
    }
    Games = games;
    GamesModel->SetGames(games);
    if (report.HasProblems()) {
        // The splash stays on top of everything: it steps aside while the box shows.
        const bool statusShown = FormStatus && FormStatus->isVisible();
        if (statusShown)
            FormStatus->hide();
        PrepareMessageBox(false);
        AddMessageBoxText(report.ParseErrorText());
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Load games list."), -1, MessageIconError, 0, 2);
        OfferCutGamesLists(report.CutLists);
        if (statusShown) {
            FormStatus->RestartStatusTimer();
            FormStatus->show();
        }
    }
    ReloadMachinesSidePanel();
}

void TFormMain::OfferCutGamesLists(const std::vector<CutGamesList> &cut)
{
    QList<int> systems;
    for (const CutGamesList &list : cut)
        if (!systems.contains(list.ArcadeSystem) && HasArcadeSystemEmulator(State.Registry, list.ArcadeSystem))
            systems << list.ArcadeSystem;
    if (systems.isEmpty())
        return;
    PrepareMessageBox(false);
    for (const CutGamesList &list : cut)
        AddMessageBoxText(QStringLiteral("    %1: %2 of %3 games were read.\r\n")
                              .arg(QDir::toNativeSeparators(list.File))
                              .arg(list.Read)
                              .arg(list.Listed));
    AddMessageBoxText(QStringLiteral("\r\n    Create the games list again?"));
    if (ShowMessageBox(QStringLiteral("Confirm"), QStringLiteral("Games list cut short."), -1, MessageIconQuestion, 0, 0)
        != MessageResultYes)
        return;
    // Created once the load (and a start-up) has finished: creation reloads the lists itself.
    QTimer::singleShot(0, this, [this, systems] { CreateCutGamesListsAgain(systems); });
}

void TFormMain::CreateCutGamesListsAgain(const QList<int> &systems)
{
    if (StartupInProgress || IsBusy()) {
        QTimer::singleShot(200, this, [this, systems] { CreateCutGamesListsAgain(systems); });
        return;
    }
    for (int system : systems)
        CreateArcadeGamesListFor(system, QString());
}

void TFormMain::ShowMainWindow() { show(); }

void TFormMain::MinimizeWindow()
{
    // The desktop may forget "maximised" while the window is minimised: it is remembered here.
    maximizedBeforeRun_ = isMaximized();
    showMinimized();
}

void TFormMain::RestoreWindow()
{
    // Brings back a window the run minimised, maximised again when it was; a window that was
    // never shown stays hidden.
    if (!isMinimized())
        return;
    if (maximizedBeforeRun_)
        setWindowState(Qt::WindowMaximized | Qt::WindowActive);
    else
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    maximizedBeforeRun_ = false;
}

void TFormMain::BringToFrontAndFocus()
{
    raise();
    activateWindow();
    setFocus();
}

void TFormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (StartupInProgress)
        QTimer::singleShot(0, this, &TFormMain::FirstActivation);
}

void TFormMain::FirstActivation()
{
    // The first showing loads everything (or runs the first-run guide), then the first
    // activation finishes the start-up.
    if (!StartupInProgress || firstShowStarted_)
        return;
    firstShowStarted_ = true;
    FormShow();
    FormActivate();
}

#include "moc_uMain.cpp"
