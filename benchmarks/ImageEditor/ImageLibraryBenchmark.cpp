// The image library on a rendered 300-dpi page of 2480 x 3508 pixels: the
// halving to grey, scaling to a third, the threshold choice and
// binarisation of the grey copy, and turns by 1.5 and 90 degrees.

#include "BenchmarkPage.h"

#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageRotation.h"
#include "ImageEditor/Records/ImageScaling.h"

#include <benchmark/benchmark.h>

namespace ov {
namespace {

void BM_HalveToGrey(benchmark::State& state)
{
    const ImageRecord* page = BenchmarkPage();
    for (auto _ : state) {
        // The record itself lives on the stack, so only its image block is freed. That happens
        // inside the loop, so the time covers it too.
        ImageRecord grey{};
        ScaleBilevelToGrey(&grey, page, kBenchmarkPageWidth / 2, kBenchmarkPageHeight / 2);
        FreeImageBlock(&grey);
    }
}
BENCHMARK(BM_HalveToGrey)->Unit(benchmark::kMillisecond);

void BM_ScaleToAThird(benchmark::State& state)
{
    const ImageRecord* page = BenchmarkPage();
    for (auto _ : state) {
        ImageRecord grey{};
        // Integer division gives 826 x 1169, so the scale is not exactly a third: 3 x 826 is 2478,
        // two pixels short of the page width.
        ScaleBilevelToGrey(&grey, page, kBenchmarkPageWidth / 3, kBenchmarkPageHeight / 3);
        FreeImageBlock(&grey);
    }
}
BENCHMARK(BM_ScaleToAThird)->Unit(benchmark::kMillisecond);

void BM_ComputeGreyThreshold(benchmark::State& state)
{
    // Fetched before the loop, so building the shared page on first use is not timed.
    const ImageRecord* grey = BenchmarkGreyPage();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeGreyThreshold(grey));
}
BENCHMARK(BM_ComputeGreyThreshold)->Unit(benchmark::kMillisecond);

void BM_BinarizeGrey(benchmark::State& state)
{
    const ImageRecord* grey = BenchmarkGreyPage();
    for (auto _ : state) {
        ImageRecord bilevel{};
        // A fixed threshold keeps this time free of the cost of choosing one, which is measured
        // separately above.
        BinarizeGrey(&bilevel, grey, 128);
        FreeImageBlock(&bilevel);
    }
}
BENCHMARK(BM_BinarizeGrey)->Unit(benchmark::kMillisecond);

void BM_Rotate(benchmark::State& state)
{
    const ImageRecord* page = BenchmarkPage();
    // Benchmark arguments are integers, so the angle comes in tenths of a degree: 15 gives 1.5 and
    // 900 gives 90.
    const double degrees = static_cast<double>(state.range(0)) / 10.0;
    for (auto _ : state) {
        ImageRecord turned{};
        Rotate(&turned, page, degrees);
        FreeImageBlock(&turned);
    }
}
BENCHMARK(BM_Rotate)->Arg(15)->Arg(900)->ArgName("tenths")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
