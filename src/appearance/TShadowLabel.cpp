/*
 * Sizes a label to its text and draws that text over its own shadow. Setters that can change the
 * text's extent call AdjustBounds, which resizes an auto-sized label to what MeasureText finds;
 * the others ask for a repaint. paintEvent places the text by layout, then DrawText shortens and
 * draws it. Measuring and drawing share ShownText and TextFlags, so both see the same line breaks,
 * wrapping and accelerator handling.
 */
#include "appearance/TShadowLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

using namespace ControlPaint;

TShadowLabel::TShadowLabel(QWidget *parent) : TMouseNotifyingWidget(parent)
{
    resize(65, 17);
}

TShadowLabel::TShadowLabel(const QString &caption, QWidget *parent) : TShadowLabel(parent)
{
    // An empty caption equals the initial one, so SetCaption returns early and the label keeps its
    // 65 by 17 pixels.
    SetCaption(caption);
}

void TShadowLabel::SetCaption(const QString &text)
{
    if (text == caption_)
        return;
    caption_ = text;
    AdjustBounds();
    updateGeometry();   // a layout holding the label makes room for the new text
    update();
}

void TShadowLabel::SetCaptionIndent(int indent)
{
    if (indent == captionIndent_)
        return;
    captionIndent_ = indent;
    if (alignment_ == taLeftJustify)
        AdjustBounds();
    updateGeometry();
    update();
}

void TShadowLabel::SetShadowOffset(unsigned offset)
{
    const int v = offset == 0 ? 1 : int(offset);
    if (v == shadowOffset_)
        return;
    shadowOffset_ = v;
    AdjustBounds();
    updateGeometry();
    update();
}

// These macros expand to several statements, and this one can return from the setter, so they fit
// only as the last thing in a function body.
#define ZV_SET_CHANGED(member, value) \
    if ((member) == (value))         \
        return;                      \
    (member) = (value);              \
    update()
#define ZV_SET_ALWAYS(member, value) \
    (member) = (value);              \
    update()

void TShadowLabel::SetShadowColor(WinColor c) { ZV_SET_CHANGED(shadowColor_, c); }
void TShadowLabel::SetShadowEnabled(bool on) { ZV_SET_CHANGED(shadowEnabled_, on); }
void TShadowLabel::SetEllipsType(TEllipsType t) { ZV_SET_CHANGED(ellipsType_, t); }
void TShadowLabel::SetColorFrame(WinColor c) { ZV_SET_ALWAYS(colorFrame_, c); }
void TShadowLabel::SetColorInnerFrame(WinColor c) { ZV_SET_ALWAYS(colorInnerFrame_, c); }
void TShadowLabel::SetEnableInnerFrame(bool on) { ZV_SET_ALWAYS(enableInnerFrame_, on); }
void TShadowLabel::SetFrames(int frames) { ZV_SET_ALWAYS(frames_, frames & 15); }
void TShadowLabel::SetDisabledFontColor(WinColor c) { ZV_SET_ALWAYS(disabledFontColor_, c); }
void TShadowLabel::SetDisabledFontShadowColor(WinColor c) { ZV_SET_ALWAYS(disabledFontShadowColor_, c); }
void TShadowLabel::SetUseCustomDisabledFontColor(bool on) { ZV_SET_ALWAYS(useCustomDisabled_, on); }
// No new bounds are needed: TextFlags heeds this flag only while autoSize_ is off, and then
// AdjustBounds does nothing.
void TShadowLabel::SetWordWrapSpaceless(bool on) { ZV_SET_ALWAYS(wordWrapSpaceless_, on); }
void TShadowLabel::SetLayout(TTextLayout l) { ZV_SET_CHANGED(layout_, l); }
void TShadowLabel::SetTransparent(bool on) { ZV_SET_CHANGED(transparent_, on); }
void TShadowLabel::SetColor(WinColor c) { ZV_SET_CHANGED(color_, c); }
void TShadowLabel::SetFontColor(WinColor c) { ZV_SET_CHANGED(fontColor_, c); }

