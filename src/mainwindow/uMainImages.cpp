// The main window's game pictures: the images panel and its tool bar, the "Images" menu, the
// panels' pop-up menu, and the image steps of the start-up, the selection change and the close.
#include "mainwindow/uMainImages.h"

#include "core/ArcadeSystems.h"
#include "core/BusyGuard.h"
#include "core/ConsoleSystemKeys.h"
#include "core/ColorHelpers.h"
#include "core/DataPaths.h"
#include "core/DisplaySettings.h"
#include "core/EmulatorOptionFiles.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "ui/common/ColorCopyPastePopup.h"
#include "ui/common/uMessageBox.h"
#include "ui/common/SettingsNotSaved.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/TElidedLabel.h"
#include "appearance/TImageList.h"
#include "appearance/ThemeState.h"
#include "ui/gameslist/GamesListModel.h"
#include "mainwindow/MainIcons.h"
#include "media/icons/ProgramIcons.h"
#include "appearance/OwnerDrawnMenus.h"
#include "mainwindow/uMain.h"
#include "catalogue/GamesListLoader.h"
#include "media/preview/ImageFolders.h"
#include "media/preview/ImageIndexBuilder.h"
#include "media/preview/PictureDecode.h"
#include "ui/common/uStatus.h"
#include "ui/imagepanels/uImagePanels.h"
#include "ui/imagepanels/uZipIndexPanel.h"
#include "ui/imagesettings/uImageSelectors.h"
#include "mainwindow/uMainMediaTools.h"
#include "platform/UserInputDuringWaits.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace {

// Keeps the screenshots area in step with the selected game, the layout and the category. The
// constructor builds the widgets and menus; StartUp later fills them from the settings, and Close
// stores the area's width and layout. Changes of layout or category lead through RefreshGameImages
// to ShowGameImages, which hands the area the game, the options and the search tables. Tables is
// replaced as a whole, not edited, and carries the archive listings held in indexes_.
// CurrentLayout 0 is the single picture, which shows SingleCategory; the other layouts take a
// category per panel from the layouts file.
constexpr int DefaultScreenshotsWidth = 370;

QColor WinColour(quint32 value) { return TColorToQColor(qint64(value)); }

// A tool button with a long caption (the category, the layout, "Internet Game Info") on the
// images tool bar. With its picture it shows the caption whole or not at all, as the bar finds
// room (CaptionFittingRow); without a picture the caption is all it has, and it gives up width down
// to an ellipsis, so the screenshots area may be narrower than the full captions.
class ShrinkingToolButton : public QToolButton {
public:
    explicit ShrinkingToolButton(QWidget *parent) : QToolButton(parent)
    {
        // QToolButton is fixed in width by default. With Preferred the layout may go below the
        // size hint, down to minimumSizeHint.
        setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    }
    QSize minimumSizeHint() const override
    {
        const QSize full = QToolButton::minimumSizeHint();
        if (!icon().isNull() || toolButtonStyle() == Qt::ToolButtonIconOnly)
            return full;
        // The full width with the caption exchanged for an ellipsis: 120 wide with a 90 wide
        // caption and a 10 wide ellipsis gives 40. A caption narrower than the ellipsis would come
        // out wider than the full width, so the result is held to it.
        const int shortest =
            full.width() + fontMetrics().horizontalAdvance(QStringLiteral("\u2026")) - fontMetrics().horizontalAdvance(text());
        return {std::clamp(shortest, 1, full.width()), full.height()};
    }
    // With the picture alone, as wide as the bar's other buttons.
    QSize sizeHint() const override
    {
        const QSize hint = QToolButton::sizeHint();
        if (toolButtonStyle() != Qt::ToolButtonIconOnly)
            return hint;
        return {std::max(hint.width(), ImagesToolBarButtonSize().width()), hint.height()};
    }
    // The widths with the picture alone and with the caption beside it.
    bool HasPicture() const { return !icon().isNull() && toolButtonStyle() != Qt::ToolButtonTextOnly; }
    // Gives the same answer in either style, so FitCaptions can compare widths without switching
    // the button first. Captioned with a hint of 110 and a caption part of 80 it returns 30, the
    // hint it would have with the picture alone, or the bar's button width if that is more.
    int PictureWidth() const
    {
        const int hint = QToolButton::sizeHint().width();
        return std::max(toolButtonStyle() == Qt::ToolButtonIconOnly ? hint : hint - CaptionWidth(),
                        ImagesToolBarButtonSize().width());
    }
    // The counterpart of PictureWidth: the caption's part is added when the button shows the
    // picture alone at the moment, and is already in the hint otherwise.
    int CaptionedWidth() const
    {
        const int hint = QToolButton::sizeHint().width();
        return toolButtonStyle() == Qt::ToolButtonIconOnly ? hint + CaptionWidth() : hint;
    }
    // Runs while the row is being laid out. A change of style makes the button ask for a new
    // layout, so a style that is already right is left alone.
    void ShowCaption(bool shown)
    {
        const Qt::ToolButtonStyle wanted = shown ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
        if (toolButtonStyle() != wanted)
            setToolButtonStyle(wanted);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // How much narrower the button is than it would like to be. With a hint of 120, a width of
        // 90 and an 80 wide caption, 30 are missing and the text is cut to 50.
        const int missing = sizeHint().width() - width();
        if (missing > 0 && option.toolButtonStyle == Qt::ToolButtonTextOnly)
            option.text = fontMetrics().elidedText(option.text, Qt::ElideRight,
                                                   std::max(0, fontMetrics().horizontalAdvance(option.text) - missing));
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }

private:
    // What a caption beside the picture adds to the button: the text with a blank either side and
    // the gap after the picture (as QToolButton measures it).
    int CaptionWidth() const
    {
        const QFontMetrics fm = fontMetrics();
        // TextShowMnemonic keeps the ampersand of a shortcut letter out of the width. A 60 wide
        // text with 3 wide blanks gives 60 + 6 + 4 = 70.
        return fm.size(Qt::TextShowMnemonic, text()).width() + 2 * fm.horizontalAdvance(QLatin1Char(' ')) + 4;
    }
};

