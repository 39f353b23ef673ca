/*
 * Checks how serial device paths are found. SimulatorFolder builds the simulator folder from an
 * environment lookup, and FindSerialDevices lists the devices of a scratch /dev tree and of
 * simulator folders in a fixed order. A live pseudo-terminal stands for a running simulator, so
 * only links that reach it are kept.
 */
#include "core/link/serial_devices.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace zqx {
namespace {

namespace fs = std::filesystem;

TEST(SerialDevicesTest, SimulatorFolderFollowsTheRuntimeFolder) {
    const EnvironmentLookup withRuntime =
        [](const std::string& name) -> std::optional<std::string> {
        if (name == "XDG_RUNTIME_DIR") {
            return "/run/user/1000";
        }
        return std::nullopt;
    };
    EXPECT_EQ(SimulatorFolder(withRuntime), fs::path("/run/user/1000/zqx70"));
    // A variable that is set but empty counts as unset, so the folder falls back to a per-user
    // folder under /tmp named with the real user id.
    const EnvironmentLookup empty = [](const std::string&) -> std::optional<std::string> {
        return std::string();
    };
    EXPECT_EQ(SimulatorFolder(empty), fs::path("/tmp/zqx70-" + std::to_string(getuid())));
}

TEST(SerialDevicesTest, ListsStableNamesThenAdaptersThenLiveSimulatorLinks) {
    test::ScratchDir dir;
    const fs::path dev = dir.Path() / "dev";
    dir.Write("dev/ttyUSB1", "");
    dir.Write("dev/ttyUSB0", "");
    dir.Write("dev/ttyACM0", "");
    // ttyS0 is present but must not appear in the expected list below.
    dir.Write("dev/ttyS0", "");  // COM1: not listed again
    dir.Write("dev/serial/by-id/usb-FTDI_adapter-if00-port0", "");
    dir.Write("dev/serial/by-id/usb-Arduino_Mega-if00", "");

    // A live pseudo-terminal stands for a running simulator.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string pts = ptsname(master);
    const fs::path sims = dir.Path() / "sims";
    fs::create_directories(sims);
    fs::create_symlink(pts, sims / "zqx70-robot");
    // This link, the link to a regular device file and the plain file must all be left out; only
    // the link to the open pseudo-terminal survives.
    fs::create_symlink("/dev/pts/999999", sims / "stopped");  // its simulator is gone
    fs::create_symlink(dev / "ttyUSB0", sims / "not-a-pty");
    dir.Write("sims/plain-file", "");

    SerialDeviceFolders folders;
    folders.dev = dev;
    // A simulator folder that does not exist is skipped instead of failing the whole listing.
    folders.simulatorFolders = {sims, dir.Path() / "missing-folder"};
    const std::vector<std::string> found = FindSerialDevices(folders);
    // The master is closed only after listing, because the simulator link counts as live only
    // while its pseudo-terminal is open.
    close(master);

    // The stable names first, then the kernel's names, then the simulators.
    const std::vector<std::string> expected = {
        (dev / "serial" / "by-id" / "usb-Arduino_Mega-if00").string(),
        (dev / "serial" / "by-id" / "usb-FTDI_adapter-if00-port0").string(),
        (dev / "ttyUSB0").string(),
        (dev / "ttyUSB1").string(),
        (dev / "ttyACM0").string(),
        (sims / "zqx70-robot").string()};
    EXPECT_EQ(found, expected);
}

TEST(SerialDevicesTest, NothingWhenNoFolderExists) {
    SerialDeviceFolders folders;
    folders.dev = "/nonexistent-zqx-dev";
    folders.simulatorFolders = {"/nonexistent-zqx-sims"};
    EXPECT_TRUE(FindSerialDevices(folders).empty());
}

}  // namespace
}  // namespace zqx
