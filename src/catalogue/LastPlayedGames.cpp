/*
 * Builds the list of recently played games from one text file per arcade or console system, then
 * enriches it from the games list. Reading appends to a shared vector and fills each entry with
 * what its line alone can tell, including the favorite flag from the profile. Matching runs
 * afterwards and finds the entries again through a text key built alike for both sides. Entries
 * without a match stay in the list with their provisional title and default values.
 */
#include "catalogue/LastPlayedGames.h"

#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/FileServices.h"
#include "core/TextHelpers.h"
#include "catalogue/FavoritesProfiles.h"
#include "core/uCommonCustom.h"

#include <QFileInfo>
#include <QHash>

namespace {

bool IsAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// The separators keep neighbouring numbers apart: system 1 with media 12 must not give the same
// key as system 11 with media 2. An arcade game "abc" of system 1 without a software list becomes
// "0|1|-1||abc". Keys are compared exactly, case included.
QString MatchKey(int kind, int system, int media, const QString &name, const QString &list)
{
    return QString::number(kind) + QLatin1Char('|') + QString::number(system) + QLatin1Char('|') + QString::number(media)
           + QLatin1Char('|') + list + QLatin1Char('|') + name;
}

QString MatchKeyOf(const TPlayedGameInfo &p)
{
    return p.Kind == 1 ? MatchKey(1, p.ConsoleSystem, p.Media, p.GameName, QString())
                       : MatchKey(0, p.ArcadeSystem, -1, p.GameName, p.SoftwareList);
}

// Must fill the same places as the overload for played games. Arcade keys carry the constant -1
// for media and console keys an empty list, so those fields of an item cannot prevent a match.
QString MatchKeyOf(const TEasyGameInfo &item)
{
    return item.GameKind == 1 ? MatchKey(1, item.ConsoleSystem, item.MediaKind, item.SetName, QString())
                              : MatchKey(0, item.ArcadeSystem, -1, item.SetName, item.SoftwareList);
}

}   // namespace

// Appends to played and never clears it, which lets LoadPlayedGames gather all systems in one
// vector. A file that cannot be read adds nothing.
void ReadPlayedGamesFile(const QString &path, int kind, int system, const FavoritesFile *profile,
                         std::vector<TPlayedGameInfo> &played)
{
    QStringList lines;
    if (!ReadTextLines(path, lines))
        return;
    // This flag also guards the null profile: Contains is only reached when it is true.
    const bool favorites = profile && !profile->CountsAsEmpty();
    // The limit counts lines, not games, so a malformed line uses up a place as well.
    const int count = std::min(int(lines.size()), LastPlayedLinesPerFile);
    for (int i = 0; i < count; ++i) {
        const QString &line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        TPlayedGameInfo p;
        p.Kind = quint8(kind);
        if (kind == 0) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // Skips a line with no equals sign as well as one with nothing before it.
            if (eq <= 0)
                continue;
            const QString key = line.first(eq);
            const qsizetype slash = key.indexOf(QLatin1Char('\\'));
            // A key "abc\def" gives list "abc" and name "def"; without a backslash the whole key
            // is the name.
            p.SoftwareList = slash >= 0 ? key.first(slash) : QString();
            p.GameName = slash >= 0 ? key.mid(slash + 1) : key;
            if (p.GameName.isEmpty())
                continue;
            ParsePlayedRecord(QStringView(line).sliced(eq + 1), p.Values);
            p.ArcadeSystem = quint8(system);
            p.Title = p.GameName;
            // The lookup uses the whole key, list prefix included, so equal set names from
            // different lists stay separate favorites.
            p.Favorite = favorites && profile->Contains(key + QLatin1Char('=') + ArcadeSystemKey(system, true));
        } else {
            const QString fileName = GetTagValue(QStringView(line), QStringLiteral("file"));
            const qsizetype end = line.indexOf(QStringLiteral("/>"));
            // The media digit follows the tag; a line cut off there names no game.
            if (fileName.isEmpty() || end < 0 || end + 2 >= line.size() || !line.at(end + 2).isDigit())
                continue;
            p.ConsoleSystem = quint8(system);
            p.Media = quint8(line.at(end + 2).digitValue());
            ParseConsolePlayedLine(QStringView(line), p.Values);
            p.GameName = fileName;
            // Only the last extension goes: "Game v1.2.zip" becomes "Game v1.2".
            p.Title = QFileInfo(fileName).completeBaseName();
            p.NeedsUtf8 = IsAscii(fileName) ? 0 : 1;
            // This temporary record exists so that FavoriteEntryLine can build the text to look up
            // in the profile.
            GameRecord record;
            record.GameKind = 1;
            record.ConsoleSystem = p.ConsoleSystem;
            record.MediaKind = p.Media;
            record.SetName = fileName;
            p.Favorite = favorites && profile->Contains(FavoriteEntryLine(record));
        }
        played.push_back(std::move(p));
    }
}

std::vector<TPlayedGameInfo> LoadPlayedGames(const FavoritesFile *profile)
{
    std::vector<TPlayedGameInfo> played;
    for (int system = 1; system < ArcadeSystemCount; ++system)
        ReadPlayedGamesFile(GetArcadePlayedGamesFile(system), 0, system, profile, played);
    for (int system = 1; system <= ConsoleSystemCount; ++system)
        ReadPlayedGamesFile(GetSystemPlayedGamesFileName(system), 1, system, profile, played);
    return played;
}

// Stops at the first file found and parses no lines, so true does not promise that LoadPlayedGames
// returns a game.
bool AnyPlayedGamesFile()
{
    for (int system = 1; system < ArcadeSystemCount; ++system)
        if (FileExistsNotEmpty(GetArcadePlayedGamesFile(system)))
            return true;
    for (int system = 1; system <= ConsoleSystemCount; ++system)
        if (FileExistsNotEmpty(GetSystemPlayedGamesFileName(system)))
            return true;
    return false;
}

void MatchPlayedGamesWithGamesList(const std::vector<TEasyGameInfo> &items, std::vector<TPlayedGameInfo> &played)
{
    if (items.empty() || played.empty())
        return;
    // Maps each key to the positions of its played games in ascending order, so duplicates are
    // served in list order.
    QHash<QString, std::vector<size_t>> waiting;
    for (size_t i = 0; i < played.size(); ++i)
        waiting[MatchKeyOf(played[i])].push_back(i);
    for (const TEasyGameInfo &item : items) {
        const auto it = waiting.find(MatchKeyOf(item));
        if (it == waiting.end() || it->empty())
            continue;
        TPlayedGameInfo &p = played[it->front()];
        // Each item uses up one position. With two equal played games and one item, the second
        // stays unmatched.
        it->erase(it->begin());
        if (p.Kind == 0) {
            p.HasChd = item.HasChd;
            p.DiskKind = item.DiskKind;
            p.MediaText = item.SoftwareMedia;
            // For a software-list game the item's title goes into both SoftwareTitle and Title.
            if (!p.SoftwareList.isEmpty())
                p.SoftwareTitle = item.Title;
        }
        if (p.Title != item.Title)
            p.Title = item.Title;
        p.Availability = item.Availability;
        p.IconType = item.IconType;
        p.Matched = true;
    }
}
