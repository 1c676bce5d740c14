/*
 * Tests the games list from the bottom up: building items and captions, the item model in its flat
 * and grouped forms, the tree view with its keyboard search and helpers, and the main window
 * loading lists from a program folder. Model and view tests share a six-game list built in memory;
 * window tests copy fixture lists into a temporary folder and point the global ProgramFolder at
 * it. Window tests follow the start-up order: optional read-ahead, window creation, preload, then
 * load. Globals such as ProgramFolder and NightModeEnabled outlive a test, so their old values are
 * put back.
 */
#include "core/Globals.h"
#include "core/DisplaySettings.h"
#include "core/MainIniSettings.h"
#include "appearance/ThemeState.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "ui/gameslist/GamesListPreferences.h"
#include "ui/gameslist/ListViewHelpers.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace {

// Two parents, the first with two clones, the second with one; the last game is a console game.
std::shared_ptr<GamesListData> SmallList()
{
    auto list = std::make_shared<GamesListData>();
    struct Row { const char *set; const char *cloneOf; const char *title; int icon; quint8 driver; quint8 availability; };
    // Tests below address these games by position, so the order is part of the fixture: pacman is
    // item 1, galagao item 4 and the console game item 5. Availability 2 is a game not available,
    // 1 a game with parts missing. The clones of a parent must follow it directly, because a group
    // is stored as a first position and a count.
    const Row rows[] = {
        {"puckman", "", "Puck Man (Japan set 1)", 4, 0, 2},
        {"pacman", "puckman", "Pac-Man (Midway)", 5, 2, 1},
        {"pacmanf", "puckman", "Pac-Man (speedup hack)", 5, 1, 0},
        {"galaga", "", "Galaga (Namco rev. B)", 0, 0, 0},
        {"galagao", "galaga", "Galaga (Namco)", 1, 0, 0},
    };
    for (const Row &row : rows) {
        GameRecord r;
        r.SetName = row.set;
        r.CloneOf = row.cloneOf;
        r.Title = row.title;
        r.IconType = row.icon;
        r.ArcadeSystem = 1;
        r.DriverStatus = row.driver;
        // The value 255 stands for an unknown status here, which is why column 13 yields state
        // image -1 in the roles test.
        r.EmulationStatus = 255;
        r.Availability = row.availability;
        list->Items.push_back(MakeGameItem(r, TitleExtraInfo::ShowFullTitle));
    }
    GameRecord console;
    console.GameKind = 1;
    console.ConsoleSystem = 3;
    console.SetName = "Mario.nes";
    console.Title = "Mario";
    console.Availability = 0;
    list->Items.push_back(MakeGameItem(console, TitleExtraInfo::ShowFullTitle));
    // Pairs of first item and item count, the parent counted in: {3, 2} covers galaga at 3 and
    // galagao at 4. Together the pairs cover items 0 to 5 with no gap or overlap, so each item
    // gets one group.
    const int groups[][2] = {{0, 3}, {3, 2}, {5, 1}};
    for (const auto &g : groups) {
        // The heading is made from the group's first item, which has to be the parent. Each item
        // then stores the position of the group just pushed, hence size minus one.
        TGroupInfo group = MakeGroupInfo(list->Items[size_t(g[0])]);
        group.First = g[0];
        group.Count = g[1];
        list->Groups.push_back(group);
        for (int i = 0; i < g[1]; ++i)
            list->Items[size_t(g[0] + i)].Group = int(list->Groups.size()) - 1;
    }
    return list;
}

}  // namespace

