/*
 * Runs the servo parameter window's robot procedures: a check of listed rows, a scan of every
 * servo ID, and one servo's update. The check and the search both ask each servo through Probe,
 * which pings, reads the parameters and grades the answer against the row's catalogue type, and
 * both close through Finish. Every procedure tests PortLost after each exchange and leaves early
 * through Lost with what it has gathered. The servo table is only read; findings come back in the
 * results.
 */
#include "core/windows/servo_parameter_procedures.h"

#include "core/base/message_numbers.h"
#include "core/link/board_tables.h"
#include "core/link/robot_port.h"

namespace zqx {

namespace {

constexpr int kCheckSpan = 90;  // the check's progress runs to 90 before its end
// Search progress is id x 7 / 10, so ID 127 reports 88 before Finish reports 100.
constexpr int kSearchProgressTenths = 7;

// Asks the servo at `id`: nothing when it does not answer the ping (a lost port included).
std::optional<ServoProbe> Probe(const RobotLink& link, int id, int row, const CServoTable& servos,
                                const ServoCatalogue& catalogue) {
    // Any reply status other than Valid, a timeout included, gives no probe; the check turns that
    // into an NG row, while the search drops the ID.
    if (ServoPing(link, id, kServoParamTimeoutMs) != ServoReplyStatus::Valid) {
        return std::nullopt;
    }
    ServoProbe probe;
    probe.row = row;
    probe.id = id;
    const CServoParamData* servo = servos.Get(row);
    const ServoTypeEntry* type = servo != nullptr ? ServoTypeOfRow(*servo, catalogue) : nullptr;
    const ServoParamsReading reading = ServoReadParams(link, id, kServoParamTimeoutMs);
    if (reading.status != ParamsStatus::Ok) {
        // For a type whose record reports NoReadBack, a failed read leaves the row "--" instead of
        // NG; without a catalogue type it is NG.
        probe.status = type != nullptr && type->record.NoReadBack() ? ServoRowStatus::Unchecked
                                                                    : ServoRowStatus::NotGood;
        return probe;
    }
    probe.read = reading.params;
    // A row the search appends is named "----", as the Name of a servo the project lacks.
    const bool unnamed = servo == nullptr || servo->Name.starts_with('-');
    probe.status = unnamed ? ServoRowStatus::None : ServoRowStatus::Ok;
    // Only the low 16 bits of the read model are compared, so a reply of 0x13100 matches a
    // catalogue model of 0x3100; Differs overrides both OK and None.
    if (type != nullptr && type->record.ModelNumber() !=
                               (static_cast<std::uint32_t>(reading.params.ModelNumber) & 0xFFFFu)) {
        probe.status = ServoRowStatus::Differs;
        probe.typeDiffers = true;
    }
    return probe;
}

// The end of a check or search that went through: progress 100, two beeps, progress 0.
void Finish(const RobotLink& link, LinkReporter& reporter) {
    reporter.Progress(100);
    reporter.Beep(kDoneBeep);
    link.GetClock().SleepMs(kDoneBeepGapMs);
    reporter.Beep(kDoneBeep);
    reporter.Progress(0);
}

// Stops a procedure whose port went away: message 113 once, progress 0.
template <typename Result>
Result Lost(Result result, LinkReporter& reporter) {
    result.status = ServoProcedureStatus::DeviceLost;
    reporter.Message({kMsgRobotLost, {}});
    reporter.Progress(0);
    return result;
}

}  // namespace

bool ServoCheckResult::AnyTypeDiffers() const {
    for (const ServoProbe& probe : probes) {
        if (probe.typeDiffers) {
            return true;
        }
    }
    return false;
}

ServoCheckResult RunServoIdCheck(const RobotLink& link, const CServoTable& servos,
                                 const ServoCatalogue& catalogue, std::optional<int> onlyRow,
                                 LinkReporter& reporter) {
    ServoCheckResult result;
    if (link.Port() == nullptr) {
        return result;
    }
    std::vector<int> rows;
    if (onlyRow) {
        if (servos.Get(*onlyRow) != nullptr) {
            rows.push_back(*onlyRow);
        }
    } else {
        for (int k = 0; k < static_cast<int>(servos.Size()); ++k) {
            rows.push_back(k);
        }
    }
    const int n = static_cast<int>(rows.size());
    for (int r = 0; r < n; ++r) {
        // The division happens first: with 7 rows 90 / 7 = 12, so progress runs 12, 24, ... 84,
        // and with more than 90 rows every step reports 0. An empty row list skips the loop, so n
        // is never a zero divisor.
        reporter.Progress(kCheckSpan / n * (r + 1));
        const int row = rows[static_cast<std::size_t>(r)];
        const int id = servos.Rows()[static_cast<std::size_t>(row)].Id;
        std::optional<ServoProbe> probe = Probe(link, id, row, servos, catalogue);
        // The port is tested after each probe, before its result is kept, so a lost device ends
        // the check at once with the probes gathered so far and status DeviceLost.
        if (PortLost(link.Port())) {
            return Lost(std::move(result), reporter);
        }
        if (!probe) {
            // A silent servo still yields a probe, so every checked row gets a status: NG with no
            // read.
            probe = ServoProbe{row, id, ServoRowStatus::NotGood, false, std::nullopt};
        }
        result.probes.push_back(*probe);
    }
    result.status = ServoProcedureStatus::Done;
    Finish(link, reporter);
    if (result.AnyTypeDiffers()) {
        reporter.Message({kMsgServoTypeDiffers, {}});
    }
    return result;
}

ServoCheckResult RunServoSearch(const RobotLink& link, const CServoTable& servos,
                                const ServoCatalogue& catalogue, LinkReporter& reporter) {
    ServoCheckResult result;
    if (link.Port() == nullptr) {
        return result;
    }
    for (int id = kServoParamFirstId; id <= kServoParamLastId; ++id) {
        reporter.Progress(id * kSearchProgressTenths / 10);
        // The probe belongs to the first table row holding this ID, or to row -1 when no row has
        // it.
        const int row = [&servos, id] {
            for (int k = 0; k < static_cast<int>(servos.Size()); ++k) {
                if (servos.Rows()[static_cast<std::size_t>(k)].Id == id) {
                    return k;
                }
            }
            return -1;
        }();
        std::optional<ServoProbe> probe = Probe(link, id, row, servos, catalogue);
        if (PortLost(link.Port())) {
            return Lost(std::move(result), reporter);
        }
        if (probe) {
            result.probes.push_back(*probe);
        }
    }
    result.status = ServoProcedureStatus::Done;
    Finish(link, reporter);
    return result;
}

ServoUpdateResult RunServoUpdate(const RobotLink& link, const ServoUpdatePlan& plan,
                                 LinkReporter& reporter) {
    ServoUpdateResult result;
    if (link.Port() == nullptr) {
        return result;
    }
    // failed tests PortLost first, so when the device is gone the caller sees DeviceLost and
    // message 113 instead of the step's own status and message.
    const auto failed = [&link, &reporter, &result](ServoProcedureStatus status, int message) {
        if (PortLost(link.Port())) {
            return Lost(result, reporter);
        }
        result.status = status;
        reporter.Message({message, {}});
        reporter.Progress(0);
        return result;
    };
    if (plan.typeDiffers) {
        reporter.Message({kMsgServoKindsDiffer, {}});
    }
    reporter.Progress(10);
    if (ServoWriteParams(link, plan.currentId, plan.record, kServoParamTimeoutMs) !=
        ParamsStatus::Ok) {
        return failed(ServoProcedureStatus::WriteFailed, kMsgSetParamsFailed);
    }
    reporter.Progress(30);
    // With equal IDs no change command is sent and the step counts as done.
    if (plan.currentId != plan.newId &&
        ServoChangeId(link, plan.currentId, plan.newId, kServoParamTimeoutMs) !=
            ServoReplyStatus::Valid) {
        return failed(ServoProcedureStatus::ChangeIdFailed, kMsgChangeIdFailed);
    }
    // This is set before the commit and torque steps, so a later failure still tells the window
    // the servo answers at newId.
    result.idChanged = true;
    reporter.Progress(40);
    // ServoCommit's own outcome is not examined; only a lost port stops here.
    ServoCommit(link, plan.newId);
    if (PortLost(link.Port())) {
        return Lost(result, reporter);
    }
    reporter.Progress(50);
    reporter.Progress(60);
    link.GetClock().SleepMs(kServoCommitWaitMs);
    reporter.Progress(80);
    // A zero from ServoSetTorque counts as failure and reuses the ID-change message 76.
    if (ServoSetTorque(link, plan.newId, 1) == 0) {
        return failed(ServoProcedureStatus::TorqueFailed, kMsgChangeIdFailed);
    }
    reporter.Progress(100);
    reporter.Progress(0);
    result.status = ServoProcedureStatus::Done;
    return result;
}

}  // namespace zqx
