#pragma once

// Shared by the tests of the data files (pose, motion, scenario): the text of a file made from
// its lines, a reader's status as the number the format fixes, the header date the writers are
// given, and the folder of the model fixtures.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zqx::test {

// The date every test save writes into the header line.
inline constexpr std::string_view kDate = "20240315";

// The folder of the small model files kept beside the tests.
inline const std::filesystem::path kModelFixtures =
    std::filesystem::path(ZQX_FIXTURES_DIR) / "model";

// The lines joined into a file's text, each ended by eol (the last one too).
inline std::string Lines(const std::vector<std::string>& lines, std::string_view eol = "\n") {
    std::string text;
    for (const std::string& l : lines) {
        text += l + std::string(eol);
    }
    return text;
}

// The number a status stands for, so that a table can hold the codes the format fixes.
template <typename Status>
int Code(Status status) {
    return static_cast<int>(status);
}

}  // namespace zqx::test
