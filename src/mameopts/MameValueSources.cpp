/*
 * Fills the option editor's state with what its lists offer and which controls can be used,
 * drawing on the installed MAME's answer, its main option file, and the folders and ini files
 * these lead to. FillMameValueSources sets the order: the reported options come first, the
 * availability check then settles SdlBuild and Disabled, and later steps consult both. The steps
 * pass nothing to each other directly; all of it goes through the shared MameOptionsState.
 * SavePluginIni works in the other direction and writes back plug-in ticks that differ from those
 * recorded at load.
 */
#include "mameopts/MameValueSources.h"

#include "core/AtomicFileWriter.h"
#include "core/MameIniPath.h"

#include "platform/NaturalCompare.h"
#include "platform/RegularFiles.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/FileLookup.h"
#include "core/FileServices.h"
#include "core/IniFile.h"
#include "core/TextCodec.h"
#include "core/MameOptionFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>

namespace {

// The value of the first line that, trimmed, begins with `prefix` (the option name and a blank).
QString FirstOptionValue(const QString &mainFile, const QByteArray &prefix)
{
    MameOptionFile file;
    if (!file.Load(mainFile))
        return QString();
    for (int i = 0; i < file.LineCount(); ++i) {
        const QByteArray line = file.Line(i).trimmed();
        // The prefix ends in a blank, so the whole option name has to match: "bgfx_path " does not
        // accept a line for a longer name that starts with the same letters. The first match wins
        // and the rest of the file is not looked at.
        if (line.startsWith(prefix))
            return DecodeText(line.mid(prefix.size())).trimmed();
    }
    return QString();
}

// A folder of an option value, "~" and "$VAR" expanded, made absolute against the executable;
// the first entry of a list. Empty when it does not exist.
QString ExistingOptionFolder(const QString &value, const QString &exePath)
{
    // Expansion comes before the split, so a variable that itself holds a list also contributes
    // only its first entry. A value that starts with ";" has an empty first entry and counts as no
    // folder.
    const QString first = ExpandMameValue(value).split(QLatin1Char(';')).value(0).trimmed();
    if (first.isEmpty())
        return QString();
    // ScanLuaPlugins and ScanBgfxChains append names to the result without adding a separator, so
    // the resolved folder has to end in one.
    const QString folder = ResolveConfiguredPath(first, exePath, false);
    return QFileInfo(folder).isDir() ? folder : QString();
}

QStringList SubFolders(const QString &folder)
{
    // Linked folders are left out and the order is whatever the file system gives. ScanLuaPlugins
    // sorts its rows afterwards; the language list keeps this order apart from English.
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::NoSort);
}

QString DecodeUtf8(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    return text.isEmpty() ? QString::fromLatin1(bytes) : text;
}

} // namespace

// A negative count asks the machine for its number of threads. The list index equals the number of
// processors, with 0 for "Auto": a count of 2 gives "Auto", "1 CPU", "2 CPUs". A count of 0 leaves
// "Auto" alone.
void FillProcessorList(MameOptionsState &state, int processorCount)
{
    const int count = processorCount < 0 ? QThread::idealThreadCount() : processorCount;
    QStringList items{QStringLiteral("Auto")};
    for (int i = 1; i <= count; ++i)
        items << QString::number(i) + (i == 1 ? QStringLiteral(" CPU") : QStringLiteral(" CPUs"));
    state.Items.insert(QStringLiteral("NumberProcessors"), items);
    state.Index.insert(QStringLiteral("NumberProcessors"), 0);
}

void FillVideoOutputModes(MameOptionsState &state)
{
    // MAME on Linux is always the SDL build, whatever its executable is called.
    if (state.ArcadeSystem == ArcadeSystemMame || state.ArcadeSystem == ArcadeSystemHbmame) {
#ifdef Q_OS_WIN
        // The path can only turn the flag on, never off. FillMameValueSources clears it
        // beforehand, so the result of an earlier fill does not linger.
        state.SdlBuild = state.SdlBuild || state.ExePath.toLower().contains(QLatin1String("sdl"));
#else
        state.SdlBuild = true;
#endif
    }
    // The items depend on SdlBuild as known at this point. DetectAvailableOptions can still turn
    // it on, and FillMameValueSources then replaces the items.
    state.Items.insert(QStringLiteral("VideoOutputMode"), VideoOutputModeItems(state.SdlBuild));
    state.Index.insert(QStringLiteral("VideoOutputMode"), 0);
}

