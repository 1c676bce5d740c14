#pragma once

#include "appearance/ButtonsEx.h"

#include <QPointer>
#include <QWidget>

class QShortcut;

// The speed button of tool bars and panels. Buttons of the same parent with the same non-zero
// GroupIndex behave as one group: pushing one down releases the others; with AllowAllUp false the
// down button stays down. With UseCustomDraw it draws a rounded gradient button by state.
class TSpeedButtonEx : public QWidget {
    Q_OBJECT
public:
    enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

    explicit TSpeedButtonEx(QWidget *parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString &text);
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

    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index);
    bool Down() const { return down_; }
    void SetDown(bool down);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool on);
    bool Flat() const { return flat_; }
    void SetFlat(bool on);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    WinColor Color() const { return color_; }
    void SetColor(WinColor c);

    TButtonState State() const;
    bool MouseInside() const { return mouseInside_; }
    // The state whose colours the custom look uses.
    ButtonsEx::DrawState DrawState() const;

    // What a user's click does: toggles Down of a grouped button, then clicked().
    void Click();

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    ButtonsEx::Face MakeFace() const;
    void UpdateShortcut();

    QString caption_;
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
    int groupIndex_ = 0;
    bool down_ = false;
    bool allowAllUp_ = false;
    bool flat_ = false;
    bool transparent_ = true;
    WinColor color_ = ControlPaint::clBtnFace;
    bool pressed_ = false;    // a press is being dragged
    bool showDown_ = false;   // the pointer is inside while dragging
    bool mouseInside_ = false;
    QShortcut *shortcut_ = nullptr;
};
