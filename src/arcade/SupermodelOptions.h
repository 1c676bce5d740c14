#pragma once

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <string_view>

// Supermodel is configured through two option files of our own in "supermodel_ini/": the
// defaults file (the executable's name with ".ini") and an optional per-game file (set name +
// ".ini") holding only the keys in which that game differs. At launch both are merged and turned
// into Supermodel switches.

struct SupermodelKeyInfo {
    std::string_view key;
    std::string_view section;
    std::string_view editorDefault;
    std::string_view launchDefault;
};

// Every key in file order (sections Emulation, Video, Audio, Controls, Shaders).
extern const std::array<SupermodelKeyInfo, 30> SupermodelKeyTable;

// PowerPC bus frequencies in MHz, indexed 0..8; index 5 (50 MHz) needs no switch.
inline constexpr std::array<int, 9> PowerPCFrequencyTable{16, 20, 25, 33, 40, 50, 60, 66, 75};

// The merged settings: key=value pairs in the order they were added.
class SupermodelSettings {
public:
    bool IsEmpty() const { return values_.isEmpty(); }
    int Count() const { return int(values_.size()); }
    QString Value(const QString &key) const;
    bool Contains(const QString &key) const;
    void Append(const QString &key, const QString &value);
    void Set(const QString &key, const QString &value);   // replaces, or appends when missing
    QStringList Lines() const;                             // "key=value"

private:
    QList<QPair<QString, QString>> values_;
};

// Reads one option file of the Supermodel option folder into the settings. The defaults file
// (perGame false) contributes every key (missing ones with their launch default); a per-game file
// replaces only the keys it holds. A missing file changes nothing.
void ReadSupermodelIni(const QString &filePath, bool perGame, SupermodelSettings &settings);

// What the switch builder needs to know about the display.
struct SupermodelDisplay {
    QStringList displayModes;   // 32-bit modes as "WxH"
    QSize screenSize;           // the primary screen's current size
    // Told about a full-screen resolution the display does not offer; the screen size is then used.
    std::function<void(const QString &resolution)> reportInvalidResolution;
};

// The switches of the merged settings, one argument each; empty when the settings are empty.
QStringList BuildSupermodelOptions(const SupermodelSettings &settings, const SupermodelDisplay &display);

// The merge and build in the order a launch does them: the defaults file, then the game's file.
QStringList SupermodelLaunchOptions(const QString &optionsFolder, const QString &defaultsFileName,
                                    const QString &setName, const SupermodelDisplay &display);
