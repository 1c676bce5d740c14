// Draws the program's interface icons into a program folder: status icons of the games list,
// system and emulator icons, tool bar, filter, menu and media icons, the overlay symbols and the
// "alternate" variants. Every icon is a coloured tile with a white symbol, outlined dark so that it
// reads on the Night Mode and the light backgrounds alike; each file holds the 16, 24, 32, 48, 64,
// and 128 pixel images (the large-screen sizes come from the last two).
//   tool_make_icons <program folder> <mame_filters.ini>
#include "core/IniFile.h"
#include "core/uCommonCustom.h"
#include "core/ArcadeSystems.h"
#include "core/SharedTables.h"
#include "media/icons/IcoFile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>
#include <cstdio>

namespace {

// Symbols that Glyph can draw. Its switch has no default branch, so a value added here without a
// case of its own leaves a bare tile. Bios and Chd share one drawing, as do Device and Gear.
enum class G {
    Text, Parent, Clone, Bios, Device, Folder, Refresh, Exit, Delete, Search, Gear, Info, Help, Warning, Check,
    Radio, Star, User, Play, Stop, Zip, Disc, Cartridge, Floppy, Cassette, HardDisk, Flash, Vhs, Music, Image,
    Prev, Next, PrevDouble, NextDouble, Terminal, Joystick, Gamepad, Keyboard, Handheld, Document, Globe,
    Details, Grouped, SmallIcons, LargeIcons, Tiles, Thumbnails, Funnel, Clock, Cabinet, Orb, Multi, Special,
    Layout, Classic, Chd, Eye
};

// Recipe for one icon file, independent of size: Draw turns it into an image once for each entry
// of Sizes. The constructor must stay implicit, because the tables in main write their entries as
// plain brace lists such as {G::Check, green}. With bare set, Draw uses neither text nor
// unavailable.
struct Icon {
    Icon(G g, QColor c, QString t = QString(), bool un = false, bool noTile = false)
        : glyph(g), colour(c), text(std::move(t)), unavailable(un), bare(noTile) {}
    G glyph;
    QColor colour;
    QString text;      // letters for Text, a small badge for the others
    bool unavailable = false;
    bool bare = false; // no tile (overlays draw only their mark)
};

// Each icon file holds one image per entry, handed to BuildIcoData in this order. GlyphWithBadge
// leaves the badge out below 24, so of these sizes only the 16 pixel image lacks it.
const int Sizes[] = {16, 24, 32, 48, 64, 128};

// Draws one white symbol into the square from 0 to s at the painter's current origin. Callers
// place and shrink it by translating the painter and passing a smaller s. Only G::Text reads the
// text argument. Pen, brush and font are left changed on return, so a caller must set its own
// before drawing on.
void Glyph(QPainter &p, G g, qreal s, const QString &text)
{
    // Drawing space: 0..s; the symbol sits in the middle 70 %.
    const QPen pen(Qt::white, std::max<qreal>(1.2, s * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Line widths grow with s but have a floor, or the strokes would fade at small sizes: at s =
    // 16 the thin pen would be 0.88 wide and is raised to 1.0, while at 64 it is 3.52.
    const QPen thin(Qt::white, std::max<qreal>(1.0, s * 0.055), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // R and P turn fractions of the drawing space into painter coordinates, so the cases below
    // hold for any size: at s = 64, P(0.5, 0.3) is the point (32, 19.2).
    auto R = [s](qreal x, qreal y, qreal w, qreal h) { return QRectF(x * s, y * s, w * s, h * s); };
    auto P = [s](qreal x, qreal y) { return QPointF(x * s, y * s); };
    // Filled shapes set the white brush only for themselves and clear it again, so outlines drawn
    // after them in the same case stay hollow. A polyline is not closed by itself; outlines meant
    // to close repeat their first point, as Warning and Document do.
    auto poly = [&](std::initializer_list<QPointF> pts, bool fill) {
        QPolygonF poly;
        for (const QPointF &q : pts)
            poly << q;
        if (fill) {
            p.setBrush(Qt::white);
            p.drawPolygon(poly);
            p.setBrush(Qt::NoBrush);
        } else {
            p.drawPolyline(poly);
        }
    };
    // Centres a short text in the box and puts the normal pen back afterwards.
    auto label = [&](const QString &t, QRectF box, qreal weight) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        // The size is divided by half the letter count, rounded up, so that longer texts still
        // fit. For G::Text at s = 64 the box is 51.2 high: two letters give 36 pixels, three or
        // four give 18. The inner max keeps an empty text from dividing by zero, and the outer one
        // holds the font at 6 pixels or more.
        f.setPixelSize(std::max(6, int(box.height() * weight / std::max<qsizetype>(1, (t.size() + 1) / 2))));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, t);
        p.setPen(pen);
    };
    switch (g) {
    case G::Text: label(text, R(0.05, 0.1, 0.9, 0.8), 0.72); break;
    case G::Parent: p.setBrush(Qt::white); p.drawEllipse(R(0.25, 0.25, 0.5, 0.5)); break;
    case G::Clone: p.drawEllipse(R(0.27, 0.27, 0.46, 0.46)); p.setBrush(Qt::white); p.drawEllipse(R(0.42, 0.42, 0.16, 0.16)); break;
    case G::Bios:
    case G::Chd: {
        p.setBrush(Qt::white);
        p.drawRect(R(0.32, 0.32, 0.36, 0.36));
        p.setPen(thin);
        // One value of t places a pin on each of the four sides, so three values give twelve pins
        // around the chip.
        for (qreal t : {0.38, 0.5, 0.62}) {
            p.drawLine(P(0.2, t), P(0.32, t));
            p.drawLine(P(0.68, t), P(0.8, t));
            p.drawLine(P(t, 0.2), P(t, 0.32));
            p.drawLine(P(t, 0.68), P(t, 0.8));
        }
        break;
    }
    case G::Device:
    case G::Gear: {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        QPainterPath gear;
        const QPointF c = P(0.5, 0.5);
        // Eight small circles, 45 degrees apart on a ring of radius 0.26 s, form the teeth around
        // the body circle added after the loop.
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * M_PI / 4;
            gear.addEllipse(c + QPointF(std::cos(a), std::sin(a)) * s * 0.26, s * 0.08, s * 0.08);
        }
        gear.addEllipse(c, s * 0.24, s * 0.24);
        // simplified() merges the overlapping circles into one outline. Without it the path's
        // default odd-even fill would leave holes where teeth and body overlap.
        p.drawPath(gear.simplified());
        p.setBrush(QColor(0, 0, 0, 150));
        p.drawEllipse(c, s * 0.09, s * 0.09);
        break;
    }
    case G::Folder: poly({P(0.2, 0.3), P(0.42, 0.3), P(0.48, 0.37), P(0.8, 0.37), P(0.8, 0.72), P(0.2, 0.72)}, true); break;
    case G::Refresh: {
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc starts at 30 degrees and spans 280, which leaves a gap of 80 on the right; the
        // filled triangle sits near its start.
        p.drawArc(R(0.26, 0.26, 0.48, 0.48), 30 * 16, 280 * 16);
        poly({P(0.62, 0.18), P(0.8, 0.36), P(0.56, 0.4)}, true);
        break;
    }
    case G::Exit: p.drawRect(R(0.22, 0.22, 0.32, 0.56)); p.drawLine(P(0.45, 0.5), P(0.8, 0.5)); poly({P(0.7, 0.4), P(0.82, 0.5), P(0.7, 0.6)}, true); break;
    case G::Delete: p.drawLine(P(0.3, 0.3), P(0.7, 0.7)); p.drawLine(P(0.7, 0.3), P(0.3, 0.7)); break;
    case G::Search: p.drawEllipse(R(0.22, 0.22, 0.38, 0.38)); p.drawLine(P(0.55, 0.55), P(0.78, 0.78)); break;
    case G::Info: p.setBrush(Qt::white); p.drawEllipse(R(0.45, 0.2, 0.1, 0.1)); p.drawLine(P(0.5, 0.42), P(0.5, 0.78)); break;
    case G::Help: label(QStringLiteral("?"), R(0.1, 0.1, 0.8, 0.8), 0.8); break;
    // The closing dot is a drawPoint with the wide round-capped pen, so its diameter is the pen
    // width. Keyboard and Details make their dots in the same way.
    case G::Warning: poly({P(0.5, 0.18), P(0.82, 0.78), P(0.18, 0.78), P(0.5, 0.18)}, false); p.drawLine(P(0.5, 0.38), P(0.5, 0.58)); p.drawPoint(P(0.5, 0.68)); break;
    case G::Check: poly({P(0.24, 0.52), P(0.42, 0.7), P(0.76, 0.3)}, false); break;
    case G::Radio: p.drawEllipse(R(0.24, 0.24, 0.52, 0.52)); p.setBrush(Qt::white); p.drawEllipse(R(0.38, 0.38, 0.24, 0.24)); break;
    case G::Star: {
        QPolygonF star;
        // Ten corners, 36 degrees apart, alternate between radius 0.34 for the points and 0.15 for
        // the notches. The first angle is -90 degrees, which is straight up because y grows
        // downwards.
        for (int i = 0; i < 10; ++i) {
            const qreal a = -M_PI / 2 + i * M_PI / 5;
            const qreal r = (i % 2 ? 0.15 : 0.34) * s;
            star << P(0.5, 0.53) + QPointF(std::cos(a) * r, std::sin(a) * r);
        }
        p.setBrush(Qt::white);
        p.drawPolygon(star);
        break;
    }
    // The chord from 0 to 180 degrees is the upper half of its ellipse, so the shoulders end in a
    // flat edge at 0.75 s.
    case G::User: p.setBrush(Qt::white); p.drawEllipse(R(0.38, 0.2, 0.24, 0.24)); p.drawChord(R(0.24, 0.5, 0.52, 0.5), 0, 180 * 16); break;
    case G::Play: poly({P(0.34, 0.24), P(0.76, 0.5), P(0.34, 0.76)}, true); break;
    case G::Stop: p.setBrush(Qt::white); p.drawRect(R(0.3, 0.3, 0.4, 0.4)); break;
    // The loop puts the teeth of the zip at y = 0.26, 0.34, 0.42, 0.50 and 0.58, five in all.
    case G::Zip: p.drawRect(R(0.28, 0.2, 0.44, 0.6)); p.setPen(thin); for (qreal y = 0.26; y < 0.6; y += 0.08) p.drawLine(P(0.46, y), P(0.54, y)); break;
    case G::Disc: p.drawEllipse(R(0.2, 0.2, 0.6, 0.6)); p.setBrush(Qt::white); p.drawEllipse(R(0.44, 0.44, 0.12, 0.12)); break;
    case G::Cartridge: poly({P(0.28, 0.2), P(0.72, 0.2), P(0.72, 0.8), P(0.36, 0.8), P(0.28, 0.7)}, true); break;
    case G::Floppy: p.drawRect(R(0.22, 0.22, 0.56, 0.56)); p.setBrush(Qt::white); p.drawRect(R(0.34, 0.22, 0.32, 0.18)); break;
    case G::Cassette: p.drawRoundedRect(R(0.16, 0.3, 0.68, 0.42), s * 0.04, s * 0.04); p.drawEllipse(R(0.3, 0.42, 0.12, 0.12)); p.drawEllipse(R(0.58, 0.42, 0.12, 0.12)); break;
    case G::HardDisk: p.drawRoundedRect(R(0.18, 0.3, 0.64, 0.4), s * 0.06, s * 0.06); p.setBrush(Qt::white); p.drawEllipse(R(0.64, 0.46, 0.08, 0.08)); break;
    case G::Flash: poly({P(0.3, 0.2), P(0.62, 0.2), P(0.72, 0.3), P(0.72, 0.8), P(0.3, 0.8)}, true); break;
    case G::Vhs: p.drawRect(R(0.16, 0.3, 0.68, 0.4)); p.drawLine(P(0.3, 0.5), P(0.7, 0.5)); break;
    case G::Music: p.setBrush(Qt::white); p.drawEllipse(R(0.26, 0.6, 0.18, 0.14)); p.drawEllipse(R(0.56, 0.54, 0.18, 0.14)); poly({P(0.44, 0.66), P(0.44, 0.24), P(0.74, 0.18), P(0.74, 0.6)}, false); break;
    case G::Image: p.drawRect(R(0.18, 0.24, 0.64, 0.52)); poly({P(0.22, 0.72), P(0.42, 0.46), P(0.56, 0.62), P(0.64, 0.54), P(0.78, 0.72)}, true); break;
    case G::Prev: poly({P(0.62, 0.24), P(0.34, 0.5), P(0.62, 0.76)}, true); break;
    case G::Next: poly({P(0.38, 0.24), P(0.66, 0.5), P(0.38, 0.76)}, true); break;
    case G::PrevDouble: poly({P(0.5, 0.26), P(0.26, 0.5), P(0.5, 0.74)}, true); poly({P(0.76, 0.26), P(0.52, 0.5), P(0.76, 0.74)}, true); break;
    case G::NextDouble: poly({P(0.24, 0.26), P(0.48, 0.5), P(0.24, 0.74)}, true); poly({P(0.5, 0.26), P(0.74, 0.5), P(0.5, 0.74)}, true); break;
    case G::Terminal: p.drawRect(R(0.16, 0.22, 0.68, 0.56)); poly({P(0.28, 0.38), P(0.4, 0.5), P(0.28, 0.62)}, false); p.drawLine(P(0.46, 0.64), P(0.66, 0.64)); break;
    case G::Joystick: p.drawLine(P(0.5, 0.3), P(0.5, 0.62)); p.setBrush(Qt::white); p.drawEllipse(R(0.4, 0.16, 0.2, 0.2)); p.drawRoundedRect(R(0.24, 0.62, 0.52, 0.16), s * 0.04, s * 0.04); break;
    case G::Gamepad: p.drawRoundedRect(R(0.14, 0.32, 0.72, 0.38), s * 0.16, s * 0.16); p.setPen(thin); p.drawLine(P(0.26, 0.51), P(0.42, 0.51)); p.drawLine(P(0.34, 0.43), P(0.34, 0.59)); p.setBrush(Qt::white); p.drawEllipse(R(0.6, 0.44, 0.1, 0.1)); break;
    case G::Keyboard: p.drawRect(R(0.14, 0.32, 0.72, 0.38)); p.setPen(thin); for (qreal x = 0.24; x < 0.8; x += 0.13) p.drawPoint(P(x, 0.44)); p.drawLine(P(0.3, 0.58), P(0.7, 0.58)); break;
    case G::Handheld: p.drawRoundedRect(R(0.3, 0.16, 0.4, 0.68), s * 0.06, s * 0.06); p.drawRect(R(0.38, 0.24, 0.24, 0.22)); break;
    case G::Document: poly({P(0.28, 0.18), P(0.58, 0.18), P(0.72, 0.32), P(0.72, 0.82), P(0.28, 0.82), P(0.28, 0.18)}, false); p.setPen(thin); for (qreal y : {0.42, 0.54, 0.66}) p.drawLine(P(0.36, y), P(0.64, y)); break;
    case G::Globe: p.drawEllipse(R(0.2, 0.2, 0.6, 0.6)); p.setPen(thin); p.drawEllipse(R(0.38, 0.2, 0.24, 0.6)); p.drawLine(P(0.2, 0.5), P(0.8, 0.5)); break;
    case G::Details: for (qreal y : {0.3, 0.5, 0.7}) { p.drawPoint(P(0.24, y)); p.drawLine(P(0.36, y), P(0.78, y)); } break;
    case G::Grouped: p.drawLine(P(0.22, 0.28), P(0.78, 0.28)); for (qreal y : {0.48, 0.68}) p.drawLine(P(0.38, y), P(0.78, y)); break;
    case G::SmallIcons: p.setBrush(Qt::white); for (qreal x : {0.24, 0.44, 0.64}) for (qreal y : {0.3, 0.56}) p.drawRect(R(x, y, 0.12, 0.12)); break;
    case G::LargeIcons: p.setBrush(Qt::white); for (qreal x : {0.22, 0.54}) for (qreal y : {0.22, 0.54}) p.drawRect(R(x, y, 0.24, 0.24)); break;
    case G::Tiles: p.setBrush(Qt::white); for (qreal y : {0.24, 0.56}) { p.drawRect(R(0.2, y, 0.2, 0.2)); p.drawLine(P(0.5, y + 0.06), P(0.8, y + 0.06)); } break;
    case G::Thumbnails: p.drawRect(R(0.18, 0.2, 0.28, 0.26)); p.drawRect(R(0.54, 0.2, 0.28, 0.26)); p.drawRect(R(0.18, 0.54, 0.28, 0.26)); p.drawRect(R(0.54, 0.54, 0.28, 0.26)); break;
    case G::Funnel: poly({P(0.18, 0.22), P(0.82, 0.22), P(0.56, 0.52), P(0.56, 0.8), P(0.44, 0.72), P(0.44, 0.52)}, true); break;
    case G::Clock: p.drawEllipse(R(0.2, 0.2, 0.6, 0.6)); poly({P(0.5, 0.32), P(0.5, 0.5), P(0.64, 0.6)}, false); break;
    case G::Cabinet: poly({P(0.3, 0.16), P(0.7, 0.16), P(0.7, 0.84), P(0.3, 0.84), P(0.3, 0.16)}, false); p.setBrush(Qt::white); p.drawRect(R(0.36, 0.26, 0.28, 0.22)); p.drawLine(P(0.3, 0.58), P(0.7, 0.58)); break;
    case G::Orb: p.setBrush(Qt::white); p.drawEllipse(R(0.24, 0.24, 0.52, 0.52)); break;
    case G::Multi: p.setBrush(Qt::white); for (qreal x : {0.22, 0.44, 0.66}) p.drawEllipse(R(x, 0.42, 0.12, 0.12)); break;
    case G::Special: label(QStringLiteral("!"), R(0.1, 0.1, 0.8, 0.8), 0.8); break;
    case G::Layout: p.drawRect(R(0.18, 0.22, 0.64, 0.56)); p.drawLine(P(0.5, 0.22), P(0.5, 0.78)); p.drawLine(P(0.5, 0.5), P(0.82, 0.5)); break;
    case G::Classic: p.drawRect(R(0.16, 0.22, 0.68, 0.56)); p.drawLine(P(0.16, 0.36), P(0.84, 0.36)); break;
    case G::Eye: p.drawEllipse(R(0.16, 0.34, 0.68, 0.32)); p.setBrush(Qt::white); p.drawEllipse(R(0.42, 0.42, 0.16, 0.16)); break;
    }
}

// The symbol, lifted and made smaller when a badge text goes beneath it.
void GlyphWithBadge(QPainter &p, G g, qreal s, const QString &text)
{
    // A G::Text icon already shows its text as the symbol, and below 24 pixels a badge would be
    // unreadable, so these cases go to Glyph at full size.
    if (g == G::Text || text.isEmpty() || s < 24) {
        Glyph(p, g, s, text);
        return;
    }
    // The symbol is drawn at 60 % size, centred across the tile and close to the top. The shift
    // must be undone before the badge is drawn, because the badge rectangle is given in
    // coordinates of the whole tile.
    p.save();
    p.translate(s * 0.2, s * 0.02);
    Glyph(p, g, s * 0.6, QString());
    p.restore();
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // More than two letters take a smaller font: at s = 64 a badge like "M3" gets 20 pixels and
    // "cue" gets 16. The floor of 7 matters at 24, where 0.26 * 24 would give only 6.
    f.setPixelSize(std::max(7, int(s * (text.size() > 2 ? 0.26 : 0.32))));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, s * 0.56, s, s * 0.4), Qt::AlignCenter, text);
}

