/*
 * Simulates the servo bus. Transfer drops any packet whose markers, checksum or size are wrong. A
 * long packet goes to WriteLong, which writes each id's entry into every connected servo with that
 * id. A short packet goes to HandleShort, which applies it to every connected servo with the id,
 * or to all of them for broadcast. The first of those servos then builds the reply through Reply.
 * Each slot keeps its setup beside its servo, so missing servos are skipped everywhere and a bad
 * checksum is applied per servo.
 */
#include "sim/board/servo_bus.h"

namespace zqx::sim {

namespace {

// The memory block each reply flag returns.
struct ReplyBlock {
    std::uint8_t flags;
    int address;
    int length;
};
// Lengths are in memory bytes; a reply adds its 7 header bytes and the sum, so the status block's
// 18 becomes 26 bytes.
constexpr ReplyBlock kReplyBlocks[] = {
    {kServoFlagsStatusReply, kServoAddrPresentAngle, 18},
    {kServoFlagsLowBlockReply, 0, 30},
    {kServoFlagsHighBlockReply, 30, 12},
};

const ReplyBlock* FindReplyBlock(std::uint8_t flags) {
    for (const ReplyBlock& block : kReplyBlocks) {
        if (block.flags == flags) {
            return &block;
        }
    }
    return nullptr;
}

// XOR of the bytes in [from, to); an empty range gives 0.
std::uint8_t Xor(const std::uint8_t* from, const std::uint8_t* to) {
    std::uint8_t sum = 0;
    for (const std::uint8_t* p = from; p < to; ++p) {
        sum ^= *p;
    }
    return sum;
}

}  // namespace

ServoBus::ServoBus(const std::vector<ServoSetup>& setups) {
    m_servos.reserve(setups.size());
    for (const ServoSetup& setup : setups) {
        // The setup stays in the slot because later lookups read its missing and badChecksum
        // flags.
        Slot slot{SimServo(setup.id, setup.model), setup};
        slot.servo.SetReportsUnavailableAngle(setup.unavailableAngle);
        slot.servo.SetStandingAngle(setup.standingAngle);
        m_servos.push_back(slot);
    }
}

SimServo* ServoBus::Find(int id) {
    for (Slot& slot : m_servos) {
        if (!slot.setup.missing && slot.servo.Id() == id) {
            return &slot.servo;
        }
    }
    return nullptr;
}

std::vector<std::uint8_t> ServoBus::Transfer(const std::uint8_t* packet, int size,
                                             std::uint64_t nowMs) {
    // The packet must hold at least the header and the sum byte, because the fields below read
    // packet[2] through packet[6].
    if (size < kServoPacketHeaderSize + 1 || packet[0] != kServoPacketMark0 ||
        packet[1] != kServoPacketMark1) {
        return {};
    }
    // The sum byte is the XOR of the bytes before it, so the XOR through the sum is 0.
    if (Xor(packet + 2, packet + size) != 0) {
        return {};
    }
    const int length = packet[5];
    const int count = packet[6];
    // The data must fill exactly length * count bytes between the header and the sum; length 3
    // with count 2 needs 6.
    if (size - kServoPacketHeaderSize - 1 != length * count) {
        return {};
    }
    // Only the write flag does anything in a long packet, and a long packet is never answered.
    if (packet[2] == kLongPacketId) {
        if (packet[3] == kServoFlagsWrite) {
            WriteLong(packet, nowMs);
        }
        return {};
    }
    return HandleShort(packet, nowMs);
}

void ServoBus::WriteLong(const std::uint8_t* packet, std::uint64_t nowMs) {
    const int address = packet[4];
    const int length = packet[5];
    const int count = packet[6];
    // Each entry starts with its id byte, so a length below 1 leaves no room for it; length 1
    // carries an id and no data.
    if (length < 1) {
        return;
    }
    for (int k = 0; k < count; ++k) {
        const std::uint8_t* entry = packet + kServoPacketHeaderSize + k * length;
        const int id = entry[0];
        for (Slot& slot : m_servos) {
            // Every connected servo sharing the id writes the entry, not just the first one.
            if (!slot.setup.missing && slot.servo.Id() == id) {
                slot.servo.Write(address, entry + 1, length - 1, nowMs);
            }
        }
    }
}

std::vector<std::uint8_t> ServoBus::HandleShort(const std::uint8_t* packet, std::uint64_t nowMs) {
    const int id = packet[2];
    const std::uint8_t flags = packet[3];
    const int address = packet[4];
    const int length = packet[5];
    const int count = packet[6];
    const std::uint8_t* data = packet + kServoPacketHeaderSize;
    // A commit needs this exact form; a commit flag with any other address, length or count is
    // ignored.
    const bool commit =
        flags == kServoFlagsCommit && address == kServoCommitAddress && length == 0 && count == 0;
    // A short packet carries its data once (count 1); with another count the data bytes the
    // length promises are not in the packet, so nothing is written.
    const bool writes =
        (flags == kServoFlagsWrite || flags == kServoFlagsStatusReply) && length > 0 && count == 1;
    // The status-reply flag both writes, when it carries data, and replies, so writes and block
    // can both hold for one packet.
    const ReplyBlock* block = FindReplyBlock(flags);
    if (!commit && !writes && block == nullptr) {
        return {};
    }

    // Every addressed servo takes the packet before anyone answers, so a reply to an id change
    // already carries the new id.
    Slot* answering = nullptr;
    for (Slot& slot : m_servos) {
        if (slot.setup.missing || (id != kServoBroadcastId && slot.servo.Id() != id)) {
            continue;
        }
        if (answering == nullptr) {
            answering = &slot;
        }
        if (commit) {
            slot.servo.Commit();
        } else if (writes) {
            slot.servo.Write(address, data, length, nowMs);
        }
    }
    // Broadcast packets and packets that reached no connected servo get no reply.
    if (answering == nullptr || block == nullptr || id == kServoBroadcastId) {
        return {};
    }
    return Reply(*answering, flags, block->address, block->length, nowMs);
}

std::vector<std::uint8_t> ServoBus::Reply(const Slot& slot, std::uint8_t flags, int address,
                                          int length, std::uint64_t nowMs) const {
    std::vector<std::uint8_t> reply = {kServoReplyMark0,
                                       kServoReplyMark1,
                                       static_cast<std::uint8_t>(slot.servo.Id()),
                                       flags,
                                       static_cast<std::uint8_t>(address),
                                       static_cast<std::uint8_t>(length),
                                       1};
    const std::vector<std::uint8_t> data = slot.servo.Read(address, length, nowMs);
    reply.insert(reply.end(), data.begin(), data.end());
    // The sum is the XOR from the id through the data, so an honest reply XORs to 0 from the id
    // through the sum; badChecksum flips every bit of the sum so that check fails.
    std::uint8_t sum = Xor(reply.data() + 2, reply.data() + reply.size());
    if (slot.setup.badChecksum) {
        sum ^= 0xFF;
    }
    reply.push_back(sum);
    return reply;
}

}  // namespace zqx::sim
