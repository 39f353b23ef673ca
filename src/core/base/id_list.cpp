/*
 * Expands a comma-separated list of ids and inclusive ranges, such as "4,1-3", into a sorted list
 * without duplicates. Each bound must be a whole number within [minId, maxId]. Parsing stops at
 * the first bad item, recording the error kind and the offending piece of text.
 */
#include "core/base/id_list.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/base/decimal_text.h"

namespace zqx {

namespace {

std::optional<int> IdIn(std::string_view text, int minId, int maxId) {
    const std::optional<std::int64_t> value = ParseWholeNumber(text);
    // The int64 value is range-checked before narrowing, so a huge number is refused rather than
    // wrapped into range.
    if (!value || *value < minId || *value > maxId) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

}  // namespace

IdList ParseIdList(std::string_view text, int minId, int maxId) {
    IdList list;
    std::vector<int> ids;
    for (;;) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // The dash of a range; a leading '-' is the sign of a (refused) negative id.
        const std::size_t dash = item.find('-', 1);
        const std::string_view firstText = item.substr(0, dash);
        const std::string_view lastText =
            dash == std::string_view::npos ? firstText : item.substr(dash + 1);
        const std::optional<int> first = IdIn(firstText, minId, maxId);
        const std::optional<int> last = IdIn(lastText, minId, maxId);
        if (!first || !last) {
            list.error = IdListError::BadId;
            // An empty item, as in "1,,2" or "2-", fails here with an empty where.
            list.where = first ? lastText : firstText;
            return list;
        }
        if (*last < *first) {
            list.error = IdListError::Backwards;
            list.where = item;
            return list;
        }
        for (int id = *first; id <= *last; ++id) {
            ids.push_back(id);
        }
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    // Sorting and then unique merges overlaps: "4,1-3,2" collects 4,1,2,3,2 and yields 1,2,3,4.
    // ids reaches the list only when every item parsed.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    list.ids = std::move(ids);
    return list;
}

}  // namespace zqx
