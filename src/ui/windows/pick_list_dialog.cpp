/*
 * Builds a modal pick list from the names that PickListNames gives for a project and kind. It
 * fills a combo box with those names and preselects the entry OpenPickList chooses. "OK" is
 * enabled only when there are names; it stores the picked name and accepts. CAddPoseDlg and
 * CAddMotionDlg only pass their kind and captions.
 */
#include "ui/windows/pick_list_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "ui/widgets/qt_text.h"

namespace zqx {

PickListDialog::PickListDialog(const CProjectData* project, PickListKind kind, int title, int label,
                               QWidget* parent)
    : ModalDialog(parent),
      m_names(PickListNames(project, kind)),
      m_list(new QComboBox),
      m_ok(new QPushButton(Caption(caption::kOk))),
      m_cancel(new QPushButton(Caption(caption::kCancel))) {
    setWindowTitle(Caption(title));
    m_list->setObjectName("pickList");
    m_ok->setObjectName("pickListOk");
    m_cancel->setObjectName("pickListCancel");
    m_list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_list->setMinimumContentsLength(20);
    // Names are added in m_names order, so a combo index is also a position in m_names. Confirm
    // relies on this when it passes the index to PickedName together with the same vector.
    for (const std::string& name : m_names) {
        m_list->addItem(FromBytes(name));
    }
    // This must come after the items are added, because with an empty combo the count check in
    // setValues would turn any selection into -1.
    setValues(OpenPickList(m_names));
    m_ok->setEnabled(!m_names.empty());

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Caption(label)));
    row->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &PickListDialog::Confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PickListDialog::setValues(const Values& values) {
    // An index at or past the item count selects nothing. For example, with 3 names a selection of
    // 5 becomes -1.
    m_list->setCurrentIndex(values.selected < m_list->count() ? values.selected : -1);
}

PickListDialog::Values PickListDialog::values() const {
    return Values{m_list->currentIndex()};
}

void PickListDialog::Confirm() {
    // When PickedName yields nothing, the window stays open and m_chosen keeps its old value.
    const std::optional<std::string> name = PickedName(m_names, values());
    if (!name) {
        return;
    }
    m_chosen = *name;
    accept();
}

CAddPoseDlg::CAddPoseDlg(const CProjectData* project, QWidget* parent)
    : PickListDialog(project, PickListKind::Pose, caption::kAddPoseTitle, caption::kAddPoseLabel,
                     parent) {}

CAddMotionDlg::CAddMotionDlg(const CProjectData* project, QWidget* parent)
    : PickListDialog(project, PickListKind::Motion, caption::kAddMotionTitle,
                     caption::kAddMotionLabel, parent) {}

}  // namespace zqx
