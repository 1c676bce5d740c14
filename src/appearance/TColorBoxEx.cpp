/*
 * Fills a combo box with named colours and keeps each colour value in its item's user data, where
 * painting and selection read it. Rebuild makes the list from the style bits, with the custom
 * entry, if there is one, at index 0. lastIndex_ holds the last accepted entry, so that a
 * cancelled colour choice can go back to it. A user's choice runs through OnActivated and ends in
 * colorSelected; SetSelected changes the entry without that signal.
 */
#include "appearance/TColorBoxEx.h"

#include "platform/PlatformServices.h"

#include <QColorDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <array>
#include <cmath>

using namespace ControlPaint;

namespace {
struct NamedColor {
    WinColor color;
    const char *name;
    const char *prettyName;
};
// The values hold blue, green and red from the high byte down: 0x0000FF is red and 0xFF0000 is
// blue.
constexpr std::array<NamedColor, 16> kStandard = {{
    {0x000000, "clBlack", "Black"}, {0x000080, "clMaroon", "Maroon"}, {0x008000, "clGreen", "Green"},
    {0x008080, "clOlive", "Olive"}, {0x800000, "clNavy", "Navy"}, {0x800080, "clPurple", "Purple"},
    {0x808000, "clTeal", "Teal"}, {0x808080, "clGray", "Gray"}, {0xC0C0C0, "clSilver", "Silver"},
    {0x0000FF, "clRed", "Red"}, {0x00FF00, "clLime", "Lime"}, {0x00FFFF, "clYellow", "Yellow"},
    {0xFF0000, "clBlue", "Blue"}, {0xFF00FF, "clFuchsia", "Fuchsia"}, {0xFFFF00, "clAqua", "Aqua"},
    {0xFFFFFF, "clWhite", "White"},
}};
constexpr std::array<NamedColor, 4> kExtended = {{
    {0xC0DCC0, "clMoneyGreen", "Money Green"}, {0xF0CAA6, "clSkyBlue", "Sky Blue"},
    {0xF0FBFF, "clCream", "Cream"}, {0xA4A0A0, "clMedGray", "Medium Gray"},
}};
// These are not RGB values but stand for system colours, with 0xFF in the top byte. They stay like
// this in the items and in Selected(); PaintItem has ResolveColor turn them into a real colour.
constexpr std::array<NamedColor, 12> kSystem = {{
    {0xFF000005, "clWindow", "Window"}, {0xFF000008, "clWindowText", "Window Text"},
    {0xFF00000D, "clHighlight", "Highlight"}, {0xFF00000E, "clHighlightText", "Highlight Text"},
    {0xFF00000F, "clBtnFace", "Button Face"}, {0xFF000010, "clBtnShadow", "Button Shadow"},
    {0xFF000011, "clGrayText", "Gray Text"}, {0xFF000012, "clBtnText", "Button Text"},
    {0xFF000014, "clBtnHighlight", "Button Highlight"}, {0xFF000015, "cl3DDkShadow", "3D Dark Shadow"},
    {0xFF000018, "clInfoBk", "Info Background"}, {0xFF000017, "clInfoText", "Info Text"},
}};
}

TColorBoxEx::TColorBoxEx(QWidget *parent) : TComboBoxExBase(parent, 0, 0)
{
    CustomColorChooser = [this](WinColor current) -> std::optional<WinColor> {
        KeepQtSettingsOffNonRegularFiles();
        const QColor c = QColorDialog::getColor(ResolveColor(current, palette()), this);
        // QColorDialog returns an invalid colour when the user cancels. The empty result tells
        // OnActivated to restore the previous entry.
        if (!c.isValid())
            return std::nullopt;
        return ToWinColor(c);
    };
    // QComboBox emits activated for the user's choice and not for setCurrentIndex, so SetSelected
    // and the step back after a cancel do not come round to OnActivated again.
    connect(this, qOverload<int>(&QComboBox::activated), this, &TColorBoxEx::OnActivated);
    Rebuild();
}

