/*
 * Keeps a motion as keyframes ordered by time, each holding pose references, LED entries and
 * buzzer entries. Each Add first removes any entry with the same identity (pose id, LED id and
 * channel, or buzzer id). It then finds or creates the keyframe for the entry's time and copies
 * that keyframe's time into the entry, so Add keeps each identity once. Locate scans keyframes in
 * order, and the Find, Remove and Active lookups all share its idea of the first match. A keyframe
 * left with no entries by a removal is dropped.
 */
#include "core/model/motion_data.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/model/record_set.h"

namespace zqx {

namespace {

// Where an entry sits: keyframe index and index within that keyframe's list.
struct EntryPos {
    std::size_t keyframe;
    std::size_t entry;
};

// The first entry in keyframe order that matches, or none. List selects the keyframe's list.
template <typename List, typename Match>
std::optional<EntryPos> Locate(const std::vector<tagMOTIONDATA>& keyframes, List list,
                               Match match) {
    for (std::size_t k = 0; k < keyframes.size(); ++k) {
        // list is a pointer to member, so one template serves Poses, Leds and Buzzers.
        const auto& entries = keyframes[k].*list;
        for (std::size_t e = 0; e < entries.size(); ++e) {
            if (match(entries[e])) {
                return EntryPos{k, e};
            }
        }
    }
    return std::nullopt;
}

// The first entry in keyframe order that matches, or nullptr.
template <typename List, typename Match>
auto FindEntry(const std::vector<tagMOTIONDATA>& keyframes, List list, Match match) {
    using Entry = typename std::remove_reference_t<decltype(keyframes[0].*list)>::value_type;
    const auto pos = Locate(keyframes, list, match);
    // Entry is the list's element type, so the null branch has the same pointer type as the found
    // one.
    return pos ? &(keyframes[pos->keyframe].*list)[pos->entry] : static_cast<const Entry*>(nullptr);
}

// Removes the first entry in keyframe order that matches; the keyframe that held it goes when
// it holds nothing more. False when no entry matches.
template <typename List, typename Match>
bool RemoveEntry(std::vector<tagMOTIONDATA>& keyframes, List list, Match match) {
    const auto pos = Locate(keyframes, list, match);
    if (!pos) {
        return false;
    }
    auto& entries = keyframes[pos->keyframe].*list;
    // The entry is erased before the keyframe is tested, so the keyframe goes only when this was
    // its last entry of any kind.
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(pos->entry));
    if (!keyframes[pos->keyframe].HasEntries()) {
        // Erasing shifts later keyframes down, so indices and pointers taken earlier no longer
        // match.
        keyframes.erase(keyframes.begin() + static_cast<std::ptrdiff_t>(pos->keyframe));
    }
    return true;
}

auto PoseWithId(std::int32_t id) {
    return [id](const CPoseNameData& p) { return p.Id() == id; };
}

auto LedWithId(std::int32_t id, std::int32_t channel) {
    return [id, channel](const CLedData& l) { return l.Id() == id && l.Channel() == channel; };
}

auto BuzzerWithId(std::int32_t id) {
    return [id](const CBuzzerData& b) { return b.Id() == id; };
}

// start <= t <= start + duration, without overflow.
bool Covers(std::int32_t start, std::int32_t duration, std::int32_t time) {
    const std::int64_t t = time;
    // Widening to 64 bits keeps start + duration from overflowing; e.g. start 2147483000 with
    // duration 1000 still covers time 2147483600.
    return start <= t && t <= static_cast<std::int64_t>(start) + duration;
}

}  // namespace

CMotionData::CMotionData() {
    SetReserved(0, 0);
}

void CMotionData::SetReserved(int first, int second) {
    m_reserved1.Set(first);
    m_reserved2.Set(second);
}

void CMotionData::ParseReserved(std::string_view text) {
    // The first four characters feed the first field and the next up to four feed the second; e.g.
    // "00120034" splits into "0012" and "0034", and with four or fewer characters the second field
    // parses empty text.
    m_reserved1.Parse(text.substr(0, std::min<std::size_t>(4, text.size())));
    m_reserved2.Parse(text.size() > 4 ? text.substr(4, 4) : std::string_view{});
}

tagMOTIONDATA* CMotionData::GetKeyframe(int index) {
    return RecordAt(m_keyframes, index);
}

const tagMOTIONDATA* CMotionData::GetKeyframe(int index) const {
    return RecordAt(m_keyframes, index);
}

