/*
 * Shows the MAME machines that have software lists as a tree of parents and clones, and lets the
 * user choose the one whose lists narrow the games. Loading builds `groups_` from the games data,
 * `Fill` makes a tree item for each row, and `ApplyMachinesFilters` hides rows and settles the
 * choice. `items_` mirrors `groups_` by position, so the two must be rebuilt together. The choice
 * lives in `chosenName_` and `chosen_`, and `MachinesPanelSelectionChanged` is called after they
 * are updated. Filters, icon size and column widths are kept in the shared settings.
 */
#include "ui/machinespanel/MachinesPanel.h"

#include "appearance/TElidedLabel.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/MainIniSettings.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/TPanelEx.h"
#include "ui/gameslist/CaptionRowDelegate.h"
#include "catalogue/GamesListViewModes.h"
#include "catalogue/GameRecord.h"
#include "catalogue/SoftwareLists.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QMenu>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

// A row must pass all four filters. Each is tested on its own, and 0 or a value without a case
// lets the row through. The numbers are the positions of the entries in the popup's filter menus.
bool MachineMatchesFilters(const TMachineGameInfo &row, const MachinesPanelFilters &f)
{
    // Available and missing go by the row's icon type, while the third choice, missing ROMs/CHDs,
    // goes by `Availability` being 1.
    switch (f.HaveMiss) {
    case 1: if (!IsAvailableIconType(row.IconType)) return false; break;
    case 2: if (!IsUnavailableIconType(row.IconType)) return false; break;
    case 3: if (row.Availability != 1) return false; break;
    default: break;
    }
    // Choice 1 takes the driver statuses 0 and 1 together; the other choices each take a single
    // status.
    switch (f.Driver) {
    case 1: if (row.DriverStatus >= 2) return false; break;
    case 2: if (row.DriverStatus != 0) return false; break;
    case 3: if (row.DriverStatus != 1) return false; break;
    case 4: if (row.DriverStatus != 2) return false; break;
    default: break;
    }
    // The save state has three values: 1 for supported, 0 for unsupported and 255 for unknown.
    switch (f.SaveState) {
    case 1: if (row.SaveState != 1) return false; break;
    case 2: if (row.SaveState != 0) return false; break;
    case 3: if (row.SaveState != 255) return false; break;
    default: break;
    }
    // `ExtraFlag` is not 0 for a machine on the disabled list; `BuildMachinesPanelGroups` sets it.
    switch (f.MachinesList) {
    case 1: if (row.ExtraFlag != 0) return false; break;
    case 2: if (row.ExtraFlag == 0) return false; break;
    default: break;
    }
    return true;
}

// Groups MAME machines that have software lists, with the parent as row 0 and its clones after it.
// It takes two passes because a clone may come before its parent in the data: parents open the
// groups first, and the clones kept aside are handed out afterwards.
std::vector<MachinesPanelGroup> BuildMachinesPanelGroups(const GamesListData &data, const QStringList &disabled)
{
    const QSet<QString> off(disabled.begin(), disabled.end());
    std::vector<MachinesPanelGroup> groups;
    QHash<QString, size_t> groupOf;
    std::vector<const TEasyGameInfo *> clones;
    for (const TEasyGameInfo &item : data.Items) {
        // Software entries, other kinds of game, other arcade systems and machines without
        // software lists have no place in the panel.
        if (item.ArcadeSystem != ArcadeSystemMame || item.GameKind != 0 || !item.SoftwareList.isEmpty()
            || item.SoftwareLists.IsEmpty())
            continue;
        if (!item.CloneOf.isEmpty()) {
            clones.push_back(&item);
            continue;
        }
        // The map holds positions rather than pointers, because `groups` moves its elements as it
        // grows.
        groupOf.insert(item.SetName, groups.size());
        groups.emplace_back();
        groups.back().Rows.push_back(MakeMachineItem(item));
    }
    for (const TEasyGameInfo *clone : clones) {
        const auto found = groupOf.constFind(clone->CloneOf);
        if (found != groupOf.cend()) {
            groups[*found].Rows.push_back(MakeMachineItem(*clone));
        } else {
            // The parent is not among the machines taken, so this clone opens a group under the
            // parent's name. If b and c are both clones of an absent a, b becomes row 0 and c
            // finds the entry for a and joins it.
            groupOf.insert(clone->CloneOf, groups.size());
            groups.emplace_back();
            groups.back().Rows.push_back(MakeMachineItem(*clone));
        }
    }
    for (MachinesPanelGroup &g : groups) {
        for (TMachineGameInfo &row : g.Rows)
            row.ExtraFlag = off.contains(row.SetName) ? 1 : 0;
        // Row 0 stays in front as the group's head and only the rows after it are sorted, which
        // takes at least three rows to matter.
        if (g.Rows.size() > 2)
            std::stable_sort(g.Rows.begin() + 1, g.Rows.end(), [](const TMachineGameInfo &a, const TMachineGameInfo &b) {
                return a.Title.compare(b.Title, Qt::CaseInsensitive) < 0;
            });
    }
    // Groups are ordered by the title of their head. `front()` is valid here because each group
    // gets a row as soon as it is created.
    std::stable_sort(groups.begin(), groups.end(), [](const MachinesPanelGroup &a, const MachinesPanelGroup &b) {
        return a.Rows.front().Title.compare(b.Rows.front().Title, Qt::CaseInsensitive) < 0;
    });
    return groups;
}

