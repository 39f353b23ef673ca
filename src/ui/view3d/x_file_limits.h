#pragma once

// A look at a DirectX .x file before the importer reads it: the importer makes room for as many
// vertices, faces or weights as the file declares before it reads them, so a count of two
// thousand million in a file of a few bytes costs tens of gigabytes. A count above what the file
// could hold (every element takes at least one byte; counts up to a million always pass) marks
// the file as broken. Text and binary .x files are looked at; compressed ones and other formats
// pass as they are.

#include <cstdint>
#include <string_view>

namespace zqx {

// The largest count a file of this size may declare.
std::uint64_t XFileCountLimit(std::uint64_t fileSize);

// False when the file's bytes declare a count above XFileCountLimit(bytes.size()).
bool XFileCountsPlausible(std::string_view bytes);

}  // namespace zqx
