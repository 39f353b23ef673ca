// The boot loader's STK500 version 1 side, driven as avrdude drives it: bytes into the
// simulated board, answers and memories out. Commands are built here from the wire layout.

#include "sim/boot/stk500.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "sim/board/sim_board.h"
#include "sim/board_test_support.h"
#include "sim/frame_pieces.h"
#include "sim/link/frame_parser.h"
#include "sim/sim_test_support.h"

namespace zqx::sim {
namespace {

using test::Bytes;
using test::Join;
using test::Range;
using test::Send;

// Sync_CRC_EOP, the byte that must close every command; a command whose last byte is anything else
// gets kNoSync, as the "missing Sync_CRC_EOP" step shows.
constexpr std::uint8_t kEop = 0x20;
// Resp_STK_INSYNC then Resp_STK_OK, the answer to an accepted command that returns no data;
// kFailed keeps the INSYNC byte but ends with 0x11 for a refused one.
const Bytes kOk = {0x14, 0x10};
const Bytes kFailed = {0x14, 0x11};
// A lone byte with nothing after it, the answer to an unknown command or a wrong end byte.
const Bytes kNoSync = {0x15};
const Bytes kSync = {0x30, kEop};
const Bytes kLeave = {0x51, kEop};
// The board protocol's ping; the board answers kAck only while its own protocol has the line, not
// while the boot loader listens.
const Bytes kPing = {'A', 0x00};
const Bytes kAck = {0x07};

// Resp_STK_INSYNC, data, Resp_STK_OK.
Bytes Reply(const Bytes& data) {
    // For example Reply({2}) is {0x14, 0x02, 0x10}.
    return Join({{0x14}, data, {0x10}});
}

// Low byte first: LoadAddress(0x8000) is {0x55, 0x00, 0x80, 0x20}. For flash the board reads this
// as a word address, so 0x8000 lands at byte 0x10000; for EEPROM it counts bytes.
Bytes LoadAddress(int address) {
    return {0x55, static_cast<std::uint8_t>(address & 0xFF),
            static_cast<std::uint8_t>((address >> 8) & 0xFF), kEop};
}

// The size goes high byte first, taken from data.size(), so a 256-byte page gives 0x01, 0x00;
// memory is 'F' for flash or 'E' for EEPROM.
Bytes ProgPage(char memory, const Bytes& data) {
    return Join({{0x64, static_cast<std::uint8_t>(data.size() >> 8),
                  static_cast<std::uint8_t>(data.size() & 0xFF), static_cast<std::uint8_t>(memory)},
                 data,
                 {kEop}});
}

// Same header layout as ProgPage but with no data; the board answers with count bytes wrapped by
// Reply.
Bytes ReadPage(char memory, int count) {
    return {0x74, static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count & 0xFF),
            static_cast<std::uint8_t>(memory), kEop};
}

// Four SPI instruction bytes sent as one command; readable instructions are answered with one byte
// inside Reply.
Bytes Universal(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    return {0x56, a, b, c, d, kEop};
}

// Bytes wrap modulo 256; since 7 is odd, a 256-byte pattern holds every byte value exactly once,
// so a page written at the wrong offset cannot match by chance.
Bytes Pattern(std::size_t count, int seed) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + 7 * i);
    }
    return bytes;
}

// 0xFF is the erased state of both memories; an empty vector counts as erased.
bool AllErased(const std::vector<std::uint8_t>& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0xFF; });
}

