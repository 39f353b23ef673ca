/*
 * Checks the servo and board commands built on RobotLink against a scripted port that logs every
 * write with its time on a shared ManualClock and hands out scripted replies after a chosen write
 * and delay. Servo commands go out in two writes: a two-byte header holding the packet length,
 * 0x53 for commands without an answer and 0x54 for exchanges that await a reply, followed by the
 * packet. Board commands go out as a single frame, and most of them wait for a one-byte ack. The
 * fixture's ReverseTable is the table the link reads, so SetReversed changes how angles, slopes,
 * margins and limits are mapped in later calls. Timings are asserted from clock readings: drains
 * before requests, fixed sleeps after them, and time-outs counted after those sleeps.
 */
#include "core/link/protocol.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/model/servo_table.h"
#include "support/scripted_port.h"

namespace zqx {
namespace {

using test::B;
using test::Bytes;
using test::ScriptedPort;
using test::WithSum;

// A servo reply of `size` bytes for `id` with the given bytes at their offsets and a valid
// checksum as the last byte.
Bytes ServoReply(int size, int id, const std::map<int, int>& bytesAt = {}) {
    Bytes reply(static_cast<std::size_t>(size), 0);
    reply[0] = 0xFD;
    reply[1] = 0xDF;
    reply[2] = static_cast<std::uint8_t>(id);
    // Offsets must stay below size - 1 to survive, because the last byte is replaced by the
    // checksum.
    for (const auto& [offset, value] : bytesAt) {
        reply[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value);
    }
    // WithSum appends one byte, so dropping the last byte first keeps the reply `size` bytes long.
    reply.pop_back();
    return WithSum(reply);
}

Bytes Corrupt(Bytes reply) {
    // Flipping one bit of the checksum byte keeps the length but makes the checksum no longer
    // match.
    reply.back() ^= 0x40;
    return reply;
}

Bytes Concat(const Bytes& a, const Bytes& b) {
    Bytes all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

class ProtocolTest : public ::testing::Test {
protected:
    // Builds a fresh 256-entry flag array, so any id not listed is cleared. SetReversedServos
    // takes at most 255 of the entries, and the link sees the change at once because it reads this
    // same table.
    void SetReversed(std::initializer_list<int> ids) {
        std::array<std::uint8_t, 256> flags{};
        for (const int id : ids) {
            flags[static_cast<std::size_t>(id)] = 1;
        }
        reverse.SetReversedServos(256, flags.data());
    }
    // Measured on the clock that the port and the link share, so it counts drains, sleeps and
    // scripted reply delays alike.
    std::uint64_t Elapsed() { return clock.NowMs() - start; }
    // Time of the n-th write (1-based) since the start of the test.
    std::uint64_t WriteTime(std::size_t n) const { return port.Writes().at(n - 1).atMs - start; }

    ManualClock clock;
    ScriptedPort port{&clock};
    ReverseTable reverse;
    RobotLink link{&port, reverse, clock};
    // Read after the members above are built, since members initialise in declaration order.
    const std::uint64_t start = clock.NowMs();
};

// ---- reverse table ---------------------------------------------------------------------------

TEST(ReverseTableTest, CopiesAtMost255FlagsSoId255IsNeverReversed) {
    ReverseTable table;
    std::array<std::uint8_t, 256> flags{};
    flags[0] = 1;
    flags[7] = 2;  // any non-zero flag
    flags[254] = 1;
    flags[255] = 1;
    // 256 flags are offered and 255 copied, so entry 255 is ignored. The flag of 2 at id 7 shows
    // that any non-zero byte counts as reversed.
    EXPECT_EQ(table.SetReversedServos(256, flags.data()), 255);
    EXPECT_TRUE(table.IsServoReversed(0));
    EXPECT_TRUE(table.IsServoReversed(7));
    EXPECT_TRUE(table.IsServoReversed(254));
    EXPECT_FALSE(table.IsServoReversed(255));
    EXPECT_FALSE(table.IsServoReversed(8));
    // Ids outside the table simply report false.
    EXPECT_FALSE(table.IsServoReversed(-1));
    EXPECT_FALSE(table.IsServoReversed(256));

    // A new set clears the old one; only `count` flags are read.
    EXPECT_EQ(table.SetReversedServos(5, flags.data()), 5);
    EXPECT_TRUE(table.IsServoReversed(0));
    EXPECT_FALSE(table.IsServoReversed(7));
    // A negative count copies nothing, yet still clears the previous set.
    EXPECT_EQ(table.SetReversedServos(-3, flags.data()), 0);
    EXPECT_FALSE(table.IsServoReversed(0));
}

TEST(ReverseTableTest, LoadsTheReversedRowsOfTheServoTable) {
    CServoTable servos;
    const auto row = [](int id, int rotate) {
        CServoParamData r;
        r.Id = id;
        r.Rotate = rotate;
        return r;
    };
    servos.Append(row(3, 1));
    servos.Append(row(4, 0));
    servos.Append(row(5, 2));    // only direction value 1 is reverse
    servos.Append(row(300, 1));  // no such bus id: skipped, nothing else touched
    servos.Append(row(-2, 1));
    ReverseTable table;
    // The result is 255, the size of the table, not the number of reversed rows. Rows with ids 300
    // and -2 are skipped without touching the table.
    EXPECT_EQ(table.LoadFromServoTable(servos), 255);
    for (int id = -2; id < 300; ++id) {
        // Only id 3 has Rotate 1 and also an id inside the table.
        EXPECT_EQ(table.IsServoReversed(id), id == 3) << id;
    }
}

// ---- packets ---------------------------------------------------------------------------------

TEST(ServoPacketTest, ReplyValidityAndBaudCodes) {
    // Bytes 7 and 8 hold -900 low byte first (0xFC7C). Validity here rests on the checksum
    // matching.
    EXPECT_TRUE(IsServoReplyValid(ServoReply(26, 1, {{7, 0x7C}, {8, 0xFC}})));
    EXPECT_FALSE(IsServoReplyValid(Corrupt(ServoReply(26, 1))));
    // The first two bytes are not examined.
    Bytes other = ServoReply(26, 1);
    other[0] = 0;
    other[1] = 0x55;
    EXPECT_TRUE(IsServoReplyValid(other));
    EXPECT_FALSE(IsServoReplyValid(B({0xFA, 0xAF})));

    // Codes 0 to 12 map to rates. The other codes tested here, 13, 255 and -1, come back
    // unchanged.
    const std::map<int, int> codes = {{0, 9600},     {1, 14400}, {6, 76800}, {7, 115200},
                                      {12, 1382400}, {13, 13},   {255, 255}, {-1, -1}};
    for (const auto& [code, rate] : codes) {
        EXPECT_EQ(BaudRateOfCode(code), rate) << code;
    }
}

// ---- "S" frames ------------------------------------------------------------------------------

TEST_F(ProtocolTest, ServoMoveSendsTheRelayFrameInTwoWrites) {
    // The 12-byte packet follows the two-byte header 0x53, 0x0C. The angle -900 is sent as 0x7C
    // 0xFC and the time 100 as 0x64 0x00, both low byte first. The return value counts the packet
    // only, not the header.
    EXPECT_EQ(ServoMove(link, 1, -900, 100), 12);
    EXPECT_EQ(port.WrittenBlocks(),
              (std::vector<Bytes>{B({0x53, 0x0C}), B({0xFA, 0xAF, 0x01, 0x00, 0x1E, 0x04, 0x01,
                                                      0x7C, 0xFC, 0x64, 0x00, 0xFE})}));
    EXPECT_EQ(Elapsed(), 0u);  // frames without an answer neither drain nor sleep
}

TEST_F(ProtocolTest, ServoMoveNegatesTheAngleOfAReversedServo) {
    SetReversed({1});
    EXPECT_EQ(ServoMove(link, 1, -900, 100), 12);
    // -900 negated is 900, sent as 0x84 0x03, and the checksum changes with it.
    EXPECT_EQ(port.WrittenBlocks().at(1),
              B({0xFA, 0xAF, 0x01, 0x00, 0x1E, 0x04, 0x01, 0x84, 0x03, 0x64, 0x00, 0xF9}));
}

TEST_F(ProtocolTest, SingleServoFramesWithoutAnswer) {
    SetReversed({4});
    struct Case {
        std::string what;
        std::function<int()> call;
        Bytes packet;
    };
    // Servo 4 is reversed. Compliant moves exchange its slopes and negate its angle (450 becomes
    // -450, 0x3E 0xFE), while torque has no direction to flip.
    const std::vector<Case> cases = {
        {"torque on, all servos", [&] { return ServoSetTorque(link, 255, 1); },
         WithSum(B({0xFA, 0xAF, 0xFF, 0x00, 0x24, 0x01, 0x01, 0x01}))},
        {"torque off", [&] { return ServoSetTorque(link, 9, 0); },
         WithSum(B({0xFA, 0xAF, 0x09, 0x00, 0x24, 0x01, 0x01, 0x00}))},
        {"compliant move", [&] { return ServoMoveCompliant(link, 3, 450, 50, 32, 40, 500, 100); },
         WithSum(B({0xFA, 0xAF, 0x03, 0x00, 0x1A, 0x0A, 0x01, 0x20, 0x28, 0xF4, 0x01, 0xC2, 0x01,
                    0x32, 0x00, 0x00, 0x64}))},
        {"compliant move, reversed: slopes exchanged, angle negated",
         [&] { return ServoMoveCompliant(link, 4, 450, 50, 32, 40, 500, 100); },
         WithSum(B({0xFA, 0xAF, 0x04, 0x00, 0x1A, 0x0A, 0x01, 0x28, 0x20, 0xF4, 0x01, 0x3E, 0xFE,
                    0x32, 0x00, 0x00, 0x64}))},
        {"torque carries no direction", [&] { return ServoSetTorque(link, 4, 1); },
         WithSum(B({0xFA, 0xAF, 0x04, 0x00, 0x24, 0x01, 0x01, 0x01}))},
        {"commit", [&] { return ServoCommit(link, 7); },
         WithSum(B({0xFA, 0xAF, 0x07, 0x60, 0xFF, 0x00, 0x00}))},
    };
    for (const Case& c : cases) {
        // Reset clears earlier writes, so each case sees only its own header and packet.
        port.Reset();
        EXPECT_EQ(c.call(), static_cast<int>(c.packet.size())) << c.what;
        EXPECT_EQ(port.WrittenBlocks(),
                  (std::vector<Bytes>{B({0x53, static_cast<int>(c.packet.size())}), c.packet}))
            << c.what;
    }
    EXPECT_EQ(Elapsed(), 0u);
}

TEST_F(ProtocolTest, ValuesThatDoNotFitTheirFieldAreRefusedNotCut) {
    SetReversed({2});
    // Each value lies just outside its field. Ids, slopes and torque are bytes, angles are signed
    // 16-bit and times are unsigned 16-bit. A reversed -32768 fails because its negation, 32768,
    // does not fit.
    const std::vector<std::pair<std::string, std::function<int()>>> calls = {
        {"id 256", [&] { return ServoSetTorque(link, 256, 1); }},
        {"id -1", [&] { return ServoMove(link, -1, 0, 10); }},
        {"angle 40000", [&] { return ServoMove(link, 1, 40000, 10); }},
        {"angle -32768 reversed", [&] { return ServoMove(link, 2, -32768, 10); }},
        {"time 70000", [&] { return ServoMove(link, 1, 0, 70000); }},
        {"slope 300", [&] { return ServoMoveCompliant(link, 1, 0, 10, 300, 0, 0, 0); }},
        {"torque 256", [&] { return ServoMoveCompliant(link, 1, 0, 10, 0, 0, 0, 256); }},
        {"commit id 511", [&] { return ServoCommit(link, 511); }},
    };
    for (const auto& [what, call] : calls) {
        EXPECT_EQ(call(), 0) << what;
    }
    // Refusal happens before anything is written, not even the header.
    EXPECT_TRUE(port.Writes().empty());
    // The extreme values that do fit are sent.
    EXPECT_EQ(ServoMove(link, 1, -32768, 65535), 12);
    // Reversed servo 2 with -32767 negates to 32767, the largest value that fits.
    EXPECT_EQ(ServoMove(link, 2, -32767, 0), 12);
}

TEST_F(ProtocolTest, AFailedHeaderWriteSendsNoPacket) {
    // The first write sends nothing. The header fails, the packet is never attempted, and the call
    // returns 0.
    port.LimitWrite(1, 0);
    EXPECT_EQ(ServoMove(link, 1, 0, 10), 0);
    EXPECT_EQ(port.Writes().size(), 1u);
    // Write numbers count across the test. The second call's header is write 2 and its packet is
    // write 3, which is cut to 5 bytes.
    port.LimitWrite(3, 5);  // a short packet write reports what went out
    EXPECT_EQ(ServoMove(link, 1, 0, 10), 5);
}

// ---- multi-servo packets ---------------------------------------------------------------------

std::vector<ServoMultiEntry> Pose(int servos) {
    // Servo i gets id i and angle -10*i while the other fields are shared, so each entry can be
    // located inside the packets.
    std::vector<ServoMultiEntry> entries;
    for (int i = 1; i <= servos; ++i) {
        ServoMultiEntry e;
        e.Id = i;
        e.Angle = -10 * i;
        e.Time = 50;
        e.SlopeA = 20;
        e.SlopeB = 30;
        e.Punch = 10;
        e.MaxTorque = 80;
        e.TorqueMode = 1;
        entries.push_back(e);
    }
    return entries;
}

TEST_F(ProtocolTest, WholePoseOf30ServosIsOneTorquePacketAndMovesOf24And6) {
    SetReversed({2});
    const std::vector<ServoMultiEntry> pose = Pose(30);
    // 30 servos give one torque packet of 3*30+8 = 98 bytes. The moves go in two packets, for 24
    // and 6 servos: 9*24+8 = 224 and 9*6+8 = 62 bytes, each behind its own header. The return
    // value is the size of the last packet.
    EXPECT_EQ(SendWholePose(link, pose), 62);
    const std::vector<Bytes> blocks = port.WrittenBlocks();
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_EQ(blocks[0], B({0x53, 98}));
    EXPECT_EQ(blocks[2], B({0x53, 224}));
    EXPECT_EQ(blocks[4], B({0x53, 62}));

    const Bytes& torque = blocks[1];
    ASSERT_EQ(torque.size(), 98u);
    EXPECT_EQ(Bytes(torque.begin(), torque.begin() + 10),
              B({0xFA, 0xAF, 0x00, 0x00, 0x23, 0x03, 30, 1, 80, 1}));
    // The last entry sits just before the checksum byte.
    EXPECT_EQ(Bytes(torque.end() - 4, torque.end() - 1), B({30, 80, 1}));

    const Bytes& first = blocks[3];
    ASSERT_EQ(first.size(), 224u);
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 7), B({0xFA, 0xAF, 0x00, 0x00, 0x1A, 0x09, 24}));
    // id slopeA slopeB punch angle time; servo 2 is reversed: slopes exchanged, angle negated.
    EXPECT_EQ(Bytes(first.begin() + 7, first.begin() + 25),
              B({1, 20, 30, 10, 0, 0xF6, 0xFF, 50, 0, 2, 30, 20, 10, 0, 20, 0, 50, 0}));
    const Bytes& rest = blocks[5];
    ASSERT_EQ(rest.size(), 62u);
    // The second move packet carries 6 entries, starting at id 25.
    EXPECT_EQ(Bytes(rest.begin() + 6, rest.begin() + 8), B({6, 25}));  // count, first id
    for (const std::size_t i : {1u, 3u, 5u}) {
        const Bytes& packet = blocks[i];
        // Each packet's last byte is the checksum of the bytes before it.
        EXPECT_EQ(WithSum(Bytes(packet.begin(), packet.end() - 1)), packet) << i;
    }
    EXPECT_EQ(Elapsed(), 0u);
}

TEST_F(ProtocolTest, WholePosePacketSizes) {
    // Sizes follow 3*n+8 for the torque packet and 9*k+8 for each move packet of up to 24 servos,
    // so 25 servos give 83, 224 and 17. Zero servos still send an 8-byte torque packet and no
    // move.
    const std::map<int, std::vector<int>> cases = {
        {0, {8}},
        {1, {11, 17}},
        {24, {80, 224}},
        {25, {83, 224, 17}},
        {48, {152, 224, 224}},  // the largest servo table fits every frame
    };
    for (const auto& [servos, lengths] : cases) {
        port.Reset();
        const std::vector<ServoMultiEntry> pose = Pose(servos);
        EXPECT_EQ(SendWholePose(link, pose), lengths.back()) << servos;
        std::vector<int> sent;
        for (const auto& w : port.Writes()) {
            // Headers are the two-byte writes, and their second byte is the packet length.
            if (w.bytes.size() == 2) {
                sent.push_back(w.bytes[1]);
            }
        }
        EXPECT_EQ(sent, lengths) << servos;
    }
}

// Packets above 255 bytes would not fit the relay frame, so they are refused whole rather than
// sent cut. SendWholePose with 83 servos fails at its 257-byte torque packet and writes nothing at
// all.
TEST_F(ProtocolTest, MultiPacketsThatWouldNotFitARelayFrameAreRefused) {
    const std::vector<ServoMultiEntry> pose = Pose(83);
    const std::span<const ServoMultiEntry> all(pose);
    EXPECT_EQ(ServoMoveMulti(link, all.first(28)), 0);       // 9 * 28 + 8 = 260
    EXPECT_EQ(ServoSetTorqueMulti(link, all.first(83)), 0);  // 3 * 83 + 8 = 257
    EXPECT_EQ(SendWholePose(link, all), 0);
    EXPECT_TRUE(port.Writes().empty());
    // 27 servos give 9*27+8 = 251 bytes and 82 give 3*82+8 = 254, both inside the limit.
    EXPECT_EQ(ServoMoveMulti(link, all.first(27)), 251);
    EXPECT_EQ(ServoSetTorqueMulti(link, all.first(82)), 254);
}

TEST_F(ProtocolTest, WholePoseStopsAtTheFirstFailedPacket) {
    std::vector<ServoMultiEntry> pose = Pose(30);
    // Entry 27 belongs to the second move packet, which holds entries 24 to 29. The torque and
    // first move frames, four writes in all, are already out before that packet fails to build.
    pose[27].Angle = 40000;  // the second move packet cannot be built
    EXPECT_EQ(SendWholePose(link, pose), 0);
    EXPECT_EQ(port.Writes().size(), 4u);

    port.Reset();
    port.LimitWrite(1, 0);  // the torque frame fails: no move goes out
    EXPECT_EQ(SendWholePose(link, Pose(30)), 0);
    EXPECT_EQ(port.Writes().size(), 1u);
}

// ---- "T" exchanges ---------------------------------------------------------------------------

TEST_F(ProtocolTest, ServoReadAngleFrameAndTiming) {
    // This stale reply is fed before the request and must be drained. Otherwise it would be read
    // in place of the real answer, which carries a different byte at offset 7.
    port.Feed(ServoReply(26, 1, {{7, 0x10}}));  // stale: drained before the request
    // The real reply arrives 30 ms after write 2, the packet, and so lies within the 50 ms sleep.
    port.ReplyAfterWrite(2, ServoReply(26, 1, {{7, 0x7C}, {8, 0xFC}}), 30);
    const ServoAngleReading reading = ServoReadAngle(link, 1, 500);
    EXPECT_EQ(reading.status, AngleStatus::Ok);
    EXPECT_EQ(reading.angle, -900);
    // The request is a 0x54 header with length 9, then the 9-byte servo packet. Its last byte
    // comes after the checksum.
    EXPECT_EQ(port.WrittenBlocks(),
              (std::vector<Bytes>{B({0x54, 0x09}),
                                  B({0xFA, 0xAF, 0x01, 0x09, 0x00, 0x00, 0x01, 0x09, 0x1A})}));
    EXPECT_EQ(WriteTime(1), 201u);  // after the full 200 ms drain
    EXPECT_EQ(WriteTime(2), 201u);
    EXPECT_EQ(Elapsed(), 251u);  // 50 ms sleep, and the reply is already there
}

TEST_F(ProtocolTest, ServoReadAngleResults) {
    struct Case {
        std::string what;
        bool reversed;
        Bytes reply;
        AngleStatus status;
        int angle;
    };
    const Bytes minus900 = ServoReply(26, 1, {{7, 0x7C}, {8, 0xFC}});
    // 5555 and -5555 are reported as Unavailable rather than Ok. They are still negated for a
    // reversed servo.
    const Bytes noAngle = ServoReply(26, 1, {{7, 0xB3}, {8, 0x15}});       // 5555
    const Bytes minusNoAngle = ServoReply(26, 1, {{7, 0x4D}, {8, 0xEA}});  // -5555
    const std::vector<Case> cases = {
        {"angle", false, minus900, AngleStatus::Ok, -900},
        {"reversed", true, minus900, AngleStatus::Ok, 900},
        {"5555", false, noAngle, AngleStatus::Unavailable, 5555},
        {"5555 of a reversed servo", true, noAngle, AngleStatus::Unavailable, -5555},
        {"-5555", false, minusNoAngle, AngleStatus::Unavailable, -5555},
        {"bad checksum", false, Corrupt(minus900), AngleStatus::Failed, 0},
        {"short reply", false, Bytes(minus900.begin(), minus900.end() - 1), AngleStatus::Failed, 0},
        {"no reply", false, {}, AngleStatus::Failed, 0},
    };
    for (const Case& c : cases) {
        port.Reset();
        SetReversed(c.reversed ? std::initializer_list<int>{1} : std::initializer_list<int>{});
        // With no delay, the reply is waiting as soon as the packet is written.
        port.ReplyAfterWrite(2, c.reply);
        const ServoAngleReading reading = ServoReadAngle(link, 1, 300);
        EXPECT_EQ(reading.status, c.status) << c.what;
        if (c.status != AngleStatus::Failed) {
            EXPECT_EQ(reading.angle, c.angle) << c.what;
        }
    }
}

TEST_F(ProtocolTest, ServoPingResultsAndDeadline) {
    struct Case {
        std::string what;
        std::vector<std::pair<int, Bytes>> pieces;  // delay after the request, bytes
        ServoReplyStatus status;
    };
    const Bytes reply = ServoReply(26, 3);
    // The reply is split after 10 bytes to check that pieces arriving apart are joined.
    const Bytes head(reply.begin(), reply.begin() + 10);
    const Bytes tail(reply.begin() + 10, reply.end());
    const std::vector<Case> cases = {
        {"valid", {{0, reply}}, ServoReplyStatus::Valid},
        {"in pieces", {{60, head}, {200, tail}}, ServoReplyStatus::Valid},
        {"complete at the time-out", {{50 + 300, reply}}, ServoReplyStatus::Valid},
        {"after the time-out", {{50 + 310, reply}}, ServoReplyStatus::TimedOut},
        {"part only", {{0, head}}, ServoReplyStatus::TimedOut},
        {"bad checksum", {{0, Corrupt(reply)}}, ServoReplyStatus::Invalid},
        {"nothing", {}, ServoReplyStatus::TimedOut},
    };
    for (const Case& c : cases) {
        port.Reset();
        for (const auto& [delay, bytes] : c.pieces) {
            port.ReplyAfterWrite(2, bytes, delay);
        }
        const std::uint64_t before = clock.NowMs();
        EXPECT_EQ(ServoPing(link, 3, 300), c.status) << c.what;
        EXPECT_EQ(port.WrittenBlocks().at(1),
                  B({0xFA, 0xAF, 0x03, 0x09, 0x00, 0x00, 0x01, 0x0B, 0x1A}));
        if (c.status == ServoReplyStatus::TimedOut) {
            // drain 200 (+1), sleep 50, then the time-out counted from the end of the sleep
            EXPECT_EQ(clock.NowMs() - before, 201u + 50u + 301u) << c.what;
        }
    }
}

TEST_F(ProtocolTest, ServoChangeIdFrameResultsAndRefusedIds) {
    port.ReplyAfterWrite(2, ServoReply(26, 2));
    EXPECT_EQ(ServoChangeId(link, 1, 2, 300), ServoReplyStatus::Valid);
    EXPECT_EQ(port.WrittenBlocks(),
              (std::vector<Bytes>{B({0x54, 0x0A}), B({0xFA, 0xAF, 0x01, 0x09, 0x04, 0x01, 0x01,
                                                      0x02, 0x0E, 0x1A})}));
    // Write 4 is the packet of the second call. The third call gets no reply and times out.
    port.ReplyAfterWrite(4, Corrupt(ServoReply(26, 2)));
    EXPECT_EQ(ServoChangeId(link, 1, 2, 300), ServoReplyStatus::Invalid);
    EXPECT_EQ(ServoChangeId(link, 1, 2, 300), ServoReplyStatus::TimedOut);
    EXPECT_EQ(ServoChangeId(link, 254, 1, 300), ServoReplyStatus::TimedOut);  // 254 is usable

    const std::size_t writes = port.Writes().size();
    const std::uint64_t before = clock.NowMs();
    for (const auto& [from, to] : std::vector<std::pair<int, int>>{
             {1, 255}, {1, 0}, {0, 2}, {255, 2}, {-1, 2}, {1, 256}, {1, -3}}) {
        EXPECT_EQ(ServoChangeId(link, from, to, 300), ServoReplyStatus::Invalid)
            << from << " -> " << to;
    }
    EXPECT_EQ(port.Writes().size(), writes);
    EXPECT_EQ(clock.NowMs(), before);
}

// Refused arguments return before any drain, so no time passes. ServoReadAngle also refuses id 0,
// and ServoReadParams refuses 0, 255 and 256.
TEST_F(ProtocolTest, ArgumentChecksOfTheExchangesSendNothing) {
    const ServoParamRecord record;
    EXPECT_EQ(ServoReadAngle(link, 0, 300).status, AngleStatus::Failed);
    EXPECT_EQ(ServoReadAngle(link, 256, 300).status, AngleStatus::Failed);
    EXPECT_EQ(ServoPing(link, -4, 300), ServoReplyStatus::Invalid);
    EXPECT_EQ(ServoWriteParams(link, 0, record, 300), ParamsStatus::Refused);
    EXPECT_EQ(ServoReadParams(link, 0, 300).status, ParamsStatus::Refused);
    EXPECT_EQ(ServoReadParams(link, 255, 300).status, ParamsStatus::Refused);
    EXPECT_EQ(ServoReadParams(link, 256, 300).status, ParamsStatus::Refused);
    EXPECT_TRUE(port.Writes().empty());
    EXPECT_EQ(Elapsed(), 0u);
}

// Every field holds a distinct value, so a swap for a reversed servo can be seen field by field.
// Punch 300 needs two bytes, 0x2C 0x01.
ServoParamRecord SampleRecord() {
    ServoParamRecord r;
    r.MaxAngle = 1350;
    r.MinAngle = -900;
    r.MarginA = 1;
    r.MarginB = 2;
    r.SlopeA = 30;
    r.SlopeB = 40;
    r.Punch = 300;
    return r;
}

TEST_F(ProtocolTest, ServoWriteParamsFrames) {
    // Servo 3 is reversed: its limits swap and negate (max 900 from -min, min -1350 from -max),
    // its margins and slopes swap, and punch stays. Each frame is its own exchange, and the
    // replies arrive after writes 2 and 4.
    SetReversed({3});
    for (const int id : {2, 3}) {
        port.Reset();
        port.ReplyAfterWrite(2, ServoReply(26, id));
        port.ReplyAfterWrite(4, ServoReply(26, id));
        EXPECT_EQ(ServoWriteParams(link, id, SampleRecord(), 300), ParamsStatus::Ok);
        const bool reversed = id == 3;
        const Bytes limits = reversed ? B({0x84, 0x03, 0xBA, 0xFA})   // 900, -1350
                                      : B({0x46, 0x05, 0x7C, 0xFC});  // 1350, -900
        const Bytes compliance =
            reversed ? B({2, 1, 40, 30, 0x2C, 0x01}) : B({1, 2, 30, 40, 0x2C, 0x01});
        // The byte after the checksum lies outside it, so it is appended after WithSum.
        Bytes first = WithSum(Concat(B({0xFA, 0xAF, id, 0x09, 0x08, 0x04, 0x01}), limits));
        first.push_back(0x1A);
        Bytes second = WithSum(Concat(B({0xFA, 0xAF, id, 0x09, 0x18, 0x06, 0x01}), compliance));
        second.push_back(0x1A);
        EXPECT_EQ(port.WrittenBlocks(),
                  (std::vector<Bytes>{B({0x54, 13}), first, B({0x54, 15}), second}))
            << id;
    }
}

TEST_F(ProtocolTest, ServoWriteParamsResults) {
    struct Case {
        std::string what;
        Bytes first, second;
        ParamsStatus status;
        std::size_t writes;
    };
    const Bytes ok = ServoReply(26, 2);
    // A bad or missing first reply stops after two writes, because the second frame is sent only
    // after a valid first reply.
    const std::vector<Case> cases = {
        {"both valid", ok, ok, ParamsStatus::Ok, 4},
        {"first bad", Corrupt(ok), ok, ParamsStatus::BadFirstReply, 2},
        {"first missing", {}, ok, ParamsStatus::TimedOut, 2},
        {"second bad", ok, Corrupt(ok), ParamsStatus::BadSecondReply, 4},
        {"second missing", ok, {}, ParamsStatus::TimedOut, 4},
    };
    for (const Case& c : cases) {
        port.Reset();
        port.ReplyAfterWrite(2, c.first);
        port.ReplyAfterWrite(4, c.second);
        EXPECT_EQ(ServoWriteParams(link, 2, SampleRecord(), 300), c.status) << c.what;
        EXPECT_EQ(port.Writes().size(), c.writes) << c.what;
    }
    ServoParamRecord wide = SampleRecord();
    wide.SlopeA = 256;
    // A slope of 256 does not fit its byte, so the whole write is refused.
    EXPECT_EQ(ServoWriteParams(link, 2, wide, 300), ParamsStatus::Refused);
}

// Replies of a servo whose memory holds: model 0x1234, version 0x11, id 5, baud code `baud`,
// maximum 1350, minimum -900, margins 1 and 2, slopes 30 and 40, punch 300, acceleration time 8,
// maximum torque 100.
Bytes LowBlock(int baud) {
    // Memory address a sits at reply offset 7 + a.
    const auto at = [](int address) { return 7 + address; };
    return ServoReply(38, 5,
                      {{at(0), 0x34},
                       {at(1), 0x12},
                       {at(2), 0x11},
                       {at(4), 5},
                       {at(6), baud},
                       {at(8), 0x46},
                       {at(9), 0x05},
                       {at(10), 0x7C},
                       {at(11), 0xFC},
                       {at(24), 1},
                       {at(25), 2},
                       {at(26), 30},
                       {at(27), 40},
                       {at(28), 0x2C},
                       {at(29), 0x01}});
}
Bytes HighBlock() {
    // This block starts at address 30, so address 34 sits at offset 7 + 4 and address 35 at offset
    // 7 + 5.
    return ServoReply(20, 5, {{7 + 34 - 30, 8}, {7 + 35 - 30, 100}});
}

TEST_F(ProtocolTest, ServoReadParamsFramesAndRecord) {
    port.ReplyAfterWrite(2, LowBlock(7));
    port.ReplyAfterWrite(4, HighBlock());
    const ServoParamsReading reading = ServoReadParams(link, 5, 300);
    // There are two read exchanges, for the low and high blocks, each sent as a 9-byte request
    // behind a 0x54 header.
    EXPECT_EQ(port.WrittenBlocks(),
              (std::vector<Bytes>{
                  B({0x54, 0x09}), B({0xFA, 0xAF, 0x05, 0x03, 0x00, 0x00, 0x01, 0x07, 0x26}),
                  B({0x54, 0x09}), B({0xFA, 0xAF, 0x05, 0x0B, 0x00, 0x00, 0x01, 0x0F, 0x14})}));
    ASSERT_EQ(reading.status, ParamsStatus::Ok);
    ServoParamRecord expected = SampleRecord();
    expected.ModelNumber = 0x1234;
    expected.Version = 0x11;
    expected.Id = 5;
    // Baud code 7 comes out as 115200, the same rate BaudRateOfCode gives for it.
    expected.BaudRate = 115200;
    expected.AccTime = 8;
    expected.MaxTorque = 100;
    EXPECT_EQ(reading.params, expected);

    // A reversed servo: what ServoWriteParams maps on the way out is mapped back.
    SetReversed({5});
    // Writes 6 and 8 are the packets of this second read, since the first read used writes 1 to 4.
    port.ReplyAfterWrite(6, LowBlock(7));
    port.ReplyAfterWrite(8, HighBlock());
    const ServoParamsReading reversed = ServoReadParams(link, 5, 300);
    ASSERT_EQ(reversed.status, ParamsStatus::Ok);
    // The stored 1350 and -900 come back as 900 and -1350. Margins and slopes swap, and punch
    // stays the same.
    EXPECT_EQ(reversed.params.MaxAngle, 900);
    EXPECT_EQ(reversed.params.MinAngle, -1350);
    EXPECT_EQ(reversed.params.MarginA, 2);
    EXPECT_EQ(reversed.params.MarginB, 1);
    EXPECT_EQ(reversed.params.SlopeA, 40);
    EXPECT_EQ(reversed.params.SlopeB, 30);
    EXPECT_EQ(reversed.params.Punch, 300);
}

TEST_F(ProtocolTest, ServoReadParamsDecodesTheBaudCode) {
    // Code 13 has no rate and passes through as 13.
    for (const auto& [code, rate] : std::map<int, int>{{7, 115200}, {13, 13}, {0, 9600}}) {
        port.Reset();
        port.ReplyAfterWrite(2, LowBlock(code));
        port.ReplyAfterWrite(4, HighBlock());
        const ServoParamsReading reading = ServoReadParams(link, 5, 300);
        ASSERT_EQ(reading.status, ParamsStatus::Ok);
        EXPECT_EQ(reading.params.BaudRate, rate) << code;
    }
}

TEST_F(ProtocolTest, ServoReadParamsResults) {
    struct Case {
        std::string what;
        Bytes low, high;
        ParamsStatus status;
        std::size_t writes;
    };
    const Bytes low = LowBlock(7);
    const std::vector<Case> cases = {
        {"first bad", Corrupt(low), HighBlock(), ParamsStatus::BadFirstReply, 2},
        {"first short", Bytes(low.begin(), low.end() - 2), HighBlock(), ParamsStatus::TimedOut, 2},
        {"second bad", low, Corrupt(HighBlock()), ParamsStatus::BadSecondReply, 4},
        {"second missing", low, {}, ParamsStatus::TimedOut, 4},
    };
    for (const Case& c : cases) {
        port.Reset();
        port.ReplyAfterWrite(2, c.low);
        port.ReplyAfterWrite(4, c.high);
        const ServoParamsReading reading = ServoReadParams(link, 5, 300);
        EXPECT_EQ(reading.status, c.status) << c.what;
        // On every failure the record stays default, with no partly filled fields.
        EXPECT_EQ(reading.params, ServoParamRecord{}) << c.what;
        EXPECT_EQ(port.Writes().size(), c.writes) << c.what;
    }
}

// ---- board commands --------------------------------------------------------------------------

TEST_F(ProtocolTest, BoardPingResults) {
    struct Case {
        std::string what;
        Bytes answer;
        int delay;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"ack", B({0x07}), 0, true},
        {"other byte", B({0x06}), 0, false},
        {"ack at the time-out", B({0x07}), 50 + 1000, true},
        {"ack too late", B({0x07}), 50 + 1010, false},
        {"nothing", {}, 0, false},
    };
    for (const Case& c : cases) {
        port.Reset();
        port.ReplyAfterWrite(1, c.answer, c.delay);
        const std::uint64_t before = clock.NowMs();
        EXPECT_EQ(BoardPing(link), c.ok) << c.what;
        EXPECT_EQ(port.WrittenBlocks(), std::vector<Bytes>{B({0x41, 0x00})}) << c.what;
        // Each ping sends its single write only after a 200 ms drain.
        EXPECT_EQ(port.Writes().at(0).atMs - before, 201u) << c.what;
    }
}

