/*
 * Checks how the frame parser cuts a byte stream into typed frames. Each lead byte picks a kind
 * and fixes how many bytes follow, anything that cannot start or finish a frame is reported as
 * dropped, and Reset flushes a half-read frame. Each table case is parsed whole and again one byte
 * at a time. A randomised test hands the stream-wide promise to SameFramesWholeAndInPieces.
 */
#include "sim/link/frame_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "sim/frame_pieces.h"
#include "sim/sim_test_support.h"

namespace zqx::sim {
namespace {

using test::Bytes;

using Frames = std::vector<std::pair<FrameKind, Bytes>>;

// Feeds the input in one call when chunk is 0, otherwise in pieces of chunk bytes with a shorter
// last one: 5 bytes in chunks of 2 go as 2, 2, 1. Only kinds and bytes are returned.
Frames Parse(const Bytes& input, std::size_t chunk = 0) {
    FrameParser parser;
    std::vector<BoardFrame> frames;
    if (chunk == 0) {
        parser.Feed(input.data(), input.size(), frames);
    } else {
        for (std::size_t at = 0; at < input.size(); at += chunk) {
            parser.Feed(input.data() + at, std::min(chunk, input.size() - at), frames);
        }
    }
    Frames result;
    for (const BoardFrame& frame : frames) {
        result.emplace_back(frame.kind, frame.bytes);
    }
    return result;
}

// Dropped bytes are reported at the end of each piece, so only the other frames are independent
// of how the input is cut.
Frames WithoutDropped(Frames frames) {
    std::erase_if(frames, [](const auto& frame) { return frame.first == FrameKind::Dropped; });
    return frames;
}

// Builds a set-trims frame of 98 bytes, the lead pair F S and a body of the 96 values 0 to 95, so
// every body position holds a different value.
Bytes SetTrimsFrame() {
    Bytes frame = {'F', 'S'};
    for (int i = 0; i < 96; ++i) {
        frame.push_back(static_cast<std::uint8_t>(i));
    }
    return frame;
}

// The bad-input cases show the recovery rules. Unknown leads run together into one dropped frame.
// A wrong second byte after F drops only the F, so the following A can start a ping. A 0x01 and D
// 0x0B lose both bytes.
TEST(FrameParserTest, CutsTheStreamIntoFrames) {
    const Bytes setTrims = SetTrimsFrame();
    // An output frame is D, a length byte 0x0C (12) and exactly 12 data bytes, 14 in all.
    const Bytes output = {'D', 0x0C, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Bytes relay = test::RelayFrame(test::StatusRequest(1));
    const Bytes relayReply = test::RelayReplyFrame(test::StatusRequest(1), 26);
    const Bytes write = test::MemoryWriteFrame(8, {1, 2, 3});
    const struct {
        const char* what;
        Bytes input;
        Frames frames;
    } cases[] = {
        {"ping", {'A', 0x00}, {{FrameKind::Ping, {'A', 0x00}}}},
        {"single bytes", {'!', '#'}, {{FrameKind::Attention, {'!'}}, {FrameKind::Resume, {'#'}}}},
        {"two-byte commands",
         {'I', 'H', 'F', 'G', 'F', 'R'},
         {{FrameKind::ReadInfo, {'I', 'H'}},
          {FrameKind::GetTrims, {'F', 'G'}},
          {FrameKind::ReloadTrims, {'F', 'R'}}}},
        {"set trims carries 96 bytes", setTrims, {{FrameKind::SetTrims, setTrims}}},
        {"output", output, {{FrameKind::Output, output}}},
        {"memory write", write, {{FrameKind::WriteMemory, write}}},
        {"relays",
         test::Join({relay, relayReply}),
         {{FrameKind::Relay, relay}, {FrameKind::RelayWithReply, relayReply}}},
        {"empty relay", {'S', 0x00}, {{FrameKind::Relay, {'S', 0x00}}}},
        {"unknown lead bytes are dropped",
         {0x00, 0xFF, 0x30, 0x20, 'A', 0x00},
         {{FrameKind::Dropped, {0x00, 0xFF, 0x30, 0x20}}, {FrameKind::Ping, {'A', 0x00}}}},
        {"a bad second byte drops the lead and may start the next frame",
         {'F', 'A', 0x00},
         {{FrameKind::Dropped, {'F'}}, {FrameKind::Ping, {'A', 0x00}}}},
        {"ping needs 00",
         {'A', 0x01, 'A', 0x00},
         {{FrameKind::Dropped, {'A', 0x01}}, {FrameKind::Ping, {'A', 0x00}}}},
        {"output needs length 12",
         {'D', 0x0B, '!'},
         {{FrameKind::Dropped, {'D', 0x0B}}, {FrameKind::Attention, {'!'}}}},
        {"a lead byte inside a frame body is data",
         {'E', 0x03, 'A', 0x00, 'A'},
         {{FrameKind::WriteMemory, {'E', 0x03, 'A', 0x00, 'A'}}}},
    };
    // Byte-by-byte feeding may split or move the dropped runs, so only the kept frames are
    // compared on that path.
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(c.input), c.frames) << c.what;
        EXPECT_EQ(WithoutDropped(Parse(c.input, 1)), WithoutDropped(c.frames))
            << c.what << " (byte by byte)";
    }
}

TEST(FrameParserTest, ResetReportsAPartialFrameAsDropped) {
    FrameParser parser;
    std::vector<BoardFrame> frames;
    // 0x13 announces a longer body than the three bytes that follow, so the frame stays open and
    // nothing is reported yet.
    const Bytes partial = {'E', 0x13, 0x08, 0x00, 0x01};
    parser.Feed(partial.data(), partial.size(), frames);
    EXPECT_TRUE(frames.empty());
    EXPECT_FALSE(parser.Idle());
    // Reset appends the open bytes as one dropped frame to the same vector and leaves the parser
    // idle, so the next ping parses from scratch and lands at index 1.
    parser.Reset(frames);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].kind, FrameKind::Dropped);
    EXPECT_EQ(frames[0].bytes, partial);
    EXPECT_TRUE(parser.Idle());

    const Bytes ping = {'A', 0x00};
    parser.Feed(ping.data(), ping.size(), frames);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].kind, FrameKind::Ping);
}

