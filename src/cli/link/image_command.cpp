/*
 * Implements the image and transfer commands. Both parse a project operand plus options, find and
 * read the project, set its folder and read its transfer slots, then build the flash image. The
 * image command writes that image raw and/or as Intel HEX and can print the usage of each area.
 * The transfer command loads the settings file first and hands the image to TransferImage, which
 * writes the HEX file and runs the programmer. Each failing step prints to err and returns its own
 * ImageExit value, or the negated image status when the build fails.
 */
#include "cli/link/image_command.h"

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

#include "core/base/message_numbers.h"
#include "core/base/ui_text.h"
#include "core/link/flash_image.h"
#include "core/link/flash_usage.h"
#include "core/link/intel_hex.h"
#include "core/link/port_names.h"
#include "core/link/programmer_run.h"
#include "core/model/file_io.h"
#include "core/model/init_data.h"
#include "core/model/project_check.h"
#include "core/model/project_data.h"
#include "core/model/project_file.h"
#include "core/model/servo_catalogue.h"
#include "core/model/transfer_slots.h"

namespace zqx::cli {

namespace fs = std::filesystem;

namespace {

// The same usage text is printed for a usage error in either command.
constexpr std::string_view kUsageLines =
    "  image PROJECT [--bin OUT.bin] [--hex OUT.hex] [--usage]\n"
    "                    build the flash image from the project's transfer slots and write it\n"
    "                    raw (--bin) and/or as Intel HEX at 0x10000 (--hex); --usage prints\n"
    "                    each area of the image with the bytes used and free, and the first\n"
    "                    motion slot that does not fit\n"
    "  transfer PROJECT [--port PORT] [--settings INI]\n"
    "                    build the image, write Data/System/trnsFLS0.hex in the data folder\n"
    "                    and run the flash programmer on PORT (default: the project's port)\n";

int Exit(ImageExit e) {
    return static_cast<int>(e);
}

// Prints the problem, then the full usage text, and returns the Usage exit status.
int Usage(std::ostream& err, const std::string& problem) {
    err << "zqx70: " << problem << "\n"
        << "usage:\n"
        << kUsageLines;
    return Exit(ImageExit::Usage);
}

// Message texts hold '\r' as a line break; a terminal shows '\n'.
std::string ForTerminal(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

// The project operand followed by "--name value" options from the allowed set.
struct ParsedArgs {
    std::string project;
    // Options are keyed by their full spelling, dashes included; a flag is stored with an empty
    // value.
    std::map<std::string, std::string> options;
    std::string problem;  // set on a usage error
};

// Names in allowed take the next word as their value, while names in flags take none. Parsing
// stops at the first problem, leaving the fields filled so far.
ParsedArgs Parse(const std::vector<std::string>& args, std::initializer_list<const char*> allowed,
                 std::initializer_list<const char*> flags = {}) {
    ParsedArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            if (!parsed.project.empty()) {
                parsed.problem = "more than one project: " + a;
                return parsed;
            }
            parsed.project = a;
            continue;
        }
        const auto named = [&a](const char* name) { return a == name; };
        // Flags are matched first, so a flag given twice is a problem rather than a silent repeat.
        if (std::any_of(flags.begin(), flags.end(), named)) {
            if (parsed.options.count(a) != 0) {
                parsed.problem = a + " given twice";
                return parsed;
            }
            parsed.options[a] = "";
            continue;
        }
        const bool known = std::any_of(allowed.begin(), allowed.end(), named);
        if (!known) {
            parsed.problem = "unknown option " + a;
            return parsed;
        }
        // An option that is the last word has no value to take.
        if (i + 1 >= args.size()) {
            parsed.problem = a + " needs a value";
            return parsed;
        }
        // A second value for the same option is rejected rather than replacing the first.
        if (parsed.options.count(a) != 0) {
            parsed.problem = a + " given twice";
            return parsed;
        }
        // The value is consumed even when it starts with "--".
        parsed.options[a] = args[++i];
    }
    // A missing project sets the problem even when nothing else went wrong.
    if (parsed.project.empty()) {
        parsed.problem = "no project given";
    }
    return parsed;
}

// Returns nullopt when the option was not given. A flag yields an empty string, so has_value()
// tells whether it is present.
std::optional<std::string> Option(const ParsedArgs& parsed, const std::string& name) {
    const auto it = parsed.options.find(name);
    if (it == parsed.options.end()) {
        return std::nullopt;
    }
    return it->second;
}

// The project with its folder set, its slot tables and the built image; status 0 or the exit.
struct BuiltProject {
    int status = 0;
    CProjectData project;
    TransferSlots slots;
    FlashImageResult image;
};

// Reads the project and its slot tables; status 0 or the exit.
BuiltProject LoadProjectSlots(const std::string& operand, std::ostream& err) {
    BuiltProject built;
    const ProjectFileLookup lookup = FindProjectFile(operand);
    // An empty path means no project file was found; lookup.message says why.
    if (lookup.path.empty()) {
        err << "zqx70: " << lookup.message << "\n";
        built.status = Exit(ImageExit::CannotRead);
        return built;
    }
    std::error_code ec;
    // The path is made absolute so that the folder taken from it is absolute; ec keeps the call
    // from throwing.
    const fs::path prj = fs::absolute(lookup.path, ec);
    ProgramState program;
    const ProjectFileResult read = ReadProject(prj, built.project, program);
    if (!read.Ok()) {
        err << "zqx70: " << prj.string() << ": " << GetUIText(kMsgLoadProjectFailed) << " ("
            << ProjectFileStatusText(read.status);
        if (read.line > 0) {
            err << " at line " << read.line;
        }
        if (!read.reason.empty()) {
            err << ": " << read.reason;
        }
        err << ")\n";
        built.status = Exit(ImageExit::CannotRead);
        return built;
    }
    // The folder must be set before the slots are read and the image is built, because
    // BuildFlashImage and ComputeFlashUsage are given ProjectFolder().
    built.project.SetProjectFolder(prj.parent_path());

    const TransferSlotsRead slots = ReadTransferSlots(built.project);
    if (!slots.Ok()) {
        err << "zqx70: " << prj.string() << ": " << slots.reason << "\n";
        built.status = Exit(ImageExit::BadSlotTable);
        return built;
    }
    built.slots = slots.slots;
    return built;
}

BuiltProject LoadAndBuild(const std::string& operand, std::ostream& err) {
    BuiltProject built = LoadProjectSlots(operand, err);
    // A read or slot-table failure is returned with its status as it stands.
    if (built.status != 0) {
        return built;
    }
    built.image = BuildFlashImage(built.project, built.project.ProjectFolder(), built.slots);
    if (!built.image.Ok()) {
        err << "zqx70: " << ForTerminal(built.image.message) << "\n";
        // The detail gets its own line only when it is non-empty and differs from the message.
        if (!built.image.detail.empty() && built.image.detail != built.image.message) {
            err << "  " << built.image.detail << "\n";
        }
        // A failed build returns the image status negated. For example, image status 4 makes the
        // command exit with -4.
        built.status = -static_cast<int>(built.image.status);
    }
    return built;
}

void PrintSummary(const BuiltProject& built, std::ostream& out) {
    // Counts only the slots whose Used() is true; motionSlotCount is the image's total number of
    // slots.
    const int motionsUsed =
        static_cast<int>(std::count_if(built.slots.Motions.begin(), built.slots.Motions.end(),
                                       [](const MotionSlot& s) { return s.Used(); }));
    const int scenariosUsed =
        static_cast<int>(std::count_if(built.slots.Scenarios.begin(), built.slots.Scenarios.end(),
                                       [](const ScenarioSlot& s) { return s.Used(); }));
    out << "flash image built: " << built.image.servoCount << " servos, "
        << built.image.motionSlotCount << " motion slots (" << motionsUsed << " used), "
        << scenariosUsed << " scenario slots used\n";
}

// Names of the areas in FlashArea order.
constexpr std::string_view kAreaNames[kFlashAreaCount] = {
    "servo table",     "motion slots",   "poses",       "gyro patterns",
    "analog patterns", "scenario slots", "whole image",
};

// The figures of --usage; false when a motion slot or an area does not fit.
bool PrintUsage(const BuiltProject& loaded, std::ostream& out) {
    // Computes the usage from the slots alone, without building the image.
    const FlashUsage usage =
        ComputeFlashUsage(loaded.project, loaded.project.ProjectFolder(), loaded.slots);
    out << "flash usage: " << usage.servoCount << " servos, " << usage.motionSlotCount
        << " motion slots\n";
    bool fits = true;
    for (const FlashAreaUsage& area : usage.areas) {
        std::ostringstream line;
        // The area name is left-aligned in 16 columns and each figure is right-aligned in 6.
        line << "  " << std::left << std::setw(16) << kAreaNames[static_cast<int>(area.area)]
             << std::right << std::setw(6) << area.used << " used " << std::setw(6) << area.Free()
             << " free of " << std::setw(6) << area.capacity << " bytes";
        if (area.Over()) {
            // For example, 70000 bytes used of a 65536-byte capacity prints "(over by 4464)".
            line << "  (over by " << area.used - area.capacity << ")";
            fits = false;
        }
        out << line.str() << "\n";
    }
    // The problem names the first motion slot that does not fit.
    if (usage.problem) {
        out << "does not fit: " << usage.problem->text << "\n";
        fits = false;
    }
    return fits;
}

}  // namespace

