// One note-insert click in Insert mode on one part of four staves and 300
// measures with notes: the press with the quarter-note tool in an empty
// stretch of the page's first measure, which inserts a vertical event with
// a stem and a head, auto-beams and auto-spaces the column and lays the
// part out again. Undoing the insertion (not timed) keeps the score the
// same size. Part of the page drawing benchmarks' program, whose Qt
// application gives the painting its fonts.

#include "Mac/MacMFC/GDI/DC.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationDocument.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/ENFPage.h"
#include "Score/Pagging/ENFStaff.h"
#include "Score/Pagging/ENFSystem.h"
#include "Score/Pagging/PaletteManager.h"
#include "Score/Pagging/PaletteTools.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Pagging/ScoreDrawContext.h"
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

constexpr double kInsertScale = 96.0 * 100.0 / 9144.0;
constexpr int kInsertMeasures = 300;
constexpr int kInsertPianos = 2;

// The undo history's document: the score, no MIDI model.
class InsertBenchmarkDocument : public IOperationDocument {
public:
    explicit InsertBenchmarkDocument(CScore& score) : m_score(score) {}
    CScore* GetOperationScore() override { return &m_score; }
    IMidiEditModel* GetMidiEditModel() override { return nullptr; }
    void SetModifiedFlag(bool) override {}
    void AutosaveTick() override {}

private:
    CScore& m_score;
};

struct InsertBenchmarkScore {
    InsertBenchmarkScore()
    {
        history.SetDocument(&document);
        CPart* piano = sample::BuildPianoPart(score, kInsertMeasures, kInsertPianos);
        piano->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
        piano->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
        score.Relayout(nullptr);
        context = std::make_unique<ScoreContext>(&score, &recorder, &view);
        context->SetZoom(kInsertScale);
        context->SetIndexes(0, 0, 0);
        context->Refresh();
        const CRect rect = context->GetDrawContext().GetPageRectDevice(0);
        page = QImage(rect.right + 1, rect.bottom + 1, QImage::Format_ARGB32_Premultiplied);
        Paint();
    }

    // As the view does after each click: painting builds the rows' boxes.
    void Paint()
    {
        CDC dc(nullptr, new QPainter(&page));
        context->Paint(&dc, CRect(0, 0, page.width(), page.height()));
    }

    // The device point a step below the middle line in the last tenth of
    // the first row's first measure, where the sample has no column.
    CPoint EmptySpot()
    {
        const CENFStaff* row = context->GetPage()->GetSystem(0)->GetRow(0);
        const CMeasure* measure = row->GetMeasures().front();
        CScoreDrawContext& dc = context->GetDrawContext();
        dc.SetStaffRow(row);
        dc.PushOrigin();
        dc.SetOriginToStaff();
        const int x = dc.ToDeviceX(measure->GetContentLeft() + measure->GetContentWidth() * 9 / 10);
        dc.PopOrigin();
        return CPoint(x, dc.StepToY(0x8002 | CScoreDrawContext::kRowSelf));
    }

    LONG ids = 1 << 24;
    CScore score;
    InsertBenchmarkDocument document{ score };
    COperationHistory history;
    COperationRecorder recorder{ &document, &history, &ids };
    bench::ContextBenchmarkView view;
    std::unique_ptr<ScoreContext> context;
    QImage page;
};

void InsertANoteWithAClick(benchmark::State& state)
{
    CPaletteManager& palette = GetPaletteManager();
    const DWORD savedModes = palette.GetModeFlags();
    palette.ClearTools(true);
    palette.SetModeFlags(kExclusiveModeMask | kModeAutoBeaming | kModeAutoSpacing, kModeInsert | kModeAutoBeaming
                                                                                        | kModeAutoSpacing);
    palette.ToggleTool(kToolNoteQuarter);
    InsertBenchmarkScore fixture;
    ScoreContext& context = *fixture.context;
    for (auto _ : state) {
        const int undoable = fixture.history.GetUndoCount();
        const CPoint at = fixture.EmptySpot();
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
