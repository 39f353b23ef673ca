/*
 * Tests EditHistory, an undo/redo stack of Edit records, each holding an int caption, a redo
 * function that returns whether it applied, and an undo function. The helper factories build edits
 * over a CMotionData: each redo checks the motion first, and saves what its undo will need into a
 * shared_ptr that both functions hold. The tests use the public calls to check that refused
 * requests leave the motion and both stacks alone, and that undo and redo walk the edits in order.
 * They also check that a new edit drops the redo tail, that a depth limit forgets the oldest
 * edits, that the clean mark tracks the saved position, and that calls made from inside a running
 * edit are refused.
 */
#include "core/editors/edit_history.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/motion_data.h"

namespace zqx {
namespace {

// The edits a motion editor would request, made of the motion's own operations. Each redo
// refuses where the motion operation would, and captures what its undo needs when it runs.
Edit AddPose(CMotionData& motion, std::int32_t id, std::int32_t time, std::string name,
             int caption = 1) {
    // The Edit is built as {caption, redo, undo}. Both lambdas hold the motion by reference, so
    // the motion must outlive every edit made from it.
    return {caption,
            [&motion, id, time, name] {
                // Checking first means a refused redo returns false before it touches the motion,
                // so a refusal has nothing to undo.
                if (motion.FindPoseName(id) != nullptr) {
                    return false;  // the id is taken: refused
                }
                motion.AddPoseName(CPoseNameData(id, time, name));
                return true;
            },
            [&motion, id] { motion.RemovePoseName(id); }};
}

// Moves a pose to a new time and keeps its name. The undo puts back the time and name that the
// last run of redo found.
Edit MovePose(CMotionData& motion, std::int32_t id, std::int32_t time, int caption = 2) {
    struct Before {
        std::int32_t time = 0;
        std::string name;
    };
    // The redo and undo lambdas share this one object, so the undo reads what the redo wrote. A
    // redo run again after an undo saves the state afresh.
    auto before = std::make_shared<Before>();
    return {caption,
            [&motion, id, time, before] {
                const CPoseNameData* pose = motion.FindPoseName(id);
                if (pose == nullptr) {
                    return false;
                }
                *before = {pose->Time(), pose->Name()};
                // The name saved a line above is passed back unchanged, so only the time moves.
                // UpdatePoseName's result becomes the redo's result.
                return motion.UpdatePoseName(id, time, before->name);
            },
            [&motion, id, before] { motion.UpdatePoseName(id, before->time, before->name); }};
}

// The redo saves a copy of the whole pose record, and the undo adds that copy back.
Edit RemovePose(CMotionData& motion, std::int32_t id, int caption = 3) {
    auto removed = std::make_shared<CPoseNameData>();
    return {caption,
            [&motion, id, removed] {
                const CPoseNameData* pose = motion.FindPoseName(id);
                if (pose == nullptr) {
                    return false;
                }
                *removed = *pose;
                return motion.RemovePoseName(id);
            },
            [&motion, removed] { motion.AddPoseName(*removed); }};
}

// Sets up one undoable and one redoable edit (pose 2 added, then undone), then sends five requests
// that must be refused. Three fail inside their redo; two lack either the undo or the redo
// function.
TEST(EditHistoryTest, ARefusedEditChangesNothingAndIsNotRecorded) {
    CMotionData motion;
    EditHistory history;
    ASSERT_TRUE(history.Request(AddPose(motion, 1, 0, "stand.pos")));
    ASSERT_TRUE(history.Request(AddPose(motion, 2, 10, "walk.pos")));
    ASSERT_TRUE(history.Undo());
    // This copy is the reference that each refused request is compared against.
    const CMotionData before = motion;

    struct Case {
        const char* what;
        Edit edit;
    };
    std::vector<Case> cases;
    cases.push_back({"move of a missing pose", MovePose(motion, 7, 30)});
    cases.push_back({"removal of a missing pose", RemovePose(motion, 7)});
    cases.push_back({"an id in use", AddPose(motion, 1, 40, "other.pos")});
    // The redo here would succeed and change nothing, so the refusal comes from the missing undo
    // alone.
    cases.push_back({"no undo", Edit{4, [] { return true; }, nullptr}});
    cases.push_back({"no redo", Edit{4, nullptr, [] {}}});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(history.Request(std::move(c.edit)));
        EXPECT_EQ(motion, before);
        // The undone edit is still there to redo: a refusal drops no redo tail.
        EXPECT_EQ(history.UndoCount(), 1u);
        EXPECT_EQ(history.RedoCount(), 1u);
        // Caption 1 is AddPose's default, so both stacks still hold the two AddPose edits from the
        // setup.
        EXPECT_EQ(history.UndoCaption(), 1);
        EXPECT_EQ(history.RedoCaption(), 1);
    }
    // The redo still works after all the refusals and brings pose 2 back.
    ASSERT_TRUE(history.Redo());
    EXPECT_NE(motion.FindPoseName(2), nullptr);
}

// states[k] is the motion after the first k edits, so states[0] is the empty motion and states[5]
// the final one.
TEST(EditHistoryTest, UndoAndRedoWalkTheEditsInOrder) {
    CMotionData motion;
    EditHistory history;
    std::vector<CMotionData> states{motion};
    const auto request = [&](Edit edit) {
        ASSERT_TRUE(history.Request(std::move(edit)));
        states.push_back(motion);
    };
    request(AddPose(motion, 1, 0, "stand.pos"));
    request(AddPose(motion, 2, 10, "walk.pos"));
    request(MovePose(motion, 2, 20));  // its keyframe at 10 goes, one at 20 comes
    request(AddPose(motion, 3, 20, "bow.pos"));
    request(RemovePose(motion, 1));  // the keyframe at 0 goes
    // Pose 1 was removed and poses 2 and 3 both sit at time 20, so they share the one remaining
    // keyframe.
    ASSERT_EQ(motion.KeyframeCount(), 1);

    // Walks back from 5 edits to 1. Before each undo, UndoCount equals the number of edits applied
    // so far.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(history.UndoCount(), i);
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(motion, states[i - 1]);
    }
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.Undo());
    EXPECT_EQ(history.UndoCaption(), std::nullopt);
    EXPECT_EQ(motion, states.front());

    for (std::size_t i = 1; i < states.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(history.Redo());
        EXPECT_EQ(motion, states[i]);
    }
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(history.Redo());
    EXPECT_EQ(history.RedoCaption(), std::nullopt);
    // After a full redo, the newest edit is the RemovePose, whose default caption is 3.
    EXPECT_EQ(history.UndoCaption(), 3);
}

