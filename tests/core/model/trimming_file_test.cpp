/*
 * Checks reading and writing the trimming file: a first line, then one signed 16-bit value per
 * line for the 48 entries. ParseTrimmingText turns text into a table. ReadTrimmingFile and
 * WriteTrimmingFile work on files and report a status. The marked reader and the transfer reader
 * check the first line before they accept the values. Ramp gives a known table that matches the
 * board.txt fixture byte for byte.
 */
#include "core/model/trimming_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/file_io.h"
#include "support/file_faults.h"
#include "support/scratch_dir.h"

namespace zqx {
namespace {

using test::ReadBytes;
using test::ScratchDir;

const std::filesystem::path kFixtures = std::filesystem::path(ZQX_FIXTURES_DIR) / "model";
// The writer puts this line first. The plain parser ignores whatever the first line holds.
const std::string kHeader = "MOTION_EDITOR_TRIMMING_FILE,ZQX70,2.2.0.1";

// Puts the chosen line ending after every line, the last one included, so tests can build either
// CRLF or LF text.
std::string Lines(const std::vector<std::string>& lines, std::string_view eol = "\r\n") {
    std::string text;
    for (const std::string& l : lines) {
        text += l + std::string(eol);
    }
    return text;
}

// Entry i is i * 37 mod 200 minus 100, which spreads the values over -100 to 99. For example, i =
// 3 gives 111 - 100 = 11 and i = 6 gives 22 - 100 = -78.
TrimTable Ramp() {
    TrimTable t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
        t[i] = static_cast<std::int16_t>(static_cast<int>(i) * 37 % 200 - 100);
    }
    return t;
}

TEST(TrimmingFileTest, ReadsTheFixture) {
    const TrimmingFileResult r = ReadTrimmingFile(kFixtures / "board.txt");
    ASSERT_EQ(r.status, TrimmingFileStatus::Ok);
    EXPECT_EQ(r.trims, Ramp());
}

TEST(TrimmingFileTest, WritesHeaderAnd48LinesWithCrLf) {
    TrimTable trims{};
    trims[0] = -100;
    trims[1] = 25;
    trims[47] = -32768;
    ScratchDir dir;
    const auto path = dir.Path() / "trims.txt";
    ASSERT_EQ(WriteTrimmingFile(path, trims), TrimmingFileStatus::Ok);
    // The 48 values are entries 0 and 1, then 45 zeros for entries 2 to 46, then entry 47.
    std::string expected = kHeader + "\r\n-100\r\n25\r\n";
    for (int i = 2; i < 47; ++i) {
        expected += "0\r\n";
    }
    expected += "-32768\r\n";
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(TrimmingFileTest, RoundTripAndTheFixtureBytes) {
    ScratchDir dir;
    ASSERT_EQ(WriteTrimmingFile(dir.Path() / "a.txt", Ramp()), TrimmingFileStatus::Ok);
    // Writing Ramp must give the fixture's exact bytes, so any change to the header, line ending
    // or number format fails here.
    EXPECT_EQ(ReadBytes(dir.Path() / "a.txt"), ReadBytes(kFixtures / "board.txt"));
    TrimTable extremes{};
    extremes[0] = 32767;
    extremes[1] = -32768;
    extremes[47] = -1;
    ASSERT_EQ(WriteTrimmingFile(dir.Path() / "b.txt", extremes), TrimmingFileStatus::Ok);
    const TrimmingFileResult r = ReadTrimmingFile(dir.Path() / "b.txt");
    ASSERT_EQ(r.status, TrimmingFileStatus::Ok);
    EXPECT_EQ(r.trims, extremes);
}

TEST(TrimmingFileTest, AFileThatEndsEarlyRepeatsTheLastValue) {
    std::vector<std::string> lines = {kHeader};
    for (int i = 0; i < 47; ++i) {
        lines.push_back(std::to_string(i + 1));
    }
    // With 47 values, entry 47 repeats entry 46. With two values, every entry after the first is
    // -7. With no values at all, the table stays zeroed.
    TrimTable t = ParseTrimmingText(Lines(lines));
    EXPECT_EQ(t[46], 47);
    EXPECT_EQ(t[47], t[46]);

    t = ParseTrimmingText(Lines({kHeader, "5", "-7"}));
    EXPECT_EQ(t[0], 5);
    for (std::size_t i = 1; i < t.size(); ++i) {
        EXPECT_EQ(t[i], -7);
    }
    EXPECT_EQ(ParseTrimmingText(Lines({kHeader})), TrimTable{});
    EXPECT_EQ(ParseTrimmingText(kHeader), TrimTable{});
    EXPECT_EQ(ParseTrimmingText(""), TrimTable{});
}

TEST(TrimmingFileTest, TheFirstLineIsNotExamined) {
    for (const std::string& first :
         {std::string("anything"), std::string(), std::string(5000, 'x'), std::string("12345")}) {
        SCOPED_TRACE(first.size());
        // Even a numeric first line such as "12345" never becomes a trim.
        const TrimTable t = ParseTrimmingText(Lines({first, "11", "22"}));
        EXPECT_EQ(t[0], 11);
        EXPECT_EQ(t[1], 22);
        EXPECT_EQ(t[47], 22);
    }
}

TEST(TrimmingFileTest, ValuesFollowTheUsualDecimalRuleClampedTo16Bits) {
    struct Case {
        std::string text;
        std::int16_t value;
    };
    // A value is a leading decimal integer: blanks and one sign may come first, and reading stops
    // at the first non-digit. With no digits the value is 0, and out-of-range values stop at 32767
    // or -32768. An embedded NUL ends the number.
    const std::vector<Case> cases = {
        {"12", 12},
        {"  -34", -34},
        {"\t+5", 5},
        {"7abc", 7},
        {"abc", 0},
        {"", 0},
        {"- 3", 0},
        {"--3", 0},
        {"32767", 32767},
        {"32768", 32767},
        {"-32768", -32768},
        {"-32769", -32768},
        {"99999999999999", 32767},
        {"-99999999999999", -32768},
        {std::string("1\0"
                     "2",
                     3),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseTrimmingText(Lines({kHeader, c.text, "1"}))[0], c.value);
    }
}

TEST(TrimmingFileTest, LfAndCrLfReadAlikeAndExtraLinesAreIgnored) {
    std::vector<std::string> lines = {kHeader};
    // Of the 60 values only the first 48 are used, so entry 47 holds -47.
    for (int i = 0; i < 60; ++i) {
        lines.push_back(std::to_string(-i));
    }
    const TrimTable crlf = ParseTrimmingText(Lines(lines, "\r\n"));
    const TrimTable lf = ParseTrimmingText(Lines(lines, "\n"));
    EXPECT_EQ(crlf, lf);
    EXPECT_EQ(lf[47], -47);
}

TEST(TrimmingFileTest, GarbageReadsAsNumbersNeverFails) {
    ScratchDir dir;
    // Twenty seeded files of 2000 random bytes each still read with status Ok.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const auto path = dir.Write("g.txt", test::Garbage(2000, seed));
        EXPECT_EQ(ReadTrimmingFile(path).status, TrimmingFileStatus::Ok);
    }
}

TEST(TrimmingFileTest, MissingFilesAndUnwritablePlaces) {
    ScratchDir dir;
    const TrimmingFileResult r = ReadTrimmingFile(dir.Path() / "missing.txt");
    // A missing file reports status 1 and leaves the table zeroed. A folder, or a write to a place
    // that cannot hold the file, reports FileError.
    EXPECT_EQ(static_cast<int>(r.status), 1);
    EXPECT_EQ(r.trims, TrimTable{});
    EXPECT_EQ(ReadTrimmingFile(dir.Path()).status, TrimmingFileStatus::FileError);
    EXPECT_EQ(WriteTrimmingFile(dir.Path() / "missing" / "t.txt", Ramp()),
              TrimmingFileStatus::FileError);
    EXPECT_EQ(WriteTrimmingFile(test::UnderARegularFile(dir, "t.txt"), Ramp()),
              TrimmingFileStatus::FileError);
}

TEST(TrimmingFileTest, AFailedWriteKeepsThePreviousFile) {
    ScratchDir dir;
    const auto path = dir.Path() / "t.txt";
    ASSERT_EQ(WriteTrimmingFile(path, TrimTable{}), TrimmingFileStatus::Ok);
    const std::string before = ReadBytes(path);
    {
        // The 60-byte size limit, active only in this scope, makes the Ramp write fail. The old
        // content must survive, and no extra entry may be left in the folder.
        test::FileSizeLimit limit(60);
        ASSERT_TRUE(limit.Active());
        EXPECT_EQ(WriteTrimmingFile(path, Ramp()), TrimmingFileStatus::FileError);
    }
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(dir.EntryCount(), 1);
}

// The robot trim commands take only a file that says it is a trimming file: a trim pose file
// shares the extension, and its numbers are not trims.
TEST(TrimmingFileTest, MarkedReadRefusesWhatIsNotATrimmingFile) {
    ScratchDir dir;
    TrimTable fives{};  // one value read, repeated for the missing ones
    fives.fill(-5);
    struct Case {
        const char* what;
        std::filesystem::path path;
        TrimmingFileStatus status;
        TrimTable trims;
    };
    const Case cases[] = {
        {"trimming file", dir.Write("t.trm", Lines({kHeader, "-5"})), TrimmingFileStatus::Ok,
         fives},
        {"mark alone", dir.Write("m.trm", "MOTION_EDITOR_TRIMMING_FILE\n-5\n"),
         TrimmingFileStatus::Ok, fives},
        {"trim pose file",
         dir.Write("p.trm", Lines({"MOTION_EDITOR_POSE_FILE,ZQX70", "-5"})),
         TrimmingFileStatus::NotTrimmingFile,
         {}},
        {"mark on line 2",
         dir.Write("l.trm", Lines({"", kHeader, "-5"})),
         TrimmingFileStatus::NotTrimmingFile,
         {}},
        {"empty file", dir.Write("e.trm", ""), TrimmingFileStatus::NotTrimmingFile, {}},
        {"missing file", dir.Path() / "missing.trm", TrimmingFileStatus::FileError, {}},
        {"folder", dir.Path(), TrimmingFileStatus::FileError, {}},
    };
    for (const Case& c : cases) {
        const TrimmingFileResult r = ReadMarkedTrimmingFile(c.path);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.trims, c.trims) << c.what;
    }
}

