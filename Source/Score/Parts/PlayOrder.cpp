// CPlayOrder: its entries and the search for a column's entry; the ticks
// along the entries, which the MIDI systems give, are the MIDI model's
// (MIDI/Playback/PlayOrderTicks.cpp).

#include "Score/Parts/PlayOrder.h"

#include "Score/Systems/System.h"

#include <algorithm>

namespace ov {

CPlayOrder::CPlayOrder()
{
    m_entries.reserve(kReservedEntries);
}

void CPlayOrder::Clear()
{
    m_entries.clear();
    m_entries.reserve(kReservedEntries);
}

void CPlayOrder::Append(const TPlayOrderEntry& entry)
{
    m_entries.push_back(entry);
}

// Searches from the front, so a repeated column yields its earliest entry; -1 when the column is
// not in the order.
int CPlayOrder::IndexOfSystem(const CSystem* system) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [system](const TPlayOrderEntry& entry) { return entry.system == system; });
    return found != m_entries.end() ? static_cast<int>(found - m_entries.begin()) : -1;
}

int CPlayOrder::FindEntry(const CSystem* system, bool searchForward, bool searchBackward) const
{
    if (system == nullptr)
        return -1;
    const int own = IndexOfSystem(system);
    if (own >= 0)
        return own;
    // A direction that was not asked for starts out null and so never moves. The loop ends when
    // both have run off the grid.
    const CSystem* after = searchForward ? system : nullptr;
    const CSystem* before = searchBackward ? system : nullptr;
    while (after != nullptr || before != nullptr) {
        if (after != nullptr) {
            // Stepping past the last column gives null, which is why the index found for it counts
            // only after the test below. If column 4 is not played but 3 and 5 are, a search both
            // ways returns the entry of 5.
            after = after->GetNext();
            const int index = IndexOfSystem(after);
            if (after != nullptr && index >= 0)
                return index;
        }
        if (before != nullptr) {
            before = before->GetPrevious();
            const int index = IndexOfSystem(before);
            if (before != nullptr && index >= 0)
                return index;
        }
    }
    return -1;
}

} // namespace ov
