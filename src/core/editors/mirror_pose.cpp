/*
 * Mirrors a pose left to right from the servo names. Each name is read for a side word (the left
 * or right character, "left"/"right", or a lone "l"/"r") and the rest of the name; rows with a
 * matching rest are paired, and each angle is kept, negated, taken from the partner or taken
 * negated. Names split into characters as UTF-8 when every sequence is valid, otherwise as CP932,
 * and the Japanese words are matched in the name's own encoding. FindMirrorPairs gives a pairing
 * that SetMirrorPartner can change; MirrorPose checks it before writing anything.
 */
#include "core/editors/mirror_pose.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/model/servo_table.h"

namespace zqx {

namespace {

// A name cut into its characters, each as its bytes, and the encoding it was read in.
struct NameChars {
    // Each element holds the bytes of one character.
    std::vector<std::string> chars;
    bool utf8 = true;
};

// The length of the UTF-8 sequence that starts at `at`, or 0 when it is not a valid one.
std::size_t Utf8Length(std::string_view s, std::size_t at) {
    const auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // Leads below 0x80 are one byte; 0xC2–0xDF start two, 0xE0–0xEF three, 0xF0–0xF4 four; any
    // other lead, such as a continuation byte, is invalid.
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string counts as invalid.
    if (at + length > s.size()) {
        return 0;
    }
    // Every byte after the lead must have the form 10xxxxxx.
    for (std::size_t i = at + 1; i < at + length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

bool IsCp932Lead(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// One invalid UTF-8 sequence anywhere makes the whole name be reread as CP932.
NameChars SplitName(std::string_view name) {
    NameChars split;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = Utf8Length(name, at);
        if (length == 0) {
            split.utf8 = false;
            break;
        }
        split.chars.emplace_back(name.substr(at, length));
        at += length;
    }
    if (split.utf8) {
        return split;
    }
    split.chars.clear();
    for (std::size_t at = 0; at < name.size();) {
        // A lead byte at the very end stands alone as a one-byte character.
        const bool pair = IsCp932Lead(static_cast<unsigned char>(name[at])) && at + 1 < name.size();
        const std::size_t length = pair ? 2 : 1;
        split.chars.emplace_back(name.substr(at, length));
        at += length;
    }
    return split;
}

// The Japanese words the rules look for, in both encodings.
struct JapaneseWord {
    std::string_view utf8;
    std::string_view cp932;
};

constexpr JapaneseWord kLeftChar{"\xE5\xB7\xA6", "\x8D\xB6"};   // 左
constexpr JapaneseWord kRightChar{"\xE5\x8F\xB3", "\x89\x45"};  // 右
constexpr std::array<JapaneseWord, 5> kAcrossWords{{
    {"\xE8\x85\xB0", "\x8D\x98"},                                          // 腰
    {"\xE9\xA0\xAD", "\x93\xAA"},                                          // 頭
    {"\xE9\xA6\x96", "\x8E\xF1"},                                          // 首
    {"\xE3\x83\xA8\xE3\x83\xBC", "\x83\x88\x81\x5B"},                      // ヨー
    {"\xE3\x83\xAD\xE3\x83\xBC\xE3\x83\xAB", "\x83\x8D\x81\x5B\x83\x8B"},  // ロール
}};
constexpr JapaneseWord kPitchWord{"\xE3\x83\x94\xE3\x83\x83\xE3\x83\x81",
                                  "\x83\x73\x83\x62\x83\x60"};  // ピッチ

// The position of the word among the characters, or npos.
std::size_t FindWord(const NameChars& name, const JapaneseWord& word) {
    // The word is split in the name's encoding and compared character by character, so a match
    // never starts on a CP932 trail byte; the result counts characters, not bytes.
    const NameChars w = SplitName(name.utf8 ? word.utf8 : word.cp932);
    if (w.chars.empty() || w.chars.size() > name.chars.size()) {
        return std::string_view::npos;
    }
    for (std::size_t at = 0; at + w.chars.size() <= name.chars.size(); ++at) {
        if (std::equal(w.chars.begin(), w.chars.end(), name.chars.begin() + at)) {
            return at;
        }
    }
    return std::string_view::npos;
}

bool IsSeparator(const std::string& c) {
    return c.size() == 1 && std::string_view(" _-./():\t").find(c[0]) != std::string_view::npos;
}

bool IsAsciiLetterOrDigit(const std::string& c) {
    if (c.size() != 1) {
        return false;
    }
    const char ch = c[0];
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// An ASCII word of the name: characters [begin, end), its text in lower case.
struct Word {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string lower;
};

// Runs of ASCII letters and digits; any other character, multi-byte ones included, ends a word.
// Example: "L_Knee2" gives "l" at [0,1) and "knee2" at [2,7).
std::vector<Word> AsciiWords(const NameChars& name) {
    std::vector<Word> words;
    for (std::size_t at = 0; at < name.chars.size();) {
        if (!IsAsciiLetterOrDigit(name.chars[at])) {
            ++at;
            continue;
        }
        Word w;
        w.begin = at;
        while (at < name.chars.size() && IsAsciiLetterOrDigit(name.chars[at])) {
            w.lower += Lower(name.chars[at]);
            ++at;
        }
        w.end = at;
        words.push_back(w);
    }
    return words;
}

// The whole word must equal one entry, while Contains below accepts any word that holds an entry
// as a substring.
bool HasWord(const std::vector<Word>& words, std::initializer_list<std::string_view> any) {
    return std::any_of(words.begin(), words.end(), [any](const Word& w) {
        return std::find(any.begin(), any.end(), w.lower) != any.end();
    });
}

bool Contains(const std::vector<Word>& words, std::initializer_list<std::string_view> any) {
    return std::any_of(words.begin(), words.end(), [any](const Word& w) {
        return std::any_of(any.begin(), any.end(), [&w](std::string_view part) {
            return w.lower.find(part) != std::string::npos;
        });
    });
}

// The side word found: the side and the characters [begin, end) it takes.
struct SideWord {
    ServoSide side = ServoSide::None;
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Checks in this order: the Japanese left character, then the right one; then "left" or "right" as
// a whole ASCII word anywhere, or a lone "l" or "r" only as the first or last word. Example:
// "Knee_R" gives the words knee and r; r is last, so the side is Right at [5,6).
SideWord FindSideWord(const NameChars& name) {
    for (const auto& [word, side] :
         {std::pair{kLeftChar, ServoSide::Left}, std::pair{kRightChar, ServoSide::Right}}) {
        if (const std::size_t at = FindWord(name, word); at != std::string_view::npos) {
            return {side, at, at + 1};
        }
    }
    const std::vector<Word> words = AsciiWords(name);
    const auto sideOf = [](const std::string& lower, bool letterAllowed) {
        if (lower == "left" || (letterAllowed && lower == "l")) {
            return ServoSide::Left;
        }
        if (lower == "right" || (letterAllowed && lower == "r")) {
            return ServoSide::Right;
        }
        return ServoSide::None;
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool edge = i == 0 || i + 1 == words.size();
        if (const ServoSide side = sideOf(words[i].lower, edge); side != ServoSide::None) {
            return {side, words[i].begin, words[i].end};
        }
    }
    // "LeftKnee", "rightknee": the side word as the start of the first word.
    if (!words.empty() && words[0].begin == 0) {
        for (const auto& [prefix, side] :
             {std::pair{std::string_view("left"), ServoSide::Left},
              std::pair{std::string_view("right"), ServoSide::Right}}) {
            if (words[0].lower.starts_with(prefix)) {
                return {side, 0, prefix.size()};
            }
        }
    }
    return {};
}

// The pairing must have one entry per row, and each entry must be single or a different row in
// range that points back.
bool PairsFitTable(const MirrorPairs& pairs, std::size_t rows) {
    if (pairs.partner.size() != rows) {
        return false;
    }
    const int n = static_cast<int>(rows);
    for (int row = 0; row < n; ++row) {
        const int p = pairs.partner[static_cast<std::size_t>(row)];
        if (p == kSingleServo) {
            continue;
        }
        if (p < 0 || p >= n || p == row || pairs.partner[static_cast<std::size_t>(p)] != row) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The part is the name without the side word and separators, with ASCII lowered. Example:
// "Left_Knee" gives Left and "knee"; "Knee R" gives Right and "knee", so the two match.
ServoNameSide SideOfServoName(std::string_view name) {
    const NameChars chars = SplitName(name);
    const SideWord word = FindSideWord(chars);
    ServoNameSide result;
    result.side = word.side;
    for (std::size_t i = 0; i < chars.chars.size(); ++i) {
        if (word.side != ServoSide::None && i >= word.begin && i < word.end) {
            continue;
        }
        const std::string& c = chars.chars[i];
        if (!IsSeparator(c)) {
            // Only a one-byte character is ASCII: a CP932 pair keeps its trail byte.
            result.part += c.size() == 1 ? Lower(c) : c;
        }
    }
    return result;
}

// Whole words yaw, roll or pan, or the Japanese yaw and roll words, win first. Then pitch, tilt or
// nod, or the pitch word, give false. Only after that does a word containing waist, head or neck,
// or one of the first three Japanese words, give true. Example: "head_pitch" is false, because
// pitch is checked before head.
bool TurnsAcrossTheMirror(std::string_view name) {
    const NameChars chars = SplitName(name);
    const std::vector<Word> words = AsciiWords(chars);
    if (HasWord(words, {"yaw", "roll", "pan"}) ||
        FindWord(chars, kAcrossWords[3]) != std::string_view::npos ||
        FindWord(chars, kAcrossWords[4]) != std::string_view::npos) {
        return true;
    }
    if (HasWord(words, {"pitch", "tilt", "nod"}) ||
        FindWord(chars, kPitchWord) != std::string_view::npos) {
        return false;
    }
    return Contains(words, {"waist", "head", "neck"}) ||
           std::any_of(kAcrossWords.begin(), kAcrossWords.begin() + 3,
                       [&chars](const JapaneseWord& w) {
                           return FindWord(chars, w) != std::string_view::npos;
                       });
}

// Each Left row, in table order, takes the first Right row from the top that is still unpaired and
// has the same part. A second Left with the same part gets the next such Right. A row with no
// side, or with no match, stays single.
MirrorPairs FindMirrorPairs(const CServoTable& servos) {
    const std::size_t n = servos.Size();
    MirrorPairs pairs;
    pairs.partner.assign(n, kSingleServo);
    std::vector<ServoNameSide> sides;
    for (const CServoParamData& row : servos.Rows()) {
        sides.push_back(SideOfServoName(row.Part));
    }
    for (std::size_t left = 0; left < n; ++left) {
        if (sides[left].side != ServoSide::Left) {
            continue;
        }
        for (std::size_t right = 0; right < n; ++right) {
            if (sides[right].side == ServoSide::Right && pairs.partner[right] == kSingleServo &&
                sides[right].part == sides[left].part) {
                pairs.partner[left] = static_cast<int>(right);
                pairs.partner[right] = static_cast<int>(left);
                break;
            }
        }
    }
    return pairs;
}

// Out-of-range input changes nothing. Both rows' old partners are released first, so the pairing
// stays symmetric. Example: with 0↔1 and 2↔3, Set(0,2) leaves 1 and 3 single and pairs 0↔2. A
// partner of kSingleServo, or equal to row, just leaves row single.
void SetMirrorPartner(MirrorPairs& pairs, int row, int partner) {
    const int n = static_cast<int>(pairs.partner.size());
    if (row < 0 || row >= n || partner >= n || (partner < 0 && partner != kSingleServo)) {
        return;
    }
    const auto unpair = [&pairs](int r) {
        int& p = pairs.partner[static_cast<std::size_t>(r)];
        if (p != kSingleServo) {
            pairs.partner[static_cast<std::size_t>(p)] = kSingleServo;
            p = kSingleServo;
        }
    };
    unpair(row);
    if (partner == kSingleServo || partner == row) {
        return;
    }
    unpair(partner);
    pairs.partner[static_cast<std::size_t>(row)] = partner;
    pairs.partner[static_cast<std::size_t>(partner)] = row;
}

// A row with no servo, or beyond the pairing, keeps its angle. When Get finds no partner, the row
// negates only if its name turns across the mirror. A pair with the same Rotate sense takes the
// partner's angle negated; opposite senses take it as is.
MirrorRule MirrorRuleOfRow(const CServoTable& servos, const MirrorPairs& pairs, int row) {
    const CServoParamData* servo = servos.Get(row);
    if (servo == nullptr || row >= static_cast<int>(pairs.partner.size())) {
        return MirrorRule::Keep;
    }
    const CServoParamData* partner = servos.Get(pairs.partner[static_cast<std::size_t>(row)]);
    if (partner == nullptr) {
        return TurnsAcrossTheMirror(servo->Part) ? MirrorRule::Negate : MirrorRule::Keep;
    }
    return (servo->Rotate != 0) == (partner->Rotate != 0) ? MirrorRule::TakeNegated
                                                          : MirrorRule::Take;
}

MirrorOutcome MirrorPose(const CPoseData& pose, const CServoTable& servos,
                         const MirrorPairs& pairs) {
    MirrorOutcome outcome;
    if (!PairsFitTable(pairs, servos.Size())) {
        outcome.status = MirrorStatus::BadPairs;
        return outcome;
    }
    const int n = static_cast<int>(servos.Size());
    // Every angle is read before any is written, so both rows of a pair see the other's original
    // value.
    std::vector<int> before(servos.Size());
    for (int row = 0; row < n; ++row) {
        const tagPOSEDATA* entry = pose.Find(servos.Rows()[static_cast<std::size_t>(row)].Name);
        if (entry == nullptr) {
            // One servo without a pose entry aborts the whole mirror.
            outcome.status = MirrorStatus::NoPoseEntry;
            return outcome;
        }
        before[static_cast<std::size_t>(row)] = entry->Angle.Tenths();
    }
    outcome.pose = pose;
    for (int row = 0; row < n; ++row) {
        const CServoParamData& servo = servos.Rows()[static_cast<std::size_t>(row)];
        const int own = before[static_cast<std::size_t>(row)];
        const int partner = pairs.partner[static_cast<std::size_t>(row)];
        const int theirs =
            partner == kSingleServo ? own : before[static_cast<std::size_t>(partner)];
        int angle = own;
        switch (MirrorRuleOfRow(servos, pairs, row)) {
            case MirrorRule::Keep:
                break;
            case MirrorRule::Negate:
                angle = -own;
                break;
            case MirrorRule::Take:
                angle = theirs;
                break;
            case MirrorRule::TakeNegated:
                angle = -theirs;
                break;
        }
        const PoseAngleRange range = PoseAngleRangeOf(servo);
        // Example: own 100 and partner 250 under TakeNegated give -250; with a low limit of -200
        // the row holds -200, is listed as clamped, and counts as changed.
        const int held = std::clamp(angle, range.low, range.high);
        if (held != angle) {
            outcome.clampedRows.push_back(row);
        }
        if (held != own) {
            outcome.changed = true;
        }
        // This lookup finds an entry, since every name was found in the pose this copy was taken
        // from.
        outcome.pose.Find(servo.Name)->Angle.SetTenths(held);
    }
    return outcome;
}

}  // namespace zqx
