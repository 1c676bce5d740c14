/*
 * Runs the dialog in which the night colours are edited, tried out on samples and kept as
 * profiles, one .ini file each. The constructor builds the previews, then the columns of groups,
 * and binds their controls to fields of the shared settings n_. An edit goes from the control into
 * its field, then through Changed to the samples, the labels and the owner's hooks. After a
 * default button or a profile load the way is reversed: n_ is written first and ReadSettings
 * brings the controls into line. Choosing a name in the profile list saves the profile being left
 * and loads the chosen one, and filling_ mutes that while code changes the list.
 */
#include "ui/nightmode/uNightMode.h"

#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/LinkRuleOperations.h"
#include "ui/common/SmallDialogs.h"
#include "ui/common/uMessageBox.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/CheckRadioIcons.h"
#include "appearance/ControlTheme.h"
#include "ui/fonts/FontDialogs.h"
#include "appearance/NightModeProfiles.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TPanelEx.h"
#include "appearance/TSpeedButtonEx.h"
#include "appearance/TComboBox2Ex.h"
#include "appearance/TGaugeBar2.h"
#include "appearance/ThemeFormRows.h"
#include "ui/gameslist/ListViewHelpers.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QCoreApplication>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using N = NightModeColors;

// The button is made without a parent; the layout it is added to gives it one. An empty hint sets
// no tooltip.
TBitBtnEx *NewButton(const QString &caption, const QString &name, const QString &hint = QString())
{
    auto *button = new TBitBtnEx;
    button->SetCaption(caption);
    button->setObjectName(name);
    // In a QDialog a push button is auto-default unless told otherwise, so Enter in a line edit,
    // such as the one for a new profile's name, would press one of them.
    button->setAutoDefault(false);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

// Joined by plain concatenation, so ProgramFolder has to end with a separator.
QString OverlayIconsFolder()
{
    return ProgramFolder + QStringLiteral("resources/main_icons/overlay/");
}

}   // namespace

// Takes the width that is free for windows, not that of the whole screen. 1920 gives 5 columns;
// the same screen with a 60 pixel bar at its side leaves 1860 and gives 4. A width of 0, which the
// constructor passes when there is no screen, also gives 4.
int NightModeEditorColumns(int screenWidth, bool uhd4k)
{
    // The large-screen arrangement places the image groups itself, in four columns.
    return !uhd4k && screenWidth >= 1900 ? 5 : 4;
}

// Either measure alone is enough: 1366 x 768 needs two pages for its height, while 1280 x 900 is
// just large enough for one. The constructor does not ask this itself but takes the choice as its
// twoPages argument.
bool NightModeEditorUsesTwoPages(int screenWidth, int screenHeight)
{
    return screenHeight < 900 || screenWidth < 1280;
}

// The values of the default buttons: Tag 0 is the first (blue) set, Tag 1 ("2") the built-in
// values of the boxes.
bool ApplyNightModeDefaults(NightModeColors &n, const QString &button, int tag)
{
    // Only Tag 1 picks the second set, any other value gets the first. The branches of buttons
    // that have no "2" ignore the tag.
    const bool two = tag == 1;
    if (button == QLatin1String("NightModeToolBarBkColorsButtonDefault")) {
        if (two)
            ResetToBuiltIn(n, &N::NightModeToolBarBkTopColor, &N::NightModeToolBarBkBottomColor);
        else {
            // The high byte is blue: 0x590000 is the dark blue of this set, and 0x000059 in the
            // selection bar below is a dark red. Reading the values as RGB would swap the two.
            n.NightModeToolBarBkTopColor = 0x590000;
            n.NightModeToolBarBkBottomColor = 0x000001;
        }
        // Set outside the choice, so either button also brings back a gradient that was switched
        // off.
        n.NightModeToolBarGradientBar = true;
    } else if (button == QLatin1String("NightModeGameSelectionButtonDefault")) {
        if (two)
            ResetToBuiltIn(n, &N::NightModeGamesSelectionTopColor, &N::NightModeGamesSelectionBottomColor,
                           &N::NightModeGamesSelectionFrameColor, &N::NightModeGamesSelectionFontColor,
                           &N::NightModeGamesSelectionMissROMsTopColor, &N::NightModeGamesSelectionMissROMsBottomColor,
                           &N::NightModeGamesSelectionMissROMsFrameColor, &N::NightModeGamesSelectionMissROMsFontColor,
                           &N::NightModeGamesSelectionInactiveTopColor, &N::NightModeGamesSelectionInactiveBottomColor,
                           &N::NightModeGamesSelectionInactiveFrameColor, &N::NightModeGamesSelectionInactiveFontColor);
        else {
            n.NightModeGamesSelectionTopColor = 0x590000;
            n.NightModeGamesSelectionBottomColor = 0x000001;
            n.NightModeGamesSelectionFrameColor = 0xFF0000;
            n.NightModeGamesSelectionFontColor = 0xFFFFFF;
            n.NightModeGamesSelectionMissROMsTopColor = 0x000059;
            n.NightModeGamesSelectionMissROMsBottomColor = 0x000001;
            n.NightModeGamesSelectionMissROMsFrameColor = 0x0000FF;
            n.NightModeGamesSelectionMissROMsFontColor = 0xFFFFFF;
            n.NightModeGamesSelectionInactiveTopColor = 0xD2D2C8;
            n.NightModeGamesSelectionInactiveBottomColor = 0xDCDCDC;
            n.NightModeGamesSelectionInactiveFrameColor = 0x8E8E8E;
            n.NightModeGamesSelectionInactiveFontColor = 0x000000;
        }
        // Both sets end with the same three switches on; only the colours tell them apart.
        n.NightModeGameSelectionGradientBar = n.NightModeGameSelectionAlphaBlend = n.NightModeGameSelectionRoundCorners =
            true;
    } else if (button == QLatin1String("NightModeGamesListStatusBarButtonDefault")) {
        if (two)
            ResetToBuiltIn(n, &N::NightModeGamesListStatusBarTopColor, &N::NightModeGamesListStatusBarBottomColor,
                           &N::NightModeGamesListStatusBarFontColor);
        else {
            n.NightModeGamesListStatusBarTopColor = 0x590000;
            n.NightModeGamesListStatusBarBottomColor = 0x000001;
            n.NightModeGamesListStatusBarFontColor = 0xFFFFFF;
        }
        n.NightModeGamesListStatusBarGradientBar = true;
    } else if (button == QLatin1String("NightModeSearchGamesPanelColorsButtonDefault")) {
        if (two)
            ResetToBuiltIn(n, &N::NightModeSearchGamesPanelFilterFontColor, &N::NightModeSearchGamesPanelFieldFontColor,
                           &N::NightModeSearchGamesPanelEditBoxFontColor,
                           &N::NightModeSearchGamesPanelEditBoxBackgroundColor,
                           &N::NightModeSearchGamesPanelEditBoxCustomFrameColor,
                           &N::NightModeSearchGamesPanelEditBoxCustomFocusedFrameColor);
        else {
            n.NightModeSearchGamesPanelFilterFontColor = 0xFFFFFF;
            n.NightModeSearchGamesPanelFieldFontColor = 0x00FFFF;
            n.NightModeSearchGamesPanelEditBoxFontColor = 0xFFFFFF;
            n.NightModeSearchGamesPanelEditBoxBackgroundColor = 0x590000;
            n.NightModeSearchGamesPanelEditBoxCustomFrameColor = 0xFF9933;
            n.NightModeSearchGamesPanelEditBoxCustomFocusedFrameColor = 0xFFFFFF;
        }
    } else if (button == QLatin1String("NightModePanelsBackgroundColorsDefaultButton")) {
        if (two)
            ResetToBuiltIn(n, &N::NightModeSearchGamesPanelTopColor, &N::NightModeSearchGamesPanelBottomColor,
                           &N::NightModeSearchGamesPanelInnerFrameColor, &N::NightModeSearchGamesPanelOuterFrameColor,
                           &N::NightModePanelColorsTitleFontColor, &N::NightModePanelColorsTitleShadowFontColor,
                           &N::NightModePanelColorsTitle2FontColor, &N::NightModePanelColorsTitle2ShadowFontColor,
                           &N::NightModePanelColorsImageCategoryTextFontColor,
                           &N::NightModePanelColorsImageZipTextFontColor);
        else {
            n.NightModeSearchGamesPanelTopColor = 0x590000;
            n.NightModeSearchGamesPanelBottomColor = 0x000001;
            n.NightModeSearchGamesPanelInnerFrameColor = 0xFF0000;
            n.NightModeSearchGamesPanelOuterFrameColor = 0xFF9933;
            n.NightModePanelColorsTitleFontColor = 0x00FFFF;
            n.NightModePanelColorsTitleShadowFontColor = 0x000080;
            n.NightModePanelColorsTitle2FontColor = 0xFFFFFF;
            n.NightModePanelColorsTitle2ShadowFontColor = 0xC83232;
            n.NightModePanelColorsImageCategoryTextFontColor = 0xF0FBFF;
            n.NightModePanelColorsImageZipTextFontColor = 0xFFFFFF;
        }
        n.NightModeSearchGamesPanelGradientBar = true;
        // The one pair of switches here that depends on the set: both title shadows go on with the
        // first set and off with the second. A shadow colour written above is therefore visible
        // only after Tag 0, or once the user ticks the box again.
        n.NightModePanelColorsTitleShadowEnabled = n.NightModePanelColorsTitle2ShadowEnabled = !two;
    } else if (button == QLatin1String("NightModeColorsBoxButtonDefault")) {
        // Both sets start from the same sixteen built-in colours, so a new button colour has to be
        // added to this call or neither default button will reset it.
        ResetToBuiltIn(n, &N::NightModeButtonColorFontColor, &N::NightModeButtonColorGradientTop,
                       &N::NightModeButtonColorGradientBottom, &N::NightModeButtonColorFrameColor,
                       &N::NightModeButtonColorFrameColorFocused, &N::NightModeButtonColorGradientTopHover,
                       &N::NightModeButtonColorGradientBottomHover, &N::NightModeButtonColorFrameColorHover,
                       &N::NightModeButtonColorGradientTopSelected, &N::NightModeButtonColorGradientBottomSelected,
                       &N::NightModeButtonColorFrameColorSelected, &N::NightModeButtonColorGradientTopDisabled,
                       &N::NightModeButtonColorGradientBottomDisabled, &N::NightModeButtonColorFrameColorDisabled,
                       &N::NightModeButtonColorFontColorDisabled, &N::NightModeButtonColorFontShadowColorDisabled);
        // The first set differs from the second in these five values only: the three of the
        // selected state and two of the disabled state.
        if (!two) {
            n.NightModeButtonColorGradientTopSelected = 0xA66632;
            n.NightModeButtonColorGradientBottomSelected = 0x8C5326;
            n.NightModeButtonColorFrameColorSelected = 0x222222;
            n.NightModeButtonColorGradientBottomDisabled = 0x505050;
            n.NightModeButtonColorFrameColorDisabled = 0x222222;
        }
        n.NightModeLabelButtonColorFontShadowColorDisabled = false;
    } else if (button == QLatin1String("NightModeHintBoxtColorsButtonDefault")) {
        if (two) {
            ResetToBuiltIn(n, &N::NightModeHintBox_Color, &N::NightModeHintBox_FrameColor);
            // Position 8 is "Bottom/Right" in the table of UpdateLabels; the first set's 4 is
            // "Middle/Left".
            n.NightModeHintBox_Position = 8;
        } else {
            n.NightModeHintBox_Position = 4;
            // Background and frame share one colour in the first set, so the frame, although
            // enabled, does not stand out from the box until one of the two is changed.
            n.NightModeHintBox_Color = n.NightModeHintBox_FrameColor = 0xFF9933;
        }
        n.NightModeHintBox_FrameEnabled = !two;
    } else if (button == QLatin1String("NightModeHintTextDefaultColorsButtonDefault")) {
        if (two)
            ResetToBuiltIn(n, &N::NightModeHintBox_TextColor, &N::NightModeHintBox_TextShadowColor);
        else {
            n.NightModeHintBox_TextColor = 0xFFFFFF;
            n.NightModeHintBox_TextShadowColor = 0x000000;
        }
        // Shadow and italic style go together: both on for the first set, both off for the second.
        n.NightModeHintBox_TextShadowEnabled = n.NightModeHintBox_FontItalicStyle = !two;
    } else if (button == QLatin1String("NightModeGamesListHeaderButtonDefault")) {
        if (two) {
            ResetToBuiltIn(n, &N::NightModeGamesListHeaderBackgroundColor, &N::NightModeGamesListHeaderBackgroundColorHover,
                           &N::NightModeGamesListHeaderBackgroundColorDown);
            // Only the font's colour is set here, its name and size stay. The first set leaves the
            // whole font alone. In both cases the dialog's button handlers call the
            // HeaderFontDefault hook afterwards, if there is one, so the hook has the last word on
            // the font.
            n.NightModeGamesListHeaderFont.color = 0xB49D87;
        } else {
            n.NightModeGamesListHeaderBackgroundColor = 0x241F15;
            n.NightModeGamesListHeaderBackgroundColorHover = 0x505050;
            n.NightModeGamesListHeaderBackgroundColorDown = 0x272727;
        }
    } else if (button == QLatin1String("NightModeGamesBackgroundColorButtonDefault")) {
        ResetToBuiltIn(n, &N::NightModeGamesBackgroundColor);
    } else if (button == QLatin1String("NightModeGameDocumentsButtonDefault")) {
        // Replaces the whole font, not just its colour. The size depends on the mode at the moment
        // of the click: 16 in the 4K mode, 9 otherwise.
        n.NightModeGameDocsFont_Setting = {0xB49D87, QStringLiteral("Calibri"), UltraHD4KMode ? 16 : 9, 0};
        ResetToBuiltIn(n, &N::NightModeGameDocumentsBackgroundColor);
    } else if (button == QLatin1String("NightModeGameDocsBorderColorButtonDefault")) {
        ResetToBuiltIn(n, &N::NightModeGameDocsBorderColor);
        n.NightModeGameDocsShowStatusBar = true;
    } else if (button == QLatin1String("NightModeMenuPopupMenuFrameColorButtonDefault")) {
        ResetToBuiltIn(n, &N::NightModeMenuPopupMenuFrameColor);
    } else if (button == QLatin1String("NightModeGamesListSplitterButtonDefault")) {
        // Covers the two colours only. "Show Grip Icon" keeps its state here and in the image
        // splitter branch, and no other default button touches it either.
        ResetToBuiltIn(n, &N::NightModeGamesListSplitterSingleColor, &N::NightModeGamesListSplitterSingleColorHot);
    } else if (button == QLatin1String("NightModeImageSplitterButtonDefault")) {
        ResetToBuiltIn(n, &N::NightModeImageSplitterSingleColor, &N::NightModeImageSplitterSingleColorHot);
    } else if (button == QLatin1String("NightModeImageBorderColorButtonDefault")) {
        ResetToBuiltIn(n, &N::NightModeImageBorderColor);
    } else if (button == QLatin1String("NightModeHintBox_OpacityButtonDefault")) {
        // On the gauge's scale of 0 to 255, so 190 is about three quarters opaque.
        n.NightModeHintBox_Opacity = 190;
    } else {
        // An unknown name leaves n as it was. DefaultButtonClick relies on this result to skip the
        // refresh and the hooks.
        return false;
    }
    return true;
}

