#pragma once

// The marks of a timeline model and the entries of its document as comparable sets, so that a
// test sees at once whether a motion and its canvas (a scenario and its canvas) are in step:
// every mark has its entry with the same id, time and length, and every entry with an id >= 0
// its mark. An entry held at another time than its keyframe's, or a scenario out of start order,
// adds a row no mark can match.

#include <set>
#include <tuple>

#include "core/editors/timeline_model.h"
#include "core/model/motion_data.h"
#include "core/model/scenario_data.h"

namespace zqx::test {

using MarkRows = std::set<std::tuple<int, int, int, int>>;  // row, id, time, length

inline MarkRows MarksOf(const MotionTimeline& timeline) {
    MarkRows marks;
    for (int row = 1; row <= 4; ++row) {
        for (const TimelineMark& mark : timeline.Row(row)) {
            marks.emplace(row, mark.id, mark.time, row == 1 ? 0 : mark.length);
        }
    }
    return marks;
}

inline MarkRows EntriesOf(const CMotionData& motion) {
    MarkRows entries;
    const auto add = [&](int row, int id, int time, int length, int keyframe) {
        if (time != keyframe) {
            entries.emplace(-1, id, time, keyframe);
        } else if (id >= 0) {
            entries.emplace(row, id, time, length);
        }
    };
    for (const tagMOTIONDATA& keyframe : motion.Keyframes()) {
        for (const CPoseNameData& pose : keyframe.Poses) {
            add(1, pose.Id(), pose.Time(), 0, keyframe.Time());
        }
        for (const CLedData& led : keyframe.Leds) {
            add(MotionTimeline::OptionRow(led.Channel()), led.Id(), led.Start(), led.Duration(),
                keyframe.Time());
        }
        for (const CBuzzerData& buzzer : keyframe.Buzzers) {
            add(MotionTimeline::OptionRow(2), buzzer.Id(), buzzer.Start(), buzzer.Duration(),
                keyframe.Time());
        }
    }
    return entries;
}

inline MarkRows MarksOf(const ScenarioTimeline& timeline) {
    MarkRows boxes;
    for (const TimelineMark& box : timeline.Row(1)) {
        boxes.emplace(1, box.id, box.time, box.length);
    }
    return boxes;
}

inline MarkRows EntriesOf(const CScenarioData& scenario) {
    MarkRows entries;
    int previous = -1;
    for (const tagSCENARIODATA& entry : scenario.Entries()) {
        if (entry.ID < 0) {
            continue;
        }
        if (entry.StartTime < previous) {
            entries.emplace(-1, entry.ID, entry.StartTime, previous);
        }
        previous = entry.StartTime;
        entries.emplace(1, entry.ID, entry.StartTime, entry.PlayTime);
    }
    return entries;
}

}  // namespace zqx::test
