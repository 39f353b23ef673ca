#pragma once

// The slot tables of the data transfer window: which motion file goes into which motion slot of
// the board and which scenario file into which scenario slot, with each slot's playback
// options. The window reads them from the project's two transfer lists when it opens
// (ReadTransferSlots), edits them through the Register rules below (pure functions: they say
// what the slot becomes and which messages to show, the window only stores and shows), and
// writes them back into the transfer lists with its main button (StoreTransferSlots). The flash
// image builder compiles the slots (link/flash_image.h).
//
// Stored form in the project ([MTNT] and [SCNT] records, slot k = k-th record):
// - an empty slot is stored with the name "----------------" and reads back as empty;
// - motion record: flag = slot flags, value 1 start pose, 2 return pose, 3 return time,
//   4 analog pattern, 5 = 0, 6 gyro pattern, 7 = -1;
// - scenario record: flag = slot flags, values 1..4 = 0, 5 repeat count, 6 = 255, 7 next
//   scenario.
// A slot name is at most 127 bytes; a longer name in a transfer list is refused when read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zqx {

class CProjectData;

// The name that stands for an empty slot in the transfer lists and in the window's combos.
inline constexpr std::string_view kEmptySlotName = "----------------";

struct MotionSlot {
    static constexpr std::size_t kNameMax = 127;  // bytes
    static constexpr std::int32_t kGSensor = 0x8000;
    static constexpr std::int32_t kTimeLink = 0x0100;
    static constexpr std::int32_t kAngleLink = 0x0200;
    static constexpr std::int32_t kInitialAngleLink = 0x0400;
    static constexpr std::int32_t kNoPattern = 255;

    std::string Name;                  // motion file name; empty = slot unused
    std::int32_t Flags = 0;            // kGSensor, kTimeLink, kAngleLink, kInitialAngleLink
    std::int32_t ReturnPose = 0;       // 1-based pose number; 0 = no loop
    std::int32_t StartPose = 0;        // 0-based; -1 when there is no loop
    std::int32_t ReturnTime = 0;       // tenths of a second, 1..100 with a loop, else 0
    std::int32_t Analog = kNoPattern;  // 0-based analog pattern, kNoPattern = none
    std::int32_t Gyro = kNoPattern;    // 0-based gyro pattern, kNoPattern = none

    bool Used() const { return !Name.empty(); }
    bool operator==(const MotionSlot&) const = default;
};

struct ScenarioSlot {
    static constexpr std::size_t kNameMax = 127;  // bytes
    static constexpr std::int32_t kGSensor = 0x8000;
    static constexpr std::int32_t kInfinite = -1;       // first "Inf" of the repeat combo
    static constexpr std::int32_t kInfiniteLast = 100;  // last "Inf" of the repeat combo
    static constexpr std::int32_t kNoNext = -1;

    std::string Name;                     // scenario file name; empty = slot unused
    std::int32_t Flags = 0;               // kGSensor
    std::int32_t RepeatCount = 0;         // -1 or 100 = infinite, else 0..99
    std::int32_t NextScenario = kNoNext;  // 0-based scenario slot, kNoNext = none

    bool Used() const { return !Name.empty(); }
    bool operator==(const ScenarioSlot&) const = default;
};

// Both slot tables. A default-constructed slot is the cleared slot of the window's "Delete".
struct TransferSlots {
    static constexpr int kScenarioSlots = 10;

    std::vector<MotionSlot> Motions;  // M slots (min(60, 13046 / (25 * servos + 93)))
    std::array<ScenarioSlot, kScenarioSlots> Scenarios{};

    // Empty tables with the given number of motion slots (at least 0).
    static TransferSlots WithMotionSlots(int motionSlots);

    bool operator==(const TransferSlots&) const = default;
};

enum class TransferSlotsStatus : int {
    Ok = 0,
    NameTooLong = 1,  // a transfer list record names a file of more than 127 bytes
};

struct TransferSlotsRead {
    TransferSlotsStatus status = TransferSlotsStatus::Ok;
    TransferSlots slots;  // empty tables of the right size on failure
    std::string reason;   // which record failed, e.g. "[MTNT] record 3: name longer than 127 bytes"

    bool Ok() const { return status == TransferSlotsStatus::Ok; }
};

// The slot tables as the window's opening makes them: M motion slots for the project's servo
// count (60 without a servo table), 10 scenario slots, filled in order from the motion and
// scenario transfer lists (records beyond M or beyond 10 are not taken).
TransferSlotsRead ReadTransferSlots(const CProjectData& project);

