/*
 * Moves the list filters and thumbnail settings between GamesFilterSettings and an INI file, one
 * loader and one saver for each group of sections. Loaders take a parsed IniFile and collect notes
 * on values out of range; savers load the file anew, change their own keys and write it back. The
 * key tables and the key functions are shared by both directions, so a key changed there changes
 * for reading and writing alike. The last functions find, convert, erase and copy the same
 * settings in the main INI, where they must be converted before they are erased.
 */
#include "core/GamesFilterSettings.h"

#include "core/ArcadeSystems.h"
#include "core/FileServices.h"
#include "core/IniFile.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

#include "core/ConsoleSystemKeys.h"

namespace {

// Inside the member functions of GamesFilterSettings, the names Thumbnails and Miscellaneous mean
// the members, which hide these section names.
const QString Thumbnails = QStringLiteral("Thumbnails");
const QString MachineType = QStringLiteral("MachineType");
const QString ArcadeSection = QStringLiteral("ListFilter_Arcade");
const QString ConsoleSection = QStringLiteral("ListFilter_ConsoleComputer");
const QString ArcadeQuickSection = QStringLiteral("ListFilter_ArcadeQuick");
const QString ConsoleQuickSection = QStringLiteral("ListFilter_ConsoleComputerQuick");
const QString Miscellaneous = QStringLiteral("Miscellaneous");

// Ties an INI key to a switch of the settings through a member pointer, so that one loop can load
// or save the whole table.
struct ByteKey {
    const char *key;
    quint8 GamesFilterSettings::*field;
};
// LoadSystemFilters and SaveSystemFilters both walk this table; a new switch of [MachineType]
// needs only a row here and its field.
const ByteKey MachineTypeKeys[] = {
    {"ArcadeSystems", &GamesFilterSettings::ArcadeSystems},
    {"ConsoleSystems", &GamesFilterSettings::ConsoleSystems},
    {"ComputerSystems", &GamesFilterSettings::ComputerSystems},
    {"HandheldSystems", &GamesFilterSettings::HandheldSystems},
    {"MAMEMachinesWithSoftwareList", &GamesFilterSettings::MAMEMachinesWithSoftwareList},
    {"MAMEMachinesWithoutSoftwareList", &GamesFilterSettings::MAMEMachinesWithoutSoftwareList},
    {"MAMESoftwareListGames", &GamesFilterSettings::MAMESoftwareListGames},
    {"EnableMAMEMachinesFilterPanel", &GamesFilterSettings::EnableMAMEMachinesFilterPanel},
};



// The filter settings older versions kept in the main INI: these [ListFilter] keys of the machine
// types (with their names in [MachineType]) and of [Miscellaneous], and these sections as they are.
const QString OlderListFilter = QStringLiteral("ListFilter");
// Each row holds the old [ListFilter] name and the [MachineType] name it moves to. All but the
// last row lose the "MachineType" prefix.
constexpr const char *OlderMachineTypeKeys[][2] = {
    {"MachineTypeArcadeSystems", "ArcadeSystems"},
    {"MachineTypeConsoleSystems", "ConsoleSystems"},
    {"MachineTypeComputerSystems", "ComputerSystems"},
    {"MachineTypeHandheldSystems", "HandheldSystems"},
    {"MachineTypeMAMEMachinesWithSoftwareList", "MAMEMachinesWithSoftwareList"},
    {"MachineTypeMAMEMachinesWithoutSoftwareList", "MAMEMachinesWithoutSoftwareList"},
    {"MachineTypeMAMESoftwareListGames", "MAMESoftwareListGames"},
    {"EnableMAMEMachinesFilterPanel", "EnableMAMEMachinesFilterPanel"},
};
// These names are the same in both files. Cocktail and ArtworkRequired of MiscellaneousFilterKeys
// are not among them, so a move does not carry them over.
constexpr const char *OlderMiscellaneousKeys[] = {
    "BiosNoBios", "HideBiosSets", "InterfaceType", "AudioType", "DevicesNoDevices", "HideDeviceSets", "GamesROMs",
    "CategoryCasino", "CategoryFruitMachines", "CategorySlotMachines", "CategoryRhythm", "CategoryMature",
    "CategoryMahjong", "CategoryTabletop", "CategoryPinMAME", "CategoryBoardGame", "CategoryQuiz",
    "CategoryUtilities", "CategoryCalculator", "CategoryEducational", "CategoryElectronic", "CategoryPrinters",
    "CategoryPhones", "CategoryMusic", "CategoryMAMEConsoleMachines", "CategoryMAMEComputerMachines",
    "CategoryMAMEHandheldMachines", "HideGamesWithCHDFiles", "HideNoDumpROMsGames", "ScreenOrientation",
    "SaveState", "OnlyNeoGeoMVS", "OnlySTVMultiSlot", "ShowMergedSetsOnly", "ShowOnlySetsCRC32Collision",
    "HideMAMESoftlist_vgmplay", "SpecialList", "FilterMAMEGamesMainCPU",
};
// The same names as the four section constants above, and they must stay so:
// OlderGamesFiltersLines copies the sections under these names, and the loaders look for them
// under the constants.
constexpr const char *OlderFilterSections[] = {"ListFilter_Arcade", "ListFilter_ConsoleComputer", "ListFilter_ArcadeQuick",
                                               "ListFilter_ConsoleComputerQuick"};

// The older [ListFilter] lines of the main INI, as they stand, by lower-case name.
QHash<QString, QString> OlderListFilterLines(const IniFile &mainIni)
{
    // Keys found in neither table are left out, so other settings in [ListFilter] are neither
    // moved nor copied. When a name occurs twice, the later line replaces the earlier one.
    QHash<QString, QString> lines;
    for (const QString &line : mainIni.ReadSectionValues(OlderListFilter)) {
        // The text before the first '=' is the name: "BiosNoBios=2" is kept whole under
        // "biosnobios". Both sides are lowered, so the case used in the file does not matter.
        const QString name = line.section(QLatin1Char('='), 0, 0).toLower();
        const auto older = [&name](const char *key) { return name == QString::fromLatin1(key).toLower(); };
        if (std::any_of(std::begin(OlderMachineTypeKeys), std::end(OlderMachineTypeKeys), [&](const auto &keys) { return older(keys[0]); })
            || std::any_of(std::begin(OlderMiscellaneousKeys), std::end(OlderMiscellaneousKeys), older))
            lines.insert(name, line);
    }
    return lines;
}

// A switch: 0 or 1.
quint8 Flag(const IniFile &ini, const QString &section, const QString &key, quint8 def, QStringList *outOfRange)
{
    // The range 0 to 1 also makes the cast to quint8 lossless.
    return quint8(ReadIntegerInRange(ini, section, key, def, 0, 1, outOfRange));
}


} // namespace

