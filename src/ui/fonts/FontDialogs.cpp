/*
 * Converts stored font records to QFont and back, and runs the modal dialog that lets the user
 * edit one. ChooseThemeFont and ChooseFontSpec build a QFont from the record, show TFontDialogEx
 * on it, and write the record only after OK, so a cancelled dialog leaves the caller's font
 * untouched. The old record is passed to the conversion back, because a QFont can't supply
 * everything the record holds.
 */
#include "ui/fonts/FontDialogs.h"

#include "core/Globals.h"
#include "ui/common/uMessageBox.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TColorBoxEx.h"

#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Packs the four effects into the bits MakeFont unpacks, so both must change together; bold with
// underline gives 1 + 4 = 5.
int StyleBits(const QFont &f)
{
    return (f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) | (f.strikeOut() ? 8 : 0);
}

QFont MakeFont(const QString &name, int size, int style)
{
    // An empty name falls back to Segoe UI before the family is resolved, and a size of zero or
    // less becomes 9, since QFont accepts only positive point sizes.
    QFont f(ResolveFontFamily(name.isEmpty() ? QStringLiteral("Segoe UI") : name));
    f.setPointSize(size > 0 ? size : 9);
    f.setBold(style & 1);
    f.setItalic(style & 2);
    f.setUnderline(style & 4);
    f.setStrikeOut(style & 8);
    return f;
}

// The stored face name stays when the dialog answers with the family it stands for.
QString ChosenName(const QFont &font, const QString &previous)
{
    // Compares resolved families: if the stored name resolves to a substitute and the dialog
    // returns that substitute, the stored name is kept. Otherwise pressing OK without a change
    // would overwrite it with the substitute's name.
    if (!previous.isEmpty() && ResolveFontFamily(previous) == font.family())
        return previous;
    return font.family();
}

}   // namespace

QString FontDialogTitle(int tag, bool night)
{
    static const char *const suffixes[] = {": Parent Games",
                                           ": Clone Games",
                                           ": Preliminary Games",
                                           ": Games With Missing ROMs/CHDs",
                                           ": Preliminary Games With Missing ROMs/CHDs",
                                           ": Columns Header",
                                           ": Game Docs",
                                           ": MAME Debugger",
                                           ": Console/Computer Games Editor"};
    QString title = QStringLiteral("Select a Font");
    // The upper bound is the last index of suffixes, so a new entry needs this limit raised too.
    if (tag >= 0 && tag <= 8)
        title += QString::fromLatin1(suffixes[tag]);
    if (night)
        title += QStringLiteral(" (Night Mode)");
    return title;
}

QFont FontSpecToQFont(const FontSpec &font)
{
    return MakeFont(font.Name, font.Size, font.Style);
}

FontSpec QFontToFontSpec(const QFont &font, int color, const FontSpec &previous)
{
    // pointSize() is -1 for a font sized in pixels; the previous size is kept then.
    return {color, ChosenName(font, previous.Name), font.pointSize() > 0 ? font.pointSize() : previous.Size,
            StyleBits(font)};
}

QFont ThemeFontToQFont(const ThemeFont &font)
{
    return MakeFont(font.name, font.size, font.style);
}

ThemeFont QFontToThemeFont(const QFont &font, const ThemeFont &previous)
{
    // A QFont carries no colour, so the old one is copied here and ChooseThemeFont replaces it
    // afterwards.
    return {previous.color, ChosenName(font, previous.name), font.pointSize() > 0 ? font.pointSize() : previous.size,
            StyleBits(font)};
}

TFontDialogEx::TFontDialogEx(const QFont &font, quint32 color, int tag, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(FontDialogTitle(tag, NightModeEnabled != 0));
    if (UltraHD4KMode) {
        // Set on the dialog itself, so its child widgets inherit the larger text; the font being
        // edited is not affected.
        QFont large = this->font();
        large.setPointSize(16);
        setFont(large);
    }
    auto *layout = new QVBoxLayout(this);
    // The platform's chooser without its own buttons, inside this window.
    FontChooser = new QFontDialog(this);
    FontChooser->setObjectName(QStringLiteral("FontChooser"));
    // A native font dialog can't be embedded, so Qt's own widget version is required here.
    FontChooser->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // QFontDialog is a top-level window by default; the plain widget flag makes it a child that
    // the layout can place.
    FontChooser->setWindowFlags(Qt::Widget);
    FontChooser->setCurrentFont(font);
    layout->addWidget(FontChooser, 1);
    auto *colorRow = new QHBoxLayout;
    LabelColor = new QLabel(QStringLiteral("Color:"), this);
    FontColor = new TColorBoxEx(this);
    FontColor->setObjectName(QStringLiteral("FontColor"));
    FontColor->setToolTip(QStringLiteral("Text color"));
    FontColor->SetStyle(TColorBoxEx::cbStandardColors | TColorBoxEx::cbExtendedColors | TColorBoxEx::cbCustomColor |
                        TColorBoxEx::cbPrettyNames);
    FontColor->SetSelected(color);
    LabelColor->setBuddy(FontColor);
    colorRow->addWidget(LabelColor);
    colorRow->addWidget(FontColor);
    colorRow->addStretch(1);
    ButtonOk = new TBitBtnEx(TBitBtnEx::bkOK, this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonCancel = new TBitBtnEx(TBitBtnEx::bkCancel, this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    colorRow->addWidget(ButtonOk);
    colorRow->addWidget(ButtonCancel);
    layout->addLayout(colorRow);
    ButtonOk->setDefault(true);
    // accept and reject set the result of exec(), which the Choose functions test.
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (UltraHD4KMode)
        resize(1300, 860);
}

QFont TFontDialogEx::SelectedFont() const { return FontChooser->currentFont(); }

quint32 TFontDialogEx::SelectedColor() const { return FontColor->Selected(); }

bool ChooseThemeFont(QWidget *parent, int tag, ThemeFont &font)
{
    TFontDialogEx dialog(ThemeFontToQFont(font), font.color, tag, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The old font is read as the previous value before it is overwritten. The colour must be set
    // after this line, because the conversion brings back the old one.
    font = QFontToThemeFont(dialog.SelectedFont(), font);
    font.color = dialog.SelectedColor();
    return true;
}

bool ChooseFontSpec(QWidget *parent, int tag, FontSpec &font)
{
    TFontDialogEx dialog(FontSpecToQFont(font), quint32(font.Color), tag, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = QFontToFontSpec(dialog.SelectedFont(), int(dialog.SelectedColor()), font);
    return true;
}

#include "moc_FontDialogs.cpp"
