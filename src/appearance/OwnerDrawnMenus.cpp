/*
 * Measures and paints pop-up menu items with a gutter, images, a second line for hints and
 * bracketed shortcuts, and shows hover texts for hints that are not painted. TBcBarPopupMenu
 * installs MenuPaintStyle on itself, passes it on to plain sub-menus each time it is about to
 * show, and sends the QAction along in the style option so that the style can read hint and image
 * index. Measuring and painting repeat the same splitting and the same offsets, so a change to one
 * needs the matching change in the other. SectionPictureMenuStyle is a separate style that changes
 * just titled separators.
 */
#include "appearance/OwnerDrawnMenus.h"

#include "core/Globals.h"
#include "appearance/NightModeSwitch.h"
#include "appearance/TImageList.h"
#include "appearance/ThemeState.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <QActionGroup>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <array>

namespace {

// Stored as 0xBBGGRR.
constexpr std::array<MenuColorPair, MenuColorRoleCount> MenuColorPairs{{
    {0xFAFAFA, 0x272727}, {0xC5C5C5, 0x585048}, {0x993300, 0xAF912B}, {0x000000, 0xBFDFE0}, {0xC5C5C5, 0x808080},
    {0x6E1500, 0xFF9933}, {0x6E1500, 0x590000}, {0x6E1500, 0x6E1500}, {0xA4A0A0, 0x808080}, {0x808080, 0x4C4C4C},
    {0x399BF7, 0x399BF7}, {0x6E1500, 0x404B4C}, {0x00B7FF, 0x0078F0}, {0x00DCFF, 0x00A7F0}, {0xF4F9FE, 0xD2DEEE},
    {0xDAECFD, 0xA4C1EC}, {0xBDE0FD, 0x87B3EC}, {0x69CEFF, 0x2F93F0}, {0x9AF6FF, 0x53C8F0},
}};

// Red sits in the lowest byte: 0x993300 becomes red 0x00, green 0x33, blue 0x99.
QColor FromBgr(quint32 c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The cast gives null when the option carries no object or something other than an action, so
// callers have to cope with a null action; MenuItemHint does.
const QAction *ActionOf(const QStyleOption *option)
{
    return option ? qobject_cast<const QAction *>(option->styleObject) : nullptr;
}

// Zero stands for "no image list", which the gutter, width and height calculations each treat as a
// case of its own.
int ImageWidthOf(const QWidget *widget)
{
    auto *menu = qobject_cast<const TBcBarPopupMenu *>(widget);
    return menu && menu->Images ? menu->Images->Width() : 0;
}

// Both the global mode and a font at least 20 pixels high are needed, so a small font keeps the
// normal layout even in the large mode. MenuItemDrawsHint repeats this test with its own font
// metrics.
bool IsBig(const QStyleOption *option) { return UltraHD4KMode && option->fontMetrics.height() >= 20; }

// A separator's caption: the menu's font, two points smaller on a large screen.
QFont SeparatorCaptionFont(const QStyleOptionMenuItem *item, bool big)
{
    QFont font = item->font;
    // setPointSizeF needs a size above zero, hence the floor of 1.0.
    if (big)
        font.setPointSizeF(qMax(1.0, font.pointSizeF() - 2));
    return font;
}

}   // namespace

// The role is used directly as the index, without a range check, so the order of the table has to
// match the MenuColorRole values.
QColor MenuColor(MenuColorRole role, bool night)
{
    const MenuColorPair &pair = MenuColorPairs[role];
    return FromBgr(night ? pair.Night : pair.Light);
}

// From 24 pixels up the three numbers are the image width plus 12, 9 and 8: 32 gives 44, 41, 40. A
// width that is not listed, 0 included, takes the row of a 32 or a 16 pixel image, depending on
// big.
MenuGutter MenuGutterFor(int imageWidth, bool big)
{
    switch (imageWidth) {
    case 16: return {26, 25, 24};
    case 24: return {36, 33, 32};
    case 28: return {40, 37, 36};
    case 30: return {42, 39, 38};
    case 32: return {44, 41, 40};
    case 48: return {60, 57, 56};
    case 68: return {80, 77, 76};
    default: return big ? MenuGutter{44, 41, 40} : MenuGutter{26, 25, 24};
    }
}

// The hint lives in the action's status tip, so code that sets a status tip also changes the
// painted second line, the item's height and the hover text.
void SetMenuItemHint(QAction *action, const QString &hint) { action->setStatusTip(hint); }

QString MenuItemHint(const QAction *action) { return action ? action->statusTip() : QString(); }

namespace {

// The caption an item draws, without its shortcut.
QString MenuItemCaption(const QAction *action)
{
    QString caption = action->text();
    if (const qsizetype tab = caption.indexOf(QLatin1Char('\t')); tab >= 0)
        caption.truncate(tab);
    return caption;
}

// The tool tip Qt makes of the caption when none was set: no "...", no mnemonic marks.
QString CaptionToolTip(const QAction *action)
{
    // This has to match the text that QAction::toolTip derives from the caption, because
    // MenuItemHoverText compares the two to tell whether a tool tip was really set.
    QString text = action->text().isEmpty() ? action->iconText() : action->text();
    text.remove(QLatin1String("..."));
    // After a removal the loop steps past the character that moved into the gap, so a doubled mark
    // leaves one: "Save && &Exit" becomes "Save & Exit".
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char('&'))
            text.remove(i, 1);
    return text.trimmed();
}

// Where an item's hover text stands: beside the menu, level with the item, on the right, or on the
// left when the right has no room (and first for an item that opens a sub-menu, which takes the
// right), so that it never covers the caption of another item.
QPoint MenuHintPlace(const QRect &menu, const QRect &item, const QSize &hint, const QRect &screen, bool opensSubMenu)
{
    constexpr int Gap = 2;
    // QRect::right() is the last pixel inside, hence the + 1. A menu at x 100 and 200 wide has
    // right() 299, so the hint starts at 302.
    const int right = menu.right() + 1 + Gap;
    const int left = menu.left() - Gap - hint.width();
    const bool rightFits = right + hint.width() <= screen.right() + 1;
    const bool leftFits = left >= screen.left();
    // Left is taken only when it fits and is either preferred or the sole choice; otherwise x is
    // right, which the test below discards if neither side fits.
    const int x = leftFits && (opensSubMenu || !rightFits) ? left : right;
    // std::clamp requires that the upper bound is not below the lower one; the inner max ensures
    // this for a hint taller than the screen, which then starts at the top.
    const int y = std::clamp(item.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - hint.height()));
    if (rightFits || leftFits)
        return {x, y};
    // A menu as wide as the screen: under it or over it, whichever has room.
    const int under = std::clamp(item.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - hint.width()));
    if (menu.bottom() + 1 + hint.height() <= screen.bottom() + 1)
        return {under, menu.bottom() + 1};
    // Over the menu, but never above the top of the screen, even if the hint then overlaps the
    // menu.
    return {under, std::max(screen.top(), menu.top() - hint.height())};
}

