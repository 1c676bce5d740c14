/*
 * Converts a ZiNcSettingsState to and from two text files: ZiNc's one-line argument file and the
 * renderer's "key = value ; comment" file. Loading changes only the fields the text mentions, and
 * the argument line leaves out values at their defaults, so a state should hold its start values
 * before it is loaded. The renderer file is driven by the table in RendererKeys, which loading and
 * saving share. Saving rebuilds the argument file from the state but edits the renderer file line
 * by line.
 */
#include "arcade/ZiNcSettings.h"

#include "core/FileServices.h"
#include "core/TextCodec.h"
#include "core/TextLines.h"
#include "core/MameOptionFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace {

// Any other text counts as no, so an option given without a value, such as a bare "--use-sound",
// switches its setting off.
bool IsYes(const QString &value) { return value.toLower() == QLatin1String("yes"); }

// Fills only names that are still empty. These are the same names BuildZiNcArgumentLine leaves
// out, so an omitted argument reads back as its default. The controller config has no default name
// and stays empty.
void DefaultPluginNames(ZiNcSettingsState &s)
{
    if (s.renderer.isEmpty())
        s.renderer = QStringLiteral("renderer.znc");
    if (s.rendererConfig.isEmpty())
        s.rendererConfig = QStringLiteral("renderer.cfg");
    if (s.controller.isEmpty())
        s.controller = QStringLiteral("controller.znc");
}

// One key of the renderer file: its comment and how it maps to the state.
struct RendererKey {
    const char *key;
    const char *comment;
    // Every row needs this one, since saving calls it without a check.
    std::function<QString(const ZiNcSettingsState &)> get;
    // Empty for XSize and YSize, which loading joins into one resolution. Saving also recognises
    // the two size rows by this gap, so another row without a setter would be skipped whenever the
    // resolution has no "x".
    std::function<void(ZiNcSettingsState &, const QString &)> set;
};

