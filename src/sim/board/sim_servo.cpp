/*
 * Models one simulated serial servo as a byte memory plus a linear motion computed from timestamps
 * the caller passes in. Write stores the writable bytes and then does one of three things: it
 * starts a move from the angle the servo stands at, it freezes the servo when the torque mode byte
 * is off, or it leaves a running move alone. Read returns a copy of the memory with the present
 * angle and the elapsed time filled in as of the requested time, so reading never changes any
 * state.
 */
#include "sim/board/sim_servo.h"

#include <algorithm>

namespace zqx::sim {

namespace {

constexpr int kFirmwareVersion = 0x12;
constexpr int kBaud115200 = 7;
constexpr int kDefaultMaxAngle = 1500;
constexpr int kDefaultMinAngle = -1500;
constexpr int kDefaultMargin = 2;
constexpr int kDefaultSlope = 32;
constexpr int kDefaultPunch = 8;
constexpr int kDefaultAccTime = 20;
constexpr int kDefaultMaxTorque = 100;

// Addresses below the id (model and firmware) and from the present angle onward cannot be written.
bool IsReadOnly(int address) {
    return address < kServoAddrId || address >= kServoAddrPresentAngle;
}

// Stores the low 16 bits little-endian; negative values land in two's complement, so -1500 becomes
// 24 FA.
void PutWord(std::uint8_t* at, int value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

bool Covers(int address, int count, int target) {
    return target >= address && target < address + count;
}

}  // namespace

// The array starts zeroed, so the torque mode byte reads 0 (off) and goal angle and time read 0
// until written.
SimServo::SimServo(int id, int model) {
    PutWord(&m_memory[kServoAddrModel], model);
    m_memory[kServoAddrFirmware] = kFirmwareVersion;
    m_memory[kServoAddrId] = static_cast<std::uint8_t>(id);
    m_memory[kServoAddrBaud] = kBaud115200;
    PutWord(&m_memory[kServoAddrMaxAngle], kDefaultMaxAngle);
    PutWord(&m_memory[kServoAddrMinAngle], kDefaultMinAngle);
    m_memory[kServoAddrMarginA] = kDefaultMargin;
    m_memory[kServoAddrMarginB] = kDefaultMargin;
    m_memory[kServoAddrSlopeA] = kDefaultSlope;
    m_memory[kServoAddrSlopeB] = kDefaultSlope;
    PutWord(&m_memory[kServoAddrPunch], kDefaultPunch);
    m_memory[kServoAddrAccTime] = kDefaultAccTime;
    m_memory[kServoAddrMaxTorque] = kDefaultMaxTorque;
}

int SimServo::Word(int address) const {
    // Sign-extends through int16_t: bytes 24 FA form 0xFA24, which reads back as -1500.
    return static_cast<std::int16_t>(m_memory[address] | (m_memory[address + 1] << 8));
}

int SimServo::PhysicalAngle(std::uint64_t nowMs) const {
    if (!m_moving) {
        return m_fromAngle;
    }
    const std::uint64_t elapsed = nowMs > m_startMs ? nowMs - m_startMs : 0;
    // Also covers a goal time of 0, which jumps straight to the target and keeps the division
    // below from dividing by zero.
    if (elapsed >= m_durationMs) {
        return m_toAngle;
    }
    // The 64-bit product keeps span * elapsed from overflowing, and the division truncates toward
    // zero: from 0 to 900 over 1000 ms, 250 ms gives 225; toward -900 it gives -225.
    const std::int64_t span = m_toAngle - m_fromAngle;
    return m_fromAngle + static_cast<int>(span * static_cast<std::int64_t>(elapsed) /
                                          static_cast<std::int64_t>(m_durationMs));
}

int SimServo::PresentAngle(std::uint64_t nowMs) const {
    return m_reportsUnavailable ? kNoAngleValue : PhysicalAngle(nowMs);
}

int SimServo::ElapsedTicks(std::uint64_t nowMs) const {
    if (!m_hasGoal) {
        return 0;
    }
    const std::uint64_t elapsed = nowMs > m_startMs ? nowMs - m_startMs : 0;
    // Stops counting at the goal time: with 500 ms (50 ticks) and 730 ms elapsed, the result is
    // 50.
    return static_cast<int>(std::min(elapsed, m_durationMs) / 10);
}

void SimServo::Write(int address, const std::uint8_t* data, int count, std::uint64_t nowMs) {
    // Taken before the motion fields change, so a new move starts from wherever the running one
    // has reached at nowMs.
    const int standing = PhysicalAngle(nowMs);
    for (int i = 0; i < count; ++i) {
        const int target = address + i;
        if (target >= kServoMemorySize) {
            break;
        }
        // Id 0 marks the multi-servo packet and 255 is the broadcast id: a servo never takes them.
        const bool unusableId =
            target == kServoAddrId && (data[i] == 0 || data[i] == kServoBroadcastId);
        // When the id byte is refused, the other bytes of the same write are still stored.
        if (!IsReadOnly(target) && !unusableId) {
            m_memory[target] = data[i];
        }
    }
    // Read after the bytes are stored, so a single write that turns the torque on and sets the
    // goal starts the move.
    const bool torqueOn = m_memory[kServoAddrTorqueMode] == 1;
    const bool goalWritten = Covers(address, count, kServoAddrGoalAngle) ||
                             Covers(address, count, kServoAddrGoalAngle + 1);
    if (goalWritten && torqueOn) {
        const int lo = Word(kServoAddrMinAngle);
        const int hi = Word(kServoAddrMaxAngle);
        int goal = Word(kServoAddrGoalAngle);
        // std::clamp requires lo <= hi; with inverted limits the goal passes through unclamped.
        if (lo <= hi) {
            goal = std::clamp(goal, lo, hi);
        }
        // Read unsigned, unlike Word, so the goal time spans 0 to 65535 ticks. It comes from
        // memory, so a write of the goal alone reuses the last goal time.
        const int ticks = m_memory[kServoAddrGoalTime] | (m_memory[kServoAddrGoalTime + 1] << 8);
        m_fromAngle = standing;
        m_toAngle = goal;
        m_startMs = nowMs;
        m_durationMs = static_cast<std::uint64_t>(ticks) * 10;
        m_moving = true;
        m_hasGoal = true;
    } else if (!torqueOn) {
        m_fromAngle = standing;
        m_moving = false;
    }
}

std::vector<std::uint8_t> SimServo::Read(int address, int count, std::uint64_t nowMs) const {
    std::array<std::uint8_t, kServoMemorySize> view = m_memory;
    PutWord(&view[kServoAddrPresentAngle], PresentAngle(nowMs));
    PutWord(&view[kServoAddrPresentTime], ElapsedTicks(nowMs));
    // A count of 0 or less gives an empty result; addresses outside the map, negative ones
    // included, stay 0.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max(count, 0)), 0);
    for (int i = 0; i < count; ++i) {
        const int source = address + i;
        if (source >= 0 && source < kServoMemorySize) {
            bytes[static_cast<std::size_t>(i)] = view[static_cast<std::size_t>(source)];
        }
    }
    return bytes;
}

}  // namespace zqx::sim
