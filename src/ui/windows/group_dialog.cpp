/*
 * Edits a list of group names in a single-selection list with a name field and Add and Delete
 * buttons. Each list item stores the name's original bytes as well as its displayed text, so
 * values() returns the names exactly as the project holds them. Add and Delete take a fresh Values
 * copy from the widgets, let AddGroupName or DeleteGroupName change that copy, and reload the
 * widgets through setValues only when the change succeeded. Update accepts the window and Close
 * rejects it.
 */
#include "ui/windows/group_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/record_list.h"

namespace zqx {

GroupDialog::GroupDialog(const CGroupData& groups, MessageSink& messages, QWidget* parent)
    : ModalDialog(parent),
      m_messages(messages),
      m_list(new QListWidget),
      m_name(MakeNameField(kGroupNameChars)),
      m_add(new QPushButton(Caption(caption::kGroupAdd))),
      m_delete(new QPushButton(Caption(caption::kGroupDelete))),
      m_update(new QPushButton(Caption(caption::kUpdate))),
      m_close(new QPushButton(Caption(caption::kClose))) {
    setWindowTitle(Caption(caption::kGroupTitle));
    setObjectName("groupDialog");
    m_list->setObjectName("groupList");
    m_name->setObjectName("groupName");
    m_add->setObjectName("groupAdd");
    m_delete->setObjectName("groupDelete");
    m_update->setObjectName("groupUpdate");
    m_close->setObjectName("groupClose");
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumHeight(220);

    auto* box = new QGroupBox(Caption(caption::kGroupBox));
    auto* grid = new QGridLayout(box);
    grid->addWidget(m_list, 0, 0, 1, 3);
    grid->addWidget(new QLabel(Caption(caption::kGroupName)), 1, 0);
    grid->addWidget(m_name, 1, 1, 1, 2);
    auto* edit = new QHBoxLayout;
    edit->addStretch(1);
    edit->addWidget(m_add);
    edit->addWidget(m_delete);
    grid->addLayout(edit, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_update);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box, 1);
    layout->addLayout(buttons);
    MoveFocusOnEnter(m_name);

    connect(m_add, &QPushButton::clicked, this, [this] { Add(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { Delete(); });
    connect(m_update, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // The widgets start from the record OpenGroupWindow builds from the given groups.
    setValues(OpenGroupWindow(groups));
}

void GroupDialog::setValues(const Values& values) {
    m_list->clear();
    for (const std::string& name : values.names) {
        auto* item = new QListWidgetItem(FromBytes(name), m_list);
        // The UserRole data keeps the exact stored bytes, whichever encoding they use. values()
        // reads names from this data, not from the displayed text.
        item->setData(Qt::UserRole, QByteArray::fromStdString(name));
    }
    // A selected index of -1 leaves no row current.
    m_list->setCurrentRow(values.selected);
    m_name->setText(FromBytes(values.name));
}

GroupDialog::Values GroupDialog::values() const {
    Values v;
    // The names as stored: a name from the project keeps its bytes (UTF-8 or CP932).
    for (int i = 0; i < m_list->count(); ++i) {
        v.names.push_back(m_list->item(i)->data(Qt::UserRole).toByteArray().toStdString());
    }
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // Selection is read from selectedItems, not currentRow. A row that is current but not selected
    // therefore counts as no selection (-1).
    v.selected = selected.isEmpty() ? -1 : m_list->row(selected.front());
    v.name = ToBytes(m_name->text());
    return v;
}

void GroupDialog::Add() {
    Values v = values();
    const GroupAddResult result = AddGroupName(v);
    // These two results are reported with the result's value as the message number and no icon,
    // and the widgets are left as they were. Any other result that is not Added also changes
    // nothing, but without a message.
    if (result == GroupAddResult::NameRegistered || result == GroupAddResult::StartsWithHyphen) {
        Message message;
        message.number = static_cast<int>(result);
        m_messages.Show(message, MessageIcon::None);
        return;
    }
    if (result == GroupAddResult::Added) {
        setValues(v);
    }
}

void GroupDialog::Delete() {
    Values v = values();
    // The widgets are reloaded only when the core reports a deletion. Otherwise the list and name
    // field stay exactly as the user left them.
    if (DeleteGroupName(v)) {
        setValues(v);
    }
}

}  // namespace zqx