// "Default All": these buttons in this order (name, Tag); the games-list splitter colours, the
// background picture, the overlay folder and the icon set keep their values.
static const std::pair<const char *, int> DefaultAllOrder[] = {
    {"NightModeGameSelectionButtonDefault", 1},        {"NightModeMenuPopupMenuFrameColorButtonDefault", 0},
    {"NightModeToolBarBkColorsButtonDefault", 1},      {"NightModePanelsBackgroundColorsDefaultButton", 1},
    {"NightModeSearchGamesPanelColorsButtonDefault", 1}, {"NightModeGamesBackgroundColorButtonDefault", 0},
    {"NightModeColorsBoxButtonDefault", 1},            {"NightModeGameDocumentsButtonDefault", 0},
    {"NightModeGameDocsBorderColorButtonDefault", 0},  {"NightModeGamesListStatusBarButtonDefault", 1},
    {"NightModeHintBoxtColorsButtonDefault", 1},       {"NightModeHintBox_OpacityButtonDefault", 0},
    {"NightModeHintTextDefaultColorsButtonDefault", 1}, {"NightModeGamesListHeaderButtonDefault", 1},
    {"NightModeImageSplitterButtonDefault", 0},        {"NightModeImageBorderColorButtonDefault", 0},
};

void ApplyNightModeDefaultAll(NightModeColors &n)
{
    // No two entries of the table write the same field, so their order does not change the result.
    // The return value is dropped: a misspelt name in the table would be passed over without a
    // word, so names have to match the branches above exactly.
    for (const auto &[name, tag] : DefaultAllOrder)
        ApplyNightModeDefaults(n, QString::fromLatin1(name), tag);
}

// The theme has to outlive the dialog, as the games list sample keeps a reference to it. Colours
// and profile name are changed in place there, and the check box of the new profile box is bound
// to useActiveColors in the same way.
TFormNightMode::TFormNightMode(ThemeSettings &theme, int &useActiveColors, const QString &folder, bool twoPages,
                               QWidget *parent)
    : QDialog(parent), theme_(theme), n_(theme.night), useActiveColors_(useActiveColors), folder_(folder)
{
    setObjectName(QStringLiteral("FormNightMode"));
    setWindowTitle(QStringLiteral("Night Mode"));
    auto *layout = new QVBoxLayout(this);
    auto *pageButtons = new QHBoxLayout;
    TBitBtnEx *page1 = NewButton(QStringLiteral("PAGE 1"), QStringLiteral("ButtonPage1"));
    TBitBtnEx *page2 = NewButton(QStringLiteral("PAGE 2"), QStringLiteral("ButtonPage2"));
    pageButtons->addWidget(page1);
    pageButtons->addWidget(page2);
    pageButtons->addStretch(1);
    layout->addLayout(pageButtons);
    pages_ = new QStackedWidget;
    // Gives each column the same share of the width. The top alignment keeps a short column at its
    // own height beside a taller one instead of stretching it.
    auto makePage = [](const char *name, std::initializer_list<QWidget *> columns) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        auto *row = new QHBoxLayout(page);
        for (QWidget *c : columns)
            row->addWidget(c, 1, Qt::AlignTop);
        return page;
    };
    // Has to come before the columns: AddPreviewButton copies the pointer of its preview panel
    // into the click handler, so a panel made later would never reach its button.
    BuildPreviews();
    QWidget *c1 = BuildColumn1();
    QWidget *c2 = BuildColumn2();
    QWidget *c3 = BuildColumn3();
    QWidget *c4 = BuildColumn4();
    QWidget *c5 = nullptr;
    // Two pages win over five columns whatever the width. The screen's available width is used,
    // with 0 standing in when the dialog has no screen yet.
    const bool fiveColumns = !twoPages && NightModeEditorColumns(screen() ? screen()->availableGeometry().width() : 0,
                                                                 UltraHD4KMode) == 5;
    if (fiveColumns) {
        c5 = new QWidget;
        auto *v5 = new QVBoxLayout(c5);
        BuildColumn5(v5);
        v5->addStretch(1);
    } else {
        // The cast holds because BuildColumn4 gives its widget a QVBoxLayout; changing that
        // layout's type there would break this line and the next use below.
        BuildColumn5(static_cast<QVBoxLayout *>(c4->layout()));   // the image groups go under the buttons
    }
    // BuildColumn4 ends without a stretch of its own. Added there, it would sit between the button
    // groups and the image groups whenever these go into the same column.
    static_cast<QVBoxLayout *>(c4->layout())->addStretch(1);
    if (twoPages) {
        pages_->addWidget(makePage("PanelPage1", {c1, c2}));
        pages_->addWidget(makePage("PanelPage2", {c3, c4}));
        page1->setCheckable(true);
        page2->setCheckable(true);
        page1->setChecked(true);
        // Both states are set by hand in each handler. A click on a checkable button toggles it,
        // so clicking the page that is already open would otherwise leave its button unchecked.
        connect(page1, &QPushButton::clicked, this, [this, page1, page2] {
            pages_->setCurrentIndex(0);
            page1->setChecked(true);
            page2->setChecked(false);
        });
        connect(page2, &QPushButton::clicked, this, [this, page1, page2] {
            pages_->setCurrentIndex(1);
            page1->setChecked(false);
            page2->setChecked(true);
        });
    } else if (fiveColumns) {
        // A full HD screen holds every group side by side, nothing below the fold.
        pages_->addWidget(makePage("PanelPage1", {c1, c2, c3, c4, c5}));
        // With one page there is nothing to switch to. The buttons stay in the layout but take no
        // space once hidden.
        page1->setEnabled(false);
        page2->setEnabled(false);
        page1->hide();
        page2->hide();
    } else {
        pages_->addWidget(makePage("PanelPage1", {c1, c2, c3, c4}));
        page1->setEnabled(false);
        page2->setEnabled(false);
        page1->hide();
        page2->hide();
    }
    auto *scroll = new QScrollArea;
    // Lets the pages grow with the window; scroll bars come in only when the window is smaller
    // than the least size of the pages.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(pages_);
    layout->addWidget(scroll, 1);
    layout->addWidget(BuildProfileBar());
    // The box floats over the dialog as a plain child, outside every layout, so ButtonNewClick has
    // to give it a size and place each time. The cast succeeds because the builder makes a QFrame
    // behind its QWidget return type.
    NightModeNewProfileBox = qobject_cast<QFrame *>(BuildNewProfileBox());
    NightModeNewProfileBox->setParent(this);
    NightModeNewProfileBox->hide();
    // Installed once the columns stand, because Changed goes on to UpdateLabels, which writes to
    // labels made in columns 2, 4 and 5.
    binder_.SetOnChanged([this](QWidget *control) { Changed(control); });
    // Kept as a replaceable function, so the question can be answered by something other than the
    // message box. Anything but "Yes" counts as no.
    ConfirmDelete = [](const QString &file) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    You are about to delete file \"%1\".\r\nAre you sure ?").arg(file));
        return ShowMessageBox(QStringLiteral("Night Mode"), QStringLiteral("Delete Night Mode Profile"), -1,
                              MessageIconError, 1, 0)
               == MessageResultYes;
    };
    FillOverlayIconFolders();
    // The active profile is written from the built-in values when its file is missing or empty.
    const QString active = ActiveProfileFile();
    // QFileInfo reports size 0 for a missing file as well, so one test covers both cases. It has
    // to run before the list is filled: filling ends in a load of the active profile, and the file
    // has to be there by then to be listed and read.
    if (QFileInfo(active).size() <= 0)
        ButtonSaveClick();
    // The list is still empty here, so it is filled even though clear is false. The empty name
    // means the active profile, and selecting it loads its colours and updates the controls
    // through NightModeProfilesSelect.
    FillNightModeProfiles(false, QString());
}

