#pragma once

#include "conscomp/ConsoleGameLaunch.h"

#include <QString>
#include <QStringList>

#include <functional>

// Opening a console game in the desktop's default application for its file type (xdg-mime's
// default, a desktop entry): the entry's Exec line becomes an argument vector with the game file
// put in for its field code, never through a shell, and names reach the program unchanged.

struct DesktopEntry {
    QString Name;       // "Name=" of the entry
    QString Exec;       // "Exec=" of the entry
    QString FileName;   // the .desktop file
    QString Icon = {};  // "Icon=" of the entry: a theme icon's name or a picture's path
};

// The entry of a desktop file id ("org.gnome.gedit.desktop") in the "applications" folders of the
// data folders, the first found; false when there is none or it has no Exec line.
bool ReadDesktopEntry(const QString &desktopId, const QStringList &dataFolders, DesktopEntry &entry);
// The desktop's default application for the file's type, empty Exec when none.
DesktopEntry DefaultApplicationFor(const QString &fileName);

// The Exec line as program and arguments: %f %F %u %U become the file (as a path, or a file URL
// for %u %U), %c the name, %k the desktop file, %% a percent sign; other field codes are dropped.
// An Exec line without a file code gets no file. Empty when the line holds no program.
QStringList ExpandDesktopExec(const DesktopEntry &entry, const QString &file);

// The program the entry runs, as a full path: its Exec line's first word looked up on the PATH
// when it names no folder. Empty when there is no entry or its program is missing.
QString DesktopEntryProgram(const DesktopEntry &entry);

// Runs the focused game of a system that plays its games with the associated application: the
// file is found in the system's folders, the command confirmed (only "Yes" runs it), run and
// waited for, and the play recorded.
ConsoleRunResult RunWithAssociatedApp(const ConsoleRunRequest &request, const ConsoleSystemSettings &settings,
                                      const ConsoleRunSettings &runSettings, ConsoleLaunchHost &host,
                                      const std::function<DesktopEntry(const QString &fileName)> &lookup = DefaultApplicationFor);
