/*
 * Builds a pane's command buttons from rows and keeps each one with its command in the one list
 * m_buttons, through which clicks, enabling and lookups all go. Each Add method makes its kind of
 * button, sets its style and hands it to Keep, which names it, captions it and records it.
 * Connect, ApplyEnabling and Find then walk that list in the order the buttons were added.
 */
#include "ui/widgets/command_buttons.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QToolButton>

#include "ui/widgets/qt_text.h"

namespace zqx {

template <typename Button>
Button* CommandButtons::Keep(Button* button, const CommandButtonRow& row) {
    const std::string_view name = CommandName(row.command);
    // The name is built from the view's data and explicit size, since a string_view is read by its
    // length.
    button->setObjectName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    // A caption of 0 leaves the button's text as it is; an icon button whose row has caption 0
    // shows only its icon.
    if (row.caption != 0) {
        button->setText(Caption(row.caption));
    }
    if (row.tooltip != 0) {
        button->setToolTip(Caption(row.tooltip));
    }
    // Stored as QAbstractButton so all three kinds share one list; Find returns the first match,
    // so a command added twice is found by its first button.
    m_buttons.emplace_back(row.command, button);
    return button;
}

QPushButton* CommandButtons::AddPush(const CommandButtonRow& row) {
    auto* button = new QPushButton;
    button->setAutoDefault(false);
    return Keep(button, row);
}

QToolButton* CommandButtons::AddText(const CommandButtonRow& row) {
    auto* button = new QToolButton;
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return Keep(button, row);
}

QToolButton* CommandButtons::AddIcon(const CommandButtonRow& row, const QIcon& icon) {
    auto* button = new QToolButton;
    button->setIcon(icon);
    return Keep(button, row);
}

void CommandButtons::Connect(QObject* context, const std::function<void(Command)>& report) const {
    for (const auto& [command, button] : m_buttons) {
        // Each lambda keeps its own copies of report and command; the connection ends when either
        // context or the button is destroyed.
        QObject::connect(button, &QAbstractButton::clicked, context,
                         [report, command = command] { report(command); });
    }
}

void CommandButtons::ApplyEnabling(const EnabledControls& enabled) const {
    for (const auto& [command, button] : m_buttons) {
        // An empty result means the rules do not govern this command, so its button keeps whatever
        // enabled state it had.
        if (const std::optional<bool> on = CommandEnabled(command, enabled)) {
            button->setEnabled(*on);
        }
    }
}

QAbstractButton* CommandButtons::Find(Command command) const {
    for (const auto& [c, button] : m_buttons) {
        if (c == command) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace zqx
