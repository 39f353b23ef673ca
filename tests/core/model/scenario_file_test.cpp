/*
 * Tests LoadScenario and SaveScenario against the scenario text format. The format has a header
 * line naming the kind, a count line, comment lines starting with two slashes, and one
 * comma-separated entry per line. Most cases write a file into a fresh ScratchDir, compare the
 * status (as an integer through Code) with the expected code, and then check what the target
 * object holds. Loading keeps file order and, on failure, keeps the previous header. Saving
 * refuses names it could not read back and leaves an existing file untouched. A save, a load and a
 * second save must reproduce both the object and the bytes.
 */
#include "core/model/scenario_file.h"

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

// This is the header a save writes for this kind with the shared kDate; loading demo.sce must give
// the same text.
const std::string kHeader = "ZQX7SCENTX000120240315";
const std::string kComment = "// ID, StartTime, PlayTime, MotionName";

// Builds an entry field by field and takes the name as std::string, so long generated names fit.
tagSCENARIODATA Entry(std::int32_t id, std::int32_t start, std::int32_t play, std::string name) {
    tagSCENARIODATA e;
    e.ID = id;
    e.StartTime = start;
    e.PlayTime = play;
    e.MotionName = std::move(name);
    return e;
}

// --- Loading ---

TEST(ScenarioFileTest, LoadsEntriesInFileOrder) {
    CScenarioData scenario;
    // demo.sce lies in the shared fixture directory, and its entries must come back in file order.
    ASSERT_EQ(LoadScenario(kModelFixtures / "demo.sce", scenario), ScenarioFileStatus::Ok);
    EXPECT_EQ(scenario.Header, kHeader);
    ASSERT_EQ(scenario.Size(), 3);
    EXPECT_EQ(*scenario.Get(0), Entry(1, 0, 120, "walk.mtn"));
    EXPECT_EQ(*scenario.Get(1), Entry(2, 120, 80, "turn.mtn"));
    EXPECT_EQ(*scenario.Get(2), Entry(5, 200, 35, "bow.mtn"));
}

TEST(ScenarioFileTest, EntryLineRules) {
    struct Case {
        const char* what;
        std::string line;
        int code;
        tagSCENARIODATA entry;
    };
    // Each line is the only entry of a file that declares count 1. Empty fields are dropped before
    // counting, so four non-empty fields are needed; three give code 3 and five give code 5.
    // Numbers allow leading blanks and a sign, read their leading digits or 0 when there are none,
    // and clamp to the int32 limits. Names of up to 255 bytes load. A 256-byte name, a CR, or a
    // line longer than kMaxLineLength gives code 3.
    const std::vector<Case> cases = {
        {"four fields", "3,200,50,walk.mtn", 0, Entry(3, 200, 50, "walk.mtn")},
        {"three fields", "3,200,50", 3, {}},
        {"five fields", "3,200,50,a,b", 5, {}},
        {"empty field skipped", "3,,200,50,walk.mtn", 0, Entry(3, 200, 50, "walk.mtn")},
        {"leading and trailing commas", ",3,200,,50,walk.mtn,,", 0, Entry(3, 200, 50, "walk.mtn")},
        {"non-numeric reads 0", "x,1y,-7,walk.mtn", 0, Entry(0, 1, -7, "walk.mtn")},
        {"blanks and signs", " 4, +5,\t6,my walk.mtn", 0, Entry(4, 5, 6, "my walk.mtn")},
        {"int32 saturates", "99999999999,-99999999999,0,a", 0,
         Entry(2147483647, -2147483647 - 1, 0, "a")},
        {"empty line", "", 3, {}},
        {"only commas", ",,,,", 3, {}},
        {"name of 255", "1,2,3," + std::string(255, 'n'), 0, Entry(1, 2, 3, std::string(255, 'n'))},
        {"name of 256", "1,2,3," + std::string(256, 'n'), 3, {}},
        {"CR in name", "1,2,3,wa\rlk.mtn", 3, {}},
        {"line too long", "1,2,3," + std::string(kMaxLineLength, 'n'), 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        CScenarioData scenario;
        const auto path = dir.Write("s.sce", Lines({kHeader, "1", kComment, c.line}));
        EXPECT_EQ(Code(LoadScenario(path, scenario)), c.code);
        // On success exactly the one entry is held; on any failure the entries are left empty.
        if (c.code == 0) {
            ASSERT_EQ(scenario.Size(), 1);
            EXPECT_EQ(*scenario.Get(0), c.entry);
        } else {
            EXPECT_TRUE(scenario.Empty());
        }
    }
}

TEST(ScenarioFileTest, HeaderCountAndCommentRules) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int code;
        int size;
    };
    const std::vector<Case> cases = {
        {"count 0, no entries", {kHeader, "0", kComment}, 0, 0},
        {"count 0, no comment", {kHeader, "0"}, 0, 0},
        {"kind", {"ZQX7EMTNTX000120240315", "0", kComment}, 2, 0},
        {"short header", {"ZQX7SCE"}, 2, 0},
        {"date not examined", {"----SCEN", "1", "1,0,10,a.mtn"}, 0, 1},
        {"no line 2", {kHeader}, 3, 0},
        {"count text", {kHeader, "two", "1,0,10,a.mtn"}, 3, 0},
        {"negative count", {kHeader, "-1"}, 3, 0},
        {"count 2 for 1", {kHeader, "2", kComment, "1,0,10,a.mtn"}, 4, 0},
        {"count 1 for 2", {kHeader, "1", kComment, "1,0,10,a.mtn", "2,10,10,b.mtn"}, 4, 0},
        {"huge count", {kHeader, "123456789012345", kComment, "1,0,10,a.mtn"}, 4, 0},
        {"comments anywhere", {kHeader, "2", "//", "1,0,10,a.mtn", "//x,y", "2,10,5,b.mtn"}, 0, 2},
        {"comment with CR LF is still a comment", {kHeader, "0", "// a\r"}, 0, 0},
        {"a single slash is no comment", {kHeader, "0", "/ note"}, 3, 0},
        {"line 2 is never a comment", {kHeader, "// 1"}, 3, 0},
        {"header too long", {kHeader + std::string(5000, 'x'), "0"}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        CScenarioData scenario;
        EXPECT_EQ(Code(LoadScenario(dir.Write("s.sce", Lines(c.lines)), scenario)), c.code);
        EXPECT_EQ(scenario.Size(), c.size);
    }
    ScratchDir dir;
    CScenarioData scenario;
    // A zero-byte file has no header line and is a FormatError.
    EXPECT_EQ(LoadScenario(dir.Write("empty.sce", ""), scenario), ScenarioFileStatus::FormatError);
}

