#pragma once

// The walk that slurs, trills and tuplets make to find the chords they
// cover: every vertical event after the start marker and before the end
// marker, in the voice the span keeps (or in all four).

#include <functional>

namespace ov {

class CChunk;
class CLongChunkEnd;

// Calls visit with the chunk in each voice slot of the voice (-1: every
// slot) of each vertical event that stands after start and before end
// (no end: up to the staff's end), from start's measure on. Nothing for a
// voice outside -1 to 3 or a start marker without a measure; a start
// marker that is not in its measure's list, or an end marker found in no
// measure up to its own, ends the walk. Empty slots are not visited.
void ForEachVoiceChunkBetween(const CLongChunkEnd& start, const CLongChunkEnd* end, int voice,
                              const std::function<void(CChunk&)>& visit);

} // namespace ov
