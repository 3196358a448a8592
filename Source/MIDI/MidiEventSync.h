#pragma once

// The events of a MIDI measure kept in step with the notation: the MIDI
// note of a note head, the event of a chunk (by its kind) and the note
// group of a span. The measure filling (SyncMidiMeasure) hands every note
// head, chunk and span of a measure to these. GUI thread.

namespace ov {

class CChunk;
class CLongChunkData;
class CMidiMeasure;
class CMidiNote;
class CMidiTrackEvent;
class CNoteBaseChunk;

// Creates (note none) or updates the MIDI note of a note head or tablature
// note in the MIDI measure; the note.
CMidiNote* SyncMidiNote(CNoteBaseChunk& head, CMidiMeasure& measure, CMidiNote* note);
// Creates (event none) or updates the event of a chunk in the MIDI
// measure; none for a chunk without MIDI meaning.
CMidiTrackEvent* SyncMidiEvent(CChunk& chunk, CMidiMeasure& measure, CMidiTrackEvent* event);
// Gives the span its performance note group when it has none and lets it
// refresh the group.
void CreateMidiGroup(CLongChunkData& span);

} // namespace ov
