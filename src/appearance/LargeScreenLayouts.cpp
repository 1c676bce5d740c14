#include "appearance/LargeScreenLayouts.h"

#include "core/Globals.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/ShellHelpers.h"
#include "appearance/TAdvOfficeButtonBase.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TColorBoxEx.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <utility>

LargeScreenMetrics LargeScreenMetricsFor(bool largeScreen)
{
    if (largeScreen)
        return {16, 36, 312, 168, 45, 32, 36};
    return {9, 0, 185, 0, 0, 16, 20};
}

void ApplyLargeScreenMetrics(QWidget *form, bool largeScreen)
{
    if (!form)
        return;
    const LargeScreenMetrics m = LargeScreenMetricsFor(largeScreen);
    SetControlFontSize(form, m.baseFont);
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (w->font().pointSize() != m.baseFont && w->testAttribute(Qt::WA_SetFont))
            SetControlFontSize(w, m.baseFont);
        if (auto *box = qobject_cast<TAdvOfficeButtonBase *>(w)) {
            box->setMinimumHeight(m.checkRowHeight);
            if (box->CustomEnableIconHD() != largeScreen)
                box->SetCustomEnableIconHD(largeScreen);   // the HD check and radio images
        } else if (qobject_cast<QLineEdit *>(w)) {
            w->setMinimumHeight(m.checkRowHeight);
        } else if (auto *colors = qobject_cast<TColorBoxEx *>(w)) {
            // The designed width, or more where a custom colour's "Custom RGB(...)" needs it at
            // the mode's font.
            colors->setMinimumWidth(0);
            colors->SetLayoutWidth(m.colorBoxWidth);
        }
        if (qobject_cast<TBitBtnEx *>(w))
            w->setMinimumHeight(largeScreen ? 36 : 0);
        // The rows of colour and combo boxes' drop-down lists.
        if (auto *box = qobject_cast<TComboBoxExBase *>(w); box && box->ItemHeight() != BoxItemHeight())
            box->SetItemHeight(BoxItemHeight());
    }
}

namespace {

// The groups of the two colour windows are columns 497 wide: a row's caption takes at most the
// 163 pixels left of its box (longer ones wrap), and a drop-down list is as wide as a colour box
// whatever its longest item.
void FitColorRowsToColumns(QWidget *form)
{
    if (QLayout *top = form->layout())
        top->setContentsMargins(6, 4, 6, 6);
    // The columns and groups keep narrow margins so that the columns stay 497 wide.
    for (QBoxLayout *box : form->findChildren<QBoxLayout *>())
        if (box != form->layout())
            box->setContentsMargins(2, 2, 2, 2);
    for (QGridLayout *grid : form->findChildren<QGridLayout *>()) {
        grid->setContentsMargins(4, 6, 4, 6);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(4);
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            QWidget *w = grid->itemAt(i)->widget();
            if (!w || columnSpan != 1)
                continue;
            if (auto *label = qobject_cast<QLabel *>(w); label && column == 0) {
                if (label->sizeHint().width() > 163) {
                    label->setWordWrap(true);
                    label->setFixedWidth(163);
                }
            } else if (auto *list = qobject_cast<QComboBox *>(w); list && !qobject_cast<TColorBoxEx *>(w)) {
                list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
                list->setMinimumContentsLength(8);
                list->setMinimumWidth(column == 0 ? 0 : 312);
            }
        }
    }
}

// The large arrangement of a colour window is made once: a later call (the mode switched on
// again) finds its designed width in place.
constexpr char LargeColumnsDesigned[] = "zvLargeColumnsDesigned";

bool HasLargeColumns(const QWidget *form) { return form->property(LargeColumnsDesigned).toInt() > 0; }

// The opening of a colour window's large arrangement: false where there is none to make.
bool BeginLargeColumns(QWidget *form, int designed)
{
    if (!form || !UltraHD4KMode || HasLargeColumns(form))
        return false;
    form->setProperty(LargeColumnsDesigned, designed);
    ApplyLargeScreenMetrics(form, true);
    FitColorRowsToColumns(form);
    return true;
}

