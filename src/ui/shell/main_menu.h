#pragma once

// MainMenu: the main window's menu bar, built from the one menu table (MainMenuRows) in the
// language chosen at start-up. Every item reports its command id; the enabling rules enable the
// Project, Windows and Setting menus and the items they govern (Save Project, Robot Propaty, Data
// Transfer, the two trim-file items) and Edit > Undo and Redo, whose captions name the edit they
// would take. Menus and items carry the names of their menu and command as object names. The
// "3D Model" item carries the 3D window's check mark; with the 3D display setting 2 the two 3D
// items (and the separator before "3D Model") are taken out of the menus.

#include <QObject>
#include <array>
#include <vector>

#include "core/shell/main_commands.h"

class QAction;
class QMenu;
class QMenuBar;

namespace zqx {

class MainMenu : public QObject {
    Q_OBJECT

public:
    explicit MainMenu(QMenuBar* bar);

    // Builds the menus into the bar (replacing what it held). The items the rules govern start
    // greyed as without a project.
    void Build();
    void ApplyEnabling(const EnabledControls& enabled);
    // Takes out the items the 3D display setting leaves out (MenuRowShown), with the separator
    // before each.
    void ApplyDisplaySetting(int display3D);
    // The check mark of a checkable item.
    void SetChecked(Command command, bool checked);
    // The item of a command, or nullptr when it is not in the menus.
    QAction* Action(Command command) const;

signals:
    void CommandTriggered(Command command);

private:
    QMenuBar* m_bar;
    std::array<QMenu*, kMenuCount> m_menus{};
    struct Item {
        Command command;
        QAction* action;
        QAction* separator;  // the separator line before it, or nullptr
        MenuRow row;
    };
    std::vector<Item> m_actions;
};

}  // namespace zqx