// Returns one flag for each row, in the same positions as `groups`. A clone shows only if its
// parent shows, since a tree hides the children of a hidden item: a clone that matches under a
// parent that does not still gets false.
std::vector<std::vector<bool>> ApplyMachinesFilters(const std::vector<MachinesPanelGroup> &groups,
                                                    const MachinesPanelFilters &filters)
{
    std::vector<std::vector<bool>> shown(groups.size());
    for (size_t g = 0; g < groups.size(); ++g) {
        const auto &rows = groups[g].Rows;
        shown[g].resize(rows.size());
        const bool parent = !rows.empty() && MachineMatchesFilters(rows[0], filters);
        if (!rows.empty())
            shown[g][0] = parent;
        for (size_t r = 1; r < rows.size(); ++r)
            shown[g][r] = parent && MachineMatchesFilters(rows[r], filters);
    }
    return shown;
}

// A count of 0 or less gives the bare title; 12 gives "12 MAME Machines".
QString MachinesColumnTitle(int visible)
{
    if (visible <= 0)
        return u"MAME Machine"_s;
    return QString::number(visible) + u" MAME Machines"_s;
}

namespace {
constexpr int RowRole = Qt::UserRole + 1;          // group << 16 | row
constexpr int StateImageRole = Qt::UserRole + 2;   // the cell's state picture, -1 for none
constexpr int AvailabilityRole = Qt::UserRole + 3; // 1 takes the missing-ROMs/CHDs selection bar
}   // namespace

