#pragma once

#include "appearance/ColorBoxEx.h"

#include <functional>
#include <optional>

// The colour picker: a drop-down list of named colours with a custom colour entry, a default
// and a none entry, each shown with a swatch. With CustomColorsEnabled it paints its own
// selection bar, colours, flat frame and drop-down button.
class TColorBoxEx : public TComboBoxExBase {
    Q_OBJECT
public:
    enum TColorBoxStyle { cbStandardColors = 1, cbExtendedColors = 2, cbSystemColors = 4, cbIncludeNone = 8,
                          cbIncludeDefault = 16, cbCustomColor = 32, cbPrettyNames = 64 };

    explicit TColorBoxEx(QWidget *parent = nullptr);

    int Style() const { return style_; }
    void SetStyle(int style);   // TColorBoxStyle bits; rebuilds the list
    // The colour of the current entry (clDefault and clNone for those entries).
    WinColor Selected() const;
    // Selects the entry of a colour; a colour the list lacks goes into the custom entry.
    void SetSelected(WinColor c);
    WinColor DefaultColorColor() const { return defaultColor_; }
    void SetDefaultColorColor(WinColor c) { defaultColor_ = c; update(); }
    WinColor NoneColorColor() const { return noneColor_; }
    void SetNoneColorColor(WinColor c) { noneColor_ = c; update(); }
    WinColor ItemColor(int index) const;
    QString ItemText(int index) const;   // with the custom entry's "Custom RGB(...)" form
    // Where an item's text goes in an item's rectangle: right of its swatch.
    static QRect ItemTextRect(const QRect &item);
    // The designed width of the box: never narrower, and wider where its texts need it.
    void SetLayoutWidth(int width);
    // Wide enough for the face to show every entry whole, a custom colour at its widest.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Asks the user for a custom colour (the platform's colour dialog unless replaced).
    std::function<std::optional<WinColor>(WinColor current)> CustomColorChooser;

Q_SIGNALS:
    void colorSelected(WinColor color);   // the user chose a colour

protected:
    void PaintItem(QPainter &p, const QRect &r, int index, bool selected, bool focused, bool inList) override;
    void PaintStandard(QPaintEvent *) override { PaintStandardFrameWithItem(); }

private:
    void Rebuild();
    void OnActivated(int index);

    int style_ = cbStandardColors | cbExtendedColors | cbIncludeDefault | cbCustomColor | cbPrettyNames;
    WinColor defaultColor_ = ControlPaint::clBlack;
    WinColor noneColor_ = ControlPaint::clBlack;
    int lastIndex_ = -1;
    int layoutWidth_ = 0;
};
