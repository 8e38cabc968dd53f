// Where the pointer is, read one question ahead on the program's own X
// connection. Each reading sends the next question at once: it leaves with
// the requests the beat sends anyway, and its answer arrives with the
// events those requests cause, so the next reading takes it without a
// round trip of its own. An answer asked for too long ago is not used; the
// pointer is then asked afresh and waited for.
#pragma once

#include <QPoint>
#include <QtGlobal>
#include <optional>
#include <xcb/xcb.h>

namespace platform::x11 {

class PointerReader {
public:
    // An answer asked for longer ago than this (ms) is asked again. An idle
    // pet turns to the pointer only after it lingered near it for most of a
    // second, so a reading a quarter of a second old serves as well as one
    // of now.
    static constexpr qint64 LONGEST_AGE_MS = 250;

    PointerReader(xcb_connection_t *connection, xcb_window_t root) : connection_(connection), root_(root) {}
    ~PointerReader();
    PointerReader(const PointerReader &) = delete;
    PointerReader &operator=(const PointerReader &) = delete;

    // The pointer on the root window in the server's pixels, at most
    // LONGEST_AGE_MS old at now_ms (the caller's steady clock); nothing
    // while it is on another screen or the server is gone.
    std::optional<QPoint> read(qint64 now_ms);

private:
    xcb_connection_t *connection_;
    xcb_window_t root_;
    std::optional<xcb_query_pointer_cookie_t> asked_;
    qint64 asked_ms_ = 0;
};

} // namespace platform::x11