TEST(GamesListModel, FlatAndGroupedFormsPassTheModelTester)
{
    GamesListModel model;
    // Attached while the model is still empty, so the tester also watches the signals sent when
    // games arrive and when the form changes. In Fatal mode a broken model contract ends the run
    // instead of only logging.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    model.SetGames(SmallList());
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.columnCount(), 24);
    EXPECT_FALSE(model.hasChildren(model.index(0, 0)));

    model.SetGrouped(true);
    // An assertion rather than an expectation, since the following lines use indexes that exist
    // only if the three headings do.
    ASSERT_EQ(model.rowCount(), 3);
    const QModelIndex puckman = model.index(0, 0);
    EXPECT_TRUE(model.data(puckman, GamesListModel::IsGroupRole).toBool());
    EXPECT_EQ(model.data(puckman).toString(), "Puck Man (Japan set 1)");
    EXPECT_EQ(model.data(model.index(0, 7)).toString(), "puckman") << "a heading shows its set name in column 7";
    // A heading's children include the parent game itself as child 0, so puckman has three
    // children and not two.
    ASSERT_EQ(model.rowCount(puckman), 3);
    // Child 1 is therefore pacman, which is item 1 of the list: the group's first position 0 plus
    // child row 1. Column 8 holds a game's set name.
    const QModelIndex clone = model.index(1, 8, puckman);
    EXPECT_EQ(model.data(clone).toString(), "pacman");
    EXPECT_EQ(model.parent(clone), puckman);
    EXPECT_EQ(model.ItemIndexAt(clone), 1);
    // Item 4 is galagao. Its group is heading row 1 and begins at item 3, so it sits at child row
    // 4 - 3 = 1.
    EXPECT_EQ(model.IndexOfItem(4), model.index(1, 0, model.index(1, 0)));
    // A heading stands for a group and not for a game, so it maps to no item, although its parent
    // game appears again as its first child.
    EXPECT_EQ(model.ItemIndexAt(puckman), -1);

    model.SetGrouped(false);
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.IndexOfItem(4), model.index(4, 0));
}

