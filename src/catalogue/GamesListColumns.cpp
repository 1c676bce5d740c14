#include "catalogue/GamesListColumns.h"

#include "core/IniFile.h"
#include "core/TextHelpers.h"
#include "catalogue/SideBySide.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>

const std::array<GamesListColumnInfo, GamesListColumnCount> GamesListColumnTable = {{
    {"Title", "Title", 400},
    {"Year", "Year", 65},
    {"Manufacturer", "Manufacturer", 180},
    {"Orientation", "Orientation", 100},
    {"Resolution", "Resolution", 90},
    {"RefreshRate", "Refresh Rate", 100},
    {"Category", "Category", 180},
    {"VersionAdded", "Version Added", 100},
    {"Name", "Game Name", 100},
    {"Clone", "Clone of", 100},
    {"DriverName", "Driver Name", 105},
    {"NumPlayers", "Players", 80},
    {"DriverStatus", "Driver Status", 90},
    {"EmulationStatus", "Emulation Status", 90},
    {"ColorStatus", "Color Status", 90},
    {"SoundStatus", "Sound Status", 90},
    {"GraphicStatus", "Graphic Status", 90},
    {"Played", "Played", 60},
    {"Language", "Language", 100},
    {"GameSize", "Game Size", 115},
    {"LastPlayed", "Last Played", 130},
    {"Playtime", "Playtime", 110},
    {"SoftwareName", "Software Name", 130},
    {"Special", "Special", 65},
}};

bool IsSoftwareListColumn(int column)
{
    return std::find(SoftwareListColumnOrder.begin(), SoftwareListColumnOrder.end(), column)
        != SoftwareListColumnOrder.end();
}

int CompareTitles(QStringView a, QStringView b, bool disableNaturalSorting)
{
    if (!disableNaturalSorting)
        return CompareNatural(a, b);
    const int r = a.compare(b, Qt::CaseInsensitive);
    return (r > 0) - (r < 0);
}

namespace {

// Passes the code units of the natural-order key of `text` to `put`, one by one.
template <typename Put>
void MakeNaturalSortKey(QStringView text, Put put)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            qsizetype start = i;
            while (start < n && text[start] == u'0')
                ++start;
            qsizetype end = start;
            while (end < n && text[end] >= u'0' && text[end] <= u'9')
                ++end;
            // Any digit compares with a letter as '0' does; then the shorter number is the smaller.
            put(u'0');
            put(char16_t(std::min<qsizetype>(end - start, 0xFFFF)));
            for (qsizetype d = start; d < end; ++d)
                put(text[d].unicode());
            i = end;
            continue;
        }
        if (c < 0x80)
            put(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
        else
            put(QChar(c).toCaseFolded().unicode());
        ++i;
    }
}

enum class KeyKind { Natural, Word, Number };

KeyKind ColumnKeyKind(int column)
{
    switch (column) {
    case 3: case 12: case 13: case 14: case 15: case 16: case 18:
        return KeyKind::Word;
    case 17: case 19: case 20: case 21: case 23:
        return KeyKind::Number;
    default:
        return KeyKind::Natural;
    }
}

QString ColumnText(int column, const TEasyGameInfo &item, const GamesListDisplayOptions &options)
{
    // Sorting takes the full title and the plain status words, whatever the list shows; the
    // number columns sort by ColumnNumber; the other text columns sort by the text they show.
    switch (column) {
    case 0: return item.Title;
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 18: case 22:
        return GameItemCaption(item, column, options);
    case 12: return DriverStatusWord(item.DriverStatus);
    case 13: return DriverStatusWord(item.EmulationStatus);
    case 14: return DriverStatusWord(item.ColorStatus);
    case 15: return DriverStatusWord(item.SoundStatus);
    case 16: return DriverStatusWord(item.GraphicStatus);
    default: return QString();
    }
}

qint64 ColumnNumber(int column, const TEasyGameInfo &item)
{
    switch (column) {
    case 17: return item.PlayCount;
    case 19: return item.Size;
    case 20: return quint32(item.LastPlayed);
    case 21: return item.PlayTime;
    case 23: return item.Special;
    default: return 0;
    }
}

