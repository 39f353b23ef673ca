/*
 * Plays a scenario by keeping one scenario-wide time and an inner MotionPlayer for the entry that
 * time falls in. Load only records the scenario, output pose and folder. Step or Seek enter an
 * entry through EnterEntry, which reads the motion through the motion reader and loads the inner
 * player. The inner player is then driven by the scenario's time delta or by the offset into the
 * entry, and its results map through OfInner.
 */
#include "core/editors/scenario_player.h"

#include <algorithm>
#include <utility>

#include "core/model/listed_file.h"
#include "core/model/motion_file.h"
#include "core/model/project_data.h"

namespace zqx {

// Any status other than Ok reads as no motion, with no detail kept.
std::optional<CMotionData> ReadMotionFile(const std::filesystem::path& path) {
    CMotionData motion;
    if (LoadMotion(path, motion) != MotionFileStatus::Ok) {
        return std::nullopt;
    }
    return motion;
}

namespace {

ScenarioPlayResult OfInner(MotionPlayResult inner) {
    switch (inner) {
        case MotionPlayResult::NotLoaded:
            return ScenarioPlayResult::MotionUnreadable;
        case MotionPlayResult::PoseUnreadable:
            return ScenarioPlayResult::PoseUnreadable;
        default:
            return ScenarioPlayResult::Ok;
    }
}

}  // namespace

ScenarioPlayer::ScenarioPlayer(MotionReader motionReader, PoseReader poseReader)
    : m_motionReader(std::move(motionReader)), m_player(std::move(poseReader)) {}

ScenarioPlayResult ScenarioPlayer::Load(const CScenarioData& scenario, CPoseData& output,
                                        const std::filesystem::path& folder) {
    // An empty scenario is refused before Reset, so whatever was loaded stays loaded.
    if (scenario.Empty()) {
        return ScenarioPlayResult::NotLoaded;
    }
    Reset();
    m_scenario = &scenario;
    m_output = &output;
    m_folder = folder;
    m_entryCount = scenario.Size();
    m_startTime = 0;
    // A negative length is held at 0, keeping the clamp range ordered. Current entry -1 makes the
    // first step enter its entry.
    m_endTime = std::max<std::int32_t>(scenario.Length(), 0);
    m_currentTime = 0;
    m_currentEntry = -1;
    return ScenarioPlayResult::Ok;
}

bool ScenarioPlayer::EnterEntry(int entry, bool reload) {
    if (!reload && entry == m_currentEntry) {
        return true;
    }
    // Clearing the inner player and the current entry first means any failure below leaves no
    // entry current, so the next step tries to enter again.
    m_player.Reset();
    m_currentEntry = -1;
    const tagSCENARIODATA* data = m_scenario->Get(entry);
    if (data == nullptr) {
        return false;
    }
    // A motion name that is not a plain file name is a motion that cannot be found.
    const std::optional<std::filesystem::path> path =
        ListedFilePath(m_folder / CProjectData::kMotionFolderName, data->MotionName);
    std::optional<CMotionData> motion = path ? m_motionReader(*path) : std::optional<CMotionData>();
    if (!motion) {
        return false;
    }
    m_motion = std::move(*motion);
    if (m_player.Load(m_motion, *m_output, m_folder) != MotionPlayResult::Ok) {
        return false;
    }
    m_currentEntry = entry;
    return true;
}

ScenarioPlayResult ScenarioPlayer::Step(std::int32_t ticks) {
    if (!IsLoaded()) {
        return ScenarioPlayResult::NotLoaded;
    }
    const std::int32_t before = m_currentTime;
    // The sum is taken in 64 bits, so a huge step cannot overflow before the clamp.
    m_currentTime = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{m_currentTime} + ticks, m_startTime, m_endTime));
    const int entry = m_scenario->EntryAtTime(m_currentTime);
    if (entry == CScenarioData::kNoEntries) {
        return ScenarioPlayResult::NotLoaded;
    }
    if (entry == CScenarioData::kBeforeFirst) {
        m_beforeFirst = true;
        return ScenarioPlayResult::BeforeFirstEntry;
    }
    MotionPlayResult inner;
    // Coming back from before the first entry re-enters even the same entry, so its motion
    // restarts at 0.
    if (entry != m_currentEntry || m_beforeFirst) {
        // A motion entered anew plays from its start.
        m_beforeFirst = false;
        if (!EnterEntry(entry, true)) {
            return ScenarioPlayResult::MotionUnreadable;
        }
        inner = m_player.Step(0);
    } else {
        // The inner motion moves as far as the scenario did (not past the scenario's end).
        inner = m_player.Step(m_currentTime - before);
    }
    if (inner < MotionPlayResult::Ok) {
        return OfInner(inner);
    }
    return m_currentTime == m_endTime ? ScenarioPlayResult::End : ScenarioPlayResult::Ok;
}

ScenarioPlayResult ScenarioPlayer::Seek(std::int32_t time) {
    if (!IsLoaded()) {
        return ScenarioPlayResult::NotLoaded;
    }
    m_currentTime = std::clamp(time, m_startTime, m_endTime);
    const int entry = m_scenario->EntryAtTime(m_currentTime);
    if (entry < 0) {
        // The time stays where it was clamped. Only a before-first position sets the flag that
        // forces the next step to re-enter.
        m_beforeFirst = entry == CScenarioData::kBeforeFirst;
        return ScenarioPlayResult::NotLoaded;
    }
    if (!EnterEntry(entry, false)) {
        return ScenarioPlayResult::MotionUnreadable;
    }
    // The inner motion is now where the scenario is, wherever the last step was.
    m_beforeFirst = false;
    // The inner player seeks to the offset into the entry: scenario time 75 in an entry starting
    // at 50 seeks the motion to 25.
    const MotionPlayResult inner = m_player.Seek(m_currentTime - m_scenario->Get(entry)->StartTime);
    if (inner < MotionPlayResult::Ok) {
        return OfInner(inner);
    }
    return m_currentTime == m_endTime ? ScenarioPlayResult::End : ScenarioPlayResult::Ok;
}

ScenarioPlayResult ScenarioPlayer::Interpolate(const CServoTable& servos) {
    if (!IsLoaded()) {
        return ScenarioPlayResult::NotLoaded;
    }
    // Every inner failure is reported as MotionUnreadable.
    if (m_player.Interpolate(servos) != MotionPlayResult::Ok) {
        return ScenarioPlayResult::MotionUnreadable;
    }
    return ScenarioPlayResult::Ok;
}

void ScenarioPlayer::Reset() {
    m_player.Reset();
    m_motion = CMotionData();
    m_scenario = nullptr;
    m_output = nullptr;
    m_folder.clear();
    m_currentTime = 0;
    m_entryCount = 0;
    m_startTime = 0;
    m_endTime = 0;
    m_currentEntry = -1;
    m_beforeFirst = false;
}

}  // namespace zqx