TEST(GamesListModel, RolesFollowTheItemRules)
{
    GamesListModel model;
    model.SetGames(SmallList());
    GamesListDisplayOptions options;
    // Turned off explicitly because the expected icons depend on it: with it off, pacman's stored
    // icon 5 is shown as 1.
    options.ShowGrayscaleIconGamesMissROMsCHDs = false;
    model.SetDisplayOptions(options);

    // Holding the expected value as a QVariant lets one table mix texts and numbers, and the last
    // field names the failing case in the output.
    struct Case { int row; int column; int role; QVariant expected; const char *what; };
    const Case cases[] = {
        {0, 0, GamesListModel::ImageIndexRole, 4, "a game not available keeps its grey icon"},
        {1, 0, GamesListModel::ImageIndexRole, 1, "missing parts show the coloured icon while grayscale is off"},
        {5, 0, GamesListModel::ImageIndexRole, 50, "console system 3 shows image 50"},
        {1, 12, Qt::DisplayRole, "Preliminary", "driver status word"},
        {1, 12, GamesListModel::StateImageRole, 2, "driver status as state image"},
        {1, 13, GamesListModel::StateImageRole, -1, "an unknown status has no state image"},
        {1, 0, GamesListModel::FontKindRole, 4, "missing and preliminary"},
        {2, 0, GamesListModel::FontKindRole, 1, "clone"},
        {5, 0, GamesListModel::FontKindRole, 103, "console game: its system's font"},
        {1, 9, Qt::DisplayRole, "puckman", "clone of"},
        {0, 17, Qt::DisplayRole, "", "never played"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(model.data(model.index(c.row, c.column), c.role), c.expected) << c.what;

    options.HideDriverStatusTexts = true;
    options.ShortDriverColumnTitles = true;
    // The options go to the model as a whole set, so the grayscale choice made earlier is still in
    // the object passed here.
    model.SetDisplayOptions(options);
    EXPECT_EQ(model.data(model.index(1, 12)).toString(), "");
    EXPECT_EQ(model.data(model.index(1, 12), GamesListModel::StateImageRole).toInt(), 2)
        << "hidden texts keep their state images";
    EXPECT_EQ(model.headerData(12, Qt::Horizontal).toString(), "Drv");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Title");
    // The machines side panel's mode titles the category column by what it shows there.
    model.SetSoftwareListTitles(true);
    EXPECT_EQ(model.headerData(6, Qt::Horizontal).toString(), "Software List");
    model.SetSoftwareListTitles(false);
    EXPECT_EQ(model.headerData(6, Qt::Horizontal).toString(), "Category");
}

TEST(GamesListModel, MainIniPreferencesReachTheModelAndTheLoader)
{
    GamesListModel model;
    model.SetGames(SmallList());
    MainIniSettings s;
    // The stored defaults: "0.37b5" keeps its leading zero, missing games keep their coloured icon.
    EXPECT_TRUE(GamesListLoadOptionsFrom(s).AddLeadingZeroToVersion);
    // The model's present options are passed in along with the settings, and the result is handed
    // back to the model. With default settings pacman's icon 5 again becomes 1.
    model.SetDisplayOptions(GamesListDisplayOptionsFrom(s, model.DisplayOptions()));
    EXPECT_EQ(model.data(model.index(1, 0), GamesListModel::ImageIndexRole).toInt(), 1);

    s.NewTitleFormat = 1;
    s.TitleRemoveExtraText = 9;   // out of range: clamped
    s.HideSecondsLastPlayed = 1;
    s.GameAddLeadingZeroVersionInfo = 0;
    // Load options are worked out from the settings at the moment of the call, so they have to be
    // asked for again after the settings change.
    const GamesListLoadOptions load = GamesListLoadOptionsFrom(s);
    EXPECT_TRUE(load.AlternateTitleFormat);
    EXPECT_EQ(load.ExtraInfo, TitleExtraInfo::RemoveFromAll);
    EXPECT_TRUE(load.HideSecondsInLastPlayed);
    EXPECT_FALSE(load.AddLeadingZeroToVersion);

    s.ShowHideStatusTexts = 1;
    s.ShortDriverStatusColumnTitles = 1;
    s.ShowGrayscaleIconGamesMissROMsCHDs = 1;
    model.SetDisplayOptions(GamesListDisplayOptionsFrom(s, model.DisplayOptions()));
    EXPECT_EQ(model.data(model.index(1, 12)).toString(), "") << "status texts hidden";
    EXPECT_EQ(model.headerData(12, Qt::Horizontal).toString(), "Drv");
    // Only rules out the coloured icon 1 seen earlier with the default settings; the exact
    // grayscale number is left open.
    EXPECT_NE(model.data(model.index(1, 0), GamesListModel::ImageIndexRole).toInt(), 1) << "grayscale icon";
}

TEST(GamesListModel, NightModeColoursAndIncrementalSearch)
{
    // Night mode is a global that other tests read as well, so it is saved here and put back once
    // the colours are checked.
    const quint8 savedNight = NightModeEnabled;
    GamesListModel model;
    model.SetGames(SmallList());
    NightModeEnabled = 1;
    EXPECT_EQ(model.data(model.index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(0xFA, 0x50, 0x50))
        << "missing and preliminary in the night colour";
    EXPECT_FALSE(model.data(model.index(2, 0), Qt::ForegroundRole).isValid()) << "a clone takes the list's colour";
    // No call to the model comes between the switch and the next query, so the colour has to be
    // worked out when asked for and not kept from the night query.
    NightModeEnabled = 0;
    EXPECT_EQ(model.data(model.index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0x00, 0x00));
    NightModeEnabled = savedNight;

    // Typing in the list: by title, or by set name when the preference says so.
    GamesDetailsView byTitle;
    byTitle.SetGamesModel(&model);
    // Puck Man comes first in the list but does not start with "pac", so the search goes on to
    // item 1.
    byTitle.keyboardSearch(QStringLiteral("pac"));
    EXPECT_EQ(byTitle.CurrentItemIndex(), 1);
    // Joined to the text before, this makes "pac-man (s", which passes over "Pac-Man (Midway)" and
    // stops at "Pac-Man (speedup hack)". The two calls must stay close together in time, or the
    // second would start a new text.
    byTitle.keyboardSearch(QStringLiteral("-man (s"));
    EXPECT_EQ(byTitle.CurrentItemIndex(), 2) << "keys typed close together make one text";

    MainIniSettings s;
    s.IncrementalSearch = 1;
    model.SetDisplayOptions(GamesListDisplayOptionsFrom(s, model.DisplayOptions()));
    // A second view starts with no typed text of its own, while the search preference reaches it
    // through the shared model.
    GamesDetailsView bySet;
    bySet.SetGamesModel(&model);
    // No title starts with this text, so a hit proves the set name is searched. It also shows that
    // case is ignored and that galaga, which lacks the final letter, is not accepted.
    bySet.keyboardSearch(QStringLiteral("GALAGAO"));
    EXPECT_EQ(bySet.CurrentItemIndex(), 4);
    // No set name starts with "x" or with "GALAGAOx", so the result is the same whether or not the
    // key joins the text before it.
    bySet.keyboardSearch(QStringLiteral("x"));
    EXPECT_EQ(bySet.CurrentItemIndex(), 4) << "no match leaves the current game";
}

TEST(GamesListItems, CaptionsIconsAndStateImages)
{
    GameRecord r;
    r.SetName = "pacman";
    r.Title = "Pac-Man (Midway)";
    r.ArcadeSystem = 4;
    r.Orientation = -1;
    r.RefreshRate = "60.61";
    r.PlayCount = 3;
    r.LastPlayedText = "Mar/05/2024 14:30";
    r.DriverStatus = 1;
    r.EmulationStatus = 2;
    // With no CloneOf the record counts as a parent, so RemoveFromParents cuts "(Midway)" from the
    // title. The space before the bracket stays, as the first caption shows.
    TEasyGameInfo item = MakeGameItem(r, TitleExtraInfo::RemoveFromParents);
    // The item and these options are changed step by step through the test, so each expectation
    // rests on all the changes above it; moving one can alter its result.
    GamesListDisplayOptions o;
    EXPECT_EQ(GameItemCaption(item, 0, o), "Pac-Man ");
    // An orientation of -1 gives an empty caption rather than a word or a number.
    EXPECT_EQ(GameItemCaption(item, 3, o), "");
    EXPECT_EQ(GameItemCaption(item, 5, o), "60.61 Hz");
    EXPECT_EQ(GameItemCaption(item, 17, o), "3x");
    // Column 50 lies beyond the model's 24 columns and yields a combined text. It drops the date
    // when that is empty, and changes to "Played: (none)" once the play count is 0.
    EXPECT_EQ(GameItemCaption(item, 50, o), "Played 3x Mar/05/2024 14:30");
    item.LastPlayedText.clear();
    EXPECT_EQ(GameItemCaption(item, 50, o), "Played 3x");
    item.PlayCount = 0;
    EXPECT_EQ(GameItemCaption(item, 50, o), "Played: (none)");
    o.DriverStatusShowFirstLetterOnly = true;
    EXPECT_EQ(GameItemCaption(item, 12, o), "I");
    EXPECT_EQ(GameItemCaption(item, 13, o), "P") << "a Demul game shows the text";
    EXPECT_EQ(GameItemStateImageIndex(item, 13, o), -1) << "but no state image";
    // Only the system changes, while the emulation status stays 2, so the state image that now
    // appears depends on the system alone.
    item.ArcadeSystem = 1;
    EXPECT_EQ(GameItemStateImageIndex(item, 13, o), 2);
    o.ViewMode = GamesViewMode::LargeIcons;
    EXPECT_EQ(GameItemStateImageIndex(item, 12, o), -1) << "state images only in details and grouped views";
    o.ViewMode = GamesViewMode::Details;
    o.ShowFavoriteIconInGamesList = true;
    item.Favorite = 1;
    EXPECT_EQ(GameItemStateImageIndex(item, 0, o), 3);
    // The switch covers the driver status column only; the favourite image in column 0 has its own
    // option and has to survive.
    o.DisableDriverStatusIcons = true;
    EXPECT_EQ(GameItemStateImageIndex(item, 12, o), -1);
    EXPECT_EQ(GameItemStateImageIndex(item, 0, o), 3);

    struct IconCase { int type; const char *list; int availability; bool gray; int expected; };
    // Without a list name, the step from grey to coloured icon depends on the type: 4 becomes 0
    // (minus 4), 10 becomes 8 (minus 2), 19 becomes 16 (minus 3), and 60 stays as it is. With a
    // list name, availability picks the image: types 0 and 9 both give 44 when it is 0.
    const IconCase icons[] = {
        {4, "", 1, false, 0},  {4, "", 1, true, 4},   {10, "", 1, false, 8}, {19, "", 1, false, 16},
        {26, "", 1, false, 22}, {41, "", 1, false, 38}, {60, "", 1, false, 60}, {5, "nes", 2, false, 47},
        {5, "nes", 1, false, 45}, {0, "nes", 0, true, 44}, {9, "nes", 0, true, 44}, {4, "nes", 2, true, 46},
    };
    for (const IconCase &c : icons)
        EXPECT_EQ(GetStatusIconIndex(c.type, c.list, c.availability, c.gray), c.expected)
            << c.type << " " << c.list << " " << c.availability;
    // The indent needs three things at once: the grouped view, a non-empty parent name, and the
    // option not disabled. The next lines take away the last two in turn.
    o.ViewMode = GamesViewMode::Grouped;
    EXPECT_TRUE(ApplyCloneIndent("puckman", o));
    EXPECT_FALSE(ApplyCloneIndent("", o));
    o.DisableCloneIndent = true;
    EXPECT_FALSE(ApplyCloneIndent("puckman", o));
}

TEST(ListViewHelpers, SelectionFindAndFonts)
{
    GamesListModel model;
    model.SetGames(SmallList());
    GamesDetailsView view;
    view.SetGamesModel(&model);
    EXPECT_TRUE(ListHasItems(&view));
    EXPECT_FALSE(ListHasSelection(&view));
    // The search ignores case and makes the found row current and selected. The parent's title
    // "Galaga (Namco rev. B)" differs at the closing bracket, so item 4 is found and not item 3.
    EXPECT_TRUE(FindListItemByCaption(&view, 0, 0, "GALAGA (NAMCO)"));
    EXPECT_EQ(view.CurrentItemIndex(), 4);
    EXPECT_TRUE(ListHasSingleSelection(&view));
    // A true result does not mean that the caption was found: it also comes back when the search
    // falls back to the first row. Callers who need to know must compare the current item.
    EXPECT_TRUE(FindListItemByCaption(&view, 0, 0, "no such game"));
    EXPECT_EQ(view.CurrentItemIndex(), 0) << "nothing matches: the first row";
    view.selectAll();
    EXPECT_TRUE(ListHasMultiSelection(&view));
    ClearListViewSelection(&view);
    EXPECT_FALSE(ListHasSelection(&view));
    for (int row = 0; row < model.rowCount(); ++row)
        view.setRowHidden(row, QModelIndex(), true);
    // Mario is in the model but hidden, and the fallback has no visible row either, so this is the
    // case that returns false.
    EXPECT_FALSE(FindListItemByCaption(&view, 0, 0, "Mario")) << "no visible rows";
    EXPECT_FALSE(ListHasVisibleItems(&view));

    model.SetGrouped(true);
    // Showing the first heading explicitly keeps the next check independent of whether the hiding
    // done above outlasts the change of form.
    view.setRowHidden(0, QModelIndex(), false);
    EXPECT_TRUE(view.isExpanded(model.index(0, 0))) << "groups open with their clones";

    // The two calls differ only in the fourth argument, availability: 1 gives the combined kind 4,
    // while 0 leaves kind 2 for the preliminary status.
    EXPECT_EQ(GameItemFontKind(0, "", 2, 1, 0), 4) << "missing ROMs beat preliminary";
    EXPECT_EQ(GameItemFontKind(0, "", 2, 0, 0), 2);
    EXPECT_TRUE(DefaultGameFont(2, false).strikeOut());
    EXPECT_EQ(DefaultGameFont(0, false).pointSize(), 9);
    EXPECT_EQ(DefaultGameFontColor(3, false), QColor(255, 0, 0));
    EXPECT_EQ(DefaultMachineFontKind(1, 2), 4);
    EXPECT_EQ(DefaultMachineFontKind(0, 0), 0);
}

#include "core/Globals.h"
#include "mainwindow/uMain.h"
#include "common/RecordedMessages.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The fixture lists copied into `dir` without their broken line, so that no message box waits
// for a click.
void CopyListsWithoutBrokenLine(const QTemporaryDir &dir)
{
    const QString source = QStringLiteral(ZV_TEST_DATA_DIR) + QStringLiteral("/lists");
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        // Cutting off the source path leaves the part below it with its leading slash, so
        // ".../lists/arcade/games/mame.zv" lands in "/arcade/games/mame.zv" under the temporary
        // folder.
        const QString to = dir.path() + from.mid(source.size());
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile in(from);
        // A failed assertion leaves only this helper and not the test that called it, which is why
        // callers ask HasFatalFailure() right afterwards.
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray data = in.readAll();
        // The match is on exact bytes, line ending included, so no empty line is left behind;
        // files without this line are copied unchanged.
        data.replace("broken=x<title>Broken line/>\r\n", "");
        QFile out(to);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data);
    }
}

}   // namespace

