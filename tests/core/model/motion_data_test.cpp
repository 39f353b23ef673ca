/*
 * Tests CMotionData, which holds a motion as a time-ordered list of keyframes, each carrying
 * pose-name references, LED options and buzzer options. Entries are added by id, and LED options
 * by id plus channel. Adding an id that already exists replaces the old entry, and moving or
 * removing an entry drops any keyframe left with nothing in it. Times are clamped to the keyframe
 * range 0..999999 before lookup. Queries such as FindPoseNeighbours, ActiveLed, ActiveBuzzer and
 * MotionLength walk the keyframes in order, and the reserved numbers keep their text as read until
 * they are set.
 */
#include "core/model/motion_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace zqx {
namespace {

using ::testing::ElementsAre;

// Collects keyframe times in list order, so tests can check ordering with ElementsAre.
std::vector<std::int32_t> Times(const CMotionData& m) {
    std::vector<std::int32_t> times;
    for (const tagMOTIONDATA& k : m.Keyframes()) {
        times.push_back(k.Time());
    }
    return times;
}

// A default motion has no keyframes and a length of 0, and its reserved text is eight zeros. An
// index with nothing at it gives nullptr. With no pose keyframes, both neighbours are -1.
TEST(MotionDataTest, NewMotionIsEmptyWithZeroReservedNumbers) {
    const CMotionData m;
    EXPECT_EQ(m.KeyframeCount(), 0);
    EXPECT_EQ(m.ReservedText(), "00000000");
    EXPECT_EQ(m.MotionLength(), 0);
    EXPECT_EQ(m.PoseNameCount(), 0);
    EXPECT_EQ(m.GetKeyframe(0), nullptr);
    EXPECT_EQ(m.FindPoseNeighbours(0), (CMotionData::PoseNeighbours{-1, -1}));
}

TEST(MotionDataTest, ReservedNumbersKeepTheirText) {
    CMotionData m;
    // ParseReserved splits the eight characters into two four-digit numbers, here 1234 and 5678,
    // and keeps the text exactly as given.
    m.ParseReserved("12345678");
    EXPECT_EQ(m.Reserved1(), 1234);
    EXPECT_EQ(m.Reserved2(), 5678);
    EXPECT_EQ(m.ReservedText(), "12345678");
    // Text that is not digits is still kept verbatim.
    m.ParseReserved("####----");
    EXPECT_EQ(m.ReservedText(), "####----");
    // SetReserved rebuilds the text, clamping each number to four digits: 7 becomes "0007" and
    // 12345 becomes "9999".
    m.SetReserved(7, 12345);
    EXPECT_EQ(m.ReservedText(), "00079999");
}

TEST(MotionDataTest, FindKeyframeCreatesInTimeOrder) {
    CMotionData m;
    // Without the create flag, a missing time gives nullptr and adds nothing.
    EXPECT_EQ(m.FindKeyframe(50), nullptr);
    EXPECT_EQ(m.KeyframeCount(), 0);

    // With create set, each new time is inserted at its sorted place. The second 30 returns the
    // existing keyframe, so four keyframes remain.
    for (std::int32_t t : {50, 10, 30, 60, 30}) {
        tagMOTIONDATA* k = m.FindKeyframe(t, true);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->Time(), t);
    }
    EXPECT_THAT(Times(m), ElementsAre(10, 30, 50, 60));
    // A keyframe's text is "KFRM" followed by its time in six digits.
    EXPECT_EQ(m.GetKeyframe(1)->Text(), "KFRM000030");
    EXPECT_EQ(m.IndexOfKeyframe(50), 2);
    EXPECT_EQ(m.IndexOfKeyframe(40), -1);
    EXPECT_EQ(m.GetKeyframe(4), nullptr);
    EXPECT_EQ(m.GetKeyframe(-1), nullptr);
}

// Times are clamped before lookup, so 2000000 finds the keyframe at 999999 and -5 finds the one at
// 0. No extra keyframes are made.
TEST(MotionDataTest, TimesBeyondTheKeyframeRangeShareTheClampedKeyframe) {
    CMotionData m;
    m.FindKeyframe(999999, true);
    EXPECT_EQ(m.FindKeyframe(2000000, true), m.FindKeyframe(999999));
    m.FindKeyframe(0, true);
    EXPECT_EQ(m.FindKeyframe(-5, true), m.FindKeyframe(0));
    EXPECT_THAT(Times(m), ElementsAre(0, 999999));
}

