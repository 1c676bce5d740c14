/*
 * Loads the Supermodel settings into an editor state and writes them back, for the emulator as a
 * whole or for a single game. SupermodelKeyTable drives both ways: an entry's index is also the
 * index of its text in the state's values. Loading passes each text it reads through EditorValue,
 * and saving for a game leaves out what the defaults file already says. A game's file holds only
 * differences, so the defaults have to be loaded into the state before it. The remaining functions
 * find the emulator's own configuration file, read its network settings and build the command for
 * its input configuration.
 */
#include "arcade/SupermodelEditorState.h"

#include "core/AtomicFileWriter.h"
#include "core/EmulatorProbe.h"
#include "core/FileLookup.h"
#include "core/FileServices.h"
#include "core/IniFile.h"
#include "core/TextCodec.h"
#include "core/TextHelpers.h"
#include "core/TextLines.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

QString Latin1Str(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

// The index is shared by SupermodelLevels and the state's lastLevel and resetLevel arrays; -1
// means the key is not a level.
int LevelIndex(const QString &key)
{
    for (size_t i = 0; i < SupermodelLevels.size(); ++i)
        if (key.compare(QLatin1String(SupermodelLevels[i].key), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Checked on/off keys; the numeric and list keys are told apart before this is asked.
bool IsBooleanKey(const SupermodelKeyInfo &k) { return k.editorDefault == "0" || k.editorDefault == "1"; }

// The editor's reading of one value: numbers are brought into their ranges, list values that
// name no item take the list's first (or stated) item.
QString EditorValue(const SupermodelKeyInfo &k, const QString &raw)
{
    const QString key = Latin1Str(k.key);
    bool ok = false;
    const int n = raw.trimmed().toInt(&ok);
    // A number out of range is replaced by the default, not moved to the nearest limit: 12 becomes
    // 5, not 8. The numeric keys below work the same way, the levels with their neutral value.
    if (key == QLatin1String("PowerPCFrequency"))
        return ok && n >= 0 && n <= 8 ? QString::number(n) : QStringLiteral("5");
    if (key == QLatin1String("PowerPCFrequencyCustom"))
        return ok && n >= 1 && n <= 1000 ? QString::number(n) : QStringLiteral("50");
    if (key == QLatin1String("New3DEngine"))
        return ok && (n == 0 || n == 1) ? QString::number(n) : QStringLiteral("1");
    if (key == QLatin1String("Crosshairs"))
        return ok && n >= 0 && n <= 3 ? QString::number(n) : QStringLiteral("0");
    if (key == QLatin1String("InputSystem")) {
        for (const char *item : SupermodelInputSystems)
            if (raw.trimmed().compare(QLatin1String(item), Qt::CaseInsensitive) == 0)
                return QLatin1String(item);
        return QStringLiteral("dinput");
    }
    if (const int level = LevelIndex(key); level >= 0) {
        const SupermodelLevel &l = SupermodelLevels[size_t(level)];
        return ok && n >= l.min && n <= l.max ? QString::number(n) : QString::number(l.neutral);
    }
    if (key == QLatin1String("Resolution"))
        return raw.trimmed().isEmpty() ? QStringLiteral("auto") : raw.trimmed();
    // Goes by the default alone, so numeric keys whose default is 0 or 1 have to be handled above
    // this line; a crosshair value of 3 would otherwise turn into 1.
    if (IsBooleanKey(k))
        return ok && n != 0 ? QStringLiteral("1") : QStringLiteral("0");
    return raw;   // shader paths
}

// The key=value lines of an option file without its section lines.
QStringList KeyLines(const QString &path)
{
    QStringList lines;
    const IniFile ini(path);
    // The section names are lost here, so a key that occurs in two sections gives two lines that
    // cannot be told apart.
    for (const QString &section : ini.ReadSections())
        lines << ini.ReadSectionValues(section);
    return lines;
}

bool IsPathKey(const QString &key) { return key.contains(QLatin1String("Shader")); }

// Whether the defaults file holds the same line: keys compare without regard to case, values too
// except file paths, whose case matters here.
bool AmongDefaults(const QStringList &defaults, const QString &key, const QString &value)
{
    for (const QString &line : defaults) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).compare(key, Qt::CaseInsensitive) != 0)
            continue;
        // Only the first "=" separates key and value, so a path may hold another one. A key that
        // occurs several times matches if one of its lines has the value.
        const QString v = line.mid(eq + 1);
        if (v.compare(value, IsPathKey(key) ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

SupermodelEditorState::SupermodelEditorState()
{
    for (size_t i = 0; i < SupermodelKeyTable.size(); ++i)
        values[i] = Latin1Str(SupermodelKeyTable[i].editorDefault);
    // The window starts with the custom frequency gauge at 5; the file's default is 50.
    SetValue("PowerPCFrequencyCustom", QStringLiteral("5"));
}

int SupermodelKeyIndex(const QString &key)
{
    for (size_t i = 0; i < SupermodelKeyTable.size(); ++i)
        if (key.compare(Latin1Str(SupermodelKeyTable[i].key), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString SupermodelEditorState::Value(const char *key) const
{
    // An unknown key reads as an empty string, and SetValue ignores it, so a misspelt key passes
    // without notice.
    const int i = SupermodelKeyIndex(QLatin1String(key));
    return i < 0 ? QString() : values[size_t(i)];
}

void SupermodelEditorState::SetValue(const char *key, const QString &value)
{
    const int i = SupermodelKeyIndex(QLatin1String(key));
    if (i >= 0)
        values[size_t(i)] = value;
}

// A missing file leaves the state as it is. For the defaults file each key of the table is set,
// with the editor's default where the file has none.
void LoadSupermodelSettings(const QString &path, bool perGame, SupermodelEditorState &state)
{
    if (!QFileInfo(path).isFile())
        return;
    const IniFile ini(path);
    QSet<QString> present;
    if (perGame)
        for (const QString &line : KeyLines(path))
            present.insert(line.section(QLatin1Char('='), 0, 0).toLower());
    for (size_t i = 0; i < SupermodelKeyTable.size(); ++i) {
        const SupermodelKeyInfo &k = SupermodelKeyTable[i];
        const QString key = Latin1Str(k.key);
        // Keys the game's file does not name keep the value already in the state. Without this
        // test ReadString would fall back to the editor's default and hide what the defaults file
        // had set.
        if (perGame && !present.contains(key.toLower()))
            continue;
        state.values[i] = EditorValue(k, ini.ReadString(Latin1Str(k.section), key, Latin1Str(k.editorDefault)));
        if (const int level = LevelIndex(key); level >= 0) {
            const int n = state.values[i].toInt();
            // The reset value comes from the defaults file only. With a level of 80 there and 120
            // in the game's file, both in range, lastLevel becomes 120 and resetLevel stays 80.
            state.lastLevel[size_t(level)] = n;
            if (!perGame)
                state.resetLevel[size_t(level)] = n;
        }
    }
}

// The text is built from an empty IniFile, so it holds keys of the table and nothing else the old
// file contained.
SettingsSaveResult SaveSupermodelSettings(const QString &path, bool perGame, const QString &defaultsPath,
                                          const SupermodelEditorState &state)
{
    const QStringList defaults = perGame && QFileInfo(defaultsPath).isFile() ? KeyLines(defaultsPath) : QStringList();
    IniFile ini;
    int written = 0;
    for (size_t i = 0; i < SupermodelKeyTable.size(); ++i) {
        const SupermodelKeyInfo &k = SupermodelKeyTable[i];
        const QString key = Latin1Str(k.key);
        QString value = state.values[i];
        // Loading reads an empty resolution as "auto" too. It is replaced before the comparison,
        // so that it can match an "auto" in the defaults.
        if (key == QLatin1String("Resolution") && value.isEmpty())
            value = QStringLiteral("auto");
        if (perGame && AmongDefaults(defaults, key, value))
            continue;
        ini.WriteString(Latin1Str(k.section), key, value);
        ++written;
    }
    // A game that differs in nothing needs no file, so an existing one is removed. A read-only
    // file is kept and reported as an error; a file that never existed is a success.
    if (perGame && written == 0) {
        SettingsSaveResult result;
        if (QFileInfo(path).isFile() && (IsReadOnlyFileW(path) || !RemoveEmptiedFile(path).ok))
            result.errors << SettingsFileErrorLine(path);
        return result;
    }
    return WriteSettingsFile(path, ini.ToText());
}

// Uses the names as found on disk and falls back to the usual spelling, so the path returned may
// belong to a file that does not exist yet.
QString SupermodelConfigFile(const QString &exePath)
{
    const QString folder = QFileInfo(exePath).absolutePath() + QLatin1Char('/');
    const QString config = FindInFolder(folder, QStringLiteral("Config"));
    if (config.isEmpty())
        return folder + QStringLiteral("Config/Supermodel.ini");
    const QString file = FindInFolder(config, QStringLiteral("Supermodel.ini"));
    return file.isEmpty() ? config + QStringLiteral("/Supermodel.ini") : file;
}

bool LoadSupermodelNetworkSettings(const QString &emulatorConfigFile, SupermodelNetworkSettings &network)
{
    const std::optional<QByteArray> bytes = ReadSettingsFile(emulatorConfigFile);
    if (!bytes)
        return false;
    const QStringList lines = SplitTextLines(DecodeText(*bytes));
    // Takes the first line that begins with the name, whatever section it is in, and everything
    // after its first "=". A setting that is not found keeps the value the caller put into the
    // struct.
    auto value = [&lines](const char *name) -> std::optional<QString> {
        for (const QString &line : lines)
            if (line.startsWith(QLatin1String(name), Qt::CaseInsensitive))
                return line.section(QLatin1Char('='), 1).trimmed();
        return std::nullopt;
    };
    if (auto v = value("Network"))
        network.network = v->toInt() != 0;
    if (auto v = value("SimulateNet"))
        network.simulateNet = v->toInt() != 0;
    if (auto v = value("AddressOut"))
        network.addressOut = UnquoteText(*v);
    if (auto v = value("PortIn"))
        network.portIn = *v;
    if (auto v = value("PortOut"))
        network.portOut = *v;
    return true;
}

ProcessCommand SupermodelInputConfigCommand(const QString &exePath, int inputSystem)
{
    ProcessCommand command;
    // Index 2 is turned down just like one outside the table. The command then has an empty
    // Program, which the caller has to test before starting it.
    if (exePath.isEmpty() || inputSystem < 0 || inputSystem == 2 || inputSystem >= int(SupermodelInputSystems.size()))
        return command;
    command.Program = exePath;
    command.Arguments = {QStringLiteral("-config-inputs"),
                         QStringLiteral("-input-system=") + QLatin1String(SupermodelInputSystems[size_t(inputSystem)])};
    command.WorkingFolder = FolderOf(exePath);
    return command;
}
