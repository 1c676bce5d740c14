// Draws the built-in check box and radio button icon set ("Night Mode 1 Black") into a folder:
// 20 .ico files, each holding the 13 and the 23 pixel image.
#include "appearance/CheckRadioIcons.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

enum class Mark { Checked, Grayed, Unchecked };
enum class State { Normal, Hot, Down, Disabled };

// Paints one image on a transparent ground from back to front: first frame and fill, then the mark
// in the ink colour. A radio button with Mark::Grayed would stay empty, because the grayed square
// is drawn for check boxes alone.
QImage DrawIcon(int size, bool radio, Mark mark, State state)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor frame = state == State::Disabled ? QColor(0x50, 0x50, 0x50)
                         : state == State::Hot    ? QColor(0xC0, 0xC0, 0xC0)
                         : state == State::Down   ? QColor(0x33, 0x99, 0xFF)
                                                  : QColor(0x80, 0x80, 0x80);
    const QColor fill = state == State::Down ? QColor(0x3C, 0x3C, 0x3C)
                        : state == State::Disabled ? QColor(0x27, 0x27, 0x27)
                                                   : QColor(0x14, 0x14, 0x14);
    const QColor ink = state == State::Disabled ? QColor(0x70, 0x70, 0x70) : QColor(0x33, 0x99, 0xFF);
    const qreal w = size / 13.0;   // one design pixel
    // The pen is w wide and centred on the outline, so an inset of half of it keeps the whole
    // frame inside the image: at size 13, w is 1 and the box runs from 0.5 to 12.5, which paints 0
    // to 13. At size 23, w is about 1.77.
    const QRectF box(0.5 * w, 0.5 * w, size - w, size - w);
    p.setPen(QPen(frame, w));
    p.setBrush(fill);
    if (radio)
        p.drawEllipse(box);
    else
        p.drawRoundedRect(box, 1.5 * w, 1.5 * w);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    if (radio && mark == Mark::Checked) {
        p.drawEllipse(QRectF(size / 2.0 - 2.5 * w, size / 2.0 - 2.5 * w, 5 * w, 5 * w));
    } else if (!radio && mark == Mark::Grayed) {
        p.drawRect(QRectF(3.5 * w, 3.5 * w, size - 7 * w, size - 7 * w));
    } else if (!radio && mark == Mark::Checked) {
        QPainterPath tick;
        tick.moveTo(3 * w, 6.5 * w);
        tick.lineTo(5.5 * w, 9 * w);
        tick.lineTo(10 * w, 3.5 * w);
        // The painter's pen is off at this point so that dot and square get no outline; strokePath
        // brings its own pen for the tick.
        p.strokePath(tick, QPen(ink, 1.8 * w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    return image;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tool_checkicons <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    if (!QDir().mkpath(folder))
        return 1;
    // Slot order: checked, grayed, unchecked check boxes, then checked and unchecked radio
    // buttons; each as normal, hot, down, disabled.
    struct Kind {
        bool radio;
        Mark mark;
    };
    // The nesting of the two loops makes slot = kind * 4 + state, and CheckRadioIconFiles must
    // keep that order. The checked radio button in the down state is kind 3, state 2, so slot 14;
    // the last slot is 19.
    const Kind kinds[] = {{false, Mark::Checked}, {false, Mark::Grayed}, {false, Mark::Unchecked},
                          {true, Mark::Checked},  {true, Mark::Unchecked}};
    const State states[] = {State::Normal, State::Hot, State::Down, State::Disabled};
    int slot = 0;
    for (const Kind &k : kinds)
        for (State s : states) {
            const QString file = folder + QLatin1String(CheckRadioIconFiles[size_t(slot++)]);
            const QList<QImage> images{DrawIcon(CheckRadioIconSize, k.radio, k.mark, s),
                                       DrawIcon(CheckRadioIconSizeHD, k.radio, k.mark, s)};
            // The first failure ends the run, and the files written before it stay in the folder.
            if (!SaveIconFile(file, images)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    return 0;
}