// Qt offers no public access to its tool tip widget, so it is looked up by class name among the
// visible top-level windows. With no match the result is null and the tip stays where Qt placed
// it.
QWidget *ShownToolTip()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::ToolTip && w->inherits("QTipLabel") && w->isVisible())
            return w;
    return nullptr;
}

// Answers the tool-tip requests of every menu with its items' hover texts.
class MenuHoverHintFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, so it sees the events of every object and has to let others
    // through quickly. Returning false leaves an event to its receiver; returning true ends its
    // handling here.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto *menu = qobject_cast<QMenu *>(watched);
        if (!menu)
            return false;
        const auto *help = static_cast<const QHelpEvent *>(event);
        QAction *action = menu->actionAt(help->pos());
        if (!action)
            return false;
        const QString text = MenuItemHoverText(menu, action);
        // The event is consumed even without a text; passed on, it could make QMenu show the tip
        // derived from the caption, which just repeats the item. An older tip is hidden as well.
        if (text.isEmpty()) {
            QToolTip::hideText();
            return true;
        }
        const QRect item = menu->actionGeometry(action);
        // The item's rectangle makes Qt hide the tip once the pointer leaves that item. The tip is
        // shown before it is moved because its size is known only then.
        QToolTip::showText(help->globalPos(), text, menu, item);
        // Qt puts the tip under the pointer, over the item below; it moves beside the item.
        if (QWidget *tip = ShownToolTip()) {
            if (const QScreen *screen = menu->screen())
                tip->move(MenuHintPlace(menu->geometry(), item.translated(menu->mapToGlobal(QPoint(0, 0))),
                                        tip->frameGeometry().size(), screen->geometry(), action->menu() != nullptr));
        }
        return true;
    }
};

}   // namespace

// Predicts whether drawControl paints the hint as a second line, so that the hover text need not
// repeat it. The conditions mirror twoLines there: hint not empty, different from the caption, and
// a row higher than 40 or 22 pixels.
bool MenuItemDrawsHint(const QMenu *menu, const QAction *action)
{
    // Only the program's own pop-ups hand the painter the action, and with it the hint.
    if (!menu || !action || action->isSeparator() || !qobject_cast<const TBcBarPopupMenu *>(menu)
        || menu->style() != MenuPaintStyle::Instance())
        return false;
    const QString hint = MenuItemHint(action);
    if (hint.isEmpty() || hint == MenuItemCaption(action))
        return false;
    // The action's own font settings win over the menu's, so the height tested is that of the font
    // the item uses.
    const bool big = UltraHD4KMode && QFontMetrics(action->font().resolve(menu->font())).height() >= 20;
    return menu->actionGeometry(const_cast<QAction *>(action)).height() > (big ? 40 : 22);
}

