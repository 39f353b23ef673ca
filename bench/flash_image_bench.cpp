// The data transfer's own work: building the flash image of a full project (20 servos, so 22
// motion slots, each with 20 pose references, LED and buzzer options, and ten scenarios) and
// writing its Intel HEX file. For comparison, the same image converted to HEX by srec_cat
// (package srecord), run as a child process per iteration as a user would run it, and the cost
// of starting a shell alone (std::system("true")), which is part of the srec_cat figure.
// Time is wall-clock time (UseRealTime) so that the child processes count.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/link/flash_image.h"
#include "core/link/intel_hex.h"
#include "core/model/file_io.h"
#include "core/model/motion_file.h"
#include "core/model/pose_file.h"
#include "core/model/project_data.h"
#include "core/model/scenario_file.h"
#include "core/model/transfer_slots.h"

namespace {

namespace fs = std::filesystem;
using namespace zqx;

constexpr int kServos = 20;
constexpr int kPosesPerMotion = 20;
constexpr const char* kDate = "20261212";

std::string Numbered(const char* stem, int n, const char* ext) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%03d.%s", stem, n, ext);
    return buf;
}

struct FullProject {
    fs::path folder;
    CProjectData project;
    TransferSlots slots;
};

// Written once per run into a temporary folder: every motion slot filled to its 20 pose records.
FullProject& Project() {
    static FullProject full = [] {
        FullProject p;
        p.folder = fs::temp_directory_path() / "zqx-bench-flash-image";
        fs::remove_all(p.folder);
        fs::create_directories(p.folder / "Pose");
        fs::create_directories(p.folder / "Motion");
        fs::create_directories(p.folder / "Scenario");
        p.project.SetProjectFolder(p.folder);
        p.project.ProjectId = 4242;
        CServoTable& table = p.project.EnsureServoTable();
        for (int s = 0; s < kServos; ++s) {
            CServoParamData row;
            row.Id = s + 1;
            row.Name = Numbered("S", s + 1, "").substr(0, 4);
            row.RLimit.Set(135.0);
            row.LRimit.Set(-135.0);
            row.Torq = 100;
            table.Append(row);
        }
        const int slots = MotionSlotsForServoCount(kServos);
        p.slots = TransferSlots::WithMotionSlots(slots);
        for (int m = 0; m < slots; ++m) {
            CMotionData motion;
            for (int k = 0; k < kPosesPerMotion; ++k) {
                const std::string poseName = Numbered("pose", m * kPosesPerMotion + k, "pos");
                CPoseData pose;
                pose.BuildFromServoTable(table, PoseKind::Pose);
                for (int s = 0; s < pose.Size(); ++s) {
                    pose.Get(s)->Angle.SetTenths((m * 37 + k * 11 + s * 5) % 1800 - 900);
                }
                SavePose(p.folder / "Pose" / poseName, pose, kDate);
                motion.AddPoseName(CPoseNameData(k + 1, 10 * k, poseName));
            }
            for (int l = 0; l < 8; ++l) {
                motion.AddLed(CLedData(100 + l, l % 2, 1, 20 * l, 10));
                motion.AddBuzzer(CBuzzerData(200 + l, 1, 20 * l + 5, 5));
            }
            const std::string name = Numbered("motion", m, "mtn");
            SaveMotion(p.folder / "Motion" / name, motion, kDate);
            p.slots.Motions[static_cast<std::size_t>(m)].Name = name;
        }
        for (int s = 0; s < TransferSlots::kScenarioSlots; ++s) {
            CScenarioData scenario;
            for (int e = 0; e < 15; ++e) {
                scenario.Append({e + 1, 200 * e, 190, Numbered("motion", (s + e) % slots, "mtn")});
            }
            const std::string name = Numbered("scenario", s, "sce");
            SaveScenario(p.folder / "Scenario" / name, scenario, kDate);
            p.slots.Scenarios[static_cast<std::size_t>(s)].Name = name;
        }
        return p;
    }();
    return full;
}

const std::vector<std::uint8_t>& Image() {
    static const std::vector<std::uint8_t> image = [] {
        FullProject& p = Project();
        return BuildFlashImage(p.project, p.folder, p.slots).image;
    }();
    return image;
}

void BM_BuildFlashImage(benchmark::State& state) {
    FullProject& p = Project();
    for (auto _ : state) {
        FlashImageResult result = BuildFlashImage(p.project, p.folder, p.slots);
        if (!result.Ok()) {
            state.SkipWithError(result.detail.c_str());
            return;
        }
        benchmark::DoNotOptimize(result.image.data());
    }
}
BENCHMARK(BM_BuildFlashImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FormatIntelHex(benchmark::State& state) {
    const std::vector<std::uint8_t>& image = Image();
    for (auto _ : state) {
        HexText hex = FormatIntelHex(image, kFlashImageBase);
        benchmark::DoNotOptimize(hex.text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(image.size()));
}
BENCHMARK(BM_FormatIntelHex)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the transfer does: format and write the file (temporary file, then rename).
void BM_WriteIntelHex(benchmark::State& state) {
    const std::vector<std::uint8_t>& image = Image();
    const fs::path out = Project().folder / "ours.hex";
    for (auto _ : state) {
        if (WriteIntelHex(image, out, kFlashImageBase) != HexStatus::Ok) {
            state.SkipWithError("cannot write the HEX file");
            return;
        }
    }
}
BENCHMARK(BM_WriteIntelHex)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SrecCatHex(benchmark::State& state) {
    if (std::system("srec_cat -VERSion > /dev/null 2>&1") != 0) {
        state.SkipWithError("srec_cat (package srecord) is not installed");
        return;
    }
    const std::vector<std::uint8_t>& image = Image();
    const fs::path in = Project().folder / "image.bin";
    const fs::path out = Project().folder / "srec.hex";
    WriteFileAtomically(in, std::string(image.begin(), image.end()));
    const std::string command =
        "srec_cat '" + in.string() + "' -Binary -offset 0x10000 -o '" + out.string() + "' -Intel";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("srec_cat failed");
            return;
        }
    }
}
BENCHMARK(BM_SrecCatHex)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The part of BM_SrecCatHex that is only starting a shell.
void BM_ShellStart(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::system("true"));
    }
}
BENCHMARK(BM_ShellStart)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
