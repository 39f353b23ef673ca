/*
 * Shows the 3D model window: a ModelView drawing area, or a note when no OpenGL context can be
 * made, with six view buttons, a wire-frame box and Close. LoadModel reads a model setting's model
 * and its mesh-name table into a ModelScene, sets the initial poses and hands the scene to the
 * view. ApplyPose, PressViewButton and the mouse change poses and the camera in m_view. Redraw
 * pushes those changes into the scene and the view. A 100 ms timer runs RunTick, which redraws and
 * then applies the gathered mouse movement. Closing only hides the window.
 */
#include "ui/view3d/model_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QOpenGLContext>
#include <QPushButton>
#include <algorithm>

#include "core/base/captions.h"
#include "core/base/language.h"
#include "core/base/message_numbers.h"
#include "core/base/text_encoding.h"
#include "core/base/ui_text.h"
#include "core/model/servo_table.h"
#include "ui/view3d/model_scene.h"
#include "ui/view3d/model_view.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/qt_text.h"

namespace zqx {

namespace {

constexpr int kInitialSize = 480;
// Room under the drawing area for the buttons: the English captions take more.
constexpr int kControlsHeightJapanese = 80;
constexpr int kControlsHeightEnglish = 110;
constexpr int kGap = 4;
constexpr char kRootFrame[] = "root";
// 100 ms gives ten redraws and mouse reads per second while RunTick's conditions hold.
constexpr int kTickMs = 100;

// The buttons in order: 1 front, 2 and 3 the model turned about the vertical axis (its right
// and left side for a model that faces the camera at preset 0), 4 and 5 about the horizontal
// axis (top, bottom), 6 back.
constexpr std::array<int, kViewPresetCount> kViewCaptions = {
    caption::k3DViewFront, caption::k3DViewRight,  caption::k3DViewLeft,
    caption::k3DViewTop,   caption::k3DViewBottom, caption::k3DViewBack};
constexpr std::array<int, kViewPresetCount> kViewTips = {
    caption::k3DViewFrontTip, caption::k3DViewRightTip,  caption::k3DViewLeftTip,
    caption::k3DViewTopTip,   caption::k3DViewBottomTip, caption::k3DViewBackTip};

// Whether the display gives OpenGL contexts. A QOpenGLWidget on a platform that cannot (Qt's
// offscreen platform, a remote display without GLX) makes the window's first paint crash, so the
// window then shows a note in its place.
bool OpenGLAvailable() {
    // A context that can be created is taken to mean that OpenGL is available. The check runs
    // once, in the constructor.
    QOpenGLContext probe;
    return probe.create();
}

}  // namespace

// Exactly one of m_drawing and m_noDrawing is made, and LayOut relies on that. The drawing area
// stays hidden until LoadModel gives it a scene. The view buttons pass 1-based numbers. The timer
// starts at once, and RunTick itself skips until there is something to draw.
C3DDlg::C3DDlg(ModelWindowContext context, QWidget* owner)
    : QDialog(owner), m_context(std::move(context)) {
    setObjectName(QStringLiteral("modelWindow"));
    if (m_context.folders.empty()) {
        m_context.folders = Model3DFolders();
    }
    if (OpenGLAvailable()) {
        m_drawing = new ModelView(this);
        m_drawing->setObjectName(QStringLiteral("modelView"));
        m_drawing->hide();
    } else {
        m_noDrawing = new QLabel(Caption(caption::k3DNoOpenGL), this);
        m_noDrawing->setObjectName(QStringLiteral("noOpenGL"));
        m_noDrawing->setAlignment(Qt::AlignCenter);
        m_noDrawing->setWordWrap(true);
    }
    for (int i = 0; i < kViewPresetCount; ++i) {
        auto* button = new QPushButton(Caption(kViewCaptions[static_cast<std::size_t>(i)]), this);
        button->setObjectName(QStringLiteral("viewButton%1").arg(i + 1));
        button->setToolTip(Caption(kViewTips[static_cast<std::size_t>(i)]));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { PressViewButton(i + 1); });
        m_viewButtons[static_cast<std::size_t>(i)] = button;
    }
    m_wireFrame = new QCheckBox(Caption(caption::k3DWireFrame), this);
    m_wireFrame->setObjectName(QStringLiteral("wireFrame"));
    m_wireFrame->setToolTip(Caption(caption::k3DWireFrameTip));
    connect(m_wireFrame, &QCheckBox::toggled, this, [this](bool on) {
        if (m_drawing != nullptr) {
            m_drawing->SetFillMode(on ? FillMode::WireFrame : FillMode::Solid);
        }
    });
    m_closeButton = new QPushButton(Caption(caption::kClose), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setAutoDefault(false);
    // Close hides the window, so the loaded model and the view state stay for the next show.
    connect(m_closeButton, &QPushButton::clicked, this, &C3DDlg::hide);

    ShowNoModelTitle();
    resize(kInitialSize, kInitialSize);
    LayOut();

    m_tick.setInterval(kTickMs);
    connect(&m_tick, &QTimer::timeout, this, &C3DDlg::RunTick);
    m_tick.start();
}

// The timer stops before Unload, so no tick runs while the scene is being freed.
C3DDlg::~C3DDlg() {
    m_tick.stop();
    Unload();
}

// Does nothing without a settings holder, with an empty 3D file name, or when ReadModelSetting
// does not return 1.
void C3DDlg::Initialise() {
    if (m_context.settings == nullptr || m_context.settings->File3D().empty()) {
        return;
    }
    tagMODELSETTINGDATA setting;
    if (ReadModelSetting(ResolveModelFile(m_context.folders, m_context.settings->File3D()),
                         setting) != 1) {
        return;
    }
    LoadModel(setting);
}

void C3DDlg::ShowNoModelTitle() {
    setWindowTitle(Caption(caption::k3DWindowTitle));
}

// The view drops its pointer before the scene is freed, because the view keeps only a raw pointer
// to it. The mesh names and the missing-frame memory are cleared so the next model starts fresh.
void C3DDlg::Unload() {
    if (m_scene != nullptr) {
        if (m_drawing != nullptr) {
            m_drawing->SetScene(nullptr);
        }
        m_scene.reset();
    }
    if (m_drawing != nullptr) {
        m_drawing->hide();
    }
    m_meshNames.Clear();
    m_missingFrame.Reset();
}

// Unload runs first, so a failed load leaves no model and the plain title. m_setting is stored
// even when loading fails. An empty model file name is a success with no model shown.
bool C3DDlg::LoadModel(const tagMODELSETTINGDATA& setting) {
    Unload();
    m_setting = setting;
    ShowNoModelTitle();
    if (setting.ModelFile.empty()) {
        return true;
    }
    const std::filesystem::path modelFile = ResolveModelFile(m_context.folders, setting.ModelFile);
    // Textures are looked up beside the model first (a model in a sub-folder of the 3D folder
    // names its textures relative to itself), then in the 3D folders.
    std::vector<std::filesystem::path> textureFolders{modelFile.parent_path()};
    textureFolders.insert(textureFolders.end(), m_context.folders.begin(), m_context.folders.end());
    std::optional<ModelScene> scene = ModelScene::Load(modelFile, textureFolders);
    if (!scene) {
        return false;
    }
    // A table that does not read leaves the model without moving frames.
    m_meshNames.Read(ResolveModelFile(m_context.folders, setting.MeshNameFile));

    ModelScene& loaded = *scene;
    const ModelPoseResult initial =
        InitialModelPose(setting, m_meshNames,
                         [&loaded](std::string_view name) { return loaded.FindFrame(name) >= 0; });
    // The scene becomes m_scene only after every frame the initial pose needs is found. On a
    // missing frame, the loaded scene is dropped and false is returned.
    if (initial.missingFrame) {
        ReportMissingFrame(*initial.missingFrame);
        m_meshNames.Clear();
        return false;
    }
    m_scene = std::make_unique<ModelScene>(std::move(loaded));
    SetPoses(initial.poses);
    // The model name is as the setting file holds it (UTF-8, or CP932 from older systems).
    setWindowTitle(QString::fromStdString(
        FormatText(LoadCaption(caption::k3DTitleFormat),
                   {LoadCaption(caption::k3DDisplayTitle), StoredTextAsUtf8(setting.ModelName)})));
    if (m_drawing != nullptr) {
        m_drawing->SetScene(m_scene.get());
        m_drawing->show();
    }
    // Each load starts from view preset 0.
    ResetView(m_view, 0, setting);
    Redraw();
    return true;
}

void C3DDlg::SetPoses(const std::vector<FramePose>& poses) {
    for (const FramePose& pose : poses) {
        m_scene->SetPose(m_scene->FindFrame(pose.frame), pose.pose);
    }
}

void C3DDlg::ReportMissingFrame(const std::string& frame) {
    if (m_context.messages == nullptr) {
        return;
    }
    Message message;
    message.caption = caption::k3DBoneMissing;
    // The frame name is as the mesh name file holds it (UTF-8 or CP932): the text is UTF-8.
    message.body = FormatText(LoadCaption(caption::k3DBoneMissing), {StoredTextAsUtf8(frame)});
    m_context.messages->Show(message);
}

// raise keeps the window above the one that shows it.
void C3DDlg::SetModelWindowShown(bool shown) {
    setVisible(shown);
    if (shown) {
        raise();
    }
}

bool C3DDlg::ModelWindowShown() const {
    return isVisible();
}

void C3DDlg::SetPreview(bool preview) {
    m_preview = preview;
}

// The missing-frame message goes through m_missingFrame.ShouldTell, which Unload resets for each
// model.
void C3DDlg::ApplyPose(const CServoTable& table, const CPoseData* pose) {
    if (m_scene == nullptr) {
        return;
    }
    const ModelScene& scene = *m_scene;
    const ModelPoseResult result =
        ApplyModelPose(table, pose, m_meshNames, m_preview,
                       [&scene](std::string_view name) { return scene.FindFrame(name) >= 0; });
    SetPoses(result.poses);
    if (result.missingFrame && m_missingFrame.ShouldTell(table)) {
        ReportMissingFrame(*result.missingFrame);
    }
}

void C3DDlg::SetProjectOpen(bool open) {
    m_projectOpen = open;
}

// Does nothing before any setting is loaded, or when ViewPresetOfButton returns a negative value
// for this button.
void C3DDlg::PressViewButton(int button) {
    if (!m_setting) {
        return;
    }
    const int preset = ViewPresetOfButton(button, *m_setting);
    if (preset < 0) {
        return;
    }
    ResetView(m_view, preset, *m_setting);
    Redraw();
}

bool C3DDlg::Loaded() const {
    return m_scene != nullptr;
}

// Buttons are numbered 1 to kViewPresetCount. Any other number gives nullptr.
QPushButton* C3DDlg::ViewButton(int button) const {
    if (button < 1 || button > kViewPresetCount) {
        return nullptr;
    }
    return m_viewButtons[static_cast<std::size_t>(button - 1)];
}

// The root frame's pose from m_view goes in first. The combined matrices are then worked out, and
// skinning runs after them. Only then is the view given the new camera matrix and asked to
// repaint.
void C3DDlg::Redraw() {
    if (m_scene == nullptr) {
        return;
    }
    m_scene->SetPose(m_scene->FindFrame(kRootFrame), m_view.rootPose);
    m_scene->UpdateCombined();
    m_scene->Skin();
    if (m_drawing != nullptr) {
        m_drawing->SetViewMatrix(ViewMatrix(m_view.cameraPoint));
        m_drawing->update();
    }
}

// m_inTick stops a tick from running inside another, for example while a message box's event loop
// keeps the timer firing. Ticks are skipped while the window is hidden, no project is open, or no
// model is loaded.
void C3DDlg::RunTick() {
    if (m_inTick || !isVisible() || !m_projectOpen || m_scene == nullptr) {
        return;
    }
    m_inTick = true;
    Redraw();
    ApplyMouse();
    m_inTick = false;
}

// m_rootReported is cleared whenever no drag is on, so each new drag can report a missing root
// once. m_setting is always set here, because LoadModel stores it before any scene exists.
void C3DDlg::ApplyMouse() {
    if (m_drawing == nullptr || !m_drawing->Dragging()) {
        m_rootReported = false;
        return;
    }
    const MouseTick mouse = m_drawing->TakeMouse();
    if (!mouse.left && !mouse.right) {
        return;
    }
    // Without a settings holder, the default mouse settings apply.
    const Mouse3DSettings settings =
        m_context.settings != nullptr ? m_context.settings->Mouse3D() : Mouse3DSettings{};
    if (ButtonChoiceMatches(settings.rotateButton, mouse.left, mouse.right) &&
        m_scene->FindFrame(kRootFrame) < 0) {
        // Told once per drag, not at every tick of it (marked before the box, whose own event
        // loop goes on ticking).
        const bool tell = !m_rootReported;
        m_rootReported = true;
        if (tell && m_context.messages != nullptr) {
            m_context.messages->Show(kMsgRootBoneMissing);
        }
        return;
    }
    ApplyMouseTick(m_view, mouse, settings, *m_setting);
}

// In a 480×480 English window: controls 110, drawing height 370, row height (110-16)/3 = 31,
// button width (480-16)/3 = 154. The button rows start at y 374 and 409, and the wire-frame box
// and Close start at 444, with Close at x 320.
void C3DDlg::LayOut() {
    const int controls =
        UILanguage() == Language::Japanese ? kControlsHeightJapanese : kControlsHeightEnglish;
    const int w = width();
    const int areaHeight = std::max(0, height() - controls);
    if (m_drawing != nullptr) {
        m_drawing->setGeometry(0, 0, w, areaHeight);
    } else {
        m_noDrawing->setGeometry(kGap, 0, std::max(1, w - 2 * kGap), areaHeight);
    }
    // Two rows of three view buttons, then the wire-frame box and Close.
    const int rowHeight = std::max(1, (controls - 4 * kGap) / 3);
    const int buttonWidth = std::max(1, (w - 4 * kGap) / 3);
    for (int i = 0; i < kViewPresetCount; ++i) {
        const int row = i / 3;
        const int column = i % 3;
        m_viewButtons[static_cast<std::size_t>(i)]->setGeometry(
            kGap + column * (buttonWidth + kGap), areaHeight + kGap + row * (rowHeight + kGap),
            buttonWidth, rowHeight);
    }
    const int lastRow = areaHeight + kGap + 2 * (rowHeight + kGap);
    m_wireFrame->setGeometry(kGap, lastRow, 2 * buttonWidth + kGap, rowHeight);
    m_closeButton->setGeometry(kGap + 2 * (buttonWidth + kGap), lastRow, buttonWidth, rowHeight);
}

// The close event is ignored, so the window object and its model stay and the window is only
// hidden.
void C3DDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    hide();
}

// Escape hides the window just as Close does.
void C3DDlg::reject() {
    hide();
}

void C3DDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayOut();
}

// VisibilityChanged reports every show and hide, including hides made through Close, Escape or the
// close box.
void C3DDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    emit VisibilityChanged(true);
}

void C3DDlg::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    emit VisibilityChanged(false);
}

}  // namespace zqx
