#pragma once

// A score of one staff over a number of columns for the slur and tie tests:
// chords placed in vertical events, a recorder with and without history,
// saving and loading through the score file.

#include "Score/Chunks/NoteChunk.h"
#include "Score/Chunks/StemChunk.h"
#include "Score/Chunks/VerticalEventChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Pagging/ChunkBox.h"
#include "Score/Pagging/ChunkHitArea.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Format/RecordPool.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov::test {

struct ArcScore {
    static constexpr int kOwnStaffHead = 0x80000;

    explicit ArcScore(int columns, bool withMidi = false, int rows = 1) : grid(rows, columns, withMidi)
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
    }

    CMeasure* Measure(int column) const { return grid.At(0, column); }
    CStaff* Staff() const { return grid.grid->GetStaff(0); }

    // A new vertical event at the position of the measure of the row and
    // column.
    CVerticalEventChunk* EventIn(int row, int column, int position)
    {
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(position);
        EXPECT_TRUE(grid.At(row, column)->AddChunk(*event));
        return event;
    }

    // A chord of quarter notes on the steps in a new vertical event at the
    // position of the column's measure.
    CStemChunk* Chord(int column, int position, const std::vector<int>& steps, int slot = 0)
    {
        return ChordIn(*EventIn(0, column, position), steps, slot);
    }

    // The same chord in the slot of an existing event.
    CStemChunk* ChordIn(CVerticalEventChunk& event, const std::vector<int>& steps, int slot)
    {
        COperationRecorder direct(&grid.document, nullptr, &grid.document.idCounter);
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, event, slot, 4));
        for (const int step : steps) {
            CNoteChunk* note = stem != nullptr ? stem->AddNewNote(grid.NewId()) : nullptr;
            if (note == nullptr)
                return nullptr;
            note->SetPositionRaw(kOwnStaffHead | step);
            stem->SortNotes();
        }
        return stem;
    }

    CNoteChunk* Head(CStemChunk* stem, int index = 0) const
    {
        return stem != nullptr ? dynamic_cast<CNoteChunk*>(stem->GetNote(index)) : nullptr;
    }

    std::vector<BYTE> Save() { return SavedScoreBytes(grid.score); }

    COperationRecorder Direct() { return COperationRecorder(&grid.document, nullptr, &grid.document.idCounter); }
    COperationRecorder Recorded() { return COperationRecorder(&grid.document, &history, &grid.document.idCounter); }

    // The pools outlive the chunks that hold their records.
    CChunkBoxPool boxes;
    CChunkHitAreaPool hitAreas;
    MeasureGrid grid;
    COperationHistory history;
};

// Loads the bytes into the score; false when the load fails.
inline bool ArcLoad(CScore& score, const std::vector<BYTE>& bytes, IScoreDocument* document)
{
    KeepFuzzSeed(bytes);
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), document);
    return score.Load(document, reader) != FALSE;
}

// Whether the bytes hold a record head of the kind.
inline bool ArcHoldsKind(const std::vector<BYTE>& bytes, const char* kind)
{
    const std::vector<BYTE> tag(kind, kind + 4);
    return std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end()) != bytes.end();
}

} // namespace ov::test
