// Project files: any bytes parse or fail cleanly (no servo table left after a failure); a project
// that parses and formats parses back to the same text.
#include "core/model/project_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zqx;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CProjectData project([] { return 7u; });
    ProgramState program;
    if (!ParseProject(text, project, program).Ok()) {
        if (project.ServoTable() != nullptr) {
            fuzz::Broken("a failed read left a servo table behind");
        }
        return 0;
    }
    const ProjectFileText formatted = FormatProject(project, program);
    if (!formatted.result.Ok()) {
        return 0;  // a value the file cannot store was refused
    }
    CProjectData again([] { return 7u; });
    ProgramState againProgram;
    if (!ParseProject(formatted.text, again, againProgram).Ok() ||
        FormatProject(again, againProgram).text != formatted.text) {
        fuzz::Broken("a written project does not read back the same");
    }
    return 0;
}
