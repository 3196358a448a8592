#pragma once

// The events of a MIDI measure kept in step with the notation: the MIDI
// note of a note head, the event of a chunk (by its kind) and the note
// group of a span. The measure filling (SyncMidiMeasure) hands every note
// head, chunk and span of a measure to these; the model's score calls run
// them as the chunks change. MidiNoteSync.cpp holds the notes, ties and the
// switch, MidiEventSync.cpp the chunks and spans. GUI thread.

namespace ov {

class CChunk;
class CLongChunkData;
class CMidiMeasure;
class CMidiNote;
class CMidiTrackEvent;
class CNoteBaseChunk;

// The program-wide switch: off at start, on once a model attaches a score,
// off while MIDI edits are written back into the notation. While it is off
// the operations below change nothing.
bool MidiSyncEnabled();
void SetMidiSyncEnabled(bool enabled);

// Creates (note none, added to the MIDI measure) or updates the MIDI note
// of a note head or tablature note: pitch and velocity from the head; the
// performed time and length of its column after the grace notes, the
// notated ones with the grace notes' lead, both cut at the measure's end;
// the tie links to the notes of the
// heads tied to and from it where they continue each other at the same
// pitch. The note (the one given while the switch is off).
CMidiNote* SyncMidiNote(CNoteBaseChunk& head, CMidiMeasure& measure, CMidiNote* note);
// A tie joined two heads: their missing MIDI notes are made in the MIDI
// measures of their measures, then the second becomes the first's tie
// successor where it continues it at the same pitch.
void LinkMidiTie(CNoteBaseChunk& head, CNoteBaseChunk& next);
// A tie left the head: its MIDI note has no tie predecessor any more.
void UnlinkMidiTie(CNoteBaseChunk& head);
// Creates (event none) or updates the event of a chunk in the MIDI
// measure; none for a chunk without MIDI meaning.
CMidiTrackEvent* SyncMidiEvent(CChunk& chunk, CMidiMeasure& measure, CMidiTrackEvent* event);
// Gives the span its performance note group when it has none and lets it
// refresh the group.
void CreateMidiGroup(CLongChunkData& span);

} // namespace ov
