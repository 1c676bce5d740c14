/*
 * Draws a label's text normally while it fits and cut with an ellipsis otherwise. Elided makes
 * that choice afresh from the current text, font and size, so painting and the tip agree without
 * stored state.
 */
#include "appearance/TElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

TElidedLabel::TElidedLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QRect TElidedLabel::TextRoom() const
{
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QSize TElidedLabel::minimumSizeHint() const
{
    const QMargins around = contentsMargins();
    // The width covers the margins plus one ellipsis character, which lets a layout shrink the
    // label that far whatever its text.
    const int width = around.left() + around.right() + 2 * margin() + fontMetrics().horizontalAdvance(QChar(0x2026));
    return {width, QLabel::minimumSizeHint().height()};
}

bool TElidedLabel::Elided() const
{
    return fontMetrics().horizontalAdvance(text()) > TextRoom().width();
}

QString TElidedLabel::ShownToolTip() const
{
    if (!Elided())
        return toolTip();
    return toolTip().isEmpty() ? text() : text() + QStringLiteral("\n\n") + toolTip();
}

void TElidedLabel::paintEvent(QPaintEvent *event)
{
    if (!Elided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // QLabel's own painting is skipped for a cut text, so the frame has to be drawn here.
    drawFrame(&painter);
    const QRect room = TextRoom();
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    // A cut text starts at the leading edge whatever the label's horizontal alignment;
    // visualAlignment turns left into right for right-to-left layouts.
    style()->drawItemText(&painter, room, int(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | vertical)),
                          palette(), isEnabled(), fontMetrics().elidedText(text(), Qt::ElideRight, room.width()),
                          foregroundRole());
}

bool TElidedLabel::event(QEvent *event)
{
    // Handled here because a cut text needs a tip even when toolTip() is empty.
    if (event->type() == QEvent::ToolTip && Elided()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), ShownToolTip(), this);
        return true;
    }
    return QLabel::event(event);
}
