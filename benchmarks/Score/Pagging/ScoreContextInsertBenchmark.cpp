// One note-insert click in Insert mode on one part of four staves and 300
// measures with notes: the press with the quarter-note tool in an empty
// stretch of the page's first measure, which inserts a vertical event with
// a stem and a head, auto-beams and auto-spaces the column and lays the
// part out again. Undoing the insertion (not timed) keeps the score the
// same size. Part of the page drawing benchmarks' program, whose Qt
// application gives the painting its fonts.

#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Palette/PaletteTools.h"
#include "Score/Pagging/ScoreContext.h"

#include "ContextBenchmarkScore.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ov;

constexpr int kInsertMeasures = 300;
constexpr int kInsertPianos = 2;

// The device point a step below the middle line in the last tenth of the
// first row's first measure, where the sample has no column.
CPoint EmptySpot(ScoreContext& context)
{
    const CENFStaff* row = context.GetPage()->GetSystem(0)->GetRow(0);
    const CMeasure* measure = row->GetMeasures().front();
    CScoreDrawContext& dc = context.GetDrawContext();
    dc.SetStaffRow(row);
    dc.PushOrigin();
    dc.SetOriginToStaff();
    const int x = dc.ToDeviceX(measure->GetContentLeft() + measure->GetContentWidth() * 9 / 10);
    dc.PopOrigin();
    return CPoint(x, dc.StepToY(0x8002 | CScoreDrawContext::kRowSelf));
}

void InsertANoteWithAClick(benchmark::State& state)
{
    CPaletteManager& palette = GetPaletteManager();
    const DWORD savedModes = palette.GetModeFlags();
    palette.ClearTools(true);
    palette.SetModeFlags(kExclusiveModeMask | kModeAutoBeaming | kModeAutoSpacing, kModeInsert | kModeAutoBeaming
                                                                                        | kModeAutoSpacing);
    palette.ToggleTool(kToolNoteQuarter);
    bench::ContextBenchmarkScore fixture(kInsertMeasures, kInsertPianos, true);
    ScoreContext& context = *fixture.context;
    for (auto _ : state) {
        const int undoable = fixture.history.GetUndoCount();
        const CPoint at = EmptySpot(context);
        context.LeftButtonDown(at, 0);
        context.LeftButtonUp(at);
        state.PauseTiming();
        if (fixture.history.GetUndoCount() != undoable + 1) {
            state.SkipWithError("the click inserted nothing");
            break;
        }
        fixture.history.Undo();
        fixture.score.Relayout(nullptr);
        context.Refresh();
        fixture.Paint();
        state.ResumeTiming();
    }
    state.counters["staves"] = context.GetPage()->GetSystem(0)->GetRowCount();
    state.counters["pages"] = static_cast<double>(fixture.score.GetPages().size());
    palette.ClearTools(true);
    palette.SetModeFlags(~DWORD(0), savedModes);
}
BENCHMARK(InsertANoteWithAClick)->Unit(benchmark::kMillisecond);

} // namespace
