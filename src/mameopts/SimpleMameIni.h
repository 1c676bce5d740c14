#pragma once

#include "mameopts/MameOptionsState.h"

// The small option vocabulary of the simple editor for old MAME builds (124 and lower), with its
// own reader, chain reader and writer. It works on the same kind of state as the full editor,
// under the same control names.
struct SimpleMameOptions {
    bool SeparateRefreshOption = false;   // the main option file has its own "refresh"
    bool HasIniPath = false;              // "inipath" or a "# inipath " comment line
};

// Scans the main option file for "inipath" and "refresh".
SimpleMameOptions DetectSimpleIniOptions(const QString &mainOptionFile);
// Resolution and Hz items of the simple editor.
QStringList SimpleResolutionItems();
QStringList SimpleRefreshItems();
// Fills the simple editor's lists and design values.
void ResetSimpleState(MameOptionsState &state);
void ReadSimpleMameIni(MameOptionsState &state, const QString &fileName, bool folders, const SimpleMameOptions &options);
QString SimpleCustomIniLevelName(int level, const CustomIniGameInfo &game);
// Levels 1 .. Level-1 that have a stem, then the edited file.
void ReadSimpleCustomIniChain(MameOptionsState &state, const SimpleMameOptions &options);
// "%-23s %s" before build 107, "%-25s %s" from it on.
QByteArray FormatSimpleIniLine(QByteArrayView name, QByteArrayView value, int build);
// The options of the table this MAME does not list (-showconfig, state.Reported): Unknown and
// Disabled, never saved. Nothing where MAME could not be asked.
void DetectSimpleUnknownOptions(MameOptionsState &state);
// Saves on Ok: mode 0 rewrites the main option file's changed lines, mode 1 writes the custom file
// with what differs from the inherited values; an option the main option file lacks is saved too
// when the user changed it (added under its section in the main option file).
MameSaveResult WriteSimpleMameIni(MameOptionsState &state, const SimpleMameOptions &options);
