#pragma once

// The group window ("Group Setting"): the list of the project's group names with a name field,
// Add and Delete, then Update and Close. The window changes only its own name list
// (GroupWindowValues); Update leaves it for the caller, who rebuilds the project's groups from
// it (RebuildGroups). Refused names show their message through the MessageSink.

#include "core/windows/group_window.h"
#include "ui/widgets/modal_dialog.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace zqx {

class MessageSink;

class GroupDialog : public ModalDialog {
    Q_OBJECT

public:
    using Values = GroupWindowValues;

    GroupDialog(const CGroupData& groups, MessageSink& messages, QWidget* parent = nullptr);

    void setValues(const Values& values);
    Values values() const;

    QListWidget* NameList() const { return m_list; }
    QLineEdit* NameField() const { return m_name; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* UpdateButton() const { return m_update; }
    QPushButton* CloseButton() const { return m_close; }

private:
    void Add();
    void Delete();

    MessageSink& m_messages;
    QListWidget* m_list;
    QLineEdit* m_name;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_update;
    QPushButton* m_close;
};

}  // namespace zqx
