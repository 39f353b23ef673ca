#pragma once

// Small fixtures of the configuration window tests: a servo table and a servo type catalogue.

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/model/servo_catalogue.h"
#include "core/model/servo_table.h"

namespace zqx::test {

// A table of `count` servos S001.. with ids 1.., part names "Part n", the given type code.
inline CServoTable ServoRows(int count, std::int32_t type = 0) {
    CServoTable table;
    for (int i = 0; i < count; ++i) {
        CServoParamData row;
        char tag[16];
        std::snprintf(tag, sizeof tag, "S%03d", i + 1);
        row.Name = tag;
        row.Part = "Part " + std::to_string(i + 1);
        row.Id = i + 1;
        row.Type = type;
        table.Append(row);
    }
    table.Count = count;
    return table;
}

// A catalogue entry named `name` with code `code` and the angle limits min..max (degrees).
inline ServoTypeEntry ServoType(std::string name, std::int32_t code, std::int32_t min,
                                std::int32_t max) {
    ServoTypeEntry entry;
    entry.name = std::move(name);
    entry.code = code;
    entry.record.values[7] = max;
    entry.record.values[8] = min;
    return entry;
}

}  // namespace zqx::test
