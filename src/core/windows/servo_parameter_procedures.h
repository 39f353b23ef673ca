#pragma once

// The robot procedures of the servo parameter window, which "zqx70 robot servos" runs too. Each
// runs over a RobotLink (its clock sleeps the waits) and reports to a LinkReporter; what it
// learned comes back in its result for the window to apply (ServoParameterWindow::ApplyCheck).
//
// Servo ID Check, over all rows or one:
//   for row r of the N checked: progress (90 / N) x (r + 1); ServoPing (300 ms): no answer "NG";
//   else ServoReadParams (300 ms): read "OK" ("None" when the row's Name starts with "-"; "Diff."
//   when the model differs from the row's servo type), failed "--" for a type that takes its
//   parameters from the catalogue, else "NG".
//   End: progress 100, two beeps of 2303 Hz 300 ms with 100 ms between, progress 0; message 86
//   when a row was marked "Diff.".
// Search Servo: ID 1..127, progress ID x 7 / 10; ServoPing (300 ms); on an answer ServoReadParams
//   (300 ms), status as in the check. Each answering servo is a probe (of the row with that ID,
//   or of none: the window appends a row). End as in the check, without message 86.
// Update: message 87 first for a servo of another kind; progress 10; ServoWriteParams to the
//   current ID (300 ms; failure: message 75); progress 30; ServoChangeId current -> new when they
//   differ (300 ms; failure: message 76); progress 40; ServoCommit to the new ID; progress 50,
//   60; sleep 3000 ms; progress 80; ServoSetTorque (new ID, on) (failure: message 76); progress
//   100, then 0.
// A procedure stops where the serial device went away (PortLost) and reports message 113 once.

#include <optional>
#include <vector>

#include "core/link/link_procedure.h"
#include "core/link/protocol.h"
#include "core/model/servo_catalogue.h"
#include "core/model/servo_table.h"
#include "core/windows/servo_parameter_window.h"

namespace zqx {

inline constexpr int kServoParamTimeoutMs = 300;
inline constexpr int kServoCommitWaitMs = 3000;

enum class ServoProcedureStatus : int {
    Done = 0,
    NoPort = 1,          // no robot port: nothing was sent
    DeviceLost = 2,      // the serial device went away (message 113)
    WriteFailed = 3,     // the parameter write failed (message 75)
    ChangeIdFailed = 4,  // the ID change failed (message 76)
    TorqueFailed = 5,    // the torque could not be switched on (message 76)
};

// What one servo answered.
struct ServoProbe {
    int row = -1;  // the row of the working copy; -1 for a found servo no row has
    int id = 0;
    ServoRowStatus status = ServoRowStatus::Unchecked;
    bool typeDiffers = false;
    std::optional<ServoParamRecord> read;

    bool operator==(const ServoProbe&) const = default;
};

struct ServoCheckResult {
    ServoProcedureStatus status = ServoProcedureStatus::NoPort;
    std::vector<ServoProbe> probes;  // in the order the servos were asked

    bool AnyTypeDiffers() const;
};

// Checks every row of `servos`, or only row `onlyRow`.
ServoCheckResult RunServoIdCheck(const RobotLink& link, const CServoTable& servos,
                                 const ServoCatalogue& catalogue, std::optional<int> onlyRow,
                                 LinkReporter& reporter);

// Scans IDs 1..127.
ServoCheckResult RunServoSearch(const RobotLink& link, const CServoTable& servos,
                                const ServoCatalogue& catalogue, LinkReporter& reporter);

struct ServoUpdateResult {
    ServoProcedureStatus status = ServoProcedureStatus::NoPort;
    // The servo answers at the new ID now (the ID change went through, or none was needed).
    bool idChanged = false;

    bool operator==(const ServoUpdateResult&) const = default;
};

ServoUpdateResult RunServoUpdate(const RobotLink& link, const ServoUpdatePlan& plan,
                                 LinkReporter& reporter);

}  // namespace zqx
