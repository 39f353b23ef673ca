#pragma once

// MirrorPoseCommand: the Project menu's Mirror Pose. It opens the mirror pose window over the
// project's servo table (the pairs found from the servo names, for the user to confirm or
// correct) and, on OK, applies the mirrored pose to the current pose slot as one edit: the pose is
// replaced whole, the slot's change mark is set, and while synchronised the robot gets the whole
// pose the way Transmission sends it (angles, slopes and maximum torque of the pose; the board's
// trims), so it follows the edit as it follows every other. A mirror that changes no angle, or
// that the rules refuse (a servo of the table missing from the pose), changes nothing.

#include <functional>
#include <vector>

#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "ui/shell/command_services.h"

namespace zqx {

class MirrorPoseCommand {
public:
    struct Context {
        CommandServices services;
        // The open project (nullptr without one) and the pose of the current slot.
        std::function<CProjectData*()> project;
        std::function<CPoseData*()> currentPose;
        // The torque flags of the servo rows (whole-pose sends switch each servo's torque).
        std::function<std::vector<int>()> torqueFlags;
    };

    explicit MirrorPoseCommand(Context context) : m_c(std::move(context)) {}
    MirrorPoseCommand(const MirrorPoseCommand&) = delete;
    MirrorPoseCommand& operator=(const MirrorPoseCommand&) = delete;

    // Runs the command; true when the pose was mirrored.
    bool Run();

private:
    void SendWholePose(const CProjectData& project, const CPoseData& pose);

    Context m_c;
    CommandServices& m_s = m_c.services;
};

}  // namespace zqx
