#include "core/windows/default_settings_window.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "core/model/fields.h"

namespace zqx {

namespace {

// A field's text as a decimal number: leading blanks, an optional sign, digits with an optional
// decimal point; the longest such prefix counts, and a text without one reads as 0. Independent
// of the process locale.
double ParseDecimal(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto [ptr, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    (void)ptr;
    if (ec != std::errc() || !std::isfinite(value)) {
        return 0.0;
    }
    return negative ? -value : value;
}

// A combo text as an integer: leading blanks, an optional sign, the leading digits (none: 0),
// held within the int32 range.
std::int32_t ParseInteger(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        value = std::min<long long>(value * 10 + (c - '0'), 1LL << 40);
    }
    value = negative ? -value : value;
    return static_cast<std::int32_t>(std::clamp<long long>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Degrees (or seconds) shown with one decimal: "+%05.1f", or "%05.1f" when negative.
std::string DecimalText(double value) {
    const double shown = static_cast<double>(RoundToTenths(value)) / 10.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, shown < 0.0 ? "%05.1f" : "+%05.1f", shown);
    return buf;
}

FieldLeave Leave(std::string_view text, double lo, double hi) {
    double v = ParseDecimal(text);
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
    const double v = ParseDecimal(text) + (step > 0 ? 1.0 : -1.0);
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
    values.speed = std::find(speeds.begin(), speeds.end(), speed) != speeds.end()
                       ? speed
                       : std::string(kBoardBaudRateText);
    values.threshold = TenthsText(project.CaptureSetting);
    values.servoTime = TenthsText(project.ServoTime);
    return values;
}

std::vector<std::string> PortChoices(std::span<const std::string> extraDevices,
                                     std::string_view projectPort) {
    std::vector<std::string> names;
    names.reserve(1 + kComPortCount + extraDevices.size() + 1);
    names.emplace_back(kNoPortName);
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
    return {std::string(kBoardBaudRateText)};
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

    const double threshold = ParseDecimal(values.threshold);
    if (threshold < 0.0) {
        return DefaultSettingsStatus::ThresholdOutOfRange;
    }
    project.CaptureSetting = Tenths(threshold);

    const double time = ParseDecimal(values.servoTime);
    if (time < 1.0) {
        return DefaultSettingsStatus::TimeOutOfRange;
    }
    project.ServoTime = Tenths(time);
    project.ComPort = values.portName;
    project.ComSpeed = ParseInteger(values.speed);
    return DefaultSettingsStatus::Ok;
}

}  // namespace zqx
