#pragma once

// Id lists as the command lines write them: "1-20", "3,5,10-12". Items are separated by commas;
// an item is an id or a range FIRST-LAST of ids, each a whole number (ParseWholeNumber, so
// "0x0A" is 10) from the caller's smallest to its largest id. `zqx70 robot --reversed` and
// `zqx70-sim --servos` / `--missing` take their servo ids this way.

#include <string_view>
#include <vector>

namespace zqx {

enum class IdListError {
    None,
    BadId,      // `where` is not a whole number from the smallest to the largest id
    Backwards,  // the range `where` ends below its start
};

struct IdList {
    IdListError error = IdListError::None;
    std::vector<int> ids;    // ascending, each once; empty unless error is None
    std::string_view where;  // the offending part of the text (a view into it) on an error
};

// The ids of the list; the first problem, from left to right, is reported. An empty text and an
// empty item ("1,,2") are a BadId with an empty `where`.
IdList ParseIdList(std::string_view text, int minId, int maxId);

}  // namespace zqx
