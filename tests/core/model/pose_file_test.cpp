/*
 * Tests LoadPose and SavePose, which read and write pose and trim-set text files. A file holds a
 * header line, a count line and servo lines of exactly 26 characters. Loading takes the kind from
 * the header and checks the file extension. It makes default entries in tag order for the stated
 * count and fills them from the lines whose tags match, so line order does not matter. A failed
 * load leaves the target without entries but keeps its Kind and Header; a refused save leaves any
 * existing file unchanged. The round-trip test shows that saved files load back equal and save
 * again to the same bytes.
 */
#include "core/model/pose_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/file_io.h"
#include "core/model/servo_table.h"
#include "support/data_file_text.h"
#include "support/scratch_dir.h"

namespace zqx {
namespace {

using test::Code;
using test::kDate;
using test::kModelFixtures;
using test::ReadBytes;
using test::ScratchDir;

// A 26-character servo line.
std::string Line(std::string_view tag, std::string_view angle, std::string_view reserved,
                 std::string_view torque, std::string_view r, std::string_view l) {
    // The pieces are only joined. Callers pass each column at its own width (tag 4, angle 6, then
    // four columns of 4, making 26), so a wrong width passes through to the file unchanged.
    return std::string(tag) + std::string(angle) + std::string(reserved) + std::string(torque) +
           std::string(r) + std::string(l);
}

// The file text is built from these parts. eol is also written after the last line, and a test can
// pass CR LF or CR CR LF to try other line ends.
std::string PoseText(std::string_view header, std::string_view count,
                     const std::vector<std::string>& lines, std::string_view eol = "\n") {
    std::string text =
        std::string(header) + std::string(eol) + std::string(count) + std::string(eol);
    for (const std::string& l : lines) {
        text += l + std::string(eol);
    }
    return text;
}

// These are the headers exactly as loaded and saved. Characters 4 to 7 carry the kind (POSE or
// TRMG), and characters 10 to 21 are the digits the HeaderRules cases check.
const std::string kPoseHeader = "ZQX7POSETX000120240315";
const std::string kTrimHeader = "ZQX7TRMGTX000120240315";

// --- Loading ---

TEST(PoseFileTest, LoadsAPoseFileWithEveryKindOfColumnText) {
    CPoseData pose;
    // The fixture's second entry has a negative fractional angle. Its fourth entry shows that a
    // line with an invalid angle, an empty Reserved column and a dashed torque still loads.
    ASSERT_EQ(LoadPose(kModelFixtures / "stand.pos", pose), PoseStatus::Ok);
    EXPECT_EQ(pose.Kind, PoseKind::Pose);
    EXPECT_EQ(pose.Header, kPoseHeader);
    ASSERT_EQ(pose.Size(), 4);
    const tagPOSEDATA& s2 = *pose.Get(1);
    EXPECT_EQ(s2.Tag, "S002");
    EXPECT_FLOAT_EQ(s2.Angle.Value(), -45.5f);
    EXPECT_EQ(s2.MaxTorque.Value(), 800);
    EXPECT_EQ(s2.ComplianceR.Value(), 5);
    EXPECT_EQ(s2.ComplianceL.Value(), 7);
    EXPECT_EQ(pose.Get(2)->Reserved.Value(), 12);
    const tagPOSEDATA& s4 = *pose.Get(3);
    EXPECT_FALSE(s4.Angle.Valid());
    EXPECT_EQ(s4.Reserved.GetState(), CDigitField::State::Empty);
    // A dashed column reports the state Dash and reads as the value 0.
    EXPECT_EQ(s4.MaxTorque.GetState(), CDigitField::State::Dash);
    EXPECT_EQ(s4.MaxTorque.Value(), 0);
    EXPECT_EQ(s4.ComplianceL.Value(), 9999);
}

TEST(PoseFileTest, LoadsATrimSetWithDashes) {
    CPoseData trim;
    ASSERT_EQ(LoadPose(kModelFixtures / "trim0000.trm", trim), PoseStatus::Ok);
    EXPECT_EQ(trim.Kind, PoseKind::TrimSet);
    ASSERT_EQ(trim.Size(), 3);
    EXPECT_FLOAT_EQ(trim.Get(0)->Angle.Value(), 1.5f);
    EXPECT_FLOAT_EQ(trim.Get(1)->Angle.Value(), -0.3f);
    EXPECT_EQ(trim.Get(0)->MaxTorque.GetState(), CDigitField::State::Dash);
    EXPECT_EQ(trim.Get(2)->ComplianceL.Text(), "----");
}

TEST(PoseFileTest, HeaderRules) {
    struct Case {
        std::string header;
        int code;
        int kind;
    };
    // code and kind are the integer forms of PoseStatus and PoseKind. Only a POSE header is
    // checked for the twelve digits after its kind; a TRMG header is accepted even when it ends
    // right after the kind.
    const std::vector<Case> cases = {
        {"ZQX7POSETX000120070110", 0, 0},
        {"ZQX7POSETX000120070109", 2, 0},  // one day before 20070110
        {"ZQX7TRMGTX000120070109", 0, 1},  // a trim set is not dated
        {"ZQX7TRMG", 0, 1},                // nothing after the kind is examined for TRMG
        {"ABCDPOSETX000199991231", 0, 0},  // characters 0..3 are not examined
        {"ZQX7POSETX0A0120240315", 2, 0},  // characters 10..21 must be digits
        {"ZQX7POSETX00012024031", 2, 0},   // too short for the date
        {"ZQX7POSETX000120240315 trailing", 0, 0},
        {"ZQX7pose TX000120240315", 2, 0},
        {"ZQX7EMTNTX000120240315", 2, 0},
        {"ZQX7", 2, 0},
        {"", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        // Each case gets its own scratch directory, so no file from one case is still there for
        // the next.
        ScratchDir dir;
        const auto path = dir.Write(
            "p.pos",
            PoseText(c.header, "1", {Line("S001", "+010.0", "0000", "0001", "0002", "0003")}));
        CPoseData pose;
        EXPECT_EQ(Code(LoadPose(path, pose)), c.code);
        if (c.code == 0) {
            EXPECT_EQ(static_cast<int>(pose.Kind), c.kind);
            // Header keeps only the first 22 characters, so text after them on the header line is
            // dropped.
            EXPECT_EQ(pose.Header, c.header.substr(0, 22));
            EXPECT_EQ(pose.Size(), 1);
        } else {
            EXPECT_TRUE(pose.Empty());
        }
    }
}

TEST(PoseFileTest, EntriesFollowTagOrderAndTheCountWhateverTheLineOrder) {
    ScratchDir dir;
    // The count of 3 makes entries S001, S002 and S003 in that order. S001 and S003 take their
    // values from their lines, S002 has no line and keeps the default values, and S007 lies past
    // the count.
    const auto path =
        dir.Write("p.pos", PoseText(kPoseHeader, "3",
                                    {Line("S003", "+030.0", "0000", "0300", "0003", "0003"),
                                     Line("S001", "+010.0", "0000", "0100", "0001", "0001"),
                                     Line("S007", "+070.0", "0000", "0700", "0007", "0007")}));
    CPoseData pose;
    ASSERT_EQ(LoadPose(path, pose), PoseStatus::Ok);
    ASSERT_EQ(pose.Size(), 3);
    EXPECT_EQ(pose.Get(0)->Tag, "S001");
    EXPECT_EQ(pose.Get(1)->Tag, "S002");
    EXPECT_EQ(pose.Get(2)->Tag, "S003");
    EXPECT_FLOAT_EQ(pose.Get(0)->Angle.Value(), 10.0f);
    EXPECT_EQ(pose.Get(1)->Angle.Text(), "+000.0");  // no line: the default entry
    EXPECT_EQ(pose.Get(1)->MaxTorque.Text(), "0000");
    EXPECT_FLOAT_EQ(pose.Get(2)->Angle.Value(), 30.0f);
    EXPECT_EQ(pose.Find("S007"), nullptr);  // beyond the count: ignored
}

TEST(PoseFileTest, TheLastOfTwoLinesForOneServoWins) {
    ScratchDir dir;
    // The count is 1, yet both lines are read. The second S001 line overwrites the first, so its
    // angle and torque are the ones loaded.
    const auto path =
        dir.Write("p.pos", PoseText(kPoseHeader, "1",
                                    {Line("S001", "+010.0", "0000", "0100", "0001", "0001"),
                                     Line("S001", "-020.5", "0001", "0200", "0002", "0002")}));
    CPoseData pose;
    ASSERT_EQ(LoadPose(path, pose), PoseStatus::Ok);
    ASSERT_EQ(pose.Size(), 1);
    EXPECT_EQ(pose.Get(0)->Angle.Text(), "-020.5");
    EXPECT_EQ(pose.Get(0)->MaxTorque.Value(), 200);
}

TEST(PoseFileTest, LinesThatAreNoServoOfTheTableAreIgnored) {
    ScratchDir dir;
    // None of these tags names an entry S001 or S002: the X prefix, S000, lower-case s and S065
    // are all skipped without an error, and both entries keep their default angles.
    const auto path =
        dir.Write("p.pos", PoseText(kPoseHeader, "2",
                                    {Line("X001", "+010.0", "0000", "0100", "0001", "0001"),
                                     Line("S000", "+010.0", "0000", "0100", "0001", "0001"),
                                     Line("s002", "+010.0", "0000", "0100", "0001", "0001"),
                                     Line("S065", "+010.0", "0000", "0100", "0001", "0001")}));
    CPoseData pose;
    ASSERT_EQ(LoadPose(path, pose), PoseStatus::Ok);
    ASSERT_EQ(pose.Size(), 2);
    EXPECT_EQ(pose.Get(0)->Angle.Text(), "+000.0");
    EXPECT_EQ(pose.Get(1)->Angle.Text(), "+000.0");
}

TEST(PoseFileTest, ExtensionIsTheLastThreeCharactersCaseSensitive) {
    const std::string text =
        PoseText(kTrimHeader, "1", {Line("S001", "+010.0", "----", "----", "----", "----")});
    struct Case {
        std::string name;
        int code;
    };
    // The text has a trim header, yet stand.pos and standpos load too. So the last three
    // characters must be exactly pos or trm, no dot is required, the case must match, and the
    // extension is not matched against the header's kind.
    for (const Case& c : std::vector<Case>{{"stand.pos", 0},
                                           {"trim0000.trm", 0},
                                           {"standpos", 0},
                                           {"stand.POS", 1},
                                           {"trim.TRM", 1},
                                           {"stand.po", 1},
                                           {"stand.pos.bak", 1},
                                           {"stand.mtn", 1}}) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        CPoseData pose;
        EXPECT_EQ(Code(LoadPose(dir.Write(c.name, text), pose)), c.code);
    }
}

TEST(PoseFileTest, ServoLinesMustBeExactly26Characters) {
    const std::string good = Line("S001", "+010.0", "0000", "0100", "0001", "0001");
    // The bad lines are 25 characters, 27 characters, empty, a tag alone and more than 5000
    // characters. The count is 1, so each bad line comes after the last counted line, yet it is
    // still checked and gives LineLength.
    const std::vector<std::string> bad = {good.substr(0, 25), good + "0", "", "S001",
                                          good + std::string(5000, '0')};
    for (const std::string& line : bad) {
        SCOPED_TRACE(line.size());
        ScratchDir dir;
        CPoseData pose;
        const auto path = dir.Write("p.pos", PoseText(kPoseHeader, "1", {good, line}));
        EXPECT_EQ(LoadPose(path, pose), PoseStatus::LineLength);
        EXPECT_TRUE(pose.Empty());
    }
}

TEST(PoseFileTest, LinesLongerThanTheFormatLimitAreRefused) {
    ScratchDir dir;
    CPoseData pose;
    // kMaxLineLength blanks after the 22-character header push that line past the limit, so the
    // load stops at the header.
    const std::string longHeader = kPoseHeader + std::string(kMaxLineLength, ' ');
    EXPECT_EQ(LoadPose(dir.Write("a.pos", PoseText(longHeader, "0", {})), pose),
              PoseStatus::LineLength);
    const std::string longCount = std::string(kMaxLineLength, ' ') + "1";
    EXPECT_EQ(LoadPose(dir.Write("b.pos", PoseText(kPoseHeader, longCount, {})), pose),
              PoseStatus::LineLength);
    // Exactly at the limit is still a line (and a count with blanks around it).
    const std::string limitCount = std::string(kMaxLineLength - 1, ' ') + "0";
    EXPECT_EQ(LoadPose(dir.Write("c.pos", PoseText(kPoseHeader, limitCount, {})), pose),
              PoseStatus::Ok);
}

TEST(PoseFileTest, CountLineRules) {
    const std::string line = Line("S001", "+010.0", "0000", "0100", "0001", "0001");
    struct Case {
        std::string count;
        int code;
        int size;
    };
    // Leading zeros and blanks or tabs around the number are accepted. A sign or any other
    // character gives code 2. A count above 64, however many digits it has, gives code 5 and
    // leaves nothing.
    const std::vector<Case> cases = {
        {"1", 0, 1},
        {" 1\t", 0, 1},
        {"001", 0, 1},
        {"0", 0, 0},  // no servo: an empty pose, as stated
        {"64", 0, 64},
        {"65", 5, 0},  // only 64 default entries exist: fewer entries than stated
        {"4294967296", 5, 0},
        {"99999999999999999999999999", 5, 0},
        {"-1", 2, 0},
        {"+1", 2, 0},
        {"abc", 2, 0},
        {"1x", 2, 0},
        {"", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ScratchDir dir;
        CPoseData pose;
        EXPECT_EQ(Code(LoadPose(dir.Write("p.pos", PoseText(kPoseHeader, c.count, {line})), pose)),
                  c.code);
        // A refused count leaves Size 0, so no partial entries survive a refusal.
        EXPECT_EQ(pose.Size(), c.size);
    }
    ScratchDir dir;
    CPoseData pose;
    // A file that ends after its header, and an empty file, have no count line and are format
    // errors.
    EXPECT_EQ(LoadPose(dir.Write("only-header.pos", kPoseHeader + "\n"), pose),
              PoseStatus::FormatError);
    EXPECT_EQ(LoadPose(dir.Write("empty.pos", ""), pose), PoseStatus::FormatError);
}

TEST(PoseFileTest, SixtyFourServosLoadInTagOrder) {
    std::vector<std::string> lines;
    // The lines go from S064 down to S001, and snprintf pads the number to three digits. They
    // still load in tag order, with S064 as the last entry.
    for (int i = 64; i >= 1; --i) {
        char tag[8];
        std::snprintf(tag, sizeof tag, "S%03d", i);
        lines.push_back(Line(tag, "+001.0", "0000", "0000", "0000", "0000"));
    }
    ScratchDir dir;
    CPoseData pose;
    ASSERT_EQ(LoadPose(dir.Write("p.pos", PoseText(kPoseHeader, "64", lines)), pose),
              PoseStatus::Ok);
    ASSERT_EQ(pose.Size(), 64);
    EXPECT_EQ(pose.Get(0)->Tag, "S001");
    EXPECT_EQ(pose.Get(63)->Tag, "S064");
    EXPECT_FLOAT_EQ(pose.Get(63)->Angle.Value(), 1.0f);
}

TEST(PoseFileTest, CrLfLinesReadLikeLfLines) {
    const std::vector<std::string> lines = {Line("S001", "+010.0", "0000", "0100", "0001", "0001"),
                                            Line("S002", "-010.0", "0000", "0100", "0001", "0001")};
    ScratchDir dir;
    CPoseData lf;
    CPoseData crlf;
    ASSERT_EQ(LoadPose(dir.Write("lf.pos", PoseText(kPoseHeader, "2", lines)), lf), PoseStatus::Ok);
    ASSERT_EQ(LoadPose(dir.Write("crlf.pos", PoseText(kPoseHeader, "2", lines, "\r\n")), crlf),
              PoseStatus::Ok);
    // Equality compares Kind, Header and every entry, so the line ends leave no trace in the
    // loaded object.
    EXPECT_EQ(lf, crlf);
    // No final line end is still a line.
    CPoseData last;
    std::string text = PoseText(kPoseHeader, "2", lines);
    // Dropping the final LF makes the last servo line end at the end of the file.
    text.pop_back();
    ASSERT_EQ(LoadPose(dir.Write("noeol.pos", text), last), PoseStatus::Ok);
    EXPECT_EQ(last, lf);
    // Only one CR before the LF belongs to the line end: a second one stays in the line, which
    // makes a servo line 27 characters long and the count line no number.
    CPoseData stray;
    EXPECT_EQ(LoadPose(dir.Write("cr.pos", kPoseHeader + "\n2\n" + lines[0] + "\r\r\n"), stray),
              PoseStatus::LineLength);
    // With CR CR LF everywhere, the header line keeps one CR. That is allowed as trailing text, so
    // the load gets as far as the count line. There "2" plus a CR is not a number, and the load
    // stops with FormatError before any servo line.
    EXPECT_EQ(LoadPose(dir.Write("cr2.pos", PoseText(kPoseHeader, "2", lines, "\r\r\n")), stray),
              PoseStatus::FormatError);
}

TEST(PoseFileTest, AFailureDeepInTheFileKeepsKindAndHeaderAndLeavesNoEntries) {
    ScratchDir dir;
    CPoseData target;
    // Kind and Header are set to values the file would change. This shows that a failure after the
    // header has been read still keeps them.
    target.Kind = PoseKind::TrimSet;
    target.Header = "before";
    // The second servo line, "short", is found only after S001 has been read, so the load must
    // throw away an entry it has already filled.
    const auto path = dir.Write(
        "p.pos", PoseText(kPoseHeader, "2",
                          {Line("S001", "+010.0", "0000", "0100", "0001", "0001"), "short"}));
    EXPECT_EQ(LoadPose(path, target), PoseStatus::LineLength);
    EXPECT_TRUE(target.Empty());
    EXPECT_EQ(target.Kind, PoseKind::TrimSet);
    EXPECT_EQ(target.Header, "before");
}

TEST(PoseFileTest, NulBytesInsideLinesAreOrdinaryCharacters) {
    ScratchDir dir;
    CPoseData pose;
    std::string line = Line("S001", "+010.0", "0000", "0100", "0001", "0001");
    // Index 12 is the third character of the Reserved column (after 4 tag and 6 angle characters).
    // The NUL placed there is kept as a character and does not end the line.
    line[12] = '\0';
    ASSERT_EQ(LoadPose(dir.Write("p.pos", PoseText(kPoseHeader, "1", {line})), pose),
              PoseStatus::Ok);
    // The explicit length of 4 keeps the embedded NUL in the expected string.
    EXPECT_EQ(pose.Get(0)->Reserved.Text(), std::string("00\0"
                                                        "0",
                                                        4));
}

// --- Saving ---

CServoTable Table(int servos) {
    // Row i gets the tag S00i (zero-padded), torque 100*i and RevSlo i, so each saved line shows
    // which row it came from.
    CServoTable t;
    for (int i = 1; i <= servos; ++i) {
        CServoParamData row;
        char tag[8];
        std::snprintf(tag, sizeof tag, "S%03d", i);
        row.Name = tag;
        row.Torq = 100 * i;
        row.RevSlo = i;
        t.Append(row);
    }
    return t;
}

TEST(PoseFileTest, SavesHeaderCountAndOneLinePerEntry) {
    CPoseData pose;
    ASSERT_EQ(pose.BuildFromServoTable(Table(2), PoseKind::Pose), PoseStatus::Ok);
    pose.Get(0)->Angle.Set(90.0);
    pose.Get(1)->Angle.Set(-45.5);
    ScratchDir dir;
    const auto path = dir.Path() / "p.pos";
    // SavePose puts the given date argument into the header it writes.
    ASSERT_EQ(SavePose(path, pose, kDate), PoseStatus::Ok);
    // Worked line: entry 0 gives S001, then +090.0, Reserved 0000, torque 100 as 0100, and RevSlo
    // 1 as 0001 twice. The count line has no padding, and every line ends in LF.
    EXPECT_EQ(ReadBytes(path),
              "ZQX7POSETX000120240315\n"
              "2\n"
              "S001+090.00000010000010001\n"
              "S002-045.50000020000020002\n");
}

TEST(PoseFileTest, ATrimSetIsSavedWithDashesWhateverItsEntriesHold) {
    CPoseData trim;
    ASSERT_EQ(trim.BuildFromServoTable(Table(2), PoseKind::TrimSet), PoseStatus::Ok);
    trim.Get(0)->Angle.Set(1.5);
    trim.Get(1)->MaxTorque.Set(1234);
    ScratchDir dir;
    const auto path = dir.Path() / "trim0000.trm";
    ASSERT_EQ(SavePose(path, trim, kDate), PoseStatus::Ok);
    // The trim set keeps its angles, but each numeric column is written as four dashes, including
    // the MaxTorque of 1234 set above.
    EXPECT_EQ(ReadBytes(path),
              "ZQX7TRMGTX000120240315\n"
              "2\n"
              "S001+001.5----------------\n"
              "S002+000.0----------------\n");
}

TEST(PoseFileTest, SaveRefusesWhatItCannotWriteAsAValidFile) {
    struct Case {
        const char* what;
        void (*spoil)(CPoseData&);
        PoseKind kind;
        int code;
    };
    // Each case builds a valid two-entry pose and spoils one part of it. An empty pose or an
    // unknown kind gives code 2. A tag, angle or digit text of the wrong width, or one holding CR
    // or LF, gives code 3, and tags are checked for a trim set too.
    const std::vector<Case> cases = {
        {"empty", [](CPoseData& p) { p.Clear(); }, PoseKind::Pose, 2},
        {"kind 7", [](CPoseData& p) { p.Kind = static_cast<PoseKind>(7); }, PoseKind::Pose, 2},
        {"3-byte tag", [](CPoseData& p) { p.Get(1)->Tag = "S01"; }, PoseKind::Pose, 3},
        {"5-byte tag", [](CPoseData& p) { p.Get(1)->Tag = "S0001"; }, PoseKind::Pose, 3},
        {"LF in tag", [](CPoseData& p) { p.Get(0)->Tag = "S0\n1"; }, PoseKind::Pose, 3},
        {"CR in tag", [](CPoseData& p) { p.Get(0)->Tag = "S01\r"; }, PoseKind::TrimSet, 3},
        {"short angle", [](CPoseData& p) { p.Get(0)->Angle.Parse("+90.0"); }, PoseKind::Pose, 3},
        {"long angle", [](CPoseData& p) { p.Get(0)->Angle.Parse("+090.00"); }, PoseKind::Pose, 3},
        {"CR in angle", [](CPoseData& p) { p.Get(0)->Angle.Parse("+090\r0"); }, PoseKind::Pose, 3},
        {"short digits", [](CPoseData& p) { p.Get(0)->MaxTorque.Parse("12"); }, PoseKind::Pose, 3},
        {"LF in digits", [](CPoseData& p) { p.Get(0)->ComplianceL.Parse("12\n4"); }, PoseKind::Pose,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPoseData pose;
        ASSERT_EQ(pose.BuildFromServoTable(Table(2), c.kind), PoseStatus::Ok);
        c.spoil(pose);
        ScratchDir dir;
        // The target already holds "old bytes". The checks after the refused save show that it
        // neither changes that file nor leaves a second file in the directory.
        const auto path = dir.Write("p.pos", "old bytes");
        EXPECT_EQ(Code(SavePose(path, pose, kDate)), c.code);
        EXPECT_EQ(ReadBytes(path), "old bytes");
        EXPECT_EQ(dir.EntryCount(), 1);
    }
}

TEST(PoseFileTest, ATrimSetDoesNotWriteItsNumbersSoTheirTextsDoNotMatter) {
    CPoseData trim;
    ASSERT_EQ(trim.BuildFromServoTable(Table(1), PoseKind::TrimSet), PoseStatus::Ok);
    // A digit text holding an LF is refused in a pose (see the cases above). A trim set writes
    // dashes in its place, so the save still succeeds.
    trim.Get(0)->MaxTorque.Parse("12\n4");
    ScratchDir dir;
    EXPECT_EQ(SavePose(dir.Path() / "t.trm", trim, kDate), PoseStatus::Ok);
}

TEST(PoseFileTest, SaveRefusesMoreThan64EntriesAndABadDate) {
    CPoseData big;
    ASSERT_EQ(big.BuildFromServoTable(Table(65), PoseKind::Pose), PoseStatus::Ok);
    ScratchDir dir;
    // 65 entries can be built but not saved. 64, the most LoadPose accepts, is the most SavePose
    // writes.
    EXPECT_EQ(SavePose(dir.Path() / "big.pos", big, kDate), PoseStatus::FormatError);
    CPoseData pose;
    ASSERT_EQ(pose.BuildFromServoTable(Table(64), PoseKind::Pose), PoseStatus::Ok);
    EXPECT_EQ(SavePose(dir.Path() / "ok.pos", pose, kDate), PoseStatus::Ok);
    // A date of seven or nine characters, one with the letter O among its digits, and an empty
    // date are all refused.
    for (const std::string_view date : {"2024031", "202403155", "2024O315", ""}) {
        SCOPED_TRACE(date);
        EXPECT_EQ(SavePose(dir.Path() / "d.pos", pose, date), PoseStatus::FormatError);
    }
    // Neither refused save created its file.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "big.pos"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "d.pos"));
}

TEST(PoseFileTest, RoundTripGivesTheSameObjectAndTheSameBytes) {
    for (const PoseKind kind : {PoseKind::Pose, PoseKind::TrimSet}) {
        CPoseData pose;
        ASSERT_EQ(pose.BuildFromServoTable(Table(20), kind), PoseStatus::Ok);
        for (int i = 0; i < pose.Size(); ++i) {
            // The angles start at -123.4 and rise by 17.3 per entry up to 205.3, so they cover
            // both signs and fractional tenths.
            pose.Get(i)->Angle.Set(-123.4 + 17.3 * i);
            if (kind == PoseKind::TrimSet) {
                for (CDigitField* d : {&pose.Get(i)->Reserved, &pose.Get(i)->MaxTorque,
                                       &pose.Get(i)->ComplianceR, &pose.Get(i)->ComplianceL}) {
                    // Trim entries are set to dashes, so that what was set equals what loading a
                    // trim file gives.
                    d->Parse("----");
                }
            }
        }
        // One empty angle shows that the empty state also survives a save and a load.
        pose.Get(3)->Angle.SetEmpty();
        // Header is set to the text SavePose writes, so the loaded object can equal this one field
        // for field.
        pose.Header = DataFileHeader(kind == PoseKind::Pose ? "POSE" : "TRMG", kDate);

        ScratchDir dir;
        const auto first = dir.Path() / (kind == PoseKind::Pose ? "a.pos" : "a.trm");
        ASSERT_EQ(SavePose(first, pose, kDate), PoseStatus::Ok);
        CPoseData read;
        ASSERT_EQ(LoadPose(first, read), PoseStatus::Ok);
        EXPECT_EQ(read, pose);
        // The second save uses a .pos name even for the trim set and still writes identical bytes,
        // so the written kind comes from the object, not from the file name.
        const auto second = dir.Path() / "b.pos";
        ASSERT_EQ(SavePose(second, read, kDate), PoseStatus::Ok);
        EXPECT_EQ(ReadBytes(second), ReadBytes(first));
    }
}

}  // namespace
}  // namespace zqx
