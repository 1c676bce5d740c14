// Favorites on the main window: adding and removing the selected games, the favorites pop-up and
// the Favorites Manager, and the favorite flags of the list after the active profile changed.
#include "mainwindow/uMain.h"

#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/FileServices.h"
#include "ui/common/uMessageBox.h"
#include "appearance/TSpeedButtonEx.h"
#include "appearance/ThemeState.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "ui/gameslist/GamesListModel.h"
#include "mainwindow/MainFilters.h"
#include "appearance/OwnerDrawnMenus.h"
#include "appearance/ShellHelpers.h"
#include "ui/favorites/uFavoritesManager.h"
#include "catalogue/FavoritesProfiles.h"
#include "catalogue/GamesListItems.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QStackedWidget>

namespace {

// "File: " and the file, after the profile's title for a profile.
void AddFileLines(bool profile, const QString &title, const QString &file)
{
    // The special list has no title, so its box gets just the file line. A profile with an empty
    // title is shown as "Default".
    if (profile) {
        AddMessageBoxText(title.isEmpty() ? QStringLiteral("Default") : title, ThemePalette[2], 1, QStringLiteral("default"),
                          -1, 0, MessageStyleBold);
        AddMessageBoxText(QStringLiteral("\r\n"));
    }
    AddMessageBoxText(QStringLiteral("File: "));
    AddMessageBoxText(file, -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
}

// Saves a profile or the special list; a damaged file read with lines left out is kept beside it
// as ".bad" and said once; a failed write is told.
bool SaveFavoritesFile(FavoritesFile &file)
{
    // The result is kept until the end because the damage warning does not depend on it: after a
    // failed save of a damaged file, both boxes can appear, one after the other.
    const bool saved = file.Save();
    if (!file.BadCopy().isEmpty() && file.SkippedLines() > 0) {
        // A box is put together in steps: PrepareMessageBox begins it, each AddMessageBoxText adds
        // a piece with its own style, and ShowMessageBox displays the whole. The boxes below
        // follow the same order.
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    %1 damaged line(s) of this file were left out. The file as it was is kept as:\r\n")
                              .arg(file.SkippedLines()));
        AddMessageBoxText(file.BadCopy(), ThemePalette[2], 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
        ShowMessageBox(QStringLiteral("Warning"), QStringLiteral("Damaged favorites file."), -1, MessageIconWarning, 0, 2);
    }
    // A file left as it was because of a link on its way is told once, with that reason.
    if (!saved && !WasRefusedLinkWriteTold(file.Path())) {
        // An empty reason means the write was not refused because of a link, and the general
        // wording about a read-only file or folder is used.
        const QString refused = RefusedLinkWriteReason(file.Path());
        PrepareMessageBox(false);
        AddMessageBoxText(refused.isEmpty()
                              ? QStringLiteral("    The file could not be written; it is read-only or the folder cannot be written.\r\n\r\nFile: ")
                              : QStringLiteral("    The file could not be written. ") + refused + QStringLiteral("\r\n\r\nFile: "));
        AddMessageBoxText(file.Path(), -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Save favorites."), -1, MessageIconError, 0, 2);
        RefusedLinkWriteTold(file.Path());
    }
    return saved;
}

// The right button on a tool button shows its own pop-up at the button's left edge + 8 pixels,
// below the button (and no other right-click use of the tool bar).
class RightClickPopup : public QObject {
public:
    // The parent owns the filter; the menu is merely pointed to and has to live as long as the
    // filter does.
    RightClickPopup(QMenu *menu, QObject *parent) : QObject(parent), menu_(menu) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The type is tested before the cast, since just a mouse event may be treated as a
        // QMouseEvent. Anything but a right press goes on to the button as usual.
        if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent *>(event)->button() != Qt::RightButton)
            return QObject::eventFilter(watched, event);
        // This cast is valid because the filter is installed on a widget; it must not be installed
        // on another kind of QObject.
        auto *button = static_cast<QWidget *>(watched);
        // For a button 24 pixels high the menu opens at (8, 27) in the button's coordinates, which
        // leaves a gap of 3 pixels below it.
        menu_->popup(button->mapToGlobal(QPoint(8, button->height() + 3)));
        // Returning true ends the event here, so the button never sees the right press.
        return true;
    }

private:
    QMenu *menu_;
};

}   // namespace