TEST_F(ProtocolTest, BoardWriteMemoryFrame) {
    Bytes data;
    for (int i = 1; i <= 16; ++i) {
        data.push_back(static_cast<std::uint8_t>(i));
    }
    port.ReplyAfterWrite(1, B({0x07}));
    // The frame is 0x45, then length 19 (16 data bytes plus two address bytes plus the checksum),
    // the address high byte first, the data, and the checksum.
    EXPECT_EQ(BoardWriteMemory(link, kKeyTableAddress, data.data(), 16, 2000), AckStatus::Ack);
    // XOR of 0x08, 0x00 and 1..16 is 0x08 ^ 0x10.
    EXPECT_EQ(port.WrittenBlocks(),
              std::vector<Bytes>{Concat(Concat(B({0x45, 19, 0x08, 0x00}), data), B({0x18}))});
    EXPECT_EQ(WriteTime(1), 201u);
    // 201 ms reach the write, and a 200 ms sleep follows it before the waiting answer is read.
    EXPECT_EQ(Elapsed(), 401u);  // 200 ms sleep, then the answer is there

    // The longest block fits the length byte exactly.
    const Bytes longest(252, 0x5A);
    // 252 data bytes make length 255, the most one byte holds; 253 is refused further down.
    EXPECT_EQ(BoardWriteMemory(link, 0xFF00, longest.data(), 252, 100), AckStatus::TimedOut);
    const Bytes& frame = port.Writes().at(1).bytes;
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 4), B({0x45, 255, 0xFF, 0x00}));
}

