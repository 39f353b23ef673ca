// One drag on a full motion timeline (20 pose markers, the most a motion canvas holds) at zoom 20,
// as the motion canvas runs it between two repaints: the press with its hit-test, a mouse move
// that carries a pose past its neighbour, and the drop with its overlap checks, re-sorting and
// normalisation. The pose goes over and back on alternate iterations, so every drop re-sorts.
// The move alone is what each mouse move costs while a drag goes on; with "Move Poses
// altogether" it moves the selected pose and every later one.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "core/editors/timeline_model.h"

namespace {

using namespace zqx;

constexpr int kWidth = 1236;  // base 20: 400 pixels a unit, 40 a tick at zoom 20
constexpr int kHeight = 160;
constexpr int kPoseY = 70;
constexpr int kSpacing = 30;  // ticks between poses
constexpr int kDragged = 5;   // index of the dragged pose

MotionTimeline FullTimeline() {
    MotionTimeline model(kWidth, kHeight);
    while (model.Context().ZoomIn()) {
    }
    for (int i = 0; i < kMotionTimelineMarkLimit; ++i) {
        if (model.AddPoseAt(i * kSpacing).Refused()) {
            std::abort();
        }
    }
    model.ClearSelection();
    // The dragged pose in view.
    model.Context().scroll = model.Context().XOfTime(kDragged * kSpacing) - 300;
    return model;
}

// Screen x of a time, pressed at the left edge of the pose marker so that the neighbours' areas
// do not take the press.
int PressX(const MotionTimeline& model, int time) {
    return model.Context().XOfTime(time) - model.Context().scroll - kPoseHalfWidth;
}

void BM_PressMoveDrop(benchmark::State& state) {
    MotionTimeline model = FullTimeline();
    const int near = kDragged * kSpacing;
    const int far = near + kSpacing + kSpacing / 2;  // past the next pose
    const int dx = model.Context().XOfTime(far) - model.Context().XOfTime(near);
    bool out = true;
    for (auto _ : state) {
        const int from = out ? near : far;
        const int x = PressX(model, from);
        model.Press(x, kPoseY);
        model.Move(out ? x + dx : x - dx, false);
        DropResult drop = model.FinishDrag();
        benchmark::DoNotOptimize(drop);
        if (drop.message) {
            state.SkipWithError("drop refused");
            break;
        }
        out = !out;
    }
}
BENCHMARK(BM_PressMoveDrop);

void BM_MoveAlone(benchmark::State& state) {
    const bool altogether = state.range(0) != 0;
    MotionTimeline model = FullTimeline();
    const int x = PressX(model, kDragged * kSpacing);
    model.Press(x, kPoseY);
    int step = 40;
    int at = x;
    for (auto _ : state) {
        at += step;
        auto notice = model.Move(at, altogether);
        benchmark::DoNotOptimize(notice);
        step = -step;
    }
    model.FinishDrag();
}
BENCHMARK(BM_MoveAlone)->Arg(0)->Arg(1)->ArgName("altogether");

}  // namespace
