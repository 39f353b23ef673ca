#pragma once

// The byte channel to the controller board. SerialPort is what the link code needs of a serial
// device: write a block, ask how many received bytes are queued, take queued bytes without
// waiting, and wait (briefly) until input may be there, so that polling loops yield the
// processor instead of spinning. The POSIX backend (serial_port_posix) drives a tty with termios;
// tests use scripted ports behind the same interface.

#include <cstddef>
#include <cstdint>

namespace zqx {

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Writes the whole block; returns the number of bytes written (less on failure, never < 0).
    virtual int Write(const std::uint8_t* data, int count) = 0;
    // Number of received bytes waiting to be read (0 on error).
    virtual int QueuedCount() = 0;
    // Reads up to count already-queued bytes without waiting; returns how many were read.
    virtual int ReadQueued(std::uint8_t* dest, int count) = 0;
    // Returns when input is queued or after at most timeoutMs milliseconds, whichever is first.
    // The link's polling loops call it with at most 1 ms between polls.
    virtual void WaitReadable(int timeoutMs) = 0;
};

}  // namespace zqx