TEST(MainWindowGamesList, LoadsTheProgramFolderListsIntoTheView)
{
    // Declared before the window, so the folder is removed only after the window has been
    // destroyed.
    QTemporaryDir dir;
    CopyListsWithoutBrokenLine(dir);
    if (HasFatalFailure())
        return;
    const QString saved = ProgramFolder;
    // The trailing slash is needed because file names are appended directly to ProgramFolder.
    ProgramFolder = dir.path() + QStringLiteral("/");
    TFormMain window;
    window.LoadGamesList();
    ProgramFolder = saved;
    // The lines below go through this pointer, so the test has to stop here if no model was made.
    ASSERT_TRUE(window.GamesModel);
    EXPECT_EQ(window.GamesModel->rowCount(), 14);
    EXPECT_EQ(window.GamesListView->model(), window.GamesModel);
    EXPECT_EQ(window.GamesModel->data(window.GamesModel->index(2, 8)).toString(), "puckman");
}

// A later start reads the lists ahead with the main settings as read; the load takes that read
// only while the settings it reads with are unchanged, and reads again with the new ones otherwise.
TEST(MainWindowGamesList, ListsReadAheadFollowTheSettingsOfTheLoad)
{
    QTemporaryDir dir;
    CopyListsWithoutBrokenLine(dir);
    if (HasFatalFailure())
        return;
    const QString saved = ProgramFolder;
    ProgramFolder = dir.path() + QStringLiteral("/");
    // Finds the game by its set name in column 8 rather than by a fixed row, and returns an empty
    // string if no row has it.
    const auto puckmanTitle = [](TFormMain &window) {
        for (int row = 0; row < window.GamesModel->rowCount(); ++row)
            if (window.GamesModel->data(window.GamesModel->index(row, 8)).toString() == "puckman")
                return window.GamesModel->data(window.GamesModel->index(row, 0)).toString();
        return QString();
    };
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "settings changed after the read started" : "settings unchanged");
        TFormMain window;
        // Has to be set before the preload starts, because that read uses the settings as they
        // stand then. If the load wrongly kept this read after the change to 3, the title would
        // still contain "(Japan set 1)".
        window.State.Settings.Main.TitleRemoveExtraText = 0;
        window.StartGamesListPreload();
        if (changed)
            window.State.Settings.Main.TitleRemoveExtraText = 3;   // the extra text goes
        window.LoadGamesList();
        EXPECT_EQ(window.GamesModel->rowCount(), 14);
        EXPECT_EQ(puckmanTitle(window).contains(QStringLiteral("(Japan set 1)")), !changed) << qPrintable(puckmanTitle(window));
    }
    // The read the start-up begins before the window exists goes by the main INI; the window
    // takes it over only while its own settings give the same options.
    {
        // The inner block closes the file, and so writes it out, before the read-ahead below needs
        // it.
        QFile ini(ProgramFolder + QStringLiteral("Zorvane.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Preferences]\r\nTitleRemoveExtraText=3\r\n");
    }
    for (const bool same : {true, false}) {
        SCOPED_TRACE(same ? "window settings as in the INI" : "window settings differ from the INI");
        StartGamesListReadAhead();
        TFormMain window;
        // The INI asks for 3. With 3 here as well the options agree and the extra text is gone;
        // with 0 the early read must be dropped and the title keeps "(Japan set 1)".
        window.State.Settings.Main.TitleRemoveExtraText = same ? 3 : 0;
        window.StartGamesListPreload();
        window.LoadGamesList();
        EXPECT_EQ(window.GamesModel->rowCount(), 14);
        EXPECT_EQ(puckmanTitle(window).contains(QStringLiteral("(Japan set 1)")), !same) << qPrintable(puckmanTitle(window));
    }
    ProgramFolder = saved;
}

