#pragma once

// The rules of the default settings window, which edits the connection and capture settings of
// the open project: COM port, baud rate, capture threshold, servo moving time and the project
// folder. The dialog holds a DefaultSettingsValues (setValues / values) with the texts of its
// fields and combos, rewrites a field with LeaveThresholdField / LeaveTimeField when it loses
// focus (beeping when asked to), and on "Update" calls UpdateDefaultSettings, which validates
// the texts step by step and stores them into the project. A failing step shows its message
// and focuses its field; what earlier steps stored stays stored.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/link/port_names.h"
#include "core/model/decimal_field.h"
#include "core/model/project_data.h"

namespace zqx {

// The first item of the port combo is CProjectData::kNoComPort: no port.
// COM1..COM64 follow it.
inline constexpr int kComPortCount = 64;

// Field ranges, seconds (the capture threshold's are in decimal_field.h).
inline constexpr double kServoTimeMin = 1.0;
inline constexpr double kServoTimeMax = 5.0;

struct DefaultSettingsValues {
    std::string portName;   // text of the port combo
    std::string speed;      // text of the baud rate combo
    std::string threshold;  // capture threshold field, degrees ("+001.0")
    std::string servoTime;  // servo moving time field, seconds ("+001.0")
    std::string dataPath;   // project folder (hidden field)

    bool operator==(const DefaultSettingsValues&) const = default;
};

// The window's fields for a project: its folder, port name, speed (shown as "115200" when the
// project's speed is not one the combo offers, so that Update stores a usable speed), capture
// setting and servo time shown as value / 10 (TenthsText).
DefaultSettingsValues OpenDefaultSettings(const CProjectData& project);

// A value in tenths shown as value / 10 with "+%05.1f", or "%05.1f" when negative:
// 10 -> "+001.0", 100 -> "+010.0", -5 -> "-00.5".
std::string TenthsText(std::int32_t tenths);

// The items of the port combo: "----------", "COM1".."COM64", then the extra device names the
// program found (serial devices, simulators) that are not already listed, then the project's
// own port name when it is none of these, so that the combo can show it.
std::vector<std::string> PortChoices(std::span<const std::string> extraDevices,
                                     std::string_view projectPort = {});
// The items of the baud rate combo: the one line rate the board speaks (kBoardLineRate).
std::vector<std::string> SpeedChoices();

// The capture threshold field and spin: LeaveThresholdField, StepThresholdField
// (core/model/decimal_field.h).
// Servo moving time field: held within 1..5 with a beep when outside.
FieldLeave LeaveTimeField(std::string_view text);
// Servo moving time spin: +1.0 / -1.0 within 1.0..5.0.
FieldLeave StepTimeField(std::string_view text, int step);

// Update's outcome; the numbers are the message numbers shown.
enum class DefaultSettingsStatus : int {
    Ok = 0,
    NoDataPath = kMsgInputDataPath,                 // focus the path field
    ThresholdOutOfRange = kMsgThresholdOutOfRange,  // focus the threshold field
    TimeOutOfRange = kMsgTimeOutOfRange,            // focus the time field
};

// "Update", step by step: the path must not be empty (33), then it is stored as the project
// folder; the threshold must not be negative (34), then threshold x 10 (rounded) is stored as
// the capture setting; the time must not be below 1 (35), then time x 10 (rounded) is stored
// as the servo time, the port text as the COM port and the speed text read as an integer as the
// communication speed. A failing step leaves what earlier steps stored in place.
DefaultSettingsStatus UpdateDefaultSettings(const DefaultSettingsValues& values,
                                            CProjectData& project);

}  // namespace zqx
