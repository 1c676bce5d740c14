// The game filters of the main window: which loaded items the list shows.
#include "browser/uMain.h"

#include "catalogue/GamesListItems.h"

void TFormMain::SetupGameFilters() {}

std::vector<int> TFormMain::FilterGames()
{
    std::vector<int> visible;
    if (!Games)
        return visible;
    visible.reserve(Games->Items.size());
    for (int i = 0; i < static_cast<int>(Games->Items.size()); ++i)
        visible.push_back(i);
    return visible;
}
