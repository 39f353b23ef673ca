#pragma once

// The POSIX serial backend: a tty device driven through termios, FIONREAD and non-blocking
// reads. The device is opened for exclusive use (the tty's exclusive mode plus an advisory
// lock, so that a second open is refused even for a privileged process) and set to the line
// format the board link needs: the given rate, data bits and parity, one stop bit, raw bytes.

#include <termios.h>

#include <memory>
#include <string>

#include "core/link/serial_port.h"

namespace zqx {

// Changes the settings to the line format: the rate, byte size and parity, one stop bit, and raw
// bytes (no line editing, echo, signal characters, CR/LF translation or XON/XOFF); hardware flow
// control and the special characters stay as they were. False, with the settings unchanged or
// partly changed, when the rate is not a standard one from 300 to 1000000, the byte size not 5 to
// 8 or the parity not 0 to 2.
bool ApplyLineFormat(termios& settings, int baud, int byteSize, int parity);

// Opens the tty at devicePath and sets the line format. Returns nothing when the device cannot
// be opened, is not a terminal, is already in use, or when the rate (one of the standard rates
// from 300 to 1000000), the byte size (5 to 8) or the parity (0 none, 1 odd, 2 even) cannot be
// set. The device is closed when the returned port is destroyed. On failure `error` (when given)
// receives why: the errno of open() (EACCES when the user may not use the device), EBUSY when
// another process holds it, ENOTTY for a file that is no terminal, EINVAL for a line format
// that cannot be set; 0 on success.
std::unique_ptr<SerialPort> OpenSerialDevice(const std::string& devicePath, int baud, int byteSize,
                                             int parity, int* error = nullptr);

}  // namespace zqx
