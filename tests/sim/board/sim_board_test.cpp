/*
 * Tests SimBoard by feeding it byte streams through Send at a chosen clock time, then comparing
 * its answers, its memory image, its output records and its counters. Many commands answer with a
 * single ACK or NAK byte. Relay frames pass servo packets on to the servos given at construction
 * and, when asked, return their replies. A frame observer sees every parsed frame, and bytes
 * outside any frame are reported as Dropped. Most cases build a fresh board so that each starts
 * from known memory.
 */
#include "sim/board/sim_board.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "sim/board_test_support.h"
#include "sim/sim_test_support.h"
#include "support/scratch_dir.h"

namespace zqx::sim {
namespace {

using test::Bytes;
using test::DwordAt;
using test::Le16;
using test::MemoryWriteFrame;
using test::Range;
using test::RelayFrame;
using test::RelayReplyFrame;
using test::Send;
using test::Servos;
using test::ShortPacket;
using test::SignedWordAt;
using test::StatusRequest;
using test::XorFrom2;

// These single-byte answers are compared against whole replies, so an answer with extra bytes
// fails.
const Bytes kAckOnly = {0x07};
const Bytes kNakOnly = {0x15};

TEST(SimBoardTest, PingAnswersAck) {
    SimBoard board({}, {});
    EXPECT_EQ(Send(board, {'A', 0x00}), kAckOnly);
}

TEST(SimBoardTest, MemoryWritesAreCheckedBeforeTheyAreStored) {
    Bytes block(16);
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    Bytes tooShort = {'E', 2, 0x08, 0x08};
    const struct {
        const char* what;
        Bytes frame;
        Bytes answer;
        // A write is stored whole or not at all. 0xFFF8 + 16 runs past 0x10000, so the whole write
        // is NAKed, while 0xFFF0 + 16 ends exactly at the limit and is ACKed.
        int address;  // where block lands when stored, -1 when nothing may change
    } cases[] = {
        {"16 bytes at 2048", MemoryWriteFrame(2048, block), kAckOnly, 2048},
        {"bad checksum", MemoryWriteFrame(2048, block, true), kNakOnly, -1},
        {"past the end of memory", MemoryWriteFrame(0xFFF8, block), kNakOnly, -1},
        {"last 16 bytes of memory", MemoryWriteFrame(0xFFF0, block), kAckOnly, 0xFFF0},
        {"no data", MemoryWriteFrame(0x0100, {}), kAckOnly, -1},
        {"length below address and checksum", tooShort, kNakOnly, -1},
        {"length 0", Bytes{'E', 0}, kNakOnly, -1},
    };
    for (const auto& c : cases) {
        // A fresh board per case lets the memory check compare against an untouched image.
        SimBoard board({}, {});
        const Bytes before = board.Memory();
        EXPECT_EQ(Send(board, c.frame), c.answer) << c.what;
        Bytes expected = before;
        if (c.address >= 0) {
            std::copy(block.begin(), block.end(), expected.begin() + c.address);
        }
        EXPECT_EQ(board.Memory(), expected) << c.what;
    }
}

TEST(SimBoardTest, InformationBlocksDescribeTheBoard) {
    BoardSetup setup;
    setup.boardCode = 4;
    setup.vendor = 2;
    setup.registration = 1;
    setup.projectId = 4242;
    setup.serialNumber = 0x1234;
    SimBoard board(setup, {});
    // 'I','H' returns 72 bytes. The fixed fields end at offset 32, and 8 peripheral words follow
    // from offset 40.
    const Bytes info = Send(board, {'I', 'H'});
    ASSERT_EQ(info.size(), 72u);
    EXPECT_EQ(SignedWordAt(info, 0), 1);  // ATmega128
    EXPECT_EQ(SignedWordAt(info, 2), 4);
    EXPECT_EQ(DwordAt(info, 4), 1u);
    EXPECT_EQ(DwordAt(info, 8), 2u);
    EXPECT_EQ(DwordAt(info, 12), 4242u);
    EXPECT_EQ(SignedWordAt(info, 16), 128);
    EXPECT_EQ(SignedWordAt(info, 18), 4);
    EXPECT_EQ(DwordAt(info, 20), 100305u);
    EXPECT_EQ(DwordAt(info, 24), 121200u);
    EXPECT_EQ(DwordAt(info, 28), 0x1234u);
    // Peripheral words: on board (bit 16) with their interfaces; battery LiPo, sound buzzer.
    const struct {
        const char* what;
        std::uint32_t word;
    } peripherals[] = {
        {"G-sensor", 0x04010000}, {"gyro", 0x04010000},  {"controller", 0x01010000},
        {"console", 0x01010000},  {"servo", 0x02010000}, {"battery", 0x00010001},
        {"LED", 0x00010000},      {"sound", 0x00010001},
    };
    // Peripheral i sits at offset 40 + 4i. The gyro is at 44, and the last word ends at 72.
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(DwordAt(info, 40 + 4 * i), peripherals[i].word) << peripherals[i].what;
    }

