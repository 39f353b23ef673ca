/*
 * Carries out the connect, disconnect, release and reconnect commands over a SerialPort held
 * through a unique_ptr. RunConnectSequence keeps the port in a local until it succeeds. It wraps
 * the port, the servo reverse table and the clock in one RobotLink, and after each board exchange
 * it checks PortLost before going on. Every early end goes through Fail or FailLost, which close
 * the port and reset the progress bar, so only the success path moves the port into the result.
 * ConnectServo does the torque and parameter work for one row and appends failed ids as it goes.
 */
#include "core/link/connect_sequence.h"

#include <utility>

#include "core/link/protocol.h"
#include "core/link/robot_port.h"
#include "core/model/project_data.h"
#include "core/model/servo_catalogue.h"
#include "core/model/servo_table.h"

namespace zqx {
namespace {

// Delays in milliseconds plus the ping count. With 13 attempts and a 500 ms pause after each
// failed one, step 4 can add up to 6.5 s of pauses after the 10 s wake-up wait.
constexpr int kConnectDrainMs = 200;
constexpr int kBeforeAttentionMs = 300;
constexpr int kWakeUpWaitMs = 10000;
constexpr int kPingAttempts = 13;
constexpr int kPingPauseMs = 500;
constexpr int kAfterTorqueMs = 100;
constexpr int kParamsTimeoutMs = 800;
constexpr int kReconnectWaitMs = 500;

// Ends an attempt that did not connect: the port is closed and the progress bar idle.
ConnectResult Fail(ConnectResult result, ConnectStatus status, std::unique_ptr<SerialPort>& port,
                   LinkReporter& reporter) {
    // The port is closed here because the result's own port is still empty, so a failed result
    // never leaves the device open.
    CloseRobotPort(port);
    result.status = status;
    reporter.Progress(0);
    return result;
}

// Ends an attempt whose port went away: message 65 once, then as Fail.
ConnectResult FailLost(ConnectResult result, std::unique_ptr<SerialPort>& port,
                       LinkReporter& reporter) {
    // FailLost reports message 65 itself, so callers that detect a lost port must not report it
    // again.
    reporter.Message({kMsgConnectFailed, {}});
    return Fail(std::move(result), ConnectStatus::DeviceLost, port, reporter);
}

// Step 9 for one row: torque, pause, then the values of the row.
ServoRowValues ConnectServo(const RobotLink& link, const CServoParamData& row, int torqueFlag,
                            const ServoCatalogue& catalogue, LinkReporter& reporter,
                            std::vector<int>& missingIds) {
    // A zero from ServoSetTorque counts as failure. On a lost device the row keeps its own values
    // and the caller's PortLost check ends the loop. Otherwise message 68 is shown and the row
    // goes on.
    if (ServoSetTorque(link, row.Id, torqueFlag) == 0) {
        if (PortLost(link.Port())) {
            return ServoValuesKept(row);
        }
        reporter.Message({kMsgServoTransferFailed, {}});
    }
    link.GetClock().SleepMs(kAfterTorqueMs);
    // A type that is missing from the catalogue is still read from the servo. Only a known type
    // marked no-read-back skips the read.
    const ServoTypeEntry* type = catalogue.FindByCode(row.Type);
    if (type == nullptr || !type->record.NoReadBack()) {
        const ServoParamsReading reading = ServoReadParams(link, row.Id, kParamsTimeoutMs);
        if (reading.status == ParamsStatus::Ok) {
            return ServoValuesFromBoard(reading.params);
        }
        if (PortLost(link.Port())) {
            return ServoValuesKept(row);
        }
        // The id is noted only for a read that failed while the port is still there. The row then
        // falls through to the catalogue values, or to its own values when the type is unknown.
        missingIds.push_back(row.Id);
    }
    return type != nullptr ? ServoValuesFromCatalogue(type->record) : ServoValuesKept(row);
}

}  // namespace

// For example, ids {3, 7} give "( 3 7 )", and an empty list gives "( )".
std::string MissingServosText(const std::vector<int>& ids) {
    std::string text = "( ";
    for (const int id : ids) {
        text += std::to_string(id) + " ";
    }
    return text + ")";
}

ConnectResult RunConnectSequence(const ConnectInputs& inputs, LinkReporter& reporter,
                                 Clock& clock) {
    ConnectResult result;
    // Empty static objects serve when the inputs give no table or catalogue, so later steps need
    // no null checks.
    static const CServoTable kNoServos;
    static const ServoCatalogue kNoTypes;
    const CServoTable& servos = inputs.servos != nullptr ? *inputs.servos : kNoServos;
    const ServoCatalogue& catalogue = inputs.catalogue != nullptr ? *inputs.catalogue : kNoTypes;

    // 1. (The caller owns any port still open and lets it go before it starts a connect.)
    reporter.Progress(10);

    // 2.
    std::unique_ptr<SerialPort> port = inputs.open ? inputs.open(clock) : nullptr;
    // This covers both a missing opener and an opener that returned no port.
    if (!port) {
        ReportOpenFailure(reporter);
        return Fail(std::move(result), ConnectStatus::OpenFailed, port, reporter);
    }
    // The reverse table is built before the link and declared before it, because the link is given
    // it for the whole sequence.
    ReverseTable reverse;
    reverse.LoadFromServoTable(servos);
    const RobotLink link(port.get(), reverse, clock);

    // 3.
    DrainPort(port.get(), kConnectDrainMs, clock);
    reporter.Progress(20);

    // 4. A board that is running a motion answers only after the attention bytes.
    if (!BoardPing(link) && !PortLost(port.get())) {
        clock.SleepMs(kBeforeAttentionMs);
        BoardAttention(link);
        BoardAttention(link);
        clock.SleepMs(kWakeUpWaitMs);
        // Each attempt also rechecks PortLost, so a vanished device stops the retries at once.
        for (int attempt = 0; attempt < kPingAttempts && !PortLost(port.get()); ++attempt) {
            if (BoardPing(link)) {
                break;
            }
            clock.SleepMs(kPingPauseMs);
        }
    }
    if (PortLost(port.get())) {
        return FailLost(std::move(result), port, reporter);
    }

    // 5.
    reporter.Progress(30);
    // A second ping is sent even if a retry in step 4 already answered; only this ping decides
    // NoAnswer.
    if (!BoardPing(link)) {
        if (PortLost(port.get())) {
            return FailLost(std::move(result), port, reporter);
        }
        reporter.Message({kMsgConnectFailed, {}});
        return Fail(std::move(result), ConnectStatus::NoAnswer, port, reporter);
    }

    // 6.
    if (BoardReadInfo(link, result.info.first, result.info.second) < 1) {
        if (PortLost(port.get())) {
            return FailLost(std::move(result), port, reporter);
        }
        reporter.Message({kMsgConnectFailed, {}});
        return Fail(std::move(result), ConnectStatus::InfoFailed, port, reporter);
    }
    // infoRead is set before the kind check, so a WrongKind result still carries the blocks for
    // the information window.
    result.infoRead = true;
    const BoardInfo info = DecodeBoardInfo(result.info);

    // 7.
    if (!IsConnectableBoard(info)) {
        result.wrongKind = true;
        reporter.Message({kMsgWrongRobotKind, {}});
        return Fail(std::move(result), ConnectStatus::WrongKind, port, reporter);
    }

    // 8.
    if (info.ProjectId == inputs.projectId) {
        result.projectMismatch = false;
    } else {
        result.projectMismatch = true;
        // The loaded project being the simulator project is checked first, so a simulator project
        // on both sides never reaches this branch. Equal ids take the branch above.
        if (inputs.projectId == CProjectData::kSimulatorProjectId) {
            reporter.Message({kMsgSimulatorProjectLoaded, {}});
        } else if (info.ProjectId == CProjectData::kSimulatorProjectId) {
            reporter.Message({kMsgSimulatorProjectOnBoard, {}});
            return Fail(std::move(result), ConnectStatus::SimulatorProject, port, reporter);
        } else {
            reporter.Message({kMsgProjectIdDiffers, {}});
        }
    }

    // 9.
    const int n = static_cast<int>(servos.Size());
    for (int k = 0; k < n; ++k) {
        // Progress climbs from just above 40 to 90. With n = 4, k = 0 gives 50/4 + 40 = 52 and k =
        // 3 gives 200/4 + 40 = 90, using integer division.
        reporter.Progress((50 * k + 50) / n + 40);
        const CServoParamData& row = servos.Rows()[static_cast<std::size_t>(k)];
        result.servoValues.push_back(ConnectServo(link, row,
                                                  TorqueFlagOfRow(inputs.torqueFlags, servos, k),
                                                  catalogue, reporter, result.missingIds));
        // On a lost device the partial values are dropped, so the caller never copies half a
        // table.
        if (PortLost(port.get())) {
            result.servoValues.clear();
            return FailLost(std::move(result), port, reporter);
        }
    }

    // 10.
    if (!result.missingIds.empty()) {
        reporter.Message({kMsgServosUnconnected, MissingServosText(result.missingIds)});
    }

    // 11. A time-out fails these as much as a wrong answer does.
    if (BoardReloadTrims(link, kTrimCommandTimeoutMs) != AckStatus::Ack && !PortLost(port.get())) {
        reporter.Message({kMsgServoTransferFailed, {}});
    }
    TrimBytes trimBytes{};
    // Only a Complete read is decoded. Any other status leaves trims empty, with message 68 unless
    // the device is gone.
    if (BoardGetTrims(link, trimBytes.data(), kTrimTableSize, kTrimCommandTimeoutMs) ==
        TrimReadStatus::Complete) {
        result.trims = DecodeTrimTable(trimBytes);
    } else if (!PortLost(port.get())) {
        reporter.Message({kMsgServoTransferFailed, {}});
    }
    // A device lost during the trim steps discards the servo values and trims already gathered.
    if (PortLost(port.get())) {
        result.servoValues.clear();
        result.trims.reset();
        return FailLost(std::move(result), port, reporter);
    }
    result.status = ConnectStatus::Connected;

    // 12.
    reporter.Progress(100);
    // Progress returns to idle right after reaching 100, as on every other end.
    reporter.Progress(0);
    // This is the only place the port leaves the function open.
    result.port = std::move(port);
    return result;
}

int Disconnect(std::unique_ptr<SerialPort>& port, LinkReporter& reporter) {
    reporter.Progress(90);
    // CloseRobotPort leaves the caller's pointer empty, which the caller's connected state
    // follows.
    CloseRobotPort(port);
    reporter.Progress(100);
    reporter.Progress(0);
    return 1;
}

bool ReleaseForTransfer(std::unique_ptr<SerialPort>& port, Clock& clock) {
    if (!port) {
        return false;
    }
    // The link is built without a reverse table because only the resume byte is sent.
    BoardResume(RobotLink(port.get(), clock));
    CloseRobotPort(port);
    return true;
}

ReconnectResult Reconnect(const PortOpener& open, LinkReporter& reporter, Clock& clock) {
    ReconnectResult result;
    result.port = open ? open(clock) : nullptr;
    if (!result.port) {
        ReportOpenFailure(reporter);
        return result;
    }
    const RobotLink link(result.port.get(), clock);
    BoardAttention(link);
    // The pause applies before each attempt except the first. The first ping follows the 500 ms
    // wait directly, so the worst case is 500 + 12 × 500 ms of pauses.
    clock.SleepMs(kReconnectWaitMs);
    for (int attempt = 0; attempt < kPingAttempts && !PortLost(result.port.get()); ++attempt) {
        if (attempt > 0) {
            clock.SleepMs(kPingPauseMs);
        }
        if (BoardPing(link)) {
            result.answered = true;
            break;
        }
    }
    // Only a lost device closes the port. A board that never answered leaves it open with answered
    // false.
    if (PortLost(result.port.get())) {
        CloseRobotPort(result.port);
        result.lost = true;
        reporter.Message({kMsgConnectFailed, {}});
    }
    return result;
}

}  // namespace zqx
