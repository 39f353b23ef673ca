#pragma once

// What the tests of the motion and scenario editing commands share: the shipped settings (times
// 1..600 for motions, up to 6000 for scenarios, options "LED1", "LED2", "Buzzer"), canvases of a
// size where one motion tick is 6 pixels and one scenario tick 1 pixel, the drag of a mark with
// the mouse, and the check that a document and its marks are in step.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "core/editors/timeline_model.h"
#include "core/model/init_data.h"
#include "core/model/motion_data.h"
#include "core/model/scenario_data.h"
#include "core/model/servo_catalogue.h"

namespace zqx::test {

inline TimelineMessage Msg(int number, std::vector<int> args = {}) {
    return TimelineMessage{number, std::move(args)};
}

inline const CInitData& ShippedSettings() {
    static const CInitData settings = [] {
        CInitData s;
        const ServoCatalogue catalogue;
        s.Load(std::filesystem::path(ZQX_SOURCE_DIR) / "data" / "ZaziraDavaroZQX70.ini", catalogue);
        return s;
    }();
    return settings;
}

// 636 pixels wide: base 10, so the motion canvas (zoom 6) shows 6 pixels a tick and the
// scenario canvas (zoom 10) 1 pixel a tick.
inline MotionTimeline MotionCanvas() {
    return MotionTimeline(636, 120);
}
inline ScenarioTimeline ScenarioCanvas() {
    return ScenarioTimeline(636, 120);
}

// The y inside each row's hit area: pose markers, the bars of kinds 0, 1, 2, motion boxes.
inline constexpr int kPoseY = 70;
inline int BarY(int kind) {
    return 30 + 12 * kind;
}
inline constexpr int kBoxY = 50;

// Presses at the mark's x (time), moves by dx pixels and releases.
template <typename Timeline>
DropResult Drag(Timeline& timeline, int time, int y, int dx, bool moveAltogether = false) {
    const int x = timeline.Context().XOfTime(time) - timeline.Context().scroll;
    EXPECT_TRUE(timeline.Press(x, y));
    timeline.Move(x + dx, moveAltogether);
    return timeline.FinishDrag();
}

// Every mark has its entry (same id, same time, same length) and every entry with an id >= 0
// its mark.
inline void ExpectInStep(const MotionTimeline& timeline, const CMotionData& motion) {
    std::set<std::tuple<int, int, int, int>> marks;    // row, id, time, length
    std::set<std::tuple<int, int, int, int>> entries;  // the same from the motion
    for (int row = 1; row <= 4; ++row) {
        for (const TimelineMark& mark : timeline.Row(row)) {
            marks.emplace(row, mark.id, mark.time, row == 1 ? 0 : mark.length);
        }
    }
    for (const tagMOTIONDATA& keyframe : motion.Keyframes()) {
        for (const CPoseNameData& pose : keyframe.Poses) {
            EXPECT_EQ(pose.Time(), keyframe.Time());
            if (pose.Id() >= 0) {
                entries.emplace(1, pose.Id(), keyframe.Time(), 0);
            }
        }
        for (const CLedData& led : keyframe.Leds) {
            EXPECT_EQ(led.Start(), keyframe.Time());
            if (led.Id() >= 0) {
                entries.emplace(MotionTimeline::OptionRow(led.Channel()), led.Id(), led.Start(),
                                led.Duration());
            }
        }
        for (const CBuzzerData& buzzer : keyframe.Buzzers) {
            EXPECT_EQ(buzzer.Start(), keyframe.Time());
            if (buzzer.Id() >= 0) {
                entries.emplace(MotionTimeline::OptionRow(2), buzzer.Id(), buzzer.Start(),
                                buzzer.Duration());
            }
        }
    }
    EXPECT_EQ(marks, entries);
}

inline void ExpectInStep(const ScenarioTimeline& timeline, const CScenarioData& scenario) {
    std::set<std::tuple<int, int, int>> boxes;  // id, start, length
    std::set<std::tuple<int, int, int>> entries;
    for (const TimelineMark& box : timeline.Row(1)) {
        boxes.emplace(box.id, box.time, box.length);
    }
    int previous = -1;
    for (const tagSCENARIODATA& entry : scenario.Entries()) {
        if (entry.ID >= 0) {
            entries.emplace(entry.ID, entry.StartTime, entry.PlayTime);
            EXPECT_GE(entry.StartTime, previous) << "entries out of start order";
            previous = entry.StartTime;
        }
    }
    EXPECT_EQ(boxes, entries);
}

}  // namespace zqx::test
