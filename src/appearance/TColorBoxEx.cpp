#include "appearance/TColorBoxEx.h"

#include <QColorDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <array>

using namespace ControlPaint;

namespace {
struct NamedColor {
    WinColor color;
    const char *name;
    const char *prettyName;
};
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
constexpr std::array<NamedColor, 12> kSystem = {{
    {0xFF000005, "clWindow", "Window"}, {0xFF000008, "clWindowText", "Window Text"},
    {0xFF00000D, "clHighlight", "Highlight"}, {0xFF00000E, "clHighlightText", "Highlight Text"},
    {0xFF00000F, "clBtnFace", "Button Face"}, {0xFF000010, "clBtnShadow", "Button Shadow"},
    {0xFF000011, "clGrayText", "Gray Text"}, {0xFF000012, "clBtnText", "Button Text"},
    {0xFF000014, "clBtnHighlight", "Button Highlight"}, {0xFF000015, "cl3DDkShadow", "3D Dark Shadow"},
    {0xFF000018, "clInfoBk", "Info Background"}, {0xFF000017, "clInfoText", "Info Text"},
}};
constexpr int kColorRole = Qt::UserRole + 1;
}

TColorBoxEx::TColorBoxEx(QWidget *parent) : QComboBox(parent)
{
    setAttribute(Qt::WA_Hover);
    buttonWidth_ = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    setItemDelegate(new ColorBoxEx::ItemDelegate(
        [this](QPainter &p, const QStyleOptionViewItem &opt, const QModelIndex &index) {
            PaintItem(p, opt.rect, index.row(), opt.state & QStyle::State_Selected, opt.state & QStyle::State_HasFocus);
        },
        this));
    CustomColorChooser = [this](WinColor current) -> std::optional<WinColor> {
        const QColor c = QColorDialog::getColor(ResolveColor(current, palette()), this);
        if (!c.isValid())
            return std::nullopt;
        return ToWinColor(c);
    };
    connect(this, qOverload<int>(&QComboBox::activated), this, &TColorBoxEx::OnActivated);
    Rebuild();
}

void TColorBoxEx::SetStyle(int style)
{
    if (style == style_)
        return;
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
    if (style_ & cbCustomColor)
        add("Custom...", clBlack);
    if (style_ & cbIncludeDefault)
        add(pretty ? "Default" : "clDefault", clDefault);
    if (style_ & cbIncludeNone)
        add(pretty ? "None" : "clNone", clNone);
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
    lastIndex_ = count() > 0 ? 0 : -1;
}

WinColor TColorBoxEx::ItemColor(int index) const
{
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

WinColor TColorBoxEx::Selected() const { return ItemColor(currentIndex()); }

void TColorBoxEx::SetSelected(WinColor c)
{
    const int first = (style_ & cbCustomColor) ? 1 : 0;
    for (int i = first; i < count(); ++i)
        if (ItemColor(i) == c) {
            setCurrentIndex(i);
            lastIndex_ = i;
            return;
        }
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
        const std::optional<WinColor> chosen = CustomColorChooser(ItemColor(0));
        if (!chosen) {
            setCurrentIndex(lastIndex_);   // cancelled: the previous entry stays
            return;
        }
        setItemData(0, QVariant::fromValue<quint32>(*chosen), Qt::UserRole);
    }
    lastIndex_ = index;
    update();
    Q_EMIT colorSelected(Selected());
}

void TColorBoxEx::SetCustomColorsEnabled(bool on)
{
    if (on == customColors_)
        return;
    customColors_ = on;
    update();
}

void TColorBoxEx::SetColors(const TComboExColors &c)
{
    if (c == colors_)
        return;
    colors_ = c;
    update();
}

void TColorBoxEx::PaintItem(QPainter &p, const QRect &r, int index, bool selected, bool focused)
{
    const QPalette &pal = palette();
    bool framed = false;
    if (selected && index >= 0) {
        framed = ColorBoxEx::PaintSelection(p, r, colors_, customColors_, pal, 0);
    } else {
        p.fillRect(r, customColors_ ? ResolveColor(colors_.CustomColorBk, pal) : pal.color(QPalette::Base));
    }
    if (index < 0)
        return;
    // The swatch: a square as high as the item, one pixel in.
    WinColor c = ItemColor(index);
    if (c == clDefault)
        c = defaultColor_;
    else if (c == clNone)
        c = noneColor_;
    const QRect swatch(r.left() + 1, r.top() + 1, r.height() - 2, r.height() - 2);
    p.fillRect(swatch, ResolveColor(c, pal));
    p.setPen(selected ? QColor(Qt::white) : QColor(0x80, 0x80, 0x80));
    p.setBrush(Qt::NoBrush);
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
    QColor text;
    if (!isEnabled())
        text = customColors_ ? ResolveColor(colors_.CustomColorFontDisabled, pal) : pal.color(QPalette::Disabled, QPalette::Text);
    else if (selected)
        text = customColors_ ? ResolveColor(colors_.SelectionFontCustomColor, pal) : pal.color(QPalette::HighlightedText);
    else
        text = customColors_ ? ResolveColor(colors_.CustomColorFont, pal) : pal.color(QPalette::Text);
    p.setPen(text);
    p.setFont(font());
    const QString s = ItemText(index);
    const int th = QFontMetrics(font()).height();
    const int top = r.top() + (r.height() - th) / 2 + (customColors_ ? colors_.CaptionVertIndent : 0);
    p.drawText(QRect(swatch.right() + 1 + 5, top, r.width(), th), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s);
    if (colors_.ShowFocusRect && focused && selected && !framed) {
        QStyleOptionFocusRect fr;
        fr.rect = r;
        fr.palette = pal;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
    }
}

void TColorBoxEx::paintEvent(QPaintEvent *e)
{
    if (!customColors_) {
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        opt.currentText.clear();
        opt.currentIcon = QIcon();
        QPainter p(this);
        style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &p, this);
        const QRect edit = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        PaintItem(p, edit, currentIndex(), hasFocus(), false);
        return;
    }
    Q_UNUSED(e);
    QPainter p(this);
    const QPalette &pal = palette();
    p.fillRect(rect(), ResolveColor(colors_.CustomColorBk, pal));
    PaintItem(p, rect().adjusted(3, 3, -buttonWidth_ - 3, -3), currentIndex(), hasFocus(), hasFocus());
    ColorBoxEx::PaintFrameAndButton(p, this, colors_, hover_ || hasFocus() || dropped_, buttonWidth_, 0);
}

void TColorBoxEx::enterEvent(QEnterEvent *e)
{
    QComboBox::enterEvent(e);
    if (customColors_) {
        hover_ = true;
        update();
    }
}

void TColorBoxEx::leaveEvent(QEvent *e)
{
    QComboBox::leaveEvent(e);
    if (customColors_) {
        hover_ = false;
        update();
    }
}

void TColorBoxEx::showPopup()
{
    dropped_ = true;
    QComboBox::showPopup();
}

void TColorBoxEx::hidePopup()
{
    dropped_ = false;
    QComboBox::hidePopup();
    update();
}
