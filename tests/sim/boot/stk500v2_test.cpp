// The boot loader's STK500 version 2 side, driven as avrdude -c stk500 drives it: messages into
// the simulated board, answer messages and memories out. Messages are built here from the wire
// layout.

#include "sim/boot/stk500v2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/board/sim_board.h"
#include "sim/board_test_support.h"
#include "sim/sim_test_support.h"

namespace zqx::sim {
namespace {

using test::Bytes;
using test::Join;
using test::Range;
using test::Send;

const Bytes kPing = {'A', 0x00};
const Bytes kAck = {0x07};

// 1B, sequence, size (high first), 0E, body, XOR of everything before.
Bytes Message(std::uint8_t sequence, const Bytes& body, bool corruptSum = false) {
    Bytes message = {0x1B, sequence, static_cast<std::uint8_t>(body.size() >> 8),
                     static_cast<std::uint8_t>(body.size() & 0xFF), 0x0E};
    message.insert(message.end(), body.begin(), body.end());
    std::uint8_t sum = 0;
    for (const std::uint8_t byte : message) {
        sum ^= byte;
    }
    message.push_back(corruptSum ? static_cast<std::uint8_t>(sum ^ 0x01) : sum);
    return message;
}

Bytes LoadAddress(std::uint32_t address) {
    return {0x06, static_cast<std::uint8_t>(address >> 24),
            static_cast<std::uint8_t>(address >> 16), static_cast<std::uint8_t>(address >> 8),
            static_cast<std::uint8_t>(address)};
}

// CMD_PROGRAM_FLASH_ISP / CMD_PROGRAM_EEPROM_ISP as avrdude sends them for the ATmega128.
Bytes ProgramBlock(std::uint8_t command, const Bytes& data) {
    return Join(
        {{command, static_cast<std::uint8_t>(data.size() >> 8),
          static_cast<std::uint8_t>(data.size() & 0xFF), 0xA1, 0x06, 0x40, 0x4C, 0x20, 0xFF, 0xFF},
         data});
}

Bytes ReadBlock(std::uint8_t command, int count) {
    return {command, static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count & 0xFF),
            0x20};
}

Bytes Pattern(std::size_t count, int seed) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + 13 * i);
    }
    return bytes;
}

// Each step is sent in turn to one board that starts in the board protocol; every answer carries
// the sequence number of its command.
TEST(Stk500v2Test, AnswersTheMessagesOfAProgrammingSession) {
    SimBoard board({}, {});
    const Bytes enter = {0x10, 0xC8, 0x64, 0x19, 0x20, 0x00, 0x53, 0x03, 0xAC, 0x53, 0x00, 0x00};
    const struct {
        const char* what;
        Bytes body;
        Bytes answer;
    } steps[] = {
        {"sign on enters the boot loader",
         {0x01},
         {0x01, 0x00, 0x08, 'S', 'T', 'K', '5', '0', '0', '_', '2'}},
        {"hardware version", {0x03, 0x90}, {0x03, 0x00, 0x02}},
        {"firmware 2.10", {0x03, 0x91}, {0x03, 0x00, 0x02}},
        {"... minor", {0x03, 0x92}, {0x03, 0x00, 0x0A}},
        {"target at 5.0 V", {0x03, 0x94}, {0x03, 0x00, 50}},
        {"unknown parameter", {0x03, 0x7F}, {0x03, 0xC0}},
        {"reset polarity", {0x02, 0x9E, 0x01}, {0x02, 0x00}},
        {"set then read", {0x02, 0x98, 0x07}, {0x02, 0x00}},
        {"... the value", {0x03, 0x98}, {0x03, 0x00, 0x07}},
        {"enter programming mode", enter, {0x10, 0x00}},
        {"signature", {0x1B, 0x04, 0x30, 0x00, 0x01, 0x00}, {0x1B, 0x00, 0x97, 0x00}},
        {"high fuse", {0x18, 0x04, 0x58, 0x08, 0x00, 0x00}, {0x18, 0x00, 0xCC, 0x00}},
        {"lock bits", {0x1A, 0x04, 0x58, 0x00, 0x00, 0x00}, {0x1A, 0x00, 0xEF, 0x00}},
        {"calibration", {0x1C, 0x04, 0x38, 0x00, 0x00, 0x00}, {0x1C, 0x00, 0xA8, 0x00}},
        {"a fuse write is refused", {0x17, 0xAC, 0xA0, 0x00, 0xE1}, {0x17, 0xC0}},
        {"one instruction through SPI_MULTI",
         {0x1D, 0x04, 0x04, 0x00, 0x30, 0x00, 0x02, 0x00},
         {0x1D, 0x00, 0x00, 0x30, 0x00, 0x02, 0x00}},
        {"unknown command", {0x55}, {0x55, 0xC9}},
        {"a body too short for its command", {0x06, 0x00}, {0x06, 0xC0}},
        {"leave programming mode", {0x11, 0x01, 0x01}, {0x11, 0x00}},
    };
    std::uint8_t sequence = 1;
    for (const auto& step : steps) {
        EXPECT_EQ(Send(board, Message(sequence, step.body)), Message(sequence, step.answer))
            << step.what;
        ++sequence;
    }
    EXPECT_EQ(Send(board, kPing), kAck) << "the board has the line again";
}

