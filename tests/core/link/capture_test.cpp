/*
 * Tests for RunCapture and DecideCapturedAngle, which turn each servo's raw angle reading from a
 * board into a pose angle. Each procedure test builds a Rig and adds servo-table rows, each with a
 * pose entry tagged by the row's name. It then places FakeServos holding a raw reading in tenths
 * of a degree and runs the capture over a RobotLink. Afterwards it inspects the returned pose, the
 * per-row outcomes, the 'T' frames the board saw and what the RecordingReporter recorded. The
 * table-driven tests call DecideCapturedAngle directly, so the threshold, marker and range-check
 * rules are pinned down without a board.
 */
#include "core/link/capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/base/ui_text.h"
#include "core/model/pose_data.h"
#include "core/model/servo_catalogue.h"
#include "core/model/servo_table.h"
#include "fake_board.h"
#include "support/scripted_port.h"
#include "support/servo_rows.h"
#include "support/test_catalogue.h"

namespace zqx {
namespace {

using test::FakeBoard;
using test::FakeServo;
using test::ScriptedPort;

using test::kNoReadBackType;
using test::kReadBackType;
// Its catalogue record's values 8 and 9 are 45 and -45, which the tests read as bounds of ±450
// tenths; a reading of 451 falls outside them and 450 is still taken.
constexpr int kRangeCheckType = 7;  // range check on, -45.0 .. +45.0 degrees
// No catalogue entry has this number, so rows of this type have no type record; they are still
// read, with no range check.
constexpr int kUnknownType = 99;

// The shared link test catalogue plus one type whose captureCheck is 1. That type carries nine
// values, and only the last two act as the range in these tests.
ServoCatalogue Catalogue() {
    ServoCatalogue catalogue = test::LinkTestCatalogue();
    ServoTypeEntry checked{"Range checked", kRangeCheckType, "c.txt", {}};
    checked.record.values = {1, 2, 3, 4, 5, 6, 100, 45, -45};
    checked.record.captureCheck = 1;
    catalogue.Append(checked);
    return catalogue;
}

// Stores the reading as a little-endian 16-bit word in bytes 42 and 43 of the servo's memory. A
// negative reading wraps: -200 becomes 0xFF38, stored as 0x38 then 0xFF.
FakeServo ServoAt(int presentTenths) {
    FakeServo servo;
    const auto word = static_cast<std::uint16_t>(presentTenths);
    servo.memory[42] = static_cast<std::uint8_t>(word & 0xFF);
    servo.memory[43] = static_cast<std::uint8_t>(word >> 8);
    return servo;
}

// A fake board with servos on a manual clock, and the inputs of a capture of a pose at 0.
struct Rig {
    // The members are declared in dependency order: port needs clock and board needs both, and
    // members are built in declaration order.
    ManualClock clock;
    ScriptedPort port{&clock};
    FakeBoard board{port, clock};
    ReverseTable reverse;
    RecordingReporter reporter;
    // The capture inputs start from the catalogue above with the threshold off; tests set the
    // trims, selection and threshold directly.
    CaptureInputs inputs;

    Rig() {
        inputs.catalogue = Catalogue();
        inputs.thresholdOn = false;
    }

    // A servo-table row with its pose entry at `oldAngle`.
    CServoParamData& AddRow(int id, int type, double initAngle = 0.0, double oldAngle = 0.0) {
        // The row is marked in use, so a test must clear UseServo itself to get a skipped row.
        CServoParamData row = test::ServoRow(id, type);
        row.InitAngle.Set(initAngle);
        row.UseServo = 1;
        inputs.servos.Append(row);
        tagPOSEDATA entry;
        entry.Tag = row.Name;
        entry.Angle.Set(oldAngle);
        inputs.pose.Append(entry);
        // Returns the stored copy rather than the local one, so a chained assignment such as
        // .UseServo = 0 or .Rotate = 1 changes the row that will be captured.
        return inputs.servos.Rows().back();
    }

    CaptureResult Run() {
        // A fresh link is built on each run over the rig's port, reverse table and clock, so
        // loading the reverse table before Run takes effect.
        const RobotLink link(&port, reverse, clock);
        return RunCapture(link, inputs, reporter);
    }

    // The ids that were asked for their angle ("T" frames), in order.
    std::vector<int> ReadIds() const {
        std::vector<int> ids;
        for (const FakeBoard::Frame& f : board.Of('T')) {
            // Byte 4 of each 'T' frame is taken as the id of the servo asked.
            ids.push_back(f.bytes[4]);
        }
        return ids;
    }

