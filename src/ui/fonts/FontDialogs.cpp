#include "ui/fonts/FontDialogs.h"

#include "core/Globals.h"
#include "ui/common/uMessageBox.h"

#include <QFontDialog>

namespace {

int StyleBits(const QFont &f)
{
    return (f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) | (f.strikeOut() ? 8 : 0);
}

QFont MakeFont(const QString &name, int size, int style)
{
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
    return {color, ChosenName(font, previous.Name), font.pointSize() > 0 ? font.pointSize() : previous.Size,
            StyleBits(font)};
}

QFont ThemeFontToQFont(const ThemeFont &font)
{
    return MakeFont(font.name, font.size, font.style);
}

ThemeFont QFontToThemeFont(const QFont &font, const ThemeFont &previous)
{
    return {previous.color, ChosenName(font, previous.name), font.pointSize() > 0 ? font.pointSize() : previous.size,
            StyleBits(font)};
}

bool ChooseThemeFont(QWidget *parent, int tag, ThemeFont &font)
{
    bool ok = false;
    const QFont chosen =
        QFontDialog::getFont(&ok, ThemeFontToQFont(font), parent, FontDialogTitle(tag, NightModeEnabled != 0));
    if (ok)
        font = QFontToThemeFont(chosen, font);
    return ok;
}

bool ChooseFontSpec(QWidget *parent, int tag, FontSpec &font)
{
    bool ok = false;
    const QFont chosen =
        QFontDialog::getFont(&ok, FontSpecToQFont(font), parent, FontDialogTitle(tag, NightModeEnabled != 0));
    if (ok)
        font = QFontToFontSpec(chosen, font.Color, font);
    return ok;
}
