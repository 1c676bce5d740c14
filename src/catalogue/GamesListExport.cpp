/*
 * Turns game records into export text and keeps the export choices in one INI section. A mode
 * number from 0 to 8 drives it: it selects the line format and whether all, visible or selected
 * games are taken. ExportItemIndexes settles which items go out and in what order, and
 * BuildExportText then renders the records it is given. For a full export the fields are built
 * once and shared by the header and each row, so both follow the same field order.
 */
#include "catalogue/GamesListExport.h"

#include "catalogue/GamesListColumns.h"
#include "catalogue/GamesListItems.h"
#include "core/ArcadeSystems.h"
#include "core/IniFile.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString Section = QStringLiteral("ExportArcadeGames");

// These names take precedence over the games list's column captions, because ExportInfoCaption
// searches this table first. The table's order also becomes the default order of the export items.
struct InfoName {
    int Id;
    const char *Caption;
};
// The info list's own names; the order is the default order of the list.
constexpr InfoName InfoNames[] = {
    {-1, "System Name"}, {0, "Title"}, {1, "Year"}, {2, "Manufacturer"}, {8, "Game Name"},
    {9, "Clone of"}, {22, "Software Name"}, {3, "Screen Orientation"}, {11, "Number of Players"}, {6, "Category"},
};

// The ids that produce a field.
constexpr int ExportedIds[] = {-1, 0, 1, 2, 3, 6, 8, 9, 11, 22};

// Must agree with the cases of FieldValue: an id listed only here would export an empty value for
// each game, and one handled only there would be dropped by BuildExportFields.
bool IsExportedId(int id)
{
    return std::find(std::begin(ExportedIds), std::end(ExportedIds), id) != std::end(ExportedIds);
}

// Keys of the emulator boxes, by ArcadeSystem.
constexpr const char *SystemKeys[] = {nullptr, "MAME", "Supermodel3", "Daphne", "Demul", "HBMAME", "DICE", "SegaModel2", "ZiNc"};

// The system must be from 1 to 8: entry 0 holds no name and the index is not checked here. System
// 5 gives "ExportAllGamesOption_HBMAME".
QString SystemOptionKey(int system)
{
    return QStringLiteral("ExportAllGamesOption_") + QLatin1String(SystemKeys[system]);
}

// Three headings are shorter than the captions in the info list. They go by id, so they also
// replace the caption when the fields come from the visible columns.
QString HeaderText(const ExportField &field)
{
    switch (field.Id) {
    case -1: return QStringLiteral("System");
    case 3: return QStringLiteral("Screen");
    case 11: return QStringLiteral("Players");
    default: return field.Caption;
    }
}

QString FieldValue(int id, const GameRecord &game, const ExportGamesOptions &options)
{
    switch (id) {
    case -1: return ArcadeSystemKey(game.ArcadeSystem);
    case 0: return game.Title;
    case 1: return game.Year;
    case 2: return game.Manufacturer;
    case 3: return OrientationWord(game.Orientation);
    case 6: return game.Category;
    case 8: return game.SetName;
    case 9: return game.CloneOf;
    // The PlayersIni value wins, and Players is used only when that is empty.
    case 11: return game.PlayersIni.isEmpty() ? game.Players : game.PlayersIni;
    case 22: return options.MAMESoftwareListGames ? game.SoftwareList : QString();
    default: return {};
    }
}

QByteArray FullLine(const GameRecord &game, const std::vector<ExportField> &fields, const ExportGamesOptions &options)
{
    QByteArray line;
    bool first = true;
    for (const ExportField &field : fields)
        AddExportField(line, FieldValue(field.Id, game, options), options.MicrosoftExcelFormat, first);
    return line;
}

}   // namespace

// The three format groups do not overlap: 0, 1 and 4 are full, 2, 3 and 5 short, 6 to 8 MCM.
// Within each group the first mode is neither visible-only nor selected-only, the second takes
// visible games and the third selected ones.
bool IsFullExportMode(int mode) { return mode == 0 || mode == 1 || mode == 4; }
bool ExportWritesCsv(int mode, const ExportGamesOptions &options)
{
    return IsFullExportMode(mode) && options.MicrosoftExcelFormat;
}
bool IsShortExportMode(int mode) { return mode == 2 || mode == 3 || mode == 5; }
bool IsMcmExportMode(int mode) { return mode >= 6 && mode <= 8; }
bool ExportTakesVisibleOnly(int mode) { return mode == 1 || mode == 3 || mode == 7; }
bool ExportTakesSelectedOnly(int mode) { return mode == 4 || mode == 5 || mode == 8; }

