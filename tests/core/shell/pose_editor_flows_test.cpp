/*
 * Tests the pose editor's file flows against a scratch folder: loading a pose into a project, and
 * the temporary pose kept under the program folder. Each test first writes a pose with SavePose or
 * SaveTempPose and then reads it back. The angle is compared in tenths, so one check covers both
 * the write and the read. Loading only reorders the project's pose list when the read succeeds. A
 * name the list cannot hold is turned away before any file is opened.
 */
#include "core/shell/pose_editor_flows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/captions.h"
#include "core/base/program_folder.h"
#include "core/model/pose_file.h"
#include "support/pose_lists.h"
#include "support/scratch_dir.h"

namespace zqx {
namespace {

namespace fs = std::filesystem;

// Builds a pose with the single servo tag S001 at the given angle; the tests read it back in
// tenths, so 12.5 becomes 125 and -3.0 becomes -30.
CPoseData OneServoPose(double angle) {
    return test::PoseOfTags({"S001"}, angle);
}

using test::ListNames;

TEST(PoseEditorFlowsTest, LoadPoseMovesTheNameToTheEndOnlyWhenTheFileWasRead) {
    test::ScratchDir dir;
    CProjectData project;
    project.SetProjectFolder(dir.Path());
    project.PoseList.Add("wave.pos");
    project.PoseList.Add("init0000.pos");
    ASSERT_EQ(SavePose(dir.Path() / "wave.pos", OneServoPose(12.5), "20240315"), PoseStatus::Ok);

    const PoseFileRead read = LoadPoseIntoProject(dir.Path() / "wave.pos", project);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.pose.Get(0)->Angle.Tenths(), 125);
    EXPECT_EQ(ListNames(project.PoseList), (std::vector<std::string>{"init0000.pos", "wave.pos"}));

    const PoseFileRead missing = LoadPoseIntoProject(dir.Path() / "gone.pos", project);
    EXPECT_EQ(missing.message, kMsgLoadPoseFailed);
    EXPECT_TRUE(missing.pose.Empty());
    // A name the list cannot hold is refused before the file is read.
    fs::copy_file(dir.Path() / "wave.pos", dir.Path() / "a,b.pos");
    const PoseFileRead refused = LoadPoseIntoProject(dir.Path() / "a,b.pos", project);
    EXPECT_EQ(refused.refusalCaption, caption::kFileNameCharacters);
    EXPECT_TRUE(refused.pose.Empty());
    EXPECT_EQ(ListNames(project.PoseList), (std::vector<std::string>{"init0000.pos", "wave.pos"}));
}

TEST(PoseEditorFlowsTest, TempPoseLivesInTheProgramFoldersSystemFolder) {
    test::ScratchDir dir;
    SetProgramFolder(dir.Path());
    EXPECT_EQ(TempPosePath(), dir.Path() / "Data" / "System" / "temp0000.pos");
    // The folder is made when it is missing.
    EXPECT_EQ(SaveTempPose(OneServoPose(-3.0), "20240315"), 0);
    const PoseFileRead read = ReadEditorPose(TempPosePath());
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.pose.Get(0)->Angle.Tenths(), -30);
    // A pose the file cannot hold: message 10.
    EXPECT_EQ(SaveTempPose(CPoseData(), "20240315"), kMsgSavePoseFailed);
    // Resets the program folder to empty so that later tests do not keep pointing at the scratch
    // folder, which is removed when dir goes out of scope.
    SetProgramFolder({});
}

}  // namespace
}  // namespace zqx
