#pragma once

#include "core/DisplaySettings.h"
#include "appearance/ThemeSettings.h"

#include <QDialog>
#include <QFont>
#include <QString>

class QFontDialog;
class QLabel;
class QWidget;
class TBitBtnEx;
class TColorBoxEx;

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

// The program's font dialog: the family, style, size and effects of the platform's font
// chooser, and under them the text colour (a Windows colour value), as the stored fonts keep it.
// Titled by tag (FontDialogTitle).
class TFontDialogEx : public QDialog {
    Q_OBJECT
public:
    TFontDialogEx(const QFont &font, quint32 color, int tag, QWidget *parent = nullptr);

    QFont SelectedFont() const;
    quint32 SelectedColor() const;

    QFontDialog *FontChooser = nullptr;
    QLabel *LabelColor = nullptr;
    TColorBoxEx *FontColor = nullptr;
    TBitBtnEx *ButtonOk = nullptr;
    TBitBtnEx *ButtonCancel = nullptr;
};

// The font dialog on a stored font and its colour; true when the user chose one (font and
// colour then take the choice).
bool ChooseThemeFont(QWidget *parent, int tag, ThemeFont &font);
bool ChooseFontSpec(QWidget *parent, int tag, FontSpec &font);
