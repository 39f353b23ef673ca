/*
 * Checks how model setting files are read into tagMODELSETTINGDATA and how a list of them is built
 * and used. Text is split into tagged lines. Each tag fills one field with a number or a text of
 * limited length, and "NNN:" tags fill servo lines. ReadModelSetting applies this to a file, and
 * ListModelSettings applies it to every setting file of a series of folders. FindModelSetting and
 * ResolveModelFile then work on that list and those folders. Model3DFolders gives the folders
 * where a build tree keeps them.
 */
#include "core/view3d/model_setting.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/base/program_folder.h"
#include "support/scratch_dir.h"

namespace zqx {
namespace {

namespace fs = std::filesystem;

// Fixture folder named by a macro. The robot.3di file there drives the reading and listing tests.
const fs::path kFixtures = fs::path(ZQX_FIXTURES_DIR) / "view3d";

// Parses into a default setting, so every field the text does not name keeps its default and a
// case can check a single field.
tagMODELSETTINGDATA Parsed(std::string_view text) {
    tagMODELSETTINGDATA s;
    ParseModelSetting(text, s);
    return s;
}

TEST(ModelSettingTest, ReadsEveryTagOfAFileAndIgnoresCommentsVersionAndUnknownTags) {
    tagMODELSETTINGDATA s;
    // Stale name set beforehand shows that a successful read replaces it with the file's own name.
    s.ModelName = "left over";
    ASSERT_EQ(ReadModelSetting(kFixtures / "robot.3di", s), 1);
    // Only the bare file name is stored, not the fixture folder.
    EXPECT_EQ(s.FileName, "robot.3di");
    // "#NAM:" and "!NAM:" lines do not change the name.
    EXPECT_EQ(s.ModelName, "Small robot");
    EXPECT_EQ(s.Detail, "Twelve servos, two linked hands");
    EXPECT_EQ(s.ModelFile, "robot.x");
    EXPECT_EQ(s.MeshNameFile, "robot.mes");
    EXPECT_EQ(s.PictureFile, "robot.bmp");
    EXPECT_EQ(s.XAX, 1);
    EXPECT_EQ(s.YAX, -1);
    EXPECT_EQ(s.ZAX, 1);
    EXPECT_EQ(s.CXA, -1);
    EXPECT_EQ(s.CYA, 0);
    EXPECT_EQ(s.XPS, 0);
    EXPECT_EQ(s.YPS, 12);
    EXPECT_EQ(s.ZPS, -40);
    EXPECT_EQ(s.XAG, 15);
    EXPECT_EQ(s.YAG, 180);
    EXPECT_EQ(s.SCN, 4);
    EXPECT_EQ(s.ServoLines[0], "+1 head");
    EXPECT_EQ(s.ServoLines[1], "+7 right elbow");
    EXPECT_EQ(s.ServoLines[2], "!spare");
    EXPECT_EQ(s.ServoLines[3], "*not listed");
    // A servo line beyond SCN is still stored; SCN limits only the listing further down.
    EXPECT_EQ(s.ServoLines[4], "+9 beyond SCN");
    // Lines "000:" and "048:" are outside 1..47: nothing else was stored.
    for (std::size_t i = 5; i < s.ServoLines.size(); ++i) {
        EXPECT_EQ(s.ServoLines[i], "") << "line " << i + 1;
    }
    EXPECT_EQ(s.PictureLoaded, 0);
}

// A failed read returns 0 and also resets every field, unlike parsing, which leaves fields it does
// not see.
TEST(ModelSettingTest, AMissingFileReadsAsZeroWithAnEmptySetting) {
    test::ScratchDir dir;
    tagMODELSETTINGDATA s;
    s.ModelName = "stale";
    s.SCN = 3;
    EXPECT_EQ(ReadModelSetting(dir.Path() / "none.3di", s), 0);
    EXPECT_EQ(s, tagMODELSETTINGDATA{});
    EXPECT_EQ(ReadModelSetting(dir.Path(), s), 0);  // a folder is no setting file
}

// Reading takes optional blanks, one sign directly before digits, then digits up to the first
// other character, and saturates at the int32 limits. "- 3" has a blank after its sign, so it
// reads as 0, and "1.9" stops at the dot.
TEST(ModelSettingTest, NumbersAreTheLeadingDecimalNumberAndZeroWithoutOne) {
    const struct {
        const char* value;
        std::int32_t expected;
    } cases[] = {
        {"12", 12},
        {"-1", -1},
        {"+5", 5},
        {" 7", 7},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"- 3", 0},
        {"1.9", 1},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
    };
    for (const auto& c : cases) {
        // Each value is parsed as the text of a lone "XPS:" line.
        EXPECT_EQ(Parsed(std::string("XPS:") + c.value).XPS, c.expected) << c.value;
    }
}

// LF, CRLF and lone CR are each a line end, and a final line without one is still read. Detail and
// XAX are preset to show that parsing leaves fields the text does not name.
TEST(ModelSettingTest, EveryLineEndReadsAlikeAndUnsetFieldsStay) {
    const std::string lines[] = {"NAM:Walker", "SCN:2", "002:+7 right elbow", "YAG:-90"};
    for (const std::string ending : {"\n", "\r\n", "\r"}) {
        std::string text;
        for (const std::string& l : lines) {
            text += l + ending;
        }
        // Drops the final ending so that the last line runs to the end of the text.
        text.resize(text.size() - ending.size());  // the last line without its end
        tagMODELSETTINGDATA s;
        s.Detail = "kept";
        s.XAX = -1;
        ParseModelSetting(text, s);
        EXPECT_EQ(s.ModelName, "Walker");
        EXPECT_EQ(s.SCN, 2);
        EXPECT_EQ(s.ServoLines[1], "+7 right elbow");
        EXPECT_EQ(s.YAG, -90);
        EXPECT_EQ(s.Detail, "kept");
        EXPECT_EQ(s.XAX, -1);
    }
}

// Tags are case-sensitive, need a colon right after three characters and count only at the start
// of a line. So "nam:", "NAM first" and the NAM inside the "VER:" line are all ignored, while each
// valid "NAM:" line overwrites the previous one.
TEST(ModelSettingTest, TagsAreExactAndALaterLineWins) {
    const tagMODELSETTINGDATA s = Parsed(
        "nam:lower case\nNAM first\nNAM:\nNAM:second\nVER:NAM:version\n0a1:+3 x\n01:\n00x:+4\n");
    EXPECT_EQ(s.ModelName, "second");
    // "0a1:" reads as line 0 and "00x:" as line 0; "01:" is no servo line.
    for (const std::string& line : s.ServoLines) {
        EXPECT_EQ(line, "");
    }
    // Colons, commas and trailing blanks in a value are kept.
    EXPECT_EQ(Parsed("NAM:a:b,c ").ModelName, "a:b,c ");  // values as they stand
}

// Each text field has its own byte limit, and a cut that would fall inside a multi-byte character
// drops that whole character. For example, "3DF:" with 126 'x' and a two-byte é is 128 bytes;
// cutting at 127 would split é, so 126 bytes remain.
TEST(ModelSettingTest, TextsAreHeldToTheirFieldsWithoutSplittingACharacter) {
    const std::string e = "\xC3\xA9";  // é, two bytes
    const tagMODELSETTINGDATA s =
        Parsed("NAM:" + std::string(254, 'n') + e + "\nINF:" + std::string(200, 'i') +
               "\nPCT:" + std::string(180, 'p') + "\n3DF:" + std::string(126, 'x') + e +
               "\n001:+1" + std::string(200, 's'));
    EXPECT_EQ(s.ModelName, std::string(254, 'n'));
    // 200 bytes of detail are cut to 127, and 180 bytes of picture file name to 175.
    EXPECT_EQ(s.Detail, std::string(127, 'i'));
    EXPECT_EQ(s.PictureFile, std::string(175, 'p'));
    EXPECT_EQ(s.ModelFile, std::string(126, 'x'));
    EXPECT_EQ(s.ServoLines[0].size(), 127u);
    // Well under the limit, the two-byte é is kept whole.
    EXPECT_EQ(Parsed("NAM:" + std::string(100, 'n') + e).ModelName, std::string(100, 'n') + e);

    // CP932 texts (files from Japanese systems) keep their two-byte characters whole.
    const std::string a = "\x83\x41";  // katakana A in CP932
    // Mesh file limit 127: after 126 'f' the first CP932 character would need bytes 127 and 128,
    // so it is dropped. With 125 'f' exactly one character fits.
    EXPECT_EQ(Parsed("FIL:" + std::string(126, 'f') + a + a).MeshNameFile, std::string(126, 'f'));
    EXPECT_EQ(Parsed("FIL:" + std::string(125, 'f') + a + a).MeshNameFile,
              std::string(125, 'f') + a);
    // The leading two-byte character leaves room for 125 'f' only.
    EXPECT_EQ(Parsed("FIL:" + a + std::string(126, 'f')).MeshNameFile, a + std::string(125, 'f'));
}

// "INF:" plus 2042 'x' fills 2046 characters, so the "NAM:hidden" after it is discarded rather
// than taken as the next line.
TEST(ModelSettingTest, ALineEndsAfter2046CharactersAndItsRestIsNoLine) {
    // The rest of an over-long line must not be read as a line of its own.
    const std::string longLine = "INF:" + std::string(2042, 'x') + "NAM:hidden";
    const tagMODELSETTINGDATA s = Parsed(longLine + "\nSCN:5");
    EXPECT_EQ(s.ModelName, "");
    EXPECT_EQ(s.Detail, std::string(127, 'x'));
    EXPECT_EQ(s.SCN, 5);
    // A number at characters 2045..2046 is still read; one beyond is cut off.
    EXPECT_EQ(Parsed("XPS:" + std::string(2040, ' ') + "42").XPS, 42);
    EXPECT_EQ(Parsed("XPS:" + std::string(2041, ' ') + "42").XPS, 4);
}

// Only a '+' line has an id: blanks may follow the '+', but a sign or a non-digit there gives 0,
// and so does any '!' line.
TEST(ModelSettingTest, ServoLineIdIsTheNumberAfterTheFirstCharacter) {
    const struct {
        const char* line;
        int id;
    } cases[] = {
        {"+7 right elbow", 7},
        {"+12", 12},
        {"+ 3 blank first", 3},
        {"!spare", 0},
        {"!5", 0},
        {"", 0},
        {"+", 0},
        {"+elbow", 0},
        {"+-3", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ServoLineId(c.line), c.id) << c.line;
    }
}

TEST(ModelSettingTest, ListsPlusAndBangLinesUpToTheLineCount) {
    tagMODELSETTINGDATA s;
    ASSERT_EQ(ReadModelSetting(kFixtures / "robot.3di", s), 1);
    const std::vector<ServoLineRow> rows = ListedServoLines(s);
    // Line 4 begins with another character; line 5 lies beyond SCN 4.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].line, 1);
    EXPECT_TRUE(rows[0].numbered);
    EXPECT_EQ(rows[0].detail, "1 head");
    EXPECT_EQ(rows[1].line, 2);
    EXPECT_TRUE(rows[1].numbered);
    EXPECT_EQ(rows[1].detail, "7 right elbow");
    EXPECT_EQ(ServoLineId(s.ServoLines[1]), 7);
    EXPECT_EQ(rows[2].line, 3);
    EXPECT_FALSE(rows[2].numbered);
    EXPECT_EQ(rows[2].detail, "spare");

    s.SCN = 1000;  // more than the file can hold: the 47 lines
    EXPECT_EQ(ListedServoLines(s).size(), 4u);
    s.SCN = -3;
    EXPECT_TRUE(ListedServoLines(s).empty());
}

// The ".3di" extension is matched in any case, files that fail to read are skipped, and the result
// is sorted by file name and cut to 32. Here 40 "m" files plus a03.3DI give 41 readable files, so
// a03 and m00..m30 remain.
TEST(ModelSettingTest, ListsAtMost32ReadableSettingsSortedByName) {
    test::ScratchDir dir;
    for (int i = 0; i < 40; ++i) {
        char name[32];
        // Files are written from m39 down, so the expected order comes from sorting and not from
        // the order of creation.
        std::snprintf(name, sizeof name, "m%02d.3di", 39 - i);
        dir.Write(name, "NAM:model " + std::to_string(39 - i) + "\n");
    }
    // Not readable as a setting: a folder and a dangling link; other extensions are not looked at.
    fs::create_directory(dir.Path() / "a00.3di");
    fs::create_symlink(dir.Path() / "gone", dir.Path() / "a01.3di");
    dir.Write("a02.txt", "NAM:text\n");
    dir.Write("a03.3DI", "NAM:upper case extension\n");

    const std::vector<tagMODELSETTINGDATA> list = ListModelSettings({dir.Path()});
    ASSERT_EQ(list.size(), 32u);
    EXPECT_EQ(list[0].FileName, "a03.3DI");
    EXPECT_EQ(list[1].FileName, "m00.3di");
    EXPECT_EQ(list[1].ModelName, "model 0");
    EXPECT_EQ(list[31].FileName, "m30.3di");
}

// Returns the index of the first exact, case-sensitive match, or -1. An empty name never matches,
// even a setting whose FileName is empty.
TEST(ModelSettingTest, ASettingIsFoundByItsFileName) {
    std::vector<tagMODELSETTINGDATA> list(3);
    list[0].FileName = "a.3di";
    list[1].FileName = "b.3di";
    list[2].FileName = "b.3di";
    EXPECT_EQ(FindModelSetting(list, "b.3di"), 1);
    EXPECT_EQ(FindModelSetting(list, "a.3di"), 0);
    EXPECT_EQ(FindModelSetting(list, "B.3di"), -1);
    EXPECT_EQ(FindModelSetting(list, ""), -1);
    list.push_back({});  // a setting without a file name is never found by the empty name
    EXPECT_EQ(FindModelSetting(list, ""), -1);
}

// A readable file in an earlier folder claims its name, and an unreadable one or a missing folder
// claims nothing. Entries of the user folder come before those of the shipped folder.
TEST(ModelSettingTest, AnEarlierFolderHidesTheSameNameInALaterOne) {
    test::ScratchDir dir;
    const fs::path user = dir.Path() / "user";
    const fs::path shipped = dir.Path() / "shipped";
    dir.Write("user/robot.3di", "NAM:user's copy\n");
    dir.Write("shipped/robot.3di", "NAM:shipped\n");
    dir.Write("shipped/another.3di", "NAM:another\n");
    fs::create_directory(user / "broken.3di");  // unreadable: hides nothing
    dir.Write("shipped/broken.3di", "NAM:readable here\n");

    const std::vector<tagMODELSETTINGDATA> list =
        ListModelSettings({user, dir.Path() / "missing", shipped});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].ModelName, "user's copy");
    EXPECT_EQ(list[1].ModelName, "another");
    EXPECT_EQ(list[2].ModelName, "readable here");
}

