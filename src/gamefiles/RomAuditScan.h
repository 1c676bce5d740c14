#pragma once

#include "gamefiles/RomAudit.h"

#include <QString>

#include <functional>
#include <vector>

struct ArcadeEmulatorRegistry;
struct GamesListData;

// The ROM audit of one games list (an arcade emulator's own list or one MAME software list)
// over the games loaded in the main window: each game taking part is decided (ScanGame), the
// changed status lines are written back once, atomically, and so is the ".miss" record.
// Archives are looked up and listed in parallel before the games are decided in list order.

struct ScanGamesRequest {
    int Kind = ScanKindAll;
    bool ByListGenerator = false;   // lifts the MAME sets test
    QString SoftwareList;           // empty: the emulator's own list
    int ArcadeSystem = -1;
    int ScanMode = 0;               // 0 Full, 1 Quick, 2 Force
    int ScanSetsModeMAME = 0;       // 0 all sets, 1 arcade/machines, 2 software-list games
    int SoftwareListCreationMode = 0;
    int FocusedItem = -1;           // kind 3
    std::vector<int> SelectedItems; // kind 5
};

struct ScanGamesHooks {
    std::function<void(const QString &text, bool append)> StatusType;
    std::function<void(const QString &text)> StatusMessage;
    std::function<void(qint64 done, qint64 total)> StatusProgress;
    std::function<void()> ShowStatusWindow;
    std::function<void()> KeepAlive;   // pending window messages; the caller throttles
    std::function<void(ChdHeaderResult, const QString &path, int version)> ChdError;
    std::function<void(const QString &path)> WriteFailed;
    std::function<QString(const QString &list)> SoftwareListDescription;
};

struct ScanGamesResult {
    int Changed = 0;           // games whose result changed (0 for kind 3)
    bool AnyChanged = false;
    bool Ran = false;          // false when the scan refused to run
    std::vector<int> ChangedItems;
};

// The games of the list that take part: same emulator and software list, and of the kind.
bool GameTakesPart(const TEasyGameInfo &item, int kind, int arcadeSystem, const QString &softwareList);

ScanGamesResult ScanGames(GamesListData &list, ArcadeEmulatorRegistry &registry, const ScanGamesRequest &request,
                          const ScanGamesHooks &hooks = {});
