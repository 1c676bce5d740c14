/*
 * Builds the dialog that edits the main tool bar and draws its rows as tiles. Fill reads the
 * settings through the host into the list and the controls; after that a user's change goes
 * straight to the host, with nothing collected for a later save. While Fill runs, filling_ keeps
 * the signals it raises itself from reaching the host. Measuring and painting a tile share one
 * text layout, so the cells sized by FitTilesToTexts have the room that paint uses. The
 * constructor creates the controls before it calls Fill, which sets them.
 */
#include "ui/toolbareditor/uToolBarEditor.h"

#include "core/Globals.h"
#include "core/MainIniSettings.h"
#include "ui/toolbareditor/ToolBarButtons.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/ListItemPaint.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Fill stores the row's tool bar index under this role, and RowChanged reads it back for the host.
constexpr int RowIndexRole = Qt::UserRole + 1;
constexpr int TilePadding = 3;

// A row's text is its name and, after a line break, its detail line.
std::pair<QString, QString> ToolBarTileTexts(const QString &text)
{
    const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
    if (lineBreak < 0)
        return {text, QString()};
    return {text.left(lineBreak), text.mid(lineBreak + 1)};
}

// Where a tile's two texts go: the name, wrapped at word ends, over the detail line in the
// detail font, the pair centred beside the picture.
struct ToolBarTileText {
    QRect Name;
    QRect Detail;
    int WidestWord = 0;   // the room the longest word needs, wider than the text area when it does not fit
};

ToolBarTileText LayoutToolBarTileText(const QRect &area, const QFont &nameFont, const QString &name, const QString &detail)
{
    ToolBarTileText t;
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics detailMetrics(ItemDetailTextFont(true));
    // Splits at spaces only, so "Console/Computer" counts as one word that has to fit whole.
    const auto widest = [](const QFontMetrics &fm, const QString &text) {
        int w = 0;
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            w = std::max(w, fm.horizontalAdvance(word) + 1);
        return w;
    };
    t.WidestWord = std::max(widest(nameMetrics, name), widest(detailMetrics, detail));
    // An area 100 wide with a word of 120 gives 120: the text then runs past the area, and
    // sizeHint turns that into a wider cell.
    const int width = std::max(area.width(), t.WidestWord);
    // The 10000 is just a ceiling for the wrapped text; boundingRect returns the height really
    // used at this width.
    const int nameHeight = nameMetrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, name).height();
    const int detailHeight =
        detail.isEmpty() ? 0 : detailMetrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, detail).height();
    // In an area 50 high, a name of 17 and a detail of 15 start 9 below the top. Texts taller than
    // the area start at its top instead of above it.
    const int top = area.top() + std::max(0, (area.height() - nameHeight - detailHeight) / 2);
    t.Name = QRect(area.left(), top, width, nameHeight);
    // QRect::bottom() is top + height - 1, so adding 1 puts the detail directly under the name
    // without overlap.
    t.Detail = QRect(area.left(), t.Name.bottom() + 1, width, detailHeight);
    return t;
}