// Worked out from the setting on each call, so the result follows a change of the active profile
// at once.
QString TFormMain::ActiveFavoritesFile() const { return GetFavoritesFile(State.Settings.Main.FavoriteFile); }

// The title is cached in State and repeated as the hint of the enable command. It has to be read
// again when FavoriteFile changes outside the Favorites Manager, which updates both through its
// context.
void TFormMain::ReadActiveFavoritesTitle()
{
    State.FavoritesProfileTitle = GetFavoritesProfileTitle(GetFavoritesFolder(), State.Settings.Main.FavoriteFile);
    if (QAction *enable = ActionByName("PopupEnableFavorites"))
        SetMenuItemHint(enable, State.FavoritesProfileTitle);
}

// Adds the selected games to the active profile, or to the special list when profile is false. It
// returns true just when at least one new line was added and the file was saved; a selection that
// was already listed gives an info box and false.
bool TFormMain::AddToFavorites(bool profile)
{
    const std::vector<int> selected = SelectedItemIndexes();
    if (selected.empty() || !Games)
        return false;
    const QString path = profile ? ActiveFavoritesFile() : GetSpecialListFile();
    FavoritesFile file;
    // The result of Load is not tested here, unlike in RemoveFromFavorites: adding can begin with
    // a list that has no file yet.
    file.Load(path, profile && !IsDefaultFavoritesFile(State.Settings.Main.FavoriteFile));
    int added = 0;
    for (const int index : selected) {
        // The selected indexes are positions in Games->Items, and ItemChanged is given the same
        // number.
        TEasyGameInfo &item = Games->Items[size_t(index)];
        (profile ? item.Favorite : item.Special) = 1;
        // The flag was set above whatever Add answers, so a game that is in the file but not
        // marked in the list gets its mark too. With three games selected and one already listed,
        // added is 2 and the file is saved; with all three listed it is 0 and nothing is written.
        if (file.Add(FavoriteEntryLine(item)))
            ++added;
        GamesModel->ItemChanged(index);
    }
    if (added > 0)
        return SaveFavoritesFile(file);
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("No games were added, already in the list.\r\n\r\n"));
    AddFileLines(profile, State.FavoritesProfileTitle, profile ? State.Settings.Main.FavoriteFile : path);
    ShowMessageBox(QStringLiteral("Info"),
                   profile ? QStringLiteral("Add Games To Favorites") : QStringLiteral("Add Games To Special List"), -1,
                   MessageIconInfo, 0, 2);
    return false;
}

// The counterpart of AddToFavorites. The file is loaded, the lines of the selected games are taken
// out, and it is saved once after the loop; if no line matched, the file is not written.
bool TFormMain::RemoveFromFavorites(bool profile)
{
    const std::vector<int> selected = SelectedItemIndexes();
    if (selected.empty() || !Games)
        return false;
    const QString path = profile ? ActiveFavoritesFile() : GetSpecialListFile();
    const QString heading = profile ? QStringLiteral("Remove Games From Favorites") : QStringLiteral("Remove Games From Special List");
    // For a profile the box shows the name as kept in the settings, for the special list the full
    // path.
    const QString shownFile = profile ? State.Settings.Main.FavoriteFile : path;
    FavoritesFile file;
    // Without a file there is nothing to remove, so the flags in the list are left alone as well.
    if (!file.Load(path, profile && !IsDefaultFavoritesFile(State.Settings.Main.FavoriteFile))) {
        PrepareMessageBox(false);
        AddMessageBoxText(profile ? QStringLiteral("    File not found. Games cannot be removed from the favorites list.\r\n\r\n")
                                  : QStringLiteral("    File not found. Games cannot be removed from the special list.\r\n\r\n"));
        AddFileLines(profile, State.FavoritesProfileTitle, shownFile);
        ShowMessageBox(QStringLiteral("Info"), heading, -1, MessageIconInfo, 0, 2);
        return false;
    }
    int removed = 0;
    for (const int index : selected) {
        TEasyGameInfo &item = Games->Items[size_t(index)];
        // The flag is cleared just for a line that was really found, so a game missing from the
        // file keeps its mark. Adding differs: there the flag is set in either case.
        if (file.Remove(FavoriteEntryLine(item))) {
            (profile ? item.Favorite : item.Special) = 0;
            ++removed;
            GamesModel->ItemChanged(index);
        }
    }
    if (removed == 0) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("No games were removed from the ") + (profile ? QStringLiteral("favorites") : QStringLiteral("special"))
                          + QStringLiteral(" list.\r\n\r\n"));
        AddFileLines(profile, State.FavoritesProfileTitle, shownFile);
        ShowMessageBox(QStringLiteral("Info"), heading, -1, MessageIconInfo, 0, 2);
        return false;
    }
    const bool saved = SaveFavoritesFile(file);
    // While the list is filtered to favorites, a cleared flag is not enough, because the game has
    // to disappear from the view. Removing from the special list does not need this.
    if (profile && GameFiltersUi && GameFiltersUi->CurrentFilterState().ListFilterKey == QLatin1String("favorites"))
        RefreshGamesList(false);   // the removed games leave the favorites list
    return saved;
}