int CompareWords(QStringView a, QStringView b)
{
    const int r = a.compare(b, Qt::CaseInsensitive);
    return (r > 0) - (r < 0);
}

// A stable sort of [begin, begin + n): its pieces are sorted side by side, then merged pairwise.
template <typename Less>
void StableSortInPieces(int *begin, size_t n, Less less)
{
    const size_t pieces = PiecesFor(n);
    if (pieces <= 1) {
        std::stable_sort(begin, begin + n, less);
        return;
    }
    std::vector<size_t> bound(pieces + 1);
    for (size_t p = 0; p <= pieces; ++p)
        bound[p] = n * p / pieces;
    SideBySide(pieces, [&](size_t p) { std::stable_sort(begin + bound[p], begin + bound[p + 1], less); });
    // The left run of a merge comes first among equals, so the merges keep the sort stable.
    for (size_t width = 1; width < pieces; width *= 2) {
        std::vector<size_t> lefts;
        for (size_t left = 0; left + width < pieces; left += 2 * width)
            lefts.push_back(left);
        SideBySide(lefts.size(), [&](size_t m) {
            const size_t left = lefts[m];
            std::inplace_merge(begin + bound[left], begin + bound[left + width],
                               begin + bound[std::min(left + 2 * width, pieces)], less);
        });
    }
}

// A sort key's code units as bytes: each unit takes one to three bytes the way UTF-8 writes a
// code point, so comparing the bytes gives the order of the units while a key of plain ASCII
// takes half the memory.
void PutKeyUnit(std::vector<uchar> &bytes, char16_t unit)
{
    if (unit < 0x80) {
        bytes.push_back(uchar(unit));
    } else if (unit < 0x800) {
        bytes.push_back(uchar(0xC0 | (unit >> 6)));
        bytes.push_back(uchar(0x80 | (unit & 0x3F)));
    } else {
        bytes.push_back(uchar(0xE0 | (unit >> 12)));
        bytes.push_back(uchar(0x80 | ((unit >> 6) & 0x3F)));
        bytes.push_back(uchar(0x80 | (unit & 0x3F)));
    }
}

// One column's keys for the shown items of a sort, by place in the shown order, taken once in
// pieces side by side: texts become keys whose plain order is the column's order, so the sort
// compares bytes; only equal keys compare the texts. Each key keeps its first eight bytes (or the
// number of a number column) as a number, which settles most comparisons without reading the
// key. Everything is made by the threads that fill it: the calling thread touches no new memory.
struct ColumnKeys {
    struct Key {
        quint64 Prefix;
        const uchar *Bytes;
        const char16_t *Text;
        quint32 Length;
        quint32 TextLength;
    };
    int Column = 0;
    KeyKind Kind = KeyKind::Natural;
    bool Descending = false;
    bool Natural = true;
    std::unique_ptr<Key[]> Keys;
    std::vector<std::vector<uchar>> KeyBytes;      // by piece
    std::vector<std::vector<char16_t>> TextUnits;  // by piece; the title column's texts are the items' own
    const std::vector<int> *Order = nullptr;
    const std::vector<TEasyGameInfo> *Items = nullptr;
    const GamesListDisplayOptions *Options = nullptr;

    ColumnKeys(SortKey key, const std::vector<int> &order, const std::vector<TEasyGameInfo> &items,
               const GamesListDisplayOptions &options, bool disableNatural, size_t pieces)
        : Column(key.Column), Kind(ColumnKeyKind(key.Column)), Descending(key.Direction == SortDirection::Descending),
          Natural(ColumnKeyKind(key.Column) == KeyKind::Natural && !disableNatural),
          Keys(std::make_unique_for_overwrite<Key[]>(order.size())), KeyBytes(pieces), TextUnits(pieces),
          Order(&order), Items(&items), Options(&options)
    {
    }

