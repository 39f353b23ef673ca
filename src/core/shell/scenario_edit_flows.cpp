/*
 * Links the scenario timeline canvas to the scenario's entries, which are tied to the canvas boxes
 * by box ID. ReadScenarioMotion loads a motion from the project's Motion folder and checks that it
 * can be played. The edit flows change the timeline first and then mirror the result into the
 * entries. FollowBoxes copies box start times back into the entries, and LayOutScenario rebuilds
 * the canvas from them. Outcomes are TimelineEdit values that carry message numbers.
 */
#include "core/shell/scenario_edit_flows.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/model/motion_file.h"

namespace zqx {

namespace {

bool HasPoseKeyframe(const CMotionData& motion) {
    return std::any_of(motion.Keyframes().begin(), motion.Keyframes().end(),
                       [](const tagMOTIONDATA& keyframe) { return !keyframe.Poses.empty(); });
}

}  // namespace

ScenarioMotionRead ReadScenarioMotion(const CProjectData& project, std::string_view name) {
    ScenarioMotionRead read;
    // Without a project folder there is no Motion folder to read from.
    if (!project.HasProjectFolder()) {
        read.message = kMsgNoDataPath;
        return read;
    }
    const std::filesystem::path path = project.MotionFolder() / std::string(name);
    // The checks run in order: a load failure hides the others; then zero length or no keyframes;
    // then at least one keyframe must carry poses.
    if (LoadMotion(path, read.motion) != MotionFileStatus::Ok) {
        read.message = kMsgLoadMotionFailed;
    } else if (read.motion.MotionLength() == 0 || read.motion.KeyframeCount() == 0) {
        read.message = kMsgNoPlayableMotionToAdd;
    } else if (!HasPoseKeyframe(read.motion)) {
        read.message = kMsgMotionWithoutPose;
    }
    return read;
}

TimelineEdit AddMotion(ScenarioTimeline& timeline, CScenarioData& scenario,
                       const CProjectData& project, std::string_view motionName) {
    const ScenarioMotionRead read = ReadScenarioMotion(project, motionName);
    if (!read.Ok()) {
        return RefusedEdit(read.message);
    }
    const std::int32_t length = read.motion.MotionLength();
    // The entry is inserted only when the canvas took the box, under the ID the canvas gave it, so
    // that entry and box stay linked.
    TimelineEdit edit =
        CanvasEdit(timeline.AddMotionAtCursor(length), kMsgSetMotionInScenarioFailed);
    if (edit.changed) {
        const int id = edit.canvas.value;
        scenario.Insert(
            tagSCENARIODATA{id, timeline.MotionStart(id), length, std::string(motionName)});
    }
    return edit;
}

TimelineEdit DeleteMotion(ScenarioTimeline& timeline, CScenarioData& scenario) {
    const int id = timeline.SelectedMotionId();
    if (id < 0) {
        return RefusedEdit(kMsgNoMotionSelected);
    }
    if (!timeline.DeleteSelectedMotion()) {
        return RefusedEdit();
    }
    scenario.Remove(id);
    return DoneEdit(true);
}

TimelineEdit ChangeSelectedMotion(ScenarioTimeline& timeline, CScenarioData& scenario,
                                  const CProjectData& project, const CInitData& settings,
                                  std::string_view motionName) {
    const int id = timeline.SelectedMotionId();
    // A negative ID means no box is selected. A box without an entry is refused in the same way.
    const tagSCENARIODATA* entry = id >= 0 ? scenario.FindById(id) : nullptr;
    if (entry == nullptr) {
        return RefusedEdit();
    }
    // With the same name nothing is read and nothing changes.
    if (entry->MotionName == motionName) {
        return DoneEdit(false);
    }
    const ScenarioMotionRead read = ReadScenarioMotion(project, motionName);
    if (!read.Ok()) {
        return FieldRestored({}, read.message);
    }
    const std::int32_t start = timeline.MotionStart(id);
    const std::int32_t length = read.motion.MotionLength();
    // The box may grow up to the next box's start, or up to ScenarioMaxFrame for the last box. For
    // example, start 100, length 80 and the next box at 150 give end 180, which is refused with
    // overlap 30. The 64-bit end keeps start + length from overflowing.
    const int next = timeline.MotionStartAt(timeline.MotionIndex(id) + 1);
    const std::int64_t limit = next >= 0 ? next : settings.ScenarioMaxFrame();
    const std::int64_t end = static_cast<std::int64_t>(start) + length;
    if (end > limit) {
        TimelineEdit edit = FieldRestored();
        edit.messages.push_back(
            TimelineMessage{kMsgMotionsOverlapping, {static_cast<int>(end - limit)}});
        return edit;
    }
    // The box is replaced in a copy, so that a refusal of the canvas leaves the old box.
    ScenarioTimeline replaced = timeline;
    replaced.DeleteMotion(id);
    // Adding again may give a new ID, so the entry is re-inserted under result.value.
    TimelineResult result = replaced.AddMotionAt(start, length);
    if (result.Refused()) {
        return FieldRestored(std::move(result));
    }
    timeline = std::move(replaced);
    scenario.Remove(id);
    scenario.Insert(tagSCENARIODATA{result.value, start, length, std::string(motionName)});
    return CanvasEdit(std::move(result));
}

TimelineEdit SetSelectedMotionStart(ScenarioTimeline& timeline, CScenarioData& scenario,
                                    const CInitData& settings, std::string_view text,
                                    bool moveAltogether) {
    const int id = timeline.SelectedMotionId();
    if (id < 0) {
        return RefusedEdit();
    }
    const std::int32_t ticks = TypedTicks(text);
    // A negative value, or one past ScenarioMaxFrame, restores the field and leaves the timeline
    // untouched.
    if (ticks < 0 || ticks > settings.ScenarioMaxFrame()) {
        return FieldRestored();
    }
    TimelineResult result = timeline.SetMotionStart(id, ticks, moveAltogether);
    if (result.Refused()) {
        return FieldRestored(std::move(result));
    }
    TimelineEdit edit = CanvasEdit(std::move(result));
    // Every entry is compared with its box, not only the selected one. The edit counts as changed
    // only when some start really moved.
    edit.changed = FollowBoxes(timeline, scenario);
    return edit;
}

bool FollowBoxes(const ScenarioTimeline& timeline, CScenarioData& scenario) {
    // Collected first: each update re-inserts its entry in start order.
    std::vector<std::pair<int, int>> moved;  // ID, start
    for (const tagSCENARIODATA& entry : scenario.Entries()) {
        // Negative IDs belong to entries that LayOutScenario could not place; they have no box and
        // are skipped.
        const int start = entry.ID >= 0 ? timeline.MotionStart(entry.ID) : -1;
        if (start >= 0 && start != entry.StartTime) {
            moved.emplace_back(entry.ID, start);
        }
    }
    for (const auto& [id, start] : moved) {
        tagSCENARIODATA values;
        values.StartTime = start;
        scenario.Update(id, values, CScenarioData::kUpdateStartTime);
    }
    return !moved.empty();
}

NoticeAction ScenarioNotice(const ScenarioTimeline& timeline, CScenarioData& scenario,
                            const TimelineNotice& notice) {
    // After the notice is handled, the entries follow the boxes' new starts.
    return NoticeActionOf(timeline, notice, 1, [&] { FollowBoxes(timeline, scenario); });
}

std::vector<TimelineMessage> LayOutScenario(ScenarioTimeline& timeline, CScenarioData& scenario) {
    timeline.SetCursorTime(0);
    // Boxes are deleted from index 0 until none is left. The loop also stops when a delete does
    // not return 0, so it cannot spin on a box that stays.
    while (timeline.MotionCount() > 0 && timeline.DeleteMotionAt(0) == 0) {
    }
    std::vector<TimelineMessage> messages;
    bool placing = true;
    int unplaced = -1;
    for (int i = 0; i < scenario.Size(); ++i) {
        tagSCENARIODATA& entry = *scenario.Get(i);
        // Entries are placed in order until the first refusal; no later entry is tried. Every
        // unplaced entry gets a distinct negative ID. For example, with four entries and the third
        // refused, the IDs are box, box, -1, -2.
        if (placing) {
            const TimelineResult result = timeline.AddMotionAt(entry.StartTime, entry.PlayTime);
            if (!result.Refused()) {
                entry.ID = result.value;
                continue;
            }
            placing = false;
            // The canvas's own message, if any, comes before the general failure message. Both are
            // added only once.
            if (result.message.has_value()) {
                messages.push_back(*result.message);
            }
            messages.push_back(TimelineMessage{kMsgSetMotionInScenarioFailed, {}});
        }
        entry.ID = unplaced--;
    }
    timeline.ClearSelection();
    return messages;
}

ScenarioInfo ScenarioInfoOf(const ScenarioTimeline& timeline, const CScenarioData& scenario) {
    ScenarioInfo info;
    info.totalTime = TicksText(scenario.Length());
    if (!scenario.Empty()) {
        // The earliest StartTime of all entries is shown as the scenario's start.
        const auto first = std::min_element(scenario.Entries().begin(), scenario.Entries().end(),
                                            [](const tagSCENARIODATA& a, const tagSCENARIODATA& b) {
                                                return a.StartTime < b.StartTime;
                                            });
        info.start = TicksText(first->StartTime);
    }
    const int id = timeline.SelectedMotionId();
    if (id >= 0) {
        info.motionSelected = true;
        const int start = timeline.MotionStart(id);
        info.time = TicksText(start);
        // Time and end come from the canvas box, not from the entry.
        info.end = TicksText(start + timeline.MotionLength(id));
        if (const tagSCENARIODATA* entry = scenario.FindById(id)) {
            info.motionName = entry->MotionName;
        }
    }
    return info;
}

}  // namespace zqx