// Makes the four preview panels with the dialog as their first parent. AddPreviewButton moves a
// panel to the page of its group when it is first shown.
void TFormNightMode::BuildPreviews()
{
    NightModeGamesListView = new TNightModeGamesListView(theme_);
    PreviewGamesSelectionBar = new TNightModePreviewPanel(QStringLiteral("NightModeGamesSelectionBarPreview"),
                                                          QStringLiteral("Preview: Games List Selection Bar"),
                                                          NightModeGamesListView, this);
    PreviewPanelsColors = new TNightModePreviewPanel(QStringLiteral("NightModePanelColorsPreview"),
                                                     QStringLiteral("Preview: Panels Colors"), PanelSample.Build(), this);
    // The hint box preview needs more than its sample, so a holder widget puts the picture above a
    // row with the two "View Snap" buttons and the panel gets the holder as its content.
    auto *hint = new QWidget;
    auto *hintColumn = new QVBoxLayout(hint);
    hintColumn->setContentsMargins(0, 0, 0, 0);
    HintBoxSample = new TNightModeHintBoxSample(hint);
    hintColumn->addWidget(HintBoxSample, 1);
    auto *snaps = new QHBoxLayout;
    for (int snap = 1; snap <= 2; ++snap) {
        TBitBtnEx *view = NewButton(QStringLiteral("View Snap %1").arg(snap), QStringLiteral("NightModeHintBoxViewSnap%1").arg(snap));
        // snap is captured by value; by reference, the handler would read a loop variable that no
        // longer exists when the button is clicked.
        connect(view, &QPushButton::clicked, this, [this, snap] { HintBoxSample->ViewSnap(snap); });
        snaps->addWidget(view);
    }
    snaps->addStretch(1);
    hintColumn->addLayout(snaps);
    PreviewImageHintBox = new TNightModePreviewPanel(QStringLiteral("NightModeImageHintBoxPreview"),
                                                     QStringLiteral("Preview: Image Hint Box"), hint, this);
    PreviewSearchGamesPanel = new TNightModePreviewPanel(QStringLiteral("NightModeSearchGamesPanelPreview"),
                                                         QStringLiteral("Preview: Tool Bar Search Games Panel Colors"),
                                                         SearchPanelSample.Build(), this);
}

// Adds a "Preview" button to the foot of a group. The object name is built from the group's own,
// for example "NightModeImagesHintBoxButtonPreview", so the group has to be named before this
// call.
void TFormNightMode::AddPreviewButton(QGridLayout *grid, QWidget *group, TNightModePreviewPanel *preview)
{
    TBitBtnEx *button = NewButton(QStringLiteral("Preview"), group->objectName() + QStringLiteral("ButtonPreview"),
                                  QStringLiteral("Show a preview of these colors"));
    connect(button, &QPushButton::clicked, this, [this, group, preview] {
        // The samples are coloured before the panel appears, so it opens with the current
        // settings.
        UpdatePreviews();
        // The panel lives on the group's page, so it scrolls with the groups it shows.
        QWidget *page = group;
        // Climbs from the group through its column to the widget that sits directly in pages_. If
        // the group is not inside pages_ the climb ends at the top-level widget, and the test
        // below then leaves the panel's parent as it is.
        while (page->parentWidget() && page->parentWidget() != pages_)
            page = page->parentWidget();
        // Qt hides a widget when its parent changes, so this has to happen before ShowBeside,
        // which shows it. The second condition skips the move when the panel already lives on the
        // page.
        if (page->parentWidget() == pages_ && preview->parentWidget() != page)
            preview->setParent(page);
        preview->ShowBeside(group);
        // With the focus in the list, the arrow keys move the selection bar over the sample games
        // at once. The other previews do not take the focus.
        if (preview == PreviewGamesSelectionBar)
            NightModeGamesListView->setFocus();
    });
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(button);
    // rowCount() is the first row below those in use, so the button goes under whatever the group
    // holds so far. The order of the calls in a column is thus the order on screen. The row spans
    // caption and colour column alike.
    grid->addLayout(row, grid->rowCount(), 0, 1, 2);
}

// Paints all four samples from the current settings, whether their panels are visible or not, so
// an open preview follows each edit. The games list takes no argument because it holds the theme
// itself.
void TFormNightMode::UpdatePreviews()
{
    // A null list means that BuildPreviews has not run, and then the other samples have nothing to
    // colour either.
    if (!NightModeGamesListView)
        return;
    NightModeGamesListView->ApplyColors();
    PanelSample.ApplyColors(n_);
    SearchPanelSample.ApplyColors(n_);
    HintBoxSample->ApplyColors(n_);
}

// Adds "Default" and, if two is set, "2" in one row. Both buttons get the same object name and
// differ only in their "Tag" property, so a search by name alone cannot tell them apart.
void TFormNightMode::AddDefaultButtons(QGridLayout *grid, const char *name, bool two)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (int tag = 0; tag < (two ? 2 : 1); ++tag) {
        TBitBtnEx *b = NewButton(tag == 0 ? QStringLiteral("Default") : QStringLiteral("2"), QString::fromLatin1(name),
                                 tag == 0 ? QStringLiteral("Reset colors to default") : QStringLiteral("Reset colors to default (2)"));
        b->setProperty("Tag", tag);
        // The handler keeps the bare pointer and turns it into a string at the click, so name has
        // to be a string literal or something else that lives as long as the button.
        connect(b, &QPushButton::clicked, this, [this, name, tag] { DefaultButtonClick(QString::fromLatin1(name), tag); });
        row->addWidget(b);
    }
    grid->addLayout(row, grid->rowCount(), 0, 1, 2);
}

// NewColorGroup hands back the new group's grid through g. Every row, check box and button added
// afterwards goes to the group made last, so moving a line past the next NewColorGroup call moves
// its control to another group.
QWidget *TFormNightMode::BuildColumn1()
{
    auto *column = new QWidget;
    auto *v = new QVBoxLayout(column);
    QGridLayout *g = nullptr;
    v->addWidget(NewColorGroup(QStringLiteral("NightModeMenuPopupMenuBox"), QStringLiteral("Menus / Popup Menus"), g));
    // The first string is the control's object name, the second its caption, and the member
    // pointer names the field of n_ that it edits. Name and field are spelt alike throughout; only
    // the pointer decides which value changes.
    AddColorRow<N>(g, binder_, n_, {"NightModeMenuPopupMenuFrameColor", "Menu Frame", &N::NightModeMenuPopupMenuFrameColor});
    AddDefaultButtons(g, "NightModeMenuPopupMenuFrameColorButtonDefault", false);
    QGroupBox *selectionBar = NewColorGroup(QStringLiteral("NightModeGamesSelectionBarColorsBox"), QStringLiteral("Games List Selection Bar"), g);
    v->addWidget(selectionBar);
    AddColorRows<N>(g, binder_, n_,
                    {{"NightModeGamesSelectionTopColor", "Top", &N::NightModeGamesSelectionTopColor},
                     {"NightModeGamesSelectionBottomColor", "Bottom", &N::NightModeGamesSelectionBottomColor},
                     {"NightModeGamesSelectionFrameColor", "Frame", &N::NightModeGamesSelectionFrameColor},
                     {"NightModeGamesSelectionFontColor", "Text", &N::NightModeGamesSelectionFontColor}});
    // Spans both columns as a heading. That also keeps it out of WrapCaptionsToWidth, which
    // collects labels of a single column only.
    g->addWidget(new QLabel(QStringLiteral("Games With Missing ROMs/CHDs")), g->rowCount(), 0, 1, 2);
    AddColorRows<N>(g, binder_, n_,
                    {{"NightModeGamesSelectionMissROMsTopColor", "Top", &N::NightModeGamesSelectionMissROMsTopColor},
                     {"NightModeGamesSelectionMissROMsBottomColor", "Bottom", &N::NightModeGamesSelectionMissROMsBottomColor},
                     {"NightModeGamesSelectionMissROMsFrameColor", "Frame", &N::NightModeGamesSelectionMissROMsFrameColor},
                     {"NightModeGamesSelectionMissROMsFontColor", "Text", &N::NightModeGamesSelectionMissROMsFontColor}});
    g->addWidget(new QLabel(QStringLiteral("Inactive Colors")), g->rowCount(), 0, 1, 2);
    AddColorRows<N>(g, binder_, n_,
                    {{"NightModeGamesSelectionInactiveTopColor", "Top", &N::NightModeGamesSelectionInactiveTopColor},
                     {"NightModeGamesSelectionInactiveBottomColor", "Bottom", &N::NightModeGamesSelectionInactiveBottomColor},
                     {"NightModeGamesSelectionInactiveFrameColor", "Frame", &N::NightModeGamesSelectionInactiveFrameColor},
                     {"NightModeGamesSelectionInactiveFontColor", "Text", &N::NightModeGamesSelectionInactiveFontColor}});
    AddCheckRows<N>(g, binder_, n_,
                    {{"NightModeGameSelectionAlphaBlend", "Alpha Blending", &N::NightModeGameSelectionAlphaBlend},
                     {"NightModeGameSelectionGradientBar", "Gradient", &N::NightModeGameSelectionGradientBar},
                     {"NightModeGameSelectionRoundCorners", "Round Corners", &N::NightModeGameSelectionRoundCorners}});
    // The panel was made in BuildPreviews; the group is passed along because the panel is placed
    // beside it.
    AddPreviewButton(g, selectionBar, PreviewGamesSelectionBar);
    AddDefaultButtons(g, "NightModeGameSelectionButtonDefault", true);
    v->addWidget(NewColorGroup(QStringLiteral("NightModeGamesListStatusBarColorsBox"), QStringLiteral("Games List Status Bar Colors"), g));
    AddColorRows<N>(g, binder_, n_,
                    {{"NightModeGamesListStatusBarTopColor", "Top", &N::NightModeGamesListStatusBarTopColor},
                     {"NightModeGamesListStatusBarBottomColor", "Bottom", &N::NightModeGamesListStatusBarBottomColor},
                     {"NightModeGamesListStatusBarFontColor", "Text", &N::NightModeGamesListStatusBarFontColor}});
    AddCheckRow<N>(g, binder_, n_, {"NightModeGamesListStatusBarGradientBar", "Gradient", &N::NightModeGamesListStatusBarGradientBar});
    AddDefaultButtons(g, "NightModeGamesListStatusBarButtonDefault", true);
    // Takes up the spare height, so the groups stay together at the top.
    v->addStretch(1);
    return column;
}

