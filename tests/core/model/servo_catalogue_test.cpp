/*
 * Tests ServoCatalogue, which reads a definition file Servo.def from a directory and then one type
 * file per definition line. A definition line holds a name, an integer code and a relative file
 * name, separated by tabs. A type file holds fourteen lines that fill a ServoTypeRecord. Load
 * returns a status and a list of problems, each giving file, line and message, and goes on past
 * bad lines where it can. FindByCode and ApplyServoType use the first entry with a code;
 * ApplyServoType copies that entry's values into a CServoParamData row.
 */
#include "core/model/servo_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/base/ini_file.h"
#include "support/scratch_dir.h"

namespace zqx {
namespace {

using test::ScratchDir;

// A well-formed type file; `lines` replaces line n (1-based) where given.
std::string TypeFile(std::map<int, std::string> lines = {}, const char* eol = "\n") {
    // The fourteen lines in order are: display name; nine integer values (acceleration time, the
    // two read by Value(2) and Value(3), punch, CCW and CW slope, max torque, max and min angle);
    // description; capture-check flag; hex model number; and no-read-back flag.
    const char* const base[14] = {"ZS Test",      "20", "2",      "3",   "8",
                                  "31",           "32", "100",    "135", "-135",
                                  "A test servo", "1",  "0x3100", "0"};
    std::string out;
    for (int n = 1; n <= 14; ++n) {
        const auto it = lines.find(n);
        // Replacements go by 1-based line number, so {5, "eight"} replaces the punch line.
        out += (it != lines.end() ? it->second : base[n - 1]);
        // eol lets a test write the same content with CR LF line ends.
        out += eol;
    }
    return out;
}

ServoCatalogueLoadResult LoadFrom(const ScratchDir& dir, ServoCatalogue& catalogue) {
    return catalogue.Load(dir.Path());
}

TEST(ServoCatalogue, ReadsTheDefinitionAndEveryTypeFile) {
    ScratchDir dir;
    // Blanks around the code are dropped, but the name keeps its trailing blank. The backslash
    // path finds the file written as sub/wide.txt.
    dir.Write("Servo.def",
              "Standard\t1\tstd.txt\r\n"
              "Wide Range \t 40 \tsub\\wide.txt\r\n");
    dir.Write("std.txt", TypeFile({}, "\r\n"));
    dir.Write(
        "sub/wide.txt",
        TypeFile({{1, "Wide"}, {9, "150"}, {10, "-150"}, {12, "0"}, {13, "ff1A"}, {14, "1"}}));

    ServoCatalogue catalogue;
    const ServoCatalogueLoadResult result = LoadFrom(dir, catalogue);
    EXPECT_TRUE(result.Ok());
    EXPECT_TRUE(result.problems.empty());
    ASSERT_EQ(catalogue.Size(), 2u);

    const ServoTypeEntry& first = *catalogue.Get(0);
    EXPECT_EQ(first.name, "Standard");
    EXPECT_EQ(first.code, 1);
    EXPECT_EQ(first.record.name, "ZS Test");
    EXPECT_EQ(first.record.description, "A test servo");
    EXPECT_EQ(first.record.AccelerationTime(), 20);
    EXPECT_EQ(first.record.Value(2), 2);
    EXPECT_EQ(first.record.Value(3), 3);
    EXPECT_EQ(first.record.Punch(), 8);
    EXPECT_EQ(first.record.CcwSlope(), 31);
    EXPECT_EQ(first.record.CwSlope(), 32);
    EXPECT_EQ(first.record.MaxTorque(), 100);
    EXPECT_EQ(first.record.MaxAngle(), 135);
    EXPECT_EQ(first.record.MinAngle(), -135);
    EXPECT_TRUE(first.record.CaptureCheck());
    EXPECT_EQ(first.record.ModelNumber(), 0x3100u);
    EXPECT_FALSE(first.record.NoReadBack());

    const ServoTypeEntry& second = *catalogue.Get(1);
    EXPECT_EQ(second.name, "Wide Range ");  // the name is kept as written
    EXPECT_EQ(second.code, 40);
    EXPECT_EQ(second.record.name, "Wide");
    EXPECT_EQ(second.record.MaxAngle(), 150);
    EXPECT_FALSE(second.record.CaptureCheck());
    // The model number is read as hex, with or without a 0x prefix and in either case: ff1A gives
    // 0xFF1A.
    EXPECT_EQ(second.record.ModelNumber(), 0xFF1Au);
    EXPECT_TRUE(second.record.NoReadBack());
}

TEST(ServoCatalogue, StopsAtTheFirstEmptyLine) {
    ScratchDir dir;
    // Only two type files are read: the third type file does not exist, and the fourth line
    // (after the empty one) would be malformed.
    dir.Write("Servo.def", "A\t1\ta.txt\r\nB\t2\tb.txt\r\n\r\nC\t3\tc.txt\r\nnot a definition\n");
    dir.Write("a.txt", TypeFile());
    dir.Write("b.txt", TypeFile());
    ServoCatalogue catalogue;
    const ServoCatalogueLoadResult result = LoadFrom(dir, catalogue);
    EXPECT_TRUE(result.Ok()) << result.problems.size();
    ASSERT_EQ(catalogue.Size(), 2u);
    EXPECT_EQ(catalogue.Get(1)->name, "B");
    // Get past the last entry gives nullptr.
    EXPECT_EQ(catalogue.Get(2), nullptr);
}

TEST(ServoCatalogue, MissingDefinitionGivesAnEmptyCatalogue) {
    ScratchDir dir;
    ServoCatalogue catalogue;
    ServoTypeEntry kept;
    kept.code = 9;
    // An entry already in the catalogue must be gone after Load, even when Load fails.
    catalogue.Append(kept);
    const ServoCatalogueLoadResult result = LoadFrom(dir, catalogue);
    EXPECT_EQ(result.status, ServoCatalogueStatus::DefMissing);
    ASSERT_EQ(result.problems.size(), 1u);
    // The single problem names the definition file that was not found.
    EXPECT_EQ(result.problems[0].file, dir.Path() / "Servo.def");
    EXPECT_TRUE(catalogue.Empty());

    // A definition file holding NUL bytes also counts as missing, even though a good line comes
    // before them.
    dir.Write("Servo.def", std::string("A\t1\ta.txt\n\0\0", 12));
    EXPECT_EQ(LoadFrom(dir, catalogue).status, ServoCatalogueStatus::DefMissing);
    EXPECT_TRUE(catalogue.Empty());
}

TEST(ServoCatalogue, SkipsMalformedDefinitionLines) {
    const std::string name63(63, 'n');
    const std::string name64(64, 'n');
    const std::string file64 = std::string(60, 'f') + ".txt";
    struct Case {
        std::string line;
        bool accepted;
    };
    // Names of up to 63 bytes pass and 64 fail, and a 64-byte file name fails. Blanks after the
    // file name are allowed. Tabs must separate exactly three fields, and the code must be a whole
    // number that fits int32.
    const Case cases[] = {
        {name63 + "\t7\tok.txt", true},
        {"name\t7\tok.txt \t", true},  // blanks after the file name
        {name64 + "\t7\tok.txt", false},
        {"name\t7\t" + file64, false},
        {"name 7 ok.txt", false},
        {"name\t7", false},
        {"name\tseven\tok.txt", false},
        {"name\t7x\tok.txt", false},
        {"name\t99999999999\tok.txt", false},
        {"name\t7\t", false},
        {"name\t7\tok.txt\textra", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScratchDir dir;
        dir.Write("Servo.def", "First\t1\tok.txt\n" + c.line + "\nLast\t2\tok.txt\n");
        dir.Write("ok.txt", TypeFile());
        ServoCatalogue catalogue;
        const ServoCatalogueLoadResult result = LoadFrom(dir, catalogue);
        if (c.accepted) {
            EXPECT_TRUE(result.Ok());
            EXPECT_EQ(catalogue.Size(), 3u);
            continue;
        }
        EXPECT_EQ(result.status, ServoCatalogueStatus::DefMalformed);
        ASSERT_EQ(result.problems.size(), 1u);
        EXPECT_EQ(result.problems[0].line, 2);
        ASSERT_EQ(catalogue.Size(), 2u);
        EXPECT_EQ(catalogue.Get(0)->name, "First");
        EXPECT_EQ(catalogue.Get(1)->name, "Last");
    }
}

TEST(ServoCatalogue, HoldsAtMost32Types) {
    ScratchDir dir;
    std::string def;
    for (int i = 1; i <= 34; ++i) {
        // Lines T1 to T34, with codes 1 to 34, all point at one type file.
        def += "T" + std::to_string(i) + "\t" + std::to_string(i) + "\tt.txt\n";
    }
    dir.Write("Servo.def", def);
    dir.Write("t.txt", TypeFile());
    ServoCatalogue catalogue;
    const ServoCatalogueLoadResult result = LoadFrom(dir, catalogue);
    EXPECT_EQ(catalogue.Size(), 32u);
    EXPECT_EQ(catalogue.Get(31)->code, 32);
    EXPECT_EQ(result.status, ServoCatalogueStatus::DefMalformed);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0].line, 33);
}

TEST(ServoCatalogue, ZeroesTheRecordOfAMissingOrMalformedTypeFile) {
    struct Case {
        const char* name;
        std::string contents;  // empty: no file
        ServoCatalogueStatus status;
        int line;
    };
    const Case cases[] = {
        {"missing", "", ServoCatalogueStatus::TypeFileMissing, 0},
        {"value not a number", TypeFile({{5, "eight"}}), ServoCatalogueStatus::TypeFileMalformed,
         5},
        {"value with trailing text", TypeFile({{2, "20 ms"}}),
         ServoCatalogueStatus::TypeFileMalformed, 2},
        {"value beyond int32", TypeFile({{8, "2147483648"}}),
         ServoCatalogueStatus::TypeFileMalformed, 8},
        {"display name 64 bytes", TypeFile({{1, std::string(64, 'd')}}),
         ServoCatalogueStatus::TypeFileMalformed, 1},
        {"description 128 bytes", TypeFile({{11, std::string(128, 'd')}}),
         ServoCatalogueStatus::TypeFileMalformed, 11},
        {"model number not hex", TypeFile({{13, "0xZZ"}}), ServoCatalogueStatus::TypeFileMalformed,
         13},
        {"model number past 32 bits", TypeFile({{13, "0x100000000"}}),
         ServoCatalogueStatus::TypeFileMalformed, 13},
        {"read-back mark missing", TypeFile().substr(0, TypeFile().size() - 2),
         ServoCatalogueStatus::TypeFileMalformed, 14},
        {"holds NUL bytes", std::string("ZS\0", 3) + TypeFile(),
         ServoCatalogueStatus::TypeFileMalformed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        dir.Write("Servo.def", "Good\t1\tgood.txt\nBad\t2\tbad.txt\n");
        dir.Write("good.txt", TypeFile());
        if (!c.contents.empty()) {
            dir.Write("bad.txt", c.contents);
        }
        ServoCatalogue catalogue;
        const ServoCatalogueLoadResult result = LoadFrom(dir, catalogue);
        EXPECT_EQ(result.status, c.status);
        ASSERT_EQ(result.problems.size(), 1u);
        EXPECT_EQ(result.problems[0].file, dir.Path() / "bad.txt");
        EXPECT_EQ(result.problems[0].line, c.line);
        // The message names the definition entry in double quotes.
        EXPECT_NE(result.problems[0].message.find("\"Bad\""), std::string::npos);

        ASSERT_EQ(catalogue.Size(), 2u);  // the entry stays, with nothing known about it
        EXPECT_EQ(catalogue.Get(1)->code, 2);
        // The failed file leaves a default record, while the good entry keeps its torque of 100.
        EXPECT_EQ(catalogue.Get(1)->record, ServoTypeRecord{});
        EXPECT_EQ(catalogue.Get(0)->record.MaxTorque(), 100);
    }
}

TEST(ServoCatalogue, AcceptsTheLimitsOfItsFields) {
    ScratchDir dir;
    dir.Write("Servo.def", "A\t-5\ta.txt\n");
    // These are the widest accepted values: a 63-byte display name, a 127-byte description,
    // INT32_MIN, and an uppercase 0X prefix with all bits set. A negative code and lines after the
    // fourteenth are accepted too.
    dir.Write("a.txt", TypeFile({{1, std::string(63, 'd')},
                                 {11, std::string(127, 'e')},
                                 {2, "-2147483648"},
                                 {13, "0XFFFFFFFF"}}) +
                           "extra lines are ignored\n");
    ServoCatalogue catalogue;
    ASSERT_TRUE(LoadFrom(dir, catalogue).Ok());
    const ServoTypeRecord& rec = catalogue.Get(0)->record;
    EXPECT_EQ(rec.name.size(), 63u);
    EXPECT_EQ(rec.description.size(), 127u);
    EXPECT_EQ(rec.AccelerationTime(), -2147483647 - 1);
    EXPECT_EQ(rec.ModelNumber(), 0xFFFFFFFFu);
    EXPECT_EQ(catalogue.Get(0)->code, -5);
}

TEST(ServoCatalogue, FindsTheFirstEntryOfACode) {
    ServoCatalogue catalogue;
    for (const auto& [name, code] : {std::pair{"A", 3}, std::pair{"B", 7}, std::pair{"C", 3}}) {
        ServoTypeEntry e;
        e.name = name;
        e.code = code;
        catalogue.Append(e);
    }
    // Lookups return the first match, so code 3 gives A, not C; no match gives nullptr and -1.
    EXPECT_EQ(catalogue.FindByCode(3)->name, "A");
    EXPECT_EQ(catalogue.IndexOfCode(7), 1);
    EXPECT_EQ(catalogue.FindByCode(4), nullptr);
    EXPECT_EQ(catalogue.IndexOfCode(4), -1);
    EXPECT_EQ(catalogue.Get(-1), nullptr);
    EXPECT_EQ(catalogue.Get(3), nullptr);
}

TEST(ServoCatalogue, JoinCopiesTheTypeValuesIntoARow) {
    ServoCatalogue catalogue;
    ServoTypeEntry first;
    first.code = 2;
    first.record.values = {11, 12, 13, 14, 15, 16, 17, 18, 19};
    ServoTypeEntry shadowed = first;
    shadowed.record.values = {91, 92, 93, 94, 95, 96, 97, 98, 99};
    catalogue.Append(first);
    catalogue.Append(shadowed);

    CServoParamData row;
    row.Type = 2;
    row.Margine = 5;
    row.RevMarg = 6;
    // Code 2 matches the first entry, not the shadowed one, so its values are used. The first
    // value goes to Time, the fourth to Punch, the fifth to RevSlo, the sixth to Slo and the
    // seventh to Torq.
    EXPECT_TRUE(ApplyServoType(row, catalogue));
    EXPECT_EQ(row.Time, 11);
    EXPECT_EQ(row.Punch, 14);
    EXPECT_EQ(row.RevSlo, 15);
    EXPECT_EQ(row.Slo, 16);
    EXPECT_EQ(row.Torq, 17);
    EXPECT_EQ(row.Margine, 5);  // margins are not type values of the join
    EXPECT_EQ(row.RevMarg, 6);

    CServoParamData unknown;
    unknown.Type = 8;
    unknown.Torq = 55;
    const CServoParamData before = unknown;
    // An unknown Type returns false and leaves the row exactly as it was.
    EXPECT_FALSE(ApplyServoType(unknown, catalogue));
    EXPECT_EQ(unknown, before);
}

TEST(ServoCatalogue, ShippedCatalogueIsCompleteAndCoversTheShippedSettings) {
    ServoCatalogue catalogue;
    const ServoCatalogueLoadResult result =
        catalogue.Load(std::filesystem::path(ZQX_SOURCE_DIR) / "data" / "Data" / "Servo");
    // Each problem from the shipped directory becomes its own failure, with file and line.
    for (const ServoCatalogueProblem& p : result.problems) {
        ADD_FAILURE() << p.file << ":" << p.line << ": " << p.message;
    }
    // The shipped catalogue needs at least four types with unique codes. Each needs a display
    // name, a max angle above its min, a positive torque and a non-zero model number. At least one
    // type must have no read-back and at least one capture check.
    ASSERT_GE(catalogue.Size(), 4u);
    int noReadBack = 0;
    int captureCheck = 0;
    std::set<int> codes;
    for (const ServoTypeEntry& e : catalogue.Entries()) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(codes.insert(e.code).second) << "code used twice";
        EXPECT_FALSE(e.record.name.empty());
        EXPECT_GT(e.record.MaxAngle(), e.record.MinAngle());
        EXPECT_GT(e.record.MaxTorque(), 0);
        EXPECT_NE(e.record.ModelNumber(), 0u);
        noReadBack += e.record.NoReadBack() ? 1 : 0;
        captureCheck += e.record.CaptureCheck() ? 1 : 0;
    }
    EXPECT_GE(noReadBack, 1);
    EXPECT_GE(captureCheck, 1);

    IniFile ini;
    ASSERT_EQ(ini.Load(std::filesystem::path(ZQX_SOURCE_DIR) / "data" / "ZaziraDavaroZQX70.ini"),
              IniStatus::Ok);
    // Every TYPE1 to TYPE60 key in the SERVO section must name a code the catalogue has. A missing
    // key reads as 0, which then must be found too.
    for (int n = 1; n <= 60; ++n) {
        const int type = ini.GetInt("SERVO", "TYPE" + std::to_string(n), 0);
        EXPECT_NE(catalogue.FindByCode(type), nullptr) << "TYPE" << n << "=" << type;
    }
}

}  // namespace
}  // namespace zqx
