#pragma once

#include "catalogue/GameRecord.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

// Favorites profiles ("favorites/*.txt") and the special list ("ini_files/special.txt"): one
// FavoriteEntryLine per game, compared whole and without regard to case. A profile other than
// the default "favorites.txt" starts with "favorite_title=" and its title.

inline const QString DefaultFavoritesProfile = QStringLiteral("favorites.txt");

// "pacman=mame", "nes\smb=mame" (software-list game), "012 1 <file>Game (USA).zip" (console game;
// the name is written as UTF-8).
QString FavoriteEntryLine(const GameRecord &game);
// The form two lines are compared in.
inline QString FavoriteLineKey(const QString &line) { return line.toLower(); }
// FavoriteLineKey(FavoriteEntryLine(game)), written into key, whose memory serves call after
// call (a pass over every game allocates nothing per game).
void FavoriteEntryKey(const GameRecord &game, QString &key);

// A profile or the special list, whole in memory. Lines holding control bytes (a damaged file)
// are left out when read; saving then keeps the file as it was beside it as name + ".bad".
class FavoritesFile {
public:
    // titled: a profile other than the default one (the special list and "favorites.txt" have
    // no title line). False when the file is missing or unreadable (the list is then empty). It
    // is read as the program's own file (ReadOwnFile): another user's file where others may write,
    // or a named pipe, is not read, and Save() then leaves it as it is.
    bool Load(const QString &path, bool titled);
    const QString &Path() const { return path_; }
    bool Exists() const { return exists_; }
    const QStringList &Lines() const { return lines_; }
    int SkippedLines() const { return skipped_; }   // damaged lines left out at reading
    bool HasTitleLine() const { return titleLine_ >= 0; }
    int TitleLineIndex() const { return titleLine_; }   // -1 for none
    // The "favorite_title" value, else the file name without extension.
    QString Title() const;
    // No lines, or only the title line.
    bool CountsAsEmpty() const { return GamesCount() == 0; }
    int GamesCount() const { return int(lines_.size()) - (HasTitleLine() ? 1 : 0); }
    bool Contains(const QString &line) const { return keys_.contains(FavoriteLineKey(line)); }
    bool ContainsKey(const QString &key) const { return keys_.contains(key); }
    // Appends a game line unless an equal one is listed; true when appended.
    bool Add(const QString &line);
    // Deletes the first game line equal to it; true when one was deleted.
    bool Remove(const QString &line);
    // The title line replaced, or inserted first.
    void SetTitle(const QString &title);
    // Every game line removed; a titled profile keeps (or gets) its title line.
    void ClearGames();
    // Writes the whole file atomically (a read-only file is never rewritten). A file read with
    // damaged lines is first copied to name + ".bad" (BadCopy() says where).
    bool Save(QString *error = nullptr);
    QString BadCopy() const { return badCopy_; }

private:
    void Rebuild();
    QString path_;
    QStringList lines_;
    QSet<QString> keys_;
    int titleLine_ = -1;
    int skipped_ = 0;
    bool titled_ = false;
    bool exists_ = false;
    int loadError_ = 0;   // of the last Load: 0, ENOENT, or why a file that is there was not read
    QString loadErrorText_;
    QString badCopy_;
};

// The title a profile shows: "Default" for the default profile, else its "favorite_title"
// value, else the file name without extension.
QString GetFavoritesProfileTitle(const QString &folder, const QString &fileName);

// The ".txt" files of the favorites folder, sorted, without duplicates (and without what another
// user put there where others may write); a rename a kill cut short is settled first.
QStringList ListFavoritesProfiles(const QString &folder);
// Undoes each profile rename a kill cut short (RenameProfileFile), so that the profile is listed
// again, once, under its old name: the rename had not ended, and the old name is the one the
// settings still hold. A rename that had ended left nothing to settle.
void SettleCutProfileRenames(const QString &folder);

// Inserts "favorite_title=" + the file name without extension as the first line of a titled
// profile that has none; true when the file was repaired.
bool RepairProfileTitle(const QString &folder, const QString &fileName);

// Creates a profile. Without a source: "favorites.txt" when missing (empty), else the first free
// "favoritesN.txt" (N 1..1000) holding its title line. With a source profile (file name): the
// first free "<source>N.txt", a copy of the source titled "<source>N". Empty when every name is
// taken or the file cannot be written.
QString CreateFavoritesProfile(const QString &folder, const QString &source = QString());

// The file name a typed profile name becomes: the name with ".txt" in place of any extension.
// Empty when the name cannot be one file of the folder (empty, a separator, "." or "..").
QString ProfileFileNameFor(const QString &typed);
// A new title or file name is free when it equals the old one without regard to case, or when
// no listed one equals it without regard to case.
bool IsProfileNameFree(const QStringList &listed, const QString &oldName, const QString &newName);
// Renames a profile inside the folder; an existing file of the new name is never replaced,
// except the profile itself (a change of case). False when another running copy is renaming one,
// or when the rename fails; *why (when given) then says why.
bool RenameProfileFile(const QString &folder, const QString &from, const QString &to, QString *why = nullptr);

// Sets each game's favorite flag to whether the profile holds its line; every flag is cleared
// when the profile has no games.
template <typename Games>
void UpdateFavoriteFlags(Games &games, const FavoritesFile &profile)
{
    const bool empty = profile.CountsAsEmpty();
    QString key;
    for (auto &game : games) {
        if (!empty)
            FavoriteEntryKey(game, key);
        game.Favorite = !empty && profile.ContainsKey(key) ? 1 : 0;
    }
}

// An entry of a profile that no loaded game produces.
struct FavoriteImpurity {
    QString Line;
    QString Name;        // set name, or the file name of a console game
    int System = -1;     // ArcadeSystem of an arcade entry, console system of a console entry; -1 unknown
    int Media = -1;      // -1 for arcade entries
    bool Console = false;
};
// The profile's game lines that are not in `valid` (keys from FavoriteLineKey), in file order.
std::vector<FavoriteImpurity> FindFavoriteImpurities(const FavoritesFile &profile, const QSet<QString> &valid);
// Parses one entry line; a console line is "NNN M <file>name" (at least three digits).
FavoriteImpurity ParseFavoriteEntry(const QString &line);

// Copies the profiles of the older folders into the favorites folder: ".ini" profiles of the
// arcade folder under the same name with ".txt" (overwriting), then the ".txt" profiles of the
// console folder, appended without their title line to a profile of the same name, else copied.
struct ProfileConversion {
    int ArcadeCopied = 0;
    int ConsoleCopied = 0;
    int ConsoleMerged = 0;
    bool NothingFound = false;
};
ProfileConversion ConvertFavoritesProfiles(const QString &arcadeFolder, const QString &consoleFolder,
                                           const QString &favoritesFolder);
