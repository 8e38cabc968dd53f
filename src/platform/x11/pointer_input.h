// The pointer's presses, drags and releases on the program's own X windows,
// on an X connection of their own. It alone wakes the program when
// something arrives, so a press reaches its pet at once. The program's main
// connection (XcbSession) hears of every window that moves on the desktop,
// each step of a pet among them, and is read when the program is awake
// anyway: were it to wake the program too, every step would wake it twice.
#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <unordered_map>

class QSocketNotifier;

namespace platform::x11 {

class PointerInput {
public:
    // Null when the X server in DISPLAY cannot be reached.
    static std::unique_ptr<PointerInput> open();
    ~PointerInput();
    PointerInput(const PointerInput &) = delete;
    PointerInput &operator=(const PointerInput &) = delete;

    using Hearer = std::function<void(const xcb_generic_event_t &event)>;
    // Selects the presses, releases and drags on a window another connection
    // made, once the server knows the window (the caller has waited for
    // that), and hands each to `hearer` as it arrives.
    void hear(xcb_window_t window, Hearer hearer);
    void stop_hearing(xcb_window_t window);

private:
    explicit PointerInput(xcb_connection_t *connection);
    void read();

    xcb_connection_t *connection_;
    std::unique_ptr<QSocketNotifier> wake_;
    std::unordered_map<xcb_window_t, Hearer> hearers_;
};

} // namespace platform::x11
