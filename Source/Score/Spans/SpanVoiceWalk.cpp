/*
 * Finds the chords a span covers by walking the staff's measures from the start marker's measure
 * and passing each filled voice slot between the two markers to a callback. List order decides
 * what lies between, so the measures' lists must be sorted.
 */
#include "Score/Spans/SpanVoiceWalk.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/LongChunkEnd.h"

namespace ov {

void ForEachVoiceChunkBetween(const CLongChunkEnd& start, const CLongChunkEnd* end, int voice,
                              const std::function<void(CChunk&)>& visit)
{
    if (voice < -1 || voice >= CVerticalEventChunk::kVoiceCount)
        return;
    // Voice 2 scans slot 2 alone; -1 scans slots 0 to kVoiceCount - 1.
    const int first = voice == -1 ? 0 : voice;
    const int last = voice == -1 ? CVerticalEventChunk::kVoiceCount - 1 : voice;
    bool inside = false;
    for (CMeasure* measure = start.GetMeasure(); measure != nullptr; measure = measure->GetNext()) {
        // The visit may join chunks to the span; the measure's list itself
        // does not change.
        for (CScoreObject* object : measure->GetChunks()) {
            if (object == &start) {
                inside = true;
                continue;
            }
            if (object == end)
                return;
            auto* event = inside ? AsVerticalEvent(object) : nullptr;
            for (int slot = first; event != nullptr && slot <= last; ++slot) {
                if (CChunk* chunk = event->GetVoiceChunk(slot))
                    visit(*chunk);
            }
        }
        // Without the second test, an end marker missing from its own measure's list would let the
        // walk run on to the staff's end.
        if (!inside || (end != nullptr && measure == end->GetMeasure()))
            return;
    }
}

} // namespace ov
