#include "ui/machinespanel/MachinesPanel.h"

#include "ui/gameslist/CaptionRowDelegate.h"
#include "catalogue/GamesListColumns.h"
#include "catalogue/GameRecord.h"

#include "core/Globals.h"
#include "core/MainIniSettings.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "catalogue/SoftwareLists.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

TEasyGameInfo Machine(const char *set, const char *cloneOf, const char *title, int iconType, quint8 driver,
                      quint8 saveState, quint8 availability, bool lists = true)
{
    TEasyGameInfo g;
    g.ArcadeSystem = 1;
    g.GameKind = 0;
    g.MachineFlag = 1;
    g.SetName = QString::fromLatin1(set);
    g.CloneOf = QString::fromLatin1(cloneOf);
    g.Title = QString::fromLatin1(title);
    g.IconType = iconType;
    g.DriverStatus = driver;
    g.SaveState = saveState;
    g.Availability = availability;
    if (lists)
        g.SoftwareLists = SharedLines::FromLines({"nes", "famicom_flop"});
    return g;
}

// A small list: two families with clones, a machine without software lists, a software-list
// game, and a clone whose parent has no lists.
GamesListData SmallList()
{
    GamesListData d;
    d.Items.push_back(Machine("nes", "", "Nintendo Entertainment System", 0, 0, 1, 0));
    d.Items.push_back(Machine("nespal", "nes", "NES (PAL)", 1, 1, 0, 0));
    d.Items.push_back(Machine("famicom", "nes", "Famicom", 5, 2, 255, 2));
    d.Items.push_back(Machine("a2600", "", "Atari 2600", 4, 0, 1, 1));
    d.Items.push_back(Machine("a2600p", "a2600", "Atari 2600 (PAL)", 1, 0, 1, 0));
    d.Items.push_back(Machine("pacman", "", "Pac-Man", 0, 0, 1, 0, false));
    d.Items.push_back(Machine("orphan", "nolists", "Orphan Clone", 1, 0, 1, 0));
    TEasyGameInfo soft = Machine("smb", "", "Super Mario Bros.", 46, 0, 255, 2, false);
    soft.SoftwareList = QStringLiteral("nes");
    d.Items.push_back(soft);
    return d;
}

QStringList Shown(const std::vector<MachinesPanelGroup> &groups, const MachinesPanelFilters &f)
{
    QStringList names;
    const auto shown = ApplyMachinesFilters(groups, f);
    for (size_t g = 0; g < groups.size(); ++g)
        for (size_t r = 0; r < groups[g].Rows.size(); ++r)
            if (shown[g][r])
                names << groups[g].Rows[r].SetName;
    return names;
}

}   // namespace

TEST(MachinesPanel, GroupsOnlyMachinesWithSoftwareLists)
{
    const auto groups = BuildMachinesPanelGroups(SmallList(), {"nespal", "a2600"});
    // Groups by parent title; clones after their parent, by title; machines without lists and
    // software-list games are left out.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].Rows[0].SetName, "a2600");
    EXPECT_EQ(groups[1].Rows[0].SetName, "nes");
    EXPECT_EQ(groups[1].Rows[1].SetName, "famicom");
    EXPECT_EQ(groups[1].Rows[2].SetName, "nespal");
    EXPECT_EQ(groups[2].Rows[0].SetName, "orphan");
    EXPECT_EQ(groups[0].Rows[0].ExtraFlag, 1);
    EXPECT_EQ(groups[1].Rows[2].ExtraFlag, 1);
    EXPECT_EQ(groups[1].Rows[0].ExtraFlag, 0);
    EXPECT_EQ(MachinesColumnTitle(0), "MAME Machine");
    EXPECT_EQ(MachinesColumnTitle(1), "1 MAME Machines");
    EXPECT_EQ(MachinesColumnTitle(7), "7 MAME Machines");
}

