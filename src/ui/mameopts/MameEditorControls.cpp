/*
 * Makes the parts that the full and the simple MAME option editor have in common: lists and
 * gauges, the two "?" buttons with their help boxes, the Validate check box, the report after a
 * save and the large form of the bottom row. Bottom-row controls are made under a name and fetched
 * again by that name, so the row has to be complete before LayoutBottomRowLarge runs. A help box
 * is built in a fixed order: PrepareMessageBox, one AddHelpRun per stretch of text in one style,
 * then ShowMessageBox. ReportSave works from State as the save left it and passes its texts to the
 * ShowNote and ShowError callbacks.
 */
#include "ui/mameopts/MameEditorControls.h"

#include "core/Globals.h"
#include "core/RefusedLinkWrites.h"
#include "ui/common/uMessageBox.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TGaugeBar2.h"
#include "appearance/ThemeState.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

TComboBox2Ex *MameEditorControls::Combo(QWidget *group, const QString &name, const QString &caption)
{
    // The items are looked up as the list is made, so State.Items has to be filled before the
    // pages are built; a name it lacks gives an empty default rather than an error.
    return EditorControls::Combo(group, name, caption, State.Items.value(name));
}

TGaugeBar2 *MameEditorControls::LabelledGauge(QWidget *group, const QString &name, const MameGaugeSpec *range)
{
    QLabel *label = Label(group, name + QStringLiteral("Label"));
    gaugeLabels_.insert(name, label);
    // Without a range the shorter Gauge overload is used, which leaves the gauge its own limits
    // and steps.
    TGaugeBar2 *gauge = range ? Gauge(group, name, range->min, range->max, range->smallStep, range->largeStep) : Gauge(group, name);
    // The label is the connection's context, so the connection ends with the label. Nothing here
    // writes the first text: until the gauge changes, the caller has to call UpdateGaugeLabel
    // itself.
    QObject::connect(gauge, &TGaugeBar2::changed, label, [this, name] { UpdateGaugeLabel(name); });
    return gauge;
}

namespace {

// A "?" is a small button beside what it explains (the large layout gives its own size).
constexpr int HelpButtonWidth = 30;

}   // namespace

TBitBtnEx *MameEditorControls::ReloadHelpButton(QHBoxLayout *row, QObject *context)
{
    // LayoutBottomRowLarge looks the button up by this name, so the two have to be changed
    // together.
    TBitBtnEx *button = BottomButton(row, "ButtonReadFileHelp", "?", context, ShowReloadButtonsHelp);
    button->setToolTip(QStringLiteral("Why two reload buttons ?"));
    // This width holds for the normal layout; LayoutBottomRowLarge replaces it with a fixed size
    // of its own.
    button->setFixedWidth(HelpButtonWidth);
    return button;
}

TAdvOfficeCheckBoxEx *MameEditorControls::ValidateWithHelp(QHBoxLayout *row, QObject *context)
{
    // The button goes into the row before the check box is added below, which puts the "?" in
    // front of it.
    TBitBtnEx *button = BottomButton(row, "ButtonHelpSaveValidateAllCustomFiles", "?", context, ShowValidateAllCustomFilesHelp);
    button->setToolTip(QStringLiteral("What is this settings for ?"));
    button->setFixedWidth(HelpButtonWidth);
    auto *validate = new TAdvOfficeCheckBoxEx(QStringLiteral("Validate All Custom Files on Save"));
    Register(validate, QStringLiteral("SaveValidateAllCustomFiles"));
    // The caption's own colour (the box paints its caption in it, not in the palette), in Windows
    // colour values: 0xFF9933 / 0xFF0000 ticked, 0xC0C0C0 / 0x323232 unticked, at night / by day.
    const auto colour = [validate] {
        // Windows colour values hold blue in the high byte and red in the low one: 0xFF9933 is red
        // 0x33, green 0x99, blue 0xFF, a light blue, and 0xFF0000 is pure blue. The night flag is
        // read on each call, so a change of theme reaches the caption only when the colour is
        // worked out again.
        const bool night = NightModeEnabled != 0;
        validate->SetFontColor(validate->Checked() ? (night ? 0xFF9933 : 0xFF0000) : (night ? 0xC0C0C0 : 0x323232));
    };
    QObject::connect(validate, &TAdvOfficeCheckBoxEx::stateChanged, context, colour);
    // The signal comes only with a change of state, so the starting colour has to be set by hand.
    colour();
    row->addWidget(validate);
    return validate;
}

