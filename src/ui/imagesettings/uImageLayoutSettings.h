#pragma once

#include "media/preview/ImageSettingsFiles.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

// "Image Layout Settings": per layout, the category of each panel for all systems and for
// console/computer systems and software lists, panels 2 and 3 of the dual and triple layouts,
// and whether the layout takes part in stepping.
class TFormImageLayoutSettings : public QDialog {
    Q_OBJECT
public:
    // `current` is the main window's layout: it and Single cannot be hidden.
    TFormImageLayoutSettings(const LayoutCategorySet &set, int current, const ImageAppearance &appearance,
                             QWidget *parent = nullptr);

    const LayoutCategorySet &Settings() const { return set_; }
    // Picks a category for a slot (the category selector by default; tests replace it).
    std::function<std::optional<int>(int current)> ChooseCategory;

    void SelectLayout(int layout);
    void SlotClicked(int panel, bool console);
    void PanelBoxClicked(int panel, bool checked);
    void LayoutChecked(int layout, bool checked);
    void ToggleAllLayouts();
    void ResetPanels(bool console);
    void CopyAllSystemsToConsole();
    // Writes the file (Apply); false when it is read-only or cannot be written.
    bool SaveTo(const QString &file);

    QListWidget *LayoutListView = nullptr;
    QLabel *LabelLayoutTitle = nullptr;
    QLabel *ImageScrLayout = nullptr;
    QLabel *ShowHideLayoutsLabel = nullptr;
    QGroupBox *GroupBoxCategoryConsoleComputer = nullptr;
    std::array<QToolButton *, 5> Slot{};          // [panel]
    std::array<QToolButton *, 5> ConsoleSlot{};
    QCheckBox *PanelEnabledScr2 = nullptr;
    QCheckBox *PanelEnabledScr3 = nullptr;
    QPushButton *ButtonClose = nullptr;           // "Apply"
    QPushButton *ButtonAbort = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowSlots();
    LayoutCategorySet set_;
    int current_ = 0;
    int layout_ = 0;
    bool hideNext_ = true;
    bool filling_ = false;
};
