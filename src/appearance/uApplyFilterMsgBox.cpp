#include "appearance/uApplyFilterMsgBox.h"

#include "core/Globals.h"
#include "appearance/CheckRadioIcons.h"
#include "appearance/ControlTheme.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/TPanelEx.h"
#include "appearance/StayOnTopYield.h"
#include "appearance/TShadowLabel.h"
#include "appearance/ThemeSettings.h"
#include "appearance/ThemeState.h"
#include "platform/UserInputDuringWaits.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>

namespace {
BusyBoxHooks &Hooks()
{
    static BusyBoxHooks hooks;
    return hooks;
}

bool StartingUp()
{
    return Hooks().startupInProgress && Hooks().startupInProgress();
}

// A dialog that waits (for an emulator's answer to its command, for a pass it started) would
// cover the box: the box steps down for dialogs, and some window managers put a window that does
// not take the focus below the active one. The window manager keeps a window above its transient
// parent, and the box stays on top of the dialog it belongs to.
void StandAboveWaitingWindow(QWidget *box)
{
    QWidget *waiting = QApplication::activeModalWidget();
    if (waiting == box || !IsBoxOrDialogWindow(waiting))
        waiting = nullptr;
    if (!waiting && !box->windowHandle())
        return;
    if (waiting)
        waiting->winId();   // its native window, so that the box's can name it
    box->winId();
    box->windowHandle()->setTransientParent(waiting ? waiting->windowHandle() : nullptr);
}
}  // namespace

TFormApplyFilterMsgBox::TFormApplyFilterMsgBox(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormApplyFilterMsgBox"));
    KeepDialogsAboveStayOnTopWindows();
    setAttribute(Qt::WA_ShowWithoutActivating);
    QFont f(GetStandardFontName());
    f.setPointSize(9);
    setFont(f);
    resize(514, 82);
    PanelBackground = new TPanelEx(this);
    PanelBackground->setObjectName(QStringLiteral("PanelBackground"));
    PanelBackground->SetEnableCustomBorder(TPanelEx::ecbSingle);
    MsgIcon = new QLabel(PanelBackground);
    MsgIcon->setObjectName(QStringLiteral("MsgIcon"));
    LabelBoxMessageTitle = new TShadowLabel(QStringLiteral("Games Filters"), PanelBackground);
    LabelBoxMessageTitle->setObjectName(QStringLiteral("LabelBoxMessageTitle"));
    LabelBoxMessage = new TShadowLabel(QStringLiteral("Applying filters, please wait..."), PanelBackground);
    LabelBoxMessage->setObjectName(QStringLiteral("LabelBoxMessage"));
    for (TShadowLabel *l : {LabelBoxMessageTitle, LabelBoxMessage}) {
        l->SetAutoSize(false);
        l->SetTransparent(true);
    }
    SetLabelFontName(LabelBoxMessageTitle, QString());
}

void SetBusyBoxHooks(const BusyBoxHooks &hooks)
{
    Hooks() = hooks;
}

TFormApplyFilterMsgBox *FormApplyFilterMsgBox()
{
    static TFormApplyFilterMsgBox *box = nullptr;
    if (!box) {
        box = new TFormApplyFilterMsgBox;   // lives as long as the program
        LayoutBusyBox();
    }
    return box;
}

void LayoutBusyBox()
{
    TFormApplyFilterMsgBox *box = FormApplyFilterMsgBox();
    const bool large = UltraHD4KMode;
    const int iconSize = large ? 128 : 24;
    if (box->MsgIcon->width() != iconSize || box->MsgIcon->pixmap().isNull()) {
        if (large) {
            box->setFixedSize(1130, 160);
            SetControlBounds(box->MsgIcon, 15, 16, 128, 128);
            SetLabelLayout(box->LabelBoxMessageTitle, 158, 24, 957, 30, 18, -1);
            SetLabelLayout(box->LabelBoxMessage, 158, 72, 957, 59, 18, -1);
            box->LabelBoxMessage->SetWordWrap(true);
            box->LabelBoxMessage->SetLayout(tlCenter);
        } else {
            box->setFixedSize(514, 82);
            SetControlBounds(box->MsgIcon, 12, 16, 24, 24);
            SetLabelLayout(box->LabelBoxMessageTitle, 46, 19, 452, 17, 10, -1);
            box->LabelBoxMessage->SetWordWrap(false);
            box->LabelBoxMessage->SetLayout(tlTop);
            SetLabelLayout(box->LabelBoxMessage, 46, 44, 452, 17, 10, -1);
        }
        box->PanelBackground->setGeometry(box->rect());
        const QPixmap orb = LoadSizedIcon(ProgramFolder + QStringLiteral("resources/main_icons/Zorvane_Orb.ico"), iconSize);
        if (!orb.isNull())
            box->MsgIcon->setPixmap(orb);
    }
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = box->frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        box->move(r.topLeft());
    }
}

void ShowBusyBox(const QString &title, const QString &message, bool force)
{
    if (StartingUp())
        return;
    if (!force && !(Hooks().groupedView && Hooks().groupedView()))
        return;
    TFormApplyFilterMsgBox *box = FormApplyFilterMsgBox();
    box->LabelBoxMessageTitle->SetCaption(title);
    box->LabelBoxMessage->SetCaption(message);
    if (!box->isVisible())
        StandAboveWaitingWindow(box);
    box->show();
    box->raise();
    // Let the window system map it and paint it; clicks and keys meanwhile go nowhere.
    ProcessEventsDroppingInput();
    box->repaint();
}

void CloseBusyBox()
{
    if (StartingUp())
        return;
    TFormApplyFilterMsgBox *box = FormApplyFilterMsgBox();
    box->hide();
    // The next wait shows a new window: a window manager that withdraws the old one late (a busy
    // machine's) would clear the stay-on-top state of a window shown again at once, and the next
    // wait, from the main window, stands above nothing.
    if (box->windowHandle())
        box->DropNativeWindow();
}

void ApplyThemeToBusyBox(const ThemeSettings &settings)
{
    TFormApplyFilterMsgBox *box = FormApplyFilterMsgBox();
    TPanelEx *panel = box->PanelBackground;
    if (NightModeEnabled) {
        const NightModeColors &n = settings.night;
        SetPanelColors(panel, n.NightModeSearchGamesPanelTopColor, n.NightModeSearchGamesPanelBottomColor,
                       !n.NightModeSearchGamesPanelGradientBar);
        SetPanelFrameColors(panel, n.NightModeSearchGamesPanelOuterFrameColor, n.NightModeSearchGamesPanelInnerFrameColor);
        SetShadowLabelColors(box->LabelBoxMessageTitle, n.NightModePanelColorsTitleFontColor,
                             n.NightModePanelColorsTitleShadowFontColor, n.NightModePanelColorsTitleShadowEnabled);
        SetShadowLabelColors(box->LabelBoxMessage, n.NightModePanelColorsImageZipTextFontColor, -1, false);
    } else {
        SetPanelColors(panel, -1, 0x808080, false);
        SetPanelThemeColors(panel, -1, 0x808080, -1, -1, false);
        SetShadowLabelColors(box->LabelBoxMessageTitle, 0x000000, -1, false);
        SetShadowLabelColors(box->LabelBoxMessage, 0xFFFFFF, -1, false);
    }
}

#include "moc_uApplyFilterMsgBox.cpp"
