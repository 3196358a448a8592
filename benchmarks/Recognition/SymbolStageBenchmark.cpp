// The symbol stage of the A4 page of the page-image benchmarks (the piano
// score at 300 dpi): staff finding, the barline analysis and the measure
// columns are done outside the timing, then RecognizeSymbols finds and
// exports the page's symbols (the networks loaded for the page, no text
// engine). Goal: under 1.5 s on one core.

#include "../ImageEditor/BenchmarkPage.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/RecognitionOptions.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/ocr/OcrPage.h"
#include "Recognition/ocr/TextOcr.h"
#include "Score/PageLayout/Pages/PageTemplate.h"
#include "Score/Score.h"

#include <benchmark/benchmark.h>

namespace ov {
namespace {

ImageRecord* HeldSymbolPage()
{
    static ImageRecord* held = NewHeldBenchmarkPage();
    return held;
}

void BM_RecognizeSymbolsOfAnA4Page(benchmark::State& state)
{
    CPageRecognizer recognizer;
    SRecognitionOptions options;
    options.textEngine = kNoTextEngine;
    recognizer.SetOptions(options);
    int result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CScore score;
        CScoreBuilder builder(&score, 0);
        builder.BeginPart();
        if (!recognizer.SetPage(HeldSymbolPage()) || recognizer.PrepareStaffFinding() == 0) {
            state.SkipWithError("staff finding failed");
            return;
        }
        builder.BeginPage(nullptr, 1, CPageTemplate(), recognizer.m_dpi);
        if (recognizer.GetBarlines() == 0) {
            state.SkipWithError("the barline analysis failed");
            return;
        }
        builder.SetPageStaves(*recognizer.m_pStaveTable);
        CLocPage& page = recognizer.GetLocPage();
        recognizer.BuildMeasureColumns(builder, page.m_barlines);
        recognizer.RegisterBarlines(page.m_barlines);
        SOcrPictures pictures;
        pictures.pBitmap = reinterpret_cast<const tagBITMAPINFOHEADER*>(GetImageHeader(HeldSymbolPage()));
        pictures.pPage = HeldSymbolPage();
        state.ResumeTiming();
        result = recognizer.RecognizeSymbols(builder, pictures, nullptr, nullptr);
        state.PauseTiming();
        builder.EndPage();
        recognizer.ReleasePageTables();
        state.ResumeTiming();
    }
    state.counters["exported"] = result;
}
BENCHMARK(BM_RecognizeSymbolsOfAnA4Page)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
