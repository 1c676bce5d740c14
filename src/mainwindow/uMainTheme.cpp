// Night Mode and light mode of the main window: the frame's panels, splitter bars, lists, menus and
// status bar take the active colour set; the filter windows, the status window and the busy box
// follow.
#include "mainwindow/uMainTheme.h"
#include "mainwindow/uMainToolBar.h"
#include "mainwindow/MainFilters.h"
#include "mainwindow/MainIcons.h"
#include "mainwindow/uMainImages.h"

#include "core/Globals.h"
#include "ui/common/uMessageBox.h"
#include "ui/common/uStatus.h"
#include "appearance/ControlTheme.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/ListTheme.h"
#include "appearance/SelectionBarDelegate.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TComboBox2Ex.h"
#include "appearance/TEditEx.h"
#include "appearance/TPanelEx.h"
#include "appearance/TShadowLabel.h"
#include "appearance/TSplitterEx.h"
#include "appearance/ThemeState.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "ui/nightmode/uNightMode.h"
#include "ui/gameslist/ListViewHelpers.h"
#include "ui/common/PictureFiles.h"
#include "appearance/OwnerDrawnMenus.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMainDocuments.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <iterator>

void SetPanelGradient(TPanelEx *panel, bool gradient)
{
    if (!panel)
        return;
    const TPanelEx::TvgStyle style = gradient ? TPanelEx::vgSimple : TPanelEx::vgSolid;
    if (panel->Style() != style)
        panel->SetStyle(style);
}

void SetToolBarPanelBorder(TPanelEx *panel, int height)
{
    if (!panel)
        return;
    panel->SetEnableCustomBorder(TPanelEx::ecbNone);
    if (height > 0 && panel->height() != height)
        panel->setFixedHeight(height);
}

void SetPanelHeightWithBorder(TPanelEx *panel, int height)
{
    if (!panel)
        return;
    const int extra = panel->EnableCustomBorder() == TPanelEx::ecbSingle   ? 2
                      : panel->EnableCustomBorder() == TPanelEx::ecbDouble ? 4
                                                                           : 0;
    if (panel->height() != height + extra)
        panel->setFixedHeight(height + extra);
}

void CopyPanelColors(const TPanelEx *source, TPanelEx *destination)
{
    if (!source || !destination)
        return;
    destination->SetStyle(source->Style());
    destination->SetColor1(source->Color1());
    destination->SetColor2(source->Color2());
}

void ApplyGamesListSplitterTheme(TSplitterEx *bar, int styleIndex, quint32 singleColor, quint32 singleColorHot,
                                 bool showGrip)
{
    if (!bar)
        return;
    if (styleIndex < 0 || styleIndex >= int(TSplitterEx::tsCustom))
        styleIndex = TSplitterEx::tsSolidColor;
    bar->Appearance().SetSingleColor(singleColor);
    bar->Appearance().SetSingleColorHot(singleColorHot);
    // A style takes the single colours when it is set, so it is set again after they change.
    bar->SetStyle(TSplitterEx::tsCustom);
    bar->SetStyle(TSplitterEx::TTMSStyle(styleIndex));
    bar->SetGripStyle(showGrip ? TSplitterEx::sgDots : TSplitterEx::sgNone);
}

QFont GamesListHeaderFont(const ThemeFont &font)
{
    QFont f(ResolveFontFamily(font.name.isEmpty() ? GetStandardFontName() : font.name));
    int size = font.size > 0 ? font.size : GetDefaultFontSize();
    if (UltraHD4KMode && size <= 15)
        size = 16;
    f.setPointSize(size);
    f.setBold(font.style & 1);
    f.setItalic(font.style & 2);
    f.setUnderline(font.style & 4);
    f.setStrikeOut(font.style & 8);
    return f;
}