// The row delegate has to exist before `SetMachinesPanelIconSize` is called at the end, because
// that writes the row height into it. The tree stays empty until `LoadMachinesSidePanel`.
// `settings` is kept by reference, so it must outlive the panel.
TMachinesSidePanel::TMachinesSidePanel(MainIniSettings &settings, QWidget *parent) : QWidget(parent), settings_(settings)
{
    setObjectName(u"PanelMachinesList"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MachinesListSidePanel = new QTreeWidget(this);
    MachinesListSidePanel->setObjectName(u"MachinesListSidePanel"_s);
    MachinesListSidePanel->setColumnCount(7);
    MachinesListSidePanel->setHeaderLabels({u"MAME Machine"_s, u"Year"_s, u"Manufacturer"_s, u"Name"_s, u"Clone of"_s,
                                            u"Driver"_s, u"Save State"_s});
    MachinesListSidePanel->setRootIsDecorated(true);
    MachinesListSidePanel->setUniformRowHeights(true);
    MachinesListSidePanel->setSelectionMode(QAbstractItemView::SingleSelection);
    MachinesListSidePanel->setContextMenuPolicy(Qt::CustomContextMenu);
    rowDelegate_ = new CaptionRowDelegate(MachinesListSidePanel);
    rowDelegate_->StatusRole = AvailabilityRole;
    MachinesListSidePanel->setItemDelegate(rowDelegate_);
    for (int c = 0; c < 7; ++c)
        MachinesListSidePanel->setColumnWidth(c, settings_.MachineColumnWidths[size_t(c)]);
    layout->addWidget(MachinesListSidePanel, 1);
    // The status bar under the list: the focused machine's driver status and its name.
    auto *bar = new TPanelEx(this);
    bar->setObjectName(u"StatusBarPanelMachines"_s);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    IconMachineDriverStatus = new QLabel(bar);
    IconMachineDriverStatus->setObjectName(u"IconMachineDriverStatus"_s);
    IconMachineDriverStatus->setAlignment(Qt::AlignCenter);
    StatusBar_MachinesGameName = new TElidedLabel(bar);
    StatusBar_MachinesGameName->setObjectName(u"StatusBar_MachinesGameName"_s);
    StatusBar_MachinesGameName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StatusBar_MachinesGameName->setContentsMargins(4, 2, 4, 2);
    row->addWidget(IconMachineDriverStatus);
    row->addWidget(StatusBar_MachinesGameName, 1);
    layout->addWidget(bar);
    StatusBarPanelMachines = bar;
    bar->setVisible(settings_.ShowMAMEMachinesStatusBar != 0);
    LayoutStatusBar4K(bar);
    BuildPopup();
    // The selection, not the current row: a click moves the current row before it selects.
    connect(MachinesListSidePanel, &QTreeWidget::itemSelectionChanged, this, [this] {
        // While the panel is hidden there is no status bar to keep up to date.
        if (!isVisible())
            return;
        UpdateMachinesStatusBar(false);
    });
    // Selecting a row just updates the status bar; it takes a double click or an activation to
    // make the machine the chosen one.
    connect(MachinesListSidePanel, &QTreeWidget::itemDoubleClicked, this, [this] { ChooseFocused(); });
    connect(MachinesListSidePanel, &QTreeWidget::itemActivated, this, [this] { ChooseFocused(); });
    // A scroll area reports the position relative to its viewport, so it is mapped from there;
    // mapping from the tree itself would ignore the header.
    connect(MachinesListSidePanel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMachinesList->popup(MachinesListSidePanel->viewport()->mapToGlobal(at)); });
    SetMachinesPanelIconSize(settings_.MachinesGameIconSize);
    // Only the name is restored. `chosen_` stays empty until the first load finds the machine and
    // takes its lists.
    chosenName_ = settings_.LastSelectedMachine;
}

