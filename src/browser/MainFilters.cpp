/*
 * Joins the main window's stored settings with this object's own filter fields and runs the games
 * filter.
 */
#include "browser/MainFilters.h"

#include "browser/uMain.h"

TMainFilters::TMainFilters(TFormMain *window) : QObject(window), w_(window)
{
    setObjectName(QStringLiteral("MainFilters"));
}

GameFilterState TMainFilters::CurrentFilterState() const
{
    GameFilterState state = GameFilterStateFromMainIni(w_->State.Settings.Main);
    // The key lives here, not in the settings, so it is added afterwards.
    state.ControlTypeKey = ControlTypeKey;
    return state;
}

std::vector<int> TMainFilters::FilterGames(const GamesListData &data, bool grouped) const
{
    return FilterGamesList(data, w_->State.Settings.Filters, CurrentFilterState(), grouped, MachinesPanel);
}
