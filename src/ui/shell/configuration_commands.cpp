#include "ui/shell/configuration_commands.h"

#include "ui/shell/data_transfer_command.h"

namespace zqx {

bool ConfigurationCommands::Run(Command command) {
    switch (command) {
        case Command::DataTransfer:
            RunDataTransfer(m_c);
            return true;
        default:
            return false;
    }
}

}  // namespace zqx
