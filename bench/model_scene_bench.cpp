// The 3D window's per-tick model work: the combined matrices of every frame and the software
// skinning of the skinned meshes, after a pose has turned every frame a little.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "ui/view3d/model_scene.h"

namespace {

namespace fs = std::filesystem;

const fs::path kModels[] = {
    fs::path(ZQX_SOURCE_DIR) / "data" / "Data" / "System" / "3D" / "zqx70_sample.x",
    "/usr/share/assimp/models/X/Testwuson.X",      // 3205 vertices, 37 bones
    "/usr/share/assimp/models/X/BCN_Epileptic.X",  // 3 meshes, 3014 vertices, 54 bones
};

void BM_PoseAndSkin(benchmark::State& state) {
    const fs::path& file = kModels[state.range(0)];
    std::string error;
    std::optional<zqx::ModelScene> scene = zqx::ModelScene::Load(file, {}, &error);
    if (!scene) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::size_t vertices = 0;
    for (const zqx::ModelMesh& mesh : scene->Meshes()) {
        vertices += mesh.Skinned() ? mesh.positions.size() : 0;
    }
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 1.0f;
        const glm::mat4 pose =
            glm::rotate(glm::mat4(1.0f), glm::radians(angle), glm::vec3(0.0f, 1.0f, 0.0f));
        for (int f = 1; f < int(scene->Frames().size()); ++f) {
            scene->SetPose(f, pose);
        }
        scene->UpdateCombined();
        scene->Skin();
        benchmark::DoNotOptimize(scene->Meshes().data());
    }
    state.SetLabel(file.filename().string() + ": " + std::to_string(scene->Frames().size()) +
                   " frames, " + std::to_string(vertices) + " skinned vertices");
}
BENCHMARK(BM_PoseAndSkin)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
