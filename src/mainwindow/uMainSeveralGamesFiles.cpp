/*
 * Carries the file tool from the selection in the games list to the refreshed list. The selected
 * games' files are collected through callbacks in SeveralGamesSources, which share caches and a
 * list of what was left out, and the entries then move into a modal tool window. Search, tool and
 * saving of options run under one BusyGuard; the refresh waits until that guard is gone. Audits
 * asked for by the tool run while it is open, and the game focused before the first of them is
 * looked up again after the refresh.
 */
#include "mainwindow/uMainSeveralGamesFiles.h"

#include "conscomp/ConsoleGameFileSearch.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/SafeName.h"
#include "gamefiles/ArchiveOpening.h"
#include "gamefiles/GameFiles.h"
#include "gamefiles/RomAudit.h"
#include "gamefiles/RomAuditScan.h"
#include "catalogue/GamesListSelection.h"
#include "ui/common/SettingsNotSaved.h"
#include "ui/gameslist/GamesListModel.h"
#include "mainwindow/MainIcons.h"
#include "mainwindow/uMain.h"
#include "ui/common/uMessageBox.h"
#include "ui/common/uStatus.h"
#include "ui/gamefiles/uDeleteMultipleGamesFiles.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace {

// Does nothing without a status window, so it can be called whether or not one was brought up.
void CloseStatus()
{
    if (FormStatus) {
        FormStatus->StopStatusTimer(true);
        FormStatus->CloseStatus();
    }
}

}   // namespace

