/*
 * Shows a game's pictures in up to four panels divided by draggable splitters, with a hint box
 * naming the picture under the pointer. The panels area turns a layout number and settings into a
 * tree of splits and builds nested splitters from it, reusing the same four panel widgets. A game
 * goes out as one request per shown panel; the loader answers through a signal, and the result
 * updates the panel, its state and its hint. Panels and States are both indexed by panel number, 1
 * to 4. A layout must be built before sizes can be placed, and sizes wait until the area is large
 * enough.
 */
#include "ui/imagepanels/uImagePanels.h"

#include "core/ColorHelpers.h"
#include "core/Globals.h"
#include "appearance/TSplitterEx.h"
#include "appearance/ThemeSettings.h"
#include "media/preview/ImageFolders.h"
#include "media/preview/PictureDecode.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

// Distance in pixels between the hint box and the panel edge it is placed against.
constexpr int HintMargin = 20;
constexpr int AreaBorder = 7;
// Used both as the handle width of the splitters and in the size arithmetic of ApplyPendingSizes;
// the two must agree or the parts no longer add up to the region.
constexpr int BarWidth = 7;

}   // namespace

// Returns the top left corner of the box inside an image area. Positions 1 to 8 run row by row
// around the middle, which has no number of its own; other values give the corner 0,0 without a
// margin. A box of 100x40 in an area of 300x200 at position 8 lands at 180,140.
QPoint PlaceHintBox(QSize box, QSize image, int position)
{
    const int centreX = image.width() / 2 - box.width() / 2;
    const int centreY = image.height() / 2 - box.height() / 2;
    const int right = image.width() - box.width() - HintMargin;
    const int bottom = image.height() - box.height() - HintMargin;
    QPoint at;
    switch (position) {
    case 1: at = {HintMargin, HintMargin}; break;
    case 2: at = {centreX, HintMargin}; break;
    case 3: at = {right, HintMargin}; break;
    case 4: at = {HintMargin, centreY}; break;
    case 5: at = {right, centreY}; break;
    case 6: at = {HintMargin, bottom}; break;
    case 7: at = {centreX, bottom}; break;
    case 8: at = {right, bottom}; break;
    default: return {0, 0};
    }
    // On a panel too small for the box and its margin the box keeps inside, its start (where its
    // texts begin) in view before its end.
    at.setX(std::max(0, std::min(at.x(), image.width() - box.width())));
    // The outer max wins when the box is taller than the area, so the result is never negative.
    // With a height of 50 and a box of 40, position 1 asks for 20 and gets 10.
    at.setY(std::max(0, std::min(at.y(), image.height() - box.height())));
    return at;
}

// Places the box in the coordinates of the host, where the panel is a rectangle. An axis on which
// the box fits the panel keeps the answer of PlaceHintBox; on an axis where it does not, the box
// is lined up with the panel's own edge or middle and runs out over its surroundings.
QPoint PlaceHintBoxOver(QSize box, const QRect &panel, QSize host, int position)
{
    QPoint at = panel.topLeft() + PlaceHintBox(box, panel.size(), position);
    // The side each position names: 0 left (top), 1 middle, 2 right (bottom).
    constexpr int column[9] = {0, 0, 1, 2, 0, 2, 0, 1, 2};
    constexpr int row[9] = {0, 0, 0, 0, 1, 1, 2, 2, 2};
    // An unknown position uses entry 0, left and top, which matches the 0,0 that PlaceHintBox
    // returns for it.
    const int p = position >= 1 && position <= 8 ? position : 0;
    const auto lineUp = [](int side, int start, int extent, int size) {
        return side == 0 ? start : side == 1 ? start + extent / 2 - size / 2 : start + extent - size;
    };
    // PlaceHintBox has pushed a box that is too wide to the panel's left edge, so the side is
    // worked out again here. A panel at x 200 with a width of 100 and a box of 160 on the right
    // side gives 200 + 100 - 160 = 140.
    if (box.width() > panel.width())
        at.setX(lineUp(column[p], panel.x(), panel.width(), box.width()));
    if (box.height() > panel.height())
        at.setY(lineUp(row[p], panel.y(), panel.height(), box.height()));
    // Lining up may have moved the box past the host's edge. This brings it back, and if the host
    // is too small as well, the left edge stays in view.
    at.setX(std::max(0, std::min(at.x(), host.width() - box.width())));
    at.setY(std::max(0, std::min(at.y(), host.height() - box.height())));
    return at;
}

// ---- hint box ----

ImagePanelLooks NightModeImagePanelLooks(const NightModeColors &n)
{
    // The stored value is unsigned, so widening it to 64 bits keeps it positive whatever its top
    // bit is.
    const auto colour = [](quint32 value) { return TColorToQColor(qint64(value)); };
    ImagePanelLooks looks;
    looks.HintColor = colour(n.NightModeHintBox_Color);
    looks.HintFrameColor = colour(n.NightModeHintBox_FrameColor);
    looks.HintFrame = n.NightModeHintBox_FrameEnabled;
    looks.HintOpacity = n.NightModeHintBox_Opacity;
    looks.HintTextColor = colour(n.NightModeHintBox_TextColor);
    looks.HintShadowColor = colour(n.NightModeHintBox_TextShadowColor);
    looks.HintShadow = n.NightModeHintBox_TextShadowEnabled;
    looks.HintItalic = n.NightModeHintBox_FontItalicStyle;
    looks.HintPosition = n.NightModeHintBox_Position;
    // The splitter colours are handed on as stored, without the conversion the hint colours get,
    // because the bars' SetSingleColor takes them in that form. AreaColor is not set here and
    // keeps its default.
    looks.SplitterColor = n.NightModeImageSplitterSingleColor;
    looks.SplitterColorHot = n.NightModeImageSplitterSingleColorHot;
    looks.SplitterGrip = n.NightModeImageSplitterShowGripIcon;
    return looks;
}

