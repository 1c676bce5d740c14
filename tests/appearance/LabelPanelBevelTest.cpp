/*
 * Checks the shadow label, the extended panel and the bevel against sizes, colours and single
 * pixels worked out by hand. The pixel tests follow one path: setters change the control, it is
 * painted into an image, and pixels on and beside an edge are read back. Colours go into the
 * setters as integers with red in the low byte, so 0x0000FF comes back as QColor(255, 0, 0). The
 * opacity tests also need a parent or siblings, since a translucent panel mixes its colour with
 * what lies under it.
 */
#include "appearance/TBevelEx.h"
#include "appearance/TPanelEx.h"
#include "appearance/TShadowLabel.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace ControlPaint;

namespace {
QImage Grab(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}
QColor Px(const QImage &img, int x, int y) { return img.pixelColor(x, y); }
}

TEST(ShadowLabel, AutoSizeByAlignment)
{
    QWidget host;
    TShadowLabel l(&host);
    l.SetCaption("Some text");
    // Measured in a rectangle far wider than the caption, this is the bare size of one line. The
    // label is expected to add 3 of indent and 1 of shadow to the width, and 1 of shadow to the
    // height.
    const QSize text = QFontMetrics(l.font()).boundingRect(QRect(0, 0, 100000, 100), Qt::AlignLeft, "Some text").size();
    l.SetShadowOffset(0);
    EXPECT_EQ(l.ShadowOffset(), 1) << "an offset of 0 keeps 1";
    l.SetCaptionIndent(3);
    EXPECT_EQ(l.size(), QSize(text.width() + 3 + 1, text.height() + 1));

    TShadowLabel r(&host);
    r.SetAlignment(taRightJustify);
    // Covers columns 100 to 149. The caption set next changes the width, so the left edge has to
    // move for right() to stay 100 + 50 - 1 = 149.
    r.setGeometry(100, 0, 50, 17);
    r.SetCaption("Some text");
    EXPECT_EQ(r.geometry().right(), 149) << "a right-aligned label keeps its right edge";
    EXPECT_EQ(r.width(), text.width() + 1) << "the indent only counts for left-aligned labels";

    TShadowLabel empty(&host);
    empty.SetCaption("x");
    empty.SetCaption("");
    EXPECT_EQ(empty.height(), text.height() + 1) << "an empty caption still measures one line";
}

