#pragma once

#include "catalogue/ListCreationTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

// A new games list of MAME or HBMAME is written into a staging folder beside the list folder and
// then swapped in by renames. Before the first rename, a note in the staging folder names what the
// new list brings and what it takes away, in the list folder and in the system's software-list
// games folder; every other file of a list (MameListFileNames) goes with the swap. While the swap
// runs, the old files it moved aside wait in the staging folder, and a mark there stands for each
// new file that had no old one. From these alone a swap cut short at any point (a kill, a rename
// that failed) is finished or undone whole: both folders hold every file of the old list or of
// the new one, never a mix, or the user is told which list to create again.

// New list files are written into folder + this prefix + the system's lower-case key.
inline constexpr const char *StagingFolderPrefix = ".creating_";

// The files that make one games list of MAME or HBMAME in the arcade games folder: the games,
// ROMs and status lists with their companions, the data files the option editors and filters read,
// the slot and media lists and the "neogeo" and "stv" multi-cartridge lists, and the software
// lists' requirements file. A new list replaces them all, except that it leaves the old
// requirements file when it neither has one of its own nor removes it.
QStringList MameListFileNames(int system);

// Where a list creation stages the software lists it makes, inside its staging folder.
QString StagedSoftwareListFolder(const QString &staging);

// What a new list brings and takes away.
struct ListSwapPlan {
    QStringList NewFiles;               // its files in the list folder, staged in the staging folder
    QStringList RemovedFiles;           // old files of the list folder that go though it has none of its own
    QStringList NewSoftwareListFiles;   // staged in StagedSoftwareListFolder; each replaces every old file of its list
    QStringList RemovedSoftwareLists;   // software lists whose every file goes
};

// The note's file in a staging folder.
QString ListSwapNoteFile(const QString &staging);
// Writes the note that makes a complete staged list due to be swapped in.
bool WriteListSwapNote(const QString &staging, const ListSwapPlan &plan, QString *error = nullptr);

enum class ListSwapOutcome {
    Finished,     // the new list is in place and the staging folder gone
    RolledBack,   // a file could not be replaced: the old list is whole again, the new one stays staged
    Dropped,      // the staged list was not whole or its note was damaged: the old list is whole again
                  // and the staged one removed
    Removed,      // no note: a list never completed (or whose swap had ended) was removed
    Mixed,        // files could not be put back: the folder holds old and new files until a later try
    Stopped,      // stopped where the caller asked, as a kill there would have left it
};

struct ListSwapResult {
    ListSwapOutcome Outcome = ListSwapOutcome::Finished;
    QString Blocked;          // the file that could not be replaced (RolledBack, Mixed)
    QStringList NotPutBack;   // the files that could not be put back (Mixed)
};

// Finishes the swap of the list staged in `staging` (MAME or HBMAME, `system`) into `folder`, or,
// when the staged list is not whole or its note is damaged, undoes whatever an earlier try had
// already moved. Running it again after any outcome, or after a kill at any point, carries on
// from where it stopped. `stopAfter` stops it after that many changes to the folders (-1: never),
// so that a trial can look at every point a kill could leave.
ListSwapResult SwapInStagedList(const QString &staging, const QString &folder, int system, int stopAfter = -1);

// What the program's message box says of a swap that did not finish (none for Finished and
// Stopped); `atStart` for a swap left by an earlier run.
QList<ListCreationMessage> ListSwapMessages(int system, const ListSwapResult &result, bool atStart);

// The staging folders a killed or failed list creation left in the arcade games folder: a list
// whose note is there is swapped in (or its swap undone whole), any other is removed with the
// emulator's outputs in it; also the outputs older versions left beside the lists. Each staging
// folder is dealt with once, and what did not end with a whole list is reported in Messages.
// A list folder that a running copy holds (FolderInUseLock: a list being made or swapped in) is
// left alone; when its swap is decided, the hold is awaited for up to swapWaitMs first, and a swap
// still under way then is reported in Messages, as the lists read next may be incomplete.
struct StaleStagingReport {
    int Handled = 0;   // folders and files dealt with
    QList<ListCreationMessage> Messages;
};
StaleStagingReport RemoveStaleStagingFolders(int swapWaitMs = 0);
