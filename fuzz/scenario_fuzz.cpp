// Scenario files: any bytes load or fail cleanly; a scenario that loads and saves reads back the
// same.
#include "core/model/scenario_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zqx;
    const auto path = fuzz::WriteInput(data, size, "in.sce");
    CScenarioData scenario;
    if (LoadScenario(path, scenario) != ScenarioFileStatus::Ok) {
        if (!scenario.Empty()) {
            fuzz::Broken("a failed load left entries behind");
        }
        return 0;
    }
    const auto out = fuzz::WorkFolder() / "out.sce";
    if (SaveScenario(out, scenario, "20261212") == ScenarioFileStatus::Ok) {
        CScenarioData again;
        if (LoadScenario(out, again) != ScenarioFileStatus::Ok ||
            again.Entries() != scenario.Entries()) {
            fuzz::Broken("a saved scenario does not read back the same");
        }
    }
    return 0;
}