void MameEditorControls::ReportSave(MameSaveResult result, bool simpleEditor)
{
    // Only a save that wrote or removed a file can have a note. Tag 0 is the main option file,
    // where SavedOptionFile names the file written; any other Tag is a custom file.
    const QString note = result == MameSaveResult::Saved || result == MameSaveResult::Removed
        ? MameUnaskedSaveText(State, State.Tag == 0 ? State.SavedOptionFile : State.CustomOptionFile)
        : QString();
    if (!note.isEmpty() && ShowNote)
        ShowNote(QStringLiteral("Settings saved."), note);
    const QString error = MameSaveErrorMessage(State, result, simpleEditor);
    // The refusal is marked as told only inside this branch: with no ShowError set, nobody has
    // seen the reason.
    if (!error.isEmpty() && ShowError) {
        ShowError(QStringLiteral("Failed to update settings."), error);
        // A refusal said here with its reason is not told again.
        RefusedLinkWriteTold(MameSavedOptionFile(State));
    }
}

void MameEditorControls::LayoutBottomRowLarge(int okWidth, int validateHelpSide)
{
    QWidget *panel = Control(QStringLiteral("PanelBottom"));
    panel->setFixedHeight(71);
    if (auto *row = qobject_cast<QHBoxLayout *>(panel->layout())) {
        row->setSpacing(10);
        row->setContentsMargins(0, 0, 0, 0);
    }
    // The cast is unchecked, so the name has to belong to a TBitBtnEx that already exists. The
    // width is the larger of the design's and the caption's plus 24: at 168, a caption 150 wide
    // gives 174, one 120 wide leaves 168. The caption is measured in the button's present font, so
    // the font has to be set before.
    const auto fixButton = [this](const char *name, int width, int height) {
        auto *button = static_cast<TBitBtnEx *>(Control(QString::fromLatin1(name)));
        button->setFixedSize(std::max(width, button->fontMetrics().horizontalAdvance(button->text()) + 24), height);
    };
    for (const char *name : {"ButtonReadFile", "ButtonResetToDefault"})
        fixButton(name, 168, 45);
    for (const char *name : {"ButtonOk", "ButtonCancel"})
        fixButton(name, okWidth, 45);
    fixButton("ButtonReadFileHelp", 45, 45);
    fixButton("ButtonHelpSaveValidateAllCustomFiles", validateHelpSide, validateHelpSide);
    auto *validate = static_cast<TAdvOfficeCheckBoxEx *>(Control(QStringLiteral("SaveValidateAllCustomFiles")));
    // The font is set before any size is read, because the hints below are worked out from it.
    SetLabelFontName(validate, QString());
    // 355 wide where its caption fits on one line. The bold caption is wider in the program's
    // font than the design's: rather than widening the window past its size it folds onto a
    // second line in the room the row leaves, the box as high as its lines, centred on the row.
    validate->SetWordWrap(true);
    // Read after word wrap is switched on, so that the minimum is that of the folded caption and
    // the row may squeeze the box down to it.
    validate->setMinimumWidth(validate->minimumSizeHint().width());
    // A caption needing 400 raises the limit to 400; one needing 300 leaves it at 355.
    validate->setMaximumWidth(std::max(355, validate->sizeHint().width()));
    validate->setMinimumHeight(36);
    // Lifts any earlier upper limit, otherwise a second line could not make the box higher.
    validate->setMaximumHeight(QWIDGETSIZE_MAX);
    validate->setSizePolicy(QSizePolicy::Preferred, validate->sizePolicy().verticalPolicy());
    if (auto *row = qobject_cast<QHBoxLayout *>(panel->layout()))
        row->setAlignment(validate, Qt::AlignVCenter);
}

void AddHelpRun(HelpRunStyle style, const QString &text, int breaks, int alignment)
{
    using enum HelpRunStyle;
    // Plain passes -1, which stands for no colour of the run's own. Name and NameBold share one
    // palette entry and differ only in weight.
    const qint64 colour = style == Accent                     ? qint64(ThemePalette[0])
                        : style == Name || style == NameBold ? qint64(ThemePalette[2])
                        : style == Note                       ? qint64(ThemePalette[1])
                                                              : -1;
    // The breaks become part of the run's text: 0 lets the next run go on in the same line, 1 ends
    // the line, 2 leaves an empty line after it.
    AddMessageBoxText(text + QStringLiteral("\r\n").repeated(breaks), colour, 1, QStringLiteral("default"), -1, alignment,
                      style == Accent || style == NameBold ? MessageStyleBold : 0);
}