// The light counterpart of NightModeImagePanelLooks, filling the same fields from the other colour
// set; a look added to one has to be added to the other to show in both modes.
ImagePanelLooks LightModeImagePanelLooks(const LightModeColors &l)
{
    const auto colour = [](quint32 value) { return TColorToQColor(qint64(value)); };
    ImagePanelLooks looks;
    looks.HintColor = colour(l.HintBox_Color);
    looks.HintFrameColor = colour(l.HintBox_FrameColor);
    looks.HintFrame = l.HintBox_FrameEnabled;
    looks.HintOpacity = l.HintBox_Opacity;
    looks.HintTextColor = colour(l.HintBox_TextColor);
    looks.HintShadowColor = colour(l.HintBox_TextShadowColor);
    looks.HintShadow = l.HintBox_TextShadowEnabled;
    looks.HintItalic = l.HintBox_FontItalicStyle;
    looks.HintPosition = l.HintBox_Position;
    looks.SplitterColor = l.ImageSplitterSingleColor;
    looks.SplitterColorHot = l.ImageSplitterSingleColorHot;
    looks.SplitterGrip = l.ImageSplitterShowGripIcon;
    return looks;
}

// The numbers are matched to the fields of HintBoxLayout by position, so both rows depend on the
// order in which those fields are declared.
HintBoxLayout HintBoxLayoutFor(bool largeScreen)
{
    if (largeScreen)
        return {32, 10, 12, 16, 43, 14, 80};
    return {16, 8, 5, 10, 25, 9, 48};
}

// The measures are chosen once, at construction; a later change of UltraHD4KMode does not reach a
// box that already exists.
TImageHintBox::TImageHintBox(QWidget *parent) : QWidget(parent), layout_(HintBoxLayoutFor(UltraHD4KMode != 0))
{
    // Mouse events go through to the panel below. Otherwise the box appearing under the pointer
    // would make the panel see a leave, which hides the box again.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(width(), layout_.Height);
    // An explicit hide keeps the box from appearing together with its parent; it shows only when
    // asked to.
    hide();
}

void TImageHintBox::SetLooks(const ImagePanelLooks &looks)
{
    looks_ = looks;
    update();
}

// Used for measuring in SetTexts and for drawing in paintEvent, so the width set for the box
// matches the bold and possibly italic text painted in it.
QFont TImageHintBox::NameFont() const
{
    QFont f = font();
    f.setPointSize(layout_.NameFontSize);
    f.setBold(true);
    f.setItalic(looks_.HintItalic);
    return f;
}

QFont TImageHintBox::DetailsFont() const
{
    QFont f = font();
    f.setPointSize(layout_.DetailsFontSize);
    return f;
}

// Sizes the box to the wider of the two lines. Callers that place the box must do so after this
// call, since the width changes with the texts.
void TImageHintBox::SetTexts(const QString &name, const QString &details, bool fromArchive)
{
    name_ = name;
    details_ = details;
    fromArchive_ = fromArchive;
    const int text = std::max(QFontMetrics(NameFont()).horizontalAdvance(name_), QFontMetrics(DetailsFont()).horizontalAdvance(details_));
    // The mark (file or archive) and both lines, with the mark's width again as the margins.
    resize(text + 2 * layout_.IconSize + 4, layout_.Height);
    update();
}

