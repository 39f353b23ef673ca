/*
 * Lists candidate serial devices for the robot port and picks the folder where simulator links
 * live. FindSerialDevices gathers the by-id names, then the ttyUSB and ttyACM entries of the dev
 * folder, then symbolic links in the simulator folders that point at an existing pseudo-terminal;
 * each group is sorted, and a simulator path already listed is dropped.
 */
#include "core/link/serial_devices.h"

#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace zqx {

namespace fs = std::filesystem;

// Without a lookup function, or with XDG_RUNTIME_DIR unset or empty, the folder is /tmp/zqx70-
// plus the user id, e.g. /tmp/zqx70-1000.
std::filesystem::path SimulatorFolder(const EnvironmentLookup& env) {
    if (env) {
        if (const std::optional<std::string> runtime = env("XDG_RUNTIME_DIR");
            runtime.has_value() && !runtime->empty()) {
            return fs::path(*runtime) / "zqx70";
        }
    }
    return fs::path("/tmp") / ("zqx70-" + std::to_string(::getuid()));
}

SerialDeviceFolders DefaultSerialDeviceFolders() {
    SerialDeviceFolders folders;
    folders.simulatorFolders = {ProgramFolder(), SimulatorFolder()};
    return folders;
}

namespace {

// Entries of `folder` whose names start with `prefix`, sorted; nothing when it cannot be read.
std::vector<std::string> EntriesWithPrefix(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> found;
    std::error_code ec;
    // The error_code form turns a missing or unreadable folder into an empty list instead of an
    // exception.
    fs::directory_iterator it(folder, ec);
    if (ec) {
        return found;
    }
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) {
            // The full path is kept, so callers get openable paths rather than bare names.
            found.push_back(entry.path().string());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// A symbolic link whose target is in a "pts" folder and exists.
bool IsLiveSimulatorLink(const fs::path& path) {
    std::error_code ec;
    // symlink_status tests the link itself without following it.
    if (!fs::is_symlink(fs::symlink_status(path, ec)) || ec) {
        return false;
    }
    const fs::path target = fs::read_symlink(path, ec);
    // Only the target's last folder must be "pts": /dev/pts/3 passes, /dev/tty3 does not.
    if (ec || target.parent_path().filename() != "pts") {
        return false;
    }
    // A relative target is resolved against the link's own folder.
    const fs::path resolved = target.is_absolute() ? target : path.parent_path() / target;
    return fs::exists(resolved, ec) && !ec;
}

}  // namespace

std::vector<std::string> FindSerialDevices(const SerialDeviceFolders& folders) {
    // The stable names come first: they stay the same whichever order adapters are plugged in.
    std::vector<std::string> devices = EntriesWithPrefix(folders.dev / "serial" / "by-id", "");
    // Each prefix is sorted on its own, so every ttyUSB entry precedes every ttyACM entry.
    for (const char* prefix : {"ttyUSB", "ttyACM"}) {
        for (const std::string& d : EntriesWithPrefix(folders.dev, prefix)) {
            devices.push_back(d);
        }
    }
    std::vector<std::string> simulators;
    for (const fs::path& folder : folders.simulatorFolders) {
        for (const std::string& entry : EntriesWithPrefix(folder, "")) {
            if (IsLiveSimulatorLink(entry)) {
                simulators.push_back(entry);
            }
        }
    }
    std::sort(simulators.begin(), simulators.end());
    for (std::string& s : simulators) {
        // Kept simulators join devices at once, so a path found twice is also added only once.
        if (std::find(devices.begin(), devices.end(), s) == devices.end()) {
            devices.push_back(std::move(s));
        }
    }
    return devices;
}

}  // namespace zqx