// Both separators and a leading backslash are accepted, and the first folder holding the file
// wins. A file found nowhere maps into the first folder. A name that climbs out of the folders,
// names no file, or has no folders to search gives an empty path.
TEST(ModelSettingTest, ResolvesFilesInTheFirstFolderThatHoldsThemAndNeverLeavesThem) {
    test::ScratchDir dir;
    const fs::path first = dir.Path() / "first";
    const fs::path second = dir.Path() / "second";
    dir.Write("first/both.x", "1");
    dir.Write("second/both.x", "2");
    dir.Write("second/sub/only.mes", "3");
    dir.Write("secret.txt", "outside");
    const std::vector<fs::path> folders = {first, second};
    const struct {
        const char* name;
        fs::path expected;
    } cases[] = {
        {"both.x", first / "both.x"},
        {"sub\\only.mes", second / "sub" / "only.mes"},
        {"sub/only.mes", second / "sub" / "only.mes"},
        {"\\sub\\only.mes", second / "sub" / "only.mes"},
        {"nowhere.x", first / "nowhere.x"},
        {"..\\secret.txt", fs::path()},
        {"sub/../../secret.txt", fs::path()},
        {"", fs::path()},
        {".\\", fs::path()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolveModelFile(folders, c.name), c.expected) << c.name;
    }
    EXPECT_EQ(ResolveModelFile({}, "both.x"), fs::path());
}

TEST(ModelSettingTest, TheFoldersOfABuildTreeAreOneFolder) {
    test::ScratchDir dir;
    // Program folder reset before the assertions, so that a failing ASSERT cannot leave it
    // pointing at the scratch folder.
    SetProgramFolder(dir.Path());
    const std::vector<fs::path> folders = Model3DFolders();
    SetProgramFolder({});
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0], dir.Path() / "Data" / "System" / "3D");
}

}  // namespace
}  // namespace zqx
