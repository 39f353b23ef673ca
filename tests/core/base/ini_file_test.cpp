/*
 * Tests IniFile, which holds an INI file as raw text. Lookups follow the profile rules: names are
 * case-insensitive and trimmed, and the first match wins. SetString and SetInt edit only the
 * affected value in that text, or insert a key or append a section. Load and Save move the bytes
 * to and from disk unchanged, and Save goes through a temporary file and a rename. Every other
 * call in these tests runs on text set by SetText or by Load.
 */
#include "core/base/ini_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "support/scratch_dir.h"

namespace zqx {
namespace {

using test::ReadBytes;
using test::ScratchDir;

// Builds an IniFile from text in memory, without touching disk.
IniFile FromText(std::string_view text) {
    IniFile ini;
    ini.SetText(text);
    return ini;
}

// ---- lookup ----------------------------------------------------------------------------------

TEST(IniFileLookup, FollowsTheProfileRules) {
    const IniFile ini = FromText(
        "orphan=before any section\n"
        "[Servo]\n"
        "; Name1=commented out\n"
        "  ;Name1=indented comment\n"
        "name1 = \t Head \t\n"
        "NAME1=second key of the same name\n"
        "just some text without equals\n"
        "Empty=\n"
        "Blank=   \n"
        "Eq=a=b\n"
        "CP932=\x83\x54\x81\x5B\x83\x6F\n"
        "[ control ]\n"
        "Spin=1.0\n"
        "[SERVO]\n"
        "Name1=second section of the same name\n"
        "Only2=in second section\n");

    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    };
    // Keys and sections are matched case-insensitively and trimmed. The first key of a name in the
    // first section of a name wins, and a section's keys end at the next header. Lines before any
    // header, comment lines and lines without '=' give no key.
    const Case cases[] = {
        {"SERVO", "NAME1", "Head"},  // case-insensitive, trimmed of spaces and tabs, first key
        {"servo", "Name1", "Head"},
        {"SERVO", "Empty", ""},
        {"SERVO", "Blank", ""},
        {"SERVO", "Eq", "a=b"},                          // value runs from the first '='
        {"SERVO", "CP932", "\x83\x54\x81\x5B\x83\x6F"},  // bytes kept verbatim
        {"CONTROL", "Spin", "1.0"},                      // section name trimmed
        {"SERVO", "Only2", std::nullopt},                // the first section of a name wins
        {"SERVO", "just some text without equals", std::nullopt},
        {"SERVO", "orphan", std::nullopt},
        {"SERVO", "; Name1", std::nullopt},
        {"MISSING", "Name1", std::nullopt},
        {"CONTROL", "Name1", std::nullopt},  // keys stop at the next section
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.GetString(c.section, c.key), c.expected);
    }
    EXPECT_TRUE(ini.HasSection("Control"));
    EXPECT_FALSE(ini.HasSection("PROJECT"));
}

// ParseIniInt skips leading blanks, takes an optional sign and then decimal digits up to the first
// other character, and clamps to the int32 range. "0x10" gives 0 because reading stops at the 'x',
// and "+-3" gives 0 because one sign is allowed.
TEST(IniFileLookup, ParsesIntegersLikeTheProfileFunctions) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"-7", -7},
        {"+5", 5},
        {" 42 ", 42},
        {"\t-3", -3},
        {"1 2", 1},
        {"-", 0},
        {"+-3", 0},
        {"0x10", 0},
        {"007", 7},
        {"2147483647", kMax},
        {"2147483648", kMax},
        {"-2147483648", kMin},
        {"-2147483649", kMin},
        {"99999999999999999999999999", kMax},
        {"-99999999999999999999999999", kMin},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseIniInt(c.text), c.expected) << '"' << c.text << '"';
    }
}

// The default is used only for a missing section or key or an empty value. A value with no digits,
// as "abc", parses to 0 instead.
TEST(IniFileLookup, IntegerDefaultAppliesToMissingKeysAndEmptyValues) {
    const IniFile ini = FromText("[A]\nEmpty=\nWord=abc\nNum= -12 \n");
    EXPECT_EQ(ini.GetInt("A", "Missing", 77), 77);
    EXPECT_EQ(ini.GetInt("B", "Num", 77), 77);
    EXPECT_EQ(ini.GetInt("A", "Empty", 77), 77);
    EXPECT_EQ(ini.GetInt("A", "Word", 77), 0);
    EXPECT_EQ(ini.GetInt("A", "num", 77), -12);
}

// ---- updates ---------------------------------------------------------------------------------