// Draws back to front: background and frame, then the mark, then the two lines of text, each over
// its own shadow.
void TImageHintBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor back = looks_.HintColor;
    // The opacity replaces the alpha of the background colour alone; frame, mark and text keep
    // theirs. The clamp keeps a stored value outside 0 to 255 from reaching setAlpha.
    back.setAlpha(std::clamp(looks_.HintOpacity, 0, 255));
    p.setPen(looks_.HintFrame ? QPen(looks_.HintFrameColor) : Qt::NoPen);
    p.setBrush(back);
    // A one pixel outline is drawn on the far side of the rectangle's right and bottom edges, so
    // without the adjustment those two lines would fall outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The mark: a page for a picture file, a box for one read from an archive.
    const HintBoxLayout &l = layout_;
    // The mark is designed on a grid of 16 units. An icon size of 32 gives a scale of 2, so the
    // mark becomes 28 by 32 pixels with a pen of 3.
    const qreal scale = l.IconSize / 16.0;
    p.setPen(QPen(looks_.HintTextColor, 1.5 * scale));
    p.setBrush(Qt::NoBrush);
    // IconLeft serves as the top distance too, which keeps the mark equally far from both edges.
    const QRectF mark(l.IconLeft, l.IconLeft, 14 * scale, 16 * scale);
    if (fromArchive_) {
        // The box starts 3 units lower than the page and has a line down its middle, at 7 of its
        // 14 units.
        p.drawRect(mark.adjusted(0, 3 * scale, 0, 0));
        p.drawLine(QPointF(mark.left() + 7 * scale, mark.top() + 3 * scale), QPointF(mark.left() + 7 * scale, mark.bottom()));
    } else {
        p.drawRect(mark.adjusted(scale, 0, -scale, 0));
    }
    // The same 4 pixels are counted in the width set by SetTexts. What is left for a line is the
    // text width plus IconSize - IconLeft - 2, so the longer text fits as long as IconSize is at
    // least IconLeft + 2.
    const int textLeft = l.IconLeft + l.IconSize + 4;
    const auto line = [&](const QFont &f, int top, const QString &text) {
        p.setFont(f);
        const QRect r(textLeft, top, width() - textLeft - 2, QFontMetrics(f).height());
        // The shadow is the same text one pixel down and to the right, and has to be drawn first
        // so that the text covers it.
        if (looks_.HintShadow) {
            p.setPen(looks_.HintShadowColor);
            p.drawText(r.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        p.setPen(looks_.HintTextColor);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    line(NameFont(), l.NameTop, name_);
    line(DetailsFont(), l.DetailsTop, details_);
}

// ---- one panel ----

TImagePanel::TImagePanel(int panel, QWidget *parent) : QWidget(parent), Panel(panel)
{
    setObjectName(panel == 1 ? QStringLiteral("Images") : QStringLiteral("Image%1").arg(panel));
    setMinimumSize(16, 16);
    // Without tracking, move events arrive only while a button is held, and the hint would not
    // follow a plain hover.
    setMouseTracking(true);
    // The hint starts as a child of its panel. The area may lend it to a larger parent while it
    // shows, and HideHint returns it.
    Hint = new TImageHintBox(this);
}

// Takes the picture, a copy already scaled for the panel and the size of the picture in its file.
// Without a valid own size the size of the given image counts; callers leave it out for
// placeholders. The scaled copy may have a size that no longer fits, as paintEvent checks it.
void TImagePanel::SetPicture(const QImage &picture, const QImage &scaled, QSize ownSize)
{
    picture_ = picture;
    scaled_ = scaled;
    ownSize_ = ownSize.isValid() ? ownSize : picture.size();
    update();
}

void TImagePanel::ClearPicture()
{
    picture_ = QImage();
    scaled_ = QImage();
    ownSize_ = QSize();
    update();
}

void TImagePanel::SetFit(const PictureFit &fit)
{
    if (fit_ == fit)
        return;
    fit_ = fit;
    // paintEvent compares only the size of the scaled copy, so one made with another resampler
    // would stay in use if it were not dropped here.
    scaled_ = QImage();
    update();
}

void TImagePanel::SetBackground(const QColor &colour)
{
    background_ = colour;
    update();
}

// Fills the background, then draws the picture where the fit puts it. The scaled copy is a cache:
// it is made again only when its size differs from the target, so repeated paints at one size cost
// no resampling.
void TImagePanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), background_);
    if (picture_.isNull())
        return;
    const QRect target = FitPictureRect(picture_.size(), size(), fit_);
    // A picture shown at its own size is drawn directly and needs no scaled copy.
    if (target.size() == picture_.size()) {
        p.drawImage(target.topLeft(), picture_);
        return;
    }
    // The worker scaled the picture for the panel's size; after a resize it is scaled here once.
    if (scaled_.size() != target.size())
        scaled_ = ResamplePicture(picture_, target.size(), fit_.Resampler);
    p.drawImage(target.topLeft(), scaled_);
}

void TImagePanel::mouseMoveEvent(QMouseEvent *event)
{
    // The hint comes with the pointer moving over the panel, never with a window or a box that
    // appears or closes over a pointer resting there (at a start the pointer may well rest on the
    // panel).
    if (OnHover && !Hint->isVisible())
        OnHover(this, true);
    QWidget::mouseMoveEvent(event);
}

void TImagePanel::leaveEvent(QEvent *)
{
    if (OnHover)
        OnHover(this, false);
}

// Reports the leave before asking for the menu, so the hint is already gone when a menu opens. The
// position is global, ready for placing a popup.
void TImagePanel::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu takes the mouse: the panel hears no leave, and the hint would stay after the menu
    // has closed with the pointer elsewhere. A pointer still on the panel brings it back.
    if (OnHover)
        OnHover(this, false);
    Q_EMIT MenuRequested(Panel, event->globalPos());
}

// ---- the images panel ----

