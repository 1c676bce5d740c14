/*
 * Draws the games list as a grid of equal cells and keeps a requested game in sight while that
 * grid is still being laid out. A GamesIconsLayout passed to ApplyLayout fixes the cell and icon
 * size; the view and its delegate each keep a copy, so sizes must change through that call to stay
 * equal. Painting takes title, icon and colour from the model through its roles, and pictures from
 * the thumbnail source. Scrolling to a game is a request held in pendingScroll_, which the timer,
 * geometry and show events retry until the game is visible or the attempts run out.
 */
#include "ui/gameslist/GamesIconsView.h"

#include "ui/gameslist/GamesListModel.h"
#include "ui/gameslist/CaptionRowDelegate.h"
#include "catalogue/GamesListViewModes.h"
#include "media/preview/Thumbnails.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int kSmallIcon = 16;
constexpr int kLargeIcon = 32;
constexpr int kSmallCellWidth = 220;
constexpr int kLargeCellWidth = 112;
constexpr int kPad = 4;

QColor DetailTextColor(const QStyleOptionViewItem &option)
{
    // The tile detail line is grey by day; on a dark list the contrast comes from the palette.
    const QColor base = option.palette.color(QPalette::Base);
    // A base colour with a lightness under 128 counts as dark and gets the lighter grey.
    return base.lightness() < 128 ? QColor(0xA0, 0xA0, 0xA4) : QColor(0x80, 0x80, 0x80);
}

}  // namespace

int GamesIconsIconSize(const GamesIconsLayout &layout)
{
    switch (layout.ViewMode) {
    case ViewModes::SmallIcons: return kSmallIcon;
    case ViewModes::Tiles: return layout.TileIconSize;
    case ViewModes::Thumbnails: return layout.ThumbnailIconSize;
    default: return kLargeIcon;
    }
}

// Only Small Icons and Large Icons depend on the font. With a line height of 15, Small Icons gives
// 220 by 20 (the 16 pixel icon is the taller, plus 4) and Large Icons 112 by 74 (32 for the icon,
// 30 for two lines, 12 for three pads).
QSize GamesIconsCellSize(const GamesIconsLayout &layout, int lineHeight)
{
    switch (layout.ViewMode) {
    case ViewModes::SmallIcons: return QSize(kSmallCellWidth, std::max(kSmallIcon, lineHeight) + 4);
    case ViewModes::Tiles: return QSize(layout.TileWidth, layout.TileHeight);
    case ViewModes::Thumbnails:
        return QSize(layout.ThumbnailWidth, layout.ThumbnailHeight);
    default: return QSize(kLargeCellWidth, kLargeIcon + 2 * lineHeight + 3 * kPad);
    }
}

// The cell size is worked out once here and handed out by sizeHint, so a changed font needs a new
// call with its line height.
void GamesIconsDelegate::SetLayout(const GamesIconsLayout &layout, int lineHeight)
{
    layout_ = layout;
    cell_ = GamesIconsCellSize(layout, lineHeight);
}

QSize GamesIconsDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const { return cell_; }

