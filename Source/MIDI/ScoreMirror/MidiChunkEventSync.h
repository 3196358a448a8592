#pragma once

// The synchronisation of the chunks that carry MIDI events of their own
// (see MidiEventSync.h): the MIDI event chunks, the chunks that yield
// controller messages and the first verse of a column. Each creates
// (event none) or updates its event in the MIDI measure and links it with
// the chunk. GUI thread.

namespace ov {

class CChunk;
class CMidiChunk;
class CMidiMeasure;
class CMidiTrackEvent;
class CVerticalEventChunk;

// Pitch bend, pressures, program change, meta and system-exclusive events:
// an event given, else the chunk's own, else a new one of its kind.
CMidiTrackEvent* SyncMidiChunkEvent(CMidiChunk& chunk, CMidiMeasure& measure, CMidiTrackEvent* event);
// One controller event per message of the chunk (IControlChange). An event
// given takes the message it plays; otherwise the chunk's events take its
// messages in order, the surplus ones go and missing ones are made. The
// first event, or none.
CMidiTrackEvent* SyncControlEvents(CChunk& chunk, CMidiMeasure& measure, CMidiTrackEvent* event);
// The column's first-verse syllable as its lyric event ("_" alone gives an
// empty text, a word end carries its blank); an empty syllable takes the
// event away. The event, or none.
CMidiTrackEvent* SyncLyricEvent(CVerticalEventChunk& column, CMidiMeasure& measure, CMidiTrackEvent* event);

} // namespace ov
