/*
 * Tests the reading of mesh name tables, which hold a header line, a record count line, and then
 * one comma-separated line of ten fields per record. Parse reads text and Read reads a file. A
 * failure returns its own status and is expected to leave the table empty with Count 0, so most
 * cases start from a table that Filled has loaded. The axis codes, the header check, comment
 * lines, CRLF line ends, blanks around numbers, the cut of long names, and the lookups by servo id
 * and by index are checked too.
 */
#include "core/view3d/mesh_name_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scratch_dir.h"

namespace zqx {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(ZQX_FIXTURES_DIR) / "view3d";

constexpr const char* kHeader = "ZQX7MNAMTX0001\n";

// The lines must carry their own newlines; count and lines need not agree, which the mismatch
// cases use.
std::string Table(int count, std::string_view lines) {
    return kHeader + std::to_string(count) + "\n" + std::string(lines);
}

// A table that holds records, so that a failed read shows it cleared them.
CMeshNameData Filled() {
    CMeshNameData t;
    // Field order, as the checks below show: number, axis, part name, frame name, servo id, link
    // id, link offset, link ratio, initial angle, preview angle.
    EXPECT_EQ(t.Parse(Table(1, "1,+X,Arm,arm,3,0,0,0,0,0\n")), MeshNameStatus::Ok);
    return t;
}

TEST(MeshNameDataTest, ReadsTheRecordsOfAFile) {
    CMeshNameData t;
    // The fixture holds four records; Count comes from the count line and Size from the records
    // read.
    ASSERT_EQ(t.Read(kFixtures / "robot.mes"), MeshNameStatus::Ok);
    EXPECT_EQ(t.Count, 4);
    ASSERT_EQ(t.Size(), 4);
    const tagMESHNAMEDATA& hand = *t.Get(2);
    EXPECT_EQ(hand.Number, 3);
    // Codes 0..2 stand for +X, +Y, +Z (the plus sign may be left out) and 3..5 for -X, -Y, -Z.
    EXPECT_EQ(hand.Axis, 0);  // "X"
    EXPECT_EQ(hand.PartName, "Right hand");
    EXPECT_EQ(hand.FrameName, "r_hand");
    EXPECT_EQ(hand.ServoId, 12);
    EXPECT_EQ(hand.LinkId, 7);
    EXPECT_EQ(hand.LinkOffset, 5);
    EXPECT_EQ(hand.LinkRatio, 50);
    EXPECT_EQ(hand.InitAngle, 0);
    EXPECT_EQ(hand.PreviewAngle, 0);
    const tagMESHNAMEDATA& elbow = *t.Get(1);
    EXPECT_EQ(elbow.Axis, 5);  // "-Z"
    EXPECT_EQ(elbow.InitAngle, -5);
    EXPECT_EQ(elbow.PreviewAngle, 30);
}

TEST(MeshNameDataTest, AxisTextsAreUpperCaseOnly) {
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"+X", 0}, {"X", 0},  {"+Y", 1}, {"Y", 1},   {"+Z", 2},  {"Z", 2}, {"-X", 3},
        {"-Y", 4}, {"-Z", 5}, {"x", -1}, {"-y", -1}, {"+W", -1}, {"", -1}, {"+X ", -1},
    };
    for (const auto& c : cases) {
        // Lower case, an unknown letter, empty text and a trailing blank all give -1.
        EXPECT_EQ(MeshAxisCode(c.text), c.code) << c.text;
    }
}

// Only characters 5..8 are compared with "MNAM": "ZQXMNAM0" fails because MNAM starts one
// character early, and a header shorter than eight characters fails.
TEST(MeshNameDataTest, TheHeaderCarriesMnamAfterItsFirstFourCharacters) {
    const struct {
        const char* header;
        MeshNameStatus status;
    } cases[] = {
        {"ZQX7MNAMTX0001", MeshNameStatus::Ok}, {"abcdMNAM", MeshNameStatus::Ok},
        {"    MNAM;?", MeshNameStatus::Ok},      // the other characters are not examined
        {"ZQXMNAM0", MeshNameStatus::NoHeader},  // characters 3..6
        {"MNAMMNAX", MeshNameStatus::NoHeader}, {"ZQX7mnam", MeshNameStatus::NoHeader},
        {"ZQX7MNA", MeshNameStatus::NoHeader},  {"", MeshNameStatus::NoHeader},
    };
    for (const auto& c : cases) {
        CMeshNameData t = Filled();
        // The passing headers are followed by a count of 0, so the table must be empty whether the
        // parse passes or fails.
        EXPECT_EQ(t.Parse(std::string(c.header) + "\n0\n"), c.status) << c.header;
        EXPECT_EQ(t.Size(), 0);
    }
    CMeshNameData t = Filled();
    // Empty text has no header line at all.
    EXPECT_EQ(t.Parse(""), MeshNameStatus::NoHeader);
}

