/*
 * Puts delete, copy, move, remove-from-list and export commands on the main window's games and
 * carries them out. A file command first turns the selected game into rows of files, through the
 * ROM, CFG and NVRAM folders for an arcade game or the system's game folders for a console one,
 * and then hands the rows to a modal tool. The tool's change flag decides what follows: an audit
 * of the games that lost files, or the removal of a console game's line from its list file.
 * Commands give up while the program is busy and hold a BusyGuard over their own work.
 * SetupGameFileCommands has to run once the popup menu exists.
 */
#include "mainwindow/uMainGameFiles.h"

#include "catalogue/GamesListCreation.h"
#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListSelection.h"
#include "core/ArcadeSystems.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "core/BusyGuard.h"
#include "core/Globals.h"
#include "core/SafeName.h"
#include "core/DataPaths.h"
#include "core/UserMessages.h"
#include "core/uCommonCustom.h"
#include "appearance/ThemeState.h"
#include "conscomp/ConsoleGameFileSearch.h"
#include "conscomp/SystemSettings.h"
#include "gamefiles/ConsoleGamesLists.h"
#include "mainwindow/MainIcons.h"
#include "media/icons/ProgramIcons.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMainSeveralGamesFiles.h"
#include "ui/common/SettingsNotSaved.h"
#include "ui/common/uMessageBox.h"
#include "ui/gamefiles/uArcadeExportGamesList.h"
#include "ui/gamefiles/uDeleteGameFiles.h"
#include "ui/gamefiles/uDeleteMultipleGamesFiles.h"
#include "gamefiles/ArchiveOpening.h"
#include "gamefiles/GameFiles.h"
#include "gamefiles/RomAudit.h"
#include "core/EmulatorOptionFiles.h"
#include "core/IniFile.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesListModel.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>

#include <algorithm>

