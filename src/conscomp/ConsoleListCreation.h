#pragma once

#include "conscomp/SystemSettings.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// Creating the games list of a console, computer or handheld system from its game folders: every
// file of every folder and sub-folder becomes a list line (system, media kind, file name, size);
// ZIP and 7z archives are listed (never unpacked) and sized by the members that pass the
// extension test.

// "ignore_extensions.txt" of the console folder: one extension per line, with its dot. False
// (and an empty set) when the file is missing.
bool LoadIgnoreExtensions(QSet<QString> &extensions, const QString &file = QString());
QString GetIgnoreExtensionsFileName();

// The extension test on a lower-case extension with its dot: ".wav" passes except for disc
// images (they are the tracks of a disc); anything else passes unless it is ignored.
bool ConsoleExtensionPasses(const QString &extension, int mediaKind, const QSet<QString> &ignored);

// Answers of the overwrite question (the message box's results).
enum class OverwriteAnswer { Yes, YesToAll, No, Abort };

// One creation run over one or several systems.
struct ConsoleListCreationRun {
    bool CreateNewList = true;     // "Create a New List": recreate; off: add new games to the list
    bool YesToAll = false;         // answered once, kept for the rest of the run
    bool Aborted = false;          // "Abort": no further system of the run
    QSet<QString> IgnoredExtensions;

    std::function<OverwriteAnswer(int system)> AskOverwrite;   // unset: Yes
    std::function<void(int system)> ShowNoFilesMessage;
    std::function<void(int system)> StatusStart;               // the status window for a system
    std::function<void(const QString &)> StatusMessage;
    std::function<void(qint64 done, qint64 total)> Progress;
    std::function<void()> KeepAlive;                           // called often while scanning
    std::function<void()> StatusClose;                         // after a system outside a batch
    QString GamesFolder;                                       // empty: the console games folder
    QStringList FailedFiles;                                   // lists that could not be written (kept as they were)
};

// Creates (or adds to) the system's games list. True when a list was written. The new list is
// written whole through a temporary file, so the old list stays until the new one is complete;
// a recreated list that would hold no game removes the old one once the scan has ended.
bool CreateCustomGamesList(const ConsoleSystemSettings &settings, int system, bool batch, bool showNoFilesMessage,
                           ConsoleListCreationRun &run);