// The designed width, or more where the columns need it to show every colour box whole at the
// large font (a custom colour's "Custom RGB(255, 255, 255)" is wider than the designed box).
int LargeColumnsWidth(QWidget *form, int designed)
{
    if (QLayout *top = form->layout())
        top->activate();
    int needed = form->minimumSizeHint().width();
    if (auto *scroll = form->findChild<QScrollArea *>(); scroll && scroll->widget()) {
        // The columns scroll inside the window: the window is as wide as the columns, with room
        // for the vertical scroll bar should the screen be too low for them.
        const int around = std::max(0, form->sizeHint().width() - scroll->sizeHint().width());
        const int bar = scroll->verticalScrollBar()->sizeHint().width();
        needed = std::max(needed, scroll->widget()->minimumSizeHint().width() + 2 * scroll->frameWidth() + around + bar);
    }
    return std::max(designed, needed);
}

}   // namespace

bool LayoutPreferencesForm4K(QWidget *form)
{
    if (!BeginLargeColumns(form, 1561))
        return false;
    const int width = LargeColumnsWidth(form, 1561);
    form->setMaximumSize(width, 1244);
    form->resize(width, 1244);
    return true;
}

bool LayoutNightModeForm4K(QWidget *form)
{
    if (!BeginLargeColumns(form, 2083))
        return false;
    for (const char *name : {"NightModeNewProfileButtonConfirm", "NightModeNewProfileButtonAbort"})
        if (QWidget *button = form->findChild<QWidget *>(QString::fromLatin1(name)))
            button->setFixedSize(105, 36);
    // At the large sizes the fourth column would run far below the others: the column header,
    // the image hint box and the image border go to the foot of the first three columns.
    const std::pair<const char *, const char *> moves[] = {
        {"NightModeGamesListHeaderBox", "NightModeGamesListStatusBarColorsBox"},
        {"NightModeImagesHintBox", "NightModeCheckBoxRadioButtonBox"},
        {"NightModeImageBorderColorBox", "NightModeGamesListBackgroundBox"}};
    for (const auto &move : moves) {
        QWidget *group = form->findChild<QWidget *>(QString::fromLatin1(move.first));
        QWidget *anchor = form->findChild<QWidget *>(QString::fromLatin1(move.second));
        auto *column = anchor && anchor->parentWidget() ? qobject_cast<QBoxLayout *>(anchor->parentWidget()->layout()) : nullptr;
        if (group && column)
            column->insertWidget(column->indexOf(anchor) + 1, group);
    }
    // The window is as high as its groups need (at least the designed 1499), within the screen,
    // so that nothing has to be scrolled.
    int height = 1499;
    if (auto *scroll = form->findChild<QScrollArea *>(); scroll && scroll->widget()) {
        const int rest = std::max(0, form->sizeHint().height() - scroll->sizeHint().height());
        const int needed = scroll->widget()->sizeHint().height() + rest + 8;
        const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
        const int room = screen ? screen->availableGeometry().height() - 40 : needed;
        height = std::max(height, std::min(needed, room));
    }
    form->resize(LargeColumnsWidth(form, 2083), height);
    return true;
}

void WidenToLargeColumns(QWidget *form)
{
    if (!form || !UltraHD4KMode || !HasLargeColumns(form))
        return;
    const int width = LargeColumnsWidth(form, form->property(LargeColumnsDesigned).toInt());
    if (width <= form->width())
        return;
    if (form->maximumWidth() < width)
        form->setMaximumWidth(width);
    form->resize(width, form->height());
    KeepWindowOnScreen(form);
}

