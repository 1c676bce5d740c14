#pragma once

#include "app/DisplaySettings.h"
#include "app/EmulatorOptionFiles.h"
#include "app/GamesFilterSettings.h"
#include "app/MainIniSettings.h"

#include <QSize>

// The settings the main window loads before its first showing and saves when it closes: the
// main INI with the filters and thumbnails of games_filters.ini and the image appearance.
struct MainSettingsState {
    explicit MainSettingsState(bool uhd4k = false) : Main(uhd4k), Filters(uhd4k) {}
    MainIniSettings Main;
    GamesFilterSettings Filters;
    ImageAppearance Images;
};

// What did not reach the disk, so the caller can tell the user.
struct SettingsSaveResult {
    QStringList FailedFiles;   // read-only or not writable
    bool Ok() const { return FailedFiles.isEmpty(); }
};

// The filters and thumbnails, the single background colour, the image appearance and the
// single layout's category, then the main INI (its quick-filter correction sees the filters).
void LoadMainSettings(MainSettingsState &state, QSize screen, bool uhd4k, bool night);
// The single background colour, the main INI (unless read-only) and the thumbnails; with all,
// also the system, quick and miscellaneous filters.
SettingsSaveResult SaveMainSettings(const MainSettingsState &state, bool all, bool uhd4k, bool night);

// Shows the start-up error for MAME-like emulators whose option file is missing and could not
// be created; nothing when the list is empty.
void ShowMameIniFailures(const QList<MameIniFailure> &failures);
