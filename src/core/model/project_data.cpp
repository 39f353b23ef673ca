/*
 * Implements project id drawing and the lifetime of the servo table. NewProject and RenewProjectId
 * both draw through DrawProjectId with the stored source, which repeats the draw until the value
 * differs from 1001.
 */
#include "core/model/project_data.h"

#include <chrono>
#include <utility>

namespace zqx {

std::uint32_t MillisecondTick() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Only the low 32 bits are kept, so the tick wraps after 2^32 ms, about 49.7 days.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::int32_t DrawProjectId(const ProjectIdSource& source) {
    // An empty source, e.g. after SetIdSource({}), falls back to the tick. The conditional yields
    // a temporary whose lifetime the reference extends.
    const ProjectIdSource& draw = source ? source : ProjectIdSource(MillisecondTick);
    std::uint32_t id = draw();
    // A source that returns 1001 and then 5 gives the id 5.
    while (id == static_cast<std::uint32_t>(CProjectData::kSimulatorProjectId)) {
        id = draw();
    }
    // Values above INT32_MAX become negative, e.g. 0xFFFFFFFF gives -1.
    return static_cast<std::int32_t>(id);
}

CProjectData::CProjectData(ProjectIdSource idSource) : m_idSource(std::move(idSource)) {}

CServoTable& CProjectData::EnsureServoTable() {
    if (!m_servoTable) {
        m_servoTable = std::make_unique<CServoTable>();
    }
    return *m_servoTable;
}

int CProjectData::NewProject() {
    FileName = std::string(kDefaultFileName);
    ComPort = std::string(kNoComPort);
    ComSpeed = 0;
    ServoTime = kDefaultServoTime;
    ProjectId = DrawProjectId(m_idSource);
    return 0;
}

bool CProjectData::RenewProjectId() {
    // A fixed id leaves ProjectId unchanged.
    if (FixedId != 0) {
        return false;
    }
    ProjectId = DrawProjectId(m_idSource);
    return true;
}

void CProjectData::ClearProjectData() {
    Control.Clear();
    Events.Clear();
    Groups.Clear();
    Analogs.Clear();
    Jyros.Clear();
    TrimList.Clear();
    ParameterList.Clear();
    RevisionList.Clear();
    PoseList.Clear();
    MotionList.Clear();
    ScenarioList.Clear();
    MotionTransferList.Clear();
    ScenarioTransferList.Clear();
    m_servoTable.reset();
}

}  // namespace zqx