// AddKeyframe inserts whole keyframes by time without merging equal times, so two keyframes at 20
// stay separate.
TEST(MotionDataTest, AddKeyframeKeepsTimeOrder) {
    CMotionData m;
    for (std::int32_t t : {0, 20, 10, 20}) {
        tagMOTIONDATA k(t);
        k.Poses.emplace_back(t, t, "p.pos");
        m.AddKeyframe(k);
    }
    EXPECT_THAT(Times(m), ElementsAre(0, 10, 20, 20));
    // Equal times keep the given order.
    EXPECT_EQ(m.GetKeyframe(2)->Poses[0].Id(), 20);
}

// Re-adding id 1 at time 30 first takes it out of the keyframe at 10. That keyframe is left empty
// and is dropped, which leaves times 20 and 30 and two pose names.
TEST(MotionDataTest, AddingAnExistingPoseIdMovesItAndDropsTheEmptiedKeyframe) {
    CMotionData m;
    m.AddPoseName(CPoseNameData(1, 10, "a.pos"));
    m.AddPoseName(CPoseNameData(2, 20, "b.pos"));
    m.AddPoseName(CPoseNameData(1, 30, "c.pos"));
    EXPECT_THAT(Times(m), ElementsAre(20, 30));
    EXPECT_EQ(m.PoseNameCount(), 2);
    ASSERT_NE(m.FindPoseName(1), nullptr);
    EXPECT_EQ(m.FindPoseName(1)->Name(), "c.pos");
    EXPECT_EQ(m.FindPoseName(1)->Time(), 30);
    EXPECT_EQ(m.FindKeyframeOfPoseName(1), 1);
}

TEST(MotionDataTest, MovingAPoseKeepsAKeyframeThatStillHoldsSomething) {
    CMotionData m;
    m.AddPoseName(CPoseNameData(1, 10, "a.pos"));
    m.AddLed(CLedData(5, 0, 0, 10, 4));
    // The keyframe at 10 survives the move because it still holds the LED. The pose text is
    // rebuilt as "PNME" plus the new name.
    ASSERT_TRUE(m.UpdatePoseName(1, 40, "b.pos"));
    EXPECT_THAT(Times(m), ElementsAre(10, 40));
    EXPECT_TRUE(m.GetKeyframe(0)->Poses.empty());
    EXPECT_EQ(m.GetKeyframe(0)->Leds.size(), 1u);
    EXPECT_EQ(m.FindPoseName(1)->Text(), "PNMEb.pos");
}

TEST(MotionDataTest, UpdateOrRemoveOfAnUnknownIdChangesNothing) {
    CMotionData m;
    m.AddPoseName(CPoseNameData(1, 10, "a.pos"));
    m.AddLed(CLedData(2, 0, 0, 20, 4));
    m.AddBuzzer(CBuzzerData(3, 0, 30, 4));
    // The copy lets the test prove that failed calls leave every part of the motion unchanged.
    const CMotionData before = m;

    EXPECT_FALSE(m.UpdatePoseName(9, 50, "x.pos"));
    // LED options are keyed by id and channel, so id 2 on channel 1 is unknown even though id 2
    // exists on channel 0.
    EXPECT_FALSE(m.UpdateLed(2, 1, 0, 50, 4));  // right id, other channel
    EXPECT_FALSE(m.UpdateBuzzer(9, 50, 4));
    EXPECT_FALSE(m.RemovePoseName(9));
    EXPECT_FALSE(m.RemoveLed(2, 1));
    EXPECT_FALSE(m.RemoveBuzzer(9));
    EXPECT_EQ(m, before);
    EXPECT_EQ(m.FindPoseName(9), nullptr);
    EXPECT_EQ(m.FindKeyframeOfPoseName(9), -1);
    EXPECT_EQ(m.FindKeyframeOfLed(2, 1), -1);
    EXPECT_EQ(m.FindKeyframeOfBuzzer(9), -1);
}

TEST(MotionDataTest, RemovingTheLastEntryRemovesTheKeyframe) {
    CMotionData m;
    m.AddPoseName(CPoseNameData(1, 10, "a.pos"));
    m.AddLed(CLedData(2, 0, 0, 10, 4));
    m.AddLed(CLedData(3, 0, 0, 20, 4));
    m.AddBuzzer(CBuzzerData(4, 0, 30, 4));

    // The only LED of a keyframe that also holds a pose reference: the keyframe stays.
    EXPECT_TRUE(m.RemoveLed(2, 0));
    EXPECT_THAT(Times(m), ElementsAre(10, 20, 30));
    // A keyframe left with nothing goes, whatever kind of entry was last.
    EXPECT_TRUE(m.RemoveLed(3, 0));
    EXPECT_TRUE(m.RemoveBuzzer(4));
    EXPECT_THAT(Times(m), ElementsAre(10));
    EXPECT_TRUE(m.RemovePoseName(1));
    EXPECT_EQ(m.KeyframeCount(), 0);
}