// Builds the context menu. The filter submenus come from a table, and each of their actions writes
// its position in the list into the setting the table names.
void TMachinesSidePanel::BuildPopup()
{
    PopupMachinesList = new QMenu(this);
    PopupMachinesList->setObjectName(u"PopupMachinesList"_s);
    // The position of an entry in `items` is the value stored in `field` and tested in
    // `MachineMatchesFilters`, so reordering the entries would change what a saved setting means.
    struct FilterMenu {
        const char *name;
        QString caption;
        QStringList items;
        int MainIniSettings::*field;
    };
    const FilterMenu menus[] = {
        {"PopupMachinesListSidePanelFiltersHaveMiss", u"Have/Miss Filter"_s,
         {u"List All"_s, u"Available Machines"_s, u"Missing Machines"_s, u"Missing ROMs/CHDs"_s}, &MainIniSettings::Filter_HaveMiss},
        {"PopupMachinesListSidePanelFiltersDriver", u"Driver Filter"_s,
         {u"List All"_s, u"Working (Good+Imperfect)"_s, u"Working (Good)"_s, u"Working (Imperfect)"_s,
          u"Non-Working (Preliminary)"_s},
         &MainIniSettings::Filter_DriverStatus},
        {"PopupMachinesListSidePanelFiltersSaveState", u"Save State"_s,
         {u"List All"_s, u"Supported"_s, u"Unsupported"_s, u"Unknown"_s}, &MainIniSettings::Filter_SaveState},
        {"PopupMachinesListSidePanelFiltersMachinesList", u"Machines List Filter"_s,
         {u"Show All"_s, u"Show Enabled Only"_s, u"Show Disabled Only"_s}, &MainIniSettings::Filter_MachinesList},
    };
    for (const FilterMenu &m : menus) {
        QMenu *sub = PopupMachinesList->addMenu(m.caption);
        sub->setObjectName(QString::fromLatin1(m.name));
        auto *group = new QActionGroup(sub);
        for (int tag = 0; tag < m.items.size(); ++tag) {
            QAction *a = sub->addAction(m.items[tag]);
            a->setCheckable(true);
            a->setChecked(settings_.*m.field == tag);
            group->addAction(a);
            // The lambda keeps its own copy of the member pointer, because `m` and the table are
            // gone by the time the action is triggered.
            const auto field = m.field;
            connect(a, &QAction::triggered, this, [this, field, tag] {
                // Choosing the entry already in force would filter again for nothing.
                if (settings_.*field == tag)
                    return;
                settings_.*field = tag;
                ApplyMachinesFilters();
            });
        }
        if (m.field == &MainIniSettings::Filter_MachinesList) {
            sub->addSeparator();
            QAction *add = sub->addAction(u"Add Machine to Disabled List"_s);
            add->setObjectName(u"PopupMachinesListSidePanelFiltersMachinesList_AddExcluded"_s);
            connect(add, &QAction::triggered, this, [this] { SetMachineExcluded(true); });
            QAction *remove = sub->addAction(u"Remove Machine From Disabled List"_s);
            remove->setObjectName(u"PopupMachinesListSidePanelFiltersMachinesList_RemoveExcluded"_s);
            connect(remove, &QAction::triggered, this, [this] { SetMachineExcluded(false); });
            sub->addSeparator();
            QAction *customize = sub->addAction(u"Customize MAME Machines List"_s);
            customize->setObjectName(u"PopupMachinesListSidePanelFiltersMachinesList_Customize"_s);
            connect(customize, &QAction::triggered, this, [this] {
                if (CustomizeMachinesList)
                    CustomizeMachinesList();
            });
            // Decided each time the menu opens: an enabled machine can be added, a disabled one
            // removed, and without a focused machine both entries are hidden.
            connect(PopupMachinesList, &QMenu::aboutToShow, this, [this, add, remove] {
                const TMachineGameInfo *row = FocusedMachine();
                add->setVisible(row && row->ExtraFlag == 0);
                remove->setVisible(row && row->ExtraFlag != 0);
            });
        }
    }
    QMenu *sizes = PopupMachinesList->addMenu(u"Icon Size"_s);
    sizes->setObjectName(u"PopupMachinesListSidePanelIconSize"_s);
    auto *sizeGroup = new QActionGroup(sizes);
    const QStringList sizeNames{u"Mega Large"_s, u"Extra Large"_s, u"Large"_s, u"Standard"_s, u"Small"_s};
    // The tags 0 to 4 are also the indexes into `GameIconSizeTable`, so the names must keep the
    // table's order.
    for (int tag = 0; tag < sizeNames.size(); ++tag) {
        QAction *a = sizes->addAction(sizeNames[tag]);
        a->setCheckable(true);
        a->setChecked(settings_.MachinesGameIconSize == tag);
        sizeGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, tag] { SetMachinesPanelIconSize(tag); });
    }
    PopupShowMAMEMachinesStatusBar = PopupMachinesList->addAction(u"Show MAME Machines Status Bar"_s);
    PopupShowMAMEMachinesStatusBar->setObjectName(u"PopupShowMAMEMachinesStatusBar"_s);
    PopupShowMAMEMachinesStatusBar->setCheckable(true);
    PopupShowMAMEMachinesStatusBar->setChecked(settings_.ShowMAMEMachinesStatusBar != 0);
    // The bar is shown before it is updated, because `UpdateMachinesStatusBar` returns early for a
    // hidden bar and its old text would remain.
    connect(PopupShowMAMEMachinesStatusBar, &QAction::triggered, this, [this](bool on) {
        settings_.ShowMAMEMachinesStatusBar = on ? 1 : 0;
        StatusBarPanelMachines->setVisible(on);
        UpdateMachinesStatusBar(false);
    });
    QAction *reset = PopupMachinesList->addAction(u"Reset Columns Width"_s);
    reset->setObjectName(u"PopupMachinesListSidePanelResetColumnsWidth"_s);
    // Changes the tree alone; the settings take over the widths at the next `SaveLayout`.
    connect(reset, &QAction::triggered, this, [this] {
        for (int c = 0; c < 7; ++c)
            MachinesListSidePanel->setColumnWidth(c, MainIniSettings::MachineColumnDefaults[size_t(c)]);
    });
}

// The values are placed by position, so their order must follow the members of
// `MachinesPanelFilters`.
MachinesPanelFilters TMachinesSidePanel::Filters() const
{
    return {settings_.Filter_HaveMiss, settings_.Filter_DriverStatus, settings_.Filter_SaveState, settings_.Filter_MachinesList};
}