QString GamesFilterConsoleKey(int system)
{
    // The display name is itself the key in the file, so changing a name in the systems table
    // leaves the value saved under the old name unread.
    return ConsoleSystemDisplayName(system);
}

int GamesFilterSettings::MiscellaneousValue(const char *key) const
{
    // The index found in MiscellaneousFilterKeys is also the index into Miscellaneous, so the two
    // arrays must keep the same order and length. An unknown key gives 0, which looks the same as
    // a stored 0.
    for (size_t i = 0; i < MiscellaneousFilterKeys.size(); ++i)
        if (qstrcmp(MiscellaneousFilterKeys[i].key, key) == 0)
            return Miscellaneous[i];
    return 0;
}

void GamesFilterSettings::SetMiscellaneousValue(const char *key, int value)
{
    // An unknown key changes nothing. The value is stored as given, without a check against the
    // key's highest.
    for (size_t i = 0; i < MiscellaneousFilterKeys.size(); ++i)
        if (qstrcmp(MiscellaneousFilterKeys[i].key, key) == 0)
            Miscellaneous[i] = value;
}

bool GamesFilterSettings::AnyQuickSystemSet() const
{
    // Both loops start at 1, because index 0 of the quick filters is unused.
    for (size_t i = 1; i < ArcadeQuick.size(); ++i)
        if (ArcadeQuick[i])
            return true;
    for (size_t i = 1; i < ConsoleQuick.size(); ++i)
        if (ConsoleQuick[i])
            return true;
    return false;
}

void GamesFilterSettings::SetDefaultThumbnailSettings(bool uhd4k)
{
    // A fresh ThumbnailSettings brings back every paint setting, and then the cell size is chosen:
    // 272 by 332 for 4K, else 144 by 178. LoadThumbnailSettings repeats these numbers as its
    // defaults, so change them in both places.
    Thumbnails = ThumbnailSettings();
    Thumbnails.WidthSize = uhd4k ? 272 : 144;
    Thumbnails.HeightSize = uhd4k ? 332 : 178;
    // The constructor relies on this call: ArcadeSystemShown, ConsoleSystemShown and Miscellaneous
    // have no initial values of their own.
    ResetFilters();
}

