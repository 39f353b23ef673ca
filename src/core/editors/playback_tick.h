#pragma once

// One tick of a playback timer (100 ms), as the main window runs it for the motion player
// (timer 1) and the scenario player (timer 2): which step to take, the step and the
// interpolation, what the window must show and whether the timer stops, and what goes to the
// robot. The window keeps the requests per player, calls the tick on each timer event and does
// what the outcome says: show the message, move the canvas cursor and the play time to the
// player's current time and refresh the 3D view and the servo list from the output pose, send
// the sends (SendPlayback) and stop the timer.
//
// A tick with the restart request set forgets the LED and buzzer options (so the ones active at
// the start are sent again) and steps 0; with the stop request set it steps 0 (render once);
// else it steps 1. The timer stops after a failed step or interpolation, at the end, and on the
// stop request; stopping clears the stop request and robot output.

#include <filesystem>

#include "core/editors/playback_sends.h"

namespace zqx {

class CMotionData;
class CPoseData;
class CScenarioData;
class MotionPlayer;
class ScenarioPlayer;

// What the window asks of one player.
struct PlaybackRequests {
    bool restart = false;      // set by play
    bool stop = false;         // set by stop, to top, to end, leaving the playing mode
    bool robotOutput = false;  // set by Run Motion / Run Scenario
};

struct PlaybackTickOutcome {
    int message = 0;              // message number to show, 0 for none
    bool updateDisplays = false;  // the current time and the output pose are to be shown
    bool stopTimer = false;
    PlaybackSends sends;  // with robot output, after a good interpolation
};

// What the play command does: show the message, or start the timer.
struct PlaybackStart {
    int message = 0;  // message number to show, 0 for none
    bool startTimer = false;
};

// Play: refused with message 15 when the motion has no keyframe, or the player is not loaded and
// cannot load it. Otherwise sets the restart request, goes back to 0 when robot output is on
// (Run Motion sets it and clears the stop request before playing), and starts the timer.
PlaybackStart PlayMotion(MotionPlayer& player, const CMotionData& motion, CPoseData& output,
                         const std::filesystem::path& folder, PlaybackRequests& requests);
// The same for a scenario, with message 20 for one without an entry.
PlaybackStart PlayScenario(ScenarioPlayer& player, const CScenarioData& scenario, CPoseData& output,
                           const std::filesystem::path& folder, PlaybackRequests& requests);

// inputs.servos is the servo table the output pose is interpolated for (none: no servo).
PlaybackTickOutcome RunMotionTick(MotionPlayer& player, PlaybackRequests& requests,
                                  const PlaybackSendInputs& inputs);

// As RunMotionTick. Before the first entry the displays move on while the pose stays and
// nothing is sent. projectLoaded: a project was opened with Load Project, and a scenario player
// with nothing loaded stops silently.
PlaybackTickOutcome RunScenarioTick(ScenarioPlayer& player, PlaybackRequests& requests,
                                    const PlaybackSendInputs& inputs, bool projectLoaded);

}  // namespace zqx