// Each step is sent in turn to one board that starts in the board protocol.
TEST(Stk500Test, AnswersTheCommandsOfAProgrammingSession) {
    SimBoard board({}, {});
    // 0x42 followed by twenty parameter bytes and the end byte; the board only has to accept them
    // with kOk.
    const Bytes setDevice = Join({{0x42, 0xB2, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x03, 0xFF, 0xFF,
                                   0xFF, 0xFF, 0x01, 0x00, 0x10, 0x00, 0x00, 0x02, 0x00, 0x00},
                                  {kEop}});
    const struct {
        const char* what;
        Bytes command;
        Bytes answer;
    } steps[] = {
        {"sync enters the boot loader", kSync, kOk},
        {"repeated sync", Join({kSync, kSync}), Join({kOk, kOk})},
        {"sign on", {0x31, kEop}, Reply({'A', 'V', 'R', ' ', 'S', 'T', 'K'})},
        {"hardware version", {0x41, 0x80, kEop}, Reply({2})},
        {"firmware 1.18", Join({{0x41, 0x81, kEop}, {0x41, 0x82, kEop}}),
         Join({Reply({1}), Reply({18})})},
        {"no top card", {0x41, 0x98, kEop}, Reply({0xFF})},
        {"target at 5.0 V", {0x41, 0x84, kEop}, Reply({50})},
        {"unknown parameter", {0x41, 0x7F, kEop}, kFailed},
        {"set a parameter", {0x40, 0x89, 0x05, kEop}, kOk},
        {"the parameter keeps its value", {0x41, 0x89, kEop}, Reply({0x05})},
        {"set an unknown parameter", {0x40, 0x7F, 0x01, kEop}, kFailed},
        {"device parameters", setDevice, kOk},
        {"extended device parameters, sized by their first byte",
         {0x45, 0x05, 0x08, 0xD7, 0xA0, 0x01, kEop},
         kOk},
        {"enter programming mode", {0x50, kEop}, kOk},
        {"signature by instruction",
         Join({Universal(0x30, 0, 0, 0), Universal(0x30, 0, 1, 0), Universal(0x30, 0, 2, 0)}),
         Join({Reply({0x1E}), Reply({0x97}), Reply({0x02})})},
        {"signature at once", {0x75, kEop}, Reply({0x1E, 0x97, 0x02})},
        {"fuses and lock bits",
         Join({Universal(0x50, 0x00, 0, 0), Universal(0x58, 0x08, 0, 0),
               Universal(0x50, 0x08, 0, 0), Universal(0x58, 0x00, 0, 0)}),
         Join({Reply({0xFF}), Reply({0xCC}), Reply({0xFF}), Reply({0xEF})})},
        {"a fuse write is refused", Universal(0xAC, 0xA0, 0x00, 0x00), kFailed},
        {"unknown command", {0x99}, kNoSync},
        {"missing Sync_CRC_EOP", {0x30, 0x21}, kNoSync},
        {"in step again at once", kSync, kOk},
        {"a board ping is no board command here", kPing, {}},
        {"... it was the start of a parameter read", {kEop}, kFailed},
        {"leave programming mode", kLeave, kOk},
        {"the board answers again", kPing, kAck},
    };
    // All steps share one board, so their order matters: the ping after "in step again at once" is
    // read as the start of a parameter read (0x41 with parameter 0x00), which is why it gets no
    // answer until the next step's end byte completes it and the unknown parameter is refused.
    for (const auto& step : steps) {
        EXPECT_EQ(Send(board, step.command), step.answer) << step.what;
    }
}

