/*
 * Moves display settings between ini files and the structs the program works with: video preview,
 * arcade image folders, games-list fonts, background colours and screenshot layouts. The video,
 * font and background loaders leave their struct alone when the file is missing or empty, so it
 * has to hold usable values beforehand. Image folders have two homes: a MAME-like system with a
 * filled ui.ini keeps them there, other systems in the program's own ini. Loading and saving
 * choose the home by the same test, UsableUiIni, and have to go on doing so, or a saved folder
 * would not be read back.
 */
#include "core/DisplaySettings.h"

#include "core/MameIniPath.h"

#include "core/CommandLine.h"
#include "core/ConsoleSystemKeys.h"
#include "core/EmulatorOptionFiles.h"
#include "core/EmulatorProbe.h"
#include "core/FileLookup.h"
#include "core/FileServices.h"
#include "core/IniFile.h"
#include "core/TextCodec.h"
#include "core/MameOptionFile.h"

#include <QFileInfo>

namespace {

const QString ArcadeFolders = QStringLiteral("Arcade Folders");
const QString ConsoleFolders = QStringLiteral("Console/Computer Folders");
const QString MediaPlayer = QStringLiteral("MediaPlayer");
const QString Parameters = QStringLiteral("Parameters");
const QString ArtworkPreview = QStringLiteral("\"artwork preview;artpreview\"");
// These two are row numbers of ImageCategoryTable and have to follow any reordering of it.
constexpr int SnapshotCategory = 1;
constexpr int ArtworkCategory = 8;



QString UnquoteFirstPlaceholder(QString text)
{
    // Quotes around the placeholder are not needed, since the file name is filled in after
    // splitting. The 4 is the length of the quoted form: -f "%1" becomes -f %1. Only the first
    // occurrence is changed.
    const int at = text.indexOf(QLatin1String("\"%1\""));
    if (at >= 0)
        text.replace(at, 4, QStringLiteral("%1"));
    return text;
}

// The same text names the option in ui.ini and the key in the program's ini, so one comparison
// serves both.
QByteArray CategoryOption(int category) { return QByteArray(ImageCategoryTable[category].EmulatorIniKey); }

QString ArtworkFix(int category, const QString &value)
{
    // Where this category holds the quoted pair of folders, in any case, the single folder
    // "artpreview" is used instead. The whole value has to match; a list the user has altered
    // passes through unchanged.
    if (category == ArtworkCategory && value.compare(ArtworkPreview, Qt::CaseInsensitive) == 0)
        return QStringLiteral("artpreview");
    return value;
}

// "ui.ini" of a MAME-like system with an executable, when it holds something.
QString UsableUiIni(const ArcadeEmulatorRegistry &registry, int system)
{
    if (!IsMameLikeArcadeSystem(system) || registry.EmulatorFile[size_t(system)].isEmpty())
        return {};
    const QString ui = GetMameUiIniFile(registry, system, registry.EmulatorFile[size_t(system)]);
    // An empty result tells the caller to use the system's section in the program's ini instead.
    return FileExistsNotEmpty(ui) ? ui : QString();
}

void SetFolder(ArcadeImageFolders &folders, const ArcadeEmulatorRegistry &registry, int system, int category,
               const QString &folder, bool rebuildLists)
{
    folders.Table[size_t(system)][size_t(category)] = folder;
    // The path list is derived from the folder just stored. Without rebuildLists it still
    // describes the former folder, and the caller has to see to it; a system whose set is not
    // above 0 has no list here.
    const int set = ArcadeImageFolders::ListSet(system);
    if (rebuildLists && set > 0)
        folders.Lists[size_t(set)][size_t(category)] = BuildPathList(registry, system, folder, QString(), false);
}

// The order has to match GameFont, because one index picks both the section and the font. The
// texts are section names in users' files: a renamed one would make the stored font go unread.
const char *const GameFontSections[5] = {"Parent Game", "Clone Game", "Preliminary Game", "Missing ROMs Game",
                                         "Missing ROMs Preliminary Game"};

FontSpec *GameFont(GamesListFontSet &fonts, int index)
{
    // The result points into the caller's set, so reading and writing share this mapping. The
    // index is not checked and has to be 0..4.
    FontSpec *all[5] = {&fonts.ParentGameFont, &fonts.CloneGameFont, &fonts.PreliminaryGameFont,
                        &fonts.MissingRomsGameFont, &fonts.MissingRomsPreliminaryGameFont};
    return all[index];
}

// The font dialog fixes no size; this keeps a typing slip from giving an unreadable list.
constexpr int LargestFontSize = 200;
// Bold, italic, underline and strike-out.
constexpr int AllFontStyles = 15;

FontSpec ReadFont(const IniFile &ini, const QString &section, const FontSpec &def, QStringList *outOfRange)
{
    // Each key falls back on its own to def, so a section that holds only FontSize keeps the
    // default colour, name and style.
    FontSpec f;
    f.Color = ReadColorInRange(ini, section, QStringLiteral("FontColor"), def.Color, outOfRange);
    f.Name = ini.ReadString(section, QStringLiteral("FontName"), def.Name);
    f.Size = ReadIntegerInRange(ini, section, QStringLiteral("FontSize"), def.Size, 1, LargestFontSize, outOfRange);
    f.Style = ReadIntegerInRange(ini, section, QStringLiteral("FontStyle"), def.Style, 0, AllFontStyles, outOfRange);
    return f;
}

void WriteFont(IniFile &ini, const QString &section, const FontSpec &f)
{
    ini.WriteInteger(section, QStringLiteral("FontColor"), f.Color);
    ini.WriteString(section, QStringLiteral("FontName"), f.Name);
    ini.WriteInteger(section, QStringLiteral("FontSize"), f.Size);
    ini.WriteInteger(section, QStringLiteral("FontStyle"), f.Style);
}

} // namespace