// A list creation killed in the middle of its swap leaves the new list staged beside a folder of
// old and new files: the read the start-up begins first finishes the swap, so the very first
// list shown is the new one whole.
TEST(MainWindowGamesList, TheReadAheadFinishesASwapAKillCutShort)
{
    QTemporaryDir dir;
    CopyListsWithoutBrokenLine(dir);
    if (HasFatalFailure())
        return;
    const QString games = dir.path() + QStringLiteral("/arcade/games/");
    const QString staging = games + QStringLiteral(".creating_mame/");
    // The games list and its ROM list were still staged; the rest of the new list was in place:
    // the old status file moved aside, and a mark made for each file the old list did not have.
    // The old games list names one game only.
    QDir().mkpath(staging);
    for (const char *name : {"mame.zv", "mame.zvrom"})
        ASSERT_TRUE(QFile::rename(games + name, staging + name));
    // Written after the rename, since it takes the name just freed. The staged file has to replace
    // it for the load to reach the 14 rows expected at the end.
    WriteFile(games + QStringLiteral("mame.zv"), "[info_file]\r\ndescription=MAME Games List\r\n[game_list]\r\n");
    WriteFile(staging + QStringLiteral(".replaced/mame.zvstatus"), "puckman=00000\r\n");
    // The note has one line for each file of the new list, seven in all once the loop has run. The
    // first two are still in staging, the third has its old copy under .replaced, and the other
    // four have marks under .added.
    QByteArray note = "+mame.zv\r\n+mame.zvrom\r\n+mame.zvstatus\r\n";
    for (const char *name : {"mame_crc32collision.txt", "mame_maincpu.ini", "mame_devicesets.ini", "mame.zvsoftlist"}) {
        WriteFile(staging + QStringLiteral(".added/") + name);
        note += QByteArray("+") + name + "\r\n";
    }
    WriteFile(staging + QStringLiteral(".swap"), note);
    WriteFile(dir.path() + QStringLiteral("/Zorvane.ini"), "[Preferences]\r\nTitleRemoveExtraText=3\r\n");
    const QString saved = ProgramFolder;
    ProgramFolder = dir.path() + QStringLiteral("/");
    // Must come after the staged state, the INI and ProgramFolder are all in place, because it
    // works from them at once.
    StartGamesListReadAhead();
    // Finished before the read began, not only by the window's own start-up after it.
    EXPECT_FALSE(QFileInfo::exists(staging));
    TFormMain window;
    // Matches the value in the INI; with any other options the window would read the lists again
    // and the early read would go untested.
    window.State.Settings.Main.TitleRemoveExtraText = 3;   // the window takes the read over
    window.StartGamesListPreload();
    window.LoadGamesList();
    ProgramFolder = saved;
    EXPECT_EQ(window.GamesModel->rowCount(), 14);
}

