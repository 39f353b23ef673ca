#pragma once

// The gyro window's rules ("Jyro Setting"). GyroWindow is the window's working copy: the ten
// gyro settings of the project, made when the window opens and written back to the project only
// by Update (StoreInto). The dialog keeps its fields in GyroWindowValues and calls the operations
// here; the lists' texts come from SettingRows and ServoRows.
//
// Corrections are held per servo position 0..47 of the servo table. A servo further down a larger
// table has no place in the record: its row shows blank corrections and nothing can be
// registered for it (HasCorrections).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/jyro_data.h"
#include "core/model/servo_catalogue.h"
#include "core/model/servo_table.h"
#include "core/windows/window_fields.h"

namespace zqx {

inline constexpr int kGyroSettingCount = 10;
inline constexpr TenthsRange kGyroCorrectionRange{-3000, 3000};  // -300.0 .. 300.0 degrees
// The filters and the value are read from at most this many characters of their fields.
inline constexpr std::size_t kGyroSettingDigits = 2;

// The correction type of a setting (its radio pair).
inline constexpr std::int32_t kGyroMaximumValue = 0;
inline constexpr std::int32_t kGyroQuantityOfChange = 1;

// The four corrections in the order of the servo list's columns and of the fields beside it:
// X-axis (+), X-axis (-), Z-axis (+), Z-axis (-).
inline constexpr int kGyroAxisCount = 4;
using GyroCorrectionTexts = std::array<std::string, kGyroAxisCount>;

// The columns of the two lists.
inline constexpr int kGyroSettingColumns = 6;  // INDEX, name, LOW, noise, type, value
inline constexpr int kGyroServoColumns = 8;    // INDEX, ID, part, kind, X+, X-, Z+, Z-
using GyroSettingRow = std::array<std::string, kGyroSettingColumns>;
using GyroServoRow = std::array<std::string, kGyroServoColumns>;

struct GyroWindowValues {
    int setting = 0;  // selected row of the gyro list, 0..9
    int servo = 0;    // selected row of the servo list
    // Left: the selected setting's fields.
    std::string name;
    std::string lowFilter;
    std::string noiseFilter;
    std::int32_t correctionType = kGyroMaximumValue;  // which radio button is checked
    std::string value;
    // Right: the selected servo's corrections in the selected setting.
    GyroCorrectionTexts corrections;

    bool operator==(const GyroWindowValues&) const = default;
};

class GyroWindow {
public:
    using Settings = std::array<tagJYROGDATA, kGyroSettingCount>;

    // Ten zero records named by message 110 with the numbers 1..10 (in the current language),
    // the project's stored records copied over them in order.
    explicit GyroWindow(const CJyroData& stored);

    const Settings& Records() const { return m_records.shown; }

    // The fields for a selection: the setting's name, filters, type and value, and the servo's
    // corrections (blank for a servo without a place in the record). Indexes are held within
    // the settings.
    GyroWindowValues Select(int setting, int servo) const;

    // Register (left): nothing when the name is empty (or could not be stored); otherwise the
    // name (cut to 31 bytes), the filters and the value (their first two characters read as
    // integers) and the correction type go into the selected setting. True when registered.
    bool RegisterSetting(const GyroWindowValues& values);

    // Register (right): the four texts held within -300.0..300.0 as tenths, truncated, stored as
    // the servo's corrections in the setting. Returns the texts rewritten in the display format,
    // or nothing (and no change) for a servo without a place in the record.
    std::optional<GyroCorrectionTexts> RegisterCorrections(int setting, int servo,
                                                           const GyroCorrectionTexts& texts);

    // Initialise: every correction of the setting becomes 0.
    void Initialise(int setting);

    // Rows of the gyro list: "1".."10", name, "%d %%" twice, type name, "%d".
    std::vector<GyroSettingRow> SettingRows() const;
    // Rows of the servo list, one per servo of the table: position + 1, ID, part, the type's
    // name in the catalogue (or "QMxxx"), then the setting's four corrections (blank past the
    // 48th servo).
    std::vector<GyroServoRow> ServoRows(int setting, const CServoTable* servos,
                                        const ServoCatalogue& catalogue) const;

    // Update: the project's records become the ten settings. Records a project file held beyond
    // the tenth are kept after them, unchanged; the revision stays.
    void StoreInto(CJyroData& project) const;

    static bool HasCorrections(int servo) {
        return servo >= 0 && servo < static_cast<int>(tagJYROGDATA::kServoPositions);
    }

private:
    static int SettingIndex(int setting);
    tagJYROGDATA& Setting(int setting);
    const tagJYROGDATA& Setting(int setting) const;

    FixedRecords<tagJYROGDATA, kGyroSettingCount> m_records;
};

}  // namespace zqx