    BoardSetup noGyro;
    noGyro.boardCode = 1;
    SimBoard plain(noGyro, {});
    // A board set up with board code 1 reports 0 in the gyro word.
    EXPECT_EQ(DwordAt(Send(plain, {'I', 'H'}), 44), 0u) << "a board without gyro reports none";
}

TEST(SimBoardTest, FormattingTheProjectHeaderChangesTheReportedProjectId) {
    BoardSetup setup;
    setup.projectId = 1001;
    SimBoard board(setup, {});
    EXPECT_EQ(DwordAt(Send(board, {'I', 'H'}), 12), 1001u);
    // The project header is written at address 8, and its id is read back at info offset 12. A
    // write with a bad checksum is NAKed, so the earlier id stays.
    EXPECT_EQ(Send(board, MemoryWriteFrame(8, test::ProjectHeader(20, 22, 0x12345678))), kAckOnly);
    EXPECT_EQ(DwordAt(Send(board, {'I', 'H'}), 12), 0x12345678u);
    EXPECT_EQ(Send(board, MemoryWriteFrame(8, test::ProjectHeader(20, 22, 7), true)), kNakOnly);
    EXPECT_EQ(DwordAt(Send(board, {'I', 'H'}), 12), 0x12345678u);
}

TEST(SimBoardTest, WorkingTrimsAreSetReadAndReloadedFromTheStoredTable) {
    SimBoard board({}, {});
    // 'F','G' returns the 96 working trim bytes, which start at zero.
    EXPECT_EQ(Send(board, {'F', 'G'}), Bytes(96, 0));

    Bytes working(96);
    for (std::size_t i = 0; i < working.size(); ++i) {
        working[i] = static_cast<std::uint8_t>(i + 1);
    }
    Bytes setFrame = {'F', 'S'};
    setFrame.insert(setFrame.end(), working.begin(), working.end());
    EXPECT_EQ(Send(board, setFrame), kAckOnly);
    EXPECT_EQ(Send(board, {'F', 'G'}), working);
    // The stored table lives at memory 1792. 'F','S' changes only the working copy.
    EXPECT_EQ(Range(board.Memory(), 1792, 96), Bytes(96, 0)) << "setting does not store";

    Bytes stored(96);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        stored[i] = static_cast<std::uint8_t>(0xF0 - i);
    }
    EXPECT_EQ(Send(board, MemoryWriteFrame(1792, stored)), kAckOnly);
    EXPECT_EQ(Send(board, {'F', 'G'}), working) << "a stored table waits for the reload";
    // 'F','R' copies the stored table at 1792 into the working trims.
    EXPECT_EQ(Send(board, {'F', 'R'}), kAckOnly);
    EXPECT_EQ(Send(board, {'F', 'G'}), stored);
}

