/*
 * Draws the notice that reports which picture archive is being listed: an icon on the left and
 * four caption lines to its right. The constructor creates the labels, hides the panel and lays it
 * out once. LayoutZipIndexPanel and IconSize both read the global UltraHD4KMode, so the layout has
 * to be run again after that mode changes. ApplyColors follows the global NightModeEnabled in the
 * same way, and ShowStep changes the icon and texts without touching size or colours.
 */
#include "ui/imagepanels/uZipIndexPanel.h"

#include "core/Globals.h"
#include "appearance/ControlTheme.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/TShadowLabel.h"
#include "appearance/ThemeSettings.h"

#include <QLabel>

TZipIndexPanel::TZipIndexPanel(QWidget *parent) : TPanelEx(parent)
{
    setObjectName(QStringLiteral("PanelInitZipFile"));
    SetEnableCustomBorder(TPanelEx::ecbDouble);
    InitZipSystemIcon = new QLabel(this);
    InitZipSystemIcon->setObjectName(QStringLiteral("InitZipSystemIcon"));
    InitZipSystemIcon->setAlignment(Qt::AlignCenter);
    const auto label = [this](const char *name, const QString &text) {
        auto *l = new TShadowLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->SetCaption(text);
        // With automatic sizing off, the label keeps the width the layout gives it, and a long
        // system or archive name ends in an ellipsis instead of running out of the panel.
        l->SetAutoSize(false);
        l->SetTransparent(true);
        l->SetEllipsType(TShadowLabel::etEndEllips);
        return l;
    };
    LabelInitZipTitle = label("LabelInitZipTitle", QStringLiteral("Initializing Zipped Images Contents Array"));
    SetLabelFontName(LabelInitZipTitle, QString());
    LabelInitZipSystemTitle = label("LabelInitZipSystemTitle", QString());
    QFont bold = LabelInitZipSystemTitle->font();
    bold.setBold(true);
    LabelInitZipSystemTitle->setFont(bold);
    LabelInitZipImageCategory = label("LabelInitZipImageCategory", QString());
    LabelInitZipFile = label("LabelInitZipFile", QString());
    // The tooltip also stores the tail of the caption, opening with the closing quote: ShowStep
    // joins it on, so an archive "snap.zip" reads: Parsing "snap.zip" list in RAM for fast access.
    // Changing this text changes the visible line too.
    LabelInitZipFile->setToolTip(QStringLiteral("\" list in RAM for fast access."));
    // Qt shows child widgets together with their parent unless they were hidden explicitly, so
    // without this the empty notice would appear with the window.
    hide();
    LayoutZipIndexPanel();
}

int TZipIndexPanel::IconSize() const { return UltraHD4KMode ? 68 : 48; }

void TZipIndexPanel::LayoutZipIndexPanel()
{
    const bool large = UltraHD4KMode;
    const QSize size = large ? QSize(657, 145) : QSize(374, 96);
    // The icon's width is compared as well as the panel's size, so a panel that merely happens to
    // have the right size still gets its children placed.
    if (this->size() == size && InitZipSystemIcon->width() == IconSize())
        return;
    resize(size);
    const int icon = IconSize();
    // The icon is centred vertically: (96 - 48) / 2 = 24 pixels from the top, or (145 - 68) / 2 =
    // 38 in the large mode.
    SetControlBounds(InitZipSystemIcon, large ? 14 : 8, (size.height() - icon) / 2, icon, icon);
    const int left = icon + (large ? 28 : 16);
    // What remains beside the icon: 374 - 64 - 6 = 304 pixels, or 657 - 96 - 12 = 549 in the large
    // mode.
    const int width = size.width() - left - (large ? 12 : 6);
    if (large) {
        SetLabelLayout(LabelInitZipTitle, left, 10, width, 30, 15, -1);
        SetLabelLayout(LabelInitZipSystemTitle, left, 44, width, 28, 14, -1);
        SetLabelLayout(LabelInitZipImageCategory, left, 76, width, 26, 13, -1);
        SetLabelLayout(LabelInitZipFile, left, 106, width, 26, 12, -1);
    } else {
        SetLabelLayout(LabelInitZipTitle, left, 8, width, 18, 9, -1);
        SetLabelLayout(LabelInitZipSystemTitle, left, 29, width, 17, 9, -1);
        SetLabelLayout(LabelInitZipImageCategory, left, 49, width, 16, 9, -1);
        SetLabelLayout(LabelInitZipFile, left, 69, width, 16, 8, -1);
    }
}

void TZipIndexPanel::ApplyColors(const ThemeSettings &settings)
{
    // The settings are read for Night Mode alone; the light colours below are fixed values, so a
    // change to the light theme's settings does not reach this panel.
    if (NightModeEnabled) {
        const NightModeColors &n = settings.night;
        SetPanelColors(this, n.NightModeSearchGamesPanelTopColor, n.NightModeSearchGamesPanelBottomColor,
                       !n.NightModeSearchGamesPanelGradientBar);
        SetPanelFrameColors(this, n.NightModeSearchGamesPanelOuterFrameColor, n.NightModeSearchGamesPanelInnerFrameColor);
        SetShadowLabelColors(LabelInitZipTitle, n.NightModePanelColorsTitleFontColor,
                             n.NightModePanelColorsTitleShadowFontColor, n.NightModePanelColorsTitleShadowEnabled);
        SetShadowLabelColors(LabelInitZipSystemTitle, n.NightModePanelColorsTitle2FontColor,
                             n.NightModePanelColorsTitle2ShadowFontColor, n.NightModePanelColorsTitle2ShadowEnabled);
        SetShadowLabelColors(LabelInitZipImageCategory, n.NightModePanelColorsImageCategoryTextFontColor, -1, false);
        SetShadowLabelColors(LabelInitZipFile, n.NightModePanelColorsImageZipTextFontColor, -1, false);
        return;
    }
    SetPanelColors(this, -1, 0x808080, false);
    SetPanelThemeColors(this, -1, 0x808080, -1, -1, false);
    SetShadowLabelColors(LabelInitZipTitle, 0x000000, -1, false);
    SetShadowLabelColors(LabelInitZipSystemTitle, 0x824600, -1, false);
    SetShadowLabelColors(LabelInitZipImageCategory, 0xF0FBFF, -1, false);
    SetShadowLabelColors(LabelInitZipFile, 0xFFFFFF, -1, false);
}

void TZipIndexPanel::ShowStep(const QPixmap &icon, const QString &system, const QString &category, const QString &archiveName)
{
    // A null icon must clear the label, or the previous system's icon would stay beside the new
    // texts.
    if (icon.isNull())
        InitZipSystemIcon->clear();
    else
        InitZipSystemIcon->setPixmap(icon);
    LabelInitZipSystemTitle->SetCaption(system);
    LabelInitZipImageCategory->SetCaption(category);
    LabelInitZipFile->SetCaption(QStringLiteral("Parsing \"") + archiveName + LabelInitZipFile->toolTip());
}

#include "moc_uZipIndexPanel.cpp"