    // The keys of the places [first, last), into piece p's buffers.
    void TakePiece(size_t p, size_t first, size_t last)
    {
        const std::vector<TEasyGameInfo> &items = *Items;
        if (Kind == KeyKind::Number) {
            for (size_t at = first; at < last; ++at) {
                const qint64 number = ColumnNumber(Column, items[size_t((*Order)[at])]);
                Keys[at] = Key{quint64(number) ^ (quint64(1) << 63), nullptr, nullptr, 0, 0};
            }
            return;
        }
        std::vector<uchar> &bytes = KeyBytes[p];
        std::vector<char16_t> &units = TextUnits[p];
        bytes.reserve((last - first) * 32);
        // Offsets into the buffers until they stop growing, then pointers.
        for (size_t at = first; at < last; ++at) {
            const TEasyGameInfo &item = items[size_t((*Order)[at])];
            QString made;
            const QStringView text = Column == 0 ? QStringView(item.Title)
                                                 : QStringView(made = ColumnText(Column, item, *Options));
            const size_t keyAt = bytes.size();
            if (Natural)
                MakeNaturalSortKey(text, [&bytes](char16_t c) { PutKeyUnit(bytes, c); });
            else
                PutFolded(text, bytes);
            Key &key = Keys[at];
            key.Length = quint32(bytes.size() - keyAt);
            key.Bytes = reinterpret_cast<const uchar *>(keyAt);
            key.TextLength = quint32(text.size());
            if (Column == 0) {
                key.Text = reinterpret_cast<const char16_t *>(item.Title.utf16());
            } else {
                key.Text = reinterpret_cast<const char16_t *>(units.size());
                units.insert(units.end(), text.utf16(), text.utf16() + text.size());
            }
        }
        for (size_t at = first; at < last; ++at) {
            Key &key = Keys[at];
            key.Bytes = bytes.data() + reinterpret_cast<size_t>(key.Bytes);
            if (Column != 0)
                key.Text = units.data() + reinterpret_cast<size_t>(key.Text);
            quint64 prefix = 0;
            for (quint32 k = 0; k < 8; ++k)
                prefix = (prefix << 8) | (k < key.Length ? key.Bytes[k] : 0);
            key.Prefix = prefix;
        }
    }
    // The case-folded text: A-Z lowered for ASCII, QString's folding otherwise.
    static void PutFolded(QStringView text, std::vector<uchar> &bytes)
    {
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (!ascii) {
            for (const QChar c : text.toString().toCaseFolded())
                PutKeyUnit(bytes, c.unicode());
            return;
        }
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            bytes.push_back(uchar(u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u));
        }
    }
    // Compares the items at two places of the shown order.
    int Compare(int a, int b, bool disableNatural) const
    {
        const Key &x = Keys[size_t(a)], &y = Keys[size_t(b)];
        int r;
        if (x.Prefix != y.Prefix) {
            r = x.Prefix < y.Prefix ? -1 : 1;
        } else {
            // Equal prefixes: the first eight bytes are equal wherever both keys have them.
            const quint32 common = std::min(x.Length, y.Length);
            r = common > 8 ? std::memcmp(x.Bytes + 8, y.Bytes + 8, common - 8) : 0;
            if (r == 0)
                r = (x.Length > y.Length) - (x.Length < y.Length);
            r = (r > 0) - (r < 0);
            // Equal keys: only texts that differ in case or leading zeros need the items' own
            // comparison.
            if (r == 0 && QStringView(x.Text, x.TextLength) != QStringView(y.Text, y.TextLength))
                r = CompareColumnValues(Column, (*Items)[size_t((*Order)[size_t(a)])],
                                        (*Items)[size_t((*Order)[size_t(b)])], *Options, disableNatural);
        }
        return Descending ? -r : r;
    }
};
}  // namespace

int CompareColumnValues(int column, const TEasyGameInfo &first, const TEasyGameInfo &second,
                        const GamesListDisplayOptions &options, bool disableNaturalSorting)
{
    if (column < 0 || column >= GamesListColumnCount)
        return 0;
    switch (ColumnKeyKind(column)) {
    case KeyKind::Number: {
        const qint64 a = ColumnNumber(column, first), b = ColumnNumber(column, second);
        return (a > b) - (a < b);
    }
    case KeyKind::Word:
        return CompareWords(ColumnText(column, first, options), ColumnText(column, second, options));
    case KeyKind::Natural:
        break;
    }
    return CompareTitles(ColumnText(column, first, options), ColumnText(column, second, options),
                         disableNaturalSorting);
}

