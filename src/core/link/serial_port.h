#pragma once

// The byte channel to the controller board. SerialPort is what the link code needs of a serial
// device: write a block, ask how many received bytes are queued, take queued bytes without
// waiting, and wait (briefly) until input may be there, so that polling loops yield the
// processor instead of spinning. The POSIX backend (serial_port_posix) drives a tty with termios;
// tests use scripted ports behind the same interface.

#include <cstddef>
#include <cstdint>

namespace zqx {

// Parity values of the line format.
inline constexpr int kParityNone = 0;
inline constexpr int kParityOdd = 1;
inline constexpr int kParityEven = 2;

// True for the standard line rates a port can be opened with: 300 to 1000000 bits per second as
// the serial backend knows them (300, 600, 1200, ..., 115200, 230400, 460800, 500000, 576000,
// 921600, 1000000).
bool IsStandardLineRate(int baud);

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
    // The device has gone away: a write or read failed for good (the adapter was pulled, the
    // other end of the line closed) or the line hung up. Once true it stays true, and nothing
    // passes any more. A late or missing answer from a board that is still there never sets it.
    virtual bool Lost() const { return false; }
};

}  // namespace zqx
