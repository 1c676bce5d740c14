#pragma once

#include <QDialog>

class QLabel;

// "Keys Layout": a picture of each supported arcade controller's key layout; Left and Right
// step through them (wrapping), a click steps back, Enter, Esc, Q or S close the window.
class TFormControllerKeysLayout : public QDialog {
    Q_OBJECT
public:
    explicit TFormControllerKeysLayout(QWidget *parent = nullptr);
    QLabel *ControllerImage = nullptr;
    QLabel *LabelWarning = nullptr;
    int Tag = 0;   // the layout shown, 0..3
    void ShowControllerLayout();
    void PreviousControllerLayout();
    void NextControllerLayout();
    // The picture file of a layout (resources/images/browse_controls/).
    static QString LayoutFile(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPixmap picture_;
};
