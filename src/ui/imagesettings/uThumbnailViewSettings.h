#pragma once

#include "core/GamesFilterSettings.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSlider;
class QPushButton;
class TColorBoxEx;
class TThumbnailSamples;

// "Thumbnail Settings": the cell size, border, titles, proportions and overlay icons of the
// Thumbnails view, shown at once on a landscape and a portrait sample. "Update" applies to the
// games list and stays, "Confirm" applies and closes, "Abort" puts back what the list had.
class TFormThumbnailViewSettings : public QDialog {
    Q_OBJECT
public:
    TFormThumbnailViewSettings(const ThumbnailSettings &current, bool showImages, bool thumbnailsView,
                               QWidget *parent = nullptr);

    // Applies settings to the games list (the main window's part).
    std::function<void(const ThumbnailSettings &settings, bool showImages)> ApplyToList;

    const ThumbnailSettings &Working() const { return working_; }
    bool ShowImages() const;
    // The picture area of the sample cell and the icon size it chooses.
    QSize PictureArea() const;
    int ImageListSize() const;
    const std::array<QImage, 2> &Samples() const { return samples_; }

    void Update();    // "Update"
    void Confirm();   // "Confirm"
    void Abort();     // "Abort"
    void reject() override;

    QSlider *GridWidthSize = nullptr;
    QSlider *GridHeightSize = nullptr;
    QLabel *LabelGridWidthSizeValue = nullptr;
    QLabel *LabelGridHeightSizeValue = nullptr;
    QLabel *LabelImageSizeValue = nullptr;
    TColorBoxEx *BorderColor = nullptr;
    QCheckBox *ShowBorder = nullptr;
    QCheckBox *ShowGameTitles = nullptr;
    QCheckBox *MaintainAspectRatio = nullptr;
    QCheckBox *ShowPreviewScreenshotsPanel = nullptr;
    QCheckBox *ShowSystemIcon = nullptr;
    QComboBox *SystemIconSize = nullptr;
    QCheckBox *ShowMediaTypeIcon = nullptr;
    QComboBox *MediaTypeIconSize = nullptr;
    QCheckBox *ShowGameIcon = nullptr;
    QCheckBox *ShowFavoriteIcon = nullptr;
    QCheckBox *ShowSpecialIcon = nullptr;
    QRadioButton *ThumbLeftAlignIcons = nullptr;
    QRadioButton *ThumbRightAlignIcons = nullptr;
    QCheckBox *ShowIconsWithNoThumbnail = nullptr;
    QCheckBox *HideThumbnailImages = nullptr;
    TThumbnailSamples *ELV_ThumbnailPreview = nullptr;
    QPushButton *ButtonApply = nullptr;
    QPushButton *ButtonConfirm = nullptr;
    QPushButton *ButtonAbort = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void LoadSamplePictures();
    void MakeSamples();
    void Changed();
    ThumbnailSettings backup_;
    ThumbnailSettings working_;
    bool backupShowImages_ = false;
    bool applied_ = false;
    bool settingUp_ = true;
    std::array<QImage, 2> sources_;
    std::array<QImage, 2> samples_;
};
