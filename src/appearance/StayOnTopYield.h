#pragma once

class QWidget;

// Windows that stay on top of the others (the status window, the busy box) step down while a
// dialog or a modal window shows, so that a question raised during a long job is never hidden
// under them; they are put back on top when the last such window closes. A stay-on-top window
// that belongs to the newest such window (a preview the images manager keeps beside it) stays
// above it. Installing more than once does nothing.
void KeepDialogsAboveStayOnTopWindows();

// True for the windows that make the stay-on-top windows step down: dialogs and modal windows
// that do not stay on top themselves.
bool IsBoxOrDialogWindow(const QWidget *widget);
