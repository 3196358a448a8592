#pragma once

// CVoiceGroupTable: the notes of one MIDI measure grouped for the voice
// assignment: one start group per distinct note-on time, each holding end
// groups (one per distinct end time) in the order they were made. An end
// group is a chord that starts and ends together and shares one notation
// voice, given out from the free slots when the group is made.
//
// The voice count N (0 to 3) allows voices 0..N; a larger count is taken as
// 3, since a measure has four voice slots. The notes are not owned; the
// table is cleared for every measure. GUI thread, or the converter's worker
// thread.

#include "Mac/MacMFC/WinTypes.h"

#include <array>
#include <vector>

namespace ov {

class CMidiNote;
class CVoiceTimeline;

class CVoiceGroupTable {
public:
    static constexpr int kVoiceCount = 4;
    using Flags = std::array<bool, kVoiceCount>;

    struct SEndGroup {
        LONG end = 0;
        int voice = -1;
        std::vector<CMidiNote*> notes;
    };
    struct SStartGroup {
        LONG time = 0;
        std::vector<SEndGroup> ends;
    };

    explicit CVoiceGroupTable(int voiceCount = 0) { SetVoiceCount(voiceCount); }

    int GetVoiceCount() const { return m_voiceCount; }
    void SetVoiceCount(int voiceCount);

    void Clear() { m_groups.clear(); }
    // The note joins the end group of its time and end and takes the
    // group's voice (a new group takes the lowest free slot of 0..N; a note
    // of a pitch the group holds already moves the group on to another free
    // slot). The voice is stored in the note and marked used in the
    // measure's flags; a slot given out is marked busy in freeSlots.
    void AddNote(CMidiNote& note, Flags& measureVoicesUsed, Flags& freeSlots);
    // Chords that sound alone between two time points spread their last
    // notes over the voices free at the first of them.
    void Redistribute(CVoiceTimeline& points);

    const std::vector<SStartGroup>& GetGroups() const { return m_groups; }

private:
    // The lowest free slot of 0..N, marked busy; -1 when none is free.
    int TakeFreeSlot(Flags& freeSlots) const;

    std::vector<SStartGroup> m_groups;
    int m_voiceCount = 0;
};

} // namespace ov