std::vector<ExportInfoItem> ExportGamesOptions::DefaultExportInfoItems()
{
    std::vector<ExportInfoItem> items;
    for (const InfoName &name : InfoNames)
        items.push_back({name.Id, true});
    return items;
}

// An empty result means the id is unknown; LoadExportOptions relies on that to refuse an id from
// the file.
QString ExportInfoCaption(int id)
{
    for (const InfoName &name : InfoNames)
        if (name.Id == id)
            return QString::fromLatin1(name.Caption);
    if (id >= 0 && id < GamesListColumnCount)
        return QString::fromLatin1(GamesListColumnTable[size_t(id)].Caption);
    return {};
}

// Places count from 0 but keys from 01, so place 0 gives "GameInfoToExport_Item01" and place 9
// gives "GameInfoToExport_Item10".
QString ExportInfoItemKey(int place)
{
    return QStringLiteral("GameInfoToExport_Item%1").arg(place + 1, 2, 10, QLatin1Char('0'));
}

QString ExportInfoCheckedKey(int place)
{
    return QStringLiteral("GameInfoToExport_CheckedItem%1").arg(place + 1, 2, 10, QLatin1Char('0'));
}

// Without the file or its section the options stay untouched. With infoListOnly, only the item
// order and ticks are read. The number of places comes from options.Items, so the file can neither
// lengthen nor shorten the list.
void LoadExportOptions(ExportGamesOptions &options, const QString &iniFile, bool infoListOnly, QStringList *outOfRange)
{
    if (!QFileInfo(iniFile).isFile())
        return;
    const IniFile ini(iniFile);
    if (!ini.SectionExists(Section))
        return;
    if (!infoListOnly) {
        auto read = [&ini, outOfRange](const QString &key, bool &value) {
            value = ReadFlagInRange(ini, Section, key, value, outOfRange);
        };
        read(QStringLiteral("ExportAllGamesOption_ArcadeGames"), options.ArcadeGames);
        read(QStringLiteral("ExportAllGamesOption_NonArcadeMAMEMachines"), options.NonArcadeMAMEMachines);
        read(QStringLiteral("ExportAllGamesOption_MAMESoftwareListGames"), options.MAMESoftwareListGames);
        for (int s = 1; s < int(options.Systems.size()); ++s)
            read(SystemOptionKey(s), options.Systems[size_t(s)]);
        read(QStringLiteral("MCMPlus_MAME"), options.McmMAME);
        read(QStringLiteral("MCMPlus_HBMAME"), options.McmHBMAME);
        read(QStringLiteral("GameInfoToExport_UseGamesListVisibleColumns"), options.UseGamesListVisibleColumns);
        read(QStringLiteral("GameInfoToExport_MicrosoftExcelFormat"), options.MicrosoftExcelFormat);
        options.LastFolder = ini.ReadString(Section, QStringLiteral("LastExportFolder"), options.LastFolder);
    }
    for (size_t place = 0; place < options.Items.size(); ++place) {
        ExportInfoItem &item = options.Items[place];
        const int id = ReadIntegerInRange(ini, Section, ExportInfoItemKey(int(place)), item.Id, -1, 23, outOfRange);
        // An id can lie within -1 to 23 and still have no caption; the place then keeps the id it
        // had.
        if (!ExportInfoCaption(id).isEmpty())
            item.Id = id;
        item.Checked = ReadFlagInRange(ini, Section, ExportInfoCheckedKey(int(place)), true, outOfRange);
    }
}

