#pragma once

#include "core/UserMessages.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TPanelEx.h"
#include "appearance/TShadowLabel.h"

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QTextBrowser;
class QTextEdit;
class QUrl;

// What the box needs of the rest of the program; the main window fills these in. Unset hooks
// answer "no" and do nothing.
struct MessageBoxEnvironment {
    std::function<bool()> RunConfirmationEnabled;   // "Run Game Confirmation Dialog" is checked
    std::function<void()> DisableRunConfirmation;   // "Don't Show This Again" was confirmed
    std::function<void(bool)> NightModeChanged;     // the box's Night Mode check box was clicked
    std::function<bool()> ArcadeControlBrowsing;    // "S" confirms and "Q" says no instead of Enter/Esc
    std::function<bool()> FirstRunGuideOpen;        // hides the Night Mode check box
    std::function<bool()> UseAlternateIcons;        // icons from the "alternate/" sub-folder
    std::function<QPixmap(int size)> GameStatusIcon;   // icon kind -1 and game headers
    std::function<QPixmap(int size)> SystemIcon;       // icon kind 5
    std::function<QPixmap(int size)> MediaTypeIcon;    // the game line's media icon
};
MessageBoxEnvironment &MessageBoxHooks();

// The modal message box: a header with icon and title, a read-only rich-text body built from
// runs of text, and a row of buttons. One class serves both sizes (normal and large-screen).
class TFormMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit TFormMessageBox(bool ultraHD, QWidget *parent = nullptr);

    TPanelEx *PanelTop = nullptr;
    QLabel *MessageIcon = nullptr;
    TShadowLabel *LabelGameTitle = nullptr;
    TShadowLabel *LabelGameName = nullptr;
    QLabel *IconMediaType = nullptr;
    QTextBrowser *LabelMessageW = nullptr;
    TPanelEx *PanelBottom = nullptr;
    TBitBtnEx *ButtonYes = nullptr;
    TBitBtnEx *ButtonNo = nullptr;
    TBitBtnEx *ButtonYestoAll = nullptr;
    TBitBtnEx *ButtonAbort = nullptr;
    QCheckBox *NightMode = nullptr;
    QCheckBox *HideCommandLineRunConfirm = nullptr;

    bool IsUltraHD() const { return ultraHD_; }
    int HeaderKind = -1;
    int IconKind = 0;
    bool MediaIconWanted = false;   // the game line's media icon is drawn on show
    int HeaderExtraHeight = 0;      // added by game headers
    QString TitleText;
    // The picture of icon kind 5 when a caller names the system itself (a console system's list
    // creation); otherwise the selected game's system shows.
    std::function<QPixmap(int size)> SystemIcon;

    // Sets everything ShowMessageBox decides before the box is shown modally.
    void Setup(const QString &caption, const QString &title, int headerKind, int iconKind, int defaultButton, int mode);
    // Sizes the window to its text (see FitHeight) and applies the colours; done on show.
    void ApplyLook();
    // The client height for a body that asks for bodyHeight pixels on a desktop availableHeight
    // high, and the body height that goes with it.
    static QSize FitHeight(int bodyTop, int bodyHeight, int buttonRowHeight, int availableHeight);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

public Q_SLOTS:
    void done(int result) override;
    void reject() override;

private:
    void LayoutBottomRow();
    int HeaderPadding() const;
    int HeaderTextLeft() const;
    // How much taller than designed the header must be for every line of the title.
    int HeaderTitleOverflow() const;
    void ApplyColors();
    void LoadIcon();
    void NightModeClick(bool checked);
    void LinkClicked(const QUrl &url);
    void Confirm();

    bool ultraHD_;
    int mode_ = 0;
};

// A new message: the box of the current size is made ready. When a box is already prepared and
// not yet shown nothing happens: the text added to it since stays. "Don't Show This Again" is
// offered only when asked and run confirmations are switched on.
void PrepareMessageBox(bool offerDontShowAgain);
// Appends a run of text to the prepared box (nothing when none is prepared). color -1: the body's
// colour (Windows colour value otherwise); fontName "default" and size -1 keep the body's font;
// alignment 0 left, 1 right, 2 centre; style a set of MessageStyle* flags. "\r\n" breaks lines.
void AddMessageBoxText(const QString &text, qint64 color = -1, int charset = 1,
                       const QString &fontName = QStringLiteral("default"), int size = -1, int alignment = 0,
                       int style = 0);
// Shows the prepared box (preparing one when none is) modally and returns the button's result.
// mode 2: a single centred "Close" button; other modes: Yes and No. defaultButton 0 focuses Yes,
// 1 No. extraText is appended in the body's own attributes.
int ShowMessageBox(const QString &caption, const QString &title, int headerKind, int iconKind,
                   int defaultButton = 0, int mode = 2, const QString &extraText = QString());
// Shows a message value as PrepareMessageBox, AddMessageBoxText and ShowMessageBox would; palette
// slots take the theme's colours of the moment.
int ShowUserMessage(const UserMessage &message);
// Appends a message's text runs to the prepared box (its caption, title and buttons are not used).
void AddUserMessageText(const UserMessage &message);
// Makes the message box and the busy box the ones that logic's messages and notices reach.
void InstallUserMessageReporters();
// The prepared box, for callers that show more buttons or fill a game header; null when none.
TFormMessageBox *PreparedMessageBox();
// Drops a prepared box without showing it.
void DiscardMessageBox();

// Appends a run to any rich text view with the attributes given, then puts the view's own
// attributes back so the next run starts plain. Returns the number of lines before the run.
int AppendRichText(QTextEdit *edit, const QString &text, int charset, int size, const QString &fontName,
                   int alignment, int style, qint64 color);

// Links in message texts open only when they are web addresses or existing local files.
bool IsOpenableLink(const QUrl &url);
// An installed family for a font name of the program's texts ("Consolas" -> the monospace font).
QString ResolveFontFamily(const QString &fontName);
