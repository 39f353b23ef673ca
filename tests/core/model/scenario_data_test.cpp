/*
 * Tests CScenarioData, a list of scenario entries that Insert keeps in start-time order and Append
 * stores as given. Entries are found by position, by ID and by playback time. Update rewrites
 * chosen fields and moves the entry to its new place. Length reports where the last listed entry
 * ends. Entry builds an entry with a default play time and name, and Ids lists the IDs in stored
 * order.
 */
#include "core/model/scenario_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace zqx {
namespace {

using ::testing::ElementsAre;

tagSCENARIODATA Entry(std::int32_t id, std::int32_t start, std::int32_t play = 10,
                      const char* name = "walk.mtn") {
    return tagSCENARIODATA{id, start, play, name};
}

std::vector<std::int32_t> Ids(const CScenarioData& s) {
    std::vector<std::int32_t> ids;
    for (const tagSCENARIODATA& e : s.Entries()) {
        ids.push_back(e.ID);
    }
    return ids;
}

TEST(ScenarioDataTest, InsertKeepsStartOrderAndEqualTimesInInsertionOrder) {
    CScenarioData s;
    // Insert returns the index it placed the entry at. Start 50 lands at 1, between starts 0 and
    // 100, and a second start of 100 goes after the first one.
    EXPECT_EQ(s.Insert(Entry(1, 0)), 0);
    EXPECT_EQ(s.Insert(Entry(2, 100)), 1);
    EXPECT_EQ(s.Insert(Entry(3, 100)), 2);
    EXPECT_EQ(s.Insert(Entry(4, 50)), 1);
    EXPECT_THAT(Ids(s), ElementsAre(1, 4, 2, 3));
    EXPECT_EQ(s.Size(), 4);
}

TEST(ScenarioDataTest, LookupsByIndexAndId) {
    CScenarioData s;
    s.Insert(Entry(7, 0));
    s.Insert(Entry(9, 20));
    ASSERT_NE(s.FindById(9), nullptr);
    EXPECT_EQ(s.FindById(9)->StartTime, 20);
    EXPECT_EQ(s.FindById(8), nullptr);
    EXPECT_EQ(s.IndexOfId(9), 1);
    EXPECT_EQ(s.Get(1)->ID, 9);
    EXPECT_EQ(s.Get(2), nullptr);
    EXPECT_EQ(s.Get(-1), nullptr);
}

TEST(ScenarioDataTest, RemoveById) {
    CScenarioData s;
    s.Insert(Entry(1, 0));
    s.Insert(Entry(2, 10));
    EXPECT_FALSE(s.Remove(5));
    EXPECT_TRUE(s.Remove(1));
    EXPECT_THAT(Ids(s), ElementsAre(2));
    s.Clear();
    EXPECT_TRUE(s.Empty());
}

TEST(ScenarioDataTest, UpdateCombinesTheChosenPartsAndReinserts) {
    CScenarioData s;
    s.Insert(Entry(1, 0, 10, "a.mtn"));
    s.Insert(Entry(2, 100, 20, "b.mtn"));
    s.Insert(Entry(3, 200, 30, "c.mtn"));

    const tagSCENARIODATA values{99, 150, 77, "new.mtn"};
    // Only the parts named in the mask change, and the ID is never taken from the values. Entry 1
    // gets start 150 but keeps play 10 and a.mtn, then moves after the entry starting at 100.
    ASSERT_TRUE(s.Update(1, values, CScenarioData::kUpdateStartTime));
    EXPECT_THAT(Ids(s), ElementsAre(2, 1, 3));
    EXPECT_EQ(*s.FindById(1), (tagSCENARIODATA{1, 150, 10, "a.mtn"}));

    ASSERT_TRUE(
        s.Update(3, values, CScenarioData::kUpdatePlayTime | CScenarioData::kUpdateMotionName));
    EXPECT_EQ(*s.FindById(3), (tagSCENARIODATA{3, 200, 77, "new.mtn"}));
    EXPECT_THAT(Ids(s), ElementsAre(2, 1, 3));

    // A mask of 7 takes all three parts: start time, play time and name change together.
    ASSERT_TRUE(s.Update(2, values, 7));
    EXPECT_EQ(*s.FindById(2), (tagSCENARIODATA{2, 150, 77, "new.mtn"}));
    // Re-inserted after the entry that already starts at 150.
    EXPECT_THAT(Ids(s), ElementsAre(1, 2, 3));

    const CScenarioData before = s;
    // An unknown ID returns false and leaves the whole set equal to the copy taken before.
    EXPECT_FALSE(s.Update(42, values, 7));
    EXPECT_EQ(s, before);
}

TEST(ScenarioDataTest, EntryAtTime) {
    CScenarioData s;
    // With no entries the result is kNoEntries, which equals -1.
    EXPECT_EQ(s.EntryAtTime(0), CScenarioData::kNoEntries);
    EXPECT_EQ(s.EntryAtTime(0), -1);

    s.Insert(Entry(1, 200, 50));
    s.Insert(Entry(2, 400, 50));
    // EntryAtTime gives the last entry whose start is at or before t, whatever its play time.
    // Times before the first start give -2, the value checked below as kBeforeFirst. Entry 0 ends
    // at 200 + 50 = 250 yet still covers t = 399.
    const struct {
        std::int32_t t;
        int index;
    } cases[] = {{0, -2},  {100, -2}, {199, -2}, {200, 0}, {250, 0},
                 {399, 0}, {400, 1},  {10000, 1}};  // the gap 250..399 belongs to entry 0
    for (const auto& c : cases) {
        EXPECT_EQ(s.EntryAtTime(c.t), c.index) << "t = " << c.t;
    }

    CScenarioData fromZero;
    fromZero.Insert(Entry(1, 0, 50));
    EXPECT_EQ(fromZero.EntryAtTime(0), 0);
    EXPECT_EQ(fromZero.EntryAtTime(75), 0);
    // -1 lies before a start of 0, so even an entry at time zero does not cover it.
    EXPECT_EQ(fromZero.EntryAtTime(-1), CScenarioData::kBeforeFirst);
}

TEST(ScenarioDataTest, LengthIsTheEndOfTheLastEntryInTheList) {
    CScenarioData s;
    EXPECT_EQ(s.Length(), 0);
    s.Insert(Entry(1, 0, 120));
    s.Insert(Entry(2, 120, 80));
    // Length is the start plus the play time of the last entry: 120 + 80 = 200.
    EXPECT_EQ(s.Length(), 200);

    // Appended as a file gives them, without re-sorting: the last in the list counts.
    CScenarioData loaded;
    loaded.Append(Entry(1, 500, 10));
    loaded.Append(Entry(2, 0, 100));
    EXPECT_THAT(Ids(loaded), ElementsAre(1, 2));
    // Entry 1 ends at 510 but is not last; entry 2 ends at 0 + 100, so Length is 100.
    EXPECT_EQ(loaded.Length(), 100);

    CScenarioData huge;
    huge.Insert(Entry(1, std::numeric_limits<std::int32_t>::max(), 10));
    // INT32_MAX plus a play time of 10 would overflow; Length stops at INT32_MAX instead.
    EXPECT_EQ(huge.Length(), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace zqx
