#include "platform/x11/pointer_reader.h"

#include <cstdlib>
#include <memory>

namespace platform::x11 {

PointerReader::~PointerReader()
{
    if (asked_)
        xcb_discard_reply(connection_, asked_->sequence);
}

std::optional<QPoint> PointerReader::read(qint64 now_ms)
{
    // A clock handed in may run back; an answer from "the future" is old too.
    const bool fresh = asked_ && now_ms >= asked_ms_ && now_ms - asked_ms_ <= LONGEST_AGE_MS;
    if (asked_ && !fresh)
        xcb_discard_reply(connection_, asked_->sequence);
    const xcb_query_pointer_cookie_t question = fresh ? *asked_ : xcb_query_pointer(connection_, root_);
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> answer(
        xcb_query_pointer_reply(connection_, question, nullptr), &std::free);
    asked_ = xcb_query_pointer(connection_, root_);
    asked_ms_ = now_ms;
    if (!answer || !answer->same_screen)
        return std::nullopt;
    return QPoint(answer->root_x, answer->root_y);
}

} // namespace platform::x11
