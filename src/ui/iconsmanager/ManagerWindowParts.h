#pragma once

#include "media/preview/ManagedFiles.h"

#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>
#include <functional>

class QAbstractItemView;
class QAction;
class QMenu;
class QObject;
class QSortFilterProxyModel;
class QWidget;
class TSplitterEx;
struct MainWindowColors;

// The pieces the icons manager and the images manager windows share: their pop-up menus, their
// remembered place on the screen, their lists' selections and the status window of their scans.

// Appends an item that runs `run`; the name, when given, becomes the item's object name.
QAction *AddPopupItem(QMenu *menu, const QString &text, QObject *owner, std::function<void()> run,
                      const QString &name = QString());
// The pop-up opens where the list is right-clicked.
void PopupOnView(QAbstractItemView *view, QMenu *menu);
// The item's keys work while one of the views has the focus (not while a caption is edited: the
// editor has the focus then).
void KeysOnViews(QAction *action, const QList<QKeySequence> &keys, const QList<QWidget *> &views);
inline const QList<QKeySequence> EnterKeys{QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
// The menus and their sub-menus take the main window's menu font size and Night Mode look.
void StylePopupMenus(const QList<QMenu *> &menus, const MainWindowColors &colors);

// A splitter bar: style index (one out of range takes the solid colour style), its colours and
// its grip.
void StyleManagerSplitter(TSplitterEx *bar, int styleIndex, quint32 singleColor, quint32 singleColorHot, bool showGrip);

// The rows of the source model behind a view's selected rows, in order.
QList<int> SelectedSourceRows(const QAbstractItemView *view, const QSortFilterProxyModel *proxy);

// Places a window where its settings say (Width, Height, Left, Top, Unset): no smaller than
// `minimum`; centred on the screen while no place is stored (or the stored place is 0, 0).
template <class Settings>
void RestoreManagerWindowPlace(QWidget *window, const Settings &settings, QSize minimum);
// Keeps the window's state in its settings, and its place and size while it is not maximised.
template <class Settings>
void KeepManagerWindowPlace(const QWidget *window, Settings &settings);

// The status window of a scan, shown for the scan's life when `own` (a scan run inside another
// one leaves the status window to it), above `window`, the manager that runs the scan. Once it has
// closed, the place it stood on is painted again before the scan's results fill the lists.
class ManagerScanStatus {
public:
    ManagerScanStatus(QWidget *window, bool own, const QString &title);
    ~ManagerScanStatus();
    ManagerScanStatus(const ManagerScanStatus &) = delete;
    ManagerScanStatus &operator=(const ManagerScanStatus &) = delete;

private:
    QPointer<QWidget> window_;
    bool own_;
};
// A scan's progress shown in the status window, the window kept alive every 256 items; it never
// stops the scan itself.
ScanProgress StatusWindowProgress();

// ---- Implementation of the templates ----------------------------------------------------------

void PlaceManagerWindow(QWidget *window, QSize size, int left, int top, bool placeStored);
bool ManagerWindowMaximized(const QWidget *window);
QRect ManagerWindowGeometry(const QWidget *window);

template <class Settings>
void RestoreManagerWindowPlace(QWidget *window, const Settings &settings, QSize minimum)
{
    const bool stored = settings.Left != Settings::Unset && settings.Top != Settings::Unset
                        && (settings.Left != 0 || settings.Top != 0);
    PlaceManagerWindow(window, QSize(std::max(minimum.width(), settings.Width), std::max(minimum.height(), settings.Height)),
                       settings.Left, settings.Top, stored);
}

template <class Settings>
void KeepManagerWindowPlace(const QWidget *window, Settings &settings)
{
    settings.Maximized = ManagerWindowMaximized(window);
    if (settings.Maximized)
        return;
    const QRect place = ManagerWindowGeometry(window);
    settings.Width = place.width();
    settings.Height = place.height();
    settings.Left = place.x();
    settings.Top = place.y();
}
