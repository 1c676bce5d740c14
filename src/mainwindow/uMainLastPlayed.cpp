// "Last Played Games": the tool button opens the window of the newest played games of every
// system, from which a game is selected in the games list.
#include "mainwindow/uMain.h"

#include "core/DataPaths.h"
#include "ui/common/uMessageBox.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "ui/gameslist/GamesListModel.h"
#include "ui/lastplayed/uLastPlayedGames.h"
#include "catalogue/FavoritesProfiles.h"
#include "catalogue/GamesListItems.h"
#include "platform/PlatformServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include "appearance/TSpeedButtonEx.h"

// Shows the played games in a modal window, after refusing screens that are too small and stopping
// when no system has a played games file. The window gets the loaded entries plus a set of hooks;
// its SelectGame hook turns a chosen entry into a search of the games list and answers whether a
// game was selected. SetupLastPlayedCommands ties this to the tool button.
void TFormMain::ButtonGamesMRUClick()
{
    const QSize screen = PrimaryScreenSize();
    if (screen.width() < 1024 || screen.height() < 720) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("   Your screen resolution is to small to display the MRU window.\r\nMinimum resolution "
                                         "required is 1024x768 or 1280x720."));
        ShowMessageBox(QStringLiteral("Info"), QStringLiteral("Access denied."), -1, MessageIconInfo, 0, 2);
        return;
    }
    // Override cursors stack, so this one is taken off again before a message box can open.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool any = AnyPlayedGamesFile();
    QApplication::restoreOverrideCursor();
    if (!any) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    There are no games to show on any available system. Aborting..."));
        ShowMessageBox(QStringLiteral("Info"), QStringLiteral("Last Played Games"), -1, MessageIconInfo, 0, 2);
        return;
    }
    ShowBusyBox(QStringLiteral("Last Played Games (MRU)"), QStringLiteral("Parsing games titles from main games list. Wait a moment..."),
                false);
    FavoritesFile profile;
    profile.Load(ActiveFavoritesFile(), !IsDefaultFavoritesFile(State.Settings.Main.FavoriteFile));
    TFormLastPlayedGames::Hooks hooks;
    hooks.Items = Games ? &Games->Items : nullptr;
    hooks.FocusedGame = SelectedGameItem();
    hooks.HideSecondsLastPlayed = State.Settings.Main.HideSecondsLastPlayed != 0;
    hooks.SelectGame = [this](const TPlayedGameInfo &game) {
        if (!Games)
            return false;
        LastSelectedGameInfo wanted;
        wanted.SetName = game.GameName;
        wanted.Kind = game.Kind;
        wanted.System = game.Kind == 0 ? game.ArcadeSystem : game.ConsoleSystem;
        // Only Kind 1 carries a media value; every other kind searches with -1.
        wanted.KeyByte = game.Kind == 1 ? game.Media : -1;
        wanted.SoftwareList = game.SoftwareList;
        // The search goes through the model's visible order; a negative result leaves the
        // selection as it was and returns false to the window.
        const int found = FindGameItem(GamesModel->VisibleOrder(), Games->Items, wanted, false);
        if (found < 0)
            return false;
        SelectGameItem(found);
        return true;
    };
    {
        // The busy box stays up while the entries load and the window is built, and must close
        // before exec() blocks. The inner scope destroys the window before the games list takes
        // the focus.
        TFormLastPlayedGames window(LoadPlayedGames(&profile), hooks, this);
        CloseBusyBox();
        window.exec();
    }
    FocusGamesList();
}

// The zero timer puts the lookup off until the event loop runs; a button not found by then stays
// unconnected, without a message.
void TFormMain::SetupLastPlayedCommands()
{
    // The tool bar's "Last Played Games" button, once the tool bar holds it.
    QTimer::singleShot(0, this, [this] {
        if (auto *speed = findChild<TSpeedButtonEx *>(QStringLiteral("ButtonGamesMRU")))
            connect(speed, &TSpeedButtonEx::clicked, this, [this] { ButtonGamesMRUClick(); });
        else if (auto *button = findChild<QAbstractButton *>(QStringLiteral("ButtonGamesMRU")))
            connect(button, &QAbstractButton::clicked, this, [this] { ButtonGamesMRUClick(); });
    });
}
