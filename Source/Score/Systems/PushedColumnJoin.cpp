/*
 * Shortens a measure that is filled beyond its time signature by merging neighbouring columns that
 * stand close together on the recognised page. Each round searches the main columns for the
 * closest pair whose voices do not collide, merges the later column into the earlier, retimes the
 * measure and gathers the columns again. It ends when the measure fits, no pair qualifies or the
 * bound on rounds is reached. Measures without a signature length or without head widths are left
 * unchanged.
 */
#include "Score/Systems/PushedColumnJoin.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Measures/EventJoin.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace ov {

namespace {

// Image lefts up to this are ranks left of a joined column's voices, not
// page pixels.
constexpr int kLargestImageRank = 4;

int PushedMeasureTicks(const CMeasure& measure)
{
    // A measure without a system or time signature gives 0, on which the join does nothing.
    const CSystem* system = measure.GetSystem();
    const auto* signature =
        system != nullptr ? dynamic_cast<const CTimeSignatureChunk*>(system->GetTimeSignature()) : nullptr;
    return signature != nullptr ? signature->GetMeasureTicks() : 0;
}

std::vector<CVerticalEventChunk*> PushedMainColumns(const CMeasure& measure)
{
    std::vector<CVerticalEventChunk*> events;
    measure.CollectVerticalEvents(events);
    // Without the grace columns, the entry before a main column is the main column before it,
    // which the pair search relies on.
    events.erase(std::remove_if(events.begin(), events.end(),
                                [](const CVerticalEventChunk* event) { return event->IsGrace(); }),
                 events.end());
    return events;
}

// The mean width of the measure's recognised heads; 0 without any.
int PushedHeadWidth(const std::vector<CVerticalEventChunk*>& events)
{
    int sum = 0;
    int count = 0;
    for (const CVerticalEventChunk* event : events)
        event->SumNoteImageWidths(sum, count);
    return count > 0 ? sum / count : 0;
}

// The leftmost page pixel of the column's voices, INT_MAX when none has one.
int PushedImageLeft(const CVerticalEventChunk& event)
{
    int left = INT_MAX;
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        const auto* voice = dynamic_cast<const CDurationChunk*>(event.GetVoiceChunk(slot));
        if (voice != nullptr && voice->GetRecogRect().HasPage() && voice->GetImageLeft() > kLargestImageRank)
            left = std::min(left, voice->GetImageLeft());
    }
    return left;
}

// The column is to be merged into the base. The gap runs in page pixels from the base's right edge
// to the column's left edge and is negative where they overlap.
struct SPushedPair {
    CVerticalEventChunk* base = nullptr;
    CVerticalEventChunk* column = nullptr;
    int gap = INT_MAX;
};

// The closest column waiting only for the column before it, within reach.
SPushedPair FindPushedPair(const std::vector<CVerticalEventChunk*>& events, int reach)
{
    SPushedPair best;
    // For each voice slot, the tick at which its latest chunk among the columns already passed
    // ends; 0 until the slot has one.
    std::array<long long, CVerticalEventChunk::kVoiceCount> clocks{};
    CVerticalEventChunk* previous = nullptr;
    for (CVerticalEventChunk* event : events) {
        if (previous != nullptr && previous->GetTimeOffset() < event->GetTimeOffset()
            && previous->GetImageRight() > kLargestImageRank) {
            // The two columns may not share a voice slot, and every voice of the later one must
            // have ended by the earlier one's time. With the earlier column at 480, a voice that
            // ended at 480 qualifies; one lasting until 720 could not start there.
            bool own = true;
            long long ready = 0;
            for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
                if (event->GetVoiceChunk(slot) == nullptr)
                    continue;
                own = own && previous->GetVoiceChunk(slot) == nullptr;
                ready = std::max(ready, clocks[static_cast<std::size_t>(slot)]);
            }
            const int left = PushedImageLeft(*event);
            // A column without a page position gets the largest gap and so fails the reach test;
            // subtracting from its INT_MAX left would give a meaningless distance.
            const int gap = left != INT_MAX ? left - previous->GetImageRight() : INT_MAX;
            // The strict comparison keeps the first of several equally close pairs.
            if (own && ready <= previous->GetTimeOffset() && gap <= reach && gap < best.gap
                && previous->CanMergeWith(*event))
                best = { previous, event, gap };
        }
        // The clocks advance only after the test, so that a column is judged by the voices before
        // it and not by its own durations.
        for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
            if (const CChunk* voice = event->GetVoiceChunk(slot)) {
                clocks[static_cast<std::size_t>(slot)] =
                    static_cast<long long>(event->GetTimeOffset()) + voice->GetDurationTicks(true);
            }
        }
        previous = event;
    }
    return best;
}

} // namespace

void JoinPushedColumns(COperationRecorder& recorder, CMeasure& measure)
{
    const int ticks = PushedMeasureTicks(measure);
    if (ticks <= 0)
        return;
    std::vector<CVerticalEventChunk*> events = PushedMainColumns(measure);
    // The reach is one mean head width, measured once before any join and kept for all rounds.
    const int reach = PushedHeadWidth(events);
    if (reach <= 0)
        return;
    // The bound on the rounds ends the loop even if joining never brings the filled duration down
    // to the signature's ticks.
    for (std::size_t joins = 0; joins < events.size() && measure.GetFilledDuration() > ticks; ++joins) {
        const SPushedPair pair = FindPushedPair(events, reach);
        if (pair.column == nullptr)
            break;
        JoinEventInto(recorder, *pair.column, *pair.base);
        RemoveJoinedEvent(recorder, measure, *pair.column);
        // The next round reads the filled duration and the columns' time offsets, so the measure
        // is retimed first; the list is then gathered anew because it still names the removed
        // column.
        measure.UpdateTiming();
        events = PushedMainColumns(measure);
    }
}

} // namespace ov
