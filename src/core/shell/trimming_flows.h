#pragma once

// The main window's side of trimming: what Start Trimming does to the pose slots before and
// after the board procedure, and Save Trimming. The board procedures themselves are
// core/link/trimming; the editor runs them on its worker thread and applies their results here.
//
// Start Trimming: after the save question about the pose editor's pose (message 43), a pose
// editor pose that carried unsaved changes is reset as Init Pose resets it (ResetPoseToServoTable;
// its change mark stays set, since it now differs from its file). When the board's trims have been
// read, the trim pose (slot 3) gets one entry per servo row, each angle the row's trim in degrees.

#include <cstdint>

#include "core/model/trim_table.h"
#include "core/shell/project_flows.h"

namespace zqx {

class CPoseData;
class CServoTable;

// Resets the pose editor's pose when `marks` hold its change mark (kMarkPose0); true when it did.
bool ResetEditorPoseForTrimming(std::uint32_t marks, CPoseData& editorPose,
                                const CServoTable& servos);

// The trim pose made from the board's trims: one trim-set entry per servo row, in row order, with
// the row's trim in degrees.
void ShowTrimsInTrimPose(CPoseData& trimPose, const CServoTable& servos, const TrimTable& trims);

// Save Trimming: the trim pose as a trim pose file "trim0000.trm" in Data/System of the program
// folder (the folder is made when it is missing). SaveTrimFailed (message 27) when it cannot be
// written.
ProjectFlowStatus SaveTrimming(const CPoseData& trimPose);

}  // namespace zqx
