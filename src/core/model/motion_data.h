#pragma once

// A motion: keyframes in ascending order of time, each holding pose references, LED options and
// buzzer options. The motion editor owns the motion being edited; playback and the flash image
// builder load their own. The motion canvas gives every entry an id and drives the edits
// through the Add/Update/Remove operations below.
//
// Guarantees kept by the editing operations:
// - keyframes stay in ascending order of time, with one keyframe per time;
// - a keyframe exists only while it holds an entry: removing (or moving away) the last entry
//   of a keyframe removes the keyframe;
// - an entry sits in the keyframe at its own time (a pose reference's time, an LED or buzzer
//   option's start), clamped to the keyframe range 0..999999.
// Ids are unique within a laid-out motion (LED options: id and channel together); where the
// same id occurs twice, the operations act on the first occurrence in keyframe order.
//
// Entries and keyframes are owned by value: a pointer from a lookup stays valid until the next
// change of the motion.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/fields.h"
#include "core/model/motion_entries.h"

namespace zqx {

class CMotionData {
public:
    static constexpr std::size_t kHeaderLength = 22;
    static constexpr std::size_t kReservedTextLength = 8;

    // Keyframe indices around a time, for the playback interpolation; -1 for none.
    struct PoseNeighbours {
        int previous = -1;
        int next = -1;
        bool operator==(const PoseNeighbours&) const = default;
    };

    CMotionData();

    std::string Header;  // header line of the motion file it was read from

    // --- The two reserved 4-digit numbers, carried unchanged through the motion file ---
    int Reserved1() const { return m_reserved1.Value(); }
    int Reserved2() const { return m_reserved2.Value(); }
    // The 8-character text "00000000" of a new motion.
    std::string ReservedText() const { return m_reserved1.Text() + m_reserved2.Text(); }
    void SetReserved(int first, int second);
    // Reads the 8-character text: characters 0..3 and 4..7; the text is kept verbatim.
    void ParseReserved(std::string_view text);

    // --- Keyframes ---
    const std::vector<tagMOTIONDATA>& Keyframes() const { return m_keyframes; }
    int KeyframeCount() const { return static_cast<int>(m_keyframes.size()); }
    // No keyframes (the header and the reserved numbers do not count).
    bool Empty() const { return m_keyframes.empty(); }
    tagMOTIONDATA* GetKeyframe(int index);
    const tagMOTIONDATA* GetKeyframe(int index) const;
    // The keyframe at time t (clamped to 0..999999), or nullptr. With create, a missing keyframe
    // is made and inserted before the first keyframe with a greater time.
    tagMOTIONDATA* FindKeyframe(std::int32_t time, bool create = false);
    const tagMOTIONDATA* FindKeyframe(std::int32_t time) const;
    int IndexOfKeyframe(std::int32_t time) const;
    // Places a whole keyframe (as read from a file) after every keyframe whose time is not
    // greater: a file in time order is appended in file order.
    void AddKeyframe(tagMOTIONDATA keyframe);

    // Index of the keyframe that holds the entry, or -1.
    int FindKeyframeOfPoseName(std::int32_t id) const;
    int FindKeyframeOfLed(std::int32_t id, std::int32_t channel) const;
    int FindKeyframeOfBuzzer(std::int32_t id) const;

    // Only keyframes with a pose reference count: previous = the last with time <= t (or -1),
    // next = the first with time > t, or previous when there is none after t.
    PoseNeighbours FindPoseNeighbours(std::int32_t time) const;

    // --- Pose references ---
    // Removes the reference with the same id, then adds this one to the keyframe at its time.
    void AddPoseName(CPoseNameData pose);
    // Moves the reference with this id to time with the new name; false when there is none.
    bool UpdatePoseName(std::int32_t id, std::int32_t time, std::string_view name);
    bool RemovePoseName(std::int32_t id);
    CPoseNameData* FindPoseName(std::int32_t id);
    const CPoseNameData* FindPoseName(std::int32_t id) const;
    int PoseNameCount() const;

    // --- LED options (id and channel select one) ---
    // Removes the option with the same id and channel, then adds this one at its start time.
    void AddLed(CLedData led);
    // New value, start and duration; the option moves to the keyframe at the new start.
    bool UpdateLed(std::int32_t id, std::int32_t channel, std::int32_t value, std::int32_t start,
                   std::int32_t duration);
    bool RemoveLed(std::int32_t id, std::int32_t channel);
    CLedData* FindLed(std::int32_t id, std::int32_t channel);
    const CLedData* FindLed(std::int32_t id, std::int32_t channel) const;
    // The first option in keyframe order on this channel with start <= t <= start + duration.
    const CLedData* ActiveLed(std::int32_t time, std::int32_t channel) const;

    // --- Buzzer options ---
    void AddBuzzer(CBuzzerData buzzer);
    // New start and duration (the value is kept); moves to the keyframe at the new start.
    bool UpdateBuzzer(std::int32_t id, std::int32_t start, std::int32_t duration);
    bool RemoveBuzzer(std::int32_t id);
    CBuzzerData* FindBuzzer(std::int32_t id);
    const CBuzzerData* FindBuzzer(std::int32_t id) const;
    const CBuzzerData* ActiveBuzzer(std::int32_t time) const;

    // The greatest of every keyframe time, keyframe time + LED duration and keyframe time +
    // buzzer duration; 0 for an empty motion.
    std::int32_t MotionLength() const;

    // Removes every keyframe; header and reserved numbers stay.
    void Clear() { m_keyframes.clear(); }

    bool operator==(const CMotionData&) const = default;

private:
    CDigitField m_reserved1;
    CDigitField m_reserved2;
    std::vector<tagMOTIONDATA> m_keyframes;
};

}  // namespace zqx