TEST(IniFileUpdate, RewritesOnlyTheValueOfTheKeyLine) {
    // Mixed line ends, comments, odd spacing and a last line without a line end all survive.
    IniFile ini = FromText(
        "; settings\r\n"
        "[Servo]\r\n"
        "ID1 = 1\r\n"
        "\r\n"
        "; the name\n"
        "  name1 =\tHead  \r\n"
        "DIR1=0\n"
        "[Other]\r\n"
        "NAME1=untouched");
    // The key's spelling, the spacing before the value and the line end are kept, and trailing
    // blanks after the old value are dropped: "  name1 =\tHead  \r\n" becomes "  name1
    // =\tNeck\r\n".
    EXPECT_EQ(ini.SetString("SERVO", "NAME1", "Neck"), IniStatus::Ok);
    EXPECT_EQ(ini.SetInt("servo", "id1", 12), IniStatus::Ok);
    EXPECT_EQ(ini.Text(),
              "; settings\r\n"
              "[Servo]\r\n"
              "ID1 = 12\r\n"
              "\r\n"
              "; the name\n"
              "  name1 =\tNeck\r\n"
              "DIR1=0\n"
              "[Other]\r\n"
              "NAME1=untouched");
}

// When the trimmed old value already equals the new one, the line is left as it is, trailing
// blanks included.
TEST(IniFileUpdate, LeavesALineWhoseValueIsUnchanged) {
    const std::string text = "[A]\nKey =  5   \nName=\t x \n";
    IniFile ini = FromText(text);
    EXPECT_EQ(ini.SetInt("A", "Key", 5), IniStatus::Ok);
    EXPECT_EQ(ini.SetString("A", "Name", "x"), IniStatus::Ok);
    EXPECT_EQ(ini.Text(), text);
}

// A new key goes right after the section's last key line, or right after its header, so blank
// lines and comments that follow stay before the next section. A missing final line end is added
// first. Only the first of two sections with the same name gets the key.
TEST(IniFileUpdate, AddsAMissingKeyAfterTheLastKeyOfItsSection) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"before blank lines and the next section", "[A]\nx=1\n\n\n[B]\ny=2\n",
         "[A]\nx=1\nNew=v\n\n\n[B]\ny=2\n"},
        {"before a trailing comment", "[A]\nx=1\n; about B\n[B]\n",
         "[A]\nx=1\nNew=v\n; about B\n[B]\n"},
        {"section without keys", "[A]\n\n[B]\n", "[A]\nNew=v\n\n[B]\n"},
        {"last line without line end", "[A]\nx=1", "[A]\nx=1\nNew=v\n"},
        {"header is the last line", "[A]", "[A]\nNew=v\n"},
        {"first of two sections of the name", "[A]\nx=1\n[B]\n[a]\nz=3\n",
         "[A]\nx=1\nNew=v\n[B]\n[a]\nz=3\n"},
        {"CR LF file", "[A]\r\nx=1\r\n\r\n[B]\r\n", "[A]\r\nx=1\r\nNew=v\r\n\r\n[B]\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini = FromText(c.before);
        EXPECT_EQ(ini.SetString("a", "New", "v"), IniStatus::Ok);
        EXPECT_EQ(ini.Text(), c.after);
    }
}

// The appended section uses the file's most common line end: "mostly CR LF" has two CR LF and one
// LF, so CR LF is used. A blank line separates it from earlier text unless the file is empty or
// already ends with one.
TEST(IniFileUpdate, AppendsAMissingSectionWithTheFileLineEnd) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"empty file", "", "[S]\nk=v\n"},
        {"LF file", "[A]\nx=1\n", "[A]\nx=1\n\n[S]\nk=v\n"},
        {"mostly CR LF", "[A]\r\nx=1\r\ny=2\n", "[A]\r\nx=1\r\ny=2\n\r\n[S]\r\nk=v\r\n"},
        {"no final line end", "[A]\r\nx=1", "[A]\r\nx=1\r\n\r\n[S]\r\nk=v\r\n"},
        {"ends with a blank line", "[A]\nx=1\n\n", "[A]\nx=1\n\n[S]\nk=v\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini = FromText(c.before);
        EXPECT_EQ(ini.SetString("S", "k", "v"), IniStatus::Ok);
        EXPECT_EQ(ini.Text(), c.after);
        EXPECT_EQ(ini.GetString("S", "k"), "v");
    }
}

// Values with CR, LF or NUL, and names that could read as a comment, an assignment, a header end
// or a new line, are refused and leave the text as it was.
TEST(IniFileUpdate, RefusesTextThatWouldBreakTheLineStructure) {
    const std::string text = "[A]\nk=1\n";
    IniFile ini = FromText(text);
    EXPECT_EQ(ini.SetString("A", "k", "two\nlines"), IniStatus::BadValue);
    EXPECT_EQ(ini.SetString("A", "k", "cr\r"), IniStatus::BadValue);
    EXPECT_EQ(ini.SetString("A", "k", std::string("nul\0", 4)), IniStatus::BadValue);
    EXPECT_EQ(ini.SetString("A", "a=b", "1"), IniStatus::BadName);
    EXPECT_EQ(ini.SetString("A", ";k", "1"), IniStatus::BadName);
    EXPECT_EQ(ini.SetString("A", "", "1"), IniStatus::BadName);
    EXPECT_EQ(ini.SetString("A]", "k", "1"), IniStatus::BadName);
    EXPECT_EQ(ini.SetString("A\nB", "k", "1"), IniStatus::BadName);
    EXPECT_EQ(ini.Text(), text);
}

