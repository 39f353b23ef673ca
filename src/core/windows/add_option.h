#pragma once

// The rules of the option window ("Add Option"), which asks the motion editor's Add Option for
// the kind and the length of the LED or buzzer option it is about to insert.
//
// The window's combo lists the option definitions of the settings in their order (LED 1, LED 2,
// buzzer as the settings file names them), the first one chosen; with no definition nothing can
// be chosen and "Update" is disabled. The window holds an AddOptionValues (setValues / values);
// "Update" calls UpdateAddOption, which either gives the choice (the window closes) or the message
// to show, after which the length field takes the focus and the window stays open.

#include <string>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/model/init_data.h"

namespace zqx {

struct AddOptionValues {
    int definition = 0;      // index into the settings' option definitions; -1 for none
    std::string lengthText;  // the "Length" field, seconds

    bool operator==(const AddOptionValues&) const = default;
};

// What "Update" returns to the motion editor.
struct AddOptionChoice {
    int definition = 0;  // index of the chosen option definition
    int kind = 0;        // that definition's kind: 0 LED 1, 1 LED 2, 2 buzzer
    int length = 0;      // ticks

    bool operator==(const AddOptionChoice&) const = default;
};

// Update's outcome; the numbers of the refusals with a message are those messages.
enum class AddOptionStatus : int {
    Ok = 0,
    NoDefinition = -1,                      // nothing chosen (no definitions): no message
    NoLength = kMsgInputLength,             // the length field is empty
    LengthIrregular = kMsgLengthIrregular,  // the length is outside MotionMinFrame..Max
};

struct AddOptionResult {
    AddOptionStatus status = AddOptionStatus::NoDefinition;
    AddOptionChoice choice;  // valid when status is Ok

    bool operator==(const AddOptionResult&) const = default;
};

// The combo's items: the names of the option definitions, in their order.
std::vector<std::string> OptionDefinitionNames(const CInitData& settings);

// The window as it opens: the first definition chosen (-1 when there is none), the length empty.
AddOptionValues OpenAddOption(const CInitData& settings);

// "Update": the length text must not be empty (31). L := trunc(the text read as a number x 10) x
// MotionMinFrame, which must lie within MotionMinFrame..MotionMaxFrame (32). A text too large for
// any length is refused the same way, never turned into an arbitrary number.
AddOptionResult UpdateAddOption(const AddOptionValues& values, const CInitData& settings);

}  // namespace zqx
