#pragma once

// The mirror pose window: shows the left/right pairs found from the servo names (one row per
// servo: its name, its direction P/N, its partner and what mirroring does to its angle) and lets
// the user correct them before the pose is mirrored: each partner is a choice among the other
// servos or "(single)". Choosing a partner pairs both servos and leaves their former partners
// single (SetMirrorPartner); the angle column follows at once. OK accepts the pairs, Cancel and
// the close box cancel. The rules (pairs, sign) are core/editors/mirror_pose.

#include <vector>

#include "core/editors/mirror_pose.h"
#include "core/model/servo_table.h"
#include "ui/widgets/modal_dialog.h"

class QComboBox;
class QPushButton;
class QTableWidget;

namespace zqx {

class MirrorPoseDialog : public ModalDialog {
    Q_OBJECT

public:
    struct Values {
        MirrorPairs pairs;
    };

    // The window over the servo table (copied); it starts with the pairs FindMirrorPairs finds.
    explicit MirrorPoseDialog(const CServoTable& servos, QWidget* parent = nullptr);

    void setValues(const Values& values);
    Values values() const { return {m_pairs}; }

    QTableWidget* Table() const { return m_table; }
    // The partner choice of a row: item 0 "(single)", item k + 1 the servo of row k.
    QComboBox* PartnerChoice(int row) const;
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    void OnPartnerChosen(int row, int index);
    void ShowPairs();

    CServoTable m_servos;
    MirrorPairs m_pairs;
    QTableWidget* m_table;
    std::vector<QComboBox*> m_partners;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

}  // namespace zqx