TEST(TrimmingFileTest, TheTransferReaderRefusesOnlyPoseAndTrimPoseFiles) {
    ScratchDir dir;
    TrimTable sevens{};
    sevens.fill(7);
    struct Case {
        const char* what;
        std::filesystem::path path;
        TrimmingFileStatus status;
    };
    // The transfer reader accepts any first line except the pose and trim pose kinds. A refused or
    // failed read leaves the table zeroed.
    const Case cases[] = {
        {"trimming file", dir.Write("t.trm", Lines({kHeader, "7"})), TrimmingFileStatus::Ok},
        {"any other first line", dir.Write("a.trm", Lines({"whatever", "7"})),
         TrimmingFileStatus::Ok},
        {"ZQX7 of another kind", dir.Write("k.trm", Lines({"ZQX7EMTNTX000120240315", "7"})),
         TrimmingFileStatus::Ok},
        // The project's trim pose file sits where the open dialog starts: read as trims it
        // would give 48 zeros.
        {"trim pose file", kFixtures / "trim0000.trm", TrimmingFileStatus::NotTrimmingFile},
        {"pose file", dir.Write("p.trm", Lines({"ZQX7POSETX000120240315", "7"})),
         TrimmingFileStatus::NotTrimmingFile},
        {"missing file", dir.Path() / "missing.trm", TrimmingFileStatus::FileError},
    };
    for (const Case& c : cases) {
        const TrimmingFileResult r = ReadTrimmingFileForTransfer(c.path);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.trims, c.status == TrimmingFileStatus::Ok ? sevens : TrimTable{}) << c.what;
    }
}

