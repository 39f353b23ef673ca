#pragma once

// Capture: the pose editor reads the robot's present servo angles into the current pose, for
// every servo (Capture) or for the servos chosen in the capture selection (Select Capture).
//
// How it runs. CapturePing asks the board whether it listens (BoardPing; no answer reports
// message 67 and nothing is captured). CaptureAngles then reports progress 10 and walks the
// servo-table rows in order, reporting 10 + i x 90 / N before row i. A row is read when its
// servo is marked "use", it is selected (Select Capture), the pose has an entry at its position
// and its type gives angle read-back (type line 14 zero; a type the catalogue does not know is
// read). The read is ServoReadAngle with 1000 ms; DecideCapturedAngle turns the raw reading into
// the row's new angle or a message (71 for an angle out of the type's range or the 5555 marker,
// 72 for no answer), and the threshold keeps small changes out. The captured pose comes back in
// the result: the caller applies it on its own thread (the procedure may run on a worker thread
// while the window paints from the pose it holds). The procedure then reports progress 100, the
// done beep and progress 0.
//
// The inputs are held by value for that reason; the link carries the project's reverse table.
// RunCapture is the ping and the reads in one call (the command-line tool); the editor runs them as
// two procedures, so that Select Capture can open its window between them.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/link/link_procedure.h"
#include "core/link/protocol.h"
#include "core/model/pose_data.h"
#include "core/model/servo_catalogue.h"
#include "core/model/servo_table.h"
#include "core/model/trim_table.h"

namespace zqx {

// Time allowed for each servo's angle read.
inline constexpr int kCaptureReadTimeoutMs = 1000;

// Progress reported by the capture: at the start of the reads, and the span the rows share.
inline constexpr int kCaptureStartProgress = 10;
inline constexpr int kCaptureRowsProgress = 90;
inline constexpr int kCaptureDoneProgress = 100;

struct CaptureInputs {
    CServoTable servos;
    ServoCatalogue catalogue;
    TrimTable trims{};  // the board's trims by row; rows beyond them use 0
    CPoseData pose;     // the current pose: its angles are the old ones
    // Select Capture: one flag per row (rows beyond the flags are not selected). Nothing: every
    // row (Capture).
    std::optional<std::vector<bool>> selection;
    bool thresholdOn = true;           // the "Capture Threshold" check box
    std::int32_t thresholdTenths = 0;  // the project's capture setting (0.1 degree)
};

// What became of one row.
enum class CaptureRowOutcome : int {
    Skipped = 0,      // not read: not in use, not selected, no pose entry or no read-back
    Taken = 1,        // the new angle was stored
    KeptByThreshold,  // read, but it changed less than the threshold: the old angle stays
    Unavailable,      // out of the type's range or the 5555 marker (message 71)
    ReadFailed,       // no valid answer (message 72)
};

struct CaptureRow {
    CaptureRowOutcome outcome = CaptureRowOutcome::Skipped;
    int rawTenths = 0;  // the angle read (Taken, KeptByThreshold, Unavailable)
};

enum class CaptureStatus : int {
    Captured = 0,
    NoAnswer = 1,    // the board did not answer the ping (message 67): nothing captured
    DeviceLost = 2,  // the serial device went away (message 113 once): nothing captured
};

struct CaptureResult {
    CaptureStatus status = CaptureStatus::NoAnswer;
    CPoseData pose;                // the pose with the captured angles (Captured)
    std::vector<CaptureRow> rows;  // by servo-table row (Captured)
};

// Whether row `row` is read: in use, selected (when a selection is given), and of a type with
// angle read-back (or of a type the catalogue does not know).
bool CaptureReadsRow(const CServoParamData& servo, int row,
                     const std::optional<std::vector<bool>>& selection,
                     const ServoCatalogue& catalogue);

// The new pose angle, in tenths of a degree, for a raw reading: (raw - trim) - initial angle.
int CapturedPoseTenths(int rawTenths, int trim, const CServoParamData& servo);

// The decision for one reading. `type` is the servo's catalogue type (nullptr when unknown): with
// its range check on (line 12), a raw angle above value 8 x 10 or below value 9 x 10 is
// unavailable, as are 5555 and -5555. With the threshold on, a new angle that differs from
// `oldTenths` by less than `thresholdTenths` keeps the old one. `newTenths` is the angle to
// store (the old one unless Taken).
struct CaptureDecision {
    CaptureRowOutcome outcome = CaptureRowOutcome::ReadFailed;
    int newTenths = 0;
};
CaptureDecision DecideCapturedAngle(const ServoAngleReading& reading, const ServoTypeRecord* type,
                                    int trim, const CServoParamData& servo, int oldTenths,
                                    bool thresholdOn, std::int32_t thresholdTenths);

// BoardPing; message 67 when the board does not answer.
bool CapturePing(const RobotLink& link, LinkReporter& reporter);

// The reads, as described above, after a ping that was answered. Status Captured.
CaptureResult CaptureAngles(const RobotLink& link, const CaptureInputs& inputs,
                            LinkReporter& reporter);

// CapturePing, then CaptureAngles when the board answered.
CaptureResult RunCapture(const RobotLink& link, const CaptureInputs& inputs,
                         LinkReporter& reporter);

}  // namespace zqx
