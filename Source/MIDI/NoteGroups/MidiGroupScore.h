#pragma once

// What the note groups read of the score: the MIDI partners of measures and
// note heads, and the heads of a stem. GUI thread.

#include <vector>

namespace ov {

class CChunk;
class CMeasure;
class CMidiMeasure;
class CMidiNote;
class CNoteBaseChunk;

// The MIDI measure linked with the measure; none without one.
CMidiMeasure* MidiMeasureOf(const CMeasure* measure);
// The MIDI note linked with a note head or tablature note; none for
// another chunk or a head without one.
CMidiNote* MidiNoteOf(const CChunk* head);
// The heads of a stem or the notes of a tablature stem in the chunk's
// order; empty for another chunk.
std::vector<CNoteBaseChunk*> ChunkHeads(const CChunk* chunk);

} // namespace ov