// The images tool bar's row. Each time it places its buttons it first lets the captioned ones
// show their captions, from the left, as long as the whole caption fits beside every picture of
// the bar at the width being laid out. Deciding in the placing itself keeps the buttons in step
// with their captions whatever order the resizes, the showing and the buttons' changes come in: a
// decision made after the placing waits for another layout request, and a layout run meanwhile
// (a button shown runs it at once) places the captions of before at a width they do not fit.
class CaptionFittingRow : public QHBoxLayout {
public:
    using QHBoxLayout::QHBoxLayout;
    // The captions are settled first, because the base class places the buttons by their size
    // hints and those change with the style.
    void setGeometry(const QRect &rect) override
    {
        FitCaptions(rect.width());
        QHBoxLayout::setGeometry(rect);
    }

private:
    // Works in two passes: the first adds up what the bar needs with pictures alone, the second
    // hands the room left over to the captions from left to right.
    void FitCaptions(int width)
    {
        std::vector<ShrinkingToolButton *> captioned;
        int used = 0, shown = 0;
        for (int i = 0; i < count(); ++i) {
            QLayoutItem *item = itemAt(i);
            // Spacers and hidden buttons are empty items. They count with their least width, which
            // is 0 for a hidden button, and are not counted for the spacing between buttons.
            if (item->isEmpty()) {
                used += item->minimumSize().width();
                continue;
            }
            ++shown;
            auto *b = dynamic_cast<ShrinkingToolButton *>(item->widget());
            if (b && b->HasPicture()) {
                captioned.push_back(b);
                // Limited by the button's own least and greatest width, as the layout will limit
                // it when it places the button.
                used += std::clamp(b->PictureWidth(), b->minimumWidth(), b->maximumWidth());
            } else {
                used += std::max(item->sizeHint().width(), item->minimumSize().width());
            }
        }
        const QMargins margins = contentsMargins();
        // With a width of 400, margins of 4 and 4, 250 used and 8 items shown at a spacing of 2,
        // the room is 400 - 8 - 250 - 14 = 128. On a bar too narrow for its pictures it is
        // negative and no caption gets in.
        int room = width - margins.left() - margins.right() - used - std::max(0, shown - 1) * spacing();
        // A caption that does not fit is passed over, and the ones after it are still tried. With
        // a room of 128 and captions needing 80, 60 and 40, the first and the third are shown.
        for (ShrinkingToolButton *b : captioned) {
            const int more = std::clamp(b->CaptionedWidth(), b->minimumWidth(), b->maximumWidth())
                - std::clamp(b->PictureWidth(), b->minimumWidth(), b->maximumWidth());
            const bool fits = more <= room;
            if (fits)
                room -= more;
            b->ShowCaption(fits);
        }
    }
};

}   // namespace

// The class is local to this unit, so buttons made elsewhere for the bar come from here.
// FitCaptions recognises them by their type; a plain QToolButton would not take part in the
// fitting.
QToolButton *NewShrinkingToolButton(QWidget *toolBar) { return new ShrinkingToolButton(toolBar); }

// PanelImages must already have its QVBoxLayout, and the main menu must exist for BuildMenus. The
// tool bar and the area are made before the menus, whose commands act on them. No setting is
// applied to the menu checks here; that is left to StartUp.
TMainImages::TMainImages(TFormMain *form) : QObject(form), form_(form)
{
    auto *box = qobject_cast<QVBoxLayout *>(form->PanelImages->layout());
    BuildToolBar();
    Area = new TImagePanelsArea(form->PanelImages);
    box->addWidget(ToolBar);
    box->addWidget(Area, 1);
    // Reads the settings at each call, so a changed colour needs no new callback. The category
    // must lie within the table whenever the single colour is off.
    Area->CategoryBackground = [this](int category) {
        const ImageAppearance &a = form_->State.Settings.Images;
        return WinColour(quint32(a.SingleBackgroundEnabled ? a.SingleBackgroundColor : a.BackgroundColor[size_t(category)]));
    };
    connect(Area, &TImagePanelsArea::PictureFailed, this, [this](const QString &name, QSize tooLarge) { ReportPictureFailure(name, tooLarge); });
    // The panel is remembered before the pop-up opens, because the aboutToShow handler uses
    // popupPanel_ to decide on renaming and deleting. Without a selected game no menu appears.
    connect(Area, &TImagePanelsArea::PanelMenuRequested, this, [this](int panel, const QPoint &pos) {
        if (!form_->SelectedGameItem())
            return;
        popupPanel_ = panel;
        if (QAction *first = form_->ActionByName("PopupGoToFirstImage"))
            first->setEnabled(Area->Panels[size_t(panel)]->ImageNumber > 1);
        if (QAction *center = form_->ActionByName("PopupImageCenterAllSplitters"))
            center->setEnabled(Area->Layout() != 0);
        popup_->popup(pos);
    });
    BuildMenus();
    // A starting width only; StartUp replaces it with the stored one if that is above 50.
    form->PanelImages->resize(DefaultScreenshotsWidth, form->PanelImages->height());
}

// The View menu's item decides and the pop-up's twin is set to match. Both entries into the
// command end here: the item's own click, and the twin's handler, which sets the item first.
void TMainImages::MenuImageUseSingleBackgroundColorClick()
{
    QAction *menu = form_->ActionByName("MenuImageUseSingleBackgroundColor");
    const bool on = menu && menu->isChecked();
    form_->State.Settings.Images.SingleBackgroundEnabled = on;
    if (QAction *popup = form_->ActionByName("PopupImageUseSingleBackgroundColor")) {
        const QSignalBlocker block(popup);
        popup->setChecked(on);
    }
    // The setting is changed before the panels are given their category again. Panels without a
    // valid category are left out, since CategoryBackground uses the number as an index.
    for (int p : Area->ShownPanels())
        if (Area->States[size_t(p)].Category >= 0 && Area->States[size_t(p)].Category < ImageCategoryCount)
            Area->SetPanelCategory(p, Area->States[size_t(p)].Category);
}

void TMainImages::UpdateSingleBackgroundSwatch()
{
    // The menus draw entry 30 of their picture list beside both items.
    TImageList *list = form_->Icons ? form_->Icons->List(QStringLiteral("IL_MenuPopup")) : nullptr;
    // Entry 30 exists only from 31 pictures on. The swatch is drawn at the list's picture width,
    // so it has to be made again when the list is refilled at another size.
    if (list && list->Count() > 30)
        list->Replace(30, ColorSwatch(quint32(form_->State.Settings.Images.SingleBackgroundColor), list->Size().width()));
}

bool TMainImages::ImagesShown() const { return form_->State.Settings.Main.ShowImages != 0; }

// Makes a checkable command tied to an int setting: each toggle writes 1 or 0 to it at once. The
// address is kept in the handler and in the property "zvSetting", through which StartUp finds the
// command and shows the stored value. The setting must therefore live as long as the action.
QAction *TMainImages::Check(QMenu *menu, const char *name, const QString &caption, int *setting)
{
    QAction *action = form_->AddCommand(menu, name, caption, {});
    action->setCheckable(true);
    connect(action, &QAction::toggled, this, [setting](bool on) { *setting = on ? 1 : 0; });
    action->setProperty("zvSetting", QVariant::fromValue(reinterpret_cast<quintptr>(setting)));
    return action;
}