QWidget *TFormNightMode::BuildColumn2()
{
    auto *column = new QWidget;
    auto *v = new QVBoxLayout(column);
    QGridLayout *g = nullptr;
    v->addWidget(NewColorGroup(QStringLiteral("NightModeToolBarOverlayIconsFolderGroupBox"), QStringLiteral("Tool Bar Overlay Icons Folder"), g));
    ToolBarOverlayIconsFolder = new QComboBox;
    ToolBarOverlayIconsFolder->setObjectName(QStringLiteral("ToolBarOverlayIconsFolder"));
    // Bound while still empty. The constructor fills the box later through FillOverlayIconFolders,
    // which blocks its signals, so filling it does not overwrite the stored folder.
    binder_.Bind(ToolBarOverlayIconsFolder, n_.ToolBarOverlayIconsFolder);
    TBitBtnEx *update = NewButton(QStringLiteral("Update"), QStringLiteral("NightModeToolBarOverlayIconsFolderButtonUpdate"));
    // Reads the folder again, so an icon folder copied in while the dialog is open can be chosen
    // without a restart.
    connect(update, &QPushButton::clicked, this, [this] { FillOverlayIconFolders(); });
    g->addWidget(ToolBarOverlayIconsFolder, 0, 0);
    g->addWidget(update, 0, 1);
    v->addWidget(NewColorGroup(QStringLiteral("NightModeToolBarBackgroundColorsBox"), QStringLiteral("Tool Bar Background Colors"), g));
    AddColorRows<N>(g, binder_, n_,
                    {{"NightModeToolBarBkTopColor", "Top", &N::NightModeToolBarBkTopColor},
                     {"NightModeToolBarBkBottomColor", "Bottom", &N::NightModeToolBarBkBottomColor}});
    AddCheckRow<N>(g, binder_, n_, {"NightModeToolBarGradientBar", "Gradient", &N::NightModeToolBarGradientBar});
    AddDefaultButtons(g, "NightModeToolBarBkColorsButtonDefault", true);
    QGroupBox *searchPanel = NewColorGroup(QStringLiteral("NightModeSearchGamesPanelColorsBox"), QStringLiteral("Tool Bar Search Games Panel Colors"), g);
    v->addWidget(searchPanel);
    AddColorRows<N>(g, binder_, n_,
                    {{"NightModeSearchGamesPanelFilterFontColor", "Filter Text", &N::NightModeSearchGamesPanelFilterFontColor},
                     {"NightModeSearchGamesPanelFieldFontColor", "Field Text", &N::NightModeSearchGamesPanelFieldFontColor},
                     {"NightModeSearchGamesPanelEditBoxFontColor", "Edit Text", &N::NightModeSearchGamesPanelEditBoxFontColor},
                     {"NightModeSearchGamesPanelEditBoxBackgroundColor", "Edit Background",
                      &N::NightModeSearchGamesPanelEditBoxBackgroundColor},
                     {"NightModeSearchGamesPanelEditBoxCustomFrameColor", "Edit Frame",
                      &N::NightModeSearchGamesPanelEditBoxCustomFrameColor},
                     {"NightModeSearchGamesPanelEditBoxCustomFocusedFrameColor", "Edit Focused Frame",
                      &N::NightModeSearchGamesPanelEditBoxCustomFocusedFrameColor}});
    AddPreviewButton(g, searchPanel, PreviewSearchGamesPanel);
    AddDefaultButtons(g, "NightModeSearchGamesPanelColorsButtonDefault", true);
    v->addWidget(NewColorGroup(QStringLiteral("NightModeGamesListHeaderBox"), QStringLiteral("Games List Column Header"), g));
    AddColorRows<N>(g, binder_, n_,
                    {{"NightModeGamesListHeaderBackgroundColor", "Background", &N::NightModeGamesListHeaderBackgroundColor},
                     {"NightModeGamesListHeaderBackgroundColorHover", "Hover", &N::NightModeGamesListHeaderBackgroundColorHover},
                     {"NightModeGamesListHeaderBackgroundColorDown", "Pressed", &N::NightModeGamesListHeaderBackgroundColorDown}});
    // The caption is only a placeholder: UpdateLabels replaces it with the font's name and size
    // and shows it in that font and its colours.
    NightModeGamesListHeaderFont = new QLabel(QStringLiteral("Select Font"));
    NightModeGamesListHeaderFont->setObjectName(QStringLiteral("NightModeGamesListHeaderFont"));
    TBitBtnEx *headerFont = NewButton(QStringLiteral("Select Font"), QStringLiteral("NightModeGamesListHeaderFontButton"));
    // The font itself is chosen by the owner through the hook, which is expected to store it in
    // the settings. Without a hook the click only refreshes the labels. Changed is not called, so
    // ColorsChanged is not raised from here.
    connect(headerFont, &QPushButton::clicked, this, [this] {
        if (Hooks.HeaderFontClicked)
            Hooks.HeaderFontClicked();
        UpdateLabels();
    });
    // The first call opens a new row and so raises rowCount() by one; the second subtracts it
    // again to land in the same row. With three rows in use the label goes to row 3, the count
    // becomes 4, and the button goes to row 4 - 1 = 3. Swapping the two lines would put them in
    // different rows.
    g->addWidget(NightModeGamesListHeaderFont, g->rowCount(), 0);
    g->addWidget(headerFont, g->rowCount() - 1, 1);
    AddDefaultButtons(g, "NightModeGamesListHeaderButtonDefault", true);
    v->addWidget(NewColorGroup(QStringLiteral("NightModeCheckBoxRadioButtonBox"), QStringLiteral("Check Box / Radio Button"), g));
    auto *iconSets = new QComboBox;
    iconSets->setObjectName(QStringLiteral("NightModeCheckBoxRadioButtonProfile"));
    // The current set is passed along with the folder when the list of icon sets is made.
    const CheckIconProfileList sets = CheckIconsProfile(GetCheckRadioIconsFolder(), n_.NightModeCheckBoxRadioButtonProfile);
    // The items go in before Bind. Adding to an empty combo box makes the first item current and
    // emits a change, which would otherwise reach the bound setting.
    iconSets->addItems(sets.items);
    binder_.Bind(iconSets, n_.NightModeCheckBoxRadioButtonProfile);
    g->addWidget(iconSets, 0, 0, 1, 2);
    v->addStretch(1);
    return column;
}

