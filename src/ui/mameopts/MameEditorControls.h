#pragma once

#include "ui/common/MameEditorParts.h"
#include "mameopts/MameOptionsState.h"

#include <QHash>
#include <QPixmap>
#include <QString>

#include <functional>

class QHBoxLayout;
class QObject;

// The styles of a help box's runs of text: the body's colour, the accent (bold), a file name (also
// in bold where a run names a choice) and a note, in the theme's palette.
enum class HelpRunStyle { Plain, Accent, Name, NameBold, Note };
// Appends a run to the prepared message box, followed by breaks line breaks; alignment as the
// box's (2 centres the paragraph).
void AddHelpRun(HelpRunStyle style, const QString &text, int breaks = 0, int alignment = 0);
// The help boxes of both editors' bottom rows: what "Reload Settings" and "Reset to Default" each
// read, and what validating all custom files on save does.
void ShowReloadButtonsHelp();
void ShowValidateAllCustomFilesHelp();

// What the full and the simple MAME option editor make their pages with beyond the shared
// makers: the option state and the opener's header texts, lists holding the state's items and
// gauges with a value label.
class MameEditorControls : public EditorControls {
public:
    MameOptionsState State;
    // Header texts handed in by the opener.
    QString GameTitle;           // LabelGameTitle
    QString EmulatorLine;        // LabelEmulatorVersion
    QString GameStatusLine;      // LabelGameStatus (custom files)
    // The header's pictures (the system's and "info.ico", or the game's status icon and its
    // emulator's) and, for a custom file, the shown game's availability for the bar's colours.
    QPixmap HeaderSystemPicture;
    QPixmap HeaderGamePicture;
    int HeaderStatusKind = -1;
    // Shows a failed save or a reading problem (header, text); the program's error box unless a
    // caller replaces it.
    std::function<void(const QString &title, const QString &text)> ShowError = ShowSettingsError;
    // Shows what a save that succeeded wants the user to know (header, text).
    std::function<void(const QString &title, const QString &text)> ShowNote = ShowSettingsNote;

    // After Ok's save: what it wants the user to know (a MAME that could not be asked, the file
    // written), or why it failed.
    void ReportSave(MameSaveResult result, bool simpleEditor);

protected:
    virtual ~MameEditorControls() = default;

    // A list holding the state's items for its name, with its caption above it unless empty.
    TComboBox2Ex *Combo(QWidget *group, const QString &name, const QString &caption);
    // A gauge over the range given (its own without one) under its value label <name>Label,
    // kept in gaugeLabels_; the label is rewritten through UpdateGaugeLabel as the gauge moves.
    TGaugeBar2 *LabelledGauge(QWidget *group, const QString &name, const MameGaugeSpec *range);
    virtual void UpdateGaugeLabel(const QString &name) = 0;
    // The bottom row's "?" beside "Reset to Default" (ButtonReadFileHelp), opening its help box.
    TBitBtnEx *ReloadHelpButton(QHBoxLayout *row, QObject *context);
    // The Validate check box's "?" (ButtonHelpSaveValidateAllCustomFiles) and, after it, "Validate
    // All Custom Files on Save" (SaveValidateAllCustomFiles), its caption in the colour of its
    // state. Returns the check box.
    TAdvOfficeCheckBoxEx *ValidateWithHelp(QHBoxLayout *row, QObject *context);
    // The bottom row in the large-screen arrangement: its controls 10 apart, "Reload Settings" and
    // "Reset to Default" 168 by 45, "Ok" and "Cancel" okWidth by 45, the reload "?" 45 square and
    // the Validate "?" validateHelpSide square, each wider where its caption needs more at the
    // large font; the check box 355 by 36 in the bold title font, its caption folding onto a
    // second line where the window's width leaves it less room.
    void LayoutBottomRowLarge(int okWidth, int validateHelpSide);

    QHash<QString, QLabel *> gaugeLabels_;
};
