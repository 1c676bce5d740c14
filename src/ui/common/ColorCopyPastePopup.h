#pragma once

#include <QMenu>

#include <functional>

// The colour boxes' shared pop-up: copy one box's colour, paste it into another, or open the RGB
// quick edit. The copied colour lives as long as the program; "Paste Color" stays hidden until
// the first copy.

QString PasteColorCaption(quint32 copiedColor);   // "Paste Color RGB(r, g, b) - #RRGGBB"
QString CopyColorCaption(quint32 color);          // "Copy Color  RGB(r, g, b) - #RRGGBB"
// A swatch of the colour with a grey frame, size by size pixels.
QPixmap ColorSwatch(quint32 color, int size);

class TColorCopyPastePopup : public QMenu {
    Q_OBJECT
public:
    explicit TColorCopyPastePopup(QWidget *parent = nullptr);

    // Fills the items for a box with this colour and hint (PopupNightModeCopyPasteColorPopup).
    void PrepareFor(quint32 boxColor, const QString &hint);
    quint32 CopiedColor() const { return copied_; }
    quint32 ColorUnderPopup() const { return underPopup_; }
    void CopyColor() { copied_ = underPopup_; }

    QAction *TitleItem() const { return title_; }
    QAction *PasteItem() const { return paste_; }
    QAction *CopyItem() const { return copy_; }
    QAction *QuickEditItem() const { return quickEdit_; }

private:
    quint32 copied_;
    quint32 underPopup_;
    QAction *title_;
    QAction *titleSeparator_;
    QAction *quickEdit_;
    QAction *paste_;
    QAction *copy_;
};

// The one pop-up of the program.
TColorCopyPastePopup &ColorCopyPastePopup();

// Gives a colour box the shared pop-up; its colour is read and set through the two functions
// (setting fires the box's own change handling, so a paste previews or applies the colour).
void AttachColorCopyPastePopup(QWidget *box, std::function<quint32()> getColor,
                               std::function<void(quint32)> setColor);

// Gives every colour box of a window (the Night Mode editor, the preferences) the shared
// pop-up; a paste or a quick edit sets the box as the user's choice would, so the window's own
// handling previews or applies it. Boxes that already have it are left alone.
void AttachColorCopyPastePopups(QWidget *form);

// The status window's settings controls are dark whatever the mode: its colour boxes get the
// shared pop-up, its lists, check boxes and edits the dark control set. Called once at start-up.
class TFormStatus;
void ApplyDarkStyleToStatusForm(TFormStatus *status);
