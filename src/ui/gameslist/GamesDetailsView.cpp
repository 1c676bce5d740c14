/*
 * Shows the games list as a tree view whose rows are drawn by a caption delegate, flat or with
 * clones under their parents. Attaching a model applies the default column widths and the grouped
 * form, and both are redone when the model resets or its header captions change. Column widths
 * exist twice, as kept and as shown in the large-screen scale, and a refit goes from shown back to
 * kept before scaling again. A scroll request waits until the view is visible.
 */
#include "ui/gameslist/GamesDetailsView.h"

#include "ui/gameslist/GamesListModel.h"

#include "ui/gameslist/CaptionRowDelegate.h"
#include "appearance/LargeScreenLayouts.h"
#include "catalogue/GamesListColumns.h"
#include "core/Globals.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTimer>

GamesDetailsView::GamesDetailsView(QWidget *parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("GamesListView"));
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setRootIsDecorated(false);
    setItemsExpandable(true);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(10);   // a column dragged narrower stops at 10 pixels
    // The keys held come from the click itself, not from a later query of the keyboard.
    header()->viewport()->installEventFilter(this);
    // Watched for font changes, as the captions then need other widths; mouse events arrive at the
    // header's viewport instead, hence two filters.
    header()->installEventFilter(this);
    connect(header(), &QHeaderView::sectionClicked, this,
            [this](int column) { Q_EMIT ColumnClicked(column, headerModifiers_); });
    delegate_ = new CaptionRowDelegate(this);
    delegate_->StatusOf = GamesListMissingRomsStatus;
    // A clone in the grouped view stands in from its parent by the width of a state picture.
    delegate_->IndentRole = GamesListModel::CloneIndentRole;
    setItemDelegate(delegate_);
    SetRowLayout(28, 24, 1);
}

void GamesDetailsView::SetRowLayout(int rowHeight, int iconSize, int captionLines)
{
    delegate_->RowHeight = rowHeight;
    // At least one line, since the delegate takes the larger of RowHeight and lines times font
    // height plus 4: 3 lines of a 16 pixel font need 52, not 28.
    delegate_->CaptionLines = std::max(1, captionLines);
    setIconSize(QSize(iconSize, iconSize));
    // Uniform rows take their height from the first row: lay everything out again.
    scheduleDelayedItemsLayout();
}

bool GamesDetailsView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == header() && event->type() == QEvent::FontChange)
        RefitColumnWidths();
    // The filter runs before the header handles the event, so headerModifiers_ is up to date when
    // the release emits sectionClicked.
    if (watched == header()->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
        headerModifiers_ = static_cast<QMouseEvent *>(event)->modifiers();
    return QTreeView::eventFilter(watched, event);
}

void GamesDetailsView::ScrollToCentre(const QModelIndex &index)
{
    // A later request replaces one still waiting.
    pendingScroll_ = index;
    ScrollWhenShown();
}

