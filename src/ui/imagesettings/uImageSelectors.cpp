/*
 * Lets the user pick an image layout or category from a grid of tiles, draws the layout pictures,
 * and shows the panel sizes in a small floating window. The two Choose functions build a selector
 * on the stack, place it, run it modally and return its Choice, which is empty after a cancel.
 * List items carry their layout or category number in LayoutRole, and the selectors read the
 * choice from there. The dimensions window is modeless: ShowLayoutPicture must run before
 * UpdateLayoutDimensions, which uses the layout it stored, and its place is read from the ini file
 * at the first showing and written back at closing.
 */
#include "ui/imagesettings/uImageSelectors.h"

#include "appearance/LayoutHelpers.h"
#include "appearance/ShellHelpers.h"
#include "appearance/StayOnTopYield.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/SharedTables.h"
#include "media/icons/ProgramIcons.h"
#include "media/preview/ScreenshotLayouts.h"
#include "ui/common/PictureFiles.h"
#include "ui/common/SettingsNotSaved.h"
#include "ui/common/SystemListViews.h"
#include "ui/common/uMessageBox.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// It has to be the role under which the list-filling functions store the number, since the
// selectors read back what those put there.
constexpr int LayoutRole = SystemItemRoles::Image;   // the layout or category of an item

// Ghosted categories: grey and struck through.
class GhostDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        const bool ghosted = index.data(SystemItemRoles::Ghosted).toBool();
        if (ghosted)
            painter->setOpacity(0.35);
        // The opacity set above fades the whole tile, and it is reset right after so that the
        // strike line is drawn at full strength. The painter is shared by the tiles of the view,
        // so a leftover opacity would fade the next ones too.
        QStyledItemDelegate::paint(painter, opt, index);
        painter->setOpacity(1);
        if (ghosted) {
            // Saving and restoring keeps the grey pen from reaching the tiles painted next. The
            // line is a diagonal inset by 6 pixels: in a 72 x 72 tile at the origin it runs from
            // (6, 6) to (65, 65).
            painter->save();
            painter->setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
            painter->drawLine(option.rect.topLeft() + QPoint(6, 6), option.rect.bottomRight() - QPoint(6, 6));
            painter->restore();
        }
    }
};

QListWidget *IconGrid(QWidget *parent, int icon, int cell)
{
    auto *list = new QListWidget(parent);
    SetUpIconTiles(list, icon, QSize(cell, cell));
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view does not take ownership of a delegate, so the list is made its parent and deletes
    // it.
    list->setItemDelegate(new GhostDelegate(list));
    return list;
}

QDialogButtonBox *OkCancel(QDialog *dialog, QPushButton **ok, QPushButton **cancel)
{
    auto *box = new QDialogButtonBox(dialog);
    *ok = box->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    *cancel = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    (*ok)->setToolTip(QStringLiteral("Close and continue"));
    (*cancel)->setToolTip(QStringLiteral("Close and cancel operation"));
    // accept is virtual, so for the selectors this reaches their own accept, which can refuse to
    // close.
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

// The large arrangement of a selector: a grid of tiles `across` by `down` that shows every
// tile without scrolling, the title and the buttons at the large font.
void LayoutSelectorLarge(QDialog *dialog, QListWidget *list, int across, int down)
{
    SetControlFontSize(dialog, 16);
    for (QWidget *w : dialog->findChildren<QWidget *>())
        SetControlFontSize(w, 16);
    // With the scroll bars off, tiles beyond across * down would be out of sight, so the numbers
    // the callers pass must cover their lists: 7 * 4 = 28 layouts and 6 * 3 = 18 categories.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The size is counted in grid cells: with a 156-pixel grid, 7 by 4 tiles take 7 * 156 + 2 =
    // 1094 by 624 pixels, plus the frame. The dialog is then shrunk around the fixed list.
    const QSize cell = list->gridSize();
    const int frame = 2 * list->frameWidth();
    // The view wraps a row once its next tile would reach its last pixel column: two pixels more.
    list->setFixedSize(across * cell.width() + 2 + frame, down * cell.height() + frame);
    dialog->resize(dialog->minimumSizeHint());
}

// Moves the dialog just under a widget, or to the middle of the primary screen when there is none.
// It uses the dialog's width and height, so the dialog must have its final size before this is
// called.
void PlaceBelow(QDialog *dialog, QWidget *below)
{
    if (!below) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
        }
        return;
    }
    QPoint at = below->mapToGlobal(QPoint(10, below->height() + 4));
    if (const QScreen *screen = below->screen()) {
        const QRect area = screen->availableGeometry();
        // Keeps ten pixels free at the right edge. On an area ending at 1919, a dialog 596 wide
        // that would start at 1500 is moved to 1919 - 10 - 596 = 1313. One wider than the screen
        // starts at the left edge instead of beyond it.
        if (at.x() + dialog->width() > area.right() - 10)
            at.setX(std::max(area.left(), area.right() - 10 - dialog->width()));
    }
    dialog->move(at);
}