TEST(MachinesPanel, FiltersHideClonesWithTheirParent)
{
    const auto groups = BuildMachinesPanelGroups(SmallList(), {"nespal", "a2600"});
    const struct {
        MachinesPanelFilters filters;
        QStringList shown;
    } cases[] = {
        {{}, {"a2600", "a2600p", "nes", "famicom", "nespal", "orphan"}},
        {{1, 0, 0, 0}, {"nes", "nespal", "orphan"}},              // available icon types
        {{2, 0, 0, 0}, {"a2600"}},                                // a missing parent hides its available clone
        {{3, 0, 0, 0}, {"a2600"}},                                // missing ROMs or CHDs
        {{0, 1, 0, 0}, {"a2600", "a2600p", "nes", "nespal", "orphan"}},
        {{0, 2, 0, 0}, {"a2600", "a2600p", "nes", "orphan"}},
        {{0, 3, 0, 0}, {}},                                       // the only imperfect one is a clone
        {{0, 0, 2, 0}, {}},
        {{0, 0, 1, 0}, {"a2600", "a2600p", "nes", "orphan"}},
        {{0, 0, 0, 1}, {"nes", "famicom", "orphan"}},             // disabled parent hides its clones
        {{0, 0, 0, 2}, {"a2600"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Shown(groups, c.filters), c.shown)
            << c.filters.HaveMiss << c.filters.Driver << c.filters.SaveState << c.filters.MachinesList;
}

// The software-list mode keeps its own order and hidden columns beside the normal profile; the
// widths are shared.
TEST(MachinesPanel, SoftwareListColumnsKeepTheirOwnLayout)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/columns_profile.ini";
    ColumnsProfile p = LoadSoftwareListColumns(file);
    ASSERT_EQ(p.Positions[3], 6);
    ASSERT_EQ(p.Positions[11], 19);
    EXPECT_FALSE(p.Visible[3]) << "Orientation is not a software-list column";
    EXPECT_TRUE(p.Visible[17]);
    EXPECT_EQ(MapSoftwareListColumn(17), 4);
    EXPECT_EQ(MapSoftwareListColumn(3), -1);

    std::swap(p.Positions[1], p.Positions[11]);   // "Game Size" moved to the front
    p.Visible[8] = false;
    p.Widths[2] = 333;
    ASSERT_TRUE(SaveSoftwareListColumns(file, p));
    const ColumnsProfile back = LoadSoftwareListColumns(file);
    EXPECT_EQ(back.Positions[1], 19);
    EXPECT_EQ(back.Positions[11], 1);
    EXPECT_FALSE(back.Visible[8]);
    EXPECT_EQ(back.Widths[2], 333);

    const ColumnsProfile normal = LoadColumnsProfile(file);
    EXPECT_EQ(normal.Positions[1], 1);
    EXPECT_TRUE(normal.Visible[8]);
    EXPECT_TRUE(normal.Visible[3]);
    EXPECT_EQ(normal.Widths[2], 333);
}

// The panel's rows carry their status icons at the chosen icon size, and its status bar shows the
// focused machine: its driver-status picture and its name (with the parent of a clone).
TEST(MachinesPanel, RowIconsAndStatusBarFollowTheFocusedMachine)
{
    QTemporaryDir dir;
    ProgramFolder = dir.path() + QLatin1Char('/');
    MainIniSettings settings;
    settings.ShowMAMEMachinesStatusBar = 1;
    settings.MachinesGameIconSize = 2;
    TMachinesSidePanel panel(settings);
    QList<int> pictures;
    panel.RowIcon = [](const TMachineGameInfo &) {
        QPixmap p(8, 8);
        p.fill(Qt::red);
        return QIcon(p);
    };
    panel.DriverStatusIcon = [&pictures](int index) {
        pictures << index;
        QPixmap p(16, 16);
        p.fill(Qt::blue);
        return p;
    };
    panel.resize(900, 700);
    panel.show();
    ASSERT_TRUE(panel.LoadMachinesSidePanel(SmallList()));
    QCoreApplication::processEvents();
    QTreeWidget *tree = panel.MachinesListSidePanel;
    EXPECT_EQ(tree->iconSize(), QSize(32, 32)) << "Large";
    QHash<QString, QTreeWidgetItem *> rows;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        rows.insert((*it)->text(3), *it);
        EXPECT_FALSE((*it)->icon(0).isNull()) << (*it)->text(3).toStdString();
    }
    const struct {
        const char *set;
        const char *text;
        int picture;
    } cases[] = {
        {"nespal", "nespal [clone of nes]", 3},   // imperfect
        {"famicom", "famicom [clone of nes]", 2}, // preliminary
        {"nes", "nes", 0},                        // good
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(rows.contains(c.set)) << c.set;
        tree->scrollToItem(rows[c.set]);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(rows[c.set]).center());
        ASSERT_EQ(tree->currentItem(), rows[c.set]);
        EXPECT_EQ(panel.StatusBar_MachinesGameName->text(), QString::fromLatin1(c.text));
        ASSERT_FALSE(pictures.isEmpty());
        EXPECT_EQ(pictures.last(), c.picture) << c.set;
        EXPECT_FALSE(panel.IconMachineDriverStatus->pixmap().isNull());
    }

    // Off hides the bar and is kept; on again it shows the focused machine.
    panel.PopupShowMAMEMachinesStatusBar->trigger();
    EXPECT_TRUE(panel.StatusBarPanelMachines->isHidden());
    EXPECT_EQ(settings.ShowMAMEMachinesStatusBar, 0);
    tree->setCurrentItem(rows["nespal"]);
    panel.PopupShowMAMEMachinesStatusBar->trigger();
    EXPECT_FALSE(panel.StatusBarPanelMachines->isHidden());
    EXPECT_EQ(panel.StatusBar_MachinesGameName->text(), QStringLiteral("nespal [clone of nes]"));

    // Without a selected machine the bar is empty.
    tree->clearSelection();
    panel.UpdateMachinesStatusBar(false);
    EXPECT_TRUE(panel.StatusBar_MachinesGameName->text().isEmpty());
    EXPECT_TRUE(panel.IconMachineDriverStatus->pixmap().isNull());
    ProgramFolder.clear();
}

