#pragma once

#include "gamefiles/SeveralGamesFiles.h"

class QString;
class TFormMain;

// The file tool over every game selected in the games list: collects their files (with the
// status window when many are selected), opens the several-games tool with the kept options,
// audits again what a delete changed and gives the games list the focus afterwards.
void RunSeveralGamesFileTool(TFormMain &form, SeveralGamesMode mode, const QString &caption);