QString NormalizePlayerTemplate(const QString &parameters)
{
    // The video file has to appear somewhere in the arguments. Empty text becomes "%1", and
    // "/full" becomes "%1 /full", with the file in front.
    if (parameters.isEmpty())
        return QStringLiteral("%1");
    QString text = parameters;
    if (!text.contains(QLatin1String("%1")))
        text = QStringLiteral("%1 ") + text;
    return UnquoteFirstPlaceholder(text);
}

QStringList MediaPlayerArguments(const QString &parameters, const QString &videoFile)
{
    // The template is split first and filled in afterwards: -f "%1" with the file "a b.mp4" gives
    // the two arguments "-f" and "a b.mp4".
    return BuildArguments(NormalizePlayerTemplate(parameters), {{QStringLiteral("%1"), videoFile}});
}

QString MediaPlayerParametersKey(const QString &mediaPlayerFile)
{
    // Parameters are kept per player, so choosing another player and coming back finds the former
    // ones again. With no player set, the default player's name is the key.
    return mediaPlayerFile.isEmpty() ? QString::fromLatin1(DefaultMediaPlayerName) : ExtractFileNameW(mediaPlayerFile);
}

QString FirstPathOfList(const QString &text)
{
    // "a;b" gives "a", text without a semicolon comes back whole, and ";b" gives an empty path.
    const int semi = text.indexOf(QLatin1Char(';'));
    return semi < 0 ? text : text.left(semi);
}

