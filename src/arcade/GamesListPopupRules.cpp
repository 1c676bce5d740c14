/*
 * Decides which entries of the games list's pop-up menu show, which are enabled and what they say,
 * from a plain snapshot of the selection and the emulators. BuildGamesListPopup fills the state
 * from top to bottom and the order matters: PlayGameStandard.visible is settled early and feeds
 * the settings, delete and scan entries, and CustomSettings and CustomMAME then decide whether
 * option-file pairs are filled. Disk checks come in through the two callbacks of the input.
 * DoubleClickBuild later reads the finished state, so a double click follows what the menu last
 * offered.
 */
#include "arcade/GamesListPopupRules.h"

#include "core/ArcadeSystems.h"
#include "core/TextHelpers.h"
#include "catalogue/GameRecord.h"
#include "mameopts/CustomIniChain.h"

// BuildGamesListPopup picks these by index: 0 to 6 are per-emulator files, the first three with a
// version floor, and 7 to 10 are offered for MAME's arcade games alone. Moving or inserting a name
// shifts those rules onto other files.
const char *const ExtraOptionFiles[11] = {"raster.ini", "lcd.ini",      "svg.ini",     "vector.ini",  "debug.ini", "horizont.ini",
                                          "vertical.ini", "arcade.ini", "console.ini", "computer.ini", "othersys.ini"};

namespace {

PopupEntry Visible(bool on, const QString &caption = QString())
{
    PopupEntry e;
    e.visible = on;
    e.caption = caption;
    return e;
}

QString WithCount(const char *format, int n)
{
    return QString::fromLatin1(format).replace(QLatin1String("%u"), QString::number(n));
}

// The floor itself does not pass: with a floor of 161, build 161 fails and 162 passes. The value
// -1, used when there is no build number, passes every floor, so an entry is offered rather than
// hidden.
bool VersionAbove(int version, int floor)
{
    return version > floor || version == -1;
}

} // namespace

