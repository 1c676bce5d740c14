#include "appearance/StayOnTopYield.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr const char *AboveEveryWindowProperty = "zvAboveEveryWindow";

// A box kept above every window stays on top, but it is a box: the other stay-on-top windows
// step down for it.
bool StaysOnTop(const QWidget *w)
{
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && !w->property(AboveEveryWindowProperty).toBool();
}

bool IsPassingWindow(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen;
}

// The native window's flags follow; the widget keeps its own so that it knows what to go back to.
// Changing them on the native window leaves a shown window where it is on the screen.
void SetOnTop(QWidget *w, bool onTop)
{
    QWindow *window = w->windowHandle();
    if (!window)
        return;
    Qt::WindowFlags flags = window->flags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (flags != window->flags())
        window->setFlags(flags);
}

// True when the window is one of the box's own: the box is among its owners, or among the windows
// it is shown above (the status window of a scan the box started).
bool BelongsTo(const QWidget *w, const QWidget *box)
{
    for (const QWidget *owner = w->parentWidget(); owner; owner = owner->parentWidget())
        if (owner == box)
            return true;
    const QWindow *boxWindow = box->windowHandle();
    if (!boxWindow || !w->windowHandle())
        return false;
    for (const QWindow *above = w->windowHandle()->transientParent(); above; above = above->transientParent())
        if (above == boxWindow)
            return true;
    return false;
}

class StayOnTopYield : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && !IsPassingWindow(w)) {
                if (IsBoxOrDialogWindow(w))
                    BoxShown(w, type == QEvent::Show);
                else if (type == QEvent::Show && StaysOnTop(w))
                    Place(w);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void BoxShown(QWidget *box, bool shown)
    {
        boxes_.removeAll(nullptr);
        boxes_.removeAll(box);
        if (shown)
            boxes_.append(box);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && StaysOnTop(w) && !IsPassingWindow(w) && !IsBoxOrDialogWindow(w))
                Place(w);
        stepped_.removeAll(nullptr);
    }

    // While a box shows, a stay-on-top window steps down unless it belongs to the newest box
    // (a window of that box's own, such as a preview it keeps beside it), or to a box the newest
    // one is the question of while that question stays on top itself (and so opens above it all
    // the same): the images manager's preview stays above the manager while the manager asks.
    // Otherwise it is on top.
    void Place(QWidget *w)
    {
        const QWidget *newest = boxes_.isEmpty() ? nullptr : boxes_.last().data();
        bool onTop = boxes_.isEmpty() || (newest && BelongsTo(w, newest));
        if (!onTop && newest && newest->property(AboveEveryWindowProperty).toBool())
            for (qsizetype i = 0; i + 1 < boxes_.size() && !onTop; ++i)
                onTop = boxes_[i] && BelongsTo(w, boxes_[i]) && BelongsTo(newest, boxes_[i]);
        if (onTop) {
            if (stepped_.removeAll(w) > 0)
                SetOnTop(w, true);
            return;
        }
        if (!stepped_.contains(w))
            stepped_.append(w);
        SetOnTop(w, false);
    }

    QList<QPointer<QWidget>> boxes_;     // the dialogs showing now, newest last
    QList<QPointer<QWidget>> stepped_;   // the stay-on-top windows that stepped down for them
};

}   // namespace

bool IsBoxOrDialogWindow(const QWidget *widget)
{
    if (!widget || !widget->isWindow() || IsPassingWindow(widget) || StaysOnTop(widget))
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Dialog || type == Qt::Sheet || widget->windowModality() != Qt::NonModal;
}

void KeepDialogsAboveStayOnTopWindows()
{
    static QPointer<StayOnTopYield> installed;
    if (installed || !qApp)
        return;
    installed = new StayOnTopYield(qApp);
    qApp->installEventFilter(installed);
}

void KeepAboveEveryWindow(QWidget *box)
{
    if (!box)
        return;
    box->setProperty(AboveEveryWindowProperty, true);
    box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}