namespace {

bool AnyArcadeGamesListExists()
{
    // Counting starts at 1 because index 0 is no usable arcade system here; RunGameFilesCommand
    // refuses it as well. Software lists are looked at after the plain lists, and just for MAME
    // and HBMAME, so a user who has nothing but a software list still counts as having an arcade
    // list.
    for (int s = 1; s < ArcadeSystemCount; ++s)
        if (ArcadeGamesListExists(s))
            return true;
    return SoftwareListGamesListsExist(ArcadeSystemMame) || SoftwareListGamesListsExist(ArcadeSystemHbmame);
}

void ShowGameFilesMessage(const QString &caption, const QString &title, const QString &text)
{
    // The message is built in shared state: Prepare starts it, each Add call appends a piece, Show
    // displays it. Helpers such as AddGameLine rely on this order and append to whatever message
    // is open.
    PrepareMessageBox(false);
    AddMessageBoxText(text);
    ShowMessageBox(caption, title, -1, MessageIconInfo);
}

QString MediaCaptionOf(const GameRecord &game)
{
    return MediaKindCaption(game.MediaKind);
}

GameFilesToolHeader ToolHeader(const TFormMain &form, const TEasyGameInfo &game)
{
    // Both icons are drawn at one side length, picked by the Ultra HD 4K setting, and stay unset
    // when the form has no icons.
    GameFilesToolHeader header;
    if (form.Icons) {
        const int side = SeveralGamesTileIconSides(UltraHD4KMode != 0).Status;
        header.StatusIcon = form.Icons->StandardIcon(GameItemImageIndex(game, 0, form.GamesModel->DisplayOptions()), side);
        header.EmulatorIcon = form.Icons->StandardIcon(GameEmulatorIconIndex(game.GameKind, game.SoftwareList, game.ArcadeSystem), side);
    }
    // GameKind 0 is the arcade kind. Console games leave the name line, the emulator version and
    // the software list title at their defaults.
    if (game.GameKind == 0) {
        header.NameLine = QStringLiteral("name: ") + GamesStatusBarText(game);
        const QString version = GetEmulatorVersionText(form.State.Registry, 0, game.ArcadeSystem, -1, QString());
        header.EmulatorVersion = version;
        header.SoftwareListTitle = game.Category;
    }
    return header;
}

// The options go back only where the file is there and writable; a failed write is said.
void SaveToolOptions(const GameFileToolOptions &options, GameFilesOperation operation, const QString &ini,
                     const QString &caption)
{
    // A save that returns false with an empty error text stays silent; a message appears only when
    // there is a reason to show.
    QString error;
    if (!SaveGameFileToolOptions(options, operation, ini, &error) && !error.isEmpty())
        ShowGameFilesMessage(caption, QStringLiteral("zv_extras.ini"), QStringLiteral("    ") + error);
}

// Takes an item out of the shown list (and keeps it out of later filter passes until the list
// is loaded again), selecting the game that took its place.
void RemoveShownItem(TFormMain &form, int itemIndex)
{
    if (!form.Games || !form.GamesModel)
        return;
    // The index is recorded before the visible order is searched, so an item that is not shown at
    // the moment is still kept out when FilterGames next runs. Games->Items itself is left as it
    // is, which keeps the other item indexes valid.
    form.Games->RemovedItems.insert(itemIndex);
    std::vector<int> order = form.GamesModel->VisibleOrder();
    const auto at = std::find(order.begin(), order.end(), itemIndex);
    if (at == order.end())
        return;
    const size_t position = size_t(at - order.begin());
    order.erase(at);
    // The item that moved into the freed position is selected, or the new last one when the end
    // was removed. With order {4, 7, 9}, removing 7 gives position 1 in {4, 9} and selects 9;
    // removing 9 gives position 2, capped to 1 in {4, 7}, and selects 7. An emptied list gives -1.
    // This is worked out before order is moved into the model.
    const int next = order.empty() ? -1 : order[std::min(position, order.size() - 1)];
    QAbstractItemView *view = form.CurrentGamesView();
    // Painting is held back so that the user does not see the list between the new order and the
    // new selection. Each path from here must turn updates on again, or the view stays frozen.
    if (view)
        view->setUpdatesEnabled(false);
    form.GamesModel->SetVisibleOrder(std::move(order));
    form.SelectGameItem(next);
    form.UpdateGamesStatusBar(true);
    if (view) {
        view->setUpdatesEnabled(true);
        view->setFocus();
    }
}

void AddGameLine(const GameRecord &game)
{
    // Appends to a message that the caller has already prepared. Labels are plain text, while the
    // values are bold and in a colour of the current theme.
    const qint64 colour = qint64(ThemePalette[2]);
    AddMessageBoxText(QStringLiteral("\r\n\r\nSystem: "));
    AddMessageBoxText(SystemDisplayName(game.ConsoleSystem), colour, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
    AddMessageBoxText(QStringLiteral("\r\nTitle: "));
    AddMessageBoxText(game.Title, colour, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
    AddMessageBoxText(QStringLiteral("\r\nMedia Type: "));
    AddMessageBoxText(MediaCaptionOf(game), colour, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
}

// Removes one console game's line from its system's games-list file and, when it was the one
// selected game, its item from the list. Failures are always reported; the outcome too when
// asked. True when a line went.
bool DeleteGamesFromGamesList(TFormMain &form, const TEasyGameInfo &game, int itemIndex, bool withMessages)
{
    const QString title = QStringLiteral("Delete Selected Game From Games List");
    const QString file = GetSystemGamesListFileName(game.ConsoleSystem);
    // The games-list file is changed first and the shown list afterwards. Only the Removed outcome
    // gets past the switch, so an item never leaves the view while its line is still in the file.
    const ConsoleListRemovalResult r = RemoveGamesFromConsoleList(file, {ConsoleGameListKey(game)});
    switch (r.Outcome) {
    case ConsoleListRemoval::FileMissing:
        if (withMessages) {
            PrepareMessageBox(false);
            AddMessageBoxText(QStringLiteral("File "));
            AddMessageBoxText(QDir::toNativeSeparators(file), qint64(ThemePalette[2]), 1, QStringLiteral("default"), -1, 0,
                              MessageStyleBold);
            AddMessageBoxText(QStringLiteral(" was not found. Cannot delete game from games list."));
            ShowMessageBox(QStringLiteral("Error"), title, -1, MessageIconError);
        }
        return false;
    // Unlike a missing file or a missing line, which stay quiet without withMessages, a failed
    // write is shown in either case: the user asked for the line to go and it is still there.
    case ConsoleListRemoval::WriteFailed:
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    The game could not be deleted from the games list.\r\n\r\n") + r.ErrorText);
        AddGameLine(game);
        ShowMessageBox(QStringLiteral("Error"), title, -1, MessageIconError);
        return false;
    case ConsoleListRemoval::NotListed:
        if (withMessages) {
            PrepareMessageBox(false);
            AddMessageBoxText(QStringLiteral("    The game was not found in its games list file. Nothing was deleted."));
            AddGameLine(game);
            ShowMessageBox(QStringLiteral("Info"), title, -1, MessageIconInfo);
        }
        return false;
    case ConsoleListRemoval::Removed:
        break;
    }
    const GameRecord shown = game;   // the item goes away below
    // With several games selected the shown list is left alone, as RemoveShownItem moves the
    // selection to a single neighbour.
    if (form.SelectedItemIndexes().size() == 1)
        RemoveShownItem(form, itemIndex);
    if (withMessages) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    Game deleted..."));
        AddGameLine(shown);
        ShowMessageBox(QStringLiteral("Info"), title, -1, MessageIconInfo);
    }
    return true;
}

// Opens the one-game tool on the listed files with the saved options (bad saved values are
// reported), and saves the options it ends with. Nothing reloads or rescans the list while the
// tool holds the game's files. Returns the tool's change flag; sharedSetsGone, when given, gets
// the other sets whose files went too.
int RunOneGameTool(TFormMain &form, GameFilesOperation operation, const QString &caption, const TEasyGameInfo &game,
                   std::vector<GameFileRow> rows, GameFileToolOptions &options, QStringList *sharedSetsGone = nullptr)
{
    const QString ini = GetExtrasIniFile();
    // Defaults come first, so the options hold usable values before the ini file is read over
    // them. Values found out of range are reported before the tool opens.
    options = DefaultGameFileToolOptions(operation);
    QStringList outOfRange;
    LoadGameFileToolOptions(options, operation, ini, &outOfRange);
    ShowSettingsOutOfRange(caption, ini, outOfRange);
    int changed = 0;
    {
        // The inner block bounds the lives of the guard and the tool. The options, the change flag
        // and the shared sets are copied out before it closes, because the tool is destroyed
        // there; saving, and whatever the caller does next, runs with both gone.
        BusyGuard busy;
        TFormDeleteGameFiles tool(operation, caption, game, std::move(rows), options, &form);
        tool.SetHeader(ToolHeader(form, game));
        tool.exec();
        options = tool.Options();
        changed = tool.ChangeFlag();
        if (sharedSetsGone)
            *sharedSetsGone = tool.SharedSetsGone();
    }
    // Options are saved whether or not files changed, so a choice made in the tool is kept even
    // when it was closed without doing anything.
    SaveToolOptions(options, operation, ini, caption);
    return changed;
}

// A console game has one file, found in its system's game folders for its media kind.
void RunConsoleGameFilesCommand(TFormMain &form, GameFilesOperation operation, const QString &caption,
                                const TEasyGameInfo &game)
{
    const QStringList &folders = form.State.Console.Folders(game.ConsoleSystem, game.MediaKind);
    // Without a folder for this media kind there is nowhere to search, so the user is told so here
    // instead of being given a misleading "not found" message.
    if (!HasGameFoldersForMedia(form.State.Console, game.ConsoleSystem, game.MediaKind)) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("System   "));
        AddMessageBoxText(SystemDisplayName(game.ConsoleSystem), qint64(ThemePalette[2]), 1, QStringLiteral("default"), -1, 0,
                          MessageStyleBold);
        AddMessageBoxText(QStringLiteral("\r\n\r\n    There is nothing to do as the game folder is not selected.\r\n"));
        ShowMessageBox(caption, game.Title, -1, MessageIconInfo);
        return;
    }
    const QString word = GameFilesOperationWord(operation).toLower();
    // A file name from a list file never reaches outside the game folders.
    // What stands under the game's name and is no file (a named pipe, a socket, a device) is told with why.
    QString path, notAFile;
    // A refused name leaves both path and notAFile empty: no folder is searched, and the message
    // below has no left-out entry to explain.
    if (IsSafeName(game.SetName))
        FindGameFileInFolderList(folders, game.SetName, path, false, false, game.MediaKind, &notAFile);
    std::vector<GameFileRow> rows = ListConsoleGameFile(game, path);
    if (rows.empty()) {
        PrepareMessageBox(false);
        // A game flagged NeedsUtf8 gets wording without its file name; for the others the name
        // searched for is shown.
        if (game.NeedsUtf8)
            AddMessageBoxText(QStringLiteral("    Game file was not found to ") + word + u'.');
        else
            AddMessageBoxText(QStringLiteral("    File ") + game.SetName + QStringLiteral(" was not found to ") + word + u'.');
        AddGameLine(game);
        if (!notAFile.isEmpty()) {
            UserMessage leftOut;
            AddLeftOutGameFiles(leftOut, {{notAFile, NotRegularFileReason(notAFile)}});
            AddUserMessageText(leftOut);
        }
        ShowMessageBox(caption, game.Title, -1, MessageIconInfo);
        return;
    }
    // The record and its index are taken before the tool runs. Both are needed afterwards, when
    // the selection or the list item may no longer be the one the rows were built from.
    const TEasyGameInfo chosen = game;
    const int itemIndex = form.SelectedItemIndex();
    GameFileToolOptions options;
    const int changed = RunOneGameTool(form, operation, caption, chosen, std::move(rows), options);
    // The file is gone: its line in the games list goes too when asked.
    if (changed && operation == GameFilesOperation::Delete && options.DeleteGameFromGamesList)
        DeleteGamesFromGamesList(form, chosen, itemIndex, false);
    if (QWidget *view = form.CurrentGamesView())
        view->setFocus();
}

void RunGameFilesCommand(TFormMain &form, GameFilesOperation operation, const QString &caption)
{
    if (IsBusy() || !form.Games)
        return;
    const std::vector<int> selected = form.SelectedItemIndexes();
    // More than one selected game goes to the several-games tool, which takes arcade and console
    // games alike from here; the checks below concern a single game.
    if (selected.size() > 1) {
        RunSeveralGamesFileTool(form, {operation, false}, caption);
        return;
    }
    const TEasyGameInfo *game = form.SelectedGameItem();
    if (!game)
        return;
    if (selected.size() > 1) {
        ShowGameFilesMessage(caption, game->Title,
                             QStringLiteral("    Only the files of one game can be processed here. Select a single game."));
        return;
    }
    if (game->GameKind != 0) {
        RunConsoleGameFilesCommand(form, operation, caption, *game);
        return;
    }
    const int system = game->ArcadeSystem;
    // The system number indexes the registry's arrays after a cast to size_t, where -1 would
    // become a huge index, so the range is checked first. The set name becomes part of file paths,
    // as in the Daphne archive below, so an unsafe one ends the command too.
    if (system < 1 || system >= ArcadeSystemCount || !IsSafeName(game->SetName))
        return;
    const ArcadeEmulatorRegistry &registry = form.State.Registry;
    const bool hasRomFolders = !registry.RomFolderList[size_t(system)].isEmpty();
    // Filled for Delete alone. For Copy and Move both folders stay empty, and the settings files
    // are not listed for them.
    CfgNvramFolders settings;
    if (operation == GameFilesOperation::Delete)
        settings = GetEmulatorCfgNvramFolders(registry, system);
    // Past this check, a system without ROM folders can only be here for Delete, which may still
    // have CFG or NVRAM files to work on.
    if (operation != GameFilesOperation::Delete && !hasRomFolders) {
        ShowGameFilesMessage(caption, game->Title,
                             QStringLiteral("\r\n    There is nothing to do as this game uses no ROMs or CHDs files."));
        return;
    }
    if (system == ArcadeSystemDaphne && hasRomFolders) {
        // Daphne keeps each game's archive in the first ROM folder.
        const QString first = ResolveConfiguredPath(registry.RomFolderList[size_t(system)].first(),
                                                    registry.EmulatorFile[size_t(system)], false);
        // For a set named "abc" and a first folder resolved to C:\roms, this gives
        // C:\roms\abc.zip. Later folders in the list are not tried.
        const QString archive = AppendBackslash(first) + game->SetName + QStringLiteral(".zip");
        if (!QFileInfo(archive).isFile()) {
            // A named pipe, a socket or a device there is no missing file: it is said what it is.
            const QString notAFile = NotRegularFileReason(archive);
            ShowGameFilesMessage(caption, game->Title,
                                 (notAFile.isEmpty() ? QStringLiteral("    File does not exist, you haven't selected a Daphne "
                                                                      "executable or the ROMs folder could not be found.")
                                                     : QStringLiteral("    The file is left out: it is no file the program opens."))
                                     + QStringLiteral("\r\n\r\nSearch file: ") + QDir::toNativeSeparators(archive)
                                     + (notAFile.isEmpty() ? QString() : QStringLiteral("\r\n    ") + notAFile));
            return;
        }
    }
    if (system == ArcadeSystemDaphne && !hasRomFolders) {
        ShowGameFilesMessage(caption, game->Title,
                             QStringLiteral("    ROMs folder is blank. There are no folders set for the emulator.\r\nPlease "
                                            "make sure the emulator is properly configured before using this feature."));
        return;
    }
    if (operation == GameFilesOperation::Delete && !hasRomFolders) {
        // Delete without ROM folders goes on only if the system has some settings folder to look
        // in. MAME-like systems and Model 2 are refused when both folders are blank, Demul when
        // NVRAM is blank whatever CFG says, and Zinc when CFG is blank whatever NVRAM says. A
        // MAME-like system with just a CFG folder therefore continues.
        const bool noCfg = settings.Cfg.isEmpty(), noNvram = settings.Nvram.isEmpty();
        const bool refused = (IsMameLikeArcadeSystem(system) && noCfg && noNvram) || (system == ArcadeSystemDemul && noNvram)
                             || (system == ArcadeSystemModel2 && noCfg && noNvram) || (system == ArcadeSystemZinc && noCfg);
        if (refused) {
            ShowGameFilesMessage(caption, game->Title,
                                 QStringLiteral("    ROM, CFG, NVRAM folders are blank. There are no folders set for the "
                                                "emulator.\r\nPlease make sure the emulator is properly configured before "
                                                "using this feature."));
            return;
        }
    }

    // What stands in the place of the game's archive, its set's folder or a CHD and is no file (a
    // named pipe, a socket, a device) is not listed: the user is told which and why.
    RomFolderFiles files(registry, system);
    // This has to be set before ListGameFiles walks the folders, since the refused entries are
    // read back from the same object right after.
    files.KeepNotRegularFiles();
    std::vector<GameFileRow> rows = ListGameFiles(*game, files);
    QList<RomFolderFiles::RefusedFile> leftOut = files.RefusedFiles();
    if (operation == GameFilesOperation::Delete) {
        // Settings files are appended after the ROM rows, so the tool gets one list. Entries
        // refused during this search join the same leftOut list and are reported together with
        // those from the ROM folders.
        const std::vector<GameFileRow> more = ListGameSettingsFiles(*game, {settings.Cfg, settings.Nvram}, false, &leftOut);
        rows.insert(rows.end(), more.begin(), more.end());
    }
    const QString word = GameFilesOperationWord(operation).toLower();
    if (rows.empty()) {
        UserMessage message{.Caption = caption, .Title = game->Title, .IconKind = MessageIconInfo};
        // An empty ROM list means that the game needs no ROMs at all, which is told apart from
        // files that were expected but not found.
        message.Add(game->RomList.IsEmpty()
                        ? QStringLiteral("\r\n    This game does not use any ROMs. There are no extra files to ") + word + u'.'
                        : QStringLiteral("\r\n    No files were found to ") + word + u'.');
        AddLeftOutGameFiles(message, leftOut);
        ShowUserMessage(message);
        return;
    }
    // Some files can be worked on and others were refused: the user learns of the refused ones
    // before the tool opens with the rest.
    if (!leftOut.isEmpty())
        ShowUserMessage(LeftOutGameFilesMessage(caption, game->Title, word, leftOut));
    // game points into the list, so a copy is kept for the tool and for the audit that follows it.
    const TEasyGameInfo chosen = *game;
    GameFileToolOptions options;
    QStringList sharedSetsGone;
    const int changed = RunOneGameTool(form, operation, caption, chosen, std::move(rows), options, &sharedSetsGone);
    // Files left the ROM folders (deleted or moved): the game, and every game that read them
    // (its parent's family when the parent's files went, its own clones), are audited again.
    if (changed && form.Games)
        form.ReauditGames(chosen.ArcadeSystem, chosen.SoftwareList,
                          GamesLosingFiles(form.Games->Items, chosen, sharedSetsGone));
    if (QWidget *view = form.CurrentGamesView())
        view->setFocus();
}

// "Delete Selected Games From Games List": the selected console game's line leaves its games-list
// file; the game's file stays.
void DeleteSelectedGamesFromGamesListClick(TFormMain &form, const QString &caption)
{
    if (IsBusy() || !form.Games)
        return;
    const std::vector<int> selected = form.SelectedItemIndexes();
    // An index outside the items counts as not being a console game. One console game in a mixed
    // selection is enough to go on, while an empty selection or a purely arcade one ends in the
    // message below.
    const bool anyConsole = std::any_of(selected.begin(), selected.end(), [&form](int i) {
        return i >= 0 && size_t(i) < form.Games->Items.size() && form.Games->Items[size_t(i)].GameKind != 0;
    });
    if (!anyConsole) {
        ShowGameFilesMessage(QStringLiteral("Info"), caption,
                             QStringLiteral("    No valid games were found. MAME and arcade games are not supported, only "
                                            "console/computer/handheld games.\r\nAborting..."));
        return;
    }
    if (selected.size() > 1) {
        // Several games: the several-games tool takes their lines out of the games-list files.
        RunSeveralGamesFileTool(form, {GameFilesOperation::Delete, true}, caption);
        return;
    }
    // The selection was tested by index above; here the single item itself is fetched and its kind
    // tested again, since the rest works on this record.
    const TEasyGameInfo *focused = form.SelectedGameItem();
    if (!focused || focused->GameKind == 0)
        return;
    // The copy and the index are taken before the question is shown, so the game named in the
    // message is the one whose line is deleted.
    const TEasyGameInfo game = *focused;
    const int itemIndex = form.SelectedItemIndex();
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("    You are about to ") + caption.toLower());
    AddGameLine(game);
    AddMessageBoxText(QStringLiteral("\r\n\r\nAre you sure ? The game file will not be deleted, only the game from the main "
                                     "games list."));
    // Any answer other than Yes, including closing the box, leaves the list file untouched.
    if (ShowMessageBox(QStringLiteral("Confirmation"), caption, -1, MessageIconQuestion, 1, 0) != MessageResultYes)
        return;
    // Held from here through the deletion and its result message, so that another command testing
    // IsBusy does not start in between.
    BusyGuard busy;
    DeleteGamesFromGamesList(form, game, itemIndex, true);
    if (QWidget *view = form.CurrentGamesView())
        view->setFocus();
}

}   // namespace

