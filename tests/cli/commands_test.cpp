/*
 * Runs the command-line entry point Run in-process, with RunTool collecting its exit status and
 * both output streams as strings. The inputs are the shipped settings file and servo catalogue, or
 * scratch copies of the settings file with one line replaced by ShippedIniWith. Each test checks
 * the exit status and the printed text, and for resave the bytes written. The statuses seen here
 * are kUsageError for bad arguments or an unknown file kind, 1 for settings that cannot be read or
 * are invalid, and 3 for a catalogue whose type file is missing.
 */
#include "cli/commands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/scratch_dir.h"

namespace zqx::cli {
namespace {

using test::ReadBytes;
using test::ScratchDir;

// Both paths are built from ZQX_SOURCE_DIR, so the shipped files are found in the source tree
// whatever the working directory is.
const std::string kShippedIni = std::string(ZQX_SOURCE_DIR) + "/data/ZaziraDavaroZQX70.ini";
const std::string kShippedDef = std::string(ZQX_SOURCE_DIR) + "/data/Data/Servo/Servo.def";

// One call's exit status and everything Run wrote to standard output and standard error.
struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// Run writes into the two string streams, and they are read only after it returns, so output
// written before a failure is still kept.
RunResult RunTool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = Run(args, out, err);
    return {status, out.str(), err.str()};
}

// The shipped settings file with one line replaced (or appended to its section).
std::string ShippedIniWith(const std::string& from, const std::string& to) {
    // Only the first match of `from` is replaced; if there is no match, EXPECT_NE fails the
    // running test and names the text.
    std::string text = ReadBytes(kShippedIni);
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    return text;
}

// Each argument list must exit with kUsageError and explain why on standard error: either the
// usage text, or "cannot tell the kind" for a path such as notes.txt whose ending matches no
// reader.
TEST(CommandsTest, UsageErrorsExitWith64AndPrintTheUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"check"},
        {"check", "a.ini", "b.ini"},
        {"resave", "a.ini"},
        {"--lang", "fr", "check", kShippedIni},
        {"--lang"},
        {"--colour", "check", kShippedIni},
        {"check", "notes.txt"},  // no reader for this kind
    };
    for (const auto& args : cases) {
        const RunResult r = RunTool(args);
        EXPECT_EQ(r.status, kUsageError) << testing::PrintToString(args);
        const bool explained = r.err.find("usage: zqx70") != std::string::npos ||
                               r.err.find("cannot tell the kind") != std::string::npos;
        EXPECT_TRUE(explained) << r.err;
    }
}

// For each shipped file, check must succeed with a single summary line, and dump must succeed and
// print parseable JSON.
TEST(CommandsTest, ShippedFilesCheckAndDump) {
    for (const std::string& path : {kShippedIni, kShippedDef}) {
        const RunResult check = RunTool({"check", path});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        // A match at position 0 means the line begins with the path and ": ".
        EXPECT_EQ(check.out.find(path + ": "), 0u);
        // Exactly one newline, so check prints one line per file.
        EXPECT_EQ(std::count(check.out.begin(), check.out.end(), '\n'), 1) << check.out;

        // --lang comes before the command, where global options are read.
        const RunResult dump = RunTool({"--lang", "en", "dump", path});
        EXPECT_EQ(dump.status, 0);
        const auto json = nlohmann::json::parse(dump.out);
        if (path == kShippedIni) {
            EXPECT_EQ(json["kind"], "settings");
            EXPECT_EQ(json["motionMaxFrame"], 600);
            EXPECT_EQ(json["programmerOptions"], "-p m128 -c stk500 -D -V");
            // ASSERT rather than EXPECT, so that templateServos[0] below is only read when all 60
            // entries are there.
            ASSERT_EQ(json["templateServos"].size(), 60u);
            EXPECT_EQ(json["templateServos"][0]["Name"], "S001");
            EXPECT_EQ(json["options"].size(), 3u);
        } else {
            EXPECT_EQ(json["kind"], "servoCatalogue");
            EXPECT_GE(json["types"].size(), 4u);
            EXPECT_TRUE(json["problems"].empty());
        }
    }
}

