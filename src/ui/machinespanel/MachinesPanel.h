#pragma once

#include "catalogue/GamesListItems.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QIcon;
class QLabel;
class QPixmap;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
struct MainIniSettings;

// The machines side panel: the MAME machines that have software lists, each parent with its
// clones; choosing one filters the games list to the software of its lists.

// The four pop-up filters (0 lists all).
struct MachinesPanelFilters {
    int HaveMiss = 0;      // 1 available, 2 missing, 3 missing ROMs/CHDs
    int Driver = 0;        // 1 good + imperfect, 2 good, 3 imperfect, 4 preliminary
    int SaveState = 0;     // 1 supported, 2 unsupported, 3 unknown
    int MachinesList = 0;  // 1 enabled only, 2 disabled only
};
bool MachineMatchesFilters(const TMachineGameInfo &row, const MachinesPanelFilters &filters);

// A parent and its clones (the first row is the parent, or a clone whose parent has no lists).
struct MachinesPanelGroup {
    std::vector<TMachineGameInfo> Rows;
};
// The MAME machines of the loaded list that declare software lists; `Excluded` (ExtraFlag) is
// set for the set names of the disabled-machines list. Groups by parent title, clones by title.
std::vector<MachinesPanelGroup> BuildMachinesPanelGroups(const GamesListData &data, const QStringList &disabled);
// Which rows show: a parent when it passes, another row when it passes and its parent shows.
std::vector<std::vector<bool>> ApplyMachinesFilters(const std::vector<MachinesPanelGroup> &groups,
                                                    const MachinesPanelFilters &filters);
// The first column's title for `visible` machines.
QString MachinesColumnTitle(int visible);

class TMachinesSidePanel : public QWidget {
    Q_OBJECT
public:
    explicit TMachinesSidePanel(MainIniSettings &settings, QWidget *parent = nullptr);

    // Fills the panel from the loaded list; false when no machine has software lists.
    bool LoadMachinesSidePanel(const GamesListData &data);
    void ClearPanel();
    int RowCount() const;
    void ApplyMachinesFilters();
    // The software lists of the chosen machine (null when none is chosen).
    const SharedLines *ChosenSoftwareLists() const { return chosen_.IsEmpty() ? nullptr : &chosen_; }
    QString ChosenMachineName() const { return chosenName_; }
    // Adds (on) or removes (off) the selected machine in the disabled-machines list.
    void SetMachineExcluded(bool on);
    // Row height and icon size of the icon-size tag; the titles wrap onto two lines at the
    // larger sizes while "Multiline Captions (Details/Grouped View)" is checked.
    void SetMachinesPanelIconSize(int tag);
    void SaveLayout();

    QTreeWidget *MachinesListSidePanel = nullptr;
    QMenu *PopupMachinesList = nullptr;

    // The chosen machine changed (double click or Enter): the games list is filtered again.
    std::function<void()> MachinesPanelSelectionChanged;
    // "Customize MAME Machines List" of the filter pop-up.
    std::function<void()> CustomizeMachinesList;
    // The status icon of a row (the main window's standard icons); rows have none while unset.
    std::function<QIcon(const TMachineGameInfo &)> RowIcon;
    // The font and text colour of a row (the games list's item fonts); grey text while unset.
    std::function<std::pair<QFont, QColor>(const TMachineGameInfo &)> RowFont;

    // The picture of a driver status slot (0 good, 3 imperfect, 2 preliminary) for the status bar.
    std::function<QPixmap(int index)> DriverStatusIcon;
    // The state pictures of the rows (the clone mark before a clone's title, the driver status in
    // the "Driver" column); size gives the room each takes.
    void SetStatePictures(std::function<QSize()> size, std::function<QPixmap(int)> picture);
    // A failed write of the disabled-machines list: the file that kept its earlier contents.
    std::function<void(const QString &file)> ReportWriteFailure;

    // The row with the keyboard focus, null when none is selected or the row is filtered out.
    const TMachineGameInfo *FocusedMachine() const;
    // The status bar (while shown): the focused machine's driver status picture and its name with
    // the parent of a clone; empty without a focused machine. force loads the picture again.
    void UpdateMachinesStatusBar(bool force);
    // The panel's status bar (its bottom), hidden while "Show MAME Machines Status Bar" is off.
    QWidget *StatusBarPanelMachines = nullptr;
    QLabel *IconMachineDriverStatus = nullptr;
    QLabel *StatusBar_MachinesGameName = nullptr;
    QAction *PopupShowMAMEMachinesStatusBar = nullptr;

private:
    void BuildPopup();
    void Fill();
    void ChooseFocused();
    MachinesPanelFilters Filters() const;
    TMachineGameInfo *RowOf(QTreeWidgetItem *item);
    const TMachineGameInfo *RowOf(QTreeWidgetItem *item) const;

    MainIniSettings &settings_;
    std::vector<MachinesPanelGroup> groups_;
    std::vector<std::vector<QTreeWidgetItem *>> items_;
    class CaptionRowDelegate *rowDelegate_ = nullptr;
    int shownDriverIcon_ = -1;
    SharedLines chosen_;
    QString chosenName_;
};
