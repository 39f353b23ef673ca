#pragma once

// The controller key assignment: the 25 inputs of the robot's remote controller, the choices
// each input's selector offers, and what a stored assignment text selects. The key assignment
// window is built over these rules; the data transfer window uses them to name the inputs that
// play a slot.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/language.h"
#include "core/model/control_data.h"

namespace zqx {

inline constexpr int kControllerInputCount = 25;

// The kind of an input's selector: which choices it offers.
enum class SelectorKind : int {
    Function = 0,  // "Non", "G-Sensor ON/OFF", "Sound ON/OFF", "Torque OFF"
    Mode = 1,      // "Non", "START", "Moving", "Analog"
    Slot = 2,      // "NONE", the motion slots, the scenario slots, "G-Sensor"
};

// One input: its place among the board's records, its input index (the key number under which
// the project stores its assignment), its name, its selector and its 3-word code.
struct ControllerInput {
    int record = 0;
    int index = 0;
    std::string_view name;
    SelectorKind kind = SelectorKind::Slot;
    std::array<std::uint16_t, 3> code{};
};

// The 25 inputs in the order of the board's records (record 0 first).
std::span<const ControllerInput> ControllerInputs();
// The input of an input index 0..24; nullptr outside.
const ControllerInput* ControllerInputOfIndex(int index);
// The name of an input index ("F1", "MODE", ...); empty outside 0..24.
std::string_view ControllerInputName(int index);

// One choice of a selector: its text in the language and the value written to the board.
struct SelectorChoice {
    std::string text;  // UTF-8
    int value = 0;
    bool operator==(const SelectorChoice&) const = default;
};

// Value of a motion slot k (1..) and a scenario slot k (1..) among the slot choices.
constexpr int MotionSlotValue(int slot) {
    return slot;
}
constexpr int ScenarioSlotValue(int slot) {
    return 100 + slot;
}

// The choices of a selector of `kind`, in the order of its list; a slot selector lists "NONE",
// motion slots 1..motionSlots, scenario slots 1..scenarioSlots and "G-Sensor".
std::vector<SelectorChoice> SelectorChoices(SelectorKind kind, int motionSlots, int scenarioSlots,
                                            Language language);

// The position in SelectorChoices of the choice whose text is the stored text (stored as UTF-8
// or as CP932 by a Japanese system: both are the same text); nothing when no choice has it (a
// slot beyond the counts, a text of the other language).
std::optional<int> StoredChoicePosition(SelectorKind kind, std::string_view stored, int motionSlots,
                                        int scenarioSlots, Language language);

// The input indexes, ascending, whose stored assignment selects the slot choice of `value`
// (MotionSlotValue or ScenarioSlotValue) among the slot choices of these counts.
std::vector<int> InputsAssignedTo(const CControlData& keys, int value, int motionSlots,
                                  int scenarioSlots, Language language);

// --- The key assignment window ---

class CProjectData;

// Input indexes of the inputs whose choice is fixed (their selectors are shown disabled).
inline constexpr int kModeInput = 1;        // "MODE": always "G-Sensor ON/OFF"
inline constexpr int kStartInput = 4;       // "START": always "START"
inline constexpr int kRightStickInput = 6;  // "Right Stick": always "Analog"

// The choice position of a fixed input; nothing for the other inputs.
std::optional<int> FixedChoicePosition(int index);
// The choice position an input index 0..24 takes by default ("Default" and before loading).
int DefaultChoicePosition(int index);

// The Threshold list "1".."127" and the Expo field.
inline constexpr int kThresholdMin = 1;
inline constexpr int kThresholdMax = 127;
inline constexpr int kExpoMin = 0;
inline constexpr int kExpoMax = 127;
inline constexpr int kExpoFieldChars = 3;

// The two controller models; the numbers are the program's stored controller type.
enum class ControllerModel : int { J22 = 0, J26 = 1 };
inline constexpr int kControllerModelCount = 2;
// "HVD-J22", "HVD-J26".
std::string_view ControllerModelName(ControllerModel model);
// The model of a stored controller type; an unknown number is the first model.
ControllerModel ControllerModelOf(int storedType);
// Whether the input index exists on the model (the "HVD-J26" has no "F1" and "F2").
bool ModelHasInput(ControllerModel model, int index);

// The number of motion and scenario slots that the slot choices offer: those of the project's
// transfer slot tables.
struct ControllerSlotCounts {
    int motions = 0;
    int scenarios = 0;
    bool operator==(const ControllerSlotCounts&) const = default;
};
ControllerSlotCounts ControllerSlotCountsOf(const CProjectData& project);

// What the window shows: the choice position of each input's selector by input index (-1: no
// choice), the Threshold list position (0 = "1"), the Expo field's text and the model.
struct ControllerKeysValues {
    std::array<int, kControllerInputCount> choices{};
    int threshold = 0;
    std::string expo = "1";
    ControllerModel model = ControllerModel::J22;
    bool operator==(const ControllerKeysValues&) const = default;
};

// Every selector at its default, Threshold "1", Expo "1".
ControllerKeysValues DefaultControllerKeys(ControllerModel model);

// The window as it opens over the stored set (nullptr: no project): the defaults, then for each
// input index 0, 1, ... below both 25 and the number of stored assignments the choice whose text
// is the stored text of that key (the fixed inputs keep their choice; a text no choice has
// leaves the default); Threshold and Expo only when at least 25 assignments are stored, held to
// their ranges.
ControllerKeysValues LoadControllerKeys(const CControlData* keys, ControllerSlotCounts counts,
                                        Language language, ControllerModel model);

// The Expo field when it is left: a number of 128 or more becomes "127", a negative one "0";
// any other text stays.
std::string ExpoTextOnLeave(std::string_view text);
// The number of the Expo text (leading blanks, a sign and digits, as the field's integer reading
// takes them; no digits read as 0), held to 0..127.
int ExpoValue(std::string_view text);

// Stores the window into the set: for each input index 0..24 the text of its choice (the text of
// that key when the key is stored, else a new assignment), Expo as EXPO and Threshold (list
// position + 1) as VALUE.
void StoreControllerKeys(const ControllerKeysValues& values, ControllerSlotCounts counts,
                         Language language, CControlData& keys);

// The board image of the window's choices: kKeyTableSize bytes of little-endian words: 25, the
// threshold, the expo, 0, then one 12-byte record per input in record order (code words 0..2, 0,
// the choice's value, 0; value 0 without a choice), then zeros.
std::vector<std::uint8_t> BuildKeyTableImage(const ControllerKeysValues& values,
                                             ControllerSlotCounts counts);

}  // namespace zqx
