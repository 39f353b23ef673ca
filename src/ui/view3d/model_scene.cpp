#include "ui/view3d/model_scene.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <system_error>
#include <utility>

#include <assimp/config.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/texture.h>
#include <assimp/Importer.hpp>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "ui/view3d/x_file_limits.h"

namespace zqx {

namespace {

namespace fs = std::filesystem;

// The importer's steps. ConvertToLeftHanded gives back the file's own numbers for .x files
// (the .x reader turns them right-handed, this turns them back) and mirrors glTF and OBJ into
// the view's left-handed space. Nothing here merges, renames or flattens frames: the servos turn
// the frames by name. Normals that the file lacks are computed here, not by the importer: after
// the change of hand its normals would face away from the triangles' front side.
constexpr unsigned kImportSteps = aiProcess_ConvertToLeftHanded | aiProcess_Triangulate |
                                  aiProcess_JoinIdenticalVertices | aiProcess_SortByPType |
                                  aiProcess_ValidateDataStructure;

// Assimp keeps matrices by rows (a1..a4 is the first row) for column vectors; GLM keeps them by
// columns for column vectors: the same matrix, stored transposed.
glm::mat4 ToGlm(const aiMatrix4x4& m) {
    return glm::mat4(m.a1, m.b1, m.c1, m.d1,   // column 0
                     m.a2, m.b2, m.c2, m.d2,   // column 1
                     m.a3, m.b3, m.c3, m.d3,   // column 2
                     m.a4, m.b4, m.c4, m.d4);  // column 3: the translation
}

glm::vec4 ToGlm(const aiColor4D& c) {
    return {c.r, c.g, c.b, c.a};
}

bool IsBlack(const glm::vec4& c) {
    return c.r == 0.0f && c.g == 0.0f && c.b == 0.0f;
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The file name part of a texture reference, whichever separator the file used.
std::string FileNamePart(const std::string& reference) {
    const auto slash = reference.find_last_of("/\\");
    return slash == std::string::npos ? reference : reference.substr(slash + 1);
}

// The texture file in the first folder that holds it; a model made on a system that ignores the
// case of file names may name it in another case than the file has.
std::optional<fs::path> FindTextureFile(const std::string& name,
                                        const std::vector<fs::path>& folders) {
    if (name.empty()) {
        return std::nullopt;
    }
    for (const fs::path& folder : folders) {
        std::error_code ec;
        const fs::path exact = folder / name;
        if (fs::is_regular_file(exact, ec)) {
            return exact;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
            if (entry.is_regular_file(ec) &&
                QString::fromStdString(entry.path().filename().string())
                        .compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0) {
                return entry.path();
            }
        }
    }
    return std::nullopt;
}

// An embedded texture (glTF's binary buffers): a compressed picture that QImage reads, or raw
// texels in Assimp's BGRA order.
QImage EmbeddedImage(const aiTexture& texture) {
    if (texture.pcData == nullptr || texture.mWidth == 0) {
        return {};
    }
    if (texture.mHeight == 0) {
        QImage image;
        image.loadFromData(
            reinterpret_cast<const uchar*>(texture.pcData),
            static_cast<int>(std::min<unsigned>(texture.mWidth, std::numeric_limits<int>::max())));
        return image;
    }
    const std::uint64_t texels = std::uint64_t{texture.mWidth} * texture.mHeight;
    if (texture.mWidth > 16384 || texture.mHeight > 16384 || texels == 0) {
        return {};
    }
    QImage image(static_cast<int>(texture.mWidth), static_cast<int>(texture.mHeight),
                 QImage::Format_ARGB32);
    for (unsigned y = 0; y < texture.mHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (unsigned x = 0; x < texture.mWidth; ++x) {
            const aiTexel& t = texture.pcData[std::size_t{y} * texture.mWidth + x];
            line[x] = qRgba(t.r, t.g, t.b, t.a);
        }
    }
    return image;
}

// The first frame of the name, in the order of the list (depth first), or -1.
int FrameIndex(const std::vector<ModelFrame>& frames, std::string_view name) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Smooth normals for a mesh whose file has none: each vertex takes the sum of its triangles'
// normals weighted by their areas. A triangle's front is the side from which its corners run
// clockwise in the left-handed view.
void ComputeNormals(ModelMesh& mesh) {
    mesh.normals.assign(mesh.positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[i]];
        const glm::vec3& b = mesh.positions[mesh.indices[i + 1]];
        const glm::vec3& c = mesh.positions[mesh.indices[i + 2]];
        const glm::vec3 face = glm::cross(b - a, c - a);
        if (!Finite(face)) {
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            mesh.normals[mesh.indices[i + k]] += face;
        }
    }
    for (glm::vec3& n : mesh.normals) {
        const float length = glm::length(n);
        if (length > 0.0f && std::isfinite(length)) {
            n /= length;
        }
    }
}

class SceneBuilder {
public:
    SceneBuilder(const aiScene& scene, const std::vector<fs::path>& textureFolders)
        : m_scene(scene), m_textureFolders(textureFolders) {}

