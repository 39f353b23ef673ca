#pragma once

// C3DDlg: the 3D model window. It shows the robot model of the active model setting in the pose
// being edited, beside the main window. Made once, hidden, at start-up by the main window and
// kept for the whole run; closing it (close box, Close button, Escape) only hides it and tells
// the main window (VisibilityChanged).
//
// What it owns: the model (ModelScene) and the mesh name table of the loaded setting, the view
// state (root orientation, camera offsets), the drawing area (ModelView, a QOpenGLWidget), the
// six view buttons, the wire-frame box and its own 100 ms tick, which renders and then applies
// the mouse blocks while the window is visible, a project is open and a model is loaded.
//
// Who calls it: the main window's timer 100 calls ApplyPose with the servo table and the pose
// being edited (and playback's output pose); the setting window loads models and turns preview
// on and off through ModelWindowControl. The arithmetic (passes, presets, camera, mouse) is the
// core's (core/view3d); this class applies its results to the scene and shows messages.

#include <QDialog>
#include <QTimer>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/init_data.h"
#include "core/view3d/mesh_name_data.h"
#include "core/view3d/model_pose.h"
#include "core/view3d/model_setting.h"
#include "core/view3d/view_control.h"
#include "ui/view3d/model_window_control.h"

class QCheckBox;
class QPushButton;
class QLabel;

namespace zqx {

class CPoseData;
class CServoTable;
class MessageSink;
class ModelScene;
class ModelView;

struct ModelWindowContext {
    CInitData* settings = nullptr;  // mouse settings, the 3D file, the display flag
    MessageSink* messages = nullptr;
    // Folders looked in for the setting's files, in order (Model3DFolders() by default).
    std::vector<std::filesystem::path> folders;
};

class C3DDlg : public QDialog, public ModelWindowControl {
    Q_OBJECT

public:
    // `owner`: the main window when the 3D window mode setting is not 0 (the window then stays
    // above it), nullptr for an independent top-level window.
    C3DDlg(ModelWindowContext context, QWidget* owner);
    ~C3DDlg() override;

    // Start-up: reads the setting the settings file names and loads its model, then preset 0.
    // A missing or unreadable model leaves the window usable without a model.
    void Initialise();

    // ModelWindowControl.
    bool LoadModel(const tagMODELSETTINGDATA& setting) override;
    void SetModelWindowShown(bool shown) override;
    bool ModelWindowShown() const override;
    void SetPreview(bool preview) override;

    // Poses the model from the servo table and the pose (nullptr: all angles 0). A frame the
    // mesh name table names that the model lacks is reported once per loaded model.
    void ApplyPose(const CServoTable& table, const CPoseData* pose);
    // Rendering runs only while a project is open.
    void SetProjectOpen(bool open);

    // Switches to view preset button 1..6 (as the buttons do).
    void PressViewButton(int button);
    // The drawing half of a tick: the root frame takes the view's root pose, the combined
    // matrices and skinned vertices are recomputed and the drawing area repaints. Nothing
    // without a model.
    void Redraw();
    // One tick as the timer runs it: Redraw, then the mouse blocks while a drag is on. Only
    // while the window is visible, a project is open and a model is loaded.
    void RunTick();

    QPushButton* ViewButton(int button) const;  // 1..6
    QCheckBox* WireFrameBox() const { return m_wireFrame; }
    QPushButton* CloseButton() const { return m_closeButton; }

    bool Loaded() const;
    const std::optional<tagMODELSETTINGDATA>& Setting() const { return m_setting; }
    const CMeshNameData& MeshNames() const { return m_meshNames; }
    const ViewState& View() const { return m_view; }
    ModelScene* Scene() const { return m_scene.get(); }
    ModelView* DrawingArea() const { return m_drawing; }

signals:
    // The window was shown or hidden (also by its own close box).
    void VisibilityChanged(bool shown);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ApplyMouse();
    void Unload();
    void ShowNoModelTitle();
    void SetPoses(const std::vector<FramePose>& poses);
    void ReportMissingFrame(const std::string& frame);
    void LayOut();

    ModelWindowContext m_context;
    std::optional<tagMODELSETTINGDATA> m_setting;
    CMeshNameData m_meshNames;
    std::unique_ptr<ModelScene> m_scene;
    ViewState m_view;
    // nullptr when the display offers no OpenGL (m_noDrawing says so instead of the model).
    ModelView* m_drawing = nullptr;
    QLabel* m_noDrawing = nullptr;
    QTimer m_tick;
    bool m_projectOpen = false;
    bool m_preview = false;
    bool m_inTick = false;

    std::array<QPushButton*, kViewPresetCount> m_viewButtons{};
    QCheckBox* m_wireFrame = nullptr;
    QPushButton* m_closeButton = nullptr;
    // The missing frame is told once per loaded model and servo table (ids and use flags).
    MissingFrameNotice m_missingFrame;
    // The missing root frame is told once per drag.
    bool m_rootReported = false;
};

}  // namespace zqx