GamesListPopupState BuildGamesListPopup(const GamesListPopupInput &in)
{
    GamesListPopupState p;
    // Without a selection the default state goes back: showMenu is false and the entries are
    // invisible.
    if (!in.hasSelection)
        return p;
    p.showMenu = true;
    const bool console = in.kind == 1;
    const bool arcade = !console;
    const bool mameLike = IsMameLikeArcadeSystem(in.arcadeSystem);
    const bool mameGame = arcade && in.arcadeSystem == ArcadeSystemMame;
    const bool softList = !in.softwareList.isEmpty();
    const bool device = IsDeviceIconType(in.iconType);
    const int n = in.selectedCount;
    // An unset callback counts as "no such file"; calling an empty std::function would throw.
    const auto optionExists = [&](const QString &f) { return in.customOptionFileExists && in.customOptionFileExists(f); };

    p.EnableAutoRunCustomGamesWithMAME = Visible(console);
    p.PlayGameStandard.caption = arcade ? QStringLiteral("Run Game") : WithVersion(QStringLiteral("Run Game with MAME"), in.mameBuild);
    p.PlayGameWithCustomSystem.caption = arcade ? QStringLiteral("Run Game (Custom Emulators)") : QStringLiteral("Run Game");
    // Console games get this entry in any case. An arcade game needs a console system assigned (-1
    // means none) and ROM files, and must not have a ROM list.
    p.PlayGameWithCustomSystem.visible = console || (in.consoleSystem >= 0 && in.hasRomFiles && !in.hasRomList);

    // "Select Machine to Run Game"; for console games the test before the single-selection one
    // also decides "Run Game".
    bool machineRaw = false;
    if (arcade) {
        p.MachineToRunGame.visible = mameLike && softList && n == 1 && !in.machinesPanelVisible;
    } else {
        // Kept apart from the count test because "Run Game" below uses it too: with two console
        // games selected the machine entry hides, yet "Run Game" can still show.
        machineRaw = in.mameExists;
        p.MachineToRunGame.visible = machineRaw && n == 1 && !in.machinesPanelVisible;
    }
    p.MachineToRunGame.caption = QStringLiteral("Select Machine to Run Game");
    p.PlayGameStandard.visible = arcade ? in.emulatorExists : (machineRaw && in.autoRunConsoleWithMame);
    // The exact opposite of PlayGameStandard, so one of the two is visible at a time.
    p.RunConsoleComputerGameWithMAME = Visible(!p.PlayGameStandard.visible, WithVersion(QStringLiteral("Run Game With MAME"), in.mameBuild));

    // Shared by both alternative builds. A build must be configured and present, and the game must
    // be a MAME arcade game, or a console game while MAME exists. Console games also need the
    // autorun switch and a version above 161, software-list games the version alone, and plain
    // arcade games neither. So a console game with autorun on is refused at 161 and accepted at
    // 162 or -1.
    const auto alterRule = [&](bool configured, bool exe) {
        bool on = configured && (mameGame || (in.mameExists && console));
        on = on && exe;
        if (on && console)
            on = in.autoRunConsoleWithMame && VersionAbove(in.alterMameVersion, 161);
        else if (on && arcade && softList)
            on = VersionAbove(in.alterMameVersion, 161);
        return on;
    };
    const bool alter1 = alterRule(in.alterMame1Configured, in.alterMame1Exists);
    const bool alter2 = alterRule(in.alterMame2Configured, in.alterMame2Exists);
    p.AutoRunGameAlterMAME = Visible(alter1, QStringLiteral("AutoRun Game With AlterMAME"));
    p.RunGameWithAlterMAME = Visible(alter1, QStringLiteral("Run Game With AlterMAME"));
    p.AutoRunGameAlterMAME2 = Visible(alter2, QStringLiteral("Autorun Game With AlterMAME 2"));
    p.RunGameWithAlterMAME2 = Visible(alter2, QStringLiteral("Run Game With AlterMAME 2"));
    // The fallback for console games that alterRule turned down, for example because autorun is
    // off. A known version above 161 is enough here; -1 also needs the configured flag, since -1
    // is what the version holds by default.
    p.RunConsoleComputerGameWithAlterMAME1 =
        Visible(!alter1 && console && (in.alterMameVersion > 161 || (in.alterMameVersion == -1 && in.alterMame1Configured)),
                WithVersion(QStringLiteral("Run Game With AlterMAME"), in.alterMame1Build));
    p.RunConsoleComputerGameWithAlterMAME2 =
        Visible(!alter2 && console && (in.alterMameVersion > 161 || (in.alterMameVersion == -1 && in.alterMame2Configured)),
                WithVersion(QStringLiteral("Run Game With AlterMAME 2"), in.alterMame2Build));

    const bool supermodel = in.arcadeSystem == ArcadeSystemSupermodel;
    p.PlayGameExtraParametersMAME = Visible((supermodel || mameLike) && in.emulatorExists
                                                && !(arcade && (device || IsBiosIconType(in.iconType))),
                                            supermodel ? QStringLiteral("Run Game (Load a Save State)") : QStringLiteral("Run Game (Extra)"));
    p.CustomSettings = Visible(p.PlayGameStandard.visible && arcade && !softList
                                   && (mameLike || supermodel || in.arcadeSystem == ArcadeSystemZinc) && !device,
                               QStringLiteral("Custom Settings"));
    p.CustomParameters = Visible(n == 1 && mameGame && !device, QStringLiteral("Custom Parameters"));
    p.CustomMAME = Visible(p.PlayGameStandard.visible && mameLike && !softList && arcade, QStringLiteral("Extra"));

    // Console games keep these tools even when "Run Game" is hidden; arcade games lose them
    // together with it.
    const bool tools = in.deleteEnabled && (p.PlayGameStandard.visible || console);
    p.DeleteSelectedGames.visible = tools;
    p.ExtraCopyMoveSelectedGames.visible = tools;
    // Shown for any number of games: with several the command opens the several-games tool,
    // which takes their lines out of the games-list files.
    p.DeleteSelectedGamesFromGamesList.visible = in.deleteEnabled && console;
    p.ScanGames.visible = p.PlayGameStandard.visible && arcade;

    const bool favoritesList = in.listFilter == QLatin1String("favorites");
    // The favorite and special flags are single values and cannot speak for several games, so a
    // multiple selection offers both adding and removing. Only the favorites list itself still
    // hides "Add To Favorites".
    if (n > 1) {
        p.AddToFavorites.visible = !favoritesList;
        p.DeleteFromFavorites.visible = p.AddToSpecialList.visible = p.RemoveFromSpecialList.visible = true;
    } else {
        p.AddToFavorites.visible = !favoritesList && !in.favorite;
        p.DeleteFromFavorites.visible = in.favorite;
        p.AddToSpecialList.visible = !in.special;
        p.RemoveFromSpecialList.visible = in.special;
    }
    p.AddToFavorites.caption = WithCount("Add To Favorites [%u]", n);
    p.DeleteFromFavorites.caption = WithCount("Remove From Favorites [%u]", n);
    p.AddToSpecialList.caption = WithCount("Add To Special List [%u]", n);
    p.RemoveFromSpecialList.caption = WithCount("Remove From Special List [%u]", n);

    // Setting options is offered whether or not the file exists; deleting them shows only when it
    // does. The format "%1" makes the caption the bare file name.
    const auto pair = [&](CustomOptionPair &pr, const QString &file, const char *setFormat, const char *deleteFormat) {
        pr.set = Visible(true, QString::fromLatin1(setFormat).arg(file));
        pr.remove = Visible(optionExists(file), QString::fromLatin1(deleteFormat).arg(file));
    };
    if (p.CustomSettings.visible) {
        if (in.arcadeSystem == ArcadeSystemZinc)
            pair(p.GameOptions, in.setName + QStringLiteral(".cfg"), "Set [%1] Custom Game Options", "Delete [%1] Custom Game Options");
        else if (!softList)
            pair(p.GameOptions, in.setName + QStringLiteral(".ini"), "Set [%1] Custom Game Options", "Delete [%1] Custom Game Options");
        if (mameLike && !in.driverStem.isEmpty())
            pair(p.DriverOptions, DriverOptionFileName(in.driverStem, in.gameMameVersion), "Set [%1] Custom Driver Options",
                 "Delete [%1] Custom Driver Options");
    }
    if (p.CustomMAME.visible) {
        for (int i = 0; i < 7; ++i) {
            // Version 180 offers raster.ini and lcd.ini (above 166) but not svg.ini (above 190);
            // -1 offers all three. Indexes 3 to 6 have no floor.
            const bool offered = i < 2 ? VersionAbove(in.gameMameVersion, 166) : i == 2 ? VersionAbove(in.gameMameVersion, 190) : true;
            if (offered)
                pair(p.ExtraOptions[i], QLatin1String(ExtraOptionFiles[i]), "%1", "%1");
        }
        // These group files are looked up with mameIniExists, not with the callback the pairs
        // above use, because they lie in MAME's own option folder.
        for (int i = 7; i < 11; ++i)
            if (mameGame) {
                const QString file = QLatin1String(ExtraOptionFiles[i]);
                p.ExtraOptions[i].set = Visible(true, file);
                p.ExtraOptions[i].remove = Visible(in.mameIniExists && in.mameIniExists(file), file);
            }
    }

    p.ScanResultsSelectedGame.visible = arcade && in.arcadeSystem != ArcadeSystemDaphne && n == 1 && in.availability == 1;
    p.Thumbnails.visible = in.thumbnailsView;
    p.ThumbDeleteSelectedGameSnapshot = Visible(in.thumbnailsView && n == 1 && in.currentHasOwnThumbnail,
                                                QStringLiteral("Delete Selected ") + in.gameSnapshotCaption);
    p.EnableVexaIcons.visible = true;
    p.EnableVexaIcons.enabled = in.vexaIconsChecked || in.gameIconsFolderSet;
    // The two scan entries stay visible for console games but are disabled, and their captions
    // then carry no count.
    const bool scanOn = n >= 1 && arcade;
    p.ScanAllSelectedGames = Visible(true, scanOn ? WithCount("Selected Games [%u]", n) : QStringLiteral("Selected Games"));
    p.ScanAllSelectedGames.enabled = scanOn;
    p.ScanForceSelectedGamesAvailable = Visible(true, scanOn ? WithCount("Force Selected Games Available [%u]", n)
                                                             : QStringLiteral("Force Selected Games Available"));
    p.ScanForceSelectedGamesAvailable.enabled = scanOn;
    p.GameDetails.visible = true;
    p.GameDetails.enabled = n == 1;
    return p;
}

// The autorun switch outranks the kind: with it on, a console game also goes to the arcade
// launcher.
RunCommandTarget RunCommandTargetFor(int kind, bool autoRunConsoleWithMame)
{
    if (autoRunConsoleWithMame)
        return RunCommandTarget::Arcade;
    return kind == 1 ? RunCommandTarget::Console : RunCommandTarget::Arcade;
}

// A state that was never filled has the AlterMAME entry hidden, so Shift with a double click then
// gives -1 as well.
int DoubleClickBuild(bool shiftHeld, const GamesListPopupState &lastPopup)
{
    return shiftHeld && lastPopup.RunGameWithAlterMAME.visible ? 1 : -1;
}
