#include "BenchmarkTextPage.h"

#include "ImageEditor/Records/Image.h"
#include "Recognition/ocr/BlobLineFinder.h"

#include <benchmark/benchmark.h>

namespace ov {
namespace {

// Every text band of the page cut out and dealt into lines, as the own
// engine does per region (the copy of the band is part of the cost: the
// finder consumes its picture). Goal: under 40 ms per page.
void BM_BuildLinesOfATextPage(benchmark::State& state)
{
    const CImage& page = BenchmarkTextPage();
    std::size_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (const CRect& band : BenchmarkTextBands()) {
            CBlobLineFinder finder;
            finder.SetImage(new CImage(page.GetSubImage(band)));
            finder.BuildLines();
            lines += finder.GetLines().size();
        }
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_BuildLinesOfATextPage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
