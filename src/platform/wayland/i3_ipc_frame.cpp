/*
 * Builds and splits i3 IPC frames in plain byte buffers. A reader appends what arrives to its
 * buffer and calls take_i3_frame until it no longer returns Complete; bytes after a whole frame
 * stay for the next call.
 */
#include "i3_ipc_frame.h"

#include <algorithm>
#include <cstring>

namespace platform::wayland {
namespace {

constexpr char MAGIC[] = "i3-ipc";
// Leaves out the string's closing zero, so the magic is 6 bytes and the whole header 6 + 2 * 4 =
// 14.
constexpr int MAGIC_SIZE = sizeof(MAGIC) - 1;
constexpr int HEADER_SIZE = MAGIC_SIZE + 2 * int(sizeof(std::uint32_t));
// A tree of a few hundred windows is well under a megabyte; a length beyond
// this is a stream out of step, not a reply to wait for.
constexpr std::uint32_t MAX_PAYLOAD = 64u << 20;

std::uint32_t read_word(const char *at)
{
    // Copied bytewise because the words start at offsets 6 and 10, which need not be aligned for a
    // 32-bit read.
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

void append_word(QByteArray &bytes, std::uint32_t word)
{
    bytes.append(reinterpret_cast<const char *>(&word), sizeof word);
}

} // namespace

QByteArray i3_frame(std::uint32_t type, const QByteArray &payload)
{
    QByteArray bytes(MAGIC, MAGIC_SIZE);
    append_word(bytes, std::uint32_t(payload.size()));
    append_word(bytes, type);
    return bytes + payload;
}

FrameRead take_i3_frame(QByteArray &buffer, I3Frame &frame)
{
    // Compares only what has come, so a wrong start shows before the header is whole; an empty
    // buffer is Partial.
    const int known = std::min<int>(int(buffer.size()), MAGIC_SIZE);
    if (std::memcmp(buffer.constData(), MAGIC, std::size_t(known)) != 0)
        return FrameRead::Broken;
    if (buffer.size() < HEADER_SIZE)
        return FrameRead::Partial;
    const std::uint32_t length = read_word(buffer.constData() + MAGIC_SIZE);
    if (length > MAX_PAYLOAD)
        return FrameRead::Broken;
    // With a length of 6, 19 bytes are Partial and 20 are Complete.
    if (std::uint64_t(buffer.size()) < std::uint64_t(HEADER_SIZE) + length)
        return FrameRead::Partial;
    frame.type = read_word(buffer.constData() + MAGIC_SIZE + sizeof(std::uint32_t));
    frame.payload = buffer.mid(HEADER_SIZE, int(length));
    buffer.remove(0, HEADER_SIZE + int(length));
    return FrameRead::Complete;
}

} // namespace platform::wayland