// Turns the first underscore into an opening bracket and closes it at the end: "Portuguese_Brazil"
// becomes "Portuguese (Brazil)". A second underscore would stay inside the brackets, and a name
// without one is returned unchanged.
QString LanguageCaption(const QString &folderName)
{
    const int underscore = folderName.indexOf(QLatin1Char('_'));
    if (underscore < 0)
        return folderName;
    QString caption = folderName;
    caption.replace(underscore, 1, QStringLiteral(" ("));
    return caption + QLatin1Char(')');
}

// Offers one row per subfolder of MAME's language folder. Without a main option file or an
// existing folder it returns early and leaves the rows and the selection as they were.
void FillDisplayLanguages(MameOptionsState &state)
{
    if (!QFileInfo(state.MainOptionFile).isFile())
        return;
    const QString folder = ExistingOptionFolder(FirstOptionValue(state.MainOptionFile, "languagepath "), state.ExePath);
    if (folder.isEmpty())
        return;
    state.Languages.clear();
    for (const QString &name : SubFolders(folder)) {
        // English goes to the front in bold whatever its place in the folder, so the selection of
        // row 0 below falls on it. Without an English folder the first one found is selected.
        if (name.compare(QLatin1String("english"), Qt::CaseInsensitive) == 0)
            state.Languages.insert(state.Languages.begin(), {LanguageCaption(name), true});
        else
            state.Languages.push_back({LanguageCaption(name), false});
    }
    state.LanguageSelected = state.Languages.empty() ? -1 : 0;
}

// Offers the RAM sizes listed for the edited machine, and disables the label and the list when
// there is nothing to choose from. It relies on DetectAvailableOptions having run, because that
// decides whether RAMSizeGroupBox is enabled.
void FillRamSizes(MameOptionsState &state)
{
    const QString label = QStringLiteral("RAMSizeLabel"), list = QStringLiteral("RAMSize");
    auto disable = [&] {
        state.Disabled.insert(label);
        state.Disabled.insert(list);
    };
    if (!state.IsEnabled(QStringLiteral("RAMSizeGroupBox")) || state.Tag != 1)
        return disable();
    const IniFile ini(GetRamSizeIniFile(state.ArcadeSystem));
    // The section is named after the custom option file: "apple2e.ini" looks up the section
    // "apple2e". Only the last suffix is dropped, so other dots in the name are kept.
    const QString section = QFileInfo(state.CustomOptionFile).completeBaseName();
    if (!ini.SectionExists(section))
        return disable();
    QStringList items{QStringLiteral("Use Default")};
    // The "default" key names the machine's own size and is not a choice itself, so it stays out
    // of the items and is shown in the hint and the group caption instead.
    for (const QString &key : ini.ReadSection(section))
        if (key.compare(QLatin1String("default"), Qt::CaseInsensitive) != 0)
            items << key;
    const QString def = ini.ReadString(section, QStringLiteral("default"), QString());
    if (!def.isEmpty()) {
        state.Hint.insert(list, def);
        state.Hint.insert(QStringLiteral("RAMSizeGroupBoxLabel"), QStringLiteral("RAM Size (Default: ") + def + QLatin1Char(')'));
    }
    // "Use Default" alone is no choice: with no size besides it the list is emptied and nothing is
    // selected (-1). Otherwise item 0, "Use Default", is selected.
    state.Items.insert(list, items.size() > 1 ? items : QStringList());
    state.Index.insert(list, items.size() > 1 ? 0 : -1);
}