void GamesFilterSettings::ResetFilters()
{
    // All systems are shown and no quick filter is set. The [MachineType] switches and the
    // thumbnails are not touched here.
    ArcadeSystemShown.fill(1);
    ConsoleSystemShown.fill(1);
    ArcadeQuick.fill(0);
    ConsoleQuick.fill(0);
    for (size_t i = 0; i < MiscellaneousFilterKeys.size(); ++i)
        Miscellaneous[i] = MiscellaneousFilterKeys[i].defaultValue;
}

namespace {


}   // namespace

void LoadThumbnailSettings(GamesFilterSettings &settings, const IniFile &ini, bool uhd4k, QStringList *outOfRange)
{
    ThumbnailSettings &t = settings.Thumbnails;
    const int defaultWidth = uhd4k ? 272 : 144;
    const int defaultHeight = uhd4k ? 332 : 178;
    // The two sizes are read without a range, because the raw numbers are needed for the
    // small-cell test further down; they are clamped at the end.
    t.WidthSize = ini.ReadInteger(Thumbnails, QStringLiteral("WidthSize"), defaultWidth);
    t.HeightSize = ini.ReadInteger(Thumbnails, QStringLiteral("HeightSize"), defaultHeight);
    t.ImageListSize = ReadIntegerInRange(ini, Thumbnails, QStringLiteral("ImageListSize"), 128, 48, 128, outOfRange);
    // 48 is what the settings window chooses for the smallest cells.
    if (t.ImageListSize != 48 && t.ImageListSize != 68 && t.ImageListSize != 128) {
        // The range check above lets through anything from 48 to 128, so a value such as 100 is
        // caught here, noted as "[Thumbnails] ImageListSize=100" and replaced by 128. This comes
        // before the small-cell test, which may still lower it to 68.
        if (outOfRange)
            outOfRange->append(QStringLiteral("[%1] ImageListSize=%2").arg(Thumbnails).arg(t.ImageListSize));
        t.ImageListSize = 128;
    }
    // The small-cell test looks at the sizes as read, before 0 and 1 become the defaults.
    if ((t.WidthSize < defaultWidth || t.HeightSize < defaultHeight) && t.ImageListSize > 68)
        t.ImageListSize = 68;
    // With the 144 default, WidthSize=0 has already lowered an image list of 128 to 68 and now
    // becomes 144. A width of 100 also lowers the list but is kept here, and the clamp raises it
    // to 120.
    if (t.WidthSize < 2)
        t.WidthSize = defaultWidth;
    if (t.HeightSize < 2)
        t.HeightSize = defaultHeight;
    // A size from the file never leaves the range the settings window offers: a damaged value
    // would otherwise overflow the cell arithmetic of the view.
    t.WidthSize = std::clamp(t.WidthSize, ThumbnailSettings::MinCellSize, ThumbnailSettings::MaxCellSize);
    // The defaults of both screen kinds, 144 by 178 and 272 by 332, lie within 120 to 400, so the
    // clamp does not alter them.
    t.HeightSize = std::clamp(t.HeightSize, ThumbnailSettings::MinCellSize, ThumbnailSettings::MaxCellSize);
    // Read without a range, so a damaged colour is not noted.
    t.BorderColor = ini.ReadInteger(Thumbnails, QStringLiteral("BorderColor"), 10902593);
    t.ShowBorder = Flag(ini, Thumbnails, QStringLiteral("ShowBorder"), 0, outOfRange);
    t.ShowParent = Flag(ini, Thumbnails, QStringLiteral("ShowParent"), 1, outOfRange);
    t.ShowTitle = Flag(ini, Thumbnails, QStringLiteral("ShowTitle"), 1, outOfRange);
    t.MaintainAspectRatio = Flag(ini, Thumbnails, QStringLiteral("MaintainAspectRatio"), 1, outOfRange);
    t.SystemIconVisible = Flag(ini, Thumbnails, QStringLiteral("SystemIconVisible"), 1, outOfRange);
    t.SystemIconSize = ReadIntegerInRange(ini, Thumbnails, QStringLiteral("SystemIconSize"), 1, 0, 3, outOfRange);
    t.MediaTypeIconVisible = Flag(ini, Thumbnails, QStringLiteral("MediaTypeIconVisible"), 1, outOfRange);
    t.MediaTypeIconSize = ReadIntegerInRange(ini, Thumbnails, QStringLiteral("MediaTypeIconSize"), 0, 0, 2, outOfRange);
    t.GameIconVisible = Flag(ini, Thumbnails, QStringLiteral("GameIconVisible"), 1, outOfRange);
    t.FavoriteIconVisible = Flag(ini, Thumbnails, QStringLiteral("FavoriteIconVisible"), 1, outOfRange);
    t.SpecialIconVisible = Flag(ini, Thumbnails, QStringLiteral("SpecialIconVisible"), 1, outOfRange);
    t.LeftAlignIcons = Flag(ini, Thumbnails, QStringLiteral("LeftAlignIcons"), 1, outOfRange);
    t.ShowIconInNoThumbnail = Flag(ini, Thumbnails, QStringLiteral("ShowIconInNoThumbnail"), 1, outOfRange);
}