TEST(SimBoardTest, OutputCommandsRecordTheLastStateOfEachOutput) {
    SimBoard board({}, {});
    // Words 0 to 2 are the values for LED 1, LED 2 and the buzzer, and words 3 to 5 are their
    // durations. 0xFFFF in a value slot leaves that output's record, duration included, as it was.
    const auto output = [](int w0, int w1, int w2, int w3, int w4, int w5) {
        return test::Join(
            {{'D', 0x0C}, Le16(w0), Le16(w1), Le16(w2), Le16(w3), Le16(w4), Le16(w5)});
    };
    EXPECT_TRUE(Send(board, output(400, 0xFFFF, 0xFFFF, 50, 0, 0), 10).empty());  // LED 1
    EXPECT_TRUE(Send(board, output(0xFFFF, 0xFFFF, 700, 0, 0, 30), 20).empty());  // buzzer
    EXPECT_TRUE(Send(board, output(0xFFFF, 250, 0xFFFF, 0, 80, 0), 30).empty());  // LED 2

    EXPECT_TRUE(board.Led1().set);
    EXPECT_EQ(board.Led1().value, 400);
    EXPECT_EQ(board.Led1().duration, 50);
    EXPECT_EQ(board.Led1().atMs, 10u);
    EXPECT_EQ(board.Buzzer().value, 700);
    EXPECT_EQ(board.Buzzer().duration, 30);
    EXPECT_EQ(board.Led2().value, 250);
    EXPECT_EQ(board.Led2().duration, 80);
    EXPECT_EQ(board.Led2().atMs, 30u);
}

TEST(SimBoardTest, AttentionAndResumeAreCountedAndNotAnswered) {
    SimBoard board({}, {});
    // Each '!' counts as an attention and each '#' as a resume. No byte comes back.
    EXPECT_TRUE(Send(board, {'!', '!', '#'}).empty());
    EXPECT_EQ(board.AttentionCount(), 2);
    EXPECT_EQ(board.ResumeCount(), 1);
}

TEST(SimBoardTest, RelayFramesPassPacketsToTheServos) {
    SimBoard board({}, Servos({1, 2}));
    EXPECT_TRUE(Send(board, RelayFrame(ShortPacket(1, 0x00, 0x24, {1}))).empty());
    // A plain relay frame sends no answer, even for a status request.
    EXPECT_TRUE(Send(board, RelayFrame(StatusRequest(1))).empty()) << "S never answers";
    EXPECT_TRUE(
        Send(board, RelayFrame(ShortPacket(1, 0x00, 0x1E, test::Join({Le16(-300), Le16(0)}))), 5)
            .empty());

    const Bytes reply = Send(board, RelayReplyFrame(StatusRequest(1), 26), 6);
    ASSERT_EQ(reply.size(), 26u);
    EXPECT_EQ(XorFrom2(reply), 0);
    EXPECT_EQ(SignedWordAt(reply, 7), -300);

    // The reply is cut to the R bytes the frame asks for, and never padded past the 26 the servo
    // sent.
    EXPECT_EQ(Send(board, RelayReplyFrame(StatusRequest(1), 9), 6), Range(reply, 0, 9))
        << "at most R bytes of the reply";
    EXPECT_EQ(Send(board, RelayReplyFrame(StatusRequest(2), 40), 6).size(), 26u)
        << "never more than the servo sent";
    EXPECT_TRUE(Send(board, RelayReplyFrame(StatusRequest(7), 26)).empty()) << "no such servo";
    // Relay frames with no packet, or only part of one, produce nothing. The following ping shows
    // the parser is still in step.
    EXPECT_TRUE(Send(board, {'T', 0}).empty());
    EXPECT_TRUE(Send(board, {'T', 1, 26}).empty());
    EXPECT_EQ(Send(board, {'A', 0}), kAckOnly) << "still in step after empty relays";
}