namespace {

// A width the header can give (a column dragged narrow still keeps 10 pixels); a negative or
// huge one is the table's.
int ReadColumnWidth(const IniFile &ini, int column, QStringList *outOfRange)
{
    constexpr int NarrowestColumn = 10;
    constexpr int WidestColumn = 32767;
    const int width = ReadIntegerInRange(ini, QStringLiteral("Width"), QLatin1String(GamesListColumnTable[size_t(column)].Key),
                                         GamesListColumnTable[size_t(column)].Width, 0, WidestColumn, outOfRange);
    return std::max(NarrowestColumn, width);
}

}   // namespace

ColumnsProfile ColumnsProfile::Defaults()
{
    ColumnsProfile p;
    for (int c = 0; c < GamesListColumnCount; ++c) {
        p.Positions[size_t(c)] = c;
        p.Widths[size_t(c)] = GamesListColumnTable[size_t(c)].Width;
        p.Visible[size_t(c)] = true;
    }
    return p;
}

int ColumnsProfile::PositionOf(int column) const
{
    for (int p = 0; p < GamesListColumnCount; ++p)
        if (Positions[size_t(p)] == column)
            return p;
    return column;
}

std::array<int, GamesListColumnCount> ReadColumnPositions(const IniFile &ini, int mode, QStringList *outOfRange)
{
    std::array<int, GamesListColumnCount> positions;
    std::iota(positions.begin(), positions.end(), 0);
    if (mode == 0) {
        std::array<int, GamesListColumnCount> read{};
        std::array<bool, GamesListColumnCount> taken{};
        read[0] = 0;
        taken[0] = true;
        for (int c = 1; c < GamesListColumnCount; ++c) {
            // A position out of range is the column's own; two columns at one place would lose
            // a column: the saved order is discarded as a whole.
            const int p = ReadIntegerInRange(ini, QStringLiteral("Position"),
                                             QLatin1String(GamesListColumnTable[size_t(c)].Key), c, 1,
                                             GamesListColumnCount - 1, outOfRange);
            if (taken[size_t(p)])
                return positions;
            read[size_t(p)] = c;
            taken[size_t(p)] = true;
        }
        return read;
    }
    // The software-list mode places its twelve columns, then the saved positions over them.
    std::array<int, GamesListColumnCount> read{};
    read.fill(-1);
    for (size_t p = 0; p < SoftwareListColumnOrder.size(); ++p)
        read[p] = SoftwareListColumnOrder[p];
    std::array<int, GamesListColumnCount> saved = read;
    bool valid = true;
    std::array<bool, GamesListColumnCount> taken{};
    taken[0] = true;
    for (int c = 1; c < GamesListColumnCount && valid; ++c) {
        const int p = ReadIntegerInRange(ini, QStringLiteral("Position_SoftwareList"),
                                         QLatin1String(GamesListColumnTable[size_t(c)].Key), -1, 1,
                                         int(SoftwareListColumnOrder.size()) - 1, outOfRange);
        if (p == -1)
            continue;
        if (!IsSoftwareListColumn(c) || taken[size_t(p)])
            valid = false;
        else {
            saved[size_t(p)] = c;
            taken[size_t(p)] = true;
        }
    }
    if (valid) {
        // A column moved onto another's place must not vanish: keep the result only when each
        // column of the set still appears once.
        std::array<int, GamesListColumnCount> seen{};
        for (size_t p = 0; p < SoftwareListColumnOrder.size(); ++p)
            if (saved[p] >= 0)
                ++seen[size_t(saved[p])];
        for (int c : SoftwareListColumnOrder)
            if (seen[size_t(c)] != 1)
                valid = false;
    }
    const auto &chosen = valid ? saved : read;
    for (size_t p = 0; p < positions.size(); ++p)
        positions[p] = chosen[p] >= 0 ? chosen[p] : -1;
    return positions;
}

