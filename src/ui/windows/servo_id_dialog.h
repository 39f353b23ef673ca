#pragma once

// The servo ID window: asks how the IDs of new servo rows are assigned when the new project
// window's servo count grows. Register returns the selected choice, Cancel and the close box
// "cancelled" (ServoIdWindowResult); the rows are changed by the caller (AssignServoIds).

#include "core/windows/servo_id_window.h"
#include "ui/widgets/modal_dialog.h"

class QRadioButton;
class QPushButton;

namespace zqx {

class ServoIdDialog : public ModalDialog {
    Q_OBJECT

public:
    using Values = ServoIdWindowValues;

    explicit ServoIdDialog(QWidget* parent = nullptr);

    void setValues(const Values& values);
    Values values() const;

    // The window's result once it has closed.
    ServoIdChoice Choice() const { return m_choice; }
    // Opens the window modally and returns its result.
    ServoIdChoice Run();

    QPushButton* RegisterButton() const { return m_register; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    void Finish(bool registerPressed);

    QRadioButton* m_initialize;
    QRadioButton* m_findUnused;
    QPushButton* m_register;
    QPushButton* m_cancel;
    ServoIdChoice m_choice = ServoIdChoice::Cancelled;
};

}  // namespace zqx
