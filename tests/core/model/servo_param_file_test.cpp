/*
 * Tests the servo parameter file. SaveServoParamFile writes a CServoTable as a header line, the
 * table's Count, a fixed comment and one 16-field comma-separated line per row. ReadServoParamFile
 * and ParseServoParamText read it back into a table, with a status and the failing line. Row
 * builds a fully set row, TwoServos a two-row table, and SplitLines and SplitCommas take the
 * written text apart by hand. A save rewrites Header only on success, refuses text that would not
 * stay one field, and keeps the previous file when the write fails.
 */
#include "core/model/servo_param_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/file_io.h"
#include "support/file_faults.h"
#include "support/scratch_dir.h"

namespace zqx {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::ScratchDir;

// Every save here stamps this date into the header.
constexpr std::string_view kDate = "20240315";

CServoParamData Row(int id, const char* name, const char* part, double version) {
    CServoParamData r;
    r.Id = id;
    r.Name = name;
    r.Part = part;
    // Rotate follows the ID: 1 for odd, 0 for even.
    r.Rotate = id % 2;
    r.Version.Set(version);
    r.Comspeed = 115200;
    r.RLimit.Set(135.0);
    r.LRimit.Set(-45.0);
    r.InitAngle.Set(0.5);
    r.Torq = 4000 + id;
    r.Time = 10;
    r.Margine = 1;
    r.RevMarg = 2;
    r.Slo = 3;
    r.RevSlo = 4;
    r.Punch = 5;
    r.Type = 9;  // not part of the file
    // Loaded and UseServo differ from what a read produces, so the read test must reset them
    // before comparing.
    r.Loaded = 1;
    r.UseServo = 0;
    return r;
}

CServoTable TwoServos() {
    CServoTable t;
    // Count is set by hand. Append leaves it alone, as the written count of 2 shows for this
    // table.
    t.Count = 2;
    t.Append(Row(1, "S001", "Right shoulder", 1.0));
    t.Append(Row(2, "S002", "Left shoulder", 0.5));
    return t;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    LineSplitter splitter(text);
    // LineSplitter from file_io yields each line of the text until Next returns nothing.
    while (auto line = splitter.Next()) {
        lines.emplace_back(*line);
    }
    return lines;
}

std::vector<std::string> SplitCommas(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t pos = 0;
    while (true) {
        const std::size_t comma = line.find(',', pos);
        // With no comma left, substr(pos, npos) takes the rest. n commas give n+1 fields, empty
        // ones included.
        fields.push_back(line.substr(pos, comma == std::string::npos ? comma : comma - pos));
        if (comma == std::string::npos) {
            return fields;
        }
        pos = comma + 1;
    }
}

TEST(ServoParamFileTest, TwoServosGiveAFiveLineFile) {
    CServoTable table = TwoServos();
    ScratchDir dir;
    const auto path = dir.Path() / "init0000.prm";
    ASSERT_EQ(SaveServoParamFile(path, table, kDate), ServoParamFileStatus::Ok);
    // Angles are written with a sign, three integer digits and one decimal. The version column
    // drops leading zeros, giving 1.0 and .5.
    EXPECT_EQ(ReadBytes(path),
              "ZQX7PRAMTX000120240315\n"
              "2\n"
              "// Id, Name, Part, Rotate, Version, Comspeed, RLimit, LRimit, InitAngle, Torq, "
              "Time, Margine, RevMarg, Slo, RevSlo, Punch\n"
              "1,S001,Right shoulder,1,1.0,115200,+135.0,-045.0,+000.5,4001,10,1,2,3,4,5\n"
              "2,S002,Left shoulder,0,.5,115200,+135.0,-045.0,+000.5,4002,10,1,2,3,4,5\n");
    EXPECT_EQ(table.Header, "ZQX7PRAMTX000120240315");  // refilled
}

TEST(ServoParamFileTest, VersionColumnDropsLeadingZeros) {
    struct Case {
        std::string text;
        std::string column;
    };
    // Parse takes the five-character text, and the column strips only the zeros before the point,
    // so 000.0 gives .0. The text of hashes passes through unchanged.
    for (const Case& c : std::vector<Case>{{"001.0", "1.0"},
                                           {"000.5", ".5"},
                                           {"100.0", "100.0"},
                                           {"010.2", "10.2"},
                                           {"000.0", ".0"},
                                           {"#####", "#####"}}) {
        SCOPED_TRACE(c.text);
        CVersionField v;
        v.Parse(c.text);
        EXPECT_EQ(ServoParamVersionText(v), c.column);
    }
}

TEST(ServoParamFileTest, RowsParsedBackByHandGiveTheTableColumns) {
    CServoTable table;
    table.Count = 3;
    table.Append(Row(0, "S001", "Head", 100.0));
    table.Append(Row(17, "S002", "", 2.5));
    CServoParamData empty;  // a new row: InitAngle empty, Name ""
    empty.Id = 127;
    // Id 127 with all other fields left at their defaults covers a row with an empty Name and an
    // empty InitAngle.
    table.Append(empty);
    ScratchDir dir;
    const auto path = dir.Path() / "t.prm";
    ASSERT_EQ(SaveServoParamFile(path, table, kDate), ServoParamFileStatus::Ok);

    const std::vector<std::string> lines = SplitLines(ReadBytes(path));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], DataFileHeader("PRAM", kDate));
    EXPECT_EQ(lines[1], "3");
    EXPECT_EQ(lines[2], kServoParamFileComment);
    for (std::size_t i = 0; i < table.Size(); ++i) {
        SCOPED_TRACE(i);
        const CServoParamData& r = table.Rows()[i];
        const std::vector<std::string> f = SplitCommas(lines[3 + i]);
        ASSERT_EQ(f.size(), 16u);
        EXPECT_EQ(std::stoi(f[0]), r.Id);
        EXPECT_EQ(f[1], r.Name);
        EXPECT_EQ(f[2], r.Part);
        EXPECT_EQ(std::stoi(f[3]), r.Rotate);
        CVersionField v;
        // Padding the column back to five characters with zeros restores the text Parse expects:
        // .5 becomes 000.5.
        v.Parse(std::string(5 - f[4].size(), '0') + f[4]);
        EXPECT_EQ(v, r.Version);
        EXPECT_EQ(std::stoi(f[5]), r.Comspeed);
        EXPECT_EQ(f[6], r.RLimit.Text());
        EXPECT_EQ(f[7], r.LRimit.Text());
        EXPECT_EQ(f[8], r.InitAngle.Text());
        const std::vector<std::int32_t> ints = {r.Torq, r.Time,   r.Margine, r.RevMarg,
                                                r.Slo,  r.RevSlo, r.Punch};
        for (std::size_t k = 0; k < ints.size(); ++k) {
            EXPECT_EQ(std::stoi(f[9 + k]), ints[k]);
        }
    }
    // The empty InitAngle is written as six hashes, matching its Text().
    EXPECT_EQ(SplitCommas(lines[5])[8], "######");
    // Version 100.0 has no leading zero and is written whole.
    EXPECT_EQ(SplitCommas(lines[3])[4], "100.0");
}