QWidget *TFormNightMode::BuildColumn3()
{
    auto *column = new QWidget;
    auto *v = new QVBoxLayout(column);
    QGridLayout *g = nullptr;
    QGroupBox *panels = NewColorGroup(QStringLiteral("NightModePanelColorsBox"),
                                      QStringLiteral("Panels Colors (Mostly Frames and Message Boxes)"), g);
    v->addWidget(panels);
    // The first four colours and the gradient switch below carry "SearchGamesPanel" in their names
    // but belong to the panels in general. The default button of this group resets them, not the
    // one of the search panel group in column 2.
    AddColorRows<N>(g, binder_, n_,
                    {{"NightModeSearchGamesPanelTopColor", "Top", &N::NightModeSearchGamesPanelTopColor},
                     {"NightModeSearchGamesPanelBottomColor", "Bottom", &N::NightModeSearchGamesPanelBottomColor},
                     {"NightModeSearchGamesPanelInnerFrameColor", "Inner Frame", &N::NightModeSearchGamesPanelInnerFrameColor},
                     {"NightModeSearchGamesPanelOuterFrameColor", "Outer Frame", &N::NightModeSearchGamesPanelOuterFrameColor},
                     {"NightModePanelColorsTitleFontColor", "Title", &N::NightModePanelColorsTitleFontColor},
                     {"NightModePanelColorsTitleShadowFontColor", "Title Shadow Color", &N::NightModePanelColorsTitleShadowFontColor},
                     {"NightModePanelColorsTitle2FontColor", "Second Title", &N::NightModePanelColorsTitle2FontColor},
                     {"NightModePanelColorsTitle2ShadowFontColor", "Second Title Shadow Color",
                      &N::NightModePanelColorsTitle2ShadowFontColor},
                     {"NightModePanelColorsImageCategoryTextFontColor", "Image Category Text",
                      &N::NightModePanelColorsImageCategoryTextFontColor},
                     {"NightModePanelColorsImageZipTextFontColor", "Image Zip Text", &N::NightModePanelColorsImageZipTextFontColor}});
    AddCheckRows<N>(g, binder_, n_,
                    {{"NightModeSearchGamesPanelGradientBar", "Gradient", &N::NightModeSearchGamesPanelGradientBar},
                     {"NightModePanelColorsTitleShadowEnabled", "Title Shadow", &N::NightModePanelColorsTitleShadowEnabled},
                     {"NightModePanelColorsTitle2ShadowEnabled", "Title2 Shadow", &N::NightModePanelColorsTitle2ShadowEnabled}});
    AddPreviewButton(g, panels, PreviewPanelsColors);
    AddDefaultButtons(g, "NightModePanelsBackgroundColorsDefaultButton", true);
    v->addWidget(NewColorGroup(QStringLiteral("NightModeGamesListSplittersBox"), QStringLiteral("Games List / Machines List Splitters"), g));
    AddColorRows<N>(g, binder_, n_,
                    {{"NightModeGamesListSplitterSingleColor", "Color", &N::NightModeGamesListSplitterSingleColor},
                     {"NightModeGamesListSplitterSingleColorHot", "Hot Color", &N::NightModeGamesListSplitterSingleColorHot}});
    AddCheckRow<N>(g, binder_, n_, {"NightModeGamesListSplitterShowGripIcon", "Show Grip Icon", &N::NightModeGamesListSplitterShowGripIcon});
    AddDefaultButtons(g, "NightModeGamesListSplitterButtonDefault", false);
    v->addWidget(NewColorGroup(QStringLiteral("NightModeGamesListBackgroundBox"), QStringLiteral("Games List Background"), g));
    AddColorRow<N>(g, binder_, n_, {"NightModeGamesBackgroundColor", "Background", &N::NightModeGamesBackgroundColor});
    AddDefaultButtons(g, "NightModeGamesBackgroundColorButtonDefault", false);
    // The check box is kept because its caption is handed to the file dialog further down.
    TAdvOfficeCheckBoxEx *enable = AddCheckRow<N>(
        g, binder_, n_, {"NightModeGamesBackgroundImageEnable", "Use Image as Background [.png]", &N::NightModeGamesBackgroundImageEnable});
    NightModeGamesBackgroundImage = new QLineEdit;
    NightModeGamesBackgroundImage->setObjectName(QStringLiteral("NightModeGamesBackgroundImage"));
    binder_.Bind(NightModeGamesBackgroundImage, n_.NightModeGamesBackgroundImage);
    g->addWidget(NightModeGamesBackgroundImage, g->rowCount(), 0, 1, 2);
    auto *imageButtons = new QHBoxLayout;
    TBitBtnEx *select = NewButton(QStringLiteral("Select"), QStringLiteral("NightModeGamesBackgroundImageButtonSelect"));
    TBitBtnEx *update = NewButton(QStringLiteral("Update"), QStringLiteral("NightModeGamesBackgroundImageButtonUpdate"));
    // The file dialog is given the line edit, and the path is read back from there; the return
    // value only tells whether a file was chosen. On a cancel the setting keeps its value, and
    // Changed runs in either case.
    connect(select, &QPushButton::clicked, this, [this, enable] {
        if (!OpenFileDialog(5, enable->Caption(), QString(), QString(), true, 0, NightModeGamesBackgroundImage).isEmpty())
            n_.NightModeGamesBackgroundImage = NightModeGamesBackgroundImage->text();
        Changed(NightModeGamesBackgroundImage);
    });
    // Announces a change without a new value, so the owner's ColorsChanged handler runs again, for
    // instance after the picture behind the same path has been replaced.
    connect(update, &QPushButton::clicked, this, [this] { Changed(NightModeGamesBackgroundImage); });
    imageButtons->addWidget(select);
    imageButtons->addWidget(update);
    imageButtons->addStretch(1);
    g->addLayout(imageButtons, g->rowCount(), 0, 1, 2);
    AddCheckRow<N>(g, binder_, n_, {"NightModeGamesTileBackground", "Tile", &N::NightModeGamesTileBackground});
    v->addStretch(1);
    return column;
}

// Holds the button colours with their live samples and the game docs settings. Its widget may also
// have to take the image groups, which is why it is returned without a closing stretch.
QWidget *TFormNightMode::BuildColumn4()
{
    auto *column = new QWidget;
    auto *v = new QVBoxLayout(column);
    QGridLayout *g = nullptr;
    v->addWidget(NewColorGroup(QStringLiteral("NightModeButtonColorsBox"), QStringLiteral("Buttons Colors"), g));
    AddColorRows<N>(g, binder_, n_,
                    {{"NightModeButtonColorFontColor", "Text", &N::NightModeButtonColorFontColor},
                     {"NightModeButtonColorGradientTop", "Top", &N::NightModeButtonColorGradientTop},
                     {"NightModeButtonColorGradientBottom", "Bottom", &N::NightModeButtonColorGradientBottom},
                     {"NightModeButtonColorFrameColor", "Frame", &N::NightModeButtonColorFrameColor},
                     {"NightModeButtonColorFrameColorFocused", "Focused Frame", &N::NightModeButtonColorFrameColorFocused},
                     {"NightModeButtonColorGradientTopHover", "Hover Top", &N::NightModeButtonColorGradientTopHover},
                     {"NightModeButtonColorGradientBottomHover", "Hover Bottom", &N::NightModeButtonColorGradientBottomHover},
                     {"NightModeButtonColorFrameColorHover", "Hover Frame", &N::NightModeButtonColorFrameColorHover},
                     {"NightModeButtonColorGradientTopSelected", "Selected Top", &N::NightModeButtonColorGradientTopSelected},
                     {"NightModeButtonColorGradientBottomSelected", "Selected Bottom",
                      &N::NightModeButtonColorGradientBottomSelected},
                     {"NightModeButtonColorFrameColorSelected", "Selected Frame", &N::NightModeButtonColorFrameColorSelected},
                     {"NightModeButtonColorFontColorDisabled", "Disabled Text", &N::NightModeButtonColorFontColorDisabled},
                     {"NightModeButtonColorFontShadowColorDisabled", "Disabled Text Shadow",
                      &N::NightModeButtonColorFontShadowColorDisabled},
                     {"NightModeButtonColorGradientTopDisabled", "Disabled Top", &N::NightModeButtonColorGradientTopDisabled},
                     {"NightModeButtonColorGradientBottomDisabled", "Disabled Bottom",
                      &N::NightModeButtonColorGradientBottomDisabled},
                     {"NightModeButtonColorFrameColorDisabled", "Disabled Frame", &N::NightModeButtonColorFrameColorDisabled}});
    AddCheckRow<N>(g, binder_, n_, {"NightModeLabelButtonColorFontShadowColorDisabled", "Text Shadow",
                                    &N::NightModeLabelButtonColorFontShadowColorDisabled});
    // The samples sit on a panel whose look "Click me!" changes, to judge the buttons on
    // different backgrounds.
    NightModeButtonColorsSamplePanel = new TPanelEx;
    NightModeButtonColorsSamplePanel->setObjectName(QStringLiteral("NightModeButtonColorsSamplePanel"));
    auto *samples = new QHBoxLayout(NightModeButtonColorsSamplePanel);
    samples->setContentsMargins(8, 6, 8, 6);
    NightModeButtonColorsSampleButton1 = NewButton(QStringLiteral("Click me!"), QStringLiteral("NightModeButtonColorsSampleButton1"));
    connect(NightModeButtonColorsSampleButton1, &QPushButton::clicked, this, [this] { ClickMeClick(); });
    TBitBtnEx *button2 = NewButton(QStringLiteral("Button 2"), QStringLiteral("NightModeButtonColorsSampleButton2"));
    TBitBtnEx *disabled = NewButton(QStringLiteral("Disabled"), QStringLiteral("NightModeButtonColorsSampleButton3"));
    // Disabled for good, so that it shows the disabled colours and their text shadow.
    disabled->setEnabled(false);
    auto *selected = new TSpeedButtonEx;
    selected->setObjectName(QStringLiteral("NightModeButtonColorsSampleButton4"));
    selected->SetCaption(QStringLiteral("Selected"));
    selected->SetGroupIndex(1);
    selected->SetAllowAllUp(true);
    // Starts pressed, which puts the selected colours on view without a click.
    selected->SetDown(true);
    // Matches the height of the push buttons, as a tool button of another class would otherwise
    // stand lower in the row.
    selected->setMinimumHeight(NightModeButtonColorsSampleButton1->sizeHint().height());
    samples->addWidget(NightModeButtonColorsSampleButton1);
    samples->addWidget(button2);
    samples->addWidget(disabled);
    samples->addWidget(selected);
    // Called once by hand to give the panel its first look. It has to come after the samples were
    // added, since it repaints them too.
    ClickMeClick();
    TBitBtnEx *apply = NewButton(QStringLiteral("Apply"), QStringLiteral("NightModeButtonColorsBoxButtonUpdateScreenButtons"),
                                 QStringLiteral("Update buttons colors on this screen"));
    // Goes through the buttons of the whole dialog, including page buttons, the profile bar, the
    // new profile box and the previews, and not just the samples of this group.
    connect(apply, &QPushButton::clicked, this, [this] {
        for (TBitBtnEx *b : findChildren<TBitBtnEx *>())
            ApplyButtonTheme(b, n_, true, true);
        for (TSpeedButtonEx *b : findChildren<TSpeedButtonEx *>())
            ApplySpeedButtonTheme(b, n_, true, true);
    });
    g->addWidget(NightModeButtonColorsSamplePanel, g->rowCount(), 0, 1, 2);
    g->addWidget(apply, g->rowCount(), 0, 1, 2, Qt::AlignLeft);
    AddDefaultButtons(g, "NightModeColorsBoxButtonDefault", true);
    v->addWidget(NewColorGroup(QStringLiteral("NightModeMAMEGameDocsBox"), QStringLiteral("MAME Game Docs"), g));
    NightModeGameDocsFont_Setting = new QLabel(QStringLiteral("Select Font"));
    NightModeGameDocsFont_Setting->setObjectName(QStringLiteral("NightModeGameDocsFont_Setting"));
    TBitBtnEx *docsFont = NewButton(QStringLiteral("Select Font"), QStringLiteral("NightModeGameDocsFontButton"));
    connect(docsFont, &QPushButton::clicked, this, [this] {
        // Here the font in n_ is edited directly, and a cancelled choice changes and announces
        // nothing.
        if (ChooseThemeFont(this, 6, n_.NightModeGameDocsFont_Setting))
            Changed(NightModeGameDocsFont_Setting);
    });
    g->addWidget(NightModeGameDocsFont_Setting, 0, 0);
    g->addWidget(docsFont, 0, 1);
    AddColorRows<N>(g, binder_, n_,
                    {{"NightModeGameDocumentsBackgroundColor", "Background", &N::NightModeGameDocumentsBackgroundColor},
                     {"NightModeGameDocsBorderColor", "7 Pixels Border Color", &N::NightModeGameDocsBorderColor}});
    AddCheckRow<N>(g, binder_, n_, {"NightModeGameDocsShowStatusBar", "Show Status Bar", &N::NightModeGameDocsShowStatusBar});
    // Two rows for one group: this button resets the font and the background, the next one the
    // border colour and the status bar switch.
    AddDefaultButtons(g, "NightModeGameDocumentsButtonDefault", false);
    AddDefaultButtons(g, "NightModeGameDocsBorderColorButtonDefault", false);
    return column;
}

