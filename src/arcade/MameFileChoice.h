#pragma once

#include <QString>
#include <QStringList>

// The chooser of MAME's run files: recorded input, save states, recordings, effect overlays,
// shadow masks and user-interface fonts. What it lists, its caption, and what a confirmed name
// becomes on the command line or in an option.
enum MameFileKind : int {
    MameFilePlaybackInput = 20,
    MameFileRecordInput = 21,
    MameFileSaveState = 22,
    MameFileRecordWave = 23,
    MameFileRecordMng = 24,
    MameFileRecordAvi = 25,
    MameFileNone = 26,
    MameFileRunEffectOverlay = 27,
    MameFileEffectOverlay = 28,
    MameFileFontMain = 29,
    MameFileFontCustom = 30,
    MameFileHlslShadowMask = 31,
    MameFileBgfxShadowMask = 32,
};

struct MameFileChoice {
    int kind = MameFileNone;
    bool hasGame = false;          // a game is selected (kinds 20 to 25 and 27 need one)
    QString setName;
    QString softwareList;          // a software-list game's list, else empty
    QString optionText;            // kinds 29 and 30: the ";"-separated font folders
    QString exePath;               // relative folders are taken from the emulator's folder
    QString inputFolder;           // MAME's input_directory, absolute
    QString stateFolder;           // MAME's state_directory, absolute
    QString recordingRoot;         // the program's recording folder of the system, absolute
    QStringList artworkFolders;    // MAME's artpath entries
};

bool IsMameFileKind(int kind);
// Whether the chooser may open: the kinds that need a game have one, the font kinds a folder text.
bool MameFileChoiceAllowed(const MameFileChoice &choice);
// "list/set/" for the run kinds (20 to 25) of a software-list game, else empty.
QString MameFileChoiceSubPath(const MameFileChoice &choice);
// The folder shown above the list: the input or state folder with the sub-path, the recording
// folder; empty for the kinds that list several folders.
QString MameFileChoiceFolder(const MameFileChoice &choice);
// The candidate files, full paths, sorted, without duplicates; folders that do not exist add
// nothing.
QStringList MameFileChoiceCandidates(const MameFileChoice &choice);
// The chooser's caption of a kind.
QString MameFileChoiceCaption(int kind);
// What a confirmed name becomes; empty for an empty or unusable name (one holding a folder
// separator or "..": only names of the listed folder are taken).
QString MameFileChoiceResult(const MameFileChoice &choice, const QString &name);