TImagePanelsArea::TImagePanelsArea(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelImage"));
    // Lets the area paint its own background from the palette's Window colour, which SetLooks
    // sets; without it that colour would not show.
    setAutoFillBackground(true);
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(AreaBorder, AreaBorder, AreaBorder, AreaBorder);
    box->setSpacing(0);
    for (int p = 1; p <= 4; ++p) {
        // The four panels are created once and live as long as the area. Layout changes only move
        // them between parents, so their pictures and connections survive.
        Panels[size_t(p)] = new TImagePanel(p, this);
        Panels[size_t(p)]->hide();
        connect(Panels[size_t(p)], &TImagePanel::MenuRequested, this, &TImagePanelsArea::PanelMenuRequested);
        Panels[size_t(p)]->OnHover = [this](TImagePanel *panel, bool entered) {
            if (entered)
                ShowHint(panel);
            else
                HideHint(panel);
        };
    }
    // A dragged or centred bar: the layout's sizes follow, to be saved when the layout is left.
    connect(this, &TImagePanelsArea::SplittersMoved, this, [this] {
        if (!SizesApplied())
            return;
        sizesAt_ = nullptr;   // the user's sizes from now on
        settings_.Sizes = CurrentSizes();
    });
    Loader = new PreviewLoader(this);
    connect(Loader, &PreviewLoader::ResultReady, this, &TImagePanelsArea::ApplyResult);
    // An empty layout settings object is enough to give the area a tree and a root from the start,
    // so the other methods have something to work on before the real layout is set.
    BuildLayout(0, ScreenshotLayoutSettings());
}

bool TImagePanelsArea::HasPanel(int panel) const
{
    if (!tree_ || panel < 1 || panel > 4)
        return false;
    const std::vector<int> panels = LayoutPanels(*tree_);
    return std::find(panels.begin(), panels.end(), panel) != panels.end();
}

// Before a tree exists, panel 1 stands for the layout.
std::vector<int> TImagePanelsArea::ShownPanels() const { return tree_ ? LayoutPanels(*tree_) : std::vector<int>{1}; }

// Builds the widgets for one node and, by recursion, for what lies below it. A panel node moves
// the existing panel under the new parent; a split node makes a new splitter owned by its parent,
// styles its bar and records it in splitters_ under its number.
QWidget *TImagePanelsArea::BuildNode(const LayoutNode &node, QWidget *parent)
{
    if (node.IsPanel()) {
        TImagePanel *panel = Panels[size_t(node.Panel)];
        panel->setParent(parent);
        // Qt hides a widget when its parent changes, so it has to be shown again.
        panel->show();
        return panel;
    }
    auto *split = new TSplitterExArea(node.Vertical ? Qt::Vertical : Qt::Horizontal, parent);
    split->setObjectName(QStringLiteral("Splitter%1").arg(node.Splitter));
    split->setChildrenCollapsible(false);
    split->setHandleWidth(BarWidth);
    QWidget *sized = BuildNode(*node.Sized, split);
    QWidget *rest = BuildNode(*node.Rest, split);
    // The order of these two calls decides which part comes first; addWidget moves a widget that
    // is already in the splitter to the end. The stretch factors below go by index and so must
    // follow.
    split->addWidget(node.SizedFirst ? sized : rest);
    split->addWidget(node.SizedFirst ? rest : sized);
    // The sized part gets stretch 0 and the rest 1, so when the splitter is resized the rest takes
    // up the change and the sized part keeps its size where it can.
    split->setStretchFactor(node.SizedFirst ? 0 : 1, 0);
    split->setStretchFactor(node.SizedFirst ? 1 : 0, 1);
    // Handle 0 of a splitter is never visible; handle 1 is the bar between its two parts.
    if (TSplitterEx *bar = split->Bar(1)) {
        bar->SetAlign(node.Vertical ? (node.SizedFirst ? TSplitterEx::alTop : TSplitterEx::alBottom)
                                    : (node.SizedFirst ? TSplitterEx::alLeft : TSplitterEx::alRight));
        bar->SetStyle(TSplitterEx::tsSolidColor);
        bar->Appearance().SetSingleColor(looks_.SplitterColor);
        bar->Appearance().SetSingleColorHot(looks_.SplitterColorHot);
        bar->SetGripStyle(looks_.SplitterGrip ? TSplitterEx::sgDots : TSplitterEx::sgNone);
        connect(bar, &TSplitterEx::moved, this, &TImagePanelsArea::SplittersMoved);
        if (splitterMenu_) {
            bar->SetPopupMenu(splitterMenu_);
            const int number = node.Splitter;
            // The bar under the pointer when its menu opens is the one the menu acts on.
            bar->installEventFilter(this);
            bar->setProperty("zvSplitter", number);
        }
    }
    connect(split, &QSplitter::splitterMoved, this, &TImagePanelsArea::SplittersMoved);
    splitters_[node.Splitter] = split;
    return split;
}

// Replaces the current layout. The old tree is taken apart first, the new one built and hung into
// the area, and the sizes queued; they are placed at once if the area is large enough, otherwise
// by a later resize. Sizes from sizesAt are asked for again on resizes until the user or
// ApplySizes sets others.
void TImagePanelsArea::BuildLayout(int layout, const ScreenshotLayoutSettings &settings, SizesSource sizesAt)
{
    setUpdatesEnabled(false);
    for (int p = 1; p <= 4; ++p) {
        Panels[size_t(p)]->hide();
        // A hint lent to the area or the window has to return to its panel before the panels move.
        HideHint(Panels[size_t(p)]);
        // Must come before the old root is deleted: a splitter deletes its children, and the
        // panels would go with it.
        Panels[size_t(p)]->setParent(this);
    }
    // A layout of one panel has the panel itself as its root, which lives on.
    if (root_ && !qobject_cast<TImagePanel *>(root_))
        delete root_;
    root_ = nullptr;
    // The map holds plain pointers to splitters that were deleted with the root, so it is emptied
    // before anything can look one up.
    splitters_.clear();
    layout_ = std::clamp(layout, 0, ScreenshotLayoutCount - 1);
    settings_ = settings;
    tree_ = BuildLayoutTree(layout_, settings.Image2Enabled, settings.Image3Enabled);
    root_ = BuildNode(*tree_, this);
    this->layout()->addWidget(root_);
    root_->show();
    // A panel that the new layout lacks needs no picture any more, so its request is dropped.
    for (int p = 2; p <= 4; ++p)
        if (!HasPanel(p))
            Loader->Cancel(p);
    pendingSizes_ = settings.Sizes;
    sizesAt_ = std::move(sizesAt);
    sizesPlaced_ = false;
    ApplyPendingSizes();
    setUpdatesEnabled(true);
}