// Two options with id 5 on channels 0 and 1 are distinct and share the keyframe at 10.
TEST(MotionDataTest, LedOptionsAreIdentifiedByIdAndChannel) {
    CMotionData m;
    m.AddLed(CLedData(5, 0, 1, 10, 4));
    m.AddLed(CLedData(5, 1, 2, 10, 4));
    EXPECT_EQ(m.GetKeyframe(0)->Leds.size(), 2u);
    EXPECT_EQ(m.FindLed(5, 1)->Value(), 2);

    // Adding the same id and channel again replaces that option only.
    m.AddLed(CLedData(5, 1, 3, 20, 6));
    EXPECT_EQ(m.FindLed(5, 0)->Value(), 1);
    EXPECT_EQ(m.FindLed(5, 1)->Value(), 3);
    EXPECT_EQ(m.FindKeyframeOfLed(5, 1), 1);

    // Moving channel 0 to time 20 empties the keyframe at 10, so that keyframe is dropped and both
    // options now sit at 20.
    ASSERT_TRUE(m.UpdateLed(5, 0, 9, 20, 8));
    EXPECT_THAT(Times(m), ElementsAre(20));
    const CLedData* led = m.FindLed(5, 0);
    ASSERT_NE(led, nullptr);
    EXPECT_EQ(led->Value(), 9);
    EXPECT_EQ(led->Start(), 20);
    EXPECT_EQ(led->Duration(), 8);
    // The text layout is "LD", a two-digit channel, a two-digit value, an eight-digit start and an
    // eight-digit duration: 00, 09, 00000020, 00000008.
    EXPECT_EQ(led->Text(), "LD00090000002000000008");
}

TEST(MotionDataTest, BuzzerUpdateMovesTheOptionAndKeepsItsValue) {
    CMotionData m;
    m.AddBuzzer(CBuzzerData(1, 7, 10, 4));
    // The second add with id 1 replaces the first, and the emptied keyframe at 10 goes with it.
    m.AddBuzzer(CBuzzerData(1, 8, 15, 4));  // same id: replaces
    EXPECT_THAT(Times(m), ElementsAre(15));
    // UpdateBuzzer takes only start and duration, so the value 8 carries over.
    ASSERT_TRUE(m.UpdateBuzzer(1, 40, 9));
    EXPECT_THAT(Times(m), ElementsAre(40));
    const CBuzzerData* b = m.FindBuzzer(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Value(), 8);
    EXPECT_EQ(b->Start(), 40);
    EXPECT_EQ(b->Duration(), 9);
    EXPECT_EQ(m.FindKeyframeOfBuzzer(1), 0);
}

// Starts beyond the keyframe range are clamped to 999999, and the clamped value shows in the text
// too. The duration is not clamped, so the length is 999999 + 10 = 1000009.
TEST(MotionDataTest, EntriesBeyondTheKeyframeRangeSitAtTheLastKeyframeTime) {
    CMotionData m;
    m.AddLed(CLedData(1, 0, 0, 5000000, 10));
    m.AddPoseName(CPoseNameData(2, 1234567, "a.pos"));
    EXPECT_THAT(Times(m), ElementsAre(999999));
    EXPECT_EQ(m.FindLed(1, 0)->Start(), 999999);
    EXPECT_EQ(m.FindLed(1, 0)->Text(), "LD00000099999900000010");
    EXPECT_EQ(m.FindPoseName(2)->Time(), 999999);
    EXPECT_EQ(m.MotionLength(), 1000009);
}

