#pragma once

// Servo table rows for the link tests, tagged the way the servo table tags its rows ("S001").
// A test sets the fields it is about on the row it gets.

#include <cstdio>
#include <string>

#include "core/model/servo_table.h"

namespace zqx::test {

inline std::string ServoTag(int id) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "S%03d", id);
    return tag;
}

// A row with the servo's id, its tag and the servo type; every other field as a new row has it.
inline CServoParamData ServoRow(int id, int type = 0) {
    CServoParamData row;
    row.Name = ServoTag(id);
    row.Id = id;
    row.Type = type;
    return row;
}

}  // namespace zqx::test