TEST(Stk500v2Test, BlocksFollowTheAddressAndMoveItOn) {
    SimBoard board({}, {});
    const Bytes first = Pattern(256, 1);
    const Bytes second = Pattern(128, 2);
    const Bytes eeprom = Pattern(8, 3);
    const Bytes ok13 = {0x13, 0x00};
    // Word 0x8000 is byte 0x10000; the second block follows the first without a new address.
    EXPECT_EQ(Send(board, Message(1, LoadAddress(0x8000))), Message(1, {0x06, 0x00}));
    EXPECT_EQ(Send(board, Message(2, ProgramBlock(0x13, first))), Message(2, ok13));
    EXPECT_EQ(Send(board, Message(3, ProgramBlock(0x13, second))), Message(3, ok13));
    EXPECT_EQ(Range(board.Chip().Flash(), 0x10000, 256), first);
    EXPECT_EQ(Range(board.Chip().Flash(), 0x10100, 128), second);
    EXPECT_EQ(board.Chip().Flash()[0x10180], 0xFF);

    // Bit 31 (load the extended address) is not part of the address.
    EXPECT_EQ(Send(board, Message(4, LoadAddress(0x80008000))), Message(4, {0x06, 0x00}));
    EXPECT_EQ(Send(board, Message(5, ReadBlock(0x14, 256))),
              Message(5, Join({{0x14, 0x00}, first, {0x00}})));
    EXPECT_EQ(Send(board, Message(6, ReadBlock(0x14, 128))),
              Message(6, Join({{0x14, 0x00}, second, {0x00}})));

    // EEPROM addresses count bytes.
    EXPECT_EQ(Send(board, Message(7, LoadAddress(0x0FF0))), Message(7, {0x06, 0x00}));
    EXPECT_EQ(Send(board, Message(8, ProgramBlock(0x15, eeprom))), Message(8, {0x15, 0x00}));
    EXPECT_EQ(Range(board.Chip().Eeprom(), 0x0FF0, 8), eeprom);
    EXPECT_EQ(Send(board, Message(9, ProgramBlock(0x15, eeprom))), Message(9, {0x15, 0x00}))
        << "the last 8 bytes";
    EXPECT_EQ(Send(board, Message(10, ProgramBlock(0x15, eeprom))), Message(10, {0x15, 0xC0}))
        << "past the end of EEPROM";

    // Past the end of flash nothing is written.
    const std::vector<std::uint8_t> before = board.Chip().Flash();
    EXPECT_EQ(Send(board, Message(11, LoadAddress(0xFFC0))), Message(11, {0x06, 0x00}));
    EXPECT_EQ(Send(board, Message(12, ProgramBlock(0x13, first))), Message(12, {0x13, 0xC0}));
    EXPECT_TRUE(board.Chip().Flash() == before);

    // A size that does not match the data is refused.
    Bytes wrongSize = ProgramBlock(0x13, first);
    wrongSize[2] = 0x01;
    EXPECT_EQ(Send(board, Message(13, LoadAddress(0))), Message(13, {0x06, 0x00}));
    EXPECT_EQ(Send(board, Message(14, wrongSize)), Message(14, {0x13, 0xC0}));
    EXPECT_TRUE(board.Chip().Flash() == before);

    EXPECT_EQ(Send(board, Message(15, {0x12, 0x09, 0x00, 0xAC, 0x80, 0x00, 0x00})),
              Message(15, {0x12, 0x00}));
    EXPECT_TRUE(std::all_of(board.Chip().Flash().begin(), board.Chip().Flash().end(),
                            [](std::uint8_t b) { return b == 0xFF; }))
        << "chip erase";
}

