/*
 * Runs the tool's check and dump commands on a model setting file and a mesh name table from the
 * fixtures and compares the summary line and JSON fields with what the fixtures hold. It then
 * drives the mesh reader into each of its failure statuses through small files. The same status
 * number comes back from check, as the exit code and in the "failed to load" line, and from dump,
 * whose JSON then carries an "error" member. Resave is also tried on a mesh table and must refuse
 * it.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "cli/run_tool.h"
#include "support/scratch_dir.h"

namespace zqx::cli {
namespace {

using test::RunTool;

// ZQX_SOURCE_DIR must be defined by the build so the fixtures are found whatever the working
// directory is.
const std::string kFixtures = std::string(ZQX_SOURCE_DIR) + "/tests/fixtures/view3d";

TEST(Model3DFilesTest, CheckAndDumpAModelSetting) {
    const std::string path = kFixtures + "/robot.3di";
    const test::RunResult check = RunTool({"check", path});
    EXPECT_EQ(check.status, 0) << check.err;
    // The summary line quotes the model name, model file and mesh names file, and counts only the
    // listed servo lines.
    EXPECT_EQ(check.out, path +
                             ": model setting read: \"Small robot\", model file \"robot.x\", mesh "
                             "names \"robot.mes\", 3 servo lines listed\n");

    const test::RunResult dump = RunTool({"dump", path});
    ASSERT_EQ(dump.status, 0) << dump.err;
    const auto json = nlohmann::json::parse(dump.out);
    EXPECT_EQ(json["kind"], "modelSetting");
    EXPECT_EQ(json["fileName"], "robot.3di");
    EXPECT_EQ(json["modelName"], "Small robot");
    EXPECT_EQ(json["axisFactors"]["y"], -1);
    EXPECT_EQ(json["cameraStart"]["z"], -40);
    EXPECT_EQ(json["startOrientation"]["y"], 180);
    // The count field 4, the five servoLines entries and the three listedServoLines are checked
    // separately, so the dump reports each of them as read and does not derive one from another.
    EXPECT_EQ(json["servoLineCount"], 4);
    ASSERT_EQ(json["servoLines"].size(), 5u);
    const auto& listed = json["listedServoLines"];
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[1]["line"], 2);
    EXPECT_EQ(listed[1]["detail"], "7 right elbow");
    EXPECT_EQ(listed[1]["servoId"], 7);
    // A listed line that is not numbered reports servoId 0.
    EXPECT_EQ(listed[2]["numbered"], false);
    EXPECT_EQ(listed[2]["servoId"], 0);
}

TEST(Model3DFilesTest, CheckAndDumpAMeshNameTable) {
    const std::string path = kFixtures + "/robot.mes";
    const test::RunResult check = RunTool({"check", path});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, path + ": mesh name table read: 4 records\n");

    const test::RunResult dump = RunTool({"dump", path});
    ASSERT_EQ(dump.status, 0);
    const auto json = nlohmann::json::parse(dump.out);
    EXPECT_EQ(json["kind"], "meshNames");
    EXPECT_EQ(json["count"], 4);
    ASSERT_EQ(json["records"].size(), 4u);
    const auto& hand = json["records"][2];
    // An axis is a sign followed by an upper-case letter, as "+X" here and "-Z" in record 1.
    EXPECT_EQ(hand["axis"], "+X");
    EXPECT_EQ(hand["frameName"], "r_hand");
    EXPECT_EQ(hand["linkId"], 7);
    EXPECT_EQ(hand["linkRatio"], 50);
    EXPECT_EQ(json["records"][1]["axis"], "-Z");
}

// Each case fails at a different stage of reading, and the status rises with the stage: 1 for
// opening, 2 for the header tag, 3 for a record with too few fields, 4 for a record count that
// differs, 5 for a bad axis.
TEST(Model3DFilesTest, FailuresReportTheReadersStatus) {
    test::ScratchDir dir;
    const struct {
        const char* name;
        // With nullptr no file is written, so opening fails with status 1 for either extension.
        const char* text;  // nullptr: no file
        int status;
        const char* message;
    } cases[] = {
        {"none.3di", nullptr, 1, "the file cannot be opened"},
        {"none.mes", nullptr, 1, "the file cannot be opened"},
        {"header.mes", "ZQX7MNAX\n0\n", 2, "lacks \"MNAM\""},
        {"short.mes", "ZQX7MNAM\n1\n1,+X,A,a,1,0,0,0,0\n", 3, "fewer than ten fields"},
        {"count.mes", "ZQX7MNAM\n2\n1,+X,A,a,1,0,0,0,0,0\n", 4, "differs from the count"},
        {"axis.MES", "ZQX7MNAM\n1\n1,x,A,a,1,0,0,0,0,0\n", 5, "an axis that is not"},
    };
    for (const auto& c : cases) {
        const std::string path = (dir.Path() / c.name).string();
        if (c.text != nullptr) {
            dir.Write(c.name, c.text);
        }
        const test::RunResult check = RunTool({"check", path});
        EXPECT_EQ(check.status, c.status) << c.name;
        EXPECT_NE(check.out.find("failed to load (status " + std::to_string(c.status) + "): "),
                  std::string::npos)
            << check.out;
        EXPECT_NE(check.out.find(c.message), std::string::npos) << check.out;

        const test::RunResult dump = RunTool({"dump", path});
        EXPECT_EQ(dump.status, c.status) << c.name;
        // Dump must still print valid JSON on failure, or parse would throw.
        const auto json = nlohmann::json::parse(dump.out);
        EXPECT_TRUE(json.contains("error")) << c.name;
    }
    // Resave is refused for a mesh table, with the reason on stderr and a nonzero exit.
    const test::RunResult resave =
        RunTool({"resave", kFixtures + "/robot.mes", (dir.Path() / "out.mes").string()});
    EXPECT_NE(resave.status, 0);
    EXPECT_NE(resave.err.find("only read"), std::string::npos) << resave.err;
}

}  // namespace
}  // namespace zqx::cli
