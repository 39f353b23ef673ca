#include "ui/shell/configuration_commands.h"

namespace zqx {

bool ConfigurationCommands::Run(Command command) {
    switch (command) {
        default:
            return false;
    }
}

}  // namespace zqx
