#pragma once

// A trim table for the tests: the first values given, the rest zero.

#include <cstdint>
#include <initializer_list>

#include "core/model/trim_table.h"

namespace zqx::test {

inline TrimTable TrimsOf(std::initializer_list<int> first) {
    TrimTable trims{};
    std::size_t i = 0;
    for (const int v : first) {
        trims[i++] = static_cast<std::int16_t>(v);
    }
    return trims;
}

}  // namespace zqx::test
