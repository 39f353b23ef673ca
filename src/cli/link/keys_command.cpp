/*
 * Runs the robot keys command. It reads one project and turns its stored controller key choices
 * into the key table image. It then opens the robot port, writes the image with WriteBoardTable,
 * and maps the write's status onto the robot exit statuses. The reporter prints what the write
 * reports as it goes. It is flushed only after the port is closed, so any held-back messages come
 * before the closing "written" or "stopped after" line. The project is only read.
 */
#include "cli/link/keys_command.h"

#include <memory>
#include <optional>
#include <vector>

#include "cli/link/procedure_support.h"
#include "cli/link/robot_command.h"
#include "core/base/language.h"
#include "core/link/board_tables.h"
#include "core/link/robot_port.h"
#include "core/windows/controller_keys.h"

namespace zqx::cli {

namespace {

constexpr std::string_view kUsage =
    "    keys PROJECT                write PROJECT's controller key assignment into the board's\n"
    "                                key table (448 bytes at 2048), as the Controller window's\n"
    "                                Transfer does with the choices it opens with\n"
    "  Exit status of keys: 0 written, 3 a block was not acknowledged (message 56), 5 port,\n"
    "  8 the robot's serial device went away (message 113), 66 the project cannot be read.\n";

// Maps a table write's status to a RobotExit value. WrongSize falls out of the switch and, like
// any value not listed, gives Failed.
int ExitOf(TableWriteStatus status) {
    switch (status) {
        case TableWriteStatus::Written:
            return static_cast<int>(RobotExit::Ok);
        case TableWriteStatus::NoPort:
            return static_cast<int>(RobotExit::PortFailed);
        case TableWriteStatus::WriteFailed:
            return static_cast<int>(RobotExit::BadAnswer);
        case TableWriteStatus::DeviceLost:
            return static_cast<int>(RobotExit::DeviceLost);
        case TableWriteStatus::WrongSize:
            break;
    }
    return static_cast<int>(RobotExit::Failed);
}

}  // namespace

std::string_view KeysUsageText() {
    return kUsage;
}

int RunKeysCommand(std::span<const std::string> args, const RobotProcedurePort& port,
                   std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        return UsageError(err, "keys takes one PROJECT", kUsage);
    }
    std::optional<LoadedProject> loaded = ReadProjectArg(args[0], err);
    if (!loaded) {
        return static_cast<int>(RobotExit::CannotRead);
    }
    // The same slot counts feed both LoadControllerKeys and BuildKeyTableImage, so the choices and
    // the image agree on how many slots there are.
    const ControllerSlotCounts counts = ControllerSlotCountsOf(&loaded->project);
    const ControllerKeysValues values =
        LoadControllerKeys(&loaded->project.Control, counts, UILanguage(),
                           ControllerModelOf(loaded->program.ControllerType));
    const std::vector<std::uint8_t> image = BuildKeyTableImage(values, counts);

    PrintingReporter reporter(out);
    std::unique_ptr<SerialPort> serial = OpenPort(port, reporter);
    if (!serial) {
        return static_cast<int>(RobotExit::PortFailed);
    }
    const TableWriteResult result =
        WriteBoardTable(RobotLink(serial.get()), BoardTable::Keys, image, reporter);
    // The port is closed before the reporter is flushed and the summary printed, whether or not
    // the write succeeded.
    CloseRobotPort(serial);
    reporter.Flush();
    if (result.status == TableWriteStatus::Written) {
        out << "written: " << image.size() << " bytes at " << BoardTableAddress(BoardTable::Keys)
            << "\n";
    } else {
        // The total block count is the table size over the block size: 448 / 16 = 28 blocks.
        // blocksWritten tells how far the write got before it stopped.
        out << "stopped after " << result.blocksWritten << " of "
            << BoardTableSize(BoardTable::Keys) / kBoardMemoryBlockSize << " blocks\n";
    }
    return ExitOf(result.status);
}

}  // namespace zqx::cli