TSplitterExArea *TImagePanelsArea::SplitterOf(int splitter) const
{
    const auto it = splitters_.find(splitter);
    return it == splitters_.end() ? nullptr : it->second;
}

// Returns the stored sizes with those read from the splitters on screen put over them. A split
// that is not visible, or has a part of size 0, keeps its stored value, so calling this while the
// window is hidden loses nothing.
std::map<QString, int> TImagePanelsArea::CurrentSizes() const
{
    std::map<QString, int> sizes = settings_.Sizes;   // keys of panels switched off keep theirs
    if (!tree_)
        return sizes;
    for (const LayoutNode *split : LayoutSplits(*tree_)) {
        const TSplitterExArea *widget = SplitterOf(split->Splitter);
        if (!widget)
            continue;
        // Only a splitter the window system has laid out tells its parts.
        const QList<int> parts = widget->sizes();
        if (parts.size() == 2 && widget->isVisible() && parts[0] > 0 && parts[1] > 0)
            sizes[split->Key] = parts[split->SizedFirst ? 0 : 1];
    }
    return sizes;
}

// Merges the given sizes into those waiting, key by key. In an area that is still too small they
// stay there until a resize makes room.
void TImagePanelsArea::ApplySizes(const std::map<QString, int> &sizes)
{
    sizesAt_ = nullptr;   // sizes set on purpose replace the stored ones
    for (const auto &[key, value] : sizes)
        pendingSizes_[key] = value;
    ApplyPendingSizes();
}

// Writes the waiting sizes into settings_ and hands them to the splitters. It does nothing when
// sizes were placed before, none wait and no source is set, which leaves later resizes to the
// splitters' stretch factors. It also waits until both sides exceed 34 pixels, that is twice the
// border plus 20.
void TImagePanelsArea::ApplyPendingSizes()
{
    if ((sizesPlaced_ && pendingSizes_.empty() && !sizesAt_) || !tree_ || width() <= 2 * AreaBorder + 20
        || height() <= 2 * AreaBorder + 20)
        return;
    if (sizesAt_)
        for (const auto &[key, value] : sizesAt_(width(), height()))
            settings_.Sizes[key] = value;
    // These come after the values of sizesAt_, so for a key present in both the waiting size wins.
    for (const auto &[key, value] : pendingSizes_)
        settings_.Sizes[key] = value;
    pendingSizes_.clear();
    sizesPlaced_ = true;
    // The parts of every split follow from the inner size and the tree, outer splits first, so
    // the sizes hold even before the window system has laid the splitters out.
    std::function<void(const LayoutNode &, QSize)> place = [&](const LayoutNode &node, QSize region) {
        if (node.IsPanel())
            return;
        // The bar's own width is taken off first: a region 607 wide leaves 600 for the two parts.
        const int total = std::max(0, (node.Vertical ? region.height() : region.width()) - BarWidth);
        const auto it = settings_.Sizes.find(node.Key);
        const int wanted = it == settings_.Sizes.end() ? total / 2 : it->second;
        // Keeps 16 pixels for both parts when there is room: with a total of 600 a stored 700
        // becomes 584. The inner min and max keep the lower bound from passing the upper one,
        // which std::clamp does not allow; a total of 20 gives 16 for both bounds, a total of 10
        // gives 10.
        const int sized = std::clamp(wanted, std::min(16, total), std::max(std::min(16, total), total - 16));
        // A size the area is too small for is only shown smaller; the layout keeps it.
        if (it == settings_.Sizes.end())
            settings_.Sizes[node.Key] = sized;
        if (TSplitterExArea *widget = SplitterOf(node.Splitter))
            widget->setSizes(node.SizedFirst ? QList<int>{sized, total - sized} : QList<int>{total - sized, sized});
        // The regions of both parts are computed rather than read from the widgets, whose geometry
        // may not yet reflect the sizes just set.
        const QSize sizedRegion = node.Vertical ? QSize(region.width(), sized) : QSize(sized, region.height());
        const QSize restRegion = node.Vertical ? QSize(region.width(), total - sized) : QSize(total - sized, region.height());
        place(*node.Sized, sizedRegion);
        place(*node.Rest, restRegion);
    };
    place(*tree_, InnerSize());
}

void TImagePanelsArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ApplyPendingSizes();
}

