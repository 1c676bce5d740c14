/*
 * Lets the user adjust how thumbnail cells look and see the result on two sample cells before the
 * games list gets it. The form holds two copies of the settings: working_, which the controls
 * write and the sample widget reads while painting, and backup_, which keeps the values passed in.
 * Changes that affect picture size go through MakeSamples, which scales the source pictures again,
 * while the others just repaint. Update hands working_ to the ApplyToList callback, Confirm does
 * the same and closes, and reject hands back backup_ if anything was applied. While settingUp_ is
 * set, Changed and MakeSamples return at once.
 */
#include "ui/imagesettings/uThumbnailViewSettings.h"

#include "appearance/LargeScreenLayouts.h"
#include "appearance/TColorBoxEx.h"
#include "core/ColorHelpers.h"
#include "core/Globals.h"
#include "media/icons/ProgramIcons.h"
#include "media/preview/Thumbnails.h"
#include "ui/common/ColorCopyPastePopup.h"
#include "ui/common/PictureFiles.h"
#include "ui/common/uMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

// The two sample cells, drawn like the games list draws a thumbnail cell.
class TThumbnailSamples : public QWidget {
public:
    explicit TThumbnailSamples(TFormThumbnailViewSettings *form) : QWidget(form), form_(form)
    {
        setObjectName(QStringLiteral("ELV_ThumbnailPreview"));
        // paintEvent draws just the cells, so Qt has to fill the rest of the widget and wipe the
        // previous drawing.
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // A reference to the form's live working copy, so a plain update() is enough to show a
        // changed setting.
        const ThumbnailSettings &s = form_->Working();
        const QSize cell(s.WidthSize, s.HeightSize);
        // The same PictureArea() that MakeSamples scales to, so the samples fit the area they are
        // centred in here.
        const QSize area = form_->PictureArea();
        ThumbnailOverlaySettings o;
        o.SystemVisible = s.SystemIconVisible != 0;
        o.SystemSize = ThumbnailSystemIconPixels(s.SystemIconSize);
        o.MediaVisible = s.MediaTypeIconVisible != 0;
        o.MediaSize = ThumbnailMediaIconPixels(s.MediaTypeIconSize);
        o.GameVisible = s.GameIconVisible != 0;
        o.FavoriteVisible = s.FavoriteIconVisible != 0;
        o.SpecialVisible = s.SpecialIconVisible != 0;
        o.LeftAlign = s.LeftAlignIcons != 0;
        const QStringList media = MediaSequenceFiles();
        const auto mediaIcon = [&](int index) {
            // A media list shorter than the index gives an empty pixmap, which draw below skips.
            return index < media.size() ? InterfaceIcon(media.at(index), o.MediaSize) : QPixmap();
        };
        for (int n = 0; n < 2; ++n) {
            // The cells stand side by side with an 18 pixel gap: at width 144 the first starts at
            // x = 1 and the second at 1 + 144 + 18 = 163.
            const QRect box(1 + n * (cell.width() + 18), 1, cell.width(), cell.height());
            if (s.ShowBorder) {
                p.setPen(TColorToQColor(qint64(s.BorderColor)));
                // drawRect with a one pixel pen paints one pixel past the rectangle's width and
                // height, so it is shrunk by one to keep the border inside the cell.
                p.drawRect(box.adjusted(0, 0, -1, -1));
            }
            // The picture area is inset 4 pixels from the cell's left and top edges; the overlay
            // icons are placed relative to this corner as well.
            const QRect picture(box.left() + 4, box.top() + 4, area.width(), area.height());
            const QImage &sample = form_->Samples()[size_t(n)];
            // Read straight from the check box because hiding the pictures is not stored in
            // working_; it changes the samples and is not passed to ApplyToList.
            const bool hidden = form_->HideThumbnailImages->isChecked();
            if (!sample.isNull() && !hidden) {
                const ThumbnailOffsetForArea at = OffsetFor(sample.size(), area);
                p.drawImage(picture.topLeft() + QPoint(at.x, at.y), sample);
            }
            // A cell with no visible picture, whether missing or hidden, still gets its icons when
            // ShowIconInNoThumbnail is set.
            if ((!sample.isNull() && !hidden) || s.ShowIconInNoThumbnail) {
                // The last argument is true for the first cell, the one that also draws a game
                // icon below.
                const ThumbnailOverlayPlaces places = PlaceThumbnailOverlays(o, area, n == 0);
                const auto draw = [&](bool shown, QPoint where, const QPixmap &icon) {
                    // Skips icons that are switched off as well as those that could not be found.
                    if (shown && !icon.isNull())
                        p.drawPixmap(picture.topLeft() + where, icon);
                };
                draw(o.SystemVisible, places.System, n == 0 ? ArcadeSystemIcon(1, o.SystemSize) : ArcadeSystemIcon(0, o.SystemSize));
                draw(o.MediaVisible, places.Media, mediaIcon(n == 0 ? 0 : 1));
                if (n == 0)
                    draw(o.GameVisible, places.Game, InterfaceIcon(QStringLiteral("scanresult_ok.ico"), o.MediaSize));
                draw(o.FavoriteVisible, places.Favorite, mediaIcon(10));
                draw(o.SpecialVisible, places.Special, mediaIcon(11));
            }
            if (s.ShowTitle) {
                // The border may have left its own colour in the pen, so the text colour is set
                // again for the title.
                p.setPen(palette().color(QPalette::Text));
                p.drawText(QRect(box.left(), picture.bottom() + 4, box.width(), fontMetrics().height()), Qt::AlignCenter,
                           n == 0 ? QStringLiteral("Horizontal") : QStringLiteral("Vertical"));
            }
        }
    }

private:
    struct ThumbnailOffsetForArea {
        int x = 0;
        int y = 0;
    };
    static ThumbnailOffsetForArea OffsetFor(QSize picture, QSize area)
    {
        // Centres the picture: one of 136x100 in an area of 136x150 lands at (0, 25). A picture
        // larger than the area gets offset 0 instead of a negative one.
        return {std::max(0, (area.width() - picture.width()) / 2), std::max(0, (area.height() - picture.height()) / 2)};
    }
    // The form is also the parent widget; it is not owned here.
    TFormThumbnailViewSettings *form_;
};

