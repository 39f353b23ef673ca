#pragma once

// What the tests of the motion and scenario editing commands share: the shipped settings (times
// 1..600 for motions, up to 6000 for scenarios, options "LED1", "LED2", "Buzzer"), canvases of a
// size where one motion tick is 6 pixels and one scenario tick 1 pixel, the drag of a mark with
// the mouse, and the check that a document and its marks are in step.

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "core/editors/timeline_model.h"
#include "core/model/init_data.h"
#include "core/model/motion_data.h"
#include "core/model/scenario_data.h"
#include "core/model/servo_catalogue.h"
#include "support/timeline_entries.h"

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

// The document and the marks are in step (support/timeline_entries.h).
template <typename Timeline, typename Document>
void ExpectInStep(const Timeline& timeline, const Document& document) {
    EXPECT_EQ(MarksOf(timeline), EntriesOf(document));
}

}  // namespace zqx::test