// Gives the menu to the bars that exist and remembers it for those BuildNode makes later. Calling
// it again is harmless for the filter, since Qt does not install the same filter object twice on
// one object.
void TImagePanelsArea::SetSplitterMenu(QMenu *menu)
{
    splitterMenu_ = menu;
    for (const auto &[number, split] : splitters_)
        if (TSplitterEx *bar = split->Bar(1)) {
            bar->SetPopupMenu(menu);
            bar->installEventFilter(this);
            bar->setProperty("zvSplitter", number);
        }
}

// Notes which bar was pressed, before the menu opens, and passes the event on so that dragging
// still works. Objects without the number property leave MenuSplitter as it is.
bool TImagePanelsArea::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const QVariant number = watched->property("zvSplitter");
        if (number.isValid())
            MenuSplitter = number.toInt();
    }
    return QWidget::eventFilter(watched, event);
}

QSize TImagePanelsArea::InnerSize() const { return {std::max(0, width() - 2 * AreaBorder), std::max(0, height() - 2 * AreaBorder)}; }

// Applies the centred sizes first and then emits the signal, whose handler in the constructor
// reads the sizes back into settings_.
void TImagePanelsArea::CenterAllSplitters()
{
    const QSize inner = InnerSize();
    ApplySizes(CenterAllSizes(layout_, settings_.Image2Enabled, settings_.Image3Enabled, inner.width(), inner.height()));
    Q_EMIT SplittersMoved();
}


// Centres one bar by the rule for the current layout; an empty key means that there is nothing to
// centre for this number. The key's prefix tells the direction, and with it whether the
// neighbour's height or width is measured.
void TImagePanelsArea::CenterSplitter(int splitter)
{
    const CenterOneRule rule = CenterSplitterRule(layout_, settings_.Image2Enabled, settings_.Image3Enabled, splitter);
    if (rule.Key.isEmpty())
        return;
    const bool vertical = rule.Key.startsWith(QLatin1String("height"));
    const std::map<QString, int> sizes = CurrentSizes();
    // A split without a known size counts as 0 in the calculation.
    const int own = sizes.count(rule.Key) ? sizes.at(rule.Key) : 0;
    int neighbour = 0;
    if (rule.Average && rule.Neighbour >= 1 && rule.Neighbour <= 4)
        neighbour = vertical ? Panels[size_t(rule.Neighbour)]->height() : Panels[size_t(rule.Neighbour)]->width();
    const QSize inner = InnerSize();
    ApplySizes({{rule.Key, CenterOneSize(rule, inner.width(), inner.height(), own, neighbour)}});
    Q_EMIT SplittersMoved();
}

// Stores the looks for bars built later, then restyles the area, the existing bars and the hints
// of the four panels, including panels the layout does not show.
void TImagePanelsArea::SetLooks(const ImagePanelLooks &looks)
{
    looks_ = looks;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, looks.AreaColor);
    setPalette(pal);
    for (const auto &[number, split] : splitters_) {
        if (TSplitterEx *bar = split->Bar(1)) {
            bar->Appearance().SetSingleColor(looks.SplitterColor);
            bar->Appearance().SetSingleColorHot(looks.SplitterColorHot);
            bar->SetGripStyle(looks.SplitterGrip ? TSplitterEx::sgDots : TSplitterEx::sgNone);
            bar->update();
        }
    }
    for (int p = 1; p <= 4; ++p)
        Panels[size_t(p)]->Hint->SetLooks(looks);
}

// Gives the new fit to the panels that do not have it yet. Most changes need only a repaint;
// reading again is requested once after the loop, not per panel.
void TImagePanelsArea::ApplyFit(const PictureFit &fit)
{
    bool decodeAgain = false;
    for (int p = 1; p <= 4; ++p) {
        TImagePanel *panel = Panels[size_t(p)];
        if (panel->Fit() == fit)
            continue;
        panel->SetFit(fit);
        // A picture decoded down for a stretched panel is read again at the size the new fit needs.
        if (panel->PictureDecodedSmaller()) {
            // ShowGameImages hands this key to the loader to recognise a picture already on the
            // panel. Emptied, it cannot match, so the file is decoded anew.
            States[size_t(p)].ShownKey.clear();
            decodeAgain = true;
        }
    }
    if (decodeAgain)
        ShowGameImages(game_);
}

// Stores the category even when it is out of range; ShowGameImages and UpdateHint skip such a
// panel. It does not load anything, so the picture changes only with the next ShowGameImages.
void TImagePanelsArea::SetPanelCategory(int panel, int category)
{
    if (panel < 1 || panel > 4)
        return;
    States[size_t(panel)].Category = category;
    if (CategoryBackground && category >= 0 && category < ImageCategoryCount)
        Panels[size_t(panel)]->SetBackground(CategoryBackground(category));
}

// A single image layout keeps the category it was given. In the others ShowGameImages calls this
// each time, so a category set directly lasts only until the next game is shown.
void TImagePanelsArea::ApplyPanelCategories(bool useConsoleSet)
{
    if (IsSingleImageLayout(layout_))
        return;
    for (int p = 1; p <= 4; ++p) {
        const ImagePanelState &s = States[size_t(p)];
        SetPanelCategory(p, useConsoleSet && settings_.UseCustomCategoryConsoleComputer ? s.LayoutConsoleCategory : s.LayoutCategory);
    }
}

