// The main window's commands that open MAME's option editors: "Emulators Default Settings" in
// the Arcade menu and the "Custom Settings" and "Extra" option files of the games list's pop-up.
#include "mainwindow/uMain.h"

#include "core/ArcadeSystems.h"
#include "core/Globals.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/FileServices.h"
#include "core/IniFile.h"
#include "arcade/ArcadeLauncher.h"
#include "arcade/ArcadeMultiSlot.h"
#include "ui/arcade/OtherEmulatorOptionEditors.h"
#include "ui/gameslist/GamesListModel.h"
#include "catalogue/GameRecord.h"
#include "catalogue/GamesListItems.h"
#include "ui/mameopts/MameOptionEditors.h"
#include "ui/common/SettingsNotSaved.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>

namespace {

// Adds the commands that edit or delete option files and keeps their pop-up entries in step with
// the selected game. SetupOptionEditorCommands creates the actions once from the two tables below,
// with empty captions. Each time the pop-up opens, a handler fills in captions and visibility from
// LastGamesListPopup and from the files found on disk. A click goes through OpenCustomOptions,
// which builds a fresh context from the selected game and passes it to the editor or to the
// deletion. The menus built by CreateMainMenu must exist before the set-up runs.
struct OptionCommand {
    const char *setName, *deleteName;
    const char *stem;     // empty: the game's set name; "*": the driver
    const char *caption;  // for the "Extra" entries
};

// "Custom Settings": the game's own file and its driver's.
const OptionCommand GameCommands[] = {
    {"PopupSetCustomOptions", "PopupDeleteCustomOptions", "", ""},
    {"PopupSetGameDriverCustomOptions", "PopupDeleteGameDriverCustomOptions", "*", ""},
};
// "Extra", in the order of GamesListPopupState::ExtraOptions.
const OptionCommand ExtraCommands[] = {
    {"PopupSetMAMERasterGameOptions", "PopupDeleteMAMERasterGameOptions", "raster", "Raster Games Options"},
    {"PopupSetMAMELCDGameOptions", "PopupDeleteMAMELCDGameOptions", "lcd", "LCD Games Options"},
    {"PopupSetMAMESVGGameOptions", "PopupDeleteMAMESVGGameOptions", "svg", "SVG Games Options"},
    {"PopupSetMAMEVectorGamesOptions", "PopupDeleteMAMEVectorGamesOptions", "vector", "Vector Games Options"},
    {"PopupSetDebugCustomOptions", "PopupDeleteDebugCustomOptions", "debug", "Debug Options"},
    {"PopupSetMAMEHorizontalGamesOptions", "PopupDeleteMAMEHorizontalGamesOptions", "horizont", "Horizontal Games Options"},
    {"PopupSetMAMEVerticalGamesOptions", "PopupDeleteMAMEVerticalGamesOptions", "vertical", "Vertical Games Options"},
    {"PopupSetArcadeIniCustomOptions", "PopupDeleteArcadeIniCustomOptions", "arcade", "Arcade Games Options"},
    {"PopupSetConsoleIniCustomOptions", "PopupDeleteConsoleIniCustomOptions", "console", "Console Games Options"},
    {"PopupSetComputerIniCustomOptions", "PopupDeleteComputerIniCustomOptions", "computer", "Computer Games Options"},
    {"PopupSetOtherSysIniCustomOptions", "PopupDeleteOtherSysIniCustomOptions", "othersys", "Other Systems Options"},
};

// The caption is passed separately because a "Delete" entry is worded differently from the caption
// kept in its PopupEntry. A null action, from a name that was not found, is skipped.
void ApplyOptionEntry(QAction *action, const PopupEntry &entry, const QString &caption)
{
    if (!action)
        return;
    action->setVisible(entry.visible);
    action->setEnabled(entry.enabled);
    action->setText(caption);
}

} // namespace

