#pragma once

#include "arcade/EmulatorSettingsFiles.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>

// The SEGA Model 2 emulator keeps its settings in its own "emulator.ini" beside the executable.
// The settings window edits that file in place, line by line: the folder lines of its
// "[RomDirs]" section and a fixed set of option keys, every other line kept as it stands.

struct Model2KeyInfo {
    const char *key;
    int whenEmpty;   // the value of a key that exists with an empty value; also the start value
};
inline constexpr std::array<Model2KeyInfo, 25> Model2KeyTable{{
    {"SoftwareVertexProcessing", 0}, {"Wireframe", 0}, {"FakeGouraud", 0}, {"Bilinear", 1}, {"Trilinear", 0},
    {"FilterTilemaps", 0}, {"ForceManaged", 0}, {"ForceSync", 0}, {"FullMode", 0}, {"FullScreenWidth", 640},
    {"FullScreenHeight", 480}, {"AutoMip", 0}, {"MeshTransparency", 0}, {"DrawCross", 1}, {"WideScreenWindow", 0},
    {"FSAA", 0}, {"Sound", 1}, {"Frameskip", -1}, {"AutoFull", 0}, {"XInput", 0}, {"EnableFF", 0},
    {"HoldGears", 0}, {"UseRawInput", 0}, {"RawDevP1", 0}, {"RawDevP2", 1},
}};
// The keys that hold a number or an item index rather than 0/1.
bool IsModel2NumberKey(const QString &key);

inline constexpr int Model2MaxRomFolders = 10;

struct Model2Folder {
    QString folder;
    bool active = true;
};

struct Model2SettingsState {
    QList<Model2Folder> folders;
    QHash<QString, int> values;   // by key of Model2KeyTable

    Model2SettingsState();   // the window's start values
    int Value(const char *key) const { return values.value(QLatin1String(key)); }
    void SetValue(const char *key, int value) { values.insert(QLatin1String(key), value); }
};

// Reads the file into the state; false (state unchanged) when it is missing.
bool LoadModel2Settings(const QString &path, Model2SettingsState &state);
// Rewrites the file in place. The folder lines after "[RomDirs]" are replaced (every "Dir" or
// ";Dir" line up to the next empty line or section); a file without that section keeps its
// lines and the result says the folders were not saved. A key the file lacks is not added.
SettingsSaveResult SaveModel2Settings(const QString &path, const Model2SettingsState &state);
// key=value padded to 32 characters and the old line's comment from its ";", or key=value.
QString Model2IniLine(const QString &oldLine, const QString &key, const QString &value);
