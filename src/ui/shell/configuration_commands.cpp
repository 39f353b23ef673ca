#include "ui/shell/configuration_commands.h"

#include "ui/shell/record_set_windows.h"

namespace zqx {

bool ConfigurationCommands::Run(Command command) {
    switch (command) {
        case Command::JyroSetting:
            RunGyroWindow(m_c);
            return true;
        case Command::AnalogMotion:
            RunAnalogWindow(m_c);
            return true;
        case Command::GroupSetting:
            RunGroupWindow(m_c);
            return true;
        default:
            return false;
    }
}

}  // namespace zqx
