#pragma once

// Mouse gestures on a timeline model at the pixels a user would hit: the screen x of a mark's
// time and a y inside its row.

#include <optional>
#include <utility>
#include <vector>

#include "core/editors/timeline_model.h"

namespace zqx::timeline_test {

inline constexpr int kPoseY = 70;
inline constexpr int kCursorY = 10;
inline int BarY(int kind) {
    return OptionBarTop(kind) + 5;
}
inline constexpr int kBoxY = 50;

// What an operation or a drop is expected to give.
inline TimelineResult Refusal(int number, std::vector<int> args) {
    return {-1, TimelineMessage{number, std::move(args)}};
}
inline TimelineResult Accepted() {
    return {0, std::nullopt};
}
inline DropResult RefusedDrop(int number, std::vector<int> args) {
    return {std::nullopt, TimelineMessage{number, std::move(args)}};
}
inline DropResult Posted(int row, bool unchanged, int index) {
    return {TimelineNotice{row, unchanged, index}, std::nullopt};
}

// The screen x of a time.
inline int ScreenX(const TimelineModel& model, int time) {
    return model.Context().XOfTime(time) - model.Context().scroll;
}

// Press at (x, y), move to x + dx in one step and release.
inline DropResult Drag(TimelineModel& model, int x, int y, int dx, bool altogether = false) {
    if (!model.Press(x, y)) {
        return {};
    }
    model.Move(x + dx, altogether);
    return model.FinishDrag();
}

inline std::vector<int> Times(const TimelineModel& model, int row) {
    std::vector<int> times;
    for (const TimelineMark& mark : model.Row(row)) {
        times.push_back(mark.time);
    }
    return times;
}

inline std::vector<int> Ids(const TimelineModel& model, int row) {
    std::vector<int> ids;
    for (const TimelineMark& mark : model.Row(row)) {
        ids.push_back(mark.id);
    }
    return ids;
}

}  // namespace zqx::timeline_test
