#pragma once

// The main window's project flows as plain functions: the save questions, New Project, Load
// Project, Save Project, the file tree with its double click and "Delete Filename", the
// project setting hand-back and the reverse table of a project.
//
// How it works: a flow builds everything it installs apart (OpenedProject: the project, its
// four pose slots, the motion and the scenario) and returns it only when every step succeeded,
// so a failed flow never replaces what is open and the caller installs the result in one go
// (swap the objects in, then InstallProjectState). Each failure is a status whose number is the
// message to show. Questions are asked through the small Questions interface, so the flows run
// in tests with scripted answers; saving is the caller's callback (it needs dialogs and knows
// where each item goes).
//
// Project folder layout made by New Project: data path / name / { name.prj, trim0000.trm,
// Pose/init0000.pos, Motion/, Scenario/ }. A New Project that fails after creating the folder
// removes that folder again (it did not exist before), so trying again with the same name works.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/language.h"
#include "core/base/message_numbers.h"
#include "core/editors/servo_list.h"
#include "core/link/protocol.h"
#include "core/model/file_io.h"
#include "core/model/init_data.h"
#include "core/model/motion_data.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/model/scenario_data.h"
#include "core/model/servo_table.h"
#include "core/shell/main_state.h"
#include "core/windows/new_project_window.h"

namespace zqx {

// ---- save questions -------------------------------------------------------------------------

// The save questions in the order they are asked; the numbers are their message texts.
enum class SaveQuestion : int {
    Project = kMsgProjectUnderEditing,                  // mark 0x01
    PoseEditorPose = kMsgPoseUnderEditing,              // mark 0x02 (slot 0)
    MotionEditorPose = kMsgMotionPoseUnderEditing,      // mark 0x04 (slot 1)
    ScenarioEditorPose = kMsgScenarioPoseUnderEditing,  // mark 0x08 (slot 2)
    Motion = kMsgMotionUnderEditing,                    // mark 0x20
    Scenario = kMsgScenarioUnderEditing,                // mark 0x40
};

std::uint32_t MarkOfSaveQuestion(SaveQuestion question);

// The questions the marks call for, in the order New Project, Load Project and shutdown ask
// them: project, poses of slots 0, 1, 2, motion, scenario.
std::vector<SaveQuestion> PendingSaveQuestions(std::uint32_t marks);

enum class Answer { Yes, No, Cancel };
enum class QuestionButtons { YesNo, YesNoCancel };

// Asks the user a numbered question (caption text 0, question icon).
class Questions {
public:
    virtual ~Questions() = default;
    virtual Answer Ask(int message, QuestionButtons buttons) = 0;
};

// Saves the item a question is about; false when it was not saved (the user cancelled the
// save dialog, or writing failed and its message was shown).
using SaveItem = std::function<bool(SaveQuestion question)>;

// Asks each pending question (Yes/No/Cancel). Yes saves the item; No goes on to the next
// question; Cancel stops. Returns true when the command may go on: every question was answered
// Yes with a successful save, or No. A save that did not succeed stops like Cancel, so that the
// unsaved item is never discarded.
bool AskSaveQuestions(std::uint32_t marks, Questions& questions, const SaveItem& save);

// ---- flows ----------------------------------------------------------------------------------

// Outcome of a flow; the numbers are the message texts to show (Ok and Cancelled show none).
enum class ProjectFlowStatus : int {
    Ok = 0,
    Cancelled = -1,  // the user declined a question, or there is nothing to do
    LoadProjectFailed = kMsgLoadProjectFailed,
    WriteProjectFailed = kMsgWriteProjectFailed,
    CreateFolderFailed = kMsgCreateFolderFailed,
    LoadPoseFailed = kMsgLoadPoseFailed,
    SavePoseFailed = kMsgSavePoseFailed,
    LoadMotionFailed = kMsgLoadMotionFailed,
    LoadScenarioFailed = kMsgLoadScenarioFailed,
    SaveTrimFailed = kMsgSaveTrimmingFailed,
    NoEditInTrimming = kMsgNoEditInTrimming,
};

inline constexpr std::string_view kInitPoseFileName = "init0000.pos";
inline constexpr std::string_view kTrimPoseFileName = "trim0000.trm";
inline constexpr std::string_view kProjectFileExtension = ".prj";

// Everything a project flow installs.
struct OpenedProject {
    CProjectData project;
    ProgramState program;
    std::array<CPoseData, kPoseSlotCount> poses;  // slot 3 is the trim pose
    CMotionData motion;
    CScenarioData scenario;
    std::filesystem::path dataPath;  // the project folder
    std::string projectName;         // the project file's title
};

struct ProjectOpenResult {
    ProjectFlowStatus status = ProjectFlowStatus::Ok;
    OpenedProject opened;  // meaningful only when status is Ok
};

// What the new project window hands to New Project.
struct NewProjectRequest {
    std::filesystem::path dataPath;
    std::string projectName;
    std::vector<CServoParamData> rows;  // the servo table, in order
    std::int32_t servoSpeed = 0;        // SVSPEED: the servo bus baud rate chosen
};

// The request of a new project window closed with success: its data path, project name, first
// servoCount rows and baud rate.
NewProjectRequest NewProjectRequestOf(const NewProjectWindowValues& values);

// New Project after its questions and window: the project (new-project settings, a project id
// drawn from idSource, servo speed, servo table of the request's rows with revision 1000)
// lists "init0000.pos"; the folder data path / name and its sub-folders Pose, Motion, Scenario
// are created (a name that is not one plain folder name, an existing folder or any failure:
// CreateFolderFailed, nothing is left behind); the project file name.prj is written
// (WriteProjectFailed), then Pose/init0000.pos from slot 0 (SavePoseFailed) and trim0000.trm
// from the trim pose (SaveTrimFailed). The four poses are built from the servo table (slot 3
// as a trim set); the motion and scenario are empty. The files carry `date` in their headers.
ProjectOpenResult CreateNewProject(const NewProjectRequest& request, const ProgramState& program,
                                   const ProjectIdSource& idSource = MillisecondTick,
                                   const std::string& date = TodayYYYYMMDD());

// Load Project after its questions and dialog: reads the project file (LoadProjectFailed); the
// file's folder is the project folder. Slot 0 comes from Pose/ + the first name of the pose list
// (LoadPoseFailed when it cannot be read), or from Pose/init0000.pos when the list is empty;
// slots 1 and 2 from Pose/init0000.pos; slot 3 from trim0000.trm; a slot whose file cannot be
// read (except a listed slot-0 pose) is built from the servo table without a message. The
// motion is the first of the motion list (LoadMotionFailed), else empty; the scenario the first
// of the scenario list (LoadScenarioFailed), else empty.
ProjectOpenResult LoadProject(const std::filesystem::path& projectFile);

// After the caller has installed an OpenedProject: mode PoseEditor, every change mark cleared,
// the corrected-pose notice reset, the torque flags set for the project (servos in use on) and the
// settings' data path set to the project folder.
ModeChange InstallProjectState(MainState& state, PoseEditorState& editor, CInitData& settings,
                               const CProjectData& project);

// The project file's path: project folder / file name (the save dialog's start).
std::filesystem::path ProjectFilePath(const CProjectData& project);
// The open dialog's folder: the project folder, or the settings' data path without a project.
std::filesystem::path LoadProjectDialogFolder(const CProjectData* project,
                                              const CInitData& settings);

// Save Project to the path chosen: WriteProjectFailed, or Ok with mark 0x01 cleared.
ProjectFlowStatus SaveProject(const std::filesystem::path& path, CProjectData& project,
                              const ProgramState& program, MainState& state);

// Project > Project Setting closed with success: the servo table is rebuilt from the window's
// listed rows (revision and header kept). Returns true, and sets mark 0x01, when the rows
// differ from the table or the window renewed the project id (the caller then refreshes the
// servo list and sends the reverse table again).
bool ApplyProjectSetting(const NewProjectWindowValues& values, CProjectData& project,
                         MainState& state);

// What the formats run from the Project Setting window mean for the main state, whatever closed
// the window: a completed one clears the project mismatch (project and board agree), one that
// gave the project a new id or servo values sets mark 0x01. True when the project changed (the
// caller then refreshes the servo list).
bool ApplyFormatHandOver(const FormatHandOver& handOver, MainState& state);

// The reverse table of the project's servo table (1 at the ID of every servo with Rotate 1).
ReverseTable ReverseTableOf(const CProjectData& project);

// ---- file tree ------------------------------------------------------------------------------

enum class FileCategory { Pose, Motion, Scenario };
enum class FileTreeItemKind { Root, Category, Name };

struct FileTreeItem {
    FileTreeItemKind kind = FileTreeItemKind::Root;
    FileCategory category = FileCategory::Pose;  // Category and Name items
    std::string text;  // root: project file name; category: its caption; name: the list name
    int caption = 0;   // category items: the caption number of the text