// Joins up to two lines: the hint if it is not already painted, and a tool tip if one was really
// set. Separators, and items with nothing to add, give an empty string, which the event filter
// treats as "show nothing".
QString MenuItemHoverText(const QMenu *menu, const QAction *action)
{
    if (!action || action->isSeparator())
        return {};
    const QString hint = MenuItemHint(action);
    const bool drawn = MenuItemDrawsHint(menu, action);
    // toolTip() returns a text made from the caption when none was set; such a text is dropped
    // because the item already shows it.
    QString tip = action->toolTip();
    if (tip == CaptionToolTip(action))
        tip.clear();
    QStringList lines;
    if (!hint.isEmpty() && hint != MenuItemCaption(action) && !drawn)
        lines << hint;
    // A tip equal to the hint would show twice. The second branch is for a tip that equals a hint
    // left out above because it repeats the caption.
    if (!tip.isEmpty() && tip != hint)
        lines << tip;
    else if (!tip.isEmpty() && !drawn && lines.isEmpty())
        lines << tip;
    return lines.join(QLatin1Char('\n'));
}

// Can be called repeatedly: the static pointer allows one filter at a time. The application owns
// the filter, and the QPointer turns null with it. Before an application exists the call does
// nothing, so it has to be made again later.
void ShowMenuHintsOnHover()
{
    static QPointer<MenuHoverHintFilter> filter;
    QCoreApplication *app = QCoreApplication::instance();
    if (filter || !app)
        return;
    filter = new MenuHoverHintFilter(app);
    app->installEventFilter(filter);
}

TBcBarPopupMenu::TBcBarPopupMenu(const QString &title, QWidget *parent) : QMenu(title, parent)
{
    setStyle(MenuPaintStyle::Instance());
    // Done at each opening rather than once, so sub-menus added after construction are covered
    // too.
    connect(this, &QMenu::aboutToShow, this, [this] { PaintSubMenusAlike(this); });
}

// Walks down the whole tree of sub-menus, while the font stays that of the pop-up on which the
// walk began.
void TBcBarPopupMenu::PaintSubMenusAlike(QMenu *menu)
{
    // A sub-menu is part of its pop-up: its items are painted the same way, at the pop-up's font
    // (the large one on a large screen). A sub-menu with a look of its own keeps it.
    for (QAction *action : menu->actions()) {
        QMenu *sub = action->menu();
        // A nested TBcBarPopupMenu installs the style itself and handles its own sub-menus when it
        // opens, so the walk stops there.
        if (!sub || qobject_cast<TBcBarPopupMenu *>(sub))
            continue;
        // WA_SetStyle marks a widget that was given a style explicitly. Such a menu keeps it, and
        // the next test then skips its font and its sub-menus unless that style is this one.
        if (!sub->testAttribute(Qt::WA_SetStyle))
            sub->setStyle(MenuPaintStyle::Instance());
        if (sub->style() != MenuPaintStyle::Instance())
            continue;
        if (sub->font() != font())
            sub->setFont(font());
        PaintSubMenusAlike(sub);
    }
}

void TBcBarPopupMenu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    // The base call fills in the whole option, so the action has to be stored after it.
    QMenu::initStyleOption(option, action);
    // The painter needs the item's hint and image; the action travels with the option.
    option->styleObject = const_cast<QAction *>(action);
}

// Building on Fusion gives everything not painted here the same base whatever style the
// application uses. The proxy takes ownership of the base style.
MenuPaintStyle::MenuPaintStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

// One style serves all menus and is never deleted: QWidget::setStyle takes no ownership, so the
// style has to outlive each menu that uses it.
MenuPaintStyle *MenuPaintStyle::Instance()
{
    static MenuPaintStyle *style = new MenuPaintStyle;
    return style;
}

SectionPictureMenuStyle::SectionPictureMenuStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

SectionPictureMenuStyle *SectionPictureMenuStyle::Instance()
{
    static SectionPictureMenuStyle *style = new SectionPictureMenuStyle;
    return style;
}

namespace {

// The side of a section's picture: the size the picture was made at (a system's 32 or 48 pixels),
// at least as tall as its caption and a small icon.
int SectionPictureSide(const QStyleOptionMenuItem &item, const QStyle *style, const QWidget *widget)
{
    // With a small icon size of 16, a font 15 pixels high and pictures of 16 and 32, the side is
    // 32. An icon that reports no sizes falls back to the larger of the first two.
    int side = std::max(style->pixelMetric(QStyle::PM_SmallIconSize, &item, widget), item.fontMetrics.height());
    for (const QSize &size : item.icon.availableSizes())
        side = std::max(side, size.height());
    return side;
}

// Accepts null, so callers can pass the result of qstyleoption_cast unchecked. A separator without
// text fails the test and is left to the base style.
bool IsTitledSection(const QStyleOptionMenuItem *item)
{
    return item && item->menuItemType == QStyleOptionMenuItem::Separator && !item->text.isEmpty();
}

// Where the parts of a titled section stand in its row: the picture (when it has one), the
// caption after it, then the rule. The caption gets the whole width its text needs.
struct SectionPlaces {
    // Stays a null rectangle when the section has no icon; painting tests for that, and its height
    // then adds nothing to the measured row.
    QRect picture;
    QRect caption;
    int ruleLeft = 0;
};

// Shared by drawControl and sizeFromContents, so that the row is measured with the positions at
// which it is painted.
SectionPlaces PlaceSection(const QStyleOptionMenuItem &item, const QStyle *style, const QWidget *widget)
{
    constexpr int PictureMargin = 4;
    constexpr int CaptionMargin = 5;
    const QRect r = item.rect;
    SectionPlaces places;
    int left = r.left() + CaptionMargin;
    if (!item.icon.isNull()) {
        const int side = SectionPictureSide(item, style, widget);
        // With the row at x 0 and a side of 32, the picture covers 4 to 35 and the caption starts
        // at 41. A caption 100 pixels wide ends at 140, which puts the rule at 146.
        places.picture = QRect(r.left() + PictureMargin, r.top() + (r.height() - side) / 2, side, side);
        left = places.picture.right() + 1 + CaptionMargin;
    }
    places.caption = QRect(left, r.top(), item.fontMetrics.horizontalAdvance(item.text), r.height());
    places.ruleLeft = places.caption.right() + 1 + CaptionMargin;
    return places;
}

// The caption of a separator: its hint; a plain sub-menu's section has its own text.
QString SeparatorCaption(const QStyleOptionMenuItem *item, const QAction *action)
{
    // The hint comes first because the program's own pop-ups can name a separator through it; a
    // null action gives an empty hint and so leads to the text.
    const QString hint = MenuItemHint(action);
    return hint.isEmpty() ? item->text.trimmed() : hint;
}

}   // namespace

void SectionPictureMenuStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                          const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element != CE_MenuItem || !IsTitledSection(item)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The picture, the caption and the rule after it, placed as the size was measured.
    const SectionPlaces places = PlaceSection(*item, this, widget);
    painter->save();
    if (!places.picture.isNull())
        item->icon.paint(painter, places.picture);
    painter->setFont(item->font);
    proxy()->drawItemText(painter, places.caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item->palette,
                          item->state & State_Enabled, item->text, QPalette::Text);
    QColor rule = item->palette.color(QPalette::Text);
    rule.setAlpha(60);
    painter->setPen(rule);
    const int y = item->rect.center().y();
    // The rule stops 5 pixels before the right edge and is left out when the caption leaves no
    // room, as the line would otherwise run backwards.
    if (places.ruleLeft < item->rect.right() - 5)
        painter->drawLine(places.ruleLeft, y, item->rect.right() - 5, y);
    painter->restore();
}

QSize SectionPictureMenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                                const QWidget *widget) const
{
    const QSize hint = QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (type != CT_MenuItem || !IsTitledSection(item))
        return hint;
    // Measured at the row's left edge: wide enough for the picture, the whole caption and a
    // stretch of rule, in the section's own font (a bold title is wider than the menu's text).
    QStyleOptionMenuItem at(*item);
    // With the row starting at 0, ruleLeft can be read as the width used so far. The zero width
    // does no harm, since PlaceSection never looks at the right edge.
    at.rect = QRect(0, 0, 0, hint.height());
    const SectionPlaces places = PlaceSection(at, this, widget);
    // In the example of a rule starting at 146 the width is 166, so the rule runs from 146 to 160.
    const int width = places.ruleLeft + 20;
    // A 32 pixel picture asks for 36, which leaves 2 pixels above and below once it is centred.
    const int height = std::max({hint.height(), item->fontMetrics.height() + 2, places.picture.height() + 4});
    return {std::max(hint.width(), width), height};
}

// With twoPart false, the upper colours fill the whole rectangle and the frame and lower colours
// are ignored. Otherwise a one-pixel frame surrounds two gradients, a shorter upper and a taller
// lower one.
void DrawGradientRect(QPainter &painter, const QRect &rect, const QColor &frame, const QColor &lowerFrom,
                      const QColor &lowerTo, const QColor &upperFrom, const QColor &upperTo, bool twoPart)
{
    if (!twoPart) {
        QLinearGradient g(rect.topLeft(), rect.bottomLeft());
        g.setColorAt(0, upperFrom);
        g.setColorAt(1, upperTo);
        painter.fillRect(rect, g);
        return;
    }
    const int h = rect.height();
    const int k = qRound(h / 2.0);
    // A height of 24 gives k = 12, upper = 10 - 1 = 9 and lower = 24 - 9 - 2 = 13; with the two
    // frame rows that makes 24 again. The floors at 0 keep very low rectangles from getting
    // negative heights.
    const int upper = qMax(0, qRound(0.8 * k) - 1);
    const int lower = qMax(0, h - upper - 2);
    const QRect upperRect(rect.left() + 1, rect.top() + 1, rect.width() - 2, upper);
    const QRect lowerRect(rect.left() + 1, upperRect.bottom() + 1, rect.width() - 2, lower);
    // The frame colour fills everything first; the gradients then cover all but its outer pixel.
    painter.fillRect(rect.adjusted(0, 0, 0, 0), frame);
    QLinearGradient gu(upperRect.topLeft(), upperRect.bottomLeft());
    gu.setColorAt(0, upperFrom);
    gu.setColorAt(1, upperTo);
    painter.fillRect(upperRect, gu);
    QLinearGradient gl(lowerRect.topLeft(), lowerRect.bottomLeft());
    gl.setColorAt(0, lowerFrom);
    gl.setColorAt(1, lowerTo);
    painter.fillRect(lowerRect, gl);
}