TEST(Stk500Test, PagesGoWhereTheWordAddressPoints) {
    const Bytes page = Pattern(256, 1);
    const Bytes small = Pattern(8, 100);
    // Worked bounds: word 0xFF80 is byte 0x1FF00 and a 256-byte page ends exactly at 0x20000, so
    // it fits; word 0xFFC0 is byte 0x1FF80 and would run 128 bytes past the end, so it is refused
    // and nothing is written. EEPROM 0x0FF8 plus 8 bytes ends at 0x1000; 0x0FFC plus 8 does not
    // fit.
    const struct {
        const char* what;
        Bytes commands;  // sent after sync
        Bytes answer;
        std::size_t flashAt;   // where page lands in flash; SIZE_MAX: flash stays erased
        std::size_t eepromAt;  // where small lands in EEPROM; SIZE_MAX: EEPROM stays erased
    } cases[] = {
        {"word 0x8000 is byte 0x10000", Join({LoadAddress(0x8000), ProgPage('F', page)}),
         Join({kOk, kOk}), 0x10000, SIZE_MAX},
        {"word 0", Join({LoadAddress(0), ProgPage('F', page)}), Join({kOk, kOk}), 0, SIZE_MAX},
        {"the last page", Join({LoadAddress(0xFF80), ProgPage('F', page)}), Join({kOk, kOk}),
         0x1FF00, SIZE_MAX},
        {"a page past the end of flash", Join({LoadAddress(0xFFC0), ProgPage('F', page)}),
         Join({kOk, kFailed}), SIZE_MAX, SIZE_MAX},
        {"extended address 1 is past the ATmega128's flash",
         Join({Universal(0x4D, 0x00, 0x01, 0x00), LoadAddress(0), ProgPage('F', page)}),
         Join({Reply({0x00}), kOk, kFailed}), SIZE_MAX, SIZE_MAX},
        {"extended address 0 again",
         Join({Universal(0x4D, 0x00, 0x01, 0x00), Universal(0x4D, 0x00, 0x00, 0x00),
               LoadAddress(0x8000), ProgPage('F', page)}),
         Join({Reply({0x00}), Reply({0x00}), kOk, kOk}), 0x10000, SIZE_MAX},
        {"EEPROM addresses count bytes", Join({LoadAddress(0x0100), ProgPage('E', small)}),
         Join({kOk, kOk}), SIZE_MAX, 0x0100},
        {"the last EEPROM bytes", Join({LoadAddress(0x0FF8), ProgPage('E', small)}),
         Join({kOk, kOk}), SIZE_MAX, 0x0FF8},
        {"past the end of EEPROM", Join({LoadAddress(0x0FFC), ProgPage('E', small)}),
         Join({kOk, kFailed}), SIZE_MAX, SIZE_MAX},
        {"unknown memory type", Join({LoadAddress(0), ProgPage('X', small)}), Join({kOk, kFailed}),
         SIZE_MAX, SIZE_MAX},
        {"an empty page", Join({LoadAddress(0), ProgPage('F', {})}), Join({kOk, kOk}), SIZE_MAX,
         SIZE_MAX},
    };
    // A fresh board for each case, so one case's writes cannot show up in the next case's
    // memories.
    for (const auto& c : cases) {
        SimBoard board({}, {});
        // Sync first, so the commands that follow reach the boot loader rather than the board
        // protocol.
        ASSERT_EQ(Send(board, kSync), kOk);
        EXPECT_EQ(Send(board, c.commands), c.answer) << c.what;
        // The expected memories start fully erased and get only the one block the case names, so
        // any stray write elsewhere fails the comparison.
        std::vector<std::uint8_t> flash(kFlashSize, 0xFF);
        if (c.flashAt != SIZE_MAX) {
            std::copy(page.begin(), page.end(), flash.begin() + static_cast<long>(c.flashAt));
        }
        std::vector<std::uint8_t> eeprom(kEepromSize, 0xFF);
        if (c.eepromAt != SIZE_MAX) {
            std::copy(small.begin(), small.end(), eeprom.begin() + static_cast<long>(c.eepromAt));
        }
        EXPECT_TRUE(board.Chip().Flash() == flash) << c.what;
        EXPECT_TRUE(board.Chip().Eeprom() == eeprom) << c.what;
    }
}

TEST(Stk500Test, ReadsBackWhatWasWrittenAndKeepsItAcrossSessions) {
    SimBoard board({}, {});
    const Bytes upper = Pattern(256, 3);
    const Bytes lower = Pattern(256, 9);
    // Word 0x8080 is byte 0x10100, which the last check of this test reads directly from the chip.
    ASSERT_EQ(
        Send(board, Join({kSync, LoadAddress(0x8080), ProgPage('F', upper), LoadAddress(0),
                          ProgPage('F', lower), LoadAddress(0x20), ProgPage('E', {1, 2}), kLeave})),
        Join({kOk, kOk, kOk, kOk, kOk, kOk, kOk, kOk}));
    // A new session: the address starts at 0 again, the memories keep their bytes.
    EXPECT_EQ(Send(board, Join({kSync, ReadPage('F', 256)})), Join({kOk, Reply(lower)}));
    EXPECT_EQ(Send(board, Join({LoadAddress(0x8080), ReadPage('F', 256)})),
              Join({kOk, Reply(upper)}));
    // Only two bytes were written at 0x20, so the third byte read back is still erased.
    EXPECT_EQ(Send(board, Join({LoadAddress(0x20), ReadPage('E', 3)})),
              Join({kOk, Reply({1, 2, 0xFF})}));
    // Word 0xFFFF is byte 0x1FFFE; four bytes from there would reach 0x20002, past the 0x20000
    // end.
    EXPECT_EQ(Send(board, Join({LoadAddress(0xFFFF), ReadPage('F', 4)})), Join({kOk, kFailed}))
        << "a read past the end of flash";
    EXPECT_EQ(Range(board.Chip().Flash(), 0x10100, 256), upper);
}

TEST(Stk500Test, ChipEraseErasesFlashAndEeprom) {
    // Both ways to erase: the Chip_Erase command and the chip erase instruction sent through
    // Universal.
    for (const Bytes& erase : {Bytes{0x52, kEop}, Universal(0xAC, 0x80, 0x00, 0x00)}) {
        SimBoard board({}, {});
        ASSERT_EQ(Send(board, Join({kSync, LoadAddress(0x100), ProgPage('F', Pattern(16, 0)),
                                    ProgPage('E', Pattern(16, 0))})),
                  Join({kOk, kOk, kOk, kOk}));
        ASSERT_FALSE(AllErased(board.Chip().Flash()));
        const Bytes answer = Send(board, erase);
        // Only the first and last bytes are checked, so both the plain kOk and a Reply with data
        // pass.
        EXPECT_EQ(answer.front(), 0x14);
        EXPECT_EQ(answer.back(), 0x10);
        EXPECT_TRUE(AllErased(board.Chip().Flash()));
        EXPECT_TRUE(AllErased(board.Chip().Eeprom()));
    }
}