void TColorBoxEx::SetStyle(int style)
{
    if (style == style_)
        return;
    // Read before Rebuild, whose clear() drops the selection. When the new list has neither this
    // colour nor a custom entry, SetSelected finds nothing and the list keeps its fresh selection.
    const WinColor keep = Selected();
    style_ = style;
    Rebuild();
    SetSelected(keep);
}

void TColorBoxEx::Rebuild()
{
    clear();
    const bool pretty = style_ & cbPrettyNames;
    auto add = [&](const QString &text, WinColor c) { addItem(text, QVariant::fromValue<quint32>(c)); };
    // Must be added first: ItemText, SetSelected and OnActivated take index 0 for the custom entry
    // whenever this bit is set. It starts out black, and a rebuild resets it to that.
    if (style_ & cbCustomColor)
        add("Custom...", clBlack);
    if (style_ & cbIncludeDefault)
        add(pretty ? "Default" : "clDefault", ControlPaint::clDefault);
    if (style_ & cbIncludeNone)
        add(pretty ? "None" : "clNone", ControlPaint::clNone);
    auto addAll = [&](const auto &table) {
        for (const NamedColor &n : table)
            add(pretty ? n.prettyName : n.name, n.color);
    };
    if (style_ & cbStandardColors)
        addAll(kStandard);
    if (style_ & cbExtendedColors)
        addAll(kExtended);
    if (style_ & cbSystemColors)
        addAll(kSystem);
    // QComboBox makes the first item added to an empty list current, and lastIndex_ starts at that
    // same entry.
    lastIndex_ = count() > 0 ? 0 : -1;
}

WinColor TColorBoxEx::ItemColor(int index) const
{
    // An empty list has the current index -1, so Selected() then gives black, just as a real black
    // entry does.
    if (index < 0 || index >= count())
        return clBlack;
    return itemData(index, Qt::UserRole).value<quint32>();
}

QString TColorBoxEx::ItemText(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    const bool customEntry = (style_ & cbCustomColor) && index == 0;
    return customEntry ? ColorBoxEx::ItemDisplayText(itemText(index), ItemColor(index)) : itemText(index);
}

QRect TColorBoxEx::ItemTextRect(const QRect &item)
{
    // 5 pixels right of the swatch, a square as high as the item, one pixel in.
    const int left = item.left() + 1 + std::max(0, item.height() - 2) + 5;
    // right() + 1 is the edge just past the item. An item at x = 0 that is 100 wide and 20 high
    // has left = 0 + 1 + 18 + 5 = 24, which leaves 76 pixels for the text. An item too narrow for
    // its swatch gets width 0, not a negative one.
    return QRect(left, item.top(), std::max(0, item.right() + 1 - left), item.height());
}

QSize TColorBoxEx::sizeHint() const { return TComboBoxExBase::sizeHint().expandedTo(minimumSizeHint()); }

QSize TColorBoxEx::minimumSizeHint() const
{
    QSize hint = TComboBoxExBase::minimumSizeHint();
    const QFontMetricsF fm(font());
    // Measured with white, 255 in each channel, rather than with the present custom colour, so
    // that a later choice with more digits still fits.
    qreal widest = fm.horizontalAdvance(ColorBoxEx::ItemDisplayText(QStringLiteral("Custom..."), 0xFFFFFF));
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(ItemText(i)));
    // What of a box's width is not text (frame, swatch, button) does not change with the width;
    // the swatch is as wide as the box is high, and layouts give a box the height its size hint
    // asks.
    const QSize probe(400, std::max(hint.height(), TComboBoxExBase::sizeHint().height()));
    // If FaceRect left 380 by 20 of the 400 pixels, the text would get 380 - 24 = 356 and notText
    // would be 44. A widest text of 90.3 is rounded up to 91, so the box would ask for at least
    // 135.
    const int notText = probe.width() - ItemTextRect(FaceRect(probe)).width();
    hint.setWidth(std::max({hint.width(), notText + int(std::ceil(widest)), layoutWidth_}));
    return hint;
}

