/*
 * Resets game records, classifies icon type numbers and rewrites titles and player texts for the
 * games list. The icon tests look a type up in 64-bit masks built at compile time, while the
 * emulator lookup walks a table of number ranges. The title and player functions work on their
 * arguments alone, so nothing here keeps state between calls and no call order is needed.
 */
#include "catalogue/GameRecord.h"

#include <array>

void ClearGameRecord(GameRecord &record)
{
    // Assigning a fresh record restores the member defaults, which are not all zero: Availability
    // returns to 2 and many bytes to 255.
    record = GameRecord{};
}

namespace {

constexpr quint64 IconSet(std::initializer_list<int> types)
{
    quint64 bits = 0;
    for (int t : types)
        bits |= quint64(1) << t;
    return bits;
}

// Together the next two masks cover 0 to 43 without overlap. Software-list types 44 to 47 are in
// neither, so both tests answer false for them.
constexpr quint64 kAvailable = IconSet({0, 1, 2, 3, 8, 9, 12, 13, 16, 17, 18, 22, 23, 24, 25, 30, 31, 34, 35, 38, 39, 40});
constexpr quint64 kUnavailable = IconSet({4, 5, 6, 7, 10, 11, 14, 15, 19, 20, 21, 26, 27, 28, 29, 32, 33, 36, 37, 41, 42, 43});
constexpr quint64 kBiosIconTypes = IconSet({2, 6, 18, 21, 24, 28, 40, 43});

bool InSet(quint64 set, int iconType)
{
    // The range check must come first, because shifting by a negative count such as -1 is
    // undefined.
    return iconType >= 0 && iconType < GameIconTypes::Count && ((set >> iconType) & 1);
}

// First icon type of each emulator's block, ArcadeSystem 1..8 in block order.
struct IconBlock { int first; int last; quint8 system; };
constexpr std::array<IconBlock, 8> kIconBlocks{{
    {0, 7, 1}, {8, 11, 2}, {12, 15, 3}, {16, 21, 4}, {22, 29, 5}, {30, 33, 6}, {34, 37, 7}, {38, 43, 8},
}};

}  // namespace

bool IsAvailableIconType(int iconType) { return InSet(kAvailable, iconType); }
bool IsUnavailableIconType(int iconType) { return InSet(kUnavailable, iconType); }
bool IsBiosIconType(int iconType) { return InSet(kBiosIconTypes, iconType); }

bool IsDeviceIconType(int iconType)
{
    return iconType == 3 || iconType == 7 || iconType == 25 || iconType == 29;
}

quint8 ArcadeSystemFromIconType(int iconType, quint8 current)
{
    if (iconType == -1)
        return 255;
    // The blocks adjoin from 0 to 43: type 23 falls in 22..29 and gives 5, while 44 matches none.
    for (const IconBlock &block : kIconBlocks)
        if (iconType >= block.first && iconType <= block.last)
            return block.system;
    return current;
}

QString NormaliseListTitle(int arcadeSystem, const QString &title, bool mechanical)
{
    const bool acts = arcadeSystem == 4 || ((arcadeSystem == 1 || arcadeSystem == 5) && mechanical);
    if (!acts)
        return title;
    // The match may be anywhere, so "Simpsons, The (World)" becomes "The Simpsons (World)".
    const qsizetype at = title.indexOf(QLatin1String(", the"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return title;
    QString result = title;
    result.remove(at, 5);
    return QLatin1String("The ") + result;
}

bool ConvertTitleArticle(int mode, QString &title)
{
    if (mode == 0) {
        if (title.endsWith(QLatin1String(", The"), Qt::CaseInsensitive)) {
            title = QLatin1String("The ") + title.left(title.size() - 5);
            return true;
        }
        if (title.endsWith(QLatin1String(", Le"), Qt::CaseInsensitive)) {
            title = QLatin1String("Le ") + title.left(title.size() - 4);
            return true;
        }
        return false;
    }
    // Any mode other than 0 lands here: "Le Mans" becomes "Mans, Le".
    if (title.startsWith(QLatin1String("The "), Qt::CaseInsensitive)) {
        title = title.mid(4) + QLatin1String(", The");
        return true;
    }
    if (title.startsWith(QLatin1String("Le "), Qt::CaseInsensitive)) {
        title = title.mid(3) + QLatin1String(", Le");
        return true;
    }
    return false;
}

QString GetTitleBeforeParenthesis(const QString &title)
{
    const qsizetype at = title.indexOf(QLatin1Char('('));
    // Without a parenthesis the result is empty, which ShortTitleFor passes on as "show the full
    // title".
    return at < 0 ? QString() : title.left(at);
}

QString ShortTitleFor(TitleExtraInfo mode, const QString &title, const QString &cloneOf)
{
    switch (mode) {
    case TitleExtraInfo::ShowFullTitle:
        return QString();
    case TitleExtraInfo::RemoveFromParents:
        return cloneOf.isEmpty() ? GetTitleBeforeParenthesis(title) : QString();
    case TitleExtraInfo::RemoveFromClones:
        return cloneOf.isEmpty() ? QString() : GetTitleBeforeParenthesis(title);
    case TitleExtraInfo::RemoveFromAll:
        return GetTitleBeforeParenthesis(title);
    }
    return QString();
}

QString GetPlayersText(const QString &listPlayers, const QString &nplayersIniPlayers, bool nplayersIniOnly)
{
    // Here an empty text is returned as it is, with no fallback to listPlayers.
    if (nplayersIniOnly)
        return nplayersIniPlayers;
    return nplayersIniPlayers.isEmpty() ? listPlayers : nplayersIniPlayers;
}
