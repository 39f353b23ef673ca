/*
 * Turns the option window's fields into the choice the motion editor inserts. The combo's names
 * come from the settings' option definitions, the opening values choose the first definition, and
 * UpdateAddOption checks the definition first and the length text second.
 */
#include "core/windows/add_option.h"

#include <cmath>

#include "core/base/decimal_text.h"

namespace zqx {

std::vector<std::string> OptionDefinitionNames(const CInitData& settings) {
    std::vector<std::string> names;
    for (int i = 0; i < settings.OptionDefCount(); ++i) {
        names.push_back(settings.OptionDef(i)->name);
    }
    return names;
}

AddOptionValues OpenAddOption(const CInitData& settings) {
    return AddOptionValues{settings.OptionDefCount() > 0 ? 0 : -1, {}};
}

AddOptionResult UpdateAddOption(const AddOptionValues& values, const CInitData& settings) {
    const tagOPTIONDEF* definition = settings.OptionDef(values.definition);
    if (definition == nullptr) {
        return {AddOptionStatus::NoDefinition, {}};
    }
    if (values.lengthText.empty()) {
        return {AddOptionStatus::NoLength, {}};
    }
    // In floating point, so that a length of any size is compared, not wrapped.
    const double length =
        std::trunc(ParseLeadingDouble(values.lengthText) * 10.0) * settings.MotionMinFrame();
    if (length < settings.MotionMinFrame() || length > settings.MotionMaxFrame()) {
        return {AddOptionStatus::LengthIrregular, {}};
    }
    return {AddOptionStatus::Ok,
            AddOptionChoice{values.definition, definition->kind, static_cast<int>(length)}};
}

}  // namespace zqx
