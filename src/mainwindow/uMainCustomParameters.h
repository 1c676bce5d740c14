#pragma once

class TFormMain;

// The "Custom Parameters" sub-menu of the games list pop-up: set or delete the MAME
// command-line text of the selected game, its parent, its software list or the list's machine.
void SetupCustomParametersMenu(TFormMain *form);
