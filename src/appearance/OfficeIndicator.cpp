/*
 * Supplies the small indicator pictures of check boxes and radio buttons by kind, checked state
 * and look. ChooseLook turns a control's flags into a look; kind, state and look then index an
 * image list, name an icon file or steer the drawing. An IconSet keeps the files of one kind at a
 * time, and its setters just store values, so Load has to run again after a change of folder, size
 * or kind. DrawThemed and BuiltInPicture work without an icon set.
 */
#include "appearance/OfficeIndicator.h"

#include "core/FileLookup.h"
#include "appearance/CheckRadioIcons.h"
#include "appearance/TImageList.h"

#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace OfficeIndicator {

namespace {
// A radio button has no grayed group: its grayed state falls in with unchecked, which keeps its
// groups at 0 and 1.
int StateGroup(Kind kind, TCheckBoxState state)
{
    if (kind == RadioButton)
        return state == cbChecked ? 0 : 1;
    return state == cbChecked ? 0 : state == cbGrayed ? 1 : 2;
}
}

Look ChooseLook(bool enabled, bool down, bool hot)
{
    if (!enabled)
        return Disabled;
    if (down)
        return Pressed;
    return hot ? Hot : Normal;
}

int ImageListIndex(Kind kind, TCheckBoxState state, Look look)
{
    // Each group holds four looks, and the radio groups follow the twelve check box pictures:
    // radio, unchecked, pressed gives 12 + 1 * 4 + 2 = 18.
    return (kind == RadioButton ? 12 : 0) + StateGroup(kind, state) * 4 + int(look);
}

QString IconFileName(Kind kind, TCheckBoxState state, Look look)
{
    // Both arrays are indexed by enum value, so their order has to follow TCheckBoxState and Look.
    static const char *const stateNames[] = {"unchecked", "checked", "grayed"};
    static const char *const lookSuffix[] = {"", "_hot", "_down", "_disabled"};
    TCheckBoxState s = kind == RadioButton && state == cbGrayed ? cbUnchecked : state;
    return QString("%1_%2%3.ico")
        .arg(kind == RadioButton ? "radiobutton" : "checkbox", stateNames[s], lookSuffix[look]);
}

void IconSet::SetEnabled(bool on) { enabled_ = on; }
void IconSet::SetDirectory(const QString &dir) { directory_ = dir; }
void IconSet::SetHD(bool on) { hd_ = on; }
void IconSet::SetImages(TImageList *list) { images_ = list; }
void IconSet::SetImagesHD(TImageList *list) { imagesHD_ = list; }

// Either pointer turns null when its list is destroyed elsewhere, so callers test the result; the
// set does not own the lists.
TImageList *IconSet::ListInUse() const { return hd_ ? imagesHD_.data() : images_.data(); }

void IconSet::Unload() { loaded_.fill(QPixmap()); }

int IconSet::LoadedCount() const
{
    int n = 0;
    for (const QPixmap &p : loaded_)
        n += p.isNull() ? 0 : 1;
    return n;
}

void IconSet::Load(Kind kind)
{
    // Emptying first keeps pictures of the former kind or folder out of slots that find no file
    // this time.
    Unload();
    loadedKind_ = kind;
    if (!Active())
        return;
    if (TImageList *list = ListInUse(); list && list->Count() >= 20)
        return;   // the ready-made list is used instead of the files
    const int size = IndicatorSize();
    const TCheckBoxState states[] = {cbChecked, cbGrayed, cbUnchecked};
    for (TCheckBoxState state : states) {
        if (kind == RadioButton && state == cbGrayed)
            continue;
        for (int look = Normal; look <= Disabled; ++look) {
            const QString path = FindInFolder(directory_, IconFileName(kind, state, Look(look)));
            if (path.isEmpty())
                continue;   // a missing file empties only its own slot
            // Check box, unchecked, disabled lands in 2 * 4 + 3 = 11, the last slot; a radio
            // button uses slots 0 to 7.
            loaded_[size_t(StateGroup(kind, state) * 4 + look)] = LoadSizedIcon(path, size);
        }
    }
}

