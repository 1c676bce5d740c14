#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What the emulator settings windows share when they write their files: every file is written
// whole through a temporary file, a read-only file is left alone, and each failure becomes one
// line of the message the window shows.
struct SettingsSaveResult {
    QStringList errors;   // one line per file that could not be written
    bool Ok() const { return errors.isEmpty(); }
    void Add(const SettingsSaveResult &other) { errors << other.errors; }
};

// Reads one of the emulators' settings files that the program prepares, as it reads its own files:
// another user's file where others may write counts as absent, and a pipe or a device is refused
// without waiting. None when it was not read; when it is there but could not be read, the reason
// also becomes a line of *result (when given).
std::optional<QByteArray> ReadSettingsFile(const QString &path, SettingsSaveResult *result = nullptr);
// Writes the bytes as the whole file (its folder is made when missing).
SettingsSaveResult WriteSettingsFile(const QString &path, const QByteArray &bytes);
// The failure line of a file that may not or could not be written.
QString SettingsFileErrorLine(const QString &path);

// The ROM folders of Supermodel and ZiNc, kept as "roms_path" of their section in
// "emulators.ini": "roms" when the key is missing or empty.
QStringList ReadArcadeRomFolders(int system);
// Writes them back joined by ";" ("roms" for none).
SettingsSaveResult WriteArcadeRomFolders(int system, const QStringList &folders);