// Takes a layout instead of returning a widget, because the image groups go either into a column
// of their own or under the groups of column 4. The caller adds the stretch in both cases.
void TFormNightMode::BuildColumn5(QVBoxLayout *v)
{
    QGridLayout *g = nullptr;
    QGroupBox *hintBox = NewColorGroup(QStringLiteral("NightModeImagesHintBox"), QStringLiteral("Image Hint Box"), g);
    v->addWidget(hintBox);
    AddColorRows<N>(g, binder_, n_,
                    {{"NightModeHintBox_Color", "Background", &N::NightModeHintBox_Color},
                     {"NightModeHintBox_FrameColor", "Frame", &N::NightModeHintBox_FrameColor},
                     {"NightModeHintBox_TextColor", "Text", &N::NightModeHintBox_TextColor},
                     {"NightModeHintBox_TextShadowColor", "Text Shadow", &N::NightModeHintBox_TextShadowColor}});
    AddCheckRows<N>(g, binder_, n_,
                    {{"NightModeHintBox_FrameEnabled", "Frame", &N::NightModeHintBox_FrameEnabled},
                     {"NightModeHintBox_TextShadowEnabled", "Shadow", &N::NightModeHintBox_TextShadowEnabled},
                     {"NightModeHintBox_FontItalicStyle", "Italic", &N::NightModeHintBox_FontItalicStyle}});
    // Left without text; UpdateLabels writes "Opacity [190]" and the like. The same goes for the
    // position label below.
    OpacityLabel = new QLabel;
    NightModeHintBox_Opacity = new TGaugeBar2;
    NightModeHintBox_Opacity->setObjectName(QStringLiteral("NightModeHintBox_Opacity"));
    NightModeHintBox_Opacity->SetMin(0);
    NightModeHintBox_Opacity->SetMax(255);
    binder_.Bind(NightModeHintBox_Opacity, n_.NightModeHintBox_Opacity);
    g->addWidget(OpacityLabel, g->rowCount(), 0);
    g->addWidget(NightModeHintBox_Opacity, g->rowCount() - 1, 1);
    PositionLabel = new QLabel;
    NightModeHintBox_Position = new TGaugeBar2;
    NightModeHintBox_Position->setObjectName(QStringLiteral("NightModeHintBox_Position"));
    // The bounds match the eight names in UpdateLabels. A ninth position would need a new name
    // there as well.
    NightModeHintBox_Position->SetMin(1);
    NightModeHintBox_Position->SetMax(8);
    binder_.Bind(NightModeHintBox_Position, n_.NightModeHintBox_Position);
    g->addWidget(PositionLabel, g->rowCount(), 0);
    g->addWidget(NightModeHintBox_Position, g->rowCount() - 1, 1);
    // UpdateLabels reads the settings and not the bars. Both bars are bound before this connection
    // is made, and Qt runs slots in the order in which they were connected, so the order of these
    // steps matters.
    for (TGaugeBar2 *bar : {NightModeHintBox_Opacity, NightModeHintBox_Position})
        connect(bar, &TGaugeBar2::changed, this, [this] { UpdateLabels(); });
    AddPreviewButton(g, hintBox, PreviewImageHintBox);
    // Opacity has a button of its own, so the two sets of box colours below leave it as it is.
    AddDefaultButtons(g, "NightModeHintBox_OpacityButtonDefault", false);
    AddDefaultButtons(g, "NightModeHintBoxtColorsButtonDefault", true);
    AddDefaultButtons(g, "NightModeHintTextDefaultColorsButtonDefault", true);
    v->addWidget(NewColorGroup(QStringLiteral("NightModeImageSplittersBox"), QStringLiteral("Image Splitters"), g));
    AddColorRows<N>(g, binder_, n_,
                    {{"NightModeImageSplitterSingleColor", "Color", &N::NightModeImageSplitterSingleColor},
                     {"NightModeImageSplitterSingleColorHot", "Hot Color", &N::NightModeImageSplitterSingleColorHot}});
    AddCheckRow<N>(g, binder_, n_, {"NightModeImageSplitterShowGripIcon", "Show Grip Icon", &N::NightModeImageSplitterShowGripIcon});
    AddDefaultButtons(g, "NightModeImageSplitterButtonDefault", false);
    v->addWidget(NewColorGroup(QStringLiteral("NightModeImageBorderColorBox"), QStringLiteral("Image 7 Pixels Border Color"), g));
    AddColorRow<N>(g, binder_, n_, {"NightModeImageBorderColor", "Border", &N::NightModeImageBorderColor});
    AddDefaultButtons(g, "NightModeImageBorderColorButtonDefault", false);
}

QWidget *TFormNightMode::BuildProfileBar()
{
    auto *box = new QGroupBox(QStringLiteral("Night Mode Profiles"));
    box->setObjectName(QStringLiteral("NightModeProfilesBox"));
    // The row sits in a widget of its own, so that ButtonNewClick can disable the whole profile
    // bar in one call while the new profile box is open. showEvent also takes its height into
    // account for the window's size.
    PanelBottom = new QWidget;
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    auto *row = new QHBoxLayout(PanelBottom);
    row->setContentsMargins(0, 0, 0, 0);
    NightModeProfiles = new TComboBox2Ex;
    NightModeProfiles->setObjectName(QStringLiteral("NightModeProfiles"));
    NightModeProfiles->setToolTip(QStringLiteral("Night mode profiles"));
    NightModeProfiles->setMinimumWidth(ColorBoxLayoutWidth(-1));
    // This signal comes for changes made by code as well as by the user. Code that rearranges the
    // list has to set filling_ first, or each intermediate index would save and load profiles.
    connect(NightModeProfiles, &QComboBox::currentIndexChanged, this, [this] { NightModeProfilesSelect(); });
    row->addWidget(NightModeProfiles, 1);
    // One row of the button table below. The handlers have to be void methods without arguments;
    // Save returns a bool, does not fit this pointer type and is therefore made separately.
    struct Btn {
        const char *caption;
        const char *name;
        const char *hint;
        void (TFormNightMode::*click)();
    };
    TBitBtnEx *update = NewButton(QStringLiteral("\u21BB"), QStringLiteral("NightModeProfilesButtonUpdate"),
                                  QStringLiteral("Click here to update the profiles list (no restart needed)"));
    connect(update, &QPushButton::clicked, this, [this] { FillNightModeProfiles(true, QString()); });
    row->addWidget(update);
    for (const Btn &b : {Btn{"Reload", "NightModeProfilesButtonReload", "Reload current profile settings from .ini file",
                             &TFormNightMode::ButtonReloadClick},
                         Btn{"Default All", "NightModeButtonDefaultAll", "Click here to set all controls to frontend default values",
                             &TFormNightMode::ButtonDefaultAllClick},
                         Btn{"New", "NightModeProfilesButtonNew", "Create a new profile", &TFormNightMode::ButtonNewClick},
                         Btn{"Delete", "NightModeProfilesButtonDelete", "Delete current profile", &TFormNightMode::ButtonDeleteClick}}) {
        TBitBtnEx *button = NewButton(QString::fromLatin1(b.caption), QString::fromLatin1(b.name), QString::fromLatin1(b.hint));
        // The method pointer is copied into the handler, because b refers to an element of a
        // temporary list that is gone after the loop.
        connect(button, &QPushButton::clicked, this, [this, click = b.click] { (this->*click)(); });
        row->addWidget(button);
    }
    TBitBtnEx *save = NewButton(QStringLiteral("Save"), QStringLiteral("NightModeProfilesButtonSave"),
                                QStringLiteral("Save current profile to .ini file"));
    connect(save, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
    // Puts Save in front of Delete. The row then holds six widgets (list, update, Reload, Default
    // All, New, Delete), so the index is 6 - 1 = 5. Another button at the end of the table would
    // shift Save with it.
    row->insertWidget(row->count() - 1, save);
    auto *v = new QVBoxLayout(box);
    v->addWidget(PanelBottom);
    return box;
}

QWidget *TFormNightMode::BuildNewProfileBox()
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("NightModeNewProfileBox"));
    box->setFrameShape(QFrame::Box);
    // The box lies over the colour groups, which would show through if its background were not
    // filled.
    box->setAutoFillBackground(true);
    auto *v = new QVBoxLayout(box);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("<b>Create A New Profile</b>")), 1);
    TBitBtnEx *close = NewButton(QStringLiteral("X"), QStringLiteral("NightModeNewProfileCloseLabel"));
    connect(close, &QPushButton::clicked, this, [this] { ButtonAbortClick(); });
    top->addWidget(close);
    v->addLayout(top);
    v->addWidget(new QLabel(QStringLiteral("Profile Name")));
    NightModeNewProfileProfileName = new QLineEdit;
    NightModeNewProfileProfileName->setObjectName(QStringLiteral("NightModeNewProfileProfileName"));
    NightModeNewProfileProfileName->setMaxLength(64);
    v->addWidget(NightModeNewProfileProfileName);
    NightModeNewProfileProfilesList = new QListWidget;
    NightModeNewProfileProfilesList->setObjectName(QStringLiteral("NightModeNewProfileProfilesList"));
    // A click does two things: the item becomes the source to copy from, and its name goes into
    // the edit as a starting point. Since that name is already taken, ButtonConfirmClick refuses
    // it until it is altered.
    connect(NightModeNewProfileProfilesList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { NightModeNewProfileProfileName->setText(item->text()); });
    v->addWidget(NightModeNewProfileProfilesList, 1);
    v->addWidget(new QLabel(QStringLiteral("You may select a profile above to copy its colors")));
    NightModeNewProfileUseColorsActiveProfile = new TAdvOfficeCheckBoxEx(QStringLiteral("Always Use Colors of The Active Profile"));
    NightModeNewProfileUseColorsActiveProfile->setObjectName(QStringLiteral("NightModeNewProfileUseColorsActiveProfile"));
    // Bound to the caller's integer and not to a field of the night colours, so the choice is
    // independent of the profile in use.
    binder_.Bind(NightModeNewProfileUseColorsActiveProfile, useActiveColors_);
    v->addWidget(NightModeNewProfileUseColorsActiveProfile);
    v->addWidget(new QLabel(QStringLiteral("Ignore profile selected above")));
    auto *buttons = new QHBoxLayout;
    TBitBtnEx *confirm = NewButton(QStringLiteral("Confirm"), QStringLiteral("NightModeNewProfileButtonConfirm"));
    TBitBtnEx *abort = NewButton(QStringLiteral("Abort"), QStringLiteral("NightModeNewProfileButtonAbort"));
    // The result is not needed here: when ButtonConfirmClick fails it returns before closing the
    // box, and the user can correct the name and try again.
    connect(confirm, &QPushButton::clicked, this, [this] { ButtonConfirmClick(); });
    connect(abort, &QPushButton::clicked, this, [this] { ButtonAbortClick(); });
    buttons->addStretch(1);
    buttons->addWidget(confirm);
    buttons->addWidget(abort);
    v->addLayout(buttons);
    return box;
}

