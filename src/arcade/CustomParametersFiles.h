#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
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

// One such file's text with the place of each machine's first line, so that a machine's section
// is found without a walk through the whole list (MAME's slots list runs to tens of megabytes).
class SlotsMediaList {
public:
    SlotsMediaList() = default;
    explicit SlotsMediaList(const QByteArray &text);
    bool IsEmpty() const { return text_.isEmpty(); }
    // The title, and the machine's lines (none when the list has no such machine; names are
    // compared ignoring case).
    SlotsMediaSection Section(const QString &machine, bool media) const;

private:
    QByteArray text_;
    QString title_;
    QHash<QByteArray, qsizetype> heads_;   // the machine name in lower case -> where its first line starts
};

// The slots and media lists as read from their files: each file is read once and read again
// only when it changed (its size or its modification time), so that going from one machine to
// the next reads nothing. For the user-interface thread.
class SlotsMediaListFiles {
public:
    // The list of the file; an empty one when the file is missing or cannot be read.
    const SlotsMediaList &List(const QString &path);

private:
    struct Entry {
        qint64 Size = -1;
        QDateTime Modified;
        SlotsMediaList List;
    };
    QHash<QString, Entry> files_;
};
// The program's one set of them, kept while it runs.
SlotsMediaListFiles &SharedSlotsMediaListFiles();

// A machine row's refresh rate: two decimals and " Hz" ("59.92 Hz"); the large-screen
// arrangement shows the rate as the list stores it. Empty for no rate.
QString CustomParametersRateText(const QString &rate, bool largeScreen);

// The command the slots box runs for a machine: the typed text in lower case, "-listslots"
// added when it names neither list; empty text gives "-listslots".
QStringList SlotsMediaCommandArguments(const QString &machine, const QString &typed);