// Shares the lookup of the other overload; the cast is undone by the result, which is const again.
const TMachineGameInfo *TMachinesSidePanel::RowOf(QTreeWidgetItem *item) const
{
    return const_cast<TMachinesSidePanel *>(this)->RowOf(item);
}

// The current item alone is not enough: a filter can hide it, or it may be current without being
// selected. In either case this returns null and the callers do nothing or clear their display.
const TMachineGameInfo *TMachinesSidePanel::FocusedMachine() const
{
    QTreeWidgetItem *item = MachinesListSidePanel->currentItem();
    return item && item->isSelected() && !item->isHidden() ? RowOf(item) : nullptr;
}

// `force` sets the driver picture again even when the status is the one already shown; otherwise
// an unchanged picture is left alone.
void TMachinesSidePanel::UpdateMachinesStatusBar(bool force)
{
    // `isHidden()` tells whether the bar itself was switched off. `isVisible()` would also be
    // false while the panel around it is not on screen yet.
    if (StatusBarPanelMachines->isHidden())
        return;
    const int side = LargeScreenMetricsFor(UltraHD4KMode != 0).iconSize + 4;
    // A new icon size, such as after a change of the large-screen mode, calls for a picture of
    // that size even if the status is the same.
    if (IconMachineDriverStatus->width() != side) {
        IconMachineDriverStatus->setFixedSize(side, side);
        force = true;
    }
    const TMachineGameInfo *machine = FocusedMachine();
    if (!machine) {
        StatusBar_MachinesGameName->clear();
        IconMachineDriverStatus->clear();
        // Forgetting the shown picture makes the next machine with a known status set it again.
        shownDriverIcon_ = -1;
        return;
    }
    // Good, imperfect and preliminary: the slots 0, 3 and 2 of the status pictures.
    const int index = machine->DriverStatus == 0 ? 0 : machine->DriverStatus == 1 ? 3 : machine->DriverStatus == 2 ? 2 : -1;
    if (force || index != shownDriverIcon_) {
        shownDriverIcon_ = index;
        // An unknown status or a missing provider gives a null pixmap, which clears the label
        // below.
        const QPixmap picture = index >= 0 && DriverStatusIcon ? DriverStatusIcon(index) : QPixmap();
        if (picture.isNull())
            IconMachineDriverStatus->clear();
        else
            IconMachineDriverStatus->setPixmap(picture);
    }
    // The set name comes first and a clone names its parent after it, as in "b [clone of a]".
    QString text = machine->SetName;
    if (!machine->CloneOf.isEmpty())
        text += u" [clone of "_s + machine->CloneOf + u']';
    StatusBar_MachinesGameName->setText(text);
}

// Splits the key stored by `Fill`: 131075 is 2 << 16 | 3, so group 2, row 3. A position outside
// `groups_` gives null. The pointer returned lasts until `groups_` is loaded again or cleared.
TMachineGameInfo *TMachinesSidePanel::RowOf(QTreeWidgetItem *item)
{
    if (!item)
        return nullptr;
    const int key = item->data(0, RowRole).toInt();
    const size_t g = size_t(key >> 16);
    const size_t r = size_t(key & 0xFFFF);
    if (g >= groups_.size() || r >= groups_[g].Rows.size())
        return nullptr;
    return &groups_[g].Rows[r];
}

// Reads the disabled names from their file on each load and rebuilds everything from the data. The
// chosen name is left in place, so a reload finds the same machine if it is still there and shown.
// Returns false when no machine qualifies.
bool TMachinesSidePanel::LoadMachinesSidePanel(const GamesListData &data)
{
    groups_ = BuildMachinesPanelGroups(data, LoadNameListFile(GetMachinesExcludeFile(ArcadeSystemMame)));
    Fill();
    ApplyMachinesFilters();
    return !groups_.empty();
}

void TMachinesSidePanel::ClearPanel()
{
    // Clearing the tree deletes its items, so the pointers in `items_` have to go with it.
    MachinesListSidePanel->clear();
    items_.clear();
    groups_.clear();
}

// Counts the rows that were loaded, whether or not the filters show them.
int TMachinesSidePanel::RowCount() const
{
    int n = 0;
    for (const auto &g : groups_)
        n += int(g.Rows.size());
    return n;
}