std::optional<int> SelectedRole(const QListWidget *list)
{
    // An empty result means that nothing is selected, which differs from layout or category 0.
    const QList<QListWidgetItem *> items = list->selectedItems();
    if (items.isEmpty())
        return std::nullopt;
    return items.first()->data(LayoutRole).toInt();
}

}   // namespace

QPixmap ImageCategoryPixmap(int category, int size)
{
    // The number indexes the table below, so anything out of range gives a null pixmap first.
    if (category < 0 || category >= ImageCategoryCount)
        return {};
    return InterfaceIcon(QString::fromLatin1(ImageCategoryTable[category].IdKey) + QStringLiteral(".ico"), size);
}

// Passes 0 for the icon's name, where LayoutPicture passes 1 for the name of the larger picture's
// file. The layout number is not checked here.
QPixmap LayoutIconPixmap(int layout, int size) { return InterfaceIcon(GetLayoutIconName(layout, 0), size); }

namespace {

QColor LayoutPanelColour(int panel)
{
    // Element 0 is an invalid colour, since panels count from 1. The clamp gives numbers above 4
    // the colour of panel 4.
    static const QColor colours[5] = {QColor(), QColor(0x35, 0x78, 0xD0), QColor(0x3F, 0xA3, 0x4D), QColor(0xE0, 0x8A, 0x1C),
                                      QColor(0x9B, 0x4D, 0xC0)};
    return colours[std::clamp(panel, 0, 4)];
}

// A 265 x 165 picture gets a 220 x 165 frame starting at x = 22; a 64 x 64 icon gets 64 x 48
// starting at y = 8.
QRect LayoutPictureFrame(QSize size)
{
    // The images panel of a 4:3 area, as large as the picture allows, centred.
    const QSize frame = QSize(4, 3).scaled(size, Qt::KeepAspectRatio);
    return QRect(QPoint((size.width() - frame.width()) / 2, (size.height() - frame.height()) / 2), frame);
}

// The pictures show the panels where "Center All Splitters" puts them in a 640 x 480 images panel.
constexpr int PictureWidth = 640, PictureHeight = 480, PictureBar = 7;

// A rectangle of the 640 x 480 panel in the picture's frame.
QRect ToPicture(const QRect &r, const QRect &frame)
{
    // Positions are scaled and rounded as edges, not as widths, so that two panels that touch at
    // full size still touch in the picture, without a gap or an overlap.
    const auto x = [&](int v) { return frame.left() + int(std::lround(double(v) * frame.width() / PictureWidth)); };
    const auto y = [&](int v) { return frame.top() + int(std::lround(double(v) * frame.height() / PictureHeight)); };
    // QRect's right() and bottom() are the last pixels inside, so one is added to get the edge and
    // taken off again after scaling. In a frame 220 wide at 0, a panel over 0 to 319 ends at 109,
    // and one starting at 320 begins at 110.
    return QRect(QPoint(x(r.left()), y(r.top())), QPoint(x(r.right() + 1) - 1, y(r.bottom() + 1) - 1));
}

// The bar of the layout's outermost split, which runs across the whole images panel: it tells
// apart layouts whose panels line up the same (a row over a row, or a column beside a column).
QRect OuterBar(const LayoutNode &tree, const std::map<QString, int> &sizes)
{
    // A layout of one panel has no split; the null rectangle tells the caller to draw no bar.
    if (tree.IsPanel())
        return {};
    // A vertical split stacks its parts, so its position is measured along the height and its bar
    // runs across the full width.
    const int total = tree.Vertical ? PictureHeight : PictureWidth;
    const auto key = sizes.find(tree.Key);
    // The size of the sized part comes from the given sizes or, without an entry, from the default
    // divisor, and is clamped so that the bar still fits. With a total of 480 and a size of 236,
    // the bar starts at 236 if the sized part comes first, otherwise at 480 - 7 - 236 = 237.
    const int sized = std::clamp(key != sizes.end() ? key->second : int(std::lround(total / tree.DefaultDivisor)), 0,
                                 total - PictureBar);
    const int at = tree.SizedFirst ? sized : total - PictureBar - sized;
    return tree.Vertical ? QRect(0, at, PictureWidth, PictureBar) : QRect(at, 0, PictureBar, PictureHeight);
}

// Lays the panels out at 640 x 480 and scales the finished rectangles, so that a small icon shows
// the same proportions as a large picture. The layout number must be valid; DrawLayoutPicture
// checks it before calling.
std::map<int, QRect> LayoutPicturePanels(int layout, QSize size)
{
    const auto tree = BuildLayoutTree(layout);
    const std::map<int, QRect> panels = LayoutPanelRects(*tree, QRect(0, 0, PictureWidth, PictureHeight),
                                                         CenterAllSizes(layout, true, true, PictureWidth, PictureHeight), PictureBar);
    const QRect frame = LayoutPictureFrame(size);
    std::map<int, QRect> scaled;
    for (const auto &[panel, r] : panels)
        scaled[panel] = ToPicture(r, frame);
    return scaled;
}

QPixmap DrawLayoutPicture(int layout, QSize size)
{
    if (size.isEmpty() || layout < 0 || layout >= ScreenshotLayoutCount)
        return {};
    QPixmap picture(size);
    // A new pixmap has undefined contents, so it is cleared first. What lies outside the 4:3 frame
    // stays transparent.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.fillRect(LayoutPictureFrame(size), QColor(0x20, 0x20, 0x20));
    QFont font = p.font();
    font.setBold(true);
    for (const auto &[panel, r] : LayoutPicturePanels(layout, size)) {
        // Each panel inside a one-pixel gap, so that thin bars still show.
        const QRect inner = r.adjusted(1, 1, -1, -1);
        // The gap takes two pixels from each direction, so a panel scaled to two pixels or less
        // has nothing left to fill.
        if (inner.isEmpty())
            continue;
        const QColor colour = LayoutPanelColour(panel);
        p.fillRect(inner, colour);
        p.setPen(colour.lighter(150));
        // With a one-pixel pen, drawRect draws one pixel beyond the rectangle's width and height;
        // the adjustment keeps the outline inside the fill.
        p.drawRect(inner.adjusted(0, 0, -1, -1));
        // The number is three fifths of the shorter side and is left out below 7 pixels, where it
        // would be unreadable: a side of 12 gives 7 and is labelled, a side of 11 gives 6 and is
        // not.
        const int digit = std::min(inner.width(), inner.height()) * 3 / 5;
        if (digit >= 7) {
            font.setPixelSize(digit);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(inner, Qt::AlignCenter, QString::number(panel));
        }
    }
    const auto tree = BuildLayoutTree(layout);
    // Uses the same sizes as LayoutPicturePanels, so the bar falls into the gap between the panels
    // drawn above. It is drawn last so that the panels' edges do not cover it.
    QRect bar = OuterBar(*tree, CenterAllSizes(layout, true, true, PictureWidth, PictureHeight));
    // Tested before scaling, when an empty bar can only mean that there is no split. In a frame 48
    // high the 7-pixel bar comes to 0.7 pixels and may round to nothing, yet it must still be
    // drawn; the code below then widens it to two.
    if (!bar.isEmpty()) {
        bar = ToPicture(bar, LayoutPictureFrame(size));
        // At least two pixels across, over the panels' one-pixel edges.
        if (tree->Vertical)
            bar = QRect(bar.left(), bar.center().y() - 1, bar.width(), std::max(2, bar.height()));
        else
            bar = QRect(bar.center().x() - 1, bar.top(), std::max(2, bar.width()), bar.height());
        p.fillRect(bar, QColor(0xC8, 0xC8, 0xC8));
    }
    return picture;
}

}   // namespace