// Describes the current selection and settings to the editors. The context holds pointers into
// State and to this window, so it is meant for immediate use and must not outlive them. With
// nothing selected, the game fields keep their defaults.
MameEditorContext TFormMain::OptionEditorContext()
{
    MameEditorContext context;
    context.registry = &State.Registry;
    context.parent = this;
    context.validateAllCustomFiles = &State.Settings.Main.MAMESettings_ValidateAllCustomFiles;
    context.manualsFolder = [this] { return ManualsFolderPath(); };
    context.setManualsFolder = [](const QString &folder) {
        IniFile ini(GetArcadeImageFoldersIniFile());
        // Skips writing when nothing changed. The fallback here is empty, unlike the "manuals" in
        // ManualsFolderPath, so choosing "manuals" while the key is missing still counts as a
        // change and is written.
        if (ini.ReadString(QStringLiteral("MAME"), QStringLiteral("manuals_directory"), QString()) == folder)
            return;
        ini.WriteString(QStringLiteral("MAME"), QStringLiteral("manuals_directory"), folder);
        QString error;
        // WriteString only changes the value held by the object; UpdateFile saves it. A failure is
        // shown to the user with the file's name and the reason.
        if (!ini.UpdateFile(&error))
            ShowSettingsNotSaved(QStringLiteral("MAME Settings"), ini.FileName(), error);
    };
    if (const TEasyGameInfo *item = SelectedGameItem()) {
        context.hasGame = item->GameKind == 0;
        context.gameSystem = item->ArcadeSystem;
        context.game.name = item->SetName;
        context.game.parent = item->CloneOf;
        // A BIOS set can name itself as its BIOS, and that is turned into no BIOS. With both names
        // "neogeo" the field is empty; for "mslug" with the BIOS "neogeo" it is "neogeo".
        context.game.bios = item->BiosName == item->SetName ? QString() : item->BiosName;
        context.game.driverSource = item->DriverName;
        context.game.orientation = item->Orientation;
        context.game.screenType = item->ScreenType;
        context.game.namesSoftwareList = !item->SoftwareList.isEmpty();
        context.game.isSoftwareListItem = !item->SoftwareList.isEmpty();
        context.gameIsBiosSet = IsBiosIconType(item->IconType);
        context.gameTitle = item->Title;
        // Takes the name as the status bar shows it, and falls back on the set name while that
        // label does not exist.
        context.statusBarName = StatusBar_GamesGameName ? StatusBar_GamesGameName->text() : item->SetName;
        context.availabilityName = GetGameAvailabilityName(item->Availability);
        context.gameAvailability = item->Availability;
        // The icon is asked for at twice the size in 4K mode. Without a model the field keeps its
        // default.
        if (GamesModel)
            context.gameStatusIcon = GamesModel->ImageIcon(GameItemImageIndex(*item, 0, GamesModel->DisplayOptions()))
                                         .pixmap(UltraHD4KMode ? 96 : 48);
    }
    return context;
}

// Common end of the pop-up's set and delete commands. The context is built anew for each call, and
// a selection that is not an arcade game ends here before a file is touched.
void TFormMain::OpenCustomOptions(const QString &stem, bool driver, bool remove)
{
    MameEditorContext context = OptionEditorContext();
    if (!context.hasGame)
        return;
    if (remove)
        DeleteCustomOptionsFile(context, stem, driver);
    else
        EditCustomOptionsFile(context, stem, driver);
}

