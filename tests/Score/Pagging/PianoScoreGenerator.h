#pragma once

// A two-staff piano part built in code, for the page layout's tests and
// benchmarks and the page drawing: treble and bass staves joined by a
// brace, a treble and a bass clef and 4/4 at the start, and in every
// measure the time columns of eight eighths over four quarters (the upper
// staff's eight vertical events, the lower staff's four). Every measure is
// visible. Columns of 12000 layout units put five measures on a line and six
// lines on a default page: 3,300 measures make 110 pages.
//
// Uses the score model only (no test framework), so that benchmarks can
// include it.

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/VerticalEventChunk.h"
#include "Score/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Part.h"
#include "Score/Score.h"
#include "Score/Staff.h"
#include "Score/System.h"
#include "Score/SystemManager.h"

namespace ov::test {

constexpr int kPianoColumnWidth = 12000;
constexpr int kPianoMeasuresFor100Pages = 3300;
// Staff flags: brace member, first (upper) and last (lower) of the brace.
constexpr DWORD kPianoUpperFlags = 7 | 0x100 | 0x200;
constexpr DWORD kPianoLowerFlags = 7 | 0x100 | 0x400;
constexpr int kPianoBassClef = 2;

// Fills the measure with count vertical events spread evenly over it.
inline void FillPianoMeasure(CMeasure& measure, int count, LONG& idCounter)
{
    measure.BeginChunkBatch();
    for (int event = 0; event < count; ++event) {
        auto* chunk = new CVerticalEventChunk(static_cast<DWORD>(++idCounter));
        chunk->SetPositionDirect(event * (0x8000 / count));
        measure.AddChunk(*chunk);
    }
    measure.EndChunkBatch();
}

// Appends the piano part to the score (ids from the score's document, or
// from the part's own counter without one) and answers it.
inline CPart* BuildPianoPart(CScore& score, int measures)
{
    LONG partIds = 0;
    LONG* scoreIds = score.GetIdCounter();
    auto* part = new CPart(static_cast<DWORD>(++(scoreIds != nullptr ? *scoreIds : partIds)));
    if (!score.AddPart(part)) {
        delete part;
        return nullptr;
    }
    part->AttachNew(&score);
    CSystemManager* grid = part->GetSystemManager();
    LONG& ids = grid->GetIdCounter();
    COperationRecorder recorder(nullptr, nullptr, &ids);
    grid->AddStaff(recorder, CStaff::kNormal, 1);
    for (int column = 1; column < measures; ++column)
        grid->AddSystem(recorder, column, false);
    grid->GetStaff(0)->SetGroupingFlagsDirect(kPianoUpperFlags);
    grid->GetStaff(1)->SetGroupingFlagsDirect(kPianoLowerFlags);
    grid->GetSystem(0)->SetTimeSignature(recorder, 4, 4);
    for (int row = 0; row < 2; ++row) {
        auto* clef = new CClefChunk(static_cast<DWORD>(++ids));
        clef->SetKindDirect(row == 0 ? CClefChunk::kTreble : kPianoBassClef);
        grid->GetSystem(0)->GetMeasure(row)->AddChunk(*clef);
    }
    for (int column = 0; column < measures; ++column) {
        CSystem* system = grid->GetSystem(column);
        system->SetWidth(kPianoColumnWidth);
        for (int row = 0; row < 2; ++row) {
            CMeasure* measure = system->GetMeasure(row);
            measure->SetVisible(true);
            FillPianoMeasure(*measure, row == 0 ? 8 : 4, ids);
        }
    }
    for (int row = 0; row < 2; ++row)
        grid->GetStaff(row)->RelinkClefs();
    return part;
}

} // namespace ov::test
