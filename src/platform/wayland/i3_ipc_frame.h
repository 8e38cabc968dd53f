// The frames of the i3 IPC protocol, which sway speaks: the magic "i3-ipc",
// the payload's length and the message type, both 32-bit in the host's byte
// order, then the payload.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace platform::wayland {

namespace i3_ipc {
constexpr std::uint32_t SUBSCRIBE = 2;
constexpr std::uint32_t GET_TREE = 4;
// Events carry this bit in their type.
constexpr std::uint32_t EVENT_BIT = 0x80000000u;
} // namespace i3_ipc

struct I3Frame {
    std::uint32_t type = 0;
    QByteArray payload;
};

QByteArray i3_frame(std::uint32_t type, const QByteArray &payload = {});

enum class FrameRead { Complete, Partial, Broken };

// Takes the first whole frame off the front of the buffer. Partial leaves the
// buffer as it was; Broken means it does not start with a frame at all.
FrameRead take_i3_frame(QByteArray &buffer, I3Frame &frame);

} // namespace platform::wayland
