#pragma once

// Frame and packet builders for the simulated-board tests, written from the wire layout so that
// the tests do not reuse the code they check.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace zqx::sim::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Le16(int value) {
    return {static_cast<std::uint8_t>(value & 0xFF),
            static_cast<std::uint8_t>((value >> 8) & 0xFF)};
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// XOR of the bytes from offset 2 to the end: 0 for a reply with a valid checksum.
inline std::uint8_t XorFrom2(const Bytes& bytes) {
    std::uint8_t sum = 0;
    for (std::size_t i = 2; i < bytes.size(); ++i) {
        sum ^= bytes[i];
    }
    return sum;
}

// The bytes with the one at index at changed (a transmission error).
inline Bytes Corrupted(Bytes bytes, std::size_t at) {
    if (at < bytes.size()) {
        bytes[at] ^= 0x01;
    }
    return bytes;
}

// FA AF id flags address length count data sum.
inline Bytes ServoPacket(int id, int flags, int address, int length, int count, const Bytes& data) {
    Bytes packet = {0xFA,
                    0xAF,
                    static_cast<std::uint8_t>(id),
                    static_cast<std::uint8_t>(flags),
                    static_cast<std::uint8_t>(address),
                    static_cast<std::uint8_t>(length),
                    static_cast<std::uint8_t>(count)};
    packet.insert(packet.end(), data.begin(), data.end());
    packet.push_back(XorFrom2(packet));
    return packet;
}

inline Bytes ShortPacket(int id, int flags, int address, const Bytes& data = {}) {
    return ServoPacket(id, flags, address, static_cast<int>(data.size()), 1, data);
}

// Long form: each entry is a servo id followed by length - 1 data bytes.
inline Bytes LongPacket(int address, const std::vector<Bytes>& entries) {
    Bytes data;
    for (const Bytes& entry : entries) {
        data.insert(data.end(), entry.begin(), entry.end());
    }
    const int length = entries.empty() ? 0 : static_cast<int>(entries.front().size());
    return ServoPacket(0, 0x00, address, length, static_cast<int>(entries.size()), data);
}

// The packet that asks a servo for its 26-byte status block.
inline Bytes StatusRequest(int id) {
    return ShortPacket(id, 0x09, 0x00);
}

// "S" L packet.
inline Bytes RelayFrame(const Bytes& packet) {
    Bytes frame = {'S', static_cast<std::uint8_t>(packet.size())};
    frame.insert(frame.end(), packet.begin(), packet.end());
    return frame;
}

// "T" L packet R.
inline Bytes RelayReplyFrame(const Bytes& packet, int replyLength) {
    Bytes frame = {'T', static_cast<std::uint8_t>(packet.size() + 1)};
    frame.insert(frame.end(), packet.begin(), packet.end());
    frame.push_back(static_cast<std::uint8_t>(replyLength));
    return frame;
}

// "E" n+3 address-high address-low data sum.
inline Bytes MemoryWriteFrame(int address, const Bytes& data, bool corruptSum = false) {
    Bytes frame = {'E', static_cast<std::uint8_t>(data.size() + 3),
                   static_cast<std::uint8_t>((address >> 8) & 0xFF),
                   static_cast<std::uint8_t>(address & 0xFF)};
    frame.insert(frame.end(), data.begin(), data.end());
    std::uint8_t sum = 0;
    for (std::size_t i = 2; i < frame.size(); ++i) {
        sum ^= frame[i];
    }
    frame.push_back(corruptSum ? static_cast<std::uint8_t>(sum ^ 0x5A) : sum);
    return frame;
}

// The project header formatting writes at address 8.
inline Bytes ProjectHeader(int servoCount, int motionSlots, std::uint32_t projectId) {
    return Join({Le16(servoCount), Le16(motionSlots), Le16(static_cast<int>(projectId & 0xFFFF)),
                 Le16(static_cast<int>(projectId >> 16))});
}

// count bytes from offset from.
inline Bytes Range(const Bytes& bytes, std::size_t from, std::size_t count) {
    return Bytes(bytes.begin() + static_cast<long>(from),
                 bytes.begin() + static_cast<long>(from + count));
}

inline int SignedWordAt(const Bytes& bytes, std::size_t at) {
    return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline std::uint32_t DwordAt(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

}  // namespace zqx::sim::test