// Paints a whole menu item from the gutter to the sub-menu arrow. Its positions rely on the room
// that sizeFromContents reserves, so offsets, fonts and thresholds have to agree between the two.
void MenuPaintStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element != CE_MenuItem || !item) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const bool night = NightModeEnabled != 0;
    const bool big = IsBig(option);
    const QAction *action = ActionOf(option);
    const int imageWidth = ImageWidthOf(widget);
    const MenuGutter gutter = MenuGutterFor(imageWidth, big);
    const QRect r = item->rect;
    const QString hint = MenuItemHint(action);
    painter->save();
    painter->fillRect(QRect(r.left(), r.top(), gutter.GutterRight, r.height()), MenuColor(MenuBackground, night));

    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        // Without images the line starts at 26 or 36; sizeFromContents adds the same numbers when
        // it makes room for a caption.
        const int edge = imageWidth ? gutter.GutterRight : (big ? 36 : 26);
        painter->fillRect(QRect(r.left() + edge, r.top(), r.width() - edge, r.height()), MenuColor(MenuBackground, night));
        const QString caption = SeparatorCaption(item, action);
        const QFont captionFont = SeparatorCaptionFont(item, big);
        const int captionWidth = caption.isEmpty() ? 0 : QFontMetrics(captionFont).horizontalAdvance(caption);
        painter->setPen(MenuColor(MenuSeparatorLine, night));
        const int y = r.top() + r.height() / 2;
        // The line ends 5 pixels before the caption: in a row from 0 to 199 with a caption 60
        // wide, the line stops at 119 and the caption starts at 124.
        painter->drawLine(r.left() + edge, y, r.right() - captionWidth - 20, y);
        if (!caption.isEmpty()) {
            painter->setPen(MenuColor(MenuSeparatorCaption, night));
            painter->setFont(captionFont);
            painter->drawText(QRect(r.right() - captionWidth - 15, r.top(), captionWidth + 15, r.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, caption);
        }
        painter->restore();
        return;
    }

    const bool enabled = item->state & State_Enabled;
    // A disabled item is painted without the highlight even while it is the current one.
    const bool selected = (item->state & State_Selected) && enabled;
    const bool checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
    // The test is whether the property exists, not its value, so index 0 counts as an image;
    // AddMenuItem leaves the property unset for -1.
    const bool hasImage = action && action->property("imageIndex").isValid();
    // An item of a plain sub-menu may carry its picture itself.
    const bool ownIcon = !hasImage && !item->icon.isNull();
    int textLeft;
    if (selected) {
        // Smoothing is on just for the rounded outline; it goes off again so that the gradient's
        // edges and the corner points stay sharp.
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(MenuColor(MenuHighlightOutline, night));
        painter->setBrush(MenuColor(MenuHighlightOutline, night));
        painter->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter->setRenderHint(QPainter::Antialiasing, false);
        DrawGradientRect(*painter, r.adjusted(1, 1, -1, -1), MenuColor(MenuHighlightFrame, night),
                         MenuColor(MenuHighlightLower1, night), MenuColor(MenuHighlightLower2, night),
                         MenuColor(MenuHighlightUpper1, night), MenuColor(MenuHighlightUpper2, night), true);
        // The corner points come last because they recolour the pixels at the outer corners of the
        // finished highlight.
        painter->setPen(MenuColor(MenuHighlightCorners, night));
        for (const QPoint &p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
            painter->drawPoint(p);
        textLeft = r.left() + gutter.SelectedIndent;
    } else {
        painter->fillRect(QRect(r.left() + gutter.GutterRight, r.top(), r.width() - gutter.GutterRight, r.height()),
                          MenuColor(MenuBackground, night));
        textLeft = r.left() + gutter.TextLeft;
    }
    textLeft += 4;

    // The image, or a tick (a dot for radio items) for a checked item without one.
    const QRect imageBox(r.left() + 4, r.top(), qMax(16, imageWidth), r.height());
    // A checked item with a picture shows a frame round the gutter, since its picture takes the
    // place where a tick would stand.
    if ((hasImage || ownIcon) && checked) {
        painter->setPen(MenuColor(selected ? MenuCheckedFrameSelected : MenuCheckedFrame, night));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRect(r.left() + 2, r.top() + 2, gutter.GutterRight - 4, r.height() - 5), 2, 2);
    }
    auto *menu = qobject_cast<const TBcBarPopupMenu *>(widget);
    if (hasImage && menu && menu->Images) {
        const int index = action->property("imageIndex").toInt();
        menu->Images->Draw(*painter, imageBox.left(), r.top() + (r.height() - menu->Images->Height()) / 2, index, enabled);
    } else if (ownIcon) {
        // The side is limited by gutter and row: with a gutter of 26 and a row of 26 the
        // candidates are 16, 20 and 22, so a 16 pixel icon is drawn 5 pixels from the left.
        const int side = std::min({big ? 32 : 16, gutter.GutterRight - 6, r.height() - 4});
        item->icon.paint(painter, QRect(r.left() + (gutter.GutterRight - side) / 2, r.top() + (r.height() - side) / 2, side, side),
                         Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
    } else if (checked) {
        painter->setPen(QPen(MenuColor(enabled ? (selected ? MenuSelectedText : MenuText) : MenuDisabledText, night), 2));
        const QPoint c(r.left() + gutter.GutterRight / 2, r.center().y());
        if (item->checkType == QStyleOptionMenuItem::Exclusive) {
            painter->setBrush(painter->pen().color());
            painter->drawEllipse(c, 3, 3);
        } else {
            painter->drawLine(c + QPoint(-4, 0), c + QPoint(-1, 3));
            painter->drawLine(c + QPoint(-1, 3), c + QPoint(5, -4));
        }
    }

    QString caption = item->text;
    QString shortcut;
    // Text after the first tab is the shortcut: "Open" + tab + "Ctrl+O" is drawn as "Open" on the
    // left and "[Ctrl+O]" on the right.
    if (const int tab = caption.indexOf(QLatin1Char('\t')); tab >= 0) {
        shortcut = caption.mid(tab + 1);
        caption.truncate(tab);
    }
    QFont font = item->font;
    // Of the action's own font just the bold setting is taken over; size and family come from the
    // option.
    if (action && action->font().bold())
        font.setBold(true);
    painter->setFont(font);
    const QColor textColour = !enabled ? MenuColor(MenuDisabledText, night)
                                       : MenuColor(selected ? MenuSelectedText : MenuText, night);
    // Keep this in step with MenuItemDrawsHint: if the two differ, a hint appears twice or not at
    // all.
    const bool twoLines = !hint.isEmpty() && hint != caption && r.height() > (big ? 40 : 22);
    const QRect textRect(textLeft, r.top(), r.right() - textLeft, r.height());
    painter->setPen(textColour);
    // Mnemonic marks are interpreted in the caption alone; the hint is drawn without this flag, so
    // an "&" in it stays visible.
    const int flags = Qt::TextShowMnemonic | Qt::AlignLeft;
    if (twoLines) {
        const QFontMetrics fm(font);
        painter->drawText(textRect.adjusted(0, 2, 0, 0), flags | Qt::AlignTop, caption);
        QFont small = font;
        small.setBold(false);
        small.setPointSizeF(qMax(1.0, font.pointSizeF() - (big ? 2 : 1)));
        painter->setFont(small);
        painter->setPen(!enabled ? MenuColor(MenuDisabledText, night)
                                 : MenuColor(selected ? MenuHintLineSelected : MenuHintLine, night));
        // The second line starts below the caption's font height: at 15 pixels in the normal
        // layout that is 2 + 15 - 1 = 16 from the top. TwoLineItemHeight adds up the same
        // distances.
        painter->drawText(textRect.adjusted(0, 2 + fm.height() + (big ? 4 : -1), 0, 0), Qt::AlignLeft | Qt::AlignTop, hint);
        painter->setFont(font);
    } else {
        painter->drawText(textRect, flags | Qt::AlignVCenter, caption);
    }
    if (!shortcut.isEmpty()) {
        QFont plain = font;
        plain.setBold(false);
        painter->setFont(plain);
        const QString text = QLatin1Char('[') + shortcut + QLatin1Char(']');
        const int w = QFontMetrics(plain).horizontalAdvance(text);
        // The margin is one pixel smaller when selected, so the shortcut moves one pixel to the
        // right under the highlight.
        const int right = big ? (selected ? 19 : 20) : (selected ? 11 : 12);
        painter->setPen(!enabled ? MenuColor(MenuDisabledText, night)
                                 : MenuColor(selected ? MenuShortcutSelected : MenuShortcut, night));
        painter->drawText(QRect(r.right() - w - right, r.top(), w + 2, r.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        painter->setPen(QPen(textColour, 1.5));
        const QPoint c(r.right() - 12 + 3, r.center().y());
        painter->drawLine(c + QPoint(-2, -4), c + QPoint(2, 0));
        painter->drawLine(c + QPoint(2, 0), c + QPoint(-2, 4));
    }
    painter->restore();
}

namespace {

// A valid BorderColor property, as set by ApplyNightModeToPopupMenu, switches on the custom frame.
// drawPrimitive and pixelMetric share this test so that frame and reserved width change together.
bool HasBorderColors(const QWidget *widget)
{
    return widget && widget->property("BorderColor").isValid();
}

}   // namespace

void MenuPaintStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    if (element != PE_FrameMenu || !HasBorderColors(widget)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRect r = option->rect;
    painter->save();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(FromBgr(widget->property("BorderColor").toUInt()));
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the right and
    // bottom are pulled in to stay within the frame.
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    painter->setPen(FromBgr(widget->property("InnerBorderColor").toUInt()));
    painter->drawRect(r.adjusted(1, 1, -2, -2));
    painter->restore();
}

int MenuPaintStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // One pixel for the outer and one for the inner line that drawPrimitive draws; a smaller width
    // would let items cover the frame.
    if (metric == PM_MenuPanelWidth && HasBorderColors(widget))
        return 2;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize MenuPaintStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                       const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (type != CT_MenuItem || !item)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    const bool big = IsBig(option);
    const QAction *action = ActionOf(option);
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        // Wide enough for its caption after the line's start.
        const QString caption = SeparatorCaption(item, action);
        const QFontMetrics captionMetrics(SeparatorCaptionFont(item, big));
        // The painted caption starts 15 pixels plus its width before the right edge and the line
        // ends 5 further left. The 35 therefore leaves a short piece of line: a 60 pixel caption
        // asks for 60 + 26 + 35 = 121.
        const int captionRoom = caption.isEmpty() ? 0 : captionMetrics.horizontalAdvance(caption) + (big ? 36 : 26) + 35;
        int height = big ? 25 : qMax(9, size.height());
        // A caption keeps its whole line, descenders included, in whatever font the menu has.
        if (!caption.isEmpty())
            height = qMax(height, captionMetrics.height() + 2);
        return {qMax(size.width(), captionRoom), height};
    }
    const QFontMetrics &fm = item->fontMetrics;
    QString caption = item->text;
    QString shortcut;
    if (const int tab = caption.indexOf(QLatin1Char('\t')); tab >= 0) {
        shortcut = caption.mid(tab + 1);
        caption.truncate(tab);
    }
    const QString hint = MenuItemHint(action);
    int width = fm.horizontalAdvance(caption);
    if (!hint.isEmpty() && hint != caption)
        width = qMax(width, fm.horizontalAdvance(hint) - 10);
    // Measured with the brackets, as drawControl adds them. The extra 30 separates the shortcut
    // from the caption.
    if (!shortcut.isEmpty())
        width += fm.horizontalAdvance(QLatin1Char('[') + shortcut + QLatin1Char(']')) + 10 + 20;
    width += 30;   // room for the sub-menu arrow and the right margin
    // For a caption 100 wide with no hint, shortcut or images, the normal layout gives 100 + 30 +
    // 26 + 16 = 172.
    const int imageWidth = ImageWidthOf(widget);
    if (!imageWidth)
        width += MenuGutterFor(0, big).GutterRight + (big ? 32 : 16);
    else
        width += imageWidth + MenuGutterFor(imageWidth, big).GutterRight;
    // Collects what the height depends on into plain values, so that MenuItemHeight needs neither
    // widget nor option. Without an action the item name stays empty and Radio false, and the
    // rules for menu names still apply.
    MenuItemFacts facts;
    facts.ItemName = action ? action->objectName() : QString();
    facts.MenuName = widget ? widget->objectName() : QString();
    if (const auto *menu = qobject_cast<const QMenu *>(widget))
        facts.ParentItemName = menu->menuAction()->objectName();
    facts.Radio = action && action->actionGroup() && action->actionGroup()->isExclusive();
    facts.HasHint = !hint.isEmpty() && hint != caption;
    facts.ImageWidth = imageWidth;
    if (const auto *menu = qobject_cast<const TBcBarPopupMenu *>(widget); menu && menu->Images)
        facts.ImageHeight = menu->Images->Height();
    facts.Big = big;
    facts.GivenHeight = size.height();
    int height = MenuItemHeight(facts);
    // A hint is drawn on a second line: the item is tall enough for both lines in any font.
    if (facts.HasHint)
        height = qMax(height, TwoLineItemHeight(item->font, big));
    // Two pixels are added to every height from the rules, so a one-line item of 24 becomes a row
    // of 26.
    return {width, height + 2};
}

