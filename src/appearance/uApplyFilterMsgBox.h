#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class TPanelEx;
class TShadowLabel;
struct ThemeSettings;

// The small "please wait" box shown around long main-window operations (loading and filtering
// lists, creating lists, "Exit Frontend"). Created once, kept for the whole run.
class TFormApplyFilterMsgBox : public QWidget {
    Q_OBJECT
public:
    explicit TFormApplyFilterMsgBox(QWidget *parent = nullptr);
    // Gives up the hidden box's native window, so that its next showing makes a new one.
    void DropNativeWindow() { destroy(); }

    TPanelEx *PanelBackground = nullptr;
    QLabel *MsgIcon = nullptr;
    TShadowLabel *LabelBoxMessageTitle = nullptr;
    TShadowLabel *LabelBoxMessage = nullptr;
};

// The main window's state that decides whether the box shows.
struct BusyBoxHooks {
    std::function<bool()> startupInProgress;   // nothing shows while the program starts
    std::function<bool()> groupedView;         // without Force the box shows only in the grouped view
};
void SetBusyBoxHooks(const BusyBoxHooks &hooks);

TFormApplyFilterMsgBox *FormApplyFilterMsgBox();
// Sizes and places the icon and labels for the normal or the large-screen mode; cheap when the
// box already has the mode's arrangement.
void LayoutBusyBox();
// Sets the captions, shows the box and paints it before returning. Pending input is not
// processed, so a click cannot start a second long job inside the one that shows the box.
void ShowBusyBox(const QString &title, const QString &message, bool force);
void CloseBusyBox();
// The box's colours for the current mode (the message panels' colours of the main window).
void ApplyThemeToBusyBox(const ThemeSettings &settings);