std::string_view ImageUsageText() {
    return kUsageLines;
}

int RunImage(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedArgs parsed = Parse(args, {"--bin", "--hex"}, {"--usage"});
    if (!parsed.problem.empty()) {
        return Usage(err, "image: " + parsed.problem);
    }
    const std::optional<std::string> bin = Option(parsed, "--bin");
    const std::optional<std::string> hex = Option(parsed, "--hex");
    const bool usage = Option(parsed, "--usage").has_value();
    // At least one of --bin, --hex and --usage must be given.
    if (!bin && !hex && !usage) {
        return Usage(err, "image: give --bin OUT, --hex OUT, --usage or several");
    }
    // --usage reads only the project and its slots.
    if (usage) {
        const BuiltProject loaded = LoadProjectSlots(parsed.project, err);
        if (loaded.status != 0) {
            return loaded.status;
        }
        // A failed fit ends the command with OverCapacity only when there is nothing to write.
        // With --bin or --hex the figures are printed and the build still runs.
        if (!PrintUsage(loaded, out) && !bin && !hex) {
            return Exit(ImageExit::OverCapacity);
        }
        if (!bin && !hex) {
            return Exit(ImageExit::Ok);
        }
    }

    // LoadAndBuild reads the project again, even after --usage has read it.
    const BuiltProject built = LoadAndBuild(parsed.project, err);
    if (built.status != 0) {
        return built.status;
    }
    PrintSummary(built, out);

    const std::vector<std::uint8_t>& image = built.image.image;
    if (bin) {
        // The bytes are viewed as chars for the atomic write. --bin is written before --hex, so a
        // failure to write it returns before the HEX file is tried.
        const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
        if (WriteFileAtomically(*bin, bytes) != WriteStatus::Ok) {
            err << "zqx70: " << *bin << ": cannot write\n";
            return Exit(ImageExit::CannotWrite);
        }
        out << "wrote " << *bin << " (" << image.size() << " bytes)\n";
    }
    if (hex) {
        // The HEX records place the image at kFlashImageBase.
        const HexStatus status = WriteIntelHex(image, *hex, kFlashImageBase);
        if (status != HexStatus::Ok) {
            err << "zqx70: " << *hex << ": " << GetUIText(kMsgHexFailed) << " (status "
                << static_cast<int>(status) << ")\n";
            return Exit(ImageExit::CannotWrite);
        }
        out << "wrote " << *hex << "\n";
    }
    return Exit(ImageExit::Ok);
}