void RunSeveralGamesFileTool(TFormMain &form, SeveralGamesMode mode, const QString &caption)
{
    if (!form.Games)
        return;
    // Set inside the guarded block and acted on after it, because the refresh has to wait until
    // the BusyGuard is destroyed.
    bool reload = false;
    // The main window's focused game, remembered before the first audit and focused again after.
    std::optional<LastSelectedGameInfo> focused;
    {
        BusyGuard busy;
        const std::vector<int> selected = form.SelectedItemIndexes();
        const ArcadeEmulatorRegistry &registry = form.State.Registry;
        // Ten selected games are searched without the status window, eleven bring it up.
        if (selected.size() > 10) {
            SetStatusType(caption);
            SetStatusMessage(QStringLiteral("Searching files of selected games..."));
            ShowStatusWithTimer();
        }

        // One ROM search and one pair of settings folders per emulator, made when first needed.
        std::array<std::unique_ptr<RomFolderFiles>, ArcadeSystemCount> romFiles;
        // Both arrays are indexed by system number and declared before the callbacks that refer to
        // them, so they outlive the search.
        std::array<std::optional<GameSettingsFolders>, ArcadeSystemCount> settingsFolders;
        SeveralGamesSources sources;
        // System 0, negative numbers and numbers from ArcadeSystemCount up get nullptr. The
        // returned pointer stays owned by romFiles and is valid only inside this block.
        sources.RomFiles = [&romFiles, &registry](int system) -> AuditFiles * {
            if (system < 1 || system >= ArcadeSystemCount)
                return nullptr;
            auto &files = romFiles[size_t(system)];
            if (!files) {
                files = std::make_unique<RomFolderFiles>(registry, system);
                // What stands in a set's place and is no file is not listed, but told below.
                files->KeepNotRegularFiles();
            }
            return files.get();
        };
        sources.SettingsFolders = [&settingsFolders, &registry](int system) {
            auto &folders = settingsFolders[size_t(system)];
            if (!folders) {
                const CfgNvramFolders f = GetEmulatorCfgNvramFolders(registry, system);
                folders = GameSettingsFolders{f.Cfg, f.Nvram};
            }
            return *folders;
        };
        // What stands under a console game's name, or in a settings file's place, and is no file is
        // not listed either, but told below.
        QList<RomFolderFiles::RefusedFile> leftOut;
        // A name that IsSafeName turns down is not searched for, so its path goes back empty and
        // nothing is added to leftOut.
        sources.ConsoleFile = [&leftOut](const TEasyGameInfo &game) {
            QString path, notAFile;
            if (IsSafeName(game.SetName))
                FindGameFileInFolders(game.SetName, game.ConsoleSystem, path, false, false, game.MediaKind, QString(), &notAFile);
            if (!notAFile.isEmpty())
                leftOut.append({notAFile, NotRegularFileReason(notAFile)});
            return path;
        };
        sources.KeepAlive = ThrottledEventPump();
        // leftOut goes in by pointer as well, so it is the same list that ConsoleFile appends to
        // during the call.
        std::vector<SeveralGamesEntry> entries = CollectSeveralGamesFiles(
            form.Games->Items, selected, mode, sources, form.State.Settings.Main.DisableNaturalSorting != 0, &leftOut);
        CloseStatus();
        // A null slot means that no ROM search was made for that system.
        for (const auto &files : romFiles)
            if (files)
                leftOut << files->RefusedFiles();
        // Entries come from several sources in no common order, so they are sorted by path for the
        // message; equal paths keep the order in which they were added.
        std::stable_sort(leftOut.begin(), leftOut.end(),
                         [](const RomFolderFiles::RefusedFile &a, const RomFolderFiles::RefusedFile &b) { return a.Path < b.Path; });
        // The program's close came during the search: it follows now, with no tool opened first.
        if (IsCloseDeferred())
            return;
        if (entries.empty()) {
            UserMessage message{.Caption = caption, .Title = QStringLiteral("Games list is empty."), .IconKind = MessageIconInfo};
            message.Add(QStringLiteral("No files found. There are no files to be processed."));
            AddLeftOutGameFiles(message, leftOut);
            ShowUserMessage(message);
            form.FocusGamesList();
            return;
        }
        // A game of which nothing else was found is not in the tool's list: the box says why.
        if (!leftOut.isEmpty())
            ShowUserMessage(LeftOutGameFilesMessage(caption, QStringLiteral("Files left out."),
                                                    GameFilesOperationWord(mode.Operation).toLower(), leftOut));

        const QString ini = GetExtrasIniFile();
        GameFileToolOptions options = DefaultGameFileToolOptions(mode.Operation);
        QStringList outOfRange;
        // A ListsOnly mode works with the defaults: nothing is loaded here and nothing is saved
        // after the tool closes.
        if (!mode.ListsOnly)
            LoadGameFileToolOptions(options, mode.Operation, ini, &outOfRange);
        ShowSettingsOutOfRange(caption, ini, outOfRange);
        {
            // The entries are moved away, so they must not be read after this line.
            TFormDeleteMultipleGamesFiles tool(mode, caption, std::move(entries), options, &form);
            tool.Theme = &form.Theme;
            if (form.Icons)
                tool.StandardIcon = [&form](int index, int size) { return form.Icons->StandardIcon(index, size); };
            // The game's identity is stored by value, because a row or pointer may no longer fit
            // once the list has been rebuilt. Later calls keep the first one.
            tool.Reaudit = [&form, &focused](const SeveralGamesChanges &changes) {
                if (!focused)
                    if (const TEasyGameInfo *game = form.SelectedGameItem())
                        focused = GameIdentityOf(*game);
                for (int system : changes.Systems)
                    form.ScanGames(ScanKindAll, system);
                for (const auto &list : changes.SoftwareLists)
                    form.ScanGames(ScanKindAll, list.first, list.second);
                CloseStatus();
            };
            tool.exec();
            // Options and the audit flag are read before the closing brace destroys the tool.
            options = tool.Options();
            reload = tool.AuditRan();
        }
        QString error;
        // A failed save is reported only when it also gave an error text.
        if (!mode.ListsOnly && !SaveGameFileToolOptions(options, mode.Operation, ini, &error) && !error.isEmpty()) {
            PrepareMessageBox(false);
            AddMessageBoxText(QStringLiteral("    The options could not be saved:\r\n") + error);
            ShowMessageBox(QStringLiteral("Error"), caption, -1, MessageIconError);
        }
    }
    if (reload) {
        form.RefreshGamesList(false);
        if (focused && form.Games && form.GamesModel) {
            // Searched in the refreshed visible order; a negative result, as for a deleted or
            // filtered-out game, leaves the selection alone.
            const int item = FindGameItem(form.GamesModel->VisibleOrder(), form.Games->Items, *focused, false);
            if (item >= 0)
                form.SelectGameItem(item);
        }
    }
    form.FocusGamesList();
}
