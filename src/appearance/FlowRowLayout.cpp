#include "appearance/FlowRowLayout.h"

#include <algorithm>

FlowRowLayout::FlowRowLayout(QWidget *parent) : QLayout(parent) {}

FlowRowLayout::~FlowRowLayout() { qDeleteAll(items_); }

void FlowRowLayout::addItem(QLayoutItem *item)
{
    items_.append(item);
    invalidate();
}

void FlowRowLayout::insertWidget(int index, QWidget *widget)
{
    addChildWidget(widget);
    items_.insert(std::clamp(index < 0 ? int(items_.size()) : index, 0, int(items_.size())), new QWidgetItem(widget));
    invalidate();
}

int FlowRowLayout::count() const { return int(items_.size()); }

QLayoutItem *FlowRowLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem *FlowRowLayout::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem *item = items_.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations FlowRowLayout::expandingDirections() const { return {}; }

int FlowRowLayout::CurrentHeight() const
{
    if (height_ >= 0)
        return height_;
    const QMargins m = contentsMargins();
    int height = 0;
    if (width_ < 0) {
        for (const QLayoutItem *item : items_)
            if (!item->isEmpty())
                height = std::max({height, item->sizeHint().height(), item->minimumSize().height()});
    } else {
        Arrange(QRect(0, 0, width_ - m.left() - m.right(), 0), &height);
    }
    height_ = height + m.top() + m.bottom();
    return height_;
}

QSize FlowRowLayout::minimumSize() const
{
    // As narrow as the widest control.
    int width = 0;
    for (const QLayoutItem *item : items_)
        if (!item->isEmpty())
            width = std::max(width, item->minimumSize().width());
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), CurrentHeight()};
}

QSize FlowRowLayout::sizeHint() const
{
    // Every control side by side at its preferred width.
    int width = 0;
    int shown = 0;
    for (const QLayoutItem *item : items_) {
        if (item->isEmpty())
            continue;
        width += std::max(item->sizeHint().width(), item->minimumSize().width());
        ++shown;
    }
    const QMargins m = contentsMargins();
    return {width + std::max(0, shown - 1) * std::max(0, spacing()) + m.left() + m.right(), CurrentHeight()};
}

void FlowRowLayout::setGeometry(const QRect &rect)
{
    const int before = CurrentHeight();
    QLayout::setGeometry(rect);
    if (rect.width() != width_) {
        width_ = rect.width();
        height_ = -1;
    }
    int height = 0;
    const QRect area = contentsRect();
    const QList<Placement> placed = Arrange(area, &height);
    const QMargins m = contentsMargins();
    height_ = height + m.top() + m.bottom();   // what CurrentHeight would arrange again at this width
    // A row given more height than its lines need holds them in its middle.
    const int below = std::max(0, (area.height() - height) / 2);
    for (const Placement &p : placed)
        p.item->setGeometry(p.rect.translated(0, below));
    // A line more or less: the row asks its parent for the new height.
    if (CurrentHeight() != before && parentWidget())
        parentWidget()->updateGeometry();
}

void FlowRowLayout::invalidate()
{
    height_ = -1;
    QLayout::invalidate();
}

namespace {

// A row of its own inside the row (a caption over its box when narrow): it gives up width by
// taking more lines.
bool IsNestedFlowRow(QLayoutItem *item)
{
    const QLayout *inner = item->widget() ? item->widget()->layout() : item->layout();
    return qobject_cast<const FlowRowLayout *>(inner) != nullptr;
}

}   // namespace

QList<FlowRowLayout::Placement> FlowRowLayout::Arrange(const QRect &area, int *height) const
{
    struct Control {
        QLayoutItem *item;
        int hint;
        int least;       // what it gives up to keep the row one line
        int width;
        int lineHeight;
        int alone;       // what it gives up when it alone is wider than the row
    };
    QList<Control> shown;
    int sumHint = 0;
    int sumLeast = 0;
    for (QLayoutItem *item : items_) {
        if (item->isEmpty())
            continue;
        const QSize least = item->minimumSize();
        const QSize hint = item->sizeHint().expandedTo(least).boundedTo(item->maximumSize().expandedTo(least));
        // A nested row narrowed would take a second line itself: the row goes on to a further
        // line first.
        const int lineLeast = IsNestedFlowRow(item) ? hint.width() : least.width();
        shown.append({item, hint.width(), lineLeast, hint.width(), std::max(hint.height(), least.height()), least.width()});
        sumHint += hint.width();
        sumLeast += lineLeast;
    }
    *height = 0;
    if (shown.isEmpty())
        return {};
    const int gap = std::max(0, spacing());
    const int room = area.width() - gap * int(shown.size() - 1);
    // Which line each control starts: one line while the controls fit, shrunk if need be.
    QList<int> lineOf(shown.size(), 0);
    if (sumHint > room && sumLeast <= room) {
        int missing = sumHint - room;
        int slack = sumHint - sumLeast;
        for (Control &c : shown) {
            const int give = slack > 0 ? int(qint64(missing) * (c.hint - c.least) / slack) : 0;
            c.width = c.hint - give;
            missing -= give;
            slack -= c.hint - c.least;
        }
    } else if (sumHint > room) {
        int x = 0;
        int line = 0;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            Control &c = shown[i];
            // A control wider than the row alone gives up what it can.
            c.width = std::max(c.alone, std::min(c.hint, area.width()));
            if (x > 0 && x + c.width > area.width()) {
                ++line;
                x = 0;
            }
            lineOf[i] = line;
            x += c.width + gap;
        }
    }
    QList<Placement> placed;
    int y = area.top();
    for (qsizetype first = 0; first < shown.size();) {
        qsizetype last = first;
        int lineHeight = 0;
        while (last < shown.size() && lineOf[last] == lineOf[first])
            lineHeight = std::max(lineHeight, shown[last++].lineHeight);
        if (first > 0)
            y += gap;
        int x = area.left();
        for (qsizetype i = first; i < last; ++i) {
            placed.append({shown[i].item, QRect(x, y, shown[i].width, lineHeight)});
            x += shown[i].width + gap;
        }
        y += lineHeight;
        first = last;
    }
    *height = y - area.top();
    return placed;
}

#include "moc_FlowRowLayout.cpp"
