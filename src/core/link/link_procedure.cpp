/*
 * Helpers shared by the link procedures. They render numbered messages in a language and fold runs
 * of equal messages into one line with a repeat count. They open the robot port and report why
 * opening failed. They convert the trim table between 16-bit values and little-endian bytes and
 * derive default torque flags from servo rows. They also pick a row's five servo values from the
 * board, the catalogue or the row itself, and write chosen values back into the table.
 */
#include "core/link/link_procedure.h"

#include <algorithm>
#include <utility>

#include "core/base/ui_text.h"
#include "core/link/robot_port.h"
#include "core/link/serial_port_posix.h"
#include "core/model/servo_catalogue.h"
#include "core/model/servo_table.h"

namespace zqx {

// ---- reporting ----------------------------------------------------------------------------

std::string LinkMessageText(const LinkMessage& message, Language language) {
    // With no arguments the text is used as it stands, without going through FormatText. extra is
    // appended in both branches.
    if (message.args.empty()) {
        return GetUIText(message.number, language) + message.extra;
    }
    const std::vector<TextArg> args(message.args.begin(), message.args.end());
    return FormatText(GetUIText(message.number, language), args) + message.extra;
}

std::string LinkMessageText(const LinkMessage& message) {
    return LinkMessageText(message, UILanguage());
}

// When PortLost reports the port, the robot-lost message replaces the step's own number.
LinkMessage StepFailedMessage(const SerialPort* port, int number) {
    return {PortLost(port) ? kMsgRobotLost : number, {}};
}

std::string RepeatCountText(int count, Language language) {
    // A count of 1 or less adds nothing, so a message that is not repeated is shown unchanged.
    if (count <= 1) {
        return {};
    }
    return FormatUIText(kMsgRepeatCount, language, {count});
}

std::vector<LinkMessage> CollapseRepeatedMessages(const std::vector<LinkMessage>& messages,
                                                  Language language) {
    std::vector<LinkMessage> shown;
    // Only neighbouring equal messages merge, so A A B A gives A with a count of two, then B, then
    // A. The first message of each run is kept, with the repeat text appended to its extra.
    for (std::size_t k = 0; k < messages.size();) {
        std::size_t end = k + 1;
        while (end < messages.size() && messages[end] == messages[k]) {
            ++end;
        }
        LinkMessage message = messages[k];
        message.extra += RepeatCountText(static_cast<int>(end - k), language);
        shown.push_back(std::move(message));
        k = end;
    }
    return shown;
}

std::vector<LinkMessage> CollapseRepeatedMessages(const std::vector<LinkMessage>& messages) {
    return CollapseRepeatedMessages(messages, UILanguage());
}

std::vector<int> RecordingReporter::MessageNumbers() const {
    std::vector<int> numbers;
    for (const LinkMessage& m : m_messages) {
        numbers.push_back(m.number);
    }
    return numbers;
}

void RecordingReporter::Clear() {
    m_progress.clear();
    m_messages.clear();
    m_statuses.clear();
    m_beeps.clear();
}

// ---- opening the robot port ---------------------------------------------------------------

void ReportOpenFailure(LinkReporter& reporter) {
    reporter.Message({kMsgConnectFailed, {}});
    // The permission message is added after connect-failed only when PortOpenRefusedForUser
    // accepts the last open error.
    if (PortOpenRefusedForUser(LastRobotPortOpenError())) {
        reporter.Message({kMsgPortPermission, {}});
    }
}

PortOpener RobotPortOpener(std::string portName, int baud, PortNameMap ports) {
    // The lambda owns moved copies of the name and the port map. Each call opens with 8 data bits
    // and no parity.
    return [portName = std::move(portName), baud, ports = std::move(ports)](Clock& clock) {
        return OpenRobotPort(portName, baud, 8, kParityNone, ports, clock);
    };
}

// ---- trim table ---------------------------------------------------------------------------

TrimTable DecodeTrimTable(const TrimBytes& bytes) {
    TrimTable trims{};
    for (std::size_t k = 0; k < trims.size(); ++k) {
        // Values are little-endian, low byte first. The bytes FE FF read as 0xFFFE, which is -2.
        trims[k] = static_cast<std::int16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
    }
    return trims;
}

TrimBytes EncodeTrimTable(const TrimTable& trims) {
    TrimBytes bytes{};
    for (std::size_t k = 0; k < trims.size(); ++k) {
        // The cast keeps the two's-complement bits, so -2 is stored as FE FF and DecodeTrimTable
        // reads it back unchanged.
        const auto v = static_cast<std::uint16_t>(trims[k]);
        bytes[2 * k] = static_cast<std::uint8_t>(v & 0xFF);
        bytes[2 * k + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    return bytes;
}

int TrimOfRow(const TrimTable& trims, int row) {
    // A row outside the table gets a trim of 0.
    if (row < 0 || row >= static_cast<int>(trims.size())) {
        return 0;
    }
    return trims[static_cast<std::size_t>(row)];
}

// ---- torque flags -------------------------------------------------------------------------

int DefaultTorqueFlag(const CServoParamData& row) {
    // Any nonzero UseServo gives a flag of 1.
    return row.UseServo != 0 ? 1 : 0;
}

std::vector<int> DefaultTorqueFlags(const CServoTable& servos) {
    std::vector<int> flags;
    for (const CServoParamData& row : servos.Rows()) {
        flags.push_back(DefaultTorqueFlag(row));
    }
    return flags;
}

int TorqueFlagOfRow(std::span<const int> flags, const CServoTable& servos, int row) {
    // The flag list may be shorter than the table. Rows past its end fall back to the row's
    // default, and a row that Get does not find gets 0.
    if (row >= 0 && row < static_cast<int>(flags.size())) {
        return flags[static_cast<std::size_t>(row)];
    }
    const CServoParamData* servo = servos.Get(row);
    return servo != nullptr ? DefaultTorqueFlag(*servo) : 0;
}

// ---- servo values -------------------------------------------------------------------------

ServoRowValues ServoValuesFromBoard(const ServoParamRecord& params) {
    return {ServoValuesSource::Board, params.Punch,  params.MaxTorque,
            params.AccTime,           params.SlopeA, params.SlopeB};
}

ServoRowValues ServoValuesFromCatalogue(const ServoTypeRecord& type) {
    // Catalogue values 4, 7, 1, 3 and 2 go to punch, torque, time, slope and reverse slope, in
    // that order.
    return {ServoValuesSource::Catalogue,
            type.Value(4),
            type.Value(7),
            type.Value(1),
            type.Value(3),
            type.Value(2)};
}

ServoRowValues ServoValuesKept(const CServoParamData& row) {
    return {ServoValuesSource::Kept, row.Punch, row.Torq, row.Time, row.Slo, row.RevSlo};
}

ServoRowValues ServoValuesFromCatalogueOrKept(const CServoParamData& row,
                                              const ServoCatalogue& catalogue) {
    // When the row's type code is not in the catalogue, the row keeps its own values.
    const ServoTypeEntry* type = catalogue.FindByCode(row.Type);
    return type != nullptr ? ServoValuesFromCatalogue(type->record) : ServoValuesKept(row);
}

void ApplyServoValues(CServoTable& servos, std::span<const ServoRowValues> values) {
    // Only the first min(table size, value count) rows are written, and the source field of each
    // value is not stored.
    const std::size_t n = std::min(servos.Size(), values.size());
    for (std::size_t k = 0; k < n; ++k) {
        CServoParamData& row = servos.Rows()[k];
        const ServoRowValues& v = values[k];
        row.Punch = v.Punch;
        row.Torq = v.Torq;
        row.Time = v.Time;
        row.Slo = v.Slo;
        row.RevSlo = v.RevSlo;
    }
}

}  // namespace zqx
