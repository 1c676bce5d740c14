#pragma once

#include <QString>
#include <QStringList>

// The twelve levels of MAME's custom option files, from the most general to the game's own;
// 255 stands for the main option file.
enum CustomIniLevel : int {
    CustomIniDebug = 1,
    CustomIniVertical = 2,
    CustomIniHorizontal = 3,
    CustomIniArcade = 4,
    CustomIniConsole = 5,
    CustomIniComputer = 6,
    CustomIniOtherSystem = 7,
    CustomIniScreen = 8,
    CustomIniDriver = 9,
    CustomIniBios = 10,
    CustomIniParent = 11,
    CustomIniGame = 12,
    CustomIniMain = 255,
};

// What the chain needs to know of the selected game.
struct CustomIniGameInfo {
    QString name;               // set name
    QString parent;             // empty unless a clone
    QString bios;               // BIOS set name, empty when none
    QString driverSource;       // driver source file ("neogeo.cpp"), empty when unknown
    int orientation = -1;       // 0 horizontal, 1 vertical, other values unknown
    int screenType = 0;         // 1 vector, 2 lcd, 3 svg, other values raster
    bool namesSoftwareList = false;
    bool isSoftwareListItem = false;
};

// The stem of a level's file for the game; empty when the level does not apply.
QString CustomIniLevelName(int level, const CustomIniGameInfo &game);
// "Debug ", "Vertical Game " ... as shown before "Settings: " in the editor's caption.
QString CustomIniLevelTitle(int level, const QString &stem);
// The level of an edited file from its stem (the opener's order of tests).
int CustomIniLevelFromStem(const QString &stem, bool driverCommand, bool isBiosSet, bool hasParent);

// The build number used by the thresholds: "0.226" gives 226; -1 for anything else.
int MameBuildNumber(const QString &build);
// Full option editor for builds above 124 and for unknown builds.
inline bool UseFullOptionEditor(int build) { return build > 124 || build < 0; }

// MAME reads a driver's option file from the "source" sub-folder of its ini folder from 0.119
// on. A build that is not known (a MAME that could not be asked) counts as a current one, as it
// does for the choice of the editor: the pop-up's caption, the editor it opens and its delete
// all name the same file.
inline bool DriverFilesInSourceFolder(int build) { return build > 118 || build < 0; }
// The driver's file relative to the ini folder: "source/neogeo.ini", or "neogeo.ini" for an old
// build.
QString DriverOptionFileName(const QString &stem, int build);

// Where a driver (level 9) file lies, for each of its uses: opening it for editing (the file of
// DriverOptionFileName), reading the chain (builds before 0.179 fall back to the plain file while
// the "source" one is missing), and comparing on save (the plain file where one exists).
enum class DriverFilePolicy { Open, ChainRead, CompareOnSave };
QString DriverOptionFile(const QString &iniFolder, const QString &stem, int build, DriverFilePolicy policy);

// The file of one level for the game (ini folder + stem + ".ini", the driver level through
// DriverOptionFile with the given policy); empty when the level does not apply.
QString CustomIniLevelFile(int level, const CustomIniGameInfo &game, const QString &iniFolder, int build,
                           DriverFilePolicy policy = DriverFilePolicy::ChainRead);

// The files read, in order, when a custom file of `level` is edited: the main option file,
// the existing files of levels 1..level, then the edited file itself. For the main level
// only the main option file. Missing custom files are left out.
QStringList CustomIniChainFiles(const QString &mainOptionFile, const QString &iniFolder,
                                const CustomIniGameInfo &game, int level, int build,
                                const QString &editedFile);
