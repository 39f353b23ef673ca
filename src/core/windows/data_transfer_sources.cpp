// The data transfer window's sources taken from an open project, with the "Controller" column
// over the controller key assignment rules.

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

}  // namespace

std::string ControllerColumnText(const CControlData& keys, int value, int motionSlots,
                                 Language language) {
    std::string text;
    for (const int input :
         InputsAssignedTo(keys, value, motionSlots, TransferSlots::kScenarioSlots, language)) {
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