TEST(ShadowLabel, DisabledColours)
{
    TShadowLabel l;
    QPalette pal = l.palette();
    // setColor without a group fills the active, inactive and disabled groups alike, so the
    // disabled label finds these values too.
    pal.setColor(QPalette::Dark, QColor(10, 20, 30));
    pal.setColor(QPalette::Light, QColor(40, 50, 60));
    l.setPalette(pal);
    l.SetFontColor(0x0000FF);
    l.SetShadowColor(0x00FF00);
    EXPECT_EQ(l.TextPassColor(), QColor(255, 0, 0));
    EXPECT_EQ(l.ShadowPassColor(), QColor(0, 255, 0));
    l.setEnabled(false);
    EXPECT_EQ(l.TextPassColor(), QColor(10, 20, 30)) << "system button shadow";
    EXPECT_EQ(l.ShadowPassColor(), QColor(40, 50, 60)) << "system button highlight";
    l.SetUseCustomDisabledFontColor(true);
    EXPECT_EQ(l.TextPassColor(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(l.ShadowPassColor(), QColor(0x50, 0x50, 0x50));
    l.SetShadowEnabled(false);
    EXPECT_FALSE(l.ShadowPassColor().isValid()) << "drawn once without the shadow";
}

TEST(ShadowLabel, FrameLinesAndEllipsis)
{
    TShadowLabel l;
    l.SetAutoSize(false);
    l.resize(10, 6);
    l.SetColor(0xFFFFFF);
    l.SetColorFrame(0x0000FF);
    l.SetColorInnerFrame(0x00FF00);
    l.SetFrames(TShadowLabel::lfrLeft | TShadowLabel::lfrRight | TShadowLabel::lfrBottom);
    QImage img = Grab(l);
    // In a 10 x 6 label the outer lines are columns 0 and 9 and row 5; the inner frame sits one
    // pixel further in, at columns 1 and 8 and row 4. Without a top line, rows 0 and 1 stay white
    // between the sides.
    EXPECT_EQ(Px(img, 0, 2), QColor(255, 0, 0));
    EXPECT_EQ(Px(img, 9, 2), QColor(255, 0, 0));
    EXPECT_EQ(Px(img, 5, 5), QColor(255, 0, 0));
    EXPECT_EQ(Px(img, 5, 0), QColor(255, 255, 255)) << "no top line";
    l.SetEnableInnerFrame(true);
    img = Grab(l);
    EXPECT_EQ(Px(img, 1, 2), QColor(0, 255, 0));
    EXPECT_EQ(Px(img, 8, 2), QColor(0, 255, 0));
    EXPECT_EQ(Px(img, 5, 4), QColor(0, 255, 0));
    EXPECT_EQ(Px(img, 5, 1), QColor(255, 255, 255));

    l.SetEllipsType(TShadowLabel::etPathEllips);
    const QString path = "/home/user/some/very/long/folder/name/file.zip";
    const QString shortPath = l.ShortenedText(path, QFontMetrics(l.font()).horizontalAdvance("/home/user...") + 60);
    EXPECT_TRUE(shortPath.endsWith("/file.zip")) << shortPath.toStdString();
    EXPECT_TRUE(shortPath.contains("...")) << shortPath.toStdString();
    l.SetEllipsType(TShadowLabel::etEndEllips);
    EXPECT_TRUE(l.ShortenedText(path, 60).endsWith(QChar(0x2026)) || l.ShortenedText(path, 60).endsWith("..."));
}

TEST(PanelEx, SettersClampAndBorder)
{
    TPanelEx p;
    p.SetDualGradTopPercent(3);
    EXPECT_EQ(p.DualGradTopPercent(), 5);
    p.SetDualGradTopPercent(80);
    EXPECT_EQ(p.DualGradTopPercent(), 50);

    p.resize(20, 12);
    p.SetStyle(TPanelEx::vgSolid);
    p.SetColor1(0xFFFFFF);
    p.SetColorFrame(0x0000FF);
    p.SetColorInnerFrame(0x00FF00);
    p.SetEnableCustomBorder(TPanelEx::ecbDouble);
    // 20 - 2 * 2 = 16 and 12 - 2 * 2 = 8: the outer and the inner line take one pixel each on both
    // sides.
    EXPECT_EQ(p.contentsRect(), QRect(2, 2, 16, 8)) << "the client area is 2 pixels smaller on every side";
    QImage img = Grab(p);
    EXPECT_EQ(Px(img, 0, 5), QColor(255, 0, 0));
    EXPECT_EQ(Px(img, 1, 5), QColor(0, 255, 0));
    EXPECT_EQ(Px(img, 10, 11), QColor(255, 0, 0));
    EXPECT_EQ(Px(img, 10, 10), QColor(0, 255, 0));
    EXPECT_EQ(Px(img, 10, 5), QColor(255, 255, 255));
    p.SetColorFrame(0xFF0000);
    img = Grab(p);
    EXPECT_EQ(Px(img, 0, 5), QColor(0, 0, 255)) << "a new frame colour repaints the border";
}

TEST(PanelEx, StylePictures)
{
    // Vista centred on 5 columns mirrors the horizontal gradient.
    const QImage v = TPanelEx::VistaImage(5, 4, QColor(255, 255, 255), QColor(192, 192, 192),
                                          QColor(255, 255, 0), QColor(0, 128, 128), true);
    // With 5 columns the middle is column 2, so column 0 pairs with 4 and 1 with 3; the NE check
    // keeps a flat picture from passing.
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(v.pixelColor(0, y), v.pixelColor(4, y));
        EXPECT_EQ(v.pixelColor(1, y), v.pixelColor(3, y));
        EXPECT_NE(v.pixelColor(2, y), v.pixelColor(0, y));
    }
    // Row 0 = C1, column 0 = C3: average rounded down.
    EXPECT_EQ(v.pixelColor(0, 0), QColor(255, 255, 127));

    EXPECT_TRUE(TPanelEx::GlassColumn(1, Qt::white, Qt::black).isNull()) << "a 1-pixel panel paints nothing";
    for (int h : {0, 1, 2, 3}) {
        const QColor stops[4] = {Qt::red, Qt::green, Qt::blue, Qt::white};
        const QImage m = TPanelEx::MultiImage(4, h, stops);
        EXPECT_EQ(m.height(), h);
    }
    const QColor stops[4] = {QColor(0, 0, 0), QColor(90, 90, 90), QColor(180, 180, 180), QColor(255, 255, 255)};
    // 31 rows make 30 steps, 10 between neighbouring stops, so row 10 lands exactly on the second
    // stop with no blending.
    const QImage m = TPanelEx::MultiImage(2, 31, stops);
    EXPECT_EQ(m.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(m.pixelColor(0, 10), QColor(90, 90, 90));
}

TEST(PanelEx, OpacityBlendsOverParent)
{
    struct Backdrop : QWidget {
        void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(0, 0, 255)); }
    } host;
    host.resize(40, 40);
    // Declared after its parent, the panel is destroyed first and leaves the child list before the
    // host deletes what is still in it.
    TPanelEx p(&host);
    p.setGeometry(5, 5, 20, 20);
    p.SetStyle(TPanelEx::vgSolid);
    p.SetColor1(0x0000FF);   // red
    p.SetOpacity(200);
    const QImage img = host.grab().toImage();
    const QColor c = img.pixelColor(15, 15);
    // OpacityChannel takes the backdrop's channel, the panel's and the opacity: red goes from 0
    // towards 255, blue from 255 towards 0.
    EXPECT_EQ(c, QColor(OpacityChannel(0, 255, 200), 0, OpacityChannel(255, 0, 200)));
    EXPECT_EQ(img.pixelColor(2, 2), QColor(0, 0, 255));
}