void LoadVideoPreviewSettings(VideoPreviewSettings &s, const QString &iniFile, bool readAll, bool readParameters,
                              bool readDummy, QStringList *outOfRange)
{
    if (!FileExistsNotEmpty(iniFile))
        return;
    const IniFile ini(iniFile);
    if (readAll) {
        for (int a = 1; a < ArcadeSystemCount; ++a)
            s.ArcadeVideoFolders[size_t(a)] = ini.ReadString(ArcadeFolders, ArcadeSystemKey(a, true), QString());
        // Starts at 1 because row 0 has no list file and so no key.
        for (int c = 1; c < 67; ++c)
            s.ConsoleVideoFolders[size_t(c)] = ini.ReadString(ConsoleFolders, ConsoleSystemListStem(c), QString());
        s.MediaPlayerFile = ini.ReadString(MediaPlayer, QStringLiteral("File"), QString());
        s.VideoPreviewEnabled = ReadFlagInRange(ini, MediaPlayer, QStringLiteral("Enabled"), true, outOfRange);
        s.VideoAutoPlay = ReadFlagInRange(ini, MediaPlayer, QStringLiteral("AutoPlay"), false, outOfRange);
        s.VideoParentGame = ReadFlagInRange(ini, MediaPlayer, QStringLiteral("ParentGameVideo"), false, outOfRange);
        s.PlayDummyVideo = ReadFlagInRange(ini, MediaPlayer, QStringLiteral("PlayDummyVideo"), false, outOfRange);
    }
    // This has to follow the block above: the key depends on MediaPlayerFile, which that block may
    // just have replaced. A caller that passes readAll as false has to have set the player
    // already.
    if (readParameters)
        s.MediaPlayerParameters = NormalizePlayerTemplate(
            ini.ReadString(Parameters, MediaPlayerParametersKey(s.MediaPlayerFile), QStringLiteral("%1")));
    // Unlike the player's parameters, these get no placeholder added and may stay empty.
    if (readDummy)
        s.DummyVideoParameters =
            UnquoteFirstPlaceholder(ini.ReadString(MediaPlayer, QStringLiteral("DummyVideoParameters"), QString()));
}

bool SaveVideoPreviewSettings(const VideoPreviewSettings &s, const QString &iniFile)
{
    // Working on the file's present contents keeps what is not written below, such as the
    // parameters stored for other players.
    IniFile ini;
    if (!LoadIniForUpdate(ini, iniFile))
        return false;
    // An empty folder is removed rather than written as an empty value; loading reads a missing
    // key as empty, so both ways agree. A system without a key is skipped.
    const auto folder = [&](const QString &section, const QString &key, const QString &value) {
        if (key.isEmpty())
            return;
        if (value.isEmpty())
            ini.DeleteKey(section, key);
        else
            ini.WriteString(section, key, value);
    };
    for (int a = 1; a < ArcadeSystemCount; ++a)
        folder(ArcadeFolders, ArcadeSystemKey(a, true), s.ArcadeVideoFolders[size_t(a)]);
    for (int c = 1; c < 67; ++c)
        folder(ConsoleFolders, ConsoleSystemListStem(c), s.ConsoleVideoFolders[size_t(c)]);
    ini.WriteString(MediaPlayer, QStringLiteral("File"), s.MediaPlayerFile);
    ini.WriteBool(MediaPlayer, QStringLiteral("Enabled"), s.VideoPreviewEnabled);
    ini.WriteBool(MediaPlayer, QStringLiteral("AutoPlay"), s.VideoAutoPlay);
    ini.WriteBool(MediaPlayer, QStringLiteral("ParentGameVideo"), s.VideoParentGame);
    ini.WriteBool(MediaPlayer, QStringLiteral("PlayDummyVideo"), s.PlayDummyVideo);
    ini.WriteString(MediaPlayer, QStringLiteral("DummyVideoParameters"), s.DummyVideoParameters);
    // Normalized here as well, because the struct may hold text straight from the user.
    ini.WriteString(Parameters, MediaPlayerParametersKey(s.MediaPlayerFile), NormalizePlayerTemplate(s.MediaPlayerParameters));
    return ini.UpdateFile();
}

