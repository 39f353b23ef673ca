/*
 * Checks the analog stick window, which edits ten named patterns. Each pattern holds one value per
 * servo for each of 48 servos in each of four stick directions, in tenths of a degree. The window
 * starts from a CAnalogData copy, and typed, stepped, registered or loaded values are held within
 * the servo type's range. Reset and copy act only on what they name. StoreInto writes the ten
 * patterns back and leaves the rest of the data alone.
 */
#include "core/windows/analog_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui_language.h"
#include "window_test_support.h"

namespace zqx {
namespace {

using LanguageScope = test::UILanguageScope;

// Plus or minus 135.0 degrees in tenths.
constexpr TenthsRange k135{-1350, 1350};
constexpr StickChecks kOnlyLeft{false, false, true, false};  // Up, Down, Left, Right

tagPOSEDATA PoseEntry(std::string tag, std::string angle) {
    tagPOSEDATA e;
    e.Tag = std::move(tag);
    e.Angle.Parse(angle);
    return e;
}

// Pattern `p` with every direction of every position set to a value of its own.
void FillPattern(AnalogWindow& window, int p) {
    for (int servo = 0; servo < 48; ++servo) {
        const std::string v = std::to_string(servo + 1);
        window.Register(p, servo, {v, "-" + v, v + ".5", "-" + v + ".5"}, kAnalogUnknownTypeRange);
    }
}

// Pattern 0 is always shown by the default name of the current language, but its stored values are
// kept. Patterns beyond the stored ones get numbered default names.
TEST(AnalogWindowTest, OpensWithDefaultNamesAndPatternZeroNamedDefault) {
    {
        LanguageScope scope(Language::English);
        const AnalogWindow window{CAnalogData{}};
        const std::vector<std::string> names = window.Names();
        EXPECT_EQ(names.front(), "Default");
        EXPECT_EQ(names[1], "Type 1");
        EXPECT_EQ(names.back(), "Type 9");
    }
    {
        LanguageScope scope(Language::Japanese);
        CAnalogData stored;
        tagANALOGDATA walk;
        walk.Name = "Walk";
        walk.Up[3] = 77;
        stored.Add(walk);
        stored.Add(walk);
        const AnalogWindow window{stored};
        EXPECT_EQ(window.Names()[0], "ﾃﾞﾌｫﾙﾄ");
        EXPECT_EQ(window.Values(0, StickDirection::Up)[3], 77);
        EXPECT_EQ(window.Names()[1], "Walk");
        EXPECT_EQ(window.Names()[2], "種類 2");
    }
}

// The type's limits count two degrees per unit here: -60 and 75 give -1200 and 1500 tenths. A type
// with zero limits, or a type not in the catalogue, gets ±3000.
TEST(AnalogWindowTest, RangeComesFromTheServoTypeOrIs300) {
    ServoCatalogue catalogue;
    catalogue.Append(test::ServoType("A", 1, -60, 75));
    catalogue.Append(test::ServoType("Broken", 2, 0, 0));  // a type file that gave nothing
    struct Case {
        std::int32_t type;
        TenthsRange range;
    };
    for (const Case& c : {Case{1, {-1200, 1500}}, Case{2, {-3000, 3000}}, Case{9, {-3000, 3000}}}) {
        CServoParamData servo;
        servo.Type = c.type;
        EXPECT_EQ(AnalogRangeOf(servo, catalogue), c.range) << c.type;
    }
}

TEST(AnalogWindowTest, FieldsAreHeldWithinTheRangeWhenLeftSpunOrRegistered) {
    struct Case {
        std::string typed;
        std::string shown;
    };
    const std::vector<Case> leave{
        {"150", "+135.0"},   {"-150", "-135.0"}, {"-0.05", "+000.0"}, {"-0.1", "-000.1"},
        {"12.34", "+012.3"}, {"abc", "+000.0"},  {"", "+000.0"},      {"135", "+135.0"},
    };
    for (const Case& c : leave) {
        EXPECT_EQ(LeaveAnalogField(c.typed, k135), c.shown) << c.typed;
    }
    const std::vector<std::tuple<std::string, int, std::string>> spin{
        {"+134.5", 1, "+135.0"},  {"+135.0", 1, "+135.0"},  {"-134.5", -1, "-135.0"},
        {"+010.0", -1, "+009.0"}, {"+000.5", -1, "-000.5"},
    };
    for (const auto& [typed, step, shown] : spin) {
        EXPECT_EQ(StepAnalogField(typed, step, k135), shown) << typed << " " << step;
    }

    AnalogWindow window{CAnalogData{}};
    // Register stores tenths of the clamped values: "-12.34" is stored as -123, and the
    // neighbouring pattern 3 stays zero.
    ASSERT_TRUE(window.Register(4, 2, {"150", "-150", "-12.34", "-0.05"}, k135));
    EXPECT_EQ(window.Values(4, StickDirection::Up)[2], 1350);
    EXPECT_EQ(window.Values(4, StickDirection::Down)[2], -1350);
    EXPECT_EQ(window.Values(4, StickDirection::Left)[2], -123);
    EXPECT_EQ(window.Values(4, StickDirection::Right)[2], 0);
    EXPECT_EQ(window.FieldTexts(4, 2), (StickTexts{"+135.0", "-135.0", "-012.3", "+000.0"}));
    EXPECT_EQ(window.Values(3, StickDirection::Up)[2], 0);
}

TEST(AnalogWindowTest, ChangeName) {
    LanguageScope scope(Language::English);
    CAnalogData stored;
    for (const std::string name : {"Default", "a", "b", "Three", "c", "Five"}) {
        tagANALOGDATA p;
        p.Name = name;
        stored.Add(p);
    }
    // Pattern 6 was written on a Japanese system: 歩く in CP932.
    tagANALOGDATA cp932;
    cp932.Name = "\x95\xe0\x82\xad";
    stored.Add(cp932);

    struct Case {
        int pattern;
        std::string name;
        AnalogRename result;
        std::string after;
    };
    // Pattern 0 keeps its name, and so does an empty name. A name already used by another pattern
    // is taken, including the default name and the CP932 name, which is matched against a UTF-8
    // one. A long name is cut to 31 characters.
    const std::vector<Case> cases{
        {3, "Five", AnalogRename::NameTaken, "Three"},
        {3, "Three", AnalogRename::Renamed, "Three"},
        {3, "Jump", AnalogRename::Renamed, "Jump"},
        {3, "", AnalogRename::Unchanged, "Three"},
        {3, "歩く", AnalogRename::NameTaken, "Three"},
        {3, "Default", AnalogRename::NameTaken, "Three"},
        {0, "Mine", AnalogRename::Unchanged, "Default"},
        {3, std::string(35, 'x'), AnalogRename::Renamed, std::string(31, 'x')},
    };
    for (const Case& c : cases) {
        // Fresh window per case, so renames do not carry over between cases.
        AnalogWindow window{stored};
        EXPECT_EQ(window.Rename(c.pattern, c.name), c.result) << c.name;
        EXPECT_EQ(window.Names()[static_cast<std::size_t>(c.pattern)], c.after) << c.name;
    }
}

TEST(AnalogWindowTest, ResetAndCopiesTouchOnlyWhatTheyName) {
    AnalogWindow window{CAnalogData{}};
    FillPattern(window, 2);
    FillPattern(window, 5);
    const AnalogWindow::Patterns filled = window.Records();

    // Reset with only Left checked.
    window.Reset(2, kOnlyLeft);
    for (std::size_t i = 0; i < 48; ++i) {
        EXPECT_EQ(window.Values(2, StickDirection::Left)[i], 0);
    }
    EXPECT_EQ(window.Values(2, StickDirection::Up), filled[2].Up);
    EXPECT_EQ(window.Values(2, StickDirection::Down), filled[2].Down);
    EXPECT_EQ(window.Values(2, StickDirection::Right), filled[2].Right);
    EXPECT_EQ(window.Records()[5], filled[5]);

    // Copy Contents Up -> Down, reversed and not.
    window.CopyContents(5, StickDirection::Up, StickDirection::Down, true);
    for (std::size_t i = 0; i < 48; ++i) {
        // A reversed copy negates every value.
        EXPECT_EQ(window.Values(5, StickDirection::Down)[i], -filled[5].Up[i]) << i;
    }
    window.CopyContents(5, StickDirection::Up, StickDirection::Right, false);
    EXPECT_EQ(window.Values(5, StickDirection::Right), filled[5].Up);
    EXPECT_EQ(window.Values(5, StickDirection::Left), filled[5].Left);

    // Copy Pattern: values, not the name; never onto itself.
    EXPECT_FALSE(window.CopyPattern(5, 5));
    EXPECT_FALSE(AnalogCopyPatternEnabled(5, 5));
    ASSERT_TRUE(window.CopyPattern(5, 7));
    EXPECT_EQ(window.Records()[7].Down, window.Records()[5].Down);
    EXPECT_EQ(window.Records()[7].Up, window.Records()[5].Up);
    EXPECT_EQ(window.Records()[7].Name, filled[7].Name);
}

TEST(AnalogWindowTest, LoadPoseWritesCheckedDirectionsHeldWithinEachServosRange) {
    ServoCatalogue catalogue;
    catalogue.Append(test::ServoType("A", 1, -70, 70));  // -140.0 .. 140.0
    CServoTable table = test::ServoRows(50, 1);
    table.Rows()[1].Type = 42;  // not in the catalogue: -300.0 .. 300.0
    CPoseData pose;
    pose.Entries() = {PoseEntry("S001", "+150.0"), PoseEntry("S002", "-250.5"),
                      PoseEntry("S003", "-012.3"), PoseEntry("S049", "+010.0"),
                      PoseEntry("S099", "+020.0")};
    pose.Entries()[2].Angle.SetEmpty();

    AnalogWindow window{CAnalogData{}};
    FillPattern(window, 1);
    const AnalogWindow::Patterns before = window.Records();
    window.LoadPose(1, pose, table, catalogue, {true, false, true, false});
    EXPECT_EQ(window.Values(1, StickDirection::Up)[0], 1400);
    EXPECT_EQ(window.Values(1, StickDirection::Left)[0], 1400);
    EXPECT_EQ(window.Values(1, StickDirection::Up)[1], -2505);
    // An entry without an angle keeps the values; directions not checked keep theirs.
    EXPECT_EQ(window.Values(1, StickDirection::Up)[2], before[1].Up[2]);
    EXPECT_EQ(window.Values(1, StickDirection::Down), before[1].Down);
    EXPECT_EQ(window.Values(1, StickDirection::Right), before[1].Right);
    // The pose has no S004 entry, so servo 3 keeps its value.
    EXPECT_EQ(window.Values(1, StickDirection::Up)[3], before[1].Up[3]);
    EXPECT_EQ(window.Records()[0], before[0]);
}

TEST(AnalogWindowTest, ServoListShowsDirectionAndValuesUpTo48Servos) {
    LanguageScope scope(Language::English);
    CServoTable table = test::ServoRows(50);
    table.Rows()[1].Rotate = 1;
    table.Rows()[2].Rotate = 7;
    AnalogWindow window{CAnalogData{}};
    window.Register(0, 0, {"1", "2", "3", "4"}, kAnalogUnknownTypeRange);

    // One row per table servo, even past 48. Servos beyond 48 show empty values, and a direction
    // of 1 shows "N" while 7 shows "?".
    const std::vector<AnalogServoRow> rows = window.ServoRows(0, &table);
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows[0],
              (AnalogServoRow{"Part 1", "1", "P", "+001.0", "+002.0", "+003.0", "+004.0"}));
    EXPECT_EQ(rows[1][2], "N");
    EXPECT_EQ(rows[2][2], "?");
    EXPECT_EQ(rows[49], (AnalogServoRow{"Part 50", "50", "P", "", "", "", ""}));