// Steps the sample panel to its next look. Tags run from 1 to 6 and then start again, so a click
// at 6 leads to 1, and so does a start value outside that range.
void TFormNightMode::ClickMeClick()
{
    ButtonSampleTag = NextButtonSampleTag(ButtonSampleTag);
    const ButtonSamplePanelLook look = ButtonSamplePanelLookFor(ButtonSampleTag);
    // The last argument is the opposite of the look's gradient flag: true asks for a solid panel.
    SetPanelColors(NightModeButtonColorsSamplePanel, look.color1, look.color2, !look.gradient);
    // The samples are repainted along with the panel, because the background they are judged
    // against has just changed.
    for (TBitBtnEx *sample : NightModeButtonColorsSamplePanel->findChildren<TBitBtnEx *>())
        sample->update();
    for (TSpeedButtonEx *sample : NightModeButtonColorsSamplePanel->findChildren<TSpeedButtonEx *>())
        sample->update();
}

// Without a hook the message is dropped, so callers also have to signal a failure through their
// own result or by leaving things unchanged.
void TFormNightMode::Report(const QString &text)
{
    if (Hooks.ReportError)
        Hooks.ReportError(text);
}

// Runs after a value has been written to n_, since the previews and labels are drawn from there. A
// null control means that many values changed at once, as after a default button; the overlay
// folder is then not looked at.
void TFormNightMode::Changed(QWidget *control)
{
    UpdatePreviews();
    if (control && control == ToolBarOverlayIconsFolder) {
        QString &folder = n_.ToolBarOverlayIconsFolder;
        // An empty choice is stored as "Default" and shown as item 0, where FillOverlayIconFolders
        // puts that name. The blocker keeps the correction from coming back as another change.
        if (folder.isEmpty()) {
            folder = QStringLiteral("Default");
            const QSignalBlocker blocker(ToolBarOverlayIconsFolder);
            ToolBarOverlayIconsFolder->setCurrentIndex(0);
        }
        // overlayFolder_ holds the folder last announced or loaded. Comparing without case means
        // the hook runs for a move from "Default" to another folder, but not when the same item is
        // picked again.
        if (folder.compare(overlayFolder_, Qt::CaseInsensitive) != 0) {
            overlayFolder_ = folder;
            if (Hooks.OverlayFolderChanged)
                Hooks.OverlayFolderChanged();
        }
    }
    UpdateLabels();
    // Comes last, so the owner sees settings and dialog already in agreement.
    if (Hooks.ColorsChanged)
        Hooks.ColorsChanged();
}

void TFormNightMode::UpdateLabels()
{
    OpacityLabel->setText(QStringLiteral("Opacity [%1]").arg(n_.NightModeHintBox_Opacity));
    static const char *const positions[] = {"Top/Left",    "Top/Middle",  "Top/Right",     "Middle/Left",
                                            "Middle/Right", "Bottom/Left", "Bottom/Middle", "Bottom/Right"};
    const int p = n_.NightModeHintBox_Position;
    // The names run row by row without a centre, so 4 is "Middle/Left" and 5 is "Middle/Right". A
    // value outside 1 to 8, as a profile might hold, clears the label instead of reading past the
    // table.
    PositionLabel->setText(p >= 1 && p <= 8 ? QString::fromLatin1(positions[p - 1]) : QString());
    // Shows a font setting as a sample of itself: the label reads, for example, "Calibri, 9" in
    // that font, in its colour and on the background it will be used with.
    auto showFont = [](QLabel *label, const ThemeFont &f, quint32 background) {
        label->setFont(ThemeFontToQFont(f));
        label->setText(QStringLiteral("%1, %2").arg(f.name).arg(f.size));
        // A label does not paint its background by itself; without this the palette's Window
        // colour would have no effect.
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, ThemeColorToQColor(background));
        pal.setColor(QPalette::WindowText, ThemeColorToQColor(f.color));
        label->setPalette(pal);
    };
    showFont(NightModeGameDocsFont_Setting, n_.NightModeGameDocsFont_Setting, n_.NightModeGameDocumentsBackgroundColor);
    showFont(NightModeGamesListHeaderFont, n_.NightModeGamesListHeaderFont, n_.NightModeGamesListHeaderBackgroundColor);
}

// Carries the settings into the controls, the opposite direction of Changed. Call it whenever n_
// was written by code and not by a bound control.
void TFormNightMode::ReadSettings()
{
    binder_.Read();
    // Takes the loaded folder as already known, so that a later Changed does not report it as the
    // user's choice. After a profile load the owner is told through ProfileLoaded instead.
    overlayFolder_ = n_.ToolBarOverlayIconsFolder;
    UpdatePreviews();
    UpdateLabels();
}

void TFormNightMode::showEvent(QShowEvent *event)
{
    // The first showing fits the window to its groups, within the screen.
    if (!property("zvSized").toBool() && !UltraHD4KMode) {
        // Marks the dialog as sized, so later showings keep the size and place the user gave it.
        setProperty("zvSized", true);
        const QRect screenArea = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 900);
        // The colour boxes show their texts whole: where that makes the columns wider than the
        // screen, the longest captions go on to two lines, and the window takes the screen's width.
        const QSize around(60, PanelBottom->sizeHint().height() + 120);
        const int widest = screenArea.width() - 16;
        // Has to run before the size hints are read below, since wrapping makes the columns
        // narrower. With 1920 pixels available, widest is 1904 and the pages get 1904 - 60 = 1844.
        WrapCaptionsToWidth(widest - around.width());
        const QSize content = pages_->sizeHint().expandedTo(pages_->minimumSizeHint()) + around;
        const QSize room = screenArea.size() * 0.95;
        // The width is 95% of the screen, or more if the pages need it, but no more than widest or
        // than the content asks for. On 1920 x 1040 room is 1824 x 988: pages needing 1860 + 60 =
        // 1920 get 1904, while those needing 1760 get 1824, if the content is that wide. The
        // height stops at 95% and the rest scrolls.
        resize(std::min(content.width(), std::max(room.width(), std::min(widest, pages_->minimumSizeHint().width() + around.width()))),
               std::min(content.height(), room.height()));
        move(screenArea.center() - rect().center());
    }
    // The list names the active profile: the start-up reads the profile's name after the editor
    // was made, and its colours are already loaded.
    const QStringList names = ProfileNames();
    if (IsDefaultProfileName(theme_.NightModeProfile) || names.contains(theme_.NightModeProfile)) {
        // Selected under filling_, because the colours in memory already belong to this profile;
        // without the flag NightModeProfilesSelect would read the file once more.
        const int active = ProfileListIndex(names, theme_.NightModeProfile);
        if (NightModeProfiles->currentIndex() != active) {
            filling_ = true;
            NightModeProfiles->setCurrentIndex(active);
            filling_ = false;
        }
    } else if (NightModeProfiles->currentIndex() < 0 && NightModeProfiles->count() > 0) {
        // Reached when the theme names a profile that is not in the list and nothing is selected.
        // filling_ is off on purpose here: the first profile has to be loaded, not just displayed.
        NightModeProfiles->setCurrentIndex(0);
    }
    // Done at each showing, as the settings may have been changed elsewhere while the dialog was
    // hidden.
    ReadSettings();
    WidenToLargeColumns(this);
    QDialog::showEvent(event);
    NightModeProfiles->setFocus();
}

// Narrows the pages to the given width by letting the longest captions break over two or more
// lines. Captions shorter than the final limit are not touched.
void TFormNightMode::WrapCaptionsToWidth(int width)
{
    // The captions of the colour rows, the first column of each group's grid.
    QList<QLabel *> captions;
    for (QGridLayout *grid : pages_->findChildren<QGridLayout *>())
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            // widget() is null for the nested button rows, and the cast passes that on as null.
            // Headings span two columns and drop out; the font, opacity and position labels also
            // meet the test and are treated as captions.
            if (auto *label = qobject_cast<QLabel *>(grid->itemAt(i)->widget()); label && column == 0 && columnSpan == 1)
                captions << label;
        }
    // Starts at the width of the longest caption, so that the first step already affects it.
    int limit = 0;
    for (const QLabel *label : std::as_const(captions))
        limit = std::max(limit, label->fontMetrics().horizontalAdvance(label->text()));
    // The groups' least width follows their captions once the nested layouts have heard of the
    // change, a level at a time.
    const auto leastWidth = [this] {
        // A null receiver means the requests of all widgets. Only layout requests are delivered,
        // so no input or paint event is handled in the middle of the showing. The fixed number of
        // rounds bounds the work.
        for (int level = 0; level < 8; ++level)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return pages_->minimumSizeHint().width();
    };
    // Each pass takes 10 pixels off and measures again. A longest caption of 215 gives limits of
    // 205, 195 and so on down to 65, where the loop ends because 65 is no longer above 70, even if
    // the pages are still too wide; the scroll area then takes care of the rest.
    while (leastWidth() > width && limit > 70) {
        limit -= 10;
        for (QLabel *label : std::as_const(captions))
            if (label->fontMetrics().horizontalAdvance(label->text()) > limit) {
                // The text's full width is measured again in each pass, wrapped or not, so a
                // caption narrowed earlier gets the new, smaller width too.
                label->setWordWrap(true);
                label->setFixedWidth(limit);
            }
    }
}

// Writes the defaults to n_ first, then updates the controls, then tells the owner. The profile's
// file is not touched until it is saved or another profile is chosen.
void TFormNightMode::DefaultButtonClick(const QString &name, int tag)
{
    if (!ApplyNightModeDefaults(n_, name, tag))
        return;
    // Runs for both tags and after the defaults were written, so the font set by the owner
    // replaces the colour that Tag 1 has just stored.
    if (name == QLatin1String("NightModeGamesListHeaderButtonDefault") && Hooks.HeaderFontDefault)
        Hooks.HeaderFontDefault();
    ReadSettings();
    Changed(nullptr);
}

// The same path as a single default button, for the whole table at once. The font hook needs no
// test of the name, as the header is part of the table. The file keeps its old values, so "Reload"
// can still bring them back.
void TFormNightMode::ButtonDefaultAllClick()
{
    ApplyNightModeDefaultAll(n_);
    if (Hooks.HeaderFontDefault)
        Hooks.HeaderFontDefault();
    ReadSettings();
    Changed(nullptr);
}

