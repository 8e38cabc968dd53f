// Where the pointer is, read on the program's own X connection at most
// every READ_EVERY_MS: in between, a reading gives the last one again. The
// caller asks ahead of a reading it knows will come: the question leaves
// with the requests the beat sends anyway, so its answer is there by the
// reading, which takes it without a round trip of its own. Without one, or
// with an answer asked for too long ago, the pointer is asked afresh and
// waited for.
#pragma once

#include <QPoint>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <xcb/xcb.h>

namespace platform::x11 {

class PointerReader {
public:
    // An idle pet turns to the pointer only after it lingered near it for
    // most of a second, so a reading a third of a second old serves as well
    // as one of now: the pointer is read at most this often (ms), every
    // third beat of a walking pet, and an answer asked for longer ago than
    // LONGEST_AGE_MS is asked again.
    static constexpr qint64 READ_EVERY_MS = 150;
    static constexpr qint64 LONGEST_AGE_MS = 250;

    // read_arrivals, if given, takes what has arrived on the connection in
    // one read and hands it out: the answer asked ahead arrives with the
    // events, and a wait for it alone would cost a look at the socket more.
    PointerReader(xcb_connection_t *connection, xcb_window_t root, std::function<void()> read_arrivals = {})
        : connection_(connection), root_(root), read_arrivals_(std::move(read_arrivals))
    {
    }
    ~PointerReader();
    PointerReader(const PointerReader &) = delete;
    PointerReader &operator=(const PointerReader &) = delete;

    // The pointer on the root window in the server's pixels, at most
    // READ_EVERY_MS + LONGEST_AGE_MS old at now_ms (the caller's steady
    // clock); nothing while it is on another screen or the server is gone.
    std::optional<QPoint> read(qint64 now_ms);
    // A reading comes within READ_EVERY_MS: the question it takes goes out
    // now, unless one asked lately is on its way.
    void ask_ahead(qint64 now_ms);

private:
    xcb_connection_t *connection_;
    xcb_window_t root_;
    std::function<void()> read_arrivals_;
    struct Reading {
        std::optional<QPoint> position;
        qint64 at_ms;
    };
    std::optional<Reading> last_;
    std::optional<xcb_query_pointer_cookie_t> asked_;
    qint64 asked_ms_ = 0;
};

} // namespace platform::x11