    bool operator==(const FileTreeItem&) const = default;
};

struct FileTreeBranch {
    FileTreeItem item;                // "POSE", "MOTION" or "SCENARIO"
    std::vector<FileTreeItem> names;  // the names of the list, in list order

    bool operator==(const FileTreeBranch&) const = default;
};

// The tree: the root (the project file's name) with three branches, all expanded.
struct FileTree {
    FileTreeItem root;
    std::array<FileTreeBranch, 3> branches;

    bool operator==(const FileTree&) const = default;
};

FileTree BuildFileTree(const CProjectData& project, Language language);
FileTree BuildFileTree(const CProjectData& project);

// "Delete Filename": removes the first entry with the selected name from the list of the
// selected item's category (never for the root or a category item); the file stays on disk.
// Sets mark 0x01 and returns true when an entry was removed.
bool DeleteFilename(CProjectData& project, MainState& state, const FileTreeItem& selected);

// What a double click on a tree name loaded; the caller puts it in place (pose -> slot 0,
// motion, scenario), resets and loads the player concerned and refreshes.
struct TreeOpenResult {
    ProjectFlowStatus status = ProjectFlowStatus::Cancelled;
    FileCategory category = FileCategory::Pose;
    ModeChange change;  // the mode change made (stop requests of the players)
    CPoseData pose;
    CMotionData motion;
    CScenarioData scenario;
};

// Double click on a tree item. Only name items load; while trimming NoEditInTrimming. With the
// item's change mark set (0x02, 0x20, 0x40) the question 49, 50 or 51 is asked (Yes/No; No:
// Cancelled). The file is read from Pose/, Motion/ or Scenario/ (LoadPoseFailed,
// LoadMotionFailed, LoadScenarioFailed; nothing changes then). On success the mode becomes
// PoseEditor, MotionEditor or ScenarioEditor and the item's change mark is cleared; a pose also
// resets the corrected-pose notice.
TreeOpenResult OpenTreeItem(const CProjectData& project, MainState& state, const FileTreeItem& item,
                            Questions& questions);

}  // namespace zqx
