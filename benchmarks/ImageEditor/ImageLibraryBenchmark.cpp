// The image library on a rendered 300-dpi page of 2480 x 3508 pixels: the
// halving to grey, scaling to a third, the threshold choice and
// binarisation of the grey copy, and turns by 1.5 and 90 degrees.

#include "ImageEditor/ImageConversion.h"
#include "ImageEditor/ImageRecord.h"
#include "ImageEditor/ImageRotation.h"
#include "ImageEditor/ImageScaling.h"
#include "ImageEditor/TestPages.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

namespace ov {
namespace {

constexpr int kBenchmarkDpi = 300;
constexpr int kA4Width = 2480;
constexpr int kA4Height = 3508;

// The rendered page cut or padded to A4 at 300 dpi, ink set.
const ImageRecord* BenchmarkPage()
{
    static test::RecordPtr page = [] {
        QImage grey(kA4Width, kA4Height, QImage::Format_Grayscale8);
        grey.fill(255);
        const QImage& rendered = test::RenderedScorePage(kBenchmarkDpi);
        for (int y = 0; y < std::min(kA4Height, rendered.height()); ++y)
            std::memcpy(grey.scanLine(y), rendered.constScanLine(y),
                        static_cast<std::size_t>(std::min(kA4Width, rendered.width())));
        return test::RecordPtr(test::NewBilevelRecord(grey, 128));
    }();
    return page.get();
}

const ImageRecord* BenchmarkGreyPage()
{
    static test::RecordPtr grey = [] {
        test::RecordPtr record(NewImageRecord());
        ScaleBilevelToGreyBoxes(record.get(), BenchmarkPage(), kA4Width, kA4Height);
        return record;
    }();
    return grey.get();
}

void BM_HalveToGrey(benchmark::State& state)
{
    const ImageRecord* page = BenchmarkPage();
    for (auto _ : state) {
        ImageRecord grey{};
        ScaleBilevelToGrey(&grey, page, kA4Width / 2, kA4Height / 2);
        FreeImageBlock(&grey);
    }
}
BENCHMARK(BM_HalveToGrey)->Unit(benchmark::kMillisecond);

void BM_ScaleToAThird(benchmark::State& state)
{
    const ImageRecord* page = BenchmarkPage();
    for (auto _ : state) {
        ImageRecord grey{};
        ScaleBilevelToGrey(&grey, page, kA4Width / 3, kA4Height / 3);
        FreeImageBlock(&grey);
    }
}
BENCHMARK(BM_ScaleToAThird)->Unit(benchmark::kMillisecond);

void BM_ComputeGreyThreshold(benchmark::State& state)
{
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
        BinarizeGrey(&bilevel, grey, 128);
        FreeImageBlock(&bilevel);
    }
}
BENCHMARK(BM_BinarizeGrey)->Unit(benchmark::kMillisecond);

void BM_Rotate(benchmark::State& state)
{
    const ImageRecord* page = BenchmarkPage();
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

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("OV_NOT_IMPLEMENTED"))
        qputenv("OV_NOT_IMPLEMENTED", "ignore");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
