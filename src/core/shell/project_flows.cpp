/*
 * Project-level flows of the main window: creating and loading a project into an OpenedProject,
 * installing it into the main state, saving it, and the save questions asked from the change
 * marks. Also builds the project's file tree and opens or deletes its entries. Failures come back
 * as ProjectFlowStatus values; folders this code made are removed on failure so a half-made
 * project does not remain. Marks in MainState are set after a change to the project's lists or
 * servo table and cleared only after a successful write or load.
 */
#include "core/shell/project_flows.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "core/base/captions.h"
#include "core/model/listed_file.h"
#include "core/model/motion_file.h"
#include "core/model/pose_file.h"
#include "core/model/project_file.h"
#include "core/model/scenario_file.h"

namespace zqx {

namespace fs = std::filesystem;

namespace {

// The order questions are asked in, independent of the mark bits' order: project first, then the
// three editors' poses, then motion and scenario.
constexpr std::array<SaveQuestion, 6> kSaveQuestionOrder{
    SaveQuestion::Project,          SaveQuestion::PoseEditorPose,
    SaveQuestion::MotionEditorPose, SaveQuestion::ScenarioEditorPose,
    SaveQuestion::Motion,           SaveQuestion::Scenario};

// A name that makes exactly one folder below the data path.
bool PlainFolderName(std::string_view name) {
    // The set holds '/', '\\' and the NUL character (hence the explicit length 3); "a/b", "." and
    // ".." are refused, "robot1" is accepted.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Removes a folder this flow created; a failure to remove is not reported (the flow has failed
// already and says so).
void RemoveCreatedFolder(const fs::path& folder) {
    // The error is collected and dropped, so cleanup never throws.
    std::error_code ec;
    fs::remove_all(folder, ec);
}

CPoseData PoseFromServoTable(const CServoTable& table, PoseKind kind) {
    CPoseData pose;
    pose.BuildFromServoTable(table, kind);
    return pose;
}

// The pose in the file, or one built from the servo table when the file cannot be read.
CPoseData PoseOrServoTable(const fs::path& file, const CServoTable& table, PoseKind kind) {
    CPoseData pose;
    // Any status other than Ok falls back to the servo table, so a missing init pose still gives a
    // pose of the table's shape.
    if (LoadPose(file, pose) == PoseStatus::Ok) {
        return pose;
    }
    return PoseFromServoTable(table, kind);
}

// Pose breaks out of the switch to the shared return, which also serves any value outside the
// three categories.
const CFileListData& ListOf(const CProjectData& project, FileCategory category) {
    switch (category) {
        case FileCategory::Motion:
            return project.MotionList;
        case FileCategory::Scenario:
            return project.ScenarioList;
        case FileCategory::Pose:
            break;
    }
    return project.PoseList;
}

CFileListData& ListOf(CProjectData& project, FileCategory category) {
    // The non-const overload reuses the const switch; the const_cast is sound because the project
    // itself is non-const here.
    return const_cast<CFileListData&>(ListOf(std::as_const(project), category));
}

}  // namespace

// ---- save questions -------------------------------------------------------------------------

std::uint32_t MarkOfSaveQuestion(SaveQuestion question) {
    // Maps each question to its mark bit; a value outside the enum gives 0, which
    // PendingSaveQuestions never matches.
    switch (question) {
        case SaveQuestion::Project:
            return kMarkProject;
        case SaveQuestion::PoseEditorPose:
            return kMarkPose0;
        case SaveQuestion::MotionEditorPose:
            return kMarkPose1;
        case SaveQuestion::ScenarioEditorPose:
            return kMarkPose2;
        case SaveQuestion::Motion:
            return kMarkMotion;
        case SaveQuestion::Scenario:
            return kMarkScenario;
    }
    return 0;
}

// With the motion and project marks set, the result is {Project, Motion}, in kSaveQuestionOrder's
// order.
std::vector<SaveQuestion> PendingSaveQuestions(std::uint32_t marks) {
    std::vector<SaveQuestion> pending;
    for (SaveQuestion q : kSaveQuestionOrder) {
        if ((marks & MarkOfSaveQuestion(q)) != 0) {
            pending.push_back(q);
        }
    }
    return pending;
}

// True only when every pending question got No or a Yes whose save succeeded; Cancel, or Yes with
// an empty or failing save, stops at once with false and asks nothing more.
bool AskSaveQuestions(std::uint32_t marks, Questions& questions, const SaveItem& save) {
    for (SaveQuestion q : PendingSaveQuestions(marks)) {
        // The question's enum value is passed as the message number to ask.
        switch (questions.Ask(static_cast<int>(q), QuestionButtons::YesNoCancel)) {
            case Answer::Yes:
                if (!save || !save(q)) {
                    return false;
                }
                break;
            case Answer::No:
                break;
            case Answer::Cancel:
                return false;
        }
    }
    return true;
}

// ---- flows ----------------------------------------------------------------------------------

NewProjectRequest NewProjectRequestOf(const NewProjectWindowValues& values) {
    // The count is clamped into [0, kNewProjectWorkingRows]; a negative count gives no rows.
    // values.rows must hold at least the clamped count of rows.
    NewProjectRequest request;
    request.dataPath = values.dataPath;
    request.projectName = values.projectName;
    const int count = std::clamp(values.servoCount, 0, kNewProjectWorkingRows);
    request.rows.assign(values.rows.begin(), values.rows.begin() + count);
    request.servoSpeed = values.baudRate;
    return request;
}

ProjectOpenResult CreateNewProject(const NewProjectRequest& request, const ProgramState& program,
                                   const ProjectIdSource& idSource, const std::string& date) {
    ProjectOpenResult result;
    OpenedProject& o = result.opened;

    // The project and what it starts with. The id is drawn here, so that the project file
    // written below carries the id the open project has.
    o.project = CProjectData(idSource);
    o.project.NewProject();
    o.project.ServoSpeed = request.servoSpeed;
    CServoTable& table = o.project.EnsureServoTable();
    // Count is set to the number of rows appended just below, keeping the two equal.
    table.Revision = CServoTable::kNewProjectRevision;
    table.Count = static_cast<std::int32_t>(request.rows.size());
    for (const CServoParamData& row : request.rows) {
        table.Append(row);
    }
    // The trim slot gets a TrimSet pose, every other slot a plain pose, all shaped by the new
    // table.
    for (int slot = 0; slot < kPoseSlotCount; ++slot) {
        o.poses[static_cast<std::size_t>(slot)] =
            PoseFromServoTable(table, slot == kTrimPoseSlot ? PoseKind::TrimSet : PoseKind::Pose);
    }

    // The project folder: new, with its three sub-folders.
    if (request.dataPath.empty() || !PlainFolderName(request.projectName)) {
        // Refused before anything is made on disk: an empty data path, or a name that is not a
        // single folder.
        result.status = ProjectFlowStatus::CreateFolderFailed;
        return result;
    }
    const fs::path folder = request.dataPath / request.projectName;
    std::error_code ec;
    // create_directory returns false when the folder already exists, so an existing project folder
    // is refused instead of reused.
    if (!fs::create_directory(folder, ec) || ec) {
        result.status = ProjectFlowStatus::CreateFolderFailed;
        return result;
    }
    for (std::string_view sub : {CProjectData::kPoseFolderName, CProjectData::kMotionFolderName,
                                 CProjectData::kScenarioFolderName}) {
        if (!fs::create_directory(folder / sub, ec) || ec) {
            // The whole folder goes, including sub-folders already made in earlier turns of this
            // loop.
            RemoveCreatedFolder(folder);
            result.status = ProjectFlowStatus::CreateFolderFailed;
            return result;
        }
    }

    // The files.
    o.project.SetProjectFolder(folder);
    // Listed before the project file is written, so the file lists the init pose saved next.
    o.project.PoseList.Add(kInitPoseFileName);
    const fs::path projectFile =
        folder / (request.projectName + std::string(kProjectFileExtension));
    if (!WriteProject(projectFile, o.project, program).Ok()) {
        RemoveCreatedFolder(folder);
        result.status = ProjectFlowStatus::WriteProjectFailed;
        return result;
    }
    // Slot 0 goes into the pose folder as the init pose; the trim pose goes to the project folder
    // itself.
    if (SavePose(o.project.PoseFolder() / kInitPoseFileName, o.poses[0], date) != PoseStatus::Ok) {
        RemoveCreatedFolder(folder);
        result.status = ProjectFlowStatus::SavePoseFailed;
        return result;
    }
    if (SavePose(folder / kTrimPoseFileName, o.poses[kTrimPoseSlot], date) != PoseStatus::Ok) {
        RemoveCreatedFolder(folder);
        result.status = ProjectFlowStatus::SaveTrimFailed;
        return result;
    }

    // These are only set once every file is written; a failure returns before them.
    o.program = program;
    o.dataPath = folder;
    o.projectName = request.projectName;
    return result;
}

ProjectOpenResult LoadProject(const fs::path& projectFile) {
    ProjectOpenResult result;
    OpenedProject& o = result.opened;

    if (!ReadProject(projectFile, o.project, o.program).Ok()) {
        result.status = ProjectFlowStatus::LoadProjectFailed;
        return result;
    }
    std::error_code ec;
    // Falls back to the path as given when it cannot be made absolute, so the folder below may be
    // relative.
    fs::path file = fs::absolute(projectFile, ec);
    if (ec) {
        file = projectFile;
    }
    const fs::path folder = file.parent_path();
    o.project.SetProjectFolder(folder);
    const CServoTable& table = o.project.EnsureServoTable();

    // Poses.
    const fs::path initPose = o.project.PoseFolder() / kInitPoseFileName;
    // A listed first pose must load, or the whole load fails; without any listed pose the init
    // pose file, or failing that the servo table, gives slot 0.
    if (const tagFILELISTDATA* first = o.project.PoseList.Get(0)) {
        const std::optional<fs::path> path = ListedFilePath(o.project.PoseFolder(), first->Name);
        if (!path || LoadPose(*path, o.poses[0]) != PoseStatus::Ok) {
            result.status = ProjectFlowStatus::LoadPoseFailed;
            return result;
        }
    } else {
        o.poses[0] = PoseOrServoTable(initPose, table, PoseKind::Pose);
    }
    // Slots 1 and 2 always start from the init pose file, not the first listed pose.
    o.poses[1] = PoseOrServoTable(initPose, table, PoseKind::Pose);
    o.poses[2] = PoseOrServoTable(initPose, table, PoseKind::Pose);
    o.poses[kTrimPoseSlot] = PoseOrServoTable(folder / kTrimPoseFileName, table, PoseKind::TrimSet);

    // The first motion and scenario.
    if (const tagFILELISTDATA* first = o.project.MotionList.Get(0)) {
        // Only the first listed motion is read; an empty list leaves the motion as
        // default-constructed, and an unreadable one fails the load.
        const std::optional<fs::path> path = ListedFilePath(o.project.MotionFolder(), first->Name);
        if (!path || LoadMotion(*path, o.motion) != MotionFileStatus::Ok) {
            result.status = ProjectFlowStatus::LoadMotionFailed;
            return result;
        }
    }
    if (const tagFILELISTDATA* first = o.project.ScenarioList.Get(0)) {
        const std::optional<fs::path> path =
            ListedFilePath(o.project.ScenarioFolder(), first->Name);
        if (!path || LoadScenario(*path, o.scenario) != ScenarioFileStatus::Ok) {
            result.status = ProjectFlowStatus::LoadScenarioFailed;
            return result;
        }
    }

    o.dataPath = folder;
    // The project's name is the project file's name without its extension.
    o.projectName = file.stem().string();
    return result;
}

ModeChange InstallProjectState(MainState& state, PoseEditorState& editor, CInitData& settings,
                               const CProjectData& project) {
    // Torque state is sized by the project's group count, so it is reset before the mode changes.
    editor.ResetTorque(project.ServoTable(), static_cast<std::size_t>(project.Groups.Count()));
    // A folder too long for the settings keeps the previous data path.
    settings.SetDataPath(project.ProjectFolder().string());
    // The mode change the install causes is handed back for the caller to act on.
    return state.InstallProject();
}

fs::path ProjectFilePath(const CProjectData& project) {
    return project.ProjectFolder() / project.FileName;
}

fs::path LoadProjectDialogFolder(const CProjectData* project, const CInitData& settings) {
    // Without a project, or one without a folder, the dialog starts at the stored data path.
    if (project != nullptr && project->HasProjectFolder()) {
        return project->ProjectFolder();
    }
    return fs::path(settings.DataPath());
}

ProjectFlowStatus SaveProject(const fs::path& path, CProjectData& project,
                              const ProgramState& program, MainState& state) {
    if (!WriteProject(path, project, program).Ok()) {
        return ProjectFlowStatus::WriteProjectFailed;
    }
    // The mark is cleared only after the write succeeded, so a failed save still asks again at
    // close.
    state.ClearMark(kMarkProject);
    return ProjectFlowStatus::Ok;
}

bool ApplyProjectSetting(const NewProjectWindowValues& values, CProjectData& project,
                         MainState& state) {
    // Rows are cut exactly as in NewProjectRequestOf, so the comparison below sees the same rows a
    // new project would get.
    const int count = std::clamp(values.servoCount, 0, kNewProjectWorkingRows);
    const std::vector<CServoParamData> rows(values.rows.begin(), values.rows.begin() + count);
    CServoTable& table = project.EnsureServoTable();
    // An id change marks the project even when the rows are equal.
    const bool changed = table.Rows() != rows || values.idChanged;
    if (!changed) {
        return false;
    }
    // Rows and Count are replaced together, keeping Count equal to the row count.
    table.Rows() = rows;
    table.Count = count;
    state.SetMark(kMarkProject);
    return true;
}

bool ApplyFormatHandOver(const FormatHandOver& handOver, MainState& state) {
    // Completion and a project change are independent: a completed hand-over clears the mismatch
    // without marking, and a change marks without clearing.
    if (handOver.completed) {
        state.SetProjectMismatch(false);
    }
    if (handOver.projectChanged) {
        state.SetMark(kMarkProject);
    }
    return handOver.projectChanged;
}

ReverseTable ReverseTableOf(const CProjectData& project) {
    ReverseTable reverse;
    // Without a servo table the reverse table is returned as default-constructed.
    if (const CServoTable* table = project.ServoTable()) {
        reverse.LoadFromServoTable(*table);
    }
    return reverse;
}

// ---- file tree ------------------------------------------------------------------------------

FileTree BuildFileTree(const CProjectData& project, Language language) {
    struct Branch {
        FileCategory category;
        int caption;
    };
    // Branch order decides tree.branches' indices: pose 0, motion 1, scenario 2.
    static constexpr std::array<Branch, 3> kBranches{{
        {FileCategory::Pose, caption::kTreePose},
        {FileCategory::Motion, caption::kTreeMotion},
        {FileCategory::Scenario, caption::kTreeScenario},
    }};

    FileTree tree;
    tree.root.kind = FileTreeItemKind::Root;
    tree.root.text = project.FileName;
    for (std::size_t b = 0; b < kBranches.size(); ++b) {
        FileTreeBranch& branch = tree.branches[b];
        branch.item.kind = FileTreeItemKind::Category;
        branch.item.category = kBranches[b].category;
        branch.item.caption = kBranches[b].caption;
        branch.item.text = LoadCaption(kBranches[b].caption, language);
        // Names appear in the order of the project's list records; duplicates in a list would
        // appear twice.
        for (const tagFILELISTDATA& record : ListOf(project, kBranches[b].category).Records()) {
            FileTreeItem name;
            name.kind = FileTreeItemKind::Name;
            name.category = kBranches[b].category;
            name.text = record.Name;
            branch.names.push_back(std::move(name));
        }
    }
    return tree;
}

// Uses the current UI language for the branch captions.
FileTree BuildFileTree(const CProjectData& project) {
    return BuildFileTree(project, UILanguage());
}

bool DeleteFilename(CProjectData& project, MainState& state, const FileTreeItem& selected) {
    // Only a file name item can be deleted; root and category items return false with no mark.
    if (selected.kind != FileTreeItemKind::Name) {
        return false;
    }
    CFileListData& list = ListOf(project, selected.category);
    const std::int32_t id = list.IdOfName(selected.text);
    // A name not in the list, or one the list refuses to remove, changes nothing and sets no mark.
    if (id == CFileListData::kNone || !list.Remove(id)) {
        return false;
    }
    state.SetMark(kMarkProject);
    return true;
}

TreeOpenResult OpenTreeItem(const CProjectData& project, MainState& state, const FileTreeItem& item,
                            Questions& questions) {
    TreeOpenResult result;
    result.category = item.category;
    // Non-name items and the case with no project return with the category alone and the result's
    // other fields left at their defaults.
    if (item.kind != FileTreeItemKind::Name || !state.HasProject()) {
        return result;
    }
    // While trimming, no file is opened and no question is asked.
    if (state.Trimming()) {
        result.status = ProjectFlowStatus::NoEditInTrimming;
        return result;
    }

    struct Rule {
        std::uint32_t mark;
        int question;
        EditMode mode;
    };
    Rule rule{};
    switch (item.category) {
        case FileCategory::Pose:
            rule = {kMarkPose0, kMsgLoadDiscardsPose, EditMode::PoseEditor};
            break;
        case FileCategory::Motion:
            rule = {kMarkMotion, kMsgLoadDiscardsMotion, EditMode::MotionEditor};
            break;
        case FileCategory::Scenario:
            rule = {kMarkScenario, kMsgLoadDiscardsScenario, EditMode::ScenarioEditor};
            break;
    }
    // The question is asked only when the editor has unsaved changes; any answer but Yes leaves
    // everything as it was.
    if (state.HasMark(rule.mark) &&
        questions.Ask(rule.question, QuestionButtons::YesNo) != Answer::Yes) {
        return result;
    }

    // A name that is not a plain file name counts as a file that cannot be found.
    bool loaded = false;
    // ListedFilePath gives no path for a name that is not a plain file name, which then fails like
    // an unreadable file.
    std::optional<fs::path> path;
    switch (item.category) {
        case FileCategory::Pose:
            path = ListedFilePath(project.PoseFolder(), item.text);
            loaded = path && LoadPose(*path, result.pose) == PoseStatus::Ok;
            result.status = loaded ? ProjectFlowStatus::Ok : ProjectFlowStatus::LoadPoseFailed;
            break;
        case FileCategory::Motion:
            path = ListedFilePath(project.MotionFolder(), item.text);
            loaded = path && LoadMotion(*path, result.motion) == MotionFileStatus::Ok;
            result.status = loaded ? ProjectFlowStatus::Ok : ProjectFlowStatus::LoadMotionFailed;
            break;
        case FileCategory::Scenario:
            path = ListedFilePath(project.ScenarioFolder(), item.text);
            loaded = path && LoadScenario(*path, result.scenario) == ScenarioFileStatus::Ok;
            result.status = loaded ? ProjectFlowStatus::Ok : ProjectFlowStatus::LoadScenarioFailed;
            break;
    }
    // On failure the mode and marks stay as they were; only the status reports it.
    if (!loaded) {
        return result;
    }
    // The mode changes only after a successful read, and the mark is cleared because the editor
    // now holds the file's contents.
    result.change = state.SetMode(rule.mode);
    state.ClearMark(rule.mark);
    if (item.category == FileCategory::Pose) {
        // Only a pose load resets the corrected-notice flag.
        state.SetCorrectedNoticeShown(false);
    }
    return result;
}

}  // namespace zqx
