#pragma once

#include "mameopts/CustomIniChain.h"

#include <QPixmap>
#include <QString>

#include <functional>

struct ArcadeEmulatorRegistry;
class QWidget;

// What the option editors' openers take from the main window.
struct MameEditorContext {
    ArcadeEmulatorRegistry *registry = nullptr;
    QWidget *parent = nullptr;
    int *validateAllCustomFiles = nullptr;   // "Validate All Custom Files on Save", kept between openings
    std::function<QString()> manualsFolder;
    std::function<void(const QString &)> setManualsFolder;
    // The selected game (custom option files).
    bool hasGame = false;
    int gameSystem = 0;
    CustomIniGameInfo game;
    bool gameIsBiosSet = false;
    QString gameTitle;           // the header's title in a custom editor
    QString statusBarName;       // the status bar's game name line
    QString availabilityName;
    int gameAvailability = -1;   // colours the custom editor's header bar
    QPixmap gameStatusIcon;      // the game's icon in the list, shown in the custom editor's header
};

// Which editor a build gets: the full one above 124 and for unknown builds (-1).
enum class MameEditorKind { Full, Simple };
MameEditorKind MameEditorFor(int build);

// The main option file of MAME or HBMAME that MAME reads (a system-wide one too: a save writes
// the user's copy); made by "-createconfig" only when MAME has none at all (the emulator's paths
// are read again then). Empty when there is none and none could be made.
QString FindOrCreateMainOptionFile(ArcadeEmulatorRegistry &registry, int system, const QString &exePath);

// "Emulators Default Settings" and the emulator set-up: the main option file's editor. buildText
// "0.251" or empty for the stored build.
void OpenEmulatorOptionsEditor(MameEditorContext &context, const QString &exePath, const QString &versionText,
                               const QString &buildText, int system);
// The game pop-up's "Custom Settings": one custom option file of the chain for the selected game.
void EditCustomOptionsFile(MameEditorContext &context, const QString &stem, bool driver);
// Deletes that file after asking; true when it was deleted.
bool DeleteCustomOptionsFile(MameEditorContext &context, const QString &stem, bool driver);
// The custom option file of a stem for the selected game's system: for MAME the file of that name
// MAME reads from its inipath when it may be rewritten, a writable copy ahead of it when not
// (Source then names the file read today), and a new file in the ini folder MAME reads. Empty
// without an ini folder or for a stem that is no plain name.
struct CustomOptionFileLocation {
    QString File;
    QString Source;
};
CustomOptionFileLocation LocateCustomOptionFile(const ArcadeEmulatorRegistry &registry, int system, const QString &stem,
                                                bool driver);
QString CustomOptionFilePath(const ArcadeEmulatorRegistry &registry, int system, const QString &stem, bool driver);
