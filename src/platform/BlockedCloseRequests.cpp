/*
 * Watches the X11 events of the application for close requests that a modal window keeps from
 * their window, and reports them to a callback. WatchBlockedCloseRequests installs a single native
 * event filter; the filter picks out WM_DELETE_WINDOW messages, compares their window with the one
 * the caller names at that moment, and queues the callback on the event loop. It changes nothing
 * about how Qt handles the event.
 */
#include "platform/BlockedCloseRequests.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t InternAtom(xcb_connection_t *connection, const char *name)
{
    // The 0 asks the server to create the atom if it does not exist yet. Without a reply the
    // result is XCB_ATOM_NONE, which turns the filter off.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

class BlockedCloseFilter : public QAbstractNativeEventFilter {
public:
    BlockedCloseFilter(xcb_connection_t *connection, std::function<QWindow *()> window, std::function<void()> requested)
        : protocols_(InternAtom(connection, "WM_PROTOCOLS")), deleteWindow_(InternAtom(connection, "WM_DELETE_WINDOW")),
          window_(std::move(window)), requested_(std::move(requested))
    {
    }

    // Returns false on every path, so Qt still gets to see each event.
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t" || protocols_ == XCB_ATOM_NONE)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit marks events sent by another client, as a window manager's close request is:
        // 161 & 0x7f gives 33, the client message type.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *client = static_cast<const xcb_client_message_event_t *>(message);
        if (client->format != 32 || client->type != protocols_ || client->data.data32[0] != deleteWindow_)
            return false;
        const QWindow *target = window_ ? window_() : nullptr;
        const QWindow *modal = QGuiApplication::modalWindow();
        // handle() is checked before winId(), which would otherwise create a native window just to
        // be compared.
        if (!target || !target->handle() || !modal || modal == target || xcb_window_t(target->winId()) != client->window)
            return false;   // not blocked: Qt delivers this close itself
        // Qt goes on to drop it; the caller hears of it once this event has been handled.
        QTimer::singleShot(0, QCoreApplication::instance(), requested_);
        return false;
    }

private:
    xcb_atom_t protocols_;
    xcb_atom_t deleteWindow_;
    std::function<QWindow *()> window_;
    std::function<void()> requested_;
};

}   // namespace

void WatchBlockedCloseRequests(std::function<QWindow *()> window, std::function<void()> requested)
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    const auto *x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    // Lives as long as the application: the filter is never taken out.
    static BlockedCloseFilter *filter = nullptr;
    // A second call is ignored along with its callbacks. A call that found no X11 connection
    // installed nothing, so a later one can still succeed.
    if (filter)
        return;
    filter = new BlockedCloseFilter(x11->connection(), std::move(window), std::move(requested));
    application->installNativeEventFilter(filter);
}
