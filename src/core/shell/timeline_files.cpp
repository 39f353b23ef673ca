/*
 * Loads a motion or scenario file into a fresh document and records its name at the end of the
 * project's list. One template serves both kinds, each through its own loader and failure message.
 * The file name is checked first, so a refused name reads nothing. The list is touched only after
 * a successful load, so a failed read leaves the project as it was.
 */
#include "core/shell/timeline_files.h"

#include <string>

#include "core/base/message_numbers.h"
#include "core/model/motion_file.h"
#include "core/model/scenario_file.h"
#include "core/shell/item_save.h"

namespace zqx {

namespace {

template <typename Document, typename Loader>
DocumentFileRead<Document> LoadIntoList(const std::filesystem::path& path, CFileListData& list,
                                        int failure, const Loader& load) {
    DocumentFileRead<Document> read;
    const std::string name = path.filename().string();
    read.refusalCaption = ItemSaveRefusalCaption(CheckItemFileName(name));
    // A nonzero caption means CheckItemFileName rejected the name. The document stays default and
    // message stays 0, and Ok() is false.
    if (read.refusalCaption != 0) {
        return read;
    }
    // On a failed load the read document is returned with the failure message. Ok() is false, and
    // the caller should not use it.
    if (!load(path, read.document)) {
        read.message = failure;
        return read;
    }
    MoveNameToEnd(list, name);
    return read;
}

}  // namespace

DocumentFileRead<CMotionData> LoadMotionIntoProject(const std::filesystem::path& path,
                                                    CProjectData& project) {
    return LoadIntoList<CMotionData>(path, project.MotionList, kMsgLoadMotionFailed,
                                     [](const std::filesystem::path& p, CMotionData& motion) {
                                         return LoadMotion(p, motion) == MotionFileStatus::Ok;
                                     });
}

DocumentFileRead<CScenarioData> LoadScenarioIntoProject(const std::filesystem::path& path,
                                                        CProjectData& project) {
    return LoadIntoList<CScenarioData>(path, project.ScenarioList, kMsgLoadScenarioFailed,
                                       [](const std::filesystem::path& p, CScenarioData& scenario) {
                                           return LoadScenario(p, scenario) ==
                                                  ScenarioFileStatus::Ok;
                                       });
}

}  // namespace zqx
