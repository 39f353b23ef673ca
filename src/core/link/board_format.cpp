/*
 * Formats the board in two stages. PrepareFormat checks the servo table for a repeated id or too
 * many rows, may renew the project id, and builds the header and servo-table byte images.
 * RunFormat then writes whatever FormatInputs::plan holds, so PrepareFormat's plan is to be placed
 * there first. It drains the port and collects per-servo values, read from the servo or taken from
 * the catalogue. It then writes the header, optionally zero trims, and the servo image in blocks,
 * and finally resumes and pings the board. Progress and status go through LinkReporter, and every
 * failure ends in Failed or FailedAt.
 */
#include "core/link/board_format.h"

#include <set>
#include <string>

#include "core/base/ui_text.h"
#include "core/link/connect_sequence.h"
#include "core/link/robot_port.h"
#include "core/model/project_data.h"
#include "core/model/servo_catalogue.h"
#include "core/model/servo_table.h"

namespace zqx {
namespace {

constexpr int kFormatDrainMs = 2000;
constexpr int kParamsTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 2000;
constexpr int kSettleMs = 500;
constexpr int kPingAttempts = 13;
constexpr int kPingPauseMs = 500;

constexpr const char* kStatusDuplicateId = "ERROR:ID";
constexpr const char* kStatusFormatting = "Formatting....";
constexpr const char* kStatusStep1 = "Formatting....Step1 (%d)";
constexpr const char* kStatusStep2 = "Formatting....Step2 (%d)";
constexpr const char* kStatusEnd = "Formatting....End";

// Little-endian 16-bit store: 0x1234 becomes 0x34, 0x12; bits above 16 are dropped.
void PutWord(std::uint8_t* at, int value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Rotate 0 gives 0x01, 1 gives 0xFF, and any other value gives 0x00.
std::uint8_t DirectionByte(std::int32_t rotate) {
    switch (rotate) {
        case 0:
            return 0x01;
        case 1:
            return 0xFF;
        default:
            return 0x00;
    }
}

// Ends a format that failed: "Format Error!!" and an idle progress bar.
FormatResult Failed(FormatResult result, FormatStatus status, LinkReporter& reporter) {
    // Only the status is overwritten, so servoValues and the written flags still show how far the
    // format got.
    result.status = status;
    reporter.Status(GetUIText(kMsgFormatError));
    reporter.Progress(0);
    return result;
}

}  // namespace

ProjectHeaderImage MakeProjectHeaderImage(int servoCount, int motionSlots, std::int32_t projectId) {
    ProjectHeaderImage image{};
    PutWord(&image[0], servoCount);
    PutWord(&image[2], motionSlots);
    // Going through unsigned keeps the high half free of sign extension: -1 gives the words 0xFFFF
    // and 0xFFFF.
    const auto id = static_cast<std::uint32_t>(projectId);
    PutWord(&image[4], static_cast<int>(id & 0xFFFF));
    PutWord(&image[6], static_cast<int>(id >> 16));
    return image;
}

ServoTableImage MakeServoTableImage(const CServoTable& servos, int servoBaud) {
    ServoTableImage image{};
    PutWord(&image[0], servoBaud);
    // Entries begin after the 2-byte baud word.
    std::size_t at = 2;
    for (const CServoParamData& row : servos.Rows()) {
        // Entry layout: a zero byte, the type, the direction, the id, and then the angle word at
        // bytes 4 and 5.
        std::uint8_t entry[kServoImageBytesPerServo] = {0, static_cast<std::uint8_t>(row.Type),
                                                        DirectionByte(row.Rotate),
                                                        static_cast<std::uint8_t>(row.Id)};
        PutWord(&entry[4], row.InitAngle.Tenths());
        for (const std::uint8_t b : entry) {
            // Bytes past the image end are skipped, so an entry that does not fit is cut short
            // rather than overflowing the image.
            if (at < image.size()) {
                image[at] = b;
            }
            ++at;
        }
    }
    return image;
}

std::optional<int> FindDuplicateServoId(const CServoTable& servos) {
    std::set<std::int32_t> seen;
    for (std::size_t k = 0; k < servos.Size(); ++k) {
        // insert reports false for an id already seen, so the later row is returned: ids 3, 5, 3
        // give row 2.
        if (!seen.insert(servos.Rows()[k].Id).second) {
            return static_cast<int>(k);
        }
    }
    return std::nullopt;
}

FormatPreparation PrepareFormat(CProjectData& project, bool settingsChanged, int servoBaud,
                                LinkReporter& reporter) {
    FormatPreparation prep;
    static const CServoTable kNoServos;
    // A project without a servo table is treated as one with no rows, which passes both checks.
    const CServoTable& servos = project.ServoTable() != nullptr ? *project.ServoTable() : kNoServos;
    if (const std::optional<int> row = FindDuplicateServoId(servos)) {
        prep.status = FormatStatus::DuplicateId;
        prep.duplicateRow = *row;
        reporter.Status(kStatusDuplicateId);
        return prep;
    }
    // Checked after the duplicate scan, so a table with both faults reports the duplicate.
    if (servos.Size() > static_cast<std::size_t>(kMaxServoCount)) {
        prep.status = FormatStatus::TooManyServos;
        reporter.Status(GetUIText(kMsgFormatError));
        return prep;
    }
    if (settingsChanged) {
        // Renewed before the header is built, so the header carries the new id.
        prep.projectIdRenewed = project.RenewProjectId();
    }
    prep.plan.projectId = project.ProjectId;
    prep.plan.header = MakeProjectHeaderImage(static_cast<int>(servos.Size()),
                                              servos.MotionSlotCount(), project.ProjectId);
    prep.plan.servoImage = MakeServoTableImage(servos, servoBaud);
    return prep;
}

namespace {

// Ends a format that failed at a step: message 113 when the port went away, else `message`.
FormatResult FailedAt(FormatResult result, FormatStatus status, const LinkMessage& message,
                      SerialPort* port, LinkReporter& reporter) {
    if (PortLost(port)) {
        reporter.Message({kMsgRobotLost, {}});
        return Failed(std::move(result), FormatStatus::DeviceLost, reporter);
    }
    reporter.Message(message);
    return Failed(std::move(result), status, reporter);
}

}  // namespace

FormatResult RunFormat(const FormatInputs& inputs, LinkReporter& reporter, Clock& clock) {
    FormatResult result;
    if (inputs.port == nullptr) {
        result.status = FormatStatus::NoPort;
        return result;
    }
    static const CServoTable kNoServos;
    static const ServoCatalogue kNoTypes;
    const CServoTable& servos = inputs.servos != nullptr ? *inputs.servos : kNoServos;
    const ServoCatalogue& catalogue = inputs.catalogue != nullptr ? *inputs.catalogue : kNoTypes;
    ReverseTable reverse;
    reverse.LoadFromServoTable(servos);
    const RobotLink link(inputs.port, reverse, clock);

    // Pending bytes are cleared before any request, so a stale reply is not taken as an answer.
    DrainPort(inputs.port, kFormatDrainMs, clock);
    reporter.Progress(5);
    reporter.Status(kStatusFormatting);

    // Step 1: the servo values.
    const int n = static_cast<int>(servos.Size());
    for (int i = 0; i < n; ++i) {
        const CServoParamData& row = servos.Rows()[static_cast<std::size_t>(i)];
        // The servo is read only when defaults are off and the row is in use; otherwise the
        // catalogue or the kept row values are used.
        if (!inputs.options.useDefaultParameters && row.UseServo != 0) {
            const ServoParamsReading reading = ServoReadParams(link, row.Id, kParamsTimeoutMs);
            if (reading.status != ParamsStatus::Ok) {
                return FailedAt(std::move(result), FormatStatus::ServoUnconnected,
                                {kMsgServosUnconnected, MissingServosText({row.Id})}, inputs.port,
                                reporter);
            }
            result.servoValues.push_back(ServoValuesFromBoard(reading.params));
        } else {
            result.servoValues.push_back(ServoValuesFromCatalogueOrKept(row, catalogue));
        }
        // Integer division: with n = 7, 30 / 7 = 4 and progress runs 5, 9, ..., 29; with more than
        // 30 servos the step is 0 and progress stays at 5.
        reporter.Progress((30 / n) * i + 5);
        reporter.Status(FormatText(kStatusStep1, {i}));
    }

    // The project header.
    reporter.Progress(35);
    if (BoardWriteMemory(link, kProjectHeaderAddress, inputs.plan.header.data(), kProjectHeaderSize,
                         kWriteTimeoutMs) != AckStatus::Ack) {
        return FailedAt(std::move(result), FormatStatus::WriteFailed, {kMsgTransferFailed, {}},
                        inputs.port, reporter);
    }
    // Set only after the acknowledgement, so a later failure still tells the caller the header is
    // on the board.
    result.headerWritten = true;

    if (inputs.options.initializeTrims) {
        const TrimBytes zeros{};
        if (BoardWriteMemory(link, kTrimTableAddress, zeros.data(), kTrimTableSize,
                             kWriteTimeoutMs) != AckStatus::Ack) {
            return FailedAt(std::move(result), FormatStatus::WriteFailed, {kMsgTransferFailed, {}},
                            inputs.port, reporter);
        }
        result.trimsCleared = true;
    }

    // Step 2: the servo table image.
    reporter.Progress(40);
    // blocksWritten counts from 1, so the status shows a 0-based block number; the callback also
    // sets progress, which reaches 94 after 18 blocks.
    const AckStatus written =
        BoardWriteBlocks(link, kServoImageAddress, inputs.plan.servoImage.data(), kServoImageSize,
                         kWriteTimeoutMs, [&reporter](int blocksWritten, int) {
                             reporter.Progress(3 * blocksWritten + 40);
                             reporter.Status(FormatText(kStatusStep2, {blocksWritten - 1}));
                         });
    if (written != AckStatus::Ack) {
        return FailedAt(std::move(result), FormatStatus::WriteFailed, {kMsgTransferFailed, {}},
                        inputs.port, reporter);
    }

    // The board takes up the new tables when it runs again; then it is stopped to listen.
    BoardResume(link);
    clock.SleepMs(kSettleMs);
    BoardAttention(link);
    clock.SleepMs(kSettleMs);
    // Pings stop on the first answer or when the port goes away; the pause comes only between
    // attempts, at most 12 × 500 ms.
    for (int attempt = 0; attempt < kPingAttempts && !PortLost(inputs.port); ++attempt) {
        if (attempt > 0) {
            clock.SleepMs(kPingPauseMs);
        }
        if (BoardPing(link)) {
            result.boardAnswered = true;
            break;
        }
    }
    // A board that never answered does not fail the format; only a lost port does, and
    // boardAnswered records the difference.
    if (PortLost(inputs.port)) {
        reporter.Message({kMsgRobotLost, {}});
        return Failed(std::move(result), FormatStatus::DeviceLost, reporter);
    }

    result.status = FormatStatus::Ok;
    reporter.Progress(100);
    reporter.Status(kStatusEnd);
    // Progress is reset to idle right after reporting 100.
    reporter.Progress(0);
    return result;
}

}  // namespace zqx
