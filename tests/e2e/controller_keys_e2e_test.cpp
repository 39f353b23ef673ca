// End-to-end tests of the controller key table write: the built zqx70 writes the demo project's
// key assignment into the real zqx70-sim, whose frame log shows what reached the board's memory;
// and a board that goes away in the middle of the write stops it with one message 113.
//
// Each test starts its own simulator (SimProcess) and runs the tool as a process of its own;
// the lost-board test stops exactly its simulator from a watcher thread once the log holds the
// frames it names. Set-up can fail when the programs were not built or the machine has no free
// pseudo-terminal.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/link/protocol.h"
#include "support/sim_log.h"
#include "support/sim_process.h"

namespace zqx {
namespace {

using test::SimProcess;
using Bytes = std::vector<std::uint8_t>;

const std::filesystem::path kDemo = std::filesystem::path(ZQX_SOURCE_DIR) / "samples" / "demo";

using test::LoggedFrame;
using test::Occurrences;
using test::RunZqx70;
using test::ToolRun;

std::vector<LoggedFrame> FramesOf(const std::vector<std::string>& lines) {
    return test::LoggedFrames(lines);
}

// The bytes the logged memory writes put at each address (later writes win).
std::map<int, std::uint8_t> MemoryWrites(const std::vector<LoggedFrame>& frames) {
    std::map<int, std::uint8_t> memory;
    for (const LoggedFrame& f : frames) {
        if (f.kind != "write-memory" || f.bytes.size() < 5) {
            continue;
        }
        const int address = (f.bytes[2] << 8) | f.bytes[3];
        const int count = f.bytes[1] - 3;
        for (int i = 0; i < count; ++i) {
            memory[address + i] = f.bytes[static_cast<std::size_t>(4 + i)];
        }
    }
    return memory;
}

int WordAt(const std::map<int, std::uint8_t>& memory, int address) {
    return memory.at(address) | (memory.at(address + 1) << 8);
}

std::vector<std::string> KeysArgs(const SimProcess& sim) {
    return {"--lang", "en", "robot", "--port", sim.LinkPath().string(), "keys", kDemo.string()};
}

// The demo stores "Torque OFF" on SELECT, motion slots 1 and 2 on L1 and R1, scenario slot 1 on
// "2", motion slot 3 on Up, threshold 64 and expo 20; its 20 servos give 22 motion slots.
TEST(ControllerKeysE2eTest, ToolWritesTheDemoKeyTableIntoBoardMemory) {
    SimProcess sim({"--servos", "1-20"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();
    const ToolRun run = RunZqx70(KeysArgs(sim));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Occurrences(run.output, "message 55: Transfering Data is finished successfully."), 1u)
        << run.output;
    EXPECT_EQ(Occurrences(run.output, "beep 2303 Hz 300 ms"), 2u) << run.output;

    const std::vector<std::string> lines = sim.LogLines();
    const std::vector<LoggedFrame> frames = FramesOf(lines);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().kind, "attention");
    EXPECT_EQ(test::CountOf(lines, "write-memory"), kKeyTableSize / kBoardMemoryBlockSize);
    // The blocks go out in address order, 16 bytes each.
    int next = kKeyTableAddress;
    for (const LoggedFrame& f : frames) {
        if (f.kind == "write-memory") {
            EXPECT_EQ((f.bytes[2] << 8) | f.bytes[3], next);
            EXPECT_EQ(f.bytes[1], kBoardMemoryBlockSize + 3);
            next += kBoardMemoryBlockSize;
        }
    }

    const std::map<int, std::uint8_t> memory = MemoryWrites(frames);
    ASSERT_EQ(memory.size(), static_cast<std::size_t>(kKeyTableSize));
    const int base = kKeyTableAddress;
    EXPECT_EQ(WordAt(memory, base), 25);
    EXPECT_EQ(WordAt(memory, base + 2), 64);
    EXPECT_EQ(WordAt(memory, base + 4), 20);
    EXPECT_EQ(WordAt(memory, base + 6), 0);
    struct Record {
        const char* input;
        int record;
        int code0;
        int code1;
        int code2;
        int value;
    };
    const Record records[] = {
        {"SELECT", 0, 0x0008, 0, 0, 500},
        {"START", 1, 0x0010, 0, 0, 600},
        {"MODE", 3, 0x0002, 0, 0, 300},
        {"Right Stick", 5, 0, 0, 0x0002, 650},
        {"L1", 9, 0x0100, 0, 0, 1},
        {"R1", 10, 0x1000, 0, 0, 2},
        {"2", 13, 0, 0x0040, 0, 101},
        {"Up", 17, 0, 0x0001, 0, 3},
        {"Left Stick Down", 24, 0, 0, 0x0081, 0},
    };
    for (const Record& r : records) {
        SCOPED_TRACE(r.input);
        const int at = base + 8 + 12 * r.record;
        EXPECT_EQ(WordAt(memory, at), r.code0);
        EXPECT_EQ(WordAt(memory, at + 2), r.code1);
        EXPECT_EQ(WordAt(memory, at + 4), r.code2);
        EXPECT_EQ(WordAt(memory, at + 6), 0);
        EXPECT_EQ(WordAt(memory, at + 8), r.value);
        EXPECT_EQ(WordAt(memory, at + 10), 0);
    }
    for (int at = base + 308; at < base + kKeyTableSize; ++at) {
        ASSERT_EQ(memory.at(at), 0) << at;
    }
}

// A write that fails stops at that block with one message and no closing beeps: a board that
// does not acknowledge (message 56, exit 3) and a board that goes away (message 113, exit 8).
TEST(ControllerKeysE2eTest, ToolStopsAtTheFirstFailedBlockWithOneMessage) {
    struct Case {
        const char* what;
        std::vector<std::string> simArgs;
        int stopAfterWrites;  // 0: the simulator stays
        int status;
        const char* message;
        const char* otherMessage;
    };
    const Case cases[] = {
        {"no acknowledge", {"--fault", "no-answer"}, 0, 3, "message 56:", "message 113"},
        {"board gone", {}, 5, 8, "message 113:", "message 56"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimProcess sim(c.simArgs);
        ASSERT_TRUE(sim.Ready()) << sim.Output();
        ToolRun run;
        if (c.stopAfterWrites > 0) {
            const test::StopWhenLogged stop(sim, "write-memory", c.stopAfterWrites);
            run = RunZqx70(KeysArgs(sim));
        } else {
            run = RunZqx70(KeysArgs(sim));
            EXPECT_EQ(test::CountOf(sim.LogLines(), "write-memory"), 1);
        }
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_EQ(Occurrences(run.output, c.message), 1u) << run.output;
        EXPECT_EQ(run.output.find(c.otherMessage), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("message 55"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("beep"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("written:"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("stopped after"), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace zqx