// Whatever arrives, in whatever pieces: every byte ends up in exactly one frame, in order, and
// the pieces do not change the frames.
TEST(FrameParserTest, EveryByteEndsUpInExactlyOneFrameWhateverThePieces) {
    // A fixed seed makes the 200 rounds the same on every run, so a failing round can be repeated
    // by its number.
    std::mt19937 random(7);
    // Half the bytes come from the lead bytes plus 0x00 and 0x0C, which complete a ping or an
    // output frame, so real frames appear often. The other half are values under 40 that act as
    // short lengths and bad second bytes.
    const Bytes leads = {'A', 'D', 'E', 'F', 'I', 'S', 'T', '!', '#', 'G', 'H', 'R', 0x00, 0x0C};
    for (int round = 0; round < 200; ++round) {
        // Each stream is 0 to 599 bytes long, so it holds many frames and often ends inside one
        // for the final Reset.
        Bytes input(static_cast<std::size_t>(random() % 600));
        for (std::uint8_t& byte : input) {
            byte = (random() % 2 == 0) ? leads[random() % leads.size()]
                                       : static_cast<std::uint8_t>(random() % 40);
        }
        // false runs both parsers without the boot loader. The helper draws its piece sizes from
        // the same generator, so they too repeat from run to run.
        EXPECT_TRUE(test::SameFramesWholeAndInPieces(input, false, random)) << "round " << round;
    }
}

}  // namespace
}  // namespace zqx::sim
