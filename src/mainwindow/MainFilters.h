#pragma once

#include "catalogue/GameFilters.h"
#include "ui/filters/uArcadeFiltersExtra.h"
#include "media/icons/ProgramIcons.h"

#include <QObject>

#include <array>
#include <functional>

class FlowRowLayout;
class QAction;
class QBoxLayout;
class QDialog;
class QLabel;
class QMenu;
class TComboBox2Ex;
class TEditEx;
class TFormMain;
class TImageList;
class TSpeedButtonEx;
class TTntEditEx;

// The main window's game filters: the filter state the tool bar and the filter windows hold, the
// pass that gives the visible items, the filter buttons of the tool bar, the search bar, the CPU
// filter panel and the filter windows. Every filter change runs RefreshGamesList(false).
class TMainFilters : public QObject {
    Q_OBJECT
public:
    explicit TMainFilters(TFormMain *window);

    // The tool-bar state as the pass reads it (list key, parent/clone, have/miss, driver status,
    // quick filter from the main settings; the applied control key of the miscellaneous filters).
    GameFilterState CurrentFilterState() const;
    // The normal pass: a search or CPU pass shown before gives way to it (the search text stays
    // in its box, to be applied again).
    std::vector<int> FilterGames(const GamesListData &data, bool grouped) const;
    // The controls take the loaded settings; the controls menu and the CPU list are built. Runs
    // once the settings are loaded (the first filter pass after start-up), again when asked.
    void SyncFromSettings();
    bool Synced = false;

    // The machines side panel fills this while it shows, and sets UpdateMachinesSidePanel to show
    // or hide itself by the "Enable MAME Machines Filter Panel" setting.
    MachinesPanelFilter MachinesPanel;
    std::function<void()> UpdateMachinesSidePanel;
    // Runs with each filter window just before it is shown modally (tests drive the windows).
    std::function<void(QDialog *)> BeforeModal;

    // ---- Tool bar ----
    QWidget *ToolBarButtons = nullptr;
    TImageList *IL_ToolBarButtons = nullptr;
    TSpeedButtonEx *ButtonGameFilterMachineTypeSystemsMulti = nullptr;
    TSpeedButtonEx *ButtonSystemsQuickFilter = nullptr;
    TSpeedButtonEx *ButtonGameFilterFavorites = nullptr;
    TSpeedButtonEx *ButtonArcadeGamesFilters = nullptr;
    TSpeedButtonEx *ButtonGameFilterParentClone = nullptr;
    TSpeedButtonEx *ButtonGameFilterHaveMiss = nullptr;
    TSpeedButtonEx *ButtonGameFilterDriverStatus = nullptr;
    TSpeedButtonEx *ButtonExtraFilters = nullptr;
    QMenu *PopupGameFilterParentClone = nullptr;
    QMenu *PopupGameFilterHaveMiss = nullptr;

    // ---- Search bar ----
    QWidget *PanelSearchGames_ToolBar = nullptr;
    QLabel *LabelSearchGamesBy_ToolBar = nullptr;
    TTntEditEx *FilterGameTitle_ToolBar = nullptr;
    TSpeedButtonEx *ButtonFilterTitleApply_ToolBar = nullptr;
    TSpeedButtonEx *ButtonFilterControls_ToolBar = nullptr;
    TSpeedButtonEx *ButtonFilterTitleReset_ToolBar = nullptr;
    TSpeedButtonEx *ButtonFilterTitleSettings_ToolBar = nullptr;
    QMenu *PopupFilterGameTitle = nullptr;
    QMenu *PopupSearchBarControlsFilter = nullptr;
    QAction *FilterTextBarIncludeToolBarFilters = nullptr;
    QAction *FilterSearchBarUseSmallIcons = nullptr;
    QAction *FilterSearchBarShowFilterLabels = nullptr;
    std::array<QAction *, SearchFieldCount> SearchFieldItems{};
    QList<ControlTypeEntry> ControlTypeList;

    // ---- CPU filter ----
    QWidget *PanelFilterCPU = nullptr;
    TEditEx *FilterCPU = nullptr;
    TComboBox2Ex *FilterCPUList = nullptr;
    TSpeedButtonEx *ButtonFilterCPUApply = nullptr;
    TSpeedButtonEx *ButtonFilterCPUReset = nullptr;
    QLabel *FilterCPU_ButtonClose = nullptr;

    // ---- Windows that live for the run ----
    TFormArcadeFiltersExtra *FormArcadeFiltersExtra = nullptr;
    TFormArcadeFiltersDriverStatus *FormArcadeFiltersDriverStatus = nullptr;

    // ---- Commands ----
    void PopupShowParentCloneClick(int tag);
    void PopupShowHaveMissClick(int tag);
    void ButtonGameFilterDriverStatusClick();
    void ButtonGameFilterMachineTypeSystemsMultiClick();
    void ButtonSystemsQuickFilterClick();
    // The console systems of the games filter, chosen in the system selector.
    void MenuConsoleSystemsFilterClick();
    void ButtonArcadeGamesFiltersClick();
    void ButtonExtraFiltersClick();
    void ToggleFavoritesFilter();
    void UpdateToolBarButtonIcons();
    // Gives a tool bar button its icon: the button shows the icon alone, its caption only when
    // the icon file is missing.
    void SetButtonIcon(TSpeedButtonEx *button, const ToolBarIconChoice &icon, const QString &fallback);
    void UpdateFavoritesFilterButtons();
    void UpdateArcadeFiltersButtonHint();

    void FilterGameTitle_TitleClick(int field);
    void ApplySearchFilter();
    void ApplyControlsSearch(const QString &controlKey);
    void ButtonFilterTitleResetClick();
    void BuildControlsFilterMenu();
    void LayoutToolBarSearchPanel();
    void FilterSearchBarHelpClick();
    void FillCPUFilterList();
    void ShowCPUFilterPanel();   // fills the CPU list the first time
    void CloseCPUFilterPanel();   // the "X" label
    void ApplyCPUFilter();

private:
    void BuildToolBar();
    void BuildSearchBar(FlowRowLayout *row);
    void BuildCPUPanel(QWidget *parent);
    void FilterChanged();                      // a filter pass without reloading
    void RunModal(QDialog *dialog, QWidget *button);
    void ShowPass(std::vector<int> visible);  // a search or CPU pass's result
    // A search's pass over the games (the search box's text or a control key) and its showing.
    std::vector<int> SearchGames(const GamesListData &data, const SearchBarQuery &query, bool grouped) const;
    void RunSearch(const SearchBarQuery &query);
    void FocusGamesList();
    bool Grouped() const;
    void SaveFiltersSection(bool (*save)(const GamesFilterSettings &, const QString &));
    TSpeedButtonEx *NewButton(const char *name, const QString &hint);

    TFormMain *w_;
    bool cpuListFilled_ = false;   // the CPU list is read when its panel first shows
    QBoxLayout *searchLine_ = nullptr;   // the search edit, a gap and the four buttons
};