QPixmap IconSet::Picture(Kind kind, TCheckBoxState state, Look look) const
{
    if (!Active())
        return QPixmap();
    if (TImageList *list = ListInUse(); list && list->Count() >= 20)
        return list->Image(ImageListIndex(kind, state, look));
    // Slots differ in meaning per kind: slot 4 is grayed for a check box but unchecked for a radio
    // button, so files loaded for the other kind must not be used.
    if (kind != loadedKind_)
        return QPixmap();
    return loaded_[size_t(StateGroup(kind, state) * 4 + int(look))];
}

int ThemedSize(const QWidget *w, Kind kind)
{
    QStyle *style = w->style();
    return kind == CheckBox ? style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, w)
                            : style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, w);
}

void DrawThemed(QPainter &p, const QWidget *w, const QRect &r, Kind kind, TCheckBoxState state, Look look)
{
    QStyleOptionButton opt;
    opt.initFrom(w);
    opt.rect = r;
    // initFrom copies the widget's live hover, focus and enabled state; these are overridden so
    // that the look decides what is drawn.
    opt.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    opt.state |= state == cbChecked ? QStyle::State_On : state == cbGrayed ? QStyle::State_NoChange : QStyle::State_Off;
    if (look == Disabled)
        opt.state &= ~QStyle::State_Enabled;
    else
        opt.state |= QStyle::State_Enabled;
    if (look == Hot)
        opt.state |= QStyle::State_MouseOver;
    if (look == Pressed)
        opt.state |= QStyle::State_Sunken;
    w->style()->drawPrimitive(kind == CheckBox ? QStyle::PE_IndicatorCheckBox : QStyle::PE_IndicatorRadioButton,
                              &opt, &p, w);
}

QImage BuiltInPicture(Kind kind, TCheckBoxState state, Look look)
{
    const bool small = kind == RadioButton && (look == Hot || look == Pressed);
    const int s = small ? 12 : 13;
    QImage img(s, s, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QColor border = look == Disabled ? QColor(0xA0, 0xA0, 0xA0) : look == Hot ? QColor(0x33, 0x99, 0xFF)
                                                                                     : QColor(0x70, 0x70, 0x70);
    const QColor fill = look == Pressed ? QColor(0xCC, 0xE4, 0xF7) : look == Hot ? QColor(0xE5, 0xF1, 0xFB)
                      : look == Disabled ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::white);
    const QColor mark = look == Disabled ? QColor(0xA0, 0xA0, 0xA0) : QColor(0x20, 0x20, 0x20);
    if (kind == CheckBox) {
        p.fillRect(0, 0, s, s, border);
        p.fillRect(1, 1, s - 2, s - 2, fill);
        if (state == cbChecked) {
            // A check mark two pixels thick.
            const int pts[][2] = {{3, 6}, {4, 7}, {5, 8}, {6, 7}, {7, 6}, {8, 5}, {9, 4}};
            for (const auto &pt : pts)
                p.fillRect(pt[0], pt[1] - 1, 1, 2, mark);
        } else if (state == cbGrayed) {
            p.fillRect(3, 3, s - 6, s - 6, mark);
        }
    } else {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(border);
        p.setBrush(fill);
        // The half-pixel inset puts the one-pixel pen on pixel centres and keeps the circle inside
        // the image.
        p.drawEllipse(QRectF(0.5, 0.5, s - 1, s - 1));
        if (state == cbChecked) {
            p.setPen(Qt::NoPen);
            p.setBrush(mark);
            p.drawEllipse(QRectF(s / 2.0 - 2.5, s / 2.0 - 2.5, 5, 5));
        }
    }
    return img;
}

} // namespace OfficeIndicator
