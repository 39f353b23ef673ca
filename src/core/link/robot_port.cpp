/*
 * Implements the byte layer over a SerialPort, with every wait measured on the given Clock.
 * OpenRobotPort maps a name to a device path, opens it and drains it, and keeps the reason for a
 * failed open in a per-thread value that LastRobotPortOpenError returns. ReadPort and DrainPort
 * share one loop: poll the queued count, take at most what is queued, stop on a lost port or an
 * elapsed limit, else wait up to 1 ms.
 */
#include "core/link/robot_port.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <string>

#include "core/link/serial_port_posix.h"

namespace zqx {
namespace {

// Each thread sees only its own latest open result: ENOENT for an unmapped name, otherwise
// whatever OpenSerialDevice stores, 0 after success.
thread_local int lastOpenError = 0;

// The longest wait between two polls of the queued count.
constexpr int kPollWaitMs = 1;

// True once more than limitMs have passed since start.
bool Elapsed(Clock& clock, std::uint64_t start, int limitMs) {
    // The cast makes a clock reading below start a negative difference, so it never counts as
    // elapsed.
    const auto elapsed = static_cast<std::int64_t>(clock.NowMs() - start);
    return elapsed > limitMs;
}

}  // namespace

std::unique_ptr<SerialPort> OpenRobotPort(std::string_view portName, int baud, int byteSize,
                                          int parity, const PortNameMap& ports, Clock& clock) {
    const std::optional<std::string> device = ports.DevicePath(portName);
    if (!device) {
        lastOpenError = ENOENT;
        return nullptr;
    }
    std::unique_ptr<SerialPort> port =
        OpenSerialDevice(*device, baud, byteSize, parity, &lastOpenError);
    if (port) {
        DrainPort(port.get(), kOpenDrainMs, clock);
    }
    return port;
}

int LastRobotPortOpenError() {
    return lastOpenError;
}

bool PortOpenRefusedForUser(int error) {
    return error == EACCES || error == EPERM;
}

int CloseRobotPort(std::unique_ptr<SerialPort>& port) {
    port.reset();
    return 1;
}

bool PortLost(const SerialPort* port) {
    return port != nullptr && port->Lost();
}

int WritePort(SerialPort* port, const std::uint8_t* data, int count) {
    if (port == nullptr || data == nullptr || count <= 0) {
        return 0;
    }
    // A negative or oversized Write result is brought into 0..count.
    return std::clamp(port->Write(data, count), 0, count);
}

int ReadPort(SerialPort* port, std::uint8_t* dest, int count, int timeoutMs, Clock& clock) {
    if (port == nullptr || dest == nullptr || count <= 0) {
        return 0;
    }
    int remaining = count;
    const std::uint64_t start = clock.NowMs();
    for (;;) {
        const int queued = port->QueuedCount();
        if (queued > 0) {
            // Each read appends after the bytes already taken: for count 10, a first read of 4
            // puts the next bytes at dest + 4.
            const int got = std::clamp(
                port->ReadQueued(dest + (count - remaining), std::min(queued, remaining)), 0,
                remaining);
            remaining -= got;
            if (remaining == 0) {
                return count;
            }
        }
        // Loss and the deadline are checked after the read, so bytes already queued are still
        // taken.
        if (port->Lost() || Elapsed(clock, start, timeoutMs)) {
            return count - remaining;
        }
        port->WaitReadable(kPollWaitMs);
    }
}

int DrainPort(SerialPort* port, int durationMs, Clock& clock) {
    if (port == nullptr) {
        return 0;
    }
    std::array<std::uint8_t, kDrainChunk + 1> scratch;
    const std::uint64_t start = clock.NowMs();
    for (;;) {
        const int queued = port->QueuedCount();
        if (queued > 0) {
            port->ReadQueued(scratch.data(), std::min(queued, kDrainChunk));
        }
        if (port->Lost() || Elapsed(clock, start, durationMs)) {
            return 1;
        }
        port->WaitReadable(kPollWaitMs);
    }
}

}  // namespace zqx
