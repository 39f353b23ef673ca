/*
 * Draws a ModelScene with OpenGL inside a QOpenGLWidget and gathers mouse input for the window
 * that owns it. initializeGL builds the shader program and chooses how wire frames are drawn.
 * paintGL clears the view, then uploads the scene's textures and meshes the first time it paints
 * after SetScene, and hands each uploaded GpuMesh to DrawMesh. DrawMesh rewrites the vertices of
 * skinned meshes, sets the per-mesh uniforms and issues the draw call. SetScene, ReleaseGl and the
 * destructor free the GL objects with the widget's context current. The mouse events add into
 * m_mouse, which TakeMouse hands out and resets.
 */
#include "ui/view3d/model_view.h"

#include <QMouseEvent>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "ui/view3d/model_scene.h"

namespace zqx {

namespace {

// Interleaved vertex: position, normal, texture coordinate.
constexpr int kFloatsPerVertex = 8;
// Bytes from one vertex to the next: 8 floats of 4 bytes make 32, and DrawMesh reads the normal at
// byte 12 and the texture coordinate at byte 24.
constexpr int kStride = kFloatsPerVertex * static_cast<int>(sizeof(float));

// The shaders use the common subset of GLSL 1.20 and GLSL ES 1.00 (attribute / varying); the
// version line and the precision are chosen for the context. The light follows the fixed
// pipeline of the model files' world: emissive + ambient + diffuse · max(N · -L, 0), modulated
// by the texture.
constexpr char kVertexShader[] = R"(
attribute vec3 aPosition;
attribute vec3 aNormal;
attribute vec2 aTexCoord;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
varying vec3 vNormal;
varying vec2 vTexCoord;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vTexCoord = aTexCoord;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// uLit is always true from DrawMesh, so a face whose normal points straight against the light gets
// emissive + 0.3·ambient + the full diffuse colour, and a face turned away gets only emissive +
// 0.3·ambient. Alpha comes from the diffuse colour alone.
constexpr char kFragmentShader[] = R"(
varying vec3 vNormal;
varying vec2 vTexCoord;
uniform vec4 uDiffuse;
uniform vec4 uAmbient;
uniform vec4 uEmissive;
uniform float uAmbientLevel;
uniform vec3 uLightDirection;
uniform bool uTextured;
uniform bool uLit;
uniform sampler2D uTexture;
void main() {
    vec3 n = normalize(vNormal);
    float d = uLit ? max(dot(n, -uLightDirection), 0.0) : 1.0;
    vec3 colour = uEmissive.rgb + uAmbient.rgb * uAmbientLevel + uDiffuse.rgb * d;
    vec4 result = vec4(clamp(colour, 0.0, 1.0), uDiffuse.a);
    if (uTextured) {
        result *= texture2D(uTexture, vTexCoord);
    }
    gl_FragColor = result;
}
)";

// Desktop contexts get "#version 120" and ES contexts get "#version 100". Only ES fragment shaders
// get a precision line, because GLSL ES gives fragment shaders no default float precision.
QByteArray ShaderSource(const char* body, bool fragment, bool gles) {
    QByteArray source = gles ? "#version 100\n" : "#version 120\n";
    if (gles && fragment) {
        source += "precision mediump float;\n";
    }
    source += body;
    return source;
}

// The vertex count comes from positions alone, and missing normals or texture coordinates stay
// zero. For example, 2 positions with 1 normal and no texture coordinates give 16 floats, and
// floats 11 to 15 of the second vertex are 0.
std::vector<float> Interleave(const std::vector<glm::vec3>& positions,
                              const std::vector<glm::vec3>& normals,
                              const std::vector<glm::vec2>& texCoords) {
    std::vector<float> data(positions.size() * kFloatsPerVertex, 0.0f);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        float* v = &data[i * kFloatsPerVertex];
        v[0] = positions[i].x;
        v[1] = positions[i].y;
        v[2] = positions[i].z;
        if (i < normals.size()) {
            v[3] = normals[i].x;
            v[4] = normals[i].y;
            v[5] = normals[i].z;
        }
        if (i < texCoords.size()) {
            v[6] = texCoords[i].x;
            v[7] = texCoords[i].y;
        }
    }
    return data;
}