// Splits a line by the positions of its first four quotes instead of parsing JSON: `"name":
// "Console",` gives the key "name" and the value "Console". The key is lower-cased and the value
// keeps its case. Fewer than two quotes means no key, and the result is false.
bool ParsePluginJsonLine(const QString &line, QString *key, QString *value)
{
    QList<int> quotes;
    for (int i = 0; i < line.size() && quotes.size() < 4; ++i)
        if (line[i] == QLatin1Char('"'))
            quotes << i;
    if (quotes.size() < 2)
        return false;
    *key = line.mid(quotes[0] + 1, quotes[1] - quotes[0] - 1).toLower();
    value->clear();
    // The "plugin" key gets no value, and neither does a key whose line has fewer than four
    // quotes, such as one holding a number or opening an object. Clearing the value first keeps a
    // caller's old text from passing as the result.
    if (*key != QLatin1String("plugin") && quotes.size() == 4)
        *value = line.mid(quotes[2] + 1, quotes[3] - quotes[2] - 1);
    return true;
}

// Builds one row per subfolder of the plug-in folder that has a readable plugin.json. The ticks
// stay off here; CheckPlugins sets them afterwards, so it has to run after this scan.
void ScanLuaPlugins(MameOptionsState &state)
{
    if (!QFileInfo(state.MainOptionFile).isFile())
        return;
    const QString folder = ExistingOptionFolder(FirstOptionValue(state.MainOptionFile, "pluginspath "), state.ExePath);
    if (folder.isEmpty())
        return;
    state.Plugins.clear();
    for (const QString &sub : SubFolders(folder)) {
        // MAME's own files: read as any file, never waited on.
        RegularFile json(folder + sub + QStringLiteral("/plugin.json"));
        if (!OpenRegularFile(json, QIODevice::ReadOnly))
            continue;
        MamePluginRow row;
        QByteArray description;
        bool rejected = false;
        // The file is taken line by line with one key and value per line. Lines that begin with a
        // brace only open or close an object and are skipped.
        for (const QByteArray &raw : json.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('{')) || line.startsWith(QLatin1Char('}')))
                continue;
            QString key, value;
            if (!ParsePluginJsonLine(line, &key, &value))
                continue;
            // Only a "type" that says something other than "plugin" drops the row, after the loop;
            // a file that gives no type is kept.
            if (key == QLatin1String("type") && value.compare(QLatin1String("plugin"), Qt::CaseInsensitive) != 0)
                rejected = true;
            else if (key == QLatin1String("name"))
                row.Name = value;
            else if (key == QLatin1String("description"))
                description = value.toUtf8();
            else if (key == QLatin1String("version"))
                row.Version = value;
            else if (key == QLatin1String("author"))
                row.Author = value;
        }
        if (rejected)
            continue;
        row.Description = DecodeUtf8(description);
        state.Plugins.push_back(row);
    }
    std::stable_sort(state.Plugins.begin(), state.Plugins.end(), [](const MamePluginRow &a, const MamePluginRow &b) {
        return StrCmpLogical(a.Description, b.Description) < 0;   // "BIOS 2" before "BIOS 10"
    });
}

// Gives MAME's own ini folders only when the edited main option file lies in one of them, else
// just that file's folder. plugin.ini is thus looked for beside a main file that MAME's search
// would not reach. The test compares texts, which is why mainFolder gets its closing slash.
QStringList EditorIniFolders(const MameOptionsState &state)
{
    const QString mainFolder = QFileInfo(state.MainOptionFile).absolutePath() + QLatin1Char('/');
    if (!QFileInfo(state.ExePath).isFile())
        return {mainFolder};
    const QStringList folders = MameIniFolders(state.ExePath);
    return folders.contains(mainFolder) ? folders : QStringList{mainFolder};
}

