// The game filters of the main window: which loaded items the list shows.
#include "mainwindow/uMain.h"

#include "catalogue/GameFilters.h"
#include "ui/gameslist/GamesListModel.h"
#include "mainwindow/MainFilters.h"
#include "catalogue/GamesListItems.h"
#include "ui/common/uStatus.h"

void TFormMain::SetupGameFilters()
{
    GameFiltersUi = new TMainFilters(this);
}

std::vector<int> TFormMain::FilterGames()
{
    if (!Games)
        return {};
    if (FormStatus && FormStatus->isVisible() && !Games->Items.empty())
        SetStatusMessage(QStringLiteral("Applying filters."));
    const bool grouped = GamesModel && GamesModel->IsGrouped();
    std::vector<int> shown;
    if (GameFiltersUi) {
        // The first pass after start-up comes after the settings are loaded.
        if (!GameFiltersUi->Synced && !StartupInProgress)
            GameFiltersUi->SyncFromSettings();
        shown = GameFiltersUi->FilterGames(*Games, grouped);
    } else {
        const GameFilterState state = GameFilterStateFromMainIni(State.Settings.Main);
        shown = FilterGamesList(*Games, State.Settings.Filters, state, grouped);
    }
    if (!Games->RemovedItems.empty())
        std::erase_if(shown, [this](int item) { return Games->RemovedItems.count(item) != 0; });
    return shown;
}
