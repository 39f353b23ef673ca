/*
 * Tests LoadMotion and SaveMotion, which read and write motion text files. Each file holds a
 * header line, a keyframe count, an eight-character reserved line, and then "KFRM" lines, each
 * followed by its pose, LED and buzzer lines. Loading checks the extension, the header kind, the
 * width of each recognised line and whether the count matches the number of KFRM lines, and it
 * reports a MotionFileStatus. On failure, nothing from the file reaches the target motion. Saving
 * writes keyframes in time order and refuses any motion it cannot write as valid lines, leaving an
 * existing file untouched. Each test works in its own ScratchDir.
 */
#include "core/model/motion_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/file_io.h"
#include "support/data_file_text.h"
#include "support/scratch_dir.h"

namespace zqx {
namespace {

using test::Code;
using test::kDate;
using test::kModelFixtures;
using test::Lines;
using test::ReadBytes;
using test::ScratchDir;

// The expected header for fixtures and for saves made with kDate.
const std::string kHeader = "ZQX7EMTNTX000120240315";

// Writes the text to a file under the given name and loads it, so tests can vary both content and
// file name.
MotionFileStatus LoadText(const ScratchDir& dir, const std::string& text, CMotionData& motion,
                          const char* name = "m.mtn") {
    return LoadMotion(dir.Write(name, text), motion);
}

// --- Loading ---

TEST(MotionFileTest, LoadsKeyframesWithTheirEntries) {
    CMotionData motion;
    ASSERT_EQ(LoadMotion(kModelFixtures / "walk.mtn", motion), MotionFileStatus::Ok);
    EXPECT_EQ(motion.Header, kHeader);
    EXPECT_EQ(motion.ReservedText(), "00000000");
    ASSERT_EQ(motion.KeyframeCount(), 3);
    const tagMOTIONDATA& k0 = *motion.GetKeyframe(0);
    EXPECT_EQ(k0.Time(), 0);
    ASSERT_EQ(k0.Poses.size(), 1u);
    EXPECT_EQ(k0.Poses[0].Name(), "stand.pos");
    const tagMOTIONDATA& k1 = *motion.GetKeyframe(1);
    EXPECT_EQ(k1.Time(), 10);
    EXPECT_EQ(k1.Text(), "KFRM000010");
    ASSERT_EQ(k1.Poses.size(), 1u);
    EXPECT_EQ(k1.Poses[0].Time(), 10);
    // Ids are not part of the file text, so a loaded pose has id 0.
    EXPECT_EQ(k1.Poses[0].Id(), 0);
    ASSERT_EQ(k1.Leds.size(), 1u);
    EXPECT_EQ(k1.Leds[0].Channel(), 1);
    EXPECT_EQ(k1.Leds[0].Start(), 10);
    EXPECT_EQ(k1.Leds[0].Duration(), 40);
    ASSERT_EQ(k1.Buzzers.size(), 1u);
    EXPECT_EQ(k1.Buzzers[0].Duration(), 20);
    const tagMOTIONDATA& k2 = *motion.GetKeyframe(2);
    ASSERT_EQ(k2.Leds.size(), 2u);
    EXPECT_EQ(k2.Leds[0].Value(), 5);
    EXPECT_EQ(k2.Leds[1].Channel(), 1);
}

// The smallest useful file: header, count 1, reserved line, one keyframe and one pose.
TEST(MotionFileTest, TheFiveLineMotionLoads) {
    ScratchDir dir;
    CMotionData motion;
    ASSERT_EQ(
        LoadText(dir, Lines({kHeader, "1", "00000000", "KFRM000000", "PNMEstand.pos"}), motion),
        MotionFileStatus::Ok);
    ASSERT_EQ(motion.KeyframeCount(), 1);
    EXPECT_EQ(motion.GetKeyframe(0)->Poses[0].Text(), "PNMEstand.pos");
}

// Codes seen here are 2 for a wrong kind or short header, 3 for a bad line and 5 for a count
// mismatch. The reserved line must be exactly eight characters, and the count must be unsigned
// digits. KFRM, LD and BZ lines must be 10, 22 and 20 characters. A pose name must be 5 to 255
// characters. An entry line before the first KFRM fails, and lines with any other prefix are
// ignored. A huge count saturates and then mismatches.
TEST(MotionFileTest, LineRules) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int code;
    };
    const std::string longName(255, 'n');
    const std::vector<Case> cases = {
        {"kind", {"ZQX7POSETX000120240315", "1", "00000000", "KFRM000000", "PNMEstand.pos"}, 2},
        {"short header", {"ZQX7EMT"}, 2},
        {"date not examined", {"ZQX7EMTN", "1", "00000000", "KFRM000000", "PNMEstand.pos"}, 0},
        {"line 3 of 7", {kHeader, "1", "0000000", "KFRM000000", "PNMEstand.pos"}, 3},
        {"line 3 of 9", {kHeader, "1", "000000000", "KFRM000000", "PNMEstand.pos"}, 3},
        {"no line 3", {kHeader, "0"}, 3},
        {"no line 2", {kHeader}, 3},
        {"count text", {kHeader, "one", "00000000", "KFRM000000", "PNMEstand.pos"}, 3},
        {"negative count", {kHeader, "-1", "00000000", "KFRM000000", "PNMEstand.pos"}, 3},
        {"KFRM of 9", {kHeader, "1", "00000000", "KFRM00000", "PNMEstand.pos"}, 3},
        {"KFRM of 11", {kHeader, "1", "00000000", "KFRM0000000", "PNMEstand.pos"}, 3},
        {"PNME of 8", {kHeader, "1", "00000000", "KFRM000000", "PNMEa.po"}, 3},
        {"PNME of 9", {kHeader, "1", "00000000", "KFRM000000", "PNMEa.pos"}, 0},
        {"name of 255", {kHeader, "1", "00000000", "KFRM000000", "PNME" + longName}, 0},
        {"name of 256", {kHeader, "1", "00000000", "KFRM000000", "PNME" + longName + "x"}, 3},
        {"LD of 21", {kHeader, "1", "00000000", "KFRM000000", "LD0100000001500000004"}, 3},
        {"LD of 23", {kHeader, "1", "00000000", "KFRM000000", "LD010000000150000000400"}, 3},
        {"BZ of 19", {kHeader, "1", "00000000", "KFRM000000", "BZ00000000150000004"}, 3},
        {"BZ of 21", {kHeader, "1", "00000000", "KFRM000000", "BZ0000000015000000400"}, 3},
        {"PNME first", {kHeader, "1", "00000000", "PNMEstand.pos", "KFRM000000"}, 3},
        {"LD first", {kHeader, "1", "00000000", "LD01000000015000000040", "KFRM000000"}, 3},
        {"BZ first", {kHeader, "1", "00000000", "BZ000000015000000040", "KFRM000000"}, 3},
        {"XYZ ignored", {kHeader, "1", "00000000", "KFRM000000", "XYZ", "PNMEstand.pos"}, 0},
        {"other lines", {kHeader, "1", "00000000", "", "// note", "KFRM000000", "L", "B"}, 0},
        {"two for three", {kHeader, "3", "00000000", "KFRM000000", "PNMEa.pos", "KFRM000010"}, 5},
        {"three for one", {kHeader, "1", "00000000", "KFRM000000", "KFRM000001", "KFRM000002"}, 5},
        {"huge count", {kHeader, "99999999999999", "00000000", "KFRM000000", "PNMEa.pos"}, 5},
        {"no KFRM, count 2", {kHeader, "2", "00000000"}, 5},
        {"no KFRM, count 0", {kHeader, "0", "00000000", "XYZ"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        CMotionData motion;
        EXPECT_EQ(Code(LoadText(dir, Lines(c.lines), motion)), c.code);
        // A failed load leaves the fresh motion without keyframes.
        if (c.code != 0) {
            EXPECT_EQ(motion.KeyframeCount(), 0);
        }
    }
}

TEST(MotionFileTest, ACountMismatchLeavesTheMotionEmpty) {
    ScratchDir dir;
    CMotionData motion;
    motion.SetReserved(12, 34);
    // The count says 3, but only two KFRM lines follow.
    EXPECT_EQ(LoadText(dir,
                       Lines({kHeader, "3", "00050006", "KFRM000000", "PNMEstand.pos", "KFRM000010",
                              "PNMEwalk.pos"}),
                       motion),
              MotionFileStatus::CountMismatch);
    EXPECT_EQ(motion.KeyframeCount(), 0);
    EXPECT_EQ(motion.ReservedText(), "00120034");  // nothing of the file reached the target
    EXPECT_EQ(motion.Header, "");
}

TEST(MotionFileTest, ExtensionIsTheLastThreeCharacters) {
    const std::string text = Lines({kHeader, "1", "00000000", "KFRM000000", "PNMEstand.pos"});
    struct Case {
        const char* name;
        int code;
    };
    // Only the last three characters are compared, and case matters, so "abcmtn" loads while
    // "walk.MTN" fails with 1.
    for (const Case& c : std::vector<Case>{{"walk.mtn", 0},
                                           {"abcmtn", 0},
                                           {"walk.MTN", 1},
                                           {"walk.mt", 1},
                                           {"walk.mtn~", 1},
                                           {"walk.pos", 1}}) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        CMotionData motion;
        EXPECT_EQ(Code(LoadText(dir, text, motion, c.name)), c.code);
    }
}

// A successful load overwrites the target's Header and reserved text with the file's.
TEST(MotionFileTest, HeaderAndReservedNumbersAloneDoNotMakeAMotionNotNew) {
    CMotionData edited;
    edited.SetReserved(1, 2);
    edited.Header = "x";
    ASSERT_EQ(LoadMotion(kModelFixtures / "walk.mtn", edited), MotionFileStatus::Ok);
    EXPECT_EQ(edited.ReservedText(), "00000000");
    EXPECT_EQ(edited.Header, kHeader);
}

TEST(MotionFileTest, KeyframesAreKeptInTimeOrderOnePerTime) {
    ScratchDir dir;
    CMotionData motion;
    // The count 3 counts KFRM lines, not distinct times. The two lines at 20 merge into one
    // keyframe that keeps its entries in file order, and keyframes end up sorted by time.
    ASSERT_EQ(LoadText(dir,
                       Lines({kHeader, "3", "00000000", "KFRM000020", "PNMEc.pos", "KFRM000010",
                              "PNMEa.pos", "KFRM000020", "PNMEd.pos", "BZ000000002000000005"}),
                       motion),
              MotionFileStatus::Ok);
    ASSERT_EQ(motion.KeyframeCount(), 2);
    EXPECT_EQ(motion.GetKeyframe(0)->Time(), 10);
    const tagMOTIONDATA& k = *motion.GetKeyframe(1);
    EXPECT_EQ(k.Time(), 20);
    ASSERT_EQ(k.Poses.size(), 2u);
    EXPECT_EQ(k.Poses[0].Name(), "c.pos");
    EXPECT_EQ(k.Poses[1].Name(), "d.pos");
    EXPECT_EQ(k.Buzzers.size(), 1u);
}

TEST(MotionFileTest, CrLfLinesReadLikeLfLines) {
    const std::vector<std::string> lines = {
        kHeader,     "2",          "00000000",  "KFRM000000",
        "PNMEa.pos", "KFRM000010", "PNMEb.pos", "LD01000000001000000040"};
    ScratchDir dir;
    CMotionData lf;
    CMotionData crlf;
    ASSERT_EQ(LoadText(dir, Lines(lines), lf, "lf.mtn"), MotionFileStatus::Ok);
    // Lines joined with CRLF load to a motion equal to the LF version, because the CR ending each
    // line is dropped.
    ASSERT_EQ(LoadText(dir, Lines(lines, "\r\n"), crlf, "crlf.mtn"), MotionFileStatus::Ok);
    EXPECT_EQ(lf, crlf);
    EXPECT_EQ(crlf.GetKeyframe(1)->Poses[0].Text(), "PNMEb.pos");
    // A CR left inside a kept line is refused: it could not be written back.
    CMotionData stray;
    EXPECT_EQ(LoadText(dir, Lines({kHeader, "1", "00000000", "KFRM000000", "PNMEa.pos\r"}, "\r\n"),
                       stray, "cr.mtn"),
              MotionFileStatus::BadLine);
}

TEST(MotionFileTest, LongLinesFail) {
    ScratchDir dir;
    CMotionData motion;
    const std::string huge(kMaxLineLength + 1, 'x');
    // Any line longer than kMaxLineLength fails, even an ignored line, the header or the count.
    EXPECT_EQ(
        LoadText(dir, Lines({kHeader, "1", "00000000", "KFRM000000", "PNMEa.pos", huge}), motion),
        MotionFileStatus::BadLine);
    EXPECT_EQ(LoadText(dir, Lines({kHeader + huge, "0", "00000000"}), motion),
              MotionFileStatus::BadLine);
    EXPECT_EQ(LoadText(dir, Lines({kHeader, "0" + huge, "00000000"}), motion),
              MotionFileStatus::BadLine);
    EXPECT_EQ(LoadText(dir, Lines({kHeader, "1", "00000000", "KFRM000000", "PNME" + huge}), motion),
              MotionFileStatus::BadLine);
    EXPECT_EQ(motion.KeyframeCount(), 0);
}

// --- Saving ---

TEST(MotionFileTest, SavesTheFiveLineMotion) {
    // The file starts with a header built from the kind and kDate, and every line ends in LF, the
    // last one included.
    CMotionData motion;
    motion.AddPoseName(CPoseNameData(1, 0, "stand.pos"));
    ScratchDir dir;
    const auto path = dir.Path() / "m.mtn";
    ASSERT_EQ(SaveMotion(path, motion, kDate), MotionFileStatus::Ok);
    EXPECT_EQ(ReadBytes(path), "ZQX7EMTNTX000120240315\n1\n00000000\nKFRM000000\nPNMEstand.pos\n");
}

TEST(MotionFileTest, LedAndBuzzerLinesAndTheOrderWithinAKeyframe) {
    CMotionData motion;
    motion.AddBuzzer(CBuzzerData(3, 0, 150, 40));
    motion.AddLed(CLedData(2, 1, 0, 150, 40));
    motion.AddPoseName(CPoseNameData(1, 150, "b.pos"));
    motion.AddPoseName(CPoseNameData(4, 0, "a.pos"));
    motion.SetReserved(12, 9999);
    ScratchDir dir;
    const auto path = dir.Path() / "m.mtn";
    // Keyframes are written in time order whatever order they were added in. Within a keyframe,
    // poses come first, then LEDs, then buzzers. The count line gives the number of keyframes, and
    // the reserved numbers 12 and 9999 become "00129999".
    ASSERT_EQ(SaveMotion(path, motion, kDate), MotionFileStatus::Ok);
    EXPECT_EQ(ReadBytes(path),
              "ZQX7EMTNTX000120240315\n"
              "2\n"
              "00129999\n"
              "KFRM000000\n"
              "PNMEa.pos\n"
              "KFRM000150\n"
              "PNMEb.pos\n"
              "LD01000000015000000040\n"
              "BZ000000015000000040\n");
}

TEST(MotionFileTest, SaveRefusesWhatItCannotWriteAsValidLines) {
    struct Case {
        const char* what;
        std::string name;
        int code;
    };
    // Pose names with a line break, or outside 5..255 characters, give code 3.
    const std::vector<Case> cases = {
        {"LF in name", "a\nb.pos", 3},
        {"CR in name", "ab.pos\r", 3},
        {"name of 4", "a.po", 3},
        {"name of 5", "a.pos", 0},
        {"name of 255", std::string(251, 'n') + ".pos", 0},
        {"name of 256", std::string(252, 'n') + ".pos", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMotionData motion;
        motion.AddPoseName(CPoseNameData(1, 0, "ok.pos"));
        motion.AddPoseName(CPoseNameData(2, 10, c.name));
        ScratchDir dir;
        const auto path = dir.Write("m.mtn", "old bytes");
        EXPECT_EQ(Code(SaveMotion(path, motion, kDate)), c.code);
        // A refused save leaves the old bytes and creates no other file in the folder.
        if (c.code != 0) {
            EXPECT_EQ(ReadBytes(path), "old bytes");
            EXPECT_EQ(dir.EntryCount(), 1);
        }
    }
    CMotionData motion;
    ScratchDir dir;
    // An empty motion, and a date too short for the header, are both refused as FormatError. No
    // file is created in either case.
    EXPECT_EQ(SaveMotion(dir.Path() / "empty.mtn", motion, kDate), MotionFileStatus::FormatError);
    motion.AddPoseName(CPoseNameData(1, 0, "ok.pos"));
    EXPECT_EQ(SaveMotion(dir.Path() / "d.mtn", motion, "2024"), MotionFileStatus::FormatError);
    // A text whose prefix is wrong cannot be saved as a pose line.
    motion.FindPoseName(1)->SetText("XNMEok.pos");  // a text without its prefix
    EXPECT_EQ(SaveMotion(dir.Path() / "p.mtn", motion, kDate), MotionFileStatus::BadLine);
    EXPECT_EQ(dir.EntryCount(), 0);
}

// The ids are all 0, because ids are not stored in the file. Time 999999 and a 255-character name
// sit at their limits. Setting Header to the one the save writes lets the loaded object compare
// equal.
TEST(MotionFileTest, RoundTripGivesTheSameObjectAndTheSameBytes) {
    CMotionData motion;
    motion.SetReserved(1, 2);
    motion.AddPoseName(CPoseNameData(0, 0, "init0000.pos"));
    motion.AddPoseName(CPoseNameData(0, 25, "walk1.pos"));
    motion.AddLed(CLedData(0, 0, 3, 25, 10));
    motion.AddLed(CLedData(0, 1, 0, 25, 15));
    motion.AddBuzzer(CBuzzerData(0, 7, 40, 5));
    motion.AddPoseName(CPoseNameData(0, 999999, std::string(251, 'z') + ".pos"));
    motion.Header = DataFileHeader("EMTN", kDate);

    ScratchDir dir;
    ASSERT_EQ(SaveMotion(dir.Path() / "a.mtn", motion, kDate), MotionFileStatus::Ok);
    CMotionData read;
    ASSERT_EQ(LoadMotion(dir.Path() / "a.mtn", read), MotionFileStatus::Ok);
    EXPECT_EQ(read, motion);
    ASSERT_EQ(SaveMotion(dir.Path() / "b.mtn", read, kDate), MotionFileStatus::Ok);
    EXPECT_EQ(ReadBytes(dir.Path() / "b.mtn"), ReadBytes(dir.Path() / "a.mtn"));
}

// "KFRM00001x" reads as time 1 because the digits stop at 'x'. The line is still written back
// unchanged, and so are the reserved, LED and buzzer texts.
TEST(MotionFileTest, VerbatimTextsSurviveARoundTrip) {
    // Texts that parse to other numbers are kept as they were read.
    const std::string text = Lines({kHeader, "1", "12ab####", "KFRM00001x", "PNMEa.pos",
                                    "LDxx0000000010000000zz", "BZ0000000001000000-1"});
    ScratchDir dir;
    CMotionData motion;
    ASSERT_EQ(LoadText(dir, text, motion), MotionFileStatus::Ok);
    EXPECT_EQ(motion.GetKeyframe(0)->Time(), 1);
    ASSERT_EQ(SaveMotion(dir.Path() / "out.mtn", motion, kDate), MotionFileStatus::Ok);
    EXPECT_EQ(ReadBytes(dir.Path() / "out.mtn"), text);
}

}  // namespace
}  // namespace zqx
