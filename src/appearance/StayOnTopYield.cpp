#include "appearance/StayOnTopYield.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

bool StaysOnTop(const QWidget *w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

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
                else if (type == QEvent::Show && StaysOnTop(w) && !boxes_.isEmpty())
                    StepDown(w);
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
        if (!boxes_.isEmpty()) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && StaysOnTop(w) && !IsPassingWindow(w) && !IsBoxOrDialogWindow(w))
                    StepDown(w);
            return;
        }
        for (const QPointer<QWidget> &w : std::as_const(stepped_))
            if (w)
                SetOnTop(w, true);
        stepped_.clear();
    }

    void StepDown(QWidget *w)
    {
        if (!stepped_.contains(w))
            stepped_.append(w);
        SetOnTop(w, false);
    }

    QList<QPointer<QWidget>> boxes_;     // the dialogs showing now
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