QPixmap LayoutPicture(int layout, QSize size)
{
    // A picture file wins over the drawn one. It keeps its own proportions when scaled, so the
    // result can be smaller than the requested size in one direction, while a drawn picture has
    // exactly that size.
    const QString file = ProgramFolder + QStringLiteral("resources/main_icons/img_layouts/") + GetLayoutIconName(layout, 1);
    if (const QImage picture = ReadOwnPicture(file); !picture.isNull())
        return QPixmap::fromImage(picture).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Without a picture file of its own, the layout's picture is drawn from its panels.
    return DrawLayoutPicture(layout, size);
}

TFormImageLayoutSelector::TFormImageLayoutSelector(const ImageAppearance &appearance, int current, QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FormImageLayoutSelector"));
    setWindowTitle(QStringLiteral("Select Image Layout"));
    const bool uhd = UltraHD4KMode != 0;
    auto *box = new QVBoxLayout(this);
    LabelLayoutTitle = new QLabel(QStringLiteral("IMAGE LAYOUT [INDEX]"), this);
    LabelLayoutTitle->setObjectName(QStringLiteral("LabelLayoutTitle"));
    QFont bold = LabelLayoutTitle->font();
    bold.setBold(true);
    LabelLayoutTitle->setFont(bold);
    LayoutsListView = IconGrid(this, uhd ? 128 : 64, uhd ? 156 : 80);
    LayoutsListView->setObjectName(QStringLiteral("LayoutsListView"));
    FillScreenshotLayoutsList(LayoutsListView, appearance);
    const int iconSize = LayoutsListView->iconSize().width();
    // The first item is the fallback when the current layout is not in the list. An empty list
    // leaves this null, and nothing is selected.
    QListWidgetItem *select = LayoutsListView->count() > 0 ? LayoutsListView->item(0) : nullptr;
    for (int i = 0; i < LayoutsListView->count(); ++i) {
        QListWidgetItem *item = LayoutsListView->item(i);
        // The layout is taken from the item, not from its row, so the list may leave layouts out
        // or order them freely.
        const int layout = item->data(LayoutRole).toInt();
        item->setIcon(LayoutPicture(layout, QSize(iconSize, iconSize)));
        if (layout == current)
            select = item;
    }
    box->addWidget(LayoutsListView, 1);
    box->addWidget(LabelLayoutTitle);
    box->addWidget(OkCancel(this, &ButtonOk, &ButtonCancel));
    if (uhd)
        LayoutSelectorLarge(this, LayoutsListView, 7, 4);
    else
        resize(596, 384);
    connect(LayoutsListView, &QListWidget::itemSelectionChanged, this, &TFormImageLayoutSelector::SelectionChanged);
    connect(LayoutsListView, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    if (select) {
        LayoutsListView->setCurrentItem(select);
        select->setSelected(true);
    }
    // Called directly too, so that the title and the Ok button are right even when selecting
    // caused no signal, as with an empty list.
    SelectionChanged();
    LayoutsListView->setFocus();
}

void TFormImageLayoutSelector::SelectionChanged()
{
    const std::optional<int> layout = SelectedRole(LayoutsListView);
    // Without a selection the title keeps its last text and Ok is disabled.
    if (layout)
        LabelLayoutTitle->setText(GetLayoutName(*layout).toUpper());
    ButtonOk->setEnabled(layout.has_value());
}

std::optional<int> TFormImageLayoutSelector::Choice() const
{
    // The selection outlives a cancel, so the dialog's result has to be checked first. It is
    // meaningful after exec has returned.
    return result() == QDialog::Accepted ? SelectedRole(LayoutsListView) : std::nullopt;
}

void TFormImageLayoutSelector::accept()
{
    // Ok and a double click on a tile both end up here.
    if (SelectedRole(LayoutsListView))   // without a selection the window stays open
        QDialog::accept();
}

TFormImageCategorySelector::TFormImageCategorySelector(const ImageAppearance &appearance, int current, QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FormImageCategorySelector"));
    setWindowTitle(QStringLiteral("Select Image Category"));
    const bool uhd = UltraHD4KMode != 0;
    auto *box = new QVBoxLayout(this);
    CategoriesListView = IconGrid(this, uhd ? 128 : 48, uhd ? 156 : 72);
    CategoriesListView->setObjectName(QStringLiteral("CategoriesListView"));
    FillImageCategoriesList(CategoriesListView, appearance, false, false);
    const int iconSize = CategoriesListView->iconSize().width();
    // Here the row is taken as the category number, both for the icons and for the initial
    // selection below, so the list has to hold the categories in order and without gaps.
    for (int i = 0; i < CategoriesListView->count(); ++i)
        CategoriesListView->item(i)->setIcon(ImageCategoryPixmap(i, iconSize));
    LabelSystemTitle = new QLabel(QStringLiteral("IMAGE CATEGORY"), this);
    LabelSystemTitle->setObjectName(QStringLiteral("LabelSystemTitle"));
    QFont bold = LabelSystemTitle->font();
    bold.setBold(true);
    LabelSystemTitle->setFont(bold);
    box->addWidget(CategoriesListView, 1);
    box->addWidget(LabelSystemTitle);
    box->addWidget(OkCancel(this, &ButtonOk, &ButtonCancel));
    if (uhd)
        LayoutSelectorLarge(this, CategoriesListView, 6, 3);
    else
        resize(512, 300);
    connect(CategoriesListView, &QListWidget::itemSelectionChanged, this, &TFormImageCategorySelector::SelectionChanged);
    connect(CategoriesListView, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    // A current category out of range selects nothing, and Ok stays disabled until the user picks
    // one.
    if (current >= 0 && current < CategoriesListView->count()) {
        CategoriesListView->setCurrentRow(current);
        CategoriesListView->item(current)->setSelected(true);
    }
    SelectionChanged();
    CategoriesListView->setFocus();
}

void TFormImageCategorySelector::SelectionChanged()
{
    const QList<QListWidgetItem *> items = CategoriesListView->selectedItems();
    const QListWidgetItem *item = items.isEmpty() ? nullptr : items.first();
    if (item)
        LabelSystemTitle->setText(GetImageCategoryCaption(item->data(LayoutRole).toInt()).toUpper());
    // A ghosted category can be selected, and its name appears in the title, but it cannot be
    // chosen.
    ButtonOk->setEnabled(item && !item->data(SystemItemRoles::Ghosted).toBool());
}

std::optional<int> TFormImageCategorySelector::Choice() const
{
    return result() == QDialog::Accepted ? SelectedRole(CategoriesListView) : std::nullopt;
}

void TFormImageCategorySelector::accept()
{
    // The button's state carries the whole condition, a selection that is not ghosted, so a double
    // click on a ghosted tile does not close the window either.
    if (ButtonOk->isEnabled())
        QDialog::accept();
}

std::optional<int> ChooseLayoutWithSelector(const ImageAppearance &appearance, int current, QWidget *below, QWidget *parent)
{
    // exec blocks until the window closes, and the choice is read while the form still exists.
    TFormImageLayoutSelector form(appearance, current, parent);
    PlaceBelow(&form, below);
    form.exec();
    return form.Choice();
}

std::optional<int> ChooseCategoryWithSelector(const ImageAppearance &appearance, int current, QWidget *below,
                                              QWidget *parent)
{
    TFormImageCategorySelector form(appearance, current, parent);
    // Opened below a widget, the selector looks like a drop-down and has no title bar. The flags
    // are set before the window is placed and shown, because changing them on a visible window
    // hides it.
    if (below)
        form.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    PlaceBelow(&form, below);
    form.exec();
    return form.Choice();
}

TFormImageLayoutDimensions::TFormImageLayoutDimensions(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FormImageLayoutDimensions"));
    setWindowTitle(QStringLiteral("Layout Dimensions"));
    setModal(false);
    // It shows the sizes while the user works the panels: it stays above the program's windows,
    // and steps down for a box or dialog, which it would otherwise hide (it takes no input then).
    KeepDialogsAboveStayOnTopWindows();
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const bool uhd = UltraHD4KMode != 0;
    auto *grid = new QGridLayout(this);
    ImageScrLayout = new QLabel(this);
    ImageScrLayout->setObjectName(QStringLiteral("ImageScrLayout"));
    ImageScrLayout->setFixedSize(uhd ? QSize(530, 330) : QSize(265, 165));
    ImageScrLayout->setAlignment(Qt::AlignCenter);
    LabelLayoutTitle = new QLabel(this);
    LabelLayoutTitle->setObjectName(QStringLiteral("LabelLayoutTitle"));
    QFont bold = LabelLayoutTitle->font();
    bold.setBold(true);
    LabelLayoutTitle->setFont(bold);
    grid->addWidget(ImageScrLayout, 0, 0, 1, 2, Qt::AlignHCenter);
    grid->addWidget(LabelLayoutTitle, 1, 0, 1, 2, Qt::AlignHCenter);
    auto *panelLabel = new QLabel(QStringLiteral("Images Panel:"), this);
    panelLabel->setObjectName(QStringLiteral("LabelImagesPanel"));
    grid->addWidget(panelLabel, 2, 0);
    LabelImagesPanelDimensions = new QLabel(this);
    LabelImagesPanelDimensions->setObjectName(QStringLiteral("LabelImagesPanelDimensions"));
    grid->addWidget(LabelImagesPanelDimensions, 2, 1);
    // Image n sits in grid row 2 + n, under the picture, the title and the panel size. Element 0
    // of both label arrays stays null.
    for (int n = 1; n <= 4; ++n) {
        LabelImage[size_t(n)] = new QLabel(QStringLiteral("Image %1:").arg(n), this);
        LabelImage[size_t(n)]->setObjectName(QStringLiteral("LabelImage%1").arg(n));
        LabelImageDimensions[size_t(n)] = new QLabel(this);
        LabelImageDimensions[size_t(n)]->setObjectName(QStringLiteral("LabelImage%1Dimensions").arg(n));
        grid->addWidget(LabelImage[size_t(n)], 2 + n, 0);
        grid->addWidget(LabelImageDimensions[size_t(n)], 2 + n, 1);
    }
    if (uhd) {
        // The picture label is left out, as it shows a pixmap and has a fixed size.
        for (QLabel *label : findChildren<QLabel *>())
            if (label != ImageScrLayout)
                SetControlFontSize(label, 18);
        setFixedSize(550, 655);
    }
}

void TFormImageLayoutDimensions::ShowLayoutPicture(int layout)
{
    // The sizes are refreshed while a bar is dragged; the picture only when the layout changes.
    if (layout == shownLayout_)
        return;
    // UpdateLayoutDimensions also reads this number to decide which image rows to show, so it has
    // to be set before the sizes are updated.
    shownLayout_ = layout;
    ImageScrLayout->setPixmap(LayoutPicture(layout, ImageScrLayout->size()));
    LabelLayoutTitle->setText(GetLayoutName(layout));
}

void TFormImageLayoutDimensions::UpdateLayoutDimensions(QSize panel, const std::array<QSize, 5> &images)
{
    LabelImagesPanelDimensions->setText(QStringLiteral("%1x%2 pixels").arg(panel.width()).arg(panel.height()));
    // Image 2 comes with the dual layouts, image 3 with the triple ones, image 4 with the quads.
    constexpr int lastLayoutWithout[5] = {0, -1, 0, 2, 8};
    // Each entry is the last layout that lacks the image; -1 means that no layout lacks it. Layout
    // 1 shows images 1 and 2, since 1 > 0 but not 1 > 2; layout 3 adds image 3, and layout 9 shows
    // all four.
    for (int n = 1; n <= 4; ++n) {
        const QSize size = images[size_t(n)];
        const bool row = shownLayout_ > lastLayoutWithout[n];
        LabelImage[size_t(n)]->setVisible(row);
        QLabel *dimensions = LabelImageDimensions[size_t(n)];
        dimensions->setVisible(row);
        // A row stays visible when its image has no area, and reads "Disabled": the layout has
        // that panel, but it is switched off or has no size at the moment.
        if (size.isEmpty()) {
            dimensions->setText(QStringLiteral("Disabled"));
            dimensions->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        } else {
            dimensions->setText(QStringLiteral("%1x%2 pixels").arg(size.width()).arg(size.height()));
            dimensions->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

// Overridden because show() and hide() both pass through here. The window is placed once, before
// it first appears; later showings leave it where the user put it.
void TFormImageLayoutDimensions::setVisible(bool visible)
{
    // The place kept is the frame's (pos() at closing). A window placed before it exists is
    // placed by its frame; placed later, before the window manager has framed it, by its client
    // area, and it would creep up and left by the frame at every opening.
    if (visible && !placed_)
        PlaceOnScreen();
    QDialog::setVisible(visible);
}

void TFormImageLayoutDimensions::PlaceOnScreen()
{
    placed_ = true;
    // The size is settled first, because the visibility test and the centring below use it. In the
    // 4K arrangement the constructor has already fixed it.
    if (!UltraHD4KMode)
        adjustSize();
    const IniFile ini(GetExtrasIniFile());
    const QString section = QStringLiteral("Layout Dimensions");
    // Off the screen's left or top edge the window opens centred, as with no place kept.
    constexpr int MaxPixels = 32767;
    QStringList outOfRange;
    QPoint at(ReadIntegerInRange(ini, section, QStringLiteral("ScreenLeft"), -1, -MaxPixels, MaxPixels, &outOfRange),
              ReadIntegerInRange(ini, section, QStringLiteral("ScreenTop"), -1, -MaxPixels, MaxPixels, &outOfRange));
    // The list is copied into the handler, which runs after this function has returned. With this
    // window as its context, the call is dropped if the window is destroyed first.
    if (!outOfRange.isEmpty())   // after the window has shown
        QTimer::singleShot(0, this, [this, outOfRange] { ShowSettingsOutOfRange(windowTitle(), GetExtrasIniFile(), outOfRange); });
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Both defaults are -1, so a missing entry ends up here as well, as does a place that does not
    // touch the primary screen. On the 1024 x 768 fallback area, a 300 x 400 window goes to 512 -
    // 150 - 1 = 361 and 384 - 200 - 1 = 183.
    if (at.x() < 0 || at.y() < 0 || !area.intersects(QRect(at, size())))
        at = QPoint(area.width() / 2 - width() / 2 - 1, area.height() / 2 - height() / 2 - 1);
    move(at);
    KeepWindowOnScreen(this);   // kept on a larger screen, it comes back whole
}

void TFormImageLayoutDimensions::closeEvent(QCloseEvent *event)
{
    const QString file = GetExtrasIniFile();
    // With a read-only file the place is skipped without a message, while a failed write is
    // reported. Neither keeps the window from closing.
    if (!IniFile::IsReadOnly(file)) {
        IniFile ini(file);
        ini.WriteInteger(QStringLiteral("Layout Dimensions"), QStringLiteral("ScreenLeft"), pos().x());
        ini.WriteInteger(QStringLiteral("Layout Dimensions"), QStringLiteral("ScreenTop"), pos().y());
        QString error;
        if (!ini.UpdateFile(&error))
            ShowSettingsNotSaved(QStringLiteral("Error"), file, error);
    }
    QDialog::closeEvent(event);
    // Emitted after the base class has handled the event and whether or not the place was saved,
    // so listeners hear of each close.
    Q_EMIT Closed();
}

#include "moc_uImageSelectors.cpp"