// Makes the tree anew from `groups_` and records each item at the same group and row in `items_`.
// It shows everything; `ApplyMachinesFilters` has to follow to hide rows and select one.
void TMachinesSidePanel::Fill()
{
    MachinesListSidePanel->setUpdatesEnabled(false);
    MachinesListSidePanel->clear();
    items_.assign(groups_.size(), {});
    // The group takes the upper 16 bits of a signed int, so staying below 0x7FFF keeps the key
    // positive; the row has the lower 16 bits.
    for (size_t g = 0; g < groups_.size() && g < 0x7FFF; ++g) {
        QTreeWidgetItem *parent = nullptr;
        for (size_t r = 0; r < groups_[g].Rows.size() && r < 0xFFFF; ++r) {
            const TMachineGameInfo &row = groups_[g].Rows[r];
            QStringList captions;
            for (int c = 0; c < 7; ++c)
                captions << MachineItemCaption(row, c);
            // Row 0 becomes the top-level item and the rest of the group hangs under it, so
            // `parent` is set before a clone needs it.
            auto *item = r == 0 ? new QTreeWidgetItem(MachinesListSidePanel, captions) : new QTreeWidgetItem(parent, captions);
            item->setData(0, RowRole, int(g << 16 | r));
            for (int c = 0; c < 7; ++c) {
                item->setData(c, StateImageRole, MachineItemStateImageIndex(row, c));
                // The availability is stored in each column, because the delegate reads it cell by
                // cell when it paints.
                item->setData(c, AvailabilityRole, int(row.Availability));
            }
            if (RowIcon)
                item->setIcon(0, RowIcon(row));
            // With a `RowFont` provider both the font and the colour come from it, so the grey
            // below applies only without one.
            if (RowFont) {
                const auto [font, colour] = RowFont(row);
                for (int c = 0; c < 7; ++c) {
                    item->setFont(c, font);
                    item->setForeground(c, colour);
                }
            } else if (row.Availability != 0) {
                // Machines whose files are not all there are drawn grey, as in the games list.
                for (int c = 0; c < 7; ++c)
                    item->setForeground(c, QColor(0x80, 0x80, 0x80));
            }
            if (r == 0)
                parent = item;
            items_[g].push_back(item);
        }
        if (parent)
            parent->setExpanded(true);
    }
    MachinesListSidePanel->setUpdatesEnabled(true);
}

// Hides the rows the filters reject, counts the rest in the header and settles which machine is
// chosen. Without groups just the title changes: the earlier choice stays and nobody is notified.
void TMachinesSidePanel::ApplyMachinesFilters()
{
    if (groups_.empty()) {
        MachinesListSidePanel->headerItem()->setText(0, MachinesColumnTitle(0));
        return;
    }
    // The member function hides the free one of the same name, hence the `::`.
    const auto shown = ::ApplyMachinesFilters(groups_, Filters());
    int visible = 0;
    QTreeWidgetItem *wanted = nullptr;
    QTreeWidgetItem *first = nullptr;
    MachinesListSidePanel->setUpdatesEnabled(false);
    for (size_t g = 0; g < items_.size(); ++g)
        for (size_t r = 0; r < items_[g].size(); ++r) {
            const bool on = shown[g][r];
            items_[g][r]->setHidden(!on);
            if (!on)
                continue;
            ++visible;
            if (!first)
                first = items_[g][r];
            // The chosen machine is looked for among the shown rows alone; `first` stands in when
            // it is hidden or gone.
            if (!wanted && groups_[g].Rows[r].SetName == chosenName_)
                wanted = items_[g][r];
        }
    MachinesListSidePanel->setUpdatesEnabled(true);
    MachinesListSidePanel->headerItem()->setText(0, MachinesColumnTitle(visible));
    QTreeWidgetItem *select = wanted ? wanted : first;
    if (select) {
        MachinesListSidePanel->setCurrentItem(select);
        MachinesListSidePanel->scrollToItem(select);
    }
    // The chosen machine's lists filter the games; a hidden choice gives way to the first row.
    const TMachineGameInfo *row = RowOf(select);
    const QString name = row ? row->SetName : QString();
    // The same name can still be a change. After a start `chosenName_` comes from the settings
    // while `chosen_` is empty, so the lists differ and the games get filtered. With no row left,
    // lists still held from before count as a change too.
    const bool changed = name != chosenName_ || (row && chosen_.Text() != row->SoftwareLists.Text()) || (!row && !chosen_.IsEmpty());
    // Both are stored before the callback runs, so a listener reading the panel finds the new
    // choice. When a filter hides the chosen machine its name is replaced here, and lifting the
    // filter does not bring it back.
    chosenName_ = name;
    chosen_ = row ? row->SoftwareLists : SharedLines();
    if (changed && MachinesPanelSelectionChanged)
        MachinesPanelSelectionChanged();
}

