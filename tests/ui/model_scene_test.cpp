// ModelScene: loading .x models (Debian's assimp test models and small fixtures with known
// numbers), glTF and OBJ; the file's transforms in GLM's convention, poses, combined matrices,
// CPU skinning, materials and textures, and files that cannot be read.

#include <QImage>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "support/scratch_dir.h"
#include "ui/view3d/model_scene.h"

namespace zqx::test {

namespace {

namespace fs = std::filesystem;

const fs::path kAssimpModels = "/usr/share/assimp/models/X";

fs::path Fixture(const char* name) {
    return fs::path(ZQX_FIXTURES_DIR) / "view3d" / name;
}

ModelScene LoadOrFail(const fs::path& file, const std::vector<fs::path>& folders = {}) {
    std::string error = "not cleared";
    std::optional<ModelScene> scene = ModelScene::Load(file, folders, &error);
    if (!scene) {
        qFatal("%s does not load: %s", file.string().c_str(), error.c_str());
    }
    if (!error.empty()) {
        qFatal("%s loads with an error text: %s", file.string().c_str(), error.c_str());
    }
    return std::move(*scene);
}

bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    return glm::length(a - b) <= tolerance;
}

char* ToString(const glm::vec3& v) {
    return qstrdup(QByteArray::number(v.x) + ", " + QByteArray::number(v.y) + ", " +
                   QByteArray::number(v.z));
}

#define COMPARE_VEC(actual, expected)    \
    QVERIFY2(Near((actual), (expected)), \
             QByteArray(ToString(actual)) + " instead of " + ToString(expected))

glm::vec3 Transform(const glm::mat4& m, const glm::vec3& p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

glm::vec3 ModelSpace(const ModelScene& scene, const ModelMesh& mesh, std::size_t vertex) {
    return Transform(scene.Frames()[static_cast<std::size_t>(mesh.frame)].combined,
                     mesh.positions[vertex]);
}

// What every loaded scene must hold for the renderer: a tree with frame 0 as its root and
// parents before children, meshes with valid frames, materials, textures and indices, one
// normal per vertex facing the front side of its triangles (corners clockwise in the
// left-handed view), bones on existing frames with weights on existing vertices.
void CheckWellFormed(const ModelScene& scene) {
    const auto& frames = scene.Frames();
    QVERIFY(!frames.empty());
    QCOMPARE(frames[0].parent, -1);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        for (int child : frames[i].children) {
            QCOMPARE(frames[static_cast<std::size_t>(child)].parent, int(i));
            QVERIFY(child > int(i));
        }
        if (i > 0) {
            QVERIFY(frames[i].parent >= 0 && frames[i].parent < int(i));
        }
        for (int m : frames[i].meshes) {
            QCOMPARE(scene.Meshes()[static_cast<std::size_t>(m)].frame, int(i));
        }
    }
    for (const ModelMesh& mesh : scene.Meshes()) {
        QVERIFY(mesh.frame >= 0 && mesh.frame < int(frames.size()));
        QVERIFY(mesh.material >= 0 && mesh.material < int(scene.Materials().size()));
        const std::size_t count = mesh.positions.size();
        QCOMPARE(mesh.normals.size(), count);
        QVERIFY(mesh.texCoords.empty() || mesh.texCoords.size() == count);
        QVERIFY(!mesh.indices.empty());
        QCOMPARE(mesh.indices.size() % 3, std::size_t{0});
        std::vector<glm::vec3> faceSum(count, glm::vec3(0.0f));
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1],
                                c = mesh.indices[i + 2];
            QVERIFY(a < count && b < count && c < count);
            const glm::vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a],
                                              mesh.positions[c] - mesh.positions[a]);
            faceSum[a] += face;
            faceSum[b] += face;
            faceSum[c] += face;
        }
        // Normals may be smoothed across edges, but on the whole they face the fronts.
        float agreement = 0.0f;
        for (std::size_t v = 0; v < count; ++v) {
            agreement += glm::dot(faceSum[v], mesh.normals[v]);
        }
        QVERIFY2(agreement > 0.0f, "the normals face the back of the triangles");
        for (const ModelBone& bone : mesh.bones) {
            QVERIFY(bone.frame >= 0 && bone.frame < int(frames.size()));
            QCOMPARE(bone.vertices.size(), bone.weights.size());
            for (std::uint32_t v : bone.vertices) {
                QVERIFY(v < count);
            }
        }
        if (mesh.Skinned()) {
            QCOMPARE(mesh.skinnedPositions.size(), count);
            QCOMPARE(mesh.skinnedNormals.size(), count);
        }
    }
    for (const ModelMaterial& material : scene.Materials()) {
        QVERIFY(material.texture >= -1 && material.texture < int(scene.Textures().size()));
    }
    for (const ModelTexture& texture : scene.Textures()) {
        QVERIFY(!texture.image.isNull());
    }
}