// Adds up the two lines as drawControl places them, with 2 pixels above and below. Line heights of
// 15 and 13 give 2 + 15 - 1 + 13 + 2 = 31, so the minimum of 34 applies; 20 and 18 give 41, which
// wins.
int TwoLineItemHeight(const QFont &font, bool big)
{
    QFont small = font;
    small.setBold(false);
    small.setPointSizeF(qMax(1.0, font.pointSizeF() - (big ? 2 : 1)));
    const int height = 2 + QFontMetrics(font).height() + (big ? 4 : -1) + QFontMetrics(small).height() + 2;
    return qMax(big ? 58 : 34, height);
}

// The first matching rule decides, so the order matters: no images, then the custom system
// sub-menu, then items and sub-menus with a fixed two-line height, then menus that depend on the
// hint, and last the image height. Items and menus are recognised by object name, so renaming one
// can change its row height.
int MenuItemHeight(const MenuItemFacts &f)
{
    const int twoLines = f.Big ? 58 : 34;
    const int oneLine = f.Big ? 40 : 24;
    // Without images an item with a hint keeps the room for its second line.
    if (f.ImageWidth == 0)
        return f.HasHint ? twoLines : oneLine;
    auto byImageHeight = [&]() {
        // In the large layout just these three heights differ; others fall through to the normal
        // table, so a 24 pixel image gives 34 in both. A height in neither table keeps the one Qt
        // proposed.
        if (f.Big) {
            switch (f.ImageHeight) {
            case 32: return 40;
            case 48: return 58;
            case 68: return 78;
            default: break;
            }
        }
        switch (f.ImageHeight) {
        case 16: return 22;
        case 24: return 34;
        case 28: return 32;
        case 30: return 34;
        case 32: return 38;
        default: return f.GivenHeight;
        }
    };
    if (f.ParentItemName == QLatin1String("PopupPlayGameWithCustomSystem"))
        return !f.HasHint ? oneLine : f.Big ? 58 : byImageHeight();
    static const QStringList twoLineItems = {
        QStringLiteral("PopupSelectScanGamesMode"), QStringLiteral("PopupAutoRunGameAlterMAME"),
        QStringLiteral("PopupAutoRunGameAlterMAME2"), QStringLiteral("PopupVideoPreviewPlay"),
        QStringLiteral("PopupEnableAutoRunCustomGamesWithMAME"), QStringLiteral("PopupPlayGameExtraParametersMAME"),
        QStringLiteral("PopupDeleteSelectedGamesFromGamesList"),
        QStringLiteral("PopupMachinesListSidePanelFiltersMachinesList_Customize")};
    static const QStringList twoLineSubmenus = {QStringLiteral("PopupGameIconSize"), QStringLiteral("PopupTilesViewGameIconsSize"),
                                                QStringLiteral("PopupCustomParameters")};
    // These get the two-line height even without a hint, unlike the menus listed below.
    if (twoLineItems.contains(f.ItemName) || twoLineSubmenus.contains(f.ParentItemName))
        return twoLines;
    static const QStringList hintMenus = {QStringLiteral("MainMenuOptions"), QStringLiteral("PopupFilterGameTitle"),
                                          QStringLiteral("PopupMenuImages"), QStringLiteral("MenuCustomEmuParameters"),
                                          QStringLiteral("PopupFavoritesManagerSettings"), QStringLiteral("PopupMenuOptions")};
    static const QStringList hintSubmenus = {QStringLiteral("PopupSelectGameStartup"), QStringLiteral("PopupThumbnails")};
    // In PopupMenuViewMode radio items are left out and take their height from the images.
    if (hintMenus.contains(f.MenuName) || hintSubmenus.contains(f.ParentItemName)
        || (f.MenuName == QLatin1String("PopupMenuViewMode") && !f.Radio))
        return f.HasHint ? twoLines : oneLine;
    return byImageHeight();
}

