#pragma once

// Small poses and the names of a project's file list, for the tests of the saves and loads.

#include <initializer_list>
#include <string>
#include <vector>

#include "core/model/file_list_data.h"
#include "core/model/pose_data.h"

namespace zqx::test {

// One entry per tag, at `angle`, with maximum torque 80 and both slopes 32.
inline CPoseData PoseOfTags(std::initializer_list<const char*> tags, double angle = 0.0) {
    CPoseData pose;
    for (const char* tag : tags) {
        tagPOSEDATA e;
        e.Tag = tag;
        e.Angle.Set(angle);
        e.MaxTorque.Set(80);
        e.ComplianceR.Set(32);
        e.ComplianceL.Set(32);
        pose.Append(e);
    }
    return pose;
}

// The names of a file list, in order.
inline std::vector<std::string> ListNames(const CFileListData& list) {
    std::vector<std::string> names;
    for (const tagFILELISTDATA& r : list.Records()) {
        names.push_back(r.Name);
    }
    return names;
}

}  // namespace zqx::test