ColumnsProfile LoadColumnsProfile(const QString &fileName, QStringList *outOfRange)
{
    ColumnsProfile profile = ColumnsProfile::Defaults();
    if (!QFile::exists(fileName))
        return profile;
    const IniFile ini(fileName);
    profile.Positions = ReadColumnPositions(ini, 0, outOfRange);
    for (int c = 0; c < GamesListColumnCount; ++c) {
        const QLatin1String key(GamesListColumnTable[size_t(c)].Key);
        profile.Widths[size_t(c)] = ReadColumnWidth(ini, c, outOfRange);
        profile.Visible[size_t(c)] = c == 0 || ReadFlagInRange(ini, QStringLiteral("Visible"), key, true, outOfRange);
    }
    profile.SortColumn =
        ReadIntegerInRange(ini, QStringLiteral("Sort"), QStringLiteral("ColumnIndex"), 0, 0, GamesListColumnCount - 1, outOfRange);
    profile.Direction = ReadIntegerInRange(ini, QStringLiteral("Sort"), QStringLiteral("Direction"), 0, 0, 1, outOfRange) == 1
        ? SortDirection::Descending : SortDirection::Ascending;
    return profile;
}

bool SaveGamesListColumnsProfile(const QString &fileName, const ColumnsProfile &profile)
{
    if (IniFile::IsReadOnly(fileName))
        return false;
    IniFile ini(fileName);
    for (const char *section : {"Position", "Width", "Visible", "Sort"})
        ini.EraseSection(QLatin1String(section));
    for (int c = 0; c < GamesListColumnCount; ++c) {
        const QLatin1String key(GamesListColumnTable[size_t(c)].Key);
        if (c != 0 && profile.PositionOf(c) != c)
            ini.WriteInteger(QStringLiteral("Position"), key, profile.PositionOf(c));
        if (profile.Widths[size_t(c)] != GamesListColumnTable[size_t(c)].Width)
            ini.WriteInteger(QStringLiteral("Width"), key, profile.Widths[size_t(c)]);
        if (c != 0 && !profile.Visible[size_t(c)])
            ini.WriteInteger(QStringLiteral("Visible"), key, 0);
    }
    if (profile.SortColumn != 0 || profile.Direction == SortDirection::Descending) {
        ini.WriteInteger(QStringLiteral("Sort"), QStringLiteral("ColumnIndex"), profile.SortColumn);
        ini.WriteInteger(QStringLiteral("Sort"), QStringLiteral("Direction"),
                         profile.Direction == SortDirection::Descending ? 1 : 0);
    }
    if (ini.IsEmpty() && !QFile::exists(fileName))
        return true;   // all defaults: no file is needed
    return ini.UpdateFile();
}

int MapSoftwareListColumn(int column)
{
    for (size_t p = 0; p < SoftwareListColumnOrder.size(); ++p)
        if (SoftwareListColumnOrder[p] == column)
            return int(p);
    return -1;
}

ColumnsProfile LoadSoftwareListColumns(const QString &fileName, QStringList *outOfRange)
{
    ColumnsProfile profile = ColumnsProfile::Defaults();
    const bool exists = QFile::exists(fileName);
    const IniFile ini = exists ? IniFile(fileName) : IniFile();
    const std::array<int, GamesListColumnCount> order = ReadColumnPositions(ini, 1, outOfRange);
    // The mode's columns first, in their order; the others follow, hidden.
    std::array<bool, GamesListColumnCount> placed{};
    size_t p = 0;
    for (int c : order)
        if (c >= 0 && c < GamesListColumnCount && !placed[size_t(c)]) {
            profile.Positions[p++] = c;
            placed[size_t(c)] = true;
        }
    for (int c = 0; c < GamesListColumnCount; ++c)
        if (!placed[size_t(c)])
            profile.Positions[p++] = c;
    for (int c = 0; c < GamesListColumnCount; ++c) {
        const QLatin1String key(GamesListColumnTable[size_t(c)].Key);
        profile.Widths[size_t(c)] = ReadColumnWidth(ini, c, outOfRange);
        profile.Visible[size_t(c)] =
            c == 0 || (IsSoftwareListColumn(c) && ReadFlagInRange(ini, QStringLiteral("Visible_SoftwareList"), key, true, outOfRange));
    }
    return profile;
}

