#pragma once

// A staff of measures for the measure editing tests: a treble clef opens it
// and its first measure starts a key of two sharps; the score is the
// document's so that recorded edits find their targets. The dump shows what
// an undo must bring back.

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"

#include <sstream>
#include <string>

namespace ov::test {

// Every measure of the row: id, layout values, flags, rectangle, the key it
// starts, its start and end clef kinds and its chunks (id, kind, position,
// clef kind, voices).
inline std::string MeasureEditDump(const MeasureGrid& grid, int columns)
{
    std::ostringstream dump;
    const auto clefKind = [](const CClefChunk* clef) { return clef != nullptr ? clef->GetClefKind() : 0; };
    for (int column = 0; column < columns; ++column) {
        const CMeasure* measure = grid.At(0, column);
        if (measure == nullptr) {
            dump << "none;";
            continue;
        }
        dump << "m" << measure->GetId() << "[";
        for (int param = 0; param < CMeasure::kParamCount; ++param)
            dump << measure->GetParam(param) << ",";
        const CRecogRect& rect = measure->GetRecogRect();
        dump << (measure->IsVisible() ? "v" : "-") << (measure->IsRepeatLast() ? "r" : "-") << rect.GetPage() << "("
             << rect.GetLeft() << "," << rect.GetTop() << "," << rect.GetRight() << "," << rect.GetBottom() << ")";
        if (const CKeySignatureChunk* key = measure->GetKeySignature())
            dump << " key" << key->GetCount() << "/" << key->GetAccidentalKind() << (measure->StartsKeySignature() ? "*" : "");
        dump << " clef" << clefKind(measure->GetStartClef()) << "-" << clefKind(measure->GetEndClef()) << "]:";
        for (const CScoreObject* object : measure->GetChunks()) {
            const auto* chunk = static_cast<const CMeasureChunk*>(object);
            dump << " " << chunk->GetId() << "/" << std::hex << chunk->GetKind() << std::dec << "@" << chunk->GetPosition();
            if (const auto* clef = dynamic_cast<const CClefChunk*>(chunk))
                dump << "k" << clef->GetClefKind();
            if (const auto* event = dynamic_cast<const CVerticalEventChunk*>(chunk))
                dump << "v" << event->CountVoices(false);
        }
        dump << ";";
    }
    return dump.str();
}

// The staff of kColumns measures described above.
class MeasureEditScore {
public:
    static constexpr int kColumns = 3;

    explicit MeasureEditScore(int columns = kColumns) : grid(1, columns), columnCount(columns)
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        CClefChunk::Insert(direct, *Measure(0), 0, grid.NewId());
        CKeySignatureChunk* key = CKeySignatureChunk::Insert(direct, grid.NewId(), *Measure(0));
        key->Change(direct, 2, CKeySignatureChunk::kSharps, false);
        for (int column = 0; column < columns; ++column)
            Measure(column)->SetVisible(true);
    }

    CMeasure* Measure(int column) const { return grid.At(0, column); }

    CClefChunk* AddClef(int column, int position, int kind)
    {
        CClefChunk* clef = CClefChunk::Insert(direct, *Measure(column), position, grid.NewId());
        clef->SetKind(&direct, kind);
        grid.grid->GetStaff(0)->RelinkClefs();
        return clef;
    }

    // A column at the position holding a quarter rest in slot 0.
    CVerticalEventChunk* AddChord(int column, int position)
    {
        CVerticalEventChunk* event = test::MakeEvent(grid.NewId(), position);
        int slot = 0;
        event->AddVoice(*new CRestChunk(grid.NewId(), 4, 0), slot);
        event->AttachToMeasure(*Measure(column));
        return event;
    }

    std::string Dump() const { return MeasureEditDump(grid, columnCount); }

    MeasureGrid grid;
    int columnCount;
    COperationHistory history;
    COperationRecorder recorded{ &grid.document, &history, &grid.document.idCounter };
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
};


} // namespace ov::test
