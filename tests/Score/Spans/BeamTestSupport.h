#pragma once

// A staff row of measure columns 0x2000 layout units wide in which note
// stems stand in their own columns (voice 0), beamed without recording.

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov::test {

class BeamScore {
public:
    static constexpr int kOwn = 0x80000;

    explicit BeamScore(int rows = 1, int columns = 3) : grid(rows, columns)
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
    }

    // A stem of the code with heads at the steps (own staff) in a new
    // column of the measure, its stored length as given.
    CStemChunk* AddStem(int column, int position, int code, const std::vector<int>& steps,
                        int length = CStemChunk::kDefaultLength, int grace = 0, int row = 0)
    {
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(position);
        event->SetGraceKindDirect(grace);
        EXPECT_TRUE(grid.At(row, column)->AddChunk(*event));
        COperationRecorder direct(&grid.document, nullptr, &grid.document.idCounter);
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, 0, code));
        EXPECT_NE(stem, nullptr);
        for (const int step : steps) {
            CNoteChunk* note = stem->AddNewNote(grid.NewId());
            note->SetPositionRaw(kOwn | step);
            stem->SortNotes();
        }
        stem->SetStemLengthRaw(length);
        return stem;
    }

    // Moves the stem out of its own column into voice 1 of the other stem's
    // column; the emptied column goes.
    void JoinAsSecondVoice(CStemChunk& stem, CStemChunk& into)
    {
        CVerticalEventChunk* emptied = stem.GetVerticalEvent();
        emptied->RemoveVoice(stem);
        int slot = 1;
        ASSERT_TRUE(into.GetVerticalEvent()->AddVoice(stem, slot));
        emptied->RemoveIfEmpty();
    }

    CBeamChunkData* Beam(const std::vector<CStemChunk*>& stems)
    {
        COperationRecorder direct(&grid.document, nullptr, &grid.document.idCounter);
        CBeamChunkData* beam = CBeamChunkData::Create(&direct, *grid.At(0, 0)->GetStaff());
        EXPECT_NE(beam, nullptr);
        for (CStemChunk* stem : stems)
            EXPECT_TRUE(beam->Associate(direct, *stem));
        return beam;
    }

    std::vector<BYTE> Save() { return SavedScoreBytes(grid.score); }

    MeasureGrid grid;
    COperationHistory history;
};

} // namespace ov::test
