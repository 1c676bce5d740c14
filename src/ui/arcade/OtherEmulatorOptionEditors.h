#pragma once

#include <QString>

struct ArcadeEmulatorRegistry;
class QPixmap;
class QWidget;

// The settings windows of the emulators other than MAME: Supermodel (2), Daphne (3), SEGA
// Model 2 (7) and ZiNc (8). Each window is shown modally; afterwards the emulator's ROM folders
// are read again.

// Whether the system has a settings window of its own here.
bool HasOtherEmulatorSettingsWindow(int system);
// Supermodel and ZiNc keep per-game files.
bool HasOtherEmulatorGameFiles(int system);

// The emulator's default settings.
void OpenOtherEmulatorSettings(ArcadeEmulatorRegistry &registry, QWidget *parent, int system, const QString &exePath,
                               const QString &versionText);
// A game's or driver's file of Supermodel or ZiNc: "<folder>/<stem>.ini" or ".cfg"; empty when
// the system has none or the stem is no plain file name.
QString OtherEmulatorGameOptionFile(int system, const QString &stem);
// Opens the window on that file. caption: the window's title.
void OpenOtherEmulatorGameSettings(ArcadeEmulatorRegistry &registry, QWidget *parent, int system, const QString &stem,
                                   const QString &caption, const QString &gameTitle, const QString &gameNameLine,
                                   const QString &availabilityName, const QPixmap &gameStatusIcon);
