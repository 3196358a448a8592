// CMeasure: the rhythm check, which tells whether the voices of the measure
// add up to the length its column expects. Duration units: 43008 a quarter.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Durations/DurationCode.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

constexpr int kRhythmVoices = CVerticalEventChunk::kVoiceCount;
// Voice ends further than this from the expected length are off.
constexpr int kRhythmTolerance = 4;
// The long rests (double whole to half) add their length to where their
// voice ended.
constexpr int kRhythmLastLongCode = kDurationHalf;

bool RhythmIsRest(const CChunk& entry)
{
    return entry.GetKind() == MakeKind("rest");
}

} // namespace

bool CMeasure::CheckRhythm(bool& mismatch) const
{
    mismatch = false;
    if (m_pStaff == nullptr || m_pStaff->IsOssia() || m_pSystem == nullptr || IsRepeatLast()
        || m_pSystem->GetMultiRest() != 0)
        return false;
    const bool locked = m_pSystem->UsesLock() && m_pSystem->GetTimeSignature() != nullptr;
    int expected = 0;
    if (locked) {
        expected = GetDuration();
    } else {
        const int row = m_pSystem->IndexOfMeasure(this);
        if (row > 0 && m_pSystem->HasTimingMismatch(row))
            return true;
        expected = m_pSystem->GetFilledDuration();
    }

    // Where each voice's last entry ended; -1 before its first.
    std::array<int, kRhythmVoices> ends;
    ends.fill(-1);
    bool wholeRestSeen = false;
    int events = 0;
    std::vector<CVerticalEventChunk*> columns;
    CollectVerticalEvents(columns);
    for (const CVerticalEventChunk* event : columns) {
        if (event->IsGrace())
            continue;
        ++events;
        const int voices = event->CountVoices(false);
        // Grace events before the column pushed it later by their lead.
        const int start = event->GetTimeOffset() - event->GetGraceBorrow();
        for (int slot = 0; slot < kRhythmVoices; ++slot) {
            const CChunk* entry = event->GetVoiceChunk(slot);
            if (entry == nullptr)
                continue;
            int& end = ends[static_cast<std::size_t>(slot)];
            const int length = entry->GetDurationTicks(true);
            const int code = entry->GetDurationCode();
            const bool rest = RhythmIsRest(*entry);
            if (end == -1 && rest && code == kDurationWhole) {
                end = length;
                wholeRestSeen = true;
            } else if (rest && code >= kDurationDoubleWhole && code <= kRhythmLastLongCode) {
                end = length + std::max(end, 0);
            } else if (slot == 0 && rest && voices == 1
                       && std::all_of(ends.begin() + 1, ends.end(),
                                      [first = ends[0]](int other) { return other == -1 || other == first; })) {
                end = start + length;
                for (auto other = ends.begin() + 1; other != ends.end(); ++other) {
                    if (*other != -1)
                        *other = end;
                }
            } else {
                if (end != -1 && end != start)
                    return true;
                end = start + length;
            }
        }
    }
    if (events == 1 && wholeRestSeen)
        return false;
    if (expected == -1)
        return false;
    for (const int end : ends) {
        if (end == -1 || std::abs(end - expected) <= kRhythmTolerance)
            continue;
        if (locked)
            return true;
        mismatch = true;
    }
    return false;
}

} // namespace ov
