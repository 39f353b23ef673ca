/*
 * Applies trimming's effects to the pose slots and writes the trim pose file. The editor pose is
 * reset only when its change mark is set. The trim pose is rebuilt from the servo table before the
 * board's trims are filled in. The save forces the trim-set kind on a copy.
 */
#include "core/shell/trimming_flows.h"

#include <filesystem>
#include <system_error>

#include "core/base/program_folder.h"
#include "core/editors/pose_reset.h"
#include "core/link/trimming.h"
#include "core/model/file_io.h"
#include "core/model/pose_data.h"
#include "core/model/pose_file.h"
#include "core/shell/main_state.h"

namespace zqx {

bool ResetEditorPoseForTrimming(std::uint32_t marks, CPoseData& editorPose,
                                const CServoTable& servos) {
    // Without kMarkPose0 the editor pose is left as it is, and the caller learns this from the
    // false result.
    if ((marks & kMarkPose0) == 0) {
        return false;
    }
    ResetPoseToServoTable(editorPose, servos);
    return true;
}

void ShowTrimsInTrimPose(CPoseData& trimPose, const CServoTable& servos, const TrimTable& trims) {
    trimPose.Kind = PoseKind::TrimSet;
    // The pose is reset to the servo table first so that FillTrimPose writes into one entry per
    // servo row.
    ResetPoseToServoTable(trimPose, servos);
    FillTrimPose(trimPose, servos, trims);
}

ProjectFlowStatus SaveTrimming(const CPoseData& trimPose) {
    const std::filesystem::path path = WritableDataPath(kSystemSubFolder, kTrimPoseFileName);
    std::error_code ec;
    // Errors from creating the folder are swallowed into ec. A folder that cannot be made shows up
    // as SaveTrimFailed from SavePose.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Kind is forced on a copy, so the caller's trim pose is not modified.
    CPoseData trimSet = trimPose;
    trimSet.Kind = PoseKind::TrimSet;
    return SavePose(path, trimSet, TodayYYYYMMDD()) == PoseStatus::Ok
               ? ProjectFlowStatus::Ok
               : ProjectFlowStatus::SaveTrimFailed;
}

}  // namespace zqx
