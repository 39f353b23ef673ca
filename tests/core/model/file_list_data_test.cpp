/*
 * Tests for the file list, whose records are found by id, not by position. Adding by name takes
 * the smallest id not in use. AddWithId and adding a full record keep the id they are given, and
 * refuse one already taken or negative.
 */
#include "core/model/file_list_data.h"

#include <gtest/gtest.h>

namespace zqx {
namespace {

// Ids 0, 1 and 2 are taken, then 1 is freed and reused, then 3 is taken. The explicit id 10 leaves
// 4 as the next smallest free id. Records added by name get Flag 0 and transfer values 1 to 6 of
// 0, while number 7 reads -1.
TEST(FileListDataTest, AddByNameTakesTheSmallestFreeIdAndTheDefaults) {
    CFileListData list;
    EXPECT_EQ(list.Add("a.pos"), 0);
    EXPECT_EQ(list.Add("b.pos"), 1);
    EXPECT_EQ(list.Add("c.pos"), 2);
    EXPECT_TRUE(list.Remove(1));
    EXPECT_EQ(list.Add("d.pos"), 1);
    EXPECT_EQ(list.Add("e.pos"), 3);
    EXPECT_EQ(list.AddWithId(10, "f.pos"), 10);
    EXPECT_EQ(list.Add("g.pos"), 4);

    const tagFILELISTDATA* r = list.FindById(1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Name, "d.pos");
    EXPECT_EQ(r->Flag, 0);
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(r->TransferValue(n), 0) << n;
    }
    EXPECT_EQ(r->TransferValue(7), -1);
}

TEST(FileListDataTest, AddingAnIdInUseIsRefused) {
    CFileListData list;
    EXPECT_EQ(list.AddWithId(3, "a.mtn"), 3);
    EXPECT_EQ(list.AddWithId(3, "b.mtn"), CFileListData::kNone);

    tagFILELISTDATA full;
    full.Id = 3;
    full.Name = "c.mtn";
    EXPECT_EQ(list.Add(full), -1);
    full.Id = 4;
    full.Flag = 1;
    full.Values = {1, 2, 3, 255, 5, 255, 7};
    EXPECT_EQ(list.Add(full), 4);
    EXPECT_EQ(*list.FindById(4), full);

    // A negative id would be indistinguishable from a refusal.
    EXPECT_EQ(list.AddWithId(-1, "d.mtn"), -1);
    full.Id = -7;
    EXPECT_EQ(list.Add(full), -1);
    EXPECT_EQ(list.Size(), 2);
}

// Names match exactly, including case and trailing spaces. With two records of one name, the first
// added (id 5) wins, not the lower id.
TEST(FileListDataTest, IdOfNameMatchesExactlyAndReturnsTheFirst) {
    CFileListData list;
    list.AddWithId(5, "walk.mtn");
    list.AddWithId(2, "walk.mtn");
    EXPECT_EQ(list.IdOfName("walk.mtn"), 5);
    EXPECT_EQ(list.IdOfName("Walk.mtn"), -1);
    EXPECT_EQ(list.IdOfName("walk.mtn "), -1);
    EXPECT_EQ(list.IdOfName("walk"), -1);
}

TEST(FileListDataTest, GetRemoveAndClear) {
    CFileListData list;
    list.Add("a");
    list.Add("b");
    ASSERT_NE(list.Get(1), nullptr);
    EXPECT_EQ(list.Get(1)->Name, "b");
    EXPECT_EQ(list.Get(2), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_FALSE(list.Remove(9));
    EXPECT_EQ(list.Size(), 2);
    list.Clear();
    EXPECT_EQ(list.Size(), 0);
    EXPECT_EQ(list.Add("c"), 0);
}

// Transfer values 1 to 7 map onto Values[0] to Values[6]. Numbers 0, 8 and -1 are refused on set
// and read as 0.
TEST(FileListDataTest, TransferValuesAreNumberedOneToSeven) {
    tagFILELISTDATA r;
    EXPECT_TRUE(r.SetTransferValue(1, 11));
    EXPECT_TRUE(r.SetTransferValue(7, 77));
    EXPECT_EQ(r.Values[0], 11);
    EXPECT_EQ(r.Values[6], 77);
    EXPECT_EQ(r.TransferValue(1), 11);
    EXPECT_EQ(r.TransferValue(7), 77);
    for (int bad : {0, 8, -1}) {
        EXPECT_FALSE(r.SetTransferValue(bad, 5)) << bad;
        EXPECT_EQ(r.TransferValue(bad), 0) << bad;
    }
}

}  // namespace
}  // namespace zqx