TEST(PanelEx, OpacityBlendsOverSiblingsBelow)
{
    struct Fill : QWidget {
        QColor c;
        void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), c); }
    };
    Fill host, *below = new Fill, *above = new Fill;
    host.c = QColor(0, 0, 255);
    host.resize(60, 40);
    // Siblings stack in the order they join the parent: this one before the panel, the white one
    // after it, which is what puts them below and above. The host owns and deletes both.
    below->setParent(&host);
    below->c = QColor(0, 255, 0);
    below->setGeometry(0, 0, 30, 40);   // a picture under the left half of the panel
    TPanelEx p(&host);
    p.setGeometry(10, 10, 40, 20);
    p.SetStyle(TPanelEx::vgSolid);
    p.SetColor1(0x0000FF);   // red
    p.SetOpacity(128);
    above->setParent(&host);
    above->c = QColor(255, 255, 255);
    above->setGeometry(45, 10, 15, 20);   // stacked on top of the panel: never blended in
    host.show();
    const QImage img = Grab(host);
    // The panel covers columns 10 to 49 of the host. Column 15 is over the green sibling (0 to
    // 29), 35 over the bare host and 47 under the white one (45 to 59).
    EXPECT_EQ(Px(img, 15, 15), QColor(OpacityChannel(0, 255, 128), OpacityChannel(255, 0, 128), 0))
        << "the sibling picture below shows through";
    EXPECT_EQ(Px(img, 35, 15), QColor(OpacityChannel(0, 255, 128), 0, OpacityChannel(255, 0, 128)))
        << "the parent shows where no sibling lies";
    EXPECT_EQ(Px(img, 47, 15), QColor(255, 255, 255));
    const QImage panelOnly = Grab(p);
    EXPECT_EQ(Px(panelOnly, 34, 5), QColor(OpacityChannel(0, 255, 128), 0, OpacityChannel(255, 0, 128)))
        << "the widget on top is not painted into the panel";
}

TEST(BevelEx, Shapes)
{
    TBevelEx b;
    b.resize(10, 10);
    b.SetStyle(TBevelEx::bsCustomColors);
    b.SetCustomColor1(0x000000);
    b.SetCustomColor2(clNone);
    b.SetShape(TBevelEx::bsTopLine);
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    // Empty render flags leave out DrawWindowBackground, so the white fill stays wherever the
    // bevel draws nothing.
    b.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(img.pixelColor(5, 0), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(5, 1), QColor(255, 255, 255)) << "a clNone line is not drawn";

    b.SetShape(TBevelEx::bsSpacer);
    img.fill(Qt::white);
    b.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(img, [] { QImage w(10, 10, QImage::Format_RGB32); w.fill(Qt::white); return w; }());

    b.SetCustomColor2(0x0000FF);
    b.SetShape(TBevelEx::bsBox);
    img.fill(Qt::white);
    b.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    // The first colour draws left and top, the second right and bottom; on a 10 x 10 bevel the far
    // edges are at 9.
    EXPECT_EQ(img.pixelColor(0, 5), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(5, 0), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(9, 5), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(5, 9), QColor(255, 0, 0));
}
