#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Start-up conversions of console files written in an older form: each drops one character that
// older versions put on every line. A file is walked from its last line up, and the walk stops at
// the first line already in the new form, so a file that was converted (or newly written) is
// left as it is. Files are rewritten whole through a temporary file, only when a line changed.

// The text conversions, exposed for the file passes and their tests; true when a line changed.
// Played games: the second character after the first "/>" is deleted when it is not a blank and a
// blank follows it (the older form); a line without "/>" ends the walk.
bool MigratePlayedGamesText(QByteArray &text);
// Console games lists: the fifth character is deleted; a line whose fifth character is "<" ends
// the walk.
bool MigrateConsoleGamesListText(QByteArray &text);
// Games extra data: the second character is deleted; a line whose second character is "<" ends
// the walk.
bool MigrateGamesExtraDataText(QByteArray &text);

struct ConsoleMigrationReport {
    int ChangedFiles = 0;
    QStringList FailedFiles;   // could not be rewritten (read-only, disk full ...); kept as they were
    bool Ok() const { return FailedFiles.isEmpty(); }
};

// The passes over the 66 systems' files, run by the start-up in this order.
ConsoleMigrationReport MigratePlayedGamesFiles();
ConsoleMigrationReport MigrateConsoleGamesLists();
ConsoleMigrationReport MigrateGamesExtraDataFiles();
// All three, in order, in one report.
ConsoleMigrationReport MigrateConsoleFiles();
