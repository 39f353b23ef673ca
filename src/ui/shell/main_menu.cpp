/*
 * Builds the menu bar from the menu table and remembers, for each created action, its command, the
 * action, the separator added before it and its table row. Build must run first, because every
 * other method walks the m_menus and m_actions it fills. ApplyDisplaySetting deletes the actions
 * whose rows the setting hides, so later lookups by command return nullptr for them. ApplyEnabling
 * then touches only the menus and actions for which the rules return a value.
 */
#include "ui/shell/main_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "ui/widgets/qt_text.h"

namespace zqx {

namespace {

QString NameText(std::string_view name) {
    // Names are read as Latin-1 and used both for object names and for portable shortcut text.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

MainMenu::MainMenu(QMenuBar* bar) : QObject(bar), m_bar(bar) {}

void MainMenu::Build() {
    // Clearing the bar and the list together keeps m_actions from holding items of an earlier
    // build.
    m_bar->clear();
    m_actions.clear();
    for (int m = 0; m < kMenuCount; ++m) {
        const auto menu = static_cast<MenuId>(m);
        m_menus[static_cast<std::size_t>(m)] = m_bar->addMenu(Caption(MenuTitleCaption(menu)));
        m_menus[static_cast<std::size_t>(m)]->setObjectName(NameText(MenuName(menu)));
    }
    for (const MenuRow& row : MainMenuRows()) {
        QMenu* menu = m_menus[static_cast<std::size_t>(row.menu)];
        // The separator is remembered with its item so that hiding the item can take the separator
        // away too.
        QAction* separator = row.separatorBefore ? menu->addSeparator() : nullptr;
        QAction* action = menu->addAction(Caption(row.caption));
        action->setObjectName(NameText(CommandName(row.command)));
        action->setCheckable(CommandCheckable(row.command));
        // EnabledControls{} is the no-project state; a command the rules do not govern (nullopt)
        // starts enabled.
        action->setEnabled(CommandEnabled(row.command, EnabledControls{}).value_or(true));
        if (const std::string_view keys = CommandShortcut(row.command); !keys.empty()) {
            action->setShortcut(QKeySequence(NameText(keys), QKeySequence::PortableText));
        }
        connect(action, &QAction::triggered, this,
                [this, command = row.command] { emit CommandTriggered(command); });
        m_actions.push_back(Item{row.command, action, separator, row});
    }
}

void MainMenu::ApplyDisplaySetting(int display3D) {
    // The iterator is advanced by hand because erase returns the next element when a row is
    // removed.
    for (auto it = m_actions.begin(); it != m_actions.end();) {
        if (MenuRowShown(it->row, display3D)) {
            ++it;
            continue;
        }
        QMenu* menu = m_menus[static_cast<std::size_t>(it->row.menu)];
        if (it->separator != nullptr) {
            menu->removeAction(it->separator);
            // removeAction only detaches the action; the delete frees it, and the same holds for
            // the action itself below.
            delete it->separator;
        }
        menu->removeAction(it->action);
        delete it->action;
        it = m_actions.erase(it);
    }
}

void MainMenu::SetChecked(Command command, bool checked) {
    // Commands not in the menus and items that are not checkable are ignored.
    if (QAction* action = Action(command); action != nullptr && action->isCheckable()) {
        action->setChecked(checked);
    }
}

QAction* MainMenu::Action(Command command) const {
    for (const Item& item : m_actions) {
        if (item.command == command) {
            return item.action;
        }
    }
    return nullptr;
}

void MainMenu::ApplyEnabling(const EnabledControls& enabled) {
    for (int m = 0; m < kMenuCount; ++m) {
        QMenu* menu = m_menus[static_cast<std::size_t>(m)];
        // Null until Build has run.
        if (menu == nullptr) {
            continue;
        }
        // nullopt means the rules leave this menu as it is.
        if (const std::optional<bool> on = MenuEnabled(static_cast<MenuId>(m), enabled)) {
            menu->menuAction()->setEnabled(*on);
        }
    }
    for (const Item& item : m_actions) {
        if (const std::optional<bool> on = CommandEnabled(item.command, enabled)) {
            item.action->setEnabled(*on);
        }
        // A rule-provided caption replaces the item's text, e.g. Undo and Redo naming the edit
        // they would take.
        if (const std::optional<std::string> text = CommandCaption(item.command, enabled)) {
            item.action->setText(FromBytes(*text));
        }
    }
}

}  // namespace zqx
