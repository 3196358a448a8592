#include "BenchmarkTextPage.h"

#include "Recognition/ocr/OcrTestSupport.h"
#include "Recognition/ocr/TesseractOcr.h"
#include "Recognition/ocr/TextPictures.h"

#include <benchmark/benchmark.h>

namespace ov {
namespace {

// A fresh engine reading a two-digit number, as the locators do for every
// tuplet or rest count. The thread's first engine pays Tesseract's Init;
// the following ones reuse it. Goal: under 30 ms.
void BM_NewEngineReadsANumber(benchmark::State& state)
{
    static const OVPix picture =
        test::PixOf(test::DrawTextGrey(300, 200, {{"12", "DejaVu Sans", 14, 100, 60}}));
    SOcrPictures pictures;
    pictures.pOcrPicture = picture.Get();
    const CString folder = CTextOcr::GetTesseractDataFolder();
    int number = 0;
    for (auto _ : state) {
        CTesseractOcr engine(folder, nullptr, true);
        number = engine.ReadNumber(pictures, CRect(90, 50, 200, 140));
        benchmark::DoNotOptimize(number);
    }
    state.counters["number"] = number;
}
BENCHMARK(BM_NewEngineReadsANumber)->Unit(benchmark::kMillisecond);

// The text bands around twelve staves of an A4 page of lyrics and tempo
// words, read by one engine.
void BM_RecognizeRegionsOfATextPage(benchmark::State& state)
{
    static const OVPix picture = test::PixOf(BenchmarkTextPageGrey());
    SOcrPictures pictures;
    pictures.pOcrPicture = picture.Get();
    // A staff in each gap between the text bands.
    std::vector<TOcrStaff> staves;
    const std::vector<CRect>& bands = BenchmarkTextBands();
    for (std::size_t i = 0; i + 1 < bands.size(); ++i) {
        const int top = bands[i].bottom + 10;
        const std::vector<std::int32_t> lines = {top, top + 15, top + 30, top + 45, top + 60};
        staves.push_back({{100, lines}, {2380, lines}});
    }
    std::size_t words = 0;
    for (auto _ : state) {
        CTesseractOcr engine(CTextOcr::GetTesseractDataFolder(), nullptr, true);
        engine.RecognizeRegions(pictures, staves, nullptr);
        words = 0;
        for (const TOcrLine& line : engine.GetLineResults())
            words += line.size();
    }
    state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_RecognizeRegionsOfATextPage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace ov
