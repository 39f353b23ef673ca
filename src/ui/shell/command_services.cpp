/*
 * Resolves the main window's objects through the holder pointers of CommandServices, and sends a
 * whole pose through the robot session. Each lookup gives nullptr when the holder pointer is unset
 * or holds nothing. SendWholePose gathers its inputs from the project, the session and the pose
 * editor state, then reports the outcome as messages.
 */
#include "ui/shell/command_services.h"

#include "core/base/message_numbers.h"
#include "core/editors/servo_list.h"
#include "core/link/link_procedure.h"
#include "core/model/motion_data.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/model/scenario_data.h"
#include "ui/shell/robot_session.h"
#include "ui/widgets/message_sink.h"

namespace zqx {

CProjectData* CommandServices::Project() const {
    return project != nullptr ? project->get() : nullptr;
}

CPoseData* CommandServices::PoseSlot(int slot) const {
    // A slot outside 0 .. kPoseSlotCount - 1, such as -1 or kPoseSlotCount itself, gives nullptr
    // instead of indexing the array.
    if (poses == nullptr || slot < 0 || slot >= kPoseSlotCount) {
        return nullptr;
    }
    return (*poses)[static_cast<std::size_t>(slot)].get();
}

CMotionData* CommandServices::Motion() const {
    return motion != nullptr ? motion->get() : nullptr;
}

CScenarioData* CommandServices::Scenario() const {
    return scenario != nullptr ? scenario->get() : nullptr;
}

CPoseData* CommandServices::CurrentPose() const {
    return PoseSlot(state->PoseSlot());
}

bool SendWholePose(const CommandServices& services, WholePoseKind kind, const CPoseData& pose) {
    const CProjectData* project = services.Project();
    if (project == nullptr) {
        return false;
    }
    PoseSendInputs inputs;
    inputs.servos = project->ServoTable();
    inputs.pose = &pose;
    inputs.trims = services.session->Trims();
    inputs.servoTime = project->ServoTime;
    inputs.torqueFlags = services.editor->torqueFlags;
    RecordingReporter reporter;
    // status stays SendFailed unless the lambda runs and sets it, so true comes back only from a
    // send that ran and returned Sent.
    PoseSendStatus status = PoseSendStatus::SendFailed;
    const bool ran = services.session->SendNow(
        [&](const RobotLink& link) { status = SendWholePoseOf(kind, link, inputs, reporter); });
    // When the session could not run the send, only kMsgServoTransferFailed is shown and the
    // function returns false.
    if (!ran) {
        services.messages->Show(kMsgServoTransferFailed);
        return false;
    }
    for (const LinkMessage& m : reporter.Messages()) {
        // The send's messages are shown whatever the status, each without arguments but with its
        // extra.
        services.messages->Show(m.number, {}, m.extra);
    }
    return status == PoseSendStatus::Sent;
}

}  // namespace zqx
