// Night Mode and light mode of the main window.
#include "browser/uMain.h"

void TFormMain::SetupMainWindowTheme() {}
