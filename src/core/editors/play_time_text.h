#pragma once

// The play-time text of the "Control" box: a time in ticks (100 ms) shown as eight characters,
// minutes, seconds and hundredths separated by colons: minutes = t / 600 ("%02d:"), seconds =
// (t mod 600) / 10 ("%02d:"), then the tenths digit followed by "0". 1234 ticks read
// "02:03:40". Times of 36000 ticks or more show 59:59:90 and keep 35999; negative times show
// 00:00:00 and keep 0. Reading a text back gives M x 600 + S x 10 + C / 10 for minutes M,
// seconds S and hundredths C.

#include <optional>
#include <string>
#include <string_view>

namespace zqx {

inline constexpr int kMaxPlayTimeTicks = 35999;

// A time and its text, the time held within 0..35999.
struct PlayTimeText {
    int ticks = 0;
    std::string text = "00:00:00";

    bool operator==(const PlayTimeText&) const = default;
};

PlayTimeText MakePlayTimeText(int ticks);

// The ticks of a text "MM:SS:CC" (two digits each); nothing when the text has another form.
std::optional<int> ParsePlayTimeText(std::string_view text);

}  // namespace zqx