void ApplyGamesListViewTheme(QAbstractItemView *view, const MainWindowColors &colors, bool full)
{
    if (!view)
        return;
    // Scroll bars and the in-place editor take the dark control set at night.
    ApplyDarkThemeToControl(view, false);
    QPalette pal = view->palette();
    const QColor background = ThemeColorToQColor(colors.listBackgroundColor);
    QBrush base(background);
    if (colors.listBackgroundImageEnabled && colors.listTileBackground) {
        const QPixmap picture = QPixmap::fromImage(ReadPictureFile(colors.listBackgroundImage));
        if (!picture.isNull())
            base = QBrush(background, picture);
    }
    const quint32 text = GetContrastTextColor(colors.listBackgroundColor) == 0 ? 0x000000 : DarkControlColors::Text;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setBrush(group, QPalette::Base, base);
        pal.setColor(group, QPalette::AlternateBase, background);
        pal.setColor(group, QPalette::Window, background);
        if (group != QPalette::Disabled)
            pal.setColor(group, QPalette::Text, ThemeColorToQColor(text));
    }
    // The selected row's text takes the contrast colour of its bar, so it stays readable whatever
    // colours the profile gives the bar.
    pal.setColor(QPalette::Active, QPalette::Highlight, ThemeColorToQColor(colors.selection.gradientTop));
    pal.setColor(QPalette::Active, QPalette::HighlightedText,
                 ThemeColorToQColor(GetContrastTextColor(colors.selection.gradientTop)));
    pal.setColor(QPalette::Inactive, QPalette::Highlight, ThemeColorToQColor(colors.selection.inactiveGradientTop));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 ThemeColorToQColor(GetContrastTextColor(colors.selection.inactiveGradientTop)));
    // The selection bar of the mode: gradient, frame, alpha blending and round corners, with its
    // missing-ROMs/CHDs twin.
    auto *bars = dynamic_cast<TSelectionBarDelegate *>(view->itemDelegate());
    if (bars)
        bars->SetBars(colors.selection, colors.selectionMissing);
    view->setPalette(pal);
    view->viewport()->setAutoFillBackground(true);
    if (bars)
        view->viewport()->update();

    auto *tree = qobject_cast<QTreeView *>(view);
    QHeaderView *header = tree ? tree->header() : nullptr;
    if (!header || !full)
        return;
    // Light mode draws the platform's header; only its font colour is the set's.
    QPalette headerPal = colors.headerThemed ? QApplication::palette() : pal;
    if (!colors.headerThemed) {
        headerPal.setColor(QPalette::Button, ThemeColorToQColor(colors.headerColor));
        headerPal.setColor(QPalette::Window, ThemeColorToQColor(colors.headerColor));
        headerPal.setColor(QPalette::Light, ThemeColorToQColor(colors.headerColorHot));
        headerPal.setColor(QPalette::Mid, ThemeColorToQColor(colors.headerColorDown));
        headerPal.setColor(QPalette::Dark, ThemeColorToQColor(colors.headerColorDown));
    }
    headerPal.setColor(QPalette::ButtonText, ThemeColorToQColor(colors.headerFont.color));
    headerPal.setColor(QPalette::WindowText, ThemeColorToQColor(colors.headerFont.color));
    header->setPalette(headerPal);
    const QFont font = GamesListHeaderFont(colors.headerFont);
    if (header->font() != font)
        header->setFont(font);
}