void SetupGameFileCommands(TFormMain &form)
{
    QMenu *popup = form.PopupMenuGamesList;
    // May be null. The commands then stay where AddCommand put them, and insertMenu with a null
    // action appends the submenu at the end.
    QAction *before = form.ActionByName("PopupEnableFavorites");
    if (!popup)
        return;
    // The helper's own reference captures serve only during setup. The handler stored in the
    // action outlives this function, so it copies the operation and the text and refers to nothing
    // but the form, which must outlive the action.
    auto add = [&](QMenu *menu, const char *name, const char *caption, GameFilesOperation operation) {
        const QString text = QString::fromLatin1(caption);
        QAction *action = form.AddCommand(menu, name, text, [&form, operation, text] { RunGameFilesCommand(form, operation, text); });
        // Moves the new action ahead of the favourites entry by taking it out and inserting it
        // again. Since each insertion lands directly before that entry, the order of the calls is
        // the order on screen: Delete, Copy/Move, Delete From Games List. Entries of the submenu
        // are not moved.
        if (menu == popup && before) {
            popup->removeAction(action);
            popup->insertAction(before, action);
        }
        return action;
    };
    QAction *del = add(popup, "PopupDeleteSelectedGames", "Delete Selected Games Files", GameFilesOperation::Delete);
    del->setShortcut(QKeySequence(Qt::Key_Delete));
    del->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works through the widgets its action belongs to, and a closed popup menu does not
    // receive keys. Adding the action to the form as well makes the Delete key work across the
    // window.
    form.addAction(del);
    auto *copyMove = new QMenu(QStringLiteral("Copy/Move"), &form);
    copyMove->setObjectName(QStringLiteral("PopupCopyMoveGamesFiles"));
    add(copyMove, "PopupCopySelectedGamesFiles", "Copy Selected Games Files to Folder", GameFilesOperation::Copy);
    add(copyMove, "PopupMoveSelectedGamesFiles", "Move Selected Games Files to Folder", GameFilesOperation::Move);
    // The submenu and the entry that opens it are two separate objects, so each gets its own name
    // to be found by.
    copyMove->menuAction()->setObjectName(QStringLiteral("PopupExtraCopyMoveSelectedGames"));
    popup->insertMenu(before, copyMove);
    const QString fromList = QStringLiteral("Delete Selected Games From Games List");
    QAction *removeFromList = form.AddCommand(popup, "PopupDeleteSelectedGamesFromGamesList", fromList,
                                              [&form, fromList] { DeleteSelectedGamesFromGamesListClick(form, fromList); },
                                              QStringLiteral("Delete games from list but keep games files"));
    if (before) {
        popup->removeAction(removeFromList);
        popup->insertAction(before, removeFromList);
    }
}