TEST(ServoParamFileTest, AnAngleOfMinus45IsWrittenAsMinus045Point0) {
    CServoTable table;
    table.Count = 1;
    CServoParamData r = Row(1, "S001", "Knee", 1.0);
    r.RLimit.Set(-45.0);
    table.Append(r);
    ScratchDir dir;
    ASSERT_EQ(SaveServoParamFile(dir.Path() / "t.prm", table, kDate), ServoParamFileStatus::Ok);
    // Field 6 is RLimit: the sign stays and the integer part is zero-padded to three digits.
    EXPECT_EQ(SplitCommas(SplitLines(ReadBytes(dir.Path() / "t.prm"))[3])[6], "-045.0");
}

TEST(ServoParamFileTest, LineTwoIsTheCountFieldEvenWhenTheRowsDiffer) {
    CServoTable table = TwoServos();
    table.Count = 5;
    ScratchDir dir;
    ASSERT_EQ(SaveServoParamFile(dir.Path() / "t.prm", table, kDate), ServoParamFileStatus::Ok);
    const std::vector<std::string> lines = SplitLines(ReadBytes(dir.Path() / "t.prm"));
    EXPECT_EQ(lines[1], "5");
    EXPECT_EQ(lines.size(), 5u);  // every row, no more
}

TEST(ServoParamFileTest, AnEmptyTableWritesTheThreeHeadLines) {
    CServoTable table;
    ScratchDir dir;
    ASSERT_EQ(SaveServoParamFile(dir.Path() / "t.prm", table, kDate), ServoParamFileStatus::Ok);
    // A table with no rows still gets the header, count and comment lines.
    EXPECT_EQ(SplitLines(ReadBytes(dir.Path() / "t.prm")).size(), 3u);
}

