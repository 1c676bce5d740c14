#pragma once

#include <QString>
#include <QStringList>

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
