/*
 * Drives the motion and scenario players from two precise timers, running one core tick per
 * timeout and carrying out what each tick's outcome asks for: play-time text, canvas cursor
 * signals, display refresh, sends to the robot and messages. Commands, loads and edits mostly set
 * per-player requests (stop, robot output) and start or stop a timer; the ticks read those
 * requests. The project, motion, scenario and pose slots are fetched through the document source
 * at each entry point rather than kept. Starting a timer with the stop request set renders a
 * single tick, which is how loads and seeks show one frame. A robot procedure pauses each player
 * that sends to the robot and resumes it afterwards.
 */
#include "ui/shell/playback_driver.h"

#include "core/base/message_numbers.h"
#include "core/editors/playback_sends.h"
#include "core/editors/tick_grid.h"
#include "core/model/motion_data.h"
#include "core/model/project_data.h"
#include "core/model/scenario_data.h"
#include "ui/editors/playback_controls.h"
#include "ui/shell/robot_session.h"
#include "ui/widgets/message_sink.h"

namespace zqx {

PlaybackDriver::PlaybackDriver(const MainState& state, RobotSession& session, MessageSink& messages,
                               PlaybackControls& controls, PlaybackDocumentSource document,
                               QObject* parent)
    : QObject(parent),
      m_state(state),
      m_session(session),
      m_messages(messages),
      m_controls(controls),
      m_document(std::move(document)) {
    // Both timers tick at the same interval; PreciseTimer keeps the ticks close to it.
    for (QTimer* timer : {&m_motionTimer, &m_scenarioTimer}) {
        timer->setInterval(kPlaybackTickMs);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_motionTimer, &QTimer::timeout, this, &PlaybackDriver::OnMotionTimer);
    connect(&m_scenarioTimer, &QTimer::timeout, this, &PlaybackDriver::OnScenarioTimer);
    // The session's procedure and connection signals pause, cut or resume robot output.
    connect(&m_session, &RobotSession::ProcedureStarted, this, &PlaybackDriver::PauseForProcedure);
    connect(&m_session, &RobotSession::RobotLost, this, &PlaybackDriver::StopRobotOutput);
    connect(&m_session, &RobotSession::ProcedureFinished, this,
            &PlaybackDriver::ResumeAfterProcedure);
}

// ---- commands ------------------------------------------------------------------------------

bool PlaybackDriver::RunCommand(Command command) {
    // This first switch only sorts out foreign commands, which return false so the caller can
    // route them elsewhere; each owned command returns true even when it is refused below.
    switch (command) {
        case Command::Play:
        case Command::Stop:
        case Command::ToTop:
        case Command::ToEnd:
        case Command::RunMotion:
        case Command::RunScenario:
            break;
        default:
            return false;
    }
    // Without a project an owned command is consumed silently.
    if (!m_state.HasProject()) {
        return true;
    }
    if (m_state.Trimming()) {
        m_messages.Show(kMsgNoEditInTrimming);
        return true;
    }
    switch (command) {
        case Command::Play:
            Play(Selected());
            break;
        case Command::Stop:
            Stop(Selected());
            break;
        case Command::ToTop:
        case Command::ToEnd:
            // ToTop and ToEnd share one path; the flag picks time 0 or the length.
            SeekAndRender(Selected(), command == Command::ToEnd);
            break;
        case Command::RunMotion:
            RunOnRobot(Player::Motion);
            break;
        case Command::RunScenario:
            RunOnRobot(Player::Scenario);
            break;
        default:
            break;
    }
    return true;
}

// Only the stop request is set; the player's next tick ends the run.
void PlaybackDriver::ApplyModeChange(const ModeChange& change) {
    if (change.stopMotionPlayer) {
        m_motionRequests.stop = true;
    }
    if (change.stopScenarioPlayer) {
        m_scenarioRequests.stop = true;
    }
}

PlaybackDriver::Player PlaybackDriver::Selected() const {
    // A checked scenario radio selects the scenario player; otherwise the motion player is
    // selected.
    return m_controls.ScenarioChecked() ? Player::Scenario : Player::Motion;
}

QTimer& PlaybackDriver::TimerOf(Player player) {
    return player == Player::Motion ? m_motionTimer : m_scenarioTimer;
}

PlaybackRequests& PlaybackDriver::RequestsOf(Player player) {
    return player == Player::Motion ? m_motionRequests : m_scenarioRequests;
}

void PlaybackDriver::Play(Player player) {
    // The start keeps its no-playable message unless the core's start replaces it, so a missing
    // project, document or pose slot reports that message.
    const PlaybackDocument doc = m_document();
    PlaybackRequests& requests = RequestsOf(player);
    PlaybackStart start;
    if (player == Player::Motion) {
        start.message = kMsgNoPlayableMotion;
        if (doc.project != nullptr && doc.motion != nullptr && doc.motionPose != nullptr) {
            start = PlayMotion(m_motionPlayer, *doc.motion, *doc.motionPose,
                               doc.project->ProjectFolder(), requests);
        }
    } else {
        start.message = kMsgNoPlayableScenario;
        if (doc.project != nullptr && doc.scenario != nullptr && doc.scenarioPose != nullptr) {
            start = PlayScenario(m_scenarioPlayer, *doc.scenario, *doc.scenarioPose,
                                 doc.project->ProjectFolder(), requests);
        }
    }
    if (!start.startTimer) {
        // A refused Run Motion leaves no robot output behind for a later play.
        requests.robotOutput = false;
        m_messages.Show(start.message);
        return;
    }
    // On success the timer runs and the window is asked for the player's playing mode.
    TimerOf(player).start();
    emit ModeRequested(player == Player::Motion ? EditMode::MotionPlaying
                                                : EditMode::ScenarioPlaying);
}

void PlaybackDriver::Stop(Player player) {
    const PlaybackDocument doc = m_document();
    // The stop is only requested when the player has a document; the tick ends the run.
    if ((player == Player::Motion && doc.motion != nullptr) ||
        (player == Player::Scenario && doc.scenario != nullptr)) {
        RequestsOf(player).stop = true;
    }
}

void PlaybackDriver::SeekAndRender(Player player, bool toEnd) {
    const PlaybackDocument doc = m_document();
    if (player == Player::Motion) {
        if (doc.motion == nullptr) {
            return;
        }
        // ToEnd seeks to the document's length, e.g. a motion of length 3000 is sought to 3000.
        m_motionPlayer.Seek(toEnd ? doc.motion->MotionLength() : 0);
    } else {
        if (doc.scenario == nullptr) {
            return;
        }
        m_scenarioPlayer.Seek(toEnd ? doc.scenario->Length() : 0);
    }
    // A failed seek shows at the tick, which takes the same time again.
    RenderOnce(player);
    // The playing mode is requested even though only one tick runs.
    emit ModeRequested(player == Player::Motion ? EditMode::MotionPlaying
                                                : EditMode::ScenarioPlaying);
}

void PlaybackDriver::RunOnRobot(Player player) {
    // The radio is checked so Selected matches the run; stop is cleared so an old stop request
    // cannot end the run on its first tick, and robot output is set before Play, which clears it
    // again if the start is refused.
    m_controls.CheckRadio(player == Player::Motion ? PlaybackRadio::Motion
                                                   : PlaybackRadio::Scenario);
    PlaybackRequests& requests = RequestsOf(player);
    requests.robotOutput = true;
    requests.stop = false;
    Play(player);
}

void PlaybackDriver::RenderOnce(Player player) {
    RequestsOf(player).stop = true;
    TimerOf(player).start();
}

void PlaybackDriver::StopTimer(Player player) {
    // The requests and the pause flag are cleared too, so a procedure that ends later does not
    // restart a stopped player.
    TimerOf(player).stop();
    PlaybackRequests& requests = RequestsOf(player);
    requests.stop = false;
    requests.robotOutput = false;
    (player == Player::Motion ? m_motionPaused : m_scenarioPaused) = false;
}

// ---- loads ---------------------------------------------------------------------------------

void PlaybackDriver::ProjectLoaded() {
    // The flag is passed to every scenario tick from now on.
    m_projectLoaded = true;
    LoadMotion();
    LoadScenario();
}

void PlaybackDriver::LoadMotion() {
    // The player is stopped and cleared before the reload, so no tick runs on the old motion; when
    // loading fails the player stays reset and unloaded.
    StopTimer(Player::Motion);
    m_motionRequests = PlaybackRequests();
    m_motionPlayer.Reset();
    const PlaybackDocument doc = m_document();
    if (doc.project == nullptr || doc.motion == nullptr || doc.motionPose == nullptr ||
        m_motionPlayer.Load(*doc.motion, *doc.motionPose, doc.project->ProjectFolder()) !=
            MotionPlayResult::Ok) {
        m_messages.Show(kMsgNoPlayableMotion);
        return;
    }
    RenderOnce(Player::Motion);
}

void PlaybackDriver::LoadScenario() {
    StopTimer(Player::Scenario);
    m_scenarioRequests = PlaybackRequests();
    m_scenarioPlayer.Reset();
    const PlaybackDocument doc = m_document();
    if (doc.project == nullptr || doc.scenario == nullptr || doc.scenarioPose == nullptr ||
        m_scenarioPlayer.Load(*doc.scenario, *doc.scenarioPose, doc.project->ProjectFolder()) !=
            ScenarioPlayResult::Ok) {
        m_messages.Show(kMsgNoPlayableScenario);
        return;
    }
    RenderOnce(Player::Scenario);
}

void PlaybackDriver::MotionEdited(bool load) {
    // Traced: not loaded and `load` false returns at once; loaded at time 1200 is reloaded and
    // sought to 1200, and a running timer plays on from there; when a reload fails a previously
    // loaded player is left reset, without a message.
    const bool wasLoaded = m_motionPlayer.IsLoaded();
    if (!wasLoaded && !load) {
        return;
    }
    // The time is read before Reset, which forgets it.
    const int time = m_motionPlayer.CurrentTime();
    m_motionPlayer.Reset();
    const PlaybackDocument doc = m_document();
    if (doc.project == nullptr || doc.motion == nullptr || doc.motionPose == nullptr ||
        m_motionPlayer.Load(*doc.motion, *doc.motionPose, doc.project->ProjectFolder()) !=
            MotionPlayResult::Ok) {
        if (!wasLoaded) {
            m_messages.Show(kMsgNoPlayableMotion);
        }
        return;
    }
    if (!wasLoaded) {
        RenderOnce(Player::Motion);
        return;
    }
    // A pose that cannot be read shows at the next tick, which steps the same time again.
    m_motionPlayer.Seek(time);
}

// Unlike MotionEdited, this never loads a player that was not loaded and shows no message on
// failure.
void PlaybackDriver::ScenarioEdited() {
    if (!m_scenarioPlayer.IsLoaded()) {
        return;
    }
    const int time = m_scenarioPlayer.CurrentTime();
    m_scenarioPlayer.Reset();
    const PlaybackDocument doc = m_document();
    if (doc.project != nullptr && doc.scenario != nullptr && doc.scenarioPose != nullptr &&
        m_scenarioPlayer.Load(*doc.scenario, *doc.scenarioPose, doc.project->ProjectFolder()) ==
            ScenarioPlayResult::Ok) {
        m_scenarioPlayer.Seek(time);
    }
}

void PlaybackDriver::Release() {
    // The timers stop before the players reset, so no tick runs against documents the window is
    // letting go.
    StopTimer(Player::Motion);
    StopTimer(Player::Scenario);
    m_motionRequests = PlaybackRequests();
    m_scenarioRequests = PlaybackRequests();
    m_motionPlayer.Reset();
    m_scenarioPlayer.Reset();
}

void PlaybackDriver::SeekMotion(int time) {
    // The time text is shown even beyond the end; with a motion of length 2000, seeking to 2500
    // updates the text and returns.
    m_controls.ShowMotionPlayTime(MakePlayTimeText(time));
    const PlaybackDocument doc = m_document();
    if (doc.motion == nullptr || time > doc.motion->MotionLength()) {
        return;
    }
    m_motionPlayer.Seek(time);
    RenderOnce(Player::Motion);
}

void PlaybackDriver::SeekScenario(int time) {
    m_controls.ShowScenarioPlayTime(MakePlayTimeText(time));
    // The scenario is bounded by whether its player is loaded, not by the document's length.
    if (!m_scenarioPlayer.IsLoaded()) {
        return;
    }
    m_scenarioPlayer.Seek(time);
    RenderOnce(Player::Scenario);
}

// ---- ticks ---------------------------------------------------------------------------------

PlaybackSendInputs PlaybackDriver::SendInputs(const PlaybackDocument& doc) const {
    PlaybackSendInputs inputs;
    // Without a project there is no servo table; the torque flags are copied only when the window
    // has them.
    inputs.servos = doc.project != nullptr ? doc.project->ServoTable() : nullptr;
    inputs.trims = m_session.Trims();
    if (doc.torqueFlags != nullptr) {
        inputs.torqueFlags = *doc.torqueFlags;
    }
    return inputs;
}

void PlaybackDriver::OnMotionTimer() {
    const PlaybackDocument doc = m_document();
    // With the motion gone, the timer stops and its requests are cleared instead of ticking on
    // nothing.
    if (doc.motion == nullptr) {
        StopTimer(Player::Motion);
        return;
    }
    CarryOut(Player::Motion, RunMotionTick(m_motionPlayer, m_motionRequests, SendInputs(doc)));
}

void PlaybackDriver::OnScenarioTimer() {
    const PlaybackDocument doc = m_document();
    if (doc.scenario == nullptr) {
        StopTimer(Player::Scenario);
        return;
    }
    CarryOut(Player::Scenario, RunScenarioTick(m_scenarioPlayer, m_scenarioRequests,
                                               SendInputs(doc), m_projectLoaded));
}

void PlaybackDriver::CarryOut(Player player, const PlaybackTickOutcome& outcome) {
    // The tick has cleared the requests it stopped on; the timer stops before any message box
    // opens, so no further tick of this run arrives while it is shown.
    if (outcome.stopTimer) {
        TimerOf(player).stop();
    }
    if (outcome.updateDisplays) {
        if (player == Player::Motion) {
            m_controls.ShowMotionPlayTime(m_motionPlayer.PlayTime());
            emit MotionCursorMoved(m_motionPlayer.CurrentTime());
        } else {
            m_controls.ShowScenarioPlayTime(m_scenarioPlayer.PlayTime());
            emit ScenarioCursorMoved(m_scenarioPlayer.CurrentTime());
        }
        emit DisplaysUpdated();
    }
    // `failed` stays empty when SendNow does not run the lambda, so nothing is shown then.
    if (!outcome.sends.Empty()) {
        std::vector<int> failed;
        // Refused while a procedure runs or with no port: the robot output of this tick is
        // skipped and the screen goes on.
        m_session.SendNow(
            [&](const RobotLink& link) { failed = SendPlayback(link, outcome.sends); });
        ShowSendFailures(failed);
    }
    // A message number of 0 means the tick has no message.
    if (outcome.message != 0) {
        m_messages.Show(outcome.message);
    }
}

void PlaybackDriver::ShowSendFailures(const std::vector<int>& messages) {
    // Ticks go on arriving while the box is open; they open no second one.
    if (messages.empty() || m_messageOpen) {
        return;
    }
    // The flag stays set across every message of this tick.
    m_messageOpen = true;
    for (const int number : messages) {
        m_messages.Show(number);
    }
    m_messageOpen = false;
}

// ---- robot procedures ----------------------------------------------------------------------

void PlaybackDriver::PauseForProcedure() {
    // Only players that send to the robot pause; a screen-only player keeps running.
    if (m_motionTimer.isActive() && m_motionRequests.robotOutput) {
        m_motionTimer.stop();
        m_motionPaused = true;
    }
    if (m_scenarioTimer.isActive() && m_scenarioRequests.robotOutput) {
        m_scenarioTimer.stop();
        m_scenarioPaused = true;
    }
}

void PlaybackDriver::StopRobotOutput() {
    // The robot went away: the players go on on the screen only.
    m_motionRequests.robotOutput = false;
    m_scenarioRequests.robotOutput = false;
}

void PlaybackDriver::ResumeAfterProcedure() {
    // Each paused player resumes once, and its flag is cleared before the restart.
    if (m_motionPaused) {
        m_motionPaused = false;
        m_motionTimer.start();
    }
    if (m_scenarioPaused) {
        m_scenarioPaused = false;
        m_scenarioTimer.start();
    }
}

}  // namespace zqx