bool LoadArcadeImageFolders(ArcadeImageFolders &folders, const ArcadeEmulatorRegistry &registry,
                            const QString &iniFile, bool readFolders, bool readIcons, bool rebuildLists)
{
    // Without the program's ini, systems that depend on it keep the folders they had; those with a
    // ui.ini are still read.
    const bool haveIni = QFileInfo(iniFile).isFile();
    const IniFile ini = haveIni ? IniFile(iniFile) : IniFile();
    bool iconsFromUi = false;
    for (int s = 1; s < ArcadeSystemCount; ++s) {
        const QString uiIni = UsableUiIni(registry, s);
        if (!uiIni.isEmpty()) {
            const MameOptionFile ui(uiIni);
            // The lines are taken in file order, so when an option occurs twice the later line
            // wins.
            for (int i = 0; i < ui.LineCount(); ++i) {
                const QByteArray name = MameIniLineName(ui.Line(i));
                if (name.isEmpty())
                    continue;
                const QString raw = DecodeText(MameIniLineValue(ui.Line(i)));
                if (readIcons && s == ArcadeSystemMame && name == "icons_directory") {
                    folders.IconsFolder = raw.isEmpty() ? QStringLiteral("icons") : ExpandMameValue(raw);
                    iconsFromUi = true;
                    continue;
                }
                if (!readFolders)
                    continue;
                // The search goes on after a match, so categories that share an option name would
                // all receive the folder.
                for (int c = 0; c < ImageCategoryCount; ++c) {
                    if (c == SnapshotCategory || name != CategoryOption(c))
                        continue;
                    // An option present without a value means the category's default folder.
                    // ArtworkFix comes before the expansion because it compares the text as
                    // written in the file.
                    const QString value = raw.isEmpty() ? GetImageCategoryDefaultFolder(c) : ExpandMameValue(ArtworkFix(c, raw));
                    SetFolder(folders, registry, s, c, value, rebuildLists);
                }
            }
            // A usable ui.ini settles the icons even when it has no icons_directory line:
            // IconsFolder then keeps its present value and the program's ini is not asked.
            if (s == ArcadeSystemMame && readIcons)
                iconsFromUi = true;
            continue;
        }
        if (!readFolders || !haveIni)
            continue;
        const QString section = ArcadeSystemKey(s);
        for (int c = 0; c < ImageCategoryCount; ++c) {
            // The snapshot folder of a MAME-like system is not handled through this table, neither
            // here nor in the ui.ini branch; other systems read it like any category.
            if (c == SnapshotCategory && IsMameLikeArcadeSystem(s))
                continue;
            const QString value = ArtworkFix(c, ini.ReadString(section, QString::fromLatin1(CategoryOption(c)),
                                                               GetImageCategoryDefaultFolder(c)));
            SetFolder(folders, registry, s, c, value, rebuildLists && IsMameLikeArcadeSystem(s));
        }
    }
    if (readIcons && haveIni && !iconsFromUi)
        folders.IconsFolder = ini.ReadString(QStringLiteral("MAME"), QStringLiteral("icons_directory"),
                                             QStringLiteral("icons"));
    return true;
}