QString Bit(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
// Text that is no number converts to 0 and so reads as off.
bool NonZero(const QString &v) { return v.toInt() != 0; }

// Row order is the order in which keys are written to a new file. The numeric setters mostly clamp
// to the range in the row's comment: a ScanLines of "7" becomes 2, and unreadable text becomes 0.
const std::vector<RendererKey> &RendererKeys()
{
    // Built on the first call and kept, so the returned reference stays valid. The size rows cut
    // the resolution at its first "x": "640x480" gives "640" and "480".
    static const std::vector<RendererKey> keys{
        {"XSize", "window/fullscreen X size", [](const ZiNcSettingsState &s) { return s.resolution.section(QLatin1Char('x'), 0, 0); },
         nullptr},
        {"YSize", "window/fullscreen Y size", [](const ZiNcSettingsState &s) { return s.resolution.section(QLatin1Char('x'), 1); },
         nullptr},
        {"FullScreen", "Fullscreen mode: 0/1", [](const ZiNcSettingsState &s) { return Bit(s.fullScreen); },
         [](ZiNcSettingsState &s, const QString &v) { s.fullScreen = NonZero(v); }},
        {"ColorDepth", "Fullscreen color depth: 16/32",
         [](const ZiNcSettingsState &s) { return s.colorDepth == 1 ? QStringLiteral("32") : QStringLiteral("16"); },
         [](ZiNcSettingsState &s, const QString &v) { s.colorDepth = v == QLatin1String("32") ? 1 : 0; }},
        {"ScanLines", "Scannlines: 0=none, 1=black, 2=bright", [](const ZiNcSettingsState &s) { return QString::number(s.scanlines); },
         [](ZiNcSettingsState &s, const QString &v) { s.scanlines = std::clamp(v.toInt(), 0, 2); }},
        {"Filtering", "Texture filtering: 0-3", [](const ZiNcSettingsState &s) { return QString::number(s.textureFilter); },
         [](ZiNcSettingsState &s, const QString &v) { s.textureFilter = std::clamp(v.toInt(), 0, 3); }},
        {"Blending", "Enhanced color blend: ogl: 0/1; D3D: 0-2", [](const ZiNcSettingsState &s) { return QString::number(s.blending); },
         [](ZiNcSettingsState &s, const QString &v) { s.blending = std::clamp(v.toInt(), 0, 2); }},
        {"Dithering", "Dithering: 0/1", [](const ZiNcSettingsState &s) { return Bit(s.dithering); },
         [](ZiNcSettingsState &s, const QString &v) { s.dithering = NonZero(v); }},
        {"ShowFPS", "FPS display on startup: 0/1", [](const ZiNcSettingsState &s) { return Bit(s.showFps); },
         [](ZiNcSettingsState &s, const QString &v) { s.showFps = NonZero(v); }},
        {"FrameLimitation", "Frame limit: 0/1", [](const ZiNcSettingsState &s) { return Bit(s.frameLimitation); },
         [](ZiNcSettingsState &s, const QString &v) { s.frameLimitation = NonZero(v); }},
        {"FrameSkipping", "Frame skip: 0/1", [](const ZiNcSettingsState &s) { return Bit(s.frameSkip); },
         [](ZiNcSettingsState &s, const QString &v) { s.frameSkip = NonZero(v); }},
        {"FramerateDetection", "Auto framerate detection: 0/1", [](const ZiNcSettingsState &s) { return Bit(s.framerateDetection); },
         [](ZiNcSettingsState &s, const QString &v) { s.framerateDetection = NonZero(v); }},
        {"FramerateManual", "Manual framerate: 0-1000", [](const ZiNcSettingsState &s) { return QString::number(s.framerateManual); },
         [](ZiNcSettingsState &s, const QString &v) {
             // Not clamped like its neighbours: a value outside 0 to 1000, or an unreadable one,
             // falls back to 100, so "5000" gives 100 and not 1000.
             bool ok = false;
             const int n = v.toInt(&ok);
             s.framerateManual = ok && n >= 0 && n <= 1000 ? n : 100;
         }},
        {"TextureType", "Textures: 0=default, 1=4 bit, 2=5bit, 3=8bit", [](const ZiNcSettingsState &s) { return QString::number(s.textureType); },
         [](ZiNcSettingsState &s, const QString &v) { s.textureType = std::clamp(v.toInt(), 0, 3); }},
        {"TextureCaching", "Caching type: 0-2", [](const ZiNcSettingsState &s) { return QString::number(s.textureCache); },
         [](ZiNcSettingsState &s, const QString &v) { s.textureCache = std::clamp(v.toInt(), 0, 2); }},
        {"TurnDisplay", "Turn the whole display (0-2, 0=default)", [](const ZiNcSettingsState &s) { return QString::number(s.turnDisplay); },
         [](ZiNcSettingsState &s, const QString &v) { s.turnDisplay = std::clamp(v.toInt(), 0, 2); }},
        {"EnableKeys", "Enable renderer keys: 0/1, def=1 (enables keys for the fps menu/pause)",
         [](const ZiNcSettingsState &s) { return Bit(s.enableKeys); },
         [](ZiNcSettingsState &s, const QString &v) { s.enableKeys = NonZero(v); }},
    };
    return keys;
}

// A renderer line's key (trimmed text before "=") and value (trimmed text before ";" of the
// part after "="; empty without ";").
std::pair<QString, QString> RendererLine(const QString &line)
{
    // "XSize = 640 ; width" gives "XSize" and "640". A comment line without "=" gives an empty
    // key, and one such as "; XSize = 1 ;" gives the key "; XSize"; neither matches a row of the
    // table.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return {};
    const QString rest = line.mid(eq + 1);
    const qsizetype semi = rest.indexOf(QLatin1Char(';'));
    return {line.left(eq).trimmed(), semi < 0 ? QString() : rest.left(semi).trimmed()};
}

} // namespace