TEST_F(ProtocolTest, BoardOneByteAnswerResults) {
    // All three operations share the answer rules: only the first answer byte counts, and the 1000
    // ms time-out follows a 200 ms sleep.
    const Bytes trims(kTrimTableSize, 0);
    const std::vector<std::pair<std::string, std::function<AckStatus()>>> ops = {
        {"write memory",
         [&] { return BoardWriteMemory(link, kTrimTableAddress, trims.data(), 96, 1000); }},
        {"set trims", [&] { return BoardSetTrims(link, trims.data(), kTrimTableSize, 1000); }},
        {"reload trims", [&] { return BoardReloadTrims(link, 1000); }},
    };
    struct Case {
        Bytes answer;
        int delay;
        AckStatus status;
    };
    const Case cases[] = {
        {B({0x07}), 0, AckStatus::Ack},
        {B({0x15, 0x07}), 0, AckStatus::NotAck},  // only the first byte counts
        {B({0x07}), 200 + 1000, AckStatus::Ack},
        {B({0x07}), 200 + 1010, AckStatus::TimedOut},
        {{}, 0, AckStatus::TimedOut},
    };
    for (const auto& [what, op] : ops) {
        for (const Case& c : cases) {
            port.Reset();
            port.ReplyAfterWrite(1, c.answer, c.delay);
            EXPECT_EQ(op(), c.status) << what << " " << c.delay;
            EXPECT_EQ(port.Writes().size(), 1u);
        }
    }
}

