#pragma once

class TFormMain;

// "Export MAME and Arcade Games List": opens the export window over the main games list when
// it holds games and some arcade or MAME/HBMAME software-list games list exists.
void MenuExportGamesListTextFileClick(TFormMain &form);

// The games list's pop-up commands that delete, copy or move the selected game's files.
void SetupGameFileCommands(TFormMain &form);
