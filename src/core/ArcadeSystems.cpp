/*
 * Turns arcade system numbers and icon types into the texts and file names the program uses, and a
 * key back into its number. The system lookups read ArcadeSystemTable and check the range first,
 * while icon names are worked out from the group table below. Nothing here keeps changing state,
 * so calls may come in any order.
 */
#include "core/ArcadeSystems.h"

#include <QFileInfo>

namespace {

QString Text(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

// Tested before the cast to size_t, which would turn -1 into a huge index.
bool InRange(int system) { return system >= 0 && system < ArcadeSystemCount; }

// A group's span must be twice its number of kinds, so a new kind moves the first of each later
// group.
struct IconGroup {
    int first;
    std::string_view stem;
    bool hasBios;
    bool hasDevice;
};

// Each group lists its present kinds, then the same kinds with "Un" in front.
constexpr std::array<IconGroup, 9> IconGroups{{
    {0, "MAME", true, true},
    {8, "SupermodelSEGAModel3", false, false},
    {12, "Daphne", false, false},
    {16, "Demul", true, false},
    {22, "HBMAME", true, true},
    {30, "DICE", false, false},
    {34, "SEGAModel2", false, false},
    {38, "ZiNc", true, false},
    {44, "MAMESoftwarelist", false, false},
}};

} // namespace

QString ArcadeSystemKey(int system, bool lowerCase)
{
    if (!InRange(system))
        return {};
    const QString key = Text(ArcadeSystemTable[size_t(system)].key);
    return lowerCase ? key.toLower() : key;
}

QString GetArcadeSystemId(int system, const QString &suffix)
{
    if (!InRange(system))
        return {};
    return Text(ArcadeSystemTable[size_t(system)].id) + suffix;
}

QString GetArcadeSystemShortName(int system)
{
    return InRange(system) ? Text(ArcadeSystemTable[size_t(system)].shortName) : QString();
}

bool IsUmeExecutable(const QString &exePath)
{
    // Only the file name counts: "C:/Users/x/Documents/mame.exe" holds "ume" in a folder name.
    QString name = exePath;
    // Qt on Linux splits paths at "/" only, so a path with backslashes would otherwise count whole
    // as the file name.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(name).fileName().toLower().contains(QLatin1String("ume"));
}

QString ArcadeSystemTitle(int system, bool checkUme, const QString &exePath)
{
    if (!InRange(system))
        return {};
    if (system == ArcadeSystemMame && checkUme && IsUmeExecutable(exePath))
        return Text(UmeTitle);
    return Text(ArcadeSystemTable[size_t(system)].title);
}

int ArcadeSystemFromKey(const QString &key)
{
    for (int s = 1; s < ArcadeSystemCount; ++s)
        if (key.compare(Text(ArcadeSystemTable[size_t(s)].key), Qt::CaseInsensitive) == 0)
            return s;
    return -1;
}

QString GetGamesListIconFile(int iconType)
{
    for (size_t g = 0; g < IconGroups.size(); ++g) {
        const IconGroup &group = IconGroups[g];
        // The last group has no successor, so 48, one past the highest type, ends it.
        const int next = g + 1 < IconGroups.size() ? IconGroups[g + 1].first : 48;
        if (iconType < group.first || iconType >= next)
            continue;
        QStringList kinds{QStringLiteral("Parent"), QStringLiteral("Clone")};
        if (group.hasBios)
            kinds << QStringLiteral("Bios");
        if (group.hasDevice)
            kinds << QStringLiteral("Device");
        const int offset = iconType - group.first;
        // Type 20 falls in Demul (16..21) with three kinds: offset 4 is past them, and 4 % 3 = 1
        // picks Clone, giving "UnDemulClone.ico".
        const bool missing = offset >= kinds.size();
        return (missing ? QStringLiteral("Un") : QString()) + Text(group.stem)
            + kinds[offset % kinds.size()] + QStringLiteral(".ico");
    }
    return {};
}
