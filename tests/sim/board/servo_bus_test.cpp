/*
 * Tests the simulated servo bus by passing it raw servo packets through Transfer at a chosen clock
 * time, then checking the reply bytes and the memory words read back through Find and Word.
 * Replies come as 38-, 20- or 26-byte blocks, and each valid one gives zero under XorFrom2. A
 * memory address N appears at reply index 7 + N. Present angle is worked out from the time since
 * the goal was set, so each test passes its times in nondecreasing order.
 */
#include "sim/board/servo_bus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/board_test_support.h"
#include "sim/sim_test_support.h"

namespace zqx::sim {
namespace {

using test::Bytes;
using test::Le16;
using test::LongPacket;
using test::ServoPacket;
using test::Servos;
using test::ShortPacket;
using test::SignedWordAt;
using test::StatusRequest;
using test::XorFrom2;

// Narrows the packet size to the int that ServoBus::Transfer takes. nowMs defaults to 0 for tests
// where motion plays no part.
Bytes Transfer(ServoBus& bus, const Bytes& packet, std::uint64_t nowMs = 0) {
    return bus.Transfer(packet.data(), static_cast<int>(packet.size()), nowMs);
}

// Takes the present angle from the signed word at index 7 of a 26-byte status reply. On any other
// length the EXPECT records the failure, and -99999 is returned so that a short reply is never
// indexed.
int AngleOf(ServoBus& bus, int id, std::uint64_t nowMs) {
    const Bytes reply = Transfer(bus, StatusRequest(id), nowMs);
    EXPECT_EQ(reply.size(), 26u);
    return reply.size() == 26 ? SignedWordAt(reply, 7) : -99999;
}

// Writes 1 to address 0x24 with flags 0x00, which stores the value and sends no reply.
void TorqueOn(ServoBus& bus, int id, std::uint64_t nowMs = 0) {
    Transfer(bus, ShortPacket(id, 0x00, 0x24, {0x01}), nowMs);
}

TEST(ServoBusTest, RepliesCarryTheMemoryBlockOfTheirFlagsAndAValidChecksum) {
    ServoSetup setup;
    setup.id = 3;
    setup.model = 0x3300;
    ServoBus bus({setup});
    // Limits, margins, slopes and punch as ServoWriteParams sends them.
    Transfer(bus, ShortPacket(3, 0x00, 0x08, test::Join({Le16(1200), Le16(-1100)})));
    // Four bytes land at address 0x18 (24), followed by the punch word at 0x1C (28).
    Transfer(bus, ShortPacket(3, 0x00, 0x18, test::Join({{4, 5, 6, 7}, Le16(300)})));

    // Flags 0x03 read a 38-byte block from address 0. That is 7 header bytes, memory addresses 0
    // to 29, and the checksum.
    const Bytes low = Transfer(bus, ShortPacket(3, 0x03, 0x00));
    ASSERT_EQ(low.size(), 38u);
    EXPECT_EQ(XorFrom2(low), 0);
    EXPECT_EQ(low[2], 3);
    EXPECT_EQ(SignedWordAt(low, 7 + 0), 0x3300);  // model number
    EXPECT_EQ(low[7 + 4], 3);                     // id
    EXPECT_EQ(low[7 + 6], 7);                     // baud code of 115200
    EXPECT_EQ(SignedWordAt(low, 7 + 8), 1200);
    EXPECT_EQ(SignedWordAt(low, 7 + 10), -1100);
    // The four bytes written at address 24 come back at reply indexes 31 to 34 (7 + 24).
    EXPECT_EQ((Bytes{low[31], low[32], low[33], low[34]}), (Bytes{4, 5, 6, 7}));
    EXPECT_EQ(SignedWordAt(low, 7 + 28), 300);

    Transfer(bus, ShortPacket(3, 0x00, 0x22, {15, 80}));  // acceleration time, max torque
    // Flags 0x0B give a 20-byte block. Address 34 sits at index 11, so the block begins at address
    // 30.
    const Bytes high = Transfer(bus, ShortPacket(3, 0x0B, 0x00));
    ASSERT_EQ(high.size(), 20u);
    EXPECT_EQ(XorFrom2(high), 0);
    EXPECT_EQ(high[7 + 4], 15);  // address 34
    EXPECT_EQ(high[7 + 5], 80);  // address 35

    // A status request is answered with 26 bytes. Index 2 holds the servo's id and index 3 holds
    // 0x09.
    const Bytes status = Transfer(bus, StatusRequest(3));
    ASSERT_EQ(status.size(), 26u);
    EXPECT_EQ(XorFrom2(status), 0);
    EXPECT_EQ((Bytes{status[2], status[3]}), (Bytes{3, 0x09}));
}

TEST(ServoBusTest, WriteWithStatusReplyStoresAndAnswers) {
    ServoBus bus(Servos({1}));
    // Flags 0x09 on a write both store the data and return a 26-byte status reply.
    const Bytes reply =
        Transfer(bus, ShortPacket(1, 0x09, 0x08, test::Join({Le16(900), Le16(-900)})));
    ASSERT_EQ(reply.size(), 26u);
    EXPECT_EQ(XorFrom2(reply), 0);
    EXPECT_EQ(bus.Find(1)->Word(kServoAddrMaxAngle), 900);
    EXPECT_EQ(bus.Find(1)->Word(kServoAddrMinAngle), -900);
}

TEST(ServoBusTest, PresentAngleMovesLinearlyOverTheGoalTime) {
    ServoBus bus(Servos({1}));
    TorqueOn(bus, 1);
    // ServoMove for id 1, angle -90.0 deg, time 100 (1 s), as the editor sends it.
    const Bytes move = {0xFA, 0xAF, 0x01, 0x00, 0x1E, 0x04, 0x01, 0x7C, 0xFC, 0x64, 0x00, 0xFE};
    // Bytes 7 and 8 form -900 (0xFC7C little-endian), and byte 9 is 100 in 10 ms units, so the
    // move runs from 1000 to 2000 ms. At 1250 the servo has covered 250/1000 of -900, giving -225.
    // At 1999 it is -899.1, which truncates to -899.
    EXPECT_TRUE(Transfer(bus, move, 1000).empty());
    const struct {
        std::uint64_t atMs;
        int angle;
    } cases[] = {{1000, 0}, {1250, -225}, {1500, -450}, {1999, -899}, {2000, -900}, {9000, -900}};
    for (const auto& c : cases) {
        EXPECT_EQ(AngleOf(bus, 1, c.atMs), c.angle) << "at " << c.atMs;
    }
    // A new goal starts from where the servo stands.
    Transfer(bus, ShortPacket(1, 0x00, 0x1E, test::Join({Le16(100), Le16(10)})), 10000);
    // The new goal of 100 over 100 ms starts from -900. Halfway through, at 10050, the angle is
    // -900 + 500 = -400.
    EXPECT_EQ(AngleOf(bus, 1, 10050), -400);
    EXPECT_EQ(AngleOf(bus, 1, 10100), 100);
}

TEST(ServoBusTest, TorqueDecidesWhetherTheServoMoves) {
    ServoBus bus(Servos({1}));
    const Bytes goal900 = ShortPacket(1, 0x00, 0x1E, test::Join({Le16(900), Le16(100)}));
    // Without torque the goal is stored but never chased.
    Transfer(bus, goal900, 0);
    EXPECT_EQ(AngleOf(bus, 1, 2000), 0) << "a servo without torque does not move";

    TorqueOn(bus, 1, 3000);
    EXPECT_EQ(AngleOf(bus, 1, 4000), 0) << "switching torque on holds the present angle";

    // The goal of 900 over 1000 ms starts at 5000. Torque goes off at 5500, halfway, which leaves
    // the servo at 450.
    Transfer(bus, goal900, 5000);
    Transfer(bus, ShortPacket(1, 0x00, 0x24, {0x00}), 5500);  // torque off half way
    EXPECT_EQ(AngleOf(bus, 1, 5500), 450);
    EXPECT_EQ(AngleOf(bus, 1, 8000), 450) << "torque off freezes the servo where it stands";
}

TEST(ServoBusTest, GoalIsClampedToTheAngleLimits) {
    ServoBus bus(Servos({1}));
    TorqueOn(bus, 1);
    // The max limit becomes 300 and the min limit -200. Goals with time 0 reach their clamped
    // angle at once.
    Transfer(bus, ShortPacket(1, 0x00, 0x08, test::Join({Le16(300), Le16(-200)})));
    Transfer(bus, ShortPacket(1, 0x00, 0x1E, test::Join({Le16(900), Le16(0)})), 100);
    EXPECT_EQ(AngleOf(bus, 1, 100), 300);
    Transfer(bus, ShortPacket(1, 0x00, 0x1E, test::Join({Le16(-900), Le16(0)})), 200);
    EXPECT_EQ(AngleOf(bus, 1, 200), -200);
}

TEST(ServoBusTest, LongPacketsWriteEachServoAndNobodyReplies) {
    ServoBus bus(Servos({1, 2, 3}));
    // ServoSetTorqueMulti: id, max torque, mode.
    EXPECT_TRUE(Transfer(bus, LongPacket(0x23, {{1, 90, 1}, {2, 80, 1}, {3, 70, 0}})).empty());
    // ServoMoveMulti: id, slope A, slope B, punch, angle, time.
    const auto entry = [](int id, int angle) {
        return test::Join(
            {{static_cast<std::uint8_t>(id), 10, 11}, Le16(20), Le16(angle), Le16(0)});
    };
    // Each entry is 9 bytes long, and time 0 completes every move before the reads at 20.
    EXPECT_TRUE(Transfer(bus, LongPacket(0x1A, {entry(1, 300), entry(2, -300), entry(3, 500)}), 10)
                    .empty());
    EXPECT_EQ(AngleOf(bus, 1, 20), 300);
    EXPECT_EQ(AngleOf(bus, 2, 20), -300);
    EXPECT_EQ(AngleOf(bus, 3, 20), 0) << "servo 3 got torque off";
    // Single-byte fields are read back as the low byte of the word at their address.
    EXPECT_EQ(bus.Find(2)->Word(kServoAddrMaxTorque) & 0xFF, 80);
    EXPECT_EQ(bus.Find(1)->Word(kServoAddrSlopeA) & 0xFF, 10);
    EXPECT_EQ(bus.Find(1)->Word(kServoAddrSlopeB) & 0xFF, 11);
}

TEST(ServoBusTest, BroadcastReachesEveryServoWithoutReply) {
    ServoBus bus(Servos({1, 2}));
    // Id 255 reaches every servo. Even flags 0x09, which ask for a reply, get none.
    EXPECT_TRUE(Transfer(bus, ShortPacket(255, 0x09, 0x24, {0x01})).empty());
    Transfer(bus, ShortPacket(255, 0x00, 0x1E, test::Join({Le16(200), Le16(0)})), 5);
    EXPECT_EQ(AngleOf(bus, 1, 5), 200);
    EXPECT_EQ(AngleOf(bus, 2, 5), 200);
    EXPECT_TRUE(Transfer(bus, StatusRequest(255)).empty());
}

TEST(ServoBusTest, MalformedPacketsAreIgnoredEntirely) {
    ServoBus bus(Servos({1}));
    const Bytes good = ShortPacket(1, 0x09, 0x08, test::Join({Le16(700), Le16(-700)}));
    // The last byte is corrupted, so only the checksum is wrong.
    const Bytes badSum = test::Corrupted(good, good.size() - 1);
    const Bytes badMark = test::Corrupted(good, 0);
    Bytes longerThanSaid = ShortPacket(1, 0x09, 0x08, test::Join({Le16(700), Le16(-700), {0}}));
    // Byte 5 is the per-servo data length and byte 6 the count. The checksum is recomputed, so the
    // size mismatch is the only fault.
    longerThanSaid[5] = 4;  // says 4 data bytes, carries 5
    longerThanSaid.back() = XorFrom2(Bytes(longerThanSaid.begin(), longerThanSaid.end() - 1));
    // Id 0 is the long form, which takes no reply flags.
    const Bytes longWithFlags = ServoPacket(0, 0x09, 0x24, 2, 1, {1, 1});
    const struct {
        const char* what;
        Bytes packet;
    } cases[] = {
        {"bad checksum", badSum},
        {"bad marker", badMark},
        {"size differs from length x count", longerThanSaid},
        {"too short", Bytes{0xFA, 0xAF, 0x01}},
        {"empty", Bytes{}},
        {"long form with flags", longWithFlags},
        {"unknown flags", ShortPacket(1, 0x41, 0x08, test::Join({Le16(700), Le16(-700)}))},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Transfer(bus, c.packet).empty()) << c.what;
        // 1500 is the max angle that Servos gives at setup. It must survive every bad packet.
        EXPECT_EQ(bus.Find(1)->Word(kServoAddrMaxAngle), 1500) << c.what;
    }
}

TEST(ServoBusTest, ChangingTheIdAnswersFromTheNewId) {
    ServoBus bus(Servos({1, 2}));
    // ServoChangeId 2 -> 9.
    const Bytes reply = Transfer(bus, ShortPacket(2, 0x09, 0x04, {9}));
    ASSERT_EQ(reply.size(), 26u);
    EXPECT_EQ(reply[2], 9);
    EXPECT_EQ(XorFrom2(reply), 0);
    EXPECT_TRUE(Transfer(bus, StatusRequest(2)).empty());
    EXPECT_EQ(Transfer(bus, StatusRequest(9)).size(), 26u);

    // Writing 0x00 or 0xFF as the id leaves the servo answering at 9.
    for (const std::uint8_t unusable : {0x00, 0xFF}) {
        Transfer(bus, ShortPacket(9, 0x09, 0x04, {unusable}));
        EXPECT_EQ(Transfer(bus, StatusRequest(9)).size(), 26u) << "id " << int(unusable);
    }
}

TEST(ServoBusTest, ServosSharingAnIdBothTakeWritesAndTheFirstAnswers) {
    ServoBus bus(Servos({1, 2}));
    // Servo 2 is renamed to 1, so both servos take the broadcast torque and the goal. Exactly one
    // 26-byte reply comes back.
    Transfer(bus, ShortPacket(2, 0x00, 0x04, {1}));
    Transfer(bus, ShortPacket(255, 0x00, 0x24, {1}));
    Transfer(bus, ShortPacket(1, 0x00, 0x1E, test::Join({Le16(450), Le16(0)})), 1);
    const Bytes reply = Transfer(bus, StatusRequest(1), 1);
    ASSERT_EQ(reply.size(), 26u);
    EXPECT_EQ(SignedWordAt(reply, 7), 450);
}

TEST(ServoBusTest, ReadOnlyAddressesKeepTheirValues) {
    ServoBus bus(Servos({1}));
    // Model number, firmware and the present angle cannot be written.
    Transfer(bus, ShortPacket(1, 0x00, 0x00, {0x11, 0x22, 0x33}));
    // Address 0x2A is the present angle. Writing to it leaves the reported angle at 0.
    Transfer(bus, ShortPacket(1, 0x00, 0x2A, Le16(1234)));
    const Bytes low = Transfer(bus, ShortPacket(1, 0x03, 0x00));
    ASSERT_EQ(low.size(), 38u);
    // 0x3100 is the model word that Servos gives at setup, and it survives the write at address 0.
    EXPECT_EQ(SignedWordAt(low, 7), 0x3100);
    EXPECT_EQ(AngleOf(bus, 1, 0), 0);
}

TEST(ServoBusTest, CommitIsCountedAndNotAnswered) {
    ServoBus bus(Servos({4}));
    // Flags 0x60 at address 0xFF count one commit and send no reply.
    EXPECT_TRUE(Transfer(bus, ServoPacket(4, 0x60, 0xFF, 0, 0, {})).empty());
    EXPECT_EQ(bus.Find(4)->CommitCount(), 1);
    Transfer(bus, ServoPacket(4, 0x60, 0xFE, 0, 0, {}));
    EXPECT_EQ(bus.Find(4)->CommitCount(), 1) << "only address 0xFF commits";
}

TEST(ServoBusTest, ServoStartsAtItsStandingAngleAndMovesFromThere) {
    ServoSetup setup;
    setup.id = 1;
    setup.standingAngle = -120;
    ServoBus bus({setup});

    EXPECT_EQ(SignedWordAt(Transfer(bus, StatusRequest(1)), 7), -120);
    // Torque on, then a goal of 0.0 over 100 ms: half way after 50 ms.
    Transfer(bus, ShortPacket(1, 0x00, 0x24, {1}));
    // The goal is 0 over 10 units (100 ms), starting from -120. At 50 ms the angle is -120 + 60 =
    // -60.
    Transfer(bus, ShortPacket(1, 0x00, 0x1E, test::Join({Le16(0), Le16(10)})));
    EXPECT_EQ(SignedWordAt(Transfer(bus, StatusRequest(1), 50), 7), -60);
}

TEST(ServoBusTest, ServoFaults) {
    ServoSetup missing;
    missing.id = 1;
    missing.missing = true;
    ServoSetup badSum;
    badSum.id = 2;
    badSum.badChecksum = true;
    ServoSetup noAngle;
    noAngle.id = 3;
    noAngle.unavailableAngle = true;
    // The broadcast torque and goal of 300 reach each servo that exists on the bus.
    ServoBus bus({missing, badSum, noAngle});
    Transfer(bus, ShortPacket(255, 0x00, 0x24, {1}));
    Transfer(bus, ShortPacket(255, 0x00, 0x1E, test::Join({Le16(300), Le16(0)})));

    EXPECT_TRUE(Transfer(bus, StatusRequest(1)).empty());
    // A missing servo neither answers nor appears in Find.
    EXPECT_EQ(bus.Find(1), nullptr);

    const Bytes bad = Transfer(bus, StatusRequest(2));
    ASSERT_EQ(bad.size(), 26u);
    EXPECT_NE(XorFrom2(bad), 0);
    // A bad-checksum servo still carries the true angle. Only the checksum byte is wrong.
    EXPECT_EQ(SignedWordAt(bad, 7), 300);

    const Bytes unavailable = Transfer(bus, StatusRequest(3));
    ASSERT_EQ(unavailable.size(), 26u);
    EXPECT_EQ(XorFrom2(unavailable), 0);
    // An unavailable angle reports 5555 in a reply whose checksum is valid.
    EXPECT_EQ(SignedWordAt(unavailable, 7), 5555);
}

}  // namespace
}  // namespace zqx::sim
