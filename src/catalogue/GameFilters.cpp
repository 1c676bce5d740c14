/*
 * Decides which games of a loaded list are shown and returns their indexes in list order. Each
 * Apply function hands a predicate to RunPass, which tests the items side by side; CollectVisible
 * then turns the marks into indexes and adds the heads of groups. The predicates are chains of
 * shared steps (base filter, driver status, have/miss, extra categories, hardware family), and one
 * failing step hides the game. What they need comes in a GameFilterContext that they only read, so
 * FilterGamesList fills it, multicart lists included, before the pass begins.
 */
#include "catalogue/GameFilters.h"
#include "catalogue/SideBySide.h"

#include "core/ArcadeSystems.h"
#include "core/BusyGuard.h"
#include "core/MainIniSettings.h"
#include "core/TextHelpers.h"
#include "core/uCommonCustom.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace {

// What an icon type says about the set, for the parent/clone and have/miss tests.
enum class IconKind : quint8 { Other, Parent, Clone, Bios, Device };
// The default value, Other and not available, is what an unknown icon type gets; ArcadeBaseFilter
// then skips its parent/clone and have/miss tests.
struct IconClass {
    IconKind kind = IconKind::Other;
    bool available = false;
};

// Built at compile time from the type numbers below. A number at or past GameIconTypes::Count
// would index outside the table, which a constant expression does not allow, so such a mistake
// stops the build. A type left out of the lists stays Other.
constexpr std::array<IconClass, GameIconTypes::Count> BuildIconClasses()
{
    std::array<IconClass, GameIconTypes::Count> table{};
    auto set = [&table](std::initializer_list<int> types, IconKind kind, bool available) {
        for (int t : types)
            table[size_t(t)] = {kind, available};
    };
    set({0, 8, 12, 16, 22, 30, 34, 38}, IconKind::Parent, true);
    set({1, 9, 13, 17, 23, 31, 35, 39}, IconKind::Clone, true);
    set({2, 18, 24, 40}, IconKind::Bios, true);
    set({3, 25}, IconKind::Device, true);
    set({4, 10, 14, 19, 26, 32, 36, 41}, IconKind::Parent, false);
    set({5, 11, 15, 20, 27, 33, 37, 42}, IconKind::Clone, false);
    set({6, 21, 28, 43}, IconKind::Bios, false);
    set({7, 29}, IconKind::Device, false);
    return table;
}
constexpr std::array<IconClass, GameIconTypes::Count> IconClasses = BuildIconClasses();

IconClass ClassOfIcon(int iconType)
{
    // An icon number outside the table gets the default class instead of a read past the array.
    if (iconType < 0 || iconType >= GameIconTypes::Count)
        return {};
    return IconClasses[size_t(iconType)];
}

bool Flag(quint8 value) { return value != 0; }

// An index outside the array counts as a flag that is off, so a system number the settings have no
// slot for is not shown by them.
template <size_t N>
bool ArrayFlag(const std::array<quint8, N> &flags, int index)
{
    return index >= 0 && size_t(index) < N && flags[size_t(index)] != 0;
}

// lowerNeedle is already lower case; only the ASCII letters of the haystack are lowered.
inline char16_t LowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// Plain scan without allocating, since it runs once per game and search. The needle has to be
// lowered by the caller; a capital letter in it would never match.
bool ContainsLowered(QStringView haystack, QStringView lowerNeedle)
{
    const qsizetype n = lowerNeedle.size();
    // An empty needle matches nothing here, unlike QString::contains, so an empty text cannot show
    // the whole list.
    if (n == 0)
        return false;
    // The last start at which the needle still fits: 3 characters in a text of 7 give 4. A needle
    // longer than the text makes this negative and the loop does not run.
    const qsizetype last = haystack.size() - n;
    const char16_t *h = reinterpret_cast<const char16_t *>(haystack.utf16());
    const char16_t *p = reinterpret_cast<const char16_t *>(lowerNeedle.utf16());
    for (qsizetype i = 0; i <= last; ++i) {
        if (LowerAscii(h[i]) != p[0])
            continue;
        qsizetype j = 1;
        while (j < n && LowerAscii(h[i + j]) == p[j])
            ++j;
        if (j == n)
            return true;
    }
    return false;
}

// The same search over UTF-8. Bytes of non-ASCII characters are outside A to Z and are compared
// unchanged, so a multi-byte character is never altered halfway.
bool ContainsLowered(QByteArrayView haystack, QByteArrayView lowerNeedle)
{
    const qsizetype n = lowerNeedle.size();
    if (n == 0)
        return false;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
    for (qsizetype i = 0; i + n <= haystack.size(); ++i) {
        qsizetype j = 0;
        while (j < n && lower(haystack[i + j]) == lowerNeedle[j])
            ++j;
        if (j == n)
            return true;
    }
    return false;
}

