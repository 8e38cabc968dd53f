#include "platform/x11/pointer_reader.h"

#include <cstdlib>
#include <memory>

namespace platform::x11 {

namespace {

// Whether then_ms lies at most most_ms before now_ms. A clock handed in may
// run back: a time from "the future" is old too.
bool within(qint64 now_ms, qint64 then_ms, qint64 most_ms)
{
    return now_ms >= then_ms && now_ms - then_ms <= most_ms;
}

} // namespace

PointerReader::~PointerReader()
{
    if (asked_)
        xcb_discard_reply(connection_, asked_->sequence);
}

void PointerReader::ask_ahead(qint64 now_ms)
{
    // Taken by a reading up to READ_EVERY_MS from now, still fresh then.
    if (asked_ && within(now_ms, asked_ms_, LONGEST_AGE_MS - READ_EVERY_MS))
        return;
    if (asked_)
        xcb_discard_reply(connection_, asked_->sequence);
    asked_ = xcb_query_pointer(connection_, root_);
    asked_ms_ = now_ms;
}

std::optional<QPoint> PointerReader::read(qint64 now_ms)
{
    if (last_ && within(now_ms, last_->at_ms, READ_EVERY_MS - 1))
        return last_->position;
    const bool fresh = asked_ && within(now_ms, asked_ms_, LONGEST_AGE_MS);
    if (asked_ && !fresh)
        xcb_discard_reply(connection_, asked_->sequence);
    if (fresh && read_arrivals_)
        read_arrivals_();
    const xcb_query_pointer_cookie_t question = fresh ? *asked_ : xcb_query_pointer(connection_, root_);
    asked_.reset();
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> answer(
        xcb_query_pointer_reply(connection_, question, nullptr), &std::free);
    std::optional<QPoint> position;
    if (answer && answer->same_screen)
        position = QPoint(answer->root_x, answer->root_y);
    last_ = Reading{position, now_ms};
    return position;
}

} // namespace platform::x11
