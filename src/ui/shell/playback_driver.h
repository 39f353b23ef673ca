#pragma once

// PlaybackDriver: the editor's playback. The main window makes one for the whole run and routes
// to it the playback commands (play, stop, to top, to end, Run Motion, Run Scenario), the mode
// changes, the loads of a motion or a scenario and the release of the project.
//
// It owns the two players (motion and scenario), their 100 ms timers (timer 1 and timer 2), the
// requests of each player (restart, stop, robot output) and the message-open flag. Each timer
// event runs one tick of the core (RunMotionTick, RunScenarioTick) and carries out what the
// outcome says: the play time in the "Control" box, the cursor of the player's canvas
// (MotionCursorMoved, ScenarioCursorMoved), the refresh of the servo list without change marks
// (DisplaysUpdated), the sends to the robot through RobotSession::SendNow, the message and
// the stop of the timer. A render once is a timer start with the stop request set: exactly one
// tick runs, at the player's current time.
//
// What it plays is the window's: the project (servo table and folder), the motion, the scenario
// and pose slots 1 and 2 are read through a PlaybackDocumentSource at every command and tick,
// since loads replace them. The players point at the motion, the scenario and the slots, so the
// window calls Release before it lets go of them.
//
// Robot procedures: while one runs the session refuses a tick's sends. A player with robot
// output pauses its timer from ProcedureStarted to ProcedureFinished, so the robot gets every
// keyframe of the run in order and the screen stays in step with it; a player without robot
// output plays on. A send that is refused anyway (no port) is skipped and the screen goes on.

#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

#include "core/editors/motion_player.h"
#include "core/editors/playback_tick.h"
#include "core/editors/scenario_player.h"
#include "core/shell/main_commands.h"
#include "core/shell/main_state.h"

namespace zqx {

class CMotionData;
class CPoseData;
class CProjectData;
class CScenarioData;
class MessageSink;
class PlaybackControls;
class RobotSession;

// What playback works on, as the window holds it now.
struct PlaybackDocument {
    const CProjectData* project = nullptr;
    const CMotionData* motion = nullptr;
    const CScenarioData* scenario = nullptr;
    CPoseData* motionPose = nullptr;                // pose slot 1
    CPoseData* scenarioPose = nullptr;              // pose slot 2
    const std::vector<int>* torqueFlags = nullptr;  // per servo row
};

using PlaybackDocumentSource = std::function<PlaybackDocument()>;

class PlaybackDriver : public QObject {
    Q_OBJECT

public:
    PlaybackDriver(const MainState& state, RobotSession& session, MessageSink& messages,
                   PlaybackControls& controls, PlaybackDocumentSource document,
                   QObject* parent = nullptr);

    // Runs a playback command; false when the command is not one of playback's. Every one of
    // them is refused with message 80 while trimming, and does nothing without a project.
    bool RunCommand(Command command);
    // Leaving a playing mode sets the stop request of its player.
    void ApplyModeChange(const ModeChange& change);

    // A project was opened with Load Project: both players load and render once.
    void ProjectLoaded();
    // The motion or the scenario was replaced: the player is reset and loaded, and renders once
    // (message 15 or 20 when there is nothing to play).
    void LoadMotion();
    void LoadScenario();
    // The motion or the scenario was edited (or an edit undone or redone): the player takes what
    // changed. A loaded player is loaded again and stays at its time (a playing one plays on).
    // With `load` (Add/Delete Pose, Add/Delete Option), a motion player that was not loaded is
    // loaded and renders once at 0, with message 15 when the motion cannot be played; otherwise,
    // as a scenario player that was not loaded, it loads at the next play.
    void MotionEdited(bool load);
    void ScenarioEdited();
    // The window lets go of the project: both timers stop and the players forget everything.
    void Release();

    // The canvases' cursor moved: seek there and render once (a time beyond the motion's end
    // is shown but not played).
    void SeekMotion(int time);
    void SeekScenario(int time);

    // --- state, for the window and its tests ---
    bool MotionTimerActive() const { return m_motionTimer.isActive(); }
    bool ScenarioTimerActive() const { return m_scenarioTimer.isActive(); }
    const MotionPlayer& Motion() const { return m_motionPlayer; }
    const ScenarioPlayer& Scenario() const { return m_scenarioPlayer; }
    const PlaybackRequests& MotionRequests() const { return m_motionRequests; }
    const PlaybackRequests& ScenarioRequests() const { return m_scenarioRequests; }

signals:
    // A playing mode is to be selected (5 or 6).
    void ModeRequested(EditMode mode);
    // A tick showed a new time: the output pose changed.
    void DisplaysUpdated();
    // The cursor of the motion canvas and of the scenario canvas follow their player.
    void MotionCursorMoved(int time);
    void ScenarioCursorMoved(int time);

private:
    enum class Player { Motion, Scenario };

    Player Selected() const;
    QTimer& TimerOf(Player player);
    PlaybackRequests& RequestsOf(Player player);

    void Play(Player player);
    void Stop(Player player);
    void SeekAndRender(Player player, bool toEnd);
    void RunOnRobot(Player player);
    void RenderOnce(Player player);
    void StopTimer(Player player);

    void OnMotionTimer();
    void OnScenarioTimer();
    void CarryOut(Player player, const PlaybackTickOutcome& outcome);
    void ShowSendFailures(const std::vector<int>& messages);
    PlaybackSendInputs SendInputs(const PlaybackDocument& document) const;

    void PauseForProcedure();
    void ResumeAfterProcedure();
    void StopRobotOutput();

    const MainState& m_state;
    RobotSession& m_session;
    MessageSink& m_messages;
    PlaybackControls& m_controls;
    PlaybackDocumentSource m_document;

    MotionPlayer m_motionPlayer;
    ScenarioPlayer m_scenarioPlayer;
    QTimer m_motionTimer;    // timer 1
    QTimer m_scenarioTimer;  // timer 2
    PlaybackRequests m_motionRequests;
    PlaybackRequests m_scenarioRequests;
    bool m_messageOpen = false;    // a tick's message box for a failed send is open
    bool m_projectLoaded = false;  // a project was opened with Load Project
    bool m_motionPaused = false;   // stopped for a robot procedure, to go on after it
    bool m_scenarioPaused = false;
};

}  // namespace zqx
