// The page view's editing controller over a score of two generated piano
// parts (four staves, 40 pages with notes and spans): a refresh after a
// layout followed by the pointer tracked across every row of a page, and
// one page painted through the controller at 100 % (96 dots per inch). The
// program makes its own Qt application (offscreen unless QT_QPA_PLATFORM
// says otherwise): painting needs fonts.

#include "Mac/MacMFC/GDI/DC.h"
#include "Resources/NotationFont.h"
#include "Score/Pagging/ENFPage.h"
#include "Score/Pagging/ENFStaff.h"
#include "Score/Pagging/ENFSystem.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "piano-score/PianoScoreGenerator.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace ov;

constexpr double kScreenScale = 96.0 * 100.0 / 9144.0;
// Two parts of 20 pages each (30 measures a page).
constexpr int kMeasuresPerPart = 600;

// A view that paints nowhere: drawing outside a paint goes to a small
// image, every request is accepted and forgotten.
class BenchmarkView : public IScoreContextView {
public:
    CWnd* GetContextWindow() override { return nullptr; }
    CRect GetContextClientRect() const override { return CRect(0, 0, 1200, 900); }
    CPoint GetContextScrollPosition() const override { return CPoint(0, 0); }
    void ScrollContextTo(CPoint, int, bool) override {}
    void InvalidateContext(const CRect*) override {}
    void StartContextTimer(UINT, UINT) override {}
    void StopContextTimer(UINT) override {}
    CDC* AcquirePainter() override { return new CDC(nullptr, new QPainter(&m_screen)); }
    void ReleasePainter(CDC* dc) override { delete dc; }
    bool IsPreviewShown() const override { return false; }
    bool ArePageImagesShown() const override { return false; }
    bool IsDocumentBusy() const override { return false; }
    bool IsPlaying() const override { return false; }
    void RepaintAllViews() override {}
    void ShowPointerPosition(CPoint) override {}
    int GetZoomPercent() const override { return 100; }
    void PostContextCommand(UINT) override {}
    ScoreContext* ActivateOtherView() override { return nullptr; }

private:
    QImage m_screen{ 64, 64, QImage::Format_ARGB32_Premultiplied };
};

struct Fixture {
    Fixture()
    {
        for (int part = 0; part < 2; ++part) {
            CPart* piano = sample::BuildPianoPart(score, kMeasuresPerPart);
            piano->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
            piano->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
        }
        score.Relayout(nullptr);
        context = std::make_unique<ScoreContext>(&score, nullptr, &view);
        context->SetZoom(kScreenScale);
        context->SetIndexes(static_cast<int>(score.GetPages().size()) / 2, 0, 0);
        context->Refresh();
    }

    CScore score;
    BenchmarkView view;
    std::unique_ptr<ScoreContext> context;
};

// Paints the context's current page onto an image of its size.
void PaintPage(Fixture& fixture, QImage& image)
{
    image.fill(Qt::white);
    CDC dc(nullptr, new QPainter(&image));
    fixture.context->Paint(&dc, CRect(0, 0, image.width(), image.height()));
}

void RefreshAndTrackPoint(benchmark::State& state)
{
    Fixture fixture;
    ScoreContext& context = *fixture.context;
    const CRect rect = context.GetDrawContext().GetPageRectDevice(context.GetPageIndex());
    QImage image(rect.right + 1, rect.bottom + 1, QImage::Format_ARGB32_Premultiplied);
    // The rows build their drawing boxes when they are first painted.
    PaintPage(fixture, image);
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
                const int y = static_cast<int>(dc.StepToY(0x8004 | CScoreDrawContext::kRowSelf) * 100.0 / kScreenScale);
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
    Fixture fixture;
    const CRect rect = fixture.context->GetDrawContext().GetPageRectDevice(fixture.context->GetPageIndex());
    QImage image(rect.right + 1, rect.bottom + 1, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        PaintPage(fixture, image);
}
BENCHMARK(PaintOnePage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("OV_NOT_IMPLEMENTED"))
        qputenv("OV_NOT_IMPLEMENTED", "ignore");
    QGuiApplication application(argc, argv);
    if (!RegisterNotationFont())
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
