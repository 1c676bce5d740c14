#pragma once

#include "core/GamesFilterSettings.h"

#include <QDialog>
#include <QSize>

#include <array>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class TBitBtnEx;

inline constexpr int MachineTypeCount = 8;

// The machine type flags in their fixed order (ArcadeSystems ... EnableMAMEMachinesFilterPanel).
std::array<quint8, MachineTypeCount> MachineTypeFlags(const GamesFilterSettings &settings);
void SetMachineTypeFlags(GamesFilterSettings &settings, const std::array<quint8, MachineTypeCount> &flags);
QString MachineTypeCaption(int type);

// The full selection the machine type and systems window edits.
struct SystemsSelection {
    std::array<quint8, GamesFilterArcadeCount> Arcade{};
    std::array<quint8, GamesFilterConsoleCount> Console{};
    std::array<quint8, MachineTypeCount> MachineTypes{};
};
SystemsSelection CurrentSystemsSelection(const GamesFilterSettings &settings);
struct SystemsApplyResult {
    bool SelectionChanged = false;   // a system or one of the machine types 0..6
    bool PanelChanged = false;       // "Enable MAME Machines Filter Panel"
};
SystemsApplyResult ApplySystemsSelection(const SystemsSelection &working, GamesFilterSettings &settings);

// The groups of the systems pop-ups: 0 arcade, 1 console, computer and handheld, 2 console,
// 3 computer, 4 handheld (a system's kind is the first of console, computer, handheld it is).
bool SystemInGroup(int group, bool arcade, int system);

// How the machine type and systems window is laid out on a screen: tiles per row of both lists,
// their tile and icon sizes, the font, and whether the systems show as icon tiles (large screen).
struct SystemsFilterLayout {
    int SystemsPerRow = 5;
    int TypesPerRow = 4;
    QSize SystemTile{240, 36};
    QSize TypeTile{300, 40};
    int SystemIcon = 32;
    int TypeIcon = 32;
    int FontSize = 9;
    bool SystemIconTiles = false;
    int BottomPanel = 0;   // 0: the buttons' own height
};
SystemsFilterLayout SystemsFilterLayoutFor(const QSize &screen, bool uhd4k);
// The height of the systems list for `visible` entries: as many rows as needed, at least one.
int SystemsFilterListRows(const SystemsFilterLayout &layout, int visible);

// "Machine Type and Systems Filters".
class TFormSelectFilterSystemMega : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelectFilterSystemMega(GamesFilterSettings &settings, QWidget *parent = nullptr);

    SystemsSelection Working;
    SystemsApplyResult Result;

    QListWidget *MachinesTypeList = nullptr;
    QListWidget *SystemsListView = nullptr;
    QMenu *PopupSystems = nullptr;
    QLabel *LabelCategoryIniForMESS = nullptr;
    TBitBtnEx *ButtonOk = nullptr;
    TBitBtnEx *ButtonCancel = nullptr;
    TBitBtnEx *ButtonReset = nullptr;
    TBitBtnEx *ButtonHelp = nullptr;

    void ButtonResetClick();
    void CheckGroup(int group, bool check);   // the pop-up's items
    void ButtonHelpClick();
    void done(int result) override;

protected:
    // Kept 45 pixels above the desktop's bottom and inside its right edge.
    void showEvent(QShowEvent *event) override;

private:
    void MachineTypeChanged(QListWidgetItem *item);
    void SystemChanged(QListWidgetItem *item);
    void UpdateSystemsVisibility();
    GamesFilterSettings &settings_;
    bool filling_ = false;
};

// Takes the quick systems selection: per system whether it is selected (arcade 1..8, console
// 1..66; index 0 unused). True when an entry changed.
bool ApplyQuickSelection(const std::array<quint8, GamesFilterArcadeCount> &arcade,
                         const std::array<quint8, GamesFilterConsoleCount> &console, GamesFilterSettings &settings);

// The columns of the quick filter's list for `entries` systems on a screen of that height: few
// systems take one column, more take several (five from 1080 lines up); the large-screen mode
// has its own counts of icon tiles a row.
int QuickFilterColumns(int screenHeight, int entries, bool uhd4k);

// "Systems Quick Filter". FormTag 500 when it closed through "Disable Quick Filter".
class TFormSelectFilterSystemSimple : public QDialog {
    Q_OBJECT
public:
    TFormSelectFilterSystemSimple(GamesFilterSettings &settings, bool quickEnabled, QWidget *parent = nullptr);

    int FormTag = 0;
    bool Changed = false;

    QListWidget *ConsCompSystemsListView = nullptr;
    QLabel *LabelSysTotalSelected = nullptr;
    QMenu *PopupSystems = nullptr;
    QWidget *PanelBottom = nullptr;
    TBitBtnEx *ButtonOk = nullptr;
    TBitBtnEx *ButtonCancel = nullptr;
    TBitBtnEx *ButtonReload = nullptr;
    TBitBtnEx *ResetToMachineTypeSystemsMegaFilter = nullptr;
    TBitBtnEx *ButtonHelp = nullptr;

    void ButtonReloadClick();
    void ButtonHelpClick();
    void SelectGroup(int group, bool select);
    int SelectedCount() const;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SelectionChanged();
    void LayoutQuickFilterBottom4K();
    // The list as wide as its columns and as high as its rows, the window around it.
    void FitListToItsSystems();
    GamesFilterSettings &settings_;
};
