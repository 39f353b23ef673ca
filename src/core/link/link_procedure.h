#pragma once

// What the board-level procedures (connect sequence, robot information, formatting, whole-pose
// sends) have in common: how they report, how they open the robot port, the trim table, and the
// five servo values they copy into the servo table.
//
// Reporting. A procedure shows nothing and asks nothing. It tells a LinkReporter how far it is
// (percent for the progress bar), which numbered messages the user is to see (a number of the
// message table plus a text that follows the message, such as the servo ids after message 78)
// and, where the procedure has one, the text of its status line. The main window runs the
// procedures on its worker thread and implements the reporter by handing each call to its own
// thread; the command-line tool prints; tests record (RecordingReporter). Every question
// ("Will you Format it?") is asked by the caller before it starts a procedure.
//
// The procedures never change the project or the servo table themselves (they may run on a
// worker thread while the window paints from that table): what they read from the robot comes
// back in their result, and the caller applies it on its own thread.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/language.h"
#include "core/base/message_numbers.h"
#include "core/link/clock.h"
#include "core/link/port_names.h"
#include "core/link/protocol.h"
#include "core/link/serial_port.h"
#include "core/model/trim_table.h"

namespace zqx {

class CServoTable;
struct CServoParamData;
struct ServoTypeRecord;
class ServoCatalogue;

// ---- reporting ----------------------------------------------------------------------------

// One message for the user: the text of message `number` with its placeholders filled from
// `args` (the servo id of messages 71 and 72), followed by `extra`.
struct LinkMessage {
    LinkMessage() = default;
    LinkMessage(int number_, std::string extra_, std::vector<int> args_ = {})
        : number(number_), extra(std::move(extra_)), args(std::move(args_)) {}

    int number = 0;
    std::string extra;
    std::vector<int> args;

    bool operator==(const LinkMessage&) const = default;
};

// A beep of the PC: its pitch and length.
struct LinkBeep {
    int frequencyHz = 0;
    int durationMs = 0;

    bool operator==(const LinkBeep&) const = default;
};

// The beep that ends a procedure that went through (2303 Hz for 300 ms).
inline constexpr LinkBeep kDoneBeep{2303, 300};

// The whole text of a message: the message text in the language, then the extra text.
std::string LinkMessageText(const LinkMessage& message, Language language);
std::string LinkMessageText(const LinkMessage& message);

// The messages of one procedure as the user sees them: a run of the same message reported
// several times in a row is shown once, its extra text followed by the count (message 114,
// " (×17)"), so a procedure that failed on every servo shows one box and not a row of them.
std::vector<LinkMessage> CollapseRepeatedMessages(const std::vector<LinkMessage>& messages,
                                                  Language language);
std::vector<LinkMessage> CollapseRepeatedMessages(const std::vector<LinkMessage>& messages);
// The text that follows a message reported `count` times (empty for 1 or less).
std::string RepeatCountText(int count, Language language);

// The message of a step that failed on `port`: message 113 (the robot was lost) when the serial
// device went away, whatever the step was, else message `number`. A procedure stops at a lost
// port, so the user sees that message once and not one failure per remaining step.
LinkMessage StepFailedMessage(const SerialPort* port, int number);

class LinkReporter;
// Reports that the robot port could not be opened: message 65, followed by message 115 (the fix:
// the dialout group) when the latest open of this thread was refused to the user.
void ReportOpenFailure(LinkReporter& reporter);

// Where a procedure reports to. Calls come from the thread that runs the procedure.
class LinkReporter {
public:
    virtual ~LinkReporter() = default;
    // The progress bar, 0..100; 0 also means "idle" and ends every procedure.
    virtual void Progress(int percent) = 0;
    // A message the user is to see (a message box in the editor).
    virtual void Message(const LinkMessage& message) = 0;
    // The status line of the window that runs the procedure (formatting only).
    virtual void Status(const std::string& text) = 0;
    // A beep of the PC (the end of a capture: kDoneBeep). A reporter that makes no sound (a
    // window's status line alone) keeps this default, which ignores it.
    virtual void Beep(const LinkBeep& beep) { static_cast<void>(beep); }
};

// A reporter that keeps every call, in order. For tests and for callers that report at the end
// (the command-line tool's JSON output).
class RecordingReporter : public LinkReporter {
public:
    void Progress(int percent) override { m_progress.push_back(percent); }
    void Message(const LinkMessage& message) override { m_messages.push_back(message); }
    void Status(const std::string& text) override { m_statuses.push_back(text); }
    // A beep is kept among the progress values as kBeepMark too, so its place between them shows.
    void Beep(const LinkBeep& beep) override {
        m_progress.push_back(kBeepMark);
        m_beeps.push_back(beep);
    }

