/*
 * Turns the option files of a launch into Supermodel's argument list. SupermodelLaunchOptions
 * reads the defaults file and then the game's file into one SupermodelSettings, and
 * BuildSupermodelOptions translates the merged pairs into switches. The defaults pass appends
 * without looking for an existing key, so it has to come first to keep one pair per key; the game
 * pass then replaces values in place. Values the builder treats as neutral, such as a volume of
 * 100 or the input system "dinput", give no switch.
 */
#include "arcade/SupermodelOptions.h"

#include "core/IniFile.h"

#include <QFileInfo>

// The two defaults differ in places: a PowerPCFrequency missing from the defaults file launches
// with index 2 (25 MHz), while the editor default is index 5 (50 MHz). Row order is the order in
// which the defaults pass appends the keys. A new row also needs the array size raised in the
// header, and SupermodelEditorState holds an array of the same length.
const std::array<SupermodelKeyInfo, 30> SupermodelKeyTable{{
    {"MultiThreaded", "Emulation", "1", "1"},
    {"GPUMultiThreaded", "Emulation", "1", "1"},
    {"PowerPCFrequency", "Emulation", "5", "2"},
    {"PowerPCFrequencyEnableCustom", "Emulation", "0", "0"},
    {"PowerPCFrequencyCustom", "Emulation", "50", ""},
    {"Resolution", "Video", "auto", "auto"},
    {"New3DEngine", "Video", "1", "1"},
    {"QuadRendering", "Video", "1", "1"},
    {"FullScreen", "Video", "0", "0"},
    {"WideScreen", "Video", "0", "0"},
    {"Stretch", "Video", "0", "0"},
    {"MultiTexture", "Video", "0", "1"},
    {"DisableThrottle", "Video", "0", "0"},
    {"DisableVSync", "Video", "0", "0"},
    {"ShowFrameRate", "Video", "0", "0"},
    {"DisableSound", "Audio", "0", "0"},
    {"DisableMusic", "Audio", "0", "0"},
    {"FlipStereo", "Audio", "0", "0"},
    {"SoundVolume", "Audio", "100", "100"},
    {"MusicVolume", "Audio", "100", "100"},
    {"Balance", "Audio", "0", "0"},
    {"InputSystem", "Controls", "dinput", "dinput"},
    {"Crosshairs", "Controls", "0", "0"},
    {"ForceFeedback", "Controls", "0", "0"},
    {"VertexShader", "Shaders", "", ""},
    {"FragmentShader", "Shaders", "", ""},
    {"VertexShaderFog", "Shaders", "", ""},
    {"FragmentShaderFog", "Shaders", "", ""},
    {"VertexShader2D", "Shaders", "", ""},
    {"FragmentShader2D", "Shaders", "", ""},
}};

