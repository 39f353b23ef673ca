#pragma once

// The byte layer under the command protocol: open the robot port, write blocks, read a given
// number of bytes with a millisecond deadline, throw pending input away, close. It knows
// nothing of packets.
//
// All waiting polls the count of queued input against the clock; between two polls the loops
// wait at most 1 ms for input (SerialPort::WaitReadable) instead of spinning. A read never asks
// for more than is queued, so no call blocks on bytes that have not arrived. Deadlines compare
// "now - start" with the limit after every poll: a read gives up, and a drain ends, at the
// first poll that finds more than the limit elapsed.
//
// The robot port is one application-wide handle owned by the main window; an empty handle
// (nullptr) is accepted everywhere: the operations then touch nothing and return 0
// (CloseRobotPort returns 1).

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/link/clock.h"
#include "core/link/port_names.h"
#include "core/link/serial_port.h"

namespace zqx {

// How long OpenRobotPort discards input after opening.
inline constexpr int kOpenDrainMs = 500;
// The most bytes DrainPort takes in one read.
inline constexpr int kDrainChunk = 4095;

// Opens the port named `portName` (mapped by `ports`) with the given rate, byte size and parity
// (0 none, 1 odd, 2 even; every caller uses 8 data bits and no parity), then drains it for
// 500 ms, discarding whatever the board sent before. Returns nothing when the name stands for
// no port or the device cannot be opened; nothing is reported here.
std::unique_ptr<SerialPort> OpenRobotPort(std::string_view portName, int baud, int byteSize,
                                          int parity, const PortNameMap& ports,
                                          Clock& clock = RealClock());

// Why the latest OpenRobotPort of this thread failed: an errno value (see OpenSerialDevice;
// ENOENT when the name stands for no port), 0 after a successful open. The procedures open
// through a PortOpener that gives only the port, so they ask here when it gave nothing.
int LastRobotPortOpenError();
// True for the errors of a device the user may not open (EACCES, EPERM): the fix is the
// membership of the group that owns serial devices (message kMsgPortPermission).
bool PortOpenRefusedForUser(int error);

// Closes the port (when open) and empties the handle. Always 1.
int CloseRobotPort(std::unique_ptr<SerialPort>& port);

// The port has gone away (SerialPort::Lost); false for an empty handle. Every procedure stops at
// it and reports it once (LostDeviceMessage); the editor then leaves the connected state.
bool PortLost(const SerialPort* port);

// Writes the whole block; the number of bytes written (0 with an empty handle).
int WritePort(SerialPort* port, const std::uint8_t* data, int count);

// Reads exactly `count` bytes into dest, in arrival order, returning as soon as all are in;
// once more than timeoutMs have passed, or as soon as the port is lost, it returns the number
// obtained so far (0 to count).
int ReadPort(SerialPort* port, std::uint8_t* dest, int count, int timeoutMs,
             Clock& clock = RealClock());

// Reads and discards input for the full duration (in chunks of at most 4095 bytes), even when
// nothing arrives; a lost port ends it at once. 1, or 0 with an empty handle.
int DrainPort(SerialPort* port, int durationMs, Clock& clock = RealClock());

}  // namespace zqx
