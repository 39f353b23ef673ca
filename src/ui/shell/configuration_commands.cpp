#include "ui/shell/configuration_commands.h"

#include "ui/shell/gsensor_command.h"

namespace zqx {

bool ConfigurationCommands::Run(Command command) {
    switch (command) {
        case Command::GSensor:
            OpenGSensorWindow(m_c);
            return true;
        default:
            return false;
    }
}

}  // namespace zqx
