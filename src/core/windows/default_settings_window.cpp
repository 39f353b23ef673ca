#include "core/windows/default_settings_window.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "core/link/protocol.h"
#include "core/model/data_file_text.h"
#include "core/model/fields.h"

namespace zqx {

namespace {

// Degrees (or seconds) shown with one decimal: "+%05.1f", or "%05.1f" when negative.
std::string DecimalText(double value) {
    const double shown = static_cast<double>(RoundToTenths(value)) / 10.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, shown < 0.0 ? "%05.1f" : "+%05.1f", shown);
    return buf;
}

FieldLeave Leave(std::string_view text, double lo, double hi) {
    double v = ParseLeadingDouble(text);
    bool beep = false;
    if (v > hi) {
        v = hi;
        beep = true;
    } else if (v < lo) {
        v = lo;
        beep = true;
    }
    if (v > -0.1 && v <= 0.0) {
        v = 0.0;
    }
    return {DecimalText(v), beep};
}

FieldLeave Step(std::string_view text, int step, double lo, double hi) {
    const double v = ParseLeadingDouble(text) + (step > 0 ? 1.0 : -1.0);
    return {DecimalText(std::clamp(v, lo, hi)), false};
}

std::int32_t Tenths(double value) {
    const std::int64_t n = RoundToTenths(value);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        n, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::string TenthsText(std::int32_t tenths) {
    return DecimalText(static_cast<double>(tenths) / 10.0);
}

DefaultSettingsValues OpenDefaultSettings(const CProjectData& project) {
    DefaultSettingsValues values;
    values.dataPath = project.ProjectFolder().string();
    values.portName = project.ComPort;
    const std::string speed = std::to_string(project.ComSpeed);
    const std::vector<std::string> speeds = SpeedChoices();
    values.speed =
        std::find(speeds.begin(), speeds.end(), speed) != speeds.end() ? speed : speeds.front();
    values.threshold = TenthsText(project.CaptureSetting);
    values.servoTime = TenthsText(project.ServoTime);
    return values;
}

std::vector<std::string> PortChoices(std::span<const std::string> extraDevices,
                                     std::string_view projectPort) {
    std::vector<std::string> names;
    names.reserve(1 + kComPortCount + extraDevices.size() + 1);
    names.emplace_back(CProjectData::kNoComPort);
    for (int n = 1; n <= kComPortCount; ++n) {
        names.push_back("COM" + std::to_string(n));
    }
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

FieldLeave LeaveThresholdField(std::string_view text) {
    return Leave(text, kThresholdMin, kThresholdMax);
}

FieldLeave StepThresholdField(std::string_view text, int step) {
    return Step(text, step, kThresholdMin, kThresholdMax);
}

FieldLeave LeaveTimeField(std::string_view text) {
    return Leave(text, kServoTimeMin, kServoTimeMax);
}

FieldLeave StepTimeField(std::string_view text, int step) {
    return Step(text, step, kServoTimeMin, kServoTimeMax);
}

DefaultSettingsStatus UpdateDefaultSettings(const DefaultSettingsValues& values,
                                            CProjectData& project) {
    if (values.dataPath.empty()) {
        return DefaultSettingsStatus::NoDataPath;
    }
    project.SetProjectFolder(values.dataPath);

    const double threshold = ParseLeadingDouble(values.threshold);
    if (threshold < 0.0) {
        return DefaultSettingsStatus::ThresholdOutOfRange;
    }
    project.CaptureSetting = Tenths(threshold);

    const double time = ParseLeadingDouble(values.servoTime);
    if (time < 1.0) {
        return DefaultSettingsStatus::TimeOutOfRange;
    }
    project.ServoTime = Tenths(time);
    project.ComPort = values.portName;
    project.ComSpeed = ParseLeadingDecimal(values.speed);
    return DefaultSettingsStatus::Ok;
}

}  // namespace zqx