// Runs the Favorites Manager on the active profile and afterwards brings the games list in line
// with what was changed. The dialog works on State directly through pointers, so the changes are
// found by comparing with values taken before it opened.
void TFormMain::PopupFavoritesManagerClick()
{
    const QString folder = GetFavoritesFolder();
    ForceFolders(folder);
    // A copy, not a reference: the dialog can write a new name into the setting, and the
    // comparisons after it need the old one.
    const QString fileAtOpening = State.Settings.Main.FavoriteFile;
    // True while the games list is filtered to favorites. It is passed to the dialog and also
    // decides at the end whether the list is rebuilt.
    const bool selectOnly = GameFiltersUi && GameFiltersUi->CurrentFilterState().ListFilterKey == QLatin1String("favorites");

    FavoritesManagerContext context;
    context.Folder = folder;
    // These pointers lead into the form's State, which outlives the dialog, as the dialog is run
    // and destroyed inside this function.
    context.FavoriteFile = &State.Settings.Main.FavoriteFile;
    context.ActiveTitle = &State.FavoritesProfileTitle;
    context.SelectOnly = selectOnly;
    // Keeps the hint of the enable command in step with the title, as ReadActiveFavoritesTitle
    // does outside the dialog.
    context.TitleChanged = [this](const QString &title) {
        if (QAction *enable = ActionByName("PopupEnableFavorites"))
            SetMenuItemHint(enable, title);
    };
    context.HasGames = [this] { return Games && !Games->Items.empty(); };
    // Builds the keys of all games in the list, so that the lines of a profile can be checked
    // against them. The set is made anew on each call; with no games it is empty, and HasGames
    // tells that case apart.
    context.ValidLines = [this] {
        QSet<QString> valid;
        if (!Games)
            return valid;
        valid.reserve(qsizetype(Games->Items.size()));
        // Each game goes through FavoriteEntryLine, the same function that makes the lines for
        // adding and removing, so the keys match what is written to the files.
        for (const TEasyGameInfo &item : Games->Items)
            valid.insert(FavoriteLineKey(FavoriteEntryLine(item)));
        return valid;
    };
    ShowBusyBox(QStringLiteral("Favorites Manager"), QStringLiteral("Building favorites lists. Wait a moment..."), false);
    bool changed = false;
    {
        TFormFavoritesManager manager(context, this);
        manager.exec();
        // Copied out before the block ends, because the dialog is destroyed there.
        changed = manager.ActiveProfileChanged;
    }
    CloseBusyBox();
    // The list's favorite flags follow the profile now active.
    if (Games && !Games->Items.empty() && (changed || State.Settings.Main.FavoriteFile != fileAtOpening)) {
        // Reached when the dialog reported a change or when another profile file was chosen; in
        // both cases the flags in the list may no longer fit the active profile.
        ShowBusyBox(QStringLiteral("Favorites Manager"), QStringLiteral("Updating favorite tags in games list, please wait..."), false);
        // Override cursors are stacked, so each one set needs exactly one restore; an early return
        // added in between would leave the wait cursor on.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FavoritesFile profile;
        // Read from the file again, by the name now in the settings, since this function holds no
        // copy of what the dialog changed.
        profile.Load(ActiveFavoritesFile(), !IsDefaultFavoritesFile(State.Settings.Main.FavoriteFile));
        UpdateFavoriteFlags(Games->Items, profile);
        // The flags were changed directly in the items without ItemChanged for each game, so the
        // visible view is repainted as a whole.
        if (QAbstractItemView *view = CurrentGamesView())
            view->viewport()->update();
        QApplication::restoreOverrideCursor();
        CloseBusyBox();
    }
    // Without the favorites filter the same games stay listed and new flags are enough. With it
    // the active profile decides which games are listed, so a change calls for a rebuild.
    if (!selectOnly)
        FocusGamesList();
    else if (State.Settings.Main.FavoriteFile != fileAtOpening || changed)
        RefreshGamesList(false);
}