// Arguments are joined with single blanks and nothing is quoted, so a text holding a blank would
// fall apart into several arguments. SaveZiNcArgumentFile runs ZiNcArgumentProblem first for that
// reason; other callers need the same check.
QString BuildZiNcArgumentLine(const ZiNcSettingsState &s)
{
    QStringList t;
    if (!s.sound)
        t << QStringLiteral("--use-sound=no");
    // The default name is recognised in any letter case, so "Renderer.ZNC" also adds no argument.
    if (!s.renderer.isEmpty() && s.renderer.toLower() != QLatin1String("renderer.znc"))
        t << QStringLiteral("--renderer=") + s.renderer;
    if (!s.rendererConfig.isEmpty() && s.rendererConfig.toLower() != QLatin1String("renderer.cfg"))
        t << QStringLiteral("--use-renderer-cfg-file=") + s.rendererConfig;
    if (s.rotate > 0)
        t << QStringLiteral("--rotate=%1").arg(s.rotate);
    if (!s.controller.isEmpty() && s.controller.toLower() != QLatin1String("controller.znc"))
        t << QStringLiteral("--controller=") + s.controller;
    // There is no default name to compare with, so any name given is written.
    if (!s.controllerConfig.isEmpty())
        t << QStringLiteral("--use-controller-cfg-file=") + s.controllerConfig;
    if (s.soundFilter)
        t << QStringLiteral("--sound-filter-enable=yes");
    // The state holds an index into ZiNcFilterCutoffs, not the number itself. Index 1 counts as
    // the default and is left out, and the bounds test keeps a stray index from reaching the
    // array.
    if (s.soundFilterCutoff >= 0 && s.soundFilterCutoff < int(ZiNcFilterCutoffs.size()) && s.soundFilterCutoff != 1)
        t << QStringLiteral("--sound-filter-cutoff=%1").arg(ZiNcFilterCutoffs[size_t(s.soundFilterCutoff)]);
    if (s.liteSurround)
        t << QStringLiteral("--sound-surround-lite-enable=yes");
    // ApplyZiNcArguments matches this exact spelling, with its mix of "-" and "_", so the two
    // places must change together.
    if (s.liteSurroundMultiplier != 40)
        t << QStringLiteral("--sound-surround_lite-multiplier=%1").arg(s.liteSurroundMultiplier);
    if (s.stereoExciter)
        t << QStringLiteral("--sound-stereo-exciter=yes");
    if (s.slowGeometry)
        t << QStringLiteral("--use-slow-geometry=yes");
    // This option and the two bare "--use-" switches below carry no value: their presence means
    // on. Reading can therefore only turn them on, and a state loaded with them already set keeps
    // them.
    if (s.netGameServer)
        t << QStringLiteral("--netgame-server");
    if (!s.netGameConnect.isEmpty())
        t << QStringLiteral("--netgame-connect=") + s.netGameConnect;
    if (s.memoryPrediction)
        t << QStringLiteral("--use-mem-predict");
    if (s.stackInRamHack)
        t << QStringLiteral("--use-stackinram-hack");
    return t.join(QLatin1Char(' '));
}

