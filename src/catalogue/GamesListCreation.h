#pragma once

#include "catalogue/GamesListSwap.h"
#include "catalogue/ListCreationTypes.h"
#include "catalogue/OwnFileReads.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct ArcadeEmulatorRegistry;
class SoftwareListPreparation;
class ProcessRunner;

// Creating the games list of an arcade emulator from its own output. For MAME and HBMAME the
// emulator is run for its machine list ("-listxml" from 0.70 on or when the version is unknown,
// "-listinfo" and "-listdetails" before) and for its slot and media lists (from 0.162 on); the
// output is read into new list files under temporary names, which replace the old ones only
// after a complete parse. A run counts only when the emulator started, ended with exit code 0
// and wrote an output whose last element is closed; anything else is reported and leaves the
// old list files as they were.

// A piece of work of list creation that runs on a worker thread. Work touches no widget and
// reports only through queued calls; Finish runs on the calling thread once Work has ended.
struct SoftwareListGamesJob {
    std::function<void()> Work;
    std::function<void()> Finish;
    // Once Work has ended: the software lists whose old files go with the new games list.
    std::shared_ptr<const QStringList> DroppedLists;
};

// What creation asks of the main window and of the other subsystems. An unset hook does nothing
// (answers "no" or 0).
struct GamesListCreationHooks {
    // The status window.
    std::function<void()> ShowStatusWindow;   // shows it (when hidden) and starts its timer
    std::function<void()> CloseStatusWindow;
    std::function<bool()> StatusWindowVisible;
    std::function<void(const QString &)> StatusType;
    std::function<void(const QString &)> StatusMessage;
    std::function<void(qint64 done, qint64 total)> StatusProgress;
    // The busy box of the slot and media lists when the status window is hidden.
    std::function<void(const QString &title, const QString &text)> ShowBusyBox;
    std::function<void()> CloseBusyBox;
    // The program's message box; by default ShowListCreationMessage.
    std::function<void(const ListCreationMessage &)> ShowMessage;

    // Main-window state and follow-up steps.
    std::function<bool()> StartupInProgress;
    std::function<int()> SoftwareListCreationMode;     // Tag of "Create MAME Software List Games"
    std::function<bool()> AddDeviceSetsWithNoRoms;      // Tag 1 of the hidden device-sets item
    std::function<void(bool reload)> RefreshGamesList;
    std::function<void(int state)> SetGamesListUpdating;
    std::function<void(int system)> ScanGames;
    std::function<void(int system, const QStringList &softwareLists)> ScanSoftwareListGames;
    std::function<void()> FillCPUFilterList;
    std::function<void()> ResetImagePanels;
    std::function<void()> FocusGamesList;
    // The software-list side: the "neogeo" and "stv" multi-cartridge lists (written into the given
    // folder, where the new list is staged), and the creation run over the collected list names
    // (modes 1 and 2). The creation run is handed back as a job: it reads only the hash files and
    // the names the machine list gave, so it runs on a worker thread while the emulator's slot and
    // media lists are still being written. It is handed the reading of the hash files that began
    // while the emulator still ran (none when it could not begin), and the new list's staging
    // folder, where it writes its lists and the requirements file so that they come with the list.
    std::function<void(int system, const QString &listName, const QString &folder)> CreateMultiCartridgeList;
    std::function<SoftwareListGamesJob(int system, const QStringList &listNames, int mode,
                                       std::shared_ptr<SoftwareListPreparation> prepared, const QString &staging)>
        CreateSoftwareListGames;
    // The lists of the other arcade emulators (Supermodel, Daphne, datafiles).
    std::function<bool(int system)> CreateOtherArcadeGamesList;
};

struct GamesListCreationContext {
    ArcadeEmulatorRegistry &Registry;
    ProcessRunner &Runner;
    GamesListCreationHooks Hooks;
    // 1 while the new lists are reloaded and audited; other commands skip their work meanwhile.
    quint8 CreatingGamesLists = 0;
    // The state last given to SetGamesListUpdating.
    int GamesListUpdating = 0;
    // How long each step of the last creation took (the emulator's runs, reading its output),
    // in milliseconds, in the order they ended.
    std::vector<std::pair<QString, qint64>> StepTimes = {};
    // Where a trial cuts the swap of a new list short, as a kill there would: after that many
    // changes to the folders (-1: never).
    int SwapStopAfter = -1;
};

