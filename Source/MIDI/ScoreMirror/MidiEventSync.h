#pragma once

// The events of a MIDI measure kept in step with the notation: the MIDI
// note of a note head, the event of a chunk (by its kind) and the note
// group of a span. The measure filling (SyncMidiMeasure) hands every note
// head, chunk and span of a measure to these; the model's score calls run
// them as the chunks change. MidiNoteSync.cpp holds the notes, ties and the
// switch, MidiEventSync.cpp the dispatch by kind and the spans,
// MidiChunkEventSync.cpp the events of MIDI event chunks,
// MidiControlSync.cpp the controller events, MidiTempoLyricSync.cpp the
// tempo and lyric events, MidiEventResync.cpp the re-synchronisation of one
// event. GUI thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CChunk;
class CDurationChunk;
class CLongChunkData;
class CMeasureChunk;
class CMidiMeasure;
class CMidiNote;
class CMidiTempo;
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

// The performed start (out) and length in ticks of a stem or rest in the
// MIDI measure: its column's time, its value less the grace notes' lead
// and its own reduction; cut at the measure's end as a note is.
LONG GetMidiSpan(const CDurationChunk& chunk, const CMidiMeasure& measure, LONG& start);
// Creates (event none: the mark's own tempo event, else a new one) or
// updates the tempo event of a tempo-changing mark (ITempoChange) at its
// time with its tempo, linked with it. None for a chunk that changes no
// tempo.
CMidiTempo* SyncTempoEvent(CMeasureChunk& mark, CMidiMeasure& measure, CMidiTempo* event);
// The event takes its values again from the score object it is linked
// with (by status), in the measure that holds it; the event (none when a
// lyric went). Nothing while the switch is off.
CMidiTrackEvent* ResyncFromScore(CMidiTrackEvent& event);
// A tempo event takes time and tempo again from its linked mark; nothing
// without mark or measure.
CMidiTempo& ResyncTempo(CMidiTempo& event);
// Every controller event of a chunk that yields controller messages leaves
// its measure, and is deleted with deleteEvents; nothing for other chunks.
void DetachMidiEvents(CChunk& chunk, bool deleteEvents);

} // namespace ov
