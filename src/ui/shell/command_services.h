#pragma once

// What the main window's command objects (trimming, mirror pose) work with: the window (parent of
// their dialogs, blocked while a procedure runs), its progress bar, the main state, the robot
// session, the message and choice interfaces, and the window's refresh after a command (list,
// property fields, enabling and file tree). Everything is the window's and outlives the commands.

#include <functional>

class QProgressBar;
class QWidget;

namespace zqx {

class MainState;
class MessageSink;
class RobotSession;
class UserChoices;

struct CommandServices {
    QWidget* window = nullptr;
    QProgressBar* progress = nullptr;
    MainState* state = nullptr;
    RobotSession* session = nullptr;
    MessageSink* messages = nullptr;
    UserChoices* choices = nullptr;
    std::function<void()> refresh;
};

}  // namespace zqx
