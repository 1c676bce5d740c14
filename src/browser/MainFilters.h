#pragma once

#include "browser/GameFilters.h"

#include <QObject>

class TFormMain;

// The main window's game filters: the filter state the tool bar and the filter windows hold, the
// pass that gives the visible items, and the controls that change them.
class TMainFilters : public QObject {
    Q_OBJECT
public:
    explicit TMainFilters(TFormMain *window);

    // The tool-bar state as the pass reads it (list key, parent/clone, have/miss, driver status,
    // quick filter from the main settings; the applied control key of the miscellaneous filters).
    GameFilterState CurrentFilterState() const;
    std::vector<int> FilterGames(const GamesListData &data, bool grouped) const;

    // The machines side panel fills this while it shows.
    MachinesPanelFilter MachinesPanel;
    // The applied "MAME Control Type" of the miscellaneous filters (empty: "List All"); kept for
    // the run only.
    QString ControlTypeKey;

private:
    TFormMain *w_;
};
