#pragma once

// A score of one staff over a number of columns for the slur and tie tests:
// chords placed in vertical events, a recorder with and without history,
// saving and loading through the score file.

#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace ov::test {

// The score on a grid of measures (MeasureGrid, with the fake MIDI model,
// or MirroredMeasureGrid, mirrored by a real one) built from the grid's
// arguments.
template <typename Grid>
struct BasicArcScore {
    static constexpr int kOwnStaffHead = 0x80000;

    template <typename... GridArguments>
    explicit BasicArcScore(GridArguments... arguments) : grid(arguments...)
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

    // A chord of notes of the duration code (4 quarter notes) on the steps
    // in a new vertical event at the position of the column's measure.
    CStemChunk* Chord(int column, int position, const std::vector<int>& steps, int slot = 0, int code = 4)
    {
        return ChordIn(*EventIn(0, column, position), steps, slot, code);
    }

    // The same chord in the slot of an existing event; a MIDI note that a
    // head has sounds its step.
    CStemChunk* ChordIn(CVerticalEventChunk& event, const std::vector<int>& steps, int slot, int code = 4)
    {
        COperationRecorder direct(&grid.document, nullptr, &grid.document.idCounter);
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, event, slot, code));
        for (const int step : steps) {
            CNoteChunk* note = stem != nullptr ? stem->AddNewNote(grid.NewId()) : nullptr;
            if (note == nullptr)
                return nullptr;
            note->SetPositionRaw(kOwnStaffHead | step);
            note->RefreshMidiNote();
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
    Grid grid;
    COperationHistory history;
};

// Columns of one staff (or rows staves), with the fake MIDI model when
// asked.
struct ArcScore : BasicArcScore<MeasureGrid> {
    explicit ArcScore(int columns, bool withMidi = false, int rows = 1) : BasicArcScore(rows, columns, withMidi) {}
};

// Columns of one staff (or rows staves) mirrored by a real MIDI model.
struct MirroredArcScore : BasicArcScore<MirroredMeasureGrid> {
    explicit MirroredArcScore(int columns, int rows = 1) : BasicArcScore(rows, columns) {}
};

// Loads the bytes into the score; false when the load fails.
inline bool ArcLoad(CScore& score, const std::vector<BYTE>& bytes, IScoreDocument* document)
{
    KeepFuzzSeed(bytes);
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), document);
    return score.Load(document, reader) != FALSE;
}

// The saved file with the record of the kind and id given another id, as a
// hostile file would: what named the record by its id names nothing, and
// what it names it cannot hold. Empty when the file has no such record.
inline std::vector<BYTE> WithRecordRenumbered(std::vector<BYTE> file, const char* kind, DWORD id, DWORD newId)
{
    const std::vector<BYTE> head = ByteBuilder().Text(std::string(kind, 4)).Get();
    // The header, then records of a kind, a length with the head and an id.
    std::size_t at = 6;
    while (at + 10 <= file.size()) {
        const std::size_t length = static_cast<std::size_t>(file[at + 4]) << 8 | file[at + 5];
        const DWORD recordId = static_cast<DWORD>(file[at + 6]) << 24 | static_cast<DWORD>(file[at + 7]) << 16
            | static_cast<DWORD>(file[at + 8]) << 8 | file[at + 9];
        if (std::equal(head.begin(), head.end(), file.begin() + static_cast<std::ptrdiff_t>(at)) && recordId == id) {
            const std::vector<BYTE> renumbered = ByteBuilder().U32(newId).Get();
            std::copy(renumbered.begin(), renumbered.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 6));
            return file;
        }
        if (length < 10)
            break;
        at += length;
    }
    return {};
}

// Loads the file, which must load; what loads must save, and load and save
// again to the same bytes. The saved bytes, empty when any step fails.
inline std::vector<BYTE> LoadedAndSavedAgain(const std::vector<BYTE>& file)
{
    FakeScoreDocument document;
    CScore loaded;
    if (!ArcLoad(loaded, file, &document))
        return {};
    const std::vector<BYTE> saved = SavedScoreBytes(loaded);
    FakeScoreDocument againDocument;
    CScore again;
    if (!ArcLoad(again, saved, &againDocument) || SavedScoreBytes(again) != saved)
        return {};
    return saved;
}

// A record of a saved file to give an id that nothing names.
struct DroppedRecord {
    const char* kind;
    DWORD id;
};

// Each record given an id nothing names: the load drops it while it keeps
// what the record was joined to, which must hold no link to it (the address
// sanitizer catches one left to freed memory) and save, load and save to the
// same bytes. A dropped span leaves no record of its kind.
inline void ExpectEachDroppedCleanly(const std::vector<BYTE>& saved, const std::vector<DroppedRecord>& records)
{
    for (const DroppedRecord& record : records) {
        const std::vector<BYTE> crafted = WithRecordRenumbered(saved, record.kind, record.id, 0x7000);
        ASSERT_FALSE(crafted.empty()) << record.kind << " " << record.id;
        const std::vector<BYTE> resaved = LoadedAndSavedAgain(crafted);
        ASSERT_FALSE(resaved.empty()) << record.kind << " " << record.id;
        if (record.kind[3] == '-') {
            EXPECT_EQ(std::search(resaved.begin(), resaved.end(), record.kind, record.kind + 4), resaved.end())
                << record.kind;
        }
    }
}

// Whether the bytes hold a record head of the kind.
inline bool ArcHoldsKind(const std::vector<BYTE>& bytes, const char* kind)
{
    const std::vector<BYTE> tag(kind, kind + 4);
    return std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end()) != bytes.end();
}

} // namespace ov::test
