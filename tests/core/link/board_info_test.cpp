/*
 * Tests the decoding of the board's two information blocks into fields and display texts, and the
 * procedure that reads those blocks over a port. BlocksOf splits a FakeInfo's bytes into a 40-byte
 * first block and a second block, so every text test goes from fake fields to bytes, then
 * DecodeBoardInfo, then MakeBoardInfoTexts. InfoRig joins a scripted port, a fake board and a
 * PortLender that counts opens and reports whether its port is open. With it the read tests check
 * whether ReadRobotInformation uses a port it is given or opens and closes its own. Every failure
 * case must report the same message number and leave default texts.
 */
#include "core/link/board_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/message_numbers.h"
#include "fake_board.h"
#include "support/scripted_port.h"

namespace zqx {
namespace {

using test::Bytes;
using test::FakeBoard;
using test::FakeInfo;
using test::PortLender;
using test::ScriptedPort;

// Blocks() must yield exactly 40 bytes plus the size of the second block, because both copies
// write into fixed arrays.
BoardInfoBlocks BlocksOf(const FakeInfo& info) {
    const Bytes bytes = info.Blocks();
    BoardInfoBlocks blocks;
    std::copy(bytes.begin(), bytes.begin() + 40, blocks.first.begin());
    std::copy(bytes.begin() + 40, bytes.end(), blocks.second.begin());
    return blocks;
}

BoardInfoTexts TextsOf(const FakeInfo& info) {
    return MakeBoardInfoTexts(DecodeBoardInfo(BlocksOf(info)));
}

TEST(BoardInfoTest, DecodesEveryFieldOfBothBlocks) {
    FakeInfo fake;
    fake.cpu = 1;
    fake.board = 4;
    fake.registration = 0x80000000u;
    fake.vendor = 3;
    fake.projectId = -123456;
    fake.romKb = 128;
    fake.ramKb = 4;
    fake.firmware = 100305;
    fake.format = 121200;
    fake.serial = 0x00070001;
    // Word i carries i in its low bits, so each PeripheralWord check below also proves the index
    // used.
    for (std::size_t i = 0; i < fake.peripherals.size(); ++i) {
        fake.peripherals[i] = 0x01010000u + static_cast<std::uint32_t>(i);
    }

    const BoardInfo info = DecodeBoardInfo(BlocksOf(fake));

    EXPECT_EQ(info.CpuCode, 1);
    EXPECT_EQ(info.BoardCode, 4);
    EXPECT_EQ(info.Registration, 0x80000000u);
    EXPECT_EQ(info.Vendor, 3u);
    EXPECT_EQ(info.ProjectId, -123456);
    EXPECT_EQ(info.RomKb, 128);
    EXPECT_EQ(info.RamKb, 4);
    EXPECT_EQ(info.Firmware, 100305u);
    EXPECT_EQ(info.FormatVersion, 121200u);
    EXPECT_EQ(info.SerialNumber, 0x00070001u);
    // GSensor is word 0, Battery word 5 and Sound word 7, matching the order of the list test
    // further down.
    EXPECT_EQ(info.PeripheralWord(Peripheral::GSensor), 0x01010000u);
    EXPECT_EQ(info.PeripheralWord(Peripheral::Battery), 0x01010005u);
    EXPECT_EQ(info.PeripheralWord(Peripheral::Sound), 0x01010007u);
}

TEST(BoardInfoTest, GyroBoardOfVendorTwoReadsAsItsNames) {
    FakeInfo fake;
    fake.cpu = 1;
    fake.board = 4;
    fake.vendor = 2;
    fake.registration = 1;
    fake.firmware = 100305;
    fake.romKb = 128;
    fake.ramKb = 4;

    const BoardInfoTexts t = TextsOf(fake);

    EXPECT_EQ(t.Cpu, "ZQX-70 jryo");
    EXPECT_EQ(t.Family, "ATmega128");
    EXPECT_EQ(t.Frame, "TW-380");
    EXPECT_EQ(t.Vendor, "QRT");
    EXPECT_EQ(t.Firmware, "1.0.0.3-05");
    EXPECT_EQ(t.Format, "1.2.1.2-00");
    EXPECT_EQ(t.Rom, "128 (KB)");
    EXPECT_EQ(t.Ram, "4 (KB)");
}

TEST(BoardInfoTest, VersionsShowFiveDigitGroups) {
    EXPECT_EQ(BoardVersionText(121200), "1.2.1.2-00");
    EXPECT_EQ(BoardVersionText(100305), "1.0.0.3-05");
    EXPECT_EQ(BoardVersionText(0), "0.0.0.0-00");
    EXPECT_EQ(BoardVersionText(987654), "9.8.7.6-54");
    EXPECT_EQ(BoardVersionText(1234567), "12.3.4.5-67");
}

// The family depends on the cpu code alone; with cpu 1, only board codes 1, 2 and 4 have their own
// names.
TEST(BoardInfoTest, CpuAndBoardNames) {
    struct Case {
        int cpu;
        int board;
        const char* cpuText;
        const char* family;
    };
    const Case cases[] = {
        {1, 1, "ZQX-70", "ATmega128"},
        {1, 2, "ZQX-71", "ATmega128"},
        {1, 4, "ZQX-70 jryo", "ATmega128"},
        {1, 3, "Unkown", "ATmega128"},
        {1, 0, "Unkown", "ATmega128"},
        // Another CPU: the board field keeps its first text.
        {2, 4, "Unknown", "Unkown"},
        {0, 1, "Unknown", "Unkown"},
    };
    for (const Case& c : cases) {
        FakeInfo fake;
        fake.cpu = c.cpu;
        fake.board = c.board;
        const BoardInfoTexts t = TextsOf(fake);
        EXPECT_EQ(t.Cpu, c.cpuText) << c.cpu << "/" << c.board;
        EXPECT_EQ(t.Family, c.family) << c.cpu << "/" << c.board;
    }
}

// The frame text depends on both fields: registration 0 gives NOT SET and 0x80000000 gives ANY
// TYPE for any vendor, while registration 1 picks by vendors 1 to 3. The vendor text depends on
// the vendor alone.
TEST(BoardInfoTest, FrameAndVendorNames) {
    struct Case {
        std::uint32_t vendor;
        std::uint32_t registration;
        const char* frame;
        const char* vendorText;
    };
    const Case cases[] = {
        {1, 1, "Dorn5B", "KOVANE"},  {2, 1, "TW-380", "QRT"},
        {3, 1, "MXL-4", "KOVANE"},   {4, 1, "Unkown", "Unkown"},
        {0, 1, "Unkown", "NOT SET"}, {1, 0, "NOT SET", "KOVANE"},
        {7, 0, "NOT SET", "Unkown"}, {2, 0x80000000u, "ANY TYPE", "QRT"},
        {1, 2, "Unkown", "KOVANE"},  {2, 0x80000001u, "Unkown", "QRT"},
    };
    for (const Case& c : cases) {
        FakeInfo fake;
        fake.vendor = c.vendor;
        fake.registration = c.registration;
        const BoardInfoTexts t = TextsOf(fake);
        EXPECT_EQ(t.Frame, c.frame) << c.vendor << "/" << c.registration;
        EXPECT_EQ(t.Vendor, c.vendorText) << c.vendor << "/" << c.registration;
    }
}

// Only bits 16 and up count; when several attachment bits are set the lowest decides, and the
// exclusive bit shows only when the peripheral is not on the board.
TEST(BoardInfoTest, PeripheralSuffixesTellPlaceAndAttachment) {
    struct Case {
        std::uint32_t word;
        const char* suffixes;
    };
    const Case cases[] = {
        {0x01010000u, ": ON-BOARD: RS232C"},
        {0x00000000u, ": NO: UNKNOWN"},
        {0x80000000u, ": NO: EXCLUSIVE"},
        {0x00080000u, ": UNKNOWN: NOUSE"},
        {0x02020000u, ": OPTION: RS485"},
        {0x04010000u, ": ON-BOARD: SPI"},
        {0x03010000u, ": ON-BOARD: RS232C"},  // the first attachment bit wins
        {0x80010000u, ": ON-BOARD: NO"},      // exclusive only off the board
        {0x80020000u, ": OPTION: EXCLUSIVE"},
        {0x10000000u, ": NO: NO"},   // another attachment bit
        {0x00040000u, ": UNKNOWN"},  // bit 18 alone names no place
        {0x00090000u, ": ON-BOARD: UNKNOWN: NOUSE"},
        {0x000000FFu, ": NO: UNKNOWN"},  // the low bits do not count
    };
    for (const Case& c : cases) {
        // Failures print the word in hex so the bit pattern can be read.
        EXPECT_EQ(PeripheralSuffixes(c.word), c.suffixes) << std::hex << c.word;
    }
}

// The serial number comes first as eight lowercase hex digits, then the peripherals in word order,
// except that the battery line moves to the end; bit 0 names the battery and sound kinds.
TEST(BoardInfoTest, PeripheralListInItsOrder) {
    FakeInfo fake;
    fake.serial = 0x00070001;
    fake.peripherals = {
        0x01010000u,  // G-sensor
        0x02020000u,  // gyro
        0x00000000u,  // controller
        0x80000000u,  // console
        0x03010000u,  // servo
        0x00000001u,  // battery: LiPo
        0x00080000u,  // LED
        0x01010001u,  // sound: buzzer
    };

    EXPECT_EQ(TextsOf(fake).Peripherals, (std::vector<std::string>{
                                             "NUMBER: 00070001",
                                             "G-SENSOR: ON-BOARD: RS232C",
                                             "GYRO: OPTION: RS485",
                                             "CONTROLLER: NO: UNKNOWN",
                                             "CONSOLE: NO: EXCLUSIVE",
                                             "SERVO: ON-BOARD: RS232C",
                                             "LED: UNKNOWN: NOUSE",
                                             "SOUND: ON-BOARD: RS232C: BUZZER",
                                             "BUTTERY: LIPO",
                                         }));

    fake.serial = 0;
    // Without bit 0 the battery and sound kinds read UNKNOWN.
    fake.peripherals[5] = 0x01010000u;  // a battery word without bit 0
    fake.peripherals[7] = 0x01010000u;
    const std::vector<std::string> lines = TextsOf(fake).Peripherals;
    // A zero serial number drops the number line and leaves only the eight peripheral lines.
    ASSERT_EQ(lines.size(), 8u);  // no number line without a serial number
    EXPECT_EQ(lines.front(), "G-SENSOR: ON-BOARD: RS232C");
    EXPECT_EQ(lines[6], "SOUND: ON-BOARD: RS232C: UNKNOWN");
    EXPECT_EQ(lines[7], "BUTTERY: UNKNOWN");

    fake.serial = 0xABCDEF12u;
    EXPECT_EQ(TextsOf(fake).Peripherals.front(), "NUMBER: abcdef12");
}

// The line is empty unless the kind is wrong.
TEST(BoardInfoTest, StatusLineNamesAWrongKindOnly) {
    EXPECT_EQ(BoardInfoStatusLine(true, Language::English),
              "Kind of the Robot to connect is different.");
    EXPECT_EQ(BoardInfoStatusLine(false, Language::English), "");
}

// ---- the read procedure ------------------------------------------------------------------

struct InfoRig {
    ManualClock clock;
    ScriptedPort port{&clock};
    FakeBoard board{port, clock};
    // Lends the scripted port, counting opens and tracking whether it is still open.
    PortLender lender{port};
    RecordingReporter reporter;
};

// The lent port counts as the one open, and passing it lets the read skip the ping and leave the
// port open.
TEST(ReadRobotInformationTest, ReadsThroughTheConnectedPortAndLeavesItOpen) {
    InfoRig rig;
    rig.board.info.vendor = 2;
    std::unique_ptr<SerialPort> connected = rig.lender.Lend();

    const RobotInfoReading r =
        ReadRobotInformation(connected.get(), rig.lender.Opener(), rig.reporter, rig.clock);

    EXPECT_EQ(r.status, RobotInfoStatus::Ok);
    EXPECT_EQ(r.texts.Vendor, "QRT");
    EXPECT_EQ(r.blocks, BlocksOf(rig.board.info));
    EXPECT_EQ(rig.board.Leads(), std::vector<char>{'I'});  // no ping while connected
    EXPECT_EQ(rig.lender.opens, 1);
    EXPECT_TRUE(rig.lender.IsOpen());
    EXPECT_TRUE(rig.reporter.Messages().empty());
}

// With a null port the procedure opens one through the opener, pings before asking, and closes it
// afterwards.
TEST(ReadRobotInformationTest, OpensItsOwnPortAndClosesItAgain) {
    InfoRig rig;

    const RobotInfoReading r =
        ReadRobotInformation(nullptr, rig.lender.Opener(), rig.reporter, rig.clock);

    EXPECT_EQ(r.status, RobotInfoStatus::Ok);
    EXPECT_EQ(r.texts.Cpu, "ZQX-70 jryo");
    EXPECT_EQ(rig.board.Leads(), (std::vector<char>{'A', 'I'}));
    EXPECT_EQ(rig.lender.opens, 1);
    EXPECT_FALSE(rig.lender.IsOpen());
}

// After one unanswered ping the board gets the attention byte, then at least 3000 ms pass on the
// clock before the second ping.
TEST(ReadRobotInformationTest, SilentBoardGetsTheAttentionByteAndThreeSeconds) {
    InfoRig rig;
    rig.board.unansweredPings = 1;

    const RobotInfoReading r =
        ReadRobotInformation(nullptr, rig.lender.Opener(), rig.reporter, rig.clock);

    EXPECT_EQ(r.status, RobotInfoStatus::Ok);
    EXPECT_EQ(rig.board.Leads(), (std::vector<char>{'A', '!', 'A', 'I'}));
    EXPECT_GE(rig.board.frames[2].atMs - rig.board.frames[1].atMs, 3000u);
    EXPECT_FALSE(rig.lender.IsOpen());
    EXPECT_TRUE(rig.reporter.Messages().empty());
}

// The three cases fail at different stages, yet each reports only kMsgConnectFailed, leaves the
// texts at their defaults and closes the port.
TEST(ReadRobotInformationTest, FailuresReportMessage65AndLeaveTheFieldsUnknown) {
    struct Case {
        const char* what;
        bool failOpen;
        bool answerPings;
        bool answerInfo;
        RobotInfoStatus status;
    };
    const Case cases[] = {
        {"port does not open", true, true, true, RobotInfoStatus::OpenFailed},
        {"no ping answer", false, false, true, RobotInfoStatus::NoAnswer},
        {"no information", false, true, false, RobotInfoStatus::ReadFailed},
    };
    for (const Case& c : cases) {
        InfoRig rig;
        rig.lender.failOpen = c.failOpen;
        rig.board.answerPings = c.answerPings;
        rig.board.answerInfo = c.answerInfo;

        const RobotInfoReading r =
            ReadRobotInformation(nullptr, rig.lender.Opener(), rig.reporter, rig.clock);

        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(rig.reporter.MessageNumbers(), std::vector<int>{kMsgConnectFailed}) << c.what;
        EXPECT_EQ(r.texts, BoardInfoTexts{}) << c.what;
        EXPECT_EQ(r.texts.Cpu, "Unknown") << c.what;
        EXPECT_FALSE(rig.lender.IsOpen()) << c.what;
    }
}

}  // namespace
}  // namespace zqx