TEST(EditHistoryTest, ANewEditAfterAnUndoDropsTheRedoTail) {
    CMotionData motion;
    EditHistory history;
    ASSERT_TRUE(history.Request(AddPose(motion, 1, 0, "stand.pos")));
    const CMotionData afterFirst = motion;
    ASSERT_TRUE(history.Request(AddPose(motion, 2, 10, "walk.pos")));
    ASSERT_TRUE(history.Request(AddPose(motion, 3, 20, "bow.pos")));
    ASSERT_TRUE(history.Undo());
    ASSERT_TRUE(history.Undo());
    ASSERT_EQ(history.RedoCount(), 2u);

    // The move of pose 1 to time 50 drops the two undone additions. That leaves 2 undoable edits:
    // the first addition and the move.
    ASSERT_TRUE(history.Request(MovePose(motion, 1, 50)));
    const CMotionData afterMove = motion;
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.UndoCount(), 2u);
    ASSERT_TRUE(history.Undo());
    // Undoing the move gives back pose 1 at time 0, the state after the first request.
    EXPECT_EQ(motion, afterFirst);
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(motion, afterMove);  // the move, not the dropped additions
    EXPECT_EQ(motion.FindPoseName(2), nullptr);
}

// With depth 2, four additions (captions 1 to 4) leave only the third and fourth undoable. The
// third undo fails, and the motion stays at states[2], which still holds poses 1 and 2.
TEST(EditHistoryTest, TheDepthLimitForgetsTheOldestEdits) {
    CMotionData motion;
    EditHistory history(2);
    std::vector<CMotionData> states{motion};
    for (std::int32_t id = 1; id <= 4; ++id) {
        ASSERT_TRUE(history.Request(AddPose(motion, id, id * 10, "p.pos", static_cast<int>(id))));
        states.push_back(motion);
        EXPECT_LE(history.UndoCount(), 2u);
    }
    ASSERT_TRUE(history.Undo());
    ASSERT_TRUE(history.Undo());
    EXPECT_FALSE(history.Undo());
    EXPECT_EQ(motion, states[2]);  // the first two edits can no longer be undone
    // The oldest edit kept is the third addition, which was given caption 4 - 1 = 3 by its id.
    EXPECT_EQ(history.RedoCaption(), 3);
    ASSERT_TRUE(history.Redo());
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(motion, states[4]);
}

