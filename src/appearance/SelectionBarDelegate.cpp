/*
 * Paints the selection bar of a row cell by cell: each selected cell works out the rectangle of
 * the whole row, clips to itself and paints the full bar, so the pieces join without a seam.
 * paint() lets PaintBarPiece go first and then has the style draw the content on top. The row's
 * status picks the set of colours and the focus picks its active or inactive half. Until SetBars
 * has been called, PaintBarPiece declines and the style draws the selection as usual.
 */
#include "appearance/SelectionBarDelegate.h"

#include "appearance/ThemeState.h"

#include <QApplication>
#include <QHeaderView>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTreeView>

#include <algorithm>
#include <cmath>

void PaintSelectionBar(QPainter &p, const QRect &rect, const SelectionBarColors &bar, bool active)
{
    if (rect.isEmpty())
        return;
    QColor top = ThemeColorToQColor(active ? bar.gradientTop : bar.inactiveGradientTop);
    QColor bottom = ThemeColorToQColor(active ? bar.gradientBottom : bar.inactiveGradientBottom);
    const QColor frame = ThemeColorToQColor(active ? bar.border : bar.inactiveBorder);
    if (bar.alphaBlend) {
        // The list's background shows through the bar; the frame stays solid.
        top.setAlpha(170);
        bottom.setAlpha(170);
    }
    QBrush fill(top);
    if (bar.gradient) {
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        fill = QBrush(gradient);
    }
    p.save();
    // The half-pixel inset centres the frame's pen on the edge pixels; the rounded path below uses
    // it.
    const QRectF r = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (bar.roundRect) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(r, 4, 4);
        p.fillPath(path, fill);
        p.setPen(frame);
        p.drawPath(path);
    } else {
        p.fillRect(rect, fill);
        p.setPen(frame);
        // A 1-pixel pen draws one pixel beyond the rectangle's width and height, so 100 wide is
        // passed as 99 to cover exactly 100.
        p.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    p.restore();
}

QRect SelectionRowRect(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // The cast gives null for a missing widget or another kind of view, and the cell then counts
    // as the whole row.
    const auto *tree = qobject_cast<const QTreeView *>(option.widget);
    const QHeaderView *header = tree ? tree->header() : nullptr;
    if (!header || header->count() < 2)
        return option.rect;
    // Walks the columns in the order shown, as they may have been moved, and skips hidden ones.
    // Both results are logical indexes, which the header and model calls below expect.
    int first = -1, last = -1;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        if (first < 0)
            first = logical;
        last = logical;
    }
    if (first < 0)
        return option.rect;
    // The first column's cell starts after the tree's indentation; the bar starts there too.
    const QRect firstCell = tree->visualRect(index.siblingAtColumn(first));
    const int left = firstCell.isValid() ? firstCell.left() : header->sectionViewportPosition(first);
    // The right edge is inclusive, as the two-corner QRect expects: a section at 200 that is 80
    // wide ends at 279.
    const int right = header->sectionViewportPosition(last) + header->sectionSize(last) - 1;
    return QRect(QPoint(left, option.rect.top()), QPoint(std::max(left, right), option.rect.bottom()));
}

void TSelectionBarDelegate::SetBars(const SelectionBarColors &normal, const SelectionBarColors &missing)
{
    normal_ = normal;
    missing_ = missing;
    hasBars_ = true;
}

const SelectionBarColors &TSelectionBarDelegate::Bar(int status) const
{
    return status == 1 ? missing_ : normal_;
}

bool TSelectionBarDelegate::IsIndented(const QModelIndex &index) const
{
    return IndentRole >= 0 && index.column() == 0 && index.data(IndentRole).toBool();
}

bool TSelectionBarDelegate::PaintBarPiece(QPainter *painter, const QStyleOptionViewItem &option,
                                          const QModelIndex &index, QColor *text) const
{
    if (!hasBars_ || !(option.state & QStyle::State_Selected))
        return false;
    // The callback wins over the role; with neither, the status is 0. Status 2 is treated as 0
    // below, both for the bar and for the text colour callback.
    const int status = StatusOf ? StatusOf(index) : StatusRole >= 0 ? index.data(StatusRole).toInt() : 0;
    const SelectionBarColors &bar = Bar(status == 2 ? 0 : status);
    // The focused list shows the active bar; a list without the focus the inactive one.
    const bool active = option.widget ? option.widget->hasFocus() : bool(option.state & QStyle::State_HasFocus);
    painter->save();
    // Intersecting keeps the clip already set on the painter, so the row-wide bar cannot spill
    // into other cells or out of the painted area.
    painter->setClipRect(option.rect, Qt::IntersectClip);
    PaintSelectionBar(*painter, SelectionRowRect(option, index), bar, active);
    painter->restore();
    if (text) {
        *text = SelectedTextColor ? SelectedTextColor(status == 2 ? 0 : status, active) : QColor();
        if (!text->isValid())
            *text = ThemeColorToQColor(active ? bar.text : bar.inactiveText);
        // A chosen text colour that would not stand out on its bar gives way to black or white.
        QColor under = ThemeColorToQColor(active ? bar.gradientTop : bar.inactiveGradientTop);
        // A gradient is judged by the average of its two ends, a plain bar by its top colour.
        if (bar.gradient) {
            const QColor bottom = ThemeColorToQColor(active ? bar.gradientBottom : bar.inactiveGradientBottom);
            under = QColor((under.red() + bottom.red()) / 2, (under.green() + bottom.green()) / 2,
                           (under.blue() + bottom.blue()) / 2);
        }
        auto luminance = [](const QColor &c) { return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue(); };
        // Brightness runs from 0 to 255. Grey 50 on grey 100 differs by 50 and is replaced; white
        // on grey 128 differs by 127 and stays. The bar's colour is packed with red in the lowest
        // byte.
        if (std::abs(luminance(*text) - luminance(under)) < 96)
            *text = ThemeColorToQColor(GetContrastTextColor(
                quint32(under.red()) | quint32(under.green()) << 8 | quint32(under.blue()) << 16));
    }
    return true;
}

void TSelectionBarDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Changes go to this copy alone; PaintBarPiece gets the caller's option, whose selected state
    // and full rectangle it needs.
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    QColor text;
    if (PaintBarPiece(painter, option, index, &text)) {
        // The bar is painted: the style draws the cell's content over it, unselected, in the
        // bar's text colour.
        opt.state &= ~QStyle::State_Selected;
        // Both groups are set so that the text colour holds whether or not the window is active.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            opt.palette.setColor(group, QPalette::Text, text);
    }
    // Moves only the content's left edge, after the bar has been painted from the unmoved
    // rectangle.
    if (IsIndented(index))
        opt.rect.adjust(IndentWidth, 0, 0, 0);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}
