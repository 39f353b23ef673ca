#include "core/base/id_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zqx {
namespace {

TEST(IdListTest, ListsRangesAndRefusals) {
    struct Case {
        std::string text;
        IdListError error;
        std::vector<int> ids;  // when error is None
        std::string where;     // otherwise
    };
    const Case cases[] = {
        {"7", IdListError::None, {7}, ""},
        {"1-4", IdListError::None, {1, 2, 3, 4}, ""},
        {"3,5,10-12", IdListError::None, {3, 5, 10, 11, 12}, ""},
        // Ascending and each id once, whatever the order and overlap of the items.
        {"9,2-4,3", IdListError::None, {2, 3, 4, 9}, ""},
        {"5-5", IdListError::None, {5}, ""},
        {"1,254", IdListError::None, {1, 254}, ""},
        {"0x0A,+3", IdListError::None, {3, 10}, ""},
        // Ids outside the range, and what is not a whole number.
        {"0", IdListError::BadId, {}, "0"},
        {"255", IdListError::BadId, {}, "255"},
        {"1-255", IdListError::BadId, {}, "255"},
        {"-3", IdListError::BadId, {}, "-3"},
        {"x", IdListError::BadId, {}, "x"},
        {"2-", IdListError::BadId, {}, ""},
        {"1-2-3", IdListError::BadId, {}, "2-3"},
        {"1,,2", IdListError::BadId, {}, ""},
        {"", IdListError::BadId, {}, ""},
        {"3,", IdListError::BadId, {}, ""},
        // The first problem from the left is the one reported.
        {"0-300", IdListError::BadId, {}, "0"},
        {"5-3,0", IdListError::Backwards, {}, "5-3"},
        {"1,9-2", IdListError::Backwards, {}, "9-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        const IdList list = ParseIdList(c.text, 1, 254);
        EXPECT_EQ(list.error, c.error);
        EXPECT_EQ(list.ids, c.ids);
        EXPECT_EQ(std::string(list.where), c.where);
    }
}

}  // namespace
}  // namespace zqx
