#pragma once

// The servo list of the pose editor: one row per entry of the current pose slot's pose, each
// shown with its servo-table row (the same position), and the refresh that keeps the pose
// within the servos' limits.
//
// How it works: RefreshServoList is called after every load, edit, capture, send and mode
// change, and on every playback tick. It changes nothing: unless trimming, it computes the pose
// held within its servos (each pose angle within [minimum - initial, maximum - initial], each
// pose maximum torque within the servo-table row's Torq, which the settings load and the connect
// sequence keep equal to what the servo allows) and builds the twelve column texts and the
// colours of every row from that pose. What the caller must apply comes back in the view: the
// corrected pose, the row to select after a rebuild, the change mark to set and whether to show
// message 95 (once per loaded project, never for a playback tick). The main window applies it at
// once (ApplyServoListView in the shell), so the shown text and the stored value never differ.
//
// The torque flags of the servos and of the groups are run-time state of the pose editor: no
// file stores them. PoseEditorState holds them, one int per servo-table row (0 off, 1 on: the
// form the pose sends and the connect sequence take) and one per group, next to the two check
// boxes of the pose pane; the main window owns one beside its MainState. A row without a flag
// counts as on when its servo is in use and off otherwise; a group without a flag as on.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/model/group_data.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/model/servo_catalogue.h"
#include "core/model/servo_table.h"

namespace zqx {

// Colours in the 0x00BBGGRR form of the settings' list colour.
inline constexpr std::uint32_t kUsedTextColor = 0x000000;
inline constexpr std::uint32_t kUnusedTextColor = 0xA8A8A8;
inline constexpr std::uint32_t kRowBackground = 0xFFFFFF;

// The pose editor's maximum torque limit for a servo of unknown type.
inline constexpr std::int32_t kUnknownTypeMaxTorque = 100;

// Run-time state of the pose pane that no file stores.
struct PoseEditorState {
    std::vector<int> torqueFlags;    // by servo-table row, 0 off / 1 on
    std::vector<int> groupTorque;    // by group position, 0 off / 1 on
    bool backgroundColor = false;    // "Background Color" check box
    bool captureThresholdOn = true;  // "Capture Threshold" check box (checked at start)

    // The flag of a row: torqueFlags[row] when there is one, else 1 when servo is in use.
    int TorqueFlag(int row, const CServoParamData* servo) const;
    bool GroupTorqueOn(int group) const;
    // Setting a flag beyond the vectors adds the rows or groups in between as on.
    void SetServoTorque(int row, bool on);
    void SetGroupTorque(int group, bool on);
    // The flags for a project just installed: servos in use on, others off; groups on.
    void ResetTorque(const CServoTable* servos, std::size_t groupCount);
    // Torque-on / Torque-off: every servo and every group (the flags are sized to the counts).
    void SetAllTorque(bool on, std::size_t servoCount, std::size_t groupCount);
};

// Columns of the servo list.
namespace servo_list_column {
inline constexpr int kIndex = 0;
inline constexpr int kName = 1;
inline constexpr int kId = 2;
inline constexpr int kAngle = 3;
inline constexpr int kMaxAngle = 4;
inline constexpr int kMinAngle = 5;
inline constexpr int kDirection = 6;
inline constexpr int kMaxTorque = 7;
inline constexpr int kSlope = 8;
inline constexpr int kGroup = 9;
inline constexpr int kTorque = 10;
inline constexpr int kUse = 11;
inline constexpr int kCount = 12;
}  // namespace servo_list_column

using ServoListTexts = std::array<std::string, servo_list_column::kCount>;

struct ServoListRow {
    ServoListTexts columns;
    bool used = true;                           // the servo is marked "use"
    std::uint32_t textColor = kUsedTextColor;   // grey for servos not used
    std::uint32_t background = kRowBackground;  // list colour on odd rows when asked for

    bool operator==(const ServoListRow&) const = default;
};

// The name of the last group (in group order) whose members hold the servo's id, or " ".
std::string GroupNameOfServo(const CGroupData& groups, std::int32_t servoId);

// The twelve texts of a row: INDEX "%2d" (from 1), Name, ID "%3d", Angle (the pose angle's
// six-character text), Max./Min. Angle = maximum / minimum - initial angle as six-character
// text, Direction "P" (0) / "N" (1) / "-", Max. Torque "%3d" or "---" in trimming, Slope CW/CCW
// "%3d/%3d" (compliance R / L) or "---/---" in trimming, Group, Torque "ON " / "OFF", Use "o" /
// "x". servo may be nullptr (a pose entry without a servo-table row): its servo columns are
// empty.
ServoListTexts ServoListRowTexts(int index, const tagPOSEDATA& entry, const CServoParamData* servo,
                                 const CGroupData& groups, bool torqueOn, bool trimming);

// Text colour and background of row `index` (from 0): grey text for servos not used; with the
// "Background Color" box checked, every odd row has the list colour, all others are white.
void ColourServoListRow(ServoListRow& row, int index, bool backgroundColor,
                        std::uint32_t listColor);

// Holds a pose within its servos (entry i with servo-table row i): angle within
// [minimum - initial, maximum - initial] (limits given in either order), maximum torque within
// 0..Torq. Entries without a servo-table row stay as they are. True when anything changed.
bool ClampPoseToServos(CPoseData& pose, const CServoTable& servos);

// The maximum torque field's limit: value 7 of the servo's type in the catalogue, 100 when the
// catalogue does not know the type.
std::int32_t MaxTorqueFieldLimit(const CServoParamData& servo, const ServoCatalogue& catalogue);

// The capture threshold text: capture setting / 10 with "+%05.1f", or "%05.1f" when negative.
std::string CaptureThresholdText(std::int32_t captureSetting);

enum class RefreshCause {
    Edit,          // a load, edit, capture, send or mode change
    PlaybackTick,  // a tick of the motion or scenario player
};

// What the refresh needs to know of the main window's state.
struct ServoListContext {
    bool trimming = false;              // trimming shows the trim pose as it is
    std::uint32_t poseMark = 0;         // the change mark of the pose slot shown
    bool correctedNoticeShown = false;  // message 95 was shown since the project was loaded
};

struct ServoListView {
    std::string captureThreshold;
    std::vector<ServoListRow> rows;
    std::optional<CPoseData> correctedPose;  // the pose held within its servos, when it changed
    bool rebuilt = false;              // the row count changed: rebuild the list, select a row
    int selectRow = -1;                // after a rebuild: 0, or -1 for an empty list
    bool selectRowUsable = true;       // after a rebuild: the selected row's servo is in use
    bool clamped = false;              // the pose was corrected
    bool showCorrectedNotice = false;  // show message 95 now
    std::uint32_t markSet = 0;         // the change mark to set (0: none)
};

// The list for `pose`, the pose of the current slot. shownRows is the number of rows the list
// has now. Unless trimming, the rows show the pose held within its servos (ClampPoseToServos);
// when that changed it, correctedPose holds it and, unless the cause is a playback tick, markSet
// is the slot's mark and showCorrectedNotice is set unless the notice was shown already.
ServoListView RefreshServoList(const CProjectData& project, const CPoseData& pose,
                               const ServoListContext& context, const PoseEditorState& editor,
                               std::uint32_t listColor, int shownRows, RefreshCause cause);

}  // namespace zqx