QString PluginIniFileOf(const MameOptionsState &state)
{
    // The one MAME reads from its inipath; a new one goes where a change would go.
    const QStringList folders = EditorIniFolders(state);
    const QString found = FindMameOptionFile(folders, QStringLiteral("plugin.ini"));
    if (!found.isEmpty())
        return found;
    const QString target = MameOptionFileForChange(folders, QStringLiteral("plugin.ini")).Target;
    // Where no file may be written, the path beside the main option file is still returned for
    // CheckPlugins to try. SavePluginIni asks for its target itself, so this fallback never
    // becomes a file to write.
    return !target.isEmpty() ? target : QFileInfo(state.MainOptionFile).absolutePath() + QStringLiteral("/plugin.ini");
}

// Sets the ticks from one of two sources: a comma-separated list when `names` is given, else the
// lines of plugin.ini. It does nothing while plug-in support is disabled or no plug-in was found.
void CheckPlugins(MameOptionsState &state, const QString *names)
{
    if (!state.IsEnabled(QStringLiteral("EnableLUAPluginSupport")) || state.Plugins.empty())
        return;
    auto rowOf = [&state](const QString &name) -> MamePluginRow * {
        for (MamePluginRow &row : state.Plugins)
            if (row.Name == name)
                return &row;
        return nullptr;
    };
    if (names) {
        // A given list replaces all ticks, so every row is cleared before the named ones are set.
        // Names without a row are ignored.
        for (MamePluginRow &row : state.Plugins)
            row.Checked = false;
        for (const QString &name : names->split(QLatin1Char(',')))
            if (MamePluginRow *row = rowOf(name))
                row->Checked = true;
        return;
    }
    // Unlike a given list, the file changes only the plug-ins it mentions; the other rows keep
    // their tick. Without a readable file nothing changes.
    MameOptionFile file;
    if (!file.Load(PluginIniFileOf(state)))
        return;
    for (int i = 0; i < file.LineCount(); ++i) {
        const QByteArray name = MameIniLineName(file.Line(i));
        if (name.isEmpty())
            continue;
        const QString value = DecodeText(MameIniLineValue(file.Line(i)));
        bool ok = false;
        const int n = value.toInt(&ok);
        if (value.isEmpty() || !ok)
            continue;   // a value that is no number is passed over
        // Any number but 0 ticks the row, so 2 counts as on. When a name has several lines, the
        // last one with a number decides.
        if (MamePluginRow *row = rowOf(QString::fromUtf8(name).toLower()))
            row->Checked = n != 0;
    }
}

// Writes the changed ticks to plugin.ini. True also means that there was nothing to save: a custom
// file is edited, plug-in support is disabled, the list is empty or no tick changed. False means
// that the file may not be written or that the save failed.
bool SavePluginIni(const MameOptionsState &state)
{
    if (state.Tag != 0 || !state.IsEnabled(QStringLiteral("EnableLUAPluginSupport")) || state.Plugins.empty())
        return true;
    // Only the ticks the user changed are written; without one no file is touched or made.
    bool userChanged = false;
    for (const MamePluginRow &row : state.Plugins)
        userChanged |= row.Checked != row.LoadedChecked;
    if (!userChanged)
        return true;
    // Source is the file read now and Target the one to be written. They can differ when MAME's
    // file is not the user's, and the new copy then starts with the lines of the old file.
    const MameOptionFileTarget where = MameOptionFileForChange(EditorIniFolders(state), QStringLiteral("plugin.ini"));
    if (where.Target.isEmpty() || IsReadOnlyFileW(where.Target))
        return false;
    // Every other line stays as it is (plug-ins the editor does not list too).
    MameOptionFile file;
    const bool existing = !where.Source.isEmpty() && file.Load(where.Source);
    // Without a source the file starts with just its header; the second loop below then adds the
    // changed plug-ins.
    if (!existing) {
        file.LoadFromBytes(QByteArray());
        for (const char *header : {"#", "# PLUGINS OPTIONS", "#"})
            file.AppendLine(QByteArray(header));
    }
    // Collects the listed plug-ins that already have a line, so that the loop after this one
    // appends only those without. Names are compared in lower case on both sides.
    QSet<QString> seen;
    for (int i = 0; i < file.LineCount(); ++i) {
        const QByteArray name = MameIniLineName(file.Line(i));
        if (name.isEmpty())
            continue;
        const QString key = QString::fromUtf8(name).toLower();
        for (const MamePluginRow &row : state.Plugins) {
            if (row.Name.toLower() != key)
                continue;
            seen.insert(key);
            bool ok = false;
            const int stored = DecodeText(MameIniLineValue(file.Line(i))).toInt(&ok);
            // A line that already means the wanted state keeps its text: a stored 2 stays when the
            // plug-in was ticked, while a 0 or a text that is no number becomes 1. Every line of a
            // repeated name is treated this way, because CheckPlugins lets the last one decide.
            if (row.Checked != row.LoadedChecked && !(ok && (stored != 0) == row.Checked))
                file.ReplaceLine(i, FormatMameIniLine(name, row.Checked ? "1" : "0"));
            break;
        }
    }
    // Plug-ins the file lacks get a line only when their tick changed, so an unchanged one stays
    // out of the file.
    for (const MamePluginRow &row : state.Plugins)
        if (row.Checked != row.LoadedChecked && !seen.contains(row.Name.toLower()))
            file.AppendLine(FormatMameIniLine(row.Name.toUtf8(), row.Checked ? "1" : "0"));
    return SaveMameOptionFile(file, where.Target) == MameSaveResult::Saved;
}

