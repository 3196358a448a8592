#include "BenchmarkTextPage.h"

#include "ImageEditor/Records/Image.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Recognition/ocr/OVOcr.h"
#include "Recognition/ocr/OcrTestSupport.h"
#include "Recognition/ocr/TextPictures.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace ov {
namespace {

// The own engine reading the text bands around twelve staves of an A4 page
// of lyrics (with umlauts) and tempo words, without the network's text
// model. Goal: under 400 ms.
void BM_OwnEngineRecognizesRegionsOfATextPage(benchmark::State& state)
{
    static const std::vector<std::uint8_t> packed = test::PackedPageOf(BenchmarkTextPageGrey());
    static const OVPix picture = test::PixOf(BenchmarkTextPageGrey());
    const auto* bitmap = reinterpret_cast<const tagBITMAPINFOHEADER*>(packed.data());
    const CImage page(bitmap);
    SOcrPictures pictures;
    pictures.pBitmap = bitmap;
    pictures.pPage = page.GetRecord();
    pictures.pOcrPicture = picture.Get();
    // A staff in each gap between the text bands.
    std::vector<TOcrStaff> staves;
    const std::vector<CRect>& bands = BenchmarkTextBands();
    for (std::size_t i = 0; i + 1 < bands.size(); ++i) {
        const int top = bands[i].bottom + 10;
        const std::vector<std::int32_t> lines = {top, top + 15, top + 30, top + 45, top + 60};
        staves.push_back({{100, lines}, {2380, lines}});
    }
    // The umlaut check's Tesseract engine is initialised once per thread, as
    // on a recognition worker, before the pages are timed.
    COVOcr(nullptr, nullptr).RecognizeRegions(pictures, staves, nullptr);
    std::size_t words = 0;
    for (auto _ : state) {
        COVOcr engine(nullptr, nullptr);
        engine.RecognizeRegions(pictures, staves, nullptr);
        words = 0;
        for (const TOcrLine& line : engine.GetLineResults())
            words += line.size();
    }
    state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_OwnEngineRecognizesRegionsOfATextPage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace ov
