/*
 * Converts between the open project's connection and capture settings and the texts of the default
 * settings window. OpenDefaultSettings fills DefaultSettingsValues from the project, and
 * PortChoices and SpeedChoices build the combo lists. The time field helpers keep the servo time
 * inside kServoTimeMin..kServoTimeMax. UpdateDefaultSettings writes the texts back one step at a
 * time.
 */
#include "core/windows/default_settings_window.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "core/link/protocol.h"
#include "core/model/data_file_text.h"
#include "core/model/decimal_field.h"
#include "core/model/fields.h"

namespace zqx {

std::string TenthsText(std::int32_t tenths) {
    return DecimalFieldText(static_cast<double>(tenths) / 10.0);
}

DefaultSettingsValues OpenDefaultSettings(const CProjectData& project) {
    DefaultSettingsValues values;
    values.dataPath = project.ProjectFolder().string();
    values.portName = project.ComPort;
    const std::string speed = std::to_string(project.ComSpeed);
    const std::vector<std::string> speeds = SpeedChoices();
    // A speed the combo does not offer falls back to its first item, so Update later stores a
    // speed from the list. With the single choice, any other stored speed shows as kBoardLineRate.
    values.speed =
        std::find(speeds.begin(), speeds.end(), speed) != speeds.end() ? speed : speeds.front();
    values.threshold = TenthsText(project.CaptureSetting);
    values.servoTime = TenthsText(project.ServoTime);
    return values;
}

std::vector<std::string> PortChoices(std::span<const std::string> extraDevices,
                                     std::string_view projectPort) {
    std::vector<std::string> names;
    // Room for the no-port item, the numbered ports, every extra device and the project port.
    names.reserve(1 + kComPortCount + extraDevices.size() + 1);
    names.emplace_back(CProjectData::kNoComPort);
    for (int n = 1; n <= kComPortCount; ++n) {
        names.push_back("COM" + std::to_string(n));
    }
    // Empty names and names already listed are skipped. Extras {"COM3", "SIM"} with project port
    // "COM70" give the no-port item, COM1..COM64, "SIM", "COM70", since "COM3" is already there.
    const auto add = [&names](std::string_view name) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
            names.emplace_back(name);
        }
    };
    for (const std::string& device : extraDevices) {
        add(device);
    }
    add(projectPort);
    return names;
}

std::vector<std::string> SpeedChoices() {
    // The single line rate the board speaks.
    return {std::to_string(kBoardLineRate)};
}

FieldLeave LeaveTimeField(std::string_view text) {
    return LeaveDecimalField(text, kServoTimeMin, kServoTimeMax);
}

FieldLeave StepTimeField(std::string_view text, int step) {
    return StepDecimalField(text, step, kServoTimeMin, kServoTimeMax);
}

DefaultSettingsStatus UpdateDefaultSettings(const DefaultSettingsValues& values,
                                            CProjectData& project) {
    if (values.dataPath.empty()) {
        return DefaultSettingsStatus::NoDataPath;
    }
    // The folder is stored before the number checks, so a threshold or time refused below still
    // leaves the new folder in the project.
    project.SetProjectFolder(values.dataPath);

    const double threshold = ParseLeadingDouble(values.threshold);
    if (threshold < 0.0) {
        return DefaultSettingsStatus::ThresholdOutOfRange;
    }
    project.CaptureSetting = ClampedTenths(threshold);

    const double time = ParseLeadingDouble(values.servoTime);
    if (time < 1.0) {
        return DefaultSettingsStatus::TimeOutOfRange;
    }
    project.ServoTime = ClampedTenths(time);
    project.ComPort = values.portName;
    // Port and speed are stored only after both checks pass. A time of "0.5" returns
    // TimeOutOfRange with the folder and capture setting changed but port and speed untouched.
    project.ComSpeed = ParseLeadingDecimal(values.speed);
    return DefaultSettingsStatus::Ok;
}

}  // namespace zqx
