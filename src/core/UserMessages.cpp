/*
 * Holds one reporter and one pair of busy-notice hooks for the whole process and forwards messages
 * and notices to them. Whatever is installed last gets the calls; with nothing installed, a
 * message gets a default answer and a notice does nothing.
 */
#include "core/UserMessages.h"

#include <utility>

namespace {

// Built on first use, so a reporter can be installed even from another file's static initializer.
// It starts empty.
UserMessageReporter &Reporter()
{
    static UserMessageReporter reporter;
    return reporter;
}

BusyNoticeHooks &BusyHooks()
{
    static BusyNoticeHooks hooks;
    return hooks;
}

}   // namespace

UserMessage &UserMessage::Add(const QString &text, int paletteSlot, int style)
{
    MessageTextRun run;
    run.Text = text;
    run.PaletteSlot = paletteSlot;
    run.Style = style;
    Runs.append(std::move(run));
    return *this;
}

int ReportUserMessage(const UserMessage &message)
{
    // A copy: the box's event loop may install another reporter while this one runs.
    if (const UserMessageReporter reporter = Reporter())
        return reporter(message);
    return message.Mode == MessageModeClose ? MessageResultClosed : MessageResultNo;
}

UserMessageReporter SetUserMessageReporter(UserMessageReporter reporter)
{
    return std::exchange(Reporter(), std::move(reporter));
}

BusyNoticeHooks SetBusyNoticeHooks(BusyNoticeHooks hooks)
{
    return std::exchange(BusyHooks(), std::move(hooks));
}

void ShowBusyNotice(const QString &title, const QString &message, bool force)
{
    if (BusyHooks().Show)
        BusyHooks().Show(title, message, force);
}

void CloseBusyNotice()
{
    if (BusyHooks().Close)
        BusyHooks().Close();
}
