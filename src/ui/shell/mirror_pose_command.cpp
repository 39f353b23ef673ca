/*
 * Runs Mirror Pose in a fixed order: guard checks, the mirror window, the core mirror computation,
 * then the write-back, change mark, optional robot send and refresh.
 */
#include "ui/shell/mirror_pose_command.h"

#include <QDialog>
#include <QProgressBar>

#include "core/editors/mirror_pose.h"
#include "core/link/pose_send.h"
#include "core/shell/main_state.h"
#include "ui/shell/robot_session.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/user_choices.h"
#include "ui/windows/mirror_pose_dialog.h"

namespace zqx {

bool MirrorPoseCommand::Run(Command command) {
    if (command != Command::MirrorPose) {
        return false;
    }
    CProjectData* project = m_s.Project();
    CPoseData* pose = m_s.CurrentPose();
    // Without a project, servo table or current pose, or while a robot procedure is busy, the
    // command is still claimed (true), so no other command object takes it.
    if (project == nullptr || project->ServoTable() == nullptr || pose == nullptr ||
        m_s.session->Busy()) {
        return true;
    }
    const CServoTable& servos = *project->ServoTable();
    MirrorPoseDialog dialog(servos, m_s.window);
    if (m_s.choices->Exec(dialog) != QDialog::Accepted) {
        return true;
    }
    MirrorOutcome outcome = MirrorPose(*pose, servos, dialog.values().pairs);
    if (outcome.status != MirrorStatus::Ok || !outcome.changed) {
        return true;
    }
    *pose = std::move(outcome.pose);
    m_s.state->SetMark(m_s.state->CurrentPoseMark());
    // The send comes after the slot is replaced, so the robot gets the mirrored angles.
    if (m_s.state->Synchronised() && m_s.session->Connected()) {
        SendWholePose(m_s, WholePoseKind::Transmission, *pose);
    }
    m_s.refresh();
    return true;
}

}  // namespace zqx