// Each edge of the triangles once, as pairs of vertex indices.
std::vector<std::uint32_t> TriangleEdges(const std::vector<std::uint32_t>& triangles) {
    // Each pair is stored as (min, max), so an edge shared by two triangles is kept once. For
    // example, triangles (0,1,2) and (2,1,3) give 5 edges: (0,1), (0,2), (1,2), (1,3), (2,3),
    // which is 10 indices.
    std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
    // t + 2 < size skips a trailing group of fewer than 3 indices.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            std::uint32_t a = triangles[t + k];
            std::uint32_t b = triangles[t + (k + 1) % 3];
            edges.insert({std::min(a, b), std::max(a, b)});
        }
    }
    std::vector<std::uint32_t> lines;
    lines.reserve(edges.size() * 2);
    for (const auto& [a, b] : edges) {
        lines.push_back(a);
        lines.push_back(b);
    }
    return lines;
}

}  // namespace

// Holds the GL objects of one uploaded mesh. Meshes are skipped during upload, so mesh keeps the
// scene index that DrawMesh needs to find the mesh's data.
struct ModelView::GpuMesh {
    int mesh = -1;  // index into the scene's meshes
    QOpenGLBuffer vertices{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer indices{QOpenGLBuffer::IndexBuffer};
    int indexCount = 0;
    // Edge lines for wire frames where there is no polygon mode (made when first needed).
    QOpenGLBuffer edges{QOpenGLBuffer::IndexBuffer};
    // -1 means the edge buffer has not been made yet. DrawMesh builds it on the first wire-frame
    // paint without polygon mode and reuses it after that.
    int edgeCount = -1;
    // Skinned meshes: the interleaved vertices, refreshed from the skinned positions per paint.
    std::vector<float> skinnedData;
};

ModelView::ModelView(QWidget* parent) : QOpenGLWidget(parent) {
    setMinimumSize(1, 1);
}

// ReleaseGl makes the context current, if there is one, before the buffers, textures and program
// are destroyed.
ModelView::~ModelView() {
    ReleaseGl();
}

// Objects are released only when something was uploaded. The context is made current first because
// GL buffers and textures must be freed in their own context. Setting m_uploaded to false makes
// the next paintGL upload the new scene.
void ModelView::SetScene(const ModelScene* scene) {
    if (m_uploaded || !m_meshes.empty() || !m_textures.empty()) {
        if (context() != nullptr) {
            makeCurrent();
            ReleaseSceneObjects();
            doneCurrent();
        } else {
            ReleaseSceneObjects();
        }
    }
    m_scene = scene;
    m_uploaded = false;
    update();
}

void ModelView::SetFillMode(FillMode mode) {
    m_fill = mode;
    update();
}

// Only the accumulated amounts are reset. left and right keep the current button state for the
// next tick.
MouseTick ModelView::TakeMouse() {
    MouseTick tick = m_mouse;
    m_mouse.dx = 0;
    m_mouse.dy = 0;
    m_mouse.dz = 0;
    return tick;
}

// The shader program and the wire-frame path are rebuilt for each context this widget gets.
void ModelView::initializeGL() {
    initializeOpenGLFunctions();
    QOpenGLContext* ctx = QOpenGLContext::currentContext();
    const bool gles = ctx->isOpenGLES();
    // glPolygonMode is looked up only on desktop GL. If the lookup returns nothing, wire frames
    // also fall back to edge lines.
    m_polygonMode = nullptr;
    if (!gles) {
        m_polygonMode =
            reinterpret_cast<decltype(m_polygonMode)>(ctx->getProcAddress("glPolygonMode"));
    }
    m_wirePath = m_polygonMode != nullptr ? WireFramePath::PolygonMode : WireFramePath::EdgeLines;

    m_program = std::make_unique<QOpenGLShaderProgram>();
    m_program->addShaderFromSourceCode(QOpenGLShader::Vertex,
                                       ShaderSource(kVertexShader, false, gles));
    m_program->addShaderFromSourceCode(QOpenGLShader::Fragment,
                                       ShaderSource(kFragmentShader, true, gles));
    // Locations 0, 1 and 2 are bound before link, so the fixed attribute numbers used in paintGL
    // and DrawMesh match the shader.
    m_program->bindAttributeLocation("aPosition", 0);
    m_program->bindAttributeLocation("aNormal", 1);
    m_program->bindAttributeLocation("aTexCoord", 2);
    // If the link fails, m_program stays null, and paintGL then only clears the background.
    if (!m_program->link()) {
        qWarning("3D view: the shaders do not link: %s", qPrintable(m_program->log()));
        m_program.reset();
    }
    // A context made again (the widget moved to another window) has none of the old objects.
    m_uploaded = false;
    m_meshes.clear();
    m_textures.clear();
    // UniqueConnection stops a re-created context from connecting ReleaseGl twice.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &ModelView::ReleaseGl,
            Qt::UniqueConnection);
}