// Fills the controls from the given settings first and connects most of them afterwards, then
// loads the pictures, clears settingUp_ and makes the first samples. Keep that order: the handlers
// read many controls at once and need all of them to exist.
TFormThumbnailViewSettings::TFormThumbnailViewSettings(const ThumbnailSettings &current, bool showImages, bool thumbnailsView,
                                                       QWidget *parent)
    : QDialog(parent), backup_(current), working_(current), backupShowImages_(showImages)
{
    setObjectName(QStringLiteral("FormThumbnailViewSettings"));
    setWindowTitle(QStringLiteral("Thumbnail Settings"));
    // Side by side: the settings and the samples; in the large-screen mode the samples go below.
    const bool large = UltraHD4KMode != 0;
    auto *main = new QBoxLayout(large ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    auto *left = new QVBoxLayout;
    auto *grid = new QGridLayout;
    // Builds one size row and stores the new slider and value label in the members whose addresses
    // are passed in.
    const auto slider = [&](int row, const QString &caption, const QString &name, QSlider **bar, QLabel **value, int start) {
        *bar = new QSlider(Qt::Horizontal, this);
        (*bar)->setObjectName(name);
        (*bar)->setRange(ThumbnailSettings::MinCellSize, ThumbnailSettings::MaxCellSize);
        (*bar)->setTickInterval(10);
        (*bar)->setTickPosition(QSlider::TicksBelow);
        (*bar)->setValue(start);
        *value = new QLabel(QString::number(start), this);
        auto *minus = new QPushButton(QStringLiteral("\u25C0"), this);
        auto *plus = new QPushButton(QStringLiteral("\u25B6"), this);
        minus->setFixedWidth(28);
        plus->setFixedWidth(28);
        // The click handlers outlive this call, so they capture a copy of the slider pointer and
        // not the bar parameter.
        QSlider *b = *bar;
        // QSlider keeps its value within the range, so a step at either end changes nothing.
        connect(minus, &QPushButton::clicked, b, [b] { b->setValue(b->value() - 1); });
        connect(plus, &QPushButton::clicked, b, [b] { b->setValue(b->value() + 1); });
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(minus, row, 1);
        grid->addWidget(b, row, 2);
        grid->addWidget(plus, row, 3);
        grid->addWidget(*value, row, 4);
        if (large) {
            auto *scale = new QLabel(QStringLiteral("120           190            260            330           400"), this);
            scale->setObjectName((*bar)->objectName() + QStringLiteral("Scale"));
            grid->addWidget(scale, row + 1, 2, Qt::AlignHCenter);
        }
    };
    // In large-screen mode each slider has a scale label in the row beneath it, so Width takes
    // rows 0 and 1 and Height starts at row 2; otherwise Height is in row 1.
    const int sliderRows = large ? 2 : 1;
    slider(0, QStringLiteral("Width"), QStringLiteral("GridWidthSize"), &GridWidthSize, &LabelGridWidthSizeValue, current.WidthSize);
    slider(sliderRows, QStringLiteral("Height"), QStringLiteral("GridHeightSize"), &GridHeightSize, &LabelGridHeightSizeValue,
           current.HeightSize);
    left->addLayout(grid);
    auto *checks = new QVBoxLayout;
    auto *sizeRow = new QHBoxLayout;
    auto *defaults = new QPushButton(QStringLiteral("Default Grid Size"), this);
    defaults->setObjectName(QStringLiteral("ButtonGridDefault"));
    connect(defaults, &QPushButton::clicked, this, [this] {
        // Setting the sliders is enough: their valueChanged signals update the labels, working_
        // and the samples.
        GridWidthSize->setValue(UltraHD4KMode ? 272 : 144);
        GridHeightSize->setValue(UltraHD4KMode ? 332 : 178);
    });
    LabelImageSizeValue = new QLabel(this);
    LabelImageSizeValue->setObjectName(QStringLiteral("LabelImageSizeValue"));
    sizeRow->addWidget(defaults);
    sizeRow->addStretch(1);
    sizeRow->addWidget(new QLabel(QStringLiteral("Image Size:"), this));
    sizeRow->addWidget(LabelImageSizeValue);
    checks->addLayout(sizeRow);

    auto *borderRow = new QHBoxLayout;
    BorderColor = new TColorBoxEx(this);
    BorderColor->setObjectName(QStringLiteral("BorderColor"));
    BorderColor->setToolTip(QStringLiteral("Cell Border Color"));
    BorderColor->SetSelected(WinColor(current.BorderColor));
    auto *borderDefault = new QPushButton(QStringLiteral("Default"), this);
    borderDefault->setObjectName(QStringLiteral("BorderColorDefault"));
    ShowBorder = new QCheckBox(QStringLiteral("Show Border"), this);
    ShowBorder->setChecked(current.ShowBorder != 0);
    borderRow->addWidget(BorderColor, 1);
    checks->addLayout(borderRow);
    if (large) {
        // The colour box is wide here: its check box and "Default" go below it.
        auto *below = new QHBoxLayout;
        below->addWidget(ShowBorder);
        below->addStretch(1);
        below->addWidget(borderDefault);
        checks->addLayout(below);
    } else {
        borderRow->addWidget(borderDefault);
        borderRow->addWidget(ShowBorder);
    }
    // The paste callback stores the colour and repaints by itself, since Changed does not copy
    // BorderColor. It reaches the preview through this when it runs, so the preview may be created
    // further down.
    AttachColorCopyPastePopup(BorderColor, [this] { return quint32(BorderColor->Selected()); }, [this](quint32 c) {
        BorderColor->SetSelected(c);
        working_.BorderColor = int(c);
        ELV_ThumbnailPreview->update();
    });
    ShowGameTitles = new QCheckBox(QStringLiteral("Show Game Title"), this);
    ShowGameTitles->setChecked(current.ShowTitle != 0);
    MaintainAspectRatio = new QCheckBox(QStringLiteral("Maintain Aspect Ratio"), this);
    MaintainAspectRatio->setChecked(current.MaintainAspectRatio != 0);
    ShowPreviewScreenshotsPanel = new QCheckBox(QStringLiteral("Show Screenshots Panel"), this);
    ShowPreviewScreenshotsPanel->setChecked(showImages);
    for (QCheckBox *box : {ShowGameTitles, MaintainAspectRatio, ShowPreviewScreenshotsPanel})
        checks->addWidget(box);

    auto *overlays = new QGroupBox(QStringLiteral("Overlay Icons"), this);
    overlays->setObjectName(QStringLiteral("OverlayIconsGroupBox"));
    auto *og = new QGridLayout(overlays);
    ShowSystemIcon = new QCheckBox(QStringLiteral("System"), overlays);
    SystemIconSize = new QComboBox(overlays);
    // The item's index is the stored setting, so reordering or inserting items would change what
    // saved settings mean.
    SystemIconSize->addItems({QStringLiteral("Medium (24x24)"), QStringLiteral("Large (32x32)"),
                              QStringLiteral("Extra Large (48x48)"), QStringLiteral("Mega Large (68x68)")});
    ShowMediaTypeIcon = new QCheckBox(QStringLiteral("Media"), overlays);
    MediaTypeIconSize = new QComboBox(overlays);
    MediaTypeIconSize->addItems({QStringLiteral("Medium (24x24)"), QStringLiteral("Large (32x32)"), QStringLiteral("Extra Large (48x48)")});
    ShowGameIcon = new QCheckBox(QStringLiteral("Game"), overlays);
    ShowFavoriteIcon = new QCheckBox(QStringLiteral("Favorite"), overlays);
    ShowSpecialIcon = new QCheckBox(QStringLiteral("Special List"), overlays);
    // Radio buttons with the same parent exclude each other, so these two need no button group.
    ThumbLeftAlignIcons = new QRadioButton(QStringLiteral("Left Align"), overlays);
    ThumbRightAlignIcons = new QRadioButton(QStringLiteral("Right Align"), overlays);
    ShowIconsWithNoThumbnail = new QCheckBox(QStringLiteral("Show Icons With No Thumbnail"), overlays);
    og->addWidget(ShowSystemIcon, 0, 0);
    og->addWidget(SystemIconSize, 0, 1);
    og->addWidget(ShowMediaTypeIcon, 1, 0);
    og->addWidget(MediaTypeIconSize, 1, 1);
    og->addWidget(ShowGameIcon, 2, 0);
    og->addWidget(ShowFavoriteIcon, 2, 1);
    og->addWidget(ShowSpecialIcon, 3, 0);
    og->addWidget(ThumbLeftAlignIcons, 4, 0);
    og->addWidget(ThumbRightAlignIcons, 4, 1);
    og->addWidget(ShowIconsWithNoThumbnail, 5, 0, 1, 2);
    HideThumbnailImages = new QCheckBox(QStringLiteral("Hide Thumbnail Images"), this);
    if (large) {
        // The overlay group beside the other settings, below the track bars.
        auto *columns = new QHBoxLayout;
        columns->setSpacing(4);
        og->setHorizontalSpacing(4);
        checks->addWidget(HideThumbnailImages);
        checks->addStretch(1);
        columns->addLayout(checks);
        columns->addWidget(overlays, 1);
        left->addLayout(columns);
    } else {
        left->addLayout(checks);
        left->addWidget(overlays);
        left->addWidget(HideThumbnailImages);
    }
    ShowSystemIcon->setChecked(current.SystemIconVisible != 0);
    // A stored size outside the list is pulled to the nearest item, for example 7 becomes 3,
    // because an invalid index would leave the box without a selection.
    SystemIconSize->setCurrentIndex(std::clamp(current.SystemIconSize, 0, 3));
    ShowMediaTypeIcon->setChecked(current.MediaTypeIconVisible != 0);
    MediaTypeIconSize->setCurrentIndex(std::clamp(current.MediaTypeIconSize, 0, 2));
    ShowGameIcon->setChecked(current.GameIconVisible != 0);
    ShowFavoriteIcon->setChecked(current.FavoriteIconVisible != 0);
    ShowSpecialIcon->setChecked(current.SpecialIconVisible != 0);
    (current.LeftAlignIcons ? ThumbLeftAlignIcons : ThumbRightAlignIcons)->setChecked(true);
    ShowIconsWithNoThumbnail->setChecked(current.ShowIconInNoThumbnail != 0);

    auto *right = new QVBoxLayout;
    ELV_ThumbnailPreview = new TThumbnailSamples(this);
    // Room for two cells of 400 pixels: 1 + 400 + 18 + 400 = 819 of the 824 wide, and 1 + 400 =
    // 401 of the 404 high.
    ELV_ThumbnailPreview->setMinimumSize(2 * 400 + 24, 404);
    right->addWidget(ELV_ThumbnailPreview, 1);
    auto *buttons = new QHBoxLayout;
    ButtonApply = new QPushButton(QStringLiteral("Update"), this);
    ButtonApply->setObjectName(QStringLiteral("ButtonApply"));
    // This state also decides whether Return and Enter apply the settings in keyPressEvent.
    // Confirm is not affected by it.
    ButtonApply->setEnabled(thumbnailsView);
    ButtonConfirm = new QPushButton(QStringLiteral("Confirm"), this);
    ButtonConfirm->setObjectName(QStringLiteral("ButtonConfirm"));
    ButtonAbort = new QPushButton(QStringLiteral("Abort"), this);
    ButtonAbort->setObjectName(QStringLiteral("ButtonAbort"));
    buttons->addStretch(1);
    buttons->addWidget(ButtonApply);
    buttons->addWidget(ButtonConfirm);
    buttons->addWidget(ButtonAbort);
    right->addLayout(buttons);
    main->addLayout(left);
    main->addLayout(right, 1);
    connect(ButtonApply, &QPushButton::clicked, this, &TFormThumbnailViewSettings::Update);
    connect(ButtonConfirm, &QPushButton::clicked, this, &TFormThumbnailViewSettings::Confirm);
    connect(ButtonAbort, &QPushButton::clicked, this, &TFormThumbnailViewSettings::Abort);

    // Every control writes into the working copy; only the samples see it until Update.
    const auto sizeChanged = [this] {
        // Both sliders share this handler, so it copies both values whichever one moved.
        LabelGridWidthSizeValue->setText(QString::number(GridWidthSize->value()));
        LabelGridHeightSizeValue->setText(QString::number(GridHeightSize->value()));
        working_.WidthSize = GridWidthSize->value();
        working_.HeightSize = GridHeightSize->value();
        MakeSamples();
    };
    connect(GridWidthSize, &QSlider::valueChanged, this, sizeChanged);
    connect(GridHeightSize, &QSlider::valueChanged, this, sizeChanged);
    // The border colour has no effect on the picture size, so a repaint is enough.
    connect(BorderColor, &TColorBoxEx::colorSelected, this, [this](WinColor c) {
        working_.BorderColor = int(c);
        ELV_ThumbnailPreview->update();
    });
    connect(borderDefault, &QPushButton::clicked, this, [this] {
        // The box and working_ must receive the same value, as nothing copies the box's colour
        // into working_ later.
        BorderColor->SetSelected(WinColor(10902593));
        working_.BorderColor = 10902593;
        ELV_ThumbnailPreview->update();
    });
    // ShowPreviewScreenshotsPanel is left out because the samples do not show it; ShowImages()
    // reads it when the settings are applied. HideThumbnailImages is connected just for the
    // repaint at the end of Changed.
    for (QCheckBox *box : {ShowBorder, ShowGameTitles, MaintainAspectRatio, ShowSystemIcon, ShowMediaTypeIcon, ShowGameIcon,
                           ShowFavoriteIcon, ShowSpecialIcon, ShowIconsWithNoThumbnail, HideThumbnailImages})
        connect(box, &QCheckBox::toggled, this, &TFormThumbnailViewSettings::Changed);
    for (QComboBox *box : {SystemIconSize, MediaTypeIconSize})
        connect(box, &QComboBox::currentIndexChanged, this, &TFormThumbnailViewSettings::Changed);
    // Choosing Right Align switches this button off and so fires the signal too; one connection
    // covers both.
    connect(ThumbLeftAlignIcons, &QRadioButton::toggled, this, &TFormThumbnailViewSettings::Changed);
    // Must come before the first MakeSamples, which scales the pictures loaded here.
    LoadSamplePictures();
    settingUp_ = false;
    // No slider signal has reached this handler yet, so it is called by hand to make the first
    // samples. It also takes over the sliders' values, which matters when a given size was outside
    // their range and got limited.
    sizeChanged();
    if (large) {
        ApplyLargeScreenMetrics(this, true);
        // The large box holds its colour's whole text.
        BorderColor->setMinimumWidth(std::max(BorderColor->minimumWidth(), BorderColor->minimumSizeHint().width()));
        main->setContentsMargins(4, 4, 4, 4);
        resize(840, 1075);
    } else {
        resize(1240, 640);
    }
}

// Checks both files first so that one message names everything missing, then reads both.
void TFormThumbnailViewSettings::LoadSamplePictures()
{
    const QString folder = ProgramFolder + QStringLiteral("resources/images/");
    const QString files[2] = {folder + QStringLiteral("thumbnail_preview-hor.png"), folder + QStringLiteral("thumbnail_preview-vert.png")};
    QStringList missing;
    for (const QString &file : files)
        if (!QFileInfo(file).isFile())
            missing << QStringLiteral("File ") + file + QStringLiteral(" is missing.");
    if (!missing.isEmpty()) {
        PrepareMessageBox(false);
        AddMessageBoxText(missing.join(QStringLiteral("\r\n")));
        AddMessageBoxText(QStringLiteral("\r\n    You can't customize thumbnails appearance without them.\r\nMake sure the files are "
                                         "there and click OK button to continue. The frontend will atempt to load them again."));
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("File not found."), -1, MessageIconError, 0, 2);
    }
    // Runs after the message and also for files reported missing, so a file that has been put back
    // by now is still picked up. A source that stays null gives an empty sample in MakeSamples.
    for (int n = 0; n < 2; ++n)
        sources_[size_t(n)] = ReadOwnPicture(files[n]);
}