bool SaveArcadeImageFolders(const ArcadeImageFolders &folders, const ArcadeImageFolders &before,
                            const ArcadeEmulatorRegistry &registry, const QString &iniFile, bool writeFolders,
                            bool writeIcons)
{
    // Returning early avoids opening or rewriting files when there is nothing to save.
    if (!writeFolders && !writeIcons)
        return true;
    IniFile ini(iniFile);
    bool iniChanged = false;
    bool ok = true;
    bool iconsInUi = false;
    for (int s = 1; s < ArcadeSystemCount; ++s) {
        const QString uiIni = UsableUiIni(registry, s);
        if (!uiIni.isEmpty()) {
            if (s == ArcadeSystemMame)
                iconsInUi = true;
            MameOptionFile ui(uiIni);
            bool changed = false;
            // MAME's file takes only the folders the user changed, each exactly as given.
            const auto put = [&](int line, const QByteArray &name, const QString &value) {
                // A line that already holds the value is left alone, so a file without real
                // changes is not saved again.
                if (DecodeText(MameIniLineValue(ui.Line(line))) == value)
                    return;
                ui.ReplaceLine(line, FormatMameIniLine(name, value.toUtf8()));
                changed = true;
            };
            for (int i = 0; i < ui.LineCount(); ++i) {
                const QByteArray name = MameIniLineName(ui.Line(i));
                if (name.isEmpty())
                    continue;
                if (writeIcons && s == ArcadeSystemMame && name == "icons_directory") {
                    if (folders.IconsFolder != before.IconsFolder)
                        put(i, name, folders.IconsFolder.isEmpty() ? QStringLiteral("icons") : folders.IconsFolder);
                    continue;
                }
                if (!writeFolders)
                    continue;
                for (int c = 0; c < ImageCategoryCount; ++c) {
                    if (c == SnapshotCategory || name != CategoryOption(c))
                        continue;
                    const QString folder = folders.Table[size_t(s)][size_t(c)];
                    // The comparison is with the folders as loaded, not with the file's text:
                    // loading expands the values, so the text can differ although the user changed
                    // nothing. The caller therefore has to pass the state from loading as before.
                    if (folder != before.Table[size_t(s)][size_t(c)])
                        put(i, name, folder.isEmpty() ? GetImageCategoryDefaultFolder(c) : folder);
                }
            }
            if (changed) {
                // A ui.ini the user may not change gets its change in the user's copy.
                const QString target = MameOptionFileForChange(registry.EmulatorFile[size_t(s)], QStringLiteral("ui.ini")).Target;
                // A failure is remembered but does not stop the loop, so the remaining systems are
                // still saved. After a success the folder's cached listing is dropped, since the
                // target may be a file that was not there before.
                if (target.isEmpty() || !ui.SaveUsersOwn(target))
                    ok = false;
                else
                    InvalidateFolderListing(FolderOf(target));
            }
            continue;
        }
        if (!writeFolders)
            continue;
        const QString section = ArcadeSystemKey(s);
        for (int c = 0; c < ImageCategoryCount; ++c) {
            if (c == SnapshotCategory && IsMameLikeArcadeSystem(s))
                continue;
            const QString key = QString::fromLatin1(CategoryOption(c));
            const QString folder = folders.Table[size_t(s)][size_t(c)];
            // With the key gone, the next load falls back on the category's default folder.
            if (folder.isEmpty())
                ini.DeleteKey(section, key);
            else
                ini.WriteString(section, key, folder);
            iniChanged = true;
        }
    }
    // Mirrors loading: the icons go to the program's ini only when MAME has no usable ui.ini, for
    // otherwise loading would not look at them there.
    if (writeIcons && !iconsInUi) {
        ini.WriteString(QStringLiteral("MAME"), QStringLiteral("icons_directory"), folders.IconsFolder);
        iniChanged = true;
    }
    // Changes already written to ui.ini files stay in place even if this last write fails; the
    // result only says that something was not saved.
    if (iniChanged && !ini.UpdateFile())
        ok = false;
    return ok;
}

GamesListFontSet::GamesListFontSet(bool night, bool uhd4k)
{
    // The parent font is built first because the clone and list fonts copy it. The two
    // missing-ROMs fonts share colour, name and size, so only style 8 tells them apart.
    // SystemFonts is left unset, which makes SystemFont answer with ListFont.
    const int size = uhd4k ? 16 : 9;
    const QString name = QStringLiteral("Segoe UI");
    ParentGameFont = {night ? 16777215 : 0, name, size, 0};
    CloneGameFont = ParentGameFont;
    PreliminaryGameFont = {night ? 12632256 : 8421504, name, size, 8};
    MissingRomsGameFont = {night ? 5263610 : 255, name, size, 0};
    MissingRomsPreliminaryGameFont = {night ? 5263610 : 255, name, size, 8};
    ListFont = ParentGameFont;
}

