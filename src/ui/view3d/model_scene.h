#pragma once

// ModelScene: a 3D model as loaded from its file (DirectX .x, text, binary or compressed; also
// glTF 2.0 and Wavefront OBJ) with Assimp: the frame hierarchy with the file's transforms, the
// meshes with their materials, textures and skin weights. Loaded with
// aiProcess_ConvertToLeftHanded, so positions, winding and texture coordinates stay in the
// file's left-handed conventions, and never with PreTransformVertices, which would flatten the
// frames that the servos turn.
//
// The 3D window writes each frame's pose matrix (identity when loaded); UpdateCombined
// recomputes every frame's combined matrix from the root down, combined = parent's combined ×
// file × pose (GLM's column-vector order; the root's parent is the identity), and Skin
// recomputes the vertices of skinned meshes on the CPU from their bones' frames. The renderer
// draws a plain mesh with its frame's combined matrix and a skinned mesh as it is (its vertices
// are already in model space).
//
// Independent of any GL context: the renderer uploads what it needs.

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace zqx {

struct ModelMaterial {
    glm::vec4 diffuse{0.5f, 0.5f, 0.5f, 1.0f};
    glm::vec4 ambient{0.5f, 0.5f, 0.5f, 1.0f};
    glm::vec4 specular{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 emissive{0.0f, 0.0f, 0.0f, 1.0f};
    float power = 0.0f;
    int texture = -1;  // index into ModelScene::Textures(), -1 for none
};

struct ModelTexture {
    std::string fileName;  // as the model names it
    QImage image;          // loaded from the 3D folder; never null in the scene
};

// One bone of a skinned mesh: the frame that moves it, its offset matrix (model space to the
// bone's space) and the vertices it moves with their weights.
struct ModelBone {
    int frame = -1;  // index into ModelScene::Frames()
    glm::mat4 offset{1.0f};
    std::vector<std::uint32_t> vertices;
    std::vector<float> weights;
};

// One mesh with one material (a file's mesh with several materials is several of these).
struct ModelMesh {
    int frame = -1;                      // the frame that holds the mesh
    int material = 0;                    // index into ModelScene::Materials()
    std::vector<glm::vec3> positions;    // as loaded (bind pose for skinned meshes)
    std::vector<glm::vec3> normals;      // computed when the file has none
    std::vector<glm::vec2> texCoords;    // empty when the mesh has none
    std::vector<std::uint32_t> indices;  // triangles
    std::vector<ModelBone> bones;        // empty for a plain mesh
    // Skinned meshes: the vertices of the current pose (Skin), in model space.
    std::vector<glm::vec3> skinnedPositions;
    std::vector<glm::vec3> skinnedNormals;

    bool Skinned() const { return !bones.empty(); }
};

struct ModelFrame {
    std::string name;
    glm::mat4 file{1.0f};      // the file's transformation
    glm::mat4 pose{1.0f};      // written by the 3D window
    glm::mat4 combined{1.0f};  // UpdateCombined
    int parent = -1;
    std::vector<int> children;
    std::vector<int> meshes;  // indices into Meshes()
};

class ModelScene {
public:
    // Loads the model file; textures are looked up by file name in `textureFolders`, in order
    // (a texture that does not load is left out, the mesh still draws). Nothing and a reason in
    // `error` when the file cannot be read. The scene comes with its combined matrices and
    // skinned vertices at the identity poses.
    static std::optional<ModelScene> Load(const std::filesystem::path& file,
                                          const std::vector<std::filesystem::path>& textureFolders,
                                          std::string* error = nullptr);

    // Frame 0 is the root of the hierarchy.
    const std::vector<ModelFrame>& Frames() const { return m_frames; }
    const std::vector<ModelMesh>& Meshes() const { return m_meshes; }
    const std::vector<ModelMaterial>& Materials() const { return m_materials; }
    const std::vector<ModelTexture>& Textures() const { return m_textures; }

    // The first frame of this name (depth first, as the file orders them), or -1.
    int FindFrame(std::string_view name) const;
    // Sets a frame's pose matrix; nothing for an index out of range.
    void SetPose(int frame, const glm::mat4& pose);
    // Every frame's pose back to the identity.
    void ResetPoses();

    // Recomputes the combined matrices from the root down.
    void UpdateCombined();
    // Recomputes the skinned vertices from the combined matrices (call after UpdateCombined):
    // each bone matrix = combined(bone frame) × offset, blended by the weights. The vertices as
    // loaded are the bind pose in model space; a vertex that no bone holds goes with the mesh's
    // frame (its combined matrix relative to where the file places it).
    void Skin();

    // The corners of the box around every mesh at the combined matrices (empty scene: zero).
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;

private:
    std::vector<ModelFrame> m_frames;
    std::vector<ModelMesh> m_meshes;
    std::vector<ModelMaterial> m_materials;
    std::vector<ModelTexture> m_textures;
};

}  // namespace zqx
