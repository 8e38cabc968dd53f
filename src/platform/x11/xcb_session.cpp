#include "platform/x11/xcb_session.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <cstdlib>
#include <vector>

namespace platform::x11 {
namespace {

// A plain pointer, never destroyed with the statics: parts that outlive the
// application (the seams' listers) ask current() before they touch it.
XcbSession *&session_slot()
{
    static XcbSession *session = nullptr;
    return session;
}

} // namespace

XcbSession *XcbSession::shared()
{
    static bool tried = false;
    if (tried)
        return session_slot();
    tried = true;
    int screen_number = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screen_number);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen_number && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        return nullptr;
    }
    session_slot() = new XcbSession(connection, screens.data, screen_number);
    if (QCoreApplication::instance())
        qAddPostRoutine([] {
            delete session_slot();
            session_slot() = nullptr;
        });
    return session_slot();
}

XcbSession *XcbSession::current()
{
    return session_slot();
}

XcbSession::XcbSession(xcb_connection_t *connection, xcb_screen_t *screen, int screen_number)
    : connection_(connection), screen_(screen), screen_number_(screen_number)
{
    follow_event_loop();
}

XcbSession::~XcbSession()
{
    xcb_disconnect(connection_);
}

void XcbSession::follow_event_loop()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || !QCoreApplication::instance())
        return; // a program without an event loop reads by itself
    // What the program asked of the server since it woke goes out in one
    // write as it is about to sleep, however many parts asked.
    follows_event_loop_ = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, QCoreApplication::instance(), [this] {
        if (!is_alive())
            return;
        // A write waits until the socket takes it, and that wait reads what
        // has arrived meanwhile. Only when nothing went out does the socket
        // get a look of its own: a look at an empty socket is a system call
        // for nothing. One look takes what has arrived; what did not fit is
        // there at the next.
        const std::uint64_t written = xcb_total_written(connection_);
        xcb_flush(connection_);
        const bool read_on_the_way = xcb_total_written(connection_) != written;
        if (read_on_the_way)
            hand_out(&xcb_poll_for_queued_event, &xcb_poll_for_queued_event);
        else
            read_arrivals();
        xcb_flush(connection_); // what the listeners asked as they heard: mostly nothing
    });
}

void XcbSession::wait_until_done()
{
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

void XcbSession::select_root_events(std::uint32_t events)
{
    if ((root_events_ | events) == root_events_)
        return;
    root_events_ |= events;
    xcb_change_window_attributes(connection_, root(), XCB_CW_EVENT_MASK, &root_events_);
    xcb_flush(connection_);
}

int XcbSession::listen(Listener listener)
{
    listeners_.emplace(next_listener_, std::move(listener));
    return next_listener_++;
}

void XcbSession::stop_listening(int listener)
{
    listeners_.erase(listener);
}

void XcbSession::read_events()
{
    // While the event loop reads the socket each time it is about to sleep,
    // this takes only what xcb has read already (while it waited for a
    // reply): asking the socket too would cost a system call that nearly
    // always finds nothing, several times a beat.
    if (follows_event_loop_)
        hand_out(&xcb_poll_for_queued_event, &xcb_poll_for_queued_event);
    else
        hand_out(&xcb_poll_for_event, &xcb_poll_for_event);
}

void XcbSession::hand_out(EventSource first_event, EventSource next_event)
{
    // Listeners only take note (and post what the program is to act on), so
    // nothing they do comes back here while they hear.
    if (!is_alive())
        return;
    for (xcb_generic_event_t *raw = first_event(connection_); raw; raw = next_event(connection_)) {
        // A listener may stop listening, or another start, while it hears.
        std::vector<int> ids;
        for (const auto &entry : listeners_)
            ids.push_back(entry.first);
        for (const int id : ids)
            if (const auto listener = listeners_.find(id); listener != listeners_.end()) {
                const Listener hearing = listener->second; // it may stop listening as it hears
                hearing(*raw);
            }
        std::free(raw);
    }
    // With an event loop, the flush waits for the loop to be about to sleep.
    if (!follows_event_loop_)
        xcb_flush(connection_);
}

} // namespace platform::x11
