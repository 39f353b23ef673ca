/*
 * Shows a ready-built FileTree in a single-column QTreeWidget and turns tree items back into
 * FileTreeItem values. Each item carries its kind, its category and its raw name bytes in user
 * roles, so SelectedItem and the double-click signal rebuild the FileTreeItem from the item alone,
 * with no side table to keep in step. The Delete Filename button and double clicks go out as
 * signals, and enabling sets the button and the whole tree together.
 */
#include "ui/shell/file_tree_pane.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "ui/widgets/qt_text.h"

namespace zqx {

namespace {

// Where a tree widget item keeps what it stands for.
constexpr int kRoleKind = Qt::UserRole;
constexpr int kRoleCategory = Qt::UserRole + 1;
constexpr int kRoleName = Qt::UserRole + 2;

QTreeWidgetItem* TagTreeItem(QTreeWidgetItem* item, const FileTreeItem& tree) {
    item->setText(0, FromBytes(tree.text));
    item->setData(0, kRoleKind, static_cast<int>(tree.kind));
    item->setData(0, kRoleCategory, static_cast<int>(tree.category));
    // The name is kept as raw bytes beside the display text, so TreeItemOf returns the original
    // bytes rather than a conversion of the shown text.
    item->setData(0, kRoleName, QByteArray::fromStdString(tree.text));
    return item;
}

FileTreeItem TreeItemOf(const QTreeWidgetItem* item) {
    FileTreeItem tree;
    // An item without these roles would read 0 for kind and category, since an invalid QVariant
    // converts to 0.
    tree.kind = static_cast<FileTreeItemKind>(item->data(0, kRoleKind).toInt());
    tree.category = static_cast<FileCategory>(item->data(0, kRoleCategory).toInt());
    tree.text = item->data(0, kRoleName).toByteArray().toStdString();
    return tree;
}

}  // namespace

FileTreePane::FileTreePane(QWidget* parent) : QWidget(parent), m_tree(new QTreeWidget) {
    m_tree->setObjectName(QStringLiteral("fileTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    // The minimum width is the advance of 24 'M' characters in the tree's own font, so roughly 24
    // wide characters fit.
    m_tree->setMinimumWidth(m_tree->fontMetrics().horizontalAdvance(QString(24, 'M')));
    QPushButton* deleteFilename = m_buttons.AddPush(
        {Command::DeleteFilename, caption::kDeleteFilename, caption::kTipDeleteFilename});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree, 1);
    layout->addWidget(deleteFilename);

    m_buttons.Connect(this, [this](Command command) { emit CommandTriggered(command); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        // Double clicks on empty space carry no item and are ignored.
        if (item != nullptr) {
            emit ItemOpened(TreeItemOf(item));
        }
    });
}

void FileTreePane::Show(const FileTree& tree) {
    // clear() deletes every earlier item, so each Show rebuilds the whole tree: a root, one child
    // per branch, and the names under each branch.
    m_tree->clear();
    QTreeWidgetItem* root = TagTreeItem(new QTreeWidgetItem(m_tree), tree.root);
    for (const FileTreeBranch& branch : tree.branches) {
        QTreeWidgetItem* category = TagTreeItem(new QTreeWidgetItem(root), branch.item);
        for (const FileTreeItem& name : branch.names) {
            TagTreeItem(new QTreeWidgetItem(category), name);
        }
    }
    // Expanding after the build makes every name visible without any clicks.
    m_tree->expandAll();
}

void FileTreePane::Clear() {
    m_tree->clear();
}

std::optional<FileTreeItem> FileTreePane::SelectedItem() const {
    const QTreeWidgetItem* item = m_tree->currentItem();
    if (item == nullptr) {
        return std::nullopt;
    }
    return TreeItemOf(item);
}

void FileTreePane::RemoveSelectedItem() {
    // Deleting a QTreeWidgetItem takes it out of the tree; with no current item this deletes
    // nullptr, which does nothing.
    delete m_tree->currentItem();
}

void FileTreePane::ApplyEnabling(const EnabledControls& enabled) {
    m_buttons.ApplyEnabling(enabled);
    // The tree follows its own flag, separate from the button's enabling.
    m_tree->setEnabled(enabled.fileTree);
}

}  // namespace zqx
