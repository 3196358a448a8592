#include "Recognition/PageBinarization.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/GreyPicture.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace ov {

namespace {

// The page is judged in squares of about an inch: large enough that ink
// never covers most of one, small enough to follow a shadow.
constexpr int kTilesPerInch = 1;
// A square's paper is the level that a quarter of its pixels are brighter
// than: the bright majority, whatever share of it the ink takes.
constexpr double kPaperShare = 0.75;
// One dark square is a picture or a black box; two or more are light.
constexpr int kLeastDarkTiles = 2;
// Sauvola's window is about a third of an inch (wider than any filled
// symbol, a head or a beam, so ink never fills it) and its factor the one
// its authors give for printed pages.
constexpr int kWindowsPerInch = 6;
constexpr float kSauvolaFactor = 0.34F;
constexpr int kFallbackDpi = 300;

int PageDpi(const ImageRecord* page)
{
    const int dpi = (GetImageXDpi(page) + GetImageYDpi(page)) / 2;
    return dpi > 0 ? dpi : kFallbackDpi;
}

int PaperLevel(const ImageRecord* grey, int left, int top, int right, int bottom)
{
    // Every other row and column tells the share as well as all of them.
    const std::array<long long, 256> counts = CountGreyLevels(grey, left, top, right, bottom, 2);
    const long long pixels = static_cast<long long>((right - left + 1) / 2) * ((bottom - top + 1) / 2);
    const auto wanted = static_cast<long long>(kPaperShare * pixels);
    long long seen = 0;
    for (int level = 0; level < 256; ++level) {
        seen += counts[std::size_t(level)];
        if (seen > wanted)
            return level;
    }
    return 255;
}

// The grey page made black and white at the threshold into the empty
// record, normalised as a held page made black and white is: the grey page
// itself is not copied first (a page's copy took as long as its
// binarisation).
bool BinarizeRecognitionCopy(const ImageRecord* grey, int threshold, ImageRecord* bilevel)
{
    if (BinarizeGrey(bilevel, grey, threshold) != kImageOk)
        return false;
    NormaliseBilevel(&bilevel);
    return true;
}

// Levels are written into a copy of the grey page as 0 and 255 where the
// local threshold finds ink and paper, so the copy is then binarised by the
// record's own conversion.
bool BinarizeLocally(const ImageRecord* grey, ImageRecord* bilevel)
{
    const int width = GetImageWidth(grey);
    const int height = GetImageHeight(grey);
    const int window = std::max(2, PageDpi(grey) / kWindowsPerInch / 2);
    if (width < 2 * window + 3 || height < 2 * window + 3)
        return false;
    const OVPix source = PictureOfGreyRecord(grey);
    if (!source.IsValid())
        return false;
    Pix* result = nullptr;
    if (pixSauvolaBinarizeTiled(source.Get(), window, kSauvolaFactor, 1, 1, nullptr, &result) != 0)
        return false;
    const OVPix ink(result);
    ImageRecord* levels = NewImageRecord();
    if (levels == nullptr)
        return false;
    const bool copied = CopyImage(levels, grey) == kImageOk;
    for (int y = 0; copied && y < height; ++y) {
        std::uint8_t* row = GetImageRow(levels, y);
        const l_uint32* line = pixGetData(ink.Get()) + std::int64_t(y) * pixGetWpl(ink.Get());
        for (int x = 0; x < width; ++x)
            row[x] = GET_DATA_BIT(line, x) != 0 ? 0 : 255;
    }
    const bool made = copied && BinarizeRecognitionCopy(levels, 128, bilevel);
    FreeImageRecord(levels);
    return made;
}

bool IsPlainGrey(const ImageRecord* page)
{
    // The levels are the pixel values themselves (the grey pages the
    // loaders make), as the threshold reads them.
    return page != nullptr && GetImageKind(page) == kImageGrey;
}

} // namespace

bool OneThresholdServes(const ImageRecord* grey, int threshold)
{
    if (!IsPlainGrey(grey))
        return true;
    const int width = GetImageWidth(grey);
    const int height = GetImageHeight(grey);
    const int side = std::max(1, PageDpi(grey) / kTilesPerInch);
    int dark = 0;
    for (int top = 0; top < height; top += side) {
        for (int left = 0; left < width; left += side) {
            if (PaperLevel(grey, left, top, std::min(left + side, width), std::min(top + side, height)) < threshold)
                ++dark;
        }
    }
    return dark < kLeastDarkTiles;
}

EPageBinarization BinarizeRecognitionPage(const ImageRecord* grey, ImageRecord* bilevel)
{
    if (bilevel == nullptr || !IsPlainGrey(grey))
        return EPageBinarization::Failed;
    const int threshold = ComputeGreyThreshold(grey);
    if (threshold <= 0)
        return EPageBinarization::Failed;
    if (!OneThresholdServes(grey, threshold))
        return BinarizeLocally(grey, bilevel) ? EPageBinarization::FollowingLight : EPageBinarization::Failed;
    return BinarizeRecognitionCopy(grey, threshold, bilevel) ? EPageBinarization::OneThreshold
                                                             : EPageBinarization::Failed;
}

} // namespace ov
