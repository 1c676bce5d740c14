#pragma once

#include "core/GamesFilterSettings.h"

#include <QDialog>
#include <QList>
#include <QPair>

#include <array>

class TAdvOfficeCheckBoxEx;
class TAdvOfficeRadioButtonEx;
class TBitBtnEx;
class TComboBox2Ex;
class QLabel;

using MiscellaneousValues = std::array<int, MiscellaneousFilterKeys.size()>;
// A control key of the MAME controls file with its caption, in file order.
using ControlTypeEntry = QPair<QString, QString>;

// Takes the edited values as the applied ones; true when a value the filter pass reads changed
// (the main CPU switch is not one: it only shows or hides the CPU panel).
bool ApplyMiscellaneousValues(const MiscellaneousValues &edited, MiscellaneousValues &applied);
// The values of the "Default" button.
MiscellaneousValues DefaultMiscellaneousValues();

// "Miscellaneous Filters": lives for the whole run. Apply copies the controls into the applied
// values (the games filters' [Miscellaneous] values and the control key); Cancel or Escape puts
// the controls back to them.
class TFormArcadeFiltersExtra : public QDialog {
    Q_OBJECT
public:
    explicit TFormArcadeFiltersExtra(QWidget *parent = nullptr);

    // The applied values; the window edits a copy in its controls.
    MiscellaneousValues *Applied = nullptr;
    QString ControlTypeKey;                  // applied control key, empty for "List All"
    QList<ControlTypeEntry> ControlTypeList; // the controls file, for the control type list
    int ExtraFiltersResult = 0;              // 1 Apply, 2 Cancel
    bool ExtraFiltersChanged = false;
    int FormTag = 0;                         // 1 after the first showing
    // Made in the large-screen arrangement (three columns of drop-downs); a change of the mode
    // makes the window anew.
    bool LargeArrangement = false;

    TComboBox2Ex *ControlType_New = nullptr;
    TBitBtnEx *ButtonOk = nullptr;
    TBitBtnEx *ButtonCancel = nullptr;
    TBitBtnEx *ButtonDefaultOptions = nullptr;
    TBitBtnEx *ButtonCategoriesToHideInfo = nullptr;
    // The list or box of a [Miscellaneous] value (nullptr for the other kind).
    TComboBox2Ex *ListOf(size_t miscIndex) const { return lists_[miscIndex]; }
    TAdvOfficeCheckBoxEx *BoxOf(size_t miscIndex) const { return boxes_[miscIndex]; }

    // Refills the control type list from ControlTypeList ("List All" first).
    void SetControlTypeItems();
    // Puts every control to the applied values.
    void LoadControls();
    MiscellaneousValues ControlValues() const;
    void FormShow();
    void ButtonDefaultOptionsClick();
    void ButtonCategoriesToHideInfoClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    int ControlKeyPosition() const;   // in the list: ControlTypeList position + 1, 0 when absent
    std::array<TComboBox2Ex *, MiscellaneousFilterKeys.size()> lists_{};
    std::array<TAdvOfficeCheckBoxEx *, MiscellaneousFilterKeys.size()> boxes_{};
};

// "Driver Status Filter": the category and the status chosen; both stay between uses.
class TFormArcadeFiltersDriverStatus : public QDialog {
    Q_OBJECT
public:
    explicit TFormArcadeFiltersDriverStatus(QWidget *parent = nullptr);

    TComboBox2Ex *DriverStatusCategory = nullptr;
    std::array<TAdvOfficeRadioButtonEx *, 5> StatusButtons{};   // ListAll, GoodImperfect, Good, Imperfect, Preliminary
    std::array<QLabel *, 5> StatusImages{};                     // the picture beside each status
    QLabel *LabelFilterCategory = nullptr;   // "Select a Category"
    QLabel *LabelFilterStatus = nullptr;
    int FilterStatusTag = 0;   // the status chosen in the window
    TBitBtnEx *ButtonOk = nullptr;
    TBitBtnEx *ButtonCancel = nullptr;

    // Checks the status button of that value (0..4; other values do nothing).
    void SyncDriverStatusFilterRadio(int status);
};

// Captions of the driver status filter and its categories.
QString DriverStatusFilterCaption(int status);
QString DriverStatusCategoryCaption(int category);