void TFormMain::SetupOptionEditorCommands()
{
    // Arcade menu: "Emulators Default Settings", after "Emulators Setup".
    QAction *setup = ActionByName("MenuArcadeEmulatorSetup");
    // QMenu::addAction makes the menu the parent of the action, so the Arcade menu can be reached
    // from its first command. The cast gives null if the parent is something else, and this part
    // is then skipped.
    QMenu *arcade = setup ? qobject_cast<QMenu *>(setup->parent()) : nullptr;
    if (arcade) {
        QAction *defaults = AddCommand(arcade, "MenuArcadeEmulatorDefaultSettings", QStringLiteral("Emulators Default Settings"), [this] {
            const int system = RunSelectSystemDialog(SelectSystemDefaultSettings);
            // Only a single system is accepted: this drops the -1 of a cancelled dialog, 0, and
            // the codes at or above ArcadeSystemCount. It also keeps the array indexes below in
            // range.
            if (system <= 0 || system >= ArcadeSystemCount)
                return;
            MameEditorContext context = OptionEditorContext();
            OpenEmulatorOptionsEditor(context, State.Registry.EmulatorFile[size_t(system)],
                                      State.Registry.EmulatorVersion[size_t(system)], QString(), system);
        });
        // AddCommand appends at the end, so the action is taken out and put back right after the
        // set-up command. removeAction does not delete it. With the set-up command at index 0 it
        // goes before the action at index 1; if nothing follows, the null pointer makes
        // insertAction append.
        arcade->removeAction(defaults);
        const QList<QAction *> actions = arcade->actions();
        const int at = int(actions.indexOf(setup));
        arcade->insertAction(at + 1 < actions.size() ? actions[at + 1] : nullptr, defaults);
    }
    if (!PopupMenuGamesList)
        return;

    // Pop-up: "Custom Settings" and "Extra" sub-menus.
    auto *custom = new QMenu(QStringLiteral("Custom Settings"), PopupMenuGamesList);
    custom->menuAction()->setObjectName(QStringLiteral("PopupCustomSettings"));
    auto *extra = new QMenu(QStringLiteral("Extra"), custom);
    extra->menuAction()->setObjectName(QStringLiteral("PopupCustomMAME"));
    // Captions stay empty here because they depend on the selected game and are set when the
    // pop-up opens. The handler likewise looks up the selected item at the click, not at set-up.
    auto add = [this](QMenu *menu, const char *name, const QString &stem, bool driver, bool remove) {
        QAction *action = menu->addAction(QString());
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, stem, driver, remove] {
            const TEasyGameInfo *item = SelectedGameItem();
            if (!item)
                return;
            OpenCustomOptions(stem.isEmpty() ? item->SetName : driver ? DriverFileStem(item->DriverName) : stem, driver, remove);
        });
        return action;
    };
    for (const OptionCommand &c : GameCommands) {
        // QByteArray compares the characters; comparing the two const char pointers with == would
        // compare addresses.
        const bool driver = QByteArray(c.stem) == "*";
        add(custom, c.setName, QString(), driver, false);
        add(custom, c.deleteName, QString(), driver, true);
    }
    custom->addSeparator();
    custom->addMenu(extra);
    for (const OptionCommand &c : ExtraCommands) {
        add(extra, c.setName, QString::fromLatin1(c.stem), false, false);
        add(extra, c.deleteName, QString::fromLatin1(c.stem), false, true);
    }
    // If the scan command is not found, the null pointer makes insertMenu append the sub-menu at
    // the end.
    QAction *before = ActionByName("PopupScanGames");
    PopupMenuGamesList->insertMenu(before, custom);

    // Rebuilt after the run commands each time the pop-up opens; the MAME files are looked
    // for in the system's ini folder.
    connect(PopupMenuGamesList, &QMenu::aboutToShow, this, [this, custom, extra] {
        const GamesListPopupState &p = LastGamesListPopup;
        const TEasyGameInfo *item = SelectedGameItem();
        // Option files exist for arcade games of MAME-like systems and of the other emulators that
        // have per-game files. For anything else the sub-menu is hidden and the entries inside are
        // left as they were.
        const bool withFiles = item && item->GameKind == 0
            && (IsMameLikeArcadeSystem(item->ArcadeSystem) || HasOtherEmulatorGameFiles(item->ArcadeSystem));
        custom->menuAction()->setVisible(p.CustomSettings.visible && withFiles);
        extra->menuAction()->setVisible(p.CustomMAME.visible);
        if (!withFiles)
            return;
        const int system = item->ArcadeSystem;
        // An empty path, meaning no file name could be formed, counts as absent, and so does a
        // folder of that name.
        auto exists = [this, system](const QString &stem, bool driver) {
            const QString file = CustomOptionFilePath(State.Registry, system, stem, driver);
            return !file.isEmpty() && QFileInfo(file).isFile();
        };
        const QString driverStem = DriverFileStem(item->DriverName);
        // The order must match GameCommands, as the same index is used for both: 0 for the game's
        // own file, 1 for its driver's.
        const std::pair<const CustomOptionPair *, QString> pairs[] = {{&p.GameOptions, item->SetName}, {&p.DriverOptions, driverStem}};
        for (int i = 0; i < 2; ++i) {
            const bool driver = i == 1;
            // These are copies, so changing remove.visible below leaves LastGamesListPopup as it
            // was.
            PopupEntry set = pairs[i].first->set, remove = pairs[i].first->remove;
            // Deleting is offered only where setting is offered and the file is there to delete.
            remove.visible = set.visible && exists(pairs[i].second, driver);
            ApplyOptionEntry(ActionByName(GameCommands[i].setName), set, set.caption);
            // Derives the wording from the set caption: "Set [pacman]" becomes "Delete [pacman]".
            // The replacement works on a copy, so the set entry keeps its text.
            ApplyOptionEntry(ActionByName(GameCommands[i].deleteName), remove,
                             QString(set.caption).replace(QStringLiteral("Set ["), QStringLiteral("Delete [")));
        }
        // The count has to equal the number of rows in ExtraCommands and of entries in
        // ExtraOptions. A row added to the table needs this limit raised, or its two actions stay
        // without a caption.
        for (int i = 0; i < 11; ++i) {
            PopupEntry set = p.ExtraOptions[i].set, remove = p.ExtraOptions[i].remove;
            remove.visible = set.visible && exists(QString::fromLatin1(ExtraCommands[i].stem), false);
            ApplyOptionEntry(ActionByName(ExtraCommands[i].setName), set, QStringLiteral("Set ") + QString::fromLatin1(ExtraCommands[i].caption));
            ApplyOptionEntry(ActionByName(ExtraCommands[i].deleteName), remove,
                             QStringLiteral("Delete ") + QString::fromLatin1(ExtraCommands[i].caption));
        }
    });
}