// ---- files -----------------------------------------------------------------------------------

TEST(IniFileLoad, ReportsFilesItCannotUse) {
    // A failed Load clears the earlier text, so Text() is empty after FileMissing.
    ScratchDir dir;
    IniFile ini;
    ini.SetText("[A]\nk=1\n");
    EXPECT_EQ(ini.Load(dir.Path() / "missing.ini"), IniStatus::FileMissing);
    EXPECT_EQ(ini.Text(), "");

    // Loading a directory is a read failure, not a missing file.
    EXPECT_EQ(ini.Load(dir.Path()), IniStatus::ReadFailed);

    // Text with NUL bytes is refused as NotText and leaves no sections behind.
    const auto binary = dir.Write("utf16.ini", std::string("[\0A\0]\0\n\0", 8));
    EXPECT_EQ(ini.Load(binary), IniStatus::NotText);
    EXPECT_FALSE(ini.HasSection("A"));
}

// The 3 MiB value, the BOM before the first header, the mixed line ends, the lone CR inside a
// value and the CR that ends the file are all kept.
TEST(IniFileLoad, ReadsAndSavesEveryByteUnchanged) {
    ScratchDir dir;
    const std::string longValue(3 * 1024 * 1024, 'x');
    const std::string text = std::string("\xEF\xBB\xBF[A]\r\n") + "Long=" + longValue +
                             "\n; c\r\n\n  [B] trailing\r\nk = \x82\xA0 \rmid\r\nlast=1\r";
    const auto in = dir.Write("in.ini", text);
    IniFile ini;
    ASSERT_EQ(ini.Load(in), IniStatus::Ok);
    EXPECT_EQ(ini.GetString("A", "Long"), longValue);      // the BOM does not hide [A]
    EXPECT_EQ(ini.GetString("B", "k"), "\x82\xA0 \rmid");  // a lone CR is not a line end
    EXPECT_EQ(ini.GetString("B", "last"), "1");            // a CR that ends the file is a line end

    const auto out = dir.Path() / "out.ini";
    ASSERT_EQ(ini.Save(out), IniStatus::Ok);
    EXPECT_EQ(ReadBytes(out), text);
}

// After Save replaces the file, only s.ini remains in the folder, so the temporary file was
// renamed or removed.
TEST(IniFileSave, ReplacesTheFileAndLeavesNoTemporaryFiles) {
    ScratchDir dir;
    const auto path = dir.Write("s.ini", "[A]\nk=1\n");
    IniFile ini;
    ASSERT_EQ(ini.Load(path), IniStatus::Ok);
    ini.SetInt("A", "k", 2);
    ASSERT_EQ(ini.Save(path), IniStatus::Ok);
    EXPECT_EQ(ReadBytes(path), "[A]\nk=2\n");
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(IniFileSave, ReportsAFailedWriteAndKeepsWhatWasThere) {
    ScratchDir dir;
    IniFile ini;
    ini.SetText("[A]\nk=1\n");
    // No such folder: the temporary file cannot be created.
    EXPECT_EQ(ini.Save(dir.Path() / "no" / "such" / "s.ini"), IniStatus::WriteFailed);
    // A folder in the way: the rename fails and the folder and its contents stay.
    const auto blocker = dir.Path() / "s.ini";
    // Write makes the s.ini folder with keep.txt inside it, so the final rename onto s.ini fails.
    dir.Write("s.ini/keep.txt", "keep");
    EXPECT_EQ(ini.Save(blocker), IniStatus::WriteFailed);
    EXPECT_EQ(ReadBytes(blocker / "keep.txt"), "keep");
    // The only entry left is the s.ini folder.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 1) << "the temporary file was left behind";
}

// Save must write the file the link points to and keep the link a link.
TEST(IniFileSave, WritesThroughASymbolicLink) {
    ScratchDir dir;
    const auto real = dir.Write("real.ini", "[A]\nk=1\n");
    const auto link = dir.Path() / "link.ini";
    std::filesystem::create_symlink(real, link);
    IniFile ini;
    ASSERT_EQ(ini.Load(link), IniStatus::Ok);
    ini.SetInt("A", "k", 9);
    ASSERT_EQ(ini.Save(link), IniStatus::Ok);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), "[A]\nk=9\n");
}

}  // namespace
}  // namespace zqx
