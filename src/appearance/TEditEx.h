#pragma once

#include "appearance/ControlPaint.h"

#include <QLineEdit>

// The single-line edit: with UseCustomBorder its sunken border becomes a flat one-pixel frame
// whose colour shows the state (normal; focused or hovered; disabled), with softened corners.
class TEditEx : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditEx(QWidget *parent = nullptr);

    WinColor ColorFrame() const { return colorFrame_; }
    void SetColorFrame(WinColor c);
    WinColor ColorFrameFocused() const { return colorFrameFocused_; }
    void SetColorFrameFocused(WinColor c);
    // The background owners give the edit when they disable it; stored only.
    WinColor ColorDisabled() const { return colorDisabled_; }
    void SetColorDisabled(WinColor c);
    WinColor ColorFrameDisabled() const { return colorFrameDisabled_; }
    void SetColorFrameDisabled(WinColor c);
    bool UseCustomBorder() const { return useCustomBorder_; }
    void SetUseCustomBorder(bool on);
    // The background colour (the palette's base).
    WinColor Color() const { return color_; }
    void SetColor(WinColor c);
    WinColor FontColor() const { return fontColor_; }
    void SetFontColor(WinColor c);

    bool Hovered() const { return hover_; }
    bool Focused() const { return focused_; }
    // The frame colour the current state shows.
    QColor CurrentFrameColor() const;

protected:
    void paintEvent(QPaintEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void ApplyColors();

    WinColor colorFrame_ = 0x808080;
    WinColor colorFrameFocused_ = 0xC0C0C0;
    WinColor colorDisabled_ = 0x272727;
    WinColor colorFrameDisabled_ = 0x505050;
    bool useCustomBorder_ = false;
    WinColor color_ = ControlPaint::clWindow;
    WinColor fontColor_ = ControlPaint::clWindowText;
    bool hover_ = false;
    bool focused_ = false;
};

// The Unicode edit of the same look (every edit is Unicode here; the class keeps its name for
// the windows that use it).
class TTntEditEx : public TEditEx {
    Q_OBJECT
public:
    using TEditEx::TEditEx;
};
