// The i3 IPC frames sway's replies and events come in, whole, cut anywhere,
// and out of step.
#include "platform/wayland/i3_ipc_frame.h"

#include <gtest/gtest.h>

namespace {

using platform::wayland::FrameRead;
using platform::wayland::i3_frame;
using platform::wayland::I3Frame;
using platform::wayland::take_i3_frame;

// Builds frames with i3_frame and takes them apart again with take_i3_frame, which removes one
// frame from the front of a buffer and says whether it was complete, still partial or broken. The
// buffer is the only state between calls: a complete frame is cut off it, and a partial one stays
// untouched so that later bytes can be appended.
TEST(I3IpcFrame, TakesWholeFramesInTurnAndWaitsForTheRestOfACutOne)
{
    const QByteArray tree = R"({"type":"root","nodes":[]})";
    const QByteArray stream = i3_frame(4, tree) + i3_frame(0x80000003u, R"({"change":"new"})");
    // Tries each length short of the whole stream, so the cut falls in the magic, the length, the
    // type and the payload of both frames. The first frame has a 14-byte header and 26 bytes of
    // payload: cuts 0 to 39 are partial, and from 40 on it is complete with cut - 40 bytes left
    // over.
    for (int cut = 0; cut < stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        QByteArray buffer = stream.left(cut);
        I3Frame frame;
        const int first_size = i3_frame(4, tree).size();
        if (cut < first_size) {
            EXPECT_EQ(take_i3_frame(buffer, frame), FrameRead::Partial);
            EXPECT_EQ(buffer, stream.left(cut)) << "a cut frame is left for the rest to come";
        } else {
            ASSERT_EQ(take_i3_frame(buffer, frame), FrameRead::Complete);
            EXPECT_EQ(frame.type, 4u);
            EXPECT_EQ(frame.payload, tree);
            EXPECT_EQ(buffer, stream.mid(first_size, cut - first_size));
        }
    }
    // The loop stops one byte short of the full stream, so the second frame is only taken whole
    // here. Its type has the top bit set and must come back unsigned and unchanged.
    QByteArray both = stream;
    I3Frame frame;
    ASSERT_EQ(take_i3_frame(both, frame), FrameRead::Complete);
    ASSERT_EQ(take_i3_frame(both, frame), FrameRead::Complete);
    EXPECT_EQ(frame.type, 0x80000003u);
    EXPECT_EQ(frame.payload, QByteArray(R"({"change":"new"})"));
    EXPECT_TRUE(both.isEmpty());
}

TEST(I3IpcFrame, CallsAStreamOutOfStepBroken)
{
    // Bytes 6 to 9 hold the payload length, right after the six magic bytes. Low byte first, ff ff
    // ff 7f is 2147483647. Reported as partial, such a header would leave a reader collecting
    // bytes for a frame that never ends.
    QByteArray huge_length = i3_frame(4);
    huge_length[6] = char(0xff);
    huge_length[7] = char(0xff);
    huge_length[8] = char(0xff);
    huge_length[9] = char(0x7f);
    // The first two buffers are shorter than a header, yet must not count as partial: their bytes
    // already differ from the magic, so no further data could mend them.
    for (QByteArray buffer : {QByteArray("HTTP/1.1 400"), QByteArray("i4"), huge_length}) {
        I3Frame frame;
        EXPECT_EQ(take_i3_frame(buffer, frame), FrameRead::Broken) << buffer.toHex().toStdString();
    }
}

} // namespace
