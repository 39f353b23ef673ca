#pragma once

// C3DSetupDlg: the 3D model setting window. It lists every model setting (.3di) of the 3D
// folders, shows the chosen one's servo lines and picture and loads its model into the 3D window
// as a preview, and edits the mouse settings of the 3D window (three speeds, three reverse
// boxes, three button choices) and the "foremost" flag (the 3D window mode, read at start-up).
//
// How it works with the 3D window (through ModelWindowControl, so it is tested with a fake):
// opening hides the 3D window and turns its preview on (the frames take their preview angles);
// the first show of this window shows the 3D window again, above it. Choosing a row loads that
// row's model. OK stores the choice and the mouse settings into the settings holder, loads the
// stored model again and shows message 98 (the changes take effect at the next start); Cancel
// and the close box load the stored model again, undoing the preview. Closing turns the preview
// off. Nothing is stored but on OK.

#include <QPixmap>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/model/init_data.h"
#include "core/view3d/model_setting.h"
#include "ui/widgets/modal_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTreeWidget;

namespace zqx {

class MessageSink;
class ModelWindowControl;

struct ModelSettingContext {
    ModelWindowControl* control = nullptr;  // the 3D window
    CInitData* settings = nullptr;          // the 3D file, mouse settings, 3D window mode
    MessageSink* messages = nullptr;
    // Folders looked in for the settings and their files, in order (Model3DFolders()).
    std::vector<std::filesystem::path> folders;
};

class C3DSetupDlg : public ModalDialog {
    Q_OBJECT

public:
    // The three mouse motions, in the order of the window's rows.
    enum Motion { kRotate = 0, kMove = 1, kZoom = 2, kMotions = 3 };

    struct Values {
        std::string fileName;  // the chosen setting's file name; empty when none is chosen
        Mouse3DSettings mouse;
        bool foremost = false;
    };

    C3DSetupDlg(ModelSettingContext context, QWidget* parent = nullptr);
    ~C3DSetupDlg() override;

    Values values() const;
    void setValues(const Values& values);

    // The listed settings, in the model list's row order.
    const std::vector<tagMODELSETTINGDATA>& ModelSettings() const { return m_list; }
    // The chosen row, -1 for none.
    int SelectedRow() const;

    QTreeWidget* ModelList() const { return m_models; }
    QTreeWidget* ServoList() const { return m_servos; }
    QLabel* Picture() const { return m_picture; }
    QSlider* SpeedSlider(Motion motion) const { return m_speed[motion]; }
    QCheckBox* ReverseBox(Motion motion) const { return m_reverse[motion]; }
    QComboBox* ButtonChoice(Motion motion) const { return m_button[motion]; }
    QCheckBox* ForemostBox() const { return m_foremost; }
    QPushButton* DisplayButton() const { return m_display; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    void accept() override;
    void reject() override;

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    void ListSettings();
    void OnRowChosen(int row);
    void ShowServoLines(const tagMODELSETTINGDATA& setting);
    void ShowPicture(const tagMODELSETTINGDATA& setting);
    void LoadWithWaitCursor(const tagMODELSETTINGDATA& setting);
    // The setting the settings file names, from the list or its file (an empty setting when it
    // cannot be read: the 3D window then shows no model, as it did at start-up).
    tagMODELSETTINGDATA StoredSetting() const;
    void EndPreview();

    ModelSettingContext m_context;
    std::vector<tagMODELSETTINGDATA> m_list;
    QPixmap m_pixmap;  // the chosen setting's picture as loaded (null when none)
    bool m_previewOn = false;
    bool m_shownOnce = false;

    QTreeWidget* m_models;
    QTreeWidget* m_servos;
    QLabel* m_picture;
    std::array<QSlider*, kMotions> m_speed{};
    std::array<QCheckBox*, kMotions> m_reverse{};
    std::array<QComboBox*, kMotions> m_button{};
    QCheckBox* m_foremost;
    QPushButton* m_display;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

}  // namespace zqx