TEST(ServoParamFileTest, TextsThatCannotBeOneFieldAreRefused) {
    // A comma, LF or CR would split or end the field, so any of them in Part gives BadText.
    for (const char* part : {"Arm, left", "Arm\nleft", "Arm\r"}) {
        SCOPED_TRACE(part);
        CServoTable table = TwoServos();
        table.Rows()[1].Part = part;
        table.Header = "old header";
        ScratchDir dir;
        const auto path = dir.Write("t.prm", "old bytes");
        EXPECT_EQ(SaveServoParamFile(path, table, kDate), ServoParamFileStatus::BadText);
        EXPECT_EQ(ReadBytes(path), "old bytes");
        EXPECT_EQ(table.Header, "old header");  // a refused save changes nothing
    }
    CServoTable table = TwoServos();
    // A comma inside an angle's text is refused the same way.
    table.Rows()[0].RLimit.Parse("+1,0.0");
    ScratchDir dir;
    EXPECT_EQ(SaveServoParamFile(dir.Path() / "t.prm", table, kDate),
              ServoParamFileStatus::BadText);
    table = TwoServos();
    // A date text of the wrong shape is refused before any file is made, so the directory stays
    // empty.
    EXPECT_EQ(SaveServoParamFile(dir.Path() / "t.prm", table, "2024-03-15"),
              ServoParamFileStatus::BadText);
    EXPECT_EQ(dir.EntryCount(), 0);
}

TEST(ServoParamFileTest, UnwritablePlacesGiveANonZeroCode) {
    CServoTable table = TwoServos();
    ScratchDir dir;
    // A missing parent directory and a path under a regular file both fail; only a non-zero status
    // is required.
    EXPECT_NE(SaveServoParamFile(dir.Path() / "missing" / "init0000.prm", table, kDate),
              ServoParamFileStatus::Ok);
    EXPECT_NE(SaveServoParamFile(test::UnderARegularFile(dir, "init0000.prm"), table, kDate),
              ServoParamFileStatus::Ok);
}

TEST(ServoParamFileTest, AFailedWriteKeepsThePreviousFile) {
    CServoTable table = TwoServos();
    ScratchDir dir;
    const auto path = dir.Path() / "init0000.prm";
    ASSERT_EQ(SaveServoParamFile(path, table, "20200101"), ServoParamFileStatus::Ok);
    const std::string before = ReadBytes(path);
    {
        // The two-row file is well over 100 bytes, so the capped write must fail. Active is
        // asserted so the test cannot pass without the cap in place.
        test::FileSizeLimit limit(100);
        ASSERT_TRUE(limit.Active());
        EXPECT_EQ(SaveServoParamFile(path, table, kDate), ServoParamFileStatus::CannotCreate);
    }
    // The earlier file survives byte for byte, and no other file is left beside it.
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(dir.EntryCount(), 1);
}

TEST(ServoParamFileTest, WritingTwiceGivesTheSameBytes) {
    CServoTable table = TwoServos();
    ScratchDir dir;
    ASSERT_EQ(SaveServoParamFile(dir.Path() / "a.prm", table, kDate), ServoParamFileStatus::Ok);
    ASSERT_EQ(SaveServoParamFile(dir.Path() / "b.prm", table, kDate), ServoParamFileStatus::Ok);
    // Two saves of one table with one date must give identical bytes.
    EXPECT_EQ(ReadBytes(dir.Path() / "a.prm"), ReadBytes(dir.Path() / "b.prm"));
}

TEST(ServoParamFileReadTest, AWrittenFileReadsBackItsColumns) {
    CServoTable table = TwoServos();
    // SetEmpty makes row 1 write the hash form, which must read back as an empty InitAngle.
    table.Rows()[1].InitAngle.SetEmpty();
    ScratchDir dir;
    const auto path = dir.Path() / "init0000.prm";
    ASSERT_EQ(SaveServoParamFile(path, table, kDate), ServoParamFileStatus::Ok);

    const ServoParamFileRead read = ReadServoParamFile(path);
    ASSERT_EQ(read.status, ServoParamReadStatus::Ok);
    EXPECT_EQ(read.table.Header, table.Header);
    EXPECT_EQ(read.table.Count, 2);
    ASSERT_EQ(read.table.Size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        CServoParamData expected = table.Rows()[k];
        expected.Type = 0;  // not part of the file
        // For the rows read here, reading sets Loaded to 0 and UseServo to 1, unlike the values
        // Row gives.
        expected.Loaded = 0;
        expected.UseServo = 1;
        EXPECT_EQ(read.table.Rows()[k], expected) << "row " << k;
    }
    // The version reads back zero-padded to five characters, though the column held .5.
    EXPECT_EQ(read.table.Rows()[1].Version.Text(), "000.5");
}