// Renders a recipe at one size. A tiled icon is built from back to front: tile, shadow of the
// symbol, symbol, then the strike for unavailable ones. A bare icon gets just a round mark in the
// lower right corner and stays transparent elsewhere, so that it can lie over another picture.
QImage Draw(const Icon &icon, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    if (!icon.bare) {
        const QColor base = icon.unavailable ? QColor(0x70, 0x70, 0x70) : icon.colour;
        // The inset leaves room for the outline, which is centred on the tile's edge: at 128 the
        // inset is 5.12 and the pen is 4 wide, at 16 they are 0.64 and 1.
        const qreal inset = std::max(0.5, s * 0.04);
        const QRectF tile(inset, inset, s - 2 * inset, s - 2 * inset);
        QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
        fill.setColorAt(0, base.lighter(135));
        fill.setColorAt(1, base.darker(135));
        p.setPen(QPen(QColor(0x10, 0x10, 0x10), std::max(1.0, s / 32)));
        p.setBrush(fill);
        p.drawRoundedRect(tile, s * 0.18, s * 0.18);
        // A darker copy of the symbol offset by a pixel keeps it legible on light tiles.
        p.save();
        p.translate(std::max(0.5, s / 48), std::max(0.5, s / 48));
        p.setOpacity(0.35);
        // The shadow needs an image of its own. SourceIn keeps the alpha already there and
        // replaces the colour, which turns just the symbol black; done on the main image, the same
        // fill would blacken the tile too.
        QImage shadow(size, size, QImage::Format_ARGB32_Premultiplied);
        shadow.fill(Qt::transparent);
        {
            QPainter sp(&shadow);
            sp.setRenderHint(QPainter::Antialiasing);
            GlyphWithBadge(sp, icon.glyph, s, icon.text);
            sp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            sp.fillRect(shadow.rect(), Qt::black);
        }
        p.drawImage(0, 0, shadow);
        // Takes back both the offset and the 0.35 opacity, so the real symbol is drawn in place
        // and fully opaque.
        p.restore();
        GlyphWithBadge(p, icon.glyph, s, icon.text);
        // Drawn last so that the red stroke, from lower left to upper right, crosses the symbol as
        // well as the tile.
        if (icon.unavailable) {
            p.setPen(QPen(QColor(0xE0, 0x30, 0x30), std::max(1.5, s * 0.1), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(s * 0.2, s * 0.8), QPointF(s * 0.8, s * 0.2));
        }
    } else {
        // Overlay marks: a small badge in the lower right corner.
        const QRectF badge(s * 0.58, s * 0.58, s * 0.4, s * 0.4);
        // The rim contrasts with the mark's own colour. For 0xE8 grey the lightness is 232, so the
        // rim is dark; for the green 2E9E4A it is 102, halfway between the largest and smallest
        // channel, so the rim is light.
        p.setPen(QPen(icon.colour.lightness() > 128 ? QColor(0x10, 0x10, 0x10) : QColor(0xF0, 0xF0, 0xF0), std::max(1.0, s / 32)));
        p.setBrush(icon.colour);
        p.drawEllipse(badge);
        p.translate(badge.topLeft());
        // With the origin moved to the badge, Glyph fills a space of 0.4 s: 6.4 pixels in the 16
        // pixel image, 51.2 in the largest.
        Glyph(p, icon.glyph, badge.width(), QString());
    }
    return image;
}

// Renders all sizes of a recipe and replaces the file at path, creating its folder when needed. A
// folder that cannot be made shows up as a failed open just after, so the result of mkpath is not
// tested.
bool Write(const QString &path, const Icon &icon)
{
    QList<QImage> images;
    for (int size : Sizes)
        images << Draw(icon, size);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place in commit(), which returns false
    // if an earlier write failed. A failed run therefore leaves an existing icon as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(BuildIcoData(images));
    return out.commit();
}

// Shortens a name to at most three characters for a tile: the capital first letter of each word,
// or up to two characters of a word that starts with a digit. "Atari 2600" gives "A26". Anything
// but ASCII letters and digits separates words, and a name without any of these gives an empty
// string.
QString Initials(const QString &name)
{
    QString letters;
    for (const QString &word : name.split(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), Qt::SkipEmptyParts)) {
        // SkipEmptyParts guarantees that word[0] exists.
        if (word[0].isDigit())
            letters += word.left(2);
        else
            letters += word[0].toUpper();
        if (letters.size() >= 3)
            break;
    }
    // One letter alone says too little, so a single word gives its first two characters with their
    // case kept: "Amiga" becomes "Am".
    if (letters.size() == 1)
        letters = name.left(2);
    // The loop can overshoot by one when a number comes third: "A B 26" collects "AB26" and is cut
    // to "AB2".
    return letters.left(3);
}