TEST_F(ProtocolTest, TrimFrames) {
    Bytes trims(kTrimTableSize);
    for (int i = 0; i < kTrimTableSize; ++i) {
        trims[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 3);
    }
    BoardSetTrims(link, trims.data(), kTrimTableSize, 100);
    BoardReloadTrims(link, 100);
    std::uint8_t dest[kTrimTableSize];
    BoardGetTrims(link, dest, kTrimTableSize, 100);
    // The trims go in one write after a two-byte command. Reload and get send only their two
    // command bytes.
    EXPECT_EQ(port.WrittenBlocks(), (std::vector<Bytes>{Concat(B({0x46, 0x53}), trims),
                                                        B({0x46, 0x52}), B({0x46, 0x47})}));
}

// dest keeps its 0xEE fill unless all kTrimTableSize bytes arrive, so a partial read copies
// nothing.
TEST_F(ProtocolTest, BoardGetTrimsWritesTheDestinationOnlyWhenComplete) {
    Bytes trims(kTrimTableSize);
    for (int i = 0; i < kTrimTableSize; ++i) {
        trims[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(200 - i);
    }
    struct Case {
        std::string what;
        std::vector<std::pair<int, Bytes>> pieces;
        TrimReadStatus status;
    };
    const std::vector<Case> cases = {
        {"all", {{0, trims}}, TrimReadStatus::Complete},
        {"in pieces before the time-out",
         {{300, Bytes(trims.begin(), trims.begin() + 40)},
          {1100, Bytes(trims.begin() + 40, trims.end())}},
         TrimReadStatus::Complete},
        {"part", {{0, Bytes(trims.begin(), trims.begin() + 50)}}, TrimReadStatus::Incomplete},
        {"rest too late",
         {{0, Bytes(trims.begin(), trims.begin() + 50)},
          {1300, Bytes(trims.begin() + 50, trims.end())}},
         TrimReadStatus::Incomplete},
        {"nothing", {}, TrimReadStatus::TimedOut},
    };
    for (const Case& c : cases) {
        port.Reset();
        for (const auto& [delay, bytes] : c.pieces) {
            port.ReplyAfterWrite(1, bytes, delay);
        }
        Bytes dest(kTrimTableSize, 0xEE);
        EXPECT_EQ(BoardGetTrims(link, dest.data(), kTrimTableSize, 1000), c.status) << c.what;
        EXPECT_EQ(dest, c.status == TrimReadStatus::Complete ? trims : Bytes(kTrimTableSize, 0xEE))
            << c.what;
    }
}

TEST_F(ProtocolTest, BoardWriteBlocksSplitsInto16ByteBlocksAndStopsAtAFailure) {
    Bytes image(40);
    for (int i = 0; i < 40; ++i) {
        image[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }
    // Every memory frame is acked as soon as it is written, so all three blocks go out.
    port.OnWrite([](ScriptedPort& p, const Bytes& block) {
        if (block.at(0) == 'E') {
            p.Feed(B({0x07}));
        }
    });
    std::vector<std::pair<int, int>> progress;
    EXPECT_EQ(
        BoardWriteBlocks(link, kEventTableAddress, image.data(), 40, 2000,
                         [&](int written, int blocks) { progress.emplace_back(written, blocks); }),
        AckStatus::Ack);
    ASSERT_EQ(port.Writes().size(), 3u);
    const auto head = [&](std::size_t i) {
        const Bytes& f = port.Writes()[i].bytes;
        return Bytes(f.begin(), f.begin() + 4);
    };
    EXPECT_EQ(head(0), B({0x45, 19, 0x06, 0x00}));
    EXPECT_EQ(head(1), B({0x45, 19, 0x06, 0x10}));
    // The 40 bytes split into blocks of 16, 16 and 8, and each block's address advances by 16.
    EXPECT_EQ(head(2), B({0x45, 11, 0x06, 0x20}));  // the last block holds the 8 left
    // The third block's first data byte is image[32].
    EXPECT_EQ(port.Writes()[2].bytes.at(4), 32);
    // After each acked block, progress reports the blocks done and the total.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

    // The board refuses the second block: the third is never sent.
    port.Reset();
    port.ReplyAfterWrite(1, B({0x07}));
    // 0x00 is not an ack, so the call returns NotAck after the second block.
    port.ReplyAfterWrite(2, B({0x00}));
    EXPECT_EQ(BoardWriteBlocks(link, kEventTableAddress, image.data(), 40, 2000),
              AckStatus::NotAck);
    EXPECT_EQ(port.Writes().size(), 2u);
}

TEST_F(ProtocolTest, BoardMemoryWritesThatCannotBeFramedAreRefused) {
    const Bytes data(300, 1);
    // 253 bytes exceed the length byte, and zero bytes are empty. Addresses must fit in two bytes,
    // a null source is refused, and 17 bytes at 0xFFF0 would run past 0xFFFF. BoardGetTrims with a
    // null destination reports Incomplete without sending.
    EXPECT_EQ(BoardWriteMemory(link, 2048, data.data(), 253, 100), AckStatus::NotAck);
    EXPECT_EQ(BoardWriteMemory(link, 2048, data.data(), 0, 100), AckStatus::NotAck);
    EXPECT_EQ(BoardWriteMemory(link, -1, data.data(), 16, 100), AckStatus::NotAck);
    EXPECT_EQ(BoardWriteMemory(link, 0x10000, data.data(), 16, 100), AckStatus::NotAck);
    EXPECT_EQ(BoardWriteMemory(link, 2048, nullptr, 16, 100), AckStatus::NotAck);
    EXPECT_EQ(BoardWriteBlocks(link, 0xFFF0, data.data(), 17, 100), AckStatus::NotAck);
    EXPECT_EQ(BoardSetTrims(link, data.data(), 0, 100), AckStatus::NotAck);
    EXPECT_EQ(BoardGetTrims(link, nullptr, 96, 100), TrimReadStatus::Incomplete);
    EXPECT_TRUE(port.Writes().empty());
    EXPECT_EQ(Elapsed(), 0u);
}

TEST_F(ProtocolTest, BoardReadInfoReturnsTheCountOfTheSecondBlock) {
    Bytes info1(kBoardInfoBlock1Size), info2(kBoardInfoBlock2Size);
    for (std::size_t i = 0; i < info1.size(); ++i) {
        info1[i] = static_cast<std::uint8_t>(i + 1);
    }
    for (std::size_t i = 0; i < info2.size(); ++i) {
        info2[i] = static_cast<std::uint8_t>(0x80 + i);
    }
    struct Case {
        std::string what;
        Bytes answer;
        int result;
        std::uint64_t elapsed;  // from the request to the return
    };
    // A whole answer needs no wait beyond the 50 ms sleep. A short second block returns the bytes
    // it got after a 501 ms wait. A short first block returns 0 after waiting for both blocks,
    // while no answer returns 0 after one wait.
    const std::vector<Case> cases = {
        {"both blocks", Concat(info1, info2), 32, 50},
        {"second block in part", Concat(info1, Bytes(info2.begin(), info2.begin() + 10)), 10,
         50 + 501},
        {"first block in part", Bytes(info1.begin(), info1.begin() + 30), 0, 50 + 501 + 501},
        {"nothing", {}, 0, 50 + 501},  // the second block is not waited for
    };
    for (const Case& c : cases) {
        port.Reset();
        port.ReplyAfterWrite(1, c.answer);
        std::array<std::uint8_t, kBoardInfoBlock1Size> first{};
        std::array<std::uint8_t, kBoardInfoBlock2Size> second{};
        const std::uint64_t before = clock.NowMs();
        EXPECT_EQ(BoardReadInfo(link, first, second), c.result) << c.what;
        EXPECT_EQ(port.WrittenBlocks(), std::vector<Bytes>{B({0x49, 0x48})}) << c.what;
        EXPECT_EQ(port.Writes()[0].atMs - before, 101u) << c.what;  // 100 ms drain
        EXPECT_EQ(clock.NowMs() - port.Writes()[0].atMs, c.elapsed) << c.what;
        if (c.result == 32) {
            EXPECT_EQ(Bytes(first.begin(), first.end()), info1);
            EXPECT_EQ(Bytes(second.begin(), second.end()), info2);
        }
    }
}

TEST_F(ProtocolTest, AttentionAndResumeThrowTheAnswerAway) {
    for (const auto& [byte, op] : std::vector<std::pair<int, std::function<int()>>>{
             {'!', [&] { return BoardAttention(link); }},
             {'#', [&] { return BoardResume(link); }}}) {
        port.Reset();
        // The answers at 100 and 450 ms fall within the 300 ms wait and the 301 ms drain after it,
        // so both are thrown away and nothing is left unread.
        port.ReplyAfterWrite(1, B({0x07}), 100);
        port.ReplyAfterWrite(1, B({0x07, 0x07}), 450);
        const std::uint64_t before = clock.NowMs();
        EXPECT_EQ(op(), 1);
        EXPECT_EQ(port.WrittenBlocks(), std::vector<Bytes>{B({byte})});
        // Unlike the other exchanges, no drain comes before the write.
        EXPECT_EQ(port.Writes()[0].atMs, before);  // sent at once
        EXPECT_EQ(clock.NowMs() - before, 300u + 301u);
        EXPECT_EQ(port.UnreadCount(), 0u);
    }
}

TEST_F(ProtocolTest, OutputCommands) {
    struct Case {
        std::string what;
        std::function<int()> call;
        std::array<int, 6> words;
    };
    // Each frame is 0x44, 0x0C and then six 16-bit words, low byte first. The call fills one value
    // slot and one duration slot; the other value slots are 0xFFFF and the other durations 0.
    const std::vector<Case> cases = {
        {"LED 1", [&] { return BoardSetLed1(link, 400, 50); }, {400, 0xFFFF, 0xFFFF, 50, 0, 0}},
        {"LED 2", [&] { return BoardSetLed2(link, 400, 50); }, {0xFFFF, 400, 0xFFFF, 0, 50, 0}},
        {"buzzer", [&] { return BoardSetBuzzer(link, 4, 30); }, {0xFFFF, 0xFFFF, 700, 0, 0, 30}},
        {"tone 9 is tone 4",
         [&] { return BoardSetBuzzer(link, 9, 30); },
         {0xFFFF, 0xFFFF, 700, 0, 0, 30}},
        {"tone -2, negative duration",
         [&] { return BoardSetBuzzer(link, -2, -5); },
         {0xFFFF, 0xFFFF, 300, 0, 0, 0}},
        {"LED above 500",
         [&] { return BoardSetLed1(link, 501, 10); },
         {500, 0xFFFF, 0xFFFF, 10, 0, 0}},
        {"negative LED", [&] { return BoardSetLed2(link, -1, 10); }, {0xFFFF, 0, 0xFFFF, 0, 10, 0}},
        {"values beyond 16 bits are limited, not wrapped",
         [&] { return BoardSetLed1(link, 65535, 70000); },
         {500, 0xFFFF, 0xFFFF, 32767, 0, 0}},
    };
    for (const Case& c : cases) {
        port.Reset();
        // 14 bytes: the two-byte header and twelve bytes of words.
        EXPECT_EQ(c.call(), 14) << c.what;
        Bytes frame = B({0x44, 0x0C});
        for (const int w : c.words) {
            frame.push_back(static_cast<std::uint8_t>(w & 0xFF));
            frame.push_back(static_cast<std::uint8_t>(w >> 8));
        }
        EXPECT_EQ(port.WrittenBlocks(), std::vector<Bytes>{frame}) << c.what;
    }
    EXPECT_EQ(Elapsed(), 0u);
}

// ---- no port ---------------------------------------------------------------------------------

TEST(ProtocolWithoutPort, EveryOperationReturnsZeroAtOnce) {
    ManualClock clock;
    const std::uint64_t start = clock.NowMs();
    ReverseTable reverse;
    // With no port, every call returns 0 or its zero-valued status at once, without reading or
    // moving the clock.
    const RobotLink link(nullptr, reverse, clock);
    // Three default entries give the multi-servo calls something to send.
    const std::vector<ServoMultiEntry> pose(3);
    std::uint8_t bytes[96] = {};
    std::array<std::uint8_t, kBoardInfoBlock1Size> first{};
    std::array<std::uint8_t, kBoardInfoBlock2Size> second{};
    const std::vector<std::pair<std::string, std::function<int()>>> ops = {
        {"ServoSetTorque", [&] { return ServoSetTorque(link, 1, 1); }},
        {"ServoMove", [&] { return ServoMove(link, 1, 0, 10); }},
        {"ServoMoveCompliant", [&] { return ServoMoveCompliant(link, 1, 0, 10, 1, 1, 1, 1); }},
        {"ServoMoveMulti", [&] { return ServoMoveMulti(link, pose); }},
        {"ServoSetTorqueMulti", [&] { return ServoSetTorqueMulti(link, pose); }},
        {"SendWholePose", [&] { return SendWholePose(link, pose); }},
        {"ServoReadAngle", [&] { return static_cast<int>(ServoReadAngle(link, 1, 100).status); }},
        {"ServoPing", [&] { return static_cast<int>(ServoPing(link, 1, 100)); }},
        {"ServoCommit", [&] { return ServoCommit(link, 1); }},
        {"ServoChangeId", [&] { return static_cast<int>(ServoChangeId(link, 1, 2, 100)); }},
        {"ServoWriteParams",
         [&] { return static_cast<int>(ServoWriteParams(link, 1, ServoParamRecord{}, 100)); }},
        {"ServoReadParams", [&] { return static_cast<int>(ServoReadParams(link, 1, 100).status); }},
        {"BoardPing", [&] { return static_cast<int>(BoardPing(link)); }},
        {"BoardWriteMemory",
         [&] { return static_cast<int>(BoardWriteMemory(link, 8, bytes, 8, 100)); }},
        {"BoardWriteBlocks",
         [&] { return static_cast<int>(BoardWriteBlocks(link, 8, bytes, 8, 100)); }},
        {"BoardGetTrims", [&] { return static_cast<int>(BoardGetTrims(link, bytes, 96, 100)); }},
        {"BoardSetTrims", [&] { return static_cast<int>(BoardSetTrims(link, bytes, 96, 100)); }},
        {"BoardReloadTrims", [&] { return static_cast<int>(BoardReloadTrims(link, 100)); }},
        {"BoardReadInfo", [&] { return BoardReadInfo(link, first, second); }},
        {"BoardAttention", [&] { return BoardAttention(link); }},
        {"BoardResume", [&] { return BoardResume(link); }},
        {"BoardSetLed1", [&] { return BoardSetLed1(link, 1, 1); }},
        {"BoardSetLed2", [&] { return BoardSetLed2(link, 1, 1); }},
        {"BoardSetBuzzer", [&] { return BoardSetBuzzer(link, 1, 1); }},
    };
    for (const auto& [name, op] : ops) {
        EXPECT_EQ(op(), 0) << name;
    }
    EXPECT_EQ(clock.NowMs(), start);
}

}  // namespace
}  // namespace zqx
