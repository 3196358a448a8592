// The drawing of the laid-out pages of the generated two-staff piano part
// of 3,300 measures (110 pages with notes and spans): the first page drawn
// after start-up, with the glyph caches cold (it runs first, once), one
// page drawn at 100 % (96 dots per inch) onto an image, and every page
// registered in a drawing context, as each refresh after a layout does. The
// program makes its own Qt application (offscreen unless QT_QPA_PLATFORM
// says otherwise): drawing needs fonts.

#include "Mac/MacMFC/GDI/DC.h"
#include "Resources/NotationFont.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "piano-score/PianoScoreGenerator.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace ov;

constexpr double kPageDrawScreenScale = 96.0 * 100.0 / 9144.0;
constexpr int kPageDrawScreenArrangement = 0;

CPart* BuildPageDrawPiano(CScore& score)
{
    CPart* part = sample::BuildPianoPart(score, sample::kPianoMeasuresFor110Pages);
    part->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
    part->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
    score.Relayout(nullptr);
    return part;
}

// Pixels of the image that are not white: a page drawn off the image
// would time nothing.
int PageDrawInkedPixels(const QImage& image)
{
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    }
    return inked;
}

// Draws the middle page of the laid-out part at 100 % as often as the state
// asks.
void DrawMiddlePage(benchmark::State& state)
{
    CScore score;
    CPart* part = BuildPageDrawPiano(score);
    CScoreDrawContext dc(&score.GetTextStyles());
    dc.SetScale(kPageDrawScreenScale);
    dc.ResetLayout(kPageDrawScreenArrangement);
    score.RegisterPages(dc);
    CENFPage* page = part->GetPage(part->GetPageCount() / 2);
    const CRect rect = dc.GetPageRectDevice(dc.FindPageIndex(page));
    // An image of the page alone, the painter moved to the page's place in
    // the arrangement: an image reaching from the arrangement's origin
    // would time the filling of fifty pages of white.
    QImage image(rect.Width(), rect.Height(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        auto* painter = new QPainter(&image);
        painter->translate(-rect.left, -rect.top);
        CDC deviceContext(nullptr, painter);
        dc.BeginPaint(&deviceContext, false, false);
        page->Draw(dc, nullptr, &rect);
        dc.EndPaint();
    }
    state.counters["pages"] = part->GetPageCount();
    state.counters["inked"] = static_cast<double>(PageDrawInkedPixels(image));
}

// Registered first and run once: the glyph caches are still cold.
void FirstPageDrawnCold(benchmark::State& state)
{
    DrawMiddlePage(state);
}
BENCHMARK(FirstPageDrawnCold)->Unit(benchmark::kMillisecond)->Iterations(1);

void DrawOnePage(benchmark::State& state)
{
    DrawMiddlePage(state);
}
BENCHMARK(DrawOnePage)->Unit(benchmark::kMillisecond);

void RegisterAllPages(benchmark::State& state)
{
    CScore score;
    CPart* part = BuildPageDrawPiano(score);
    CScoreDrawContext dc(&score.GetTextStyles());
    dc.SetScale(kPageDrawScreenScale);
    for (auto _ : state) {
        dc.ResetLayout(kPageDrawScreenArrangement);
        score.RegisterPages(dc);
        benchmark::DoNotOptimize(dc.GetPageCount());
    }
    state.counters["pages"] = part->GetPageCount();
}
BENCHMARK(RegisterAllPages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The drawing reports the parts it does not draw yet on every page;
    // the timings should not include the messages.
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