bool SaveExportOptions(const ExportGamesOptions &options, const QString &iniFile, QString *error)
{
    IniFile ini(iniFile);
    ini.WriteBool(Section, QStringLiteral("ExportAllGamesOption_ArcadeGames"), options.ArcadeGames);
    ini.WriteBool(Section, QStringLiteral("ExportAllGamesOption_NonArcadeMAMEMachines"), options.NonArcadeMAMEMachines);
    ini.WriteBool(Section, QStringLiteral("ExportAllGamesOption_MAMESoftwareListGames"), options.MAMESoftwareListGames);
    for (int s = 1; s < int(options.Systems.size()); ++s)
        ini.WriteBool(Section, SystemOptionKey(s), options.Systems[size_t(s)]);
    ini.WriteBool(Section, QStringLiteral("MCMPlus_MAME"), options.McmMAME);
    ini.WriteBool(Section, QStringLiteral("MCMPlus_HBMAME"), options.McmHBMAME);
    ini.WriteBool(Section, QStringLiteral("GameInfoToExport_UseGamesListVisibleColumns"), options.UseGamesListVisibleColumns);
    ini.WriteBool(Section, QStringLiteral("GameInfoToExport_MicrosoftExcelFormat"), options.MicrosoftExcelFormat);
    // An empty folder is not written, so saving does not blank a folder stored earlier.
    if (!options.LastFolder.isEmpty())
        ini.WriteString(Section, QStringLiteral("LastExportFolder"), options.LastFolder);
    for (size_t place = 0; place < options.Items.size(); ++place) {
        ini.WriteInteger(Section, ExportInfoItemKey(int(place)), options.Items[place].Id);
        ini.WriteBool(Section, ExportInfoCheckedKey(int(place)), options.Items[place].Checked);
    }
    return ini.UpdateFile(error);
}

// A game must pass all three tests: its system is ticked, its machine kind is wanted, and, if it
// belongs to a software list, those games are wanted too. The range test comes first because it
// guards the index into Systems.
bool PassesExportSystemFilter(const GameRecord &game, const ExportGamesOptions &options)
{
    if (game.ArcadeSystem < 1 || game.ArcadeSystem >= options.Systems.size() || !options.Systems[game.ArcadeSystem])
        return false;
    if (game.MachineFlag == 0 ? !options.ArcadeGames : !options.NonArcadeMAMEMachines)
        return false;
    return game.SoftwareList.isEmpty() || options.MAMESoftwareListGames;
}

// Field order follows the visible columns or the ticked items. Ids that have no export value are
// skipped silently, so visible columns 0, 5, 1 give fields 0 and 1. The system name, id -1, can
// only come from the items, as columns start at 0.
std::vector<ExportField> BuildExportFields(const ExportGamesOptions &options, const std::vector<int> &visibleColumns)
{
    std::vector<ExportField> fields;
    auto add = [&](int id, const QString &caption) {
        if (!IsExportedId(id) || (id == 22 && !options.MAMESoftwareListGames))
            return;
        fields.push_back({id, caption});
    };
    if (options.UseGamesListVisibleColumns) {
        for (int column : visibleColumns)
            if (column >= 0 && column < GamesListColumnCount)
                add(column, QString::fromLatin1(GamesListColumnTable[size_t(column)].Caption));
    } else {
        for (const ExportInfoItem &item : options.Items)
            if (item.Checked)
                add(item.Id, ExportInfoCaption(item.Id));
    }
    return fields;
}

// The values Pong, an empty one and 1972 give "Pong","","1972" in the Excel format, where empty
// values stay so that the columns line up, and Pong - 1972 in the plain one. The caller starts
// each line with first set to true.
void AddExportField(QByteArray &line, const QString &value, bool excel, bool &first)
{
    if (excel) {
        if (!first)
            line += ',';
        QByteArray bytes = value.toUtf8();
        // A quote inside a quoted CSV value has to be doubled, or it would end the value early.
        bytes.replace('"', "\"\"");
        line += '"';
        line += bytes;
        line += '"';
        first = false;
        return;
    }
    // Returns before first is cleared, so a line whose leading values are empty does not begin
    // with a separator.
    if (value.isEmpty())
        return;
    if (!first)
        line += " - ";
    line += value.toUtf8();
    first = false;
}

