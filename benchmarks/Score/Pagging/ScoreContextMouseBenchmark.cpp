// A handle drag in every row at once (Control held in Nudge mode) on one
// part of four staves and 200 measures with notes: the press on a note
// head of the page's first row, one move of three steps and the release,
// which lays the part out again and rebuilds every row of the line (the
// repaint that follows, as in the view, is not timed). The drags go up and
// down by turns so the score stays the same size. Part of
// the page drawing benchmarks' program, whose Qt application gives the
// painting its fonts.

#include "Mac/MacMFC/GDI/DC.h"
#include "Score/Chunks/NoteChunk.h"
#include "Score/Format/RecordPool.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/ChunkHitArea.h"
#include "Score/Pagging/ENFPage.h"
#include "Score/Pagging/ENFStaff.h"
#include "Score/Pagging/ENFSystem.h"
#include "Score/Pagging/PaletteManager.h"
#include "Score/Pagging/PaletteTools.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "piano-score/PianoScoreGenerator.h"

#include "ContextBenchmarkView.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace ov;

constexpr double kDragScale = 96.0 * 100.0 / 9144.0;
constexpr int kDragMeasures = 200;
constexpr int kDragPianos = 2;
constexpr UINT kDragFlags = ScoreContext::kKeyControl;

struct DragBenchmarkScore {
    DragBenchmarkScore()
    {
        CPart* piano = sample::BuildPianoPart(score, kDragMeasures, kDragPianos);
        piano->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
        piano->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
        score.Relayout(nullptr);
        context = std::make_unique<ScoreContext>(&score, &recorder, &view);
        context->SetZoom(kDragScale);
        context->SetIndexes(0, 0, 0);
        context->Refresh();
        const CRect rect = context->GetDrawContext().GetPageRectDevice(0);
        page = QImage(rect.right + 1, rect.bottom + 1, QImage::Format_ARGB32_Premultiplied);
        Paint();
    }

    // As the view does after each release: painting places the handles of
    // the rows the release rebuilt.
    void Paint()
    {
        CDC dc(nullptr, new QPainter(&page));
        context->Paint(&dc, CRect(0, 0, page.width(), page.height()));
    }

    // The device point of the first note head's handle in the page's first
    // row, or (-1, -1) without one.
    CPoint FirstNoteHandle()
    {
        const CENFStaff* row = context->GetPage()->GetSystem(0)->GetRow(0);
        for (const int index : row->GetHitAreas()) {
            const CChunkHitArea* hitArea = score.GetHitAreaPool().FindRecord(index);
            if (hitArea != nullptr && dynamic_cast<CNoteChunk*>(hitArea->GetChunk()) != nullptr)
                return CPoint(hitArea->GetDeviceX(), hitArea->GetDeviceY());
        }
        return CPoint(-1, -1);
    }

    LONG ids = 1 << 24;
    COperationRecorder recorder{ nullptr, nullptr, &ids };
    CScore score;
    bench::ContextBenchmarkView view;
    std::unique_ptr<ScoreContext> context;
    QImage page;
};

void DragAHandleInEveryRow(benchmark::State& state)
{
    const DWORD savedModes = GetPaletteManager().GetModeFlags();
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeNudge);
    DragBenchmarkScore fixture;
    ScoreContext& context = *fixture.context;
    const int rows = context.GetPage()->GetSystem(0)->GetRowCount();
    int sign = -1;
    for (auto _ : state) {
        const CPoint at = fixture.FirstNoteHandle();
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
