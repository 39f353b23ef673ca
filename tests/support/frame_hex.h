#pragma once

// Relay frames as the simulator's frame log shows them ("53 09 FA AF ..."), written from the
// bytes of their servo packet, for the tests that look for a frame in the log.

#include <cstdio>
#include <string>
#include <vector>

namespace zqx::test {

// The relay frame ('S', length, packet) of a servo packet given without its checksum (FA AF id
// flags address length count data): the XOR of the bytes from the id on is appended. Upper-case
// hex pairs separated by single spaces.
inline std::string RelayFrameHex(std::vector<int> packet) {
    int sum = 0;
    for (std::size_t i = 2; i < packet.size(); ++i) {
        sum ^= packet[i];
    }
    packet.push_back(sum);
    packet.insert(packet.begin(), {'S', static_cast<int>(packet.size())});
    std::string hex;
    for (const int b : packet) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02X", b & 0xFF);
        hex += (hex.empty() ? "" : " ") + std::string(buf);
    }
    return hex;
}

}  // namespace zqx::test