// Lists the shader chains found under the folder in the BGFXPath edit. An empty edit is set to
// "bgfx", so the user sees the folder that is searched. If the folder or its "chains" subfolder
// does not exist, the rows stay as they were.
void ScanBgfxChains(MameOptionsState &state)
{
    const QString key = QStringLiteral("BGFXPath");
    if (state.Text.value(key).isEmpty())
        state.Text.insert(key, QStringLiteral("bgfx"));
    const QString base = ExistingOptionFolder(state.Text.value(key), state.ExePath);
    if (base.isEmpty())
        return;
    const QString folder = base + QStringLiteral("chains/");
    if (!QFileInfo(folder).isDir())
        return;
    state.Chains.clear();
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::NoSort);
    for (const QFileInfo &info : files) {
        if (info.suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) != 0)
            continue;
        RegularFile file(info.filePath());
        if (!OpenRegularFile(file, QIODevice::ReadOnly))
            continue;
        QByteArray name;
        QString author;
        bool haveName = false, haveAuthor = false;
        // Takes the text between the first two quotes from a position on. Callers pass the colon's
        // position, which skips the quotes around the key: for `"name": "CRT",` the result is
        // "CRT". A missing quote gives an empty text.
        auto quoted = [](const QByteArray &line, qsizetype from) {
            const qsizetype a = line.indexOf('"', from);
            const qsizetype b = a < 0 ? -1 : line.indexOf('"', a + 1);
            return a < 0 || b < 0 ? QByteArray() : line.mid(a + 1, b - a - 1);
        };
        // Reading stops once both name and author are known, so the remainder of a chain file is
        // not read.
        while (!file.atEnd() && !(haveName && haveAuthor)) {
            const QByteArray line = file.readLine().trimmed();
            const qsizetype n = line.indexOf("\"name\"");
            const qsizetype a = line.indexOf("\"author\"");
            if (n >= 0 && line.indexOf(':', n) > n) {
                name = quoted(line, line.indexOf(':', n));
                haveName = true;
            } else if (a >= 0 && line.indexOf(':', a) > a) {
                author = QString::fromUtf8(quoted(line, line.indexOf(':', a)));
                haveAuthor = true;
            }
        }
        // The row's Name is the file name without ".json", while the title comes from inside the
        // file. A file with neither key still gets a row, with an empty title and author.
        state.Chains.push_back({DecodeUtf8(name), info.completeBaseName(), author});
    }
    std::stable_sort(state.Chains.begin(), state.Chains.end(), [](const MameChainRow &a, const MameChainRow &b) {
        return a.Title.compare(b.Title, Qt::CaseInsensitive) < 0;
    });
}

