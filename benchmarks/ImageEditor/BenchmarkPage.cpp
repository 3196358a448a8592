/*
 * Builds the pages the image benchmarks share and runs the benchmark program. The bilevel page is
 * made once from the rendered score, and the grey page is scaled from it, so asking for the grey
 * one first builds both. Both stay owned here, while the held page is a fresh inverted copy for
 * each caller.
 */
#include "BenchmarkPage.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageScaling.h"
#include "ImageEditor/TestPages.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

namespace ov {

namespace {

constexpr int kBenchmarkDpi = 300;

} // namespace

const ImageRecord* BenchmarkPage()
{
    static test::RecordPtr page = [] {
        QImage grey(kBenchmarkPageWidth, kBenchmarkPageHeight, QImage::Format_Grayscale8);
        // White first, so whatever the rendering does not cover stays paper.
        grey.fill(255);
        const QImage& rendered = test::RenderedScorePage(kBenchmarkDpi);
        // Takes the smaller of both sizes, so neither image is overrun. The width serves as the
        // byte count because a grey pixel takes one byte.
        for (int y = 0; y < std::min(kBenchmarkPageHeight, rendered.height()); ++y)
            std::memcpy(grey.scanLine(y), rendered.constScanLine(y),
                        static_cast<std::size_t>(std::min(kBenchmarkPageWidth, rendered.width())));
        grey.setDotsPerMeterX(PelsPerMeterFromDpi(kBenchmarkDpi));
        grey.setDotsPerMeterY(PelsPerMeterFromDpi(kBenchmarkDpi));
        return test::RecordPtr(test::NewBilevelRecord(grey, 128));
    }();
    return page.get();
}

const ImageRecord* BenchmarkGreyPage()
{
    static test::RecordPtr grey = [] {
        test::RecordPtr record(NewImageRecord());
        ScaleBilevelToGreyBoxes(record.get(), BenchmarkPage(), kBenchmarkPageWidth, kBenchmarkPageHeight);
        return record;
    }();
    return grey.get();
}

ImageRecord* NewHeldBenchmarkPage()
{
    ImageRecord* copy = NewImageRecord();
    CopyImage(copy, BenchmarkPage());
    InvertRecord(copy);
    return copy;
}

} // namespace ov

int main(int argc, char** argv)
{
    // Set before the application is constructed, because Qt picks its platform plugin there. A
    // value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("OV_NOT_IMPLEMENTED"))
        qputenv("OV_NOT_IMPLEMENTED", "ignore");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
