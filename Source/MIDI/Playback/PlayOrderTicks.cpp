// CPlayOrder: the ticks along its entries, each entry lasting its column's
// CMidiSystem.

#include "Score/Parts/PlayOrder.h"

#include "MIDI/Model/MidiSystem.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <limits>

namespace ov {

namespace {

LONG CapToLong(long long ticks)
{
    // Only the upper bound needs a cap, since GetSystemLength gives no negative lengths.
    return static_cast<LONG>(std::min<long long>(ticks, std::numeric_limits<LONG>::max()));
}

} // namespace

CMidiSystem* CPlayOrder::GetMidiSystemOf(const CSystem* system)
{
    return system != nullptr ? dynamic_cast<CMidiSystem*>(system->GetMidiObject()) : nullptr;
}

// Entries without a MIDI system take no time but keep their index.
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

LONG CPlayOrder::GetStartTick(int index) const
{
    long long start = 0;
    // Capping the index lets GetTotalLength ask for the start of the entry after the last one.
    const int end = std::min(index, GetCount());
    for (int entry = 0; entry < end; ++entry)
        start += GetSystemLength(GetEntry(entry).system);
    return CapToLong(start);
}

LONG CPlayOrder::GetTotalLength() const
{
    return GetStartTick(GetCount());
}

// An empty order gives -1 and a negative tick gives entry 0. A tick at or beyond the total stays
// on the last entry, so with a total of 3360 tick 5000 still finds it.
int CPlayOrder::EntryAt(LONG tick) const
{
    if (IsEmpty())
        return -1;
    if (tick < 0)
        return 0;
    long long start = 0;
    for (int entry = 0; entry < GetCount(); ++entry) {
        start += GetSystemLength(GetEntry(entry).system);
        if (start > tick)
            return entry;
    }
    return GetCount() - 1;
}

} // namespace ov