    double Angle(const CaptureResult& result, int row) const {
        // Reads the angle of the given row from the pose the capture returned, not from the
        // inputs' pose.
        return result.pose.Get(row)->Angle.Value();
    }
};

// With no answer to the ping the capture stops at once: one 'A' frame, no read, no progress and no
// beep.
TEST(CaptureTest, BoardNotAnsweringThePingCapturesNothing) {
    Rig rig;
    rig.AddRow(1, kReadBackType);
    rig.board.servos[1] = ServoAt(300);
    rig.board.answerPings = false;

    const CaptureResult result = rig.Run();

    EXPECT_EQ(result.status, CaptureStatus::NoAnswer);
    EXPECT_EQ(rig.reporter.MessageNumbers(), std::vector<int>{kMsgCommunicationFailed});
    EXPECT_EQ(rig.board.Leads(), std::vector<char>{'A'});
    EXPECT_TRUE(rig.reporter.ProgressValues().empty());
    EXPECT_TRUE(rig.reporter.Beeps().empty());
}

// Every kind of row in one table: which are read, what each reading becomes, which messages name
// which ids, and that every angle not taken stays as it was.
TEST(CaptureTest, ReadsTheRowsThatGiveAnAngleAndKeepsTheOthers) {
    Rig rig;
    // The trims are in tenths and indexed by row, so 5 gives row 0 a trim of 0.5 degree.
    rig.inputs.trims[0] = 5;
    rig.AddRow(1, kReadBackType, 10.0, 1.0);              // raw 120.5, trim 0.5: 110.0
    rig.AddRow(2, kReadBackType, 0.0, 2.0).UseServo = 0;  // not in use: not read
    rig.AddRow(3, kNoReadBackType, 0.0, 3.0);             // no read-back: not read
    // Row 4 is at index 3, where the trim is 0, so only the initial angle is subtracted.
    rig.AddRow(4, kUnknownType, -5.0, 4.0);    // unknown type: read, -20.0 - -5.0 = -15.0
    rig.AddRow(5, kReadBackType, 0.0, 5.0);    // reports 5555: message 71
    rig.AddRow(6, kReadBackType, 0.0, 6.0);    // not on the bus: message 72
    rig.AddRow(7, kRangeCheckType, 0.0, 7.0);  // 45.1 beyond value 8: message 71
    rig.AddRow(8, kRangeCheckType, 0.0, 8.0);  // -45.0 at value 9: taken
    rig.AddRow(9, kReadBackType, 0.0, 9.0);    // 150.0 without range check: taken
    rig.board.servos[1] = ServoAt(1205);
    rig.board.servos[2] = ServoAt(111);
    rig.board.servos[3] = ServoAt(111);
    rig.board.servos[4] = ServoAt(-200);
    rig.board.servos[5] = ServoAt(5555);
    rig.board.servos[7] = ServoAt(451);
    rig.board.servos[8] = ServoAt(-450);
    rig.board.servos[9] = ServoAt(1500);

    const CaptureResult result = rig.Run();

    ASSERT_EQ(result.status, CaptureStatus::Captured);
    // Rows 2 and 3 are the only ones never asked; row 6 is asked even though no servo answers at
    // that id.
    EXPECT_EQ(rig.ReadIds(), (std::vector<int>{1, 4, 5, 6, 7, 8, 9}));
    const std::vector<double> expected = {110.0, 2.0, 3.0, -15.0, 5.0, 6.0, 7.0, -45.0, 150.0};
    for (int row = 0; row < 9; ++row) {
        EXPECT_FLOAT_EQ(rig.Angle(result, row), expected[static_cast<std::size_t>(row)])
            << "row " << row;
    }
    using O = CaptureRowOutcome;
    std::vector<O> outcomes;
    for (const CaptureRow& r : result.rows) {
        outcomes.push_back(r.outcome);
    }
    // Only rows that were read get Taken, Unavailable or ReadFailed; a reading that is not taken
    // leaves the old pose angle.
    EXPECT_EQ(outcomes, (std::vector<O>{O::Taken, O::Skipped, O::Skipped, O::Taken, O::Unavailable,
                                        O::ReadFailed, O::Unavailable, O::Taken, O::Taken}));
    const std::vector<LinkMessage> messages = rig.reporter.Messages();
    ASSERT_EQ(messages.size(), 3u);
    // Each message carries the servo id in its third field; the second is empty here.
    EXPECT_EQ(messages[0], (LinkMessage{kMsgAngleUnavailable, {}, {5}}));
    EXPECT_EQ(messages[1], (LinkMessage{kMsgAngleFailed, {}, {6}}));
    EXPECT_EQ(messages[2], (LinkMessage{kMsgAngleUnavailable, {}, {7}}));
    EXPECT_EQ(LinkMessageText(messages[1], Language::English),
              "Getting servo angles failed (ID:6).");
    // The ping, then one read per servo that gives an angle.
    EXPECT_EQ(rig.board.Leads().front(), 'A');
    // The caller's pose is the input's: the procedure hands a new one back.
    EXPECT_FLOAT_EQ(rig.inputs.pose.Get(0)->Angle.Value(), 1.0f);
}

TEST(CaptureTest, ReportsProgressPerRowThenTheDoneBeep) {
    Rig rig;
    for (int id = 1; id <= 4; ++id) {
        rig.AddRow(id, kReadBackType);
        rig.board.servos[id] = ServoAt(10 * id);
    }

    rig.Run();

    // After the two leading 10s come 32, 55, 77 and 100, which match 10 + 90·k/4 truncated for k =
    // 1 to 4 (k = 1 gives 32.5, so 32). Then comes the beep mark and a final reset to 0.
    EXPECT_EQ(rig.reporter.ProgressValues(),
              (std::vector<int>{10, 10, 32, 55, 77, 100, RecordingReporter::kBeepMark, 0}));
    EXPECT_EQ(rig.reporter.Beeps(), std::vector<LinkBeep>{kDoneBeep});
    EXPECT_EQ(kDoneBeep, (LinkBeep{2303, 300}));
}

TEST(CaptureTest, SelectionReadsOnlyTheSelectedRowsAndRowsBeyondTheTrimsUseTrimZero) {
    Rig rig;
    for (int id = 1; id <= 49; ++id) {
        rig.AddRow(id, kReadBackType);
        rig.board.servos[id] = ServoAt(100 + id);
        // Ids 48 and 49 both write index 47, so only 48 trims are ever set, and row 48 (id 49) has
        // no trim of its own.
        rig.inputs.trims[static_cast<std::size_t>(std::min(id - 1, 47))] = 7;
    }
    std::vector<bool> selection(49, false);
    selection[2] = true;   // id 3
    selection[47] = true;  // id 48, the last row with a trim
    selection[48] = true;  // id 49, beyond the trim table
    rig.inputs.selection = selection;

    const CaptureResult result = rig.Run();

    EXPECT_EQ(rig.ReadIds(), (std::vector<int>{3, 48, 49}));
    EXPECT_FLOAT_EQ(rig.Angle(result, 2), (103 - 7) / 10.0f);
    EXPECT_FLOAT_EQ(rig.Angle(result, 47), (148 - 7) / 10.0f);
    // Id 49 reads 149 and, being beyond the trims, subtracts nothing: 149 / 10 = 14.9.
    EXPECT_FLOAT_EQ(rig.Angle(result, 48), 14.9f);
    // Row 0 was not selected, so it keeps its old angle of 0.0.
    EXPECT_FLOAT_EQ(rig.Angle(result, 0), 0.0f);
}

TEST(CaptureTest, SelectionShorterThanTheTableLeavesTheRestUnread) {
    Rig rig;
    rig.AddRow(1, kReadBackType);
    rig.AddRow(2, kReadBackType);
    rig.board.servos[1] = ServoAt(10);
    rig.board.servos[2] = ServoAt(20);
    // Rows past the end of the selection count as unselected.
    rig.inputs.selection = std::vector<bool>{true};

    rig.Run();

    EXPECT_EQ(rig.ReadIds(), std::vector<int>{1});
}

TEST(CaptureTest, ReversedServoIsCapturedWithItsAngleNegated) {
    Rig rig;
    // Rotate = 1 only matters once the reverse table is loaded from the servo table on the next
    // line.
    rig.AddRow(2, kReadBackType).Rotate = 1;
    rig.reverse.LoadFromServoTable(rig.inputs.servos);
    rig.board.servos[2] = ServoAt(-305);

    const CaptureResult result = rig.Run();

    // The raw -305 tenths is negated to 30.5 degrees for the reversed servo.
    EXPECT_FLOAT_EQ(rig.Angle(result, 0), 30.5f);
}

// The threshold compares the new pose angle with the old one, in tenths.
TEST(CaptureTest, ThresholdKeepsChangesSmallerThanItself) {
    struct Case {
        bool on;
        int threshold;  // 0.1 degree
        int raw;        // 0.1 degree; old angle 0.0, initial 0.0, trim 0
        CaptureRowOutcome outcome;
        int stored;
    };
    using O = CaptureRowOutcome;
    // A move smaller than the threshold keeps the old angle and a move equal to it is taken (10
    // against 10). With the threshold off, or with a threshold of 0 or below, every move is taken.
    const Case cases[] = {
        {true, 10, 6, O::KeptByThreshold, 0},
        {true, 10, 12, O::Taken, 12},
        {true, 10, -6, O::KeptByThreshold, 0},
        {true, 10, -12, O::Taken, -12},
        {true, 10, 10, O::Taken, 10},
        {false, 10, 6, O::Taken, 6},
        {true, 0, 0, O::Taken, 0},
        {true, -5, 1, O::Taken, 1},
    };
    CServoParamData servo = test::ServoRow(1, kReadBackType);
    for (const Case& c : cases) {
        const CaptureDecision d =
            DecideCapturedAngle({AngleStatus::Ok, c.raw}, nullptr, 0, servo, 0, c.on, c.threshold);
        EXPECT_EQ(d.outcome, c.outcome) << c.on << " " << c.threshold << " " << c.raw;
        EXPECT_EQ(d.newTenths, c.stored) << c.on << " " << c.threshold << " " << c.raw;
    }
}

// Both rows start at 20.0, i.e. 200 tenths: 206 is 6 tenths away and is kept, and 212 is 12 away
// and is stored as 21.2.
TEST(CaptureTest, ThresholdInTheProcedureKeepsSmallMovesAndTakesLargerOnes) {
    Rig rig;
    rig.inputs.thresholdOn = true;
    rig.inputs.thresholdTenths = 10;
    rig.AddRow(1, kReadBackType, 0.0, 20.0);
    rig.AddRow(2, kReadBackType, 0.0, 20.0);
    rig.board.servos[1] = ServoAt(206);  // moved 0.6
    rig.board.servos[2] = ServoAt(212);  // moved 1.2

    const CaptureResult result = rig.Run();

    EXPECT_FLOAT_EQ(rig.Angle(result, 0), 20.0f);
    EXPECT_FLOAT_EQ(rig.Angle(result, 1), 21.2f);
    // A row kept by the threshold produces no message.
    EXPECT_TRUE(rig.reporter.Messages().empty());
}

TEST(CaptureTest, MarkersAndRangeLimitsAreUnavailable) {
    ServoTypeRecord checked;
    checked.values = {0, 0, 0, 0, 0, 0, 0, 45, -45};
    checked.captureCheck = 1;
    ServoTypeRecord unchecked = checked;
    unchecked.captureCheck = 0;
    const CServoParamData servo = test::ServoRow(1, kRangeCheckType);
    struct Case {
        ServoAngleReading reading;
        const ServoTypeRecord* type;
        CaptureRowOutcome outcome;
    };
    using O = CaptureRowOutcome;
    // ±5555 counts as unavailable even with an Ok status, and a Failed status gives ReadFailed
    // whatever the angle. The range check is inclusive at ±450 and applies only when captureCheck
    // is set.
    const Case cases[] = {
        {{AngleStatus::Unavailable, 5555}, nullptr, O::Unavailable},
        {{AngleStatus::Unavailable, -5555}, nullptr, O::Unavailable},
        {{AngleStatus::Ok, -5555}, nullptr, O::Unavailable},
        {{AngleStatus::Failed, 0}, nullptr, O::ReadFailed},
        {{AngleStatus::Ok, 450}, &checked, O::Taken},
        {{AngleStatus::Ok, 451}, &checked, O::Unavailable},
        {{AngleStatus::Ok, -450}, &checked, O::Taken},
        {{AngleStatus::Ok, -451}, &checked, O::Unavailable},
        {{AngleStatus::Ok, 900}, &unchecked, O::Taken},
    };
    for (const Case& c : cases) {
        const CaptureDecision d = DecideCapturedAngle(c.reading, c.type, 0, servo, 33, false, 0);
        EXPECT_EQ(d.outcome, c.outcome) << c.reading.angle;
        if (d.outcome != O::Taken) {
            // The 33 passed as the old angle comes back unchanged for every outcome but Taken.
            EXPECT_EQ(d.newTenths, 33) << c.reading.angle;
        }
    }
}

}  // namespace
}  // namespace zqx
