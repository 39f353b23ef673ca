#pragma once

// `zqx70 mirror PROJECT POSE --out FILE [--single ROW]... [--pair ROW:ROW]...`: the editor's Mirror
// Pose on a pose file. The left/right pairs come from the servo names of the project's servo
// table (core/editors/mirror_pose), corrected by --single and --pair (rows numbered from 1, as the
// servo list's INDEX column) in the order given; the pairs and what happens to each servo's angle
// are printed, and the mirrored pose is written to FILE. To make the robot take it as the
// synchronised editor does: `zqx70 robot --port PORT send-pose PROJECT FILE`.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zqx::cli {

int RunMirror(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string_view MirrorUsageText();

}  // namespace zqx::cli