void LayoutExtraFiltersForm4K(QWidget *form)
{
    if (!form || !UltraHD4KMode)
        return;
    ApplyLargeScreenMetrics(form, true);
    auto *ok = form->findChild<QWidget *>(QStringLiteral("ButtonOk"));
    LayoutDialogButtons(ok ? ok->parentWidget() : nullptr, ok, form->findChild<QWidget *>(QStringLiteral("ButtonCancel")),
                        false, -1, 0);
    if (QWidget *defaults = form->findChild<QWidget *>(QStringLiteral("ButtonDefaultOptions"))) {
        defaults->setFixedSize(168, 45);
        SetControlFontSize(defaults, 16);
    }
    // Check boxes keep their whole captions at the large font: the window grows rather than
    // cutting "Fruit Machines" short.
    for (TAdvOfficeButtonBase *box : form->findChildren<TAdvOfficeButtonBase *>())
        box->setMinimumWidth(box->sizeHint().width());
    form->resize(form->minimumSizeHint().expandedTo(QSize(1132, 831)));
}

void LayoutDriverStatusFilterForm4K(QWidget *form)
{
    if (!form)
        return;
    const bool large = UltraHD4KMode != 0;
    ApplyLargeScreenMetrics(form, large);
    auto *ok = form->findChild<QWidget *>(QStringLiteral("ButtonOk"));
    auto *cancel = form->findChild<QWidget *>(QStringLiteral("ButtonCancel"));
    // The status pictures beside the radio buttons: 68 pixels on a large screen.
    for (QLabel *image : form->findChildren<QLabel *>())
        if (image->objectName().startsWith(QLatin1String("Image")))
            image->setFixedSize(large ? QSize(68, 68) : QSize(30, 24));
    if (large) {
        LayoutDialogButtons(ok ? ok->parentWidget() : nullptr, ok, cancel, true, -1, 0);
    } else {
        for (QWidget *button : {ok, cancel})
            if (button) {
                button->setFixedSize(89, 25);
                SetControlFontSize(button, 9);
            }
    }
    form->resize(large ? QSize(430, 610) : QSize(250, 290));
}

void LayoutStatusBar4K(QWidget *bar)
{
    if (!bar)
        return;
    const LargeScreenMetrics m = LargeScreenMetricsFor(UltraHD4KMode != 0);
    if (bar->height() == m.statusBarHeight && bar->minimumHeight() == m.statusBarHeight)
        return;
    bar->setFixedHeight(m.statusBarHeight);
    for (QLabel *label : bar->findChildren<QLabel *>()) {
        if (label->pixmap().isNull())
            SetControlFontSize(label, m.baseFont);
        else
            label->setFixedSize(m.iconSize, m.iconSize);
    }
}

namespace {

template <typename T = QWidget>
T *Child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QString::fromLatin1(name));
}

}   // namespace

bool LayoutCPUFilterPanel4K(QWidget *panel)
{
    if (!panel)
        return false;
    const bool large = UltraHD4KMode != 0;
    const int height = large ? 52 : 40;
    QWidget *edit = Child(panel, "FilterCPU");
    const QSize editSize = large ? QSize(335, 36) : QSize(190, 24);
    if (panel->minimumHeight() == height && (!edit || edit->minimumSize() == editSize))
        return false;
    // One line of the panel is that high; a tool bar narrower than the panel's controls (bound
    // to the games panel) puts them on two lines rather than cutting them off.
    panel->setMinimumHeight(height);
    panel->setMaximumHeight(QWIDGETSIZE_MAX);
    for (const char *name : {"LabelSelectCPU", "LabelCustomCPUFilter"})
        if (QWidget *label = Child(panel, name))
            SetControlFontSize(label, large ? 14 : 8);
    if (QWidget *list = Child(panel, "FilterCPUList")) {
        list->setFixedWidth(large ? 335 : 190);
        SetControlFontSize(list, LargeScreenMetricsFor(large).baseFont);
        if (auto *box = qobject_cast<TComboBoxExBase *>(list)) {
            box->SetItemHeight(BoxItemHeight());   // rows for the mode's font
            // The large arrow of the mode, in reach beside the large text.
            TComboExColors colors = box->Colors();
            colors.ButtonArrowShowHD = large;
            if (!(colors == box->Colors()))
                box->SetColors(colors);
        }
    }
    if (edit) {
        edit->setFixedSize(editSize);
        SetControlFontSize(edit, large ? 16 : 9);
    }
    for (const char *name : {"ButtonFilterCPUApply", "ButtonFilterCPUReset"})
        if (QWidget *button = Child(panel, name)) {
            button->setFixedSize(large ? QSize(36, 37) : QSize(26, 27));
            SetMarkCaptionFont(button, large);
        }
    // The close label stands beside the first line, as high as its buttons, its "X" at the
    // mode's font.
    if (QWidget *close = Child(panel, "FilterCPU_ButtonClose")) {
        close->setMinimumHeight(large ? 37 : 27);
        SetControlFontSize(close, LargeScreenMetricsFor(large).baseFont);
    }
    return true;
}

