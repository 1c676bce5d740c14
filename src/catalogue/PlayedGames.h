#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

// Played-games files: one line per game, newest first.
//   console: "<file>" name "/>" media-digit " " count ";" last-played ";" total-ms
//   arcade:  key "=" count ";" last-played ";" total-ms     (key: [softlist "\"] set name)
// Last played is the packed DOS date-time as a signed 32-bit number.

struct PlayedValues {
    quint32 PlayCount = 0;
    qint32 LastPlayed = 0;
    quint64 PlayTime = 0;   // milliseconds
};

// The console played-games file of a system (console_computer/played_games/<games-list file>);
// empty for a number outside 1..66.
QString GetSystemPlayedGamesFileName(int system);

QString ConsolePlayedKey(const QString &fileName);   // "<file>" name "/>"
QString ConsolePlayedLine(const QString &fileName, int mediaKind, const PlayedValues &values);
QString ArcadePlayedKey(const QString &setName, const QString &softwareList);
QString ArcadePlayedLine(const QString &key, const PlayedValues &values);

// The first line holding the search text; key form 0: `key` is already "<file>" name "/>",
// key form 1: `key` is the bare name. -1 when none.
int FindConsolePlayedLine(const QStringList &lines, const QString &key, int mediaKind, int keyForm);
// Reads the values after the first "/>" and the media digit and blank; an empty line changes nothing.
void ParseConsolePlayedLine(QStringView line, PlayedValues &values);
// Arcade value: "count", "count;last" or "count;last;total"; anything from "<title>" on is ignored.
void ParsePlayedRecord(QStringView value, PlayedValues &values);

// Hashed lookup over one played-games file while lists load. Console lines are found by
// "<file>" name "/>" + media digit, arcade lines by the key before "=". The first line wins,
// as a top-down search would find it.
class PlayedGamesIndex {
public:
    bool Load(const QString &fileName);   // false (and empty) when the file is missing
    void Clear() { lines_.clear(); console_.clear(); arcade_.clear(); }
    bool IsEmpty() const { return lines_.isEmpty(); }
    bool FindConsole(const QString &fileName, int mediaKind, PlayedValues &values) const;
    bool FindArcade(const QString &key, PlayedValues &values) const;

private:
    QStringList lines_;
    QHash<QString, int> console_;
    QHash<QString, int> arcade_;
};

// After a run: one more play, stamped `now` (packed), `elapsedMs` added.
void AddPlay(PlayedValues &values, qint32 now, quint64 elapsedMs);

// Writes a game's new line at the top of a played-games file, removing its old line; the
// file and its folder are created when missing. False when the file cannot be written, or when
// it is there but could not be read (its games are never replaced by the one line).
bool SaveConsolePlayedLine(const QString &path, const QString &fileName, int mediaKind, const PlayedValues &values);
bool SaveArcadePlayedLine(const QString &path, const QString &key, const PlayedValues &values);

// "Reset Selected Games Info" modes.
enum class PlayedResetMode { All = 0, TotalPlaytime = 1, LastPlayed = 2, TimesPlayed = 3 };
void ResetPlayedValues(PlayedResetMode mode, PlayedValues &values);

// One played-games file under reset: loaded once, changed per game, saved once.
class PlayedGamesFileEdit {
public:
    bool Load(const QString &path);   // a missing file stays missing (nothing to reset)
    bool IsLoaded() const { return loaded_; }
    bool IsChanged() const { return changed_; }
    // Resets a game's line when found; `values` become the game's values after the reset.
    // False when the game has no line (its values stay as they were).
    bool ResetConsole(const QString &fileName, int mediaKind, PlayedResetMode mode, PlayedValues &values);
    bool ResetArcade(const QString &key, PlayedResetMode mode, PlayedValues &values);
    bool Save() const;   // only when changed

private:
    QString path_;
    QStringList lines_;
    bool loaded_ = false;
    bool changed_ = false;
};

// Helpers shared by the played-games files and the other console files: whole-file lines
// (CR LF or LF, decoded as UTF-8 with the Windows-1252 fallback) and a safe whole-file write.
// These are the program's own files, read under the link rule (ReadOwnFile): false, with the
// error number in *error (ENOENT for a file not there), when the file was not read.
bool ReadTextLines(const QString &path, QStringList &lines, int *error = nullptr);
// On failure the old file stays and the reason goes to *error.
bool WriteTextLines(const QString &path, const QStringList &lines, QString *error = nullptr);
