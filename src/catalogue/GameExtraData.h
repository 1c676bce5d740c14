#pragma once

#include "catalogue/GameRecord.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The user's own title, year, manufacturer and players of console and computer games, kept
// apart from the games lists (one file per system) so that recreating a list keeps them:
//   media-digit "<file>" name "/>" [<title>..] [<year>..] [<manuf>..] [<nplayer>..]

struct GameExtraData {
    QString Title;
    QString Year;
    QString Manufacturer;
    QString Players;
};

// console_computer/games_extra_data/<games-list file>; empty outside 1..66.
QString GetGamesExtraDataFileName(int system);

// The line of one game; empty when it has nothing to keep (the title counts only when it
// differs from the file name without extension).
QString GameExtraDataLine(const QString &fileName, int mediaKind, const GameExtraData &data);
// The first line holding media digit + "<file>" name "/>"; -1 when none.
int FindGameExtraDataLine(const QStringList &lines, const QString &fileName, int mediaKind);
// Lays the fields present in the line over the record.
void ApplyGameExtraData(QStringView line, GameRecord &record);
// The editor's reading: the first line starting with media digit + "<file>" name "/>" (any case).
bool ReadGameExtraData(const QStringList &lines, const QString &fileName, int mediaKind, GameExtraData &data);

// Writes a system's lines whole; a system without lines keeps its old file.
bool WriteGamesExtraDataFile(int system, const QStringList &lines);

// Fills the record from a console games-list line: kind 1, system from the first three
// characters, media kind from the fourth, "file" and "size" (0 when absent); a still empty
// title becomes the file name without extension. False for a line too short or not digits.
bool ParseConsoleGameRecord(QByteArrayView line, GameRecord &record);

// Hashed lookup of one system's extra-data lines while lists load.
class GameExtraDataIndex {
public:
    bool Load(const QString &fileName);
    void Clear() { lines_.clear(); index_.clear(); }
    bool IsEmpty() const { return index_.isEmpty(); }
    // The line of a game, or null.
    const QString *Find(const QString &fileName, int mediaKind) const;

private:
    QStringList lines_;
    QHash<QString, int> index_;
};
