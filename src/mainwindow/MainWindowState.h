#pragma once

#include "core/ArcadeEmulatorRegistry.h"
#include "core/ExtrasSettings.h"
#include "core/MainSettings.h"
#include "conscomp/EmulatorPreparation.h"
#include "conscomp/SystemSettings.h"

#include <array>

// The program state the main window owns for the whole run; logic takes the parts it needs by
// reference.
struct MainWindowState {
    MainSettingsState Settings;
    ArcadeEmulatorRegistry Registry;
    ConsoleSystemSettings Console;   // the 66 console, computer and handheld systems
    PendingRestoreWatch ConsoleRestores;   // the emulators' files that go back once a run the start found has ended
    GameDocumentsSettings GameDocs;
    DisplaySettingsFiles Display;         // as the windows edit them
    DisplaySettingsFiles DisplayLoaded;   // as read at the first showing: the close writes what differs
    std::array<bool, 3> AlterMameIsMame{};   // 1 and 2: the alternative builds are MAME builds
    QString FavoritesProfileTitle = QStringLiteral("Default");   // of the profile Settings.Main.FavoriteFile
    // The values the start-up reported out of range, "file: [section] key=value": the close
    // takes out those no save has corrected, so they are not reported again.
    QStringList ReportedOutOfRange;
};