// The largest distance of a skinned vertex from its bind pose (the vertices as loaded).
float LargestSkinDrift(const ModelMesh& mesh) {
    float drift = 0.0f;
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        drift = std::max(drift, glm::length(mesh.skinnedPositions[v] - mesh.positions[v]));
    }
    return drift;
}

// The frame and its descendants.
std::set<int> Subtree(const ModelScene& scene, int frame) {
    std::set<int> result{frame};
    for (int child : scene.Frames()[static_cast<std::size_t>(frame)].children) {
        const std::set<int> below = Subtree(scene, child);
        result.insert(below.begin(), below.end());
    }
    return result;
}

}  // namespace

class ModelSceneTest : public QObject {
    Q_OBJECT

private slots:
    void assimpTestModelsLoad_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("frames");  // some of the frames the file names
        QTest::addColumn<bool>("skinned");
        QTest::newRow("text") << "test_cube_text.x" << QStringList{"Root", "Cube"} << true;
        QTest::newRow("binary") << "test_cube_binary.x" << QStringList{"Root", "Cube"} << true;
        QTest::newRow("compressed")
            << "test_cube_compressed.x" << QStringList{"Root", "Cube"} << true;
        QTest::newRow("test.x") << "test.x" << QStringList{"pCube1"} << false;
        QTest::newRow("wuson") << "Testwuson.X"
                               << QStringList{"Wuson", "Root", "Spine_Back01", "Pelvis"} << true;
        QTest::newRow("epileptic")
            << "BCN_Epileptic.X" << QStringList{"Torso", "B_Root_Pelvis_L", "B_Knee_Left"} << true;
        QTest::newRow("anim") << "anim_test.x"
                              << QStringList{"pCylinder1", "joint1", "joint2", "ikHandle1"} << true;
        QTest::newRow("vertex colours")
            << "kwxport_test_cubewithvcolors.x" << QStringList{"Box01"} << false;
        QTest::newRow("binary 32 bit")
            << "fromtruespace_bin32.x" << QStringList{"FeedTheDinoGPU-0"} << false;
    }
    void assimpTestModelsLoad() {
        QFETCH(QString, file);
        QFETCH(QStringList, frames);
        QFETCH(bool, skinned);
        const ModelScene scene = LoadOrFail(kAssimpModels / file.toStdString());
        CheckWellFormed(scene);
        for (const QString& name : frames) {
            QVERIFY2(scene.FindFrame(name.toStdString()) >= 0, qPrintable(name));
        }
        QVERIFY(!scene.Meshes().empty());
        bool anySkinned = false;
        for (const ModelMesh& mesh : scene.Meshes()) {
            anySkinned = anySkinned || mesh.Skinned();
        }
        QCOMPARE(anySkinned, skinned);
        const glm::vec3 low = scene.BoundsMin();
        const glm::vec3 high = scene.BoundsMax();
        QVERIFY(low.x < high.x && low.y < high.y);
    }

    // Text, binary and compressed .x of one cube are the same model.
    void cubeFormatsAgree() {
        const ModelScene text = LoadOrFail(kAssimpModels / "test_cube_text.x");
        for (const char* other : {"test_cube_binary.x", "test_cube_compressed.x"}) {
            const ModelScene scene = LoadOrFail(kAssimpModels / other);
            QCOMPARE(scene.Frames().size(), text.Frames().size());
            for (std::size_t f = 0; f < scene.Frames().size(); ++f) {
                QCOMPARE(scene.Frames()[f].name, text.Frames()[f].name);
                QVERIFY(scene.Frames()[f].file == text.Frames()[f].file);
            }
            QCOMPARE(scene.Meshes().size(), text.Meshes().size());
            for (std::size_t m = 0; m < scene.Meshes().size(); ++m) {
                const ModelMesh& a = scene.Meshes()[m];
                const ModelMesh& b = text.Meshes()[m];
                QCOMPARE(a.indices, b.indices);
                QCOMPARE(a.positions.size(), b.positions.size());
                for (std::size_t v = 0; v < a.positions.size(); ++v) {
                    COMPARE_VEC(a.positions[v], b.positions[v]);
                    COMPARE_VEC(a.normals[v], b.normals[v]);
                }
            }
        }
    }

    // arm.x: Arm is moved by (1.5, 2, 3); Hand, its child, is turned 90 degrees about Z (the
    // file's rows 0 1 0 / -1 0 0, x goes to y) and moved by (0, 4, 0).
    void fileTransformsKeepTheFileNumbers() {
        const ModelScene scene = LoadOrFail(Fixture("arm.x"));
        CheckWellFormed(scene);
        const std::vector<std::string> names = {"Root", "Arm", "Hand"};
        QCOMPARE(scene.Frames().size(), names.size());
        for (std::size_t f = 0; f < names.size(); ++f) {
            QCOMPARE(scene.Frames()[f].name, names[f]);
            QCOMPARE(scene.FindFrame(names[f]), int(f));
        }
        QCOMPARE(scene.FindFrame("hand"), -1);
        QCOMPARE(scene.Frames()[2].parent, 1);

        const int arm = scene.FindFrame("Arm");
        const int hand = scene.FindFrame("Hand");
        COMPARE_VEC(glm::vec3(scene.Frames()[arm].file[3]), glm::vec3(1.5f, 2.0f, 3.0f));
        COMPARE_VEC(Transform(scene.Frames()[arm].combined, glm::vec3(0.0f)),
                    glm::vec3(1.5f, 2.0f, 3.0f));
        COMPARE_VEC(Transform(scene.Frames()[hand].file, glm::vec3(1.0f, 0.0f, 0.0f)),
                    glm::vec3(0.0f, 5.0f, 0.0f));
        COMPARE_VEC(Transform(scene.Frames()[hand].combined, glm::vec3(1.0f, 0.0f, 0.0f)),
                    glm::vec3(1.5f, 7.0f, 3.0f));

        // The arm's mesh, split by its two materials, keeps the file's vertices and texture
        // coordinates (v down, as the file has them).
        QCOMPARE(scene.Frames()[arm].meshes.size(), std::size_t{2});
        const ModelMesh& skin = scene.Meshes()[scene.Frames()[arm].meshes[0]];
        QCOMPARE(skin.positions.size(), std::size_t{3});
        QCOMPARE(skin.texCoords.size(), std::size_t{3});
        for (std::size_t v = 0; v < skin.positions.size(); ++v) {
            const glm::vec3 p = skin.positions[v];
            QVERIFY(p.z == 0.0f && (p.x == 0.0f || p.x == 1.0f) && (p.y == 0.0f || p.y == 1.0f));
            QCOMPARE(skin.texCoords[v].x, p.x);
            QCOMPARE(skin.texCoords[v].y, 1.0f - p.y);
            COMPARE_VEC(skin.normals[v], glm::vec3(0.0f, 0.0f, -1.0f));
        }
        // The hand's mesh has no normals in the file: they face its front (+z for corners
        // that run clockwise seen from +z).
        const ModelMesh& handMesh = scene.Meshes()[scene.Frames()[hand].meshes[0]];
        QVERIFY(handMesh.texCoords.empty());
        for (const glm::vec3& n : handMesh.normals) {
            COMPARE_VEC(n, glm::vec3(0.0f, 0.0f, 1.0f));
        }
        COMPARE_VEC(scene.BoundsMin(), glm::vec3(0.5f, 2.0f, 3.0f));
        COMPARE_VEC(scene.BoundsMax(), glm::vec3(2.5f, 7.0f, 3.0f));
    }

    void posesMoveChildFrames() {
        ModelScene scene = LoadOrFail(Fixture("arm.x"));
        const int arm = scene.FindFrame("Arm");
        const int hand = scene.FindFrame("Hand");
        const ModelMesh& handMesh = scene.Meshes()[scene.Frames()[hand].meshes[0]];

        // Turning the arm 90 degrees about Z turns the hand about the arm's origin: the hand's
        // origin (0, 4, 0) in the arm goes to (-4, 0, 0).
        scene.SetPose(arm, glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 0, 1}));
        scene.UpdateCombined();
        COMPARE_VEC(ModelSpace(scene, handMesh, 0), glm::vec3(-2.5f, 2.0f, 3.0f));
        COMPARE_VEC(Transform(scene.Frames()[arm].combined, glm::vec3(0.0f)),
                    glm::vec3(1.5f, 2.0f, 3.0f));

        // A pose turns a frame after its file transform: turning the hand leaves its origin.
        scene.ResetPoses();
        scene.SetPose(hand, glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 0, 1}));
        scene.UpdateCombined();
        COMPARE_VEC(ModelSpace(scene, handMesh, 0), glm::vec3(1.5f, 6.0f, 3.0f));
        COMPARE_VEC(ModelSpace(scene, handMesh, 1), glm::vec3(0.5f, 6.0f, 3.0f));

        // Frames out of range are ignored; ResetPoses puts everything back.
        scene.SetPose(-1, glm::mat4(2.0f));
        scene.SetPose(int(scene.Frames().size()), glm::mat4(2.0f));
        scene.ResetPoses();
        scene.UpdateCombined();
        COMPARE_VEC(ModelSpace(scene, handMesh, 1), glm::vec3(1.5f, 7.0f, 3.0f));
        for (const ModelFrame& frame : scene.Frames()) {
            QVERIFY(frame.pose == glm::mat4(1.0f));
        }
    }

    void materialsAndTextures() {
        ScratchDir first;
        ScratchDir second;
        // The model names "textures\SKIN.png": only the file name counts, in any case, and the
        // first folder that has it wins.
        QImage red(4, 4, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QImage green(4, 4, QImage::Format_ARGB32);
        green.fill(Qt::green);
        QVERIFY(green.save(QString::fromStdString((second.Path() / "skin.png").string())));
        const fs::path missing = first.Path() / "missing";

        const ModelScene fromSecond = LoadOrFail(Fixture("arm.x"), {missing, second.Path()});
        CheckWellFormed(fromSecond);
        QCOMPARE(fromSecond.Materials().size(), std::size_t{2});
        const ModelMaterial& skin = fromSecond.Materials()[0];
        QVERIFY(skin.diffuse == glm::vec4(1.0f, 0.8f, 0.6f, 1.0f));
        QVERIFY(skin.ambient == skin.diffuse);  // .x materials have no ambient colour
        QVERIFY(skin.specular == glm::vec4(0.5f, 0.4f, 0.3f, 1.0f));
        QVERIFY(skin.emissive == glm::vec4(0.1f, 0.0f, 0.0f, 1.0f));
        QCOMPARE(skin.power, 20.0f);
        QVERIFY(skin.texture >= 0);
        const ModelTexture& texture = fromSecond.Textures()[skin.texture];
        QCOMPARE(texture.fileName, std::string("textures\\SKIN.png"));
        QCOMPARE(texture.image.pixelColor(1, 1), QColor(Qt::green));
        // Cloth's texture is nowhere: left out, its mesh still there with its colour.
        const ModelMaterial& cloth = fromSecond.Materials()[1];
        QCOMPARE(cloth.texture, -1);
        QVERIFY(cloth.diffuse == glm::vec4(0.0f, 0.0f, 1.0f, 0.5f));
        QCOMPARE(fromSecond.Textures().size(), std::size_t{1});
        int clothMeshes = 0;
        for (const ModelMesh& mesh : fromSecond.Meshes()) {
            clothMeshes += mesh.material == 1 ? 1 : 0;
        }
        QCOMPARE(clothMeshes, 1);

        QVERIFY(red.save(QString::fromStdString((first.Path() / "SKIN.png").string())));
        const ModelScene fromFirst = LoadOrFail(Fixture("arm.x"), {first.Path(), second.Path()});
        const ModelMaterial& firstSkin = fromFirst.Materials()[0];
        QCOMPARE(fromFirst.Textures()[firstSkin.texture].image.pixelColor(1, 1), QColor(Qt::red));

        // No folder has it: the mesh draws without a texture.
        const ModelScene without = LoadOrFail(Fixture("arm.x"), {missing});
        QVERIFY(without.Textures().empty());
        QCOMPARE(without.Materials()[0].texture, -1);
        QCOMPARE(without.Meshes().size(), fromSecond.Meshes().size());
    }

    // OBJ materials: an ambient colour is kept, a black one gives way to the diffuse colour;
    // the opacity is the diffuse alpha; texture coordinates turn v down like the .x files.
    void objMaterials() {
        ScratchDir folder;
        QImage blue(2, 2, QImage::Format_ARGB32);
        blue.fill(Qt::blue);
        QVERIFY(blue.save(QString::fromStdString((folder.Path() / "coloured.png").string())));
        const ModelScene scene = LoadOrFail(Fixture("coloured.obj"), {folder.Path()});
        CheckWellFormed(scene);
        const ModelMesh& litMesh = scene.Meshes()[scene.Frames()[scene.FindFrame("Lit")].meshes[0]];
        const ModelMaterial& lit = scene.Materials()[litMesh.material];
        QVERIFY(lit.ambient == glm::vec4(0.2f, 0.3f, 0.4f, 1.0f));
        QVERIFY(lit.diffuse == glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
        QVERIFY(lit.specular == glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
        QVERIFY(lit.emissive == glm::vec4(0.0f, 0.1f, 0.0f, 1.0f));
        QCOMPARE(lit.power, 10.0f);
        QVERIFY(lit.texture >= 0);
        QCOMPARE(scene.Textures()[lit.texture].image.pixelColor(0, 0), QColor(Qt::blue));
        for (std::size_t v = 0; v < litMesh.positions.size(); ++v) {
            const glm::vec3 p = litMesh.positions[v];
            QVERIFY(litMesh.texCoords[v] == glm::vec2(p.x, 1.0f - p.y));
        }
        const ModelMesh& glassMesh =
            scene.Meshes()[scene.Frames()[scene.FindFrame("Glass")].meshes[0]];
        const ModelMaterial& glass = scene.Materials()[glassMesh.material];
        QVERIFY(glass.diffuse == glm::vec4(0.0f, 1.0f, 0.0f, 0.25f));
        QVERIFY(glass.ambient == glass.diffuse);
        QCOMPARE(glass.texture, -1);
    }

    // A mesh without a material is grey 0.5 with ambient = diffuse (the OBJ has no .mtl, the
    // .x no material at all).
    void meshWithoutMaterialIsGrey() {
        for (const char* file : {"lefthand.obj", "skinned.x"}) {
            const ModelScene scene = LoadOrFail(Fixture(file));
            for (const ModelMesh& mesh : scene.Meshes()) {
                const ModelMaterial& material = scene.Materials()[mesh.material];
                QVERIFY2(material.diffuse == glm::vec4(0.5f, 0.5f, 0.5f, 1.0f), file);
                QVERIFY2(material.ambient == material.diffuse, file);
                QCOMPARE(material.texture, -1);
            }
        }
    }

    // skinned.x: the quad is held by the frame Body (moved by (5, 0, 0)); its vertices, in
    // model space as skinned files have them, are the bind pose. Vertices 0 and 1 follow the
    // frame Bone at (0, 2, 0), vertex 2 a bone that names no frame, vertex 3 no bone.
    void skinningFollowsBoneFrames() {
        ModelScene scene = LoadOrFail(Fixture("skinned.x"));
        CheckWellFormed(scene);
        QCOMPARE(scene.Meshes().size(), std::size_t{1});
        const ModelMesh& mesh = scene.Meshes()[0];
        QCOMPARE(mesh.bones.size(), std::size_t{1});  // NoSuchFrame is dropped
        QCOMPARE(mesh.bones[0].frame, scene.FindFrame("Bone"));
        auto vertexAt = [&](const glm::vec3& file) {
            for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
                if (mesh.positions[v] == file) {
                    return v;
                }
            }
            qFatal("no vertex at the file's position");
        };
        const std::size_t v0 = vertexAt({0, 0, 0});
        const std::size_t v1 = vertexAt({1, 0, 0});
        const std::size_t v2 = vertexAt({0, 1, 0});
        const std::size_t v3 = vertexAt({1, 1, 0});

        // Loaded: the bind pose.
        QCOMPARE(LargestSkinDrift(mesh), 0.0f);

        // The bone turns 90 degrees about Z around its origin (0, 2, 0).
        scene.SetPose(scene.FindFrame("Bone"),
                      glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 0, 1}));
        scene.UpdateCombined();
        scene.Skin();
        COMPARE_VEC(mesh.skinnedPositions[v0], glm::vec3(2.0f, 2.0f, 0.0f));
        COMPARE_VEC(mesh.skinnedPositions[v1], glm::vec3(2.0f, 3.0f, 0.0f));
        COMPARE_VEC(mesh.skinnedPositions[v2], glm::vec3(0.0f, 1.0f, 0.0f));
        COMPARE_VEC(mesh.skinnedPositions[v3], glm::vec3(1.0f, 1.0f, 0.0f));
        COMPARE_VEC(mesh.skinnedNormals[v0], glm::vec3(0.0f, 0.0f, -1.0f));
        COMPARE_VEC(scene.BoundsMin(), glm::vec3(0.0f, 1.0f, 0.0f));
        COMPARE_VEC(scene.BoundsMax(), glm::vec3(2.0f, 3.0f, 0.0f));

        // Moving the mesh's own frame moves the vertices no bone holds, and only those.
        scene.ResetPoses();
        scene.SetPose(scene.FindFrame("Body"),
                      glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 10.0f)));
        scene.UpdateCombined();
        scene.Skin();
        COMPARE_VEC(mesh.skinnedPositions[v0], glm::vec3(0.0f, 0.0f, 0.0f));
        COMPARE_VEC(mesh.skinnedPositions[v3], glm::vec3(1.0f, 1.0f, 10.0f));
    }

    void skinningRealModels_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("framesAtBindPose");  // anim_test.x's frames are not
        QTest::newRow("wuson") << "Testwuson.X" << true;
        QTest::newRow("epileptic") << "BCN_Epileptic.X" << true;
        QTest::newRow("cube") << "test_cube_text.x" << true;
        QTest::newRow("anim") << "anim_test.x" << false;
    }
    void skinningRealModels() {
        QFETCH(QString, file);
        QFETCH(bool, framesAtBindPose);
        ModelScene scene = LoadOrFail(kAssimpModels / file.toStdString());
        const float size = glm::length(scene.BoundsMax() - scene.BoundsMin());
        for (const ModelMesh& mesh : scene.Meshes()) {
            if (mesh.Skinned() && framesAtBindPose) {
                QVERIFY2(LargestSkinDrift(mesh) < 1e-3f * size,
                         "at identity poses the skinned mesh is not at its bind pose");
            }
        }

        // Turn the frame of the bone that alone holds the most vertices 90 degrees about its
        // own Y.
        const ModelMesh* mesh = nullptr;
        const ModelBone* chosen = nullptr;
        std::size_t most = 0;
        for (const ModelMesh& m : scene.Meshes()) {
            for (const ModelBone& b : m.bones) {
                const auto full =
                    std::size_t(std::count_if(b.weights.begin(), b.weights.end(),
                                              [](float w) { return std::abs(w - 1.0f) < 1e-5f; }));
                if (full > most) {
                    most = full;
                    mesh = &m;
                    chosen = &b;
                }
            }
        }
        if (chosen == nullptr) {  // anim_test.x: every vertex has several bones
            for (const ModelMesh& m : scene.Meshes()) {
                if (m.Skinned() && chosen == nullptr) {
                    mesh = &m;
                    chosen = &m.bones.front();
                }
            }
        }
        QVERIFY(chosen != nullptr);
        const ModelBone& bone = *chosen;
        const std::vector<glm::vec3> before = mesh->skinnedPositions;
        const glm::mat4 oldCombined = scene.Frames()[bone.frame].combined;
        scene.SetPose(bone.frame, glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 1, 0}));
        scene.UpdateCombined();
        scene.Skin();
        const glm::mat4 moved = scene.Frames()[bone.frame].combined * glm::inverse(oldCombined);

        // Vertices the bone holds alone turn with its frame; vertices that no bone of the
        // turned subtree holds stay.
        std::vector<float> weightInTurned(mesh->positions.size(), 0.0f);
        std::vector<float> weightOfBone(mesh->positions.size(), 0.0f);
        const std::set<int> turned = Subtree(scene, bone.frame);
        for (const ModelBone& b : mesh->bones) {
            for (std::size_t k = 0; k < b.vertices.size(); ++k) {
                if (turned.count(b.frame) != 0) {
                    weightInTurned[b.vertices[k]] += b.weights[k];
                }
                if (&b == &bone) {
                    weightOfBone[b.vertices[k]] += b.weights[k];
                }
            }
        }
        int followed = 0;
        for (std::size_t v = 0; v < before.size(); ++v) {
            if (std::abs(weightOfBone[v] - 1.0f) < 1e-5f) {
                QVERIFY(Near(mesh->skinnedPositions[v], Transform(moved, before[v]), 1e-3f * size));
                ++followed;
            } else if (weightInTurned[v] == 0.0f) {
                QVERIFY(Near(mesh->skinnedPositions[v], before[v], 1e-5f * size));
            }
            QVERIFY(std::abs(glm::length(mesh->skinnedNormals[v]) - 1.0f) < 1e-3f);
        }
        QCOMPARE(std::size_t(followed), most);
        float movedMost = 0.0f;
        for (std::size_t v = 0; v < before.size(); ++v) {
            movedMost = std::max(movedMost, glm::length(mesh->skinnedPositions[v] - before[v]));
        }
        QVERIFY(movedMost > 1e-2f * size);

        // Back at identity, back where it was loaded.
        scene.ResetPoses();
        scene.UpdateCombined();
        scene.Skin();
        for (std::size_t v = 0; v < before.size(); ++v) {
            QVERIFY(Near(mesh->skinnedPositions[v], before[v], 1e-5f * size));
        }
    }

    // glTF and OBJ are right-handed: loaded into the left-handed view, x stays, z turns, and
    // the triangles keep facing the way their normals say (CheckWellFormed).
    void rightHandedFilesKeepLeftAndRight_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("frames");
        QTest::newRow("glTF") << "lefthand.gltf" << QStringList{"Body", "RightArm"};
        QTest::newRow("OBJ") << "lefthand.obj" << QStringList{"lefthand.obj", "Body", "RightArm"};
    }
    void rightHandedFilesKeepLeftAndRight() {
        QFETCH(QString, file);
        QFETCH(QStringList, frames);
        const ModelScene scene = LoadOrFail(Fixture(file.toLocal8Bit().constData()));
        CheckWellFormed(scene);
        QCOMPARE(int(scene.Frames().size()), frames.size());
        for (int f = 0; f < frames.size(); ++f) {
            QCOMPARE(QString::fromStdString(scene.Frames()[f].name), frames[f]);
        }
        // Body's triangle (0,0,0) (1,0,0) (0,1,0) faces +z in the file, -z here.
        const ModelFrame& body = scene.Frames()[scene.FindFrame("Body")];
        QCOMPARE(body.meshes.size(), std::size_t{1});
        const ModelMesh& bodyMesh = scene.Meshes()[body.meshes[0]];
        for (const glm::vec3& n : bodyMesh.normals) {
            COMPARE_VEC(n, glm::vec3(0.0f, 0.0f, -1.0f));
        }
        // RightArm's triangle lies at x 2..3, z -1 in the file (its lines are not drawn).
        const ModelFrame& arm = scene.Frames()[scene.FindFrame("RightArm")];
        QCOMPARE(arm.meshes.size(), std::size_t{1});
        const ModelMesh& armMesh = scene.Meshes()[arm.meshes[0]];
        QCOMPARE(armMesh.indices.size(), std::size_t{3});
        for (std::size_t v = 0; v < armMesh.positions.size(); ++v) {
            const glm::vec3 p = ModelSpace(scene, armMesh, v);
            QVERIFY(p.x >= 2.0f && p.x <= 3.0f);
            QCOMPARE(p.z, 1.0f);
        }
    }

    void gltfEmbeddedTexture() {
        const ModelScene scene = LoadOrFail(Fixture("lefthand.gltf"));
        const ModelMaterial& red = scene.Materials()[scene.Meshes()[0].material];
        QVERIFY(red.diffuse == glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
        QVERIFY(red.texture >= 0);
        const QImage& image = scene.Textures()[red.texture].image;
        QCOMPARE(image.size(), QSize(2, 2));
        QCOMPARE(image.pixelColor(0, 0), QColor(255, 0, 0));
        QCOMPARE(image.pixelColor(1, 0), QColor(0, 255, 0));
        QCOMPARE(image.pixelColor(0, 1), QColor(0, 0, 255));
        // Texture coordinates as the file has them (v down, like .x).
        const ModelMesh& mesh = scene.Meshes()[0];
        QCOMPARE(mesh.texCoords.size(), std::size_t{3});
        QVERIFY(mesh.texCoords[0] == glm::vec2(0.0f, 1.0f));
    }

    // The shipped sample: its .x and its glTF copy load with every frame its mesh name table
    // (zqx70_sample.mes) names, the same hierarchy at the same places, and the emblem texture.
    void sampleModelLoadsInBothFormats() {
        const fs::path folder = fs::path(ZQX_SOURCE_DIR) / "data" / "Data" / "System" / "3D";
        const std::vector<std::string> tableFrames = {
            "Head",         "Waist",           "R_ShoulderPitch", "R_ShoulderRoll",
            "R_Elbow",      "L_ShoulderPitch", "L_ShoulderRoll",  "L_Elbow",
            "R_HipYaw",     "R_HipRoll",       "R_HipPitch",      "R_Knee",
            "R_AnklePitch", "R_AnkleRoll",     "L_HipYaw",        "L_HipRoll",
            "L_HipPitch",   "L_Knee",          "L_AnklePitch",    "L_AnkleRoll",
            "R_Hand",       "L_Hand",          "Antenna"};
        const ModelScene x = LoadOrFail(folder / "zqx70_sample.x", {folder});
        const ModelScene gltf = LoadOrFail(folder / "zqx70_sample.gltf", {folder});
        for (const ModelScene* scene : {&x, &gltf}) {
            CheckWellFormed(*scene);
            QVERIFY(scene->FindFrame("root") >= 0);
            for (const std::string& name : tableFrames) {
                QVERIFY2(scene->FindFrame(name) >= 0, name.c_str());
            }
            int textured = 0;
            for (const ModelMesh& mesh : scene->Meshes()) {
                textured += scene->Materials()[mesh.material].texture >= 0 ? 1 : 0;
            }
            QCOMPARE(textured, 1);
        }
        QCOMPARE(gltf.Frames().size(), x.Frames().size());
        for (std::size_t f = 0; f < x.Frames().size(); ++f) {
            const ModelFrame& a = x.Frames()[f];
            const ModelFrame& b = gltf.Frames()[f];
            QCOMPARE(b.name, a.name);
            QCOMPARE(b.parent, a.parent);
            COMPARE_VEC(Transform(b.combined, glm::vec3(1.0f, 2.0f, 3.0f)),
                        Transform(a.combined, glm::vec3(1.0f, 2.0f, 3.0f)));
        }
        COMPARE_VEC(gltf.BoundsMin(), x.BoundsMin());
        COMPARE_VEC(gltf.BoundsMax(), x.BoundsMax());
    }

    // Large numbers that are not counts (fractions, comments, strings, names) do not make a
    // .x file look broken.
    void largeValuesAreNotCounts() {
        ScratchDir dir;
        const fs::path file = dir.Write("large.x",
                                        "xof 0303txt 0032\n"
                                        "// 2000000000;\n"
                                        "Material M_2000000000 {\n"
                                        " 1.0;1.0;1.0;1.0;;\n 2000000000.0;\n"
                                        " 0.0;0.0;0.0;;\n 0.0;0.0;0.0;;\n"
                                        " TextureFilename { \"2000000000;.png\"; }\n}\n"
                                        "Frame A {\n"
                                        " Mesh M {\n"
                                        "  3;\n"
                                        "  0.0;0.0;0.0;,\n"
                                        "  3000000000.0;0.0;0.0;,\n"
                                        "  0.0;-3000000000;0.0;;\n"
                                        "  1;\n"
                                        "  3;0,1,2;;\n"
                                        "  MeshMaterialList { 1; 1; 0;; { M_2000000000 } }\n"
                                        " }\n"
                                        "}\n");
        const ModelScene scene = LoadOrFail(file);
        QCOMPARE(scene.Meshes().size(), std::size_t{1});
        QCOMPARE(scene.Materials()[0].power, 2e9f);
        COMPARE_VEC(scene.BoundsMin(), glm::vec3(0.0f, -3e9f, 0.0f));
    }

    void unreadableFiles_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("bytes");  // empty name: no file at all
        QTest::newRow("missing") << QByteArray("none.x") << QByteArray();
        QTest::newRow("empty .x") << QByteArray("empty.x") << QByteArray("");
        QTest::newRow("not an .x")
            << QByteArray("noise.x") << QByteArray("\x01\x02garbage\xff\xfe", 12);
        QTest::newRow("cut .x") << QByteArray("cut.x")
                                << QByteArray(
                                       "xof 0303txt 0032\nFrame A {\n"
                                       " FrameTransformMatrix { 1.0,0.0,0");
        QTest::newRow("cut glTF") << QByteArray("cut.gltf")
                                  << QByteArray("{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [");
        QTest::newRow("OBJ index out of range")
            << QByteArray("range.obj") << QByteArray("v 0 0 0\nv 1 0 0\nf 1 2 9\n");
        QTest::newRow("folder") << QByteArray("folder.x") << QByteArray("<folder>");
        // Counts far beyond what the file holds: refused before the importer makes room for
        // them (tens of gigabytes).
        QTest::newRow("text .x count beyond the file")
            << QByteArray("count.x")
            << QByteArray(
                   "xof 0303txt 0032\nFrame A { Mesh M { 2000000000; 0;0;0;, 1;0;0;;"
                   " 1; 3;0,1,0;; } }\n");
        QTest::newRow("binary .x count beyond the file")
            << QByteArray("count_bin.x")
            << QByteArray::fromHex(
                   "786f66203033303362696e20303033320100040000004d6573680a000600010000000094357"
                   "70700090000000000000000000000000000000000803f0000000000000000000000000000"
                   "803f0000000006000500000001000000030000000000000001000000020000000b00");
    }
    void unreadableFiles() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, bytes);
        ScratchDir dir;
        const fs::path file = dir.Path() / name.toStdString();
        if (bytes == "<folder>") {
            fs::create_directories(file);
        } else if (QTest::currentDataTag() != QByteArray("missing")) {
            dir.Write(name.toStdString(), bytes.toStdString());
        }
        std::string error;
        QVERIFY(!ModelScene::Load(file, {}, &error));
        QVERIFY(!error.empty());
        QVERIFY2(error.find(file.string()) != std::string::npos, error.c_str());
        QVERIFY(!ModelScene::Load(file, {}));  // no error text wanted
    }
};

}  // namespace zqx::test

QTEST_MAIN(zqx::test::ModelSceneTest)
#include "model_scene_test.moc"
