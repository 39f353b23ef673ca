#pragma once

// Mirror Pose: exchanges the angles of each left/right servo pair of a pose, so that a pose of
// the left arm becomes the same pose of the right arm and the other way round.
//
// Pairs come from the servo names of the servo table (the list's "Name" column, `Part`). A name
// says its side with
//   - "L" or "R" as its first or last word ("L Knee", "Knee_R"),
//   - "Left" or "Right", any case, as a word anywhere or as the start ("left knee", "Knee LEFT",
//     "RightKnee"),
//   - the character 左 or 右 anywhere ("左肩", "肩 右").
// Names are bytes: UTF-8 when valid, else CP932 (projects made on Japanese Windows systems), and
// both are read character by character, so a CP932 trail byte is never taken for a letter. What
// is left of the name without its side word, with ASCII letters in lower case and the separators
// (blank, '_', '-', '.', '/', '(', ')', ':') dropped, is the servo's part: a left and a right servo
// of the same part are partners ("L Shoulder Pitch" and "right_shoulder-pitch"). Rows are paired
// in row order, each left servo with the first unpaired right servo of its part; a servo left
// without a partner is single. The user may correct the pairs (SetMirrorPartner) before they are
// applied.
//
// The sign rule. A pose angle is relative to the servo's initial angle, in the servo's own turning
// sense. A left/right pair mounted as mirror images turns the opposite way for the same joint
// motion seen from the body: raising both arms forward turns the right shoulder servo by +a and the
// left one by -a. So when both servos have the same direction (the "Direction" column, P or N), the
// mirrored servo takes its partner's angle negated. A servo with direction N has its angles negated
// on the wire by the board link (its turning sense is already mirrored in the pose), so when the
// two directions differ the partner's angle is taken as it is.
//
// A single servo keeps its angle, except one that turns about the body's long axis or rolls about
// its front-back axis, which a mirror turns the other way: its angle is negated. Such a servo is
// one whose name has the word "yaw", "roll" or "pan", or ヨー or ロール, or names the waist, head
// or neck ("waist", "head", "neck", 腰, 頭, 首) without the word "pitch", "tilt" or "nod" (or
// ピッチ), since a head or waist servo that nods or bends turns in the mirror plane and keeps its
// angle.
//
// Angles are exchanged as pose angles (relative to the initial angles), so the initial pose stays
// the initial pose; a result outside a servo's limits is held at the limit (the row is reported).

#include <string>
#include <string_view>
#include <vector>

#include "core/model/pose_data.h"

namespace zqx {

class CServoTable;

enum class ServoSide { None, Left, Right };

// The side a servo name says, and its part (the name without the side word, as above).
struct ServoNameSide {
    ServoSide side = ServoSide::None;
    std::string part;

    bool operator==(const ServoNameSide&) const = default;
};

ServoNameSide SideOfServoName(std::string_view name);

// True for a name of a servo that turns about the body's long axis or rolls (rule above).
bool TurnsAcrossTheMirror(std::string_view name);

// Per servo-table row, the row of its partner, or kSingleServo. Always symmetric: partner[a] == b
// exactly when partner[b] == a.
inline constexpr int kSingleServo = -1;
struct MirrorPairs {
    std::vector<int> partner;

    bool operator==(const MirrorPairs&) const = default;
};

MirrorPairs FindMirrorPairs(const CServoTable& servos);

// Makes `row` and `partner` partners, leaving their former partners single; partner kSingleServo
// (or `row` itself) makes `row` single. A row outside the pairs changes nothing.
void SetMirrorPartner(MirrorPairs& pairs, int row, int partner);

// What mirroring does to one row's angle.
enum class MirrorRule {
    Keep,         // single servo
    Negate,       // single servo turning across the mirror
    Take,         // the partner's angle
    TakeNegated,  // the partner's angle, negated (both servos of the same direction)
};

MirrorRule MirrorRuleOfRow(const CServoTable& servos, const MirrorPairs& pairs, int row);

enum class MirrorStatus : int {
    Ok = 0,
    NoPoseEntry = 1,  // a servo of the table has no entry in the pose: nothing changes
    BadPairs = 2,     // the pairs are not the table's (size) or not symmetric: nothing changes
};

struct MirrorOutcome {
    MirrorStatus status = MirrorStatus::Ok;
    CPoseData pose;                // the mirrored pose (Ok only)
    std::vector<int> clampedRows;  // rows whose mirrored angle was held at a limit
    bool changed = false;          // some angle differs from the pose's
};

// The pose mirrored by the pairs. The pose entry of a row is the one with the row's tag; entries
// of servos not in the table are kept as they are.
MirrorOutcome MirrorPose(const CPoseData& pose, const CServoTable& servos,
                         const MirrorPairs& pairs);

}  // namespace zqx
