/*
 * Turns Daphne's settings file into launch arguments, and moves the same settings between the file
 * and the state a window edits. BuildDaphneCommandLine reads the file directly with its own
 * default values, so a changed default has to be changed both there and in DaphneKeyTable. Loading
 * and saving walk that table, with the two text keys handled apart from the numbers.
 */
#include "arcade/DaphneSettings.h"

#include "core/IniFile.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A flag counts as set when the low byte of its integer value is not zero.
bool IsSet(const IniFile &ini, const char *section, const char *key, int def)
{
    // Only the lowest eight bits count: 256 is not set, while -1 (low byte 255) is.
    return (ini.ReadInteger(QLatin1String(section), QLatin1String(key), def) & 0xFF) != 0;
}

} // namespace

QStringList BuildDaphneCommandLine(const QString &settingsFile)
{
    // A missing file and an empty one differ: without the file the result is "vldp" alone, while a
    // file without keys gives "vldp -nolog", because NoCreateLogFile defaults to 1.
    if (!QFileInfo(settingsFile).isFile())
        return {QStringLiteral("vldp")};
    const IniFile ini(settingsFile);
    QStringList out;
    const QString type = ini.ReadString(QStringLiteral("General"), QStringLiteral("LaserdiscType"), QStringLiteral("vldp"));
    out << type;
    // Three cases: "vldp" takes the volume and blanking switches, "noldp" takes none of these, and
    // any other text is treated as a player that can be stopped on quit.
    if (type == QLatin1String("vldp")) {
        // -1 stands for no volume chosen and adds no switch; 0 is a real value and is passed on.
        const int volume = ini.ReadInteger(QStringLiteral("Audio"), QStringLiteral("VolumeVLDP"), -1);
        if (volume != -1)
            out << QStringLiteral("-volume_vldp") << QString::number(volume);
        if (IsSet(ini, "Video", "BlankSkips", 0))
            out << QStringLiteral("-blank_skips");
        if (IsSet(ini, "Video", "BlankSearches", 0))
            out << QStringLiteral("-blank_searches");
    } else if (type != QLatin1String("noldp")) {
        if (IsSet(ini, "General", "StopLaserdiscOnQuit", 0))
            out << QStringLiteral("-stoponquit");
    }
    // Only a well-formed "WxH" becomes the size switches; anything else would give Daphne an
    // empty width.
    const QString resolution = ini.ReadString(QStringLiteral("Video"), QStringLiteral("ScrResolution"), QStringLiteral("auto"));
    static const QRegularExpression sizeForm(QStringLiteral("^(\\d+)x(\\d+)$"));
    if (resolution != QLatin1String("auto")) {
        // "640x480" gives -x 640 -y 480. The form is anchored at both ends and wants a small "x",
        // so "640X480" adds nothing.
        const QRegularExpressionMatch m = sizeForm.match(resolution);
        if (m.hasMatch())
            out << QStringLiteral("-x") << m.captured(1) << QStringLiteral("-y") << m.captured(2);
    }
    struct Flag { const char *section; const char *key; const char *sw; };
    static constexpr Flag flags[] = {
        {"Video", "OpenGL", "-opengl"},           {"Video", "FullScreen", "-fullscreen"},
        {"Video", "IgnoreAspectRatio", "-ignore_aspect_ratio"}, {"Video", "FullScale", "-fullscale"},
        {"Audio", "PreferSamples", "-prefer_samples"}, {"Audio", "NoSound", "-nosound"},
        {"Input", "NoJoysticks", "-nojoystick"},
    };
    // The table's order is the order of the switches. An entry fits here only if its key defaults
    // to 0 and a set flag adds the switch; keys with another default or an inverted sense are
    // handled one by one below.
    for (const Flag &f : flags)
        if (IsSet(ini, f.section, f.key, 0))
            out << QLatin1String(f.sw);
    // "Don't create a log file" ticked asks Daphne for no log.
    if (IsSet(ini, "General", "NoCreateLogFile", 1))
        out << QStringLiteral("-nolog");
    if (IsSet(ini, "General", "NoWarnings", 0))
        out << QStringLiteral("-noissues");
    // Inverted: the switch is added when the flag is off. The default of 1 means a missing key
    // adds nothing.
    if (!IsSet(ini, "General", "SendUsageStatistics", 1))
        out << QStringLiteral("-noserversend");
    if (IsSet(ini, "General", "IdleExit", 0))
        out << QStringLiteral("-idleexit")
            << QString::number(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("IdleExitSeconds"), 30));
    static constexpr Flag tail[] = {
        {"General", "EnableCheat", "-cheat"},
        {"General", "SRAMContinuousUpdate", "-sram_continuous_update"},
        {"General", "FastBoot", "-fastboot"},
    };
    for (const Flag &f : tail)
        if (IsSet(ini, f.section, f.key, 0))
            out << QLatin1String(f.sw);
    return out;
}