    const AnalogWindow::Patterns before = window.Records();
    // Servo 48 is the 49th, so it is refused and nothing changes.
    EXPECT_FALSE(window.Register(0, 48, {"9", "9", "9", "9"}, kAnalogUnknownTypeRange));
    EXPECT_EQ(window.Records(), before);
    AnalogWindowValues v;
    v.servo = 49;
    // Selecting servo 49 gives empty fields and the pattern's name.
    window.Select(v);
    EXPECT_EQ(v.fields, StickTexts{});
    EXPECT_EQ(v.name, "Default");
}

TEST(AnalogWindowTest, LoadAndResetNeedACheckedDirection) {
    // Load and Reset need a checked direction, and Copy Pattern needs two different patterns.
    EXPECT_FALSE(AnalogLoadResetEnabled({}));
    EXPECT_TRUE(AnalogLoadResetEnabled(kOnlyLeft));
    EXPECT_TRUE(AnalogCopyPatternEnabled(0, 1));
}

TEST(AnalogWindowTest, UpdateWritesTenPatternsAndKeepsTheRevisionAndExtras) {
    LanguageScope scope(Language::English);
    CAnalogData stored;
    stored.Revision = 3;
    // Eleven stored patterns, one more than the window edits.
    for (int i = 0; i < 11; ++i) {
        tagANALOGDATA p;
        p.Name = "P" + std::to_string(i);
        p.Left[0] = i;
        stored.Add(p);
    }
    AnalogWindow window{stored};
    window.Reset(9, {true, true, true, true});
    CAnalogData project = stored;
    window.StoreInto(project);
    ASSERT_EQ(project.Count(), 11);
    EXPECT_EQ(project.Revision, 3);
    EXPECT_EQ(project.Get(9)->Left[0], 0);
    // The eleventh pattern is not among the ten written, so it stays as stored, while pattern 0 is
    // written with the default name instead of "P0".
    EXPECT_EQ(*project.Get(10), *stored.Get(10));
    EXPECT_EQ(project.Get(0)->Name, "Default");
}

}  // namespace
}  // namespace zqx
