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

}  // namespace zqx
