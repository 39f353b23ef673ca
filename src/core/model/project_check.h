#pragma once

// Reads a project together with every pose, motion and scenario file its lists name, and checks
// the references between them: a motion's pose references must name poses of the project's pose
// list, a scenario's entries motions of its motion list. Used by `zqx70 check --project`, by the
// benchmarks and by tests that keep the demo project sound.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/model/motion_data.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/model/project_file.h"
#include "core/model/scenario_data.h"

namespace zqx {

struct ProjectProblem {
    std::filesystem::path file;  // the file the problem is in
    std::string message;
};

struct ProjectBundle {
    ProjectFileResult projectResult;
    CProjectData project;
    ProgramState program;
    std::vector<std::pair<std::string, CPoseData>> poses;  // by list name, in list order
    std::vector<std::pair<std::string, CMotionData>> motions;
    std::vector<std::pair<std::string, CScenarioData>> scenarios;
    std::vector<ProjectProblem> problems;  // empty when everything read and every reference holds

    bool Sound() const { return projectResult.Ok() && problems.empty(); }
};

// The project file a path names: the path itself when it is a file, else the one project file
// (extension prj in any case) inside the folder. Empty with a message when there is none or more
// than one.
struct ProjectFileLookup {
    std::filesystem::path path;
    std::string message;
};
ProjectFileLookup FindProjectFile(const std::filesystem::path& fileOrFolder);

// Reads the project at prjPath (its folder is the project folder) and every listed file.
ProjectBundle LoadProjectBundle(const std::filesystem::path& prjPath);

}  // namespace zqx