// Makes the focused machine the chosen one and writes its name to the settings at once. The
// callback runs even when the machine was chosen already.
void TMachinesSidePanel::ChooseFocused()
{
    const TMachineGameInfo *row = FocusedMachine();
    if (!row)
        return;
    chosenName_ = row->SetName;
    chosen_ = row->SoftwareLists;
    settings_.LastSelectedMachine = chosenName_;
    if (MachinesPanelSelectionChanged)
        MachinesPanelSelectionChanged();
}

// Giving the delegate its `StateRole` here is what ties it to the picture indexes `Fill` stores in
// the cells. Rows already in the tree need just a repaint.
void TMachinesSidePanel::SetStatePictures(std::function<QSize()> size, std::function<QPixmap(int)> picture)
{
    rowDelegate_->StateRole = StateImageRole;
    rowDelegate_->StateSize = std::move(size);
    rowDelegate_->StatePicture = std::move(picture);
    MachinesListSidePanel->viewport()->update();
}

void TMachinesSidePanel::SetMachineExcluded(bool on)
{
    // Only a row the user can see and has selected: the current row may be filtered out.
    TMachineGameInfo *row = const_cast<TMachineGameInfo *>(FocusedMachine());
    if (!row)
        return;
    const QString file = GetMachinesExcludeFile(ArcadeSystemMame);
    // The names are read from the file again rather than taken from the rows, so changes saved
    // elsewhere since the load are kept.
    QStringList names = LoadNameListFile(file);
    const bool present = names.contains(row->SetName);
    // The file already says what is wanted, so it is not written and only the row's flag is
    // brought in line.
    if (on == present) {
        row->ExtraFlag = on ? 1 : 0;
        return;
    }
    if (on)
        names += row->SetName;
    else
        names.removeAll(row->SetName);
    // The row's flag changes only after the file has been saved; on a failure it still agrees with
    // what the file held before.
    if (!SaveNameListFile(file, names)) {
        if (ReportWriteFailure)
            ReportWriteFailure(file);
        return;
    }
    row->ExtraFlag = on ? 1 : 0;
    const int f = settings_.Filter_MachinesList;
    // The list is filtered again only when the row has to leave it: just disabled under "Show
    // Enabled Only", or just enabled under "Show Disabled Only".
    if ((f == 1 && on) || (f == 2 && !on))
        ApplyMachinesFilters();
}

void TMachinesSidePanel::SetMachinesPanelIconSize(int tag)
{
    // A tag outside 0 to 4 falls back to 4, the small size, which also keeps the table lookup
    // below within range.
    if (tag < 0 || tag > 4)
        tag = 4;
    settings_.MachinesGameIconSize = tag;
    // The sizes of the games list's icon sizes: Mega Large, Extra Large, Large, Standard, Small.
    const GameIconSizeInfo &size = GameIconSizeTable[size_t(tag)];
    MachinesListSidePanel->setIconSize(QSize(size.IconSize, size.IconSize));
    rowDelegate_->RowHeight = size.RowHeight;
    rowDelegate_->CaptionLines = CaptionLinesFor(tag, settings_.GameMultilineCaptions != 0);
    // Uniform rows take their height from the first row: lay everything out again.
    MachinesListSidePanel->doItemsLayout();
    if (QTreeWidgetItem *current = MachinesListSidePanel->currentItem())
        MachinesListSidePanel->scrollToItem(current);
}

// Copies the column widths, the panel's width and the chosen machine into the settings object.
void TMachinesSidePanel::SaveLayout()
{
    for (int c = 0; c < 7; ++c)
        settings_.MachineColumnWidths[size_t(c)] = MachinesListSidePanel->columnWidth(c);
    // A panel that is not shown may not have been laid out, so its width is not taken and the
    // saved one stays.
    if (isVisible())
        settings_.PanelSize = width();
    settings_.LastSelectedMachine = chosenName_;
}

#include "moc_MachinesPanel.cpp"
