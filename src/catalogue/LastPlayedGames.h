#pragma once

#include "catalogue/GamesListItems.h"
#include "catalogue/PlayedGames.h"

#include <QString>

#include <vector>

class FavoritesFile;

// The newest lines of the played-games files, as the "Last Played Games" window lists them.
inline constexpr int LastPlayedLinesPerFile = 25;

// One played game: an arcade line (kind 0) or a console line (kind 1).
struct TPlayedGameInfo {
    quint8 ArcadeSystem = 255;
    quint8 ConsoleSystem = 255;
    quint8 Media = 255;
    quint8 Kind = 0;
    quint8 NeedsUtf8 = 0;
    QString Title;          // set name or file name without extension until matched
    QString GameName;       // set name, or the whole file name
    QString SoftwareList;
    QString MediaText;      // from the matched games-list item
    QString SoftwareTitle;
    quint8 HasChd = 255;
    quint8 DiskKind = 255;
    bool Favorite = false;
    PlayedValues Values;
    quint8 Availability = 2;
    int IconType = -1;      // the matched item's icon type
    bool Matched = false;
};

// Reads the first 25 lines of one played-games file (empty lines use up their place); lines that
// do not hold a game are skipped. system: the ArcadeSystem (kind 0) or console system (kind 1).
// Favorite flags come from the profile (compared as favorites lines are: without regard to case).
void ReadPlayedGamesFile(const QString &path, int kind, int system, const FavoritesFile *profile,
                         std::vector<TPlayedGameInfo> &played);
// Arcade systems 1..8, then console systems 1..66, each file's lines in file order.
std::vector<TPlayedGameInfo> LoadPlayedGames(const FavoritesFile *profile);
// True when any played-games file exists and is not empty.
bool AnyPlayedGamesFile();

// Copies titles, availability and the arcade details of the games-list items into the played
// games they are (each item to the first unmatched played game with the same kind, system,
// media (console), name and software list).
void MatchPlayedGamesWithGamesList(const std::vector<TEasyGameInfo> &items, std::vector<TPlayedGameInfo> &played);