void LoadSystemFilters(GamesFilterSettings &settings, const IniFile &ini, QStringList *outOfRange)
{
    // The default is the value the field holds now, so a missing key keeps what the caller had
    // set, while the system switches below fall back to 1.
    for (const ByteKey &k : MachineTypeKeys)
        settings.*k.field = Flag(ini, MachineType, QLatin1String(k.key), settings.*k.field, outOfRange);
    // Index 0, "All Systems", is loaded as a switch of its own, unlike in the quick filters.
    for (int s = 0; s < GamesFilterArcadeCount; ++s)
        settings.ArcadeSystemShown[size_t(s)] = Flag(ini, ArcadeSection, ArcadeSystemKey(s), 1, outOfRange);
    for (int s = 0; s < GamesFilterConsoleCount; ++s)
        settings.ConsoleSystemShown[size_t(s)] = Flag(ini, ConsoleSection, GamesFilterConsoleKey(s), 1, outOfRange);
}

void LoadQuickSystemFilters(GamesFilterSettings &settings, const IniFile &ini, QStringList *outOfRange)
{
    // Starts at 1, as SaveQuickSystemFilters does; the unused index 0 keeps its value.
    for (int s = 1; s < GamesFilterArcadeCount; ++s)
        settings.ArcadeQuick[size_t(s)] = Flag(ini, ArcadeQuickSection, ArcadeSystemKey(s), 0, outOfRange);
    for (int s = 1; s < GamesFilterConsoleCount; ++s)
        settings.ConsoleQuick[size_t(s)] = Flag(ini, ConsoleQuickSection, GamesFilterConsoleKey(s), 0, outOfRange);
}

void LoadGamesFilters(GamesFilterSettings &settings, const IniFile &ini, QStringList *outOfRange)
{
    for (size_t i = 0; i < MiscellaneousFilterKeys.size(); ++i) {
        const MiscellaneousFilterKey &k = MiscellaneousFilterKeys[i];
        // Each key has its own upper limit: AudioType takes 0 to 3, while HideBiosSets takes only
        // 0 or 1.
        settings.Miscellaneous[i] =
            ReadIntegerInRange(ini, Miscellaneous, QLatin1String(k.key), k.defaultValue, 0, k.highest, outOfRange);
    }
}

bool SaveThumbnailSettings(const GamesFilterSettings &settings, const QString &iniFile)
{
    // The savers load the file anew before they change it, so sections and keys they do not write
    // are kept. When that load fails, nothing is written.
    IniFile ini;
    if (!LoadIniForUpdate(ini, iniFile))
        return false;
    const ThumbnailSettings &t = settings.Thumbnails;
    // These keys must match those in LoadThumbnailSettings one for one: a setting missing here
    // would be lost at the next start. The quint8 switches widen to int, so one loop can write
    // them all.
    const std::pair<const char *, int> values[] = {
        {"WidthSize", t.WidthSize},
        {"HeightSize", t.HeightSize},
        {"ImageListSize", t.ImageListSize},
        {"BorderColor", t.BorderColor},
        {"ShowBorder", t.ShowBorder},
        {"ShowParent", t.ShowParent},
        {"ShowTitle", t.ShowTitle},
        {"MaintainAspectRatio", t.MaintainAspectRatio},
        {"SystemIconVisible", t.SystemIconVisible},
        {"SystemIconSize", t.SystemIconSize},
        {"MediaTypeIconVisible", t.MediaTypeIconVisible},
        {"MediaTypeIconSize", t.MediaTypeIconSize},
        {"GameIconVisible", t.GameIconVisible},
        {"FavoriteIconVisible", t.FavoriteIconVisible},
        {"SpecialIconVisible", t.SpecialIconVisible},
        {"LeftAlignIcons", t.LeftAlignIcons},
        {"ShowIconInNoThumbnail", t.ShowIconInNoThumbnail},
    };
    for (const auto &[key, value] : values)
        ini.WriteInteger(Thumbnails, QLatin1String(key), value);
    return ini.UpdateFile();
}