void SetMarkCaptionFont(QWidget *button, bool large)
{
    if (!button)
        return;
    QFont font = button->font();
    font.setPointSize(large ? 18 : 9);
    font.setBold(large);
    if (font != button->font())
        button->setFont(font);
}

bool LayoutWebPanel4K(QWidget *panel)
{
    if (!panel)
        return false;
    const bool large = UltraHD4KMode != 0;
    const int font = LargeScreenMetricsFor(large).baseFont;
    auto *status = Child<QLabel>(panel, "LabelWebBrowserStatus");
    if (status && status->font().pointSize() == font)
        return false;
    if (status)
        SetControlFontSize(status, font);
    static const char *const buttons[] = {"WebButtonRefresh", "WebButtonStop", "WebButtonExit", "WebButtonVideoPreviewPlay"};
    static const int largeWidths[] = {113, 81, 81, 218};
    static const int normalWidths[] = {78, 63, 57, 140};
    for (int i = 0; i < 4; ++i)
        if (QWidget *button = Child(panel, buttons[i])) {
            button->setFixedWidth(large ? largeWidths[i] : normalWidths[i]);
            SetControlFontSize(button, font);
        }
    if (QWidget *bar = Child(panel, "PanelWebToolBarButtons"))
        bar->setFixedHeight(large ? 42 : 31);
    if (QWidget *strip = Child(panel, "WebBrowserStatusPanel")) {
        strip->setFixedHeight(large ? 35 : 24);
        strip->setMinimumWidth(large ? 130 : 72);
    }
    return true;
}

QSize ImagesToolBarButtonSize() { return UltraHD4KMode != 0 ? QSize(39, 38) : QSize(31, 31); }

bool SetImagesToolBarButtonSize(QWidget *toolBar)
{
    if (!toolBar)
        return false;
    const bool large = UltraHD4KMode != 0;
    const int icon = large ? 32 : 24;
    const QSize button = ImagesToolBarButtonSize();
    const QList<QToolButton *> buttons = toolBar->findChildren<QToolButton *>();
    if (buttons.isEmpty() || buttons.first()->iconSize() == QSize(icon, icon))
        return false;
    for (QToolButton *b : buttons) {
        b->setIconSize(QSize(icon, icon));
        // Buttons that show a caption (the category and layout names) keep their width.
        static const QStringList captioned{QStringLiteral("ButtonImageCategory"), QStringLiteral("ButtonScreenshotLayouts"),
                                           QStringLiteral("ButtonInternetGameInfo")};
        if (captioned.contains(b->objectName()) || b->text().size() > 1)
            b->setFixedHeight(button.height());
        else
            b->setFixedSize(button);
    }
    const QMargins margins = toolBar->layout() ? toolBar->layout()->contentsMargins() : QMargins();
    toolBar->setFixedHeight(button.height() + margins.top() + margins.bottom());
    return true;
}

void LayoutMainFormPanels4K(QWidget *mainWindow)
{
    if (!mainWindow)
        return;
    for (const char *name : {"StatusBarPanel", "StatusBarPanelMachines", "MAMEInfoStatusBar"})
        LayoutStatusBar4K(Child(mainWindow, name));
    LayoutCPUFilterPanel4K(Child(mainWindow, "PanelFilterCPU"));
    LayoutWebPanel4K(Child(mainWindow, "PanelWebBrowser"));
    SetImagesToolBarButtonSize(Child(mainWindow, "PanelToolBarImages"));
}
