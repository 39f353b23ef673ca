// End-to-end test of "zqx70 robot events": the built tool writes a project's G-sensor events into
// the simulated board, and the board's memory (the simulator's --memory-out dump, written when
// it exits) holds the event table at 1536 exactly as the G-sensor window builds it. A board that
// does not acknowledge ends the write with message 56 and exit status 3.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/link/protocol.h"
#include "support/scratch_dir.h"
#include "support/sim_process.h"
#include "support/tool_process.h"

namespace zqx {
namespace {

namespace fs = std::filesystem;
using test::RunZqx70;
using test::ScratchDir;
using test::SimProcess;
using test::ToolRun;
using Bytes = std::vector<std::uint8_t>;

// A copy of the demo project whose [EVNT] section holds only these lines; its project file.
fs::path DemoWithEvents(const fs::path& folder, const std::vector<std::string>& events) {
    fs::copy(fs::path(ZQX_SOURCE_DIR) / "samples" / "demo", folder, fs::copy_options::recursive);
    const fs::path file = folder / "demo.prj";
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("EVENT=", 0) == 0) {
            continue;
        }
        out << line << "\n";
        if (line.rfind("[EVNT]", 0) == 0) {
            for (const std::string& e : events) {
                out << e << "\n";
            }
        }
    }
    in.close();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << out.str();
    return file;
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Eight signed 16-bit little-endian words.
Bytes Record(std::vector<int> words) {
    Bytes bytes;
    for (const int w : words) {
        const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(w));
        bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return bytes;
}

// The kinds of the logged frames, and the address of each memory write.
struct LoggedWrites {
    std::vector<std::string> kinds;
    std::vector<int> addresses;
};

LoggedWrites Writes(const std::vector<std::string>& lines) {
    LoggedWrites writes;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        long long ms = 0;
        std::string kind;
        in >> ms >> kind;
        writes.kinds.push_back(kind);
        std::vector<int> bytes;
        for (std::string hex; in >> hex;) {
            bytes.push_back(std::stoi(hex, nullptr, 16));
        }
        if (kind == "write-memory" && bytes.size() > 3) {
            writes.addresses.push_back((bytes[2] << 8) | bytes[3]);
        }
    }
    return writes;
}

TEST(GSensorEventsE2eTest, EventsCommandWritesTheTableIntoBoardMemory) {
    ScratchDir scratch;
    // Two stored events; rows 3 to 5 take the window's defaults.
    const fs::path project =
        DemoWithEvents(scratch.Path() / "demo", {
                                                    "EVENT=0,10,20,30,40,50,60,700,0",
                                                    "EVENT=1,1,2,3,4,5,6,250,5",
                                                });
    const std::string projectBefore = FileText(project);
    const fs::path dump = scratch.Path() / "memory.bin";
    SimProcess sim({"--servos", "1-20", "--memory-out", dump.string()});
    ASSERT_TRUE(sim.Ready()) << sim.Output();

    const ToolRun run = RunZqx70(
        {"--lang", "en", "robot", "--port", sim.LinkPath().string(), "events", project.string()});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("progress 88%"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("event table written: 128 bytes at 1536, 5 events"),
              std::string::npos)
        << run.output;
    ASSERT_TRUE(sim.Stop().has_value());

    const std::string memory = FileText(dump);
    ASSERT_EQ(memory.size(), 65536u);
    const Bytes table(memory.begin() + kEventTableAddress,
                      memory.begin() + kEventTableAddress + kEventTableSize);
    Bytes expected;
    for (const auto& words : std::vector<std::vector<int>>{
             {10, 20, 30, 40, 50, 60, -1, 700},      // "NONE"
             {1, 2, 3, 4, 5, 6, 4, 250},             // motion slot 5
             {0, 420, 0, 1023, 0, 1023, 1, 125},     // default of Direction 3
             {620, 1023, 0, 1023, 0, 1023, 1, 125},  // Direction 4
             {0, 0, 0, 0, 0, 0, 2, 125},             // Direction 5
         }) {
        const Bytes record = Record(words);
        expected.insert(expected.end(), record.begin(), record.end());
    }
    expected.resize(kEventTableSize, 0);
    EXPECT_EQ(table, expected);
    // Nothing beside the table was written.
    EXPECT_EQ(memory[kEventTableAddress - 1], '\0');
    EXPECT_EQ(memory[kEventTableAddress + kEventTableSize], '\0');

    // The attention byte, then the eight blocks in order.
    const LoggedWrites writes = Writes(sim.LogLines());
    ASSERT_FALSE(writes.kinds.empty());
    EXPECT_EQ(writes.kinds.front(), "attention");
    std::vector<int> addresses;
    for (int j = 0; j < 8; ++j) {
        addresses.push_back(kEventTableAddress + 16 * j);
    }
    EXPECT_EQ(writes.addresses, addresses);
    // The project file is left as it was.
    EXPECT_EQ(FileText(project), projectBefore);
}

TEST(GSensorEventsE2eTest, UnacknowledgedBlockEndsWithMessage56) {
    ScratchDir scratch;
    const fs::path project = DemoWithEvents(scratch.Path() / "demo", {});
    SimProcess sim({"--servos", "1-20", "--fault", "no-answer"});
    ASSERT_TRUE(sim.Ready()) << sim.Output();

    const ToolRun run = RunZqx70(
        {"--lang", "en", "robot", "--port", sim.LinkPath().string(), "events", project.string()});

    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_NE(run.output.find("message 56: Transfering Data failed."), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("blocks written: 0"), std::string::npos) << run.output;
    // The write stopped at the first block.
    EXPECT_EQ(Writes(sim.LogLines()).addresses, std::vector<int>{kEventTableAddress});
}

}  // namespace
}  // namespace zqx
