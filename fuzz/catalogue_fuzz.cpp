// Servo catalogues: any Servo.def and type file bytes load without a crash. The input is split
// at the first NUL byte: the part before is Servo.def, the part after is every type file it names.
#include <cstring>

#include "core/model/servo_catalogue.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zqx;
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t defSize = nul ? static_cast<std::size_t>(nul - data) : size;
    const auto folder = fuzz::WorkFolder() / "servo";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    fuzz::WriteInput(data, defSize, "servo/Servo.def");
    for (const char* name : {"a.txt", "b.txt", "type.txt"}) {
        const std::size_t rest = nul ? size - defSize - 1 : 0;
        fuzz::WriteInput(nul ? nul + 1 : data, rest, std::string("servo/") + name);
    }
    ServoCatalogue catalogue;
    const ServoCatalogueLoadResult result = catalogue.Load(folder);
    if (catalogue.Size() > ServoCatalogue::kMaxEntries) {
        fuzz::Broken("more entries than the catalogue holds");
    }
    if (result.Ok() != result.problems.empty()) {
        fuzz::Broken("status and problem list disagree");
    }
    return 0;
}
