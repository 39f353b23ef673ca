#pragma once

// The servo bus behind the simulated board: the servos on it and the packets they understand.
//
// Transfer() hands one servo packet to every servo and returns the reply that comes back on the
// bus (empty when none). Packets:
//   short  FA AF id flags addr len count data[len*count] sum   (id 1..254, or 255 for all)
//   long   FA AF 00 00 addr len count {id data[len-1]}*count sum
// sum is the XOR of the bytes from the id through the last data byte; a packet with a wrong sum,
// a wrong marker or a size that does not match len*count is ignored by every servo.
// Flags of a short packet: 0x00 write; 0x09 write (when len > 0) and reply with the status
// block; 0x03 reply with memory 0..29; 0x0B reply with memory 30..41; 0x60 with addr 0xFF,
// len 0 and count 0 commits the settings. Other flags are ignored. A long packet and any packet
// to id 255 only write: no servo replies to them.
// Replies: FD DF id flags addr len 01 data[len] sum, sum chosen so that the XOR of the bytes
// from the id through sum is 0:
//   flags 0x09 -> 26 bytes, memory 42..59 (present angle at offsets 7-8)
//   flags 0x03 -> 38 bytes, memory 0..29
//   flags 0x0B -> 20 bytes, memory 30..41
// A write of address 4 changes the servo's id at once, so the reply to it comes from the new
// id. When two servos share an id, both take the packet and the first one on the bus answers.

#include <cstdint>
#include <vector>

#include "sim/board/sim_servo.h"

namespace zqx::sim {

// How one servo is put on the bus, faults included.
struct ServoSetup {
    int id = 1;
    int model = 0x3100;
    bool missing = false;           // not connected: takes no packet and never answers
    bool badChecksum = false;       // its replies carry a wrong checksum
    bool unavailableAngle = false;  // reports 5555 as its present angle
    int standingAngle = 0;          // where it stands at start, 0.1 degree
};

class ServoBus {
public:
    explicit ServoBus(const std::vector<ServoSetup>& setups = {});

    std::vector<std::uint8_t> Transfer(const std::uint8_t* packet, int size, std::uint64_t nowMs);

    // The first connected servo that answers to id, or nullptr.
    SimServo* Find(int id);
    int ServoCount() const { return static_cast<int>(m_servos.size()); }

private:
    struct Slot {
        SimServo servo;
        ServoSetup setup;
    };

    void WriteLong(const std::uint8_t* packet, std::uint64_t nowMs);
    std::vector<std::uint8_t> HandleShort(const std::uint8_t* packet, std::uint64_t nowMs);
    std::vector<std::uint8_t> Reply(const Slot& slot, std::uint8_t flags, int address, int length,
                                    std::uint64_t nowMs) const;

    std::vector<Slot> m_servos;
};

}  // namespace zqx::sim