TEST(SimBoardTest, ObserverSeesEveryFrameIncludingDroppedBytes) {
    SimBoard board({}, {});
    std::vector<std::pair<FrameKind, Bytes>> seen;
    board.SetFrameObserver([&seen](const BoardFrame& frame, std::uint64_t) {
        seen.emplace_back(frame.kind, frame.bytes);
    });
    // The two leading bytes before the ping are reported as one Dropped frame. 'E', 5, 0x01 begins
    // a memory write that the rest of this send does not complete.
    EXPECT_EQ(Send(board, {0x00, 0x7F, 'A', 0x00, 'E', 5, 0x01}), kAckOnly);
    // Disconnecting flushes the unfinished write, together with the 'I' handed in here, as a
    // single Dropped frame.
    board.Disconnected({'I'}, 0);
    EXPECT_EQ(Send(board, {'A', 0x00}), kAckOnly) << "the partial frame is gone";
    const std::vector<std::pair<FrameKind, Bytes>> expected = {
        {FrameKind::Dropped, {0x00, 0x7F}},
        {FrameKind::Ping, {'A', 0x00}},
        {FrameKind::Dropped, {'E', 5, 0x01, 'I'}},
        {FrameKind::Ping, {'A', 0x00}},
    };
    EXPECT_EQ(seen, expected);
}

TEST(SimBoardTest, SurvivesArbitraryBytesAndStillAnswers) {
    // The fixed seed makes each run feed the same noise.
    std::mt19937 random(20240611);
    // Bias the stream towards lead bytes so that many frames start and break off.
    const Bytes leads = {'A', 'D', 'E', 'F', 'I', 'S', 'T', '!', '#', 0x00, 0x0C, 0xFA, 0xAF};
    for (int round = 0; round < 50; ++round) {
        SimBoard board({}, Servos({1, 2, 3}));
        Bytes noise(2000);
        for (std::uint8_t& byte : noise) {
            // About one byte in three is drawn from leads, and the rest are random.
            byte = (random() % 3 == 0) ? leads[random() % leads.size()]
                                       : static_cast<std::uint8_t>(random());
        }
        Send(board, noise, static_cast<std::uint64_t>(round));
        // Disconnected clears any frame left half-read, so the ping that follows must be parsed
        // from a clean start.
        board.Disconnected({}, 0);
        EXPECT_EQ(Send(board, {'A', 0x00}), kAckOnly) << "round " << round;
    }
}

}  // namespace
}  // namespace zqx::sim

namespace zqx::sim {
namespace {

// Found by fuzzing the board: a short write packet whose count is 0 promises 8 data bytes that
// are not in the packet; the servo used to take them from beyond it. The line bytes are kept as
// they were found, delivered in the pieces the fuzzer chose (the first byte: pieces of 2).
TEST(SimBoardTest, AShortPacketWithoutItsDataBytesWritesNothing) {
    const std::string found =
        zqx::test::ReadBytes(std::string(ZQX_FIXTURES_DIR) + "/sim/short-packet-count-0.bin");
    ASSERT_FALSE(found.empty());
    SimBoard board({}, Servos({1, 2, 3, 4}));
    // The first byte only picks the piece size, from 1 to 64. Feeding starts from the second byte.
    const std::size_t piece = 1 + static_cast<std::uint8_t>(found[0]) % 64;
    for (std::size_t at = 1; at < found.size(); at += piece) {
        const std::string part = found.substr(at, piece);
        board.Receive(reinterpret_cast<const std::uint8_t*>(part.data()), part.size(), 1000);
    }
    // The servo's goal is untouched and the board still answers.
    ServoBus bus(Servos({1}));
    // This packet has length 8 and count 0, carries no data bytes, and ends with the XOR of bytes
    // from index 2.
    const Bytes packet = {
        0xFA, 0xAF, 0x01, 0x00,
        0x1E, 0x08, 0x00, static_cast<std::uint8_t>(0x01 ^ 0x00 ^ 0x1E ^ 0x08 ^ 0x00)};
    EXPECT_TRUE(bus.Transfer(packet.data(), static_cast<int>(packet.size()), 0).empty());
    // With no data to take, the goal stays at its setup value of 0.
    EXPECT_EQ(bus.Find(1)->Word(kServoAddrGoalAngle), 0);
    EXPECT_EQ(Send(board, {'A', 0x00}, 2000), kAckOnly);
}

}  // namespace
}  // namespace zqx::sim