// Keyframes at indices 1 and 4 hold no pose, so they are skipped.
TEST(MotionDataTest, PoseNeighboursConsiderOnlyKeyframesWithPoses) {
    CMotionData m;
    m.AddPoseName(CPoseNameData(1, 0, "a.pos"));   // index 0
    m.AddLed(CLedData(2, 0, 0, 10, 5));            // index 1, no pose
    m.AddPoseName(CPoseNameData(3, 20, "b.pos"));  // index 2
    m.AddPoseName(CPoseNameData(4, 40, "c.pos"));  // index 3
    m.AddBuzzer(CBuzzerData(5, 0, 50, 5));         // index 4, no pose

    // Previous is the last pose keyframe at or before t, and next is the first pose keyframe after
    // t. When no pose keyframe comes later, next repeats previous: at 40, both are 3. Before every
    // pose keyframe, previous is -1.
    const struct {
        std::int32_t t;
        int previous;
        int next;
    } cases[] = {
        {-1, -1, 0}, {0, 0, 2},  {10, 0, 2}, {19, 0, 2},   {20, 2, 3},
        {39, 2, 3},  {40, 3, 3}, {50, 3, 3}, {1000, 3, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m.FindPoseNeighbours(c.t), (CMotionData::PoseNeighbours{c.previous, c.next}))
            << "t = " << c.t;
    }

    // With no pose keyframe at all, both neighbours are -1.
    CMotionData noPoses;
    noPoses.AddLed(CLedData(1, 0, 0, 10, 5));
    EXPECT_EQ(noPoses.FindPoseNeighbours(20), (CMotionData::PoseNeighbours{-1, -1}));
}

TEST(MotionDataTest, ActiveOptionIsTheFirstCoveringOneInKeyframeOrder) {
    CMotionData m;
    // Coverage runs from start to start+duration inclusive. Where two options overlap, the one in
    // the earlier keyframe wins: at times 12 to 15 that is id 1, and id 2 takes over only at 16.
    m.AddLed(CLedData(1, 0, 0, 10, 5));     // covers 10..15 on LED 1
    m.AddLed(CLedData(2, 0, 0, 12, 10));    // covers 12..22 on LED 1
    // The channel filters options, so channel 1 sees only id 3.
    m.AddLed(CLedData(3, 1, 0, 0, 100));    // covers 0..100 on LED 2
    // A duration of 0 covers only the start time itself.
    m.AddBuzzer(CBuzzerData(4, 0, 30, 0));  // covers 30 only

    const struct {
        std::int32_t t;
        std::int32_t channel;
        int id;  // 0: none
    } leds[] = {{9, 0, 0},  {10, 0, 1}, {12, 0, 1},  {15, 0, 1}, {16, 0, 2},
                {22, 0, 2}, {23, 0, 0}, {100, 1, 3}, {101, 1, 0}};
    for (const auto& c : leds) {
        const CLedData* led = m.ActiveLed(c.t, c.channel);
        EXPECT_EQ(led ? led->Id() : 0, c.id) << "t = " << c.t << " channel " << c.channel;
    }
    EXPECT_EQ(m.ActiveBuzzer(29), nullptr);
    ASSERT_NE(m.ActiveBuzzer(30), nullptr);
    EXPECT_EQ(m.ActiveBuzzer(30)->Id(), 4);
    EXPECT_EQ(m.ActiveBuzzer(31), nullptr);
}

// Length is the largest of each pose time and each LED or buzzer start+duration. The pose gives
// 100, the LED 50+80=130, the first buzzer 20+10=30, which does not raise it, and the second
// buzzer 120+30=150.
TEST(MotionDataTest, MotionLengthIsTheLatestEndOfAnyEntry) {
    CMotionData m;
    m.AddPoseName(CPoseNameData(1, 100, "a.pos"));
    EXPECT_EQ(m.MotionLength(), 100);
    m.AddLed(CLedData(2, 0, 0, 50, 80));
    EXPECT_EQ(m.MotionLength(), 130);
    m.AddBuzzer(CBuzzerData(3, 0, 20, 10));
    EXPECT_EQ(m.MotionLength(), 130);
    m.AddBuzzer(CBuzzerData(4, 0, 120, 30));
    EXPECT_EQ(m.MotionLength(), 150);
    // Clear removes the keyframes and also resets the reserved text.
    m.Clear();
    EXPECT_EQ(m.MotionLength(), 0);
    EXPECT_EQ(m.ReservedText(), "00000000");
}

// The count covers pose references in all keyframes (two at 0, one at 10). LEDs are not counted.
// Poses at the same time keep the order in which they were added.
TEST(MotionDataTest, PoseNameCountCoversEveryKeyframe) {
    CMotionData m;
    m.AddPoseName(CPoseNameData(1, 0, "a.pos"));
    m.AddPoseName(CPoseNameData(2, 0, "b.pos"));
    m.AddPoseName(CPoseNameData(3, 10, "a.pos"));
    m.AddLed(CLedData(4, 0, 0, 10, 1));
    EXPECT_EQ(m.PoseNameCount(), 3);
    EXPECT_EQ(m.GetKeyframe(0)->Poses[1].Name(), "b.pos");
}

}  // namespace
}  // namespace zqx
