#pragma once

// ITempoChange: what the MIDI model and the MIDI views ask of the marks
// that set the tempo of playback (metronome marks, tempo words, rubato
// marks). Each such mark is linked with one tempo event of its measure's
// MIDI measure while it stands in a measure that has one: the model makes
// the event when the mark is attached (at GetTicks, with GetTempo) and the
// mark asks for a refresh whenever its tempo changes. Edits of the event
// in a MIDI view come back through ChangeTempo, MoveToTick and the mark's
// Delete. GUI thread.
//
// Tempos are quarter notes per minute; ticks count 43008 per quarter note.

#include "Score/PageLayout/Pages/RecordPoolTypes.h"

#include <vector>

namespace ov {

class CMeasureChunk;
class CMeasureSimplePosChunk;
class CMidiSyncObject;
class COperationRecorder;

class ITempoChange {
public:
    virtual int GetTempo() const = 0;
    // Records the change that makes the mark yield the tempo.
    virtual void ChangeTempo(COperationRecorder& recorder, int quarterTempo) = 0;
    // The mark's time inside its measure.
    virtual int GetTicks() const = 0;
    // Moves the mark to the score place of a tick of a MIDI measure (a
    // measure's MIDI counterpart, possibly of another column).
    virtual void MoveToTick(COperationRecorder& recorder, CMidiSyncObject& midiMeasure, int tick) = 0;

protected:
    ~ITempoChange() = default;
};

// Beats per minute of a beat unit with its dots as quarter notes per
// minute, and back (integer arithmetic, truncated).
int QuarterTempoOf(int unit, int dots, int beatsPerMinute);
int BeatsPerMinuteOf(int unit, int dots, int quarterTempo);

// The tempo event linked with the mark (its MIDI counterpart), or none.
CMidiSyncObject* GetMidiTempo(const CMeasureChunk& mark);
// Lets the MIDI model refresh the mark's tempo event: it moves to the
// mark's current tick and takes its current tempo. Nothing for a mark
// outside a measure with a MIDI measure.
void RefreshMidiTempo(CMeasureChunk& mark);

// The shared MoveToTick of the single marks: nothing without a measure;
// a MIDI measure of another column carries the mark into the measure of
// the same staff row in that column (nothing when there is none); then the
// tick becomes a position of the measure, which the mark moves to unless
// it is already there (a position the measure refuses gives way to the one
// it proposes).
void MoveTempoMarkToTick(CMeasureChunk& mark, COperationRecorder& recorder, CMidiSyncObject& midiMeasure, int tick);

// The tempo in force at a mark: the tempo of the latest tempo word or
// metronome mark lying strictly before it (an earlier column, or the same
// column and a smaller position) on any staff of its column's rows,
// searched back through the staves; the score's default tempo when there
// is none; 120 for a mark without measure, column or score.
int TempoInForceAt(const CMeasureChunk& mark);

// The box of a metronome or rubato mark in a row of line spacing width:
// from half a spacing left of its x to eight spacings right of it, from its
// pitch to six steps above it.
void RegisterTempoMarkBox(CMeasureSimplePosChunk& mark, CChunkBoxPool& pool, int xOffset, int width,
                          std::vector<int>& rowBoxes);

} // namespace ov