bool EqualsAsciiNoCase(QStringView a, QLatin1StringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// True when the list names hold softwareList exactly, case included, apart from blanks around the
// listed name. The sizes are compared first so that memcmp reads no further than either text, and
// the found flag spares the comparison for the names after a hit.
bool HasSoftwareListName(const SharedLines &names, const QString &softwareList)
{
    const QByteArray wanted = softwareList.toUtf8();
    bool found = false;
    names.ForEach([&](QByteArrayView line) {
        const QByteArrayView name = line.trimmed();
        if (!found && name.size() == wanted.size() && std::memcmp(name.data(), wanted.constData(), size_t(name.size())) == 0)
            found = true;
    });
    return found;
}

// ---- Hardware families --------------------------------------------------------------------------

enum class FamilyRule : quint8 { Sets, NeoGeo, Vector, Chd, Cpzn1, Namcos21, Naomi, NaomiGd, Naomi2, Naomi2Gd };

// The stems and BIOS names matter only to the Sets rule, which accepts a game when either list
// holds its whole name. The other rules have their tests written out in MatchHardwareFamily and
// leave both lists empty.
struct Family {
    FamilyRule rule = FamilyRule::Sets;
    QStringList stems;
    QStringList bioses;
    bool stemContainsNamcos21 = false;
};

// Skipping empty parts makes "" an empty list. Without it the list would hold one empty string,
// and every game without a BIOS name would match a family whose BIOS column is blank.
QStringList Words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The map is built at the first call and is constant afterwards. The language guarantees that a
// local static is set up once even when several threads arrive together, which matters because the
// filter predicates run side by side.
const QHash<QString, Family> &Families()
{
    static const QHash<QString, Family> families = [] {
        QHash<QString, Family> map;
        // These keys are driver names themselves: "model2" accepts only games whose driver stem is
        // "model2".
        for (const QString &key : Words(
                 "decocass simpl156 vegas ssv seattle triforce system1 stv segac2 megatech megaplay model1 model2 "
                 "model3 chihiro viper konamigx konamigv konamigq ksys573 taito_f2 taito_f3 taitogn taitotx "
                 "namcos1 namcos2 namcos12 namcops2 atarisy1 atarisy2 playch10 nss vsnes nvs globalvr"))
            map.insert(key, Family{FamilyRule::Sets, {key}, {}, false});
        struct Row {
            const char *key;
            const char *stems;
            const char *bioses;
        };
        // Each row is a key, its driver stems and its BIOS names, separated by blanks. Names are
        // compared whole and with case, so "cps1" does not cover "cps1mis" and both are listed. A
        // key must not appear in two of the three tables, as insert keeps only the later entry.
        static const Row rows[] = {
            {"pgm", "pgm pgm2 pgm3", ""},
            {"arcadia", "arcadia arsystems", ""},
            {"irem", "mpatrol m52 m62 m72 m90 m92 m107 vigilant", ""},
            {"midway", "midtunit midvunit midwunit midxunit midyunit midzeus", ""},
            {"cps1", "cps1 cps1mis", ""},
            {"cps2", "cps2 cps2mis", ""},
            {"cps3", "cps3 cps3mis", ""},
            {"capcom_80s", "gng gunsmoke higemaru sonson commando tigeroad", ""},
            {"system16", "system16 segahang segaorun segas16a segas16b", ""},
            {"system18", "system18 segas18", ""},
            {"system24", "system24 segas24", ""},
            {"system32", "system32 segas32", ""},
            {"segaxybd", "segaxbd segaybd", ""},
            {"konami", "konamigx konamigv konamigq ksys573 viper hornet gticlub tmnt simpsons moo parodius xexex "
                       "asterix trackfld gyruss hyperspt yiear pingpong gberet hcastle contra thunderx 88games "
                       "nemesis twin16 gradius3 pooyan timeplt tp84 circusc", ""},
            {"hornet_gticlub", "hornet gticlub", ""},
            {"konami_80s", "trackfld gyruss hyperspt yiear pingpong gberet hcastle contra thunderx 88games nemesis "
                           "twin16 gradius3 pooyan timeplt tp84 circusc", ""},
            {"konami_90s", "tmnt simpsons moo parodius xexex asterix", ""},
            {"taito_misc", "taito_b taito_l taito_h taito_x taito_z taitojc taitosj", ""},
            {"taito_mix1", "halleys tsamurai fastfred superqix flstory slapfght tnzs arkanoid bublbobl rainbow lkage",
             ""},
            {"taito_mix2", "8080bw mw8080bw phoenix galdrvr williams", ""},
            {"namcos11", "namcos10 namcos11", ""},
            {"namcos22", "namcos22 namcos23", ""},
            {"namco_90s", "namcona1 namconb1 namcond1 namcofl", ""},
            {"namco_mix1", "galaga mappy gaplus baraduke rallyx pacland pacman polepos", ""},
            {"atari", "atarisy1 atarisy2 atarig1 atarig42 atarigt atarigx2 centiped ccastles irobot missile arcadecl "
                      "badlands blstroid gauntlet harddriv klax atetris toobin xybots", ""},
            {"atari_90s", "atarig1 atarig42 atarigt atarigx2", ""},
            {"atari_mix1", "centiped ccastles irobot missile arcadecl badlands blstroid gauntlet harddriv klax atetris "
                           "toobin xybots", ""},
            {"nintendo", "playch10 nss vsnes dkong popeye punchout mario", ""},
            {"nintendo_nostalgia", "dkong popeye punchout mario", ""},
            {"capcom", "cps1 cps1mis cps2 cps3 gng gunsmoke higemaru sonson commando tigeroad",
             "coh1000c cpzn1 coh1000a acpsx coh1000w atpsx coh1001l atluspsx coh1002e psarc95 coh1002m tps coh1002v "
             "vspsx coh3002c cpzn2"},
            {"sega", "system1 system16 segahang segaorun segas16a segas16b system18 segas18 system24 segas24 system32 "
                     "segas32 stv segaxbd segaybd segac2 megatech megaplay model1 model2 model3 naomi chihiro",
             "naomigd naomi2 naomi2gd awbios"},
            {"taito", "taito_f2 taito_f3 coh3002t taitogn taitotx taito_b taito_l taito_h taito_x taito_z taitojc "
                      "taitosj halleys tsamurai fastfred superqix flstory slapfght tnzs arkanoid bublbobl rainbow lkage",
             "coh1000t taitofx1"},
            {"namco", "namcos1 namcos2 namcos10 namcos11 namcos12 namcos21 namcos22 namcos23 namcops2 namcona1 "
                      "namconb1 namcond1 namcofl galaga mappy gaplus baraduke rallyx pacland pacman polepos", ""},
            {"cpzn2", "", "coh3002c cpzn2"},
            {"taito_fx1", "", "coh1000t taitofx1"},
            {"awbios", "", "awbios"},
        };
        // Only "namco" also accepts stems that merely contain "namcos21", so a driver such as
        // "namcos21_c67" belongs to it without being listed.
        for (const Row &row : rows)
            map.insert(QString::fromLatin1(row.key), Family{FamilyRule::Sets, Words(row.stems), Words(row.bioses),
                                                            qstrcmp(row.key, "namco") == 0});
        // Keys that whole-name lists cannot express, because their rules look at the screen type,
        // CHD use, the emulator or excluded BIOS names.
        const std::pair<const char *, FamilyRule> special[] = {
            {"neogeo", FamilyRule::NeoGeo}, {"vector", FamilyRule::Vector}, {"chd", FamilyRule::Chd},
            {"cpzn1", FamilyRule::Cpzn1}, {"namcos21", FamilyRule::Namcos21}, {"naomi", FamilyRule::Naomi},
            {"naomigd", FamilyRule::NaomiGd}, {"naomi2", FamilyRule::Naomi2}, {"naomi2gd", FamilyRule::Naomi2Gd},
        };
        for (const auto &[key, rule] : special)
            map.insert(QString::fromLatin1(key), Family{rule, {}, {}, false});
        return map;
    }();
    return families;
}

bool StemIs(QStringView stem, const char *name) { return stem == QLatin1StringView(name); }

// The part of the have/miss filter that goes by Availability rather than by icon. Filter 3 keeps
// value 1, filter 4 keeps 0 and 1, filter 5 keeps 1 and 2; other values, among them 1, pass and
// are left to the base filter. For filter 2 testMissing decides whether value 2 is demanded or the
// icon test alone is enough.
bool HaveMissExtra(int haveMiss, quint8 availability, bool testMissing)
{
    switch (haveMiss) {
    case 2: return !testMissing || availability == 2;
    case 3: return availability == 1;
    case 4: return availability == 0 || availability == 1;
    case 5: return availability == 1 || availability == 2;
    default: return true;
    }
}

// Filter 4 with category 2, for example, keeps games whose ColorStatus is 2; category 0 tests the
// overall DriverStatus. mameOnly narrows the category tests from the MAME-like systems to MAME
// itself, as the machines panel needs.
bool DriverStatusStep(const TEasyGameInfo &game, const GameFilterState &state, bool mameOnly)
{
    if (state.DriverStatusFilter <= 0)
        return true;
    const int category = state.DriverStatusCategory;
    // With a category chosen, games of other systems are hidden rather than judged by their
    // overall status. This comes after the check for a filter that is off, so the category alone
    // hides nothing.
    if (category > 0 && !(mameOnly ? game.ArcadeSystem == ArcadeSystemMame : IsMameLikeArcadeSystem(game.ArcadeSystem)))
        return false;
    quint8 status = game.DriverStatus;
    switch (category) {
    case 1: status = game.EmulationStatus; break;
    case 2: status = game.ColorStatus; break;
    case 3: status = game.SoundStatus; break;
    case 4: status = game.GraphicStatus; break;
    default: break;
    }
    return MatchDriverStatus(status, state.DriverStatusFilter);
}

// The machine-type flag a console or computer system needs; null for a system of no kind.
const quint8 *ConsoleKindFlag(int system, const GamesFilterSettings &filters)
{
    if (IsConsoleSystem(system))
        return &filters.ConsoleSystems;
    if (IsComputerSystem(system))
        return &filters.ComputerSystems;
    if (IsHandheldSystem(system))
        return &filters.HandheldSystems;
    return nullptr;
}

bool ConsoleKindStep(const TEasyGameInfo &game, const GamesFilterSettings &filters)
{
    // A system that is neither console, computer nor handheld has no switch that could turn it
    // off, so it passes.
    const quint8 *flag = ConsoleKindFlag(game.ConsoleSystem, filters);
    return !flag || Flag(*flag);
}

// Ties a miscellaneous switch to the words that mark its category; nullptr means there is no
// second word. The switch being off hides the games whose category contains one of the words.
struct CategoryWords {
    size_t index;
    std::array<const char *, 2> words;
};
// The words must be lower case, because the category is lowered before the search. They are found
// inside longer words too: "mechanic" also catches "electromechanical".
const CategoryWords CategoryTable[] = {
    {MiscIndex("CategoryCasino"), {"casino", nullptr}},
    {MiscIndex("CategoryFruitMachines"), {"reel", "fruit"}},
    {MiscIndex("CategorySlotMachines"), {"slot machine", "video slot"}},
    {MiscIndex("CategoryRhythm"), {"rhythm", nullptr}},
    {MiscIndex("CategoryMature"), {"mature", "adult"}},
    {MiscIndex("CategoryMahjong"), {"mahjong", nullptr}},
    {MiscIndex("CategoryTabletop"), {"tabletop", nullptr}},
    {MiscIndex("CategoryPinMAME"), {"mechanic", nullptr}},
    {MiscIndex("CategoryBoardGame"), {"board game", nullptr}},
    {MiscIndex("CategoryQuiz"), {"quiz", nullptr}},
    {MiscIndex("CategoryUtilities"), {"utilities", nullptr}},
    {MiscIndex("CategoryCalculator"), {"calculator", nullptr}},
    {MiscIndex("CategoryEducational"), {"education", nullptr}},
    {MiscIndex("CategoryElectronic"), {"electronic", nullptr}},
    {MiscIndex("CategoryPrinters"), {"printer", nullptr}},
    {MiscIndex("CategoryPhones"), {"phone", nullptr}},
    {MiscIndex("CategoryMusic"), {"music", nullptr}},
    {MiscIndex("CategoryMAMEConsoleMachines"), {"console", nullptr}},
    {MiscIndex("CategoryMAMEComputerMachines"), {"computer", nullptr}},
    {MiscIndex("CategoryMAMEHandheldMachines"), {"handheld", nullptr}},
};

bool ContainsWord(QStringView lowerText, const char *word)
{
    return lowerText.contains(QLatin1StringView(word));
}

// Visible flags to indexes; with groups, a visible later item brings its group's first item.
std::vector<int> CollectVisible(const GamesListData &data, std::vector<char> &visible, bool grouped)
{
    // Without this a match inside a group would be listed while the head it belongs to is not. It
    // works one way only: a visible head does not bring its members.
    if (grouped) {
        const int count = int(visible.size());
        for (const TGroupInfo &group : data.Groups) {
            // Group positions are checked against the list, and the end is cut to its size, since
            // both are used as indexes into visible. First 10 and Count 4 test the items 11, 12
            // and 13.
            if (group.First < 0 || group.First >= count)
                continue;
            const int end = std::min(count, group.First + group.Count);
            for (int i = group.First + 1; i < end; ++i)
                if (visible[size_t(i)]) {
                    visible[size_t(group.First)] = 1;
                    // One visible member is enough to show the head.
                    break;
                }
        }
    }
    // Walking the marks from the start keeps the indexes ascending and lists a head once, however
    // it became visible.
    std::vector<int> result;
    result.reserve(visible.size());
    for (size_t i = 0; i < visible.size(); ++i)
        if (visible[i])
            result.push_back(int(i));
    return result;
}

// The common frame of every filter. The predicate is called for several items at once, so it may
// read shared data but must not change it, nor keep notes between calls.
template <typename Predicate>
std::vector<int> RunPass(const GamesListData &data, bool grouped, Predicate predicate)
{
    if (data.Items.empty())
        return {};
    const BusyGuard busy;
    // The filters only read the items and the settings: a full list is tested in pieces side
    // by side.
    std::vector<char> visible(data.Items.size());
    // Each call writes only its own element. That is why the marks are char and not bool:
    // std::vector<bool> packs neighbours into one word, and parallel writes to them would collide.
    ForEachSideBySide(data.Items.size(), [&](size_t i) { visible[i] = predicate(data.Items[i]) ? 1 : 0; });
    return CollectVisible(data, visible, grouped);
}

}  // namespace

