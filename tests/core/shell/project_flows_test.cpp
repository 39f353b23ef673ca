/*
 * Tests the project-level flows of the shell: the save questions asked before a project is left,
 * creating a new project on disk, and loading and saving a project. It also covers the file tree
 * with its delete and double click, and the project-setting window's servo table and format
 * hand-over. Files are made in a ScratchDir, either through WriteProjectFile or as raw text
 * through ScratchDir::Write. Results are checked through the returned status or ProjectOpenResult
 * and by reading the written bytes back. Questions to the user go through ScriptedQuestions, and
 * MainState carries the edit mode and the dirty marks that the flows set and clear.
 */
#include "core/shell/project_flows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/model/motion_file.h"
#include "core/model/pose_file.h"
#include "core/model/project_file.h"
#include "core/model/scenario_file.h"
#include "support/file_faults.h"
#include "support/scratch_dir.h"

namespace zqx {
namespace {

namespace fs = std::filesystem;

// Stamp handed to every writer that takes one; the expected pose and trim bytes below contain it
// in their first line.
constexpr const char* kDate = "20240315";

// Answers questions from a script and records what was asked.
class ScriptedQuestions : public Questions {
public:
    explicit ScriptedQuestions(std::deque<Answer> answers) : m_answers(std::move(answers)) {}

    // Records the question before answering, so a test can check the message and buttons even of a
    // question it did not script. Running out of answers fails the test and answers Cancel, which
    // stops a save flow.
    Answer Ask(int message, QuestionButtons buttons) override {
        asked.emplace_back(message, buttons);
        if (m_answers.empty()) {
            ADD_FAILURE() << "unexpected question " << message;
            return Answer::Cancel;
        }
        const Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }

