#pragma once

#include "arcade/EmulatorSettingsFiles.h"

#include <QString>
#include <QStringList>

#include <array>

// ZiNc takes its options from an argument file of ours ("zinc_cfg/zinc_zv.cfg", or a driver's
// or game's file there) and its video settings from its renderer plug-in's configuration file.
// This is what the ZiNc settings window edits, without the window; the start values are the
// window's, and the argument file holds only what differs from them.
struct ZiNcSettingsState {
    // Argument file.
    bool sound = true;
    QString renderer = QStringLiteral("renderer.znc");
    QString rendererConfig = QStringLiteral("renderer.cfg");
    QString controller = QStringLiteral("controller.znc");
    QString controllerConfig;
    int rotate = 0;                 // "No Rotation", "90 Degrees", "180 Degrees", "280 Degrees"
    bool soundFilter = false;
    int soundFilterCutoff = 1;      // index into ZiNcFilterCutoffs
    bool liteSurround = false;
    int liteSurroundMultiplier = 40;
    bool stereoExciter = false;
    bool slowGeometry = false;
    bool netGameServer = false;
    QString netGameConnect;
    bool memoryPrediction = false;
    bool stackInRamHack = false;
    // Renderer configuration file.
    QString resolution;             // "WxH"; empty: the first display mode
    bool fullScreen = false;
    int colorDepth = 1;             // 0 "16-bit", 1 "32-bit"
    int scanlines = 0;
    int textureFilter = 3;
    int blending = 1;
    int textureType = 0;
    int textureCache = 2;
    int turnDisplay = 0;
    bool dithering = false;
    bool showFps = true;
    bool frameLimitation = true;
    bool frameSkip = true;
    bool framerateDetection = true;
    bool enableKeys = true;
    int framerateManual = 100;
};

inline constexpr std::array<int, 4> ZiNcFilterCutoffs{11025, 22050, 44100, 48000};

// The argument line: only the options that differ from the start values, blank-separated;
// empty when none does.
QString BuildZiNcArgumentLine(const ZiNcSettingsState &state);
// Applies an argument file's text: a first line holding blanks is split at every blank,
// otherwise each line is one option. Options the text lacks keep their values; empty plug-in
// names get their defaults.
void ApplyZiNcArguments(const QString &text, ZiNcSettingsState &state);
// Reads an argument file; false (and only the plug-in defaults applied) when it is missing.
bool LoadZiNcArgumentFile(const QString &path, ZiNcSettingsState &state);
// Why the state cannot be written as one line of blank-separated options (a name holding a
// blank); empty when it can.
QString ZiNcArgumentProblem(const ZiNcSettingsState &state);
// Writes the argument line as the whole file.
SettingsSaveResult SaveZiNcArgumentFile(const QString &path, const ZiNcSettingsState &state);

// The renderer configuration file: an absolute name as it stands, any other beside ZiNc.
QString ZiNcRendererConfigPath(const QString &exePath, const QString &configName);
// "%-24s= %-6s; %s".
QString FormatRendererCfgLine(const QString &key, const QString &value, const QString &comment);
// Reads the renderer file into the video values; false when it is missing or empty.
bool LoadZiNcRendererConfig(const QString &path, ZiNcSettingsState &state);
// Writes the video values. A new file gets the header and every key; in an existing file only
// the lines whose value changed are replaced (missing keys are added), every other line and its
// line end stay as they are.
SettingsSaveResult SaveZiNcRendererConfig(const QString &path, const ZiNcSettingsState &state);