void ShowReloadButtonsHelp()
{
    using enum HelpRunStyle;
    PrepareMessageBox(false);
    AddHelpRun(Plain, QStringLiteral("    Button "));
    AddHelpRun(Accent, QStringLiteral("Reload Settings"));
    AddHelpRun(Plain, QStringLiteral(" will load a list of custom files one by one, overwriting settings from the previous one. MAME does this when loading games."), 1);
    // Three lines in one run, since the first two have no remark; the last has no break, so its
    // remark follows on the same line.
    AddHelpRun(Name, QStringLiteral("mame.ini; ume.ini; hbmame.ini; emufilename.ini\r\ndebug.ini\r\nvertical.ini"));
    AddHelpRun(Plain, QStringLiteral(" (if screen game is vertical)"), 1);
    const std::pair<const char *, const char *> files[] = {
        {"horizont.ini", " (if screen game is horizontal)"}, {"arcade.ini", " (MAME v0.163 and newer)"},
        {"console.ini", " (MAME v0.163 and newer)"}, {"computer.ini", " (MAME v0.163 and newer)"},
        {"othersys.ini", " (MAME v0.163 and newer; this filename and its purpose is a mistery to me!)"},
        {"raster.ini", " (if screen game is raster)"}, {"vector.ini", " (if screen game is vector)"},
        {"lcd.ini", " (if screen game is lcd)"}, {"svg.ini", " (if screen game is svg)"}};
    // The name ends without a break and the remark with one, so each pair fills one line. The
    // files are told in the order they are loaded, later ones overriding earlier ones, so a new
    // entry belongs at its place in that order.
    for (const auto &[name, note] : files) {
        AddHelpRun(Name, QString::fromLatin1(name));
        AddHelpRun(Plain, QString::fromLatin1(note), 1);
    }
    AddHelpRun(Name, QStringLiteral("source/sourcefile.ini"));
    AddHelpRun(Plain, QStringLiteral(" or "));
    AddHelpRun(Name, QStringLiteral("sourcefile.ini"), 1);
    AddHelpRun(Name, QStringLiteral("biosname.ini"), 1);
    AddHelpRun(Name, QStringLiteral("parentgame.ini"));
    AddHelpRun(Plain, QStringLiteral(" (if current game is clone)"), 1);
    AddHelpRun(Name, QStringLiteral("gamename.ini"), 1);
    // The run before ended its line, so this leading break leaves an empty line between the two
    // buttons' texts.
    AddHelpRun(Plain, QStringLiteral("\r\n    Button "));
    AddHelpRun(Accent, QStringLiteral("Reset to Default"));
    AddHelpRun(Plain, QStringLiteral(" will only load emulator default settings: mame.ini; ume.ini; hbmame.ini; ignoring everything else."));
    ShowMessageBox(QStringLiteral("Help"), QStringLiteral("What each button does ?"), -1, MessageIconInfo, 0, 2);
}

void ShowValidateAllCustomFilesHelp()
{
    using enum HelpRunStyle;
    PrepareMessageBox(false);
    AddHelpRun(Plain, QStringLiteral("    This feature is used only when saving custom settings."), 2);
    // Alignment 2 centres this heading; the runs after it go back to the default 0.
    AddHelpRun(Accent, QStringLiteral("Disabled / Unchecked"), 2, 2);
    AddHelpRun(Plain, QStringLiteral("    Custom settings are validated only against emulator default settings "));
    AddHelpRun(Name, QStringLiteral("(mame.ini; hbmame.ini; ume.ini; emufilename.ini)"));
    AddHelpRun(Plain, QStringLiteral(", ignoring all custom files.\r\nThis is the old frontend's saving method and I for one, prefer this way."), 2);
    AddHelpRun(Accent, QStringLiteral("Enabled / Checked"), 2, 2);
    AddHelpRun(Plain, QStringLiteral("    It will keep custom settings files clean and avoid duplicated settings across files. All files will be scanned accordingly "));
    AddHelpRun(Name, QStringLiteral("(debug.ini; vector.ini; drivername.ini; etc)"));
    // A run has one style, so the punctuation after a coloured file name has to open the next
    // Plain run.
    AddHelpRun(Plain, QStringLiteral(".\r\n    There's one major downside. Say you have settings in "));
    AddHelpRun(Name, QStringLiteral("drivername.ini"));
    AddHelpRun(Plain, QStringLiteral(" and "));
    AddHelpRun(Name, QStringLiteral("gamename.ini"));
    AddHelpRun(Plain, QStringLiteral(". Then you decide to delete "));
    AddHelpRun(Name, QStringLiteral("drivername.ini"));
    AddHelpRun(Plain, QStringLiteral(". All its settings will be lost as they are not listed in later files, forcing you to set them again in "));
    AddHelpRun(Name, QStringLiteral("gamename.ini"));
    AddHelpRun(Plain, QStringLiteral(".\r\n\r\nIn doubt, keep this feature "));
    AddHelpRun(Note, QStringLiteral("disabled/unchecked."));
    ShowMessageBox(QStringLiteral("Help"), QStringLiteral("Validate All Custom Files on Save"), -1, MessageIconInfo, 0, 2);
}
