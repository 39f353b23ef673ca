/*
 * Implements the robot events command. It builds the G-sensor event image from the loaded project,
 * opens the port, writes the image with WriteBoardTable, then maps the write's status to an exit
 * status and prints a result line.
 */
#include "cli/link/event_table_command.h"

#include <memory>

#include "cli/link/robot_command.h"
#include "core/link/board_tables.h"
#include "core/link/robot_port.h"
#include "core/windows/gsensor_events.h"

namespace zqx::cli {

namespace {

constexpr std::string_view kUsage =
    "    events PROJECT              write the G-sensor events of PROJECT into the board's event\n"
    "                                table (128 bytes at 1536) as the G-Sensor window's Transfer\n"
    "                                does: the stored events, the window's defaults for the rows\n"
    "                                the project stores none of; the project file is not changed\n"
    "  Exit status of events: 0 written, 3 a block was not acknowledged, 5 port, 8 the device\n"
    "  went away, 66 the project cannot be read.\n";

// Turns a RobotExit into the process exit status.
int Exit(RobotExit status) {
    return static_cast<int>(status);
}

}  // namespace

std::string_view EventTableUsageText() {
    return kUsage;
}

int WriteEventTableCommand(LoadedProject& loaded, const RobotProcedurePort& port,
                           std::ostream& out) {
    // The image is built before the port is opened, so the port is only opened once there is
    // something to write.
    const GSensorEventImageBytes image = StoreAndBuildGSensorImage(loaded.project);

    PrintingReporter reporter(out);
    std::unique_ptr<SerialPort> serial = OpenPort(port, reporter);
    if (!serial) {
        return Exit(RobotExit::PortFailed);
    }
    const TableWriteResult result =
        WriteBoardTable(RobotLink(serial.get()), BoardTable::Events, image, reporter);
    // The reporter is flushed before the port is closed and the result line is printed.
    reporter.Flush();
    CloseRobotPort(serial);
    switch (result.status) {
        case TableWriteStatus::Written:
            out << "event table written: " << kEventTableSize << " bytes at " << kEventTableAddress
                << ", " << loaded.project.Events.Count() << " events\n";
            return Exit(RobotExit::Ok);
        case TableWriteStatus::WriteFailed:
            // On a failed write, the count of acknowledged blocks shows how far the write got.
            out << "blocks written: " << result.blocksWritten << "\n";
            return Exit(RobotExit::BadAnswer);
        case TableWriteStatus::DeviceLost:
            return Exit(RobotExit::DeviceLost);
        case TableWriteStatus::NoPort:
            return Exit(RobotExit::PortFailed);
        // WrongSize, and any status not listed, falls through to Failed.
        case TableWriteStatus::WrongSize:
            break;
    }
    return Exit(RobotExit::Failed);
}

}  // namespace zqx::cli
