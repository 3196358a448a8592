#include "Recognition/PageScaling.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageScaling.h"
#include "Recognition/GreyPicture.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace ov {

namespace {

// The recogniser's lengths were made on pages whose staff lines lie about
// 23 pixels apart and are at least two pixels thick (a usual staff printed
// at 300 dots per inch). Small staves of lines that thick read as well down
// to 11 pixels apart (a small staff at 300 dots per inch) and are left as
// they are, as are staves up to 34 pixels apart; staves of one-pixel lines
// closer than 18 pixels (a page of 200 dots per inch or less) lose their
// stems and beams to the lengths and are enlarged.
constexpr int kReadingSpacing = 23;
constexpr int kLeastReadSpacing = 11;
constexpr int kLeastThinLineSpacing = 18;
constexpr int kMostReadSpacing = 34;
constexpr int kLeastReadThickness = 2;
// Every this many columns is read for the runs, of at most this height;
// fewer runs of the commonest height than this measure no staff.
constexpr int kColumnStep = 8;
constexpr int kMaxRun = 128;
constexpr int kLeastRunEvidence = 50;

using TRunCounts = std::array<long long, kMaxRun + 1>;

bool IsInk(const std::uint8_t* row, int x)
{
    // Ink in clear bits, as the page holders keep their pages.
    return (row[x >> 3] & (0x80 >> (x & 7))) == 0;
}

int ScaledDpi(int dpi, double factor)
{
    return static_cast<int>(std::lround(dpi * factor));
}

int Mode(const TRunCounts& counts)
{
    const auto most = std::max_element(counts.begin() + 1, counts.end());
    return *most >= kLeastRunEvidence ? static_cast<int>(most - counts.begin()) : 0;
}

// The most common heights of the ink runs and of the paper runs between
// two ink runs, down every few columns of the page's middle: on a page of
// music, the staff lines' thickness and the spaces between them (the paper
// around the music runs on for lengths that differ, and makes no peak).
struct SRunModes {
    int ink = 0;
    int paper = 0;
    int Spacing() const { return ink > 0 && paper > 0 ? ink + paper : 0; }
};

SRunModes MeasureRunModes(const ImageRecord* bilevel)
{
    if (bilevel == nullptr || bilevel->block == nullptr || GetImageKind(bilevel) != kImageBilevel)
        return {};
    TRunCounts inkRuns{};
    TRunCounts paperRuns{};
    const int width = GetImageWidth(bilevel);
    const int height = GetImageHeight(bilevel);
    for (int x = width / 8; x < width - width / 8; x += kColumnStep) {
        int run = 0;
        bool ink = false;
        bool inkAbove = false;
        for (int y = 0; y < height; ++y) {
            const bool here = IsInk(GetImageRow(bilevel, y), x);
            if (here == ink) {
                ++run;
                continue;
            }
            if (run <= kMaxRun && (ink || inkAbove))
                ++(ink ? inkRuns : paperRuns)[std::size_t(run)];
            inkAbove = inkAbove || ink;
            ink = here;
            run = 1;
        }
    }
    return SRunModes{ Mode(inkRuns), Mode(paperRuns) };
}

} // namespace

double ReadingScale(const ImageRecord* bilevel)
{
    const SRunModes modes = MeasureRunModes(bilevel);
    const int spacing = modes.Spacing();
    if (spacing < kLeastReadableSpacing)
        return 1.0;
    const bool readable = spacing <= kMostReadSpacing && spacing >= kLeastReadSpacing
                          && (spacing >= kLeastThinLineSpacing || modes.ink >= kLeastReadThickness);
    return readable ? 1.0 : static_cast<double>(kReadingSpacing) / spacing;
}

bool ScalePageRecord(ImageRecord** page, double factor)
{
    if (page == nullptr || *page == nullptr)
        return false;
    const int kind = GetImageKind(*page);
    if (kind != kImageGrey && kind != kImageBilevel)
        return false;
    const int dpi = (GetImageXDpi(*page) + GetImageYDpi(*page)) / 2;
    ImageRecord grey{};
    const ImageRecord* levels = *page;
    if (kind == kImageBilevel) {
        if (ScaleBilevelToGrey(&grey, *page, GetImageWidth(*page), GetImageHeight(*page)) != 0)
            return false;
        levels = &grey;
    }
    const OVPix source = PictureOfGreyRecord(levels);
    FreeImageBlock(&grey);
    if (!source.IsValid())
        return false;
    // Leptonica interpolates when it enlarges and averages when it shrinks.
    const OVPix scaled(pixScale(source.Get(), static_cast<float>(factor), static_cast<float>(factor)));
    ImageRecord result{};
    if (!scaled.IsValid() || !GreyRecordOfPicture(&result, scaled.Get(), ScaledDpi(dpi, factor)))
        return false;
    FreeImageBlock(*page);
    **page = result;
    return kind == kImageGrey || BinarizeHeldImage(page, 128) == 0;
}

} // namespace ov
