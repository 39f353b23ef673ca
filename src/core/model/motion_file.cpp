#include "core/model/motion_file.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/data_file_reader.h"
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

// Builds the keyframes of a motion from the lines after line 3: a KFRM line opens a keyframe,
// the PNME, LD and BZ lines that follow add to it, any other line is ignored.
class KeyframeLines {
public:
    explicit KeyframeLines(CMotionData& motion) : m_motion(motion) {}

    MotionFileStatus Read(std::string_view line) {
        if (StartsWith(line, kKeyframePrefix)) {
            if (line.size() != tagMOTIONDATA::kTextLength || HasCr(line)) {
                return MotionFileStatus::BadLine;
            }
            CommitOpen();
            m_open.Parse(line);
            m_isOpen = true;
            ++m_keyframeLines;
        } else if (StartsWith(line, CPoseNameData::kPrefix)) {
            if (line.size() < kMotionFileMinPoseLine || line.size() > kMaxPoseLine || HasCr(line) ||
                !m_isOpen) {
                return MotionFileStatus::BadLine;
            }
            CPoseNameData pose;
            pose.SetText(line);
            pose.SetTime(m_open.Time());
            m_open.Poses.push_back(std::move(pose));
        } else if (StartsWith(line, kLedPrefix)) {
            return AddOption(line, &tagMOTIONDATA::Leds);
        } else if (StartsWith(line, kBuzzerPrefix)) {
            return AddOption(line, &tagMOTIONDATA::Buzzers);
        }
        return MotionFileStatus::Ok;
    }

    // Commits the open keyframe and gives the number of KFRM lines read.
    std::int64_t Finish() {
        CommitOpen();
        return m_keyframeLines;
    }

private:
    // An LED or buzzer option line of its exact width, added to the open keyframe.
    template <typename Option>
    MotionFileStatus AddOption(std::string_view line, std::vector<Option> tagMOTIONDATA::*list) {
        if (line.size() != Option::kTextLength || HasCr(line) || !m_isOpen) {
            return MotionFileStatus::BadLine;
        }
        Option option;
        option.Parse(line);
        (m_open.*list).push_back(std::move(option));
        return MotionFileStatus::Ok;
    }

    void CommitOpen() {
        if (m_isOpen) {
            Commit(m_motion, std::exchange(m_open, tagMOTIONDATA{}));
            m_isOpen = false;
        }
    }

    CMotionData& m_motion;
    tagMOTIONDATA m_open;  // the keyframe the entry lines add to, while m_isOpen
    bool m_isOpen = false;
    std::int64_t m_keyframeLines = 0;
};

MotionFileStatus ReadMotionText(std::string_view text, CMotionData& motion) {
    LineSplitter lines(text);
    const DataFileHead head = ReadDataFileHead<MotionFileStatus>(lines, kKind, motion);
    if (head.status != MotionFileStatus::Ok) {
        return head.status;
    }

    const std::optional<std::string_view> reserved = lines.Next();
    if (!reserved || reserved->size() != CMotionData::kReservedTextLength || HasCr(*reserved)) {
        return MotionFileStatus::BadLine;
    }
    motion.ParseReserved(*reserved);

    KeyframeLines keyframes(motion);
    const MotionFileStatus status = ReadDataFileLines<MotionFileStatus>(
        lines, [&keyframes](std::string_view line) { return keyframes.Read(line); });
    if (status != MotionFileStatus::Ok) {
        return status;
    }
    return head.CountStatus(keyframes.Finish());
}

// A text written as one line: exact width (or a width range) and prefix, no line break.
bool Writable(std::string_view text, std::string_view prefix, std::size_t minLength,
              std::size_t maxLength) {
    return text.size() >= minLength && text.size() <= maxLength && StartsWith(text, prefix) &&
           !HasLineBreak(text);
}

}  // namespace

MotionFileStatus LoadMotion(const std::filesystem::path& path, CMotionData& target) {
    return LoadDataFile<MotionFileStatus>(path, {"mtn"}, target, ReadMotionText);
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
