// `zqx70 mirror` on the demo project: the pairs it prints, the corrections, the pose it writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/run_tool.h"
#include "core/model/pose_data.h"
#include "core/model/pose_file.h"
#include "support/scratch_dir.h"

namespace zqx::cli {
namespace {

namespace fs = std::filesystem;
using test::RunTool;

const fs::path kDemo = fs::path(ZQX_SOURCE_DIR) / "samples" / "demo";

std::string AngleOf(const fs::path& file, int row) {
    CPoseData pose;
    if (LoadPose(file, pose) != PoseStatus::Ok) {
        return "unreadable";
    }
    return pose.Get(row)->Angle.Text();
}

TEST(MirrorCommand, WritesTheMirroredPoseWithTheCorrectedPairs) {
    test::ScratchDir dir;
    const fs::path out = dir.Path() / "mirrored.pos";
    // wave_a.pos: head +15, right shoulder pitch +120, right shoulder roll +60, right elbow +40.
    const auto plain = RunTool({"mirror", kDemo.string(), "wave_a.pos", "--out", out.string()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.out.find("1 Head: single, negated\n"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("3 R Shoulder Pitch: with 6 L Shoulder Pitch, partner's\n"),
              std::string::npos);
    EXPECT_EQ(AngleOf(out, 0), "-015.0");
    EXPECT_EQ(AngleOf(out, 2), "+000.0");
    EXPECT_EQ(AngleOf(out, 5), "+120.0");

    // The right shoulder pitch made single, the roll paired with the left elbow.
    const auto corrected = RunTool({"mirror", kDemo.string(), "wave_a.pos", "--out", out.string(),
                                    "--single", "3", "--pair", "4:8"});
    ASSERT_EQ(corrected.status, 0) << corrected.err;
    EXPECT_NE(corrected.out.find("3 R Shoulder Pitch: single, kept\n"), std::string::npos);
    EXPECT_NE(corrected.out.find("5 R Elbow: single, kept\n"), std::string::npos);
    EXPECT_EQ(AngleOf(out, 2), "+120.0");
    EXPECT_EQ(AngleOf(out, 7), "+060.0");  // the left elbow takes the right roll's angle
    EXPECT_EQ(AngleOf(out, 3), "+000.0");
}

TEST(MirrorCommand, RefusesWhatItCannotDo) {
    test::ScratchDir dir;
    const std::string out = (dir.Path() / "m.pos").string();
    const std::string demo = kDemo.string();
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"mirror", demo, "wave_a.pos"}, 64},
        {{"mirror", demo, "wave_a.pos", "--out"}, 64},
        {{"mirror", demo, "wave_a.pos", "--single", "1", "--x", out}, 64},
        {{"mirror", demo, "wave_a.pos", "--out", out, "--single", "21"}, 64},
        {{"mirror", demo, "wave_a.pos", "--out", out, "--pair", "3:3"}, 64},
        {{"mirror", demo, "missing.pos", "--out", out}, 66},
        {{"mirror", (dir.Path() / "none").string(), "wave_a.pos", "--out", out}, 66},
        // A pose of three servos for a robot of twenty: nothing is written.
        {{"mirror", demo,
          dir.Write("three.pos",
                    "ZQX7POSETX000120240315\n3\nS001+001.00000008000320032\n"
                    "S002+000.00000010000320032\nS003+000.00000010000320032\n")
              .string(),
          "--out", out},
         1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunTool(c.args).status, c.status) << c.args.back();
    }
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace zqx::cli
