// Pose and trim files: any bytes load or fail cleanly; a pose that loads and saves reads back
// the same.
#include "core/model/pose_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zqx;
    const auto path = fuzz::WriteInput(data, size, size % 2 ? "in.pos" : "in.trm");
    CPoseData pose;
    if (LoadPose(path, pose) != PoseStatus::Ok) {
        if (!pose.Empty()) {
            fuzz::Broken("a failed load left entries behind");
        }
        return 0;
    }
    const auto out = fuzz::WorkFolder() / "out.pos";
    if (SavePose(out, pose, "20261212") == PoseStatus::Ok) {
        CPoseData again;
        if (LoadPose(out, again) != PoseStatus::Ok || again.Entries() != pose.Entries() ||
            again.Kind != pose.Kind) {
            fuzz::Broken("a saved pose does not read back the same");
        }
    }
    return 0;
}