// A swap that cannot finish (a file of the new list cannot replace the old one) is tried once in
// a start, whether the read-ahead or the window's creation comes to it first, and the message box
// says which file stood in the way; the old list is shown whole meanwhile.
TEST(MainWindowGamesList, AnUnfinishedSwapIsTriedOncePerStartAndSaysWhy)
{
    for (const bool readAhead : {true, false}) {
        SCOPED_TRACE(readAhead ? "with the read-ahead" : "without it");
        QTemporaryDir dir;
        CopyListsWithoutBrokenLine(dir);
        if (HasFatalFailure())
            return;
        const QString games = dir.path() + QStringLiteral("/arcade/games/");
        const QString staging = games + QStringLiteral(".creating_mame/");
        QByteArray note;
        for (const QString &name : QDir(games).entryList({QStringLiteral("mame*")}, QDir::Files)) {
            // The staged files are copies of the installed ones, so the list has the same 14 games
            // whichever of the two is read.
            WriteFile(staging + name, ReadFile(games + name));
            note += "+" + name.toUtf8() + "\r\n";
        }
        WriteFile(staging + QStringLiteral(".swap"), note);
        QFile::remove(games + QStringLiteral("mame_maincpu.ini"));
        // Using the file's name as a folder, with something inside it, blocks the replacement: a
        // file cannot be moved over a folder that is not empty.
        WriteFile(games + QStringLiteral("mame_maincpu.ini/in the way"), "x");
        const QString saved = ProgramFolder;
        ProgramFolder = dir.path() + QStringLiteral("/");
        // Has to exist before the read-ahead and the window, so that a message from either is
        // recorded instead of waiting for a click.
        RecordedMessages recorded;
        if (readAhead)
            StartGamesListReadAhead();
        TFormMain window;
        window.StartGamesListPreload();
        window.LoadGamesList();
        // Put back before the checks, because a failed assertion below leaves the test at once.
        ProgramFolder = saved;
        EXPECT_EQ(window.GamesModel->rowCount(), 14);
        // Exactly one message shows that the swap was not tried and reported again by a later
        // step. The assertion also guards the access to messages[0] below.
        ASSERT_EQ(recorded.messages.size(), 1) << recorded.Texts().join(u'\n').toStdString();
        EXPECT_TRUE(RecordedMessages::Text(recorded.messages[0]).contains(games + "mame_maincpu.ini could not be replaced"))
            << RecordedMessages::Text(recorded.messages[0]).toStdString();
        EXPECT_TRUE(QFileInfo::exists(staging + QStringLiteral(".swap"))) << "the new list waits for a later start";
    }
}

