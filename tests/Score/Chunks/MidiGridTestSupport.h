#pragma once

// One staff of two measures mirrored by a real MIDI model (a MIDI measure
// for each), with an undo history and two recorders: one without history
// (edits apply directly) and one that records.

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/MidiMeasure.h"
#include "Score/Chunks/Chunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"

namespace ov::test {

struct MidiMeasureGrid {
    MidiMeasureGrid()
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
    }

    // The MIDI note of a note head or tablature note; none without one.
    static CMidiNote* NoteOf(const CChunk* note)
    {
        return note != nullptr ? dynamic_cast<CMidiNote*>(note->GetMidiObject()) : nullptr;
    }
    CMidiMeasure* MidiMeasure(int column) const { return grid.MidiMeasureAt(0, column); }
    // The notes (note-ons) the column's MIDI measure holds.
    int NoteCount(int column) const
    {
        int count = 0;
        for (const CMidiTrackEvent* event : MidiMeasure(column)->GetEvents())
            count += event->GetStatus() == CMidiTrackEvent::kNoteOn ? 1 : 0;
        return count;
    }

    // The pools outlive the chunks that hold their records.
    CChunkBoxPool boxes;
    CChunkHitAreaPool hitAreas;
    MirroredMeasureGrid grid{ 1, 2 };
    COperationHistory history;
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
};

} // namespace ov::test
