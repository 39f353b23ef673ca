#include "ui/shell/configuration_commands.h"

#include "ui/shell/servo_parameter_command.h"

namespace zqx {

bool ConfigurationCommands::Run(Command command) {
    switch (command) {
        case Command::ServoParameter:
            OpenServoParameterWindow(m_c);
            return true;
        default:
            return false;
    }
}

}  // namespace zqx
