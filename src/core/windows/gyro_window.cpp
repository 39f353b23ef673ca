/*
 * Edits gyro settings inside GyroWindow until StoreInto hands them to the project. Settings are
 * addressed by an index clamped into range. Select turns one setting and servo into field texts,
 * RegisterSetting and RegisterCorrections parse texts back into the shown record, and SettingRows
 * and ServoRows build the list rows. Corrections are kept per servo in four blocks, X+, X-, Z+ and
 * Z-, and are read or written only for a servo HasCorrections accepts.
 */
#include "core/windows/gyro_window.h"

#include <algorithm>

#include "core/base/captions.h"
#include "core/base/decimal_text.h"
#include "core/base/message_numbers.h"
#include "core/base/ui_text.h"

namespace zqx {

namespace {

using Block = tagJYROGDATA::Block;

// The blocks of a record in the order of the window's columns and fields.
std::array<Block*, kGyroAxisCount> Blocks(tagJYROGDATA& r) {
    // This order decides which correction field and list column each block feeds; both overloads
    // must keep it.
    return {&r.XPlus, &r.XMinus, &r.ZPlus, &r.ZMinus};
}
std::array<const Block*, kGyroAxisCount> Blocks(const tagJYROGDATA& r) {
    return {&r.XPlus, &r.XMinus, &r.ZPlus, &r.ZMinus};
}

// A filter or value field: its first two characters read as an integer.
std::int32_t SettingNumber(std::string_view text) {
    // Characters after the first kGyroSettingDigits are ignored: with two digits, "150" reads as
    // 15.
    return ParseLeadingDecimal(text.substr(0, std::min(text.size(), kGyroSettingDigits)));
}

std::string Percent(std::int32_t value) {
    return std::to_string(value) + " %";
}

GyroWindow::Settings DefaultSettings() {
    GyroWindow::Settings settings;
    for (int i = 0; i < kGyroSettingCount; ++i) {
        // Default names come from message kMsgGyroName, numbered from 1.
        settings[static_cast<std::size_t>(i)].Name = FormatUIText(kMsgGyroName, {i + 1});
    }
    return settings;
}

}  // namespace

GyroWindow::GyroWindow(const CJyroData& stored) : m_records(DefaultSettings(), stored) {}

int GyroWindow::SettingIndex(int setting) {
    // Out-of-range indices are pinned, not refused: -3 gives 0, and anything past the end gives
    // the last setting.
    return std::clamp(setting, 0, kGyroSettingCount - 1);
}

tagJYROGDATA& GyroWindow::Setting(int setting) {
    return m_records.shown[static_cast<std::size_t>(SettingIndex(setting))];
}

const tagJYROGDATA& GyroWindow::Setting(int setting) const {
    return m_records.shown[static_cast<std::size_t>(SettingIndex(setting))];
}

GyroWindowValues GyroWindow::Select(int setting, int servo) const {
    GyroWindowValues v;
    v.setting = SettingIndex(setting);
    // A negative servo becomes servo 0.
    v.servo = std::max(servo, 0);
    const tagJYROGDATA& r = Setting(v.setting);
    v.name = r.Name;
    v.lowFilter = std::to_string(r.LowFilter);
    v.noiseFilter = std::to_string(r.NoiseFilter);
    // Any type other than kGyroMaximumValue is shown as quantity of change.
    v.correctionType =
        r.CorrectionType == kGyroMaximumValue ? kGyroMaximumValue : kGyroQuantityOfChange;
    v.value = std::to_string(r.Value);
    // For a servo HasCorrections rejects, the correction texts are left as constructed.
    if (HasCorrections(v.servo)) {
        const auto blocks = Blocks(r);
        for (int a = 0; a < kGyroAxisCount; ++a) {
            v.corrections[static_cast<std::size_t>(a)] = TenthsAngleText(
                (*blocks[static_cast<std::size_t>(a)])[static_cast<std::size_t>(v.servo)]);
        }
    }
    return v;
}

bool GyroWindow::RegisterSetting(const GyroWindowValues& values) {
    const std::optional<std::string> name = StorableName(values.name, tagJYROGDATA::kNameMax);
    // A refused name returns false and leaves the record untouched.
    if (!name) {
        return false;
    }
    tagJYROGDATA& r = Setting(values.setting);
    r.Name = *name;
    r.LowFilter = SettingNumber(values.lowFilter);
    r.NoiseFilter = SettingNumber(values.noiseFilter);
    r.Value = SettingNumber(values.value);
    r.CorrectionType =
        values.correctionType == kGyroMaximumValue ? kGyroMaximumValue : kGyroQuantityOfChange;
    return true;
}

std::optional<GyroCorrectionTexts> GyroWindow::RegisterCorrections(
    int setting, int servo, const GyroCorrectionTexts& texts) {
    if (!HasCorrections(servo)) {
        return std::nullopt;
    }
    const auto blocks = Blocks(Setting(setting));
    GyroCorrectionTexts shown;
    for (std::size_t a = 0; a < blocks.size(); ++a) {
        // The returned text shows the stored tenths, so the field can redisplay what was actually
        // kept, which may differ from what was typed.
        const std::int32_t tenths = TypedTenthsWithin(texts[a], kGyroCorrectionRange);
        (*blocks[a])[static_cast<std::size_t>(servo)] = tenths;
        shown[a] = TenthsAngleText(tenths);
    }
    return shown;
}

void GyroWindow::Initialise(int setting) {
    // Zeroes all four correction blocks for every servo of the setting. Name, filters, type and
    // value stay as they are.
    for (Block* block : Blocks(Setting(setting))) {
        block->fill(0);
    }
}

std::vector<GyroSettingRow> GyroWindow::SettingRows() const {
    std::vector<GyroSettingRow> rows;
    for (int i = 0; i < kGyroSettingCount; ++i) {
        const tagJYROGDATA& r = Setting(i);
        rows.push_back(
            {std::to_string(i + 1), r.Name, Percent(r.LowFilter), Percent(r.NoiseFilter),
             LoadCaption(r.CorrectionType == kGyroMaximumValue ? caption::kGyroMaximumValue
                                                               : caption::kGyroQuantityOfChange),
             std::to_string(r.Value)});
    }
    return rows;
}

std::vector<GyroServoRow> GyroWindow::ServoRows(int setting, const CServoTable* servos,
                                                const ServoCatalogue& catalogue) const {
    std::vector<GyroServoRow> rows;
    // Without a servo table there are no rows.
    if (servos == nullptr) {
        return rows;
    }
    const auto blocks = Blocks(Setting(setting));
    const std::vector<CServoParamData>& table = servos->Rows();
    for (std::size_t i = 0; i < table.size(); ++i) {
        GyroServoRow row{std::to_string(i + 1), std::to_string(table[i].Id), table[i].Part,
                         ServoTypeColumnText(table[i], catalogue)};
        if (HasCorrections(static_cast<int>(i))) {
            for (std::size_t a = 0; a < blocks.size(); ++a) {
                // Columns 0..3 hold the 1-based number, ID, part and type, so corrections start at
                // column 4. For servos without corrections those columns stay as constructed.
                row[4 + a] = TenthsAngleText((*blocks[a])[i]);
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void GyroWindow::StoreInto(CJyroData& project) const {
    m_records.StoreInto(project);
}

}  // namespace zqx