namespace {

// These two have a 0 in the table that is no real default, so loops over the numbers must pass
// them by. The texts are compared, not the pointers.
bool IsTextKey(const DaphneKeyInfo &k)
{
    return qstrcmp(k.key, "LaserdiscType") == 0 || qstrcmp(k.key, "ScrResolution") == 0;
}

} // namespace

// Fills in each numeric key, because Number() gives 0 for one that is absent, which would be wrong
// for defaults such as 30 or -1.
DaphneSettingsState::DaphneSettingsState()
{
    for (const DaphneKeyInfo &k : DaphneKeyTable)
        if (!IsTextKey(k))
            SetNumber(k.key, k.def);
}

DaphneSettingsState LoadDaphneSettings(const QString &settingsFile)
{
    DaphneSettingsState state;
    if (!QFileInfo(settingsFile).isFile())
        return state;
    const IniFile ini(settingsFile);
    const QString type = ini.ReadString(QStringLiteral("General"), QStringLiteral("LaserdiscType"), QStringLiteral("vldp"));
    // An unknown type keeps index 0, "vldp"; "sony" gives 5.
    state.laserdiscType = 0;
    for (size_t i = 0; i < LaserdiscTypeTable.size(); ++i)
        if (type == QLatin1String(LaserdiscTypeTable[i].key.data(), qsizetype(LaserdiscTypeTable[i].key.size())))
            state.laserdiscType = int(i);
    state.resolution = ini.ReadString(QStringLiteral("Video"), QStringLiteral("ScrResolution"), QStringLiteral("auto"));
    for (const DaphneKeyInfo &k : DaphneKeyTable) {
        if (IsTextKey(k))
            continue;
        const int n = ini.ReadInteger(QLatin1String(k.section), QLatin1String(k.key), k.def);
        // Out-of-range numbers move to the nearest limit: 5 seconds become 30, and a volume of 100
        // becomes 64. Any other key is a flag, so 7 becomes 1. A new numeric key that is not a
        // flag needs its own branch here, or its value is cut to 0 or 1.
        if (qstrcmp(k.key, "IdleExitSeconds") == 0)
            state.SetNumber(k.key, std::clamp(n, 30, 600));
        else if (qstrcmp(k.key, "VolumeVLDP") == 0)
            state.SetNumber(k.key, std::clamp(n, -1, 64));
        else
            state.SetNumber(k.key, n != 0 ? 1 : 0);
    }
    return state;
}

SettingsSaveResult SaveDaphneSettings(const QString &settingsFile, const DaphneSettingsState &state)
{
    // Starts from the file's present content, which is how keys outside the table survive the
    // rewrite.
    IniFile ini(settingsFile);
    // A new or empty file first gets its four sections without lines; the loop below then fills
    // them.
    if (ini.IsEmpty())
        for (const char *section : {"General", "Video", "Input", "Audio"})
            ini.WriteSectionLines(QLatin1String(section), {});
    // Keeps the index inside LaserdiscTypeTable, which is read without a bounds check below: -1
    // becomes 0 and 9 becomes 6.
    const int type = std::clamp(state.laserdiscType, 0, int(LaserdiscTypeTable.size()) - 1);
    for (const DaphneKeyInfo &k : DaphneKeyTable) {
        const QString section = QLatin1String(k.section), key = QLatin1String(k.key);
        if (qstrcmp(k.key, "LaserdiscType") == 0)
            ini.WriteString(section, key, QString::fromLatin1(LaserdiscTypeTable[size_t(type)].key.data(),
                                                             qsizetype(LaserdiscTypeTable[size_t(type)].key.size())));
        else if (qstrcmp(k.key, "ScrResolution") == 0)
            ini.WriteString(section, key, state.resolution.isEmpty() ? QStringLiteral("auto") : state.resolution);
        else
            ini.WriteInteger(section, key, state.Number(k.key));
    }
    return WriteSettingsFile(settingsFile, ini.ToText());
}
