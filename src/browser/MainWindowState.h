#pragma once

#include "app/ArcadeEmulatorRegistry.h"
#include "app/ExtrasSettings.h"
#include "app/MainSettings.h"

// The program state the main window owns for the whole run; logic takes the parts it needs by
// reference.
struct MainWindowState {
    MainSettingsState Settings;
    ArcadeEmulatorRegistry Registry;
    GameDocumentsSettings GameDocs;
    QString FavoritesProfileTitle = QStringLiteral("Default");
    QString FavoritesProfileFile = QStringLiteral("favorites.txt");
};
