/*
 * Maps the port names a project stores onto serial device paths. ComPortNumber parses a COM name,
 * a PortNameMap holds the [PORTS] overrides that FromIni reads, and DevicePath resolves a name
 * through those overrides or through the /dev/ttyS default.
 */
#include "core/link/port_names.h"

#include <utility>

namespace zqx {

std::optional<int> ComPortNumber(std::string_view portName) {
    // Four or five characters means "COM" plus one or two digits, so digits below is never empty
    // and digits[0] always exists.
    if (portName.size() < 4 || portName.size() > 5) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const char c = portName[i];
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper != "COM"[i]) {
            return std::nullopt;
        }
    }
    const std::string_view digits = portName.substr(3);
    // A leading zero is refused, so "COM07" and "COM0" name no port, while "com7" gives 7.
    if (digits[0] == '0') {
        return std::nullopt;
    }
    int number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        number = number * 10 + (c - '0');
    }
    if (number < 1 || number > kMaxComNumber) {
        return std::nullopt;
    }
    return number;
}

PortNameMap PortNameMap::FromIni(const IniFile& settings) {
    PortNameMap map;
    for (int n = 1; n <= kMaxComNumber; ++n) {
        std::optional<std::string> device =
            settings.GetString(kPortsSection, "COM" + std::to_string(n));
        // A key with an empty value is dropped by SetDevice, so DevicePath falls back to
        // /dev/ttyS<n-1> for it.
        if (device) {
            map.SetDevice(n, std::move(*device));
        }
    }
    return map;
}

void PortNameMap::SetDevice(int comNumber, std::string device) {
    if (comNumber < 1 || comNumber > kMaxComNumber) {
        return;
    }
    if (device.empty()) {
        m_devices.erase(comNumber);
    } else {
        m_devices[comNumber] = std::move(device);
    }
}

std::optional<std::string> PortNameMap::DevicePath(std::string_view portName) const {
    if (portName.find('/') != std::string_view::npos) {
        return std::string(portName);
    }
    const std::optional<int> number = ComPortNumber(portName);
    if (!number) {
        return std::nullopt;
    }
    const auto it = m_devices.find(*number);
    if (it != m_devices.end()) {
        return it->second;
    }
    // COM numbers start at 1 and ttyS devices at 0, so COM3 with no entry becomes /dev/ttyS2.
    return "/dev/ttyS" + std::to_string(*number - 1);
}

PortNameMapLoad LoadPortNameMap(const std::filesystem::path& settingsFile) {
    PortNameMapLoad result;
    IniFile ini;
    result.status = ini.Load(settingsFile);
    // When the load fails the map stays empty, so every COM name resolves to its /dev/ttyS
    // default.
    if (result.status == IniStatus::Ok) {
        result.map = PortNameMap::FromIni(ini);
    }
    return result;
}

}  // namespace zqx