// Ends in one of three states: only "[Use Default]" for a game without a BIOS or for the main
// option file, an empty list with selection -1 when the ini has no section for the BIOS, or the
// default row followed by the sorted sets.
void FillBiosSets(MameOptionsState &state)
{
    state.BiosSets.clear();
    state.BiosSelected = -1;
    const MameBiosRow useDefault{QStringLiteral("[Use Default]"), QString(), false};
    if (state.Game.bios.isEmpty() || state.Tag != 1) {
        state.BiosSets.push_back(useDefault);
        state.BiosSelected = 0;
        return;
    }
    const QString file = GetBiosSetsIniFile(state.ArcadeSystem);
    if (!QFileInfo(file).isFile()) {
        // The older name of the file, kept by earlier versions in the ini files folder.
        const QString legacy = GetIniFilesFolder()
            + (state.ArcadeSystem == ArcadeSystemHbmame ? QStringLiteral("biosset_hbmame.ini") : QStringLiteral("biosset.ini"));
        // Tried only while the current file is missing, and before the ini is read below, so that
        // the renamed file is used in this same call.
        if (QFileInfo(legacy).isFile()) {
            RenameUnderLinkRule(legacy, file);
        }
    }
    const IniFile ini(file);
    const QString bios = state.Game.bios;
    if (!ini.SectionExists(bios))
        return;
    state.Hint.insert(QStringLiteral("BiosSetsGroupBoxLabel"),
                      QStringLiteral("Bios: ") + ini.ReadString(QStringLiteral("Descriptions"), bios, QString()));
    const QString def = ini.ReadString(bios, QStringLiteral("default_bios"), QString());
    for (const QString &key : ini.ReadSection(bios)) {
        // These two keys hold settings of the section, not sets. In the others the key is the set
        // name and the value its description: with "default_bios=euro", the line "euro=Europe"
        // gives a bold row "Europe" with SetName "euro".
        if (key.compare(QLatin1String("default_bios"), Qt::CaseInsensitive) == 0
            || key.compare(QLatin1String("selected_bios"), Qt::CaseInsensitive) == 0)
            continue;
        state.BiosSets.push_back({ini.ReadString(bios, key, QString()), key, key == def});
    }
    std::stable_sort(state.BiosSets.begin(), state.BiosSets.end(), [](const MameBiosRow &a, const MameBiosRow &b) {
        return StrCmpLogical(a.Description, b.Description) < 0;   // "BIOS 2" before "BIOS 10"
    });
    // Inserted after the sort, which would otherwise place it among the sets by its text. Its
    // empty SetName tells it apart from a real set.
    state.BiosSets.insert(state.BiosSets.begin(), useDefault);
    state.BiosSelected = 0;
}

