#pragma once

#include "appearance/ControlPaint.h"

#include "appearance/TMouseNotifyingWidget.h"

// The text label of every window: the caption drawn a second time as a drop shadow, up to four
// frame lines with optional inner lines, its own disabled colours, ellipsis modes, an indent and
// word wrapping that may break inside words. A new label is 65 by 17 pixels and sizes itself to
// its text while AutoSize is on.
class TShadowLabel : public TMouseNotifyingWidget {
    Q_OBJECT
public:
    enum TEllipsType { etNone, etEndEllips, etPathEllips };
    enum TLabelFrame { lfrLeft = ControlPaint::FrameLeft, lfrTop = ControlPaint::FrameTop,
                       lfrRight = ControlPaint::FrameRight, lfrBottom = ControlPaint::FrameBottom };

    explicit TShadowLabel(QWidget *parent = nullptr);
    TShadowLabel(const QString &caption, QWidget *parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString &text);
    // The names a plain label answers to, for code written against one.
    QString text() const { return caption_; }
    void setText(const QString &text) { SetCaption(text); }
    int CaptionIndent() const { return captionIndent_; }
    void SetCaptionIndent(int indent);
    WinColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(WinColor c);
    int ShadowOffset() const { return shadowOffset_; }
    void SetShadowOffset(unsigned offset);   // 0 stores 1
    bool ShadowEnabled() const { return shadowEnabled_; }
    void SetShadowEnabled(bool on);
    TEllipsType EllipsType() const { return ellipsType_; }
    void SetEllipsType(TEllipsType t);
    WinColor ColorFrame() const { return colorFrame_; }
    void SetColorFrame(WinColor c);
    WinColor ColorInnerFrame() const { return colorInnerFrame_; }
    void SetColorInnerFrame(WinColor c);
    bool EnableInnerFrame() const { return enableInnerFrame_; }
    void SetEnableInnerFrame(bool on);
    int Frames() const { return frames_; }   // TLabelFrame bits
    void SetFrames(int frames);
    WinColor DisabledFontColor() const { return disabledFontColor_; }
    void SetDisabledFontColor(WinColor c);
    WinColor DisabledFontShadowColor() const { return disabledFontShadowColor_; }
    void SetDisabledFontShadowColor(WinColor c);
    bool UseCustomDisabledFontColor() const { return useCustomDisabled_; }
    void SetUseCustomDisabledFontColor(bool on);
    bool WordWrapSpaceless() const { return wordWrapSpaceless_; }
    void SetWordWrapSpaceless(bool on);

    // The inherited label properties.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout l);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    // Line breaks in the caption (CR LF, LF or CR) start new lines even without word wrap; off, the
    // caption shows as one line.
    bool LineBreaks() const { return lineBreaks_; }
    void SetLineBreaks(bool on);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool on);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    WinColor Color() const { return color_; }
    void SetColor(WinColor c);
    WinColor FontColor() const { return fontColor_; }
    void SetFontColor(WinColor c);

    // The text after shortening by EllipsType for the given width (what one line shows).
    QString ShortenedText(const QString &text, int width) const;
    // Colours of the shadow pass (invalid when none is drawn) and of the text pass.
    QColor ShadowPassColor() const;
    QColor TextPassColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *e) override;

private:
    void AdjustBounds();
    int TextFlags() const;
    QRect MeasureText(const QRect &rect) const;
    // The caption as drawn: its line breaks as LF alone when they break lines.
    QString ShownText() const;
    void DrawText(QPainter &p, QRect rect) const;

    QString caption_;
    int captionIndent_ = 0;
    WinColor shadowColor_ = 0x808080;
    int shadowOffset_ = 1;
    bool shadowEnabled_ = true;
    TEllipsType ellipsType_ = etNone;
    WinColor colorFrame_ = ControlPaint::clBlack;
    WinColor colorInnerFrame_ = ControlPaint::clBlack;
    bool enableInnerFrame_ = false;
    int frames_ = 0;
    WinColor disabledFontColor_ = 0x808080;
    WinColor disabledFontShadowColor_ = 0x505050;
    bool useCustomDisabled_ = false;
    bool wordWrapSpaceless_ = false;
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool lineBreaks_ = false;
    bool showAccelChar_ = true;
    bool transparent_ = false;
    WinColor color_ = ControlPaint::clBtnFace;
    WinColor fontColor_ = ControlPaint::clWindowText;
};