TEST(Stk500v2Test, AMessageWithAWrongChecksumIsNotCarriedOut) {
    SimBoard board({}, {});
    ASSERT_EQ(Send(board, Message(1, {0x01})).size(), 17u);
    EXPECT_EQ(Send(board, Message(2, LoadAddress(0), true)), Message(2, {0xB0, 0xC1}));
    EXPECT_EQ(Send(board, Message(3, ProgramBlock(0x13, Pattern(16, 5)), true)),
              Message(3, {0xB0, 0xC1}));
    EXPECT_EQ(board.Chip().Flash()[0], 0xFF);
    EXPECT_EQ(Send(board, Message(4, {0x11, 0x01, 0x01}, true)), Message(4, {0xB0, 0xC1}));
    EXPECT_TRUE(Send(board, kPing).empty()) << "a damaged leave command keeps the boot loader";
    EXPECT_EQ(Send(board, Message(5, {0x11, 0x01, 0x01})), Message(5, {0x11, 0x00}));
    EXPECT_EQ(Send(board, kPing), kAck);
}

// Bytes that only look like the start of a message are dropped up to the next place a frame may
// start; the bytes behind a broken header are looked at again.
TEST(Stk500v2Test, BrokenMessagesDoNotTakeTheLine) {
    const struct {
        const char* what;
        Bytes input;
        Bytes answer;
    } cases[] = {
        {"no token", {0x1B, 0x01, 0x00, 0x01, 'A', 0x00}, kAck},
        {"body size 0", {0x1B, 0x01, 0x00, 0x00, 'A', 0x00}, kAck},
        {"body size above 275", {0x1B, 0x01, 0x01, 0x14, 0x0E, 'A', 0x00}, kAck},
        {"a ping inside the broken header", {0x1B, 'A', 0x00, 0x00}, kAck},
        {"a message after a broken one", Join({{0x1B, 0x1B}, Message(1, {0x03, 0x92})}),
         Message(1, {0x03, 0x00, 0x0A})},
    };
    for (const auto& c : cases) {
        SimBoard board({}, {});
        EXPECT_EQ(Send(board, c.input), c.answer) << c.what;
    }

    // Between messages the version-2 boot loader drops what is not a message.
    SimBoard board({}, {});
    ASSERT_EQ(Send(board, Message(1, {0x01})).size(), 17u);
    EXPECT_EQ(Send(board, Join({kPing, {0x30, 0x20}, Message(2, {0x03, 0x90})})),
              Message(2, {0x03, 0x00, 0x02}));
    board.Disconnected({}, 0);
    EXPECT_EQ(Send(board, kPing), kAck) << "the PC went away";
}

}  // namespace
}  // namespace zqx::sim