int RunTransfer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedArgs parsed = Parse(args, {"--port", "--settings"});
    if (!parsed.problem.empty()) {
        return Usage(err, "transfer: " + parsed.problem);
    }
    // Without --settings, the program's settings file is used.
    const fs::path settingsPath =
        Option(parsed, "--settings").value_or(SettingsFilePath().string());

    // The settings first: a broken settings file stops before anything is built or written.
    ServoCatalogue catalogue;
    // The catalogue always comes from the program's folder, whatever --settings names.
    catalogue.Load(ServoCatalogueFolder());
    CInitData init;
    const InitResult loaded = init.Load(settingsPath, catalogue);
    if (!loaded.Ok()) {
        err << "zqx70: " << settingsPath.string()
            << ": settings file failed to load: " << loaded.reason << "\n";
        return Exit(ImageExit::CannotRead);
    }
    // The port name map is read from the same settings file; only its map is passed on.
    const PortNameMapLoad ports = LoadPortNameMap(settingsPath);

    const BuiltProject built = LoadAndBuild(parsed.project, err);
    if (built.status != 0) {
        return built.status;
    }
    PrintSummary(built, out);

    TransferSettings settings;
    settings.programmerOptions = init.ProgrammerOptions();
    settings.ports = ports.map;
    // --port overrides the port stored in the project.
    const std::string portName = Option(parsed, "--port").value_or(built.project.ComPort);
    const TransferOutcome outcome = TransferImage(built.image.image, portName, settings);

    // The programmer's command line is printed whenever TransferImage filled in arguments, before
    // its status is checked, so a failing run still shows what was run. An empty executable prints
    // as kProgrammerFileName.
    if (!outcome.command.arguments.empty()) {
        out << "programmer: "
            << (outcome.command.executable.empty() ? std::string(kProgrammerFileName)
                                                   : outcome.command.executable.string());
        for (const std::string& a : outcome.command.arguments) {
            out << " " << a;
        }
        out << "\n";
    }
    switch (outcome.status) {
        case TransferStatus::Ok:
            out << ForTerminal(outcome.message) << "\n";
            return Exit(ImageExit::Ok);
        // A HexFailed result names the HEX path and the numeric status.
        case TransferStatus::HexFailed:
            err << "zqx70: " << outcome.hexPath.string() << ": " << outcome.message << " (status "
                << static_cast<int>(outcome.hexStatus) << ")\n";
            return Exit(ImageExit::CannotWrite);
        case TransferStatus::NoPort:
            err << "zqx70: port \"" << portName << "\": " << ForTerminal(outcome.message) << "\n";
            return Exit(ImageExit::NoPort);
        case TransferStatus::CannotStart:
            err << "zqx70: " << outcome.message << " (" << outcome.run.startError << ")\n";
            return Exit(ImageExit::CannotStart);
        case TransferStatus::ProgrammerFailed:
            // ProgrammerFailed, and any status not listed, goes on to the report below.
            break;
    }
    // The programmer's own output is copied to err, with a newline added when it lacks a final
    // one.
    err << outcome.run.output;
    if (!outcome.run.output.empty() && outcome.run.output.back() != '\n') {
        err << "\n";
    }
    err << "zqx70: " << outcome.message;
    // A non-zero signal is reported in place of the exit code.
    if (outcome.run.signal != 0) {
        err << " (ended by signal " << outcome.run.signal << ")";
    } else {
        err << " (exit code " << outcome.run.exitCode << ")";
    }
    err << "\n";
    return Exit(ImageExit::ProgrammerFailed);
}

}  // namespace zqx::cli
