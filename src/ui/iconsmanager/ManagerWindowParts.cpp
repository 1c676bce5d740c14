#include "ui/iconsmanager/ManagerWindowParts.h"

#include "ui/common/uStatus.h"
#include "appearance/NightModeSwitch.h"
#include "appearance/OwnerDrawnMenus.h"
#include "appearance/ShellHelpers.h"
#include "appearance/TSplitterEx.h"

#include "platform/UserInputDuringWaits.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QThread>
#include <QWidget>
#include <QWindow>

QAction *AddPopupItem(QMenu *menu, const QString &text, QObject *owner, std::function<void()> run, const QString &name)
{
    QAction *a = menu->addAction(text);
    if (!name.isEmpty())
        a->setObjectName(name);
    QObject::connect(a, &QAction::triggered, owner, std::move(run));
    return a;
}

void PopupOnView(QAbstractItemView *view, QMenu *menu)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, menu,
                     [view, menu](const QPoint &at) { menu->popup(view->viewport()->mapToGlobal(at)); });
}

void KeysOnViews(QAction *action, const QList<QKeySequence> &keys, const QList<QWidget *> &views)
{
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    for (QWidget *view : views)
        view->addAction(action);
}

void StylePopupMenus(const QList<QMenu *> &tops, const MainWindowColors &colors)
{
    for (QMenu *top : tops) {
        if (!top)
            continue;
        QList<QMenu *> menus{top};
        menus << top->findChildren<QMenu *>();
        for (QMenu *menu : menus) {
            ApplyNightModeToPopupMenu(menu, colors);
            SetPopupMenuFontSize(menu);
        }
    }
}

void StyleManagerSplitter(TSplitterEx *bar, int styleIndex, quint32 singleColor, quint32 singleColorHot, bool showGrip)
{
    if (!bar)
        return;
    if (styleIndex < 0 || styleIndex >= int(TSplitterEx::tsCustom))
        styleIndex = TSplitterEx::tsSolidColor;
    bar->Appearance().SetSingleColor(singleColor);
    bar->Appearance().SetSingleColorHot(singleColorHot);
    // A style takes the single colours when it is set, so it is set again after they change.
    bar->SetStyle(TSplitterEx::tsCustom);
    bar->SetStyle(TSplitterEx::TTMSStyle(styleIndex));
    bar->SetGripStyle(showGrip ? TSplitterEx::sgDots : TSplitterEx::sgNone);
}

QList<int> SelectedSourceRows(const QAbstractItemView *view, const QSortFilterProxyModel *proxy)
{
    QList<int> rows;
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        rows << (proxy ? proxy->mapToSource(index).row() : index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void PlaceManagerWindow(QWidget *window, QSize size, int left, int top, bool placeStored)
{
    window->resize(size);
    if (placeStored) {
        window->move(left, top);
        KeepWindowOnScreen(window);   // a place kept on a larger screen
    } else {
        CenterFormOnScreen(window);
    }
}

bool ManagerWindowMaximized(const QWidget *window) { return window->isMaximized(); }

QRect ManagerWindowGeometry(const QWidget *window) { return {window->x(), window->y(), window->width(), window->height()}; }

namespace {

// Notes that the window system asked the window to paint part of itself again.
class ExposeNote : public QObject {
public:
    explicit ExposeNote(QWindow *window) : window_(window)
    {
        if (window_)
            window_->installEventFilter(this);
    }
    ~ExposeNote() override
    {
        if (window_)
            window_->removeEventFilter(this);
    }
    bool Exposed = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::Expose)
            Exposed = true;
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWindow> window_;
};

// What a closed window stood over is painted again before the caller goes on: an X server without
// a compositor keeps no picture of what a window covers, and asks the window below to paint that
// place once the closed one, and the frame its window manager gave it, are off the screen, which
// comes a moment later. A long step right after (the rows of 200,000 files) would leave the closed
// window's picture standing meanwhile. A server that composes asks nothing: once a wait has found
// no ask within a second, none is waited for again.
void RepaintWhereClosed(QWidget *window, const QRect &place)
{
    static bool composed = false;
    if (composed || !window || QGuiApplication::platformName() != QLatin1String("xcb") || !window->isVisible()
        || !window->frameGeometry().intersects(place))
        return;
    const ExposeNote note(window->window()->windowHandle());
    QElapsedTimer waited;
    waited.start();
    while (!note.Exposed && !(composed = waited.elapsed() >= 1000)) {
        ProcessEventsDroppingInput();
        QThread::msleep(1);
    }
    ProcessEventsDroppingInput();   // the paint it asked for
}

}   // namespace

ManagerScanStatus::ManagerScanStatus(QWidget *window, bool own, const QString &title) : window_(window), own_(own)
{
    ShowStatusWithTimer(window);
    if (own_)
        SetStatusType(title);
}

ManagerScanStatus::~ManagerScanStatus()
{
    if (!own_ || !FormStatus)
        return;
    const bool shown = FormStatus->isVisible();
    const QRect place = FormStatus->frameGeometry();
    FormStatus->StopStatusTimer(true);
    FormStatus->CloseStatus();
    if (shown)
        RepaintWhereClosed(window_, place);
}

ScanProgress StatusWindowProgress()
{
    auto pump = ThrottledEventPump();
    return [pump](qsizetype done, qsizetype total) {
        if (done % 256 == 0) {
            SetStatusProgressCount(done, total);
            pump();
        }
        return true;
    };
}