// Titles wrap onto a second line only at the three larger icon sizes and only while the
// multiline preference is on; Standard and Small keep one line whatever it says.
TEST(MachinesPanel, CaptionLinesFollowIconSizeAndMultilinePreference)
{
    QTemporaryDir dir;
    ProgramFolder = dir.path() + QLatin1Char('/');
    MainIniSettings settings;
    TMachinesSidePanel panel(settings);
    panel.resize(600, 500);
    panel.show();
    ASSERT_TRUE(panel.LoadMachinesSidePanel(SmallList()));
    QTreeWidget *tree = panel.MachinesListSidePanel;
    const auto *rows = dynamic_cast<CaptionRowDelegate *>(tree->itemDelegate());
    ASSERT_NE(rows, nullptr);
    const struct {
        int size;
        bool multiline;
        int lines;
        int rowHeight;
    } cases[] = {{0, true, 2, 72}, {1, true, 2, 52}, {2, true, 2, 36}, {2, false, 1, 36},
                 {3, true, 1, 28}, {4, true, 1, 22}, {4, false, 1, 22}};
    for (const auto &c : cases) {
        settings.GameMultilineCaptions = c.multiline ? 1 : 0;
        panel.SetMachinesPanelIconSize(c.size);
        QCoreApplication::processEvents();
        EXPECT_EQ(rows->CaptionLines, c.lines) << "size " << c.size << " multiline " << c.multiline;
        const int lineHeight = c.lines * tree->fontMetrics().height() + 4;
        EXPECT_EQ(tree->visualItemRect(tree->topLevelItem(0)).height(), std::max(c.rowHeight, lineHeight))
            << "size " << c.size;
    }
    ProgramFolder.clear();
}

// The disabled-machines commands act on the machine the user has selected and can see, never on
// a current row without a selection; a list that cannot be written is reported and the row keeps
// its mark. Rows draw the clone mark and the driver status as state pictures.
TEST(MachinesPanel, DisabledListAndStatePicturesFollowTheShownRows)
{
    QTemporaryDir dir;
    ProgramFolder = dir.path() + QLatin1Char('/');
    MainIniSettings settings;
    TMachinesSidePanel panel(settings);
    QSet<int> drawn;
    panel.SetStatePictures([] { return QSize(16, 16); },
                           [&drawn](int index) {
                               drawn.insert(index);
                               QPixmap p(16, 16);
                               p.fill(Qt::green);
                               return p;
                           });
    QStringList failures;
    panel.ReportWriteFailure = [&failures](const QString &text) { failures << text; };
    panel.resize(900, 700);
    panel.show();
    ASSERT_TRUE(panel.LoadMachinesSidePanel(SmallList()));
    panel.MachinesListSidePanel->viewport()->grab();
    EXPECT_TRUE(drawn.contains(15)) << "clone mark";
    EXPECT_TRUE(drawn.contains(1) && drawn.contains(2)) << "imperfect and preliminary driver pictures";

    QTreeWidget *tree = panel.MachinesListSidePanel;
    QHash<QString, QTreeWidgetItem *> rows;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        rows.insert((*it)->text(3), *it);
    const QString file = GetMachinesExcludeFile(ArcadeSystemMame);
    tree->setCurrentItem(rows["nespal"]);
    tree->clearSelection();
    panel.SetMachineExcluded(true);
    EXPECT_FALSE(QFileInfo::exists(file)) << "no selected machine: nothing is written";
    tree->setCurrentItem(rows["nespal"]);
    rows["nespal"]->setSelected(true);
    panel.SetMachineExcluded(true);
    EXPECT_EQ(LoadNameListFile(file), QStringList{"nespal"});
    // A read-only list is neither rewritten nor deleted when its last name goes.
    QFile(file).setPermissions(QFileDevice::ReadOwner);
    tree->setCurrentItem(rows["famicom"]);
    panel.SetMachineExcluded(true);
    tree->setCurrentItem(rows["nespal"]);
    panel.SetMachineExcluded(false);
    ASSERT_EQ(failures.size(), 2) << "a list that cannot be written is reported";
    EXPECT_TRUE(failures[0].contains(file));
    EXPECT_EQ(LoadNameListFile(file), QStringList{"nespal"}) << "and stays as it was";
    QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ProgramFolder.clear();
}