// The user's fonts per game state and per console system reach the list's font and text colour.
TEST(GamesListModel, GameFontsPerStateAndSystemReachThePainting)
{
    GamesListModel model;
    model.SetGames(SmallList());
    GamesListFontSet fonts(false, false);
    // Each spec gives colour, family, point size and style. The sizes and colours differ from one
    // state to another, so the values read back tell which spec the model chose.
    fonts.ParentGameFont = {0x0000FF, QStringLiteral("Verdana"), 14, 1};
    fonts.CloneGameFont = {0x00FF00, QStringLiteral("Verdana"), 10, 2};
    fonts.PreliminaryGameFont = {0x808080, QStringLiteral("Verdana"), 11, 8};
    fonts.MissingRomsPreliminaryGameFont = {0x0000FE, QStringLiteral("Verdana"), 12, 4};
    fonts.ListFont = {0x111111, QStringLiteral("Verdana"), 9, 0};
    fonts.SystemFonts[3] = FontSpec{0x222222, QStringLiteral("Verdana"), 17, 0};
    // The model keeps the pointer and not a copy, so the set has to stay alive for as long as the
    // model is asked for fonts or colours.
    model.SetGameFonts(&fonts);
    struct Case {
        int row;
        int size;
        quint32 color;
    };
    // puckman parent; pacman clone, preliminary and missing; pacmanf clone; the console game.
    for (const Case &c : {Case{0, 14, 0x0000FF}, Case{1, 12, 0x0000FE}, Case{2, 10, 0x00FF00}, Case{5, 17, 0x222222}}) {
        const QModelIndex index = model.index(c.row, 0);
        EXPECT_EQ(index.data(Qt::FontRole).value<QFont>().pointSize(), c.size) << c.row;
        EXPECT_EQ(index.data(Qt::ForegroundRole).value<QColor>(), ThemeColorToQColor(c.color)) << c.row;
    }
    // Style 1 on the parent font comes out as bold, and style 4 on the missing and preliminary
    // font as underline.
    EXPECT_TRUE(model.index(0, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(model.index(1, 0).data(Qt::FontRole).value<QFont>().underline());
    // The change is seen without a second SetGameFonts call, since the model looks into the set
    // each time it is asked.
    fonts.SystemFonts[3].reset();   // the system falls back to the all-systems font
    EXPECT_EQ(model.index(5, 0).data(Qt::FontRole).value<QFont>().pointSize(), 9);
}