    void Build(std::vector<ModelFrame>& frames, std::vector<ModelMesh>& meshes,
               std::vector<ModelMaterial>& materials, std::vector<ModelTexture>& textures) {
        for (unsigned i = 0; i < m_scene.mNumMaterials; ++i) {
            m_materials.push_back(ReadMaterial(*m_scene.mMaterials[i]));
        }
        AddFrame(*m_scene.mRootNode, -1);
        for (const auto& [node, frame] : m_nodeMeshes) {
            for (unsigned k = 0; k < node->mNumMeshes; ++k) {
                const unsigned index = node->mMeshes[k];
                if (index < m_scene.mNumMeshes) {
                    AddMesh(*m_scene.mMeshes[index], frame);
                }
            }
        }
        frames = std::move(m_frames);
        meshes = std::move(m_meshes);
        materials = std::move(m_materials);
        textures = std::move(m_textures);
    }

private:
    // Depth first, in the file's order, so that frame 0 is the root and the first frame of a
    // name is the one the file names first.
    void AddFrame(const aiNode& node, int parent) {
        const int index = static_cast<int>(m_frames.size());
        ModelFrame frame;
        frame.name = node.mName.C_Str();
        frame.file = ToGlm(node.mTransformation);
        frame.parent = parent;
        m_frames.push_back(std::move(frame));
        if (parent >= 0) {
            m_frames[static_cast<std::size_t>(parent)].children.push_back(index);
        }
        if (node.mNumMeshes > 0) {
            m_nodeMeshes.emplace_back(&node, index);
        }
        for (unsigned i = 0; i < node.mNumChildren; ++i) {
            if (node.mChildren[i] != nullptr) {
                AddFrame(*node.mChildren[i], index);
            }
        }
    }

    ModelMaterial ReadMaterial(const aiMaterial& source) {
        ModelMaterial material;
        aiColor4D colour;
        if (source.Get(AI_MATKEY_COLOR_DIFFUSE, colour) == AI_SUCCESS) {
            material.diffuse = ToGlm(colour);
        }
        float opacity = 1.0f;
        if (source.Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS && material.diffuse.a == 1.0f) {
            material.diffuse.a = std::clamp(opacity, 0.0f, 1.0f);
        }
        // .x materials have no ambient colour: the mesh then takes its diffuse colour as ambient,
        // as it does when it has no material at all.
        material.ambient = material.diffuse;
        if (source.Get(AI_MATKEY_COLOR_AMBIENT, colour) == AI_SUCCESS && !IsBlack(ToGlm(colour))) {
            material.ambient = ToGlm(colour);
            material.ambient.a = material.diffuse.a;
        }
        if (source.Get(AI_MATKEY_COLOR_SPECULAR, colour) == AI_SUCCESS) {
            material.specular = ToGlm(colour);
        }
        if (source.Get(AI_MATKEY_COLOR_EMISSIVE, colour) == AI_SUCCESS) {
            material.emissive = ToGlm(colour);
        }
        float power = 0.0f;
        if (source.Get(AI_MATKEY_SHININESS, power) == AI_SUCCESS && std::isfinite(power)) {
            material.power = power;
        }
        for (aiTextureType type : {aiTextureType_DIFFUSE, aiTextureType_BASE_COLOR}) {
            aiString path;
            if (source.GetTexture(type, 0, &path) == AI_SUCCESS) {
                material.texture = Texture(path.C_Str());
                break;
            }
        }
        return material;
    }