bool SaveSystemFilters(const GamesFilterSettings &settings, const QString &iniFile)
{
    IniFile ini;
    if (!LoadIniForUpdate(ini, iniFile))
        return false;
    for (const ByteKey &k : MachineTypeKeys)
        ini.WriteInteger(MachineType, QLatin1String(k.key), settings.*k.field);
    // Index 0 is written too, since LoadSystemFilters reads it back.
    for (int s = 0; s < GamesFilterArcadeCount; ++s)
        ini.WriteInteger(ArcadeSection, ArcadeSystemKey(s), settings.ArcadeSystemShown[size_t(s)]);
    for (int s = 0; s < GamesFilterConsoleCount; ++s)
        ini.WriteInteger(ConsoleSection, GamesFilterConsoleKey(s), settings.ConsoleSystemShown[size_t(s)]);
    return ini.UpdateFile();
}

bool SaveQuickSystemFilters(const GamesFilterSettings &settings, const QString &iniFile)
{
    IniFile ini;
    if (!LoadIniForUpdate(ini, iniFile))
        return false;
    // Index 0 has no meaning here and gets no key.
    for (int s = 1; s < GamesFilterArcadeCount; ++s)
        ini.WriteInteger(ArcadeQuickSection, ArcadeSystemKey(s), settings.ArcadeQuick[size_t(s)]);
    for (int s = 1; s < GamesFilterConsoleCount; ++s)
        ini.WriteInteger(ConsoleQuickSection, GamesFilterConsoleKey(s), settings.ConsoleQuick[size_t(s)]);
    return ini.UpdateFile();
}

bool SaveGamesFilters(const GamesFilterSettings &settings, const QString &iniFile)
{
    IniFile ini;
    if (!LoadIniForUpdate(ini, iniFile))
        return false;
    // Keys are written in table order, with the value at the same index.
    for (size_t i = 0; i < MiscellaneousFilterKeys.size(); ++i)
        ini.WriteInteger(Miscellaneous, QLatin1String(MiscellaneousFilterKeys[i].key), settings.Miscellaneous[i]);
    return ini.UpdateFile();
}

void LoadAllGamesFilterSettings(GamesFilterSettings &settings, const QString &iniFile, bool uhd4k,
                                QStringList *outOfRange, GamesFilterGroups *groupsOutOfRange)
{
    // With a missing or empty file the settings keep what they hold, usually the constructor's
    // defaults, and no notes are added. The groups are still cleared, so the caller does not see
    // flags from an earlier read.
    if (FileExistsNotEmpty(iniFile))
        LoadAllGamesFilterSettings(settings, IniFile(iniFile), uhd4k, outOfRange, groupsOutOfRange);
    else if (groupsOutOfRange)
        *groupsOutOfRange = GamesFilterGroups();
}

void LoadAllGamesFilterSettings(GamesFilterSettings &settings, const IniFile &ini, bool uhd4k, QStringList *outOfRange,
                                GamesFilterGroups *groupsOutOfRange)
{
    // Notes are gathered here first, so the group flags come out right even when the caller passes
    // no outOfRange or a list that already holds entries.
    QStringList notes;
    const auto noted = [&notes](auto load) {
        // Compares the count before and after one loader. If the thumbnails left 2 notes and the
        // system filters add 1, the count goes from 2 to 3 and SystemFilters becomes true.
        const qsizetype before = notes.size();
        load();
        return notes.size() > before;
    };
    // Runs outside `noted`: bad thumbnail values reach the notes but have no group flag.
    LoadThumbnailSettings(settings, ini, uhd4k, &notes);
    GamesFilterGroups groups;
    groups.SystemFilters = noted([&] { LoadSystemFilters(settings, ini, &notes); });
    groups.QuickSystemFilters = noted([&] { LoadQuickSystemFilters(settings, ini, &notes); });
    groups.GamesFilters = noted([&] { LoadGamesFilters(settings, ini, &notes); });
    // Notes are added to the caller's list, while the groups below replace what was there.
    if (outOfRange)
        *outOfRange << notes;
    if (groupsOutOfRange)
        *groupsOutOfRange = groups;
}