TEST(ScenarioFileTest, EntriesOutOfStartTimeOrderLoadInFileOrder) {
    ScratchDir dir;
    CScenarioData scenario;
    ASSERT_EQ(LoadScenario(dir.Write("s.sce", Lines({kHeader, "3", kComment, "1,300,10,c.mtn",
                                                     "2,0,10,a.mtn", "3,100,10,b.mtn"})),
                           scenario),
              ScenarioFileStatus::Ok);
    EXPECT_EQ(scenario.Get(0)->StartTime, 300);
    EXPECT_EQ(scenario.Get(1)->StartTime, 0);
    EXPECT_EQ(scenario.Get(2)->StartTime, 100);
}

TEST(ScenarioFileTest, ExtensionIsTheLastThreeCharacters) {
    const std::string text = Lines({kHeader, "0", kComment});
    struct Case {
        const char* name;
        int code;
    };
    // The extension check is case-sensitive and needs no dot: "demosce" passes, while "demo.SCE"
    // and "demo.sc" give code 1.
    for (const Case& c : std::vector<Case>{
             {"demo.sce", 0}, {"demosce", 0}, {"demo.SCE", 1}, {"demo.sc", 1}, {"demo.mtn", 1}}) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        CScenarioData scenario;
        EXPECT_EQ(Code(LoadScenario(dir.Write(c.name, text), scenario)), c.code);
    }
}

TEST(ScenarioFileTest, AFailureClearsTheEntriesAndKeepsTheHeader) {
    CScenarioData target;
    target.Header = "before";
    ScratchDir dir;
    // The second entry line has only two fields, so loading fails with BadLine after one good
    // entry. The entries are cleared, but Header keeps the caller's value rather than the file's.
    EXPECT_EQ(
        LoadScenario(dir.Write("s.sce", Lines({kHeader, "2", "1,0,10,a.mtn", "2,0"})), target),
        ScenarioFileStatus::BadLine);
    EXPECT_TRUE(target.Empty());
    EXPECT_EQ(target.Header, "before");
}

