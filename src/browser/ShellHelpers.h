#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QMenu;
class QObject;
class QWidget;

// Where a window of `size` goes to be centred in `area`: half the difference when it is
// narrower (or lower), else half the area less half the window less one.
QPoint CenteredPosition(QSize size, QRect area);
// Centres a window on its screen: the whole screen, or the work area for the height.
void CenterFormOnScreen(QWidget *form, bool wholeScreen = false);
// Centred horizontally, nearly the screen's full height.
void FitControlToScreenHeight(QWidget *control);
// Marks an edit whose value was refused and puts the focus there.
void HighlightInvalidEdit(QWidget *edit);
// Shows a pop-up menu one pixel below a control, at its left edge.
void PopupMenuBelowControl(QWidget *control, QMenu *menu);
// Opens a document or a web address with the desktop: the text when given, else the tooltip
// of a label or menu item that keeps its address there. Only http, https and existing local
// files open; anything else is refused with false.
bool OpenInShell(QObject *source, const QString &text = QString());
inline bool OpenInShell(const QString &text) { return OpenInShell(nullptr, text); }