int CMotionData::IndexOfKeyframe(std::int32_t time) const {
    // Compares against the clamped time, so two requests that clamp to the same value find the
    // same keyframe.
    const std::int32_t t = tagMOTIONDATA::ClampTime(time);
    for (std::size_t i = 0; i < m_keyframes.size(); ++i) {
        if (m_keyframes[i].Time() == t) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const tagMOTIONDATA* CMotionData::FindKeyframe(std::int32_t time) const {
    return GetKeyframe(IndexOfKeyframe(time));
}

tagMOTIONDATA* CMotionData::FindKeyframe(std::int32_t time, bool create) {
    const int found = IndexOfKeyframe(time);
    if (found >= 0) {
        return &m_keyframes[static_cast<std::size_t>(found)];
    }
    if (!create) {
        return nullptr;
    }
    tagMOTIONDATA keyframe(time);
    // The new keyframe goes before the first later one, keeping the order; callers copy its Time()
    // back because that time comes from the constructor.
    auto it = std::find_if(m_keyframes.begin(), m_keyframes.end(),
                           [&](const tagMOTIONDATA& k) { return k.Time() > keyframe.Time(); });
    // insert may reallocate, so pointers into m_keyframes taken before a create are invalid
    // afterwards.
    return &*m_keyframes.insert(it, std::move(keyframe));
}

void CMotionData::AddKeyframe(tagMOTIONDATA keyframe) {
    // Inserted after keyframes of equal time, so two keyframes can share a time; IndexOfKeyframe
    // then finds the earlier one.
    auto it = std::find_if(m_keyframes.begin(), m_keyframes.end(),
                           [&](const tagMOTIONDATA& k) { return k.Time() > keyframe.Time(); });
    m_keyframes.insert(it, std::move(keyframe));
}

int CMotionData::FindKeyframeOfPoseName(std::int32_t id) const {
    const auto pos = Locate(m_keyframes, &tagMOTIONDATA::Poses, PoseWithId(id));
    return pos ? static_cast<int>(pos->keyframe) : -1;
}

int CMotionData::FindKeyframeOfLed(std::int32_t id, std::int32_t channel) const {
    const auto pos = Locate(m_keyframes, &tagMOTIONDATA::Leds, LedWithId(id, channel));
    return pos ? static_cast<int>(pos->keyframe) : -1;
}

int CMotionData::FindKeyframeOfBuzzer(std::int32_t id) const {
    const auto pos = Locate(m_keyframes, &tagMOTIONDATA::Buzzers, BuzzerWithId(id));
    return pos ? static_cast<int>(pos->keyframe) : -1;
}

// previous is the last pose keyframe at or before time, and next is the first one after it. E.g.
// with pose keyframes at 0, 10 and 20 and time 15, previous is the keyframe at 10 and next the one
// at 20. With none after, next repeats previous.
CMotionData::PoseNeighbours CMotionData::FindPoseNeighbours(std::int32_t time) const {
    PoseNeighbours result;
    for (std::size_t i = 0; i < m_keyframes.size(); ++i) {
        const tagMOTIONDATA& k = m_keyframes[i];
        if (k.Poses.empty()) {
            continue;
        }
        if (k.Time() <= time) {
            result.previous = static_cast<int>(i);
        } else if (result.next < 0) {
            result.next = static_cast<int>(i);
        }
    }
    if (result.next < 0) {
        result.next = result.previous;
    }
    return result;
}

// --- Pose references ---

void CMotionData::AddPoseName(CPoseNameData pose) {
    // The removal runs before FindKeyframe, so a keyframe it empties is already erased and the
    // returned pointer stays valid for the push.
    RemovePoseName(pose.Id());
    tagMOTIONDATA* keyframe = FindKeyframe(pose.Time(), true);
    pose.SetTime(keyframe->Time());
    keyframe->Poses.push_back(std::move(pose));
}

bool CMotionData::UpdatePoseName(std::int32_t id, std::int32_t time, std::string_view name) {
    // Update only moves an existing pose; an unknown id returns false instead of adding one.
    if (FindPoseName(id) == nullptr) {
        return false;
    }
    AddPoseName(CPoseNameData(id, time, name));
    return true;
}

bool CMotionData::RemovePoseName(std::int32_t id) {
    return RemoveEntry(m_keyframes, &tagMOTIONDATA::Poses, PoseWithId(id));
}

CPoseNameData* CMotionData::FindPoseName(std::int32_t id) {
    return const_cast<CPoseNameData*>(std::as_const(*this).FindPoseName(id));
}

const CPoseNameData* CMotionData::FindPoseName(std::int32_t id) const {
    return FindEntry(m_keyframes, &tagMOTIONDATA::Poses, PoseWithId(id));
}

int CMotionData::PoseNameCount() const {
    // Summed in size_t, then narrowed to int.
    std::size_t count = 0;
    for (const tagMOTIONDATA& k : m_keyframes) {
        count += k.Poses.size();
    }
    return static_cast<int>(count);
}

// --- LED options ---

void CMotionData::AddLed(CLedData led) {
    RemoveLed(led.Id(), led.Channel());
    tagMOTIONDATA* keyframe = FindKeyframe(led.Start(), true);
    led.SetStart(keyframe->Time());
    keyframe->Leds.push_back(std::move(led));
}

bool CMotionData::UpdateLed(std::int32_t id, std::int32_t channel, std::int32_t value,
                            std::int32_t start, std::int32_t duration) {
    if (FindLed(id, channel) == nullptr) {
        return false;
    }
    AddLed(CLedData(id, channel, value, start, duration));
    return true;
}

bool CMotionData::RemoveLed(std::int32_t id, std::int32_t channel) {
    return RemoveEntry(m_keyframes, &tagMOTIONDATA::Leds, LedWithId(id, channel));
}

CLedData* CMotionData::FindLed(std::int32_t id, std::int32_t channel) {
    return const_cast<CLedData*>(std::as_const(*this).FindLed(id, channel));
}

const CLedData* CMotionData::FindLed(std::int32_t id, std::int32_t channel) const {
    return FindEntry(m_keyframes, &tagMOTIONDATA::Leds, LedWithId(id, channel));
}

const CLedData* CMotionData::ActiveLed(std::int32_t time, std::int32_t channel) const {
    // The channel must match and time must lie within start..start+duration inclusive; when
    // several entries overlap, the first in keyframe order wins.
    return FindEntry(m_keyframes, &tagMOTIONDATA::Leds, [&](const CLedData& l) {
        return l.Channel() == channel && Covers(l.Start(), l.Duration(), time);
    });
}

// --- Buzzer options ---

void CMotionData::AddBuzzer(CBuzzerData buzzer) {
    RemoveBuzzer(buzzer.Id());
    tagMOTIONDATA* keyframe = FindKeyframe(buzzer.Start(), true);
    buzzer.SetStart(keyframe->Time());
    keyframe->Buzzers.push_back(std::move(buzzer));
}

bool CMotionData::UpdateBuzzer(std::int32_t id, std::int32_t start, std::int32_t duration) {
    const CBuzzerData* old = FindBuzzer(id);
    if (old == nullptr) {
        return false;
    }
    // old->Value() is read while the argument is built, before AddBuzzer's removal invalidates
    // old; only the timing changes.
    AddBuzzer(CBuzzerData(id, old->Value(), start, duration));
    return true;
}

bool CMotionData::RemoveBuzzer(std::int32_t id) {
    return RemoveEntry(m_keyframes, &tagMOTIONDATA::Buzzers, BuzzerWithId(id));
}

CBuzzerData* CMotionData::FindBuzzer(std::int32_t id) {
    return const_cast<CBuzzerData*>(std::as_const(*this).FindBuzzer(id));
}

const CBuzzerData* CMotionData::FindBuzzer(std::int32_t id) const {
    return FindEntry(m_keyframes, &tagMOTIONDATA::Buzzers, BuzzerWithId(id));
}

const CBuzzerData* CMotionData::ActiveBuzzer(std::int32_t time) const {
    return FindEntry(m_keyframes, &tagMOTIONDATA::Buzzers,
                     [&](const CBuzzerData& b) { return Covers(b.Start(), b.Duration(), time); });
}

std::int32_t CMotionData::MotionLength() const {
    // Ends are measured from the keyframe time, so a keyframe at 100 holding an LED of duration 50
    // gives 150; the 64-bit sum is capped at the int32 maximum.
    std::int64_t length = 0;
    for (const tagMOTIONDATA& k : m_keyframes) {
        length = std::max<std::int64_t>(length, k.Time());
        for (const CLedData& l : k.Leds) {
            length = std::max<std::int64_t>(length, std::int64_t{k.Time()} + l.Duration());
        }
        for (const CBuzzerData& b : k.Buzzers) {
            length = std::max<std::int64_t>(length, std::int64_t{k.Time()} + b.Duration());
        }
    }
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(length, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace zqx
