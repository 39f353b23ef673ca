// Motion files: any bytes load or fail cleanly; a motion that loads and saves reads back the same.
#include "core/model/motion_file.h"
#include "fuzz_input.h"

// A refused input ends the run here, and the only rule checked on it is that the motion holds no
// keyframes afterwards.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zqx;
    const auto path = fuzz::WriteInput(data, size, "in.mtn");
    CMotionData motion;
    if (LoadMotion(path, motion) != MotionFileStatus::Ok) {
        if (motion.KeyframeCount() != 0) {
            fuzz::Broken("a failed load left keyframes behind");
        }
        return 0;
    }
    const auto out = fuzz::WorkFolder() / "out.mtn";
    // A refused save is not a fault; only a motion the writer accepts is read back, and the check
    // compares keyframe count, motion length and pose-name count, not each keyframe's contents.
    if (SaveMotion(out, motion, "20261212") == MotionFileStatus::Ok) {
        CMotionData again;
        if (LoadMotion(out, again) != MotionFileStatus::Ok ||
            again.Keyframes().size() != motion.Keyframes().size() ||
            again.MotionLength() != motion.MotionLength() ||
            again.PoseNameCount() != motion.PoseNameCount()) {
            fuzz::Broken("a saved motion does not read back the same");
        }
    }
    return 0;
}