// Works from working_, so the result follows the sliders and the title check box at once. The font
// height is passed along because a title takes up room in the cell.
QSize TFormThumbnailViewSettings::PictureArea() const
{
    return ThumbnailPictureArea(QSize(working_.WidthSize, working_.HeightSize), fontMetrics().height(), working_.ShowTitle != 0);
}

int TFormThumbnailViewSettings::ImageListSize() const { return ThumbnailImageListSize(PictureArea()); }

bool TFormThumbnailViewSettings::ShowImages() const { return ShowPreviewScreenshotsPanel->isChecked(); }

// Scales from the untouched sources_ each time, not from the previous samples, so moving a slider
// back and forth does not blur the pictures further.
void TFormThumbnailViewSettings::MakeSamples()
{
    if (settingUp_)
        return;
    const QSize area = PictureArea();
    LabelImageSizeValue->setText(QStringLiteral("%1x%2").arg(area.width()).arg(area.height()));
    for (int n = 0; n < 2; ++n) {
        const QImage &source = sources_[size_t(n)];
        if (source.isNull()) {
            // Clears the slot so that paintEvent treats this cell as having no picture.
            samples_[size_t(n)] = QImage();
            continue;
        }
        const QSize target = ThumbnailTargetSize(area, source.size(), working_.MaintainAspectRatio != 0);
        samples_[size_t(n)] = ResampleBilinear(source, target.width(), target.height());
    }
    ELV_ThumbnailPreview->update();
}