const FontSpec &GamesListFontSet::SystemFont(int system) const
{
    // Falls back on the list font for a system out of range or without a font of its own. The
    // reference points into this object and must not outlive it or a change to the entry.
    if (system >= 1 && system < int(SystemFonts.size()) && SystemFonts[size_t(system)])
        return *SystemFonts[size_t(system)];
    return ListFont;
}

const FontSpec &GameItemFontSpec(const GamesListFontSet &fonts, int kind)
{
    switch (kind) {
    case 0: return fonts.ParentGameFont;
    case 1: return fonts.CloneGameFont;
    case 2: return fonts.PreliminaryGameFont;
    case 3: return fonts.MissingRomsGameFont;
    case 4: return fonts.MissingRomsPreliminaryGameFont;
    // Kinds from 100 up carry a console system: 103 asks for system 3. The numbers 5..99 and
    // negative ones get the list font.
    default: return kind >= 100 ? fonts.SystemFont(kind - 100) : fonts.ListFont;
    }
}

void LoadCustomFonts(GamesListFontSet &fonts, const QString &iniFile, bool night, bool uhd4k, QStringList *outOfRange)
{
    if (!FileExistsNotEmpty(iniFile))
        return;
    const IniFile ini(iniFile);
    // Keys the file lacks take these built-in values for the given mode and size, not what fonts
    // held before.
    GamesListFontSet d(night, uhd4k);
    for (int i = 0; i < 5; ++i)
        *GameFont(fonts, i) = ReadFont(ini, QLatin1String(GameFontSections[i]), *GameFont(d, i), outOfRange);
    // The list follows the parent font just read unless the file has a section of its own for it,
    // whose missing keys again come from the parent font.
    fonts.ListFont = fonts.ParentGameFont;
    if (ini.SectionExists(QStringLiteral("All Systems")))
        fonts.ListFont = ReadFont(ini, QStringLiteral("All Systems"), fonts.ParentGameFont, outOfRange);
    for (int s = 1; s < int(fonts.SystemFonts.size()); ++s) {
        // ListFont has to be final by now, as it is the default here. A system without a section
        // thus reads back equal to it and is stored as unset, so it goes on following the list
        // font when that changes.
        const FontSpec font = ReadFont(ini, ConsoleSystemDisplayName(s), fonts.ListFont, outOfRange);
        fonts.SystemFonts[size_t(s)] = FontsEqual(font, fonts.ListFont) ? std::nullopt : std::optional(font);
    }
}

bool SaveCustomFonts(GamesListFontSet &fonts, const QString &iniFile)
{
    // Refused before anything else, so a failed call here leaves the font set unchanged too.
    if (iniFile.isEmpty() || IniFile::IsReadOnly(iniFile))
        return false;
    IniFile ini;   // written anew, then swapped in whole
    ini.SetFileName(iniFile);
    for (int i = 0; i < 5; ++i)
        WriteFont(ini, QLatin1String(GameFontSections[i]), *GameFont(fonts, i));
    WriteFont(ini, QStringLiteral("All Systems"), fonts.ListFont);
    for (int s = 1; s < int(fonts.SystemFonts.size()); ++s) {
        auto &font = fonts.SystemFonts[size_t(s)];
        // A font equal to the list font is cleared in the caller's set as well, which is why fonts
        // is not const. As the file is built from nothing, the section of such a system disappears
        // from it.
        if (font && FontsEqual(*font, fonts.ListFont))
            font.reset();
        if (font)
            WriteFont(ini, ConsoleSystemDisplayName(s), *font);
    }
    return ini.UpdateFile();
}

