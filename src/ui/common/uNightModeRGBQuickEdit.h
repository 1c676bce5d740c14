#pragma once

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

// What an edit of the quick edit shows after a change: nothing for an empty edit; otherwise the
// value (at most 255) and its plain text ("300" -> 255, "007" -> 7). Text that is not 1 to 3
// digits (a paste of "12a" or of a long number) is refused: nullopt.
struct QuickEditValue {
    int value = 0;
    QString text;
};
std::optional<QuickEditValue> NormalizeQuickEditText(const QString &text);

// "RGB Quick Edit": sets a colour by its red, green and blue values.
class TFormNightModeRGBQuickEdit : public QDialog {
    Q_OBJECT
public:
    // light: the white look for colour boxes of the light-mode windows; otherwise dark.
    TFormNightModeRGBQuickEdit(quint32 color, bool light, QWidget *parent = nullptr);

    quint32 NewColor() const;
    quint32 CurrentColor() const { return current_; }
    void SetHint(const QString &text);
    // Restores the current colour (the left click on the "Current" sample).
    void RestoreCurrent();
    // A row's arrow button: moves its track bar by delta, kept within 0 to 255.
    void StepRow(int row, int delta);

    QLineEdit *Edit(int row) const { return edits_[size_t(row)]; }
    QSlider *TrackBar(int row) const { return sliders_[size_t(row)]; }
    QLabel *HexLabel() const { return hexLabel_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void EditChanged(int row);
    void TrackBarChanged(int row);
    void UpdateQuickEditSample();
    void LayoutQuickEdit4K();

    quint32 current_;
    std::array<QSlider *, 3> sliders_{};
    std::array<QLineEdit *, 3> edits_{};
    QLabel *hint_ = nullptr;
    QLabel *hexLabel_ = nullptr;
    QLabel *sampleNew_ = nullptr;
    QLabel *sampleCurrent_ = nullptr;
    QLabel *currentLabel_ = nullptr;
    QPushButton *apply_ = nullptr;
    QPushButton *abort_ = nullptr;
    QCheckBox *lockSliders_ = nullptr;
};

// Shows the quick edit for a colour box's colour; the new colour when the user applied a colour
// that differs from the present one, else nullopt. formName and formCaption are those of the box's
// window ("FormNightMode" and "FormStatus" keep the dark look in light mode).
std::optional<quint32> RunRGBQuickEdit(QWidget *parent, quint32 color, const QString &hint,
                                       const QString &groupTitle, const QString &formName,
                                       const QString &formCaption);
