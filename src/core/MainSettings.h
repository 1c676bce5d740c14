#pragma once

#include "core/DisplaySettings.h"
#include "core/EmulatorOptionFiles.h"
#include "core/GamesFilterSettings.h"
#include "core/MainIniSettings.h"
#include "core/UserMessages.h"

#include <QSize>

// The settings the main window loads before its first showing and saves when it closes: the
// main INI with the filters and thumbnails of games_filters.ini and the image appearance.
struct MainSettingsState {
    explicit MainSettingsState(bool uhd4k = false) : Main(uhd4k), Filters(uhd4k) {}
    MainIniSettings Main;
    GamesFilterSettings Filters;
    ImageAppearance Images;
    // Values of the last load outside their range (read as their defaults), "file: [section] key=value".
    QStringList OutOfRange;
    // Filter groups of games_filters.ini that held such values: the next save writes them as
    // they were read, though a close otherwise leaves the filter sections to the filter windows.
    GamesFilterGroups FiltersToCorrect;
    // The filters were read from the main INI, where older versions kept them: the start could not
    // move them into games_filters.ini. They stay there until a save writes games_filters.ini whole.
    bool FiltersInMainIni = false;
};

// What did not reach the disk, so the caller can tell the user.
struct SettingsSaveResult {
    QStringList FailedFiles;   // read-only or not writable
    bool Ok() const { return FailedFiles.isEmpty(); }
};

// The filters and thumbnails, the single background colour, the image appearance and the
// single layout's category, then the main INI (its quick-filter correction sees the filters).
void LoadMainSettings(MainSettingsState &state, QSize screen, bool uhd4k, bool night);
// The single background colour, the main INI (unless read-only; `NightModeEnabled` from
// `night`) and the thumbnails; with all, also the system, quick and miscellaneous filters (the
// filter dialogs save those when confirmed, so closing passes false). Filters still in the main
// INI are all saved into games_filters.ini, and kept in the main INI unless that succeeded.
SettingsSaveResult SaveMainSettings(const MainSettingsState &state, bool all, bool night);

// The display settings files read at the first showing: videopreview.ini, the arcade image
// folders (sysimagefolders_arcade.ini, or MAME's and HBMAME's own "ui.ini") and the games-list
// fonts of the current mode. Their windows edit these; the close writes what changed.
struct DisplaySettingsFiles {
    VideoPreviewSettings VideoPreview;
    ArcadeImageFolders ImageFolders;
    GamesListFontSet Fonts;
    bool FontsNight = true;   // the mode whose font file the fonts came from
};
// Creates the Night Mode font file from the light one (or the defaults) when it is missing, then
// reads all three.
void LoadDisplaySettingsFiles(DisplaySettingsFiles &files, const ArcadeEmulatorRegistry &registry, bool night,
                              bool uhd4k);
// The values of videopreview.ini and the fonts file that LoadDisplaySettingsFiles will read as
// their defaults, "file: [section] key=value", for the start-up report that comes first.
QStringList DisplaySettingsOutOfRange(bool night, bool uhd4k);
// Writes each file whose values differ from `loaded` (a plain start and close writes nothing); one
// of them that is read-only is left as it is and counts among the failed.
SettingsSaveResult SaveDisplaySettingsFiles(const DisplaySettingsFiles &files, const DisplaySettingsFiles &loaded,
                                            const ArcadeEmulatorRegistry &registry);

// The one start-up report of damaged settings: files copied aside as ".bad" and values outside
// their range read as defaults. Nothing when both are empty. A window that reads its settings
// later reports its own values the same way under its caption.
UserMessage DamagedSettingsMessage(const QStringList &badCopies, const QStringList &outOfRange,
                                   const QString &caption = QStringLiteral("Startup"));
// Adds each "[section] key=value" of `values` to `report` as "file: [section] key=value", once.
void AppendOutOfRange(QStringList &report, const QString &file, const QStringList &values);
// Takes the values of `report` (as above) out of those of `files` that still hold them, so that
// each reads as the default it was read as and is not reported again; a read-only file stays as
// it is. The answer names the files that could not be written.
QStringList RemoveReportedValues(const QStringList &report, const QStringList &files);
// Settings files are text: one holding other control bytes (binary garbage) would be read as
// defaults and overwritten at close. Each such file is first copied beside itself as
// name + ".bad"; the answer lists the files copied (the caller says so once).
QStringList KeepDamagedSettingsFiles(const QStringList &files);
bool IsDamagedSettingsText(const QByteArray &bytes);
// The program's own settings files that the start-up reads.
QStringList ProgramSettingsFiles();

// Shows the start-up error for MAME-like emulators whose option file is missing and could not
// be created; nothing when the list is empty.
void ShowMameIniFailures(const QList<MameIniFailure> &failures);
