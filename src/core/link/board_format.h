#pragma once

// Formatting the board: writing the project's identity and servo table into board memory so
// that the board matches the project. Started from the new project window's "Format ZQX-70".
//
// The caller shows message 88 when the project's settings changed since the last format and
// asks "Will you Format it?" (message 85) before anything here runs. Then, on its own thread:
// PrepareFormat checks the servo ids (a duplicate puts "ERROR:ID" in the status line and stops
// before anything is written; the caller then beeps and shows "Servo ID Error"), gives the
// project a new id when its settings changed and it has no fixed id, and builds the two images.
// RunFormat (on the worker thread) then talks to the board:
//   drain 2000 ms; progress 5; "Formatting...."
//   step 1, per servo row i: the row's punch, maximum torque, acceleration time and slopes, read
//     from the servo (1000 ms) when the servo is in use and "Use of Servo's Default Parameter"
//     is off, else the catalogue values of its type; a failed read reports message 78 and ends
//     the format; progress (30 / N) * i + 5, "Formatting....Step1 (i)"
//   progress 35; the project header at address 8 (2000 ms)
//   with "Initialize Trimming": 96 zero bytes at 1792 (2000 ms)
//   progress 40; step 2: the servo table image at 256 as 18 blocks of 16 bytes (2000 ms each),
//     after block i progress 3 (i + 1) + 40 and "Formatting....Step2 (i)"
//   resume byte, 500 ms, attention byte, 500 ms, up to 13 pings 500 ms apart
//   progress 100, "Formatting....End", progress 0 (the caller beeps twice)
// A write that is not acknowledged reports message 56. When the serial device goes away (PortLost)
// the format stops at the step it is in and reports message 113 once instead. Every failure ends
// with the status text of message 7 ("Format Error!!") and progress 0; a format that fails part-way
// leaves the board partly written, and the user formats again.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/link/link_procedure.h"
#include "core/link/protocol.h"
#include "core/link/serial_port.h"

namespace zqx {

class CProjectData;
class CServoTable;
class ServoCatalogue;

inline constexpr int kServoImageBytesPerServo = 6;

using ProjectHeaderImage = std::array<std::uint8_t, kProjectHeaderSize>;
using ServoTableImage = std::array<std::uint8_t, kServoImageSize>;

// Servo count (16-bit), motion slots (16-bit), project id (32-bit), little-endian.
ProjectHeaderImage MakeProjectHeaderImage(int servoCount, int motionSlots, std::int32_t projectId);

// The servo bus baud rate cut to its low 16 bits, then per row: 0, type code (low byte),
// direction (1 normal, 0xFF reverse, 0 for another value), id (low byte), initial angle in
// tenths (rounded half away from zero, signed 16-bit); zeros after the last servo. The image
// would need 290 bytes for 48 servos: the angle of a 48th servo is not part of it. Rows beyond
// the 48th are not part of it either (PrepareFormat refuses such a table).
ServoTableImage MakeServoTableImage(const CServoTable& servos, int servoBaud);

// The row of the first servo whose id an earlier row already has, or nothing.
std::optional<int> FindDuplicateServoId(const CServoTable& servos);

enum class FormatStatus : int {
    Ok = 0,
    DuplicateId = 1,       // two servos share an id; nothing was written
    TooManyServos = 2,     // more than 48 servos; nothing was written
    NoPort = 3,            // no robot port: nothing to do
    ServoUnconnected = 4,  // a servo's parameter read failed (message 78)
    WriteFailed = 5,       // a memory write was not acknowledged (message 56)
    DeviceLost = 6,        // the serial device went away (message 113)
};

// What RunFormat writes.
struct FormatPlan {
    std::int32_t projectId = 0;
    ProjectHeaderImage header{};
    ServoTableImage servoImage{};
};

struct FormatPreparation {
    FormatStatus status = FormatStatus::Ok;
    FormatPlan plan;                // valid when status is Ok
    int duplicateRow = -1;          // DuplicateId: the row whose id is taken (to focus its field)
    bool projectIdRenewed = false;  // the project got a new id (it is to be saved)
};

// Checks the table and builds the images; with `settingsChanged` and no fixed id the project
// draws a new id first (the caller then clears its changed mark). A duplicate id reports the
// status text "ERROR:ID"; a table of more than 48 servos the status text of message 7. Neither
// changes the project.
FormatPreparation PrepareFormat(CProjectData& project, bool settingsChanged, int servoBaud,
                                LinkReporter& reporter);

struct FormatOptions {
    bool initializeTrims = false;       // "Initialize Trimming"
    bool useDefaultParameters = false;  // "Use of Servo's Default Parameter": no servo is read
};

struct FormatInputs {
    SerialPort* port = nullptr;  // the open robot port
    const CServoTable* servos = nullptr;
    const ServoCatalogue* catalogue = nullptr;
    FormatPlan plan;
    FormatOptions options;
};

struct FormatResult {
    FormatStatus status = FormatStatus::NoPort;
    // Step 1's values for the rows done so far (all rows once step 1 passed), for the caller to
    // copy into its table (ApplyServoValues).
    std::vector<ServoRowValues> servoValues;
    // The board now carries the project's id: the project counts as formatted. (The
    // project-mismatch flag is cleared only when the whole format succeeded.)
    bool headerWritten = false;
    bool trimsCleared = false;   // the stored trims are now zero
    bool boardAnswered = false;  // the board answered a ping after the resume and attention
};

FormatResult RunFormat(const FormatInputs& inputs, LinkReporter& reporter,
                       Clock& clock = RealClock());

}  // namespace zqx