// Explains the conversion and asks first, then lets ConvertFavoritesProfiles do the copying and
// merging, and reports its counts. The games list is not updated here, which is why the last box
// asks for a restart.
void TFormMain::ConvertFavoritesProfilesClick()
{
    const QString favorites = GetFavoritesFolder();
    // The subfolder is appended without a separator, so both folder functions have to return a
    // path that ends in a slash.
    const QString oldArcade = GetIniFilesFolder() + QStringLiteral("favorites/");
    const QString oldConsole = GetConsoleComputerFolder() + QStringLiteral("favorites/");
    const QString mono = QStringLiteral("Consolas");
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("    This function will copy and covert favorite profiles to the new format required by Zorvane v8.3 "
                                     "and newer.\r\nZorvane and Kestrin frontend profiles that have the same filename are merged "
                                     "into a single profile, saved in "));
    AddMessageBoxText(favorites, -1, 1, mono, -1, 0, MessageStyleBold);
    AddMessageBoxText(QStringLiteral(" new folder. Existing files in this folder will be overwritten.\r\n\r\n    If you have Kestrin "
                                     "profiles that you want to use, make sure to copy them in "));
    AddMessageBoxText(oldConsole, -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
    AddMessageBoxText(QStringLiteral(" folder. Make sure Kestrin profiles are already updated to Kestrin version 2.7.6 or newer "
                                     "(with .txt file extension).\r\n\r\n    Files from "));
    AddMessageBoxText(oldArcade, -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
    AddMessageBoxText(QStringLiteral(" and "));
    AddMessageBoxText(oldConsole, -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
    AddMessageBoxText(QStringLiteral(" folders will not be deleted after the conversion is completed. Make sure to manually delete "
                                     "those two folders (or not) as they will not be used anymore.\r\n\r\nDo you want to continue ?"));
    // Any answer but Yes, closing the box included, leaves before a file is touched.
    if (ShowMessageBox(QStringLiteral("Instructions"), QStringLiteral("Convert Favorite Profiles to New Format"), -1,
                       MessageIconQuestion, 0, 0) != MessageResultYes)
        return;
    const ProfileConversion result = ConvertFavoritesProfiles(oldArcade, oldConsole, favorites);
    if (result.NothingFound) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("No files were found. Aborting..."));
        ShowMessageBox(QStringLiteral("Info"), QStringLiteral("Convert Favorites Profiles to New Format"), -1, MessageIconInfo, 0, 2);
        return;
    }
    // Appends one count in bold to the box being built, so it has to be called between
    // PrepareMessageBox and ShowMessageBox.
    const auto bold = [](int n) {
        AddMessageBoxText(QString::number(n), -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
    };
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("    Here's what happened... :)\r\n\r\nArcade profiles copied: "));
    bold(result.ArcadeCopied);
    AddMessageBoxText(QStringLiteral("\r\nConsole/computer profiles copied: "));
    bold(result.ConsoleCopied);
    AddMessageBoxText(QStringLiteral("\r\nConsole/computer profiles merged with arcade profiles: "));
    bold(result.ConsoleMerged);
    AddMessageBoxText(QStringLiteral("\r\n\r\n    Restart the frontend so the active favorites profile can be properly loaded in the games list."));
    ShowMessageBox(QStringLiteral("Info"), QStringLiteral("Convert Favorite Profiles to New Format"), -1, MessageIconInfo, 0, 2);
}

