/*
 * Reads present servo angles from the robot into a copy of the current pose. CaptureReadsRow
 * filters the rows, and DecideCapturedAngle turns each raw reading into an outcome and an angle.
 * CaptureAngles applies these row by row to the copy, collects per-row outcomes and reports
 * progress and messages. RunCapture puts CapturePing in front of it, and the caller's pose is
 * never changed here.
 */
#include "core/link/capture.h"

#include <cstdlib>

#include "core/base/message_numbers.h"
#include "core/link/robot_port.h"

namespace zqx {

bool CaptureReadsRow(const CServoParamData& servo, int row,
                     const std::optional<std::vector<bool>>& selection,
                     const ServoCatalogue& catalogue) {
    if (servo.UseServo == 0) {
        return false;
    }
    // Rows with no flag, including negative rows, count as not selected.
    if (selection.has_value() && (row < 0 || row >= static_cast<int>(selection->size()) ||
                                  !(*selection)[static_cast<std::size_t>(row)])) {
        return false;
    }
    const ServoTypeEntry* type = catalogue.FindByCode(servo.Type);
    // An unknown type is read; a known one only when its record allows read-back.
    return type == nullptr || !type->record.NoReadBack();
}

int CapturedPoseTenths(int rawTenths, int trim, const CServoParamData& servo) {
    // Example: raw 450, trim 20 and an initial angle of 300 tenths give 130.
    return rawTenths - trim - servo.InitAngle.Tenths();
}

CaptureDecision DecideCapturedAngle(const ServoAngleReading& reading, const ServoTypeRecord* type,
                                    int trim, const CServoParamData& servo, int oldTenths,
                                    bool thresholdOn, std::int32_t thresholdTenths) {
    if (reading.status == AngleStatus::Failed) {
        return {CaptureRowOutcome::ReadFailed, oldTenths};
    }
    const int raw = reading.angle;
    // Both signs of the no-angle value count as the marker, as does an Unavailable status.
    const bool marker =
        reading.status == AngleStatus::Unavailable || raw == kNoAngleValue || raw == -kNoAngleValue;
    // Type limits are in degrees and the reading in tenths, so the limits are multiplied by 10 in
    // long long; a maximum of 135 rejects any raw value above 1350.
    const bool outOfRange = type != nullptr && type->CaptureCheck() &&
                            (static_cast<long long>(raw) > type->MaxAngle() * 10LL ||
                             static_cast<long long>(raw) < type->MinAngle() * 10LL);
    if (marker || outOfRange) {
        return {CaptureRowOutcome::Unavailable, oldTenths};
    }
    const int captured = CapturedPoseTenths(raw, trim, servo);
    // The comparison is strictly less: with a threshold of 10, a change from 125 to 130 keeps 125,
    // while a change of exactly 10 is taken. A threshold of 0 never keeps the old angle.
    if (thresholdOn && std::llabs(static_cast<long long>(captured) - oldTenths) < thresholdTenths) {
        return {CaptureRowOutcome::KeptByThreshold, oldTenths};
    }
    return {CaptureRowOutcome::Taken, captured};
}

bool CapturePing(const RobotLink& link, LinkReporter& reporter) {
    if (BoardPing(link)) {
        return true;
    }
    reporter.Message({PortLost(link.Port()) ? kMsgRobotLost : kMsgCommunicationFailed, {}});
    return false;
}

CaptureResult CaptureAngles(const RobotLink& link, const CaptureInputs& inputs,
                            LinkReporter& reporter) {
    CaptureResult result;
    result.status = CaptureStatus::Captured;
    result.pose = inputs.pose;
    reporter.Progress(kCaptureStartProgress);
    const std::vector<CServoParamData>& rows = inputs.servos.Rows();
    const int count = static_cast<int>(rows.size());
    result.rows.resize(rows.size());
    for (int i = 0; i < count; ++i) {
        // Integer progress before row i: with 4 rows, row 1 reports 10 + 90/4 = 32; zero rows skip
        // the loop, so there is no division by zero.
        reporter.Progress(kCaptureStartProgress + i * kCaptureRowsProgress / count);
        const CServoParamData& servo = rows[static_cast<std::size_t>(i)];
        tagPOSEDATA* entry = result.pose.Get(i);
        if (entry == nullptr || !CaptureReadsRow(servo, i, inputs.selection, inputs.catalogue)) {
            continue;
        }
        const ServoAngleReading reading = ServoReadAngle(link, servo.Id, kCaptureReadTimeoutMs);
        // Checked after every read, whatever its outcome; the fresh result drops the pose and rows
        // gathered so far.
        if (PortLost(link.Port())) {
            // The angles read so far are not applied: the capture did not happen.
            CaptureResult lost;
            lost.status = CaptureStatus::DeviceLost;
            reporter.Message({kMsgRobotLost, {}});
            reporter.Progress(0);
            return lost;
        }
        const ServoTypeEntry* type = inputs.catalogue.FindByCode(servo.Type);
        const CaptureDecision decision = DecideCapturedAngle(
            reading, type != nullptr ? &type->record : nullptr, TrimOfRow(inputs.trims, i), servo,
            entry->Angle.Tenths(), inputs.thresholdOn, inputs.thresholdTenths);
        // Skipped rows keep their default entry; rawTenths is stored for every read row, including
        // failed reads.
        CaptureRow& row = result.rows[static_cast<std::size_t>(i)];
        row.outcome = decision.outcome;
        row.rawTenths = reading.angle;
        switch (decision.outcome) {
            case CaptureRowOutcome::Taken:
                entry->Angle.SetTenths(decision.newTenths);
                break;
            case CaptureRowOutcome::Unavailable:
                reporter.Message({kMsgAngleUnavailable, {}, {servo.Id}});
                break;
            case CaptureRowOutcome::ReadFailed:
                reporter.Message({kMsgAngleFailed, {}, {servo.Id}});
                break;
            case CaptureRowOutcome::Skipped:
            case CaptureRowOutcome::KeptByThreshold:
                break;
        }
    }
    reporter.Progress(kCaptureDoneProgress);
    reporter.Beep(kDoneBeep);
    reporter.Progress(0);
    return result;
}

CaptureResult RunCapture(const RobotLink& link, const CaptureInputs& inputs,
                         LinkReporter& reporter) {
    if (!CapturePing(link, reporter)) {
        // An empty result has status NoAnswer and carries no pose.
        return {};
    }
    return CaptureAngles(link, inputs, reporter);
}

}  // namespace zqx
