#pragma once

// CommandButtons: the command buttons of one pane. The pane makes each button from a row (its
// command, caption and tooltip); the button gets the command's name as its object name, reports
// its clicks by command id, and is enabled by the enabling rules (CommandEnabled). So a pane
// holds no list of its buttons per rule, and a new command is one row in its pane.

#include <QIcon>
#include <functional>
#include <utility>
#include <vector>

#include "core/shell/main_commands.h"

class QAbstractButton;
class QObject;
class QPushButton;
class QToolButton;

namespace zqx {

struct CommandButtonRow {
    Command command = Command::NewProject;
    int caption = 0;  // captions.h; 0: no text
    int tooltip = 0;  // captions.h; 0: no tooltip
};

class CommandButtons {
public:
    // A push button with the row's caption (never a default button: Enter does not press it).
    QPushButton* AddPush(const CommandButtonRow& row);
    // A tool button that shows the row's caption as its text (the zoom buttons).
    QToolButton* AddText(const CommandButtonRow& row);
    // A tool button that shows `icon` (the playback buttons).
    QToolButton* AddIcon(const CommandButtonRow& row, const QIcon& icon);

    // Every click of a button calls `report` with its command, in `context`'s lifetime.
    void Connect(QObject* context, const std::function<void(Command)>& report) const;
    // Enables each button the rules govern (CommandEnabled); the others stay as they are.
    void ApplyEnabling(const EnabledControls& enabled) const;
    // The button of `command`, or nullptr.
    QAbstractButton* Find(Command command) const;

private:
    template <typename Button>
    Button* Keep(Button* button, const CommandButtonRow& row);

    std::vector<std::pair<Command, QAbstractButton*>> m_buttons;
};

}  // namespace zqx
