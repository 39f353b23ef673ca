#pragma once

// A servo type catalogue for the link tests: type 1 reads its parameters back from the servo,
// type 5 is marked as giving no read-back. Their catalogue values differ from each other and
// from what the simulator's servos hold, so a test sees where a row's values came from.

#include "core/link/link_procedure.h"
#include "core/model/servo_catalogue.h"

namespace zqx::test {

inline constexpr int kReadBackType = 1;
inline constexpr int kNoReadBackType = 5;

// The catalogue values as the procedures copy them into a row: value 4 punch, 7 maximum torque,
// 1 acceleration time, 3 CW slope, 2 CCW slope.
inline const ServoRowValues kReadBackDefaults{ServoValuesSource::Catalogue, 24, 27, 21, 23, 22};
inline const ServoRowValues kNoReadBackDefaults{ServoValuesSource::Catalogue, 34, 37, 31, 33, 32};

inline ServoCatalogue LinkTestCatalogue() {
    ServoCatalogue catalogue;
    ServoTypeEntry readBack{"Reads back", kReadBackType, "a.txt", {}};
    readBack.record.values = {21, 22, 23, 24, 25, 26, 27, 135, -135};
    catalogue.Append(readBack);
    ServoTypeEntry noReadBack{"No read-back", kNoReadBackType, "b.txt", {}};
    noReadBack.record.values = {31, 32, 33, 34, 35, 36, 37, 90, -90};
    noReadBack.record.noReadBack = 1;
    catalogue.Append(noReadBack);
    return catalogue;
}

}  // namespace zqx::test
