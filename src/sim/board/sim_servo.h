#pragma once

// One serial servo of the simulated bus: its memory map and its motion.
//
// The memory is a byte array of kServoMemorySize addresses (the map and its kServoAddr names are
// those of core/link/protocol.h), 16-bit values little-endian:
//   0-1 model number (read only)        24 margin A (CW)      30-31 goal angle, signed 0.1 deg
//   2   firmware version (read only)    25 margin B (CCW)     32-33 goal time, 10 ms units
//   4   servo id                        26 slope A (CW)       34    acceleration time, ms
//   5   reverse flag                    27 slope B (CCW)      35    maximum torque, percent
//   6   baud rate code (7 = 115200)     28-29 punch           36    torque mode: 1 on, else off
//   8-9 maximum angle, 10-11 minimum angle (signed 0.1 deg)
//   42-59 present values (read only): 42-43 present angle, 44-45 time since the last goal
//         write in 10 ms units (stops at the goal time); the rest reads 0.
// A write that covers the goal angle while the torque is on starts a move: the present angle
// goes linearly from where the servo stands to the goal (clamped to the angle limits) over the
// goal time. A write that leaves the torque off freezes the servo where it stands; switching
// the torque on holds that position until the next goal. Time is passed in by the caller
// (milliseconds of any steady clock), so the motion is exact in tests.

#include <array>
#include <cstdint>
#include <vector>

#include "core/link/protocol.h"

namespace zqx::sim {

class SimServo {
public:
    SimServo(int id, int model);

    int Id() const { return m_memory[kServoAddrId]; }

    // Stores count bytes from address on; read-only addresses and bytes beyond the map are
    // skipped. nowMs is the time of the write (for the motion).
    void Write(int address, const std::uint8_t* data, int count, std::uint64_t nowMs);
    // count bytes of memory from address on, present values as of nowMs; addresses beyond the
    // map read 0.
    std::vector<std::uint8_t> Read(int address, int count, std::uint64_t nowMs) const;

    // Present angle in 0.1 deg as of nowMs (kNoAngleValue when the servo is set to report
    // no angle).
    int PresentAngle(std::uint64_t nowMs) const;
    void SetReportsUnavailableAngle(bool on) { m_reportsUnavailable = on; }
    // Puts the servo where it stands (0.1 degree), as if moved there by hand: no motion, no goal.
    void SetStandingAngle(int angle) {
        m_moving = false;
        m_fromAngle = angle;
    }

    // The settings-commit packet: the servo keeps its present settings over a power cycle.
    void Commit() { ++m_commitCount; }
    int CommitCount() const { return m_commitCount; }

    int Word(int address) const;  // signed 16-bit value at address (address + 1 < size)

private:
    int PhysicalAngle(std::uint64_t nowMs) const;
    int ElapsedTicks(std::uint64_t nowMs) const;

    std::array<std::uint8_t, kServoMemorySize> m_memory{};
    // Motion: from m_fromAngle at m_startMs to m_toAngle over m_durationMs; without a motion
    // the servo stands at m_fromAngle.
    bool m_moving = false;
    int m_fromAngle = 0;
    int m_toAngle = 0;
    std::uint64_t m_startMs = 0;
    std::uint64_t m_durationMs = 0;
    bool m_hasGoal = false;
    bool m_reportsUnavailable = false;
    int m_commitCount = 0;
};

}  // namespace zqx::sim
