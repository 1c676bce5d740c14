#pragma once

#include "catalogue/GamesListItems.h"

#include <QString>

#include <functional>
#include <vector>

// The identity by which the current game is found again after the list is rebuilt or filtered.
struct LastSelectedGameInfo {
    QString SetName;
    int System = -1;       // ArcadeSystem of an arcade game, console system of a console game
    int KeyByte = -1;      // has-CHD flag (arcade) or media (console); -1 matches any
    int Kind = 0;          // 0 arcade, 1 console or computer
    QString SoftwareList;
};

// The identity of an item, as SelectedGameChanged stores it.
LastSelectedGameInfo GameIdentityOf(const TEasyGameInfo &item);

// The first item in display order that is the game: same set name and, for a console game, its
// system and media; for an arcade game its emulator, has-CHD flag and software list. -1 when
// none matches, or the first visible item when `fallback` is set and the list is not empty.
int FindGameItem(const std::vector<int> &visibleOrder, const std::vector<TEasyGameInfo> &items,
                 const LastSelectedGameInfo &game, bool fallback);

// The games status bar text: set name, clone, BIOS, software list and merged parts.
QString GamesStatusBarText(const GameRecord &record);

// Reloads and filters the games list, one pass at a time: a request that arrives while a pass
// runs is remembered and run once the pass ends. During start-up and while the program is busy
// the lists are loaded but not filtered; a filter held back while busy runs at BusyEnded().
class GamesListRefresher {
public:
    std::function<void()> Reload;         // loads every games list again
    std::function<void()> ApplyFilters;   // filters and finds the current game again
    std::function<bool()> IsBusy;         // a list is being created, a scan or a game runs
    bool StartupInProgress = false;

    void RefreshGamesList(bool reload);
    bool IsRefreshing() const { return running_; }
    void BusyEnded();   // runs a filter pass that was held back while busy

private:
    bool running_ = false;
    bool pending_ = false;
    bool pendingReload_ = false;
    bool filterHeldBack_ = false;
};
