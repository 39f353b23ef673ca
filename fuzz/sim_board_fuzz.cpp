// The simulated board: any bytes from the line, in any split, are taken without a crash (board
// frames, relayed servo packets, both boot-loader protocols), and the answers stay bounded.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "sim/board/sim_board.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zqx;
    using namespace zqx::sim;
    std::vector<ServoSetup> servos;
    for (int id = 1; id <= 4; ++id) {
        ServoSetup s;
        s.id = id;
        s.unavailableAngle = id == 4;
        servos.push_back(s);
    }
    SimBoard board(BoardSetup{}, servos);
    // The first byte chooses the size of the pieces the line delivers.
    const std::size_t piece = size > 0 ? 1 + data[0] % 64 : 1;
    std::uint64_t now = 1000;
    std::size_t answered = 0;
    for (std::size_t at = size > 0 ? 1 : 0; at < size; at += piece) {
        const std::size_t n = std::min(piece, size - at);
        answered += board.Receive(data + at, n, now).size();
        now += 7;
    }
    if (answered > 64 * size + 1024 * 1024) {
        fuzz::Broken("answers out of all proportion to the input");
    }
    board.Disconnected({}, now);
    return 0;
}
