/*
 * Locates a project file and loads a project together with every file its pose, motion and
 * scenario lists name, collecting problems instead of stopping at the first. LoadProjectBundle
 * returns right after a failed project read. Otherwise it sets the project folder from the prj
 * path and walks the three lists in that order. Each name is resolved through ListedFilePath and
 * loaded through LoadListed. Motions and scenarios are then checked against the project's pose and
 * motion lists.
 */
#include "core/model/project_check.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/model/listed_file.h"
#include "core/model/motion_file.h"
#include "core/model/pose_file.h"
#include "core/model/scenario_file.h"

namespace zqx {

namespace fs = std::filesystem;

namespace {

bool HasPrjExtension(const fs::path& p) {
    // Lower-casing makes ".PRJ" and ".Prj" match too; the unsigned char cast keeps std::tolower
    // defined for bytes above 127.
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".prj";
}

bool Listed(const CFileListData& list, const std::string& name) {
    // A name is listed when IdOfName finds an id other than the kNone sentinel.
    return list.IdOfName(name) != CFileListData::kNone;
}

// Loads one file of a project list with its reader; a failed load becomes a problem of that
// file, naming the reader's status, and gives nothing.
template <typename Data, typename Status>
std::optional<Data> LoadListed(const fs::path& path, std::string_view kind,
                               Status (*load)(const fs::path&, Data&),
                               std::vector<ProjectProblem>& problems) {
    Data data;
    const Status status = load(path, data);
    // The status is shown as its number, e.g. a pose file with a bad servo line gives "pose file
    // fails to load (status 3)".
    if (status != Status::Ok) {
        problems.push_back({path, std::string(kind) + " file fails to load (status " +
                                      std::to_string(static_cast<int>(status)) + ")"});
        return std::nullopt;
    }
    return data;
}

// The file a list names in `folder`; a name that is not a plain file name is reported as a file
// that cannot be found, with its name, and never read.
std::optional<fs::path> ListedOrProblem(const fs::path& folder, const std::string& name,
                                        std::string_view kind,
                                        std::vector<ProjectProblem>& problems) {
    // When no path comes back, the problem is filed under the folder, since there is no file path
    // to name.
    std::optional<fs::path> path = ListedFilePath(folder, name);
    if (!path) {
        problems.push_back({folder, std::string(kind) + " file \"" + name +
                                        "\" cannot be found: a listed name must be a file name "
                                        "in its folder"});
    }
    return path;
}

}  // namespace

ProjectFileLookup FindProjectFile(const fs::path& fileOrFolder) {
    std::error_code ec;
    // A path that is not a folder, including one that is missing or cannot be checked (ec set,
    // result false), is returned unchanged as the project file, so the project reader reports it
    // later.
    if (!fs::is_directory(fileOrFolder, ec)) {
        return {fileOrFolder, {}};
    }
    std::vector<fs::path> found;
    // If the folder cannot be opened, the error_code overload gives the end iterator, so the loop
    // adds nothing and the "no project file" message follows.
    for (const auto& entry : fs::directory_iterator(fileOrFolder, ec)) {
        if (entry.is_regular_file(ec) && HasPrjExtension(entry.path())) {
            found.push_back(entry.path());
        }
    }
    if (found.size() == 1) {
        return {found.front(), {}};
    }
    if (found.empty()) {
        return {{}, "no project file (.prj) in " + fileOrFolder.string()};
    }
    // Sorting makes the list of names independent of the directory's iteration order, so the same
    // folder always gives the same message.
    std::sort(found.begin(), found.end());
    std::string names;
    for (const fs::path& p : found) {
        names += (names.empty() ? "" : ", ") + p.filename().string();
    }
    return {{},
            "several project files in " + fileOrFolder.string() + " (" + names +
                "): name the one to check"};
}

ProjectBundle LoadProjectBundle(const fs::path& prjPath) {
    ProjectBundle bundle;
    bundle.projectResult = ReadProject(prjPath, bundle.project, bundle.program);
    if (!bundle.projectResult.Ok()) {
        return bundle;
    }
    CProjectData& project = bundle.project;
    // A bare file name such as "demo.prj" has no parent, so "." is used and the Pose, Motion and
    // Scenario folders resolve against the current directory.
    project.SetProjectFolder(prjPath.has_parent_path() ? prjPath.parent_path() : fs::path("."));

    for (const tagFILELISTDATA& record : project.PoseList.Records()) {
        const std::optional<fs::path> path =
            ListedOrProblem(project.PoseFolder(), record.Name, "pose", bundle.problems);
        if (!path) {
            continue;
        }
        if (std::optional<CPoseData> pose = LoadListed(*path, "pose", LoadPose, bundle.problems)) {
            bundle.poses.emplace_back(record.Name, std::move(*pose));
        }
    }

    for (const tagFILELISTDATA& record : project.MotionList.Records()) {
        const std::optional<fs::path> listed =
            ListedOrProblem(project.MotionFolder(), record.Name, "motion", bundle.problems);
        if (!listed) {
            continue;
        }
        const fs::path& path = *listed;
        std::optional<CMotionData> motion = LoadListed(path, "motion", LoadMotion, bundle.problems);
        if (!motion) {
            continue;
        }
        for (const tagMOTIONDATA& keyframe : motion->Keyframes()) {
            for (const CPoseNameData& ref : keyframe.Poses) {
                // The check goes against PoseList, not against the loaded poses: a listed pose
                // whose file failed to load still satisfies the reference, and its load failure is
                // reported once, above.
                if (!Listed(project.PoseList, ref.Name())) {
                    bundle.problems.push_back({path, "keyframe at " +
                                                         std::to_string(keyframe.Time()) +
                                                         " refers to pose \"" + ref.Name() +
                                                         "\", which is not in the project"});
                }
            }
        }
        // A motion with unresolved references is still kept in the bundle; only the problems list
        // records them, and Sound() turns false.
        bundle.motions.emplace_back(record.Name, std::move(*motion));
    }

    for (const tagFILELISTDATA& record : project.ScenarioList.Records()) {
        const std::optional<fs::path> listed =
            ListedOrProblem(project.ScenarioFolder(), record.Name, "scenario", bundle.problems);
        if (!listed) {
            continue;
        }
        const fs::path& path = *listed;
        std::optional<CScenarioData> scenario =
            LoadListed(path, "scenario", LoadScenario, bundle.problems);
        if (!scenario) {
            continue;
        }
        for (const tagSCENARIODATA& entry : scenario->Entries()) {
            if (!Listed(project.MotionList, entry.MotionName)) {
                bundle.problems.push_back({path, "entry " + std::to_string(entry.ID) +
                                                     " refers to motion \"" + entry.MotionName +
                                                     "\", which is not in the project"});
            }
        }
        bundle.scenarios.emplace_back(record.Name, std::move(*scenario));
    }
    return bundle;
}

}  // namespace zqx