// Only the last three characters decide the kind, and case does not matter, so "SETTINGS.INI" and
// the dotless "settingsini" are both read as settings.
TEST(CommandsTest, KindIsChosenByTheLastThreeCharactersInAnyCase) {
    ScratchDir dir;
    const auto upper = dir.Write("SETTINGS.INI", ReadBytes(kShippedIni));
    EXPECT_EQ(RunTool({"check", upper.string()}).status, 0);
    const auto noDot = dir.Write("settingsini", ReadBytes(kShippedIni));
    EXPECT_EQ(RunTool({"check", noDot.string()}).status, 0);
}

// One bad value makes check exit 1 and name the key on standard output, and dump exit 1 with JSON
// that has an "error" member; a missing path and a folder also exit 1, with the reason on standard
// error.
TEST(CommandsTest, BrokenSettingsExitWith1AndSayWhy) {
    ScratchDir dir;
    const auto broken =
        dir.Write("broken.ini", ShippedIniWith("MotionMaxFrame=600", "MotionMaxFrame=-1"));
    const RunResult check = RunTool({"check", broken.string()});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("MotionMaxFrame"), std::string::npos) << check.out;

    const RunResult dump = RunTool({"dump", broken.string()});
    EXPECT_EQ(dump.status, 1);
    EXPECT_TRUE(nlohmann::json::parse(dump.out).contains("error"));

    const RunResult missing = RunTool({"check", (dir.Path() / "absent.ini").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos);

    // The folder's name ends in "ini", so it gets past the kind check and fails only when it is
    // read.
    const auto folder = dir.Path() / "folder.ini";
    std::filesystem::create_directory(folder);
    const RunResult isFolder = RunTool({"check", folder.string()});
    EXPECT_EQ(isFolder.status, 1);
    EXPECT_NE(isFolder.err.find("is a folder"), std::string::npos);
}

// The input puts MAX3 out of range and adds a [PROJECT] section of its own; the output must equal
// the input byte for byte, except for the clamped MAX3.
TEST(CommandsTest, ResaveWritesBackOnlyTheKeysTheProgramWrites) {
    ScratchDir dir;
    const auto in = dir.Write("in.ini", ShippedIniWith("MAX3=1350\n", "MAX3=123456\n") +
                                            "\n[PROJECT]\nLastDir=/home/user/robots\n");
    const auto out = dir.Path() / "out.ini";
    const RunResult r = RunTool({"resave", in.string(), out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string written = ReadBytes(out);
    // The clamped angle comes back as the program holds it; everything else is the input.
    std::string expected = ReadBytes(in);
    // 11 is the length of "MAX3=123456"; the program holds the value as 9999.
    expected.replace(expected.find("MAX3=123456"), 11, "MAX3=9999");
    EXPECT_EQ(written, expected);
}

// An empty Spin value makes the input invalid; resave exits 1, and the output file that was
// already there keeps its bytes.
TEST(CommandsTest, ResaveOfABrokenFileLeavesOutUntouched) {
    ScratchDir dir;
    const auto in = dir.Write("in.ini", ShippedIniWith("Spin=1.0", "Spin="));
    const auto out = dir.Write("out.ini", "keep me\n");
    const RunResult r = RunTool({"resave", in.string(), out.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ReadBytes(out), "keep me\n");
}

TEST(CommandsTest, CatalogueProblemsGiveTheReaderStatus) {
    ScratchDir dir;
    // Two tab-separated entries each name a type file, but only good.txt is written, so gone.txt
    // is missing.
    dir.Write("cat/Servo.def", "Good\t1\tgood.txt\nGone\t2\tgone.txt\n");
    dir.Write("cat/good.txt", "Good\n1\n2\n3\n4\n5\n6\n7\n135\n-135\nA servo\n0\n0x10\n0\n");
    const RunResult r = RunTool({"check", (dir.Path() / "cat/Servo.def").string()});
    // Status 3 is the reader's own status for a catalogue with problems, passed through as the
    // exit status.
    EXPECT_EQ(r.status, 3);  // a type file is missing
    EXPECT_NE(r.err.find("gone.txt"), std::string::npos) << r.err;

    // resave is not offered for catalogues, so it is refused as a usage error.
    const RunResult resave = RunTool({"resave", (dir.Path() / "cat/Servo.def").string(), "x.def"});
    EXPECT_EQ(resave.status, kUsageError);
}

}  // namespace
}  // namespace zqx::cli
