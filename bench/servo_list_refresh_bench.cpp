// One refresh of the pose editor's servo list (RefreshServoList): the pose held within its
// servos and the twelve column texts and colours of every row, for a full servo table of 48
// servos in four groups. It runs after every edit and on every 100 ms playback tick, so its cost
// is part of each tick. Two cases: a pose within its limits (nothing to correct), and one whose
// every angle and torque is beyond them (every row corrected, a new pose handed back).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/editors/servo_list.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/model/servo_table.h"

namespace {

using namespace zqx;

constexpr int kServos = kMaxServoCount;
constexpr int kGroups = 4;

std::string Tag(int id) {
    char tag[8];
    std::snprintf(tag, sizeof tag, "S%03d", id);
    return tag;
}

struct Fixture {
    CProjectData project;
    CPoseData pose;
    PoseEditorState editor;
};

Fixture Make(bool beyondLimits) {
    Fixture f;
    CServoTable& servos = f.project.EnsureServoTable();
    for (int id = 1; id <= kServos; ++id) {
        CServoParamData row;
        row.Id = id;
        row.Name = Tag(id);
        row.Part = "Servo " + std::to_string(id);
        row.RLimit.Set(135.0);
        row.LRimit.Set(-135.0);
        row.InitAngle.Set(id % 3 == 0 ? -5.0 : 0.0);
        row.Torq = 100;
        row.UseServo = id % 7 == 0 ? 0 : 1;
        row.Rotate = id % 2;
        servos.Append(row);
    }
    for (int g = 0; g < kGroups; ++g) {
        tagGROUPDATA group;
        group.Name = "Group " + std::to_string(g + 1);
        for (int id = 1; id <= kServos; ++id) {
            group.Members[static_cast<std::size_t>(id)] = (id % kGroups == g) ? 1 : 0;
        }
        f.project.Groups.Add(group);
    }
    f.pose.BuildFromServoTable(servos, PoseKind::Pose);
    for (int i = 0; i < f.pose.Size(); ++i) {
        tagPOSEDATA& entry = f.pose.Entries()[static_cast<std::size_t>(i)];
        entry.Angle.Set(beyondLimits ? 200.0 : (i % 90) - 45.0);
        entry.MaxTorque.Set(beyondLimits ? 150 : 80);
    }
    f.editor.ResetTorque(&servos, kGroups);
    f.editor.backgroundColor = true;
    return f;
}

void Refresh(benchmark::State& state, bool beyondLimits) {
    const Fixture f = Make(beyondLimits);
    const ServoListContext context;
    for (auto _ : state) {
        ServoListView view = RefreshServoList(f.project, f.pose, context, f.editor, 0xE0F0FF,
                                              kServos, RefreshCause::Edit);
        benchmark::DoNotOptimize(view);
    }
    state.SetItemsProcessed(state.iterations() * kServos);
}

void BM_ServoListRefresh48(benchmark::State& state) {
    Refresh(state, false);
}
BENCHMARK(BM_ServoListRefresh48);

void BM_ServoListRefresh48Corrected(benchmark::State& state) {
    Refresh(state, true);
}
BENCHMARK(BM_ServoListRefresh48Corrected);

}  // namespace
