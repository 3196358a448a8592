/*
 * Lays the systems of a performance end to end and converts between entries and ticks. Start ticks
 * are not stored: each request adds up the current lengths of the MIDI systems, so a changed
 * length counts at once, at the cost of a walk through the entries. Searching by system works on
 * the same list and gives the first match when a system is played more than once.
 */
#include "MIDI/Playback/PlayOrder.h"

#include "MIDI/Model/MidiSystem.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <limits>

namespace ov {

namespace {

// Sums are kept in long long and cut to the largest LONG, so a very long order cannot wrap to a
// negative tick.
LONG CapToLong(long long ticks)
{
    return static_cast<LONG>(std::min<long long>(ticks, std::numeric_limits<LONG>::max()));
}

} // namespace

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

CMidiSystem* CPlayOrder::GetMidiSystemOf(const CSystem* system)
{
    return system != nullptr ? dynamic_cast<CMidiSystem*>(system->GetMidiObject()) : nullptr;
}

// A missing MIDI system or a negative length counts as 0, so start ticks never fall from one entry
// to the next.
LONG CPlayOrder::GetSystemLength(const CSystem* system)
{
    const CMidiSystem* midiSystem = GetMidiSystemOf(system);
    return midiSystem != nullptr ? std::max<LONG>(midiSystem->GetLength(), 0) : 0;
}

CMidiSystem* CPlayOrder::GetMidiSystem(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return GetMidiSystemOf(GetEntry(index).system);
}

// With lengths 1920, 1440 and 1920, index 2 starts at 3360. An index of 0 or less gives 0, and one
// past the end gives the total.
LONG CPlayOrder::GetStartTick(int index) const
{
    long long start = 0;
    const int end = std::min(index, GetCount());
    for (int entry = 0; entry < end; ++entry)
        start += GetSystemLength(GetEntry(entry).system);
    return CapToLong(start);
}

LONG CPlayOrder::GetTotalLength() const
{
    return GetStartTick(GetCount());
}

int CPlayOrder::EntryAt(LONG tick) const
{
    if (IsEmpty())
        return -1;
    if (tick < 0)
        return 0;
    long long start = 0;
    for (int entry = 0; entry < GetCount(); ++entry) {
        start += GetSystemLength(GetEntry(entry).system);
        // An entry's end belongs to the next one: with lengths 1920 and 1440, tick 1920 gives
        // entry 1. Entries of length 0 are passed over.
        if (start > tick)
            return entry;
    }
    return GetCount() - 1;
}

int CPlayOrder::IndexOfSystem(const CSystem* system) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [system](const TPlayOrderEntry& entry) { return entry.system == system; });
    return found != m_entries.end() ? static_cast<int>(found - m_entries.begin()) : -1;
}

// A system that is not in the order is replaced by its nearest neighbour that is, looking one step
// each way in turn; at equal distance the following one wins.
int CPlayOrder::FindEntry(const CSystem* system, bool searchForward, bool searchBackward) const
{
    if (system == nullptr)
        return -1;
    const int own = IndexOfSystem(system);
    if (own >= 0)
        return own;
    const CSystem* after = searchForward ? system : nullptr;
    const CSystem* before = searchBackward ? system : nullptr;
    while (after != nullptr || before != nullptr) {
        if (after != nullptr) {
            after = after->GetNext();
            const int index = IndexOfSystem(after);
            // A null system could match an entry that has none, so it ends this direction and is
            // not taken as found.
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