    // The index of the texture the material names, loading it once; -1 when it does not load.
    int Texture(const std::string& reference) {
        const auto known = m_textureIndex.find(reference);
        if (known != m_textureIndex.end()) {
            return known->second;
        }
        ModelTexture texture;
        texture.fileName = reference;
        if (const aiTexture* embedded = m_scene.GetEmbeddedTexture(reference.c_str())) {
            texture.image = EmbeddedImage(*embedded);
        } else if (const auto file = FindTextureFile(FileNamePart(reference), m_textureFolders)) {
            texture.image.load(QString::fromStdString(file->string()));
        }
        int index = -1;
        if (!texture.image.isNull()) {
            index = static_cast<int>(m_textures.size());
            m_textures.push_back(std::move(texture));
        }
        m_textureIndex.emplace(reference, index);
        return index;
    }

    void AddMesh(const aiMesh& source, int frame) {
        // Points and lines (split off by type) are not drawn.
        if ((source.mPrimitiveTypes & aiPrimitiveType_TRIANGLE) == 0 ||
            source.mVertices == nullptr || source.mNumVertices == 0) {
            return;
        }
        ModelMesh mesh;
        mesh.frame = frame;
        const unsigned count = source.mNumVertices;
        mesh.positions.reserve(count);
        mesh.normals.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            const aiVector3D& p = source.mVertices[i];
            mesh.positions.emplace_back(p.x, p.y, p.z);
            if (source.mNormals != nullptr) {
                const aiVector3D& n = source.mNormals[i];
                mesh.normals.emplace_back(n.x, n.y, n.z);
            }
        }
        if (source.mTextureCoords[0] != nullptr) {
            mesh.texCoords.reserve(count);
            for (unsigned i = 0; i < count; ++i) {
                const aiVector3D& t = source.mTextureCoords[0][i];
                mesh.texCoords.emplace_back(t.x, t.y);
            }
        }
        mesh.indices.reserve(std::size_t{source.mNumFaces} * 3);
        for (unsigned f = 0; f < source.mNumFaces; ++f) {
            const aiFace& face = source.mFaces[f];
            if (face.mNumIndices != 3 || face.mIndices == nullptr) {
                continue;
            }
            if (face.mIndices[0] >= count || face.mIndices[1] >= count ||
                face.mIndices[2] >= count) {
                continue;
            }
            mesh.indices.insert(mesh.indices.end(), face.mIndices, face.mIndices + 3);
        }
        if (mesh.indices.empty()) {
            return;
        }
        if (mesh.normals.size() != mesh.positions.size()) {
            ComputeNormals(mesh);
        }
        mesh.material = MaterialOf(source);
        for (unsigned b = 0; b < source.mNumBones; ++b) {
            if (source.mBones[b] != nullptr) {
                AddBone(*source.mBones[b], count, mesh);
            }
        }
        if (mesh.Skinned()) {
            mesh.skinnedPositions = mesh.positions;
            mesh.skinnedNormals = mesh.normals;
        }
        const int index = static_cast<int>(m_meshes.size());
        m_meshes.push_back(std::move(mesh));
        m_frames[static_cast<std::size_t>(frame)].meshes.push_back(index);
    }