void ApplyThemeToSearchPanels(QWidget *window, const MainWindowColors &c)
{
    if (!window)
        return;
    const bool night = c.night;
    auto *title = window->findChild<TEditEx *>(QStringLiteral("FilterGameTitle_ToolBar"));
    auto *cpu = window->findChild<TEditEx *>(QStringLiteral("FilterCPU"));
    // The two filter edits: the set's colours; the custom frame only at night.
    if (title) {
        title->SetColor(c.searchEditBackgroundColor);
        title->SetFontColor(c.searchEditFontColor);
        title->SetColorFrame(c.searchEditFrameColor);
        title->SetColorFrameFocused(c.searchEditFocusedFrameColor);
        title->SetUseCustomBorder(c.searchEditCustomBorder);
    }
    if (cpu) {
        cpu->SetColor(night ? c.searchEditBackgroundColor : 0xFFFFFF);
        cpu->SetFontColor(night ? c.searchEditFontColor : 0x000000);
        cpu->SetColorFrame(c.searchEditFrameColor);
        cpu->SetColorFrameFocused(c.searchEditFocusedFrameColor);
        cpu->SetUseCustomBorder(c.searchEditCustomBorder);
    }
    if (auto *list = window->findChild<TComboBox2Ex *>(QStringLiteral("FilterCPUList"))) {
        SetComboBoxDrawStyle(list, false);
        ApplyNightModeToComboBox(list, night, night ? cpu : nullptr, false);
    }
    auto setTextColor = [](QWidget *w, quint32 color) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, ThemeColorToQColor(color));
        w->setPalette(pal);
    };
    if (auto *field = window->findChild<QLabel *>(QStringLiteral("LabelSearchGamesBy_ToolBar")))
        setTextColor(field, c.searchFieldFontColor);
    // The CPU filter panel: the panels' colours at night, solid 0xF1F1F1 in light mode. Its
    // labels and the marks of its two buttons take the profile's filter text colour, made
    // readable on the panel (the built-in night colour is dark grey, as the panel is).
    if (auto *panel = window->findChild<QWidget *>(QStringLiteral("PanelFilterCPU"))) {
        const quint32 background = night ? c.panelsTopColor : 0xF1F1F1;
        const quint32 text = ReadableTextColor(night ? c.searchFilterFontColor : 0x000000, background);
        if (auto *own = qobject_cast<TPanelEx *>(panel)) {
            if (night) {
                SetPanelGradient(own, c.panelsGradient);
                SetPanelThemeColors(own, c.panelsTopColor, c.panelsBottomColor, -1, -1, false);
            } else {
                SetPanelColors(own, 0xF1F1F1, -1, true);
                SetPanelThemeColors(own, 0xF1F1F1, ThemeNoColor, -1, -1, false);
            }
        } else {
            SetWidgetColors(panel, background, text);
        }
        for (QLabel *label : panel->findChildren<QLabel *>())
            if (label->objectName() != QLatin1String("FilterCPU_ButtonClose"))
                setTextColor(label, text);
        for (TShadowLabel *label : panel->findChildren<TShadowLabel *>())
            SetShadowLabelColors(label, text, night ? -1 : 0xFFFFFF, false);
    }
}

namespace {

// The switch's view of the main window.
class FormMainTheme : public MainWindowTheme {
public:
    explicit FormMainTheme(TFormMain &window) : w_(window) {}
    bool StartupInProgress() const override { return w_.StartupInProgress; }
    void BeginListsUpdate() override
    {
        for (QAbstractItemView *view : GamesListViews())
            view->setUpdatesEnabled(false);
    }
    void EndListsUpdate() override
    {
        for (QAbstractItemView *view : GamesListViews()) {
            view->setUpdatesEnabled(true);
            view->viewport()->update();
        }
    }
    void ApplyMainWindowColors(const MainWindowColors &colors, bool full) override
    {
        w_.ApplyMainWindowColors(colors, full);
    }
    void ApplyThemeToFilterForms(bool refresh) override { w_.ApplyThemeToFilterForms(refresh); }
    void ReportMissingFiles(const QStringList &files) override
    {
        PrepareMessageBox(false);
        for (const QString &file : files)
            AddMessageBoxText(file + QStringLiteral("\r\n"), ThemePalette[2]);
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("File not found."), -1, MessageIconError, 0, 2);
    }
    void ResetApplicationHints() override
    {
        // Hints follow the mode: the night hint colours, or the light hint box.
        QPalette hints = QToolTip::palette();
        const bool night = NightModeEnabled != 0;
        hints.setColor(QPalette::ToolTipBase, ThemeColorToQColor(night ? ThemeFormColor[1] : 0xF8F4F3));
        hints.setColor(QPalette::ToolTipText, ThemeColorToQColor(night ? ThemeTextColor[1] : 0x000000));
        QToolTip::setPalette(hints);
        QToolTip::hideText();
    }
    void FocusGamesList() override
    {
        if (w_.GamesListView && w_.isVisible())
            w_.GamesListView->setFocus();
    }