bool SaveAllGamesFilterSettings(const GamesFilterSettings &settings, const QString &iniFile)
{
    // Each result goes into its own variable so that all four savers run; chaining the calls with
    // && would skip the rest after the first failure. Each one rewrites the file by itself, so
    // false can mean that some groups were saved and others not.
    const bool thumbnails = SaveThumbnailSettings(settings, iniFile);
    const bool systems = SaveSystemFilters(settings, iniFile);
    const bool quick = SaveQuickSystemFilters(settings, iniFile);
    const bool misc = SaveGamesFilters(settings, iniFile);
    return thumbnails && systems && quick && misc;
}

bool HoldsOlderGamesFilters(const IniFile &mainIni)
{
    // One known [ListFilter] key is enough; a [ListFilter] section that holds only other keys does
    // not count.
    if (mainIni.SectionExists(Thumbnails) || !OlderListFilterLines(mainIni).isEmpty())
        return true;
    return std::any_of(std::begin(OlderFilterSections), std::end(OlderFilterSections),
                       [&mainIni](const char *section) { return mainIni.SectionExists(QString::fromLatin1(section)); });
}

QStringList OlderGamesFiltersLines(const IniFile &mainIni)
{
    const QHash<QString, QString> filterLines = OlderListFilterLines(mainIni);
    // Looks a key up in lower case, as OlderListFilterLines stores it. An absent key gives an
    // empty string, which the loops below skip, so no empty entries are written for it.
    const auto line = [&filterLines](const char *key) { return filterLines.value(QString::fromLatin1(key).toLower()); };
    QStringList lines;
    if (mainIni.SectionExists(Thumbnails))
        lines << QStringLiteral("[Thumbnails]") << mainIni.ReadSectionLines(Thumbnails);
    lines << QString() << QStringLiteral("[MachineType]");
    // Only the name changes: "MachineTypeArcadeSystems=0" becomes "ArcadeSystems=0". Everything
    // after the first '=' is taken over, even if it holds another '='. Values are not checked
    // here; that is left to the loaders.
    for (const auto &keys : OlderMachineTypeKeys)
        if (const QString old = line(keys[0]); !old.isEmpty())
            lines << QLatin1String(keys[1]) + QLatin1Char('=') + old.section(QLatin1Char('='), 1);
    // These sections are copied whole, and only where they exist.
    for (const char *section : OlderFilterSections) {
        const QString name = QString::fromLatin1(section);
        if (mainIni.SectionExists(name))
            lines << QString() << QLatin1Char('[') + name + QLatin1Char(']') << mainIni.ReadSectionLines(name);
    }
    lines << QString() << QStringLiteral("[Miscellaneous]");
    // The old line is used as it stands, since its name is the same in the new file.
    for (const char *key : OlderMiscellaneousKeys)
        if (const QString old = line(key); !old.isEmpty())
            lines << old;
    return lines;
}

void EraseOlderGamesFilters(IniFile &mainIni)
{
    mainIni.EraseSection(Thumbnails);
    for (const char *section : OlderFilterSections)
        mainIni.EraseSection(QString::fromLatin1(section));
    // Deletes single keys and not the section, because [ListFilter] may hold settings that stay in
    // the main INI. Only the IniFile object is changed here, with no UpdateFile call, so the
    // caller has to write it.
    for (const auto &keys : OlderMachineTypeKeys)
        mainIni.DeleteKey(OlderListFilter, QString::fromLatin1(keys[0]));
    for (const char *key : OlderMiscellaneousKeys)
        mainIni.DeleteKey(OlderListFilter, QString::fromLatin1(key));
}

void CopyOlderGamesFilters(const IniFile &from, IniFile &to)
{
    // The old names are kept, unlike in OlderGamesFiltersLines, so HoldsOlderGamesFilters finds
    // the settings in `to` as well and they can still be moved later. The lines come from a hash,
    // so their order is not that of `from`.
    for (const QString &line : OlderListFilterLines(from))
        to.WriteString(OlderListFilter, line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    if (from.SectionExists(Thumbnails))
        to.WriteSectionLines(Thumbnails, from.ReadSectionLines(Thumbnails));
    for (const char *section : OlderFilterSections)
        if (const QString name = QString::fromLatin1(section); from.SectionExists(name))
            to.WriteSectionLines(name, from.ReadSectionLines(name));
}
