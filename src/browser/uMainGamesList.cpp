// The games list views of the main window: showing the visible items, the current game and the
// chain that follows it.
#include "browser/uMain.h"

#include "browser/GamesDetailsView.h"
#include "browser/GamesListModel.h"

#include <QItemSelectionModel>

void TFormMain::SetupGamesListViews()
{
    connect(GamesListView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { SelectedGameChanged(); });
}

void TFormMain::ShowVisibleGames(std::vector<int> visible)
{
    (void)visible;   // every loaded item shows until the views take a visible order
}

int TFormMain::SelectedItemIndex() const { return GamesListView ? GamesListView->CurrentItemIndex() : -1; }

const TEasyGameInfo *TFormMain::SelectedGameItem() const
{
    const int index = SelectedItemIndex();
    if (!Games || index < 0 || index >= static_cast<int>(Games->Items.size()))
        return nullptr;
    return &Games->Items[static_cast<size_t>(index)];
}

void TFormMain::SelectedGameChanged() {}
