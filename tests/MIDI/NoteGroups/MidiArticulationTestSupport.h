#pragma once

// A score of one staff and one measure with its MIDI measure, in which
// stems with heads are made, for the tests of the articulation note groups.

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace ov::test {

struct MidiArticulationScore {
    // Position codes of heads in the own staff under the treble clef.
    static constexpr int kB4 = 0x80000 | 0x8004;
    static constexpr int kD5 = 0x80000 | 0x8006;

    MidiArticulationScore()
    {
        grid.document.score = &grid.score;
        grid.midi.InsertMeasure(*grid.At(0, 0));
    }

    // A stem of the duration code at a new column, with a head at each
    // position (each of velocity 85).
    CStemChunk* Chord(int code, std::initializer_list<int> positions)
    {
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(m_nextColumn);
        m_nextColumn += 0x1000;
        EXPECT_TRUE(grid.At(0, 0)->AddChunk(*event));
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, 0, code));
        if (stem == nullptr)
            return nullptr;
        for (int position : positions) {
            CNoteChunk* note = stem->AddNewNote(grid.NewId());
            if (note == nullptr)
                return nullptr;
            note->SetPositionRaw(position);
        }
        stem->SortNotes();
        return stem;
    }

    MeasureGrid grid{ 1, 1, true };
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };

private:
    int m_nextColumn = 0x1000;
};

} // namespace ov::test
