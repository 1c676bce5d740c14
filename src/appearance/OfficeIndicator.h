#pragma once

#include "appearance/ControlPaint.h"

#include <QPixmap>
#include <QPointer>
#include <QString>

#include <array>

class QPainter;
class QWidget;
#include "appearance/TImageList.h"

// The indicator square of the office-style check boxes, radio buttons and the group box's check
// box: drawn from the user's icon set, else with the active style, else with our own pictures.
namespace OfficeIndicator {

enum Kind { CheckBox, RadioButton };
// The look, in the order the icon image lists keep it.
enum Look { Normal, Hot, Pressed, Disabled };

// Disabled wins over pressed, pressed over hot.
Look ChooseLook(bool enabled, bool down, bool hot);
// Index into a 20-picture icon list: check box checked 0-3, grayed 4-7, unchecked 8-11; radio
// button checked 12-15, unchecked 16-19; within each, normal, hot, pressed, disabled.
int ImageListIndex(Kind kind, TCheckBoxState state, Look look);
// The icon file of a state and look ("checkbox_checked_hot.ico" ...).
QString IconFileName(Kind kind, TCheckBoxState state, Look look);

// An icon set: the user's folder of icon files or a ready-made picture list of 20 entries.
class IconSet {
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    QString Directory() const { return directory_; }
    void SetDirectory(const QString &dir);
    bool HD() const { return hd_; }
    void SetHD(bool on);
    TImageList *Images() const { return images_; }
    void SetImages(TImageList *list);
    TImageList *ImagesHD() const { return imagesHD_; }
    void SetImagesHD(TImageList *list);

    int IndicatorSize() const { return hd_ ? 23 : 13; }
    bool Active() const { return enabled_ && !directory_.isEmpty(); }
    // The picture for a state and look: from the list of the size in use when it holds 20
    // pictures, else from the loaded files; empty when neither has it.
    QPixmap Picture(Kind kind, TCheckBoxState state, Look look) const;
    // Loads the icon files of the set (each missing file leaves only its own slot empty).
    void Load(Kind kind);
    void Unload();
    int LoadedCount() const;

private:
    TImageList *ListInUse() const;

    bool enabled_ = false;
    QString directory_;
    bool hd_ = false;
    QPointer<TImageList> images_;
    QPointer<TImageList> imagesHD_;
    Kind loadedKind_ = CheckBox;
    std::array<QPixmap, 12> loaded_;   // [state group * 4 + look]
};

// The size of the style's indicator (check box or radio button).
int ThemedSize(const QWidget *w, Kind kind);
void DrawThemed(QPainter &p, const QWidget *w, const QRect &r, Kind kind, TCheckBoxState state, Look look);
// Our own 13x13 pictures (the pressed and hot radio ones 12x12), drawn at r's top-left or
// stretched to r.
QImage BuiltInPicture(Kind kind, TCheckBoxState state, Look look);

} // namespace OfficeIndicator
