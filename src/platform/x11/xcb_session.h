// The program's one connection of its own to the X server that DISPLAY
// names, shared by everything that talks to the server beside Qt: the
// window lister, the window system and the native floating surfaces. One
// reader takes every event that arrives on it and hands it to each
// listener, so no part can swallow another's events.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <map>

namespace platform::x11 {

class XcbSession {
public:
    using Listener = std::function<void(const xcb_generic_event_t &event)>;

    // The session of the process, opened at first use; null when no X
    // server answers. It closes as the application ends, while Qt's event
    // machinery still exists.
    static XcbSession *shared();
    // The shared session while it is open, without opening it.
    static XcbSession *current();
    ~XcbSession();
    XcbSession(const XcbSession &) = delete;
    XcbSession &operator=(const XcbSession &) = delete;

    xcb_connection_t *connection() const { return connection_; }
    xcb_screen_t &screen() const { return *screen_; }
    xcb_window_t root() const { return screen_->root; }
    int screen_number() const { return screen_number_; }
    // False once the server is gone; such a session never comes back.
    bool is_alive() const { return xcb_connection_has_error(connection_) == 0; }

    // Waits until the server has carried out everything asked on this
    // connection so far: what another connection asks next comes after it.
    void wait_until_done();

    // Adds events to those selected on the root window; the other parts'
    // selections stay.
    void select_root_events(std::uint32_t events);

    // A listener hears every event read from now on, until it stops.
    int listen(Listener listener);
    void stop_listening(int listener);

    // Hands out what has arrived, without waiting. Qt's event loop reads the
    // socket whenever it is about to sleep, and arrivals never wake it: the
    // desktop's changes (each step of a pet among them) wait for the
    // program's next timer, a second at most while a pet lives, and the
    // pointer's input comes on a connection of its own (PointerInput).
    // Meanwhile this takes only what xcb has queued, read while it waited
    // for a reply; without an event loop it reads the socket.
    void read_events();
    // Hands out what xcb has queued and what one read of the socket brings
    // (xcb reads it when nothing is queued): a reply that came with the
    // events is then there without a wait of its own.
    void read_arrivals() { hand_out(&xcb_poll_for_event, &xcb_poll_for_queued_event); }

private:
    XcbSession(xcb_connection_t *connection, xcb_screen_t *screen, int screen_number);
    void follow_event_loop();
    // Hands out the events first_event and then next_event give: each reads
    // the socket when xcb has nothing queued (xcb_poll_for_event) or takes
    // only what xcb has queued (xcb_poll_for_queued_event).
    using EventSource = xcb_generic_event_t *(*)(xcb_connection_t *);
    void hand_out(EventSource first_event, EventSource next_event);

    xcb_connection_t *connection_;
    xcb_screen_t *screen_;
    int screen_number_;
    std::uint32_t root_events_ = 0;
    std::map<int, Listener> listeners_;
    int next_listener_ = 0;
    bool follows_event_loop_ = false;
};

} // namespace platform::x11