TEST(TrimmingFileTest, RecognisesTheHeader) {
    // The mark must begin the text exactly and match case, with nothing before it. Text after it,
    // such as a comma and more fields, is allowed.
    EXPECT_TRUE(IsTrimmingFileText(kHeader + "\r\n0\r\n"));
    EXPECT_TRUE(IsTrimmingFileText("MOTION_EDITOR_TRIMMING_FILE"));
    EXPECT_TRUE(IsTrimmingFileText("MOTION_EDITOR_TRIMMING_FILE,OTHER"));
    EXPECT_FALSE(IsTrimmingFileText("MOTION_EDITOR_TRIMMING_FIL"));
    EXPECT_FALSE(IsTrimmingFileText("motion_editor_trimming_file"));
    EXPECT_FALSE(IsTrimmingFileText(" MOTION_EDITOR_TRIMMING_FILE"));
    EXPECT_FALSE(IsTrimmingFileText("ZQX7TRMGTX000120240315\n3\n"));
    EXPECT_FALSE(IsTrimmingFileText(""));

    ScratchDir dir;
    // IsTrimmingFile checks the start of a file on disk: board.txt passes, while the trim pose
    // fixture, a missing path, a folder and a file holding only part of the mark fail.
    EXPECT_TRUE(IsTrimmingFile(kFixtures / "board.txt"));
    EXPECT_FALSE(IsTrimmingFile(kFixtures / "trim0000.trm"));
    EXPECT_FALSE(IsTrimmingFile(dir.Path() / "missing.trm"));
    EXPECT_FALSE(IsTrimmingFile(dir.Path()));
    EXPECT_FALSE(IsTrimmingFile(dir.Write("short.trm", "MOTION")));
    EXPECT_TRUE(IsTrimmingFile(dir.Write("x.trm", kHeader + "\n")));
}

}  // namespace
}  // namespace zqx