QStringList TImagePanelsArea::PlaceholderFiles(int category) const
{
    // The category's own picture, else the program's; which of them shows is decided as they are
    // read, so that one refused there gives way to the next as one that is not there does.
    const QString images = GetFixedFolderPath(35);
    QStringList files;
    if (category >= 0 && category < ImageCategoryCount)
        files << images + QStringLiteral("img_missing/") + QString::fromLatin1(ImageCategoryTable[category].PlaceholderImage);
    // Added for every category, so the list is never empty, and last, since the files are meant to
    // be tried in order.
    files << images + QStringLiteral("zorvane.png");
    return files;
}

// Sends one request for each panel of the layout that has a valid category. The game is kept in
// game_ because ApplyResult reads the systems from it and ApplyFit shows it again.
void TImagePanelsArea::ShowGameImages(const PreviewGame &game)
{
    game_ = game;
    ApplyPanelCategories(game.Kind == 1 || !game.SoftwareList.isEmpty());
    for (int p : ShownPanels()) {
        ImagePanelState &s = States[size_t(p)];
        TImagePanel *panel = Panels[size_t(p)];
        if (s.Category < 0 || s.Category >= ImageCategoryCount)
            continue;
        s.SoftwareList = game.SoftwareList;
        PreviewTask task;
        task.Panel = p;
        task.Query.Game = game;
        task.Query.Category = s.Category;
        task.Query.ImageNumber = panel->ImageNumber;
        task.Query.Options = Options;
        task.Tables = Tables;
        // The arcade system counts only for games of kind 0; -1 stands for none, the same value
        // ResetImagePanelState puts in the state.
        const int arcade = game.Kind == 0 ? game.ArcadeSystem : -1;
        // The key is passed on only if it still describes what the panel shows: same systems, a
        // picture present, and one that was really found. After a placeholder or a cleared panel
        // it stays empty, so the picture is read in full.
        if (s.ShownArcadeSystem == arcade && s.ShownConsoleSystem == game.ConsoleSystem && panel->HasPicture()
            && s.Found)
            task.ShownKey = s.ShownKey;
        task.PlaceholderFiles = PlaceholderFiles(s.Category);
        // The size at the time of the request lets the loader scale ahead; if the panel is resized
        // meanwhile, paintEvent scales again.
        task.TargetSize = panel->size();
        // The panel never grows past the screens: a larger picture is not held at full size.
        if (const QScreen *screen = panel->screen())
            task.MostShown = screen->virtualSize();
        task.Fit = panel->Fit();
        Loader->Request(task, Threaded);
    }
}

// Brings a loader result into the panel and its state. A found picture replaces the old one unless
// it is unchanged; a missing first picture resets the state and shows a placeholder or nothing; a
// missing later one leaves the picture alone.
void TImagePanelsArea::ApplyResult(const PreviewResult &result)
{
    const int p = result.Panel;
    // A result can arrive after the layout has changed, for a panel that is no longer part of it.
    if (!HasPanel(p))
        return;
    ImagePanelState &s = States[size_t(p)];
    TImagePanel *panel = Panels[size_t(p)];
    const PreviewLocation &where = result.Location;
    const bool found = where.Found;
    if (found) {
        s.ShownArcadeSystem = game_.Kind == 0 ? game_.ArcadeSystem : -1;
        s.ShownConsoleSystem = game_.ConsoleSystem;
        s.LastImageNumber = result.ImageNumber;
        s.NoImage = false;
        s.MissingShown = false;
        s.FromParent = where.FromParent;   // the same file may be a clone's borrowed picture now
        // An unchanged result leaves file name, key, type and any remembered decode failure as
        // they are, since they still describe the same file.
        if (!result.Unchanged) {
            s.FileName = where.FileName;
            s.FromArchive = where.FromArchive;
            s.ShownKey = result.ShownKey;
            s.ImageType = result.TypeText;
            s.FailedName = result.DecodeFailed ? result.FailedName : QString();
            s.FailedTooLarge = result.TooLarge ? result.PictureSize : QSize();
            if (result.DecodeFailed && result.Placeholder) {
                // Passed without an own size, so the placeholder's own measures count and not
                // those of the picture that could not be decoded.
                panel->SetPicture(result.Image, result.Scaled);
                s.MissingShown = true;
            } else if (result.DecodeFailed) {
                panel->ClearPicture();
            } else {
                panel->SetPicture(result.Image, result.Scaled, result.PictureSize);
            }
        }
    } else {
        // With picture 3 shown, a request for 4 that finds nothing sets the number back to 3, so
        // the next step starts from the picture on the panel.
        if (result.ImageNumber > 1 && result.ImageNumber != s.LastImageNumber)
            panel->ImageNumber = s.LastImageNumber;   // stepping past the last picture keeps it
        if (s.NoImage || result.ImageNumber == 1)
            s.NoImage = true;
        if (result.ImageNumber == 1 && !s.MissingShown) {
            ResetImagePanelState(p);
            if (result.Placeholder) {
                panel->SetPicture(result.Image, result.Scaled);
                s.MissingShown = true;
            } else {
                panel->ClearPicture();
            }
        }
    }
    // A step past the last picture leaves the panel on the picture it shows, still found: the
    // commands on its file stay offered.
    s.Found = found || (result.ImageNumber > 1 && s.Found && panel->HasPicture() && !s.MissingShown);
    // A failure is reported when it happens, and again when the same file is shown unchanged, from
    // the values kept in the state. The size is valid only for a picture that was too large.
    if (result.DecodeFailed && !result.FailedName.isEmpty())
        Q_EMIT PictureFailed(result.FailedName, result.TooLarge ? result.PictureSize : QSize());
    else if (found && result.Unchanged && !s.FailedName.isEmpty())
        Q_EMIT PictureFailed(s.FailedName, s.FailedTooLarge);
    UpdateHint(p);
}

