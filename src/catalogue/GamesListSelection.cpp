/*
 * Reduces a list item to a small identity, finds that identity again in a changed list, builds the
 * status bar text and runs the refresh passes. FindGameItem depends on the values GameIdentityOf
 * writes, above all -1 for a system or media it does not know. The refresher's flags are plain
 * bools shared by its two methods, so its calls belong on one thread.
 */
#include "catalogue/GamesListSelection.h"

LastSelectedGameInfo GameIdentityOf(const TEasyGameInfo &item)
{
    LastSelectedGameInfo game;
    game.SetName = item.SetName;
    game.SoftwareList = item.SoftwareList;
    game.Kind = item.GameKind == 1 ? 1 : 0;
    if (game.Kind == 1) {
        // An item's 255 becomes -1, which FindGameItem lets match any value: a console game with
        // system 255 and media 3 is stored as -1 and 3, so the media still narrows the search and
        // the system does not.
        game.System = item.ConsoleSystem == 255 ? -1 : item.ConsoleSystem;
        game.KeyByte = item.MediaKind == 255 ? -1 : item.MediaKind;
    } else {
        game.System = item.ArcadeSystem == 255 ? -1 : item.ArcadeSystem;
        game.KeyByte = item.HasChd;
    }
    return game;
}

int FindGameItem(const std::vector<int> &visibleOrder, const std::vector<TEasyGameInfo> &items,
                 const LastSelectedGameInfo &game, bool fallback)
{
    if (visibleOrder.empty())
        return -1;
    if (!game.SetName.isEmpty()) {
        for (int index : visibleOrder) {
            const TEasyGameInfo &item = items[size_t(index)];
            if (item.SetName != game.SetName)
                continue;
            if (game.Kind == 1) {
                if (item.GameKind != 1)
                    continue;
                if (game.System != -1 && item.ConsoleSystem != game.System)
                    continue;
                if (game.KeyByte != -1 && item.MediaKind != game.KeyByte)
                    continue;
            } else {
                if (item.GameKind == 1)
                    continue;
                if (game.System != -1 && item.ArcadeSystem != game.System)
                    continue;
                if (game.KeyByte != -1 && item.HasChd != game.KeyByte)
                    continue;
                // Compared exactly, with no wildcard: a game stored with an empty software list
                // matches only an item whose list is empty too.
                if (item.SoftwareList != game.SoftwareList)
                    continue;
            }
            return index;
        }
    } else if (!fallback) {
        return -1;
    }
    return fallback ? visibleOrder.front() : -1;
}

QString GamesStatusBarText(const GameRecord &record)
{
    QString text = record.SetName;
    if (!record.CloneOf.isEmpty())
        text += QStringLiteral(" [clone of ") + record.CloneOf + u']';
    // A set that names itself as its BIOS gets no tag.
    if (!record.BiosName.isEmpty() && record.BiosName != record.SetName)
        text += QStringLiteral(" [bios ") + record.BiosName + u']';
    if (!record.SoftwareList.isEmpty())
        text += QStringLiteral(" [software ") + record.SoftwareList + u']';
    if (record.Merged)
        text += QStringLiteral(" [merged]");
    return text;
}

void GamesListRefresher::RefreshGamesList(bool reload)
{
    if (running_) {
        // Never start a pass inside another: remember it (a reload wins) and run it afterwards.
        pending_ = true;
        pendingReload_ = pendingReload_ || reload;
        return;
    }
    running_ = true;
    bool doReload = reload;
    for (;;) {
        // Cleared before the callbacks run, so that a request made from inside them is still seen
        // at the end of the pass. Nested requests collapse: one with reload and one without give a
        // single further pass, with a reload.
        pending_ = false;
        if (doReload && Reload)
            Reload();   // the lists are loaded even during start-up or while busy
        if (StartupInProgress) {
            // the first activation filters
        } else if (IsBusy && IsBusy()) {
            filterHeldBack_ = true;
        } else if (ApplyFilters) {
            filterHeldBack_ = false;
            ApplyFilters();
        }
        if (!pending_)
            break;
        // Taken over and cleared together, otherwise every later pass would reload again.
        doReload = pendingReload_;
        pendingReload_ = false;
    }
    running_ = false;
}

void GamesListRefresher::BusyEnded()
{
    // The lists were already loaded, so no reload is asked for. IsBusy must return false by now,
    // or the filter is held back once more.
    if (filterHeldBack_ && !running_)
        RefreshGamesList(false);
}