// A row: its check box and picture, its name and detail line, a hidden button's row ghosted by
// the shared list rule. Every text of a tile stays inside its cell: a name too long for one line
// goes on to the next.
class ToolBarEditorRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The cell the tile is drawn in, and the room its texts have there (right of the picture).
    static QRect TextArea(const QStyleOptionViewItem &o)
    {
        const QWidget *widget = o.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const QRect picture = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &o, widget);
        const QRect check = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, widget);
        // The text begins right of whichever reaches farther, the picture or the check box; a rect
        // the style leaves invalid counts as the cell's left edge. With a picture ending at 70 and
        // a check box at 18, the text starts at 70 + 1 + 3 = 74.
        const int left = std::max(picture.isValid() ? picture.right() : o.rect.left(), check.isValid() ? check.right() : o.rect.left())
                         + 1 + TilePadding;
        return QRect(QPoint(left, o.rect.top() + TilePadding), QPoint(o.rect.right() - TilePadding, o.rect.bottom() - TilePadding));
    }
    static QStyleOptionViewItem CellOption(QStyleOptionViewItem o)
    {
        // Without its text the option makes the style lay out and draw only the check box and the
        // picture, so the texts are not drawn twice. Callers therefore take the texts from the
        // index, not from the option.
        o.text.clear();
        // sizeHint and paint both come through here, so a tile is measured in the same cell size
        // it is later drawn in.
        if (const auto *view = qobject_cast<const QListView *>(o.widget); view && view->gridSize().isValid())
            o.rect.setSize(view->gridSize());
        return o;
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const auto [name, detail] = ToolBarTileTexts(index.data(Qt::DisplayRole).toString());
        o = CellOption(o);
        const QRect area = TextArea(o);
        const ToolBarTileText t = LayoutToolBarTileText(area, o.font, name, detail);
        // In a cell 230 wide whose text starts at 74, the text area is 153 wide and the sum is 74
        // + 153 + 3 = 230, the cell itself. A word of 170 makes it 247, so the hint exceeds the
        // cell's width only when a word does not fit.
        const int width = area.left() - o.rect.left() + t.Name.width() + TilePadding;
        const int textHeight = t.Name.height() + t.Detail.height() + 2 * TilePadding;
        const int pictureHeight = o.decorationSize.height() + 2 * TilePadding;
        return QSize(std::max(width, o.rect.width()), std::max({textHeight, pictureHeight, o.rect.height()}));
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const auto [name, detail] = ToolBarTileTexts(index.data(Qt::DisplayRole).toString());
        o = CellOption(o);
        const bool selected = option.state & QStyle::State_Selected;
        const bool shown = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        const QPalette::ColorGroup group = (o.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
        const QColor text = TFormToolBarEditor::RowNameColor(shown, selected,
                                                             o.palette.color(group, selected ? QPalette::HighlightedText
                                                                                             : QPalette::Text));
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        // The style draws the background, the selection, the check box and the picture; the
        // two texts are drawn here, each in its own place.
        o.showDecorationSelected = true;
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, widget);
        const ToolBarTileText t = LayoutToolBarTileText(TextArea(o), o.font, name, detail);
        // The view paints its rows with one painter, so the clip, font and pen set below must not
        // carry over to the next row.
        painter->save();
        painter->setClipRect(o.rect);
        painter->setFont(o.font);
        painter->setPen(text);
        painter->drawText(t.Name, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), name);
        if (!detail.isEmpty()) {
            painter->setFont(ItemDetailTextFont(true));
            // A hidden row's detail takes the colour of its name, so both lines look alike; only a
            // shown row gets the separate detail colour.
            painter->setPen(shown ? ItemDetailTextColor(NightModeEnabled != 0, selected, widget && widget->hasFocus()) : text);
            painter->drawText(t.Detail, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), detail);
        }
        painter->restore();
    }
};

}   // namespace

QColor TFormToolBarEditor::RowNameColor(bool shown, bool selected, const QColor &text)
{
    // Hidden buttons are ghosted: a list with check boxes greys its unchecked rows.
    ListItemPaintState state;
    state.ListHasCheckBoxes = true;
    state.Tag = 0;
    state.Ghosted = ItemGhostedByTag(0, shown, false);
    state.Selected = selected;
    // When the shared rule gives no colour for this state, the caller's own text colour stands.
    return GhostedItemFontColor(state, NightModeEnabled != 0).value_or(text);
}

