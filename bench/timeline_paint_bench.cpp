// Painting the timeline canvases offscreen, the work of one repaint during a drag: the grid,
// the sprites through their masks, the option bars, the motion boxes through their two images.
// The motion canvas holds 20 marks (12 poses, 8 option bars over the three rows) at zoom 20,
// all of them in the visible window, the cursor among them; the scenario canvas 15 motion boxes
// at zoom 20, all visible. The canvases are 1200 x 130 pixels.
//
// Widget: the canvas widget renders itself into a QImage (its paint event, as a repaint on the
// screen runs it, without its scroll bar). Painter: the canvas's paint function alone.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>

#include "core/editors/timeline_model.h"
#include "ui/editors/motion_canvas.h"
#include "ui/editors/scenario_canvas.h"
#include "ui/widgets/message_sink.h"

namespace {

using namespace zqx;

constexpr int kWidth = 1200;
constexpr int kHeight = 130;

QApplication& App() {
    static int argc = 1;
    static char name[] = "timeline_paint_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication app(argc, argv);
    return app;
}

// 12 poses two ticks apart, and 3 + 3 + 2 bars, all within the first 31 ticks that zoom 20
// shows on a 1200-pixel canvas.
TimelineResult LayOutMotion(MotionTimeline& m) {
    while (m.Context().ZoomIn()) {
    }
    for (int i = 0; i < 12; ++i) {
        m.AddPoseAt(2 * i);
    }
    for (int kind = 0; kind < 2; ++kind) {
        for (int start : {0, 6, 12}) {
            m.AddOptionAt(kind, start, 4);
        }
    }
    m.AddOptionAt(2, 0, 5);
    m.AddOptionAt(2, 10, 5);
    m.SetCursorTime(7);
    return {0, std::nullopt};
}

// 15 boxes of 18 ticks, 20 apart, within the first 310 ticks that zoom 20 shows.
TimelineResult LayOutScenario(ScenarioTimeline& m) {
    while (m.Context().ZoomIn()) {
    }
    for (int i = 0; i < 15; ++i) {
        m.AddMotionAt(20 * i, 18);
    }
    m.SetCursorTime(150);
    return {0, std::nullopt};
}

template <typename Canvas, typename Model>
void PaintWidget(benchmark::State& state, TimelineResult (*layOut)(Model&)) {
    App();
    QCheckBox altogether;
    RecordingMessageSink messages;
    Canvas canvas(&altogether, messages);
    canvas.resize(kWidth, kHeight);
    canvas.setAttribute(Qt::WA_DontShowOnScreen);
    canvas.show();
    canvas.Apply(layOut);
    if (canvas.Model().MarkTotal() == 0) {
        state.SkipWithError("no marks laid out");
        return;
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        canvas.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["marks"] = canvas.Model().MarkTotal();
    state.counters["zoom"] = canvas.Model().Context().zoom;
}

template <typename Canvas, typename Model>
void PaintFunction(benchmark::State& state, TimelineResult (*layOut)(Model&)) {
    App();
    Model model(kWidth, kHeight);
    layOut(model);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        if (!Canvas::Paint(painter, model)) {
            state.SkipWithError("a drawing resource could not be made");
            return;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_MotionCanvasWidget(benchmark::State& state) {
    PaintWidget<CDrawZaziraDavaro, MotionTimeline>(state, LayOutMotion);
}
void BM_MotionCanvasPainter(benchmark::State& state) {
    PaintFunction<CDrawZaziraDavaro, MotionTimeline>(state, LayOutMotion);
}
void BM_ScenarioCanvasWidget(benchmark::State& state) {
    PaintWidget<CDrawScenarioEditor, ScenarioTimeline>(state, LayOutScenario);
}
void BM_ScenarioCanvasPainter(benchmark::State& state) {
    PaintFunction<CDrawScenarioEditor, ScenarioTimeline>(state, LayOutScenario);
}

BENCHMARK(BM_MotionCanvasWidget)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotionCanvasPainter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScenarioCanvasWidget)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScenarioCanvasPainter)->Unit(benchmark::kMicrosecond);

}  // namespace