void ApplyZiNcArguments(const QString &text, ZiNcSettingsState &s)
{
    const QStringList lines = SplitTextLines(text);
    QStringList tokens;
    // The first line decides the form. If it holds a blank, that line alone is split at its
    // blanks; otherwise each line is one argument. "--rotate=1 --use-sound=no" gives two tokens,
    // and so do the same two options on separate lines.
    if (!lines.isEmpty() && lines.first().contains(QLatin1Char(' ')))
        tokens = lines.first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    else
        tokens = lines;
    for (const QString &token : tokens) {
        // Only the first "=" separates, so a value may contain further ones.
        const qsizetype eq = token.indexOf(QLatin1Char('='));
        const QString name = (eq < 0 ? token : token.left(eq)).trimmed();
        const QString value = eq < 0 ? QString() : token.mid(eq + 1).trimmed();
        // Names must match exactly, including case. A token with an unknown name changes nothing
        // in the state and so is not written back by a later save.
        if (name == QLatin1String("--use-sound"))
            s.sound = IsYes(value);
        else if (name == QLatin1String("--sound-filter-enable"))
            s.soundFilter = IsYes(value);
        else if (name == QLatin1String("--sound-surround-lite-enable"))
            s.liteSurround = IsYes(value);
        else if (name == QLatin1String("--sound-stereo-exciter"))
            s.stereoExciter = IsYes(value);
        else if (name == QLatin1String("--use-slow-geometry"))
            s.slowGeometry = IsYes(value);
        else if (name == QLatin1String("--renderer"))
            s.renderer = ExpandLongPathName(value);
        else if (name == QLatin1String("--use-renderer-cfg-file"))
            s.rendererConfig = ExpandLongPathName(value);
        else if (name == QLatin1String("--controller"))
            s.controller = ExpandLongPathName(value);
        else if (name == QLatin1String("--use-controller-cfg-file"))
            s.controllerConfig = ExpandLongPathName(value);
        else if (name == QLatin1String("--rotate"))
            s.rotate = std::clamp(value.toInt(), 0, 3);
        else if (name == QLatin1String("--sound-filter-cutoff")) {
            // Turns the number back into its table index. The comparison is by text, and a number
            // that is not in the table leaves the current index as it was.
            for (size_t i = 0; i < ZiNcFilterCutoffs.size(); ++i)
                if (value == QString::number(ZiNcFilterCutoffs[i]))
                    s.soundFilterCutoff = int(i);
        } else if (name == QLatin1String("--sound-surround_lite-multiplier")) {
            // Unreadable text keeps the current multiplier, whereas an unreadable rotation above
            // becomes 0.
            bool ok = false;
            const int n = value.toInt(&ok);
            if (ok)
                s.liteSurroundMultiplier = n;
        } else if (name == QLatin1String("--netgame-connect"))
            s.netGameConnect = value;
        else if (name == QLatin1String("--netgame-server"))
            s.netGameServer = true;
        else if (name == QLatin1String("--use-mem-predict"))
            s.memoryPrediction = true;
        else if (name == QLatin1String("--use-stackinram-hack"))
            s.stackInRamHack = true;
    }
    // Has to come after the loop, so that names given by the arguments are kept and only those
    // still empty are filled.
    DefaultPluginNames(s);
}

bool LoadZiNcArgumentFile(const QString &path, ZiNcSettingsState &state)
{
    const std::optional<QByteArray> bytes = ReadSettingsFile(path);
    // Nothing read means the state keeps its values, but the plugin names are still filled so the
    // caller gets complete ones. Empty content counts as loaded here, unlike in
    // LoadZiNcRendererConfig.
    if (!bytes) {
        DefaultPluginNames(state);
        return false;
    }
    ApplyZiNcArguments(DecodeText(*bytes), state);
    return true;
}

// Returns a message for the first text with a blank or tab, or an empty string when there is none.
// The list covers the texts that go into the argument line; the other arguments are fixed words
// and numbers. A new text argument needs a row here too.
QString ZiNcArgumentProblem(const ZiNcSettingsState &s)
{
    const std::pair<const char *, const QString *> texts[] = {
        {"video renderer plugin", &s.renderer},   {"video renderer config file", &s.rendererConfig},
        {"controller plugin", &s.controller},     {"controller config file", &s.controllerConfig},
        {"net game address", &s.netGameConnect}};
    for (const auto &[what, text] : texts)
        if (text->contains(QLatin1Char(' ')) || text->contains(QLatin1Char('\t')))
            return QStringLiteral("    The %1 \"%2\" contains a blank. ZiNc reads its options separated by blanks, "
                                  "so please use a file name or folder without blanks.")
                .arg(QLatin1String(what), *text);
    return QString();
}

SettingsSaveResult SaveZiNcArgumentFile(const QString &path, const ZiNcSettingsState &state)
{
    const QString problem = ZiNcArgumentProblem(state);
    // Returned before anything is written, so the file on disk stays as it was.
    if (!problem.isEmpty())
        return SettingsSaveResult{{problem}};
    // The whole file is replaced by this one line, not merged with what it held.
    return WriteSettingsFile(path, BuildZiNcArgumentLine(state).toUtf8() + "\r\n");
}

QString ZiNcRendererConfigPath(const QString &exePath, const QString &configName)
{
    // The colon test also catches a name with a drive but no slash, such as "D:my.cfg", which must
    // not be put behind a folder.
    if (configName.isEmpty() || QDir::isAbsolutePath(configName) || configName.contains(QLatin1Char(':')))
        return configName;
    // A relative name belongs to the emulator's folder: "renderer.cfg" with "C:/zinc/zinc.exe"
    // gives "C:/zinc/renderer.cfg".
    return QFileInfo(exePath).absolutePath() + QLatin1Char('/') + configName;
}