void GamesIconsDelegate::PaintPlaceholder(QPainter *painter, const QRect &area, const QIcon &icon) const
{
    const int size = std::min({layout_.ThumbnailIconSize, area.width(), area.height()});
    // QRect::center() rounds down, hence the added 1: in an area 136 wide starting at 0 the centre
    // is 67, so a 128 pixel box starts at 4 and leaves 4 on both sides.
    const QRect box(area.center().x() - size / 2 + 1, area.center().y() - size / 2 + 1, size, size);
    if (!icon.isNull() && layout_.ShowIconInNoThumbnail) {
        icon.paint(painter, box);
        return;
    }
    // No picture and no icon: an empty frame keeps the grid readable.
    painter->save();
    // The pen still holds the text colour chosen in paint(), so the faint frame follows the colour
    // of the row.
    QColor frame = painter->pen().color();
    frame.setAlpha(70);
    painter->setPen(QPen(frame, 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(box.adjusted(0, 0, -1, -1), 6, 6);
    painter->restore();
}

void GamesIconsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    painter->save();
    const QRect cell = option.rect.adjusted(1, 1, -1, -1);
    const bool selected = option.state & QStyle::State_Selected;
    QColor text;
    QStyleOptionViewItem barOption(option);
    barOption.rect = cell;
    // When the selection bar is not painted here, the palette's highlight fills a selected cell
    // and the text colour comes from the palette too.
    if (!PaintBarPiece(painter, barOption, index, &text)) {
        if (selected)
            painter->fillRect(cell, option.palette.brush(option.state & QStyle::State_Active ? QPalette::Active
                                                                                               : QPalette::Inactive,
                                                         QPalette::Highlight));
        text = selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text);
    }
    // The model's own colour applies to unselected games only, so a selected title keeps the
    // colour chosen to stand on its bar. A game without a colour yields an invalid variant, which
    // does not convert and leaves the text as it is.
    if (!selected) {
        const QVariant foreground = index.data(Qt::ForegroundRole);
        if (foreground.canConvert<QColor>())
            text = foreground.value<QColor>();
    }
    painter->setPen(text);
    painter->setFont(opt.font);
    const QFontMetrics fm(opt.font);
    const QString title = index.data(Qt::DisplayRole).toString();
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    const int iconSize = GamesIconsIconSize(layout_);

    switch (layout_.ViewMode) {
    case ViewModes::SmallIcons: {
        const QRect iconRect(cell.left() + 2, cell.top() + (cell.height() - iconSize) / 2, iconSize, iconSize);
        if (!icon.isNull())
            icon.paint(painter, iconRect);
        // The 6 is the icon's 2 pixel inset plus a gap of 4 before the title.
        const QRect textRect = cell.adjusted(iconSize + 6, 0, -2, 0);
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                          fm.elidedText(title, Qt::ElideRight, textRect.width()));
        break;
    }
    case ViewModes::Tiles: {
        const QRect iconRect(cell.left() + kPad, cell.top() + (cell.height() - iconSize) / 2, iconSize, iconSize);
        if (!icon.isNull())
            icon.paint(painter, iconRect);
        // QRect::right() is the last pixel inside the icon, so 1 is added to get past it. For a
        // cell from 1 to 258 with a 48 pixel icon, the icon ends at 52, the text starts at 57 and
        // is 197 wide.
        const int left = iconRect.right() + 1 + kPad;
        const int width = cell.right() - left - kPad;
        QFont detailFont = opt.font;
        // The detail line never grows beyond the title's size.
        detailFont.setPointSize(std::min(layout_.TileDetailFontSize, std::max(1, opt.font.pointSize())));
        const QFontMetrics dfm(detailFont);
        const int block = fm.height() + dfm.height();
        // Title and detail are centred as one block; when they are taller than the cell they start
        // at its top instead of above it.
        const int top = cell.top() + std::max(0, (cell.height() - block) / 2);
        painter->drawText(QRect(left, top, width, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          fm.elidedText(title, Qt::ElideRight, width));
        painter->setFont(detailFont);
        if (!selected)
            painter->setPen(DetailTextColor(option));
        const QString detail = index.data(GamesListModel::TileDetailRole).toString();
        painter->drawText(QRect(left, top + fm.height(), width, dfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          dfm.elidedText(detail, Qt::ElideRight, width));
        break;
    }
    case ViewModes::Thumbnails: {
        // The area is computed from the fixed cell rather than the painted rectangle, so the
        // source is asked for the same size for each game until the layout or font changes.
        const QSize area = ThumbnailPictureArea(cell_, fm.height(), layout_.ThumbnailTitles);
        const QRect picture(option.rect.left() + kPad, option.rect.top() + kPad, area.width(), area.height());
        if (layout_.ThumbnailBorder && layout_.ThumbnailBorderColor.isValid()) {
            painter->save();
            painter->setPen(layout_.ThumbnailBorderColor);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
        // Without a source the empty result is neither pending nor overlaid, so the placeholder is
        // drawn below.
        const ThumbnailPaint thumb = thumbnails_ ? thumbnails_(index, area) : ThumbnailPaint();
        if (!thumb.Image.isNull()) {
            const ThumbnailOffset at = ThumbnailOffsetFor(thumb.Image.width(), thumb.Image.height(), area.width(),
                                                          area.height(), area.width(), area.height());
            // A picture larger than the area is cropped, not scaled: source and target rectangles
            // share one size. An image of 150 by 90 in an area of 136 by 136 shows its left 136
            // columns.
            const QRect target(picture.topLeft() + QPoint(at.X, at.Y), thumb.Image.size().boundedTo(area));
            painter->drawImage(target, thumb.Image, QRect(QPoint(0, 0), target.size()));
        } else if (!thumb.Pending && thumb.Overlays.empty()) {
            PaintPlaceholder(painter, picture, icon);
        }
        // Overlays come after the picture so that they lie on top, and they are drawn even while
        // the picture is pending.
        for (const auto &[at, overlay] : thumb.Overlays)
            painter->drawPixmap(picture.topLeft() + at, overlay);
        if (layout_.ThumbnailTitles) {
            const QRect textRect(cell.left() + 2, picture.bottom() + 1 + kPad, cell.width() - 4, fm.height());
            painter->drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter,
                              fm.elidedText(title, Qt::ElideRight, textRect.width()));
        }
        break;
    }
    default: {   // Large Icons: the icon over two caption lines
        const QRect iconRect(cell.center().x() - iconSize / 2 + 1, cell.top() + kPad, iconSize, iconSize);
        if (!icon.isNull())
            icon.paint(painter, iconRect);
        const QRect textRect(cell.left() + 2, iconRect.bottom() + 1 + kPad, cell.width() - 4, 2 * fm.height());
        // The title is cut to the width of two lines less one average character, which leaves some
        // room for the break between words. A caption 106 wide with characters of 6 allows 206
        // pixels.
        QString wrapped = fm.elidedText(title, Qt::ElideRight, textRect.width() * 2 - fm.averageCharWidth());
        painter->drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, wrapped);
        break;
    }
    }
    if (option.state & QStyle::State_HasFocus) {
        QColor focus = text;
        focus.setAlpha(90);
        painter->setPen(QPen(focus, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(cell.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

GamesIconsView::GamesIconsView(QWidget *parent) : QListView(parent)
{
    setObjectName(QStringLiteral("GamesListIconsView"));
    delegate_ = new GamesIconsDelegate(this);
    // The bar's status lookup must be in place before the first paint.
    delegate_->StatusOf = GamesListMissingRomsStatus;
    setItemDelegate(delegate_);
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(2000);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // This needs delegate_ to exist already, since ApplyLayout hands the sizes on to it.
    ApplyLayout(layout_);
}

void GamesIconsView::SetGamesModel(GamesListModel *model, QItemSelectionModel *selection)
{
    model_ = model;
    setModel(model);
    // setModel() gives the view a selection model of its own, which the shared one replaces. Qt
    // does not delete the replaced one, so that is done here. The last test matters on a repeated
    // call: without it the shared selection itself would be deleted.
    if (selection && selection->model() == model && selection != selectionModel()) {
        QItemSelectionModel *created = selectionModel();
        setSelectionModel(selection);
        created->deleteLater();
    }
}

void GamesIconsView::ApplyLayout(const GamesIconsLayout &layout)
{
    layout_ = layout;
    const int lineHeight = fontMetrics().height();
    delegate_->SetLayout(layout, lineHeight);
    const int icon = GamesIconsIconSize(layout);
    setIconSize(QSize(icon, icon));
    setViewMode(layout.ViewMode == ViewModes::SmallIcons ? QListView::ListMode : QListView::IconMode);
    // IconMode turns these back to its own defaults.
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSpacing(layout.ViewMode == ViewModes::Tiles ? 1 : 2);
    // The grid step includes the gap on both sides, so the spacing must be set first: a thumbnail
    // cell of 144 by 178 with spacing 2 steps by 148 by 182.
    setGridSize(GamesIconsCellSize(layout, lineHeight) + QSize(2 * spacing(), 2 * spacing()));
    scheduleDelayedItemsLayout();
}

void GamesIconsView::SetThumbnailSource(ThumbnailSource source)
{
    delegate_->SetThumbnailSource(std::move(source));
    viewport()->update();
}

void GamesIconsView::ScrollToCentre(const QModelIndex &index)
{
    // A persistent index follows the game when rows move and turns invalid when the model is
    // reset, which ends the request.
    pendingScroll_ = index;
    scrollAttempts_ = 0;
    ScrollWhenLaidOut();
}

void GamesIconsView::ScrollWhenLaidOut()
{
    if (!pendingScroll_.isValid() || !isVisible())
        return;
    // Rows beyond the batches laid out so far have no place yet, and the scroll range follows
    // the layout a moment later: try again until the game is really in sight.
    if (!visualRect(pendingScroll_).isValid())
        return;
    scrollTo(pendingScroll_, QAbstractItemView::PositionAtCenter);
    // Only real scrolls count as attempts, not the waits above. After the 101st one without the
    // game in sight the request is dropped, so it cannot hold the scroll position for good.
    if (viewport()->rect().intersects(visualRect(pendingScroll_)) || ++scrollAttempts_ > 100)
        pendingScroll_ = QPersistentModelIndex();
}

void GamesIconsView::timerEvent(QTimerEvent *event)
{
    QListView::timerEvent(event);   // lays out the next batch
    ScrollWhenLaidOut();
}

void GamesIconsView::updateGeometries()
{
    // The base call sets the new scroll range first; a scroll before it would be limited by the
    // old one.
    QListView::updateGeometries();
    ScrollWhenLaidOut();
}

void GamesIconsView::showEvent(QShowEvent *event)
{
    QListView::showEvent(event);
    // Runs once control is back in the event loop. Passing this as context cancels the call if the
    // view is destroyed before then.
    QTimer::singleShot(0, this, [this] { ScrollWhenLaidOut(); });
}

void GamesIconsView::resizeEvent(QResizeEvent *event)
{
    // A new width flows the cells again: the current game stays in sight when it was.
    const QModelIndex current = currentIndex();
    if (current.isValid() && !pendingScroll_.isValid() && viewport()->rect().intersects(visualRect(current))) {
        pendingScroll_ = current;
        scrollAttempts_ = 0;
    }
    QListView::resizeEvent(event);
}

int GamesIconsView::CurrentItemIndex() const
{
    return model_ ? model_->ItemIndexAt(currentIndex()) : -1;
}

void GamesIconsView::keyboardSearch(const QString &search)
{
    // With no match the current game and the scroll position stay as they are.
    const QModelIndex found = search_.Find(model(), currentIndex(), search);
    if (!found.isValid())
        return;
    setCurrentIndex(found);
    scrollTo(found);
}

#include "moc_GamesIconsView.cpp"
