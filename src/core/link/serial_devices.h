#pragma once

// The serial devices the default settings window offers besides COM1..COM64: USB serial
// adapters (/dev/ttyUSB*, /dev/ttyACM*), their stable names (/dev/serial/by-id/*), and running
// simulated boards. A simulated board (zqx70-sim --link PATH) shows up as a symbolic link to a
// pseudo-terminal (/dev/pts/N); the editor looks for such links in the program folder and in
// the simulator folder (SimulatorFolder), where ./run.sh puts its simulator's link. A link
// whose pseudo-terminal is gone (a stopped simulator) is not offered.
//
// Nothing here opens a device: the list only names what exists. Folders that do not exist are
// skipped; the result is sorted within each kind and has no duplicates.

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/program_folder.h"

namespace zqx {

// The folder where the programs put the links of running simulators:
// $XDG_RUNTIME_DIR/zqx70 when XDG_RUNTIME_DIR is set, else /tmp/zqx70-<user id>.
std::filesystem::path SimulatorFolder(const EnvironmentLookup& env = ProcessEnvironment());

struct SerialDeviceFolders {
    std::filesystem::path dev = "/dev";  // holds ttyUSB*, ttyACM* and serial/by-id
    std::vector<std::filesystem::path> simulatorFolders;
};

// The folders the editor searches: /dev, the program folder and the simulator folder.
SerialDeviceFolders DefaultSerialDeviceFolders();

// Device paths, in this order: serial/by-id/* links (stable names), ttyUSB*, ttyACM* (each
// sorted by name), then the simulator links (symbolic links in the simulator folders whose target
// lies in a "pts" folder and exists).
std::vector<std::string> FindSerialDevices(const SerialDeviceFolders& folders);

}  // namespace zqx
