#include "ui/view3d/model_window.h"

#include <QCloseEvent>

#include "ui/view3d/model_scene.h"

// Skeleton of the 3D window so that the main window can be built against it; the drawing area,
// the view buttons, the tick and the loading are being built.

namespace zqx {

C3DDlg::C3DDlg(ModelWindowContext context, QWidget* owner)
    : QDialog(owner), m_context(std::move(context)) {
    resize(480, 480);
}

C3DDlg::~C3DDlg() = default;

void C3DDlg::Initialise() {}

bool C3DDlg::LoadModel(const tagMODELSETTINGDATA& setting) {
    m_setting = setting;
    return false;
}

void C3DDlg::SetModelWindowShown(bool shown) { setVisible(shown); }

bool C3DDlg::ModelWindowShown() const { return isVisible(); }

void C3DDlg::SetPreview(bool preview) { m_preview = preview; }

void C3DDlg::ApplyPose(const CServoTable&, const CPoseData*) {}

void C3DDlg::SetProjectOpen(bool open) { m_projectOpen = open; }

void C3DDlg::PressViewButton(int) {}

bool C3DDlg::Loaded() const { return m_scene != nullptr; }

void C3DDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    hide();
}

void C3DDlg::reject() { hide(); }

void C3DDlg::resizeEvent(QResizeEvent* event) { QDialog::resizeEvent(event); }

void C3DDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    emit VisibilityChanged(true);
}

void C3DDlg::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    emit VisibilityChanged(false);
}

void C3DDlg::Tick() {}

}  // namespace zqx