// Derives the hue from the name, so within a run the same name has the same colour wherever it is
// used. The remainder lies in 0 to 359, the range fromHsv accepts. Different names may share a
// hue; saturation and value are fixed so that white letters stand out.
QColor HueOf(const QString &name, int saturation = 150, int value = 170)
{
    return QColor::fromHsv(int(qHash(name) % 360), saturation, value);
}

}   // namespace

// Exit code 2 means missing arguments, 1 that at least one file could not be written, 0 that all
// were.
int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform plugin while it is
    // constructed. With "offscreen" the tool runs without a display, yet has the font support that
    // drawing text needs.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Tested after the application object is made, since Qt removes the options it recognises from
    // argc and argv.
    if (argc < 3) {
        std::fprintf(stderr, "usage: tool_make_icons <program folder> <mame_filters.ini>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const QString main = root + QStringLiteral("resources/main_icons/");
    const QString filters = main + QStringLiteral("toolbar_filters/");
    int failures = 0;
    // A file that fails is reported and counted but does not stop the run, so one run names all
    // the files that could not be written. Two calls with the same path leave the later icon.
    auto put = [&](const QString &path, const Icon &icon) {
        if (!Write(path, icon)) {
            std::fprintf(stderr, "tool_make_icons: cannot write %s\n", qPrintable(path));
            ++failures;
        }
    };

    // Status icons: one colour per emulator, the symbol by kind; "Un" files greyed and struck.
    const QColor blue(0x2F, 0x6F, 0xD0), green(0x2E, 0x9E, 0x4A), orange(0xE0, 0x7A, 0x1C), red(0xC8, 0x3C, 0x3C),
        purple(0x86, 0x4C, 0xC8), teal(0x1F, 0x9A, 0x9A), grey(0x6C, 0x74, 0x7C), gold(0xC8, 0x9A, 0x1C), pink(0xC8, 0x4C, 0x8C);
    struct Family {
        QString stem;
        QColor colour;
        QString badge;
    };
    // The order of this list matters twice: the status icons take the last matching stem, and the
    // emulator icons pick their entry by position. An entry inserted in the middle shifts the
    // colours and badges of the emulators after it.
    const QList<Family> families{{QStringLiteral("MAME"), blue, QString()},
                                 {QStringLiteral("SupermodelSEGAModel3"), teal, QStringLiteral("M3")},
                                 {QStringLiteral("Daphne"), orange, QStringLiteral("LD")},
                                 {QStringLiteral("Demul"), purple, QStringLiteral("DM")},
                                 {QStringLiteral("HBMAME"), green, QStringLiteral("HB")},
                                 {QStringLiteral("DICE"), gold, QStringLiteral("DI")},
                                 {QStringLiteral("SEGAModel2"), pink, QStringLiteral("M2")},
                                 {QStringLiteral("ZiNc"), red, QStringLiteral("ZN")},
                                 {QStringLiteral("MAMESoftwarelist"), QColor(0x3C, 0x8C, 0xC8), QStringLiteral("SL")}};
    for (int type = 0; type < 48; ++type) {
        const QString file = GetGamesListIconFile(type);
        // The prefix is cut off before the families are compared, so an unavailable icon gets the
        // same symbol and badge as its available partner and differs by the grey tile and the
        // strike.
        const bool un = file.startsWith(QLatin1String("Un"));
        const QString stem = un ? file.mid(2) : file;
        Icon icon{G::Parent, blue, QString(), un};
        // There is no break, so a longer stem can override a shorter one. A name starting with
        // "MAMESoftwarelist" first matches "MAME", which sets blue and no badge, and then its own
        // entry, which sets the lighter blue and "SL".
        for (const Family &f : families)
            if (stem.startsWith(f.stem) && (icon.text.isEmpty() || f.stem.size() > 4)) {
                icon.colour = f.colour;
                icon.text = f.badge;
            }
        icon.glyph = stem.contains(QLatin1String("Clone")) ? G::Clone
                     : stem.contains(QLatin1String("Bios")) ? G::Bios
                     : stem.contains(QLatin1String("Device")) ? G::Device
                                                              : G::Parent;
        put(root + QStringLiteral("resources/gameslist_icons/") + file, icon);
    }

    // Console, computer and handheld systems: initials on a colour of their own.
    for (int system = 0; system <= ConsoleSystemCount; ++system) {
        const QString name = SystemDisplayName(system);
        const Icon icon = system == 0 ? Icon{G::Gamepad, grey} : Icon{G::Text, HueOf(name), Initials(name)};
        put(root + QStringLiteral("console_computer/system_icons/") + SystemIconFile(system), icon);
    }

    // Emulators.
    put(main + QStringLiteral("emu_all.ico"), Icon{G::Cabinet, grey});
    for (int system = 1; system < ArcadeSystemCount; ++system) {
        // System 1 takes the first family, system 2 the second, and so on. Nine families cover
        // systems 1 to 9; from 10 on the first entry serves as the fall-back, which gives blue and
        // no badge.
        const Family &f = families[system - 1 < families.size() ? system - 1 : 0];
        put(main + GetArcadeSystemId(system, QStringLiteral(".ico")),
            Icon{G::Cabinet, system == ArcadeSystemHbmame ? green : f.colour,
                 system == ArcadeSystemMame ? QStringLiteral("M") : f.badge});
    }
    put(main + QStringLiteral("emu_ume.ico"), Icon{G::Cabinet, QColor(0x3C, 0x8C, 0xC8), QStringLiteral("SL")});
    put(main + QStringLiteral("kestrin.ico"), Icon{G::Gamepad, QColor(0x5A, 0x4C, 0xB0)});

    // Main icons (menus, panels, tool bars).
    const QList<std::pair<const char *, Icon>> mainIcons{
        {"option_check", {G::Check, green}},          {"option_radiogroup_on", {G::Radio, green}},
        {"favorite_user", {G::User, gold}},           {"folder", {G::Folder, gold}},
        {"image_view", {G::Eye, teal}},               {"settings", {G::Gear, grey}},
        {"bios_chip", {G::Bios, grey}},               {"gamedocs", {G::Document, blue}},
        {"information", {G::Info, blue}},             {"info", {G::Info, blue}},
        {"image", {G::Image, teal}},
        {"zipfile", {G::Zip, gold}},                  {"video_preview", {G::Play, red}},
        {"delete", {G::Delete, red}},                 {"refresh", {G::Refresh, green}},
        {"exit", {G::Exit, red}},                     {"miscellaneous", {G::Multi, grey}},
        {"play_standard", {G::Play, green}},          {"multidisks", {G::Disc, purple, QStringLiteral("x2")}},
        {"systemtype_arcade", {G::Joystick, red}},    {"systemtype_console", {G::Gamepad, blue}},
        {"systemtype_computer", {G::Keyboard, teal}}, {"systemtype_handheld", {G::Handheld, orange}},
        {"game_manual", {G::Document, orange}},       {"special", {G::Special, purple}},
        {"scanresult_notfound", {G::Delete, grey}},   {"scanresult_ok", {G::Check, green}},
        {"scanresult_missroms", {G::Warning, orange}}, {"scanresult_badcrc", {G::Delete, red}},
        {"warning", {G::Warning, orange}},            {"terminal", {G::Terminal, grey}},
        {"favorite_game", {G::Star, gold}},           {"favorite_thumbnail", {G::Star, teal}},
        {"help", {G::Help, blue}},                    {"search", {G::Search, blue}},
        {"stop", {G::Stop, red}},                     {"interface_classic", {G::Classic, grey}},
        {"media_cartridge", {G::Cartridge, grey}},    {"media_floppydisk", {G::Floppy, blue}},
        {"media_cassettetape", {G::Cassette, orange}}, {"chd", {G::Chd, purple}},
        {"media_disc", {G::Disc, teal}},              {"media_flashcard", {G::Flash, green}},
        {"media_harddisk", {G::HardDisk, grey}},      {"media_vhs", {G::Vhs, red}},
        {"media_videogamemusic", {G::Music, pink}},   {"vexa_", {G::Star, orange, QStringLiteral("ico")}},
        {"image_prev", {G::Prev, teal}},              {"image_next", {G::Next, teal}},
        {"image_prev_category", {G::PrevDouble, blue}}, {"image_next_category", {G::NextDouble, blue}},
        {"image_prev_layout", {G::PrevDouble, purple}}, {"image_next_layout", {G::NextDouble, purple}},
        {"internet_gameinfo", {G::Globe, blue}},      {"deviceset", {G::Device, grey}},
    };
    for (const auto &[name, icon] : mainIcons)
        put(main + QString::fromLatin1(name) + QStringLiteral(".ico"), icon);
    // The software media kinds' own names.
    for (int kind = 1; kind <= MediaKindCount; ++kind) {
        // Both arrays are indexed by the kind itself. The loop starts at 1, so entry 0 is just a
        // filler, and each array needs an entry for every kind up to and including MediaKindCount.
        static const G glyphs[] = {G::Cartridge, G::Cartridge, G::Disc, G::Floppy, G::Cassette, G::HardDisk, G::Music};
        static const QColor colours[] = {grey, grey, teal, blue, orange, grey, pink};
        put(main + QString::fromUtf8(MediaKindTable[size_t(kind)].IconFile.data(), qsizetype(MediaKindTable[size_t(kind)].IconFile.size())),
            Icon{glyphs[kind], colours[kind]});
    }
    // The badge is the category's index, counted from 0, while the layout icons below count from
    // 1. The lower saturation and value make these tiles duller than the other name-coloured ones.
    for (int category = 0; category < ImageCategoryCount; ++category)
        put(main + QString::fromLatin1(ImageCategoryTable[category].IdKey) + QStringLiteral(".ico"),
            Icon{G::Image, HueOf(QString::fromLatin1(ImageCategoryTable[category].IdKey), 120, 160),
                 QString::number(category)});
    for (int layout = 0; layout < ScreenshotLayoutCount; ++layout)
        put(main + GetLayoutIconName(layout, 0), Icon{G::Layout, purple, QString::number(layout + 1)});

    // Tool bar filters and view modes.
    const QList<std::pair<const char *, Icon>> filterIcons{
        {"viewmode_01_details", {G::Details, blue}},       {"viewmode_02_grouped", {G::Grouped, blue}},
        {"viewmode_03_small", {G::SmallIcons, blue}},      {"viewmode_04_large", {G::LargeIcons, blue}},
        {"viewmode_05_tile", {G::Tiles, blue}},            {"viewmode_06_thumbnail", {G::Thumbnails, blue}},
        {"filter5_machines", {G::Joystick, purple}},       {"filter_systems_quick_disabled", {G::Funnel, grey}},
        {"filter_systems_quick_enabled", {G::Funnel, green}}, {"favorites", {G::Star, gold}},
        {"filter2_01_both", {G::Multi, teal}},             {"filter2_02_parent", {G::Parent, teal}},
        {"filter2_03_clone", {G::Clone, teal}},            {"filter3_01_listall", {G::Details, green}},
        {"filter3_02_have", {G::Check, green}},            {"filter3_03_miss", {G::Delete, red}},
        {"filter3_04_missroms", {G::Warning, orange}},     {"filter3_05_have_and_missroms", {G::Check, orange}},
        {"filter3_06_miss_and_missroms", {G::Delete, orange}}, {"filter4_01_all", {G::Gear, grey}},
        {"filter4_02_good-imperfect", {G::Gear, QColor(0x7A, 0xA0, 0x2A)}}, {"filter4_03_good", {G::Gear, green}},
        {"filter4_04_imperfect", {G::Gear, orange}},       {"filter4_05_preliminary", {G::Gear, red}},
        {"filter_extra", {G::Funnel, purple}},             {"cdimage_cue_enabled", {G::Disc, green, QStringLiteral("cue")}},
        {"cdimage_cue_disabled", {G::Disc, grey, QStringLiteral("cue")}}, {"emu_useparameter", {G::Terminal, teal}},
        {"games_mru", {G::Clock, blue}},                   {"emulators", {G::Cabinet, orange}},
        {"filter_search_text", {G::Search, teal}},
    };
    for (const auto &[name, icon] : filterIcons)
        put(filters + QString::fromLatin1(name) + QStringLiteral(".ico"), icon);

    // Arcade list filters: one per filter of the filters file, plus the fall-back.
    const QString arcadeFilters = main + QStringLiteral("arcade_filters/");
    put(arcadeFilters + QStringLiteral("no_icon.ico"), Icon{G::Funnel, grey});
    put(arcadeFilters + QStringLiteral("allgames.ico"), Icon{G::Joystick, blue});
    put(arcadeFilters + QStringLiteral("favorites.ico"), Icon{G::Star, gold});
    const IniFile filtersIni(QString::fromLocal8Bit(argv[2]));
    for (const QString &section : filtersIni.ReadSections())
        for (const QString &line : filtersIni.ReadSectionValues(section)) {
            // The key is what stands before the first equals sign, and the caption is all that
            // follows it, so "a=b=c" gives "a" and "b=c". A line without the sign is all key; its
            // caption is empty and its tile has no letters.
            const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
            const QString caption = line.section(QLatin1Char('='), 1).trimmed();
            // The key becomes a file name, so one with a slash or backslash is skipped, as it
            // would point into another folder. "allgames" is skipped to keep the joystick icon
            // written above.
            if (key.isEmpty() || key.contains(QLatin1Char('/')) || key.contains(QLatin1Char('\\')) || key == QLatin1String("allgames"))
                continue;
            // The colour comes from the key and the letters from the caption. A key found in two
            // sections is written twice with the same colour, and the later caption stays.
            put(arcadeFilters + key + QStringLiteral(".ico"), Icon{G::Text, HueOf(key), Initials(caption)});
        }

    // Overlay marks: light symbols for Night Mode, dark ones for light mode.
    const QString overlay = main + QStringLiteral("overlay/");
    // The last two arguments are unavailable and bare; with bare true, Draw leaves out the tile.
    put(overlay + QStringLiteral("toolbar_overlay_multi_dark.ico"), Icon{G::Multi, QColor(0xE8, 0xE8, 0xE8), {}, false, true});
    put(overlay + QStringLiteral("toolbar_overlay_multi_light.ico"), Icon{G::Multi, QColor(0x30, 0x30, 0x30), {}, false, true});
    put(overlay + QStringLiteral("toolbar_overlay_dark.ico"), Icon{G::Check, QColor(0x2E, 0x9E, 0x4A), {}, false, true});
    put(overlay + QStringLiteral("toolbar_overlay_light.ico"), Icon{G::Check, QColor(0x1E, 0x6E, 0x34), {}, false, true});
    put(overlay + QStringLiteral("image_category_overlay_dark.ico"), Icon{G::Next, QColor(0xE8, 0xE8, 0xE8), {}, false, true});
    put(overlay + QStringLiteral("image_category_overlay_light.ico"), Icon{G::Next, QColor(0x30, 0x30, 0x30), {}, false, true});

    // The alternate set: the status icons of MAME in a second look (square symbols).
    for (int type = 0; type < 8; ++type) {
        const QString file = GetGamesListIconFile(type);
        const bool un = file.startsWith(QLatin1String("Un"));
        Icon icon{G::Text, QColor(0x1E, 0x50, 0x9A), QStringLiteral("M"), un};
        // Clone is tested first, then Bios, then Device, in the same order as for the standard
        // set, so both sets sort a name into the same kind. Names with none of these words keep
        // the capital "M".
        if (file.contains(QLatin1String("Clone")))
            icon.text = QStringLiteral("m");
        else if (file.contains(QLatin1String("Bios")))
            icon.text = QStringLiteral("B");
        else if (file.contains(QLatin1String("Device")))
            icon.text = QStringLiteral("D");
        put(root + QStringLiteral("resources/gameslist_icons/alternate/") + file, icon);
    }
    put(main + QStringLiteral("alternate/emu_mame.ico"), Icon{G::Text, QColor(0x1E, 0x50, 0x9A), QStringLiteral("MA")});

    // The template a new game icon starts from.
    put(root + QStringLiteral("resources/blank_icon.ico"), Icon{G::Help, QColor(0x80, 0x80, 0x80)});
    return failures == 0 ? 0 : 1;
}
