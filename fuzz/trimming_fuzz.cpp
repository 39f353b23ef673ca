// Trimming files: any bytes read; what is read writes and reads back the same.
#include "core/model/trimming_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zqx;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TrimTable trims = ParseTrimmingText(text);
    const auto out = fuzz::WorkFolder() / "out.trm";
    if (WriteTrimmingFile(out, trims) == TrimmingFileStatus::Ok) {
        const TrimmingFileResult again = ReadTrimmingFile(out);
        if (again.status != TrimmingFileStatus::Ok || again.trims != trims) {
            fuzz::Broken("a written trimming file does not read back the same");
        }
    }
    return 0;
}