TEST(EditHistoryTest, TheCleanMarkFollowsTheSavedState) {
    enum class Step { Edit, Undo, Redo, Save, Clear };
    struct Case {
        const char* what;
        std::size_t depth;
        std::vector<Step> steps;
        bool clean;
    };
    using S = Step;
    // Worked traces for the depth-2 cases. If the save happens with nothing done, three edits and
    // two undos reach the state after edit 1, which is not the saved one, so the result is false.
    // If the save comes after edit 1, the same two undos land back on the saved state, so the
    // result is true.
    const std::vector<Case> cases = {
        {"new document", 0, {}, true},
        {"an edit", 0, {S::Edit}, false},
        {"an edit undone", 0, {S::Edit, S::Undo}, true},
        {"an edit undone and redone", 0, {S::Edit, S::Undo, S::Redo}, false},
        {"saved after edits", 0, {S::Edit, S::Edit, S::Save}, true},
        {"undone past the save", 0, {S::Edit, S::Save, S::Undo}, false},
        {"redone back to the save", 0, {S::Edit, S::Save, S::Undo, S::Redo}, true},
        {"saved state dropped with the redo tail",
         0,
         {S::Edit, S::Save, S::Undo, S::Edit, S::Undo},
         false},
        {"the saved state stays reachable from before it",
         0,
         {S::Edit, S::Edit, S::Save, S::Undo, S::Undo, S::Redo, S::Redo},
         true},
        {"an edit after the save keeps it reachable",
         0,
         {S::Edit, S::Save, S::Edit, S::Undo},
         true},
        {"the depth limit forgets the saved state",
         2,
         {S::Save, S::Edit, S::Edit, S::Edit, S::Undo, S::Undo},
         false},
        {"the depth limit keeps the saved state",
         2,
         {S::Edit, S::Save, S::Edit, S::Edit, S::Undo, S::Undo},
         true},
        {"a clear keeps a clean document clean", 0, {S::Edit, S::Save, S::Clear}, true},
        {"a clear keeps a changed document changed", 0, {S::Edit, S::Clear}, false},
        {"after a clear the cleared state is the reference",
         0,
         {S::Edit, S::Save, S::Clear, S::Edit, S::Undo},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMotionData motion;
        EditHistory history(c.depth);
        // Each Edit step takes a fresh id, so AddPose is never refused. The id also serves as the
        // pose's time.
        std::int32_t id = 0;
        for (const Step step : c.steps) {
            switch (step) {
                case Step::Edit:
                    ++id;
                    ASSERT_TRUE(history.Request(AddPose(motion, id, id, "p.pos")));
                    break;
                case Step::Undo:
                    ASSERT_TRUE(history.Undo());
                    break;
                case Step::Redo:
                    ASSERT_TRUE(history.Redo());
                    break;
                case Step::Save:
                    // Marks the history's current position as the saved one.
                    history.MarkClean();
                    break;
                case Step::Clear:
                    // Clear empties both stacks. By the cases, it keeps the current clean or
                    // changed state, and a later undo back to the cleared point counts as clean if
                    // that point was clean.
                    history.Clear();
                    EXPECT_FALSE(history.CanUndo());
                    EXPECT_FALSE(history.CanRedo());
                    break;
            }
        }
        EXPECT_EQ(history.IsClean(), c.clean);
    }
}

// The redo's own check stops it when the id was taken from outside. The edit stays on the redo
// side and nothing moves to the undo side.
TEST(EditHistoryTest, ARedoThatRefusesTheSecondTimeChangesNothing) {
    CMotionData motion;
    EditHistory history;
    ASSERT_TRUE(history.Request(AddPose(motion, 1, 0, "stand.pos")));
    ASSERT_TRUE(history.Undo());
    // Something outside the history took the id meanwhile: the redo refuses.
    motion.AddPoseName(CPoseNameData(1, 30, "other.pos"));
    const CMotionData before = motion;
    EXPECT_FALSE(history.Redo());
    EXPECT_EQ(motion, before);
    EXPECT_EQ(history.RedoCount(), 1u);
    EXPECT_EQ(history.UndoCount(), 0u);
}

// While an edit's redo or undo is running, Undo, Redo and Request on the same history return
// false. The three calls in the redo and the one in the undo give the four false values.
TEST(EditHistoryTest, OperationsCannotUseTheHistoryTheyRunIn) {
    CMotionData motion;
    EditHistory history;
    ASSERT_TRUE(history.Request(AddPose(motion, 1, 0, "stand.pos")));
    std::vector<bool> inner;
    ASSERT_TRUE(history.Request({5,
                                 [&] {
                                     inner.push_back(history.Undo());
                                     inner.push_back(history.Redo());
                                     inner.push_back(
                                         history.Request(AddPose(motion, 9, 90, "x.pos")));
                                     return true;
                                 },
                                 [&] { inner.push_back(history.Undo()); }}));
    ASSERT_TRUE(history.Undo());
    // Pose 9 was never added, and pose 1 survives because the inner Undo was refused. The outer
    // undo moved only the caption-5 edit to the redo side.
    EXPECT_EQ(inner, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(motion.FindPoseName(9), nullptr);
    EXPECT_NE(motion.FindPoseName(1), nullptr);
    EXPECT_EQ(history.UndoCount(), 1u);
    EXPECT_EQ(history.RedoCount(), 1u);
}

}  // namespace
}  // namespace zqx
