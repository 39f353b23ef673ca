#pragma once

// MainMenu: the main window's menu bar, built from the one menu table (MainMenuRows) in the
// language chosen at start-up. Every item reports its command id; the enabling rules enable the
// Project, Windows and Setting menus and the items they govern (Save Project, Robot Propaty, Data
// Transfer, the two trim-file items) and Edit > Undo and Redo, whose captions name the edit they
// would take. Menus and items carry the names of their menu and command as object names.

#include <QObject>
#include <array>
#include <utility>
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

signals:
    void CommandTriggered(Command command);

private:
    QMenuBar* m_bar;
    std::array<QMenu*, kMenuCount> m_menus{};
    std::vector<std::pair<Command, QAction*>> m_actions;
};

}  // namespace zqx
