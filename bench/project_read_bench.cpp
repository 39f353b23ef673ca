// Reading a whole project: the project file and every pose, motion and scenario file it lists,
// with the reference checks (LoadProjectBundle, what `zqx70 check --project` and the editor's
// project load do). Two projects: the shipped demo, and a large one made here (48 servos,
// 200 poses, 60 motions of 20 keyframes, 10 scenarios).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "core/model/motion_file.h"
#include "core/model/pose_file.h"
#include "core/model/project_check.h"
#include "core/model/project_file.h"
#include "core/model/scenario_file.h"

namespace {

namespace fs = std::filesystem;
using namespace zqx;

constexpr int kServos = 48;
constexpr int kPoses = 200;
constexpr int kMotions = 60;
constexpr int kScenarios = 10;
constexpr const char* kDate = "20261212";

// Formats stem, a number padded to three digits, a dot and ext: Name("pose", 7, "pos") gives
// "pose007.pos", and Name("S", 12, "") gives "S012.", whose trailing dot the servo names cut off
// with substr(0, 4).
std::string Name(const char* stem, int n, const char* ext) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%03d.%s", stem, n, ext);
    return buf;
}

// Writes the large project once per run into a temporary folder and returns its project file.
fs::path LargeProject() {
    // The static local runs the lambda only on the first call, so the files are written once per
    // process. remove_all first drops files left by an earlier run, so the project holds only what
    // this run writes.
    static const fs::path prj = [] {
        const fs::path folder = fs::temp_directory_path() / "zqx-bench-large-project";
        fs::remove_all(folder);
        fs::create_directories(folder / "Pose");
        fs::create_directories(folder / "Motion");
        fs::create_directories(folder / "Scenario");
        CProjectData project([] { return 4242u; });
        project.NewProject();
        CServoTable& table = project.EnsureServoTable();
        for (int i = 0; i < kServos; ++i) {
            CServoParamData row;
            row.Id = i + 1;
            row.Name = Name("S", i + 1, "").substr(0, 4);
            row.Part = "Servo " + std::to_string(i + 1);
            row.Version.Set(100.0);
            row.Comspeed = 115200;
            row.RLimit.Set(135.0);
            row.LRimit.Set(-135.0);
            row.InitAngle.Set(0.0);
            row.Torq = 100;
            table.Append(row);
        }
        table.Count = kServos;
        // A fixed seed gives the same 200 pose angles on every run with the same standard library,
        // so timings compare across runs.
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> angle(-90.0, 90.0);
        for (int p = 0; p < kPoses; ++p) {
            CPoseData pose;
            pose.BuildFromServoTable(table, PoseKind::Pose);
            for (tagPOSEDATA& e : pose.Entries()) {
                e.Angle.Set(angle(rng));
            }
            const std::string name = Name("pose", p, "pos");
            SavePose(folder / "Pose" / name, pose, kDate);
            project.PoseList.Add(name);
        }
        for (int m = 0; m < kMotions; ++m) {
            CMotionData motion;
            // Motion m uses poses (m * 7 + k) % 200, so every name refers to a pose written above:
            // motion 59, keyframe 19 gives 432 % 200 = 32, "pose032.pos".
            for (int k = 0; k < 20; ++k) {
                motion.AddPoseName(
                    CPoseNameData(k + 1, k * 10, Name("pose", (m * 7 + k) % kPoses, "pos")));
            }
            motion.AddLed(CLedData(100, 0, 0, 10, 40));
            motion.AddBuzzer(CBuzzerData(101, 0, 50, 5));
            const std::string name = Name("motion", m, "mtn");
            SaveMotion(folder / "Motion" / name, motion, kDate);
            project.MotionList.Add(name);
        }
        for (int s = 0; s < kScenarios; ++s) {
            CScenarioData scenario;
            for (int e = 0; e < 6; ++e) {
                // Scenario s, entry e refers to motion (s + e) % 60: scenario 9, entry 5 gives
                // "motion014.mtn", one of the motions saved above.
                scenario.Insert({e + 1, e * 200, 190, Name("motion", (s + e) % kMotions, "mtn")});
            }
            const std::string name = Name("scenario", s, "sce");
            SaveScenario(folder / "Scenario" / name, scenario, kDate);
            project.ScenarioList.Add(name);
        }
        ProgramState program;
        const fs::path path = folder / "large.prj";
        // The pose, motion and scenario lists filled above go into this project file, and
        // LoadProjectBundle follows them to read every file.
        WriteProject(path, project, program);
        return path;
    }();
    return prj;
}

// Each iteration reads the project file and every file it lists from disk. The first bundle that
// is not Sound() ends the benchmark with an error instead of timing a failed load.
void ReadBundle(benchmark::State& state, const fs::path& prj) {
    for (auto _ : state) {
        ProjectBundle bundle = LoadProjectBundle(prj);
        if (!bundle.Sound()) {
            state.SkipWithError("the project is not sound");
            return;
        }
        benchmark::DoNotOptimize(bundle);
    }
}

void BM_ReadDemoProject(benchmark::State& state) {
    ReadBundle(state, fs::path(ZQX_SOURCE_DIR) / "samples" / "demo" / "demo.prj");
}
BENCHMARK(BM_ReadDemoProject)->Unit(benchmark::kMillisecond);

void BM_ReadLargeProject(benchmark::State& state) {
    // LargeProject() is evaluated before ReadBundle enters its timing loop, so writing the project
    // on the first call is never part of the measured time.
    ReadBundle(state, LargeProject());
}
BENCHMARK(BM_ReadLargeProject)->Unit(benchmark::kMillisecond);

}  // namespace
