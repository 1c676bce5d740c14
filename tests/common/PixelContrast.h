#pragma once

// Pixel checks of how readable a painted area is.

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>

// Perceived brightness 0..255.
inline int Luminance(QRgb c)
{
    return int(std::lround(0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c)));
}

// The strongest brightness difference inside `area` between any pixel and `background` (the
// colour text is drawn on): a readable text reaches well above 80, text close to its background
// stays below.
inline int MaxContrast(const QImage &image, QRect area, QRgb background)
{
    area = area.intersected(image.rect());
    const int base = Luminance(background);
    int best = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, std::abs(Luminance(image.pixel(x, y)) - base));
    return best;
}
