#pragma once

// Helpers for the tests that drive a simulated board or its servo bus in the test's own process.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "sim/board/servo_bus.h"
#include "sim/board/sim_board.h"
#include "sim/sim_test_support.h"

namespace zqx::sim::test {

// Servos with these ids and the default setup, in bus order.
inline std::vector<ServoSetup> Servos(std::initializer_list<int> ids) {
    std::vector<ServoSetup> setups;
    for (const int id : ids) {
        ServoSetup setup;
        setup.id = id;
        setups.push_back(setup);
    }
    return setups;
}

// What the board sends back for the bytes, received at nowMs.
inline Bytes Send(SimBoard& board, const Bytes& bytes, std::uint64_t nowMs = 0) {
    return board.Receive(bytes.data(), bytes.size(), nowMs);
}

}  // namespace zqx::sim::test