// Copies the check boxes, size lists and alignment into working_, whichever control sent the
// signal. Sizes and border colour are written by their own handlers.
void TFormThumbnailViewSettings::Changed()
{
    if (settingUp_)
        return;
    // Has to be worked out before the assignments below overwrite the old values. The title
    // changes the picture area and the aspect setting changes the scaled size; the remaining
    // options leave the samples as they are, so they skip the resampling.
    const bool sizes = working_.ShowTitle != (ShowGameTitles->isChecked() ? 1 : 0)
        || working_.MaintainAspectRatio != (MaintainAspectRatio->isChecked() ? 1 : 0);
    working_.ShowBorder = ShowBorder->isChecked();
    working_.ShowTitle = ShowGameTitles->isChecked();
    working_.MaintainAspectRatio = MaintainAspectRatio->isChecked();
    working_.SystemIconVisible = ShowSystemIcon->isChecked();
    // With nothing selected the index is -1, and the second item, 1, is stored instead.
    working_.SystemIconSize = SystemIconSize->currentIndex() < 0 ? 1 : SystemIconSize->currentIndex();
    working_.MediaTypeIconVisible = ShowMediaTypeIcon->isChecked();
    working_.MediaTypeIconSize = MediaTypeIconSize->currentIndex() < 0 ? 1 : MediaTypeIconSize->currentIndex();
    working_.GameIconVisible = ShowGameIcon->isChecked();
    working_.FavoriteIconVisible = ShowFavoriteIcon->isChecked();
    working_.SpecialIconVisible = ShowSpecialIcon->isChecked();
    working_.LeftAlignIcons = ThumbLeftAlignIcons->isChecked() ? 1 : 0;
    working_.ShowIconInNoThumbnail = ShowIconsWithNoThumbnail->isChecked();
    if (sizes)
        MakeSamples();
    else
        ELV_ThumbnailPreview->update();
}

