/*
 * Draws one page of tempo words, expression words and lyrics, turns it into a black and white
 * image, and lists the rectangles of its text bands. Each accessor builds its result on first use
 * and returns a reference that lasts until the program ends; asking for the black and white page
 * builds the grey one too. The program's entry point creates the Qt application before running the
 * benchmarks, because drawing text needs it.
 */
#include "BenchmarkTextPage.h"

#include "ImageEditor/Records/Image.h"
#include "Recognition/ocr/TextPictures.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace ov {

namespace {

constexpr int kPageWidth = 2480;
constexpr int kPageHeight = 3508;
constexpr int kBands = 12;
constexpr int kBandHeight = 200;
// The pitch leaves 80 rows between bands. The last one starts at 150 + 11 * 280 = 3230 and ends at
// 3430, still on the page.
constexpr int kBandPitch = 280;

std::vector<test::STextPiece> PagePieces()
{
    const char* tempo[] = {"Allegro moderato", "a tempo", "Andante", "poco rit.", "Presto", "Adagio"};
    const char* lyrics[] = {"Ky - ri - e e - lei - son, Chri - ste e - lei - son, Ky - ri - e",
                            "Glo - ri - a in ex - cel - sis De - o, et in ter - ra pax",
                            "Früh - ling läßt sein blau - es Band wie - der flat - tern durch die Lüf - te"};
    std::vector<test::STextPiece> pieces;
    for (int band = 0; band < kBands; ++band) {
        // Must stay the same formula as in BenchmarkTextBands, or the rectangles miss the text.
        const int top = 150 + band * kBandPitch;
        pieces.push_back({tempo[band % 6], "Liberation Serif", 14, 160, top + 10, true});
        pieces.push_back({"cresc. poco a poco", "Liberation Serif", 10, 1500, top + 20, true});
        pieces.push_back({lyrics[band % 3], "DejaVu Sans", 10, 160, top + 110});
    }
    return pieces;
}

} // namespace

const QImage& BenchmarkTextPageGrey()
{
    static const QImage page = test::DrawTextGrey(kPageWidth, kPageHeight, PagePieces());
    return page;
}

const CImage& BenchmarkTextPage()
{
    static const std::unique_ptr<CImage> page = test::BilevelOf(BenchmarkTextPageGrey());
    return *page;
}

const std::vector<CRect>& BenchmarkTextBands()
{
    static const std::vector<CRect> bands = [] {
        std::vector<CRect> list;
        for (int band = 0; band < kBands; ++band) {
            const int top = 150 + band * kBandPitch;
            list.emplace_back(0, top, kPageWidth, top + kBandHeight);
        }
        return list;
    }();
    return bands;
}

} // namespace ov

int main(int argc, char** argv)
{
    // Set before the application is constructed, which is when Qt chooses its platform; a value
    // already in the environment wins.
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