// Returns the new action, owned by the parent menu, or null when there is no parent or a duplicate
// was refused, so callers have to test the result before using it.
QAction *AddMenuItem(QMenu *parent, const QString &caption, int imageIndex, bool radio, bool autoCheck,
                     bool allowDuplicate, const QString &hint)
{
    if (!parent)
        return nullptr;
    // The whole text is compared, mnemonic marks and shortcut included: "open" counts as a
    // duplicate of "Open", but "&Open" does not.
    if (!allowDuplicate)
        for (const QAction *existing : parent->actions())
            if (existing->text().compare(caption, Qt::CaseInsensitive) == 0)
                return nullptr;
    auto *action = new QAction(caption, parent);
    if (autoCheck || radio)
        action->setCheckable(true);
    if (radio) {
        // One group per menu, found again by name, makes all radio items added here exclude one
        // another. Searching direct children alone keeps a sub-menu's group from being picked up.
        auto *group = parent->findChild<QActionGroup *>(QStringLiteral("RadioItems"), Qt::FindDirectChildrenOnly);
        if (!group) {
            group = new QActionGroup(parent);
            group->setObjectName(QStringLiteral("RadioItems"));
        }
        group->addAction(action);
    }
    SetMenuItemHint(action, hint);
    if (imageIndex != -1)
        action->setProperty("imageIndex", imageIndex);
    // The word "disabled" as a hint, in any letter case, makes the item start out checked; it does
    // not disable it. The item is made checkable first so that the check takes effect.
    if (hint.compare(QLatin1String("disabled"), Qt::CaseInsensitive) == 0) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    parent->addAction(action);
    return action;
}

// Stores the colours as properties that MenuPaintStyle reads when it paints the frame; they must
// convert to an unsigned number with red in the lowest byte. Once BorderColor is set, the panel
// width becomes 2 for menus using that style.
void ApplyNightModeToPopupMenu(QMenu *menu, const MainWindowColors &colors)
{
    if (!menu)
        return;
    menu->setProperty("BorderColor", colors.popupMenuBorderColor);
    menu->setProperty("InnerBorderColor", colors.popupMenuInnerBorderColor);
    // Written just on a real change, so that nothing watching the property is notified needlessly.
    if (menu->property("Flat").toBool() != colors.popupMenuFlat)
        menu->setProperty("Flat", colors.popupMenuFlat);
    menu->update();
}

void SetPopupMenuFontSize(QMenu *menu)
{
    if (!menu)
        return;
    QFont f = menu->font();
    // A font sized in pixels reports -1 here, so it differs and is switched to the default point
    // size. Plain sub-menus take over the new font when their TBcBarPopupMenu next opens.
    if (f.pointSize() != GetDefaultFontSize()) {
        f.setPointSize(GetDefaultFontSize());
        menu->setFont(f);
    }
}

#include "moc_OwnerDrawnMenus.cpp"