void TMainImages::BuildToolBar()
{
    ToolBar = new QWidget(form_->PanelImages);
    ToolBar->setObjectName(QStringLiteral("PanelToolBarImages"));
    auto *row = new CaptionFittingRow(ToolBar);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    // Buttons stand on the bar in the order of these calls. A button given a text is an arrow and
    // keeps that text in a property, by which ApplyToolBarIcons tells arrows from captioned
    // buttons and can bring the glyph back when there is no picture.
    const auto button = [&](const char *name, const QString &text, const QString &hint, std::function<void()> run) {
        // The buttons without a fixed glyph carry the long captions.
        QToolButton *b = text.isEmpty() ? new ShrinkingToolButton(ToolBar) : new QToolButton(ToolBar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        if (!text.isEmpty())
            b->setProperty("ToolBarGlyph", text);   // shown while the button has no picture
        connect(b, &QToolButton::clicked, this, std::move(run));
        row->addWidget(b);
        return b;
    };
    button("ButtonPreviousImage", QStringLiteral("\u25C0"), QStringLiteral("Previous Image"), [this] { StepImageNumber(false); });
    button("ButtonNextImage", QStringLiteral("\u25B6"), QStringLiteral("Next Image"), [this] { StepImageNumber(true); });
    // A gap the bar gives up before a caption is cut.
    row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
    button("ButtonPreviousCategory", QStringLiteral("\u25C1"), QStringLiteral("Previous Image Category"),
           [this] { StepImageCategory(false); });
    categoryButton_ = button("ButtonImageCategory", QString(), QString(),
                             [this] { ChooseImageCategory(SingleCategory, true, true); });
    button("ButtonNextCategory", QStringLiteral("\u25B7"), QStringLiteral("Next Image Category"),
           [this] { StepImageCategory(true); });
    row->addStretch(1);
    button("ButtonPreviousLayout", QStringLiteral("\u25C0"), QStringLiteral("Previous Layout"), [this] { StepScreenshotLayout(false); });
    // With the selector asked for, the number passed is not used: SelectScreenshotLayout takes the
    // choice made there, or does nothing if there is none.
    layoutButton_ = button("ButtonScreenshotLayouts", QString(), QString(),
                           [this] { SelectScreenshotLayout(CurrentLayout, true); });
    button("ButtonNextLayout", QStringLiteral("\u25B6"), QStringLiteral("Next Layout"), [this] { StepScreenshotLayout(true); });
    // The bar never sets the least width of the screenshots area: when even the pictures of its
    // buttons do not fit, the buttons at the end are cut off.
    ToolBar->setMinimumWidth(1);
}

// Several commands stand in more than one menu as the same QAction, so their check marks and
// enabled state agree without further code. The order of building matters: the "Images" menu
// copies its checkable items from the pop-up, and the splitter menu looks up commands added before
// it.
void TMainImages::BuildMenus()
{
    MainIniSettings &main = form_->State.Settings.Main;
    // "Show Images" and "Use Single Background Color" of the View menu act here.
    if (QAction *show = form_->ActionByName("MenuShowImages")) {
        show->setShortcut(QKeySequence(Qt::Key_F6));
        // Connected to triggered, which setChecked does not send. StartUp can thus set the check
        // mark without building indexes or refreshing the panels.
        connect(show, &QAction::triggered, this, [this] { MenuShowImagesClick(); });
    }
    if (QAction *single = form_->ActionByName("MenuImageUseSingleBackgroundColor"))
        connect(single, &QAction::triggered, this, [this] { MenuImageUseSingleBackgroundColorClick(); });

    auto *images = new TBcBarPopupMenu(QStringLiteral("&Images"), form_);
    images->setObjectName(QStringLiteral("MenuImages"));
    const QList<QAction *> top = form_->MainMenu->actions();
    // Placed before the last entry of the main menu: with four entries it goes in front of the one
    // at index 3. With fewer than two it is added at the end.
    form_->MainMenu->insertMenu(top.size() >= 2 ? top.at(top.size() - 1) : nullptr, images);
    if (QAction *show = form_->ActionByName("MenuShowImages"))
        images->addAction(show);
    QAction *toolBar = Check(images, "MenuImagesEnableToolBar", QStringLiteral("Show Tool Bar"), &main.ImagesBar_Visible);
    toolBar->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    // Toggled also comes when the command is used from the pop-up. StartUp blocks this signal and
    // sets the bar's visibility itself.
    connect(toolBar, &QAction::toggled, this, [this](bool on) { ToolBar->setVisible(on); });
    auto *resampler = new TBcBarPopupMenu(QStringLiteral("Resampler"), images);
    resampler->setObjectName(QStringLiteral("MenuImageResampler"));
    images->addMenu(resampler);
    auto *group = new QActionGroup(resampler);
    // The position in this table is the value stored as ImageResampler, and StartUp has a table of
    // the same names in the same order. The two must be changed together.
    const char *const names[4] = {"MenuImageFilterOff", "MenuImageFilterLinear", "MenuImageFilterCosine", "MenuImageFilterHermite"};
    const char *const captions[4] = {"Off", "Linear", "Cosine", "Hermite"};
    for (int mode = 0; mode < 4; ++mode) {
        QAction *item = form_->AddCommand(resampler, names[mode], QString::fromLatin1(captions[mode]),
                                          [this, mode] { MenuImageFilterClick(mode); });
        item->setCheckable(true);
        // An action group is exclusive by default, so choosing one mode clears the mark of the one
        // before.
        group->addAction(item);
    }
    images->addSeparator();
    form_->AddCommand(images, "MenuRestoreDefaultScreenshotsPanelSize", QStringLiteral("Restore Default Screenshots Panel Size"),
                      [this] {
                          QList<int> sizes = form_->SplitterMain->sizes();
                          const int index = form_->SplitterMain->indexOf(form_->PanelImages);
                          if (index > 0 && index < sizes.size()) {
                              // The neighbour on the left takes or gives the difference, so the
                              // total stays the same: 800 and 500 become 930 and 370. That is why
                              // the area must have a neighbour before it.
                              sizes[index - 1] += sizes[index] - DefaultScreenshotsWidth;
                              sizes[index] = DefaultScreenshotsWidth;
                              form_->SplitterMain->setSizes(sizes);
                          }
                      });

    // The panels' pop-up menu.
    popup_ = new TBcBarPopupMenu(QString(), form_);
    popup_->setObjectName(QStringLiteral("PopupMenuImages"));
    form_->AddCommand(popup_, "PopupGoToFirstImage", QStringLiteral("Go To First Image"), [this] {
        Area->ResetImageNumbers();
        ShowGameImages();
    });
    popup_->addSeparator();
    // A click on a checkable action sends toggled before triggered. The handler made by Check has
    // therefore stored the new value by the time the stretch settings are applied.
    for (QAction *a : {Check(popup_, "PopupImageStretch", QStringLiteral("Stretch"), &main.Stretch),
                       Check(popup_, "PopupImageStretchLarger", QStringLiteral("Stretch Larger Images Only"), &main.StretchLargerImages),
                       Check(popup_, "PopupImagesDisableAspectRatio", QStringLiteral("Disable Aspect Ratio"), &main.DisableAspectRatio)})
        connect(a, &QAction::triggered, this, [this] {
            if (ImagesShown())
                ApplyImageStretchToAll();
        });
    // This and the next command only store their setting. ShowGameImages copies it into the area's
    // options the next time it gets as far as showing a game.
    Check(popup_, "PopupImageDisplayParent", QStringLiteral("Display Parent Images"), &main.DisplayParent);
    Check(popup_, "PopupDisplayGameSnapshotifGameArtworkNotFound", QStringLiteral("Show Game Snap if Artwork Not Found"),
          &main.DisplayGameSnapWhenNoArtwork);
    popup_->addSeparator();
    form_->AddCommand(popup_, "PopupImageCenterAllSplitters", QStringLiteral("Center All Splitters"), [this] {
        Area->CenterAllSplitters();
    });
    // Not made with Check, because the value belongs to one of two settings depending on the night
    // mode. The mark is set before the handler is connected, so building the menu does not write
    // to the theme.
    QAction *grip = form_->AddCommand(popup_, "PopupImageShowSplitterGrip", QStringLiteral("Show Splitter Grip Icon"), {});
    grip->setCheckable(true);
    grip->setChecked(true);
    connect(grip, &QAction::toggled, this, [this](bool on) {
        if (NightModeEnabled)
            form_->Theme.night.NightModeImageSplitterShowGripIcon = on;
        else
            form_->Theme.light.ImageSplitterShowGripIcon = on;
        ApplyLooks();
    });
    // The splitter colours: the Night Mode editor at night, the light page of the preferences otherwise.
    form_->AddCommand(popup_, "PopupImageCustomizeSplitters", QStringLiteral("Customize Splitters"),
                      [this] { form_->MenuCustomizeGamesListAppearanceClick(); });
    popup_->addSeparator();
    popup_->addAction(toolBar);
    // The tool bar command is already in the "Images" menu and the grip is added after "Center All
    // Splitters", so both are left out here. "Use Single Background Color" is made after this loop
    // and so does not get into that menu.
    for (QAction *a : popup_->actions())
        if (a->isCheckable() && a != grip && a != toolBar)
            images->addAction(a);
    images->addAction(form_->ActionByName("PopupImageCenterAllSplitters"));
    images->addAction(grip);
    // The pop-up's twin of the View menu's "Use Single Background Color", beside the picture options.
    QAction *single = form_->AddCommand(popup_, "PopupImageUseSingleBackgroundColor", QStringLiteral("Use Single Background Color"), {});
    single->setCheckable(true);
    // AddCommand has put it at the end. It moves above "Center All Splitters", and the separator
    // inserted next goes between the two.
    popup_->removeAction(single);
    popup_->insertAction(form_->ActionByName("PopupImageCenterAllSplitters"), single);
    popup_->insertSeparator(form_->ActionByName("PopupImageCenterAllSplitters"));
    connect(single, &QAction::triggered, this, [this](bool on) {
        if (QAction *menu = form_->ActionByName("MenuImageUseSingleBackgroundColor")) {
            // Setting the check from code does not send triggered, so the View menu item's command
            // has to be called by hand.
            menu->setChecked(on);
            MenuImageUseSingleBackgroundColorClick();
        }
    });

    BuildImageToolCommands(images);

    // The splitter bars' menu: "Center This Splitter" acts on the bar it was opened on.
    auto *splitters = new TBcBarPopupMenu(QString(), form_);
    splitters->setObjectName(QStringLiteral("PopupSplitters"));
    form_->AddCommand(splitters, "CenterSplitter1", QStringLiteral("Center This Splitter"), [this] {
        // MenuSplitter is read when the command is chosen, so one menu serves the bars of all
        // layouts.
        Area->CenterSplitter(Area->MenuSplitter);
    });
    splitters->addAction(form_->ActionByName("PopupImageCenterAllSplitters"));
    splitters->addAction(grip);
    Area->SetSplitterMenu(splitters);
}

// Runs once the settings have been read. The order counts: the folders are loaded before
// UpdateTables works out the search folders from them, and the category is set before the layout,
// since layout 0 shows it. The archives are listed last, when the layout has fixed which
// categories the panels need.
void TMainImages::StartUp()
{
    MainIniSettings &main = form_->State.Settings.Main;
    ArcadeEmulatorRegistry &registry = form_->State.Registry;
    LoadArcadeImageFolders(Folders, registry, GetArcadeImageFoldersIniFile(), true, false, true);
    // MAME's and HBMAME's snapshot folder is their own option.
    for (int system : {ArcadeSystemMame, ArcadeSystemHbmame})
        ReadEmulatorPaths(registry, system, QString(), &Folders);
    // The menu checks show the settings just read.
    for (QAction *a : form_->findChildren<QAction *>()) {
        const QVariant setting = a->property("zvSetting");
        if (setting.isValid()) {
            // With the signals on, setting the mark would send toggled, write the setting back
            // and, for the tool bar command, change the bar's visibility.
            const QSignalBlocker block(a);
            a->setChecked(*reinterpret_cast<int *>(setting.value<quintptr>()) != 0);
        }
    }
    ToolBar->setVisible(main.ImagesBar_Visible != 0);
    // The value is used as an index into the names below, so a stored number outside 0 to 3 must
    // not get through.
    main.ImageResampler = std::clamp(main.ImageResampler, 0, 3);
    const char *const names[4] = {"MenuImageFilterOff", "MenuImageFilterLinear", "MenuImageFilterCosine", "MenuImageFilterHermite"};
    if (QAction *mode = form_->ActionByName(names[main.ImageResampler]))
        mode->setChecked(true);
    if (QAction *show = form_->ActionByName("MenuShowImages"))
        show->setChecked(main.ShowImages != 0);
    for (const char *name : {"MenuImageUseSingleBackgroundColor", "PopupImageUseSingleBackgroundColor"})
        if (QAction *single = form_->ActionByName(name)) {
            const QSignalBlocker block(single);
            single->setChecked(form_->State.Settings.Images.SingleBackgroundEnabled);
        }
    UpdateSingleBackgroundSwatch();
    if (QAction *grip = form_->ActionByName("PopupImageShowSplitterGrip")) {
        // The toggled handler would write to the theme and call ApplyLooks, which runs further
        // down in any case.
        const QSignalBlocker block(grip);
        grip->setChecked(NightModeEnabled ? form_->Theme.night.NightModeImageSplitterShowGripIcon
                                          : form_->Theme.light.ImageSplitterShowGripIcon);
    }
    // The screenshots area's width.
    form_->PanelImages->setVisible(main.ShowImages != 0);
    const int index = form_->SplitterMain->indexOf(form_->PanelImages);
    QList<int> sizes = form_->SplitterMain->sizes();
    // A stored width of 50 or less is not used, and Close does not store one either. The width is
    // taken from or given to the left neighbour, so the window's total is unchanged.
    if (index > 0 && index < sizes.size() && main.MainSplitterPos > 50) {
        sizes[index - 1] += sizes[index] - main.MainSplitterPos;
        sizes[index] = main.MainSplitterPos;
        form_->SplitterMain->setSizes(sizes);
    }
    ApplyLooks();
    ApplyImageStretchToAll();
    SingleCategory = std::clamp(form_->State.Settings.Images.SingleLayoutCategory, 0, ImageCategoryCount - 1);
    // Without apply this only writes the caption and tool tip of the category button; the panel
    // takes SingleCategory when the layout is built below.
    ChooseImageCategory(SingleCategory, false, false);
    UpdateTables();
    const int layout = std::clamp(main.LayoutIndex, 0, ScreenshotLayoutCount - 1);
    SelectScreenshotLayout(layout, false);
    if (ImagesShown() || ThumbnailIndexes)
        BuildImageZipIndexes();
}

// Takes down the state to be kept and stops the loading. The result is false only when the layouts
// file could not be written. That failure is not shown here, because the save is called without
// its report.
bool TMainImages::Close()
{
    MainIniSettings &main = form_->State.Settings.Main;
    if (form_->PanelImages->isVisible() && form_->PanelImages->width() > 50)
        main.MainSplitterPos = form_->PanelImages->width();
    main.LayoutIndex = Area->Layout();
    bool saved = true;
    // Layout 0 has no sizes to keep, and its category is stored when it is chosen.
    if (LayoutBuilt && Area->Layout() != 0)
        saved = SaveScreenshotLayout(Area->Layout(), false);
    // Waits even when saving has failed, so that no picture is still being loaded once this
    // returns.
    Area->Loader->WaitForWorkers();
    return saved;
}

// Builds a new set of tables and exchanges the pointer at the end. Code still holding the former
// set goes on with a complete one instead of seeing it change halfway.
void TMainImages::UpdateTables()
{
    auto tables = std::make_shared<PreviewSearchTables>();
    // Arcade systems count from 1; the entry for 0 keeps its default.
    for (int system = 1; system < ArcadeSystemCount; ++system)
        for (int c = 0; c < ImageCategoryCount; ++c)
            tables->ArcadeFolders[size_t(system)][size_t(c)] = ImageSearchFolders(c, system, Folders, form_->State.Registry);
    FillConsoleImageFolders(*tables, form_->State.Console.ImageFolders);
    tables->Archives = indexes_;
    Tables = tables;
}

// Lists the archives the shown panels and the Thumbnails view need. It collects the categories,
// the systems that have games and the software lists in use, lets the builder list the archives,
// and then publishes the result in new tables. The request depends on the current layout, so
// changes of layout or category call this again.
void TMainImages::BuildImageZipIndexes()
{
    ImageIndexRequest request;
    if (ImagesShown())
        for (int p : Area->ShownPanels()) {
            const ImagePanelState &s = Area->States[size_t(p)];
            request.ArcadeCategories.push_back(s.LayoutCategory);
            const bool console = Area->LayoutSettings().UseCustomCategoryConsoleComputer;
            // Console games follow a category of their own only when the layout asks for it;
            // otherwise they use the panel's arcade category.
            request.ConsoleCategories.push_back(console ? s.LayoutConsoleCategory : s.LayoutCategory);
        }
    if (ThumbnailIndexes) {   // the Thumbnails view searches the Game Snapshot archives
        request.ArcadeCategories.push_back(1);
        request.ConsoleCategories.push_back(1);
    }
    const auto &games = form_->Games;
    QSet<QString> lists;
    std::array<bool, 9> haveGames{};
    if (games) {
        // A software list's games stand together: each list is looked up once, not once per game.
        const QString *last = nullptr;
        for (const TEasyGameInfo &item : games->Items) {
            // The array has slots for 1 to 8. Other values, such as the 255 that ShowGameImages
            // takes as no arcade system, must not be used as an index.
            if (item.ArcadeSystem >= 1 && item.ArcadeSystem < 9)
                haveGames[item.ArcadeSystem] = true;
            // For games in the order a, a, a, b only two names are inserted. A list that turns up
            // again later is inserted again, and the set drops the duplicate.
            if (!item.SoftwareList.isEmpty() && IsMameLikeArcadeSystem(item.ArcadeSystem)
                && (!last || *last != item.SoftwareList)) {
                lists.insert(item.SoftwareList);
                last = &item.SoftwareList;
            }
        }
    }
    for (int s = 1; s < 9; ++s)
        request.ArcadeSystems[size_t(s)] = haveGames[size_t(s)];
    request.SoftwareLists = QStringList(lists.begin(), lists.end());
    // The builder reads the folders from the tables, so they must exist before the call.
    if (!Tables)
        UpdateTables();
    ImageIndexBuildReport report;
    {
        const DropUserInputScope drops;   // the archives are listed on this thread
        // The leading colons are needed, as the plain name would find this method. The former
        // indexes go in as an argument and stay alive until the call returns, because indexes_ is
        // assigned only afterwards.
        indexes_ = ::BuildImageZipIndexes(request, *Tables, indexes_.get(), &report,
                                          [this](const ImageIndexStep &step) { ShowZipIndexStep(step); });
        HideZipIndexPanel();
    }
    // The folders are copied from the present tables rather than worked out again; only the
    // archives differ.
    auto tables = std::make_shared<PreviewSearchTables>(*Tables);
    tables->Archives = indexes_;
    Tables = tables;
    for (const QString &archive : report.Unreadable)
        ReportPictureFailure(archive);
}

// The argument works the other way round from the flag: false records that the Thumbnails view
// needs its archives, true that it no longer does.
void TMainImages::UpdateSnapshotZipIndexes(bool free)
{
    ThumbnailIndexes = !free;
    // Freeing keeps what a shown panel still needs.
    if (ThumbnailIndexes || ImagesShown())
        BuildImageZipIndexes();
    else
        FreeImageZipIndexes();
}

void TMainImages::FreeImageZipIndexes()
{
    if (ThumbnailIndexes) {   // the Thumbnails view still needs the Game Snapshot archives
        // Rebuilt rather than kept: with the panels hidden the request holds only the Thumbnails
        // view's category, so the listings of the other categories are not asked for.
        BuildImageZipIndexes();
        return;
    }
    indexes_.reset();
    if (Tables) {
        // The shared tables are not emptied in place. A copy without archives takes their place,
        // and a holder of the former tables keeps its listings until it lets go.
        auto tables = std::make_shared<PreviewSearchTables>(*Tables);
        tables->Archives.reset();
        Tables = tables;
    }
}

// The panel is made at its first use and then kept. It is laid out before it is placed, because
// its width and height go into the position.
void TMainImages::ShowZipIndexPanel()
{
    if (!ZipIndexPanel)
        ZipIndexPanel = new TZipIndexPanel(form_);
    TZipIndexPanel *panel = ZipIndexPanel;
    panel->LayoutZipIndexPanel();
    panel->ApplyColors(form_->Theme);
    // In the screenshots area below its tool bar, else over the games list, centred.
    QPoint at;
    if (form_->PanelImages->isVisible()) {
        // Below a visible tool bar 30 high the panel starts at 10 + 31 = 41 in the area, and at 10
        // when the bar is hidden.
        at = form_->PanelImages->mapTo(form_, QPoint(10, 10 + (ToolBar->isVisible() ? ToolBar->height() + 1 : 0)));
    } else {
        QWidget *list = form_->PanelGamesArea ? form_->PanelGamesArea : form_->centralWidget();
        at = list->mapTo(form_, QPoint((list->width() - panel->width()) / 2, 10));
    }
    // The doubled 4K splash window covers the middle of the screen while the program starts.
    if (form_->StartupInProgress && UltraHD4KMode && FormStatus && FormStatus->CurrentSize() == SplashSize4Kx2)
        at.setY(10);
    // Never outside the window (an area just shown may not have its place yet).
    at.setX(std::clamp(at.x(), 0, std::max(0, form_->width() - panel->width())));
    // The inner maximum keeps the upper limit from falling below 0 when the panel is larger than
    // the window, which std::clamp does not allow. The panel then starts at 0.
    at.setY(std::clamp(at.y(), 0, std::max(0, form_->height() - panel->height())));
    panel->move(at);
    panel->raise();
    panel->show();
}

// Called by the index builder as it works. The panel appears with the first step, so a build that
// reports no step shows nothing.
void TMainImages::ShowZipIndexStep(const ImageIndexStep &step)
{
    if (!ZipIndexPanel || ZipIndexPanel->isHidden())
        ShowZipIndexPanel();
    TZipIndexPanel *panel = ZipIndexPanel;
    QPixmap icon;
    QString system;
    switch (step.Family) {
    case IndexFamilyArcade:
        icon = ArcadeSystemIcon(step.System, panel->IconSize());
        system = ArcadeSystemTitle(step.System);
        break;
    case IndexFamilySoftwareList:
    case IndexFamilySL:
        // Software lists have no icon of their own here; the empty pixmap is passed on and the
        // text alone names the system.
        system = ArcadeSystemTitle(step.System) + QStringLiteral(" Software List");
        break;
    case IndexFamilyConsole:
        icon = ConsoleSystemIcon(step.System, panel->IconSize());
        system = ConsoleSystemDisplayName(step.System);
        break;
    }
    const QString category = step.Category >= 0 && step.Category < ImageCategoryCount
                                 ? QString::fromLatin1(ImageCategoryTable[step.Category].DisplayName)
                                 : QString();
    panel->ShowStep(icon, system, category, QFileInfo(step.Archive).fileName());
    panel->repaint();
    // The panel paints while the archive is listed; clicks and keys meanwhile go nowhere.
    ProcessEventsDroppingInput();
}

void TMainImages::HideZipIndexPanel()
{
    if (ZipIndexPanel)
        ZipIndexPanel->hide();
}

// Records the picture and shows a notice about it. A valid size means the picture was too large,
// an invalid one that it could not be read. The notice names the latest picture, while its tool
// tip lists those recorded so far, each name once in its group.
void TMainImages::ReportPictureFailure(const QString &name, QSize tooLarge, PictureShownInstead shown)
{
    // Told in the status bar whenever such a picture is shown: a box would take the keys from a
    // user who holds an arrow key to run through the list.
    if (tooLarge.isValid())
        tooLarge_.insert(name, tooLarge);
    else
        reported_.insert(name);
    if (!damagedNotice_) {
        auto *row = form_->StatusBarPanel ? qobject_cast<QBoxLayout *>(form_->StatusBarPanel->layout()) : nullptr;
        // Without a fitting status bar the name is already recorded, so it still appears in the
        // tool tip if a later call can make the notice.
        if (!row)
            return;
        damagedNotice_ = new TElidedLabel(form_->StatusBarPanel);
        damagedNotice_->setObjectName(QStringLiteral("StatusBar_DamagedPicture"));
        damagedNotice_->setContentsMargins(4, 2, 4, 2);
        // In the looks and the size (the large-screen mode's) of the game's name beside it.
        if (form_->StatusBar_GamesGameName) {
            damagedNotice_->setPalette(form_->StatusBar_GamesGameName->palette());
            damagedNotice_->setFont(form_->StatusBar_GamesGameName->font());
        }
        // It takes the room the game's name and the total leave, and is cut to it.
        damagedNotice_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(damagedNotice_, 1);
    }
    const QString instead = shown == NoThumbnail ? QStringLiteral("its cell shows no thumbnail")
                                                 : QStringLiteral("the missing-image picture is shown instead");
    damagedNotice_->setText(tooLarge.isValid()
                                ? QStringLiteral("Picture too large: ") + name + QStringLiteral(", ") + PictureTooLargeText(tooLarge)
                                      + QStringLiteral(" (") + instead + QLatin1Char(')')
                                : QStringLiteral("Damaged picture: ") + name + QStringLiteral(" (") + instead + QLatin1Char(')'));
    QStringList tip;
    if (!reported_.isEmpty()) {
        QStringList all(reported_.begin(), reported_.end());
        // Sorted so the tip reads by name, whatever order the failures came in.
        all.sort();
        tip << QStringLiteral("Unable to read these pictures, the file or archive is damaged:\n") + all.join(QLatin1Char('\n'));
    }
    if (!tooLarge_.isEmpty()) {
        QStringList all;
        for (auto it = tooLarge_.cbegin(); it != tooLarge_.cend(); ++it)
            all << it.key() + QStringLiteral(": ") + PictureTooLargeText(it.value());
        tip << QStringLiteral("Unable to show these pictures, they are too large:\n") + all.join(QLatin1Char('\n'));
    }
    damagedNotice_->setToolTip(tip.join(QStringLiteral("\n\n")));
    // ShowGameImages hides the notice at each call, so it has to be shown again and not only when
    // it is made.
    damagedNotice_->show();
}

// Gives the area the selected game and everything needed to find its pictures. While the program
// starts or is busy, with the images hidden or with no game selected, it returns after hiding the
// notice and leaves the panels as they are.
void TMainImages::ShowGameImages()
{
    if (damagedNotice_)
        damagedNotice_->hide();   // it spoke of the game shown before
    if (form_->StartupInProgress || IsBusy() || !ImagesShown())
        return;
    const TEasyGameInfo *item = form_->SelectedGameItem();
    if (!item)
        return;
    const MainIniSettings &main = form_->State.Settings.Main;
    PreviewGame game;
    game.SetName = item->SetName;
    game.Parent = item->CloneOf;
    game.SoftwareList = item->SoftwareList;
    // The list stores 255 for a game without an arcade system, while the preview expects -1; the
    // console system below is translated the same way.
    game.ArcadeSystem = item->ArcadeSystem == 255 ? -1 : item->ArcadeSystem;
    game.ConsoleSystem = item->ConsoleSystem == 255 ? -1 : item->ConsoleSystem;
    game.Kind = item->GameKind == 1 ? 1 : 0;
    game.NeedsUtf8 = item->NeedsUtf8 != 0;
    // Copied at each call, so options changed in the menus take effect with the next game shown.
    Area->Options.DisplayParent = main.DisplayParent != 0;
    Area->Options.SnapWhenNoArtwork = main.DisplayGameSnapWhenNoArtwork != 0;
    Area->Options.FixRetroArchNames = main.FixRetroArchImageFileNames != 0;
    Area->Threaded = main.DisableThreadedLoading == 0;
    if (!Tables)
        UpdateTables();
    // The tables are handed over before the game, so the search uses the latest folders and
    // archives.
    Area->Tables = Tables;
    Area->ShowGameImages(game);
}

void TMainImages::ClearGameImages()
{
    if (damagedNotice_)
        damagedNotice_->hide();
    Area->ClearImagePanels();
    // The next game shown loads its pictures again, the one shown before included.
    Area->ResetImagePanels();
}

// Shows the selected game's pictures again after files or settings have changed. With keepLayout
// false the area is first shown or hidden to match the setting. Without a selected game nothing
// more is done; with the images hidden the panels are emptied and the image numbers reset.
void TMainImages::RefreshGameImages(bool keepLayout)
{
    if (!keepLayout)
        form_->PanelImages->setVisible(ImagesShown());
    if (!form_->SelectedGameItem())
        return;
    if (!ImagesShown()) {
        Area->ResetImageNumbers();
        Area->ClearImagePanels();
    } else {
        // The reset comes first because the game is usually the one already shown, and its
        // pictures are to be loaded again.
        Area->ResetImagePanels();
        ShowGameImages();
    }
    if (!form_->StartupInProgress)
        form_->ScrollItemIntoView(form_->FocusedGameItem);
}

void TMainImages::MenuShowImagesClick()
{
    QAction *show = form_->ActionByName("MenuShowImages");
    const bool on = show && show->isChecked();
    // Stored before anything else is called: the index and refresh methods below ask ImagesShown,
    // which reads this setting.
    form_->State.Settings.Main.ShowImages = on ? 1 : 0;
    if (!form_->StartupInProgress) {
        if (on) {
            BuildImageZipIndexes();
        } else {
            // The panel sizes are saved while the area is still visible; RefreshGameImages hides
            // it at the end.
            if (Area->Layout() != 0 && LayoutBuilt)
                SaveScreenshotLayout(Area->Layout());
            FreeImageZipIndexes();
        }
    }
    RefreshGameImages(false);
}

void TMainImages::MenuImageFilterClick(int mode)
{
    MainIniSettings &main = form_->State.Settings.Main;
    // Choosing the mode already in use changes nothing, so the pictures are not shown again.
    if (main.ImageResampler == mode)
        return;
    main.ImageResampler = mode;
    ApplyImageStretchToAll();
    if (!form_->StartupInProgress && form_->SelectedGameItem())
        ShowGameImages();
}

// Passes the stretch settings and the resampler to the area in one go. The focus then returns to
// the games list, except during start-up.
void TMainImages::ApplyImageStretchToAll()
{
    const MainIniSettings &main = form_->State.Settings.Main;
    PictureFit fit;
    fit.Stretch = main.Stretch != 0;
    fit.DisableAspectRatio = main.DisableAspectRatio != 0;
    fit.LargerOnly = main.StretchLargerImages != 0;
    fit.Resampler = main.ImageResampler;
    Area->ApplyFit(fit);
    if (!form_->StartupInProgress)
        form_->FocusGamesList();
}

// Applies the colours of the day or night mode to the panels and the tool bar. It has to run again
// after a layout is built, as BuildLayoutImagePanels does, so that the panels of that layout get
// the looks too.
void TMainImages::ApplyLooks()
{
    const ThemeSettings &t = form_->Theme;
    ImagePanelLooks looks = NightModeEnabled ? NightModeImagePanelLooks(t.night) : LightModeImagePanelLooks(t.light);
    looks.AreaColor = WinColour(form_->ThemeColors.imageBorderColor);
    Area->SetLooks(looks);
    // The image tool bar takes the window's colours of the mode, like the main tool bar's texts.
    QPalette bar = ToolBar->palette();
    bar.setColor(QPalette::Window, WinColour(form_->ThemeColors.formColor));
    bar.setColor(QPalette::Button, WinColour(form_->ThemeColors.formColor));
    bar.setColor(QPalette::WindowText, WinColour(form_->ThemeColors.textColor));
    bar.setColor(QPalette::ButtonText, WinColour(form_->ThemeColors.textColor));
    // A plain child widget does not paint its palette's window colour by itself; without this line
    // the form colour set above would not show.
    ToolBar->setAutoFillBackground(true);
    ToolBar->setPalette(bar);
    for (QWidget *button : ToolBar->findChildren<QToolButton *>())
        button->setPalette(bar);
    // Done after SetLooks, each shown panel keeping the category it has.
    for (int p : Area->ShownPanels())
        Area->SetPanelCategory(p, Area->States[size_t(p)].Category);
}

// The number beside each name is the picture's place in the list. Names with no button on the bar
// at the time are passed over, so this must be called again after such a button is added.
void TMainImages::ApplyToolBarIcons(const TImageList &list)
{
    static const std::pair<const char *, int> slots[] = {
        {"ButtonPreviousImage", 0},     {"ButtonNextImage", 1},         {"ButtonImageCategory", 2},
        {"ButtonPreviousCategory", 3},  {"ButtonNextCategory", 4},      {"ButtonScreenshotLayouts", 5},
        {"ButtonPreviousLayout", 6},    {"ButtonNextLayout", 7},        {"ButtonVideoPreviewPlay", 9},
        {"ButtonImagePanelToggle", 10},
        {"ButtonDocsPanelToggle", 11},  {"ButtonInternetGameInfo", 12}, {"ButtonOpenManualPDF", 13},
    };
    for (const auto &[name, index] : slots) {
        auto *b = ToolBar->findChild<QToolButton *>(QString::fromLatin1(name));
        if (!b)
            continue;
        const QPixmap picture = list.Image(index);
        b->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
        // An arrow button with a picture loses its text and gets the glyph back without one. A
        // captioned button keeps its text and changes its style; CaptionFittingRow may then reduce
        // it to the picture at the next layout.
        const QVariant glyph = b->property("ToolBarGlyph");
        if (glyph.isValid())   // an arrow: the picture replaces it
            b->setText(picture.isNull() ? glyph.toString() : QString());
        else
            b->setToolButtonStyle(picture.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    }
}

// Goes by CurrentLayout, so the new layout must be set before this is called.
void TMainImages::UpdateLayoutToolbarItems()
{
    const bool single = CurrentLayout == 0;
    for (const char *name : {"ButtonPreviousCategory", "ButtonImageCategory", "ButtonNextCategory"})
        if (QWidget *b = ToolBar->findChild<QWidget *>(QString::fromLatin1(name)))
            b->setVisible(single);
    for (const char *name : {"PopupImageCenterAllSplitters", "PopupImageShowSplitterGrip", "PopupImageCustomizeSplitters"})
        if (QAction *a = form_->ActionByName(name))
            a->setVisible(!single);
}

// Returns true also when there is nothing to write, as with a read-only file or sizes not yet
// applied; false means the file could not be updated. A caller can thus treat false as a real
// failure.
bool TMainImages::SaveScreenshotLayout(int layout, bool report)
{
    const QString file = GetScreenshotLayoutsIniFile();
    if (IniFile::IsReadOnly(file))
        return true;
    IniFile ini(file);
    if (layout == 0) {
        ::SaveScreenshotLayout(ini, 0, {}, SingleCategory);
    } else {
        // Sizes are written only for the layout the area really shows and only once they have been
        // applied. Otherwise unsettled sizes, or those of another layout, would replace the stored
        // ones.
        if (Area->Layout() != layout || !Area->SizesApplied())
            return true;
        ::SaveScreenshotLayout(ini, layout, Area->LayoutSizes());
    }
    QString error;
    if (ini.UpdateFile(&error))
        return true;
    if (report)
        ShowSettingsNotSaved(QStringLiteral("Screenshot Layouts"), file, error);
    return false;
}

// Builds the panels for CurrentLayout and gives each its category. Layout 0 uses panel 1 alone and
// does not read the layouts file; the others take categories and sizes from it. The looks and the
// stretch follow the building, and the pictures come last.
void TMainImages::BuildLayoutImagePanels()
{
    const int layout = CurrentLayout;
    if (layout == 0) {
        ScreenshotLayoutSettings single;
        Area->BuildLayout(0, single);
        ImagePanelState &s = Area->States[1];
        s.LayoutCategory = s.LayoutConsoleCategory = SingleCategory;
        Area->SetPanelCategory(1, SingleCategory);
    } else {
        // Shared because the function given to BuildLayout reads it again for each new size, after
        // this method has returned.
        const auto ini = std::make_shared<const IniFile>(GetScreenshotLayoutsIniFile());
        const ScreenshotLayoutSettings settings = LoadScreenshotLayout(*ini, layout, Area->width(), Area->height());
        ScreenshotLayoutSettings shape = settings;
        shape.Sizes.clear();   // the defaults depend on the area's size: read at each size it gets
        Area->BuildLayout(layout, shape, [layout, ini](int w, int h) { return LoadScreenshotLayout(*ini, layout, w, h).Sizes; });
        // All four panel states are filled, whatever number of panels the layout shows.
        for (int p = 1; p <= 4; ++p) {
            ImagePanelState &s = Area->States[size_t(p)];
            s.LayoutCategory = settings.Category[size_t(p)];
            s.LayoutConsoleCategory = settings.ConsoleCategory[size_t(p)];
            Area->SetPanelCategory(p, s.LayoutCategory);
        }
    }
    layoutButton_->setText(GetLayoutName(layout));
    layoutButton_->setToolTip(QStringLiteral("Layout -> ") + GetLayoutName(layout) + QStringLiteral(" <-"));
    if (form_->Icons)
        form_->Icons->LoadImagesToolBarStateIcons();
    ApplyLooks();
    ApplyImageStretchToAll();
    if (ImagesShown()) {
        // During start-up the listing is left to the end of StartUp, so it is not done twice.
        if (!form_->StartupInProgress)
            BuildImageZipIndexes();
        RefreshGameImages(true);
    }
}

// Switches to another layout, by number or through the selector. Cancelling the selector or
// picking the current layout there changes nothing, while a direct call with the current number
// builds it anew. A number out of range is ignored.
void TMainImages::SelectScreenshotLayout(int layout, bool withSelector)
{
    const int current = CurrentLayout;
    if (withSelector) {
        const std::optional<int> chosen = ChooseLayoutWithSelector(form_->State.Settings.Images, current, layoutButton_, form_);
        if (!chosen || *chosen == current)
            return;
        layout = *chosen;
    }
    if (layout < 0 || layout >= ScreenshotLayoutCount)
        return;
    // The old layout's sizes must be saved before its panels are rebuilt. At the first call
    // LayoutBuilt is still false and there is nothing to save.
    if (!form_->StartupInProgress && LayoutBuilt && current != 0)
        SaveScreenshotLayout(current);
    LayoutBuilt = true;
    form_->State.Settings.Main.LayoutIndex = layout;
    // Set before the calls below, since UpdateLayoutToolbarItems and BuildLayoutImagePanels both
    // read it.
    CurrentLayout = layout;
    Area->ClearImagePanels();
    UpdateLayoutToolbarItems();
    Area->ResetImageNumbers();
    BuildLayoutImagePanels();
}

void TMainImages::StepScreenshotLayout(bool forward)
{
    const ImageAppearance &a = form_->State.Settings.Images;
    int layout = CurrentLayout;
    for (int step = 0; step < ScreenshotLayoutCount; ++step) {
        // Wraps round at both ends: with 10 layouts, a step back from 0 gives (0 + 9) % 10 = 9.
        // Adding the count first avoids a negative remainder.
        layout = forward ? (layout + 1) % ScreenshotLayoutCount : (layout + ScreenshotLayoutCount - 1) % ScreenshotLayoutCount;
        // Layout 0 counts as visible whatever the settings say, so the search finds a layout even
        // when the others are hidden.
        if (layout == 0 || a.LayoutVisible[size_t(layout)]) {
            SelectScreenshotLayout(layout, false);
            return;
        }
    }
}

void TMainImages::StepImageNumber(bool forward)
{
    if (!form_->Games || form_->Games->Items.empty() || !ImagesShown())
        return;
    for (int p : Area->ShownPanels()) {
        TImagePanel *panel = Area->Panels[size_t(p)];
        // The shown panels move together, each from its own number. At 1 a step back and at 30 a
        // step forward leave the number as it is.
        panel->ImageNumber = std::clamp(panel->ImageNumber + (forward ? 1 : -1), 1, 30);
    }
    ShowGameImages();
}

// Acts in the single layout only; in the others each panel has its own category and SingleCategory
// is not on show.
void TMainImages::StepImageCategory(bool forward)
{
    if (Area->Layout() != 0)
        return;
    const ImageAppearance &a = form_->State.Settings.Images;
    int category = SingleCategory;
    // Visits each category once: with every category hidden nothing changes.
    for (int step = 0; step < ImageCategoryCount; ++step) {
        category = forward ? (category + 1) % ImageCategoryCount : (category + ImageCategoryCount - 1) % ImageCategoryCount;
        if (a.Enabled[size_t(category)]) {
            ChooseImageCategory(category, false, true);
            return;
        }
    }
}

// Returns the category chosen, or -1 if the selector was cancelled or the number is out of range.
// With apply false only the button's caption and tool tip change, and acting on the returned
// number is left to the caller.
int TMainImages::ChooseImageCategory(int category, bool withSelector, bool apply)
{
    if (withSelector) {
        // From the tool button the choice applies at once; from the settings windows it is centred.
        category = ChooseCategoryWithSelector(form_->State.Settings.Images, category, apply ? categoryButton_ : nullptr, form_)
                       .value_or(-1);
    }
    if (category < 0 || category >= ImageCategoryCount)
        return -1;
    if (!apply) {
        categoryButton_->setText(GetImageCategoryCaption(category));
        categoryButton_->setToolTip(QStringLiteral("Category -> ") + GetImageCategoryCaption(category) + QStringLiteral(" <-"));
        return category;
    }
    // The category in use is not applied again, so the pictures are not reloaded for nothing.
    // During start-up it is applied all the same.
    if (category != SingleCategory || form_->StartupInProgress) {
        SelectImageCategory(category);
        // Comes after SelectImageCategory, because saving layout 0 writes SingleCategory.
        if (Area->Layout() == 0 && !form_->StartupInProgress)
            SaveScreenshotLayout(0);
    }
    return category;
}

// Makes a category the single layout's one. In another layout it is remembered, with the button
// and settings updated, and the panels keep their own categories until layout 0 is chosen.
void TMainImages::SelectImageCategory(int category)
{
    Area->ResetImageNumbers();
    // The marks of a missing picture belong to the former category and are cleared before the new
    // one is searched.
    for (ImagePanelState &s : Area->States) {
        s.NoImage = false;
        s.MissingShown = false;
    }
    SingleCategory = category;
    form_->State.Settings.Images.SingleLayoutCategory = category;
    categoryButton_->setText(GetImageCategoryCaption(category));
    categoryButton_->setToolTip(QStringLiteral("Category -> ") + GetImageCategoryCaption(category) + QStringLiteral(" <-"));
    if (form_->Icons)
        form_->Icons->LoadImagesToolBarStateIcons();
    if (Area->Layout() == 0) {
        ImagePanelState &s = Area->States[1];
        // Both categories are set, so that arcade and console games show the same one in the
        // single layout.
        s.LayoutCategory = s.LayoutConsoleCategory = category;
        Area->SetPanelCategory(1, category);
        Area->Panels[1]->Hint->hide();
        if (ImagesShown()) {
            if (!form_->StartupInProgress)
                BuildImageZipIndexes();
            RefreshGameImages(true);
        }
    }
    form_->FocusGamesList();
}

// ---- the main window's hooks ----

void TFormMain::SetupImagePanels() { Images = new TMainImages(this); }

// Like the hooks below it, this does nothing until SetupImagePanels has made the Images object, so
// it may be called early in the start-up.
void TFormMain::ShowGameImages()
{
    if (Images)
        Images->ShowGameImages();
}

// For a change of selection: the new game starts at its first image, where ShowGameImages alone
// would keep the number reached with the game before.
void TFormMain::SelectedGameImages()
{
    if (!Images || !Images->Area)
        return;
    Images->Area->ResetImageNumbers();
    Images->ShowGameImages();
}

void TFormMain::RefreshGameImages(bool keepLayout)
{
    if (Images)
        Images->RefreshGameImages(keepLayout);
}

// Resets the panels without showing anything; the pictures come back with the next ShowGameImages.
void TFormMain::ResetImagePanels()
{
    if (Images && Images->Area)
        Images->Area->ResetImagePanels();
}

// Passed to MediaTools, not to Images, and does nothing while there is no MediaTools object.
void TFormMain::StopVideoPreview(bool force)
{
    if (MediaTools)
        MediaTools->StopVideoPreview(force);
}

#include "moc_uMainImages.cpp"
