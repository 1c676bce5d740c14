#pragma once

#include "appearance/ControlPaint.h"

#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QSplitter>
#include <QSplitterHandle>

#include <algorithm>
#include <functional>


// The colours of a splitter bar; every change is reported so that the bar repaints.
class TSplitterAppearance {
public:
    enum TGradientDirection { gdHorizontal, gdVertical };
    enum TDirectionType { dtFixed, dtAuto, dtAutoInvers };

    WinColor Color() const { return color_; }
    WinColor ColorTo() const { return colorTo_; }
    WinColor ColorHot() const { return colorHot_; }
    WinColor ColorHotTo() const { return colorHotTo_; }
    WinColor BorderColor() const { return borderColor_; }
    WinColor BorderColorHot() const { return borderColorHot_; }
    TGradientDirection Direction() const { return direction_; }
    TDirectionType DirectionType() const { return directionType_; }
    WinColor SingleColor() const { return singleColor_; }
    WinColor SingleColorHot() const { return singleColorHot_; }
    int Steps() const { return steps_; }

    void SetColor(WinColor c) { Set(color_, c); }
    void SetColorTo(WinColor c) { Set(colorTo_, c); }
    void SetColorHot(WinColor c) { Set(colorHot_, c); }
    void SetColorHotTo(WinColor c) { Set(colorHotTo_, c); }
    void SetBorderColor(WinColor c) { Set(borderColor_, c); }
    void SetBorderColorHot(WinColor c) { Set(borderColorHot_, c); }
    void SetDirection(TGradientDirection d) { Set(direction_, d); }
    void SetDirectionType(TDirectionType d) { directionType_ = d; }   // reports nothing
    void SetSingleColor(WinColor c) { Set(singleColor_, c); }
    void SetSingleColorHot(WinColor c) { Set(singleColorHot_, c); }
    // Copies colours, direction and step count (not the change handler).
    void Assign(const TSplitterAppearance &other);

    std::function<void()> OnChange;

private:
    template <typename T> void Set(T &member, T value)
    {
        if (member == value)
            return;
        member = value;
        if (OnChange)
            OnChange();
    }

    WinColor color_ = 0xFFFFFF, colorTo_ = 0xC0C0C0, colorHot_ = 0xFFFFFF, colorHotTo_ = 0x808080;
    WinColor borderColor_ = ControlPaint::clNone, borderColorHot_ = ControlPaint::clNone;
    TGradientDirection direction_ = gdHorizontal;
    TDirectionType directionType_ = dtAuto;
    WinColor singleColor_ = ControlPaint::clBtnFace, singleColorHot_ = 0x808080;
    int steps_ = 64;
};

// The splitter bar between two panels: a gradient or solid bar that lights up under the pointer,
// with a grip of dots or lines (or a picture) in the middle, colour schemes from a fixed table,
// a double click that gives the neighbour it sizes its default size, and its own pop-up menu.
// Its side says which neighbour it sizes: the one above (alTop), below, left or right of it.
class TSplitterEx : public QSplitterHandle {
    Q_OBJECT
public:
    enum TTMSStyle { tsSilver, tsSolidColor, tsOffice2003Blue, tsOffice2003Silver, tsOffice2003Olive,
                     tsOffice2003Classic, tsOffice2007Luna, tsOffice2007Silver, tsOffice2007Obsidian,
                     tsWindowsXP, tsWhidbey, tsWindowsVista, tsWindows7, tsTerminal, tsOffice2010Blue,
                     tsOffice2010Silver, tsOffice2010Black, tsCustom };
    enum TSplitterGripStyle { sgDots, sgSingleLine, sgDoubleLine, sgFlatDots, sgNone };
    enum TSplitterAlign { alTop, alBottom, alLeft, alRight };

    TSplitterEx(Qt::Orientation orientation, QSplitter *parent);

    TSplitterAppearance &Appearance() { return appearance_; }
    const TSplitterAppearance &Appearance() const { return appearance_; }
    void SetAppearance(const TSplitterAppearance &a);
    TTMSStyle Style() const { return style_; }
    void SetStyle(TTMSStyle s);
    TSplitterGripStyle GripStyle() const { return gripStyle_; }
    void SetGripStyle(TSplitterGripStyle g);
    const QPixmap &Glyph() const { return glyph_; }
    void SetGlyph(const QPixmap &glyph);
    int DefaultSize() const { return defaultSize_; }
    void SetDefaultSize(int size) { defaultSize_ = size; }
    TSplitterAlign Align() const { return align_; }
    void SetAlign(TSplitterAlign a);
    void SetPopupMenu(QMenu *menu) { popup_ = menu; }
    QMenu *PopupMenu() const { return popup_; }
    bool Hot() const { return hot_; }
    void SetHot(bool hot);
    // The smallest size a drag leaves the neighbour (30); with AutoSnap (on) a drag below it
    // collapses the neighbour instead, and a later drag brings it back.
    int MinSize() const { return minSize_; }
    void SetMinSize(int size) { minSize_ = std::max(size, 0); }
    bool AutoSnap() const { return autoSnap_; }
    void SetAutoSnap(bool on) { autoSnap_ = on; }
    // Asked before every resize with the neighbour's new size: may change it, or refuse the
    // resize by clearing accept.
    std::function<void(TSplitterEx *bar, int &newSize, bool &accept)> OnCanResize;
    // OnCanResize's answer (true without a handler).
    bool CanResize(int &newSize);
    // The neighbour's size for a drag that would make it `wanted` long: kept within MinSize and
    // what the other side must keep, asked of OnCanResize, then snapped to 0 at MinSize or below
    // with AutoSnap. False when refused.
    bool ResizeTo(int wanted);
    // The size of the neighbour this bar sizes (-1 without one).
    int NeighbourSize() const;

    // True when the colour runs along y (across a top or bottom bar under dtAuto).
    bool GradientAlongY() const;
    // Gives the neighbour this bar sizes its default size (what a double click does).
    void ApplyDefaultSize();

Q_SIGNALS:
    void entered();   // the pointer came over the bar
    void exited();
    void doubleClicked();
    void moved();   // a drag changed the neighbour's size

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void PaintGrip(QPainter &p);
    // The splitter's indexes of the neighbour this bar sizes and of the one on its other side.
    bool Neighbours(int &target, int &other) const;
    int AlongBar(const QMouseEvent *e) const;   // the pointer's place across the bar, in the splitter

    TSplitterAppearance appearance_;
    TTMSStyle style_ = tsSilver;
    TSplitterGripStyle gripStyle_ = sgDots;
    QPixmap glyph_;
    int defaultSize_ = 0;
    TSplitterAlign align_;
    QPointer<QMenu> popup_;
    bool hot_ = false;
    int minSize_ = 30;
    bool autoSnap_ = true;
    bool dragging_ = false;
    int dragStart_ = 0;        // pointer place at the press
    int dragStartSize_ = 0;    // the neighbour's size at the press
};

// A QSplitter whose bars are TSplitterEx.
class TSplitterExArea : public QSplitter {
    Q_OBJECT
public:
    explicit TSplitterExArea(Qt::Orientation orientation, QWidget *parent = nullptr);
    explicit TSplitterExArea(QWidget *parent = nullptr) : TSplitterExArea(Qt::Vertical, parent) {}
    TSplitterEx *Bar(int index) const { return qobject_cast<TSplitterEx *>(handle(index)); }

protected:
    QSplitterHandle *createHandle() override;
};
