#pragma once

#include <QList>
#include <QString>

#include <functional>

// What logic tells the user, as values: the window layer installs the reporter that shows them,
// so nothing below the windows opens one.

// Results of the program's message box.
inline constexpr int MessageResultYes = 6;        // Yes, and the single "Close"
inline constexpr int MessageResultNo = 7;         // No, Esc, the title bar while No shows
inline constexpr int MessageResultYesToAll = 10;
inline constexpr int MessageResultAbort = 3;
inline constexpr int MessageResultClosed = 2;     // the title bar while No is hidden

// Icon kinds of a message.
enum MessageBoxIconKind {
    MessageIconGameStatus = -1,
    MessageIconInfo = 0,
    MessageIconError = 1,
    MessageIconQuestion = 2,
    MessageIconCommandLine = 3,
    MessageIconWarning = 4,
    MessageIconSystem = 5,
};

// Text run styles (a set).
inline constexpr int MessageStyleBold = 1;
inline constexpr int MessageStyleItalic = 2;
inline constexpr int MessageStyleUnderline = 4;
inline constexpr int MessageStyleStrikeOut = 8;

// The mode with a single centred "Close" button; the other modes show Yes and No.
inline constexpr int MessageModeClose = 2;

// A run's colour: the body's own, or a slot of the theme's message palette. The slot is looked up
// when the message is shown, so a run follows the mode (normal or Night Mode) of that moment.
inline constexpr int MessageColorBody = -1;
inline constexpr int MessagePaletteSlots = 9;

// A run of text. FontName "default" and Size -1 keep the body's font; Alignment 0 left, 1 right,
// 2 centre; Style a set of MessageStyle* flags. "\r\n" breaks lines.
struct MessageTextRun {
    QString Text{};
    int PaletteSlot = MessageColorBody;
    int Charset = 1;
    QString FontName = QStringLiteral("default");
    int Size = -1;
    int Alignment = 0;
    int Style = 0;
};

// A whole message box: header, body runs and buttons. ExtraText follows the runs in the body's
// own attributes; DefaultButton 0 focuses Yes, 1 No. Every member has an initializer, so a
// designated initializer may name only some of them.
struct UserMessage {
    QString Caption{};
    QString Title{};
    int HeaderKind = -1;
    int IconKind = MessageIconInfo;
    int DefaultButton = 0;
    int Mode = MessageModeClose;
    QString ExtraText{};
    QList<MessageTextRun> Runs{};

    // Appends a run in the body's font.
    UserMessage &Add(const QString &text, int paletteSlot = MessageColorBody, int style = 0);
};

// Shows a message through the installed reporter and returns the button's result. With no
// reporter nothing is shown and the answer is the one of a box closed by its title bar:
// MessageResultClosed in the "Close" mode, MessageResultNo in the others.
int ReportUserMessage(const UserMessage &message);
using UserMessageReporter = std::function<int(const UserMessage &)>;
// Installs the reporter (none when empty) and returns the one it replaces.
UserMessageReporter SetUserMessageReporter(UserMessageReporter reporter);

// The "please wait" notice around a long search or pass. Without hooks nothing shows.
struct BusyNoticeHooks {
    std::function<void(const QString &title, const QString &message, bool force)> Show;
    std::function<void()> Close;
};
// Installs the hooks and returns the ones they replace.
BusyNoticeHooks SetBusyNoticeHooks(BusyNoticeHooks hooks);
// force: shown in every view of the games list, not only where the window layer would show it.
void ShowBusyNotice(const QString &title, const QString &message, bool force);
void CloseBusyNotice();
