#pragma once

// Edit fields that hold a decimal number with one decimal ("+001.0"): the capture threshold of
// the pose editor and of the default settings window, the servo moving time. A field is
// rewritten by these rules when it loses focus (LeaveDecimalField) or its spin is used
// (StepDecimalField); the window shows the text and beeps when asked to.

#include <cstdint>
#include <string>
#include <string_view>

namespace zqx {

// The capture threshold's range, degrees.
inline constexpr double kThresholdMin = 0.0;
inline constexpr double kThresholdMax = 10.0;

// A field rewritten when it loses focus or its spin is used.
struct FieldLeave {
    std::string text;
    bool beep = false;  // the value was outside its range (low beep, 300 Hz, 200 ms)

    bool operator==(const FieldLeave&) const = default;
};

// A value shown with one decimal: "+%05.1f", or "%05.1f" when negative (rounded to tenths first).
std::string DecimalFieldText(double value);

// The text read as a decimal number; above hi becomes hi and below lo becomes lo, each with a
// beep; a value above -0.1 and not above 0 becomes 0; shown with DecimalFieldText.
FieldLeave LeaveDecimalField(std::string_view text, double lo, double hi);
// +1.0 (step > 0) or -1.0, held within lo..hi without a beep.
FieldLeave StepDecimalField(std::string_view text, int step, double lo, double hi);

// The capture threshold field: LeaveDecimalField / StepDecimalField within 0.0..10.0.
FieldLeave LeaveThresholdField(std::string_view text);
FieldLeave StepThresholdField(std::string_view text, int step);

// A value in tenths, rounded, held within the int32 range: 1.5 -> 15.
std::int32_t ClampedTenths(double value);

// A typed decimal number of seconds in ticks of 0.1 s: the text read as a decimal number
// (ParseLeadingDouble), times 10, truncated toward zero, held within the int32 range. The
// product is taken as the decimal text means it, so "6.1" gives 61 (not 60, as a bare
// floating-point product would) and "6.19" gives 61.
std::int32_t TypedTenths(std::string_view text);

}  // namespace zqx
