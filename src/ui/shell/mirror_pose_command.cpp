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

bool MirrorPoseCommand::Run() {
    CProjectData* project = m_c.project();
    CPoseData* pose = m_c.currentPose();
    if (project == nullptr || project->ServoTable() == nullptr || pose == nullptr ||
        m_s.session->Busy()) {
        return false;
    }
    const CServoTable& servos = *project->ServoTable();
    MirrorPoseDialog dialog(servos, m_s.window);
    if (m_s.choices->Exec(dialog) != QDialog::Accepted) {
        return false;
    }
    MirrorOutcome outcome = MirrorPose(*pose, servos, dialog.values().pairs);
    if (outcome.status != MirrorStatus::Ok || !outcome.changed) {
        return false;
    }
    *pose = std::move(outcome.pose);
    m_s.state->SetMark(m_s.state->CurrentPoseMark());
    if (m_s.state->Synchronised() && m_s.session->Connected()) {
        SendWholePose(*project, *pose);
    }
    m_s.refresh();
    return true;
}

void MirrorPoseCommand::SendWholePose(const CProjectData& project, const CPoseData& pose) {
    // The worker gets copies: the window goes on owning the project and the pose meanwhile.
    auto run =
        RunProcedure(*m_s.session, {m_s.window, m_s.progress, nullptr},
                     [servos = *project.ServoTable(), pose, reverse = m_s.session->Reverse(),
                      trims = m_s.session->Trims(), servoTime = project.ServoTime,
                      flags = m_c.torqueFlags()](SerialPort* port, LinkReporter& reporter) {
                         PoseSendInputs inputs;
                         inputs.servos = &servos;
                         inputs.pose = &pose;
                         inputs.trims = trims;
                         inputs.servoTime = servoTime;
                         inputs.torqueFlags = flags;
                         return SendTransmissionPose(RobotLink(port, reverse), inputs, reporter);
                     });
    if (!run.has_value()) {
        return;
    }
    for (const LinkMessage& m : run->messages) {
        m_s.messages->Show(m.number, {}, m.extra);
    }
}

}  // namespace zqx
