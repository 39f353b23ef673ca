#pragma once

// Port names as the project and the settings windows store them, mapped onto serial devices.
// A name containing '/' is a device path and is used as it is. "COM<n>" (n from 1 to 64, written
// without leading zeros; "COM" in any letter case, as Windows device names are) is the device
// given by the key COM<n> in the [PORTS] section of the settings file, or /dev/ttyS<n-1> when the
// key is missing or empty. "----------" (no port chosen: CProjectData::kNoComPort), an empty name
// and any other text name no port at all.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/ini_file.h"

namespace zqx {

inline constexpr int kMaxComNumber = 64;
inline constexpr std::string_view kPortsSection = "PORTS";

class PortNameMap {
public:
    // The [PORTS] entries COM1..COM64 with a non-empty value.
    static PortNameMap FromIni(const IniFile& settings);

    // Sets (or, with an empty device, removes) the device of COM<number>; numbers outside
    // 1..64 are ignored.
    void SetDevice(int comNumber, std::string device);

    // The device path for a port name, or nothing when the name stands for no port.
    std::optional<std::string> DevicePath(std::string_view portName) const;

    // The devices named in the settings, by COM number.
    const std::map<int, std::string>& Devices() const { return m_devices; }

private:
    std::map<int, std::string> m_devices;
};

// The number n of a name "COM<n>" with n from 1 to 64, or nothing.
std::optional<int> ComPortNumber(std::string_view portName);

struct PortNameMapLoad {
    IniStatus status = IniStatus::Ok;
    PortNameMap map;  // the default mapping when the file could not be read
};

// Reads the [PORTS] section of the settings file at the path.
PortNameMapLoad LoadPortNameMap(const std::filesystem::path& settingsFile);

}  // namespace zqx
