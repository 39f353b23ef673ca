#pragma once

// The run of the external flash programmer that writes the flash image into the board. The data
// transfer window calls TransferImage after a successful build (link/flash_image.h), while the
// robot port is released; the call blocks until the programmer has ended.
//
// TransferImage: writes the image as Intel HEX at 0x10000 into Data/System/trnsFLS0.hex of the
// program folder (the folder is made when missing), sleeps 500 ms on the injected clock, maps
// the project's port name to a device (link/port_names.h; "----------" is no port), then runs
// the programmer with the program folder as its working folder:
//   PROGRAMMER <AVRDUDE options split at blanks> -U flash:w:Data/System/trnsFLS0.hex -P DEVICE
// The programmer is Tool/Avrdude/avrdude in the program folder when that file exists, else
// avrdude found on PATH. It is started directly (no shell) with stdin from /dev/null, no file
// descriptors of ours, default signal handling, and its stdout and stderr captured through one
// pipe, so the window can show what it said when the transfer fails. Exit code 0 is success;
// any other exit code or a signal is a failed transfer; a programmer that cannot be started
// (missing, not executable) is its own outcome. The HEX file stays on disk afterwards.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/program_folder.h"
#include "core/link/clock.h"
#include "core/link/intel_hex.h"
#include "core/link/port_names.h"

namespace zqx {

// Where the HEX file goes, below the program folder, and how the programmer names it.
inline constexpr std::string_view kHexSubFolder = kSystemSubFolder;
inline constexpr std::string_view kHexFileName = "trnsFLS0.hex";
inline constexpr std::string_view kHexArgumentPath = "Data/System/trnsFLS0.hex";
// The programmer shipped in the program folder, and its name on PATH.
inline constexpr std::string_view kProgrammerSubFolder = "Tool\\Avrdude\\";
inline constexpr std::string_view kProgrammerFileName = "avrdude";
inline constexpr std::string_view kDefaultProgrammerOptionText = "-p m128 -c stk500 -D -V";
// Pause between writing the HEX file and starting the programmer.
inline constexpr int kHexSettleMs = 500;
// The captured output keeps at most this many bytes (the rest is read and dropped).
inline constexpr std::size_t kMaxProgrammerOutput = 1u << 20;

enum class ProgrammerStatus : int {
    Ok = 0,            // exit code 0
    CannotStart = -1,  // no programmer found, or it could not be started
    Failed = -2,       // another exit code, or ended by a signal
};

struct ProgrammerCommand {
    std::filesystem::path executable;     // empty when no programmer was found
    std::vector<std::string> arguments;   // after the program name
    std::filesystem::path workingFolder;  // empty: ours

    bool operator==(const ProgrammerCommand&) const = default;
};

struct ProgrammerRun {
    ProgrammerStatus status = ProgrammerStatus::CannotStart;
    int exitCode = -1;       // the exit code when it exited, else -1
    int signal = 0;          // the signal that ended it, else 0
    std::string output;      // stdout and stderr as they came
    std::string startError;  // why it could not be started
};

// Tool/Avrdude/avrdude of the program folder when it exists, else the first executable avrdude
// in the folders of PATH (from env); nothing when there is none.
std::optional<std::filesystem::path> FindProgrammer(
    const std::filesystem::path& programFolder,
    const EnvironmentLookup& env = ProcessEnvironment());

// The options split at blanks (spaces and tabs; empty pieces dropped), then "-U",
// "flash:w:" + hexPath, "-P", device.
std::vector<std::string> ProgrammerArguments(std::string_view options, std::string_view hexPath,
                                             std::string_view device);

// Starts the command, captures its output and waits until it has ended.
ProgrammerRun RunProgrammer(const ProgrammerCommand& command);

// --- The whole transfer ---

enum class TransferStatus : int {
    Ok = 0,                 // message 55
    CannotStart = -1,       // message 57
    ProgrammerFailed = -2,  // message 56
    HexFailed = -3,         // message 60; nothing run
    NoPort = -4,            // message 61; the HEX file is written, nothing run
};

enum class TransferStage : int { WritingHex = 0, Settling = 1, Programming = 2 };

struct TransferSettings {
    std::filesystem::path programFolder = ProgramFolder();  // where a shipped programmer is
    // Base of the HEX file's "Data\System\"; the programmer runs in this folder.
    std::filesystem::path dataFolder = ProgramFileFolders().writableData;
    std::string programmerOptions{kDefaultProgrammerOptionText};  // settings key AVRDUDE
    PortNameMap ports;                                            // settings section [PORTS]
    EnvironmentLookup environment = ProcessEnvironment();         // PATH for the programmer
};

struct TransferOutcome {
    TransferStatus status = TransferStatus::HexFailed;
    int messageNumber = 0;
    std::string message;  // the numbered text in the current language
    HexStatus hexStatus = HexStatus::Ok;
    std::filesystem::path hexPath;
    std::string portDevice;  // the device given to the programmer
    ProgrammerCommand command;
    ProgrammerRun run;  // filled once the programmer was tried

    bool Ok() const { return status == TransferStatus::Ok; }
};

// Writes the image as HEX, waits, checks the port and runs the programmer (see above). progress
// is called as each stage begins.
TransferOutcome TransferImage(std::span<const std::uint8_t> image, std::string_view portName,
                              const TransferSettings& settings, Clock& clock = RealClock(),
                              const std::function<void(TransferStage)>& progress = {});

}  // namespace zqx
