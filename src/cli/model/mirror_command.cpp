/*
 * Runs the mirror command. It reads the project and its servo table, derives left/right pairs from
 * the table, then applies --single and --pair in argument order. Next it loads the pose, prints
 * each row's partner and angle rule, mirrors, reports rows held at a limit and saves. The project
 * is read before the options because row numbers are checked against the table's size. Failures
 * return the shared usage, read and write statuses, or 1 when the pose lacks a project servo.
 */
#include "cli/model/mirror_command.h"

#include <charconv>
#include <filesystem>
#include <optional>

#include "cli/link/procedure_support.h"
#include "cli/shell/exit_status.h"
#include "core/editors/mirror_pose.h"
#include "core/model/file_io.h"
#include "core/model/pose_data.h"
#include "core/model/pose_file.h"
#include "core/model/servo_table.h"

namespace zqx::cli {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUsage =
    "  mirror PROJECT POSE --out FILE [--single ROW]... [--pair ROW:ROW]...\n"
    "                    exchange the angles of the left/right servo pairs of POSE (a pose\n"
    "                    file; a bare name is looked up in the project's Pose folder) and write\n"
    "                    the result to FILE; pairs come from the servo names, --single and\n"
    "                    --pair correct them (ROW: the servo list's INDEX, from 1)\n";

// Status for a pose that does not hold every servo of the project; it sits apart from the shared
// sysexits values.
constexpr int kExitNotMirrored = 1;

// Accepts only a whole decimal number from 1 to rows with nothing after it, and returns it counted
// from 0. With 10 rows, "3" gives 2, while "0", "11", "-1", "3x" and "" give nothing.
std::optional<int> ParseRow(std::string_view text, std::size_t rows) {
    int row = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), row);
    if (ec != std::errc() || end != text.data() + text.size() || row < 1 ||
        static_cast<std::size_t>(row) > rows) {
        return std::nullopt;
    }
    return row - 1;
}

// TakeNegated breaks out to the shared final return, which also covers any value not listed.
const char* RuleText(MirrorRule rule) {
    switch (rule) {
        case MirrorRule::Keep:
            return "kept";
        case MirrorRule::Negate:
            return "negated";
        case MirrorRule::Take:
            return "partner's";
        case MirrorRule::TakeNegated:
            break;
    }
    return "partner's, negated";
}

int Usage(std::ostream& err, const std::string& problem) {
    err << "zqx70: " << problem << "\nusage: zqx70 [--lang ja|en] mirror ...\n" << kUsage;
    return kUsageError;
}

}  // namespace

std::string_view MirrorUsageText() {
    return kUsage;
}

// args[0] is the project, args[1] the pose, and options come in name/value pairs from index 2. At
// least four arguments means at least one pair, though --out is still checked after the loop.
int RunMirror(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 4) {
        return Usage(err, "mirror needs a PROJECT, a POSE and --out FILE");
    }
    std::optional<LoadedProject> loaded = ReadProjectArg(args[0], err);
    if (!loaded) {
        return kCannotRead;
    }
    const CServoTable* servos = ServoTableOrComplain(*loaded, err);
    if (!servos) {
        return kCannotRead;
    }
    MirrorPairs pairs = FindMirrorPairs(*servos);
    std::optional<fs::path> outPath;
    // Corrections are applied in the order given, so a later --single or --pair on the same row
    // replaces an earlier one. A repeated --out keeps the last path.
    for (std::size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            return Usage(err, args[i] + " needs a value");
        }
        const std::string& value = args[i + 1];
        if (args[i] == "--out") {
            outPath = fs::path(value);
        } else if (args[i] == "--single") {
            const std::optional<int> row = ParseRow(value, servos->Size());
            if (!row) {
                return Usage(err, "--single takes a row from 1 to " +
                                      std::to_string(servos->Size()) + ", not " + value);
            }
            SetMirrorPartner(pairs, *row, kSingleServo);
        } else if (args[i] == "--pair") {
            const std::size_t colon = value.find(':');
            const std::optional<int> a = colon == std::string::npos
                                             ? std::nullopt
                                             : ParseRow(value.substr(0, colon), servos->Size());
            const std::optional<int> b = colon == std::string::npos
                                             ? std::nullopt
                                             : ParseRow(value.substr(colon + 1), servos->Size());
            // A value with no colon, a row out of range, or the same row twice is refused as a
            // usage error.
            if (!a || !b || *a == *b) {
                return Usage(err, "--pair takes two different rows ROW:ROW, not " + value);
            }
            SetMirrorPartner(pairs, *a, *b);
        } else {
            return Usage(err, "unknown mirror option " + args[i]);
        }
    }
    if (!outPath) {
        return Usage(err, "mirror needs --out FILE");
    }
    fs::path posePath(args[1]);
    // A POSE with no '/' is taken as a name inside the project's pose folder: "wave.pos" becomes
    // PoseFolder()/"wave.pos", while "./wave.pos" is used as given.
    if (args[1].find('/') == std::string::npos) {
        posePath = loaded->project.PoseFolder() / args[1];
    }
    CPoseData pose;
    if (LoadPose(posePath, pose) != PoseStatus::Ok) {
        err << "zqx70: " << posePath.string() << ": the pose cannot be read\n";
        return kCannotRead;
    }
    // The pairing is printed before mirroring, so it appears even when mirroring then fails. Rows
    // are shown counted from 1, for example "3 <part>: with 4 <part>, partner's".
    for (int row = 0; row < static_cast<int>(servos->Size()); ++row) {
        const int partner = pairs.partner[static_cast<std::size_t>(row)];
        out << row + 1 << " " << servos->Rows()[static_cast<std::size_t>(row)].Part << ": "
            << (partner == kSingleServo
                    ? std::string("single")
                    : "with " + std::to_string(partner + 1) + " " +
                          servos->Rows()[static_cast<std::size_t>(partner)].Part)
            << ", " << RuleText(MirrorRuleOfRow(*servos, pairs, row)) << "\n";
    }
    // On failure nothing is written and the command returns status 1. The output file is only
    // saved after mirroring succeeds.
    const MirrorOutcome outcome = MirrorPose(pose, *servos, pairs);
    if (outcome.status != MirrorStatus::Ok) {
        err << "zqx70: " << posePath.string()
            << ": the pose does not hold every servo of the project; nothing was written\n";
        return kExitNotMirrored;
    }
    // Clamped rows are zero-based in the outcome and printed counted from 1, like the pairing
    // lines.
    for (const int row : outcome.clampedRows) {
        out << "row " << row + 1 << " held at its limit\n";
    }
    if (SavePose(*outPath, outcome.pose, TodayYYYYMMDD()) != PoseStatus::Ok) {
        err << "zqx70: " << outPath->string() << ": cannot write the pose\n";
        return kCannotWrite;
    }
    return 0;
}

}  // namespace zqx::cli
