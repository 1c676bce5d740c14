#include "browser/uMain.h"

#include "app/DataPaths.h"
#include "app/Globals.h"
#include "app/Startup.h"
#include "app/uMessageBox.h"
#include "app/uStatus.h"
#include "browser/GamesDetailsView.h"
#include "browser/GamesListModel.h"
#include "catalogue/GamesListLoader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

TFormMain::TFormMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QString::fromLatin1(ApplicationTitle) + QLatin1Char(' ') + VersionText);
    Runner.Window = this;
    if (UltraHD4KMode)
        resize(2300, 1200);
    else
        resize(1130, 570);
    GamesModel = new GamesListModel(this);
    GamesListView = new GamesDetailsView(this);
    GamesListView->SetGamesModel(GamesModel);
    setCentralWidget(GamesListView);
    FormCreate();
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
    callbacks.KeepAlive = [&sinceEvents] {
        if (sinceEvents.elapsed() >= 50) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sinceEvents.restart();
        }
    };
    GamesModel->Clear();
    auto games = std::make_shared<GamesListData>();
    GamesListLoadOptions options;
    options.GroupedView = GamesModel->IsGrouped();
    options.FavoritesFile = GetFavoritesFile();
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

void TFormMain::RestoreWindow() { showNormal(); }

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
