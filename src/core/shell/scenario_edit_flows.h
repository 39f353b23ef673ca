#pragma once

// The scenario editor's commands over the scenario canvas's model (ScenarioTimeline) and the
// scenario being edited (CScenarioData): Add/Delete Motion, the Motion combo box, the Time field,
// the canvas's notifications, the lay-out of a loaded scenario and the info fields.
//
// The scenario and the motion boxes are kept in step as the motion and its marks are
// (motion_edit_flows.h): each entry's ID is the id of its box; adding and deleting change both
// sides by it, and FollowBoxes moves every entry whose box stands at another start (a drag, the
// Time field, "Move Motions altogether"). Entries the lay-out could not place keep their place in
// the scenario with IDs below zero, which no box has, so no command reaches them by a box's id.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/model/init_data.h"
#include "core/model/motion_data.h"
#include "core/model/project_data.h"
#include "core/model/scenario_data.h"
#include "core/shell/timeline_edit.h"

namespace zqx {

// A motion file of the project read for the scenario: Motion/<name>. The motion, or the message
// that refuses it: 79 without a project folder, 12 when it cannot be read, 24 when it has no
// keyframe or no length, 25 when no keyframe holds a pose.
struct ScenarioMotionRead {
    int message = 0;
    CMotionData motion;

    bool Ok() const { return message == 0; }
};
ScenarioMotionRead ReadScenarioMotion(const CProjectData& project, std::string_view name);

// Add Motion after the pick list: the motion is read (ReadScenarioMotion's messages), a box of its
// length is placed at the cursor (refused: the canvas's message, then 23) and the entry {its id,
// the box's start, the motion's length, the name} is inserted.
TimelineEdit AddMotion(ScenarioTimeline& timeline, CScenarioData& scenario,
                       const CProjectData& project, std::string_view motionName);
// Delete Motion: the selected box (none: 54) and its entry.
TimelineEdit DeleteMotion(ScenarioTimeline& timeline, CScenarioData& scenario);

// The Motion combo box picked another motion for the selected box: the motion is read
// (ReadScenarioMotion's messages); when the box's start plus its length passes the start of the
// next box (or ScenarioMaxFrame after the last), message 16 with the excess in ticks; otherwise
// the box and its entry are replaced by a box of the new length at the same start and the entry
// {new id, start, length, name}. restoreField when refused; nothing without a selected box or for
// the name the entry has.
TimelineEdit ChangeSelectedMotion(ScenarioTimeline& timeline, CScenarioData& scenario,
                                  const CProjectData& project, const CInitData& settings,
                                  std::string_view motionName);
// The Time field of the selected box: accepted when 0 <= ticks <= ScenarioMaxFrame and the canvas
// sets the start (with "Move Motions altogether" the later boxes move along); the entries follow.
// Otherwise restoreField.
TimelineEdit SetSelectedMotionStart(ScenarioTimeline& timeline, CScenarioData& scenario,
                                    const CInitData& settings, std::string_view text,
                                    bool moveAltogether);

// The scenario takes the boxes' starts over. True when anything moved.
bool FollowBoxes(const ScenarioTimeline& timeline, CScenarioData& scenario);

// A notification of the scenario canvas: row 0 without the unchanged bit seeks to the cursor
// time; row 1 without it is an edit (the scenario follows the boxes); with it, a refresh.
NoticeAction ScenarioNotice(const ScenarioTimeline& timeline, CScenarioData& scenario,
                            const TimelineNotice& notice);

// Lays the scenario out on the model: the boxes are cleared (cursor at 0), then each entry gets a
// box at its start with its play time and the box's id. The first refusal ends the lay-out with
// the canvas's message and 23; the entries not placed get IDs below zero. Returns the messages.
std::vector<TimelineMessage> LayOutScenario(ScenarioTimeline& timeline, CScenarioData& scenario);

// The scenario pane's info fields: the selected box's motion name, start (Time, editable) and
// end, the scenario's first start and its length (Total Time).
struct ScenarioInfo {
    bool motionSelected = false;
    std::string motionName;
    std::string time;       // the selected box's start; empty without one
    std::string start;      // the first entry's start; empty for an empty scenario
    std::string totalTime;  // the scenario's length
    std::string end;        // the selected box's end; empty without one

    bool operator==(const ScenarioInfo&) const = default;
};
ScenarioInfo ScenarioInfoOf(const ScenarioTimeline& timeline, const CScenarioData& scenario);

}  // namespace zqx
