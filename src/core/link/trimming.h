#pragma once

// Trimming: the procedures that set the board's per-servo zero offsets (the trim table), and
// the Project menu's transfers of the trims between the board and a trimming file.
//
// While trimming the board works with zero trims and the editor shows the trim pose (pose slot
// 3), whose angle of a servo is its trim in degrees; the robot follows each angle edit at once.
//   StartTrimming:    "F" "G" reads the board's trims, "F" "S" sets 96 zero bytes, then per
//                     servo row torque on and a move to its initial angle plus its trim, in the
//                     whole-pose goal time. Either trim command failing reports message 68 and
//                     sends nothing more.
//   StopTrimming:     "F" "R": the board works with its stored trims again (68 on failure).
//   TransferTrimPose: the trim pose's angles x 10 written as the stored trim table at 1792
//                     (progress 10, 30, 80, 100, the done beep, 0; failure: message 56).
//   ReadBoardTrims:   "F" "R" then "F" "G" (Save Trim Data to File; 68 on failure).
//   TransferTrimTable: a trimming file's trims written at 1792, then "F" "R" and "F" "G" (Transfer
//                     Trim Data from File; progress and beep as above; 56 / 68 on failure).
//
// Like every board procedure they report through a LinkReporter, change nothing of the caller's
// (the servo table and the poses are read only), and return what they read or wrote for the
// caller to apply on its own thread: the board's trims, and for StartTrimming the trim pose
// made from them (FillTrimPose). Addresses, sizes and time-outs are protocol.h's.

#include <optional>

#include "core/link/link_procedure.h"
#include "core/link/protocol.h"
#include "core/model/trim_table.h"

namespace zqx {

class CPoseData;
class CServoTable;

// ---- the trim pose ----------------------------------------------------------------------------

// Sets the angle of each servo row's entry of the trim pose to the row's trim in degrees (trim
// / 10); rows beyond the 48 trims take 0, rows without an entry are skipped.
void FillTrimPose(CPoseData& trimPose, const CServoTable& servos, const TrimTable& trims);
// The trims of the trim pose: each row's entry angle x 10 rounded (0 for a row without an entry).
TrimTable TrimsFromTrimPose(const CPoseData& trimPose, const CServoTable& servos);

// ---- Start Trimming, Stop Trimming ------------------------------------------------------------

enum class StartTrimmingStatus : int {
    Started = 0,
    GetFailed = 1,  // "F" "G" failed: nothing else was sent
    SetFailed = 2,  // "F" "S" was not acknowledged: no servo was moved
};

struct StartTrimmingResult {
    StartTrimmingStatus status = StartTrimmingStatus::GetFailed;
    // The trims the board worked with before trimming (set unless GetFailed).
    std::optional<TrimTable> trims;

    bool Started() const { return status == StartTrimmingStatus::Started; }
};

// Reads the trims, zeroes the board's working trims and moves every servo of the table to its
// initial angle plus its trim (ServoSetTorque(id, 1), ServoMove with the goal time of
// WholePoseGoalTime(servoTime)). A servo packet that cannot be written reports message 68 once,
// after the loop; trimming has started all the same.
StartTrimmingResult StartTrimming(const RobotLink& link, const CServoTable& servos, int servoTime,
                                  LinkReporter& reporter);

// "F" "R". False, with message 68, when the board did not acknowledge.
bool StopTrimming(const RobotLink& link, LinkReporter& reporter);

// ---- writing the stored trim table ------------------------------------------------------------

// Trimming Tranfser: writes `trims` (the trim pose's, TrimsFromTrimPose) at 1792. True when the
// board acknowledged; message 56 otherwise.
bool TransferTrimPose(const RobotLink& link, const TrimTable& trims, LinkReporter& reporter);

// Save Trim Data to File: the board's stored trims as it then works with them ("F" "R", "F" "G");
// nothing, with message 68, when either fails.
std::optional<TrimTable> ReadBoardTrims(const RobotLink& link, LinkReporter& reporter);

enum class TrimTransferStatus : int {
    Done = 0,
    WriteFailed = 1,   // message 56: the stored table was not written
    ReloadFailed = 2,  // message 68: written, but "F" "R" or "F" "G" failed
};

struct TrimTransferResult {
    TrimTransferStatus status = TrimTransferStatus::WriteFailed;
    std::optional<TrimTable> trims;  // what "F" "G" read back (Done only)
};

// Transfer Trim Data from File: writes `trims` at 1792, then reloads and reads the board's trims.
TrimTransferResult TransferTrimTable(const RobotLink& link, const TrimTable& trims,
                                     LinkReporter& reporter);

}  // namespace zqx