    // Every question asked, in order, as (message number, buttons); an empty script plus an empty
    // list proves no question was asked.
    std::vector<std::pair<int, QuestionButtons>> asked;

private:
    // Answers still to give, used front first.
    std::deque<Answer> m_answers;
};

// Builds one servo-table row: the tag is S plus n in three digits (Row(3, 5) gives S003), and the
// id is separate from n so tests can tell them apart. The torque is 80 + n, which the load test
// reads back as 82 for row 2.
CServoParamData Row(int n, int id, int rotate = 0) {
    // Eight bytes hold S, three digits and the terminator; snprintf truncates rather than
    // overflows if n ever has more digits.
    char tag[8];
    std::snprintf(tag, sizeof tag, "S%03d", n);
    CServoParamData r;
    r.Id = id;
    r.Name = tag;
    r.Part = "Servo " + std::to_string(n);
    r.Rotate = rotate;
    r.Version.Set(100.0);
    r.Comspeed = 115200;
    r.RLimit.Set(150.0);
    r.LRimit.Set(-150.0);
    r.InitAngle.Set(0.0);
    r.Torq = 80 + n;
    r.RevSlo = 32;
    r.Slo = 32;
    r.Type = 3;
    return r;
}

// A three-servo request in which the second servo has Rotate 1 and the third has id 5; the reverse
// table and the table's third row are checked against these.
NewProjectRequest Request(const fs::path& dataPath, std::string name) {
    NewProjectRequest request;
    request.dataPath = dataPath;
    request.projectName = std::move(name);
    request.rows = {Row(1, 1), Row(2, 2, 1), Row(3, 5)};
    request.servoSpeed = 115200;
    return request;
}

// A project written to folder/name.prj with the given lists.
fs::path WriteProjectFile(const fs::path& folder, const std::vector<std::string>& poses,
                          const std::vector<std::string>& motions,
                          const std::vector<std::string>& scenarios) {
    fs::create_directories(folder);
    CProjectData project;
    CServoTable& table = project.EnsureServoTable();
    table.Append(Row(1, 1));
    table.Append(Row(2, 2));
    // Count is a field of its own, apart from the rows held, and is set here to match the two
    // appended rows.
    table.Count = 2;
    for (const std::string& n : poses) {
        project.PoseList.Add(n);
    }
    for (const std::string& n : motions) {
        project.MotionList.Add(n);
    }
    for (const std::string& n : scenarios) {
        project.ScenarioList.Add(n);
    }
    // The file takes the folder's name, so a folder proj gives proj/proj.prj, and LoadProject then
    // reports the project name proj.
    const fs::path file = folder / (folder.filename().string() + ".prj");
    // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that returns
    // a value; on a failed write the path is still returned and the test using it fails at the
    // load.
    EXPECT_TRUE(WriteProject(file, project, ProgramState{}).Ok());
    return file;
}

// ---- save questions ---------------------------------------------------------------------------

TEST(SaveQuestionsTest, AskedInProjectPosesMotionScenarioOrder) {
    // kAllMarks yields one question per kind except the trim pose, always in the fixed order:
    // project, the three editor poses, motion, scenario.
    EXPECT_EQ(
        PendingSaveQuestions(kAllMarks),
        (std::vector<SaveQuestion>{SaveQuestion::Project, SaveQuestion::PoseEditorPose,
                                   SaveQuestion::MotionEditorPose, SaveQuestion::ScenarioEditorPose,
                                   SaveQuestion::Motion, SaveQuestion::Scenario}));
    // The trim pose has no save question.
    EXPECT_TRUE(PendingSaveQuestions(kMarkTrimPose).empty());
    // kMarkPose1 is the motion editor's pose; combined with the scenario mark, the pose question
    // still comes before the scenario question.
    EXPECT_EQ(PendingSaveQuestions(kMarkScenario | kMarkPose1),
              (std::vector<SaveQuestion>{SaveQuestion::MotionEditorPose, SaveQuestion::Scenario}));
}

TEST(SaveQuestionsTest, CancelAtTheSecondQuestionKeepsTheFirstSaveAndStops) {
    // Yes to the project question saves the project; Cancel at the pose question ends the loop, so
    // the motion question is never asked.
    ScriptedQuestions questions({Answer::Yes, Answer::Cancel});
    std::vector<SaveQuestion> saved;
    // goOn false tells the caller not to carry on with the action that needed the saves.
    const bool goOn =
        AskSaveQuestions(kMarkProject | kMarkPose0 | kMarkMotion, questions, [&](SaveQuestion q) {
            saved.push_back(q);
            return true;
        });
    EXPECT_FALSE(goOn);
    EXPECT_EQ(saved, std::vector<SaveQuestion>{SaveQuestion::Project});
    ASSERT_EQ(questions.asked.size(), 2u);
    EXPECT_EQ(questions.asked[0].first, kMsgProjectUnderEditing);
    EXPECT_EQ(questions.asked[1].first, kMsgPoseUnderEditing);
    EXPECT_EQ(questions.asked[1].second, QuestionButtons::YesNoCancel);
}

TEST(SaveQuestionsTest, NoGoesOnAndAFailedSaveStops) {
    // Two No answers: neither item is saved, and the result still lets the caller go on.
    ScriptedQuestions noToAll({Answer::No, Answer::No});
    int saves = 0;
    const SaveItem count = [&](SaveQuestion) {
        ++saves;
        return true;
    };
    EXPECT_TRUE(AskSaveQuestions(kMarkMotion | kMarkScenario, noToAll, count));
    EXPECT_EQ(saves, 0);

    // Yes whose save fails (dialog cancelled, write failed): the item must not be discarded.
    ScriptedQuestions yes({Answer::Yes});
    // The save callback fails on the first Yes, so the flow stops at once: one question asked,
    // result false.
    EXPECT_FALSE(
        AskSaveQuestions(kMarkMotion | kMarkScenario, yes, [](SaveQuestion) { return false; }));
    EXPECT_EQ(yes.asked.size(), 1u);

    // With no marks nothing is asked, since the empty script would fail the test on any question,
    // and the result is go on.
    ScriptedQuestions none({});
    EXPECT_TRUE(AskSaveQuestions(0, none, count));
}

// ---- New Project ----------------------------------------------------------------------------

TEST(NewProjectTest, CreatesTheFolderTheProjectFileAndTheTwoPoseFiles) {
    test::ScratchDir scratch;
    std::vector<std::uint32_t> ids{1001, 777};  // 1001 is never a project id
    // The id source is called again until it gives a usable id; each call pops the front, so the
    // project ends with 777, the second value.
    const ProjectOpenResult r = CreateNewProject(
        Request(scratch.Path(), "robot"), ProgramState{},
        [&]() {
            const std::uint32_t id = ids.front();
            ids.erase(ids.begin());
            return id;
        },
        kDate);
    ASSERT_EQ(r.status, ProjectFlowStatus::Ok);

    const fs::path folder = scratch.Path() / "robot";
    EXPECT_TRUE(fs::is_directory(folder / "Motion"));
    EXPECT_TRUE(fs::is_directory(folder / "Scenario"));
    EXPECT_EQ(r.opened.dataPath, folder);
    EXPECT_EQ(r.opened.projectName, "robot");
    EXPECT_EQ(r.opened.project.ProjectFolder(), folder);
    EXPECT_EQ(r.opened.project.FileName, "robot.prj");
    EXPECT_EQ(r.opened.project.ProjectId, 777);

    // The project file reads back as the open project: same id, one pose listed, the table.
    CProjectData read;
    ProgramState program;
    ASSERT_TRUE(ReadProject(folder / "robot.prj", read, program).Ok());
    // The project file opens with a fixed 41-byte header line; substr(0, 41) checks that line and
    // its newline only.
    EXPECT_EQ(test::ReadBytes(folder / "robot.prj").substr(0, 41),
              "MOTION_EDITOR_PROJECT_FILE,ZQX70,2.2.0.1\n");
    EXPECT_EQ(read.ProjectId, 777);
    EXPECT_EQ(read.ServoSpeed, 115200);
    EXPECT_EQ(read.ComPort, "----------");
    ASSERT_EQ(read.PoseList.Size(), 1);
    EXPECT_EQ(read.PoseList.Get(0)->Name, "init0000.pos");
    ASSERT_NE(read.ServoTable(), nullptr);
    // A new table starts at revision 1000, while Count follows the three requested rows.
    EXPECT_EQ(read.ServoTable()->Revision, 1000);
    EXPECT_EQ(read.ServoTable()->Count, 3);
    ASSERT_EQ(read.ServoTable()->Size(), 3u);
    EXPECT_EQ(read.ServoTable()->Rows()[2].Id, 5);

    // The initial pose and the trim file both list the three servos at angle 0 in the request's
    // order; the trim lines carry dashes where the pose lines carry numbers.
    EXPECT_EQ(test::ReadBytes(folder / "Pose" / "init0000.pos"),
              "ZQX7POSETX000120240315\n3\n"
              "S001+000.00000008100320032\n"
              "S002+000.00000008200320032\n"
              "S003+000.00000008300320032\n");
    EXPECT_EQ(test::ReadBytes(folder / "trim0000.trm"),
              "ZQX7TRMGTX000120240315\n3\n"
              "S001+000.0----------------\n"
              "S002+000.0----------------\n"
              "S003+000.0----------------\n");

    // The opened project has its four pose slots filled: slot 3 is the trim set and the others
    // plain poses, with slot 1 holding all three servos. Motion and scenario start empty.
    EXPECT_EQ(r.opened.poses[0].Kind, PoseKind::Pose);
    EXPECT_EQ(r.opened.poses[3].Kind, PoseKind::TrimSet);
    EXPECT_EQ(r.opened.poses[1].Size(), 3);
    EXPECT_EQ(r.opened.motion.KeyframeCount(), 0);
    EXPECT_TRUE(r.opened.scenario.Empty());
    // Reverse flags come from the rows' Rotate: servo 2 was requested with Rotate 1 and servo 1
    // with 0.
    EXPECT_TRUE(ReverseTableOf(r.opened.project).IsServoReversed(2));
    EXPECT_FALSE(ReverseTableOf(r.opened.project).IsServoReversed(1));
}

TEST(NewProjectTest, AnExistingFolderOrABadNameFailsWithMessage4AndCreatesNothing) {
    test::ScratchDir scratch;
    scratch.Write("robot/keep.txt", "mine");
    // An existing folder, an empty name, the dot names, a name with a slash and an absolute name
    // are each refused before anything is made.
    for (const std::string name : {"robot", "", ".", "..", "a/b", "/abs"}) {
        const ProjectOpenResult r =
            CreateNewProject(Request(scratch.Path(), name), ProgramState{}, MillisecondTick, kDate);
        EXPECT_EQ(r.status, ProjectFlowStatus::CreateFolderFailed) << name;
    }
    // Only the pre-existing robot folder is left in the scratch folder, with keep.txt untouched
    // and no project file or Pose folder added.
    EXPECT_EQ(scratch.EntryCount(), 1);
    EXPECT_EQ(test::ReadBytes(scratch.Path() / "robot" / "keep.txt"), "mine");
    EXPECT_FALSE(fs::exists(scratch.Path() / "robot" / "robot.prj"));
    EXPECT_FALSE(fs::exists(scratch.Path() / "robot" / "Pose"));

    // A data path that is a file: the folder cannot be made.
    const ProjectOpenResult r =
        CreateNewProject(Request(test::UnderARegularFile(scratch, "data"), "p"), ProgramState{});
    // No folder can be made beneath a regular file, so this too ends as CreateFolderFailed.
    EXPECT_EQ(r.status, ProjectFlowStatus::CreateFolderFailed);
}

TEST(NewProjectTest, AFailedProjectFileWriteRemovesTheNewFolder) {
    test::ScratchDir scratch;
    ProjectOpenResult r;
    {
        test::FileSizeLimit limit(64);  // the project file cannot be written
        ASSERT_TRUE(limit.Active());
        r = CreateNewProject(Request(scratch.Path(), "robot"), ProgramState{}, MillisecondTick,
                             kDate);
    }
    // The size limit ended with the block above. The failed write removed the folder the flow had
    // made, so the retry with the same name is not refused as an existing folder.
    EXPECT_EQ(r.status, ProjectFlowStatus::WriteProjectFailed);
    EXPECT_FALSE(fs::exists(scratch.Path() / "robot"));
    // Trying again works.
    EXPECT_EQ(CreateNewProject(Request(scratch.Path(), "robot"), ProgramState{}).status,
              ProjectFlowStatus::Ok);
}

TEST(NewProjectTest, RequestOfTheWindowTakesTheListedRowsAndTheBaudRate) {
    NewProjectWindowValues values;
    values.dataPath = "/data";
    values.projectName = "p";
    values.servoCount = 2;
    values.baudRate = 57600;
    values.rows[0] = Row(1, 7);
    values.rows[1] = Row(2, 8);
    // Only the first servoCount rows of the window's array are taken, and the window's baud rate
    // becomes the servo speed.
    const NewProjectRequest request = NewProjectRequestOf(values);
    EXPECT_EQ(request.dataPath, fs::path("/data"));
    ASSERT_EQ(request.rows.size(), 2u);
    EXPECT_EQ(request.rows[1].Id, 8);
    EXPECT_EQ(request.servoSpeed, 57600);
}

// ---- Load Project ---------------------------------------------------------------------------

TEST(LoadProjectTest, EmptyPoseListAndMissingPoseFilesFillTheSlotsFromTheServoTable) {
    test::ScratchDir scratch;
    const fs::path file = WriteProjectFile(scratch.Path() / "proj", {}, {}, {});
    // With an empty pose list and no pose files, every slot is built from the two-row servo table.
    const ProjectOpenResult r = LoadProject(file);
    ASSERT_EQ(r.status, ProjectFlowStatus::Ok);
    EXPECT_EQ(r.opened.project.ProjectFolder(), scratch.Path() / "proj");
    EXPECT_EQ(r.opened.projectName, "proj");
    // Slot 3 is the trim set and the other slots are plain poses; each holds the table's two
    // servos, with row 2's torque of 82.
    for (int slot = 0; slot < kPoseSlotCount; ++slot) {
        const CPoseData& pose = r.opened.poses[static_cast<std::size_t>(slot)];
        ASSERT_EQ(pose.Size(), 2) << slot;
        EXPECT_EQ(pose.Kind, slot == 3 ? PoseKind::TrimSet : PoseKind::Pose);
        EXPECT_EQ(pose.Get(1)->MaxTorque.Value(), 82);
    }
    EXPECT_EQ(r.opened.motion.KeyframeCount(), 0);
    EXPECT_TRUE(r.opened.scenario.Empty());
}

TEST(LoadProjectTest, AnEmptyPoseListTakesInit0000ForSlots0To2) {
    test::ScratchDir scratch;
    const fs::path file = WriteProjectFile(scratch.Path() / "proj", {}, {}, {});
    scratch.Write("proj/Pose/init0000.pos",
                  "ZQX7POSETX000120240315\n2\n"
                  "S001+012.30000010000320032\n"
                  "S002-004.00000010000320032\n");
    // With an empty pose list, slots 0 to 2 all take init0000.pos, while slot 3, the trim set,
    // stays at angle 0.
    const ProjectOpenResult r = LoadProject(file);
    ASSERT_EQ(r.status, ProjectFlowStatus::Ok);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(r.opened.poses[static_cast<std::size_t>(slot)].Get(0)->Angle.Text(), "+012.3");
    }
    EXPECT_EQ(r.opened.poses[3].Get(0)->Angle.Text(), "+000.0");
}

// Each case lists a file that is absent, and one missing listed file of any kind is enough to
// abandon the whole load.
TEST(LoadProjectTest, ListedFilesThatCannotBeReadAbandonTheLoad) {
    test::ScratchDir scratch;
    // The first listed pose is missing: message 9.
    EXPECT_EQ(LoadProject(WriteProjectFile(scratch.Path() / "a", {"stand.pos"}, {}, {})).status,
              ProjectFlowStatus::LoadPoseFailed);
    // The first listed motion is missing: message 12.
    EXPECT_EQ(LoadProject(WriteProjectFile(scratch.Path() / "b", {}, {"walk.mtn"}, {})).status,
              ProjectFlowStatus::LoadMotionFailed);
    // The first listed scenario is missing: message 19.
    EXPECT_EQ(LoadProject(WriteProjectFile(scratch.Path() / "c", {}, {}, {"show.sce"})).status,
              ProjectFlowStatus::LoadScenarioFailed);
    // Not a project file: message 2.
    EXPECT_EQ(LoadProject(scratch.Write("d/d.prj", "hello\n")).status,
              ProjectFlowStatus::LoadProjectFailed);
    // A missing project file fails the same way as a file whose contents are not a project.
    EXPECT_EQ(LoadProject(scratch.Path() / "missing.prj").status,
              ProjectFlowStatus::LoadProjectFailed);
}

TEST(LoadProjectTest, TheDemoProjectLoadsItsFirstPoseMotionAndScenario) {
    // The demo project kept with the sources, found through a directory the build defines.
    const fs::path demo = fs::path(ZQX_SOURCE_DIR) / "samples" / "demo" / "demo.prj";
    const ProjectOpenResult r = LoadProject(demo);
    ASSERT_EQ(r.status, ProjectFlowStatus::Ok);
    EXPECT_EQ(r.opened.projectName, "demo");
    EXPECT_GT(r.opened.motion.KeyframeCount(), 0);
    EXPECT_FALSE(r.opened.scenario.Empty());
    EXPECT_EQ(r.opened.poses[3].Kind, PoseKind::TrimSet);

    // InstallProjectState takes the loaded project into fresh state. It switches to the pose
    // editor, clears every mark, sizes the torque flags to the servo table and sets the settings'
    // data path to the project's folder.
    MainState state;
    PoseEditorState editor;
    CInitData settings;
    state.SetMark(kAllMarks);
    const ModeChange change = InstallProjectState(state, editor, settings, r.opened.project);
    EXPECT_TRUE(change.changed);
    EXPECT_EQ(state.Mode(), EditMode::PoseEditor);
    EXPECT_EQ(state.Marks(), 0u);
    EXPECT_EQ(editor.torqueFlags.size(), r.opened.project.ServoTable()->Size());
    EXPECT_EQ(fs::path(settings.DataPath()), demo.parent_path());
}

TEST(SaveProjectTest, ClearsTheProjectMarkOnlyWhenWritten) {
    test::ScratchDir scratch;
    CProjectData project;
    project.EnsureServoTable().Append(Row(1, 1));
    MainState state;
    state.InstallProject();
    state.SetMark(kMarkProject | kMarkMotion);

    // A path beneath a regular file cannot be written: the status is WriteProjectFailed and both
    // marks stay.
    EXPECT_EQ(
        SaveProject(test::UnderARegularFile(scratch, "p.prj"), project, ProgramState{}, state),
        ProjectFlowStatus::WriteProjectFailed);
    EXPECT_EQ(state.Marks(), kMarkProject | kMarkMotion);

    // A written save clears only the project mark, leaves the motion mark, and records the file
    // name without its folder.
    EXPECT_EQ(SaveProject(scratch.Path() / "p.prj", project, ProgramState{}, state),
              ProjectFlowStatus::Ok);
    EXPECT_EQ(state.Marks(), kMarkMotion);
    EXPECT_EQ(project.FileName, "p.prj");
}

// ---- file tree --------------------------------------------------------------------------------

CProjectData ListedProject() {
    // walk.pos is listed both as a pose and as a motion, so the delete test can show that removal
    // goes by the item's category and not by its name alone.
    CProjectData project;
    project.FileName = "robot.prj";
    project.PoseList.Add("walk.pos");
    project.PoseList.Add("stand.pos");
    project.MotionList.Add("walk.pos");  // a motion named like a pose
    project.MotionList.Add("bow.mtn");
    project.ScenarioList.Add("show.sce");
    return project;
}

TEST(FileTreeTest, RootCategoriesAndNamesInListOrder) {
    const CProjectData project = ListedProject();
    // Branches come in pose, motion, scenario order with names in list order, and the root shows
    // the project file name.
    const FileTree tree = BuildFileTree(project, Language::English);
    EXPECT_EQ(tree.root.text, "robot.prj");
    EXPECT_EQ(tree.branches[0].item.text, "POSE");
    EXPECT_EQ(tree.branches[1].item.text, "MOTION");
    EXPECT_EQ(tree.branches[2].item.text, "SCENARIO");
    ASSERT_EQ(tree.branches[1].names.size(), 2u);
    EXPECT_EQ(tree.branches[1].names[1].text, "bow.mtn");
    EXPECT_EQ(tree.branches[1].names[1].category, FileCategory::Motion);
    EXPECT_EQ(BuildFileTree(project, Language::Japanese).branches[0].item.text,
              "\xEF\xBE\x8E\xEF\xBE\x9F\xEF\xBD\xB0\xEF\xBD\xBD\xEF\xBE\x9E");  // ﾎﾟｰｽﾞ
}

TEST(FileTreeTest, DeleteFilenameRemovesTheEntryOfTheSelectedCategory) {
    CProjectData project = ListedProject();
    MainState state;
    state.InstallProject();
    // The tree is built once and its items are reused across deletes, so the last delete uses an
    // item whose name is already gone.
    const FileTree tree = BuildFileTree(project, Language::English);

    // The category and root items are never removed.
    EXPECT_FALSE(DeleteFilename(project, state, tree.root));
    EXPECT_FALSE(DeleteFilename(project, state, tree.branches[0].item));
    EXPECT_EQ(state.Marks(), 0u);

    // The motion "walk.pos" goes; the pose of the same name stays.
    ASSERT_TRUE(DeleteFilename(project, state, tree.branches[1].names[0]));
    EXPECT_EQ(project.PoseList.Size(), 2);
    ASSERT_EQ(project.MotionList.Size(), 1);
    EXPECT_EQ(project.MotionList.Get(0)->Name, "bow.mtn");
    // A removal marks the project as changed; the refused deletes above left no mark.
    EXPECT_EQ(state.Marks(), kMarkProject);

    // Gone already: nothing to remove.
    EXPECT_FALSE(DeleteFilename(project, state, tree.branches[1].names[0]));
}

// The fixture's project lists files outside its folder ("../../outside/secret.*", which are
// there): Load Project fails at its first scenario as at a file that cannot be found, and a
// double click on such a name reads nothing.
TEST(FileTreeTest, NamesThatLeaveTheProjectFolderAreFilesThatCannotBeFound) {
    const fs::path lying = fs::path(ZQX_FIXTURES_DIR) / "model" / "lying" / "project";
    EXPECT_EQ(LoadProject(lying / "lying.prj").status, ProjectFlowStatus::LoadScenarioFailed);

    CProjectData project;
    project.SetProjectFolder(lying);
    struct Case {
        FileCategory category;
        const char* name;
        ProjectFlowStatus status;
    };
    const Case cases[] = {
        {FileCategory::Pose, "../../outside/secret.pos", ProjectFlowStatus::LoadPoseFailed},
        {FileCategory::Motion, "../../outside/secret.mtn", ProjectFlowStatus::LoadMotionFailed},
        {FileCategory::Scenario, "../../outside/secret.sce", ProjectFlowStatus::LoadScenarioFailed},
        {FileCategory::Pose, "init0000.pos", ProjectFlowStatus::Ok},
    };
    // Each case starts from a fresh state and answers Yes to the one discard question, so the
    // status comes from the read alone; the name inside the folder loads.
    for (const Case& c : cases) {
        MainState state;
        state.InstallProject();
        ScriptedQuestions yes({Answer::Yes});
        const FileTreeItem item{FileTreeItemKind::Name, c.category, c.name, 0};
        EXPECT_EQ(OpenTreeItem(project, state, item, yes).status, c.status) << c.name;
    }
}

TEST(FileTreeTest, DoubleClickLoadsAfterTheQuestionAndClearsTheMark) {
    test::ScratchDir scratch;
    const fs::path file = WriteProjectFile(scratch.Path() / "proj", {}, {}, {});
    scratch.Write("proj/Pose/stand.pos", "ZQX7POSETX000120240315\n1\nS001+010.00000010000320032\n");
    const ProjectOpenResult loaded = LoadProject(file);
    ASSERT_EQ(loaded.status, ProjectFlowStatus::Ok);
    const CProjectData& project = loaded.opened.project;
    FileTreeItem stand{FileTreeItemKind::Name, FileCategory::Pose, "stand.pos", 0};

    MainState state;
    state.InstallProject();
    state.SetMode(EditMode::MotionEditor);
    state.SetMark(kMarkPose0 | kMarkMotion);
    // The corrected-notice flag is set so the test can see that a successful load clears it.
    state.SetCorrectedNoticeShown(true);

    ScriptedQuestions no({Answer::No});
    // No to the Yes/No question cancels the open and leaves the mode as it was.
    EXPECT_EQ(OpenTreeItem(project, state, stand, no).status, ProjectFlowStatus::Cancelled);
    EXPECT_EQ(no.asked.front(), std::make_pair(49, QuestionButtons::YesNo));
    EXPECT_EQ(state.Mode(), EditMode::MotionEditor);

    ScriptedQuestions yes({Answer::Yes});
    const TreeOpenResult r = OpenTreeItem(project, state, stand, yes);
    ASSERT_EQ(r.status, ProjectFlowStatus::Ok);
    EXPECT_EQ(r.pose.Get(0)->Angle.Text(), "+010.0");
    // Yes loads the pose, switches to the pose editor and clears the pose mark; the motion mark
    // stays.
    EXPECT_EQ(state.Mode(), EditMode::PoseEditor);
    EXPECT_EQ(state.Marks(), kMarkMotion);
    EXPECT_FALSE(state.CorrectedNoticeShown());

    // A missing motion: message 12, and the motion's mark and the mode stay.
    ScriptedQuestions yes2({Answer::Yes});
    FileTreeItem walk{FileTreeItemKind::Name, FileCategory::Motion, "walk.mtn", 0};
    EXPECT_EQ(OpenTreeItem(project, state, walk, yes2).status, ProjectFlowStatus::LoadMotionFailed);
    EXPECT_EQ(yes2.asked.front().first, kMsgLoadDiscardsMotion);
    EXPECT_EQ(state.Mode(), EditMode::PoseEditor);
    EXPECT_EQ(state.Marks(), kMarkMotion);

    // While trimming: message 80 and no question.
    state.SetMode(EditMode::Trimming);
    ScriptedQuestions none({});
    EXPECT_EQ(OpenTreeItem(project, state, stand, none).status,
              ProjectFlowStatus::NoEditInTrimming);
    EXPECT_TRUE(none.asked.empty());
}

TEST(ProjectSettingTest, RebuildsTheServoTableAndMarksTheProjectOnlyWhenChanged) {
    CProjectData project;
    CServoTable& table = project.EnsureServoTable();
    table.Revision = 1234;
    table.Append(Row(1, 1));
    table.Append(Row(2, 2));
    table.Count = 2;
    MainState state;
    state.InstallProject();

    NewProjectWindowValues values;
    values.servoCount = 2;
    values.rows[0] = Row(1, 1);
    values.rows[1] = Row(2, 2);
    // Rows equal to the table's give no change, no mark and a false result.
    EXPECT_FALSE(ApplyProjectSetting(values, project, state));
    EXPECT_EQ(state.Marks(), 0u);

    values.servoCount = 3;
    values.rows[2] = Row(3, 9);
    // A third row rebuilds the table to three rows with Count matching, while Revision keeps its
    // earlier value.
    EXPECT_TRUE(ApplyProjectSetting(values, project, state));
    EXPECT_EQ(state.Marks(), kMarkProject);
    ASSERT_EQ(table.Size(), 3u);
    EXPECT_EQ(table.Rows()[2].Id, 9);
    EXPECT_EQ(table.Count, 3);
    EXPECT_EQ(table.Revision, 1234);
}

TEST(ProjectSettingTest, FormatsOfTheWindowClearTheMismatchAndMarkAChangedProject) {
    struct Case {
        std::vector<FormatHandOver> formats;  // run one after the other in the window
        bool mismatch;                        // left in the state
        bool changed;                         // the project is marked and refreshed
    };
    const FormatHandOver failed{true, false, false};      // header written, then a failure
    const FormatHandOver completed{true, true, true};     // new id and servo values taken
    const FormatHandOver sameProject{true, true, false};  // completed without a change
    const std::vector<Case> cases{
        {{}, true, false},
        {{failed}, true, false},
        {{sameProject}, false, false},
        {{completed}, false, true},
        {{completed, failed}, false, true},  // a later failure does not undo the first format
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        MainState state;
        state.InstallProject();
        state.SetProjectMismatch(true);
        // The hand-overs of one window session are merged with |= before a single
        // ApplyFormatHandOver call, so a completed format is not lost to a later failure.
        FormatHandOver together;
        for (const FormatHandOver& format : cases[i].formats) {
            together |= format;
        }
        // A completed format clears the mismatch, and only a changed one marks the project and
        // returns true; no format, or only failed ones, leaves the mismatch set.
        EXPECT_EQ(ApplyFormatHandOver(together, state), cases[i].changed);
        EXPECT_EQ(state.ProjectMismatch(), cases[i].mismatch);
        EXPECT_EQ(state.HasMark(kMarkProject), cases[i].changed);
    }
}

}  // namespace
}  // namespace zqx
