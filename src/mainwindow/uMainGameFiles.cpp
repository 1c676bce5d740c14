#include "mainwindow/uMainGameFiles.h"

#include "catalogue/GamesListCreation.h"
#include "core/ArcadeSystems.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "core/BusyGuard.h"
#include "core/SafeName.h"
#include "core/DataPaths.h"
#include "core/UserMessages.h"
#include "mainwindow/uMain.h"
#include "ui/common/uMessageBox.h"
#include "ui/gamefiles/uArcadeExportGamesList.h"
#include "ui/gamefiles/uDeleteGameFiles.h"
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

namespace {

bool AnyArcadeGamesListExists()
{
    for (int s = 1; s < ArcadeSystemCount; ++s)
        if (ArcadeGamesListExists(s))
            return true;
    return SoftwareListGamesListsExist(ArcadeSystemMame) || SoftwareListGamesListsExist(ArcadeSystemHbmame);
}

void ShowGameFilesMessage(const QString &caption, const QString &title, const QString &text)
{
    PrepareMessageBox(false);
    AddMessageBoxText(text);
    ShowMessageBox(caption, title, -1, MessageIconInfo);
}

void RunGameFilesCommand(TFormMain &form, GameFilesOperation operation, const QString &caption)
{
    if (IsBusy() || !form.Games)
        return;
    const std::vector<int> selected = form.SelectedItemIndexes();
    const TEasyGameInfo *game = form.SelectedGameItem();
    if (!game)
        return;
    if (selected.size() > 1 || game->GameKind != 0) {
        ShowGameFilesMessage(caption, game->Title,
                             QStringLiteral("    Only the files of one MAME or arcade game can be processed here. Select "
                                            "a single arcade game."));
        return;
    }
    const int system = game->ArcadeSystem;
    if (system < 1 || system >= ArcadeSystemCount || !IsSafeName(game->SetName))
        return;
    const ArcadeEmulatorRegistry &registry = form.State.Registry;
    const bool hasRomFolders = !registry.RomFolderList[size_t(system)].isEmpty();
    CfgNvramFolders settings;
    if (operation == GameFilesOperation::Delete)
        settings = GetEmulatorCfgNvramFolders(registry, system);
    if (operation != GameFilesOperation::Delete && !hasRomFolders) {
        ShowGameFilesMessage(caption, game->Title,
                             QStringLiteral("\r\n    There is nothing to do as this game uses no ROMs or CHDs files."));
        return;
    }
    if (system == ArcadeSystemDaphne && hasRomFolders) {
        // Daphne keeps each game's archive in the first ROM folder.
        const QString first = ResolveConfiguredPath(registry.RomFolderList[size_t(system)].first(),
                                                    registry.EmulatorFile[size_t(system)], false);
        const QString archive = (first.endsWith(u'/') ? first : first + u'/') + game->SetName + QStringLiteral(".zip");
        if (!QFileInfo(archive).isFile()) {
            ShowGameFilesMessage(caption, game->Title,
                                 QStringLiteral("    File does not exist, you haven't selected a Daphne executable or the "
                                                "ROMs folder could not be found.\r\n\r\nSearch file: ")
                                     + QDir::toNativeSeparators(archive));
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

    RomFolderFiles files(registry, system);
    std::vector<GameFileRow> rows = ListGameFiles(*game, files);
    if (operation == GameFilesOperation::Delete) {
        const std::vector<GameFileRow> more = ListGameSettingsFiles(*game, {settings.Cfg, settings.Nvram}, false);
        rows.insert(rows.end(), more.begin(), more.end());
    }
    const QString word = operation == GameFilesOperation::Delete ? QStringLiteral("delete")
                         : operation == GameFilesOperation::Copy ? QStringLiteral("copy")
                                                                 : QStringLiteral("move");
    if (rows.empty()) {
        ShowGameFilesMessage(caption, game->Title,
                             game->RomList.IsEmpty()
                                 ? QStringLiteral("\r\n    This game does not use any ROMs. There are no extra files to ") + word + u'.'
                                 : QStringLiteral("\r\n    No files were found to ") + word + u'.');
        return;
    }
    const QString ini = GetExtrasIniFile();
    GameFileToolOptions options = DefaultGameFileToolOptions(operation);
    LoadGameFileToolOptions(options, operation, ini);
    const TEasyGameInfo chosen = *game;
    int changed = 0;
    {
        TFormDeleteGameFiles tool(operation, caption, chosen, std::move(rows), options, &form);
        tool.exec();
        options = tool.Options();
        changed = tool.ChangeFlag();
    }
    SaveGameFileToolOptions(options, operation, ini);
    // The game's files changed: audit it again so the list shows what is left.
    if (changed && form.SelectedGameItem() && form.SelectedGameItem()->SetName == chosen.SetName)
        form.PopupScanAllGamesClick(3);
    if (QWidget *view = form.CurrentGamesView())
        view->setFocus();
}

}   // namespace

void SetupGameFileCommands(TFormMain &form)
{
    QMenu *popup = form.PopupMenuGamesList;
    QAction *before = form.ActionByName("PopupEnableFavorites");
    if (!popup)
        return;
    auto add = [&](QMenu *menu, const char *name, const char *caption, GameFilesOperation operation) {
        const QString text = QString::fromLatin1(caption);
        QAction *action = form.AddCommand(menu, name, text, [&form, operation, text] { RunGameFilesCommand(form, operation, text); });
        if (menu == popup && before) {
            popup->removeAction(action);
            popup->insertAction(before, action);
        }
        return action;
    };
    QAction *del = add(popup, "PopupDeleteSelectedGames", "Delete Selected Games Files", GameFilesOperation::Delete);
    del->setShortcut(QKeySequence(Qt::Key_Delete));
    del->setShortcutContext(Qt::WindowShortcut);
    form.addAction(del);
    auto *copyMove = new QMenu(QStringLiteral("Copy/Move"), &form);
    copyMove->setObjectName(QStringLiteral("PopupCopyMoveGamesFiles"));
    add(copyMove, "PopupCopySelectedGamesFiles", "Copy Selected Games Files to Folder", GameFilesOperation::Copy);
    add(copyMove, "PopupMoveSelectedGamesFiles", "Move Selected Games Files to Folder", GameFilesOperation::Move);
    copyMove->menuAction()->setObjectName(QStringLiteral("PopupExtraCopyMoveSelectedGames"));
    popup->insertMenu(before, copyMove);
}

void MenuExportGamesListTextFileClick(TFormMain &form)
{
    if (IsBusy())
        return;
    if (!form.Games || form.Games->Items.empty() || !AnyArcadeGamesListExists()) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("No MAME or arcade games list found. There are no games to work with. Aborting..."));
        ShowMessageBox(QStringLiteral("Info"), QStringLiteral("Export MAME and Arcade Games List"), -1, MessageIconInfo);
        return;
    }
    ExportGamesSource source;
    source.Games = form.Games.get();
    if (form.GamesModel)
        source.VisibleOrder = form.GamesModel->VisibleOrder();
    source.Selected = form.SelectedItemIndexes();
    if (form.GamesListView) {
        const QHeaderView *header = form.GamesListView->header();
        for (int p = 0; p < header->count(); ++p) {
            const int column = header->logicalIndex(p);
            if (!header->isSectionHidden(column))
                source.VisibleColumns.push_back(column);
        }
    }
    TFormArcadeExportGamesList window(std::move(source), GetExtrasIniFile(), &form);
    window.exec();
}