void LoadSingleBackgroundColor(ImageAppearance &a, const QString &iniFile, bool night, bool colourOnly,
                               QStringList *outOfRange)
{
    if (!FileExistsNotEmpty(iniFile))
        return;
    const IniFile ini(iniFile);
    const QString section = QStringLiteral("SingleBackground");
    // Day and night have a colour key each, and a missing one reads as 0. The on/off flag below is
    // common to both, so a change of mode can reload the colour alone and leave the flag as it is.
    a.SingleBackgroundColor = ReadColorInRange(
        ini, section, night ? QStringLiteral("Color_NightMode") : QStringLiteral("Color"), 0, outOfRange);
    if (!colourOnly)
        a.SingleBackgroundEnabled = ReadFlagInRange(ini, section, QStringLiteral("Enabled"), false, outOfRange);
}

bool SaveSingleBackgroundColor(const ImageAppearance &a, const QString &iniFile, bool night)
{
    IniFile ini;
    // The colour of the other mode is not written below; it survives because the file's contents
    // are loaded first.
    if (!LoadIniForUpdate(ini, iniFile))
        return false;
    const QString section = QStringLiteral("SingleBackground");
    ini.WriteBool(section, QStringLiteral("Enabled"), a.SingleBackgroundEnabled);
    ini.WriteInteger(section, night ? QStringLiteral("Color_NightMode") : QStringLiteral("Color"),
                     a.SingleBackgroundColor);
    return ini.UpdateFile();
}

void LoadImageCategoryAppearance(ImageAppearance &a, const QString &iniFile, const QString &layoutsFile, bool night,
                                 bool coloursOnly, QStringList *categoryOutOfRange, QStringList *layoutsOutOfRange)
{
    // The two files are tested separately, so a missing category file does not keep the layouts
    // from being read.
    if (FileExistsNotEmpty(iniFile)) {
        const IniFile ini(iniFile);
        for (int c = 0; c < ImageCategoryCount; ++c) {
            const QString id = QString::fromLatin1(ImageCategoryTable[c].IdKey);
            // Only the colour depends on the mode; the enabled flags are read from "Category" by
            // day and by night.
            a.BackgroundColor[size_t(c)] =
                ReadColorInRange(ini, night ? QStringLiteral("NightMode") : QStringLiteral("Category"),
                                 id + QStringLiteral("_bkcolor"), 0, categoryOutOfRange);
            // The snapshot category's flag is not read, so it keeps the value the caller gave it.
            if (!coloursOnly && c != SnapshotCategory)
                a.Enabled[size_t(c)] = quint8(
                    ReadFlagInRange(ini, QStringLiteral("Category"), id + QStringLiteral("_enabled"), true, categoryOutOfRange));
        }
    }
    if (!coloursOnly && FileExistsNotEmpty(layoutsFile)) {
        const IniFile layouts(layoutsFile);
        // Layout 0 has no visible flag read here; its settings are handled by
        // LoadSingleLayoutImageCategory.
        for (int l = 1; l < ScreenshotLayoutCount; ++l)
            a.LayoutVisible[size_t(l)] =
                quint8(ReadFlagInRange(layouts, GetLayoutName(l), QStringLiteral("visible"), true, layoutsOutOfRange));
    }
}

void LoadSingleLayoutImageCategory(ImageAppearance &a, const QString &layoutsFile, QStringList *outOfRange)
{
    const int def = GetLayoutDefaultCategory(0, 1);
    // Set before the file is looked at, so the default also holds when there is none.
    a.SingleLayoutCategory = def;
    if (!FileExistsNotEmpty(layoutsFile))
        return;
    const IniFile ini(layoutsFile);
    const QString key = QStringLiteral("image1_category");
    // A low byte of 255 is the "no category" of older files: it stands for Game Snapshot.
    const int stored = ini.ReadInteger(GetLayoutName(0), key, def);
    // This test comes first so that the old marker is not treated as a number out of range. Stored
    // values of 255, 511 and -1 all have the low byte 255 and give the snapshot category, while 3
    // goes on to the range check and stays 3.
    a.SingleLayoutCategory = (stored & 0xFF) == 0xFF
        ? SnapshotCategory
        : ReadIntegerInRange(ini, GetLayoutName(0), key, def, 0, ImageCategoryCount - 1, outOfRange);
}
