/*
 * Keeps the edited motion's entries and the canvas model's marks in step, one command at a time.
 * Each add or delete acts on the model first and then changes the motion only through the id the
 * model handed out or reports as selected. Field edits and drags go through the model and are then
 * carried over by FollowMarks, which moves every entry whose mark moved. LayOutMotion must run
 * before the other commands on a loaded motion, since it clears the model and gives every entry
 * the id of its new mark.
 */
#include "core/shell/motion_edit_flows.h"

#include <tuple>
#include <vector>

#include "core/base/message_numbers.h"

namespace zqx {

namespace {

// The option row of the buzzer; rows 0 and 1 are the two LED rows, so kOptionKinds bounds every
// loop over rows.
constexpr int kBuzzerKind = 2;
constexpr int kOptionKinds = 3;

bool IsLedKind(int kind) {
    return kind == 0 || kind == 1;
}

// A canvas operation on a typed value: refused, the field shows the old value; else the motion
// takes the marks over.
TimelineEdit FollowingEdit(TimelineResult result, const MotionTimeline& timeline,
                           CMotionData& motion) {
    // A refused canvas change restores the field and skips FollowMarks, so the motion is left as
    // it was.
    if (result.Refused()) {
        return FieldRestored(std::move(result));
    }
    TimelineEdit edit = CanvasEdit(std::move(result));
    // changed reports whether the motion moved, not whether the canvas accepted the value; an
    // accepted time equal to the old one gives false.
    edit.changed = FollowMarks(timeline, motion);
    return edit;
}

}  // namespace

TimelineEdit AddPose(MotionTimeline& timeline, CMotionData& motion, std::string_view poseName) {
    // The new mark's id comes back in edit.canvas.value; the reference gets the time read back
    // from the model, not the typed cursor time.
    TimelineEdit edit = CanvasEdit(timeline.AddPoseAtCursor(), kMsgSetPoseInMotionFailed);
    if (edit.changed) {
        const int id = edit.canvas.value;
        motion.AddPoseName(CPoseNameData(id, timeline.PoseTime(id), poseName));
    }
    return edit;
}

TimelineEdit DeletePose(MotionTimeline& timeline, CMotionData& motion) {
    // Read before the delete, because afterwards the selection is gone and the reference could no
    // longer be found by this id.
    const int id = timeline.SelectedPoseId();
    if (id < 0) {
        return RefusedEdit(kMsgNoPoseSelected);
    }
    if (!timeline.DeleteSelectedPose()) {
        return RefusedEdit();
    }
    motion.RemovePoseName(id);
    // The poses left were shifted so that the first lies at 0.
    FollowMarks(timeline, motion);
    return DoneEdit(true);
}

TimelineEdit AddOption(MotionTimeline& timeline, CMotionData& motion, int kind, int length) {
    // An unknown kind is refused before the canvas sees it, so no bar is made that the motion
    // could not hold.
    if (kind < 0 || kind >= kOptionKinds) {
        return RefusedEdit(kMsgSetPoseInMotionFailed);
    }
    TimelineEdit edit =
        CanvasEdit(timeline.AddOptionAtCursor(kind, length), kMsgSetPoseInMotionFailed);
    if (!edit.changed) {
        return edit;
    }
    const int id = edit.canvas.value;
    // The start is read back from the model, so the option lies where the bar was actually put;
    // LED options take channel = kind and value 0.
    const int start = timeline.OptionStart(kind, id);
    if (IsLedKind(kind)) {
        motion.AddLed(CLedData(id, kind, 0, start, length));
    } else {
        motion.AddBuzzer(CBuzzerData(id, 0, start, length));
    }
    return edit;
}

TimelineEdit DeleteOption(MotionTimeline& timeline, CMotionData& motion) {
    const int kind = SelectedOptionKind(timeline);
    if (kind < 0) {
        return RefusedEdit(kMsgNoOptionSelected);
    }
    // Taken before the delete for the same reason as in DeletePose; kind decides whether an LED
    // (by id and channel) or a buzzer (by id) is removed.
    const int id = timeline.SelectedOptionId(kind);
    if (!timeline.DeleteSelectedOption()) {
        return RefusedEdit();
    }
    if (IsLedKind(kind)) {
        motion.RemoveLed(id, kind);
    } else {
        motion.RemoveBuzzer(id);
    }
    return DoneEdit(true);
}

TimelineEdit RenameSelectedPose(MotionTimeline& timeline, CMotionData& motion,
                                std::string_view poseName) {
    const int id = timeline.SelectedPoseId();
    // A selected mark whose reference is missing counts as no selection and is refused.
    const CPoseNameData* pose = id >= 0 ? motion.FindPoseName(id) : nullptr;
    if (pose == nullptr) {
        return RefusedEdit();
    }
    if (pose->Name() == poseName) {
        return DoneEdit(false);
    }
    // Only the name changes; the reference keeps the time it already has.
    motion.UpdatePoseName(id, pose->Time(), poseName);
    return DoneEdit(true);
}

TimelineEdit SetSelectedPoseTime(MotionTimeline& timeline, CMotionData& motion,
                                 const CInitData& settings, std::string_view text,
                                 bool moveAltogether) {
    const int id = timeline.SelectedPoseId();
    if (id < 0) {
        return RefusedEdit();
    }
    // Text that gives a negative count is refused here along with values above MotionMaxFrame;
    // with a maximum of 600, "700" restores the field and the model is never asked.
    const std::int32_t ticks = TypedTicks(text);
    if (ticks < 0 || ticks > settings.MotionMaxFrame()) {
        return FieldRestored();
    }
    return FollowingEdit(timeline.SetPoseTime(id, ticks, moveAltogether), timeline, motion);
}

TimelineEdit SetSelectedOptionLength(MotionTimeline& timeline, CMotionData& motion,
                                     const CInitData& settings, std::string_view text) {
    const int kind = SelectedOptionKind(timeline);
    if (kind < 0) {
        return RefusedEdit();
    }
    const std::int32_t length = TypedTicks(text);
    // The length must lie in [MotionMinFrame, MotionMaxFrame]; a length below the minimum is
    // refused here even if the canvas would take it.
    if (length < settings.MotionMinFrame() || length > settings.MotionMaxFrame()) {
        return FieldRestored();
    }
    return FollowingEdit(timeline.SetOptionLength(kind, timeline.SelectedOptionId(kind), length),
                         timeline, motion);
}

bool FollowMarks(const MotionTimeline& timeline, CMotionData& motion) {
    // Collected first: each update moves its entry to another keyframe.
    std::vector<std::tuple<int, int, std::string>> poses;   // id, time, name
    // Changing the motion inside the loops would change the keyframe lists being walked, hence the
    // three copies applied afterwards.
    std::vector<std::tuple<int, int, int, int, int>> leds;  // id, channel, value, start, length
    std::vector<std::tuple<int, int, int>> buzzers;         // id, start, length
    for (const tagMOTIONDATA& keyframe : motion.Keyframes()) {
        for (const CPoseNameData& pose : keyframe.Poses) {
            // Entries with ids below zero (not placed by the lay-out) get -1 and are skipped, as
            // is any entry whose mark already sits at its keyframe's time.
            const int time = pose.Id() >= 0 ? timeline.PoseTime(pose.Id()) : -1;
            if (time >= 0 && time != keyframe.Time()) {
                poses.emplace_back(pose.Id(), time, pose.Name());
            }
        }
        for (const CLedData& led : keyframe.Leds) {
            // LEDs on a channel with no option row have no mark to follow.
            if (led.Id() < 0 || !IsLedKind(led.Channel())) {
                continue;
            }
            const int start = timeline.OptionStart(led.Channel(), led.Id());
            const int length = timeline.OptionLength(led.Channel(), led.Id());
            // A start of -1 means the model has no such bar; a bar moved from 40 to 50 with the
            // same length still counts because its start differs.
            if (start >= 0 && (start != led.Start() || length != led.Duration())) {
                leds.emplace_back(led.Id(), led.Channel(), led.Value(), start, length);
            }
        }
        for (const CBuzzerData& buzzer : keyframe.Buzzers) {
            if (buzzer.Id() < 0) {
                continue;
            }
            const int start = timeline.OptionStart(kBuzzerKind, buzzer.Id());
            const int length = timeline.OptionLength(kBuzzerKind, buzzer.Id());
            if (start >= 0 && (start != buzzer.Start() || length != buzzer.Duration())) {
                buzzers.emplace_back(buzzer.Id(), start, length);
            }
        }
    }
    for (const auto& [id, time, name] : poses) {
        motion.UpdatePoseName(id, time, name);
    }
    for (const auto& [id, channel, value, start, length] : leds) {
        // The LED keeps its value; only its start and duration come from the bar.
        motion.UpdateLed(id, channel, value, start, length);
    }
    for (const auto& [id, start, length] : buzzers) {
        motion.UpdateBuzzer(id, start, length);
    }
    // True when at least one entry was moved, whatever kind it was.
    return !poses.empty() || !leds.empty() || !buzzers.empty();
}

NoticeAction MotionNotice(const MotionTimeline& timeline, CMotionData& motion,
                          const TimelineNotice& notice) {
    // The follow-up runs FollowMarks and drops its result; NoticeActionOf decides from the notice
    // whether it runs at all.
    return NoticeActionOf(timeline, notice, 4, [&] { FollowMarks(timeline, motion); });
}

std::vector<TimelineMessage> LayOutMotion(MotionTimeline& timeline, CMotionData& motion) {
    // The cursor goes to 0 first, so the empty model starts from the motion's beginning.
    timeline.SetCursorTime(0);
    // Deletes index 0 until the model is empty or a delete returns nonzero, so a delete that fails
    // ends the loop instead of spinning.
    while (timeline.PoseCount() > 0 && timeline.DeletePoseAt(0) == 0) {
    }
    for (int kind = 0; kind < kOptionKinds; ++kind) {
        while (timeline.OptionCount(kind) > 0 && timeline.DeleteOptionAt(kind, 0) == 0) {
        }
    }

    std::vector<TimelineMessage> messages;
    bool placing = true;
    int unplaced = -1;
    // Places one entry: its new id, or the next id below zero once placing has ended.
    const auto place = [&](const std::optional<TimelineResult>& result) {
        // While placing, a result that was not refused yields the model's new id; the first
        // refusal or missing result turns placing off and records the canvas's message, if any,
        // then kMsgSetPoseInMotionFailed.
        if (placing && result.has_value() && !result->Refused()) {
            return result->value;
        }
        if (placing) {
            placing = false;
            if (result.has_value() && result->message.has_value()) {
                messages.push_back(*result->message);
            }
            messages.push_back(TimelineMessage{kMsgSetPoseInMotionFailed, {}});
        }
        // From then on every entry gets the next id below zero: the refused one -1, the next -2,
        // and so on, so no two unplaced entries share an id.
        return unplaced--;
    };
    for (int k = 0; k < motion.KeyframeCount(); ++k) {
        tagMOTIONDATA& keyframe = *motion.GetKeyframe(k);
        for (CPoseNameData& pose : keyframe.Poses) {
            pose.SetId(
                place(placing ? std::optional(timeline.AddPoseAt(keyframe.Time())) : std::nullopt));
        }
        for (CLedData& led : keyframe.Leds) {
            // A channel that no option row shows cannot be placed.
            const bool row = IsLedKind(led.Channel());
            // An LED on a channel without a row passes no result, which ends placing like a
            // refusal but with only kMsgSetPoseInMotionFailed.
            led.SetId(place(placing && row ? std::optional(timeline.AddOptionAt(
                                                 led.Channel(), led.Start(), led.Duration()))
                                           : std::nullopt));
        }
        for (CBuzzerData& buzzer : keyframe.Buzzers) {
            buzzer.SetId(place(placing ? std::optional(timeline.AddOptionAt(
                                             kBuzzerKind, buzzer.Start(), buzzer.Duration()))
                                       : std::nullopt));
        }
    }
    // The lay-out leaves no mark selected, so the info fields start empty.
    timeline.ClearSelection();
    return messages;
}

int SelectedOptionKind(const MotionTimeline& timeline) {
    // Rows are checked in order 0, 1, 2; if more than one has a selected bar, the lowest row wins.
    for (int kind = 0; kind < kOptionKinds; ++kind) {
        if (timeline.SelectedOptionId(kind) >= 0) {
            return kind;
        }
    }
    return -1;
}

MotionInfo MotionInfoOf(const MotionTimeline& timeline, const CMotionData& motion,
                        const CInitData& settings) {
    MotionInfo info;
    // The total time is always filled in; the pose and option fields only with a selection.
    info.totalTime = TicksText(motion.MotionLength());
    const int poseId = timeline.SelectedPoseId();
    if (poseId >= 0) {
        info.poseSelected = true;
        info.time = TicksText(timeline.PoseTime(poseId));
        // A selected mark without a reference still shows its time, but the name stays empty.
        if (const CPoseNameData* pose = motion.FindPoseName(poseId)) {
            info.poseName = pose->Name();
        }
    }
    const int kind = SelectedOptionKind(timeline);
    if (kind >= 0) {
        const int id = timeline.SelectedOptionId(kind);
        if (const tagOPTIONDEF* definition = settings.OptionDefByKind(kind)) {
            info.option = definition->name;
        }
        // The bar's length is the fallback; the option's own duration is preferred when it is
        // found.
        int length = timeline.OptionLength(kind, id);
        // For an LED row with no matching LED, the buzzer branch gets nullptr because of the kind
        // test, so the bar's length is shown.
        if (const CLedData* led = IsLedKind(kind) ? motion.FindLed(id, kind) : nullptr) {
            length = led->Duration();
        } else if (const CBuzzerData* buzzer = !IsLedKind(kind) ? motion.FindBuzzer(id) : nullptr) {
            length = buzzer->Duration();
        }
        info.length = TicksText(length);
    }
    return info;
}

}  // namespace zqx
