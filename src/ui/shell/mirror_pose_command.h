#pragma once

// MirrorPoseCommand: the Project menu's Mirror Pose. It opens the mirror pose window over the
// project's servo table (the pairs found from the servo names, for the user to confirm or
// correct) and, on OK, applies the mirrored pose to the current pose slot as one edit: the pose is
// replaced whole, the slot's change mark is set, and while synchronised the robot gets the whole
// pose the way Transmission sends it (angles, slopes and maximum torque of the pose; the board's
// trims), so it follows the edit as it follows every other. A mirror that changes no angle, or
// that the rules refuse (a servo of the table missing from the pose), changes nothing.

#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/shell/main_commands.h"
#include "ui/shell/command_services.h"

namespace zqx {

class MirrorPoseCommand {
public:
    explicit MirrorPoseCommand(CommandServices services) : m_s(std::move(services)) {}
    MirrorPoseCommand(const MirrorPoseCommand&) = delete;
    MirrorPoseCommand& operator=(const MirrorPoseCommand&) = delete;

    // Runs Mirror Pose; false, doing nothing, for any other command.
    bool Run(Command command);

private:
    CommandServices m_s;
};

}  // namespace zqx
