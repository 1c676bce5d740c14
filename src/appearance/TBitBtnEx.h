#pragma once

#include "appearance/ButtonsEx.h"

#include <QPointer>
#include <QPushButton>

class QShortcut;

// The dialog button: a kind (OK, Cancel, Yes ...) that sets caption, Default, Cancel and
// ModalResult; an image from an image list; with UseCustomDraw a rounded gradient look by state
// with a focus ring. A click on a button with a ModalResult ends its dialog with that result; a
// Close button closes its window; a Help button asks for the help topic of the nearest widget
// (itself, then its parents) that has a help context.
class TBitBtnEx : public QPushButton, public TButtonExSettings {
    Q_OBJECT
public:
    enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
    // The dialog results, as the message box returns them.
    enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                        mrNo = 7, mrAll = 8 };

    explicit TBitBtnEx(QWidget *parent = nullptr);
    TBitBtnEx(TBitBtnKind kind, QWidget *parent = nullptr);
    ~TBitBtnEx() override;

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    // keepCaption keeps a caption the window already gave the button.
    void SetKind(TBitBtnKind kind, bool keepCaption = false);
    // Custom once Default, Cancel or ModalResult no longer match the kind.
    TBitBtnKind Kind() const;
    bool Default() const { return isDefault(); }
    void SetDefault(bool on) { setDefault(on); }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on);
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    ButtonsEx::DrawState DrawState() const;
    bool ShowsFocusRing() const;

    // A widget's help context (0: none), kept as its "HelpContext" property so that windows and
    // panels can carry one too.
    static int HelpContextOf(const QWidget *w);
    static void SetHelpContextOf(QWidget *w, int context);
    // The help context a Help button asks for: the first non-zero one from the widget up
    // through its parents (0: none).
    static int NearestHelpContext(const QWidget *w);

Q_SIGNALS:
    // A Help button was clicked with a help context found: the window shows that topic.
    void helpRequested(int helpContext);

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void Clicked();

    TBitBtnKind kind_ = bkCustom;
    bool cancel_ = false;
    int modalResult_ = mrNone;
    bool mouseInside_ = false;
    QShortcut *escape_ = nullptr;   // Esc in the button's window clicks a Cancel button
};