QByteArray BuildExportHeader(const std::vector<ExportField> &fields, const ExportGamesOptions &options)
{
    QByteArray line;
    bool first = true;
    for (const ExportField &field : fields)
        AddExportField(line, HeaderText(field), options.MicrosoftExcelFormat, first);
    return line;
}

// False means the game gives no line; the buffer may then still hold the previous game's text, so
// use it only after true. Games with a nonzero GameKind are refused in every mode.
bool BuildExportLine(int mode, const GameRecord &game, const std::vector<ExportField> &fields,
                     const ExportGamesOptions &options, QByteArray &line)
{
    if (game.GameKind != 0)
        return false;
    // The system and machine-kind choices count only in these two modes; visible and selected
    // exports take the games as the list shows them.
    const bool filtered = mode == ExportFormatMode::FullAll || mode == ExportFormatMode::ShortAll;
    if (filtered && !PassesExportSystemFilter(game, options))
        return false;
    if (IsShortExportMode(mode)) {
        // The buffer is reused between games and the short format appends to it, so it must be
        // emptied first. A software-list game reads list\set=system, any other set=system.
        line.clear();
        if (!game.SoftwareList.isEmpty())
            line += game.SoftwareList.toUtf8() + '\\';
        line += game.SetName.toUtf8() + '=' + ArcadeSystemKey(game.ArcadeSystem, true).toUtf8();
        return true;
    }
    // MCM lines hold the set name alone, for MAME and HBMAME games with their own two options;
    // software-list games are left out.
    if (IsMcmExportMode(mode)) {
        if (!game.SoftwareList.isEmpty())
            return false;
        const bool wanted = (game.ArcadeSystem == ArcadeSystemMame && options.McmMAME)
                            || (game.ArcadeSystem == ArcadeSystemHbmame && options.McmHBMAME);
        if (!wanted)
            return false;
        line = game.SetName.toUtf8();
        return true;
    }
    if (!IsFullExportMode(mode))
        return false;
    line = FullLine(game, fields, options);
    return true;
}

// With five items, visible order 3, 1 and selection 1, 3, 3, 4, a selected mode gives 3, 1: item 4
// is not visible and the repeat goes. An unrestricted mode gives 3, 1, 0, 2, 4, with hidden items
// last by index.
std::vector<int> ExportItemIndexes(int mode, const std::vector<int> &visibleOrder, const std::vector<int> &selected,
                                   size_t itemCount)
{
    if (ExportTakesVisibleOnly(mode))
        return visibleOrder;
    // Maps an item to its place in the visible list; -1 marks an item that is not visible.
    std::vector<int> position(itemCount, -1);
    for (size_t i = 0; i < visibleOrder.size(); ++i)
        if (visibleOrder[i] >= 0 && size_t(visibleOrder[i]) < itemCount)
            position[size_t(visibleOrder[i])] = int(i);
    std::vector<int> out;
    if (ExportTakesSelectedOnly(mode)) {
        for (int item : selected)
            if (item >= 0 && size_t(item) < itemCount && position[size_t(item)] >= 0)
                out.push_back(item);
        std::sort(out.begin(), out.end(), [&position](int a, int b) { return position[size_t(a)] < position[size_t(b)]; });
        // Removes only neighbouring repeats, which suffices because the sort has put equal items
        // side by side.
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
    out = visibleOrder;
    for (size_t item = 0; item < itemCount; ++item)
        if (position[item] < 0)
            out.push_back(int(item));
    return out;
}

QByteArray BuildExportText(int mode, const std::vector<const GameRecord *> &games, const std::vector<int> &visibleColumns,
                           const ExportGamesOptions &options)
{
    const std::vector<ExportField> fields =
        IsFullExportMode(mode) ? BuildExportFields(options, visibleColumns) : std::vector<ExportField>();
    QByteArray text;
    QByteArray line;
    bool any = false;
    for (const GameRecord *game : games) {
        if (!game || !BuildExportLine(mode, *game, fields, options, line))
            continue;
        // The header waits for the first accepted game, so an export in which no game qualifies
        // yields empty text instead of a lone header.
        if (!any && IsFullExportMode(mode))
            text += BuildExportHeader(fields, options) + "\r\n";
        any = true;
        text += line;
        text += "\r\n";
    }
    return text;
}
