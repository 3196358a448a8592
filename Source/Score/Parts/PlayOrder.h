#pragma once

// CPlayOrder: the systems (measure columns) of a score part in the order
// they are performed, repeats, endings and jumps unfolded, each entry with
// the number of times its system occurred before. A performance tick is a
// position along the entries, each entry lasting its column's CMidiSystem
// (0 for a column without one). CPlayOrderBuilder fills it; CMidiPart::
// BuildPlayOrder makes one for a playback walk. The entries are the score
// model's (PlayOrder.cpp); the ticks, which the MIDI systems give, are the
// MIDI model's (MIDI/Playback/PlayOrderTicks.cpp), which alone calls them.
//
// Ownership: whoever asked for the order owns it; the entries point at
// columns of the part, so an order is built on demand and dropped before
// the grid changes. GUI thread.

#include "Mac/MacMFC/WinTypes.h"

#include <vector>

namespace ov {

class CMidiSystem;
class CSystem;

struct TPlayOrderEntry {
    // Index of the column in the part's CSystemManager.
    int systemIndex = -1;
    CSystem* system = nullptr;
    // How many times the column was appended before this entry.
    int pass = 0;
};

class CPlayOrder {
public:
    static constexpr int kReservedEntries = 100;

    CPlayOrder();

    // Empties the order, keeping the reserved room.
    void Clear();
    void Append(const TPlayOrderEntry& entry);
    bool IsEmpty() const { return m_entries.empty(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // No range check.
    const TPlayOrderEntry& GetEntry(int index) const { return m_entries[static_cast<std::size_t>(index)]; }

    // The entry's CMidiSystem; none outside the entries or for a column
    // without one.
    CMidiSystem* GetMidiSystem(int index) const;
    // Ticks of the entries before the index (0 for an index at or below 0);
    // sums are capped at the largest LONG.
    LONG GetStartTick(int index) const;
    LONG GetTotalLength() const;
    // The entry holding the tick: the first whose start + length exceeds
    // it; 0 for a negative tick, the last entry for a tick at or past the
    // end, -1 when empty.
    int EntryAt(LONG tick) const;
    // The first entry of the column; when it is not played, the nearest
    // played column stepping one column at a time forward (when asked)
    // then backward (when asked), the forward step first. -1 when none.
    int FindEntry(const CSystem* system, bool searchForward, bool searchBackward) const;

    // The length an entry of the column contributes (0 without a
    // CMidiSystem).
    static LONG GetSystemLength(const CSystem* system);
    static CMidiSystem* GetMidiSystemOf(const CSystem* system);

private:
    int IndexOfSystem(const CSystem* system) const;

    std::vector<TPlayOrderEntry> m_entries;
};

} // namespace ov
