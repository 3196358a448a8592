// A handle drag in every row at once (Control held in Nudge mode) on one
// part of four staves and 200 measures with notes: the press on a note
// head of the page's first row, one move of three steps and the release,
// which lays the part out again and rebuilds every row of the line (the
// repaint that follows, as in the view, is not timed). The drags go up and
// down by turns so the score stays the same size. Part of
// the page drawing benchmarks' program, whose Qt application gives the
// painting its fonts.

#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Palette/PaletteTools.h"
#include "Score/Score.h"

#include "ContextBenchmarkScore.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ov;

constexpr int kDragMeasures = 200;
constexpr int kDragPianos = 2;
constexpr UINT kDragFlags = ScoreContext::kKeyControl;

// The first note head's handle in the page's first row, in device
// points, or (-1, -1) without one.
CPoint FirstNoteHandle(bench::ContextBenchmarkScore& fixture)
{
    const CENFStaff* row = fixture.context->GetPage()->GetSystem(0)->GetRow(0);
    for (const int index : row->GetHitAreas()) {
        const CChunkHitArea* hitArea = fixture.score.GetHitAreaPool().FindRecord(index);
        if (hitArea != nullptr && dynamic_cast<CNoteChunk*>(hitArea->GetChunk()) != nullptr)
            return CPoint(hitArea->GetDeviceX(), hitArea->GetDeviceY());
    }
    return CPoint(-1, -1);
}

void DragAHandleInEveryRow(benchmark::State& state)
{
    const DWORD savedModes = GetPaletteManager().GetModeFlags();
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeNudge);
    bench::ContextBenchmarkScore fixture(kDragMeasures, kDragPianos, false);
    ScoreContext& context = *fixture.context;
    const int rows = context.GetPage()->GetSystem(0)->GetRowCount();
    int sign = -1;
    for (auto _ : state) {
        const CPoint at = FirstNoteHandle(fixture);
        if (at.x < 0) {
            state.SkipWithError("no note head handle on the first row");
            break;
        }
        const CPoint to(at.x, at.y + sign * 6);
        context.LeftButtonDown(at, kDragFlags);
        context.MouseMove(to, kDragFlags);
        context.LeftButtonUp(to);
        sign = -sign;
        state.PauseTiming();
        fixture.Paint();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["pages"] = static_cast<double>(fixture.score.GetPages().size());
    GetPaletteManager().SetModeFlags(~DWORD(0), savedModes);
}
BENCHMARK(DragAHandleInEveryRow)->Unit(benchmark::kMillisecond);

} // namespace
