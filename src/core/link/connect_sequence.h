#pragma once

// Connecting to the robot, disconnecting, and releasing the port around the data transfer.
//
// RunConnectSequence is what the main window's connect command runs (on its worker thread):
//   1. progress 10 (the caller has let go of any port it still held)
//   2. open the project's port (failure: message 65)
//   3. drain 200 ms; progress 20
//   4. ping; when the board does not answer: 300 ms, two attention bytes, 10 s, then up to 13
//      pings with 500 ms after each one that failed
//   5. progress 30; ping once more (failure: message 65)
//   6. read the two information blocks (failure: message 65)
//   7. board kind check: the wrong kind reports message 81 (the main window shows it in the
//      robot information window) and ends without a connection
//   8. project id check against the id on the board: equal clears the mismatch flag; otherwise
//      the flag is set and a loaded simulator project (id 1001) reports 112 and goes on, a
//      simulator project on the board reports 111 and ends like step 7, any other id reports
//      84 and goes on
//   9. per servo row: progress, torque switched with the row's torque flag (failure: message
//      68, the loop goes on), 100 ms, then the row's punch, maximum torque, acceleration time
//      and slopes: read from the servo (800 ms) unless its type is marked no-read-back; the
//      type's catalogue values when so marked or when the read failed (the id is then noted);
//      the row's own values when the type is not in the catalogue
//  10. message 78 followed by "( id id ... )" when any read failed
//  11. connected; reload the board's trims and read them (96 bytes, 1000 ms each; failure:
//      message 68)
//  12. progress 100, then 0
// When the serial device goes away at any step (PortLost: the adapter pulled, the line hung up)
// the sequence stops there, reports message 65 once and ends without a connection, instead of
// going on through every servo on a port that is no longer there. A board that is there but
// does not answer keeps the steps above.
// Every port the sequence opens is closed again when it ends without a connection. Messages go
// to the reporter; the result carries everything the main window keeps (port, flags, blocks,
// trims) and the servo values for the caller to copy into its table (ApplyServoValues) on its
// own thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/link/board_info.h"
#include "core/link/link_procedure.h"
#include "core/link/serial_port.h"

namespace zqx {

// Time allowed for the board's answer to the trim reload and the trim read, ms.
inline constexpr int kTrimTimeoutMs = 1000;

class CServoTable;
class ServoCatalogue;

// How a connect attempt ended.
enum class ConnectStatus : int {
    Connected = 0,
    OpenFailed = 1,        // the port could not be opened
    NoAnswer = 2,          // the board did not answer the pings
    InfoFailed = 3,        // no information block came
    WrongKind = 4,         // not a board of the kind the editor works with
    SimulatorProject = 5,  // the board holds a simulator project (id 1001)
    DeviceLost = 6,        // the serial device went away during the sequence
};

struct ConnectInputs {
    PortOpener open;                            // the project's port
    std::int32_t projectId = 0;                 // the loaded project's id
    const CServoTable* servos = nullptr;        // the project's servo table (none: no servos)
    const ServoCatalogue* catalogue = nullptr;  // the servo type catalogue (none: empty)
    std::vector<int> torqueFlags;               // per row; see TorqueFlagOfRow
};

struct ConnectResult {
    ConnectStatus status = ConnectStatus::OpenFailed;
    std::unique_ptr<SerialPort> port;  // open exactly when connected
    bool projectMismatch = false;      // the board holds another project's id
    bool wrongKind = false;            // for the robot information window's status line
    bool infoRead = false;             // `info` holds what the board sent
    BoardInfoBlocks info;
    // One entry per servo row once the servo step ran (empty before): what the row's punch,
    // maximum torque, acceleration time and slopes are to become.
    std::vector<ServoRowValues> servoValues;
    std::vector<int> missingIds;     // servos whose parameter read failed, in row order
    std::optional<TrimTable> trims;  // the board's trims, when they were read

    bool Connected() const { return status == ConnectStatus::Connected; }
};

// The connect sequence above.
ConnectResult RunConnectSequence(const ConnectInputs& inputs, LinkReporter& reporter,
                                 Clock& clock = RealClock());

// The extra text of message 78: "( " then "%d " per id, then ")".
std::string MissingServosText(const std::vector<int>& ids);

// The same command while connected: progress 90, the port closed and emptied, progress 100,
// then 0. Nothing is sent to the board. Always 1.
int Disconnect(std::unique_ptr<SerialPort>& port, LinkReporter& reporter);

// Before the data transfer window lends the port to the external programmer: when the port is
// open, sends the resume byte and closes it. True when it was open (the caller reconnects
// afterwards, and switches to the disconnected state meanwhile).
bool ReleaseForTransfer(std::unique_ptr<SerialPort>& port, Clock& clock = RealClock());

struct ReconnectResult {
    std::unique_ptr<SerialPort> port;  // empty when the open failed
    bool answered = false;             // the board answered one of the pings
    bool lost = false;                 // the port opened, then the device went away
};

// After the data transfer window: opens the port again (failure: message 65, and 115 when the
// user may not open the device), sends the
// attention byte, waits 500 ms, then pings up to 13 times, 500 ms apart, until the board
// answers. The port stays open (the main window is connected again) even when no ping was
// answered, as the board may still be busy; a port that is lost meanwhile is closed (message 65
// once) and the result has no port.
ReconnectResult Reconnect(const PortOpener& open, LinkReporter& reporter,
                          Clock& clock = RealClock());

}  // namespace zqx
