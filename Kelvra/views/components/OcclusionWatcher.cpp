/*
 * Asks the X server to report visibility changes of one window and turns each report into a flag
 * and a callback. The constructor gives up quietly when there is no X11 connection or the window's
 * attributes can't be read. The filter is then not installed, and `isCovered` stays false.
 */
#include "Kelvra/views/components/OcclusionWatcher.h"

#include "Kelvra/views/components/X11.h"

#include <QWindow>

namespace kelvra {

OcclusionWatcher::OcclusionWatcher(const QWindow& window, std::function<void()> onChange)
    : window_(static_cast<xcb_window_t>(window.winId())), onChange_(std::move(onChange)) {
    xcb_connection_t* const connection = x11Connection();
    if (!connection)
        return;
    const auto request = xcb_get_window_attributes(connection, window_);
    const auto attributes = owned(xcb_get_window_attributes_reply(connection, request, nullptr));
    if (!attributes)
        return;
    // Setting an event mask replaces the one this client had. The new bit is therefore added to
    // the current mask, or Qt would lose the events it had selected for the window.
    const std::uint32_t events = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    xcb_change_window_attributes(connection, window_, XCB_CW_EVENT_MASK, &events);
    qGuiApp->installNativeEventFilter(this);
}

bool OcclusionWatcher::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    // The cast proves nothing yet. The type name is compared first below, before any field is
    // read.
    const auto* const event = static_cast<const xcb_visibility_notify_event_t*>(message);
    if (type == "xcb_generic_event_t" && event->response_type == XCB_VISIBILITY_NOTIFY && event->window == window_) {
        isCovered_ = event->state == XCB_VISIBILITY_FULLY_OBSCURED;
        onChange_();
    }
    // Qt still gets the event, as do other filters.
    return false;
}

} // namespace kelvra
