#pragma once

// Load Motion and Load Scenario after their open dialog: the file's name must be one the project's
// motion or scenario list can hold (else the refusal's caption, and nothing is read); the file is
// read into a new document (message 12 or 19 when it cannot be), and only then is its name moved
// to (or added at) the end of the project's list. The caller puts the document in place.

#include <filesystem>

#include "core/model/motion_data.h"
#include "core/model/project_data.h"
#include "core/model/scenario_data.h"

namespace zqx {

template <typename Document>
struct DocumentFileRead {
    int message = 0;         // kMsgLoadMotionFailed or kMsgLoadScenarioFailed
    int refusalCaption = 0;  // the file's name cannot stand in the project's list
    Document document;       // complete when Ok()

    bool Ok() const { return message == 0 && refusalCaption == 0; }
};

DocumentFileRead<CMotionData> LoadMotionIntoProject(const std::filesystem::path& path,
                                                    CProjectData& project);
DocumentFileRead<CScenarioData> LoadScenarioIntoProject(const std::filesystem::path& path,
                                                        CProjectData& project);

}  // namespace zqx
