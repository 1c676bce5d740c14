/*
 * Turns mouse events into signals, emitted before the QWidget handler runs. Qt sends a double
 * click as press, release, double click, release, so a left one inside gives clicked(),
 * doubleClicked(), clicked().
 */
#include "appearance/TMouseNotifyingWidget.h"

#include <QMouseEvent>

void TMouseNotifyingWidget::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
    QWidget::mouseReleaseEvent(e);
}

void TMouseNotifyingWidget::mouseDoubleClickEvent(QMouseEvent *e)
{
    Q_EMIT doubleClicked();
    QWidget::mouseDoubleClickEvent(e);
}

void TMouseNotifyingWidget::enterEvent(QEnterEvent *e)
{
    Q_EMIT mouseEntered();
    QWidget::enterEvent(e);
}

void TMouseNotifyingWidget::leaveEvent(QEvent *e)
{
    Q_EMIT mouseLeft();
    QWidget::leaveEvent(e);
}

#include "moc_TMouseNotifyingWidget.cpp"
