#pragma once

// What the main window's command objects (pose editor, capture, trimming, mirror pose) work
// with: the window (parent of their dialogs, blocked while a procedure runs), its progress bar,
// the main state, the robot session, the message and choice interfaces, and the window's two
// refreshes after a command: the pose editor's view (servo list, property fields, enabling) and
// the file tree. Everything is the window's and outlives the commands; the main window makes one
// for all of them.

#include <functional>

#include "ui/widgets/procedure_runner.h"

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
    std::function<void()> refresh;      // servo list, property fields and enabling
    std::function<void()> rebuildTree;  // the file tree made anew

    // Where a procedure of a command shows itself: the window and its progress bar.
    ProcedureView View() const { return {window, progress, nullptr}; }
};

}  // namespace zqx