TEST(ServoParamFileReadTest, WhatDoesNotReadAndWhere) {
    const std::string head =
        "ZQX7PRAMTX000120240315\n1\n" + std::string(kServoParamFileComment) + "\n";
    const std::string row = "1,S001,Head,0,1.0,115200,+090.0,-090.0,+000.0,80,10,2,2,32,32,6";
    struct Case {
        const char* what;
        std::string text;
        ServoParamReadStatus status;
        int line;
    };
    // line gives the failing line, 1-based, and is 0 when no line applies. The wrong kind and a
    // missing comment line are FormatError; a bad count or row is BadLine. A row needs exactly 16
    // fields and signed angles. A five-character name, a six-character version, a number beyond 32
    // bits, an empty line, a CR inside a field or an overlong line is refused.
    const Case cases[] = {
        {"the written shape, CR LF", head + row + "\r\n", ServoParamReadStatus::Ok, 0},
        {"empty", "", ServoParamReadStatus::FormatError, 0},
        {"another kind", "ZQX7POSETX000120240315\n1\n", ServoParamReadStatus::FormatError, 1},
        {"no count", "ZQX7PRAMTX000120240315\nx\n", ServoParamReadStatus::BadLine, 2},
        {"no comment", "ZQX7PRAMTX000120240315\n1\n" + row + "\n",
         ServoParamReadStatus::FormatError, 3},
        {"15 values", head + "1,S001,Head,0,1.0,115200,+090.0,-090.0,+000.0,80,10,2,2,32,32\n",
         ServoParamReadStatus::BadLine, 4},
        {"17 values", head + row + ",1\n", ServoParamReadStatus::BadLine, 4},
        {"a name of 5", head + "1,S0001,Head,0,1.0,115200,+090.0,-090.0,+000.0,80,10,2,2,32,32,6",
         ServoParamReadStatus::BadLine, 4},
        {"an angle without sign",
         head + "1,S001,Head,0,1.0,115200,090.0,-090.0,+000.0,80,10,2,2,32,32,6",
         ServoParamReadStatus::BadLine, 4},
        {"a version too wide",
         head + "1,S001,Head,0,1000.0,115200,+090.0,-090.0,+000.0,80,10,2,2,32,32,6",
         ServoParamReadStatus::BadLine, 4},
        {"a number beyond 32 bits",
         head + "1,S001,Head,0,1.0,4294967296,+090.0,-090.0,+000.0,80,10,2,2,32,32,6",
         ServoParamReadStatus::BadLine, 4},
        {"an empty row", head + row + "\n\n" + row + "\n", ServoParamReadStatus::BadLine, 5},
        {"a CR inside a name",
         head + "1,S\r01,Head,0,1.0,115200,+090.0,-090.0,+000.0,80,10,2,2,32,32,6",
         ServoParamReadStatus::BadLine, 4},
        {"a line too long", head + std::string(5000, '1') + "\n", ServoParamReadStatus::BadLine, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ServoParamFileRead read = ParseServoParamText(c.text);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.line, c.line);
        if (c.status != ServoParamReadStatus::Ok) {
            // Any failure yields a default CServoTable, never a partly filled one.
            EXPECT_EQ(read.table, CServoTable());
        }
    }
    ScratchDir dir;
    // A file that cannot be opened gives FileError, separate from the parse statuses.
    EXPECT_EQ(ReadServoParamFile(dir.Path() / "missing.prm").status,
              ServoParamReadStatus::FileError);
}

// A file the fuzzer made: a CR in the middle of a Part, which the writer cannot write back.
TEST(ServoParamFileReadTest, ACarriageReturnInsideAPartIsRefused) {
    const ServoParamFileRead read =
        ReadServoParamFile(fs::path(ZQX_FIXTURES_DIR) / "model" / "servo_params_cr_in_part.prm");
    EXPECT_EQ(read.status, ServoParamReadStatus::BadLine);
    EXPECT_EQ(read.line, 11);
}

}  // namespace
}  // namespace zqx