void GamesDetailsView::ScrollWhenShown()
{
    if (!pendingScroll_.isValid() || !isVisible())
        return;
    const QModelIndex index = pendingScroll_;
    // Cleared before scrolling so that the request is served once and the next show leaves the
    // user's position alone.
    pendingScroll_ = QPersistentModelIndex();
    scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void GamesDetailsView::showEvent(QShowEvent *event)
{
    QTreeView::showEvent(event);
    // After the first layout of the shown window, when the view has its real height.
    QTimer::singleShot(0, this, [this] { ScrollWhenShown(); });
}

int GamesDetailsView::RowHeight() const { return delegate_->RowHeight; }

void GamesDetailsView::initViewItemOption(QStyleOptionViewItem *option) const
{
    QTreeView::initViewItemOption(option);
    // With the delegate's own bars in use, the style's highlight is made transparent so it doesn't
    // paint over or under them.
    if (delegate_ && delegate_->HasBars())
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            option->palette.setColor(group, QPalette::Highlight, Qt::transparent);
}

void GamesDetailsView::SetStatePictures(std::function<QSize()> size, std::function<QPixmap(int)> picture)
{
    delegate_->StateRole = GamesListModel::StateImageRole;
    delegate_->StateSize = std::move(size);
    delegate_->StatePicture = std::move(picture);
    // The indent is measured once here, while the delegate asks StateSize for each cell it lays
    // out; a new picture size needs another call.
    if (delegate_->StateSize)
        delegate_->IndentWidth = delegate_->StateSize().width();
    viewport()->update();
}

void GamesDetailsView::SetGamesModel(GamesListModel *model)
{
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    setModel(model);
    ShowColumnWidths(ColumnsProfile::Defaults().Widths);
    if (model_) {
        // Connected after setModel, so the view's own reset handler runs first and doesn't
        // collapse the rows that expandAll opens.
        connect(model_, &QAbstractItemModel::modelReset, this, &GamesDetailsView::ApplyGroupedForm);
        connect(model_, &QAbstractItemModel::headerDataChanged, this, &GamesDetailsView::RefitColumnWidths);
    }
    ApplyGroupedForm();
}

void GamesDetailsView::ApplyGroupedForm()
{
    const bool grouped = model_ && model_->IsGrouped();
    setRootIsDecorated(grouped);
    if (grouped)
        expandAll();
}

void GamesDetailsView::ShowColumnWidths(const std::array<int, GamesListColumnCount> &widths)
{
    QHeaderView *bar = header();
    // Without a model the header has no sections, and the widths remembered so far stay as they
    // are.
    if (bar->count() != GamesListColumnCount)
        return;
    const LargeScreenMetrics large = LargeScreenMetricsFor(true);
    const LargeScreenMetrics normal = LargeScreenMetricsFor(false);
    shownScale_ = UltraHD4KMode ? double(large.baseFont) / normal.baseFont : 1.0;
    keptWidths_ = widths;
    for (int c = 0; c < GamesListColumnCount; ++c) {
        const int kept = std::max(10, widths[size_t(c)]);
        // With a scale of 1.5 a kept width of 100 is shown as 150.
        int shown = qRound(kept * shownScale_);
        // A width of the user's own is the user's, even where it cuts the caption.
        if (UltraHD4KMode && kept == GamesListColumnTable[size_t(c)].Width)
            shown = std::max(shown, bar->sectionSizeHint(c));
        shownWidths_[size_t(c)] = shown;
        bar->resizeSection(c, shown);
    }
    widthsShown_ = true;
}

std::array<int, GamesListColumnCount> GamesDetailsView::ColumnWidthsToKeep() const
{
    std::array<int, GamesListColumnCount> widths = keptWidths_;
    const QHeaderView *bar = header();
    if (bar->count() != GamesListColumnCount)
        return widths;
    for (int c = 0; c < GamesListColumnCount; ++c) {
        // Only a width that differs from the one shown counts as changed: at scale 1.5, 150
        // dragged to 180 is kept as 120. An untouched column returns its kept value, so neither
        // rounding nor widening for a caption creeps into it.
        const int now = bar->sectionSize(c);
        // Widths set on the header some other way are taken as they are; a hidden column (size 0)
        // keeps the width it had.
        if (!widthsShown_)
            widths[size_t(c)] = now;
        else if (!bar->isSectionHidden(c) && now != shownWidths_[size_t(c)])
            widths[size_t(c)] = qRound(now / shownScale_);
    }
    return widths;
}

void GamesDetailsView::RefitColumnWidths()
{
    // The argument is worked out first, with the old scale, before ShowColumnWidths replaces it;
    // widths the user dragged thus survive a change of scale.
    if (widthsShown_)
        ShowColumnWidths(ColumnWidthsToKeep());
}

int GamesDetailsView::CurrentItemIndex() const
{
    return model_ ? model_->ItemIndexAt(currentIndex()) : -1;
}

void GamesDetailsView::keyboardSearch(const QString &search)
{
    // Without a match the current row and the selection stay unchanged.
    const QModelIndex found = search_.Find(model(), currentIndex(), search);
    if (!found.isValid())
        return;
    setCurrentIndex(found);
    scrollTo(found);
}

#include "moc_GamesDetailsView.cpp"
