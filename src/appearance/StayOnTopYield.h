#pragma once

class QWidget;

// Windows that stay on top of the others (the status window, the busy box) step down while a
// dialog or a modal window shows, so that a question raised during a long job is never hidden
// under them; they are put back on top when the last such window closes. A stay-on-top window
// that belongs to the newest such window (a preview the images manager keeps beside it, or the
// status window of a scan started from it, shown above it as its transient parent) stays above
// it. Installing more than once does nothing.
void KeepDialogsAboveStayOnTopWindows();

// True for the windows that make the stay-on-top windows step down: dialogs and modal windows
// that do not stay on top themselves.
bool IsBoxOrDialogWindow(const QWidget *widget);

// Marks a box that waits for the user's answer: it comes above every window, the stay-on-top
// windows of other programs included (another copy's status window), as it stays on top itself,
// yet the program's own stay-on-top windows step down for it as for any box. Called before the
// box's window is made (in its constructor): a window's stacking set later would make it anew.
void KeepAboveEveryWindow(QWidget *box);
