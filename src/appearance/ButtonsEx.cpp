/*
 * Paints button faces and keeps the settings they are painted from. TButtonExSettings stores the
 * values, its setters ask the button for a repaint, and MakeFace copies them into a Face for the
 * drawing functions. DrawCustom builds the gradient look in an off-screen picture with the colours
 * StateColors picks, then lets DrawImageAndCaption draw over it. DrawImageAndCaption measures both
 * parts and takes their rectangles from Place, which works on sizes alone.
 */
#include "appearance/ButtonsEx.h"

#include "appearance/TImageList.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>

using namespace ControlPaint;

namespace ButtonsEx {

void StateColors(const TButtonExColors &c, DrawState state, WinColor &top, WinColor &bottom, WinColor &frame)
{
    switch (state) {
    case Disabled: top = c.GradientColorTop_Disabled; bottom = c.GradientColorBottom_Disabled; frame = c.FrameColor_Disabled; break;
    case Down: top = c.GradientColorTop_Down; bottom = c.GradientColorBottom_Down; frame = c.FrameColor_Down; break;
    case Hover: top = c.GradientColorTop_Hover; bottom = c.GradientColorBottom_Hover; frame = c.FrameColor_Hover; break;
    case Normal: top = c.GradientColorTop; bottom = c.GradientColorBottom; frame = c.FrameColor; break;
    }
}

Placement Place(const QSize &client, const QSize &image, const QSize &caption, TButtonLayout layout, int margin,
                int spacing, bool rightToLeft)
{
    // Mirroring swaps left and right before anything is measured, so the rest needs no
    // right-to-left case; top and bottom layouts stay as they are.
    if (rightToLeft) {
        if (layout == blGlyphLeft)
            layout = blGlyphRight;
        else if (layout == blGlyphRight)
            layout = blGlyphLeft;
    }
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    const int clientLen = horizontal ? client.width() : client.height();
    // An absent image or caption arrives as QSize(), whose sides are -1; counted as 0 it does not
    // shift the sums below.
    const int imgLen = std::max(horizontal ? image.width() : image.height(), 0);
    const int capLen = std::max(horizontal ? caption.width() : caption.height(), 0);
    // This comes before the -1 tests, so a lone image or caption with margin -1 takes the centring
    // branch, not the split in three.
    if (image.isEmpty() || caption.isEmpty())
        spacing = 0;
    if (margin == -1) {
        if (spacing == -1) {
            // Client 100, image 16, caption 40: (100 - 56) / 3 = 14, so the image starts at 14 and
            // the caption at 44, ending at 84. The division's remainder stays at the far end.
            const int total = imgLen + capLen;
            margin = (clientLen - total) / 3;
            spacing = margin;
        } else {
            // With spacing 4 the same sizes give (100 - 60) / 2 = 20: image at 20, caption at 40.
            // Contents longer than the client make the margin negative and stick out at both ends.
            const int total = imgLen + spacing + capLen;
            margin = (clientLen - total) / 2;
        }
    } else if (spacing == -1) {
        // With margin 10 the image ends at 26 and leaves 74, so the spacing is (74 - 40) / 2 = 17
        // and the caption starts at 43.
        const int total = clientLen - (margin + imgLen);
        spacing = (total - capLen) / 2;
    }
    int imgPos = 0, capPos = 0;
    switch (layout) {
    case blGlyphLeft:
    case blGlyphTop:
        imgPos = margin;
        capPos = margin + imgLen + spacing;
        break;
    case blGlyphRight:
    case blGlyphBottom:
        // Here the margin counts from the far end, and the caption lies before the image.
        imgPos = clientLen - margin - imgLen;
        capPos = imgPos - spacing - capLen;
        break;
    }
    Placement out;
    if (horizontal) {
        out.image = QRect(imgPos, (client.height() - image.height()) / 2, image.width(), image.height());
        out.caption = QRect(capPos, (client.height() - caption.height()) / 2, caption.width(), caption.height());
    } else {
        out.image = QRect((client.width() - image.width()) / 2, imgPos, image.width(), image.height());
        out.caption = QRect((client.width() - caption.width()) / 2, capPos, caption.width(), caption.height());
    }
    return out;
}

void DrawImageAndCaption(QPainter &p, const QWidget *w, const QRect &client, const Face &face)
{
    const QFontMetrics fm(w->font());
    // Measuring and drawing share these flags, so the "&" of a mnemonic takes no width in either.
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
    const QSize capSize = face.caption.isEmpty() ? QSize() : fm.boundingRect(QRect(), flags, face.caption).size();
    QSize imgSize;
    // Without a list, or with index -1, imgSize stays empty: Place then drops the spacing, and the
    // test before Draw keeps a null list from being used.
    if (face.images && face.imageIndex != -1)
        imgSize = face.images->Size();
    const Placement pl = Place(client.size(), imgSize, capSize, face.layout, face.margin, face.spacing,
                               w->layoutDirection() == Qt::RightToLeft);
    if (!imgSize.isEmpty())
        face.images->Draw(p, client.left() + pl.image.left(), client.top() + pl.image.top(), face.imageIndex,
                          face.enabled);
    if (face.caption.isEmpty())
        return;
    // Place counts from (0, 0), so the client's corner is added here. The vertical indent moves
    // the caption but not the image.
    QRect r = pl.caption.translated(client.topLeft()).translated(0, face.captionVertIndent);
    p.setFont(w->font());
    const QPalette &pal = w->palette();
    if (!face.enabled) {
        // The shadow goes down first, one pixel right and down, so that the caption proper covers
        // it. The standard raised look has it even with the setting off.
        if (face.fontShadowShowDisabled || (!face.customDraw && !face.flat)) {
            p.setPen(ResolveColor(face.colors.FontShadowColorDisabled, pal));
            p.drawText(r.translated(1, 1), flags, face.caption);
        }
        p.setPen(ResolveColor(face.colors.FontColorDisabled, pal));
    } else if (!face.customDraw && !face.flat && face.themeBlackText) {
        // In this look fontColor is passed over for the palette's button text.
        p.setPen(pal.color(QPalette::ButtonText));
    } else {
        p.setPen(ResolveColor(face.fontColor, pal));
    }
    p.drawText(r, flags, face.caption);
}

void DrawCustom(QPainter &p, const QWidget *w, const Face &face, DrawState state, bool focusRing, bool onePixelBorder)
{
    const int inset = onePixelBorder ? 1 : 0;
    const QSize size(w->width() - 2 * inset, w->height() - 2 * inset);
    if (size.width() <= 0 || size.height() <= 0)
        return;
    QImage img(size, QImage::Format_RGB32);
    // What lies under the button shows in the rounded corners: the parent paints that part of
    // itself (without its children) into the picture first.
    QWidget *under = w->parentWidget();
    // A new QImage holds undefined pixels, so it is filled even when the parent paints over it
    // next.
    img.fill((under ? under : w)->palette().color((under ? under : w)->backgroundRole()));
    if (under && !w->isWindow()) {
        QPainter bp(&img);
        const QRect area(w->pos() + QPoint(inset, inset), size);
        // Leaving out DrawChildren also keeps the parent from rendering this very button again
        // from inside its own painting.
        under->render(&bp, QPoint(), QRegion(area), QWidget::DrawWindowBackground);
    }
    WinColor top, bottom, frame;
    StateColors(face.colors, state, top, bottom, frame);
    const QPalette &pal = w->palette();
    PaintGradientButton(img, ResolveColor(top, pal), ResolveColor(bottom, pal), ResolveColor(frame, pal), focusRing,
                        ResolveColor(face.colors.FrameColor_Focused, pal));
    {
        // The block ends this painter before img is drawn onto the button.
        QPainter ip(&img);
        DrawImageAndCaption(ip, w, QRect(QPoint(0, 0), size), face);
    }
    p.drawImage(inset, inset, img);
}

} // namespace ButtonsEx

