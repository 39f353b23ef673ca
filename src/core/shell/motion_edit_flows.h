#pragma once

// The motion editor's commands over the motion canvas's model (MotionTimeline) and the motion
// being edited (CMotionData): Add/Delete Pose, Add/Delete Option, the Pose combo box, the Time and
// Length fields, the canvas's notifications, the lay-out of a loaded motion and the info fields.
//
// How the motion and the marks are kept in step: every entry of the motion (pose reference, LED
// option, buzzer option) carries the id of its mark, handed out by the model when the mark was
// made (lay-out, Add Pose, Add Option). Adding and deleting change both sides by that id. Any
// change of the marks' times (a drag, the Time field with or without "Move Poses altogether", the
// normalisation that puts the first pose back at 0 after a drag or a delete) is taken over by
// FollowMarks: every entry whose mark stands at another time (a pose reference's time, an
// option's start) or has another length (an option's duration) is moved to it, so the motion's
// keyframes always are the marks' times, however many marks a change moved.
//
// Entries that the lay-out could not place (the canvas refused one: more than 20 marks, a time
// beyond 600, two poses at one time, overlapping bars) keep their place in the motion and get
// ids below zero, which no mark ever has: the motion still plays and saves them whole, and no
// command can reach them by the id of a mark.
//
// Every function changes nothing when it refuses (the model, the motion); the ui runs them
// inside the canvas's Apply and shows the messages that come back.

#include <string>
#include <string_view>

#include "core/model/init_data.h"
#include "core/model/motion_data.h"
#include "core/shell/timeline_edit.h"

namespace zqx {

// Add Pose after the pick list: a pose mark at the cursor (the first one at 0) and a pose
// reference with its id, its time and the name. Refused: the canvas's message, then 17.
TimelineEdit AddPose(MotionTimeline& timeline, CMotionData& motion, std::string_view poseName);
// Delete Pose: the selected pose mark (none: 52) and its reference; the poses left shift so that
// the first lies at 0.
TimelineEdit DeletePose(MotionTimeline& timeline, CMotionData& motion);
// Add Option after the option window: a bar of the kind (0 LED 1, 1 LED 2, 2 buzzer) at the
// cursor and an LED option on channel = kind, or a buzzer option, with value 0, the bar's start
// and the length. Refused: the canvas's message, then 17.
TimelineEdit AddOption(MotionTimeline& timeline, CMotionData& motion, int kind, int length);
// Delete Option: the selected bar of the first option row that has one (none: 53) and its
// option.
TimelineEdit DeleteOption(MotionTimeline& timeline, CMotionData& motion);

// The Pose combo box picked another name for the selected pose: its reference takes the name.
// Nothing changes without a selected pose or when the name is the same.
TimelineEdit RenameSelectedPose(MotionTimeline& timeline, CMotionData& motion,
                                std::string_view poseName);
// The Time field of the selected pose: accepted when 0 <= ticks <= MotionMaxFrame and the canvas
// sets the time (with "Move Poses altogether" the later poses move along); the references follow.
// Otherwise restoreField. Nothing without a selected pose.
TimelineEdit SetSelectedPoseTime(MotionTimeline& timeline, CMotionData& motion,
                                 const CInitData& settings, std::string_view text,
                                 bool moveAltogether);
// The Length field of the selected bar: accepted when MotionMinFrame <= ticks <= MotionMaxFrame
// and the canvas sets the length; the option's duration follows. Otherwise restoreField.
TimelineEdit SetSelectedOptionLength(MotionTimeline& timeline, CMotionData& motion,
                                     const CInitData& settings, std::string_view text);

// The motion takes the marks' times and lengths over (see above). True when anything moved.
bool FollowMarks(const MotionTimeline& timeline, CMotionData& motion);

// A notification of the motion canvas: row 0 without the unchanged bit seeks to the cursor time;
// rows 1..4 without it are an edit (the motion follows the marks); with it, a refresh.
NoticeAction MotionNotice(const MotionTimeline& timeline, CMotionData& motion,
                          const TimelineNotice& notice);

// Lays the motion out on the model: the marks are cleared (cursor at 0), then every keyframe's
// pose references, LED options and buzzer options get a mark and its id. The first refusal ends
// the lay-out with the canvas's message and 17; the entries not placed get ids below zero.
// Returns the messages to show.
std::vector<TimelineMessage> LayOutMotion(MotionTimeline& timeline, CMotionData& motion);

// Which option row's bar is selected: the first of kinds 0, 1, 2 with one; -1 for none.
int SelectedOptionKind(const MotionTimeline& timeline);

// The motion pane's info fields.
struct MotionInfo {
    bool poseSelected = false;
    std::string poseName;   // the selected pose's name (shown in the combo box)
    std::string time;       // the selected pose's time; empty without one
    std::string totalTime;  // the motion's length
    std::string option;     // the selected bar's option name; empty without one
    std::string length;     // the selected bar's length; empty without one

    bool operator==(const MotionInfo&) const = default;
};
MotionInfo MotionInfoOf(const MotionTimeline& timeline, const CMotionData& motion,
                        const CInitData& settings);

}  // namespace zqx
