#pragma once

#include "core/DisplaySettings.h"
#include "appearance/ThemeSettings.h"

#include <QFont>
#include <QString>

class QWidget;

// The font dialog's title for the font being chosen: "Select a Font" with a suffix by tag
// (0 ": Parent Games" ... 8 ": Console/Computer Games Editor", others none) and, at night,
// " (Night Mode)".
QString FontDialogTitle(int tag, bool night);

// Stored fonts (a Windows face name, points, style bits 1 bold, 2 italic, 4 underline, 8
// strike-out) as installed fonts and back; the face name is kept when the user keeps the family.
QFont FontSpecToQFont(const FontSpec &font);
FontSpec QFontToFontSpec(const QFont &font, int color, const FontSpec &previous);
QFont ThemeFontToQFont(const ThemeFont &font);
ThemeFont QFontToThemeFont(const QFont &font, const ThemeFont &previous);

// The font dialog on a stored font (colour kept); true when the user chose one.
bool ChooseThemeFont(QWidget *parent, int tag, ThemeFont &font);
bool ChooseFontSpec(QWidget *parent, int tag, FontSpec &font);
