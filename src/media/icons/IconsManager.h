#pragma once

#include "media/icons/GameIcons.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The icons manager's work on the icon folders, without windows: which games of one arcade system
// have no icon file (or only a copy of the "not working" placeholder), which icon files no game
// uses, and the file actions on them. Every file written goes through a temporary file.

// One game as the manager sees it (copied from the games list).
struct IconGame {
    int IconType = 0;
    int ArcadeSystem = 1;
    QString Title;
    QString Manufacturer;
    QString SetName;
    QString Parent;
    QString Driver;
    QString Bios;
    QString SoftwareList;
    int DriverStatus = 255;   // 0 good, 1 imperfect, 2 preliminary
    QString VersionAdded;
    bool Mechanical = false;
    bool NotWorking = false;  // its icon is a copy of a placeholder
    QString FoundPath;        // the icon file the scan found (not-working games)
};

struct MissingIconScanOptions {
    int ArcadeSystem = 1;
    bool Clones = false;
    bool DeviceSets = false;
};

// MD5 (lower-case hex) of every "zzz*.ico" directly in each icon folder and its "icons/"
// sub-folder, to its file name.
QHash<QString, QString> LoadNotWorkingIconHashes(const QStringList &folders);

// The games of the system without an icon file, and (flagged NotWorking) those whose icon is a
// byte copy of a placeholder.
QList<IconGame> ScanMissingIcons(const QList<IconGame> &games, const GameIconSources &sources,
                                 const MissingIconScanOptions &options, const QHash<QString, QString> &notWorking);

// Visibility of a missing-list game under the "Games Filter" choice 0..8.
bool MissingGameVisible(const IconGame &game, int filter);

struct NotUsedIcon {
    QString Folder;      // ends with "/"
    QString FileName;    // current name
    QString ScannedName; // the name the scan found
    qint64 Size = 0;
    QDateTime Date;
    QString Path() const { return Folder + FileName; }
};

// Icon files in the folders (and their "icons/" sub-folders, under the system's sub-folder) that
// no game of the system uses by set name, BIOS or driver name, without regard to letter case;
// excluded names and "deviceset.ico" are never listed.
QList<NotUsedIcon> ScanNotUsedIcons(const QList<IconGame> &games, const QStringList &folders, int arcadeSystem,
                                    const QSet<QString> &excludedLowerCase);

// The exclude list ("arcade/zv_vexa_exclude.ini"): one file name per line.
QString IconExcludeListFile();
QStringList LoadIconExcludeList();
bool SaveIconExcludeList(const QStringList &names);
QSet<QString> LowerCaseSet(const QStringList &names);

// A new name typed for an icon file: trimmed, ".ico" forced; empty when it is not a plain file
// name (separators, "..", control or reserved characters) or does not change the name.
QString CheckedIconRename(const QString &typed, const QString &oldName);
// Moves the file (replacing an existing one); false when it failed.
bool MoveIconFile(const QString &from, const QString &to);

// Per-icon action history: "resources/icons_history/<icon>.txt", lines "date - action".
QString IconHistoryFolder();
QStringList LoadIconHistory(const QString &iconName);
bool SaveIconHistory(const QString &iconName, const QStringList &lines, const QString &oldName = QString());
QString IconHistoryLine(const QString &action);

// The text files the lists are saved to.
QString NotUsedIconsListText(const QList<NotUsedIcon> &icons, const QString &systemTitle);
QString MissingIconsListText(const QList<IconGame> &games, const QString &systemTitle);
bool WriteTextFileAtomically(const QString &path, const QString &text);
