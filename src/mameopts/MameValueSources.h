#pragma once

#include "mameopts/MameOptionsState.h"

#include <QString>

// The lists of the full option editor that only the machine, the emulator's folders or the
// program's data files can fill. They run before the option files are read, so that the reader
// can select the stored values in them.
void FillProcessorList(MameOptionsState &state, int processorCount = -1);   // -1: this machine's
void FillVideoOutputModes(MameOptionsState &state);
void FillDisplayLanguages(MameOptionsState &state);
void FillRamSizes(MameOptionsState &state);
void ScanLuaPlugins(MameOptionsState &state);
// Ticks plug-ins: from a comma list, or with an empty list from "plugin.ini".
void CheckPlugins(MameOptionsState &state, const QString *names = nullptr);
// The folders the editor takes ui.ini and plugin.ini from: MAME's inipath when the main option
// file lies on it, else the main option file's own folder.
QStringList EditorIniFolders(const MameOptionsState &state);
// Saves the ticks the user changed into "plugin.ini" (main option file only), where a save of it
// goes (MameOptionFileForChange); every other line stays as MAME wrote it, and without a changed
// tick no file is written or made. False when nothing may be written or the write failed.
bool SavePluginIni(const MameOptionsState &state);
QString PluginIniFileOf(const MameOptionsState &state);
void ScanBgfxChains(MameOptionsState &state);
void FillBiosSets(MameOptionsState &state);
// Enables the controls of the options this MAME knows (the ones it lists, or without its answer
// those of the main option file), sets SdlBuild when it knows "sdlvideofps", and marks the controls
// of options it does not know (Unknown), which are never saved.
void DetectAvailableOptions(MameOptionsState &state);
// Everything above in the order the editor's show handler runs it.
void FillMameValueSources(MameOptionsState &state);

// The display name of a language folder: "Chinese_Simplified" gives "Chinese (Simplified)".
QString LanguageCaption(const QString &folderName);
// One line of a plugin.json: the key (lower case) and the value between the third and fourth
// double quotes; false for lines that give nothing.
bool ParsePluginJsonLine(const QString &line, QString *key, QString *value);