// A record needs exactly ten fields: fewer fields or an empty line give TooFewFields, while more
// fields, a trailing comma or an axis text that MeshAxisCode rejects give BadLine. A count line
// that is not a number, or a number of records that differs from it, gives CountMismatch. A header
// with nothing after it passes with no records.
TEST(MeshNameDataTest, BrokenTablesFailWithTheirCodeAndLeaveTheTableEmpty) {
    const std::string good = "1,+X,Arm,arm,3,0,0,0,0,0\n";
    const struct {
        const char* what;
        std::string text;
        MeshNameStatus status;
    } cases[] = {
        {"nine fields", Table(1, "1,+X,Arm,arm,3,0,0,0,0\n"), MeshNameStatus::TooFewFields},
        {"an empty line", Table(2, good + "\n" + good), MeshNameStatus::TooFewFields},
        {"eleven fields", Table(1, "1,+X,Arm,arm,3,0,0,0,0,0,9\n"), MeshNameStatus::BadLine},
        {"a trailing comma", Table(1, "1,+X,Arm,arm,3,0,0,0,0,0,\n"), MeshNameStatus::BadLine},
        {"lower case axis", Table(1, "1,x,Arm,arm,3,0,0,0,0,0\n"), MeshNameStatus::BadLine},
        {"unknown axis", Table(1, "1,+Q,Arm,arm,3,0,0,0,0,0\n"), MeshNameStatus::BadLine},
        {"blanks around the axis", Table(1, "1, +X,Arm,arm,3,0,0,0,0,0\n"),
         MeshNameStatus::BadLine},
        {"fewer records", Table(2, good), MeshNameStatus::CountMismatch},
        {"more records", Table(1, good + good), MeshNameStatus::CountMismatch},
        {"only a header: no records", std::string(kHeader), MeshNameStatus::Ok},
        {"a count that is no number", kHeader + std::string("abc\n") + good,
         MeshNameStatus::CountMismatch},
        // the first broken line decides
        {"bad line before a short one", Table(2, "1,x,A,a,1,0,0,0,0,0\n1,+X\n"),
         MeshNameStatus::BadLine},
    };
    // Each case starts from one loaded record, so the checks show that the failure cleared it.
    for (const auto& c : cases) {
        CMeshNameData t = Filled();
        EXPECT_EQ(t.Parse(c.text), c.status) << c.what;
        EXPECT_EQ(t.Size(), 0) << c.what;
        EXPECT_EQ(t.Count, 0) << c.what;
    }
    CMeshNameData t = Filled();
    test::ScratchDir dir;
    // A file that does not exist gives FileError and clears the table as well.
    EXPECT_EQ(t.Read(dir.Path() / "none.mes"), MeshNameStatus::FileError);
    EXPECT_EQ(t.Size(), 0);
}

TEST(MeshNameDataTest, CommentsLineEndsBlanksAroundNumbersAndLongNames) {
    const std::string e = "\xC3\xA9";                   // é, two bytes
    // Part names are cut to fit 49 bytes: 48 'p' and the two bytes of é make 50, and since é
    // cannot be split, the name keeps only the 48 'p'.
    const std::string part = std::string(48, 'p') + e;  // 50 bytes: é does not fit in 49
    // Frame names are cut to 52 bytes, as the check below expects.
    const std::string frame = std::string(60, 'f');
    CMeshNameData t;
    // Only MNAM at characters 5..8 is needed in the header. Lines starting with "//" are skipped
    // and not counted, even when they hold commas. Blanks around numbers are ignored, and the last
    // record needs no line end.
    ASSERT_EQ(t.Parse("xxxxMNAM\r\n2\r\n// comment, with, commas\r\n"
                      "7,-Y," +
                      part + "," + frame + ", 4,0,-3, 25 ,10,-20\r\n" +
                      "//\r\n8,Z,Foot,foot,0,4,0,100,0,0"),
              MeshNameStatus::Ok);
    ASSERT_EQ(t.Size(), 2);
    const tagMESHNAMEDATA& r = *t.Get(0);
    EXPECT_EQ(r.Number, 7);
    EXPECT_EQ(r.Axis, 4);
    EXPECT_EQ(r.PartName, std::string(48, 'p'));
    EXPECT_EQ(r.FrameName, std::string(52, 'f'));
    EXPECT_EQ(r.ServoId, 4);
    EXPECT_EQ(r.LinkOffset, -3);
    EXPECT_EQ(r.LinkRatio, 25);
    EXPECT_EQ(r.PreviewAngle, -20);
    EXPECT_EQ(t.Get(1)->Axis, 2);
    EXPECT_EQ(t.Get(1)->FrameName, "foot");
}

// Two records name servo 5: FindByServoId returns the first one and null for a servo with no
// record. Get returns null outside 0..Size()-1, and Clear resets Count as well as the records.
TEST(MeshNameDataTest, LookupsFindTheFirstRecordOfAServo) {
    CMeshNameData t;
    ASSERT_EQ(t.Parse(Table(3,
                            "1,+X,A,first,5,0,0,0,0,0\n2,+X,B,second,5,0,0,0,0,0\n"
                            "3,+X,C,none,0,0,0,0,0,0\n")),
              MeshNameStatus::Ok);
    ASSERT_NE(t.FindByServoId(5), nullptr);
    EXPECT_EQ(t.FindByServoId(5)->FrameName, "first");
    EXPECT_EQ(t.FindByServoId(6), nullptr);
    EXPECT_EQ(t.Get(-1), nullptr);
    EXPECT_EQ(t.Get(3), nullptr);
    EXPECT_EQ(t.Get(2)->FrameName, "none");
    t.Clear();
    EXPECT_EQ(t.Size(), 0);
    EXPECT_EQ(t.Count, 0);
}

}  // namespace
}  // namespace zqx