    // A bone naming no frame moves nothing and is dropped; so are weights of vertices the mesh
    // does not have.
    void AddBone(const aiBone& source, unsigned vertexCount, ModelMesh& mesh) const {
        ModelBone bone;
        bone.frame = FrameIndex(m_frames, source.mName.C_Str());
        if (bone.frame < 0) {
            return;
        }
        bone.offset = ToGlm(source.mOffsetMatrix);
        for (unsigned w = 0; w < source.mNumWeights && source.mWeights != nullptr; ++w) {
            const aiVertexWeight& weight = source.mWeights[w];
            if (weight.mVertexId < vertexCount && std::isfinite(weight.mWeight) &&
                weight.mWeight != 0.0f) {
                bone.vertices.push_back(weight.mVertexId);
                bone.weights.push_back(weight.mWeight);
            }
        }
        if (!bone.vertices.empty()) {
            mesh.bones.push_back(std::move(bone));
        }
    }

    // The mesh's material; a mesh without one (or the importer's stand-in for none) gets grey.
    int MaterialOf(const aiMesh& source) {
        const bool named = source.mMaterialIndex < m_scene.mNumMaterials;
        if (named && m_scene.mMaterials[source.mMaterialIndex]->GetName() !=
                         aiString(AI_DEFAULT_MATERIAL_NAME)) {
            return static_cast<int>(source.mMaterialIndex);
        }
        if (m_grey < 0) {
            m_grey = static_cast<int>(m_materials.size());
            m_materials.emplace_back();
        }
        return m_grey;
    }

    const aiScene& m_scene;
    const std::vector<fs::path>& m_textureFolders;
    std::vector<ModelFrame> m_frames;
    std::vector<ModelMesh> m_meshes;
    std::vector<ModelMaterial> m_materials;
    std::vector<ModelTexture> m_textures;
    std::vector<std::pair<const aiNode*, int>> m_nodeMeshes;
    std::map<std::string, int> m_textureIndex;
    int m_grey = -1;
};

// A frame's combined matrix with every pose at the identity.
glm::mat4 FileCombined(const std::vector<ModelFrame>& frames, int frame) {
    glm::mat4 result(1.0f);
    for (int f = frame; f >= 0; f = frames[static_cast<std::size_t>(f)].parent) {
        result = frames[static_cast<std::size_t>(f)].file * result;
    }
    return result;
}

// False for a .x file whose counts the importer would have to make room for before finding
// out that the file does not hold them.
bool CountsPlausible(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    if (!in.read(magic, sizeof magic) || std::string_view(magic, sizeof magic) != "xof ") {
        return true;
    }
    in.seekg(0);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return XFileCountsPlausible(bytes);
}

void SetError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

void Extend(glm::vec3& low, glm::vec3& high, const glm::vec3& p) {
    if (!Finite(p)) {
        return;
    }
    low = glm::min(low, p);
    high = glm::max(high, p);
}

}  // namespace

std::optional<ModelScene> ModelScene::Load(const std::filesystem::path& file,
                                           const std::vector<std::filesystem::path>& textureFolders,
                                           std::string* error) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        SetError(error, "The model file " + file.string() + " does not exist.");
        return std::nullopt;
    }
    if (!CountsPlausible(file)) {
        SetError(error, "The model file " + file.string() +
                            " cannot be read: it declares more elements than it holds");
        return std::nullopt;
    }
    Assimp::Importer importer;
    // A file of bones alone stays without meshes rather than getting made-up ones.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
    const aiScene* scene = importer.ReadFile(file.string(), kImportSteps);
    if (scene == nullptr || scene->mRootNode == nullptr ||
        (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0) {
        std::string reason = importer.GetErrorString();
        if (reason.empty()) {
            reason = "the file holds no complete model";
        }
        SetError(error, "The model file " + file.string() + " cannot be read: " + reason);
        return std::nullopt;
    }
    ModelScene result;
    SceneBuilder(*scene, textureFolders)
        .Build(result.m_frames, result.m_meshes, result.m_materials, result.m_textures);
    result.UpdateCombined();
    result.Skin();
    SetError(error, {});
    return result;
}

