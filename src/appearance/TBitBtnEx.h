#pragma once

#include "appearance/ButtonsEx.h"

#include <QPointer>
#include <QPushButton>

// The dialog button: a kind (OK, Cancel, Yes ...) that sets caption, Default, Cancel and
// ModalResult; an image from an image list; with UseCustomDraw a rounded gradient look by state
// with a focus ring. A click on a button with a ModalResult ends its dialog with that result; a
// Close button closes its window.
class TBitBtnEx : public QPushButton {
    Q_OBJECT
public:
    enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
    // The dialog results, as the message box returns them.
    enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                        mrNo = 7, mrAll = 8 };

    explicit TBitBtnEx(QWidget *parent = nullptr);
    TBitBtnEx(TBitBtnKind kind, QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    // keepCaption keeps a caption the window already gave the button.
    void SetKind(TBitBtnKind kind, bool keepCaption = false);
    // Custom once Default, Cancel or ModalResult no longer match the kind.
    TBitBtnKind Kind() const;
    bool Default() const { return isDefault(); }
    void SetDefault(bool on) { setDefault(on); }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on) { cancel_ = on; }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    const TButtonExColors &Colors() const { return colors_; }
    void SetColors(const TButtonExColors &c);
    bool UseCustomDraw() const { return useCustomDraw_; }
    void SetUseCustomDraw(bool on);
    bool CustomDraw1PixelBorder() const { return onePixelBorder_; }
    void SetCustomDraw1PixelBorder(bool on);
    bool FontShadowShow_Disabled() const { return fontShadowShowDisabled_; }
    void SetFontShadowShow_Disabled(bool on);
    WinColor FontColor() const { return fontColor_; }
    void SetFontColor(WinColor c);
    TImageList *Images() const { return images_; }
    void SetImages(TImageList *list);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout l);
    int Margin() const { return margin_; }
    bool SetMargin(int margin);   // below -1 is refused (false)
    int Spacing() const { return spacing_; }
    void SetSpacing(int spacing);
    int CaptionVertIndent() const { return captionVertIndent_; }
    void SetCaptionVertIndent(int v);

    ButtonsEx::DrawState DrawState() const;
    bool ShowsFocusRing() const;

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
    TButtonExColors colors_;
    bool useCustomDraw_ = false;
    bool onePixelBorder_ = false;
    bool fontShadowShowDisabled_ = true;
    WinColor fontColor_ = ControlPaint::clBtnText;
    QPointer<TImageList> images_;
    int imageIndex_ = -1;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
    int captionVertIndent_ = 0;
    bool mouseInside_ = false;
};
