#pragma once

// ConfigurationCommands: the configuration windows of the Project and Windows menus (servo
// parameters, controller keys, G-sensor events, gyro, real-time analog motion, groups, data
// transfer). Each command opens its window (its own class in ui/windows, over its rules in core)
// on the open project, runs the window's robot traffic through the session, and afterwards
// refreshes what the window changed: the project's change mark, the file tree, the main window's
// enabling. The main window only routes the menu commands here.

#include <functional>

#include "core/model/init_data.h"
#include "core/model/project_data.h"
#include "core/model/servo_catalogue.h"
#include "core/shell/main_commands.h"
#include "ui/shell/command_services.h"

namespace zqx {

struct ConfigurationContext {
    CommandServices services;
    CInitData* settings = nullptr;              // ports, data path, programmer, language
    const ServoCatalogue* catalogue = nullptr;  // servo types, loaded at start-up
    // The connection changed under the window's feet (the data transfer releases the robot port
    // and takes it again): the main window updates its connected state and enabling.
    std::function<void(bool connected)> setConnected;
    ProgramState* program = nullptr;  // the controller model, kept for the run
    // The project's groups changed: the pose editor shows its group list anew.
    std::function<void()> showGroups;
};

class ConfigurationCommands {
public:
    explicit ConfigurationCommands(ConfigurationContext context) : m_c(std::move(context)) {}
    ConfigurationCommands(const ConfigurationCommands&) = delete;
    ConfigurationCommands& operator=(const ConfigurationCommands&) = delete;

    // Runs a configuration window's command; false, doing nothing, for any other command.
    bool Run(Command command);

private:
    ConfigurationContext m_c;
};

}  // namespace zqx