void TFormThumbnailViewSettings::Update()
{
    // The slider handler does not keep this derived value up to date, so it is refreshed just
    // before the settings are handed over.
    working_.ImageListSize = ImageListSize();
    // Tells reject that the list may have to be put back.
    applied_ = true;
    // The callback may be unset; the dialog then works without touching a list.
    if (ApplyToList)
        ApplyToList(working_, ShowImages());
}

// Applies even when the Update button is disabled, then closes through accept, so the restoring in
// reject is not run.
void TFormThumbnailViewSettings::Confirm()
{
    Update();
    accept();
}

void TFormThumbnailViewSettings::Abort() { reject(); }

void TFormThumbnailViewSettings::reject()
{
    // Abort, Escape and the close box all put back what the list had when the window opened.
    if (applied_ && ApplyToList)
        ApplyToList(backup_, backupShowImages_);
    // Cleared so that a second reject does not restore the list again.
    applied_ = false;
    QDialog::reject();
}

// Return and Enter act as the Update button and leave the window open, where QDialog would press
// its default button.
void TFormThumbnailViewSettings::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (ButtonApply->isEnabled())
            Update();
        // Returns even when Update is disabled, so the key does not reach QDialog and press
        // another button.
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        Abort();
        return;
    }
    QDialog::keyPressEvent(event);
}

#include "moc_uThumbnailViewSettings.cpp"