// Adds the favorites commands to the games list's pop-up, prepares the enable command, and builds
// the pop-up of the favorites button. Each part is left out quietly if its menu, action or button
// does not exist, so those have to be created earlier.
void TFormMain::SetupFavoritesCommands()
{
    // The games list's pop-up: each entry acts only while the pop-up would show it for the
    // selected games (its short cut too).
    struct Entry {
        const char *name;
        const char *caption;
        QKeySequence shortcut;
        bool add;
        bool profile;
        // Points to the member of GamesListPopupState that belongs to the command, so one handler
        // can serve all four entries.
        PopupEntry GamesListPopupState::*entry;
    };
    const Entry entries[] = {
        {"PopupAddToFavorites", "Add To Favorites", QKeySequence(Qt::SHIFT | Qt::Key_F), true, true, &GamesListPopupState::AddToFavorites},
        {"PopupDeleteFromFavorites", "Remove From Favorites", QKeySequence(Qt::SHIFT | Qt::Key_D), false, true,
         &GamesListPopupState::DeleteFromFavorites},
        {"PopupAddToSpecialList", "Add To Special List", QKeySequence(), true, false, &GamesListPopupState::AddToSpecialList},
        {"PopupRemoveFromSpecialList", "Remove From Special List", QKeySequence(), false, false,
         &GamesListPopupState::RemoveFromSpecialList},
    };
    if (PopupMenuGamesList) {
        PopupMenuGamesList->addSeparator()->setStatusTip(QStringLiteral("Favorites"));
        for (const Entry &e : entries) {
            // Copied out of the entry because the handler runs long after this function has
            // returned, when the local table no longer exists; capturing e by reference would
            // leave it dangling.
            const bool add = e.add;
            const bool profile = e.profile;
            const auto member = e.entry;
            auto run = [this, add, profile, member] {
                // The state is built anew on each run: the short cut works without the pop-up
                // being opened, and the selection may have changed since it was last shown.
                const GamesListPopupState state = BuildRunGamePopupState();
                if (!(state.*member).visible)
                    return;
                if (add)
                    AddToFavorites(profile);
                else
                    RemoveFromFavorites(profile);
            };
            QAction *action = AddCommand(PopupMenuGamesList, e.name, QString::fromLatin1(e.caption), run);
            if (!e.shortcut.isEmpty()) {
                // Shown in the pop-up; the window's own short cut acts while the list has the focus.
                action->setShortcut(e.shortcut);
                // The narrow context keeps the menu action from answering the key in the rest of
                // the window; with a wider one it would compete with the QShortcut below, and Qt
                // runs neither of two ambiguous short cuts.
                action->setShortcutContext(Qt::WidgetShortcut);
                // Tied to the stack of list views, so Shift+F and Shift+D typed in a text field
                // elsewhere in the window are not taken. If there is no stack, the whole window is
                // used.
                auto *key = new QShortcut(e.shortcut, GamesListStack ? static_cast<QWidget *>(GamesListStack) : this);
                key->setContext(Qt::WidgetWithChildrenShortcut);
                connect(key, &QShortcut::activated, this, run);
            }
        }
    }

    if (QAction *enable = ActionByName("PopupEnableFavorites")) {
        enable->setText(QStringLiteral("Enable Favorites"));
        enable->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F3));
        enable->setShortcutContext(Qt::WindowShortcut);
        // The action is added to the window itself so that Ctrl+F3 also works while no menu is
        // open.
        addAction(enable);
    }

    // The favorites tool button's pop-up (right button).
    auto *favorites = new TBcBarPopupMenu(QString(), this);
    favorites->setObjectName(QStringLiteral("PopupFavorites"));
    QAction *manager = AddCommand(favorites, "PopupFavoritesManager", QStringLiteral("More..."), [this] { PopupFavoritesManagerClick(); });
    // The hint is chosen as the menu opens, because favorites can be switched on or off between
    // two openings.
    connect(favorites, &QMenu::aboutToShow, this, [this, manager] {
        const QAction *enable = ActionByName("PopupEnableFavorites");
        SetMenuItemHint(manager, enable && enable->isChecked() ? QStringLiteral("Change favorites profile")
                                                               : QStringLiteral("Manage favorites"));
    });
    // The window owns the filter, and left clicks pass through it, so the button's normal use is
    // unchanged.
    if (GameFiltersUi && GameFiltersUi->ButtonGameFilterFavorites)
        GameFiltersUi->ButtonGameFilterFavorites->installEventFilter(new RightClickPopup(favorites, this));

    // The hidden conversion of older profiles (help menu).
    if (QMenu *help = findChild<QMenu *>(QStringLiteral("MenuHelp"))) {
        QAction *convert = AddCommand(help, "MenuUpdateFavoritesProfiles", QStringLiteral("Update Favorites Profiles"),
                                      [this] { ConvertFavoritesProfilesClick(); });
        convert->setVisible(false);
    }
}