// Works out which controls the installed build supports. Controls in the rules are all disabled
// first, then enabled again for each known option. If MAME gave no answer and its main option file
// cannot be read, it returns before disabling anything, so the editor stays usable.
void DetectAvailableOptions(MameOptionsState &state)
{
    if (state.ArcadeSystem != ArcadeSystemMame && state.ArcadeSystem != ArcadeSystemHbmame)
        return;
    // The options MAME itself lists; without its answer, those of its main option file.
    QList<QByteArray> known;
    if (state.Reported) {
        for (const MameReportedOption &option : *state.Reported)
            known << option.Name;
    } else {
        MameOptionFile file;
        if (!file.Load(state.MainOptionFile))
            return;
        for (int i = 0; i < file.LineCount(); ++i)
            if (const QByteArray name = MameIniLineName(file.Line(i)); !name.isEmpty())
                known << name;
    }
    // Both fields are lists separated by blanks: the names of one option, any of which is enough,
    // and the controls that depend on it.
    struct Rule {
        const char *names;
        const char *controls;
    };
    // A control may stand in several rules and is enabled when one of them applies:
    // AutobootGroupBox needs either "console" or "autoboot_script". A control in no rule is not
    // touched by this table.
    static const Rule rules[] = {
        {"hlsl_ini_read", "ReadCustomHLSLFile WriteCustomHLSLFile HLSLIniFile"},
        {"gl_glsl", "ButtonPageVideoEffectsGLSL"},
        {"hlsl_enable", "ButtonPageVideoEffectsHLSL"},
        {"bgfx_backend", "ButtonPageVideoEffectsBGFX"},
        {"unevenstretch ues", "UnevenStretch"},
        {"unevenstretchx uesx", "UnevenStretchX"},
        {"unevenstretchy uesy", "UnevenStretchY"},
        {"autostretchxy asxy", "AutoUnevenStretchXY"},
        {"intoverscan ios", "IntegerScaleOverscan"},
        {"intscalex sx", "IntegerScaleFactorHorizontal IntegerScaleFactorHorizontalLabel"},
        {"intscaley sy", "IntegerScaleFactorVertical IntegerScaleFactorVerticalLabel"},
        {"use_backdrops backdrop", "ArtworkBackdrops"},
        {"use_overlays overlay", "ArtworkOverlays"},
        {"use_bezels bezel", "ArtworkBezels"},
        {"use_cpanels cpanel", "ArtworkControlPanels"},
        {"use_marquees marquee", "ArtworkMarquees"},
        {"fallback_artwork", "FallbackArtwork FallbackArtworkLabel"},
        {"override_artwork", "OverrideArtwork OverrideArtworkLabel"},
        {"antialias aa", "Antialias"},
        {"beam_dot_size", "VectorBeamDotSize VectorBeamDotSizeLabel"},
        {"vector_beam_smooth vecsmooth", "VectorPostProcessingGroupBox"},
        {"http", "HTTPServer"},
        {"console", "EnableEmulatorLUAConsole AutobootGroupBox"},
        {"autoboot_script script", "AutobootGroupBox"},
        {"plugins", "LUAPluginsToEnableGroupBox LUAPluginsToEnableGroupBoxLabel EnableLUAPluginSupport LUAPluginsToEnable "
                    "LUAPluginsToEnable2Label"},
        {"language lang", "DisplayLanguageLabel DisplayLanguageList"},
        {"useallheads", "SDLSplitFullScreenMonitors"},
        {"skip_gameinfo", "SkipGameInfo"},
        {"skip_mandatory_fileman", "SkipMandatoryFileMan"},
        {"uifont", "UIFont UIFontLabel UIFontButtonSelect"},
        {"ui_mouse", "UIMouse"},
        {"multithreading mt", "Multithreading"},
        {"keyboardprovider", "OSDInputOptionsGroupBox"},
        {"lowlatency lolat", "LowLatency"},
        {"compressor", "AudioUseCompressor"},
        {"speaker_report", "SpeakerReport SpeakerReportLabel"},
        {"ramsize ram", "RAMSizeGroupBox RAMSizeLabel RAMSize"},
        {"attach_window", "SDLAttachWindowGroupBox SDLAttachWindow SDLAttachWindowButtonClear"},
    };
    // Controls of options that older builds lack start disabled.
    for (const Rule &rule : rules)
        for (const QString &control : QString::fromLatin1(rule.controls).split(QLatin1Char(' ')))
            state.Disabled.insert(control);
    state.Disabled.insert(QStringLiteral("ButtonPageVideoEffectsBGFX"));
    for (const QByteArray &name : std::as_const(known)) {
        // An option of the SDL build gives it away even when the executable's name does not.
        if (name == "sdlvideofps")
            state.SdlBuild = true;
        // A build with the single "beam" option has one beam width, so the minimum control takes
        // it over with a caption of its own, and the maximum and intensity controls are disabled.
        // No rule names these, so the loop below does not enable them again.
        if (name == "beam") {
            state.Hint.insert(QStringLiteral("VectorBeamWidthMinLabel"), QStringLiteral("Beam Width [%2.2f]"));
            state.Hint.insert(QStringLiteral("VectorBeamWidthMin"), QStringLiteral("Set vector beam width"));
            for (const char *c : {"VectorBeamWidthMaxLabel", "VectorBeamWidthMax", "VectorBeamIntensityWeightLabel",
                                  "VectorBeamIntensityWeight"})
                state.Disabled.insert(QString::fromLatin1(c));
        }
        // The names are split and compared whole, so the short name "sx" is not found inside
        // "uesx".
        for (const Rule &rule : rules)
            if (QByteArray(rule.names).split(' ').contains(name))
                for (const QString &control : QString::fromLatin1(rule.controls).split(QLatin1Char(' ')))
                    state.Disabled.remove(control);
    }
    // A control whose options this MAME does not know says so and is never saved.
    state.Unknown.clear();
    // Without MAME's answer Unknown stays empty: an option missing from the main option file may
    // still be one that MAME knows.
    if (!state.Reported)
        return;
    const QSet<QByteArray> knownSet(known.cbegin(), known.cend());
    // One control can serve several options, so a first pass gathers each control with at least
    // one known name. Judging entry by entry would disable a control for one missing option
    // although another still works.
    QSet<QString> knownControls;
    for (const MameOptionEntry &entry : MameOptionVocabulary())
        for (const QString &name : MameOptionNames(entry))
            if (knownSet.contains(name.toLatin1()))
                knownControls.insert(QString::fromLatin1(entry.control));
    for (const MameOptionEntry &entry : MameOptionVocabulary()) {
        const QString control = QString::fromLatin1(entry.control);
        // Skips entries that have no control or are not judged by MAME's list, among them
        // "skip_warnings", which is kept in "ui.ini". A control already marked keeps the name of
        // its first unknown option.
        if (entry.kind == OptionKind::SkipWarnings || entry.kind == OptionKind::Ignored || control.isEmpty()
            || knownControls.contains(control) || state.Unknown.contains(control))
            continue;
        state.Disabled.insert(control);
        state.Unknown.insert(control, MameOptionMainName(entry));
    }
}