void MenuExportGamesListTextFileClick(TFormMain &form)
{
    if (IsBusy())
        return;
    // Loaded items alone are not enough, as they may all be console games; an arcade or software
    // list file must exist too.
    if (!form.Games || form.Games->Items.empty() || !AnyArcadeGamesListExists()) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("No MAME or arcade games list found. There are no games to work with. Aborting..."));
        ShowMessageBox(QStringLiteral("Info"), QStringLiteral("Export MAME and Arcade Games List"), -1, MessageIconInfo);
        return;
    }
    ExportGamesSource source;
    // The window borrows the list and does not own it. This holds because exec() blocks here, but
    // the list must not be replaced while the window is open.
    source.Games = form.Games.get();
    if (form.GamesModel)
        source.VisibleOrder = form.GamesModel->VisibleOrder();
    source.Selected = form.SelectedItemIndexes();
    if (form.GamesListView) {
        const QHeaderView *header = form.GamesListView->header();
        // Walks the columns by their position on screen and stores their logical numbers, so the
        // export sees them as the user arranged them. With columns 0, 1 and 2, where 2 was dragged
        // to the front and 1 is hidden, the result is {2, 0}.
        for (int p = 0; p < header->count(); ++p) {
            const int column = header->logicalIndex(p);
            if (!header->isSectionHidden(column))
                source.VisibleColumns.push_back(column);
        }
    }
    TFormArcadeExportGamesList window(std::move(source), GetExtrasIniFile(), &form);
    // Set before exec() so that the window has the theme's night setting when it shows. It is a
    // pointer into the form, which outlives this local window.
    window.Night = &form.Theme.night;
    window.exec();
}
