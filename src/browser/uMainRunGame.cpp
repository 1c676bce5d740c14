// Running the selected game from the main window.
#include "browser/uMain.h"

void TFormMain::SetupRunGameCommands() {}

void TFormMain::RunSelectedGame(int alternativeBuild, bool askExtraParameters)
{
    (void)alternativeBuild;
    (void)askExtraParameters;
}