    QList<QAbstractItemView *> GamesListViews() const
    {
        QList<QAbstractItemView *> views;
        if (w_.GamesListStack)
            for (QAbstractItemView *view : w_.GamesListStack->findChildren<QAbstractItemView *>())
                if (!qobject_cast<QHeaderView *>(view))
                    views << view;
        if (auto *machines = w_.findChild<QAbstractItemView *>(QStringLiteral("MachinesListSidePanel")))
            views << machines;
        return views;
    }

private:
    TFormMain &w_;
};

// The main window's menus take the base font size wherever and whenever they are made: a menu
// made after the mode was set (later in the start-up, or on demand) gets it before it first
// measures its items; the menus that exist at a mode switch get it from UpdateMenuFontSizes.
class MenuFontFollower : public QObject {
public:
    explicit MenuFontFollower(QWidget *window) : QObject(window), window_(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto *menu = qobject_cast<QMenu *>(watched))
                for (const QObject *o = menu->parent(); o; o = o->parent())
                    if (o == window_) {
                        SetPopupMenuFontSize(menu);
                        break;
                    }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *window_;
};

// The long-lived windows that follow the mode, found by name so that they may come and go.
QWidget *TopLevelByName(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

}   // namespace

void TFormMain::SetupMainWindowTheme()
{
    themeWindow_ = std::make_unique<FormMainTheme>(*this);
    // The hooks outlive this window (the busy box is shared): they answer false once it is gone.
    const QPointer<TFormMain> self(this);
    SetBusyBoxHooks({[self] { return self && self->StartupInProgress; },
                     [self] { return self && self->GamesModel && self->GamesModel->IsGrouped(); }});
    if (MenuEnableNightMode) {
        // The menu item's own toggling of the flag is replaced by the whole switch.
        disconnect(MenuEnableNightMode, &QAction::triggered, this, nullptr);
        MenuEnableNightMode->setEnabled(true);
        connect(MenuEnableNightMode, &QAction::triggered, this, [this] { MenuEnableNightModeClick(); });
    }
    // The message box's "Night Mode" check box switches the whole program the same way.
    MessageBoxHooks().NightModeChanged = [this](bool checked) { SwitchNightMode(checked); };
    if (QAction *item = ActionByName("Menu4KModeDisable")) {
        item->setEnabled(true);
        SetMenuItemHint(item, QStringLiteral("UltraHD resolution controls, texts, icons"));
        connect(item, &QAction::triggered, this, [this] { Menu4KModeDisableClick(); });
    }
    if (QAction *item = ActionByName("Menu4KModeReadMe")) {
        item->setEnabled(true);
        SetMenuItemHint(item, QStringLiteral("What is this for ?"));
        connect(item, &QAction::triggered, this, [this] { Menu4KModeReadMeClick(); });
    }
    UpdateMenuFontSizes();
    new MenuFontFollower(this);
    ApplyNightMode(false);
}

void TFormMain::ApplyNightMode(bool refresh)
{
    if (MenuEnableNightMode && MenuEnableNightMode->isChecked() != (NightModeEnabled != 0))
        MenuEnableNightMode->setChecked(NightModeEnabled != 0);
    ::ApplyNightMode(*themeWindow_, Theme, refresh);
    if (!refresh) {
        themeWindow_->ResetApplicationHints();
        RestyleOpenWindows();
    }
    if (Icons && !StartupInProgress)
        Icons->NightModeChanged();
}

void TFormMain::MenuEnableNightModeClick()
{
    SwitchNightMode(MenuEnableNightMode && MenuEnableNightMode->isChecked());
}

void TFormMain::SwitchNightMode(bool on)
{
    // The one way the mode changes (the menu item, the message box's check box): the menu item
    // follows the flag, then, unless the program is starting, everything is restyled.
    if (MenuEnableNightMode && MenuEnableNightMode->isChecked() != on) {
        const QSignalBlocker block(MenuEnableNightMode);
        MenuEnableNightMode->setChecked(on);
    }
    ::MenuEnableNightModeClick(*themeWindow_, Theme, on);
    if (StartupInProgress)
        return;
    RestyleOpenWindows();
    if (Icons)
        Icons->NightModeChanged();
}

