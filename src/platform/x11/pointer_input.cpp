#include "platform/x11/pointer_input.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdlib>

namespace platform::x11 {

std::unique_ptr<PointerInput> PointerInput::open()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<PointerInput>(new PointerInput(connection));
}

PointerInput::PointerInput(xcb_connection_t *connection) : connection_(connection)
{
    wake_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    QObject::connect(wake_.get(), &QSocketNotifier::activated, QCoreApplication::instance(), [this] { read(); });
}

PointerInput::~PointerInput()
{
    wake_.reset();
    xcb_disconnect(connection_);
}

void PointerInput::hear(xcb_window_t window, Hearer hearer)
{
    hearers_[window] = std::move(hearer);
    const std::uint32_t events =
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_BUTTON_MOTION;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection_);
}

void PointerInput::stop_hearing(xcb_window_t window)
{
    // The selection goes with the window, which its own connection destroys.
    hearers_.erase(window);
}

void PointerInput::read()
{
    if (xcb_connection_has_error(connection_)) {
        wake_->setEnabled(false); // a closed socket would wake the program for ever
        return;
    }
    // One look at the socket takes all that has arrived; asking it again
    // after the last event would only find it empty.
    for (xcb_generic_event_t *event = xcb_poll_for_event(connection_); event;
         event = xcb_poll_for_queued_event(connection_)) {
        xcb_window_t window = XCB_NONE;
        switch (event->response_type & 0x7f) {
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
            window = reinterpret_cast<const xcb_button_press_event_t *>(event)->event;
            break;
        case XCB_MOTION_NOTIFY:
            window = reinterpret_cast<const xcb_motion_notify_event_t *>(event)->event;
            break;
        default: // an error for a window that closed before its selection arrived
            break;
        }
        if (const auto found = hearers_.find(window); found != hearers_.end()) {
            const Hearer hearer = found->second; // the window may close as it hears
            hearer(*event);
        }
        std::free(event);
    }
}

} // namespace platform::x11