TEST(Stk500Test, TheLineGoesBackToTheBoardWhenProgrammingEndsOrThePcLeaves) {
    SimBoard board({}, {});
    int exits = 0;
    std::vector<std::string> kinds;
    // Counts each time the boot loader hands the line back to the board protocol.
    board.SetBootLoaderExitObserver([&exits] { ++exits; });
    board.SetFrameObserver([&kinds](const BoardFrame& frame, std::uint64_t) {
        kinds.push_back(FrameKindName(frame.kind));
    });

    // The sync command may arrive in pieces, and after garbage.
    EXPECT_TRUE(Send(board, {0x00, 0x30}).empty());
    EXPECT_EQ(Send(board, {kEop}), kOk);
    EXPECT_EQ(Send(board, Join({{0x50, kEop}, kLeave})), Join({kOk, kOk}));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(Send(board, kPing), kAck);

    // A PC that goes away in the middle of a page leaves the board to its own protocol.
    EXPECT_EQ(Send(board, Join({kSync, {0x64, 0x01, 0x00, 'F', 0x01}})), kOk);
    EXPECT_TRUE(Send(board, kPing).empty()) << "still page data";
    // A disconnect in the middle of the page ends the boot loader and counts as a second exit.
    board.Disconnected({}, 0);
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(Send(board, kPing), kAck);
    // No exit is counted, since the boot loader did not have the line.
    board.Disconnected({}, 0);
    EXPECT_EQ(exits, 2) << "the board protocol had the line";

    // "0" followed by anything but " " is no sync command.
    EXPECT_EQ(Send(board, {0x30, 'A', 0x00}), kAck);

    // One entry per frame, in the order the frames ended; "dropped" marks bytes that belonged to
    // no command, such as the leading 0x00.
    const std::vector<std::string> expected = {
        "dropped", "stk500",  "stk500", "stk500",  "ping",
        "stk500",  "dropped", "ping",   "dropped", "ping",
    };
    EXPECT_EQ(kinds, expected);
}

// With the boot loader listening, every byte still ends up in exactly one frame, and the way
// the stream is cut into pieces does not change the frames.
TEST(Stk500Test, EveryByteEndsUpInExactlyOneFrameWithTheBootLoaderListening) {
    // A fixed seed keeps every round the same from run to run.
    std::mt19937 random(11);
    // Bytes that can open a frame or a command in either protocol; three bytes in four are drawn
    // from here so the parsers often stop in the middle of a frame.
    const Bytes leads = {'A',  'E',  'F',  'I',  'S',  0x00, 0x30, 0x20,
                         0x51, 0x64, 0x45, 0x1B, 0x0E, 0x01, 0x11, 0x03};
    for (int round = 0; round < 300; ++round) {
        // Lengths from 0 to 399, so an empty input is tried as well.
        Bytes input(static_cast<std::size_t>(random() % 400));
        for (std::uint8_t& byte : input) {
            byte = (random() % 4 != 0) ? leads[random() % leads.size()]
                                       : static_cast<std::uint8_t>(random());
        }
        ASSERT_TRUE(test::SameFramesWholeAndInPieces(input, true, random)) << "round " << round;
    }
}

TEST(Stk500Test, LoadsAFlashImageNoLargerThanTheFlash) {
    Atmega128Chip chip;
    // An image shorter than the flash fills only its own bytes; the rest stays erased.
    EXPECT_TRUE(chip.LoadFlash("\x01\x02"));
    EXPECT_EQ(Range(chip.Flash(), 0, 3), (Bytes{0x01, 0x02, 0xFF}));
    EXPECT_TRUE(chip.LoadFlash(std::string(kFlashSize, '\x5A')));
    // One byte too many is refused as a whole, leaving the 0x5A image from the line before in
    // place.
    EXPECT_FALSE(chip.LoadFlash(std::string(kFlashSize + 1, '\x00')));
    EXPECT_EQ(chip.Flash().back(), 0x5A) << "a refused image changes nothing";
}

}  // namespace
}  // namespace zqx::sim
