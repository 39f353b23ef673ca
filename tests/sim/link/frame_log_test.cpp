/*
 * Checks the frame log, which turns each received frame into one line of time in milliseconds,
 * kind name and bytes as upper-case hex. Open replaces the file, and each Write adds one line to
 * it.
 */
#include "sim/link/frame_log.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scratch_dir.h"

namespace zqx::sim {
namespace {

TEST(FrameLogTest, OneLinePerFrameWithTimeKindAndUpperCaseHex) {
    EXPECT_EQ(FormatFrameLogLine(1523, BoardFrame{FrameKind::Ping, {'A', 0x00}}),
              "1523 ping 41 00\n");
    EXPECT_EQ(FormatFrameLogLine(0, BoardFrame{FrameKind::Dropped, {0xab, 0x0f}}),
              "0 dropped AB 0F\n");
    EXPECT_EQ(FormatFrameLogLine(7, BoardFrame{FrameKind::RelayWithReply, {'T', 0x00}}),
              "7 relay-reply 54 00\n");
}

TEST(FrameLogTest, EachLineIsInTheFileAsSoonAsItIsWritten) {
    zqx::test::ScratchDir dir;
    const auto path = dir.Path() / "frames.log";
    // The old content must be gone after Open, so Open starts the file afresh rather than
    // appending.
    dir.Write("frames.log", "old content\n");
    FrameLog log;
    ASSERT_TRUE(log.Open(path));
    log.Write(5, BoardFrame{FrameKind::Attention, {'!'}});
    // The file is read back while the log is still open, so each Write must already have reached
    // it.
    EXPECT_EQ(zqx::test::ReadBytes(path), "5 attention 21\n");
    log.Write(6, BoardFrame{FrameKind::Resume, {'#'}});
    EXPECT_EQ(zqx::test::ReadBytes(path), "5 attention 21\n6 resume 23\n");
}

TEST(FrameLogTest, OpenFailsForAnUnwritablePath) {
    zqx::test::ScratchDir dir;
    FrameLog log;
    EXPECT_FALSE(log.Open(dir.Path() / "no-such-folder" / "frames.log"));
    EXPECT_FALSE(log.IsOpen());
}

}  // namespace
}  // namespace zqx::sim