void TShadowLabel::SetAlignment(TAlignment a)
{
    if (a == alignment_)
        return;
    alignment_ = a;
    AdjustBounds();
    update();
}

void TShadowLabel::SetAutoSize(bool on)
{
    if (on == autoSize_)
        return;
    autoSize_ = on;
    AdjustBounds();
    update();
}

void TShadowLabel::SetWordWrap(bool on)
{
    if (on == wordWrap_)
        return;
    wordWrap_ = on;
    AdjustBounds();
    update();
}

void TShadowLabel::SetLineBreaks(bool on)
{
    if (on == lineBreaks_)
        return;
    lineBreaks_ = on;
    AdjustBounds();
    updateGeometry();
    update();
}

QString TShadowLabel::ShownText() const
{
    if (!lineBreaks_ || wordWrap_ || !caption_.contains(QLatin1Char('\r')))
        return caption_;
    QString text = caption_;
    // CR LF goes first; otherwise the CR replacement would turn one break into two LFs.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void TShadowLabel::SetShowAccelChar(bool on)
{
    if (on == showAccelChar_)
        return;
    showAccelChar_ = on;
    AdjustBounds();
    update();
}

#undef ZV_SET_CHANGED
#undef ZV_SET_ALWAYS

int TShadowLabel::TextFlags() const
{
    int flags = Qt::TextExpandTabs | Qt::AlignTop;
    if (wordWrap_)
        flags |= (wordWrapSpaceless_ && !autoSize_) ? Qt::TextWrapAnywhere : Qt::TextWordWrap;
    else if (!lineBreaks_)
        flags |= Qt::TextSingleLine;
    switch (alignment_) {
    case taLeftJustify: flags |= Qt::AlignLeft; break;
    case taRightJustify: flags |= Qt::AlignRight; break;
    case taCenter: flags |= Qt::AlignHCenter; break;
    }
    // Without accelerators an "&" is an ordinary character.
    if (showAccelChar_)
        flags |= Qt::TextShowMnemonic;
    return flags;
}

QString TShadowLabel::ShortenedText(const QString &text, int width) const
{
    const QFontMetrics fm(font());
    if (ellipsType_ == etNone || wordWrap_ || fm.horizontalAdvance(text) <= width)
        return text;
    if (ellipsType_ == etEndEllips)
        return fm.elidedText(text, Qt::ElideRight, width);
    // Path ellipsis keeps the file name and shortens the folder part from its end.
    const int sep = std::max(text.lastIndexOf('/'), text.lastIndexOf('\\'));
    // Without a separator, or with the last one at position 0, there is no folder part to shorten.
    if (sep <= 0)
        return fm.elidedText(text, Qt::ElideRight, width);
    const QString tail = text.mid(sep);
    QString head = text.left(sep);
    // The full text is known not to fit, so a character goes before the first try:
    // C:\docs\file.txt is tried as C:\doc...\file.txt, then C:\do...\file.txt, down to
    // ...\file.txt. If even that is too wide, its end is cut as well.
    while (!head.isEmpty()) {
        head.chop(1);
        const QString candidate = head + "..." + tail;
        if (fm.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    return fm.elidedText("..." + tail, Qt::ElideRight, width);
}

QRect TShadowLabel::MeasureText(const QRect &rect) const
{
    QString text = ShownText();
    // A text that would show nothing still gets a space, so that the label keeps the height of a
    // line.
    if (text.isEmpty() || (showAccelChar_ && text == "&"))
        text += ' ';
    const QFontMetrics fm(font());
    QRect r = rect;
    // Unwrapped text is measured without regard to the label's current width.
    if (!wordWrap_)
        r.setWidth(100000);
    const QRect br = fm.boundingRect(r, TextFlags(), text);
    // Right-aligned or centred text is found far to the right in that wide rectangle, so only the
    // size is used.
    return QRect(rect.topLeft(), br.size());
}

QColor TShadowLabel::ShadowPassColor() const
{
    if (!shadowEnabled_)
        return QColor();
    if (isEnabled())
        return ResolveColor(shadowColor_, palette());
    return ResolveColor(useCustomDisabled_ ? disabledFontShadowColor_ : clBtnHighlight, palette());
}

QColor TShadowLabel::TextPassColor() const
{
    if (isEnabled())
        return ResolveColor(fontColor_, palette());
    return ResolveColor(useCustomDisabled_ ? disabledFontColor_ : clBtnShadow, palette());
}

void TShadowLabel::DrawText(QPainter &p, QRect rect) const
{
    // Right-aligned and centred text gives up shadowOffset_ pixels on the right, where its shadow
    // falls. A left indent narrows the rectangle before ShortenedText gets its width.
    if (alignment_ != taLeftJustify)
        rect.setRight(rect.right() - shadowOffset_);
    else if (captionIndent_ > 0)
        rect.setLeft(captionIndent_);
    const QString text = ShortenedText(ShownText(), rect.width());
    p.setFont(font());
    const QColor shadow = ShadowPassColor();
    if (shadow.isValid()) {
        p.setPen(shadow);
        p.drawText(rect.translated(shadowOffset_, shadowOffset_), TextFlags(), text);
    }
    const QColor color = TextPassColor();
    if (color.isValid()) {
        p.setPen(color);
        p.drawText(rect, TextFlags(), text);
    }
}

void TShadowLabel::AdjustBounds()
{
    if (!autoSize_)
        return;
    const QRect measured = MeasureText(rect());
    const int tw = measured.width(), th = measured.height(), s = shadowOffset_;
    QRect g = geometry();
    switch (alignment_) {
    case taLeftJustify:
        // Text of 50 by 13 with indent 4 and offset 1 gives 55 by 14.
        g.setSize(QSize(tw + captionIndent_ + s, th + s));
        break;
    case taRightJustify: {
        // The right edge stays in place: a label at left 100 and 65 wide, shrunk to 40, moves to
        // left 125.
        const int right = g.left() + g.width();
        g.setSize(QSize(tw + s, th + s));
        g.moveLeft(right - g.width());
        break;
    }
    case taCenter:
        g.setSize(QSize(tw + s, th + s));
        break;
    }
    setGeometry(g);
}

QSize TShadowLabel::sizeHint() const
{
    const QRect measured = MeasureText(rect());
    const int extra = alignment_ == taLeftJustify ? captionIndent_ : 0;
    // Without auto-size the present size is the hint. The sums below must match AdjustBounds, or a
    // layout and the label would disagree.
    if (!autoSize_)
        return size();
    return QSize(measured.width() + extra + shadowOffset_, measured.height() + shadowOffset_);
}

void TShadowLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!transparent_)
        p.fillRect(rect(), ResolveColor(color_, palette()));
    QRect r = rect();
    if (layout_ != tlTop) {
        // The spare height moves the text down: 40 pixels with text of 13 leave 27, so tlBottom
        // shifts by 27 and centring by 13. Text taller than the label gives a negative value and
        // moves up.
        const int free = r.height() - MeasureText(r).height();
        r.translate(0, layout_ == tlBottom ? free : free / 2);
    }
    DrawText(p, r);
    DrawFrameLines(p, width(), height(), frames_, enableInnerFrame_, ResolveColor(colorFrame_, palette()),
                   ResolveColor(colorInnerFrame_, palette()));
}

void TShadowLabel::changeEvent(QEvent *e)
{
    // A font changes the text's measures and so the bounds; the two changes below affect only
    // colours, which are resolved at each paint.
    if (e->type() == QEvent::FontChange) {
        AdjustBounds();
        updateGeometry();
    }
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(e);
}

#include "moc_TShadowLabel.cpp"
