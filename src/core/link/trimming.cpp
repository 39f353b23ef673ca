/*
 * Runs the trimming procedures over a RobotLink: trim commands and one memory write to the board,
 * torque and move packets to the servos, and progress, beeps and failure messages through the
 * LinkReporter. GetTrims and WriteStoredTrims are the two trim table transfers that the public
 * procedures build on. The trim pose helpers convert between a CPoseData and a TrimTable by
 * matching each servo row's name to a pose entry. The board procedures only read the servo table
 * and hand back what they read in their results.
 */
#include "core/link/trimming.h"

#include <algorithm>

#include "core/base/message_numbers.h"
#include "core/link/pose_send.h"
#include "core/link/robot_port.h"
#include "core/model/pose_data.h"
#include "core/model/servo_table.h"

namespace zqx {

namespace {

// Progress of the two transfers: before the write, after the trims are ready, after the write.
constexpr int kTransferStartPercent = 10;
// Progress 10 and 30 are reported back to back because the trims are already prepared; only the
// write sits between 30 and 80.
constexpr int kTransferReadyPercent = 30;
constexpr int kTransferWrittenPercent = 80;

// Only a Complete read is decoded; a partial or timed-out answer gives nothing, so callers never
// get a half-filled table.
std::optional<TrimTable> GetTrims(const RobotLink& link) {
    TrimBytes bytes{};
    if (BoardGetTrims(link, bytes.data(), kTrimTableSize, kTrimCommandTimeoutMs) !=
        TrimReadStatus::Complete) {
        return std::nullopt;
    }
    return DecodeTrimTable(bytes);
}

// The stored trim table at 1792 in one block.
bool WriteStoredTrims(const RobotLink& link, const TrimTable& trims) {
    // Encoded into kTrimTableSize bytes and written at once; anything but Ack, a time-out
    // included, counts as failure.
    const TrimBytes bytes = EncodeTrimTable(trims);
    return BoardWriteMemory(link, kTrimTableAddress, bytes.data(), kTrimTableSize,
                            kTrimTableWriteTimeoutMs) == AckStatus::Ack;
}

// Progress returns to 0 after the beep so the bar is cleared once the transfer has finished.
void ReportDone(LinkReporter& reporter) {
    reporter.Progress(100);
    reporter.Beep(kDoneBeep);
    reporter.Progress(0);
}

}  // namespace

void FillTrimPose(CPoseData& trimPose, const CServoTable& servos, const TrimTable& trims) {
    for (int k = 0; k < static_cast<int>(servos.Size()); ++k) {
        // Rows are matched to pose entries by servo name; a row whose name the pose lacks leaves
        // the pose unchanged.
        if (tagPOSEDATA* entry = trimPose.Find(servos.Rows()[static_cast<std::size_t>(k)].Name)) {
            entry->Angle.SetTenths(TrimOfRow(trims, k));
        }
    }
}

TrimTable TrimsFromTrimPose(const CPoseData& trimPose, const CServoTable& servos) {
    TrimTable trims{};
    // Capped at kMaxServoCount so that k always indexes inside trims, even for a larger servo
    // table; rows without an entry keep the zero trims starts with.
    const int rows = std::min<int>(static_cast<int>(servos.Size()), kMaxServoCount);
    for (int k = 0; k < rows; ++k) {
        if (const tagPOSEDATA* entry =
                trimPose.Find(servos.Rows()[static_cast<std::size_t>(k)].Name)) {
            // An angle holds at most 999.9 degrees: its tenths always fit a trim.
            trims[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(entry->Angle.Tenths());
        }
    }
    return trims;
}

StartTrimmingResult StartTrimming(const RobotLink& link, const CServoTable& servos, int servoTime,
                                  LinkReporter& reporter) {
    StartTrimmingResult result;
    // The board's trims are read before they are zeroed, so the result keeps what the board worked
    // with.
    result.trims = GetTrims(link);
    if (!result.trims) {
        result.status = StartTrimmingStatus::GetFailed;
        reporter.Message(StepFailedMessage(link.Port(), kMsgServoTransferFailed));
        return result;
    }
    // With the working trims zeroed, each servo's trim is added into its move angle below instead.
    const TrimBytes zeros{};
    if (BoardSetTrims(link, zeros.data(), kTrimTableSize, kTrimCommandTimeoutMs) !=
        AckStatus::Ack) {
        result.status = StartTrimmingStatus::SetFailed;
        reporter.Message(StepFailedMessage(link.Port(), kMsgServoTransferFailed));
        return result;
    }
    // Started is set before the servo packets, so a failed packet only reports a message and does
    // not undo the start.
    result.status = StartTrimmingStatus::Started;
    const int goalTime = WholePoseGoalTime(servoTime);
    bool sendFailed = false;
    for (int k = 0; k < static_cast<int>(servos.Size()); ++k) {
        const CServoParamData& row = servos.Rows()[static_cast<std::size_t>(k)];
        // The trim is added by hand since the board's trims are now zero: a trim of 15 and an
        // initial angle of 900 tenths give a move to 915.
        const int angle = TrimOfRow(*result.trims, k) + row.InitAngle.Tenths();
        // The |= keeps going through the remaining servos after a short write; each packet is
        // checked against its full size.
        sendFailed |= ServoSetTorque(link, row.Id, 1) != kTorquePacketSize;
        sendFailed |= ServoMove(link, row.Id, angle, goalTime) != kMovePacketSize;
        // A lost port ends the loop so no more packets go to a device that is gone; the message
        // below still follows.
        if (PortLost(link.Port())) {
            break;
        }
    }
    if (sendFailed) {
        reporter.Message(StepFailedMessage(link.Port(), kMsgServoTransferFailed));
    }
    return result;
}

bool StopTrimming(const RobotLink& link, LinkReporter& reporter) {
    if (BoardReloadTrims(link, kTrimCommandTimeoutMs) != AckStatus::Ack) {
        reporter.Message(StepFailedMessage(link.Port(), kMsgServoTransferFailed));
        return false;
    }
    return true;
}

bool TransferTrimPose(const RobotLink& link, const TrimTable& trims, LinkReporter& reporter) {
    reporter.Progress(kTransferStartPercent);
    reporter.Progress(kTransferReadyPercent);
    if (!WriteStoredTrims(link, trims)) {
        reporter.Message(StepFailedMessage(link.Port(), kMsgTransferFailed));
        reporter.Progress(0);
        return false;
    }
    reporter.Progress(kTransferWrittenPercent);
    ReportDone(reporter);
    return true;
}

std::optional<TrimTable> ReadBoardTrims(const RobotLink& link, LinkReporter& reporter) {
    std::optional<TrimTable> trims;
    // The trims are read only after the board acknowledged reloading them, so they are the stored
    // table it now works with; one message covers either step failing.
    if (BoardReloadTrims(link, kTrimCommandTimeoutMs) == AckStatus::Ack) {
        trims = GetTrims(link);
    }
    if (!trims) {
        reporter.Message(StepFailedMessage(link.Port(), kMsgServoTransferFailed));
    }
    return trims;
}

TrimTransferResult TransferTrimTable(const RobotLink& link, const TrimTable& trims,
                                     LinkReporter& reporter) {
    TrimTransferResult result;
    reporter.Progress(kTransferStartPercent);
    reporter.Progress(kTransferReadyPercent);
    if (!WriteStoredTrims(link, trims)) {
        result.status = TrimTransferStatus::WriteFailed;
        reporter.Message(StepFailedMessage(link.Port(), kMsgTransferFailed));
        reporter.Progress(0);
        return result;
    }
    reporter.Progress(kTransferWrittenPercent);
    // The write is confirmed by reloading and reading the table back; the read-back, not the
    // input, is what the result carries.
    if (BoardReloadTrims(link, kTrimCommandTimeoutMs) == AckStatus::Ack) {
        result.trims = GetTrims(link);
    }
    if (!result.trims) {
        // A status apart from WriteFailed, telling the caller that the stored table was written
        // although the read-back failed.
        result.status = TrimTransferStatus::ReloadFailed;
        reporter.Message(StepFailedMessage(link.Port(), kMsgServoTransferFailed));
        reporter.Progress(0);
        return result;
    }
    result.status = TrimTransferStatus::Done;
    ReportDone(reporter);
    return result;
}

}  // namespace zqx
