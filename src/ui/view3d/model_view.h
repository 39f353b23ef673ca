#pragma once

// ModelView: the drawing area of the 3D window. It draws a ModelScene with OpenGL as it stands:
// plain meshes with their frame's combined matrix, skinned meshes with their skinned vertices,
// each with its material and texture, lit by one white directional light, solid or as a wire
// frame, seen through the camera the window sets.
//
// What it owns: the GL objects of the scene it shows (vertex and index buffers, textures, the
// shader program). Static buffers are uploaded once, at the first paint after SetScene; only the
// vertex buffers of skinned meshes are written again at every paint. The GL objects are freed in
// the widget's context when the scene is taken away (SetScene(nullptr) or another scene) and
// when the widget is destroyed. The scene itself belongs to the window; it must outlive its time
// here (the window sets nullptr before it frees the scene).
//
// The mouse: the window reads the relative movement, the wheel and the buttons once per tick
// (TakeMouse); the view only gathers them from its mouse events in between. A button press
// starts a drag and throws away what was gathered before it; the drag ends when no button is
// down any more.

#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPoint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "core/view3d/view_control.h"

class QOpenGLBuffer;
class QOpenGLShaderProgram;
class QOpenGLTexture;

namespace zqx {

class ModelScene;

// The fill of the drawing.
enum class FillMode { Solid, WireFrame };

// How wire frames are drawn in the current context: the polygon mode of desktop GL, or the
// triangle edges as lines (OpenGL ES has no polygon mode).
enum class WireFramePath { PolygonMode, EdgeLines };

class ModelView : public QOpenGLWidget, protected QOpenGLFunctions {
    Q_OBJECT

public:
    // Colour of the background (ARGB 0xff004080) and the level of the ambient light that the
    // material's ambient colour reflects (the directional light alone leaves the faces turned
    // away from it black, which hides the shape of the limbs).
    static constexpr unsigned kClearColor = 0xff004080u;
    static constexpr float kAmbientLevel = 0.3f;

    explicit ModelView(QWidget* parent = nullptr);
    ~ModelView() override;

    // The scene to draw (nullptr: none). Frees the GL objects of the previous scene.
    void SetScene(const ModelScene* scene);
    const ModelScene* Scene() const { return m_scene; }

    void SetViewMatrix(const glm::mat4& view) { m_view = view; }
    const glm::mat4& ViewMatrix() const { return m_view; }
    void SetFillMode(FillMode mode);
    FillMode Fill() const { return m_fill; }
    // Known after the context was made (the first paint).
    WireFramePath WireFrameDrawing() const { return m_wirePath; }

    // Whether a drag is on (a button went down and not all buttons went up since).
    bool Dragging() const { return m_dragging; }
    // The movement and wheel gathered since the last call (or since the press that started the
    // drag) and the buttons down now; the gathered amounts start again from zero.
    MouseTick TakeMouse();

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct GpuMesh;

    void Upload();
    void ReleaseGl();
    void ReleaseSceneObjects();
    void DrawMesh(GpuMesh& gpu, const glm::mat4& viewProjection);
    void UpdateButtons(Qt::MouseButtons buttons);

    const ModelScene* m_scene = nullptr;
    bool m_uploaded = false;
    std::vector<std::unique_ptr<GpuMesh>> m_meshes;
    std::vector<std::unique_ptr<QOpenGLTexture>> m_textures;
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    // glPolygonMode of desktop GL; nullptr in OpenGL ES.
    void(QOPENGLF_APIENTRYP m_polygonMode)(GLenum face, GLenum mode) = nullptr;
    WireFramePath m_wirePath = WireFramePath::PolygonMode;

    glm::mat4 m_view{1.0f};
    FillMode m_fill = FillMode::Solid;

    bool m_dragging = false;
    QPoint m_lastPos;
    MouseTick m_mouse;
};

}  // namespace zqx
