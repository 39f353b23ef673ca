/*
 * Tests the text helpers of the servo parameter window and the window itself. The clamp functions
 * turn field text into bounded integers, and the text functions format model numbers, type columns
 * and the read parameter table. ServoParameterWindow works on its own copy of the project's servo
 * table. It keeps per-row state such as a remembered new ID, and it takes check results through
 * ApplyCheck. PlanUpdate turns the shown values into a ServoUpdatePlan, and ApplyNewId then writes
 * the new ID into the row.
 */
#include "core/windows/servo_parameter_window.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/captions.h"
#include "core/windows/servo_parameter_procedures.h"
#include "support/servo_rows.h"
#include "support/test_catalogue.h"

namespace zqx {
namespace {

using test::kNoReadBackType;
using test::kReadBackType;

// The expected limits are ID 1 to 127, angle ±1500 tenths, byte 0 to 255 and punch 0 to 10000.
// Leading blanks and trailing letters are ignored, empty or unreadable text reads as 0, and huge
// numbers clamp to the nearest limit.
TEST(ServoParameterClampTest, FieldsClampTheirText) {
    struct Case {
        const char* text;
        int id, angle, byte, punch;
    };
    const Case cases[] = {
        {"200", 127, 1500, 200, 200},
        {"0", 1, 0, 0, 0},
        {"-7", 1, -70, 0, 0},
        {"128", 127, 1280, 128, 128},
        {"160", 127, 1500, 160, 160},
        {"-160", 1, -1500, 0, 0},
        {"12.34", 12, 123, 12, 12},
        {"-0.06", 1, -1, 0, 0},
        {"  42abc", 42, 420, 42, 42},
        {"abc", 1, 0, 0, 0},
        {"", 1, 0, 0, 0},
        {"300", 127, 1500, 255, 300},
        {"20000", 127, 1500, 255, 10000},
        {"99999999999999999999", 127, 1500, 255, 10000},
        {"-99999999999999999999", 1, -1500, 0, 0},
        {"1e400", 1, 10, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ClampServoParamId(c.text), c.id);
        EXPECT_EQ(ClampServoParamAngle(c.text), c.angle);
        EXPECT_EQ(ClampServoParamByte(c.text), c.byte);
        EXPECT_EQ(ClampServoParamPunch(c.text), c.punch);
    }
}

TEST(ServoParameterClampTest, AnglesShowOneDecimal) {
    // Angles are kept in tenths, so the clamped 1500 shows as 150.0 and -5 as -0.5.
    EXPECT_EQ(ServoParamAngleText(ClampServoParamAngle("160")), "150.0");
    EXPECT_EQ(ServoParamAngleText(-5), "-0.5");
    EXPECT_EQ(ServoParamAngleText(0), "0.0");
    EXPECT_EQ(ServoParamAngleText(-1500), "-150.0");
}

TEST(ServoParameterTextTest, ModelAndTypeTexts) {
    EXPECT_EQ(ServoModelText(0x3100), "QM310");
    EXPECT_EQ(ServoModelText(0x900), "QM900");
    EXPECT_EQ(ServoModelText(0), "QM0");
    // Even a negative model yields three hex digits.
    EXPECT_EQ(ServoModelText(-1), "QMfff");

    const ServoCatalogue catalogue = test::LinkTestCatalogue();
    EXPECT_EQ(ServoTypeColumnText(test::ServoRow(1, kReadBackType), catalogue), "Reads back");
    // A type found in the catalogue shows its name; a missing type shows QMxxx.
    EXPECT_EQ(ServoTypeColumnText(test::ServoRow(1, 42), catalogue), "QMxxx");
}

// Distinct values per field let each table line and row field be traced to its source; model 0x777
// matches no catalogue type.
ServoParamRecord ReadOf(int id) {
    ServoParamRecord read;
    read.ModelNumber = 0x777;  // no type of the catalogue
    read.Id = id;
    read.Version = 3;
    read.BaudRate = 115200;
    read.MaxAngle = 1350;
    read.MinAngle = -1200;
    read.MarginA = 11;
    read.MarginB = 12;
    read.SlopeA = 13;
    read.SlopeB = 14;
    read.Punch = 15;
    read.AccTime = 16;
    return read;
}

TEST(ServoParameterTextTest, ParameterTableShowsTheReadOrNothing) {
    // Without a read every value is empty, but captions and editable flags are still filled.
    const auto cleared = ServoParamTable(std::nullopt);
    for (const ServoParamLineText& line : cleared) {
        EXPECT_TRUE(line.value.empty());
    }
    EXPECT_EQ(cleared[static_cast<int>(ServoParamLine::MarginCw)].caption,
              caption::kServoParamLineMarginCw);
    EXPECT_FALSE(cleared[static_cast<int>(ServoParamLine::BaudRate)].editable);
    EXPECT_TRUE(cleared[static_cast<int>(ServoParamLine::Punch)].editable);

    ServoParamRecord read = ReadOf(7);
    read.ModelNumber = 0x3100;
    read.MinAngle = -35;
    const auto shown = ServoParamTable(read);
    // Line order is model, version, ID, baud in thousands with one decimal, max and min angle in
    // degrees, then the byte fields.
    const std::string expected[] = {"QM310", "3",  "7",  "115.2", "135.0", "-3.5",
                                    "11",    "12", "13", "14",    "15"};
    for (int k = 0; k < kServoParamLineCount; ++k) {
        EXPECT_EQ(shown[k].value, expected[k]) << "line " << k;
    }
    read.BaudRate = 1000000;
    // A whole number of thousands shows without a decimal.
    EXPECT_EQ(ServoParamTable(read)[static_cast<int>(ServoParamLine::BaudRate)].value, "1000");
}

CServoTable ThreeServos() {
    CServoTable table;
    table.Append(test::ServoRow(1, kReadBackType));
    table.Append(test::ServoRow(2, kReadBackType));
    // The dashed name marks the third row, with a type that does not read back.
    CServoParamData dashed = test::ServoRow(3, kNoReadBackType);
    dashed.Name = "-003";
    table.Append(dashed);
    return table;
}

TEST(ServoParameterWindowTest, OpensOnACopyWithEveryRowUnchecked) {
    const CServoTable project = ThreeServos();
    ServoParameterWindow window(project, test::LinkTestCatalogue());
    ASSERT_EQ(window.RowCount(), 3);
    // The columns are ID, status ("--" until checked), name, an empty column and the type text.
    EXPECT_EQ(window.ListTexts(0),
              (std::array<std::string, 5>{"1", "--", "S001", "", "Reads back"}));
    const ServoParameterValues v = window.Select(0, false);
    EXPECT_EQ(v.selectedRow, 0);
    EXPECT_EQ(v.id, 1);
    EXPECT_FALSE(window.UpdateEnabled(true));
    // Update stays off while the row has no read, even when connected.
    EXPECT_EQ(window.ShownRead(true), std::nullopt);
}

TEST(ServoParameterWindowTest, IdFieldRemembersANewIdUnlessAnotherRowHasIt) {
    ServoParameterWindow window(ThreeServos(), test::LinkTestCatalogue());
    window.Select(0, false);
    // The text clamps to 127, and the row remembers 127 as its new ID.
    EXPECT_EQ(window.CommitIdField("200", 1).shown, 127);
    EXPECT_EQ(window.State(0).newId, 127);

    // Row 2 has ID 2: refused, the field goes back, the remembered ID stays.
    const ServoIdFieldResult taken = window.CommitIdField("2", 127);
    EXPECT_TRUE(taken.overlap);
    EXPECT_EQ(taken.shown, 127);
    EXPECT_EQ(window.State(0).newId, 127);

    // Another row's remembered new ID counts as taken too.
    window.Select(1, false);
    EXPECT_TRUE(window.CommitIdField("127", 2).overlap);
    // The row's own ID is no overlap, and forgets the change.
    window.Select(0, false);
    // Selecting the row shows its remembered new ID rather than its table ID.
    EXPECT_EQ(window.Select(0, false).id, 127);
    const ServoIdFieldResult own = window.CommitIdField("1", 127);
    EXPECT_FALSE(own.overlap);
    EXPECT_EQ(window.State(0).newId, 0);
}

// Row 2 gets no probe and keeps its unchecked status; the probe with row -1 becomes a fourth row.
TEST(ServoParameterWindowTest, ACheckFillsTheRowsAndTheSearchAppendsUnknownServos) {
    ServoCatalogue catalogue = test::LinkTestCatalogue();
    ServoParameterWindow window(ThreeServos(), catalogue);
    ServoCheckResult check;
    check.status = ServoProcedureStatus::Done;
    check.probes = {{0, 1, ServoRowStatus::Ok, false, ReadOf(1)},
                    {1, 2, ServoRowStatus::NotGood, false, std::nullopt},
                    {-1, 9, ServoRowStatus::None, false, ReadOf(9)}};
    window.ApplyCheck(check);

    ASSERT_EQ(window.RowCount(), 4);
    EXPECT_EQ(window.ListTexts(0)[1], "OK");
    EXPECT_EQ(window.ListTexts(1)[1], "NG");
    EXPECT_EQ(window.ListTexts(2)[1], "--");
    EXPECT_EQ(window.ListTexts(3),
              (std::array<std::string, 5>{"9", "None", "----", "Unknown", "QMxxx"}));
    const CServoParamData& row = window.Servos().Rows()[0];
    // Read fields map onto row fields: MarginA, MarginB, SlopeA and SlopeB to Margine, RevMarg,
    // Slo and RevSlo, the angle limits to RLimit and LRimit, and the baud rate to Comspeed.
    EXPECT_EQ(row.Margine, 11);
    EXPECT_EQ(row.RevMarg, 12);
    EXPECT_EQ(row.Slo, 13);
    EXPECT_EQ(row.RevSlo, 14);
    EXPECT_EQ(row.Punch, 15);
    EXPECT_EQ(row.RLimit.Tenths(), 1350);
    EXPECT_EQ(row.LRimit.Tenths(), -1200);
    EXPECT_EQ(row.Comspeed, 115200);
    const CServoParamData& found = window.Servos().Rows()[3];
    // Model 0x777 has no catalogue type, so the found row is unknown, takes its time from AccTime
    // and starts at angle 0.
    EXPECT_EQ(found.Type, kUnknownServoType);
    EXPECT_EQ(found.Time, 16);
    EXPECT_EQ(found.InitAngle.Tenths(), 0);

    // A connected window shows the read of row 0 and enables Update; row 1 has none.
    const ServoParameterValues shown = window.Select(0, false);
    EXPECT_EQ(shown.marginCw, 11);
    EXPECT_EQ(shown.maxAngle, 1350);
    // Update needs both a connection and a read for the selected row.
    EXPECT_TRUE(window.UpdateEnabled(true));
    EXPECT_FALSE(window.UpdateEnabled(false));
    window.Select(1, false);
    EXPECT_FALSE(window.UpdateEnabled(true));

    // The next check clears every read first.
    window.ApplyCheck(ServoCheckResult{ServoProcedureStatus::Done, {}});
    window.Select(0, false);
    EXPECT_FALSE(window.UpdateEnabled(true));
}

// A found row takes the type whose catalogue model number equals the read model; no match or no
// read gives the unknown type.
TEST(ServoParameterWindowTest, FoundServoTakesTheCatalogueTypeOfItsModel) {
    ServoCatalogue catalogue;
    ServoTypeEntry type{"ZS", 4, "zs.txt", {}};
    type.record.modelNumber = 0x3100;
    catalogue.Append(type);
    ServoParamRecord read = ReadOf(7);
    read.ModelNumber = 0x3100;
    EXPECT_EQ(FoundServoRow(7, read, catalogue).Type, 4);
    read.ModelNumber = 0x2100;
    EXPECT_EQ(FoundServoRow(7, read, catalogue).Type, kUnknownServoType);
    EXPECT_EQ(FoundServoRow(7, std::nullopt, catalogue).Type, kUnknownServoType);
}

TEST(ServoParameterWindowTest, UpdateWritesTheFieldsFromTheRowsCurrentId) {
    ServoParameterWindow window(ThreeServos(), test::LinkTestCatalogue());
    EXPECT_EQ(window.PlanUpdate({}), std::nullopt);  // nothing selected: message 73

    ServoCheckResult check;
    check.probes = {{0, 1, ServoRowStatus::Differs, true, ReadOf(1)}};
    window.ApplyCheck(check);
    ServoParameterValues v = window.Select(0, false);
    v.id = window.CommitIdField("5", v.id).shown;
    v.marginCw = ClampServoParamByte("77");
    v.maxAngle = ClampServoParamAngle("160");
    // The plan targets the row's table ID 1 and takes the new ID from the field, the type flag
    // from the probe, edited fields from the values and the rest from the read.
    const std::optional<ServoUpdatePlan> plan = window.PlanUpdate(v);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->currentId, 1);
    EXPECT_EQ(plan->newId, 5);
    EXPECT_TRUE(plan->typeDiffers);
    EXPECT_EQ(plan->record.MarginA, 77);  // CW margin, address 24
    EXPECT_EQ(plan->record.MarginB, 12);
    EXPECT_EQ(plan->record.SlopeA, 13);
    EXPECT_EQ(plan->record.SlopeB, 14);
    // The field text 160 was clamped to 1500 tenths before planning.
    EXPECT_EQ(plan->record.MaxAngle, 1500);
    EXPECT_EQ(plan->record.MinAngle, -1200);
    EXPECT_EQ(plan->record.Punch, 15);

    // Writes the new ID into the row and forgets the remembered one.
    window.ApplyNewId(5);
    EXPECT_EQ(window.ListTexts(0)[0], "5");
    EXPECT_EQ(window.State(0).newId, 0);
}

TEST(ServoParameterWindowTest, TheProjectKeepsItsTable) {
    const CServoTable project = ThreeServos();
    ServoParameterWindow window(project, test::LinkTestCatalogue());
    ServoCheckResult check;
    check.probes = {{0, 1, ServoRowStatus::Ok, false, ReadOf(1)}};
    window.ApplyCheck(check);
    window.Select(0, false);
    window.ApplyNewId(9);
    // The window edits only its copy; the project table passed in stays as built.
    EXPECT_EQ(project, ThreeServos());
    EXPECT_NE(window.Servos(), project);
}

}  // namespace
}  // namespace zqx