// Replaces the project's two transfer lists by one record per slot, in slot order, with ids
// 0, 1, 2, ... (the stored form above).
void StoreTransferSlots(const TransferSlots& slots, CProjectData& project);

// --- Motion "Register" ---

// The editing controls of the motion slot.
struct MotionSlotForm {
    std::string MotionName;  // the motion combo's text; kEmptySlotName or "" clears the slot
    int PoseCount = 0;       // "Number of Poses" of the chosen motion (MotionPoseCount)
    int ReturnPose = 0;      // Return Pose as typed (1-based; 0 or less = no loop)
    int StartPose = 0;       // Start Pose as typed (1-based)
    int ReturnTime = 0;      // Return Time in tenths of a second (ParseReturnTime)
    bool GSensor = false;
    bool TimeLink = false;
    bool AngleLink = false;
    bool InitialAngleLink = false;        // wins over AngleLink: the two are never both stored
    int Analog = MotionSlot::kNoPattern;  // 0-based pattern; negative or kNoPattern = none
    int Gyro = MotionSlot::kNoPattern;    // 0-based pattern; negative or kNoPattern = none
};

enum class SlotField : int { ReturnPose = 0, StartPose = 1, ReturnTime = 2, Name = 3 };

// One broken rule: the field that gets the focus and the numbered message text.
struct SlotMessage {
    SlotField field = SlotField::ReturnPose;
    int number = 0;    // message number (GetUIText); 0 when the rule has no numbered text
    std::string text;  // formatted in the current language

    bool operator==(const SlotMessage&) const = default;
};

enum class SlotRegisterStatus : int {
    Stored = 0,   // the slot takes `slot`
    Cleared = 1,  // "----------------" chosen: the slot takes the cleared slot
    Refused = 2,  // a rule is broken (see messages): the slot stays as it was
};

struct MotionRegisterResult {
    SlotRegisterStatus status = SlotRegisterStatus::Refused;
    std::vector<SlotMessage> messages;  // every broken rule, in check order
    MotionSlot slot;                    // what the slot becomes unless refused
    // No loop (Return Pose 0 or less): the window shows Start Pose "0" and Return Time "0.0".
    bool resetLoopFields = false;

    bool Accepted() const { return status != SlotRegisterStatus::Refused; }
    // The texts of all messages, one per line ('\n' between them).
    std::string Text() const;
};

// Validates the form and says what the slot becomes. With Return Pose r > 0 every failing rule
// is collected: r in 1..P (message 91 with P), start pose s - 1 in 0..P - 2 (message 92 with
// P - 1), s - 1 < r (message 93), return time 1..100 tenths (message 94). With r <= 0 the slot
// has no loop: return pose 0, start pose -1, return time 0, no checks. A name over 127 bytes is
// refused (field Name, no numbered text).
MotionRegisterResult RegisterMotion(const MotionSlotForm& form);

// --- Scenario "Register" ---

struct ScenarioSlotForm {
    std::string ScenarioName;  // the scenario combo's text; kEmptySlotName or "" clears the slot
    bool GSensor = false;
    int RepeatCount = 0;                       // repeat combo index - 1: -1..100
    int NextScenario = ScenarioSlot::kNoNext;  // next combo index - 1: -1..9
};

struct ScenarioRegisterResult {
    SlotRegisterStatus status = SlotRegisterStatus::Refused;
    std::vector<SlotMessage> messages;
    ScenarioSlot slot;

    bool Accepted() const { return status != SlotRegisterStatus::Refused; }
};

// Refused only for a name over 127 bytes or a repeat count or next scenario outside the combos'
// ranges.
ScenarioRegisterResult RegisterScenario(const ScenarioSlotForm& form);

// --- Field helpers of the window ---

// "Number of Poses" of a motion of the project: the pose references over all its keyframes;
// 0 for kEmptySlotName, an empty name, or a motion that cannot be loaded.
int MotionPoseCount(const std::filesystem::path& projectFolder, std::string_view motionName);

struct ReturnTimeInput {
    bool negative = false;  // the window takes the focus back
    int tenths = 0;         // the value cut to tenths (toward zero)
};

// The Return Time field read as decimal text, exactly (no binary fractions): leading blanks, a
// sign, digits, an optional '.' and digits; text without digits reads as 0; huge values are
// capped. "0.3" is 3 tenths, "1.27" is 12.
ReturnTimeInput ParseReturnTime(std::string_view text);

// Tenths of a second as the field shows them ("%.1f"): 15 -> "1.5", 0 -> "0.0".
std::string ReturnTimeText(int tenths);

}  // namespace zqx