// Composes the hint's texts from category, picture size and type, such as 640x480 (PNG), or no
// details for an empty panel. New texts may change the width of the box, so a visible hint is
// placed again.
void TImagePanelsArea::UpdateHint(int p)
{
    TImagePanel *panel = Panels[size_t(p)];
    const ImagePanelState &s = States[size_t(p)];
    if (s.Category < 0 || s.Category >= ImageCategoryCount)
        return;
    QString details;
    if (panel->HasPicture()) {
        details = QStringLiteral("%1x%2").arg(panel->PictureSize().width()).arg(panel->PictureSize().height());
        if (!s.ImageType.isEmpty())
            details += QStringLiteral(" (") + s.ImageType + QLatin1Char(')');
    }
    const QString name = QString::fromLatin1(ImageCategoryTable[s.Category].DisplayName);
    if (panel->Hint->Name() != name || panel->Hint->Details() != details)
        panel->Hint->SetTexts(name, details, s.FromArchive);
    if (panel->Hint->isVisible())
        PlaceHint(panel);
}

// The order matters: the texts set the size of the box, the size decides its parent and place, and
// only then is it shown, so it does not jump.
void TImagePanelsArea::ShowHint(TImagePanel *panel)
{
    UpdateHint(panel->Panel);
    PlaceHint(panel);
    panel->Hint->show();
    panel->Hint->raise();
}

// A box larger than its panel would be cut by it: it is shown by the images panel over the
// panels beside it, or by the window when the images panel too is smaller than the box.
void TImagePanelsArea::PlaceHint(TImagePanel *panel)
{
    TImageHintBox *hint = panel->Hint;
    const QSize box = hint->size();
    QWidget *host = panel;
    // Tried from the smallest to the largest. If none is large enough the loop ends with the
    // window as host, and PlaceHintBoxOver keeps the start of the box in view.
    for (QWidget *candidate : {static_cast<QWidget *>(panel), static_cast<QWidget *>(this), window()}) {
        host = candidate;
        if (candidate->width() >= box.width() && candidate->height() >= box.height())
            break;
    }
    if (hint->parentWidget() != host) {
        // Changing the parent hides the widget, so its visibility is read before and restored
        // after.
        const bool shown = hint->isVisible();
        hint->setParent(host);
        hint->setVisible(shown);
    }
    // mapTo requires the host to be the panel itself or one of its ancestors, which holds for the
    // three candidates above.
    hint->move(PlaceHintBoxOver(box, QRect(panel->mapTo(host, QPoint(0, 0)), panel->size()), host->size(),
                                looks_.HintPosition));
    hint->raise();
}

void TImagePanelsArea::HideHint(TImagePanel *panel)
{
    panel->Hint->hide();
    if (panel->Hint->parentWidget() != panel)
        panel->Hint->setParent(panel);   // it goes with its panel
}

// Forgets what the panel showed without touching the picture, the categories, the image number or
// MissingShown; callers handle those themselves. With key and Found cleared, the next request
// reads the picture in full.
void TImagePanelsArea::ResetImagePanelState(int p)
{
    ImagePanelState &s = States[size_t(p)];
    s.FileName.clear();
    s.ShownKey.clear();
    s.ShownArcadeSystem = -1;
    s.NoImage = true;
    s.FromArchive = false;
    s.FromParent = false;
    s.Found = false;
    s.ImageType.clear();
    s.FailedName.clear();
    s.FailedTooLarge = QSize();
}

void TImagePanelsArea::ResetImagePanels()
{
    for (int p = 1; p <= 4; ++p) {
        ResetImagePanelState(p);
        // Cleared here so that the next missing picture sets a placeholder again instead of being
        // taken as already shown.
        States[size_t(p)].MissingShown = false;
        States[size_t(p)].Found = false;
    }
}

// Empties the panel and drops its request; without the cancel, a picture still being read could
// appear on the cleared panel. The number is not checked and must be 1 to 4.
void TImagePanelsArea::ClearImagePanel(int p)
{
    Panels[size_t(p)]->ClearPicture();
    Loader->Cancel(p);
}

void TImagePanelsArea::ClearImagePanels()
{
    for (int p = 1; p <= 4; ++p)
        ClearImagePanel(p);
}

// Both numbers go back together, as ApplyResult falls back on LastImageNumber. If that stayed at
// 3, a new game without a second picture would be sent to number 3 when stepping to 2.
void TImagePanelsArea::ResetImageNumbers()
{
    for (int p = 1; p <= 4; ++p) {
        Panels[size_t(p)]->ImageNumber = 1;
        States[size_t(p)].LastImageNumber = 1;
    }
}

#include "moc_uImagePanels.cpp"
