#pragma once

// The real-time analog motion window: the pattern list with its name and "Copy Pattern" on the
// left, the servo list in the centre, and on the right the selected servo's four values with
// their spins, "Load / Reset" and "Copy Contents"; Update and Cancel below. Its rules and its
// working copy are AnalogWindow's (core/windows/analog_window.h); Update leaves the copy for the
// caller to store (Window()). Messages and questions go through the MessageSink, the pose file
// is chosen through UserChoices.

#include <array>
#include <filesystem>

#include "core/windows/analog_window.h"
#include "ui/widgets/modal_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace zqx {

class MessageSink;
class SpinField;
class UserChoices;

class AnalogDialog : public ModalDialog {
    Q_OBJECT

public:
    using Values = AnalogWindowValues;

    // Opens on the project's patterns. `servos` (may be null), `catalogue`, `messages` and
    // `choices` must outlive the window; Load Pose starts in `poseFolder`.
    AnalogDialog(const CAnalogData& stored, const CServoTable* servos,
                 const ServoCatalogue& catalogue, std::filesystem::path poseFolder,
                 MessageSink& messages, UserChoices& choices, QWidget* parent = nullptr);
    ~AnalogDialog() override;

    void setValues(const Values& values);
    Values values() const;

    // The working copy: what Update confirms.
    const AnalogWindow& Window() const { return m_window; }

    QTreeWidget* PatternList() const { return m_patternList; }
    QTreeWidget* ServoList() const { return m_servoList; }
    QLineEdit* NameField() const { return m_name; }
    SpinField* ValueField(StickDirection direction) const {
        return m_fields[static_cast<std::size_t>(direction)];
    }
    QCheckBox* LoadCheck(StickDirection direction) const {
        return m_checks[static_cast<std::size_t>(direction)];
    }
    QPushButton* ChangeNameButton() const { return m_changeName; }
    QPushButton* CopyPatternButton() const { return m_copyPattern; }
    QPushButton* RegisterButton() const { return m_register; }
    QPushButton* LoadPoseButton() const { return m_loadPose; }
    QPushButton* ResetButton() const { return m_reset; }
    QPushButton* CopyContentsButton() const { return m_copyContents; }
    QPushButton* UpdateButton() const { return m_update; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    void SelectPattern(int pattern);
    void SelectServo(int servo);
    void ChangeName();
    void LeaveField(StickDirection direction);
    void StepField(StickDirection direction, int step);
    void Register();
    void LoadPose();
    void Reset();
    void CopyPattern();
    void CopyContents();
    bool Confirm(int questionCaption);
    // The servo list and the three name lists from the working copy; the selections stay. The
    // value fields show the selected servo's values again.
    void RefreshLists();
    void ApplyEnabling();
    TenthsRange SelectedRange() const;

    AnalogWindow m_window;
    const CServoTable* m_servos;
    const ServoCatalogue& m_catalogue;
    std::filesystem::path m_poseFolder;
    MessageSink& m_messages;
    UserChoices& m_choices;
    int m_pattern = 0;
    int m_servo = 0;

    QTreeWidget* m_patternList;
    QLineEdit* m_name;
    QPushButton* m_changeName;
    QComboBox* m_copyOrigin;
    QComboBox* m_copyTarget;
    QPushButton* m_copyPattern;
    QTreeWidget* m_servoList;
    std::array<SpinField*, kStickDirectionCount> m_fields{};
    QPushButton* m_register;
    std::array<QCheckBox*, kStickDirectionCount> m_checks{};
    QPushButton* m_loadPose;
    QPushButton* m_reset;
    QComboBox* m_contentsOrigin;
    QComboBox* m_contentsTarget;
    QCheckBox* m_reverse;
    QPushButton* m_copyContents;
    QPushButton* m_update;
    QPushButton* m_cancel;
};

}  // namespace zqx
