#pragma once

// FileTreePane: the project's file tree (the project file's name with its POSE, MOTION and
// SCENARIO names, all expanded) and the "Delete Filename" button below it. It shows the tree the
// core built (BuildFileTree), hands back the selected item as the core's FileTreeItem, reports a
// double click on an item and its button by command id, and applies its part of the enabling
// rules (the tree is disabled while trimming).

#include <QWidget>
#include <optional>

#include "core/shell/main_commands.h"
#include "core/shell/project_flows.h"
#include "ui/widgets/command_buttons.h"

class QTreeWidget;

namespace zqx {

class FileTreePane : public QWidget {
    Q_OBJECT

public:
    explicit FileTreePane(QWidget* parent = nullptr);

    // Shows `tree`, every branch expanded.
    void Show(const FileTree& tree);
    void Clear();
    // The selected item, or nothing.
    std::optional<FileTreeItem> SelectedItem() const;
    // Takes the selected item out of the tree (its name was deleted from the project).
    void RemoveSelectedItem();
    void ApplyEnabling(const EnabledControls& enabled);

signals:
    void CommandTriggered(Command command);
    // An item was double-clicked.
    void ItemOpened(const FileTreeItem& item);

private:
    CommandButtons m_buttons;
    QTreeWidget* m_tree;
};

}  // namespace zqx
