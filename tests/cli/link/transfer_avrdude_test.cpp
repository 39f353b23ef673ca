// The whole transfer path with the real programmer: the demo project built into its flash image,
// written as the HEX file and handed to avrdude with the shipped options, which writes it into
// the simulated board's flash through the simulator's pseudo-terminal. The simulator's flash
// from 0x10000 must then equal the image, and the board must answer its own commands again.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/run_tool.h"
#include "core/base/program_folder.h"
#include "core/link/flash_image.h"
#include "core/model/project_file.h"
#include "core/model/transfer_slots.h"
#include "support/scratch_dir.h"
#include "support/sim_process.h"

namespace zqx::cli {
namespace {

namespace fs = std::filesystem;
using test::RunTool;
using zqx::test::ReadBytes;
using zqx::test::ScratchDir;
using zqx::test::SimProcess;

const fs::path kDemo = fs::path(ZQX_SOURCE_DIR) / "samples" / "demo";
const fs::path kShippedIni = fs::path(ZQX_SOURCE_DIR) / "data" / "ZaziraDavaroZQX70.ini";

TEST(TransferWithAvrdude, DemoImageLandsInTheSimulatedBoardsFlash) {
    if (!fs::exists("/usr/bin/avrdude")) {
        GTEST_SKIP() << "avrdude is not installed (scripts/install-deps.sh installs it)";
    }
    // A program folder of the test's own: the shipped settings (AVRDUDE options
    // "-p m128 -c stk500 -D -V") and no Tool/Avrdude, so avrdude comes from the PATH.
    ScratchDir scratch;
    const fs::path program = scratch.Path() / "program";
    fs::create_directories(program);
    fs::copy_file(kShippedIni, program / "ZaziraDavaroZQX70.ini");
    SetProgramFolder(program);

    const fs::path flash = scratch.Path() / "flash.bin";
    SimProcess sim({"--servos", "1-20", "--flash-out", flash.string()});
    ASSERT_TRUE(sim.Ready()) << sim.Output();

    const auto transfer = RunTool({"--lang", "en", "transfer", (kDemo / "demo.prj").string(),
                                   "--port", sim.LinkPath().string()});
    SetProgramFolder({});
    ASSERT_EQ(transfer.status, 0) << transfer.out << transfer.err;
    EXPECT_NE(transfer.out.find("Transfering Data is finished successfully."), std::string::npos);

    CProjectData project;
    ProgramState state;
    ASSERT_TRUE(ReadProject(kDemo / "demo.prj", project, state).Ok());
    const FlashImageResult built =
        BuildFlashImage(project, kDemo, ReadTransferSlots(project).slots);
    ASSERT_EQ(built.image.size(), 0xF800u);

    const std::string dump = ReadBytes(flash);
    ASSERT_EQ(dump.size(), 128u * 1024u);
    const std::string written = dump.substr(0x10000, built.image.size());
    EXPECT_TRUE(
        std::equal(written.begin(), written.end(), built.image.begin(),
                   [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }))
        << "the flash from 0x10000 differs from the image";

    // The board protocol is back after the boot loader handed the line over.
    const auto ping = RunTool({"robot", "--port", sim.LinkPath().string(), "ping"});
    EXPECT_EQ(ping.status, 0) << ping.out << ping.err;
}

}  // namespace
}  // namespace zqx::cli