bool SaveSoftwareListColumns(const QString &fileName, const ColumnsProfile &profile)
{
    if (IniFile::IsReadOnly(fileName))
        return false;
    IniFile ini(fileName);
    ini.EraseSection(QStringLiteral("Visible_SoftwareList"));
    ini.EraseSection(QStringLiteral("Position_SoftwareList"));
    int rank = 0;
    for (int p = 0; p < GamesListColumnCount; ++p) {
        const int c = profile.Positions[size_t(p)];
        if (c < 0 || c >= GamesListColumnCount || !IsSoftwareListColumn(c))
            continue;
        const QLatin1String key(GamesListColumnTable[size_t(c)].Key);
        if (c != 0 && rank != MapSoftwareListColumn(c))
            ini.WriteInteger(QStringLiteral("Position_SoftwareList"), key, rank);
        ++rank;
        if (c != 0 && !profile.Visible[size_t(c)])
            ini.WriteInteger(QStringLiteral("Visible_SoftwareList"), key, 0);
        // The widths are shared with the normal columns.
        if (profile.Widths[size_t(c)] != GamesListColumnTable[size_t(c)].Width)
            ini.WriteInteger(QStringLiteral("Width"), key, profile.Widths[size_t(c)]);
        else
            ini.DeleteKey(QStringLiteral("Width"), key);
    }
    if (ini.IsEmpty() && !QFile::exists(fileName))
        return true;
    return ini.UpdateFile();
}

void SortGameItems(std::vector<int> &order, const std::vector<TEasyGameInfo> &items, SortKey primary,
                   const SortKey *secondary, const GamesListDisplayOptions &options, bool disableNaturalSorting)
{
    if (primary.Direction == SortDirection::None || primary.Column < 0 || primary.Column >= GamesListColumnCount)
        return;
    const bool twoKeys = secondary && secondary->Column != primary.Column
        && secondary->Column >= 0 && secondary->Column < GamesListColumnCount
        && secondary->Direction != SortDirection::None;
    const size_t shown = order.size();
    const size_t pieces = PiecesFor(shown);
    ColumnKeys first(primary, order, items, options, disableNaturalSorting, pieces);
    std::optional<ColumnKeys> second;
    if (twoKeys)
        second.emplace(*secondary, order, items, options, disableNaturalSorting, pieces);
    // The places of the shown order, sorted by their keys, then read back as items.
    const auto places = std::make_unique_for_overwrite<int[]>(shown);
    SideBySide(pieces, [&](size_t p) {
        const size_t from = shown * p / pieces, to = shown * (p + 1) / pieces;
        first.TakePiece(p, from, to);
        if (second)
            second->TakePiece(p, from, to);
        std::iota(places.get() + from, places.get() + to, int(from));
    });
    const auto less = [&](int a, int b) {
        const int r = first.Compare(a, b, disableNaturalSorting);
        if (r != 0 || !second)
            return r < 0;
        return second->Compare(a, b, disableNaturalSorting) < 0;
    };
    // A list already in this order (the same sort as the last time) is left as it is.
    if (std::is_sorted(places.get(), places.get() + shown, less))
        return;
    StableSortInPieces(places.get(), shown, less);
    const auto before = std::make_unique_for_overwrite<int[]>(shown);
    ForEachSideBySide(shown, [&](size_t at) { before[at] = order[at]; });
    ForEachSideBySide(shown, [&](size_t at) { order[at] = before[size_t(places[at])]; });
}

void SortGroupMembers(std::vector<int> &members, const std::vector<TEasyGameInfo> &items, bool disableNaturalSorting)
{
    std::stable_sort(members.begin(), members.end(), [&](int a, int b) {
        const TEasyGameInfo &x = items[size_t(a)], &y = items[size_t(b)];
        const bool px = x.CloneOf.isEmpty(), py = y.CloneOf.isEmpty();
        if (px != py)
            return px;
        return CompareTitles(x.Title, y.Title, disableNaturalSorting) < 0;
    });
}
