#include "arcade/DaphneSettings.h"

#include "app/IniFile.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A flag counts as set when the low byte of its integer value is not zero.
bool IsSet(const IniFile &ini, const char *section, const char *key, int def)
{
    return (ini.ReadInteger(QLatin1String(section), QLatin1String(key), def) & 0xFF) != 0;
}

} // namespace

QStringList BuildDaphneCommandLine(const QString &settingsFile)
{
    if (!QFileInfo(settingsFile).isFile())
        return {QStringLiteral("vldp")};
    const IniFile ini(settingsFile);
    QStringList out;
    const QString type = ini.ReadString(QStringLiteral("General"), QStringLiteral("LaserdiscType"), QStringLiteral("vldp"));
    out << type;
    if (type == QLatin1String("vldp")) {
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
    for (const Flag &f : flags)
        if (IsSet(ini, f.section, f.key, 0))
            out << QLatin1String(f.sw);
    // "Don't create a log file" ticked asks Daphne for no log.
    if (IsSet(ini, "General", "NoCreateLogFile", 1))
        out << QStringLiteral("-nolog");
    if (IsSet(ini, "General", "NoWarnings", 0))
        out << QStringLiteral("-noissues");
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