// The widths only pad and never cut, so a value longer than six characters pushes the comment to
// the right. The ";" is needed even without a comment, because RendererLine takes the value from
// the text before it.
QString FormatRendererCfgLine(const QString &key, const QString &value, const QString &comment)
{
    return key.leftJustified(24) + QStringLiteral("= ") + value.leftJustified(6) + QStringLiteral("; ") + comment;
}

bool LoadZiNcRendererConfig(const QString &path, ZiNcSettingsState &state)
{
    const std::optional<QByteArray> bytes = ReadSettingsFile(path);
    // A missing or empty file leaves the state untouched.
    if (!bytes || bytes->isEmpty())
        return false;
    // The two halves of the resolution are gathered over the whole file, since their lines may
    // come in either order.
    QString x, y;
    bool hasX = false, hasY = false;
    for (const QString &line : SplitTextLines(DecodeText(*bytes))) {
        const auto [key, value] = RendererLine(line);
        if (key.isEmpty())
            continue;
        if (key.compare(QLatin1String("XSize"), Qt::CaseInsensitive) == 0) {
            x = value;
            hasX = true;
            continue;
        }
        if (key.compare(QLatin1String("YSize"), Qt::CaseInsensitive) == 0) {
            y = value;
            hasY = true;
            continue;
        }
        // Keys outside the table are ignored, and the setters bring values into range, so the
        // file's numbers need no check here.
        for (const RendererKey &k : RendererKeys())
            if (k.set && key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0)
                k.set(state, value);
    }
    // Both halves must be there: "640" and "480" give "640x480", while a lone or empty half leaves
    // the state's resolution alone.
    if (hasX && hasY && !x.isEmpty() && !y.isEmpty())
        state.resolution = x + QLatin1Char('x') + y;
    return true;
}

SettingsSaveResult SaveZiNcRendererConfig(const QString &path, const ZiNcSettingsState &state)
{
    SettingsSaveResult unread;
    // The extra result tells a file that could not be read from one that does not exist; the empty
    // optional alone would not.
    const std::optional<QByteArray> bytes = ReadSettingsFile(path, &unread);
    // A file there that may not be read is not replaced by one made from nothing.
    if (!unread.Ok())
        return unread;
    // Editing the loaded lines keeps whatever the table does not know, such as foreign keys and
    // comment lines.
    MameOptionFile file;
    if (bytes)
        file.LoadFromBytes(*bytes);
    // A file without lines is treated like a missing one and gets the heading.
    const bool existing = bytes && file.LineCount() > 0;
    if (!existing) {
        file.LoadFromBytes(QByteArray());
        file.AppendLine("; renderer settings");
        file.AppendLine(QByteArray());
    }
    // Without an "x" the resolution cannot be split into a width and a height, so both size rows
    // are skipped and any size lines in the file stay as they are.
    const bool hasSize = state.resolution.contains(QLatin1Char('x'));
    for (const RendererKey &k : RendererKeys()) {
        if (!hasSize && k.set == nullptr)
            continue;
        const QString value = k.get(state);
        const QByteArray line = FormatRendererCfgLine(QLatin1String(k.key), value, QLatin1String(k.comment)).toUtf8();
        int found = -1;
        // Finds the key's line without regard to case, as loading does, so "xsize" is updated
        // rather than added a second time.
        for (int i = 0; i < file.LineCount() && found < 0; ++i)
            if (RendererLine(DecodeText(file.Line(i))).first.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0)
                found = i;
        // A line whose value already matches keeps its own spacing and comment; a changed one is
        // replaced whole, with the table's comment. With showFps on, "ShowFPS = 0 ; mine" becomes
        // the standard line with "1". A line without ";" reads as empty and is rewritten once the
        // state has a text for that key.
        if (found < 0)
            file.AppendLine(line);
        else if (RendererLine(DecodeText(file.Line(found))).second != value)
            file.ReplaceLine(found, line);
    }
    return WriteSettingsFile(path, file.ToBytes());
}
