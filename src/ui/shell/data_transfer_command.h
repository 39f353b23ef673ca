#pragma once

// The Windows menu's "Data Transfer": lends the robot port to the flash programmer while the
// data transfer window is open. When the robot is connected the session sends the resume byte and
// closes the port, and the main window shows the disconnected state; the window opens in
// transfer mode then, in update mode otherwise. When it closes and the robot had been connected,
// the session opens the project's port again, sends the attention byte and pings the board, and
// the main window is connected again; a port that cannot be opened (or a device that went away
// meanwhile) leaves the editor disconnected with message 65 shown once. Slot tables stored by the
// window mark the project changed.

#include "ui/shell/configuration_commands.h"

namespace zqx {

void RunDataTransfer(const ConfigurationContext& context);

}  // namespace zqx
