// Pose and trim files: any bytes load or fail cleanly; a pose that loads and saves reads back
// the same (for a trim set, the tags and angles: its file holds dashes in the four number
// columns whatever the entries hold).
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
        if (LoadPose(out, again) != PoseStatus::Ok || again.Kind != pose.Kind ||
            again.Size() != pose.Size()) {
            fuzz::Broken("a saved pose does not read back");
        }
        for (int i = 0; i < pose.Size(); ++i) {
            const tagPOSEDATA& a = *pose.Get(i);
            const tagPOSEDATA& b = *again.Get(i);
            const bool numbersMatter = pose.Kind == PoseKind::Pose;
            if (a.Tag != b.Tag || a.Angle != b.Angle ||
                (numbersMatter &&
                 (a.Reserved != b.Reserved || a.MaxTorque != b.MaxTorque ||
                  a.ComplianceR != b.ComplianceR || a.ComplianceL != b.ComplianceL))) {
                fuzz::Broken("a saved pose does not read back the same");
            }
        }
    }
    return 0;
}
