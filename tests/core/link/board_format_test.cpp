/*
 * Tests the board format in three stages: building the byte images for the project header and
 * servo table, preparing a format from a project, and running that format against a fake board
 * over a scripted port. FormatRig ties a manual clock, a port, a fake board, a reporter and a
 * one-entry catalogue together, and builds its plan from the same image builders the first tests
 * check. Because of this, the run tests can compare board memory byte for byte with those images.
 * The run tests check the order of frames by their leading character, the progress values and
 * status lines, the waits measured on the clock, and how each kind of failure ends the run.
 */
#include "core/link/board_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/model/project_data.h"
#include "core/model/servo_catalogue.h"
#include "core/model/servo_table.h"
#include "fake_board.h"
#include "support/scripted_port.h"
#include "support/servo_rows.h"

namespace zqx {
namespace {

using test::B;
using test::Bytes;
using test::FakeBoard;
using test::FakeServo;
using test::ScriptedPort;

// The type of the catalogue's single entry and the default type of every test row, so such rows
// get the catalogue's values when they are not read from the board.
constexpr int kType = 2;

// By default the row is in use, not rotated, of type kType and at angle 0, so each test overrides
// only what it checks.
CServoParamData Row(int id, double initAngle = 0.0, int rotate = 0, int useServo = 1,
                    int type = kType) {
    CServoParamData row = test::ServoRow(id, type);
    row.Rotate = rotate;
    row.UseServo = useServo;
    row.InitAngle.Set(initAngle);
    return row;
}

// Ids run 1..servos in row order, so a fresh table has no duplicate id until a test changes one.
CServoTable Table(int servos) {
    CServoTable table;
    for (int id = 1; id <= servos; ++id) {
        table.Append(Row(id));
    }
    return table;
}

ServoCatalogue Catalogue() {
    ServoCatalogue catalogue;
    ServoTypeEntry type{"Type", kType, "t.txt", {}};
    // kDefaults below takes its five numbers from this record, at positions 3, 6, 0, 2 and 1.
    type.record.values = {21, 22, 23, 24, 25, 26, 27, 135, -135};
    catalogue.Append(type);
    return catalogue;
}

// The values a row of kType gets from the catalogue when its servo is not read.
const ServoRowValues kDefaults{ServoValuesSource::Catalogue, 24, 27, 21, 23, 22};

// Copies count bytes starting at from; from + count must not pass the end of the image.
Bytes Slice(const ServoTableImage& image, std::size_t from, std::size_t count) {
    return Bytes(image.begin() + static_cast<long>(from),
                 image.begin() + static_cast<long>(from + count));
}

// ---- images ------------------------------------------------------------------------------

TEST(BoardFormatTest, ProjectHeaderHoldsCountsAndIdLittleEndian) {
    // Two 16-bit counts, then the 32-bit id, all low byte first: 0x12345678 becomes 78 56 34 12.
    const ProjectHeaderImage header = MakeProjectHeaderImage(20, 22, 0x12345678);
    EXPECT_EQ(Bytes(header.begin(), header.end()), B({20, 0, 22, 0, 0x78, 0x56, 0x34, 0x12}));

    // -2 is stored in two's complement, 0xFFFFFFFE, so it becomes FE FF FF FF.
    const ProjectHeaderImage negative = MakeProjectHeaderImage(1, 60, -2);
    EXPECT_EQ(Bytes(negative.begin(), negative.end()), B({1, 0, 60, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
}

// Each 6-byte servo entry reads 0, the type's low byte, a rotate byte, the id's low byte, and then
// the initial angle in tenths of a degree as a 16-bit value, low byte first.
TEST(BoardFormatTest, ServoImageHoldsBaudThenSixBytesPerServo) {
    CServoTable table = Table(20);
    table.Rows()[0] = Row(1, -12.3, /*rotate=*/1, 1, /*type=*/0x104);
    table.Rows()[1] = Row(2, 90.0, /*rotate=*/0);
    table.Rows()[2] = Row(300, 0.1, /*rotate=*/2);  // id and type are cut to their low bytes
    table.Rows()[3] = Row(4);
    table.Rows()[3].InitAngle.SetEmpty();  // no initial angle: 0

    const ServoTableImage image = MakeServoTableImage(table, 115200);

    // The baud is stored low byte first, so the 0x10000 bit of 115200 is lost.
    EXPECT_EQ(Slice(image, 0, 2), B({0x00, 0xC2}));  // 115200 = 0x1C200, low 16 bits
    // -12.3 degrees is -123 tenths, 0xFF85, stored 85 FF; rotate 1 gives 0xFF, and type 0x104
    // keeps only 0x04.
    EXPECT_EQ(Slice(image, 2, 6), B({0, 0x04, 0xFF, 1, 0x85, 0xFF}));   // -123
    // Rotate 0 gives 0x01; 90.0 degrees is 900 tenths, 0x0384, stored 84 03.
    EXPECT_EQ(Slice(image, 8, 6), B({0, kType, 0x01, 2, 0x84, 0x03}));  // 900
    // Rotate 2 gives 0x00, and 0.1 degrees is 1 tenth.
    EXPECT_EQ(Slice(image, 14, 6), B({0, kType, 0x00, 300 & 0xFF, 1, 0}));
    EXPECT_EQ(Slice(image, 20, 6), B({0, kType, 0x01, 4, 0, 0}));
    // The entry of the 20th servo starts at 2 + 19 * 6 = 116.
    EXPECT_EQ(Slice(image, 2 + 19 * 6, 6), B({0, kType, 0x01, 20, 0, 0}));
    // After the 20th servo (2 + 120 bytes) only zeros.
    EXPECT_EQ(Slice(image, 122, 288 - 122), Bytes(288 - 122, 0));
}

// 2 + 48 * 6 = 290 bytes would be needed, but the image stops at 288, so servo 48 loses its two
// angle bytes.
TEST(BoardFormatTest, ServoImageOfFortyEightServosLeavesOutTheLastAngle) {
    CServoTable table = Table(48);
    table.Rows()[47] = Row(48, 45.0);

    const ServoTableImage image = MakeServoTableImage(table, 9600);

    EXPECT_EQ(image.size(), 288u);
    // Only the first four bytes of servo 48's entry, at offset 284, fit in the image.
    EXPECT_EQ(Slice(image, 2 + 47 * 6, 4), B({0, kType, 0x01, 48}));
}

// The result is the row index of the first row whose id has already appeared above it, or nullopt
// when no id repeats.
TEST(BoardFormatTest, DuplicateIdsAreFoundAtTheirSecondRow) {
    CServoTable table = Table(5);
    EXPECT_EQ(FindDuplicateServoId(table), std::nullopt);
    table.Rows()[4].Id = 2;
    // Row 4 now repeats the id 2 of row 1.
    EXPECT_EQ(FindDuplicateServoId(table), 4);
    table.Rows()[3].Id = 3;
    table.Rows()[2].Id = 3;
    // The ids now read 1, 2, 3, 3, 2, and row 3 repeats an id before row 4 does, so it is
    // reported.
    EXPECT_EQ(FindDuplicateServoId(table), 3);
}

// ---- preparation -------------------------------------------------------------------------

TEST(PrepareFormatTest, DuplicateIdStopsBeforeTheProjectChanges) {
    // The lambda is the project's id source; with 777 any renewal would be visible in ProjectId.
    CProjectData project([] { return 777u; });
    project.ProjectId = 5000;
    project.EnsureServoTable() = Table(4);
    project.ServoTable()->Rows()[3].Id = 3;
    RecordingReporter reporter;

    // The duplicate check runs even though settings changed, and before any id is drawn.
    const FormatPreparation prep = PrepareFormat(project, true, 115200, reporter);

    EXPECT_EQ(prep.status, FormatStatus::DuplicateId);
    EXPECT_EQ(prep.duplicateRow, 3);
    EXPECT_EQ(reporter.Statuses(), std::vector<std::string>{"ERROR:ID"});
    EXPECT_EQ(project.ProjectId, 5000);
    EXPECT_FALSE(prep.projectIdRenewed);
}

// Forty-nine rows are one more than the 48 the image test still accepts.
TEST(PrepareFormatTest, MoreServosThanTheImageHoldsAreRefused) {
    CProjectData project;
    project.EnsureServoTable() = Table(49);
    RecordingReporter reporter;

    const FormatPreparation prep = PrepareFormat(project, false, 115200, reporter);

    EXPECT_EQ(prep.status, FormatStatus::TooManyServos);
    EXPECT_EQ(reporter.Statuses(), std::vector<std::string>{"Format Error!!"});
}

// Each case checks whether the project id is renewed, which depends on whether the settings
// changed and on FixedId.
TEST(PrepareFormatTest, ChangedSettingsGiveANewIdUnlessItIsFixed) {
    struct Case {
        bool settingsChanged;
        int fixedId;
        std::int32_t expectedId;
    };
    // The id source first draws the simulator's id, which is never taken.
    const Case cases[] = {
        {true, 0, 777},
        {true, 1, 5000},
        {false, 0, 5000},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> draws = {1001u, 777u};
        // Each call pops the front draw, so a renewal yields 777, the second value.
        CProjectData project([&draws] {
            const std::uint32_t v = draws.front();
            draws.erase(draws.begin());
            return v;
        });
        project.ProjectId = 5000;
        project.FixedId = c.fixedId;
        project.EnsureServoTable() = Table(20);
        RecordingReporter reporter;

        const FormatPreparation prep = PrepareFormat(project, c.settingsChanged, 115200, reporter);

        const std::string label =
            std::to_string(c.settingsChanged) + "/" + std::to_string(c.fixedId);
        ASSERT_EQ(prep.status, FormatStatus::Ok) << label;
        EXPECT_EQ(project.ProjectId, c.expectedId) << label;
        EXPECT_EQ(prep.plan.projectId, c.expectedId) << label;
        // A renewal is reported just when the id moved away from 5000.
        EXPECT_EQ(prep.projectIdRenewed, c.expectedId != 5000) << label;
        // The plan's images equal those the builders make from the same data, so preparation and
        // the image tests agree.
        EXPECT_EQ(prep.plan.header, MakeProjectHeaderImage(20, 22, c.expectedId)) << label;
        EXPECT_EQ(prep.plan.servoImage, MakeServoTableImage(*project.ServoTable(), 115200));
        EXPECT_TRUE(reporter.Statuses().empty()) << label;
    }
}

// ---- the format run ----------------------------------------------------------------------

struct FormatRig {
    // One clock is shared by the port and the board, so the run's waits advance frame timestamps
    // without real sleeping.
    ManualClock clock;
    ScriptedPort port{&clock};
    FakeBoard board{port, clock};
    RecordingReporter reporter;
    ServoCatalogue catalogue = Catalogue();
    CServoTable servos;
    FormatPlan plan;

    // Servo 2 is not in use and servo 3 is rotated; the fake board answers only for ids 1 to 3.
    FormatRig() {
        servos.Append(Row(1, 10.0));
        servos.Append(Row(2, -20.0, 0, /*useServo=*/0));
        servos.Append(Row(3, 0.0, /*rotate=*/1));
        // Servo 3's last two values come back swapped in the result, because its row is rotated.
        board.servos[1] = FakeServo(10, 90, 15, 40, 41);
        board.servos[2] = FakeServo(11, 91, 16, 42, 43);
        board.servos[3] = FakeServo(12, 80, 17, 50, 51);
        plan.projectId = 0x01020304;
        // The header counts the rig's three servos.
        plan.header = MakeProjectHeaderImage(3, servos.MotionSlotCount(), plan.projectId);
        plan.servoImage = MakeServoTableImage(servos, 115200);
    }

    // The inputs are filled from the rig's members at call time, so a test may replace servos or
    // adjust the board first.
    FormatResult Run(FormatOptions options = {}) {
        FormatInputs inputs;
        inputs.port = &port;
        inputs.servos = &servos;
        inputs.catalogue = &catalogue;
        inputs.plan = plan;
        inputs.options = options;
        return RunFormat(inputs, reporter, clock);
    }
};

TEST(RunFormatTest, WritesHeaderAndServoImageAndWakesTheBoard) {
    FormatRig rig;

    const FormatResult r = rig.Run();

    EXPECT_EQ(r.status, FormatStatus::Ok);
    EXPECT_TRUE(r.headerWritten);
    EXPECT_FALSE(r.trimsCleared);
    EXPECT_TRUE(r.boardAnswered);
    EXPECT_TRUE(rig.reporter.Messages().empty());
    // Servo 2 is not in use: not read, its type's values instead.
    EXPECT_EQ(r.servoValues, (std::vector<ServoRowValues>{
                                 {ServoValuesSource::Board, 10, 90, 15, 40, 41},
                                 kDefaults,
                                 {ServoValuesSource::Board, 12, 80, 17, 51, 50},  // reversed
                             }));
    // Reads of servos 1 and 3, the header, 18 blocks, resume, attention, ping.
    std::vector<char> leads = {'T', 'T', 'T', 'T', 'E'};
    // 288 image bytes in 16-byte blocks make 18 block writes after the header write.
    leads.insert(leads.end(), 18, 'E');
    leads.insert(leads.end(), {'#', '!', 'A'});
    EXPECT_EQ(rig.board.Leads(), leads);
    // The header lands at address 8 and the 288-byte image at address 256.
    EXPECT_EQ(rig.board.MemoryAt(8, 8), Bytes(rig.plan.header.begin(), rig.plan.header.end()));
    EXPECT_EQ(rig.board.MemoryAt(256, 288),
              Bytes(rig.plan.servoImage.begin(), rig.plan.servoImage.end()));
    // writes[0] is the header; each later write is one image block.
    const auto writes = rig.board.Of('E');
    for (std::size_t i = 1; i < writes.size(); ++i) {
        EXPECT_EQ(writes[i].bytes[1], 16 + 3) << i;  // 16 data bytes per block
    }
    EXPECT_EQ(rig.board.MemoryAt(1792, 96), Bytes(96, 0));
    // MemoryAt reads unwritten addresses as zero, so only the missing entry at 1792 shows that the
    // trim area was not written.
    EXPECT_EQ(rig.board.memory.count(1792), 0u);  // the trims were left alone

    // Progress starts at 5, then reads 5 + 10 * i after servo i (30 / 3 = 10), then 35 and 40,
    // then 3 more per block up to 3 * 18 + 40 = 94, then 100 and a final 0.
    std::vector<int> progress = {5, 5, 15, 25, 35, 40};
    for (int i = 0; i < 18; ++i) {
        progress.push_back(3 * (i + 1) + 40);
    }
    progress.insert(progress.end(), {100, 0});
    EXPECT_EQ(rig.reporter.ProgressValues(), progress);
    // Step 1 has one status line per row, including servo 2, which is not read.
    std::vector<std::string> statuses = {"Formatting....", "Formatting....Step1 (0)",
                                         "Formatting....Step1 (1)", "Formatting....Step1 (2)"};
    for (int i = 0; i < 18; ++i) {
        statuses.push_back("Formatting....Step2 (" + std::to_string(i) + ")");
    }
    statuses.push_back("Formatting....End");
    EXPECT_EQ(rig.reporter.Statuses(), statuses);
}

TEST(RunFormatTest, WaitsBeforeAndAfterTheWrites) {
    FormatRig rig;
    // The start time is taken before the run, so the first frame's time measures the drain wait.
    const std::uint64_t start = rig.clock.NowMs();

    rig.Run();

    // The 2000 ms drain comes first; resume and attention are 500 ms (plus their own 600 ms)
    // apart, and the ping follows 500 ms after the attention.
    EXPECT_GE(rig.board.frames.front().atMs - start, 2000u);
    const auto resume = rig.board.Of('#')[0];
    const auto attention = rig.board.Of('!')[0];
    const auto ping = rig.board.Of('A')[0];
    EXPECT_GE(attention.atMs - resume.atMs, 500u + 600u);
    EXPECT_GE(ping.atMs - attention.atMs, 500u + 600u);
}

// The first option writes zero trims, and the second gives every row the catalogue values instead
// of reading it.
TEST(RunFormatTest, OptionsClearTrimsAndSkipEveryRead) {
    FormatRig rig;

    const FormatResult r = rig.Run({/*initializeTrims=*/true, /*useDefaultParameters=*/true});

    EXPECT_EQ(r.status, FormatStatus::Ok);
    EXPECT_TRUE(r.trimsCleared);
    // No 'T' frame at all: rows in use are not read either.
    EXPECT_EQ(rig.board.Count('T'), 0);
    EXPECT_EQ(r.servoValues, (std::vector<ServoRowValues>(3, kDefaults)));
    // Header, then the 96 zero trims in one write, then the image.
    const auto writes = rig.board.Of('E');
    // One header write, one trim write and 18 image blocks.
    ASSERT_EQ(writes.size(), 1u + 1u + 18u);
    EXPECT_EQ(writes[1].bytes[1], 96 + 3);
    EXPECT_EQ(rig.board.MemoryAt(1792, 96), Bytes(96, 0));
    // The last trim byte at 1792 + 95 is now present in memory, so the single write covered all 96
    // bytes.
    EXPECT_EQ(rig.board.memory.count(1792 + 95), 1u);
}

// The step is 30 / count in integer division: 30 / 7 = 4 gives 5, 9, ..., 29, and 30 / 48 = 0
// leaves every value at 5.
TEST(RunFormatTest, StepOneProgressMovesInWholeStepsOfThirtyDividedByTheCount) {
    struct Case {
        int servos;
        std::vector<int> step1;  // the progress after each servo
    };
    const Case cases[] = {
        {4, {5, 12, 19, 26}},  // 30 / 4 = 7
        {7, {5, 9, 13, 17, 21, 25, 29}},
        {48, std::vector<int>(48, 5)},  // 30 / 48 = 0
    };
    for (const Case& c : cases) {
        FormatRig rig;
        rig.servos = Table(c.servos);

        // With default parameters no servo is read, so rows whose ids the fake board lacks still
        // succeed.
        rig.Run({false, /*useDefaultParameters=*/true});

        std::vector<int> expected = {5};
        expected.insert(expected.end(), c.step1.begin(), c.step1.end());
        expected.push_back(35);
        const std::vector<int>& got = rig.reporter.ProgressValues();
        // Only the prefix up to the 35 after step 1 is compared.
        ASSERT_GE(got.size(), expected.size()) << c.servos;
        EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + static_cast<long>(expected.size())),
                  expected)
            << c.servos;
    }
}

// Type 99 is not in the catalogue, and row 1 is the servo that is not in use, so neither the board
// nor the catalogue supplies values and the row's own Punch and Torq remain.
TEST(RunFormatTest, ServoOfUnknownTypeKeepsItsValuesWhenNotRead) {
    FormatRig rig;
    rig.servos.Rows()[1].Type = 99;
    rig.servos.Rows()[1].Punch = 6;
    rig.servos.Rows()[1].Torq = 7;

    const FormatResult r = rig.Run();

    ASSERT_EQ(r.servoValues.size(), 3u);
    EXPECT_EQ(r.servoValues[1].source, ServoValuesSource::Kept);
    EXPECT_EQ(r.servoValues[1].Punch, 6);
    EXPECT_EQ(r.servoValues[1].Torq, 7);
}

TEST(RunFormatTest, ServoThatDoesNotAnswerEndsTheFormatBeforeAnyWrite) {
    FormatRig rig;
    // Servo 1 is still read and servo 2 is skipped, so the failure comes at servo 3, whose id
    // appears in the message text.
    rig.board.servos.erase(3);

    const FormatResult r = rig.Run();

    EXPECT_EQ(r.status, FormatStatus::ServoUnconnected);
    EXPECT_EQ(rig.reporter.Messages(),
              (std::vector<LinkMessage>{{kMsgServosUnconnected, "( 3 )"}}));
    EXPECT_EQ(rig.reporter.Statuses().back(), "Format Error!!");
    EXPECT_EQ(rig.reporter.ProgressValues().back(), 0);
    // Every read comes before the header, so nothing was written.
    EXPECT_EQ(rig.board.Count('E'), 0);
    EXPECT_FALSE(r.headerWritten);
    // Rows 0 and 1 were finished before servo 3 failed.
    EXPECT_EQ(r.servoValues.size(), 2u);  // the rows done before the failure
}

TEST(RunFormatTest, RefusedWriteEndsTheFormatWithMessage56) {
    struct Case {
        const char* what;
        int nakAddress;
        FormatOptions options;
        int writesSent;
        bool headerWritten;
    };
    // Header at 8, trims at 1792, and image block n at 256 + n * 16; writesSent counts the refused
    // write itself.
    const Case cases[] = {
        {"header", 8, {}, 1, false},
        {"trims", 1792, {true, false}, 2, true},
        {"sixth image block", 256 + 5 * 16, {}, 1 + 6, true},
        {"last image block", 256 + 17 * 16, {}, 1 + 18, true},
    };
    for (const Case& c : cases) {
        FormatRig rig;
        rig.board.nakAddresses.insert(c.nakAddress);

        const FormatResult r = rig.Run(c.options);

        EXPECT_EQ(r.status, FormatStatus::WriteFailed) << c.what;
        EXPECT_EQ(rig.reporter.MessageNumbers(), std::vector<int>{kMsgTransferFailed}) << c.what;
        EXPECT_EQ(rig.reporter.Statuses().back(), "Format Error!!") << c.what;
        EXPECT_EQ(rig.reporter.ProgressValues().back(), 0) << c.what;
        EXPECT_EQ(rig.board.Count('E'), c.writesSent) << c.what;
        EXPECT_EQ(r.headerWritten, c.headerWritten) << c.what;
        // A refused write ends the run before the resume frame, so no resume is counted.
        EXPECT_EQ(rig.board.resumes, 0) << c.what;  // the board is not restarted
    }
}

// A device that goes away ends the format where it is with message 113 once, whatever the step;
// a board that is there but does not answer keeps its own messages (78, 56).
TEST(RunFormatTest, DeviceThatGoesAwayEndsTheFormatWithOneMessage) {
    // Each case loses the device at one port write, and the run must end there with one message.
    struct Case {
        const char* where;
        int lostAtWrite;  // 1-based
        bool headerWritten;
    };
    // Writes: servo 1's read (two writes for each of two reads), servo 3's read, the header,
    // the 18 blocks, resume, attention, pings.
    const Case cases[] = {
        {"step 1, first read", 1, false},
        {"header", 9, false},
        {"step 2, tenth block", 19, true},
        {"resume", 28, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        FormatRig rig;
        // Two servo reads of four writes each take writes 1 to 8, so the header is write 9, block
        // n is write 9 + n (the tenth is 19), and resume is 9 + 18 + 1 = 28.
        rig.port.LoseAtWrite(c.lostAtWrite);

        const FormatResult r = rig.Run();

        EXPECT_EQ(r.status, FormatStatus::DeviceLost);
        EXPECT_EQ(r.headerWritten, c.headerWritten);
        EXPECT_FALSE(r.boardAnswered);
        EXPECT_EQ(rig.reporter.MessageNumbers(), std::vector<int>{kMsgRobotLost});
        EXPECT_EQ(rig.reporter.Statuses().back(), "Format Error!!");
        EXPECT_EQ(rig.reporter.ProgressValues().back(), 0);
        // After the loss, at most one more write reaches the port.
        EXPECT_LE(rig.port.Writes().size(), static_cast<std::size_t>(c.lostAtWrite) + 1);
    }
}

// The status stays Ok although the board never answers; only boardAnswered records the silence.
TEST(RunFormatTest, BoardThatStaysSilentAfterwardsIsPingedThirteenTimes) {
    FormatRig rig;
    rig.board.answerPings = false;

    const FormatResult r = rig.Run();

    EXPECT_EQ(r.status, FormatStatus::Ok);
    EXPECT_FALSE(r.boardAnswered);
    EXPECT_EQ(rig.board.Count('A'), 13);
}

TEST(RunFormatTest, NothingHappensWithoutAPort) {
    FormatRig rig;
    // Only servos and plan are set, so the run stops with NoPort before any progress, status or
    // write.
    FormatInputs inputs;
    inputs.servos = &rig.servos;
    inputs.plan = rig.plan;

    const FormatResult r = RunFormat(inputs, rig.reporter, rig.clock);

    EXPECT_EQ(r.status, FormatStatus::NoPort);
    EXPECT_TRUE(rig.reporter.ProgressValues().empty());
    EXPECT_TRUE(rig.reporter.Statuses().empty());
    EXPECT_TRUE(rig.port.Writes().empty());
}

}  // namespace
}  // namespace zqx
