/*
 * Runs the image and transfer commands. image builds a project's flash image and writes it as raw
 * bytes (--bin) and/or Intel HEX (--hex), or with --usage prints how full each area is; transfer
 * builds the HEX file under the program folder's Data/System and runs the programmer from
 * Tool/Avrdude. The expected bytes come from DemoImage, which calls ReadProject, ReadTransferSlots
 * and BuildFlashImage directly, and FormatIntelHex at kFlashImageBase. Failures are checked
 * against ImageExit values. The TransferCommand fixture points SetProgramFolder at a scratch
 * folder and clears it again in TearDown.
 */
#include "cli/link/image_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_tool.h"
#include "cli/shell/run.h"
#include "core/base/program_folder.h"
#include "core/link/flash_image.h"
#include "core/link/intel_hex.h"
#include "core/model/motion_data.h"
#include "core/model/motion_file.h"
#include "core/model/project_file.h"
#include "core/model/transfer_slots.h"
#include "support/scratch_dir.h"

namespace zqx::cli {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::ScratchDir;

const fs::path kDemo = fs::path(ZQX_SOURCE_DIR) / "samples" / "demo";
const fs::path kShippedIni = fs::path(ZQX_SOURCE_DIR) / "data" / "ZaziraDavaroZQX70.ini";

using test::RunTool;

// The demo's image built straight from the library, without the command; a project that fails to
// read is reported through EXPECT_TRUE while the build goes on.
std::vector<std::uint8_t> DemoImage() {
    CProjectData project;
    ProgramState program;
    EXPECT_TRUE(ReadProject(kDemo / "demo.prj", project, program).Ok());
    const TransferSlotsRead slots = ReadTransferSlots(project);
    return BuildFlashImage(project, kDemo, slots.slots).image;
}

// A copy of the demo project in folder `name`, whose text `from` is replaced by `to` in demo.prj.
fs::path DemoCopyWith(const ScratchDir& scratch, const std::string& name, const std::string& from,
                      const std::string& to) {
    // The whole demo folder is copied recursively so that its Pose and Motion files resolve, then
    // demo.prj is rewritten with its first match replaced. With from and to both empty, find
    // returns 0 and nothing is replaced, which gives an unchanged copy.
    const fs::path folder = scratch.Path() / name;
    fs::copy(kDemo, folder, fs::copy_options::recursive);
    std::string text = ReadBytes(folder / "demo.prj");
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    scratch.Write(fs::path(name) / "demo.prj", text);
    return folder / "demo.prj";
}

TEST(ImageCommand, WritesTheImageAndItsHexFile) {
    ScratchDir scratch;
    const fs::path bin = scratch.Path() / "demo.bin";
    const fs::path hex = scratch.Path() / "demo.hex";
    const test::RunResult r = RunTool({"--lang", "en", "image", (kDemo / "demo.prj").string(),
                                       "--bin", bin.string(), "--hex", hex.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The summary counts servos and motion slots and how many slots and scenario slots are used.
    EXPECT_NE(r.out.find("20 servos, 22 motion slots (3 used), 1 scenario slots used"),
              std::string::npos)
        << r.out;
    const std::vector<std::uint8_t> image = DemoImage();
    // The image always has the fixed size kFlashImageSize, so both files can be compared in full.
    ASSERT_EQ(image.size(), kFlashImageSize);
    EXPECT_EQ(ReadBytes(bin), std::string(image.begin(), image.end()));
    EXPECT_EQ(ReadBytes(hex), FormatIntelHex(image, kFlashImageBase).text);

    // A folder with one project file names it too; one output is enough.
    const fs::path onlyHex = scratch.Path() / "only.hex";
    // Given a folder, the command uses the single project file in it.
    EXPECT_EQ(RunTool({"image", kDemo.string(), "--hex", onlyHex.string()}).status, 0);
    EXPECT_EQ(ReadBytes(onlyHex), ReadBytes(hex));
}

// --usage prints each area with its bytes used and free (the demo: 20 servos, 22 slots, 14 pose
// references of 104 bytes), and alone it writes nothing.
TEST(ImageCommand, UsagePrintsTheAreas) {
    const test::RunResult r =
        RunTool({"--lang", "en", "image", (kDemo / "demo.prj").string(), "--usage"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The areas' used counts add up to the whole image's: 88+876+1456+392+384+130 = 3326, and
    // 63488-3326 = 60162 free. The poses line is 14 references of 104 bytes each, 1456 in all.
    EXPECT_EQ(r.out,
              "flash usage: 20 servos, 22 motion slots\n"
              "  servo table         88 used    112 free of    200 bytes\n"
              "  motion slots       876 used   5548 free of   6424 bytes\n"
              "  poses             1456 used  44304 free of  45760 bytes\n"
              "  gyro patterns      392 used   3920 free of   4312 bytes\n"
              "  analog patterns    384 used   3456 free of   3840 bytes\n"
              "  scenario slots     130 used   1170 free of   1300 bytes\n"
              "  whole image       3326 used  60162 free of  63488 bytes\n");
}

// A slot whose motion has 21 pose references is named before the build refuses it: --usage
// alone exits as the build would (6), and with --hex the build still refuses it.
TEST(ImageCommand, UsageNamesTheSlotThatDoesNotFit) {
    ScratchDir scratch;
    // Slot 2's squat.mtn is replaced by long.mtn, which the following lines write into the copy's
    // Motion folder.
    const fs::path prj = DemoCopyWith(scratch, "long", "NAME=2,0,squat.mtn", "NAME=2,0,long.mtn");
    CMotionData motion;
    // 21 references to stand.pos at times 0, 10, ... 200, one more than a slot holds.
    for (int t = 0; t < 21; ++t) {
        motion.AddPoseName(CPoseNameData(t, 10 * t, "stand.pos"));
    }
    ASSERT_EQ(SaveMotion(prj.parent_path() / "Motion" / "long.mtn", motion, "20261213"),
              MotionFileStatus::Ok);
    const std::string limit =
        "Motion slot 3 (long.mtn) has 21 pose references; a motion slot "
        "holds at most 20.";
    const test::RunResult r = RunTool({"--lang", "en", "image", prj.string(), "--usage"});
    EXPECT_EQ(r.status, static_cast<int>(ImageExit::OverCapacity));
    // --usage still prints the table, now with 3328 pose bytes (32 references of 104 bytes).
    EXPECT_NE(r.out.find("  poses             3328 used"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("does not fit: " + limit + "\n"), std::string::npos) << r.out;

    const fs::path hex = scratch.Path() / "long.hex";
    const test::RunResult built =
        RunTool({"--lang", "en", "image", prj.string(), "--usage", "--hex", hex.string()});
    EXPECT_EQ(built.status, static_cast<int>(ImageExit::OverCapacity));
    EXPECT_NE(built.err.find(limit), std::string::npos) << built.err;
    // With --hex the build refuses the slot before any file is written.
    EXPECT_FALSE(fs::exists(hex));
}

TEST(ImageCommand, UsageAndInputErrors) {
    const std::string prj = (kDemo / "demo.prj").string();
    // In turn: no project, no output, --bin without a value, --bin given twice, a --port that
    // image does not take, two projects, --usage twice, transfer with no project, and transfer
    // given image-only options.
    const std::vector<std::vector<std::string>> usage = {
        {"image"},
        {"image", prj},
        {"image", prj, "--bin"},
        {"image", prj, "--bin", "a", "--bin", "b"},
        {"image", prj, "--port", "x"},
        {"image", prj, prj, "--bin", "x"},
        {"image", prj, "--usage", "--usage"},
        {"transfer"},
        {"transfer", prj, "--usage"},
        {"transfer", prj, "--bin", "x"},
    };
    for (const auto& args : usage) {
        const test::RunResult r = RunTool(args);
        EXPECT_EQ(r.status, static_cast<int>(ImageExit::Usage)) << testing::PrintToString(args);
        EXPECT_NE(r.err.find("usage"), std::string::npos);
    }
    ScratchDir scratch;
    const test::RunResult missing = RunTool({"image", (scratch.Path() / "none.prj").string(),
                                             "--bin", (scratch.Path() / "x").string()});
    // A project that cannot be read gives CannotRead, and nothing is created in the scratch
    // folder.
    EXPECT_EQ(missing.status, static_cast<int>(ImageExit::CannotRead));
    EXPECT_EQ(scratch.EntryCount(), 0);
}

// A failed build prints the editor's message and exits with the negated build result; no
// output file appears.
TEST(ImageCommand, BuildFailureExitsWithItsResult) {
    ScratchDir scratch;
    // Slot 2's file name is replaced by dashes, while the scenario still names squat.mtn.
    const fs::path prj =
        DemoCopyWith(scratch, "a", "NAME=2,0,squat.mtn,", "NAME=2,0,----------------,");
    const fs::path bin = scratch.Path() / "out.bin";
    const test::RunResult r =
        RunTool({"--lang", "en", "image", prj.string(), "--bin", bin.string()});
    EXPECT_EQ(r.status, static_cast<int>(ImageExit::MotionNotInSlot));
    // The numeric value 5 is checked as well, because callers see only the number.
    EXPECT_EQ(r.status, 5);
    EXPECT_NE(r.err.find("Motion Data in the Scenario Data is not set in the motion slot.\n"
                         "file(squat.mtn) is not found in the motion slot."),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(bin));

    // An unchanged copy, from which one pose file is then removed.
    const fs::path missingPose = DemoCopyWith(scratch, "b", "", "");
    fs::remove(missingPose.parent_path() / "Pose" / "bow.pos");
    const test::RunResult pose = RunTool({"--lang", "en", "image", missingPose.string(), "--hex",
                                          (scratch.Path() / "out.hex").string()});
    // Status 3 is a pose that could not be loaded; the message names bow.pos.
    EXPECT_EQ(pose.status, 3);
    EXPECT_NE(pose.err.find("Loading Pose Data failed."), std::string::npos);
    EXPECT_NE(pose.err.find("bow.pos"), std::string::npos);
}

// The fixture's project names a pose outside its folder ("../../outside/secret.pos", which is
// there): the image is not built from it; the pose is a file that cannot be found, named.
TEST(ImageCommand, APoseNamedOutsideTheProjectIsNotRead) {
    ScratchDir scratch;
    const fs::path hex = scratch.Path() / "out.hex";
    const test::RunResult r = RunTool(
        {"--lang", "en", "image", (fs::path(ZQX_FIXTURES_DIR) / "model/lying/project").string(),
         "--hex", hex.string()});
    // The path that leaves the project folder is refused as if the file were missing, giving
    // status 3 and no output file.
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("Loading Pose Data failed."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\"../../outside/secret.pos\" cannot be found"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(hex));
}

// `transfer` with a stand-in programmer in a program folder of its own.
class TransferCommand : public testing::Test {
protected:
    // The shipped settings file is copied into a fresh program folder, and SetProgramFolder makes
    // transfer look there for its settings, tools and output.
    void SetUp() override {
        m_program = m_scratch.Path() / "program";
        fs::create_directories(m_program);
        fs::copy_file(kShippedIni, m_program / "ZaziraDavaroZQX70.ini");
        SetProgramFolder(m_program);
    }
    // The program folder is set back to the empty path so that no later test uses this scratch
    // folder.
    void TearDown() override { SetProgramFolder({}); }

    // Writes a shell script at Tool/Avrdude/avrdude that writes each of its arguments on its own
    // line to calls.txt, prints a sync error and exits with exitCode. owner_all makes it
    // executable, and /bin/sh is needed to run it.
    void InstallProgrammer(int exitCode) {
        const fs::path script = m_scratch.Write(
            "program/Tool/Avrdude/avrdude",
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + Calls().string() +
                "'\necho 'stk500_getsync(): not in sync'\nexit " + std::to_string(exitCode) + "\n");
        fs::permissions(script, fs::perms::owner_all);
    }
    fs::path Calls() const { return m_scratch.Path() / "calls.txt"; }

    ScratchDir m_scratch;
    fs::path m_program;
};

TEST_F(TransferCommand, RunsTheProgrammerOnThePort) {
    InstallProgrammer(0);
    const test::RunResult r = RunTool(
        {"--lang", "en", "transfer", (kDemo / "demo.prj").string(), "--port", "/dev/ttyUSB3"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Transfering Data is finished successfully."), std::string::npos);
    // The programmer options come from the settings file, followed by -U with the HEX path
    // relative to the program folder, then -P and the port.
    EXPECT_EQ(ReadBytes(Calls()),
              "-p\nm128\n-c\nstk500\n-D\n-V\n-U\nflash:w:Data/System/trnsFLS0.hex\n-P\n"
              "/dev/ttyUSB3\n");
    const std::vector<std::uint8_t> image = DemoImage();
    EXPECT_EQ(ReadBytes(m_program / "Data" / "System" / "trnsFLS0.hex"),
              FormatIntelHex(image, kFlashImageBase).text);

    // Without --port the project's COM1 is used, mapped through [PORTS] of the settings file.
    const fs::path ini =
        m_scratch.Write("other.ini", ReadBytes(kShippedIni) + "\n[PORTS]\nCOM1=/dev/ttyACM4\n");
    const test::RunResult mapped =
        RunTool({"transfer", (kDemo / "demo.prj").string(), "--settings", ini.string()});
    ASSERT_EQ(mapped.status, 0) << mapped.err;
    // The script's ">" overwrites calls.txt on each run, so this looks only at the second run's
    // arguments.
    EXPECT_NE(ReadBytes(Calls()).find("-P\n/dev/ttyACM4\n"), std::string::npos);
}

TEST_F(TransferCommand, FailuresReportTheProgrammersOutputAndMessage) {
    InstallProgrammer(1);
    const std::string prj = (kDemo / "demo.prj").string();
    const test::RunResult failed =
        RunTool({"--lang", "en", "transfer", prj, "--port", "/dev/ttyS9"});
    // A nonzero exit from the programmer gives ProgrammerFailed; its printed line and the exit
    // code both reach standard error.
    EXPECT_EQ(failed.status, static_cast<int>(ImageExit::ProgrammerFailed));
    EXPECT_NE(failed.err.find("stk500_getsync(): not in sync"), std::string::npos);
    EXPECT_NE(failed.err.find("Transfering Data failed. (exit code 1)"), std::string::npos)
        << failed.err;

    const test::RunResult noPort =
        RunTool({"--lang", "en", "transfer", prj, "--port", "----------"});
    // A port given as dashes counts as no port selected.
    EXPECT_EQ(noPort.status, static_cast<int>(ImageExit::NoPort));
    EXPECT_NE(noPort.err.find("The COM Port is not selected."), std::string::npos);

    // With Tool removed, the programmer cannot run; the missing settings file gives CannotRead.
    fs::remove_all(m_program / "Tool");
    const test::RunResult badSettings =
        RunTool({"transfer", prj, "--settings", (m_scratch.Path() / "missing.ini").string()});
    EXPECT_EQ(badSettings.status, static_cast<int>(ImageExit::CannotRead));
}

}  // namespace
}  // namespace zqx::cli
