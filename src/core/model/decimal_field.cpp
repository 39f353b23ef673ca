/*
 * Turns typed text into the one-decimal text of an edit field, and numbers into tenths. Leaving a
 * field clamps to lo..hi with a beep, while a spin step moves by exactly one without a beep. Both
 * paths show the result through DecimalFieldText, which rounds with RoundToTenths before
 * formatting.
 */
#include "core/model/decimal_field.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/base/decimal_text.h"
#include "core/model/fields.h"

namespace zqx {

std::string DecimalFieldText(double value) {
    const double shown = static_cast<double>(RoundToTenths(value)) / 10.0;
    char buf[64];
    // The width 5 counts the sign, digits and point, so 1.5 prints "+001.5" ('+' is outside the
    // width) and -1.5 prints "-01.5" (the sign takes one zero's place).
    std::snprintf(buf, sizeof buf, shown < 0.0 ? "%05.1f" : "+%05.1f", shown);
    return buf;
}

FieldLeave LeaveDecimalField(std::string_view text, double lo, double hi) {
    double v = ParseLeadingDouble(text);
    bool beep = false;
    if (v > hi) {
        v = hi;
        beep = true;
    } else if (v < lo) {
        v = lo;
        beep = true;
    }
    // Without this, -0.05 would round half away from zero to -0.1 and show "-00.1"; values from
    // just above -0.1 up to 0 show "+000.0" instead.
    if (v > -0.1 && v <= 0.0) {
        v = 0.0;
    }
    return {DecimalFieldText(v), beep};
}

FieldLeave StepDecimalField(std::string_view text, int step, double lo, double hi) {
    // Only the sign of step counts, so step 0 steps down; a clamped result gives no beep.
    const double v = ParseLeadingDouble(text) + (step > 0 ? 1.0 : -1.0);
    return {DecimalFieldText(std::clamp(v, lo, hi)), false};
}

FieldLeave LeaveThresholdField(std::string_view text) {
    return LeaveDecimalField(text, kThresholdMin, kThresholdMax);
}

FieldLeave StepThresholdField(std::string_view text, int step) {
    return StepDecimalField(text, step, kThresholdMin, kThresholdMax);
}

std::int32_t ClampedTenths(double value) {
    // RoundToTenths can return up to 9e17, beyond int32, so the clamp comes before the narrowing
    // cast.
    const std::int64_t n = RoundToTenths(value);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        n, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t TypedTenths(std::string_view text) {
    const double value = ParseLeadingDouble(text) * 10.0;
    // A decimal fraction such as 6.1 is held just below its value; the nudge is far below the
    // tenth of a tick that a typed number can mean, and far above the representation error.
    const double nudged = value + (value < 0.0 ? -1e-6 : 1e-6);
    const double lo = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    const double hi = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    // The clamp comes before the cast so that a huge typed value, such as "1e12", gives the int32
    // limit.
    return static_cast<std::int32_t>(std::clamp(std::trunc(nudged), lo, hi));
}

}  // namespace zqx