void ModelView::resizeGL(int width, int height) {
    glViewport(0, 0, width, height);
}

// m_uploaded is set first, so a null scene is not tried again at each paint. Textures keep the
// scene's order, so a material's texture number indexes m_textures directly.
void ModelView::Upload() {
    m_uploaded = true;
    if (m_scene == nullptr) {
        return;
    }
    for (const ModelTexture& texture : m_scene->Textures()) {
        auto gl = std::make_unique<QOpenGLTexture>(texture.image);
        gl->setMinificationFilter(QOpenGLTexture::LinearMipMapLinear);
        gl->setMagnificationFilter(QOpenGLTexture::Linear);
        gl->setWrapMode(QOpenGLTexture::Repeat);
        m_textures.push_back(std::move(gl));
    }
    const std::vector<ModelMesh>& meshes = m_scene->Meshes();
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const ModelMesh& mesh = meshes[i];
        // A mesh with no positions or fewer than 3 indices gets no GpuMesh. From that point on,
        // m_meshes indices can differ from scene indices.
        if (mesh.positions.empty() || mesh.indices.size() < 3) {
            continue;
        }
        auto gpu = std::make_unique<GpuMesh>();
        gpu->mesh = static_cast<int>(i);
        std::vector<float> data = Interleave(mesh.positions, mesh.normals, mesh.texCoords);
        gpu->vertices.create();
        // Skinned meshes use a dynamic buffer and keep a CPU copy of the interleaved data, because
        // DrawMesh rewrites their positions and normals on every paint.
        gpu->vertices.setUsagePattern(mesh.Skinned() ? QOpenGLBuffer::DynamicDraw
                                                     : QOpenGLBuffer::StaticDraw);
        gpu->vertices.bind();
        gpu->vertices.allocate(data.data(), static_cast<int>(data.size() * sizeof(float)));
        gpu->vertices.release();
        if (mesh.Skinned()) {
            gpu->skinnedData = std::move(data);
        }
        gpu->indices.create();
        gpu->indices.bind();
        gpu->indices.allocate(mesh.indices.data(),
                              static_cast<int>(mesh.indices.size() * sizeof(std::uint32_t)));
        gpu->indices.release();
        // Rounds down to whole triangles: 10 indices give 9.
        gpu->indexCount = static_cast<int>(mesh.indices.size() / 3 * 3);
        m_meshes.push_back(std::move(gpu));
    }
}

