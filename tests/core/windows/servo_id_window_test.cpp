/*
 * Tests the servo ID window's close result and AssignServoIds, which gives IDs to rows of a fixed
 * six-row array. The Rows and Ids helpers turn plain ID lists into rows and back, so each
 * expectation reads as a list of IDs.
 */
#include "core/windows/servo_id_window.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zqx {
namespace {

// Flattens the rows to their IDs in order, so a whole array compares in one EXPECT_EQ.
std::vector<int> Ids(const std::array<CServoParamData, 6>& rows) {
    std::vector<int> ids;
    for (const CServoParamData& r : rows) {
        ids.push_back(r.Id);
    }
    return ids;
}

// Value-initialises six rows and sets only their IDs, so all other fields are default.
std::array<CServoParamData, 6> Rows(std::array<int, 6> ids) {
    std::array<CServoParamData, 6> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].Id = ids[i];
    }
    return rows;
}

// Confirming returns whatever choice is selected, and dismissing always gives Cancelled;
// Initialize converts to 1.
TEST(ServoIdWindowTest, ResultOfTheClosingButton) {
    ServoIdWindowValues values;
    EXPECT_EQ(values.selection, ServoIdChoice::FindUnused);  // selected when it opens
    EXPECT_EQ(ServoIdWindowResult(values, true), ServoIdChoice::FindUnused);
    EXPECT_EQ(ServoIdWindowResult(values, false), ServoIdChoice::Cancelled);
    values.selection = ServoIdChoice::Initialize;
    EXPECT_EQ(ServoIdWindowResult(values, true), ServoIdChoice::Initialize);
    EXPECT_EQ(static_cast<int>(ServoIdWindowResult(values, true)), 1);
}

TEST(ServoIdWindowTest, NewRowsTakeTheSmallestUnusedIds) {
    // Rows 3 and 4 (ids 60, 3 from the template) are new; the listed rows use 1, 2 and 5.
    auto rows = Rows({1, 2, 5, 60, 3, 40});
    // Row 5 (ID 40) lies past the count of 5 and keeps its ID.
    EXPECT_TRUE(AssignServoIds(rows, 3, 5, ServoIdChoice::FindUnused));
    EXPECT_EQ(Ids(rows), (std::vector<int>{1, 2, 5, 3, 4, 40}));
}

TEST(ServoIdWindowTest, InitializeRenumbersEveryListedRow) {
    auto rows = Rows({9, 8, 7, 6, 5, 4});
    // Every row up to index 4 is numbered 1 to 5 in row order, whatever it held; the last row
    // keeps 4.
    EXPECT_TRUE(AssignServoIds(rows, 2, 4, ServoIdChoice::Initialize));
    EXPECT_EQ(Ids(rows), (std::vector<int>{1, 2, 3, 4, 5, 4}));
}

TEST(ServoIdWindowTest, CancelledOrOutOfRangeCountsChangeNothingUnsafe) {
    auto rows = Rows({1, 2, 5, 60, 3, 40});
    // A Cancelled choice returns false and writes nothing.
    EXPECT_FALSE(AssignServoIds(rows, 3, 5, ServoIdChoice::Cancelled));
    EXPECT_EQ(Ids(rows), (std::vector<int>{1, 2, 5, 60, 3, 40}));
    // Counts beyond the rows are limited to them.
    EXPECT_TRUE(AssignServoIds(rows, 3, 100, ServoIdChoice::FindUnused));
    // With the count capped at six, rows 3 to 5 take the free IDs 3, 4 and then 6, skipping the
    // listed 5.
    EXPECT_EQ(Ids(rows), (std::vector<int>{1, 2, 5, 3, 4, 6}));
}

}  // namespace
}  // namespace zqx