// The entry point a window calls: one system (1..8; -1 does nothing), or 500 with the digit text
// of the chosen systems ("15" for MAME and HBMAME; only "1" to "8" count). Holds the busy guard
// while it works and does nothing when another long job runs. True when a list was created.
inline constexpr int SeveralArcadeSystems = 500;
bool CreateArcadeGamesList(GamesListCreationContext &context, int system, const QString &digits = QString());

// One system, dispatched to its reader; the software-list names MAME or HBMAME listed are handed
// back for the software-list audit.
bool CreateGamesListForArcadeSystem(GamesListCreationContext &context, int system, QStringList &softwareLists);
bool CreateMAMEGamesList(GamesListCreationContext &context, int system, QStringList &softwareLists);

// "-listslots" (which 1) or "-listmedia" (which 0) into the arcade games folder, from 0.162 on;
// with skipIfPresent an existing file is kept. Lines holding " (none)" are dropped. True when the
// file was made.
bool CreateSlotsAndMediaLists(GamesListCreationContext &context, int system, int which, bool skipIfPresent);

void SetGamesListUpdating(GamesListCreationContext &context, int state);

// Which commands a MAME build gets.
struct MameListRoute {
    bool ListXml = true;          // else "-listinfo" and "-listdetails"
    bool SlotsAndMedia = false;   // "-listslots" and "-listmedia"
    bool SlotsAndMediaFromListXml = false;   // those two lists are made from the "-listxml" output
    bool CollisionCheck = false;  // CRC-32 collision check of the ROMs list
};
MameListRoute MameListRouteFor(int version);

// The check of an emulator's list output before anything is replaced.
enum class ListOutputState { Good, Missing, Empty, Incomplete, DiskFull, Unreadable };
enum class ListOutputKind { Xml, ListInfo, Plain };
// Missing or empty files, an XML output whose last line is not the closing line of its root
// element, and a -listinfo output that does not end with ")" are not good; an empty or cut file
// on a full disk is DiskFull, so the user learns to free space instead of doubting the emulator.
// The file is opened as OpenFileForReading does for `owner` (an output the program had written
// into its folders is its own): what it does not read (a named pipe, another user's file where
// others may write) is Unreadable, and *reason (when given) says why.
ListOutputState CheckListOutput(const QString &file, ListOutputKind kind, FileOwner owner = FileOwner::Program,
                                QString *reason = nullptr);
// What the message box says of an Unreadable output ("%1" stands for the file).
QString UnreadableListOutputText(const QString &reason);

// The arcade system's games list exists: its ".zv" is there and not empty, and so are its
// ".zvrom" (except for Daphne) and ".zvstatus"; with a software-list name, in the system's
// software-list games folder, where the ".zvrom" is missing for a list whose items need no ROMs.
bool ArcadeGamesListExists(int system, const QString &softwareList = QString());
// The system's software-list games folder holds "*.zv", "*.zvrom" and "*.zvstatus" files.
bool SoftwareListGamesListsExist(int system);
// folder + name when that file exists, else folder + subfolder + "/" + name when that does,
// else empty; empty for an empty folder.
QString LocateFileInFolder(const QString &name, const QString &subfolder, const QString &folder);
// AlterMAME 1 and 2 are MAME builds when their executable path holds "mame" or "ume".
std::array<bool, 3> CheckAlterMAMEExecutables(const ArcadeEmulatorRegistry &registry);

// The message for an emulator's list output that was ended whole after it wrote nothing for the
// idle limit (ProcessIdle): the emulator (its executable highlighted), the list and the time, then
// `outcome`, what stays as it was. An empty caption is "Error: Create Games List [<title>]".
ListCreationMessage ListRunIdleMessage(int system, const QString &exe, const QString &listSwitch, const QString &fileName,
                                       const QString &outcome = QStringLiteral("The games list stays as it was."),
                                       const QString &caption = QString());

// Shows a list-creation message in the program's message box, the path or name highlighted.
void ShowListCreationMessage(const ListCreationMessage &message);
// The same text in the question box with Yes and No; true for Yes.
bool AskListCreationQuestion(const ListCreationMessage &message);
