/*
 * Runs one playback timer tick for a motion or scenario player, and the play command that starts
 * one. A tick turns the window's requests into a step of 0 or 1 in TickStep, then steps the player
 * and interpolates the output pose. Finish then marks the displays, builds the robot sends and
 * decides whether the timer stops. Every failure goes through StopTimer, which also clears the
 * stop request and robot output, and may leave a message number to show.
 */
#include "core/editors/playback_tick.h"

#include "core/base/message_numbers.h"
#include "core/editors/motion_player.h"
#include "core/editors/scenario_player.h"
#include "core/model/motion_data.h"
#include "core/model/scenario_data.h"
#include "core/model/servo_table.h"

namespace zqx {

namespace {

// The step of this tick; takes the restart request.
int TickStep(PlaybackRequests& requests, MotionPlayer& options) {
    // The restart is consumed here and steps 0. A stop request set at the same time stays set, so
    // Finish still stops the timer.
    if (requests.restart) {
        options.ClearOptionState();
        requests.restart = false;
        return 0;
    }
    return requests.stop ? 0 : 1;
}

void StopTimer(PlaybackTickOutcome& outcome, PlaybackRequests& requests) {
    outcome.stopTimer = true;
    requests.stop = false;
    requests.robotOutput = false;
}

const CServoTable& ServosOf(const PlaybackSendInputs& inputs) {
    // A shared empty table lets interpolation run with no servos when the inputs carry no table.
    static const CServoTable kNoServos;
    return inputs.servos != nullptr ? *inputs.servos : kNoServos;
}

// The end of a tick after a good step: sends, and the timer stops at the end or on request.
void Finish(PlaybackTickOutcome& outcome, PlaybackRequests& requests, const MotionPlayer& motion,
            const PlaybackSendInputs& inputs, bool send, bool atEnd) {
    outcome.updateDisplays = true;
    // The sends are built before StopTimer clears robotOutput, so the tick that reaches the end
    // still sends its pose and options.
    if (send && requests.robotOutput) {
        outcome.sends = BuildPlaybackSends(motion, inputs);
    }
    if (atEnd || requests.stop) {
        StopTimer(outcome, requests);
    }
}

}  // namespace

PlaybackStart PlayMotion(MotionPlayer& player, const CMotionData& motion, CPoseData& output,
                         const std::filesystem::path& folder, PlaybackRequests& requests) {
    // A player that is already loaded is not reloaded, so play resumes from its current time
    // unless robot output seeks it back to 0.
    if (motion.Empty() ||
        (!player.IsLoaded() && player.Load(motion, output, folder) != MotionPlayResult::Ok)) {
        return {kMsgNoPlayableMotion, false};
    }
    requests.restart = true;
    if (requests.robotOutput) {
        player.Seek(0);  // a failure shows at the first tick, which steps the same time again
    }
    return {0, true};
}

PlaybackStart PlayScenario(ScenarioPlayer& player, const CScenarioData& scenario, CPoseData& output,
                           const std::filesystem::path& folder, PlaybackRequests& requests) {
    if (scenario.Empty() ||
        (!player.IsLoaded() && player.Load(scenario, output, folder) != ScenarioPlayResult::Ok)) {
        return {kMsgNoPlayableScenario, false};
    }
    requests.restart = true;
    if (requests.robotOutput) {
        player.Seek(0);  // before the first entry this only moves the time back
    }
    return {0, true};
}

PlaybackTickOutcome RunMotionTick(MotionPlayer& player, PlaybackRequests& requests,
                                  const PlaybackSendInputs& inputs) {
    PlaybackTickOutcome outcome;
    const MotionPlayResult step = player.Step(TickStep(requests, player));
    // Results ordered below Ok are failures. Only an unreadable pose gets a message; other
    // failures stop the timer silently.
    if (step < MotionPlayResult::Ok) {
        StopTimer(outcome, requests);
        if (step == MotionPlayResult::PoseUnreadable) {
            outcome.message = kMsgMotionPoseMissing;
        }
        return outcome;
    }
    if (player.Interpolate(ServosOf(inputs)) != MotionPlayResult::Ok) {
        StopTimer(outcome, requests);
        outcome.message = kMsgMotionNotSet;
        return outcome;
    }
    Finish(outcome, requests, player, inputs, true, step == MotionPlayResult::End);
    return outcome;
}

PlaybackTickOutcome RunScenarioTick(ScenarioPlayer& player, PlaybackRequests& requests,
                                    const PlaybackSendInputs& inputs, bool projectLoaded) {
    PlaybackTickOutcome outcome;
    // The restart clears the option state of the inner motion player, whose LED and buzzer options
    // are the ones sent.
    const ScenarioPlayResult step = player.Step(TickStep(requests, player.Motion()));
    switch (step) {
        case ScenarioPlayResult::NotLoaded:
            StopTimer(outcome, requests);
            outcome.message = projectLoaded ? 0 : kMsgScenarioNotSet;
            return outcome;
        case ScenarioPlayResult::MotionUnreadable:
            StopTimer(outcome, requests);
            outcome.message = kMsgScenarioMotionMissing;
            return outcome;
        case ScenarioPlayResult::PoseUnreadable:
            StopTimer(outcome, requests);
            outcome.message = kMsgMotionPoseMissing;
            return outcome;
        case ScenarioPlayResult::BeforeFirstEntry:
            // No motion plays yet: the inner player may still hold the last entry played.
            Finish(outcome, requests, player.Motion(), inputs, false, false);
            return outcome;
        default:
            break;
    }
    const ScenarioPlayResult interpolated = player.Interpolate(ServosOf(inputs));
    if (interpolated != ScenarioPlayResult::Ok) {
        StopTimer(outcome, requests);
        // The scenario player reports NotLoaded only when no scenario is loaded. Every inner
        // failure shows as the motion message.
        outcome.message =
            interpolated == ScenarioPlayResult::NotLoaded ? kMsgScenarioNotSet : kMsgMotionNotSet;
        return outcome;
    }
    Finish(outcome, requests, player.Motion(), inputs, true, step == ScenarioPlayResult::End);
    return outcome;
}

}  // namespace zqx