    static constexpr int kBeepMark = -1;
    const std::vector<int>& ProgressValues() const { return m_progress; }
    const std::vector<LinkBeep>& Beeps() const { return m_beeps; }
    const std::vector<LinkMessage>& Messages() const { return m_messages; }
    const std::vector<std::string>& Statuses() const { return m_statuses; }
    // The numbers of the messages, in order.
    std::vector<int> MessageNumbers() const;
    void Clear();

private:
    std::vector<int> m_progress;
    std::vector<LinkMessage> m_messages;
    std::vector<std::string> m_statuses;
    std::vector<LinkBeep> m_beeps;
};

// ---- opening the robot port ---------------------------------------------------------------

// Opens the robot port when called (with the clock the procedure runs on); nothing when it
// cannot be opened. The procedures open through one so that tests can hand them a scripted port.
using PortOpener = std::function<std::unique_ptr<SerialPort>(Clock& clock)>;

// The opener of the project's port: OpenRobotPort with the port name, the baud rate, 8 data bits
// and no parity, the name mapped by `ports`.
PortOpener RobotPortOpener(std::string portName, int baud, PortNameMap ports);

// ---- trim table ---------------------------------------------------------------------------

// TrimTable (core/model/trim_table.h): one trim per servo-table row. The board keeps the same
// 48 values as 96 little-endian bytes.
using TrimBytes = std::array<std::uint8_t, kTrimTableSize>;

TrimTable DecodeTrimTable(const TrimBytes& bytes);
TrimBytes EncodeTrimTable(const TrimTable& trims);
// The trim of servo-table row `row`; 0 for a row outside the 48 the table holds.
int TrimOfRow(const TrimTable& trims, int row);

// ---- torque flags -------------------------------------------------------------------------

// The pose editor keeps one torque flag per servo-table row (0 off, 1 on); the connect sequence
// and the whole-pose sends switch each servo's torque with it. A row that has no flag yet (the
// flags are shorter than the table) counts as on when the servo is in use (UseServo set) and
// off otherwise; DefaultTorqueFlags gives those flags for a whole table.
int DefaultTorqueFlag(const CServoParamData& row);
std::vector<int> DefaultTorqueFlags(const CServoTable& servos);
// The flag of row `row`: flags[row] when there is one, else DefaultTorqueFlag of the row.
int TorqueFlagOfRow(std::span<const int> flags, const CServoTable& servos, int row);

// ---- servo values copied into the servo table ---------------------------------------------

// Where a row's values came from.
enum class ServoValuesSource : int {
    Board = 0,      // read from the servo (ServoReadParams)
    Catalogue = 1,  // the catalogue values of the servo's type
    Kept = 2,       // neither: the type is not in the catalogue, the row keeps its values
};

// The five values that connecting and formatting set in a servo-table row.
struct ServoRowValues {
    ServoValuesSource source = ServoValuesSource::Kept;
    std::int32_t Punch = 0;
    std::int32_t Torq = 0;    // maximum torque
    std::int32_t Time = 0;    // acceleration time
    std::int32_t Slo = 0;     // CW slope (slope A, address 26)
    std::int32_t RevSlo = 0;  // CCW slope (slope B, address 27)

    bool operator==(const ServoRowValues&) const = default;
};

// From a parameter read: punch, maximum torque, acceleration time, slope A, slope B.
ServoRowValues ServoValuesFromBoard(const ServoParamRecord& params);
// From the type's catalogue values: value 4 punch, 7 maximum torque, 1 acceleration time,
// 3 CW slope, 2 CCW slope.
ServoRowValues ServoValuesFromCatalogue(const ServoTypeRecord& type);
// The row's own values, marked Kept.
ServoRowValues ServoValuesKept(const CServoParamData& row);
// The catalogue values of the row's type, or the row's own values when the type is unknown.
ServoRowValues ServoValuesFromCatalogueOrKept(const CServoParamData& row,
                                              const ServoCatalogue& catalogue);
// Copies values[k] into row k of the table (rows beyond the values, or values beyond the rows,
// are left alone).
void ApplyServoValues(CServoTable& servos, std::span<const ServoRowValues> values);

}  // namespace zqx