GameFilterState GameFilterStateFromMainIni(const MainIniSettings &ini)
{
    GameFilterState state;
    // An empty setting means no list filter. "allgames" is not a key of the family table, and
    // MatchHardwareFamily lets every game through for a key it does not know.
    state.ListFilterKey = ini.ArcadeGames.isEmpty() ? QStringLiteral("allgames") : ini.ArcadeGames;
    state.ParentCloneFilter = ini.ParentClone;
    state.HaveMissFilter = ini.HaveMiss;
    state.DriverStatusFilter = ini.DriverStatus;
    state.DriverStatusCategory = ini.DriverStatusCategory;
    state.SystemQuickFilterEnabled = ini.SystemQuickFilterEnabled != 0;
    return state;
}

// The context keeps a pointer to lists, so lists has to outlive every pass made with that context.
// The order of the four results is fixed: MatchExtraCategories takes 0 for MAME or 2 for the other
// MAME-like systems and adds 1 for "stv". A list that did not load switches its test off instead
// of hiding all games it would have been asked about.
void LoadFilterMulticartLists(MulticartLists &lists, GameFilterContext &context)
{
    context.Multicart = &lists;
    context.MulticartLoaded[0] = LoadMulticartList(lists, ArcadeSystemMame, QStringLiteral("neogeo"), 0);
    context.MulticartLoaded[1] = LoadMulticartList(lists, ArcadeSystemMame, QStringLiteral("stv"), 1);
    context.MulticartLoaded[2] = LoadMulticartList(lists, ArcadeSystemHbmame, QStringLiteral("neogeo"), 0);
    context.MulticartLoaded[3] = LoadMulticartList(lists, ArcadeSystemHbmame, QStringLiteral("stv"), 1);
}

