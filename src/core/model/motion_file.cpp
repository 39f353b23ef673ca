#include "core/model/motion_file.h"

#include <optional>
#include <string>
#include <utility>

#include "core/model/data_file_text.h"
#include "core/model/file_io.h"

namespace zqx {

namespace {

constexpr std::string_view kKind = "EMTN";
constexpr std::string_view kKeyframePrefix = "KFRM";
constexpr std::string_view kLedPrefix = "LD";
constexpr std::string_view kBuzzerPrefix = "BZ";
constexpr std::size_t kMaxPoseLine = CPoseNameData::kPrefix.size() + CPoseNameData::kNameMax;

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool HasCr(std::string_view text) {
    return text.find('\r') != std::string_view::npos;
}

// Adds a finished keyframe. Keyframes are placed in time order (a file in time order keeps its
// order); a second keyframe at the same time gives its entries to the first, so the motion
// keeps one keyframe per time.
void Commit(CMotionData& motion, tagMOTIONDATA keyframe) {
    tagMOTIONDATA* same = motion.FindKeyframe(keyframe.Time());
    if (same == nullptr) {
        motion.AddKeyframe(std::move(keyframe));
        return;
    }
    for (CPoseNameData& p : keyframe.Poses) {
        same->Poses.push_back(std::move(p));
    }
    for (CLedData& l : keyframe.Leds) {
        same->Leds.push_back(std::move(l));
    }
    for (CBuzzerData& b : keyframe.Buzzers) {
        same->Buzzers.push_back(std::move(b));
    }
}

MotionFileStatus ReadMotionText(std::string_view text, CMotionData& motion) {
    LineSplitter lines(text);

    const std::optional<std::string_view> header = lines.Next();
    if (!header) {
        return MotionFileStatus::FormatError;
    }
    if (header->size() > kMaxLineLength) {
        return MotionFileStatus::BadLine;
    }
    if (header->size() < 8 || header->substr(4, 4) != kKind) {
        return MotionFileStatus::FormatError;
    }
    motion.Header = std::string(header->substr(0, CMotionData::kHeaderLength));

    const std::optional<std::string_view> countLine = lines.Next();
    const std::optional<std::int32_t> count = countLine && countLine->size() <= kMaxLineLength
                                                  ? ParseCountLine(*countLine)
                                                  : std::nullopt;
    if (!count) {
        return MotionFileStatus::BadLine;
    }

    const std::optional<std::string_view> reserved = lines.Next();
    if (!reserved || reserved->size() != CMotionData::kReservedTextLength || HasCr(*reserved)) {
        return MotionFileStatus::BadLine;
    }
    motion.ParseReserved(*reserved);

    std::optional<tagMOTIONDATA> current;
    std::int64_t keyframesRead = 0;
    while (const std::optional<std::string_view> line = lines.Next()) {
        if (line->size() > kMaxLineLength) {
            return MotionFileStatus::BadLine;
        }
        if (StartsWith(*line, kKeyframePrefix)) {
            if (line->size() != tagMOTIONDATA::kTextLength || HasCr(*line)) {
                return MotionFileStatus::BadLine;
            }
            if (current) {
                Commit(motion, std::move(*current));
            }
            current.emplace();
            current->Parse(*line);
            ++keyframesRead;
        } else if (StartsWith(*line, CPoseNameData::kPrefix)) {
            if (line->size() < kMotionFileMinPoseLine || line->size() > kMaxPoseLine ||
                HasCr(*line) || !current) {
                return MotionFileStatus::BadLine;
            }
            CPoseNameData pose;
            pose.SetText(*line);
            pose.SetTime(current->Time());
            current->Poses.push_back(std::move(pose));
        } else if (StartsWith(*line, kLedPrefix)) {
            if (line->size() != CLedData::kTextLength || HasCr(*line) || !current) {
                return MotionFileStatus::BadLine;
            }
            CLedData led;
            led.Parse(*line);
            current->Leds.push_back(std::move(led));
        } else if (StartsWith(*line, kBuzzerPrefix)) {
            if (line->size() != CBuzzerData::kTextLength || HasCr(*line) || !current) {
                return MotionFileStatus::BadLine;
            }
            CBuzzerData buzzer;
            buzzer.Parse(*line);
            current->Buzzers.push_back(std::move(buzzer));
        }
        // Any other line is ignored.
    }
    if (current) {
        Commit(motion, std::move(*current));
    }
    if (keyframesRead != *count) {
        return MotionFileStatus::CountMismatch;
    }
    return MotionFileStatus::Ok;
}

MotionFileStatus Load(const std::filesystem::path& path, CMotionData& target) {
    if (!EndsWith(path.string(), "mtn")) {
        return MotionFileStatus::FileError;
    }
    if (target.KeyframeCount() != 0) {
        return MotionFileStatus::NotEmpty;
    }
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        return MotionFileStatus::FileError;
    }
    CMotionData motion;
    const MotionFileStatus status = ReadMotionText(*bytes, motion);
    if (status == MotionFileStatus::Ok) {
        target = std::move(motion);
    }
    return status;
}

// A text written as one line: exact width (or a width range) and prefix, no line break.
bool Writable(std::string_view text, std::string_view prefix, std::size_t minLength,
              std::size_t maxLength) {
    return text.size() >= minLength && text.size() <= maxLength && StartsWith(text, prefix) &&
           !HasLineBreak(text);
}

}  // namespace

MotionFileStatus LoadMotion(const std::filesystem::path& path, CMotionData& target) {
    const MotionFileStatus status = Load(path, target);
    if (status != MotionFileStatus::Ok) {
        target.Clear();
    }
    return status;
}

MotionFileStatus SaveMotion(const std::filesystem::path& path, const CMotionData& motion,
                            std::string_view date) {
    if (motion.KeyframeCount() == 0 || !IsHeaderDate(date)) {
        return MotionFileStatus::FormatError;
    }
    const std::string reserved = motion.ReservedText();
    if (reserved.size() != CMotionData::kReservedTextLength || HasLineBreak(reserved)) {
        return MotionFileStatus::BadLine;
    }
    std::string text = DataFileHeader(kKind, date) + "\n";
    text += std::to_string(motion.KeyframeCount()) + "\n";
    text += reserved + "\n";
    for (const tagMOTIONDATA& k : motion.Keyframes()) {
        const std::size_t kfrm = tagMOTIONDATA::kTextLength;
        if (!Writable(k.Text(), kKeyframePrefix, kfrm, kfrm)) {
            return MotionFileStatus::BadLine;
        }
        text += k.Text() + "\n";
        for (const CPoseNameData& p : k.Poses) {
            if (!Writable(p.Text(), CPoseNameData::kPrefix, kMotionFileMinPoseLine, kMaxPoseLine)) {
                return MotionFileStatus::BadLine;
            }
            text += p.Text() + "\n";
        }
        for (const CLedData& l : k.Leds) {
            if (!Writable(l.Text(), kLedPrefix, CLedData::kTextLength, CLedData::kTextLength)) {
                return MotionFileStatus::BadLine;
            }
            text += l.Text() + "\n";
        }
        for (const CBuzzerData& b : k.Buzzers) {
            const std::size_t bz = CBuzzerData::kTextLength;
            if (!Writable(b.Text(), kBuzzerPrefix, bz, bz)) {
                return MotionFileStatus::BadLine;
            }
            text += b.Text() + "\n";
        }
    }
    return WriteFileAtomically(path, text) == WriteStatus::Ok ? MotionFileStatus::Ok
                                                              : MotionFileStatus::FileError;
}

}  // namespace zqx
