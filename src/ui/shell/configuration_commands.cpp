/*
 * Routes each configuration command to the function that runs its window, passing the whole
 * context. Each listed command returns true once its window function has returned. Any other
 * command returns false, so the caller can route it elsewhere.
 */
#include "ui/shell/configuration_commands.h"

#include "ui/shell/controller_command.h"
#include "ui/shell/data_transfer_command.h"
#include "ui/shell/gsensor_command.h"
#include "ui/shell/record_set_windows.h"
#include "ui/shell/servo_parameter_command.h"

namespace zqx {

bool ConfigurationCommands::Run(Command command) {
    switch (command) {
        case Command::GSensor:
            OpenGSensorWindow(m_c);
            return true;
        case Command::Controller:
            // The controller window gets only the services and the dereferenced program pointer,
            // so program must be set before Controller is routed here.
            RunControllerWindow(m_c.services, *m_c.program);
            return true;
        case Command::JyroSetting:
            RunGyroWindow(m_c);
            return true;
        case Command::AnalogMotion:
            RunAnalogWindow(m_c);
            return true;
        case Command::GroupSetting:
            RunGroupWindow(m_c);
            return true;
        case Command::ServoParameter:
            OpenServoParameterWindow(m_c);
            return true;
        case Command::DataTransfer:
            RunDataTransfer(m_c);
            return true;
        default:
            return false;
    }
}

}  // namespace zqx