void TFormNightMode::FillOverlayIconFolders()
{
    const QString current = n_.ToolBarOverlayIconsFolder.isEmpty() ? QStringLiteral("Default") : n_.ToolBarOverlayIconsFolder;
    // Clearing and refilling changes the current item several times. With signals on, the binding
    // would store these passing names as the user's folder.
    const QSignalBlocker blocker(ToolBarOverlayIconsFolder);
    ToolBarOverlayIconsFolder->clear();
    // Another user's folder where others may write is not offered.
    QStringList folders;
    ListSubfolders(OverlayIconsFolder(), folders, true, false);
    folders.sort(Qt::CaseInsensitive);
    // This folder is left out of the choice, however its name is capitalised.
    folders.removeIf([](const QString &f) { return f.compare(QLatin1String("img_dark"), Qt::CaseInsensitive) == 0; });
    // Added after the sort so that it stays at index 0, which the fallback below and Changed both
    // count on.
    ToolBarOverlayIconsFolder->addItem(QStringLiteral("Default"));
    ToolBarOverlayIconsFolder->addItems(folders);
    // This match compares whole names without regard to case, so a folder stored in other capitals
    // is still found. If it is gone, "Default" is displayed, while the stored name stays as it was
    // because signals are blocked.
    const int index = ToolBarOverlayIconsFolder->findText(current, Qt::MatchFixedString);
    ToolBarOverlayIconsFolder->setCurrentIndex(index < 0 ? 0 : index);
    overlayFolder_ = ToolBarOverlayIconsFolder->currentText();
}

// Names in the order of the combo box, so a position found in this list can be used directly as
// its index.
QStringList TFormNightMode::ProfileNames() const
{
    QStringList names;
    for (int i = 0; i < NightModeProfiles->count(); ++i)
        names.append(NightModeProfiles->itemText(i));
    return names;
}

// Falls back to "Default.ini" when the name yields no path, so the result is not empty. The folder
// is joined as it stands and has to end with a separator. The answer depends on
// theme_.NightModeProfile at the time of the call, so it matters whether that is changed before or
// after a save.
QString TFormNightMode::ActiveProfileFile() const
{
    const QString file = ProfileFilePath(folder_, theme_.NightModeProfile);
    return file.isEmpty() ? folder_ + QStringLiteral("Default.ini") : file;
}

// Refills the list if asked to or if it is empty, then selects wanted, or the active profile when
// wanted is empty. The selection always leads to a load: for the active profile its file is read
// again without saving first, for another one the profile being left is saved.
void TFormNightMode::FillNightModeProfiles(bool clear, const QString &wanted)
{
    filling_ = true;
    if (clear || NightModeProfiles->count() == 0) {
        NightModeProfiles->clear();
        // The profiles' folder is listed only where the link rule lets it be read; "Default" stays.
        NightModeProfiles->addItems(ListNightModeProfiles(folder_));
    }
    const int index = ProfileListIndex(ProfileNames(), wanted.isEmpty() ? theme_.NightModeProfile : wanted);
    // Adding items makes the first one current, and setting the same index again would emit
    // nothing. Going to -1 while filling_ is on turns the last line into a real change, which is
    // what triggers the load.
    NightModeProfiles->setCurrentIndex(-1);
    filling_ = false;
    NightModeProfiles->setCurrentIndex(index);
}

// Handles each change of the list's index, made by the user or by code. It saves the old profile,
// takes over the new name, loads its colours and informs the owner, in that order.
void TFormNightMode::NightModeProfilesSelect()
{
    if (filling_)
        return;
    const QString name = NightModeProfiles->currentText();
    if (name.isEmpty())
        return;
    // The profile being left keeps its edits.
    if (name != theme_.NightModeProfile)
        ButtonSaveClick();
    // The name may change only after the save above, because ButtonSaveClick finds its file
    // through it; the other way round, the old colours would overwrite the chosen profile.
    theme_.NightModeProfile = name;
    // Read into a separate object, so a failed load leaves nothing half read in n_; the built-in
    // values are used then. Assigning to n_ as a whole keeps it in place, which the bound controls
    // depend on.
    NightModeColors loaded;
    if (LoadNightModeProfile(loaded, ActiveProfileFile()))
        n_ = loaded;
    else
        n_ = NightModeColors();
    ReadSettings();
    if (Hooks.ProfileLoaded)
        Hooks.ProfileLoaded();
}

// Reads the selected profile again without saving, which discards the edits made since the last
// save.
void TFormNightMode::ButtonReloadClick()
{
    if (NightModeProfiles->currentIndex() < 0)
        return;
    const QString name = NightModeProfiles->currentText();
    theme_.NightModeProfile = name;
    NightModeColors loaded;
    // Unlike a switch of profile, a failed load here keeps the colours in memory instead of going
    // back to the built-in ones.
    if (LoadNightModeProfile(loaded, ActiveProfileFile()))
        n_ = loaded;
    ReadSettings();
    if (Hooks.ProfileLoaded)
        Hooks.ProfileLoaded();
}

// Writes n_ to the file of the profile that theme_ names, not the one the list shows; during a
// switch the two differ. A failure is reported and returned, and n_ stays as it is, so saving can
// be tried again.
bool TFormNightMode::ButtonSaveClick()
{
    ForceFileFolder(ActiveProfileFile());
    const ThemeSaveResult result = SaveNightModeProfile(n_, ActiveProfileFile());
    if (!result.Ok())
        Report(result.errorText);
    return result.Ok();
}

void TFormNightMode::ButtonDeleteClick()
{
    const QString name = NightModeProfiles->currentText();
    // The default profile cannot be deleted, as it is what the dialog goes back to after any other
    // one is removed.
    if (NightModeProfiles->currentIndex() < 0 || IsDefaultProfileName(name))
        return;
    const QString file = ProfileFilePath(folder_, name);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // Without a function to ask, nothing is deleted.
    if (!ConfirmDelete || !ConfirmDelete(file))
        return;
    // On failure the list and the active profile stay untouched, so the dialog still matches what
    // is on disk.
    if (!DeleteNightModeProfile(folder_, name)) {
        Report(QStringLiteral("Could not delete \"%1\".").arg(file));
        return;
    }
    // Set before the list changes. If the old name were still active, selecting "Default" would
    // count as leaving that profile, and the save on leaving would write the deleted file anew.
    theme_.NightModeProfile = QStringLiteral("Default");
    filling_ = true;
    // Removing the current item makes Qt select a neighbour, which would load that profile if
    // filling_ were off. The step to -1 then makes sure that index 0 counts as a change and is
    // loaded.
    NightModeProfiles->removeItem(NightModeProfiles->currentIndex());
    NightModeProfiles->setCurrentIndex(-1);
    filling_ = false;
    NightModeProfiles->setCurrentIndex(0);
}

// Lists the profiles that can serve as a source. The active one is bold and preselected, so
// confirming without another choice copies it.
void TFormNightMode::FillNewProfileList()
{
    // With a single profile there is nothing to choose from. The list stays empty and
    // ButtonConfirmClick uses the active profile.
    if (NightModeProfiles->count() == 1)
        return;
    NightModeNewProfileProfilesList->clear();
    for (const QString &name : ProfileNames()) {
        // The item adds itself to the list passed as its parent, so there is no separate call to
        // add it.
        auto *item = new QListWidgetItem(name, NightModeNewProfileProfilesList);
        if (name == theme_.NightModeProfile) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            NightModeNewProfileProfilesList->setCurrentItem(item);
            NightModeNewProfileProfilesList->scrollToItem(item);
        }
    }
}

void TFormNightMode::ButtonNewClick()
{
    FillNewProfileList();
    // The bar stays off while the box is open, so the active profile cannot be switched or deleted
    // under it. ButtonAbortClick enables it again.
    PanelBottom->setEnabled(false);
    // As large as its captions need (the large-screen fonts), within the window.
    const QSize size = NightModeNewProfileBox->sizeHint().expandedTo(QSize(420, 420)).boundedTo(this->size() - QSize(40, 40));
    NightModeNewProfileBox->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                                        size.height());
    NightModeNewProfileBox->show();
    // Brings the box in front of the groups and of an open preview.
    NightModeNewProfileBox->raise();
    NightModeNewProfileProfileName->setFocus();
}

// Creates a profile as a copy of the chosen source and switches to it. Every failure returns
// before the box is closed, so the typed name and the selection are kept for another try.
bool TFormNightMode::ButtonConfirmClick()
{
    const QString name = NightModeNewProfileProfileName->text().trimmed();
    // Names that differ only in case count as the same: "blue" is refused when "Blue" exists.
    // Spaces at both ends were cut off before, so a name of spaces alone is refused as empty.
    if (name.isEmpty() || ProfileNames().contains(name, Qt::CaseInsensitive) || !IsValidProfileName(name)) {
        BlinkControl(NightModeNewProfileProfileName, true);
        return false;
    }
    // The active profile is the source unless the list names another one. It stays so when the
    // check box asks for it, when nothing is selected, or when the selected name yields no path.
    QString source = ActiveProfileFile();
    const QListWidgetItem *selected = NightModeNewProfileProfilesList->currentItem();
    if (!useActiveColors_ && selected && NightModeNewProfileProfilesList->selectedItems().size() > 0) {
        const QString file = ProfileFilePath(folder_, selected->text());
        if (!file.isEmpty())
            source = file;
    }
    // The source as last saved: the active profile is saved just after the copy, so the new
    // profile does not take its unsaved edits.
    if (!QFileInfo(source).isFile())
        ButtonSaveClick();
    const ProfileCreateResult result = CreateNightModeProfile(folder_, name, source, ProfileNames());
    // A refusal concerns the name and is shown at the edit, like the test above. A failed copy has
    // a cause of its own, so its text goes to the owner.
    if (result.outcome == ProfileCreateResult::Refused) {
        BlinkControl(NightModeNewProfileProfileName, true);
        return false;
    }
    if (result.outcome == ProfileCreateResult::CopyFailed) {
        Report(result.errorText);
        return false;
    }
    ButtonSaveClick();
    // Cleared and read anew so that the new file appears in the list. Selecting its name runs
    // NightModeProfilesSelect, which makes it the active profile and loads the copied colours.
    FillNightModeProfiles(true, name);
    // The way out after success as well: it closes the box and enables the profile bar again.
    ButtonAbortClick();
    return true;
}

// Clears both inputs, so the next opening starts without the old name or selection, and gives the
// profile bar back. No profile is changed here.
void TFormNightMode::ButtonAbortClick()
{
    NightModeNewProfileProfilesList->clear();
    NightModeNewProfileProfileName->clear();
    NightModeNewProfileBox->hide();
    PanelBottom->setEnabled(true);
}

#include "moc_uNightMode.cpp"
