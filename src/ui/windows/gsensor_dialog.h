#pragma once

// CEventDlg1, the G-sensor window ("G-Sensor Setting"): the picture of the robot's axes, then a
// row per direction with the G windows (GX, GY, GZ minimum and maximum), the time and the
// motion slot assigned, a progress bar and the buttons. It works on the open project in place.
//
// The fields hold GSensorValues (core/windows/gsensor_events.h); every change of a G field runs
// the core's clamp over all thirty. The confirm button reads "Update" without a robot and
// "Transfer" with one (as the window opens). Both store the five rows into the project's events;
// Update then closes the window. Transfer writes the event table into the board through the
// ProcedureRunner with the window's progress bar, shows the messages the write reported, and
// closes the window only when every block was acknowledged; after a failed block it stays open
// with the project already updated. Enter and Escape do not close it (ModalDialog).

#include <array>
#include <memory>

#include "core/windows/gsensor_events.h"
#include "ui/widgets/modal_dialog.h"

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zqx {

class CProjectData;
class GSensorAxesPicture;
class MessageSink;
class ProcedureRunner;

class CEventDlg1 : public ModalDialog {
    Q_OBJECT

public:
    using Values = GSensorValues;

    // `runner` may be nullptr (no robot traffic: the button is "Update"); messages go to
    // `messages`.
    CEventDlg1(CProjectData& project, ProcedureRunner* runner, MessageSink& messages,
               QWidget* parent = nullptr);
    ~CEventDlg1() override;

    void setValues(const Values& values);
    Values values() const;

    // The confirm button: Update or Transfer as captioned. True when the window closed.
    bool Confirm();
    // The rows were stored into the project (by Update or Transfer).
    bool Stored() const { return m_stored; }
    // The button reads "Transfer": a robot was connected when the window opened.
    bool Transfers() const { return m_transfers; }

    // Field `field` (0..5: GX min, GX max, GY min, GY max, GZ min, GZ max) of row 0..4.
    QLineEdit* GField(int row, int field) const;
    QLineEdit* TimeField(int row) const;
    QComboBox* AssignCombo(int row) const;
    QPushButton* ConfirmButton() const { return m_confirm; }
    QPushButton* CloseButton() const { return m_close; }
    QProgressBar* Progress() const { return m_progress; }
    GSensorAxesPicture* Picture() const { return m_picture; }

private:
    struct RowWidgets {
        std::array<QLineEdit*, kGSensorFieldsPerRow> g{};
        QLineEdit* time = nullptr;
        QComboBox* assign = nullptr;
    };

    void ClampFields();
    bool Transfer();

    CProjectData& m_project;
    ProcedureRunner* m_runner;
    MessageSink& m_messages;
    int m_motionSlots;
    bool m_transfers;
    bool m_stored = false;
    bool m_clamping = false;
    GSensorAxesPicture* m_picture;
    std::array<RowWidgets, kGSensorDirections> m_rows{};
    QProgressBar* m_progress;
    QPushButton* m_confirm;
    QPushButton* m_close;
};

}  // namespace zqx
