// One playback tick of a 48-servo robot with robot output on, as timer 1 runs it: the step
// (with the segment's two poses read when the time enters a new segment), the interpolation of
// all 48 servos, the sends built from the player's state and written as frames (torque packet,
// two move packets, LED and buzzer commands) to a port that takes every byte. The poses come
// from memory, so the figure is the tick's own work, not the disk's.
//
// Arg: ticks between keyframes. 1 = every tick is a keyframe (a new segment and a whole-pose
// send each tick, the worst case); 10 = a keyframe a second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "core/editors/motion_player.h"
#include "core/editors/playback_sends.h"
#include "core/editors/playback_tick.h"
#include "core/link/link_procedure.h"
#include "core/link/protocol.h"
#include "core/model/motion_data.h"
#include "core/model/pose_data.h"
#include "core/model/servo_table.h"

namespace {

using namespace zqx;

constexpr int kServos = 48;
constexpr int kKeyframes = 60;

// Takes every byte and counts them; nothing to read.
class SinkPort : public SerialPort {
public:
    int Write(const std::uint8_t*, int count) override {
        m_bytes += count;
        return count;
    }
    int QueuedCount() override { return 0; }
    int ReadQueued(std::uint8_t*, int) override { return 0; }
    void WaitReadable(int) override {}
    long long Bytes() const { return m_bytes; }

private:
    long long m_bytes = 0;
};

std::string Tag(int id) {
    char tag[8];
    std::snprintf(tag, sizeof tag, "S%03d", id);
    return tag;
}

CServoTable Servos() {
    CServoTable table;
    for (int id = 1; id <= kServos; ++id) {
        CServoParamData row;
        row.Name = Tag(id);
        row.Id = id;
        row.InitAngle.Set(0.0);
        row.Punch = 8;
        row.UseServo = 1;
        table.Append(row);
    }
    return table;
}

CPoseData Pose(double angle) {
    CPoseData pose;
    for (int id = 1; id <= kServos; ++id) {
        tagPOSEDATA e;
        e.Tag = Tag(id);
        e.Angle.Set(angle + id * 0.5);
        e.MaxTorque.Set(100);
        e.ComplianceR.Set(32);
        e.ComplianceL.Set(32);
        pose.Append(e);
    }
    return pose;
}

// Keyframes `spacing` ticks apart alternating two poses, an LED option on each channel and a
// buzzer every ten keyframes.
CMotionData Motion(int spacing) {
    CMotionData motion;
    int id = 1;
    for (int k = 0; k < kKeyframes; ++k) {
        motion.AddPoseName(CPoseNameData(id++, k * spacing, k % 2 == 0 ? "a.pos" : "b.pos"));
        if (k % 10 == 0) {
            motion.AddLed(CLedData(id++, 0, 10, k * spacing, 2));
            motion.AddLed(CLedData(id++, 1, 10, k * spacing, 2));
            motion.AddBuzzer(CBuzzerData(id++, 1, k * spacing, 1));
        }
    }
    return motion;
}

void BM_PlaybackTick48Servos(benchmark::State& state) {
    const std::map<std::string, CPoseData> poses = {{"a.pos", Pose(-20.0)}, {"b.pos", Pose(25.0)}};
    MotionPlayer player([&poses](const std::filesystem::path& path) -> std::optional<CPoseData> {
        const auto found = poses.find(path.filename().string());
        if (found == poses.end()) {
            return std::nullopt;
        }
        return found->second;
    });
    const CServoTable servos = Servos();
    const CMotionData motion = Motion(static_cast<int>(state.range(0)));
    CPoseData output = Pose(0.0);
    PlaybackSendInputs inputs;
    inputs.servos = &servos;
    inputs.torqueFlags = DefaultTorqueFlags(servos);
    SinkPort port;
    const RobotLink link(&port);
    PlaybackRequests requests;
    requests.robotOutput = true;
    if (!PlayMotion(player, motion, output, "bench", requests).startTimer) {
        state.SkipWithError("the motion does not play");
        return;
    }
    long long frames = 0;
    for (auto _ : state) {
        const PlaybackTickOutcome outcome = RunMotionTick(player, requests, inputs);
        if (!SendPlayback(link, outcome.sends).empty()) {
            state.SkipWithError("a send failed");
            break;
        }
        frames += PlaybackFrameCount(outcome.sends);
        if (outcome.stopTimer) {  // at the end: Run Motion again
            requests.robotOutput = true;
            PlayMotion(player, motion, output, "bench", requests);
        }
        benchmark::DoNotOptimize(output);
    }
    state.counters["frames/tick"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["bytes/tick"] =
        benchmark::Counter(static_cast<double>(port.Bytes()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlaybackTick48Servos)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
