#pragma once

// One staff of two measures, both with their MIDI measures in the fake MIDI
// model, with an undo history and two recorders: one without history (edits
// apply directly) and one that records.

#include "Score/Format/RecordPool.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/ChunkBox.h"
#include "Score/Pagging/ChunkHitArea.h"
#include "Score/ScoreTestSupport.h"

namespace ov::test {

struct MidiMeasureGrid {
    MidiMeasureGrid()
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        grid.midi.InsertMeasure(*grid.At(0, 0));
        grid.midi.InsertMeasure(*grid.At(0, 1));
    }

    // The pools outlive the chunks that hold their records.
    CChunkBoxPool boxes;
    CChunkHitAreaPool hitAreas;
    MeasureGrid grid{ 1, 2, true };
    COperationHistory history;
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
};

} // namespace ov::test