// The clear runs before any early return, so the background colour shows even with no scene or no
// linked program. Upload happens here because paintGL always runs with the context current.
void ModelView::paintGL() {
    const QColor clear = QColor::fromRgba(kClearColor);
    glClearColor(clear.redF(), clear.greenF(), clear.blueF(), clear.alphaF());
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_scene == nullptr || m_program == nullptr) {
        return;
    }
    if (!m_uploaded) {
        Upload();
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The polygon mode is set for this paint and reset to fill at the end, so later drawing in the
    // context starts filled.
    if (m_polygonMode != nullptr) {
        m_polygonMode(GL_FRONT_AND_BACK, m_fill == FillMode::WireFrame ? GL_LINE : GL_FILL);
    }

    // A zero-height widget gets an aspect of 1. A 640×480 view gets 1.333.
    const float aspect = height() > 0 ? static_cast<float>(width()) / height() : 1.0f;
    const glm::mat4 viewProjection = zqx::ProjectionMatrix(aspect) * m_view;
    m_program->bind();
    m_program->setUniformValue("uAmbientLevel", kAmbientLevel);
    const glm::vec3 light = glm::normalize(LightDirection());
    m_program->setUniformValue("uLightDirection", QVector3D(light.x, light.y, light.z));
    // The sampler uses unit 0, which matches the glActiveTexture(GL_TEXTURE0) call in DrawMesh.
    m_program->setUniformValue("uTexture", 0);
    m_program->enableAttributeArray(0);
    m_program->enableAttributeArray(1);
    m_program->enableAttributeArray(2);
    for (auto& gpu : m_meshes) {
        DrawMesh(*gpu, viewProjection);
    }
    m_program->disableAttributeArray(0);
    m_program->disableAttributeArray(1);
    m_program->disableAttributeArray(2);
    m_program->release();
    if (m_polygonMode != nullptr) {
        m_polygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
}

// Skinned meshes keep the identity model matrix. If the skinned arrays do not match the vertex
// count, the buffer keeps whatever it last held: the upload or the previous pose. Texture
// coordinates are never rewritten.
void ModelView::DrawMesh(GpuMesh& gpu, const glm::mat4& viewProjection) {
    const ModelMesh& mesh = m_scene->Meshes()[static_cast<std::size_t>(gpu.mesh)];
    glm::mat4 model(1.0f);
    if (mesh.Skinned()) {
        // Skinned vertices are already in model space; write this pose's vertices.
        if (mesh.skinnedPositions.size() == mesh.positions.size()) {
            for (std::size_t i = 0; i < mesh.skinnedPositions.size(); ++i) {
                float* v = &gpu.skinnedData[i * kFloatsPerVertex];
                v[0] = mesh.skinnedPositions[i].x;
                v[1] = mesh.skinnedPositions[i].y;
                v[2] = mesh.skinnedPositions[i].z;
                if (i < mesh.skinnedNormals.size()) {
                    v[3] = mesh.skinnedNormals[i].x;
                    v[4] = mesh.skinnedNormals[i].y;
                    v[5] = mesh.skinnedNormals[i].z;
                }
            }
            gpu.vertices.bind();
            gpu.vertices.write(0, gpu.skinnedData.data(),
                               static_cast<int>(gpu.skinnedData.size() * sizeof(float)));
            gpu.vertices.release();
        }
    } else if (mesh.frame >= 0 && mesh.frame < static_cast<int>(m_scene->Frames().size())) {
        model = m_scene->Frames()[static_cast<std::size_t>(mesh.frame)].combined;
    }
    // The inverse transpose keeps normals at right angles to the surface under non-uniform scale.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));

    const std::vector<ModelMaterial>& materials = m_scene->Materials();
    // An out-of-range material index leaves the default-built ModelMaterial.
    ModelMaterial material;
    if (mesh.material >= 0 && mesh.material < static_cast<int>(materials.size())) {
        material = materials[static_cast<std::size_t>(mesh.material)];
    }
    const bool wire = m_fill == FillMode::WireFrame;
    QOpenGLTexture* texture = nullptr;
    // A texture is used only for solid fills, a valid texture index and a mesh that has texture
    // coordinates. Wire frames are always untextured.
    if (!wire && material.texture >= 0 && material.texture < static_cast<int>(m_textures.size()) &&
        !mesh.texCoords.empty()) {
        texture = m_textures[static_cast<std::size_t>(material.texture)].get();
    }

    // glm stores matrices column by column, while QMatrix4x4 and QMatrix3x3 read a float array row
    // by row. transposed() restores the same matrix.
    m_program->setUniformValue("uModel", QMatrix4x4(glm::value_ptr(model)).transposed());
    m_program->setUniformValue("uViewProjection",
                               QMatrix4x4(glm::value_ptr(viewProjection)).transposed());
    m_program->setUniformValue("uNormalMatrix",
                               QMatrix3x3(glm::value_ptr(normalMatrix)).transposed());
    const auto colour = [](const glm::vec4& c) { return QVector4D(c.r, c.g, c.b, c.a); };
    m_program->setUniformValue("uDiffuse", colour(material.diffuse));
    m_program->setUniformValue("uAmbient", colour(material.ambient));
    m_program->setUniformValue("uEmissive", colour(material.emissive));
    m_program->setUniformValue("uTextured", texture != nullptr);
    m_program->setUniformValue("uLit", true);
    if (texture != nullptr) {
        glActiveTexture(GL_TEXTURE0);
        texture->bind();
    }

    gpu.vertices.bind();
    // Attribute 0 is the position at byte 0, attribute 1 the normal at byte 12, and attribute 2
    // the texture coordinate at byte 24, each 32 bytes apart.
    m_program->setAttributeBuffer(0, GL_FLOAT, 0, 3, kStride);
    m_program->setAttributeBuffer(1, GL_FLOAT, 3 * sizeof(float), 3, kStride);
    m_program->setAttributeBuffer(2, GL_FLOAT, 6 * sizeof(float), 2, kStride);
    // The edge lines are used only when wire frames are wanted and there is no polygon mode.
    // Otherwise, GL_TRIANGLES with a GL_LINE polygon mode already draws the outlines.
    if (wire && m_polygonMode == nullptr) {
        if (gpu.edgeCount < 0) {
            std::vector<std::uint32_t> lines = TriangleEdges(mesh.indices);
            gpu.edges.create();
            gpu.edges.bind();
            gpu.edges.allocate(lines.data(),
                               static_cast<int>(lines.size() * sizeof(std::uint32_t)));
            gpu.edgeCount = static_cast<int>(lines.size());
        } else {
            gpu.edges.bind();
        }
        glDrawElements(GL_LINES, gpu.edgeCount, GL_UNSIGNED_INT, nullptr);
        gpu.edges.release();
    } else {
        gpu.indices.bind();
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        gpu.indices.release();
    }
    gpu.vertices.release();
    if (texture != nullptr) {
        texture->release();
    }
}

// The caller must make the context current first, if one exists.
void ModelView::ReleaseSceneObjects() {
    m_meshes.clear();
    m_textures.clear();
    m_uploaded = false;
}

// Called from the destructor and by the context's aboutToBeDestroyed. Without a context, the
// objects are simply dropped.
void ModelView::ReleaseGl() {
    if (context() == nullptr) {
        m_meshes.clear();
        m_textures.clear();
        m_program.reset();
        return;
    }
    makeCurrent();
    ReleaseSceneObjects();
    m_program.reset();
    doneCurrent();
}

// Only the left and right buttons are recorded.
void ModelView::UpdateButtons(Qt::MouseButtons buttons) {
    m_mouse.left = buttons.testFlag(Qt::LeftButton);
    m_mouse.right = buttons.testFlag(Qt::RightButton);
}

// A press of the middle button alone does not start a drag.
void ModelView::mousePressEvent(QMouseEvent* event) {
    UpdateButtons(event->buttons());
    m_dragging = m_mouse.left || m_mouse.right;
    m_lastPos = event->position().toPoint();
    // A new drag starts from here: movement before the press does not count.
    TakeMouse();
    event->accept();
}

// m_lastPos moves on every event, so the first movement counts from the press point. For example,
// a press at (10,10) and moves to (15,8) and then (20,8) give dx 10 and dy -2.
void ModelView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_dragging) {
        m_mouse.dx += pos.x() - m_lastPos.x();
        m_mouse.dy += pos.y() - m_lastPos.y();
    }
    m_lastPos = pos;
    UpdateButtons(event->buttons());
    event->accept();
}

// The drag ends only when neither the left nor the right button is still down.
void ModelView::mouseReleaseEvent(QMouseEvent* event) {
    UpdateButtons(event->buttons());
    if (!m_mouse.left && !m_mouse.right) {
        m_dragging = false;
    }
    event->accept();
}

// Qt reports wheel steps in eighths of a degree, commonly 120 per notch, so two notches before a
// TakeMouse add 240 to dz.
void ModelView::wheelEvent(QWheelEvent* event) {
    m_mouse.dz += event->angleDelta().y();
    event->accept();
}

}  // namespace zqx