// ---- TButtonExSettings ----

void TButtonExSettings::Repaint()
{
    // update() only queues a paint, so several setters in a row cost one repaint.
    button_->update();
}

void TButtonExSettings::SetColors(const TButtonExColors &c)
{
    if (c == colors_)
        return;
    colors_ = c;
    if (useCustomDraw_)
        Repaint();
}

// Expands to several statements with a return among them, so it has to be the whole body of a
// setter; an equal value leaves without a repaint.
#define ZV_SET(member, value) \
    if ((member) == (value))  \
        return;               \
    (member) = (value);       \
    Repaint()

void TButtonExSettings::SetUseCustomDraw(bool on) { ZV_SET(useCustomDraw_, on); }
void TButtonExSettings::SetCustomDraw1PixelBorder(bool on) { ZV_SET(onePixelBorder_, on); }
void TButtonExSettings::SetFontShadowShow_Disabled(bool on) { ZV_SET(fontShadowShowDisabled_, on); }
void TButtonExSettings::SetLayout(TButtonLayout l) { ZV_SET(layout_, l); }
void TButtonExSettings::SetSpacing(int s) { ZV_SET(spacing_, s); }
void TButtonExSettings::SetCaptionVertIndent(int v) { ZV_SET(captionVertIndent_, v); }

#undef ZV_SET

void TButtonExSettings::SetFontColor(WinColor c)
{
    fontColor_ = c;
    Repaint();
}

bool TButtonExSettings::SetMargin(int margin)
{
    // -1 is valid and asks Place to work the margin out; a refused value leaves the old one in
    // force.
    if (margin < -1)
        return false;
    if (margin != margin_) {
        margin_ = margin;
        Repaint();
    }
    return true;
}

void TButtonExSettings::SetImages(TImageList *list)
{
    // Without this the former list would go on repainting the button, and setting the same list
    // twice would connect it twice. images_ is a QPointer, so a list already destroyed reads as
    // null here.
    if (images_)
        QObject::disconnect(images_, nullptr, button_, nullptr);
    images_ = list;
    if (list)
        QObject::connect(list, &TImageList::changed, button_, qOverload<>(&QWidget::update));
    Repaint();
}

void TButtonExSettings::SetImageIndex(int index)
{
    if (index == imageIndex_)
        return;
    // The index is kept even without a list and shows once SetImages brings one.
    imageIndex_ = index;
    if (images_)
        Repaint();
}

ButtonsEx::Face TButtonExSettings::MakeFace(const QString &caption, bool enabled, bool flat) const
{
    ButtonsEx::Face f;
    f.caption = caption;
    // The Face holds a plain pointer, unlike the QPointer it comes from, so it should be drawn at
    // once and not stored.
    f.images = images_;
    f.imageIndex = imageIndex_;
    f.layout = layout_;
    f.margin = margin_;
    f.spacing = spacing_;
    f.captionVertIndent = captionVertIndent_;
    f.enabled = enabled;
    f.customDraw = useCustomDraw_;
    f.flat = flat;
    f.fontShadowShowDisabled = fontShadowShowDisabled_;
    f.fontColor = fontColor_;
    f.colors = colors_;
    return f;
}
