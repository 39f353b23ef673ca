// The servo curve strip for 8 servos over a motion of 600 ticks (19 pose keyframes and an LED
// option, the 20 marks a motion canvas holds): the sampling of the curves (core, poses in memory,
// as after the strip's one read of the motion's poses), the painting of the strip into an
// offscreen image of 1200 x 150 pixels, and both together, the strip's work at every edit. The
// painting is measured with the whole motion in view (zoom 1: every tick drawn) and zoomed in
// (zoom 20: a few ticks drawn). Target: under 5 ms for sampling and painting together.
//
// Besides, the strip's read of the motion's 19 pose files (each read once) after a change of the
// motion, from a temporary project folder: the part of an edit that goes to the disk.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <string>
#include <vector>

#include "core/editors/servo_curves.h"
#include "core/editors/timeline_context.h"
#include "core/model/pose_file.h"
#include "core/model/project_data.h"
#include "support/servo_rows.h"
#include "ui/editors/servo_curve_strip.h"

namespace {

using namespace zqx;

constexpr int kServos = 20;  // the robot's servos; 8 of them are drawn
constexpr int kCurves = 8;
constexpr int kKeyframes = 19;
constexpr int kEnd = 600;

CServoTable Servos() {
    CServoTable table;
    for (int id = 1; id <= kServos; ++id) {
        CServoParamData row = test::ServoRow(id);
        row.Part = "Servo " + std::to_string(id);
        row.RLimit.Set(135.0);
        row.LRimit.Set(-135.0);
        row.InitAngle.Set(0.0);
        table.Append(row);
    }
    return table;
}

CPoseData Pose(int n) {
    CPoseData pose;
    for (int id = 1; id <= kServos; ++id) {
        tagPOSEDATA e;
        e.Tag = test::ServoTag(id);
        e.Angle.Set(((n * 37 + id * 11) % 200) - 100.0);
        pose.Append(e);
    }
    return pose;
}

struct Document {
    CServoTable servos = Servos();
    CMotionData motion;
    MotionPoses poses;
    std::vector<int> rows{0, 2, 4, 6, 8, 10, 12, 14};

    Document() {
        for (int k = 0; k < kKeyframes; ++k) {
            const std::string name = "p" + std::to_string(k) + ".pos";
            motion.AddPoseName(CPoseNameData(k, k * kEnd / (kKeyframes - 1), name));
            poses.emplace(name, Pose(k));
        }
        motion.AddLed(CLedData(100, 0, 0, 100, 50));
    }
};

TimelineContext Context(int zoom) {
    TimelineContext context = TimelineContext::Make(TimelineMode::Motion, 1200, 120);
    while (context.zoom < zoom && context.ZoomIn()) {
    }
    while (context.zoom > zoom && context.ZoomOut()) {
    }
    context.scroll = zoom > 1 ? context.totalWidth / 2 : 0;
    context.cursorTime = 300;
    return context;
}

void BM_SampleServoCurves(benchmark::State& state) {
    const Document doc;
    for (auto _ : state) {
        ServoCurves curves = SampleServoCurves(doc.motion, doc.servos, doc.rows, doc.poses);
        benchmark::DoNotOptimize(curves);
    }
    const ServoCurves curves = SampleServoCurves(doc.motion, doc.servos, doc.rows, doc.poses);
    state.counters["curves"] = static_cast<double>(curves.curves.size());
    state.counters["ticks"] = static_cast<double>(curves.curves.front().tenths.size());
}
BENCHMARK(BM_SampleServoCurves)->Unit(benchmark::kMicrosecond);

void BM_PaintServoCurves(benchmark::State& state) {
    const Document doc;
    const ServoCurves curves = SampleServoCurves(doc.motion, doc.servos, doc.rows, doc.poses);
    const TimelineContext context = Context(static_cast<int>(state.range(0)));
    QImage image(1200, 150, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        PaintServoCurves(painter, image.rect(), curves, context, 0, QString());
    }
}
BENCHMARK(BM_PaintServoCurves)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_SampleAndPaint(benchmark::State& state) {
    const Document doc;
    const TimelineContext context = Context(1);
    QImage image(1200, 150, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const ServoCurves curves = SampleServoCurves(doc.motion, doc.servos, doc.rows, doc.poses);
        QPainter painter(&image);
        PaintServoCurves(painter, image.rect(), curves, context, 0, QString());
    }
}
BENCHMARK(BM_SampleAndPaint)->Unit(benchmark::kMicrosecond);

void BM_ReadMotionPoses(benchmark::State& state) {
    const Document doc;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zqx-curves-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / CProjectData::kPoseFolderName);
    for (const auto& [name, pose] : doc.poses) {
        if (SavePose(folder / CProjectData::kPoseFolderName / name, *pose, "20261213") !=
            PoseStatus::Ok) {
            state.SkipWithError("cannot write the pose files");
            return;
        }
    }
    for (auto _ : state) {
        MotionPoses poses = ReadMotionPoses(doc.motion, folder);
        benchmark::DoNotOptimize(poses);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadMotionPoses)->Unit(benchmark::kMicrosecond);

}  // namespace

// Painting text needs a GUI application; the offscreen platform needs no display.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
