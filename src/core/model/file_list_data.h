#pragma once

// A list of file names of the project (poses, motions, scenarios, trims, ...) with an id per
// name, unique within the list. The two transfer lists also use the seven transfer values of
// each record. The project owns eight of these lists.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zqx {

struct tagFILELISTDATA {
    static constexpr std::size_t kNameMax = 255;  // bytes
    static constexpr int kTransferValueCount = 7;

    std::int32_t Id = 0;
    std::int32_t Flag = 0;
    std::string Name;
    // Transfer values 1..7 at positions 0..6. A record made from a name alone has value 7 = -1
    // and the others 0.
    std::array<std::int32_t, kTransferValueCount> Values{0, 0, 0, 0, 0, 0, -1};

    // Transfer value by its number 1..7; 0 for any other number.
    std::int32_t TransferValue(int number) const;
    // False (and nothing set) for a number outside 1..7.
    bool SetTransferValue(int number, std::int32_t value);

    bool operator==(const tagFILELISTDATA&) const = default;
};

class CFileListData {
public:
    static constexpr std::int32_t kNone = -1;

    const std::vector<tagFILELISTDATA>& Records() const { return m_records; }
    int Size() const { return static_cast<int>(m_records.size()); }
    bool Empty() const { return m_records.empty(); }

    // Adds a record for name with the smallest id >= 0 not in use, flag 0 and the default
    // transfer values. Returns the id, or kNone when no id is free.
    std::int32_t Add(std::string_view name);
    // As Add, with a given id: refused (kNone) when the id is in use or negative.
    std::int32_t AddWithId(std::int32_t id, std::string_view name);
    // Adds a whole record: refused (kNone) when its id is in use or negative.
    std::int32_t Add(const tagFILELISTDATA& record);

    // Removes the record with this id; false when there is none.
    bool Remove(std::int32_t id);
    // nullptr when index is negative or not below the count.
    tagFILELISTDATA* Get(int index);
    const tagFILELISTDATA* Get(int index) const;
    tagFILELISTDATA* FindById(std::int32_t id);
    const tagFILELISTDATA* FindById(std::int32_t id) const;
    // The id of the first record whose name is exactly name (byte for byte), or kNone.
    std::int32_t IdOfName(std::string_view name) const;
    // The smallest id >= 0 not in use, or kNone.
    std::int32_t FreeId() const;

    void Clear() { m_records.clear(); }

    bool operator==(const CFileListData&) const = default;

private:
    std::vector<tagFILELISTDATA> m_records;
};

}  // namespace zqx
