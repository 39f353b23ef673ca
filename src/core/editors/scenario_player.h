#pragma once

// The scenario player: plays a scenario (motions placed on a timeline) tick by tick. The main
// window owns one, fed by the scenario editor and driven by the scenario timer.
//
// It refers to the scenario and the output pose (slot 2) and owns neither. It owns the motion of
// the entry playing at the current time and a motion player for it. When the time enters
// another entry (or comes back into one from before the first entry) the entry's motion is read
// from folder / "Motion" / name through a MotionReader and played from its start; within an entry
// the inner player steps along with the scenario, so one tick reads no motion file unless the
// entry changes. A gap between entries belongs to the entry before it; before the first entry
// nothing plays (the pose stays as it is).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/editors/motion_player.h"
#include "core/editors/play_time_text.h"
#include "core/model/motion_data.h"
#include "core/model/scenario_data.h"

namespace zqx {

// Reads the motion file at path; nothing when it cannot be read.
using MotionReader = std::function<std::optional<CMotionData>(const std::filesystem::path& path)>;

// The motion reader of the program: LoadMotion into a fresh motion.
std::optional<CMotionData> ReadMotionFile(const std::filesystem::path& path);

// Results of the scenario player's operations.
enum class ScenarioPlayResult : int {
    Ok = 0,
    End = 1,                // Step and Seek: the current time is the scenario's end
    BeforeFirstEntry = 2,   // Step: the current time lies before the first entry
    NotLoaded = -1,         // Load: no entry; Seek: no entry at the time; others: not loaded
    MotionUnreadable = -2,  // the entry's motion cannot be read or played (Interpolate: the
                            // motion has nothing to show)
    PoseUnreadable = -3     // Step and Seek: a pose of the entry's motion cannot be read
};

class ScenarioPlayer {
public:
    explicit ScenarioPlayer(MotionReader motionReader = ReadMotionFile,
                            PoseReader poseReader = ReadPoseFile);
    ScenarioPlayer(const ScenarioPlayer&) = delete;  // the inner player points at m_motion
    ScenarioPlayer& operator=(const ScenarioPlayer&) = delete;

    // NotLoaded when the scenario has no entry. Otherwise forgets what played before: start
    // time 0, end time = scenario length, current time 0, no current entry.
    ScenarioPlayResult Load(const CScenarioData& scenario, CPoseData& output,
                            const std::filesystem::path& folder);
    ScenarioPlayResult Step(std::int32_t ticks);
    // To the time given (limited to start..end). NotLoaded when no entry plays at that time
    // (before the first entry).
    ScenarioPlayResult Seek(std::int32_t time);
    // The inner motion's pose at the current time into the output pose.
    ScenarioPlayResult Interpolate(const CServoTable& servos);
    // Frees the entry's motion and forgets the scenario; a new Load is needed.
    void Reset();

    bool IsLoaded() const { return m_scenario != nullptr; }
    std::int32_t CurrentTime() const { return m_currentTime; }
    PlayTimeText PlayTime() const { return MakePlayTimeText(m_currentTime); }
    std::int32_t StartTime() const { return m_startTime; }
    std::int32_t EndTime() const { return m_endTime; }
    int EntryCount() const { return m_entryCount; }
    // Index of the entry whose motion is loaded, -1 for none.
    int CurrentEntry() const { return m_currentEntry; }
    // The player of the current entry's motion: its segment and options are what the robot is
    // sent.
    MotionPlayer& Motion() { return m_player; }
    const MotionPlayer& Motion() const { return m_player; }

private:
    // Makes entry the current one, reading its motion when it is not; false when it cannot.
    bool EnterEntry(int entry, bool reload);

    MotionReader m_motionReader;
    MotionPlayer m_player;
    CMotionData m_motion;
    const CScenarioData* m_scenario = nullptr;
    CPoseData* m_output = nullptr;
    std::filesystem::path m_folder;
    std::int32_t m_currentTime = 0;
    int m_entryCount = 0;
    std::int32_t m_startTime = 0;
    std::int32_t m_endTime = 0;
    int m_currentEntry = -1;
    bool m_beforeFirst = false;  // the last step or seek was before the first entry
};

}  // namespace zqx