// "neogeo/neopcb.cpp" gives "neopcb", and a name without folder or extension comes back whole. The
// result is a view into driverName, so it must not be kept longer than that string, nor taken from
// a temporary.
QStringView DriverStem(const QString &driverName)
{
    // Newer emulators name the driver with its folder ("neogeo/neopcb.cpp"): the folder is no
    // part of the name the filters compare.
    QStringView name(driverName);
    // lastIndexOf gives -1 for a separator that is absent, so the larger value is the last
    // separator of either kind, or -1 for none.
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        name = name.mid(slash + 1);
    // Searched after the folder is cut off, so a dot in a folder name is not taken for the start
    // of the extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

// Filter 1 keeps the statuses 0 and 1 together, while 2, 3 and 4 keep exactly 0, 1 and 2. Other
// filter values let every status pass.
bool MatchDriverStatus(quint8 status, int driverStatusFilter)
{
    switch (driverStatusFilter) {
    case 1: return status < 2;
    case 2: return status == 0;
    case 3: return status == 1;
    case 4: return status == 2;
    default: return true;
    }
}

// Either sign is enough: the BIOS name "neogeo" or the driver stem "neopcb", both in any case.
// Games of systems that are not MAME-like never count, whatever their names say.
bool IsNeoGeoGame(int arcadeSystem, const QString &driverName, const QString &biosName)
{
    if (!IsMameLikeArcadeSystem(arcadeSystem))
        return false;
    return EqualsAsciiNoCase(biosName, QLatin1StringView("neogeo"))
        || EqualsAsciiNoCase(DriverStem(driverName), QLatin1StringView("neopcb"));
}

// "none" asks for a game with no controls, no buttons and no software list. Any other key is
// looked for as a part of the controls text with case, so "joy" is found in "joy8way". The empty
// key needs its own check because QString::contains is true for an empty text.
bool MatchControlType(int /*arcadeSystem*/, const QString &controls, int buttons, const QString &softwareList,
                      const QString &controlKey)
{
    if (EqualsAsciiNoCase(controlKey, QLatin1StringView("none")))
        return controls.isEmpty() && softwareList.isEmpty() && buttons == 0;
    // An empty key names no control at all.
    return !controlKey.isEmpty() && controls.contains(controlKey, Qt::CaseSensitive);
}

// The tests by emulator, parent/clone and have/miss, shared by the normal pass and the search bar.
// An icon type 5, a missing clone, is hidden when have/miss is 1 or parent/clone is 1, and shown
// when both are 2.
bool ArcadeBaseFilter(const TEasyGameInfo &game, const GameFilterContext &context)
{
    const GamesFilterSettings &f = context.Filters;
    const GameFilterState &s = context.State;
    // The quick filter replaces the normal choice of systems altogether. Without it, slot 0 of
    // ArcadeSystemShown lets every system through, and a game with MachineFlag set passes whatever
    // its system.
    if (s.SystemQuickFilterEnabled) {
        if (!ArrayFlag(f.ArcadeQuick, game.ArcadeSystem))
            return false;
    } else if (!(Flag(f.ArcadeSystemShown[0]) || game.MachineFlag != 0 || ArrayFlag(f.ArcadeSystemShown, game.ArcadeSystem))) {
        return false;
    }
    const IconClass icon = ClassOfIcon(game.IconType);
    // The parent/clone and have/miss filters say nothing about such a type, so it is shown once
    // its system is.
    if (icon.kind == IconKind::Other)
        return true;
    const bool parentsOnly = s.ParentCloneFilter == 1, clonesOnly = s.ParentCloneFilter == 2;
    // An available set is hidden by "Missing", a missing one by "Available".
    if (icon.available ? s.HaveMissFilter == 2 : s.HaveMissFilter == 1)
        return false;
    switch (icon.kind) {
    case IconKind::Parent: return !clonesOnly;
    case IconKind::Clone: return !parentsOnly;
    // BIOS and device sets stay visible under "parents only" and go under "clones only"; their own
    // switches hide them in either case.
    case IconKind::Bios: return !clonesOnly && !context.Misc(MiscIndex("HideBiosSets"));
    case IconKind::Device: return !clonesOnly && !context.Misc(MiscIndex("HideDeviceSets"));
    case IconKind::Other: break;
    }
    return true;
}

bool ConsoleBaseFilter(const TEasyGameInfo &game, const GameFilterContext &context)
{
    const GamesFilterSettings &f = context.Filters;
    if (context.State.SystemQuickFilterEnabled) {
        // As for arcade games, the quick filter stands in for the normal choice, whose slot 0
        // means every system.
        if (!ArrayFlag(f.ConsoleQuick, game.ConsoleSystem))
            return false;
    } else if (!(Flag(f.ConsoleSystemShown[0]) || ArrayFlag(f.ConsoleSystemShown, game.ConsoleSystem))) {
        return false;
    }
    const int haveMiss = context.State.HaveMissFilter;
    // Console games are treated as present: they stay with no filter and with the values 1 and 4,
    // while 2, 3 and 5 hide all of them.
    return haveMiss <= 0 || haveMiss == 1 || haveMiss == 4;
}

// Tests the miscellaneous settings one after the other; the first that objects hides the game. A
// false pass is returned at once, so the result of earlier steps can be handed in.
bool MatchExtraCategories(bool pass, const TEasyGameInfo &game, const GameFilterContext &context)
{
    if (!pass)
        return false;
    auto misc = [&context](size_t index) { return context.Misc(index); };

    switch (misc(MiscIndex("SpecialList"))) {
    case 1: if (game.Special != 1) return false; break;
    case 2: if (game.Special != 0) return false; break;
    default: break;
    }
    // The special list is the only setting here that applies to console games; the rest reads
    // arcade fields.
    if (game.GameKind != 0)
        return true;

    switch (misc(MiscIndex("ScreenOrientation"))) {
    case 1: if (game.Orientation != 0) return false; break;
    case 2: if (game.Orientation != 1) return false; break;
    case 3: if (game.Orientation != -1) return false; break;
    default: break;
    }
    const bool mameLike = IsMameLikeArcadeSystem(game.ArcadeSystem);
    if (mameLike) {
        const int cocktail = misc(MiscIndex("Cocktail"));
        // Filter 1 hides the games whose CocktailStatus is 255, filter 2 keeps only those.
        if ((cocktail == 1 && game.CocktailStatus == 255) || (cocktail == 2 && game.CocktailStatus != 255))
            return false;
        const int artwork = misc(MiscIndex("ArtworkRequired"));
        if ((artwork == 1 && game.RequiresArtwork != 1) || (artwork == 2 && game.RequiresArtwork != 0))
            return false;
    }
    if (misc(MiscIndex("HideMAMESoftlist_vgmplay"))
        && EqualsAsciiNoCase(game.SoftwareList, QLatin1StringView("vgmplay")))
        return false;
    if (game.HasChd == 1 && misc(MiscIndex("HideGamesWithCHDFiles")))
        return false;
    if (misc(MiscIndex("HideNoDumpROMsGames")) && game.ChdOnly != 0)
        return false;
    if (misc(MiscIndex("ShowMergedSetsOnly")) && game.Merged != 1)
        return false;
    if (misc(MiscIndex("ShowOnlySetsCRC32Collision")) && game.Crc32Collision != 1)
        return false;
    // Both flags are kept because the BIOS, device and ROM tests further down need them again.
    const bool device = IsDeviceIconType(game.IconType), bios = IsBiosIconType(game.IconType);
    if ((device && misc(MiscIndex("HideDeviceSets"))) || (bios && misc(MiscIndex("HideBiosSets"))))
        return false;
    switch (misc(MiscIndex("BiosNoBios"))) {
    // A BIOS set belongs with the games that use a BIOS even when it names none itself. The
    // devices test below treats device sets the same way.
    case 1: if (game.BiosName.isEmpty() && !bios) return false; break;
    case 2: if (!game.BiosName.isEmpty()) return false; break;
    default: break;
    }
    switch (misc(MiscIndex("DevicesNoDevices"))) {
    case 1: if (game.DeviceSets.IsEmpty() && !device) return false; break;
    case 2: if (!game.DeviceSets.IsEmpty()) return false; break;
    default: break;
    }
    // Save states are judged only for MAME-like games that are no software-list entries; others
    // pass whatever the setting.
    if (mameLike && game.SoftwareList.isEmpty()) {
        switch (misc(MiscIndex("SaveState"))) {
        case 1: if (game.SaveState != 1) return false; break;
        case 2: if (game.SaveState != 0) return false; break;
        case 3: if (game.SaveState != 255) return false; break;
        default: break;
        }
    }

    const int interfaceType = misc(MiscIndex("InterfaceType"));
    // Lowering the category costs a new string per game, so it is done only when a test will read
    // it: for interface type 1, or when at least one category switch is off. From here on an empty
    // category means there is nothing to compare.
    bool needCategory = interfaceType == 1 && !game.Category.isEmpty();
    for (const CategoryWords &row : CategoryTable)
        needCategory = needCategory || (!game.Category.isEmpty() && !misc(row.index));
    const QString category = needCategory ? FastLowerCase(game.Category) : QString();

    // Type 1 removes a game on either sign, the Mechanical flag or the word in its category. Type
    // 2 goes by the flag alone.
    if (interfaceType == 1 && (game.Mechanical != 0 || (!category.isEmpty() && ContainsWord(category, "mechanic"))))
        return false;
    if (interfaceType == 2 && game.Mechanical != 1)
        return false;
    switch (misc(MiscIndex("AudioType"))) {
    case 1: if (game.AudioType != 0) return false; break;
    case 2: if (game.AudioType != 1) return false; break;
    case 3: if (game.AudioType != 2) return false; break;
    default: break;
    }
    // Daphne games count as having ROMs even when their ROM list is empty.
    const bool hasRoms = game.ArcadeSystem == ArcadeSystemDaphne || !game.RomList.IsEmpty();
    switch (misc(MiscIndex("GamesROMs"))) {
    case 1: if (!hasRoms) return false; break;
    case 2: if (hasRoms) return false; break;
    case 3:
        // Keeps the games that list ROMs but have no ROM files. BIOS and device sets are left out
        // of this view.
        if (game.HasRomFiles != 0 || game.RomList.IsEmpty() || bios || device)
            return false;
        break;
    default: break;
    }
    if (mameLike) {
        // Picks the pair of lists filled by LoadFilterMulticartLists: 0 and 1 for MAME, 2 and 3
        // for the other MAME-like systems.
        const int slotBase = game.ArcadeSystem == ArcadeSystemMame ? 0 : 2;
        const MulticartLists *lists = context.Multicart;
        // Hides only Neo Geo games that are absent from the loaded list; games of other hardware
        // are not touched by the switch. The ST-V test below works alike, by driver stem.
        if (misc(MiscIndex("OnlyNeoGeoMVS")) && lists && context.MulticartLoaded[size_t(slotBase)]
            && IsNeoGeoGame(game.ArcadeSystem, game.DriverName, game.BiosName)
            && !lists->Slots[size_t(slotBase)].contains(game.SetName))
            return false;
        if (misc(MiscIndex("OnlySTVMultiSlot")) && lists && context.MulticartLoaded[size_t(slotBase + 1)]
            && StemIs(DriverStem(game.DriverName), "stv") && !lists->Slots[size_t(slotBase + 1)].contains(game.SetName))
            return false;
    }
    // One switch that is off is enough to hide a game, even when another matching one is on. "Slot
    // Machine / Reel" goes when CategoryFruitMachines is off, through "reel", although
    // CategorySlotMachines may be on.
    if (!category.isEmpty()) {
        for (const CategoryWords &row : CategoryTable) {
            if (misc(row.index))
                continue;
            for (const char *word : row.words)
                if (word && ContainsWord(category, word))
                    return false;
        }
    }
    return true;
}

bool MatchHardwareFamily(const TEasyGameInfo &game, const QString &key)
{
    const QHash<QString, Family> &families = Families();
    const auto it = families.constFind(key);
    // Keys such as "allgames", "biossets" and "devicesets" are no hardware families, so they must
    // not hide anything here.
    if (it == families.constEnd())
        return true;
    const Family &family = *it;
    const QStringView stem = DriverStem(game.DriverName);
    const QString &bios = game.BiosName;
    const bool demul = game.ArcadeSystem == ArcadeSystemDemul;
    switch (family.rule) {
    // With "capcom" a game passes by the driver stem "cps2" or by the BIOS name "tps"; one match
    // in either list will do.
    case FamilyRule::Sets:
        return family.stems.contains(stem) || family.bioses.contains(bios)
            || (family.stemContainsNamcos21 && stem.contains(QLatin1StringView("namcos21")));
    case FamilyRule::NeoGeo: return IsNeoGeoGame(game.ArcadeSystem, game.DriverName, game.BiosName);
    case FamilyRule::Vector: return game.ScreenType == 1 && game.ArcadeSystem == ArcadeSystemMame;
    case FamilyRule::Chd: return game.HasChd == 1;
    // The "zn" driver serves several boards, so the BIOS names that belong to the "cpzn2" and
    // "taito_fx1" families are taken out. A name added to those rows has to be added here as well.
    case FamilyRule::Cpzn1:
        return StemIs(stem, "zn") && bios != QLatin1StringView("coh3002c") && bios != QLatin1StringView("cpzn2")
            && bios != QLatin1StringView("coh1000t") && bios != QLatin1StringView("taitofx1");
    case FamilyRule::Namcos21: return stem.contains(QLatin1StringView("namcos21"));
    // Demul games must carry the name in both BIOS and driver, others only in the driver. Games
    // with a CHD and those with the BIOS of a sister family are then excluded.
    case FamilyRule::Naomi:
        return (demul ? bios == QLatin1StringView("naomi") && StemIs(stem, "naomi") : StemIs(stem, "naomi"))
            && game.HasChd == 0 && bios != QLatin1StringView("naomigd") && bios != QLatin1StringView("naomi2")
            && bios != QLatin1StringView("awbios");
    case FamilyRule::NaomiGd: return demul ? StemIs(stem, "naomigd") : bios == QLatin1StringView("naomigd");
    // HasChd separates this family from "naomi2gd" for the same BIOS name: 0 belongs here, 1
    // there. Demul games of the latter are told by their driver stem instead.
    case FamilyRule::Naomi2: return bios == QLatin1StringView("naomi2") && game.HasChd == 0;
    case FamilyRule::Naomi2Gd:
        return demul ? StemIs(stem, "naomi2gd") : bios == QLatin1StringView("naomi2") && game.HasChd == 1;
    }
    return true;
}

// The normal pass: a game is shown only when every step agrees. The steps change nothing, so their
// order affects speed and not the result; the base filters stand first and spare the longer
// category test for games already out.
bool GameMatchesFilters(const TEasyGameInfo &game, const GameFilterContext &context)
{
    const GamesFilterSettings &f = context.Filters;
    const GameFilterState &s = context.State;
    const bool arcade = game.GameKind == 0;
    const bool favorites = s.ListFilterKey == QLatin1StringView("favorites");
    if (arcade && !ArcadeBaseFilter(game, context))
        return false;
    if (game.GameKind == 1 && !ConsoleBaseFilter(game, context))
        return false;
    // Favorites narrow the list on top of the other filters, so a favorite can still be hidden by
    // its system or its have/miss state.
    if (favorites && !game.Favorite)
        return false;
    if (arcade) {
        if (!DriverStatusStep(game, s, false))
            return false;
        if (!HaveMissExtra(s.HaveMissFilter, game.Availability, true))
            return false;
        // A BIOS set is recognised by naming itself as its BIOS.
        if (s.ListFilterKey == QLatin1StringView("biossets") && game.BiosName != game.SetName)
            return false;
        if (s.ListFilterKey == QLatin1StringView("devicesets") && !IsDeviceIconType(game.IconType))
            return false;
        if (game.MachineFlag == 0 && !f.ArcadeSystems)
            return false;
        // Such an entry answers to exactly one of three switches: a software-list game first, then
        // a machine that has software lists, then one without.
        if (game.MachineFlag == 1) {
            const quint8 flag = !game.SoftwareList.isEmpty() ? f.MAMESoftwareListGames
                : !game.SoftwareLists.IsEmpty()             ? f.MAMEMachinesWithSoftwareList
                                                            : f.MAMEMachinesWithoutSoftwareList;
            if (!flag)
                return false;
        }
    } else if (!ConsoleKindStep(game, f)) {
        return false;
    }
    if (!MatchExtraCategories(true, game, context))
        return false;
    if (arcade) {
        if (!favorites && !MatchHardwareFamily(game, s.ListFilterKey))
            return false;
        // An empty key means no control filter. It has to be caught here, since MatchControlType
        // refuses every game for an empty key.
        if (!s.ControlTypeKey.isEmpty()
            && !MatchControlType(game.ArcadeSystem, game.Controls, game.Buttons, game.SoftwareList, s.ControlTypeKey))
            return false;
    }
    return true;
}

// Shows the software of the machine in focus: MAME software-list games whose list that machine
// names. Without a focused machine's lists nothing is shown. System choice, extra categories and
// hardware families play no part here.
bool MachinesPanelGameMatchesFilters(const TEasyGameInfo &game, const GameFilterContext &context)
{
    const GameFilterState &s = context.State;
    if (!context.FocusedMachineSoftwareLists || game.ArcadeSystem != ArcadeSystemMame || game.SoftwareList.isEmpty())
        return false;
    const bool p = s.ParentCloneFilter == 1, c = s.ParentCloneFilter == 2;
    const bool h = s.HaveMissFilter == 1, m = s.HaveMissFilter == 2;
    // Only the plain parent and clone types are tested. Type 4, a missing parent, is hidden by
    // "clones only" and by "available"; the types outside these four pass.
    switch (game.IconType) {
    case 0: if (c || m) return false; break;
    case 1: if (p || m) return false; break;
    case 4: if (c || h) return false; break;
    case 5: if (p || h) return false; break;
    default: break;
    }
    if (!HasSoftwareListName(*context.FocusedMachineSoftwareLists, game.SoftwareList))
        return false;
    if (!DriverStatusStep(game, s, true))
        return false;
    if (!HaveMissExtra(s.HaveMissFilter, game.Availability, true))
        return false;
    return !(s.ListFilterKey == QLatin1StringView("favorites") && !game.Favorite);
}

// The array is indexed by the number that MatchSearchField casts to SearchField, so a caption has
// to keep the position of its field. A number outside the array gives an empty caption.
QString SearchFieldCaption(int field)
{
    static const char *const captions[SearchFieldCount] = {
        "Title", "Year", "Manufacturer", "Category", "Version Added", "Language", "Driver Name", "Bios Name",
        "Screen Resolution", "Game Name", "Clone of", "Software List Name", "# of Players",
    };
    return field >= 0 && field < SearchFieldCount ? QString::fromLatin1(captions[field]) : QString();
}

// lowerText has to be lowered already; both callers' texts and fields are compared without regard
// to ASCII case that way. A field number without a case leaves text null and matches nothing.
bool MatchSearchField(const TEasyGameInfo &game, int field, const QString &lowerText)
{
    const QString *text = nullptr;
    switch (SearchField(field)) {
    case SearchField::Title: text = &game.Title; break;
    case SearchField::Year: text = &game.Year; break;
    case SearchField::Manufacturer: text = &game.Manufacturer; break;
    case SearchField::Category: text = &game.Category; break;
    case SearchField::VersionAdded: text = &game.VersionAdded; break;
    case SearchField::Language: text = &game.Language; break;
    case SearchField::DriverName: text = &game.DriverName; break;
    case SearchField::BiosName: text = &game.BiosName; break;
    case SearchField::ScreenResolution: text = &game.Resolution; break;
    case SearchField::GameName: text = &game.SetName; break;
    case SearchField::CloneOf: text = &game.CloneOf; break;
    // The players text from PlayersIni is preferred, and the record's own text is used only when
    // that is empty.
    case SearchField::NumberOfPlayers: text = game.PlayersIni.isEmpty() ? &game.Players : &game.PlayersIni; break;
    case SearchField::SoftwareListName: {
        // The names are stored as UTF-8, so the needle is converted once instead of decoding every
        // name. A hit in one name of the list is enough.
        const QByteArray needle = lowerText.toUtf8();
        bool found = false;
        game.SoftwareLists.ForEach([&](QByteArrayView name) {
            if (!found && ContainsLowered(name, needle))
                found = true;
        });
        return found;
    }
    }
    return text && ContainsLowered(*text, lowerText);
}

bool SearchBarGameMatches(const TEasyGameInfo &game, const SearchBarQuery &query, const QString &lowerText,
                          const GameFilterContext &context)
{
    const GamesFilterSettings &f = context.Filters;
    const GameFilterState &s = context.State;
    // A search looks past the list filter key (favourites, BIOS and device sets, hardware
    // families) and the miscellaneous control type: the next normal pass brings them back.
    const bool arcade = game.GameKind == 0;
    if (query.Controls) {
        // The control search uses the text as typed and not its lowered form, because control keys
        // are compared with case. Console games have no place in it.
        if (!arcade || !MatchControlType(game.ArcadeSystem, game.Controls, game.Buttons, game.SoftwareList, query.Text))
            return false;
    } else if (!MatchSearchField(game, query.Field, lowerText)) {
        return false;
    }
    // The panel's restriction comes before the tool bar question, so it holds even for a search
    // that ignores the tool bar filters.
    if (f.EnableMAMEMachinesFilterPanel && context.FocusedMachineSoftwareLists
        && !HasSoftwareListName(*context.FocusedMachineSoftwareLists, game.SoftwareList))
        return false;
    if (!query.IncludeToolBarFilters)
        return true;
    // A game kind other than 0 or 1 has no base filter and goes on to the machine-type test.
    if (arcade ? !ArcadeBaseFilter(game, context) : (game.GameKind == 1 && !ConsoleBaseFilter(game, context)))
        return false;
    if (arcade) {
        // "Missing" is left to the base filter's icon test here.
        if (!HaveMissExtra(s.HaveMissFilter, game.Availability, false))
            return false;
        if (!DriverStatusStep(game, s, false))
            return false;
        if (!f.MAMESoftwareListGames && !game.SoftwareList.isEmpty())
            return false;
        if (game.MachineFlag == 0 && !f.ArcadeSystems)
            return false;
        if (game.MachineFlag == 1
            && !(game.SoftwareLists.IsEmpty() ? f.MAMEMachinesWithoutSoftwareList : f.MAMEMachinesWithSoftwareList))
            return false;
    } else if (!ConsoleKindStep(game, f)) {
        return false;
    }
    return MatchExtraCategories(true, game, context);
}

std::vector<int> ApplyGamesFilters(const GamesListData &data, const GameFilterContext &context, bool grouped)
{
    return RunPass(data, grouped, [&context](const TEasyGameInfo &game) { return GameMatchesFilters(game, context); });
}

std::vector<int> ApplyMachinesPanelFilters(const GamesListData &data, const GameFilterContext &context, bool grouped)
{
    return RunPass(data, grouped,
                   [&context](const TEasyGameInfo &game) { return MachinesPanelGameMatchesFilters(game, context); });
}

std::vector<int> ApplySearchFilter(const GamesListData &data, const SearchBarQuery &query,
                                   const GameFilterContext &context, bool grouped, bool *ok)
{
    // Through ok the caller can tell an empty search text, where no search was made, from a search
    // that found nothing.
    const bool usable = !query.Text.isEmpty();
    if (ok)
        *ok = usable;
    if (!usable)
        return {};
    // Lowered once for the whole pass, as the matching functions expect a lowered needle.
    const QString lowerText = FastLowerCase(query.Text);
    return RunPass(data, grouped, [&](const TEasyGameInfo &game) {
        return SearchBarGameMatches(game, query, lowerText, context);
    });
}

// Typed text comes first and matches any part of the CPU name, so "z80" finds each name that
// contains it. The chosen CPU counts only when nothing is typed and must equal the whole name, in
// any case. With both empty the result is empty.
std::vector<int> ApplyCPUFilter(const GamesListData &data, const QString &typedText, const QString &chosenCpu,
                                bool grouped)
{
    const QString lowerText = FastLowerCase(typedText);
    return RunPass(data, grouped, [&](const TEasyGameInfo &game) {
        if (!IsMameLikeArcadeSystem(game.ArcadeSystem))
            return false;
        if (!lowerText.isEmpty())
            return ContainsLowered(game.MainCpu, lowerText);
        return !chosenCpu.isEmpty() && game.MainCpu.compare(chosenCpu, Qt::CaseInsensitive) == 0;
    });
}

// Only these two settings read the multicart lists, so the lists are not loaded for a pass that
// has both off.
bool FiltersNeedMulticartLists(const GamesFilterSettings &filters)
{
    return filters.Miscellaneous[MiscIndex("OnlyNeoGeoMVS")] != 0
        || filters.Miscellaneous[MiscIndex("OnlySTVMultiSlot")] != 0;
}

std::vector<int> FilterGamesList(const GamesListData &data, const GamesFilterSettings &filters,
                                 const GameFilterState &state, bool grouped, const MachinesPanelFilter &machinesPanel)
{
    // An empty list is answered before any multicart list is loaded.
    if (data.Items.empty())
        return {};
    GameFilterContext context(filters, state);
    // The machines panel predicate does not call MatchExtraCategories, so this way needs no
    // multicart lists.
    if (machinesPanel.Shown) {
        context.FocusedMachineSoftwareLists = machinesPanel.SoftwareLists;
        return ApplyMachinesPanelFilters(data, context, grouped);
    }
    // Declared outside the branch because the context points to it until the pass below has ended.
    MulticartLists multicart;
    if (FiltersNeedMulticartLists(filters))
        LoadFilterMulticartLists(multicart, context);
    return ApplyGamesFilters(data, context, grouped);
}