void TFormMain::RestyleOpenWindows()
{
    // Windows that are open now follow the mode at once; the others follow it when they show.
    // The Night Mode editor looks dark in both modes.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w != FormNightMode && w->isVisible() && FormHasNightStyling(w))
            ApplyNightModeToForm(w, &Theme.night);
}

void TFormMain::ApplyMainWindowColors(const MainWindowColors &c, bool full)
{
    ThemeColors = c;
    // Each mode has its own games-list fonts, colours included; while starting they are read
    // for the mode with the other display settings.
    if (full && !StartupInProgress)
        ApplyGameFonts();
    if (Documents)
        Documents->ApplyFontAndColors();
    // Tool bar: the set's gradient (light mode may draw the platform's tool bar instead).
    if (auto *toolBar = qobject_cast<TPanelEx *>(PanelToolBar)) {
        if (c.night) {
            SetPanelGradient(toolBar, c.toolBarGradient);
            SetPanelThemeColors(toolBar, c.toolBarTopColor, c.toolBarBottomColor, -1, -1, false);
        } else {
            if (c.toolBarWindowsTheme) {
                if (toolBar->Style() != TPanelEx::vgWindowsTheme)
                    toolBar->SetStyle(TPanelEx::vgWindowsTheme);
            } else {
                SetPanelGradient(toolBar, c.toolBarGradient);
            }
            toolBar->SetColor1(c.toolBarTopColor);
            toolBar->SetColor2(c.toolBarBottomColor);
            // No border; the height stays what the row holds (see BuildFrame), never a figure
            // taken before the buttons have their size or the CPU panel shows.
            SetToolBarPanelBorder(toolBar, -1);
        }
    }
    // The games status bar, the machines panel's one, and their texts.
    for (auto *statusBar : {qobject_cast<TPanelEx *>(StatusBarPanel), findChild<TPanelEx *>(QStringLiteral("StatusBarPanelMachines"))}) {
        if (!statusBar)
            continue;
        SetPanelGradient(statusBar, c.statusBarGradient);
        SetPanelThemeColors(statusBar, c.statusBarTopColor, c.statusBarBottomColor, -1, -1, false);
        for (TShadowLabel *label : statusBar->findChildren<TShadowLabel *>())
            SetShadowLabelColors(label, c.statusBarFontColor, -1, false);
        for (QLabel *label : statusBar->findChildren<QLabel *>()) {
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, ThemeColorToQColor(c.statusBarFontColor));
            label->setPalette(pal);
        }
    }
    // The panels around the lists: form colour at the side, the list background under the lists,
    // the image border colour behind the pictures.
    SetPanelColors(qobject_cast<TPanelEx *>(PanelSide), c.formColor, -1, true);
    SetPanelColors(qobject_cast<TPanelEx *>(PanelGamesArea), c.listBackgroundColor, -1, true);
    SetPanelColors(qobject_cast<TPanelEx *>(PanelImages), c.imageBorderColor, -1, true);
    if (auto *area = qobject_cast<TSplitterExArea *>(SplitterMain))
        for (int i = 1; i < area->count(); ++i)
            ApplyGamesListSplitterTheme(area->Bar(i), c.gamesListSplitterStyle, c.gamesListSplitterSingleColor,
                                        c.gamesListSplitterSingleColorHot, c.gamesListSplitterShowGrip);
    // The search bar and the CPU filter panel of the tool bar.
    ApplyThemeToSearchPanels(this, c);
    // The lists (and, in full, their headers).
    if (GamesListStack)
        for (QAbstractItemView *view : GamesListStack->findChildren<QAbstractItemView *>())
            if (!qobject_cast<QHeaderView *>(view))
                ApplyGamesListViewTheme(view, c, full);
    if (auto *machines = findChild<QAbstractItemView *>(QStringLiteral("MachinesListSidePanel")))
        ApplyGamesListViewTheme(machines, c, full);
    // The selected rows' text: the selection font colours of the mode, by the row's status.
    auto selectedText = [this](int status, bool active) {
        ListItemPaintState state;
        state.Selected = true;
        state.ListFocused = active;
        state.Availability = status;
        return SelectedItemFontColor(Theme, state, NightModeEnabled != 0).value_or(QColor());
    };
    QList<QAbstractItemView *> lists = GamesListStack ? GamesListStack->findChildren<QAbstractItemView *>() : QList<QAbstractItemView *>();
    if (auto *machines = findChild<QAbstractItemView *>(QStringLiteral("MachinesListSidePanel")))
        lists << machines;
    for (QAbstractItemView *view : lists)
        if (auto *bars = dynamic_cast<TSelectionBarDelegate *>(view->itemDelegate()))
            bars->SelectedTextColor = selectedText;
    // Menus: the bar follows the application palette; the pop-ups paint from the mode.
    for (QMenu *menu : findChildren<QMenu *>())
        ApplyNightModeToPopupMenu(menu, c);
    if (MainMenu)
        MainMenu->update();
    // The status window's buttons; its settings controls stay dark in both modes.
    if (FormStatus)
        for (TBitBtnEx *button : FormStatus->findChildren<TBitBtnEx *>())
            ApplyButtonTheme(button, Theme.night, true, false);
    if (Images)
        Images->ApplyLooks();
    update();
}

