// The data transfer window's sources taken from an open project, with the "Controller" column
// over the controller key assignment rules.

#include <algorithm>

#include "core/model/project_data.h"
#include "core/model/transfer_slots.h"
#include "core/windows/controller_keys.h"
#include "core/windows/data_transfer_window.h"

namespace zqx {

namespace {

template <typename Records>
std::vector<std::string> NamesOf(const Records& records) {
    std::vector<std::string> names;
    for (const auto& record : records) {
        names.push_back(record.Name);
    }
    return names;
}

Language Other(Language language) {
    return language == Language::Japanese ? Language::English : Language::Japanese;
}

}  // namespace

std::string ControllerColumnText(const CControlData& keys, int value, int motionSlots,
                                 Language language) {
    // An assignment stored by an editor in the other language names the slot all the same.
    std::vector<int> inputs;
    for (const Language stored : {language, Other(language)}) {
        const std::vector<int> found =
            InputsAssignedTo(keys, value, motionSlots, TransferSlots::kScenarioSlots, stored);
        inputs.insert(inputs.end(), found.begin(), found.end());
    }
    std::sort(inputs.begin(), inputs.end());
    inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
    std::string text;
    for (const int input : inputs) {
        if (!text.empty()) {
            text += ',';
        }
        text += ControllerInputName(input);
    }
    return text.empty() ? std::string(kNoControllerInputs) : text;
}

DataTransferSources DataTransferSourcesOf(const CProjectData& project, Language language) {
    DataTransferSources sources;
    sources.projectFolder = project.ProjectFolder();
    sources.motions = NamesOf(project.MotionList.Records());
    sources.scenarios = NamesOf(project.ScenarioList.Records());
    sources.analogs = NamesOf(project.Analogs.Records());
    sources.gyros = NamesOf(project.Jyros.Records());
    sources.events = project.Events;
    sources.language = language;
    sources.controllerText = [keys = project.Control, language](int value, int motionSlots) {
        return ControllerColumnText(keys, value, motionSlots, language);
    };
    return sources;
}

}  // namespace zqx
