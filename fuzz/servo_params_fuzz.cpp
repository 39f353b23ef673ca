// Servo parameter table files: any bytes read; what is read writes, and what is written reads
// back and writes the same bytes again.
#include "core/model/file_io.h"
#include "core/model/servo_param_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zqx;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first read parses the text directly, while the second goes through a written file, so
    // the round trip covers the file reader as well.
    ServoParamFileRead read = ParseServoParamText(text);
    if (read.status != ServoParamReadStatus::Ok) {
        if (read.table.Size() != 0) {
            fuzz::Broken("a refused file left rows behind");
        }
        return 0;
    }
    const auto first = fuzz::WorkFolder() / "first.prm";
    // A table that parsed must also save; unlike a refused read, a refused save here counts as
    // broken.
    if (SaveServoParamFile(first, read.table, "20240101") != ServoParamFileStatus::Ok) {
        fuzz::Broken("a table that was read cannot be written");
    }
    ServoParamFileRead again = ReadServoParamFile(first);
    // The read-back compares only the row count and the declared Count, not the rows themselves.
    if (again.status != ServoParamReadStatus::Ok || again.table.Size() != read.table.Size() ||
        again.table.Count != read.table.Count) {
        fuzz::Broken("a written servo parameter table does not read back");
    }
    const auto second = fuzz::WorkFolder() / "second.prm";
    // The second write starts from the table read back from the first, so equal bytes mean the
    // writer reproduces its own output, even when the fuzzed text was laid out differently.
    if (SaveServoParamFile(second, again.table, "20240101") != ServoParamFileStatus::Ok ||
        ReadFileBytes(first) != ReadFileBytes(second)) {
        fuzz::Broken("a servo parameter table written twice differs");
    }
    return 0;
}
