// The page view's editing controller over a score of two generated piano
// parts (four staves, 40 pages with notes and spans): a refresh after a
// layout followed by the pointer tracked across every row of a page, and
// one page painted through the controller at 100 % (96 dots per inch). Part
// of the page drawing benchmarks' program, whose Qt application gives the
// painting its fonts.

#include "Mac/MacMFC/GDI/DC.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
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

constexpr double kContextScreenScale = 96.0 * 100.0 / 9144.0;
// Two parts of 20 pages each (30 measures a page).
constexpr int kContextMeasuresPerPart = 600;

struct ContextBenchmarkScore {
    ContextBenchmarkScore()
    {
        for (int part = 0; part < 2; ++part) {
            CPart* piano = sample::BuildPianoPart(score, kContextMeasuresPerPart);
            piano->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
            piano->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
        }
        score.Relayout(nullptr);
        context = std::make_unique<ScoreContext>(&score, nullptr, &view);
        context->SetZoom(kContextScreenScale);
        context->SetIndexes(static_cast<int>(score.GetPages().size()) / 2, 0, 0);
        context->Refresh();
    }

    CScore score;
    bench::ContextBenchmarkView view;
    std::unique_ptr<ScoreContext> context;
};

// The view's rectangle of the current page, painted into an image of the
// page's size.
void PaintContextPage(ContextBenchmarkScore& fixture, QImage& image, const CRect& page)
{
    image.fill(Qt::white);
    auto* painter = new QPainter(&image);
    painter->translate(-page.left, -page.top);
    CDC dc(nullptr, painter);
    fixture.context->Paint(&dc, page);
}

QImage PageImage(const CRect& page)
{
    return QImage(page.Width() + 1, page.Height() + 1, QImage::Format_ARGB32_Premultiplied);
}

void RefreshAndTrackPoint(benchmark::State& state)
{
    ContextBenchmarkScore fixture;
    ScoreContext& context = *fixture.context;
    const CRect rect = context.GetDrawContext().GetPageRectDevice(context.GetPageIndex());
    QImage image = PageImage(rect);
    // The rows build their drawing boxes when they are first painted.
    PaintContextPage(fixture, image, rect);
    const CENFPage* page = context.GetPage();
    int tracked = 0;
    for (auto _ : state) {
        context.Invalidate();
        context.Refresh();
        for (int line = 0; line < page->GetSystemCount(); ++line) {
            const CENFSystem* system = page->GetSystem(line);
            for (int index = 0; index < system->GetRowCount(); ++index) {
                const CENFStaff* row = system->GetRow(index);
                // The middle line's device y, in layout units.
                CScoreDrawContext& dc = context.GetDrawContext();
                dc.SetStaffRow(row);
                const int y = static_cast<int>(dc.StepToY(0x8004 | CScoreDrawContext::kRowSelf) * 100.0 / kContextScreenScale);
                for (int x = row->GetLeftX(); x < row->GetRightX(); x += 1500) {
                    context.TrackPoint(CPoint(x, y), false, 0);
                    ++tracked;
                }
            }
        }
    }
    state.counters["points"] = benchmark::Counter(tracked, benchmark::Counter::kAvgIterations);
    state.counters["pages"] = static_cast<double>(fixture.score.GetPages().size());
}
BENCHMARK(RefreshAndTrackPoint)->Unit(benchmark::kMillisecond);

void PaintOnePage(benchmark::State& state)
{
    ContextBenchmarkScore fixture;
    const CRect rect = fixture.context->GetDrawContext().GetPageRectDevice(fixture.context->GetPageIndex());
    QImage image = PageImage(rect);
    for (auto _ : state)
        PaintContextPage(fixture, image, rect);
}
BENCHMARK(PaintOnePage)->Unit(benchmark::kMillisecond);

} // namespace