// Runs all the sources before option files are read into the controls. The order matters:
// detection needs the reported options, the RAM sizes need the Disabled set, and the plug-in ticks
// need the scanned rows.
void FillMameValueSources(MameOptionsState &state)
{
    LoadReportedOptions(state);
    state.SdlBuild = false;
    FillVideoOutputModes(state);
    DetectAvailableOptions(state);
    // Detection may have found the SDL build only after the output modes were filled, so they are
    // set again here. The selected index 0 remains valid.
    if (state.SdlBuild)
        state.Items.insert(QStringLiteral("VideoOutputMode"), VideoOutputModeItems(true));
    if (state.SdlBuild) {
        // The third debugger entry is renamed in place, so list positions keep their meaning. The
        // size check leaves a shorter list as it is.
        QStringList debuggers = state.Items.value(QStringLiteral("Debugger"));
        if (debuggers.size() > 2)
            debuggers[2] = QStringLiteral("QT");
        state.Items.insert(QStringLiteral("Debugger"), debuggers);
    }
    if (state.Tag == 1)
        state.Disabled.insert(QStringLiteral("SkipWarnings"));
    FillBiosSets(state);
    FillProcessorList(state);
    if (!state.SdlBuild)
        state.Disabled.insert(QStringLiteral("ButtonPageSDLMAMEInput"));
    FillDisplayLanguages(state);
    FillRamSizes(state);
    ScanLuaPlugins(state);
    CheckPlugins(state);
    // Records the ticks as loaded, so it has to follow CheckPlugins. Done earlier, ticks from
    // plugin.ini would count as changed by the user and SavePluginIni would go on to write the
    // file.
    for (MamePluginRow &row : state.Plugins)
        row.LoadedChecked = row.Checked;
    // The chains live under the bgfx folder of the main option file.
    const QString bgfx = FirstOptionValue(state.MainOptionFile, "bgfx_path ");
    // ScanBgfxChains takes its folder from this edit, so the file's value must be in place before
    // the call. Without one, the text already there is used.
    if (!bgfx.isEmpty())
        state.Text.insert(QStringLiteral("BGFXPath"), bgfx);
    ScanBgfxChains(state);
}
