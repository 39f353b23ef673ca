/*
 * Converts between ticks of 100 ms and the text mm:ss:cc, whose last field is the tenths digit
 * followed by 0.
 */
#include "core/editors/play_time_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace zqx {

PlayTimeText MakePlayTimeText(int ticks) {
    PlayTimeText t;
    t.ticks = std::clamp(ticks, 0, kMaxPlayTimeTicks);
    char buf[16];
    // E.g. 1234 ticks: 1234 / 600 = 2 minutes, 634 % 600... that is 34 / 10 = 3 seconds and 4
    // tenths, giving "02:03:40".
    std::snprintf(buf, sizeof buf, "%02d:%02d:%d0", t.ticks / 600, (t.ticks % 600) / 10,
                  t.ticks % 10);
    t.text = buf;
    return t;
}

std::optional<int> ParsePlayTimeText(std::string_view text) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') {
        return std::nullopt;
    }
    int parts[3] = {0, 0, 0};
    for (int p = 0; p < 3; ++p) {
        const char hi = text[static_cast<std::size_t>(p * 3)];
        const char lo = text[static_cast<std::size_t>(p * 3 + 1)];
        if (!std::isdigit(static_cast<unsigned char>(hi)) ||
            !std::isdigit(static_cast<unsigned char>(lo))) {
            return std::nullopt;
        }
        parts[p] = (hi - '0') * 10 + (lo - '0');
    }
    // Only the digits are checked. "02:03:40" gives 1200 + 30 + 40 / 10 = 1234, and the last
    // field's units digit is dropped.
    return parts[0] * 600 + parts[1] * 10 + parts[2] / 10;
}

}  // namespace zqx
