#pragma once

#include "arcade/EmulatorSettingsFiles.h"

#include <QString>
#include <QStringList>
#include <QHash>

#include <array>
#include <string_view>

// Daphne is configured through one settings file of our own, "daphne_zv.ini" in "emulator_ini/";
// at launch it becomes the laserdisc player type and Daphne's switches, after the game's name.

struct LaserdiscTypeInfo {
    std::string_view key;
    std::string_view name;
};
inline constexpr std::array<LaserdiscTypeInfo, 7> LaserdiscTypeTable{{
    {"vldp", "Virtual Laser Disc Player (Default)"},
    {"hitachi", "Hitachi VIP-9550"},
    {"philips", "Philips Player"},
    {"pioneer", "Pioneer Common Players"},
    {"v6000", "Pioneer LD-V6000 Players"},
    {"sony", "Sony Players"},
    {"noldp", "No Laserdisc Player (testing only)"},
}};

// The Daphne arguments of the settings file: the player type first, then its switches. A missing
// file gives "vldp" alone.
QStringList BuildDaphneCommandLine(const QString &settingsFile);

// The keys of "daphne_zv.ini": section, key and the value a missing key stands for.
struct DaphneKeyInfo {
    const char *section;
    const char *key;
    int def;   // LaserdiscType and ScrResolution are texts: "vldp" and "auto"
};
inline constexpr std::array<DaphneKeyInfo, 21> DaphneKeyTable{{
    {"General", "LaserdiscType", 0},      {"General", "NoCreateLogFile", 1},   {"General", "NoWarnings", 0},
    {"General", "SendUsageStatistics", 1}, {"General", "IdleExit", 0},         {"General", "IdleExitSeconds", 30},
    {"General", "EnableCheat", 0},        {"General", "SRAMContinuousUpdate", 0}, {"General", "FastBoot", 0},
    {"General", "StopLaserdiscOnQuit", 0}, {"Video", "ScrResolution", 0},     {"Video", "OpenGL", 0},
    {"Video", "FullScreen", 0},           {"Video", "IgnoreAspectRatio", 0},   {"Video", "FullScale", 0},
    {"Video", "BlankSkips", 0},           {"Video", "BlankSearches", 0},       {"Input", "NoJoysticks", 0},
    {"Audio", "PreferSamples", 0},        {"Audio", "NoSound", 0},             {"Audio", "VolumeVLDP", -1},
}};

// What the Daphne settings window edits: the player's index in LaserdiscTypeTable, the screen
// size ("auto" or "WxH"), and every other key of the table as a number (flags 0 or 1).
struct DaphneSettingsState {
    int laserdiscType = 0;
    QString resolution = QStringLiteral("auto");
    QHash<QString, int> numbers;   // by key

    DaphneSettingsState();   // the window's start values
    int Number(const char *key) const { return numbers.value(QLatin1String(key)); }
    void SetNumber(const char *key, int value) { numbers.insert(QLatin1String(key), value); }
};

// A missing file gives the defaults; numbers are brought into their ranges (idle exit 30..600,
// volume -1..64).
DaphneSettingsState LoadDaphneSettings(const QString &settingsFile);
// Writes every key of the table once; the file's other keys stay.
SettingsSaveResult SaveDaphneSettings(const QString &settingsFile, const DaphneSettingsState &state);
