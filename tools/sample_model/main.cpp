// zqx_sample_model: writes the sample humanoid that the editor shows when the user has no model
// of their own: the model file, its glTF copy, the mesh name table, the two model settings, the
// picture of the setting window and the chest emblem texture.
//
// The output is committed in data/Data/System/3D/ and a test checks that it is current. After
// changing the generator, regenerate it from the source folder with
//
//   cmake --build build --target zqx_sample_model && build/tools/zqx_sample_model
//   data/Data/System/3D
//
// Usage: zqx_sample_model OUTPUT_FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "images.h"
#include "model_files.h"
#include "robot_model.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "zqx_sample_model: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zqx::sample;
    if (argc != 2) {
        std::fprintf(stderr, "usage: zqx_sample_model OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "zqx_sample_model: cannot create %s\n", folder.string().c_str());
        return 1;
    }

    const RobotModel model = BuildSampleRobot();
    const Image emblem = EmblemImage();
    const std::string detail = "Humanoid with the 20 servos of the demo project";
    const std::vector<std::pair<std::string, std::string>> files = {
        {"zqx70_sample.x", ModelFileText(model)},
        {"zqx70_sample.gltf", GltfText(model, "zqx70_sample_emblem.png")},
        {"zqx70_sample.mes", MeshNameText(model)},
        {"zqx70_sample.3di", SettingText({"ZQX70 Sample Humanoid", detail, "zqx70_sample.x",
                                          "zqx70_sample.mes", "zqx70_sample.bmp"})},
        {"zqx70_sample_gltf.3di",
         SettingText({"ZQX70 Sample Humanoid (glTF)", detail + " (glTF copy)", "zqx70_sample.gltf",
                      "zqx70_sample.mes", "zqx70_sample.bmp"})},
        {"zqx70_sample.bmp", BmpBytes(FrontView(model, 200, 150, emblem))},
        {"zqx70_sample_emblem.bmp", BmpBytes(emblem)},
        {"zqx70_sample_emblem.png", PngBytes(emblem)},
    };
    for (const auto& [name, bytes] : files) {
        if (!WriteFile(folder / name, bytes)) {
            return 1;
        }
    }
    return 0;
}
