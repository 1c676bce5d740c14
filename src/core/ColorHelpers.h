#pragma once

#include <QColor>
#include <QPalette>

// Colours are stored as Windows colour values in decimal: 0x00BBGGRR for a plain colour,
// 0xFF0000nn (a negative number) for the system colour nn, 0x1FFFFFFF for "no colour".
constexpr qint32 clNone = 0x1FFFFFFF;
constexpr qint32 clDefault = 0x20000000;
constexpr qint32 clSystemColor = qint32(0xFF000000u);
constexpr qint32 clWindow = qint32(0xFF000005u);

// An invalid QColor for clNone and clDefault; system colours come from the palette.
QColor TColorToQColor(qint64 value, const QPalette &palette = QPalette());
// clNone for an invalid QColor; alpha is dropped.
qint32 QColorToTColor(const QColor &color);
// A plain 0x00BBGGRR value: system colours resolved, clNone and clDefault kept as they are.
qint32 ColorToRGB(qint64 value, const QPalette &palette = QPalette());