TEST(ScenarioFileTest, CrLfLinesReadLikeLfLines) {
    const std::vector<std::string> lines = {kHeader, "2", kComment, "1,0,120,walk.mtn",
                                            "2,120,80,turn.mtn"};
    ScratchDir dir;
    CScenarioData lf;
    CScenarioData crlf;
    ASSERT_EQ(LoadScenario(dir.Write("lf.sce", Lines(lines)), lf), ScenarioFileStatus::Ok);
    ASSERT_EQ(LoadScenario(dir.Write("crlf.sce", Lines(lines, "\r\n")), crlf),
              ScenarioFileStatus::Ok);
    // The CR before each LF is dropped, so both files give equal objects and the last name has no
    // trailing CR.
    EXPECT_EQ(lf, crlf);
    EXPECT_EQ(crlf.Get(1)->MotionName, "turn.mtn");
}

// --- Saving ---

CScenarioData TwoEntries() {
    CScenarioData s;
    s.Insert(Entry(1, 0, 120, "walk.mtn"));
    s.Insert(Entry(2, 120, 80, "turn.mtn"));
    return s;
}

TEST(ScenarioFileTest, SavesATwoEntryScenarioLineByLine) {
    ScratchDir dir;
    const auto path = dir.Path() / "s.sce";
    // A save writes the header, the entry count, the fixed comment and one line per entry, each
    // ending in LF only.
    ASSERT_EQ(SaveScenario(path, TwoEntries(), kDate), ScenarioFileStatus::Ok);
    EXPECT_EQ(ReadBytes(path),
              "ZQX7SCENTX000120240315\n"
              "2\n"
              "// ID, StartTime, PlayTime, MotionName\n"
              "1,0,120,walk.mtn\n"
              "2,120,80,turn.mtn\n");
}

TEST(ScenarioFileTest, SaveRefusesNamesItCannotStore) {
    struct Case {
        const char* what;
        std::string name;
        int code;
    };
    // A name must be non-empty, at most 255 bytes long and free of comma, CR and LF; any other
    // name gives code 3.
    const std::vector<Case> cases = {
        {"comma", "wa,lk.mtn", 3},         {"CR", "walk.mtn\r", 3},
        {"LF", "wa\nlk.mtn", 3},           {"empty", "", 3},
        {"256", std::string(256, 'n'), 3}, {"255", std::string(255, 'n'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CScenarioData s = TwoEntries();
        s.Insert(Entry(3, 300, 10, c.name));
        ScratchDir dir;
        const auto path = dir.Write("s.sce", "old bytes");
        EXPECT_EQ(Code(SaveScenario(path, s, kDate)), c.code);
        // A refused save leaves the old bytes in place and adds no second file to the directory.
        if (c.code != 0) {
            EXPECT_EQ(ReadBytes(path), "old bytes");
            EXPECT_EQ(dir.EntryCount(), 1);
        }
    }
    ScratchDir dir;
    // An empty scenario and a date text of the wrong shape are both FormatError, and neither
    // creates a file.
    EXPECT_EQ(SaveScenario(dir.Path() / "e.sce", CScenarioData{}, kDate),
              ScenarioFileStatus::FormatError);
    EXPECT_EQ(SaveScenario(dir.Path() / "d.sce", TwoEntries(), "15.03.24"),
              ScenarioFileStatus::FormatError);
    EXPECT_EQ(dir.EntryCount(), 0);
}

TEST(ScenarioFileTest, RoundTripGivesTheSameObjectAndTheSameBytes) {
    CScenarioData s;
    s.Insert(Entry(7, 0, 120, "walk.mtn"));
    s.Insert(Entry(-3, 100, 0, "name with spaces.mtn"));
    s.Insert(Entry(2147483647, 2147483647, -2147483647 - 1, std::string(255, 'z')));
    // Append puts start 50 after start 2147483647, so the round trip also covers out-of-order
    // entries. It also covers a negative ID, zero and minimum play times, spaces in a name and a
    // 255-byte name.
    s.Append(Entry(9, 50, 5, "out-of-order.mtn"));
    // Header is set to what the save will write, because the loaded object takes its Header from
    // the file and must compare equal.
    s.Header = DataFileHeader("SCEN", kDate);
    ScratchDir dir;
    ASSERT_EQ(SaveScenario(dir.Path() / "a.sce", s, kDate), ScenarioFileStatus::Ok);
    CScenarioData read;
    ASSERT_EQ(LoadScenario(dir.Path() / "a.sce", read), ScenarioFileStatus::Ok);
    EXPECT_EQ(read, s);
    ASSERT_EQ(SaveScenario(dir.Path() / "b.sce", read, kDate), ScenarioFileStatus::Ok);
    EXPECT_EQ(ReadBytes(dir.Path() / "b.sce"), ReadBytes(dir.Path() / "a.sce"));
}

}  // namespace
}  // namespace zqx
