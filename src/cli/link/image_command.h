#pragma once

// `zqx70 image` and `zqx70 transfer`: the data transfer window's "Transfer" from the command line.
//
//   zqx70 image PROJECT.prj [--bin OUT.bin] [--hex OUT.hex] [--usage]  (at least one of them)
//   zqx70 transfer PROJECT.prj [--port PORT] [--settings INI]
//
// Both read the project (a .prj file, or the one .prj of a folder), take its motion and scenario
// slot tables from its transfer lists exactly as the window does when it opens, and build the
// flash image with the project's folder as the data path. `image` writes the raw image and/or
// its Intel HEX file (base 0x10000); with --usage it first prints each area of the image with
// the bytes used and free and the first motion slot that does not fit (link/flash_usage.h),
// and with --usage alone ends with OverCapacity when something does not fit. `transfer` writes
// Data/System/trnsFLS0.hex in the program folder and runs the programmer with the AVRDUDE options
// of the settings file (default: the program folder's ZaziraDavaroZQX70.ini) on the project's COM
// port or on --port (mapped through the settings file's [PORTS]; a path is used as it is). Failures
// print the numbered message the editor shows (and the programmer's own output when it fails) on
// `err`.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/shell/exit_status.h"

namespace zqx::cli {

// Exit statuses of `zqx70 image` and `zqx70 transfer`.
enum class ImageExit : int {
    Ok = 0,
    // 1..6: the build failed; the status is the negated build result.
    NoDataPath = 1,              // message 79
    MotionLoadFailed = 2,        // message 12
    PoseLoadFailed = 3,          // message 9
    ScenarioLoadFailed = 4,      // message 19
    MotionNotInSlot = 5,         // message 58
    OverCapacity = 6,            // the project does not fit the flash image
    BadSlotTable = 7,            // a transfer list names a file of more than 127 bytes
    NoPort = 8,                  // transfer: message 61
    CannotStart = 9,             // transfer: message 57, the programmer could not be started
    ProgrammerFailed = 10,       // transfer: message 56, the programmer reported a failure
    Usage = kUsageError,         // wrong or missing arguments
    CannotRead = kCannotRead,    // the project or the settings file cannot be loaded
    CannotWrite = kCannotWrite,  // an output (or the HEX file: message 60) cannot be written
};

// The usage lines of the two commands (also part of the tool's usage text).
std::string_view ImageUsageText();

// Runs `zqx70 image` with the arguments that follow the word "image".
int RunImage(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Runs `zqx70 transfer` with the arguments that follow the word "transfer".
int RunTransfer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zqx::cli
