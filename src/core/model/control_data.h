#pragma once

// The remote-controller key assignment of the project: for each controller input (key number)
// the text of the choice made for it, plus the stick threshold and expo. Edited by the key
// assignment window, stored in the project file's [CTRL] section.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zqx {

struct tagKEYASSIGNDATA {
    static constexpr std::size_t kTextMax = 255;  // bytes

    std::int32_t Key = 0;  // controller input index, 0..24
    std::string Text;      // the assignment chosen for that input

    bool operator==(const tagKEYASSIGNDATA&) const = default;
};

class CControlData {
public:
    std::int32_t Value = 0;     // controller threshold 1..127
    std::int32_t Expo = 0;      // stick expo 0..127
    std::int32_t Revision = 0;  // carried unchanged

    const std::vector<tagKEYASSIGNDATA>& Records() const { return m_records; }
    // The number of assignments (COUNT of the project file).
    int Count() const { return static_cast<int>(m_records.size()); }

    // Appends an assignment; returns the new count.
    int Add(std::int32_t key, std::string_view text);
    // nullptr when index is negative or not below the count.
    const tagKEYASSIGNDATA* Get(int index) const;
    // The text of the first assignment with this key, or nullptr.
    const std::string* TextOfKey(std::int32_t key) const;
    // Sets the text of every assignment with this key; returns how many were set.
    int SetTextOfKey(std::int32_t key, std::string_view text);

    // Removes every assignment; threshold, expo and revision stay.
    void Clear() { m_records.clear(); }

    bool operator==(const CControlData&) const = default;

private:
    std::vector<tagKEYASSIGNDATA> m_records;
};

}  // namespace zqx