int ModelScene::FindFrame(std::string_view name) const {
    return FrameIndex(m_frames, name);
}

void ModelScene::SetPose(int frame, const glm::mat4& pose) {
    if (frame >= 0 && static_cast<std::size_t>(frame) < m_frames.size()) {
        m_frames[static_cast<std::size_t>(frame)].pose = pose;
    }
}

void ModelScene::ResetPoses() {
    for (ModelFrame& frame : m_frames) {
        frame.pose = glm::mat4(1.0f);
    }
}

void ModelScene::UpdateCombined() {
    // Frames are stored depth first, so every parent comes before its children.
    for (ModelFrame& frame : m_frames) {
        const glm::mat4 local = frame.file * frame.pose;
        frame.combined = frame.parent >= 0
                             ? m_frames[static_cast<std::size_t>(frame.parent)].combined * local
                             : local;
    }
}

void ModelScene::Skin() {
    std::vector<glm::mat4> blended;
    std::vector<float> total;
    for (ModelMesh& mesh : m_meshes) {
        if (!mesh.Skinned()) {
            continue;
        }
        const std::size_t count = mesh.positions.size();
        blended.assign(count, glm::mat4(0.0f));
        total.assign(count, 0.0f);
        for (const ModelBone& bone : mesh.bones) {
            const glm::mat4 matrix =
                m_frames[static_cast<std::size_t>(bone.frame)].combined * bone.offset;
            for (std::size_t k = 0; k < bone.vertices.size(); ++k) {
                const std::uint32_t v = bone.vertices[k];
                blended[v] += bone.weights[k] * matrix;
                total[v] += bone.weights[k];
            }
        }
        // The vertices as loaded are the model at its bind pose, in model space (each bone's
        // offset takes them into its frame). A vertex that no bone moves goes with the mesh's
        // frame, from where the file places that frame.
        const glm::mat4 own = m_frames[static_cast<std::size_t>(mesh.frame)].combined *
                              glm::inverse(FileCombined(m_frames, mesh.frame));
        mesh.skinnedPositions.resize(count);
        mesh.skinnedNormals.resize(count);
        for (std::size_t v = 0; v < count; ++v) {
            const glm::mat4& m = total[v] != 0.0f ? blended[v] : own;
            mesh.skinnedPositions[v] = glm::vec3(m * glm::vec4(mesh.positions[v], 1.0f));
            const glm::vec3 n = glm::mat3(m) * mesh.normals[v];
            const float length = glm::length(n);
            mesh.skinnedNormals[v] = length > 0.0f && std::isfinite(length) ? n / length : n;
        }
    }
}

namespace {

// The box around every mesh: plain meshes at their frames' combined matrices, skinned meshes
// as last skinned.
std::pair<glm::vec3, glm::vec3> SceneBounds(const ModelScene& scene) {
    constexpr float kBig = std::numeric_limits<float>::max();
    glm::vec3 low(kBig);
    glm::vec3 high(-kBig);
    for (const ModelMesh& mesh : scene.Meshes()) {
        if (mesh.Skinned() && mesh.skinnedPositions.size() == mesh.positions.size()) {
            for (const glm::vec3& p : mesh.skinnedPositions) {
                Extend(low, high, p);
            }
            continue;
        }
        const glm::mat4& m = scene.Frames()[static_cast<std::size_t>(mesh.frame)].combined;
        for (const glm::vec3& p : mesh.positions) {
            Extend(low, high, glm::vec3(m * glm::vec4(p, 1.0f)));
        }
    }
    if (low.x > high.x) {
        return {glm::vec3(0.0f), glm::vec3(0.0f)};
    }
    return {low, high};
}

}  // namespace

glm::vec3 ModelScene::BoundsMin() const {
    return SceneBounds(*this).first;
}

glm::vec3 ModelScene::BoundsMax() const {
    return SceneBounds(*this).second;
}

}  // namespace zqx
