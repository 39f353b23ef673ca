/*
 * Runs the file commands check, dump and resave through RunTool on the shipped settings and servo
 * catalogue, the demo project, a fixture and scratch copies broken on purpose. Each test writes
 * its input into a ScratchDir, runs the tool and compares the exit status, the printed report or
 * JSON dump, or the bytes written back. The exit status is the reader's own result, so a broken
 * file gives 1 with one reader and 2 or 3 with another. dump prints a JSON object even when
 * reading fails.
 */
#include "cli/model/file_commands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/run_tool.h"
#include "support/scratch_dir.h"

namespace zqx::cli {
namespace {

using test::ReadBytes;
using test::ScratchDir;

const std::string kShippedIni = std::string(ZQX_SOURCE_DIR) + "/data/ZaziraDavaroZQX70.ini";
const std::string kShippedDef = std::string(ZQX_SOURCE_DIR) + "/data/Data/Servo/Servo.def";
const std::string kDemo = std::string(ZQX_SOURCE_DIR) + "/samples/demo";

using test::RunTool;

// The shipped settings file with one line replaced (or appended to its section).
std::string ShippedIniWith(const std::string& from, const std::string& to) {
    // Only the first occurrence of from is replaced; to may carry extra lines after it, which is
    // how a key is appended to from's section.
    std::string text = ReadBytes(kShippedIni);
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    return text;
}

TEST(FileCommandsTest, ShippedFilesCheckAndDump) {
    for (const std::string& path : {kShippedIni, kShippedDef}) {
        const test::RunResult check = RunTool({"check", path});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        // A sound file is reported as exactly one line that starts with its path and a colon.
        EXPECT_EQ(check.out.find(path + ": "), 0u);
        EXPECT_EQ(std::count(check.out.begin(), check.out.end(), '\n'), 1) << check.out;

        const test::RunResult dump = RunTool({"--lang", "en", "dump", path});
        EXPECT_EQ(dump.status, 0);
        const auto json = nlohmann::json::parse(dump.out);
        if (path == kShippedIni) {
            EXPECT_EQ(json["kind"], "settings");
            // These are the shipped settings' own values: 600 frames, the programmer options, 60
            // template servos starting with S001, and 3 options.
            EXPECT_EQ(json["motionMaxFrame"], 600);
            EXPECT_EQ(json["programmerOptions"], "-p m128 -c stk500 -D -V");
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

TEST(FileCommandsTest, KindIsChosenByTheLastThreeCharactersInAnyCase) {
    ScratchDir dir;
    // The upper-case name and the name without a dot both end in ini in some case, so both are
    // read as settings and check as sound.
    const auto upper = dir.Write("SETTINGS.INI", ReadBytes(kShippedIni));
    EXPECT_EQ(RunTool({"check", upper.string()}).status, 0);
    const auto noDot = dir.Write("settingsini", ReadBytes(kShippedIni));
    EXPECT_EQ(RunTool({"check", noDot.string()}).status, 0);
}

TEST(FileCommandsTest, BrokenSettingsExitWith1AndSayWhy) {
    ScratchDir dir;
    // A negative MotionMaxFrame is refused: check exits 1 and names the key, and dump still prints
    // JSON, with an error member.
    const auto broken =
        dir.Write("broken.ini", ShippedIniWith("MotionMaxFrame=600", "MotionMaxFrame=-1"));
    const test::RunResult check = RunTool({"check", broken.string()});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("MotionMaxFrame"), std::string::npos) << check.out;

    const test::RunResult dump = RunTool({"dump", broken.string()});
    EXPECT_EQ(dump.status, 1);
    EXPECT_TRUE(nlohmann::json::parse(dump.out).contains("error"));

    // A missing path and a folder both exit 1 and are told apart by their text on stderr.
    const test::RunResult missing = RunTool({"check", (dir.Path() / "absent.ini").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos);

    const auto folder = dir.Path() / "folder.ini";
    std::filesystem::create_directory(folder);
    const test::RunResult isFolder = RunTool({"check", folder.string()});
    EXPECT_EQ(isFolder.status, 1);
    EXPECT_NE(isFolder.err.find("is a folder"), std::string::npos);
}

TEST(FileCommandsTest, ResaveWritesBackOnlyTheKeysTheProgramWrites) {
    ScratchDir dir;
    // The written file must equal this input with only MAX3 changed, so the appended [PROJECT]
    // section survives the resave unchanged.
    const auto in = dir.Write("in.ini", ShippedIniWith("MAX3=1350\n", "MAX3=123456\n") +
                                            "\n[PROJECT]\nLastDir=/home/user/robots\n");
    const auto out = dir.Path() / "out.ini";
    const test::RunResult r = RunTool({"resave", in.string(), out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string written = ReadBytes(out);
    // The clamped angle comes back as the program holds it; everything else is the input.
    std::string expected = ReadBytes(in);
    // 11 is the length of "MAX3=123456"; the value 123456 comes back as 9999.
    expected.replace(expected.find("MAX3=123456"), 11, "MAX3=9999");
    EXPECT_EQ(written, expected);
}

TEST(FileCommandsTest, ResaveOfABrokenFileLeavesOutUntouched) {
    ScratchDir dir;
    // An empty Spin value breaks the file, so resave exits 1 and the existing out file keeps its
    // bytes.
    const auto in = dir.Write("in.ini", ShippedIniWith("Spin=1.0", "Spin="));
    const auto out = dir.Write("out.ini", "keep me\n");
    const test::RunResult r = RunTool({"resave", in.string(), out.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ReadBytes(out), "keep me\n");
}

TEST(FileCommandsTest, CatalogueProblemsGiveTheReaderStatus) {
    ScratchDir dir;
    // Each tab-separated line of Servo.def gives a name, a number and a type file; good.txt is
    // written, gone.txt never is, so check exits 3 and names it on stderr.
    dir.Write("cat/Servo.def", "Good\t1\tgood.txt\nGone\t2\tgone.txt\n");
    dir.Write("cat/good.txt", "Good\n1\n2\n3\n4\n5\n6\n7\n135\n-135\nA servo\n0\n0x10\n0\n");
    const test::RunResult r = RunTool({"check", (dir.Path() / "cat/Servo.def").string()});
    EXPECT_EQ(r.status, 3);  // a type file is missing
    EXPECT_NE(r.err.find("gone.txt"), std::string::npos) << r.err;

    // Asked to resave this catalogue, the tool answers kUsageError.
    const test::RunResult resave =
        RunTool({"resave", (dir.Path() / "cat/Servo.def").string(), "x.def"});
    EXPECT_EQ(resave.status, kUsageError);
}

TEST(FileCommandsTest, DemoProjectIsSound) {
    // --project takes the folder or its .prj file; the report counts 7 poses, 3 motions and 1
    // scenario.
    const test::RunResult byFolder = RunTool({"check", "--project", kDemo});
    EXPECT_EQ(byFolder.status, 0) << byFolder.out << byFolder.err;
    EXPECT_NE(byFolder.out.find("sound: 7 poses, 3 motions, 1 scenarios"), std::string::npos)
        << byFolder.out;
    EXPECT_EQ(RunTool({"check", "--project", kDemo + "/demo.prj"}).status, 0);

    // Every file of the demo also checks on its own.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kDemo)) {
        // Walks every subfolder of the demo and checks each regular file by itself, with the
        // reader its name selects.
        if (entry.is_regular_file()) {
            const test::RunResult r = RunTool({"check", entry.path().string()});
            EXPECT_EQ(r.status, 0) << entry.path() << r.out << r.err;
        }
    }
}

// A copy of the demo project in a scratch folder, to break on purpose.
std::filesystem::path CopyOfDemo(const ScratchDir& dir) {
    const auto copy = dir.Path() / "demo";
    std::filesystem::copy(kDemo, copy, std::filesystem::copy_options::recursive);
    return copy;
}

TEST(FileCommandsTest, CheckProjectReportsBrokenFilesAndDanglingReferences) {
    ScratchDir dir;
    const auto copy = CopyOfDemo(dir);
    // The project still lists bow.pos, so removing it gives the first of the three problems
    // counted below.
    std::filesystem::remove(copy / "Pose" / "bow.pos");
    // A motion that names a pose outside the project, and a scenario entry naming no motion.
    std::string bow = ReadBytes(copy / "Motion" / "bow.mtn");
    // 11 and 9 are the lengths of the replaced names "PNMEbow.pos" and "squat.mtn".
    bow.replace(bow.find("PNMEbow.pos"), 11, "PNMEjump.pos");
    dir.Write("demo/Motion/bow.mtn", bow);
    std::string show = ReadBytes(copy / "Scenario" / "show.sce");
    show.replace(show.find("squat.mtn"), 9, "dance.mtn");
    dir.Write("demo/Scenario/show.sce", show);

    const test::RunResult r = RunTool({"check", "--project", copy.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("bow.pos: pose file fails to load"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"jump.pos\", which is not in the project"), std::string::npos);
    EXPECT_NE(r.out.find("\"dance.mtn\", which is not in the project"), std::string::npos);
    EXPECT_NE(r.out.find("3 problem(s)"), std::string::npos) << r.out;

    // No project file, or two of them, in the folder.
    std::filesystem::copy_file(copy / "demo.prj", copy / "other.prj");
    // A second .prj, or a folder that does not exist, leaves no single project to check, and both
    // exit 1.
    EXPECT_EQ(RunTool({"check", "--project", copy.string()}).status, 1);
    EXPECT_EQ(RunTool({"check", "--project", (dir.Path() / "nothing").string()}).status, 1);
}

// The fixture's project lists a pose, a motion and a scenario by paths that leave its folder, to
// files that are there: none is read, each is reported as a file that cannot be found.
TEST(FileCommandsTest, CheckProjectReadsNothingOutsideTheProjectFolder) {
    // The three escaping references are the three problems; only the pose and the motion inside
    // the folder are read.
    const test::RunResult r =
        RunTool({"check", "--project", std::string(ZQX_FIXTURES_DIR) + "/model/lying/project"});
    EXPECT_EQ(r.status, 1);
    for (const char* name : {"pose file \"../../outside/secret.pos\" cannot be found",
                             "motion file \"../../outside/secret.mtn\" cannot be found",
                             "scenario file \"../../outside/secret.sce\" cannot be found"}) {
        EXPECT_NE(r.out.find(name), std::string::npos) << name << "\n" << r.out;
    }
    EXPECT_NE(r.out.find("1 poses, 1 motions, 0 scenarios read, 3 problem(s)"), std::string::npos)
        << r.out;
}

TEST(FileCommandsTest, DataFilesGiveTheirReadersOwnStatus) {
    ScratchDir dir;
    const std::string pose = ReadBytes(kDemo + "/Pose/stand.pos");
    struct Case {
        std::string name;
        std::string bytes;
        int status;
    };
    std::string shortLine = pose;
    // Deleting one character at offset 25 from "S002" shortens that servo line, which the pose
    // reader rejects with status 3.
    shortLine.erase(shortLine.find("S002") + 25, 1);  // a 25-character servo line
    // The kind comes from the name's last three characters: abcmtn is read as a motion without a
    // dot, stand.POS reaches the pose reader and fails its exact-case check, and garbage.prj gets
    // the project reader's 2.
    const std::vector<Case> cases = {
        {"stand.POS", pose, 1},  // routed to the pose reader, which wants "pos" exactly
        {"short.pos", shortLine, 3},
        {"abcmtn", ReadBytes(kDemo + "/Motion/bow.mtn"), 0},  // read as a motion
        {"bad.sce", "ZQX7SCENTX000120261212\n1\n3,200,50\n", 3},
        {"garbage.prj", std::string("\x01\x02\xff\n\0\0", 6), 2},
        {"trim.trm", "MOTION_EDITOR_TRIMMING_FILE,ZQX70,2.2.0.1\r\n5\r\n-7\r\n", 0},
    };
    for (const Case& c : cases) {
        const auto path = dir.Write(c.name, c.bytes);
        EXPECT_EQ(RunTool({"check", path.string()}).status, c.status) << c.name;
        const test::RunResult dump = RunTool({"dump", path.string()});
        EXPECT_EQ(dump.status, c.status) << c.name;
        // Whatever the status, dump must print a JSON object, so a failed read still gives output
        // that parses.
        EXPECT_NO_THROW({
            const auto parsed = nlohmann::json::parse(dump.out);
            EXPECT_TRUE(parsed.is_object());
        }) << c.name;
    }
    const test::RunResult trimming = RunTool({"dump", (dir.Path() / "trim.trm").string()});
    // The file holds only 5 and -7, so index 1 and the last index, 47, both read -7.
    const auto json = nlohmann::json::parse(trimming.out);
    EXPECT_EQ(json["kind"], "trimmingFile");
    EXPECT_EQ(json["trims"][1], -7);
    EXPECT_EQ(json["trims"][47], -7);  // a short file repeats its last value
}

TEST(FileCommandsTest, ResaveRoundTripsEveryKindOfTheDemo) {
    ScratchDir dir;
    // Written again, every file has the same bytes apart from the date in a data file header.
    for (const std::string rel :
         {"demo.prj", "trim0000.trm", "Pose/crouch.pos", "Motion/greet.mtn", "Scenario/show.sce"}) {
        const auto out = dir.Path() / std::filesystem::path(rel).filename();
        const test::RunResult r = RunTool({"resave", kDemo + "/" + rel, out.string()});
        ASSERT_EQ(r.status, 0) << rel << r.err;
        std::string expected = ReadBytes(kDemo + "/" + rel);
        std::string written = ReadBytes(out);
        // Bytes 14 to 21 of a data file hold the date of writing, so both sides get the same
        // placeholder there; the project file has no such header and is compared whole.
        if (rel != "demo.prj") {
            expected.replace(14, 8, "YYYYMMDD");
            written.replace(14, 8, "YYYYMMDD");
        }
        EXPECT_EQ(written, expected) << rel;
    }

    const auto prm = dir.Path() / "init0000.prm";
    ASSERT_EQ(RunTool({"resave", kDemo + "/demo.prj", prm.string()}).status, 0);
    const std::string table = ReadBytes(prm);
    EXPECT_EQ(table.substr(4, 4), "PRAM");
    EXPECT_NE(table.find("\n20\n// Id, Name, Part,"), std::string::npos);
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 23);

    const test::RunResult unwritable =
        RunTool({"resave", kDemo + "/demo.prj", (dir.Path() / "no/such/folder/x.prj").string()});
    // A target inside folders that do not exist cannot be created, which gives kCannotWrite.
    EXPECT_EQ(unwritable.status, kCannotWrite);
}

}  // namespace
}  // namespace zqx::cli