namespace {

// Passes the length along because a string_view need not end in a null character.
QString Str(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// The value with its first "x" (either case) turned into ",": "1280x1024" -> "1280,1024".
QString ResolutionSwitchValue(QString value)
{
    // Text without an "x", such as "auto", gives -1 and comes back unchanged.
    const int x = int(value.indexOf(QLatin1Char('x'), 0, Qt::CaseInsensitive));
    if (x >= 0)
        value[x] = QLatin1Char(',');
    return value;
}

// Produces the "WxH" form of SupermodelDisplay::displayModes, so the result can be looked up there
// and passed through ResolutionSwitchValue.
QString ScreenSizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

// Scans in insertion order ignoring case, so the earliest pair counts if a key was appended twice.
// A missing key reads as empty text; Contains tells the two apart.
QString SupermodelSettings::Value(const QString &key) const
{
    for (const auto &kv : values_)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
            return kv.second;
    return QString();
}

bool SupermodelSettings::Contains(const QString &key) const
{
    for (const auto &kv : values_)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Does not look for an existing key: a second pair with the same key would show up in Lines but
// stay hidden from Value.
void SupermodelSettings::Append(const QString &key, const QString &value)
{
    values_.append({key, value});
}

// Replacing in place keeps the pair's position and the key's first spelling.
void SupermodelSettings::Set(const QString &key, const QString &value)
{
    for (auto &kv : values_)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
            kv.second = value;
            return;
        }
    Append(key, value);
}

QStringList SupermodelSettings::Lines() const
{
    QStringList lines;
    for (const auto &kv : values_)
        lines << kv.first + QLatin1Char('=') + kv.second;
    return lines;
}

void ReadSupermodelIni(const QString &filePath, bool perGame, SupermodelSettings &settings)
{
    // Without a defaults file not even the launch defaults are added, so the settings may stay
    // empty and the launch gets no switches.
    if (!QFileInfo(filePath).isFile())
        return;
    const IniFile ini(filePath);
    for (const SupermodelKeyInfo &k : SupermodelKeyTable) {
        const QString section = Str(k.section);
        const QString key = Str(k.key);
        if (!perGame)
            settings.Append(key, ini.ReadString(section, key, Str(k.launchDefault)));
        else if (ini.ValueExists(section, key))
            settings.Set(key, ini.ReadString(section, key, QString()));
    }
}

QStringList BuildSupermodelOptions(const SupermodelSettings &s, const SupermodelDisplay &display)
{
    QStringList out;
    if (s.IsEmpty())
        return out;
    // The comparison is exact, and a missing key reads as empty, so it matches neither "0" nor "1"
    // and triggers no switch.
    const auto is = [&](const char *key, const char *text) { return s.Value(QLatin1String(key)) == QLatin1String(text); };
    // Text that is not a whole number, empty text included, gives the caller's fallback.
    const auto number = [&](const char *key, int def) {
        bool ok = false;
        const int n = s.Value(QLatin1String(key)).trimmed().toInt(&ok);
        return ok ? n : def;
    };

    // Resolution and full screen.
    QString resolution = s.Value(QStringLiteral("Resolution"));
    if (resolution.isEmpty())
        resolution = QStringLiteral("auto");
    const bool isAuto = resolution.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0;
    // Full screen always names a size: "auto" becomes the screen size, and a size outside the mode
    // list is replaced by it. With "800x600" offered, the arguments are "-res=800,600" and
    // "-fullscreen".
    if (is("FullScreen", "1")) {
        if (isAuto)
            resolution = ScreenSizeText(display.screenSize);
        if (!display.displayModes.contains(resolution)) {
            // The callback is optional; calling an empty std::function would throw.
            if (display.reportInvalidResolution)
                display.reportInvalidResolution(resolution);
            resolution = ScreenSizeText(display.screenSize);
        }
        out << QStringLiteral("-res=") + ResolutionSwitchValue(resolution) << QStringLiteral("-fullscreen");
    } else if (!isAuto) {
        // A window's size is not looked up in the mode list, and "auto" leaves the size to
        // Supermodel.
        out << QStringLiteral("-res=") + ResolutionSwitchValue(resolution);
    }

    if (is("MultiThreaded", "0"))
        out << QStringLiteral("-no-threads");
    if (is("GPUMultiThreaded", "0"))
        out << QStringLiteral("-no-gpu-thread");

    // PowerPC frequency: a valid custom value wins over the table.
    const QString custom = s.Value(QStringLiteral("PowerPCFrequencyCustom"));
    bool customOk = false;
    const int customMHz = custom.trimmed().toInt(&customOk);
    // The custom value needs its enabling key and a whole number from 1 to 1000. "66" gives
    // "-ppc-frequency=66"; "0", "1001" or plain text falls through to the table index.
    if (is("PowerPCFrequencyEnableCustom", "1") && !custom.isEmpty() && customOk && customMHz >= 1 && customMHz <= 1000) {
        out << QStringLiteral("-ppc-frequency=") + custom;
    } else if (!s.Value(QStringLiteral("PowerPCFrequency")).isEmpty()) {
        // Unreadable or out-of-range indexes become 5, which keeps the table access in bounds and
        // gives no switch. For example, "2" gives 25 MHz and "9" gives nothing.
        int index = number("PowerPCFrequency", 5);
        if (index < 0 || index > 8)
            index = 5;
        if (index != 5)
            out << QStringLiteral("-ppc-frequency=%1").arg(PowerPCFrequencyTable[size_t(index)]);
    }

    // Both engine choices are passed explicitly; any other value leaves the choice to Supermodel.
    if (is("New3DEngine", "0"))
        out << QStringLiteral("-legacy3d");
    else if (is("New3DEngine", "1"))
        out << QStringLiteral("-new3d");
    // A row adds its switch when the value equals "when". MultiTexture is the inverted row: its
    // switch turns a feature off, so it fires on "0".
    struct Flag { const char *key; const char *when; const char *sw; };
    static constexpr Flag flags[] = {
        {"QuadRendering", "1", "-quad-rendering"}, {"WideScreen", "1", "-wide-screen"},
        {"Stretch", "1", "-stretch"},              {"MultiTexture", "0", "-no-multi-texture"},
        {"DisableThrottle", "1", "-no-throttle"},  {"DisableVSync", "1", "-no-vsync"},
        {"ShowFrameRate", "1", "-show-fps"},       {"DisableSound", "1", "-no-sound"},
        {"DisableMusic", "1", "-no-dsb"},          {"FlipStereo", "1", "-flip-stereo"},
    };
    for (const Flag &f : flags)
        if (is(f.key, f.when))
            out << QLatin1String(f.sw);

    struct Level { const char *key; int neutral; const char *sw; };
    static constexpr Level levels[] = {
        {"SoundVolume", 100, "-sound-volume="}, {"MusicVolume", 100, "-music-volume="}, {"Balance", 0, "-balance="}};
    for (const Level &l : levels) {
        const QString v = s.Value(QLatin1String(l.key));
        // Unreadable text counts as the neutral value and is dropped, while a SoundVolume of "80"
        // gives "-sound-volume=80".
        if (!v.isEmpty() && number(l.key, l.neutral) != l.neutral)
            out << QLatin1String(l.sw) + v;
    }
    const QString input = s.Value(QStringLiteral("InputSystem"));
    if (!input.isEmpty() && input.compare(QLatin1String("dinput"), Qt::CaseInsensitive) != 0)
        out << QStringLiteral("-input-system=") + input;
    const QString crosshairs = s.Value(QStringLiteral("Crosshairs"));
    if (!crosshairs.isEmpty() && crosshairs != QLatin1String("0"))
        out << QStringLiteral("-crosshairs=") + crosshairs;
    if (is("ForceFeedback", "1"))
        out << QStringLiteral("-force-feedback");

    static constexpr std::pair<const char *, const char *> shaders[] = {
        {"VertexShader", "-vert-shader="},          {"FragmentShader", "-frag-shader="},
        {"VertexShaderFog", "-vert-shader-fog="},   {"FragmentShaderFog", "-frag-shader-fog="},
        {"VertexShader2D", "-vert-shader-2d="},     {"FragmentShader2D", "-frag-shader-2d="}};
    // A shader path that is no longer a file is dropped rather than handed to Supermodel. A
    // relative path is looked up from this process's current folder.
    for (const auto &[key, sw] : shaders) {
        const QString path = s.Value(QLatin1String(key));
        // The path is one argument of its own, so it needs no quotes here.
        if (!path.isEmpty() && QFileInfo(path).isFile())
            out << QLatin1String(sw) + path;
    }
    return out;
}

// The folder and file names are joined as they are, so optionsFolder must end with a separator. An
// empty defaults name or set name skips that file.
QStringList SupermodelLaunchOptions(const QString &optionsFolder, const QString &defaultsFileName,
                                    const QString &setName, const SupermodelDisplay &display)
{
    SupermodelSettings settings;
    if (!defaultsFileName.isEmpty())
        ReadSupermodelIni(optionsFolder + defaultsFileName, false, settings);
    // The set name becomes a file name: only a plain name may.
    if (!setName.isEmpty() && !setName.contains(QLatin1Char('/')) && !setName.contains(QLatin1Char('\\'))
        && setName != QLatin1String("..") && setName != QLatin1String("."))
        ReadSupermodelIni(optionsFolder + setName + QStringLiteral(".ini"), true, settings);
    return BuildSupermodelOptions(settings, display);
}