void TColorBoxEx::SetLayoutWidth(int width)
{
    if (width == layoutWidth_)
        return;
    layoutWidth_ = width;
    // Both size hints depend on layoutWidth_, so the layout has to be told to ask for them again.
    updateGeometry();
}

WinColor TColorBoxEx::Selected() const { return ItemColor(currentIndex()); }

void TColorBoxEx::SetSelected(WinColor c)
{
    // The custom entry is left out of the search so that a named entry wins: with the default
    // style, 0x0000FF selects Red even when the custom entry holds the same value.
    const int first = (style_ & cbCustomColor) ? 1 : 0;
    for (int i = first; i < count(); ++i)
        if (ItemColor(i) == c) {
            setCurrentIndex(i);
            lastIndex_ = i;
            return;
        }
    // Without a custom entry, a colour the list lacks leaves the selection as it was.
    if (style_ & cbCustomColor) {
        setItemData(0, QVariant::fromValue<quint32>(c), Qt::UserRole);
        setCurrentIndex(0);
        lastIndex_ = 0;
        update();
    }
}

void TColorBoxEx::OnActivated(int index)
{
    if ((style_ & cbCustomColor) && index == 0 && CustomColorChooser) {
        // QComboBox has already made entry 0 current by now, so only lastIndex_ still knows the
        // entry before it. The chooser starts from the colour the custom entry holds.
        const std::optional<WinColor> chosen = CustomColorChooser(ItemColor(0));
        if (!chosen) {
            setCurrentIndex(lastIndex_);   // cancelled: the previous entry stays
            return;
        }
        setItemData(0, QVariant::fromValue<quint32>(*chosen), Qt::UserRole);
    }
    // Reached only with an accepted choice, so a cancelled one neither moves lastIndex_ nor emits
    // colorSelected.
    lastIndex_ = index;
    update();
    Q_EMIT colorSelected(Selected());
}

void TColorBoxEx::PaintItem(QPainter &p, const QRect &r, int index, bool selected, bool focused, bool)
{
    const QPalette &pal = palette();
    bool framed = false;
    if (selected && index >= 0)
        framed = ColorBoxEx::PaintSelection(p, r, Colors(), CustomColorsEnabled(), pal, 0);
    else
        p.fillRect(r, ItemBackground());
    if (index < 0)
        return;
    // The swatch: a square as high as the item, one pixel in.
    WinColor c = ItemColor(index);
    // Default and none are markers, so the swatch shows a substitute colour for them. This affects
    // the painting only: Selected() still returns clDefault or clNone.
    if (c == ControlPaint::clDefault)
        c = defaultColor_;
    else if (c == ControlPaint::clNone)
        c = noneColor_;
    const QRect swatch(r.left() + 1, r.top() + 1, r.height() - 2, r.height() - 2);
    p.fillRect(swatch, ResolveColor(c, pal));
    p.setPen(selected ? QColor(Qt::white) : QColor(0x80, 0x80, 0x80));
    p.setBrush(Qt::NoBrush);
    // drawRect reaches one pixel beyond the size it is given. In an item 20 high the swatch is 18
    // wide, and a rectangle of 17 keeps the outline on its outermost pixels.
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
    p.setPen(ItemTextColor(selected));
    p.setFont(font());
    const QString s = ItemText(index);
    const int th = QFontMetrics(font()).height();
    // Centres the line of text: an item 20 high with text 15 high starts it (20 - 15) / 2 = 2
    // pixels down. The extra indent counts only with custom colours on.
    const int top = r.top() + (r.height() - th) / 2 + (CustomColorsEnabled() ? Colors().CaptionVertIndent : 0);
    // The text ends where the item ends: a long name is cut off there, never drawn over the
    // drop-down button beside it.
    const QRect text = ItemTextRect(r);
    p.drawText(QRect(text.left(), top, text.width(), th), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s);
    // framed keeps a second focus rectangle off a selection that PaintSelection reported as
    // framed.
    if (Colors().ShowFocusRect && focused && selected && !framed)
        PaintFocusRect(p, r);
}

#include "moc_TColorBoxEx.cpp"
