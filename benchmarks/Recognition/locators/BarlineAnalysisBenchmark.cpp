// The barline analysis and the measure columns after staff finding on the
// A4 page of the page-image benchmarks (the piano score at 300 dpi).

#include "../ImageEditor/BenchmarkPage.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/locators/LocMgrBarline.h"
#include "Score/PageLayout/Pages/PageTemplate.h"
#include "Score/Score.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace ov {
namespace {

ImageRecord* HeldColumnsPage()
{
    static ImageRecord* held = NewHeldBenchmarkPage();
    return held;
}

// GetBarlines and BuildMeasureColumns on the staff table staff finding
// left; the table and the builder's systems are set up again outside the
// timing. Goal: under 40 ms on one core.
void BM_BarlinesAndMeasureColumnsOfAnA4Page(benchmark::State& state)
{
    CPageRecognizer recognizer;
    if (!recognizer.SetPage(HeldColumnsPage()) || recognizer.PrepareStaffFinding() == 0) {
        state.SkipWithError("staff finding failed");
        return;
    }
    const TStaveTable found = *recognizer.m_pStaveTable;
    int columns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        *recognizer.m_pStaveTable = found;
        *recognizer.m_pBarlinesOnPage = TBarlineTable();
        *recognizer.m_pSpaceBarLines = TBarlineTable();
        CScore score;
        CScoreBuilder builder(&score, 0);
        builder.BeginPart();
        builder.BeginPage(nullptr, 1, CPageTemplate(), recognizer.m_dpi);
        CLocMgrBarline barlines(nullptr);
        state.ResumeTiming();
        if (recognizer.GetBarlines() == 0) {
            state.SkipWithError("the barline analysis failed");
            return;
        }
        state.PauseTiming();
        builder.SetPageStaves(*recognizer.m_pStaveTable);
        state.ResumeTiming();
        recognizer.BuildMeasureColumns(builder, barlines);
        columns = barlines.GetCount();
    }
    state.counters["columns"] = columns;
}
BENCHMARK(BM_BarlinesAndMeasureColumnsOfAnA4Page)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
