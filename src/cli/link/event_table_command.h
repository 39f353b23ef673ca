#pragma once

// `zqx70 robot events PROJECT` (one of the procedure commands, robot_procedures.h): writes the
// project's G-sensor events into the board's event table with the frames of the G-sensor
// window's Transfer. The table is what the window builds when it is opened on the project and
// transferred without a change (the stored events over the window's defaults, five rows), written
// by WriteBoardTable (core/link/board_tables.h). The project file is not changed.

#include <ostream>
#include <string_view>

#include "cli/link/procedure_support.h"

namespace zqx::cli {

// Writes the table of `loaded` through `port`, printing what the write reports; the exit status.
int WriteEventTableCommand(LoadedProject& loaded, const RobotProcedurePort& port,
                           std::ostream& out);

// The usage lines of the command.
std::string_view EventTableUsageText();

}  // namespace zqx::cli