TFormToolBarEditor::TFormToolBarEditor(ToolBarEditorHost host, QWidget *parent) : QDialog(parent), host_(std::move(host))
{
    setObjectName(QStringLiteral("FormToolBarEditor"));
    setWindowTitle(QStringLiteral("Customize Tool Bar"));
    auto *column = new QVBoxLayout(this);
    ToolBarListView = new QListWidget(this);
    ToolBarListView->setObjectName(QStringLiteral("ToolBarListView"));
    // Tiles: the button's picture beside its name and detail line.
    ToolBarListView->setViewMode(QListView::ListMode);
    ToolBarListView->setFlow(QListView::LeftToRight);
    ToolBarListView->setWrapping(true);
    ToolBarListView->setResizeMode(QListView::Adjust);
    ToolBarListView->setMovement(QListView::Static);
    ToolBarListView->setWordWrap(true);
    ToolBarListView->setIconSize(UltraHD4KMode ? QSize(128, 128) : QSize(48, 48));
    // A view does not take ownership of its delegate; the list as parent is what deletes it.
    ToolBarListView->setItemDelegate(new ToolBarEditorRowDelegate(ToolBarListView));
    if (UltraHD4KMode) {
        QFont f = ToolBarListView->font();
        f.setPointSize(16);
        ToolBarListView->setFont(f);
    }
    column->addWidget(ToolBarListView, 1);

    auto *bottomPanel = new QWidget(this);
    bottomPanel->setObjectName(QStringLiteral("PanelBottom"));
    auto *bottom = new QHBoxLayout(bottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    ButtonDefault = new QPushButton(QStringLiteral("All Visible"), this);
    ButtonDefault->setObjectName(QStringLiteral("ButtonDefault"));
    bottom->addWidget(ButtonDefault);
    BoundToGamesPanel = new QCheckBox(QStringLiteral("Bound To Games Panel"), this);
    BoundToGamesPanel->setObjectName(QStringLiteral("BoundToGamesPanel"));
    bottom->addWidget(BoundToGamesPanel);
    ShowHideToolBar = new QCheckBox(QStringLiteral("Show Tool Bar"), this);
    ShowHideToolBar->setObjectName(QStringLiteral("ShowHideToolBar"));
    bottom->addWidget(ShowHideToolBar);
    bottom->addStretch(1);
    const char *const sizeNames[3] = {"IconSizeExtraLarge", "IconSizeLarge", "IconSizeSmall"};
    const char *const sizeCaptions[3] = {"XL", "L", "S"};
    auto *iconSizeLabel = new QLabel(QStringLiteral("Icon Size:"), this);
    bottom->addWidget(iconSizeLabel);
    for (int tag = 0; tag < 3; ++tag) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(sizeNames[tag]));
        b->setText(QString::fromLatin1(sizeCaptions[tag]));
        b->setCheckable(true);
        // Auto-exclusive buttons group by their common parent, so the three must stay in the same
        // panel for one to release the others.
        b->setAutoExclusive(true);
        // The tags 0, 1 and 2 are also the indexes of ToolBarIconSizes and the values handed to
        // SetIconSize, so the order of the buttons matters.
        b->setProperty("Tag", tag);
        connect(b, &QToolButton::clicked, this, [this, tag] { IconSizeClick(tag); });
        bottom->addWidget(b);
        IconSizeButtons[tag] = b;
    }
    LabelIconSizeValue = new QLabel(this);
    LabelIconSizeValue->setObjectName(QStringLiteral("LabelIconSizeValue"));
    bottom->addWidget(LabelIconSizeValue);
    ButtonClose = new QPushButton(QStringLiteral("Close"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    bottom->addWidget(ButtonClose);
    column->addWidget(bottomPanel);
    // The size controls are hidden here because ShownToolBarIconSize gives extra large on a large
    // screen whatever the choice is.
    if (UltraHD4KMode) {
        iconSizeLabel->hide();
        LabelIconSizeValue->hide();
        for (QToolButton *b : IconSizeButtons)
            b->hide();
        // The bottom row at the large size: a 71-pixel panel, the large dialogs' buttons, the
        // check boxes at 16 points, 245 and 210 wide (wider when the font needs it).
        bottomPanel->setFixedHeight(71);
        LayoutDialogButtons(bottomPanel, ButtonDefault, ButtonClose, false, -1, 0);
        for (const auto &[box, width] : {std::pair{BoundToGamesPanel, 245}, std::pair{ShowHideToolBar, 210}}) {
            SetControlFontSize(box, 16);
            // The font is set first because the size hint depends on it: a hint of 260 widens the
            // 245 box to 260, a hint of 200 leaves it at 245.
            box->setMinimumWidth(std::max(width, box->sizeHint().width()));
        }
    }

    // Esc closes like the button.
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
    // Nothing is sent to the host directly: each row that changes to checked raises itemChanged,
    // and RowChanged passes it on. Rows already checked raise nothing.
    connect(ButtonDefault, &QPushButton::clicked, this, [this] {
        for (int row = 0; row < ToolBarListView->count(); ++row)
            ToolBarListView->item(row)->setCheckState(Qt::Checked);
    });
    // itemChanged reports any change of an item's data, not just the check state, which is why
    // RowChanged has to ignore what Fill does.
    connect(ToolBarListView, &QListWidget::itemChanged, this, &TFormToolBarEditor::RowChanged);
    connect(BoundToGamesPanel, &QCheckBox::clicked, this, [this] {
        if (filling_)
            return;
        // Triggering the window's own item leaves the work to the window; Fill has copied its
        // checked state, so the box and the item start out alike.
        if (host_.BoundToGamesPanel)
            host_.BoundToGamesPanel->trigger();
    });
    connect(ShowHideToolBar, &QCheckBox::clicked, this, [this](bool on) {
        if (filling_)
            return;
        host_.ShowToolBar(on);
    });
    Fill();
}

void TFormToolBarEditor::Fill()
{
    // Must be set before the first item is added and cleared only at the end, or filling the list
    // would send every row back to the host as a user's change.
    filling_ = true;
    const MainIniSettings &m = host_.Main;
    const ToolBarVisibility visible = ParseToolBarButtons(m.GamesFilters_Buttons);
    ToolBarListView->clear();
    // Runs one past the buttons on purpose: index 15 is the search panel, which has a visibility
    // digit but no entry in ToolBarButtonTable, so it is tested before the table is read.
    for (int i = 0; i <= ToolBarButtonCount; ++i) {
        QString text;
        if (i == ToolBarSearchPanelIndex) {
            text = QStringLiteral("Search Games");
        } else {
            const QString caption = QString::fromLatin1(ToolBarButtonTable[size_t(i)].Caption);
            text = ToolBarCaptionName(caption);
            const QString detail = ToolBarCaptionDetail(caption);
            if (!detail.isEmpty())
                text += QLatin1Char('\n') + detail;
        }
        // Constructing the item with the list as parent appends it and gives the list ownership,
        // so the calls below already raise itemChanged.
        auto *item = new QListWidgetItem(text, ToolBarListView);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setData(RowIndexRole, i);
        // The callback may be unset, and a null picture leaves the row without an icon.
        if (host_.ButtonIcon) {
            const QPixmap icon = host_.ButtonIcon(i, ToolBarListView->iconSize().width());
            if (!icon.isNull())
                item->setIcon(QIcon(icon));
        }
        item->setCheckState(visible[size_t(i)] ? Qt::Checked : Qt::Unchecked);
    }
    ToolBarListView->setCurrentRow(0);
    // Comes after the loop because it measures the rows' finished texts.
    FitTilesToTexts();
    if (host_.BoundToGamesPanel)
        BoundToGamesPanel->setChecked(host_.BoundToGamesPanel->isChecked());
    ShowHideToolBar->setChecked(m.GamesFilters_Visible != 0);
    // The stored value may lie outside the table; 5 becomes 2 before it is used as an index. The
    // setting itself is not rewritten.
    const int size = std::clamp(m.GamesFilters_IconSize, 0, 2);
    IconSizeButtons[size]->setChecked(true);
    LabelIconSizeValue->setText(QString::fromLatin1(ToolBarIconSizes[size_t(size)].Caption));
    filling_ = false;
}

void TFormToolBarEditor::FitTilesToTexts()
{
    // The cells keep their designed size unless a text needs more at the list's font; the list
    // shows four rows of four whole, with no scroll bar taking the tiles' room.
    const QSize designed = UltraHD4KMode ? QSize(425, 156) : QSize(230, 56);
    // The designed grid has to be in place before measuring, since the delegate lays its texts out
    // in the view's grid size.
    ToolBarListView->setGridSize(designed);
    QSize cell = designed;
    // expandedTo takes the larger width and height separately: 230x56 with hints of 247x56 and
    // 230x70 ends as 247x70. One long text therefore enlarges all tiles alike.
    for (int row = 0; row < ToolBarListView->count(); ++row)
        cell = cell.expandedTo(ToolBarListView->sizeHintForIndex(ToolBarListView->model()->index(row, 0)));
    ToolBarListView->setGridSize(cell);
    const int frame = 2 * ToolBarListView->frameWidth();
    // With normal tiles of 230x56 this is 940 by 232 plus the frame.
    ToolBarListView->setMinimumSize(4 * cell.width() + 20 + frame, 4 * cell.height() + frame + (UltraHD4KMode ? 0 : 8));
}

void TFormToolBarEditor::RowChanged(QListWidgetItem *item)
{
    if (filling_)
        return;
    const bool shown = item->checkState() == Qt::Checked;
    // Sends the stored index rather than the row number, in the numbering SetButtonShown expects,
    // with 15 for the search panel.
    host_.SetButtonShown(item->data(RowIndexRole).toInt(), shown);
}

void TFormToolBarEditor::IconSizeClick(int tag)
{
    if (filling_)
        return;
    // Fill is not run again after a click, so the label is brought up to date here.
    LabelIconSizeValue->setText(QString::fromLatin1(ToolBarIconSizes[size_t(tag)].Caption));
    host_.SetIconSize(tag);
}

#include "moc_uToolBarEditor.cpp"
