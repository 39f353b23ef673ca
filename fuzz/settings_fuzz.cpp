// Settings files: any bytes load or fail cleanly; a file that loads and saves loads again.
#include "core/model/init_data.h"
#include "core/model/servo_catalogue.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zqx;
    const auto path = fuzz::WriteInput(data, size, "settings.ini");
    // Default-constructed once for the whole process and never loaded, so every input meets the
    // same catalogue.
    static const ServoCatalogue catalogue;
    // Only HOME resolves, to a fixed folder; every other variable the loader asks for is absent,
    // which keeps runs repeatable.
    const EnvironmentLookup env = [](const std::string& name) -> std::optional<std::string> {
        if (name == "HOME") {
            return std::string("/home/fuzz");
        }
        return std::nullopt;
    };
    CInitData init(env);
    if (!init.Load(path, catalogue).Ok()) {
        return 0;
    }
    // The save overwrites the input file itself; a refused load or save ends the run quietly, and
    // only a saved file that no longer loads is a fault.
    if (!init.Save(path).Ok()) {
        return 0;
    }
    CInitData again(env);
    if (!again.Load(path, catalogue).Ok()) {
        fuzz::Broken("a saved settings file no longer loads");
    }
    return 0;
}
