// The group, analog motion and gyro sets share one contract: append-only records read by index,
// a revision carried unchanged, clear to count 0.

#include <gtest/gtest.h>

#include <type_traits>

#include "core/model/analog_data.h"
#include "core/model/group_data.h"
#include "core/model/jyro_data.h"

namespace zqx {
namespace {

template <typename Set>
class RecordSetTest : public ::testing::Test {};

using RecordSets = ::testing::Types<CGroupData, CAnalogData, CJyroData>;
TYPED_TEST_SUITE(RecordSetTest, RecordSets);

// Record is deduced from the pointer type that Get returns, so one body serves each set without
// naming its record struct.
TYPED_TEST(RecordSetTest, AddGetAndClear) {
    using Record = std::remove_cv_t<std::remove_pointer_t<decltype(TypeParam().Get(0))>>;
    TypeParam set;
    set.Revision = 12;
    Record a{};
    a.Name = "first";
    Record b{};
    b.Name = "second";
    // Add returns the new count, not the index: the first record gives 1, the second 2.
    EXPECT_EQ(set.Add(a), 1);
    EXPECT_EQ(set.Add(b), 2);
    EXPECT_EQ(set.Count(), 2);
    ASSERT_NE(set.Get(1), nullptr);
    EXPECT_EQ(set.Get(1)->Name, "second");
    // Get accepts only 0 to Count()-1, so with two records both index 2 and -1 give nullptr.
    EXPECT_EQ(set.Get(2), nullptr);
    EXPECT_EQ(set.Get(-1), nullptr);

    // Get hands out a pointer into the stored records, so a write through it shows in Records().
    set.Get(0)->Name = "renamed";
    EXPECT_EQ(set.Records()[0].Name, "renamed");

    set.Clear();
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(set.Get(0), nullptr);
    // Clear empties the records but leaves Revision as it was.
    EXPECT_EQ(set.Revision, 12);
}

// Value-initialised records hold zeroed fixed-size arrays: 128 group members, and 48 entries in
// each analog and gyro block.
TEST(RecordSetsTest, RecordsStartZeroed) {
    const tagGROUPDATA g{};
    EXPECT_EQ(g.Members.size(), 128u);
    for (std::int32_t m : g.Members) {
        EXPECT_EQ(m, 0);
    }
    EXPECT_EQ(g.Present, 0);

    const tagANALOGDATA a{};
    EXPECT_EQ(a.Left.size(), 48u);
    EXPECT_EQ(a.Left[47], 0);

    const tagJYROGDATA j{};
    for (const auto* block : {&j.XPlus, &j.XMinus, &j.ZPlus, &j.ZMinus}) {
        EXPECT_EQ(block->size(), 48u);
        EXPECT_EQ((*block)[47], 0);
    }
    EXPECT_EQ(j.Value, 0);
}

}  // namespace
}  // namespace zqx
