#pragma once

#include <QString>
#include <QStringList>

// The MAME command-line text the user attaches to a game, its parent, a software list or a
// machine. Each text lives in a one-line file "custom_params=<text>" under the MAME custom
// parameters folder; software-list files sit in a folder named after the list.
enum CustomParametersScope {
    CustomParametersGame = 0,
    CustomParametersParentGame = 1,
    CustomParametersSoftwareList = 2,
    CustomParametersMachine = 3,
};

// "Game", "Parent Game", "Software List", "MAME Machine".
QString CustomParametersScopeLabel(int scope);

// The name a scope's file is called after: the set, its parent, the list or the machine. Empty
// when the scope does not apply to the game (no parent, not a software-list game, no machine).
QString CustomParametersScopeName(int scope, const QString &setName, const QString &parent,
                                  const QString &softwareList, const QString &machine);

// The file name relative to the custom parameters folder ("list/set.txt", "machine.txt"). Empty
// when the scope does not apply or a name could not be a plain file name (a name holding "/",
// "..", or control characters never becomes a path).
QString CustomParametersRelativeName(int scope, const QString &setName, const QString &parent,
                                     const QString &softwareList, const QString &machine);

// The custom_params value of a file (first matching line, name compared ignoring case), not
// trimmed; empty when the file is missing or is a folder.
QString ReadCustomParamsValue(const QString &path);

// Writes "custom_params=" + the trimmed text as the file's one line (CR LF), creating the
// folders. An empty text writes nothing and succeeds. A read-only file is not replaced and the
// failure is given in *error.
bool SaveCustomParametersFile(const QString &path, const QString &text, QString *error);

// Deletes a parameters file; false with the reason in *error when it exists and cannot be removed.
bool DeleteCustomParametersFile(const QString &path, QString *error);

// The section of one machine in MAME's "-listslots" or "-listmedia" output as the program keeps it
// (line 0 the title, line 1 the rule): the title, and the machine's lines. Slots: the machine's
// first line and every following empty or indented line; media: every following empty line or
// line beginning with the machine name and a blank.
struct SlotsMediaSection {
    QString title;
    QStringList lines;
};
SlotsMediaSection FindSlotsMediaSection(const QStringList &fileLines, const QString &machine, bool media);

// The command the slots box runs for a machine: the typed text in lower case, "-listslots"
// added when it names neither list; empty text gives "-listslots".
QStringList SlotsMediaCommandArguments(const QString &machine, const QString &typed);
