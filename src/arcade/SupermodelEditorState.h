#pragma once

#include "arcade/EmulatorSettingsFiles.h"
#include "arcade/SupermodelOptions.h"
#include "core/ProcessRunner.h"

#include <QString>
#include <QStringList>

#include <array>

// What the Supermodel settings window edits, without the window: one text per key of
// SupermodelKeyTable, as it is written to the option file.
struct SupermodelEditorState {
    std::array<QString, 30> values;
    // The Reset and Last values of the three level gauges (SoundVolume, MusicVolume, Balance).
    std::array<int, 3> resetLevel{100, 100, 0};
    std::array<int, 3> lastLevel{100, 100, 0};

    SupermodelEditorState();   // the window's start values
    QString Value(const char *key) const;
    void SetValue(const char *key, const QString &value);
    bool Flag(const char *key) const { return Value(key) == QLatin1String("1"); }
    void SetFlag(const char *key, bool on) { SetValue(key, on ? QStringLiteral("1") : QStringLiteral("0")); }
};

// The index of a key in SupermodelKeyTable, -1 when it is none.
int SupermodelKeyIndex(const QString &key);
// The level gauges: key, lowest, highest, neutral value.
struct SupermodelLevel {
    const char *key;
    int min, max, neutral;
};
inline constexpr std::array<SupermodelLevel, 3> SupermodelLevels{{
    {"SoundVolume", 0, 200, 100}, {"MusicVolume", 0, 200, 100}, {"Balance", -100, 100, 0}}};
// The items of the input system list and the values they stand for.
inline constexpr std::array<const char *, 4> SupermodelInputSystems{"dinput", "xinput", "rawinput", "sdl"};

// Reads one option file into the state with the editor's defaults and ranges. A per-game file
// changes only the keys it holds; a missing file changes nothing.
void LoadSupermodelSettings(const QString &path, bool perGame, SupermodelEditorState &state);
// Writes the defaults file (every key), or a game's file holding only the lines that differ from
// the defaults file; a game's file left without keys is deleted.
SettingsSaveResult SaveSupermodelSettings(const QString &path, bool perGame, const QString &defaultsPath,
                                          const SupermodelEditorState &state);

// The network settings Supermodel keeps in its own "Config/Supermodel.ini"; shown, never written.
struct SupermodelNetworkSettings {
    bool network = false;
    bool simulateNet = true;
    QString addressOut = QStringLiteral("127.0.0.1");
    QString portIn = QStringLiteral("1970");
    QString portOut = QStringLiteral("1971");
};
// Changes only the values whose lines the file holds; false when the file is missing.
bool LoadSupermodelNetworkSettings(const QString &emulatorConfigFile, SupermodelNetworkSettings &network);
// "Config/Supermodel.ini" beside the executable (looked up without regard to case).
QString SupermodelConfigFile(const QString &exePath);
// "Config" of the input group: Supermodel's own input set-up for the input system of the list
// (raw input, 2, has none). It runs in the emulator's folder, where Supermodel keeps
// "Config/Supermodel.ini" that its games read. An empty program for any other value.
ProcessCommand SupermodelInputConfigCommand(const QString &exePath, int inputSystem);