void TFormMain::ApplyThemeToFilterForms(bool refresh)
{
    // The windows the filters use now: a window made anew (the large-screen switch) is styled,
    // never the old one it replaces, which may still wait to be freed.
    QWidget *forms[] = {GameFiltersUi ? GameFiltersUi->FormArcadeFiltersDriverStatus : nullptr,
                        GameFiltersUi ? GameFiltersUi->FormArcadeFiltersExtra : nullptr};
    const char *const names[] = {"FormArcadeFiltersDriverStatus", "FormArcadeFiltersExtra"};
    for (size_t i = 0; i < std::size(forms); ++i) {
        QWidget *form = forms[i] ? forms[i] : TopLevelByName(QString::fromLatin1(names[i]));
        if (form)
            ApplyThemeToFilterWindow(form, Theme.night, ThemeColors.checkIconsFolder, refresh);
    }
}

void TFormMain::UpdateMenuFontSizes()
{
    for (QMenu *menu : findChildren<QMenu *>())
        SetPopupMenuFontSize(menu);
    if (MainMenu) {
        QFont f = MainMenu->font();
        if (f.pointSize() != GetDefaultFontSize()) {
            f.setPointSize(GetDefaultFontSize());
            MainMenu->setFont(f);
        }
    }
}

void TFormMain::Menu4KModeDisableClick()
{
    const QAction *item = ActionByName("Menu4KModeDisable");
    const bool ultraHDScreen = IsUltraHDScreen();
    UltraHD4KMode = UltraHD4KModeAfterDisableClick(item && item->isChecked(), ultraHDScreen) ? 1 : 0;
    // Only the user's choice on a large screen is kept for the next start.
    if (ultraHDScreen)
        State.Settings.Main.Disable4KMode = item && item->isChecked() ? 1 : 0;
    LayoutBusyBox();
    if (StartupInProgress)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (ToolBarUi)
        ToolBarUi->UpdateToolBarIconSizeMenu();
    // The search box takes the mode's sizes whether or not the tool bar's size changed.
    if (GameFiltersUi)
        GameFiltersUi->LayoutToolBarSearchPanel();
    UpdateMenuFontSizes();
    // Header fonts and everything sized by the mode take the new sizes.
    ApplyMainWindowColors(ComposeMainWindowColors(Theme, NightModeEnabled != 0), true);
    themeWindow_->ResetApplicationHints();
    QGuiApplication::restoreOverrideCursor();
}

void TFormMain::Menu4KModeReadMeClick()
{
    PrepareMessageBox(false);
    AddMessageBoxText(FourKModeReadMeText());
    ShowMessageBox(QStringLiteral("Zorvane"), QStringLiteral("4K Mode"), -1, MessageIconInfo, 0, 2);
}
