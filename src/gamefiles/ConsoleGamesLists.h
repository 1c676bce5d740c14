#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct GameRecord;

// Taking console, computer and handheld games out of their systems' games-list files. The game
// files stay where they are; only the lines that list them go.

// What a console game's line holds: the system in three digits, the media digit, then
// "<file>" + the file name (UTF-8) + "/>".
QByteArray ConsoleGameListKey(const GameRecord &game);
QByteArray ConsoleGamesListKey(int consoleSystem, int mediaKind, const QString &fileName);

enum class ConsoleListRemoval { FileMissing, NotListed, Removed, WriteFailed };
struct ConsoleListRemovalResult {
    ConsoleListRemoval Outcome = ConsoleListRemoval::NotListed;
    int RemovedLines = 0;
    QString ErrorText;           // why the file could not be rewritten
};
// For each key, the first line of the file that contains it goes (a game listed twice loses one
// line); every other byte stays. The file is rewritten whole, atomically, only when a line went;
// a read-only file is never rewritten.
ConsoleListRemovalResult RemoveGamesFromConsoleList(const QString &listFile, const QList<QByteArray> &keys);
