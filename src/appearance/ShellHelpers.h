#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QList>
#include <QMargins>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;
class QObject;
class QWidget;

// Where a window of `size` goes to be centred in `area`: half the difference when it is
// narrower (or lower), else half the area less half the window less one.
QPoint CenteredPosition(QSize size, QRect area);
// Centres a window on its screen: the whole screen, or the work area for the height.
void CenterFormOnScreen(QWidget *form, bool wholeScreen = false);
// Where a window's frame goes to lie wholly inside `area`: unchanged when it does already, else
// moved in and, where it is larger than the area, made smaller (never below `minimum`, in which
// case its top left corner, with the title bar, stays in view).
QRect FitFrameInside(QRect frame, QRect area, QSize minimum = QSize());
// The margins the desktop's frame adds around a window: its own once it is framed, else those of
// another framed window of the program (the frame it will get), else none.
QMargins WindowFrameMargins(const QWidget *window);
// Brings a window that lies partly or wholly off the screen (a place kept from a larger screen or
// another screen layout) back inside the work area of the screen that shows most of it, or of the
// primary screen; a window that fits keeps its place and size. Maximised windows are left alone.
void KeepWindowOnScreen(QWidget *window);
// For a program asked to end (a desktop logging out, kill): every box, dialog or pop-up menu
// open then, and any that opens afterwards, is answered as its Escape would answer it, round after
// round, so that none holds the end until someone comes back to answer it; `close` runs at each
// round that finds none open (from the event loop the dialogs have returned to). It goes on while
// `owner` lives.
void AnswerOpenDialogsWhileEnding(QObject *owner, std::function<void()> close);
// Centred horizontally, nearly the screen's full height.
void FitControlToScreenHeight(QWidget *control);
// Marks an edit whose value was refused and puts the focus there.
void HighlightInvalidEdit(QWidget *edit);
// Shows a pop-up menu one pixel below a control, at its left edge.
void PopupMenuBelowControl(QWidget *control, QMenu *menu);
// Opens a document or a web address with the desktop: the text when given, else the tooltip
// of a label or menu item that keeps its address there. Only http, https and existing local
// files open; anything else is refused with false. A target that does not open is reported to
// the user with the reason (a source without any target opens nothing and says nothing).
bool OpenInShell(QObject *source, const QString &text = QString());
inline bool OpenInShell(const QString &text) { return OpenInShell(nullptr, text); }
// The report of a document or web address that could not be opened, with its reason.
void ReportNotOpened(const QString &target, const QString &reason);

// One display mode: pixels, colour depth and refresh rate.
struct DisplayMode {
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 32;
    int RefreshRate = 60;
};
// The modes the desktop can show: each screen's own mode, then the common modes that fit the
// largest screen, at 60 Hz (the desktop reports no list of its own).
QList<DisplayMode> SystemDisplayModes();
// Appends "WxH" (only32: 32-bit modes only) or "WxH@Hz" for each mode not yet in the list.
void AddDisplayModeTexts(QStringList &list, const QList<DisplayMode> &modes, bool only32);
void ListDisplayModes(QStringList &list, bool only32);
// Appends "Auto" when asked, then the 32-bit modes in natural order, and selects item 0.
class QComboBox;
void FillDisplayModesCombo(QComboBox *combo, bool withAuto);

// Icons. Programs carry an icon only as Windows executables (read from their resources); other
// files get the icon the desktop's theme shows for their kind.
class QLabel;
class TImageList;
class QPixmap;
// The executable's first icon at width x height; false when it has none.
bool ExtractExeIcon(const QString &path, QPixmap &icon, int width, int height);
// An emulator's picture at size: the executable's own icon, else the terminal picture for a
// script (.sh, .bat, .cmd) or the program picture.
QPixmap EmulatorFileIcon(const QString &path, int size);
// Shows the icon scaled to width x height in the picture label.
void AssignIconToImage(const QPixmap &icon, QLabel *image, int width, int height);
// Adds (index -1) or replaces the executable's icon in the list, at the list's size or else at
// fallback size, and shows it in the label when given. The index used, or -1 (nothing changed).
int AddExeIconToImageList(const QString &path, TImageList *list, int fallbackSize, QLabel *image = nullptr,
                          int index = -1);
// The desktop's icon for a file of that name (judged by the name; the file need not exist),
// added to the list; -1 when the theme has none.
int AddShellIconToImageList(const QString &fileName, TImageList *list);
// The application that opens files of the extension (".pdf"), as its desktop file; empty when
// none is set.
QString GetAssociatedCommand(const QString &extension);
