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

// The resolution the recogniser's lengths were made at, and the range of
// resolutions a scanner states that pages are read at it from.
constexpr int kReadingDpi = 300;
constexpr int kLeastScannerDpi = 150;
constexpr int kMostScannerDpi = 600;
// Staves too small to read are told from other fine ink (small print, a
// tint) by the share of the paper runs between ink that their spaces
// take: at least one run in this many.
constexpr int kStaffPaperShare = 4;

// A page turned by less than this is set straight, where it needs it, by
// the recogniser's own retry, whose whole-pixel shears keep its strokes as
// they were scanned; beyond it those steps break thin staff lines into
// waves that the staff finder loses (a page turned by 2 degrees lost whole
// staves), and the page is turned smoothly before it is read. Leptonica's
// measure is believed from this confidence up (its own deskew's bound).
constexpr double kLeastTurnDegrees = 1.5;
constexpr float kLeastTurnConfidence = 3.0F;
constexpr double kRadiansPerDegree = 0.017453292519943295;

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

// Staves of lines the spacing and thickness give read as the recogniser's
// lengths were made (fractions of pixels, as a scaled page will have them).
bool IsReadable(double spacing, double thickness)
{
    return spacing <= kMostReadSpacing && spacing >= kLeastReadSpacing
           && (spacing >= kLeastThinLineSpacing || thickness >= kLeastReadThickness);
}

// The most common heights of the ink runs and of the paper runs between
// two ink runs, down every few columns of the page's middle: on a page of
// music, the staff lines' thickness and the spaces between them (the paper
// around the music runs on for lengths that differ, and makes no peak).
struct SRunModes {
    int ink = 0;
    int paper = 0;
    // The commonest paper run is as common as a staff's spaces make it.
    bool staffLike = false;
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
    SRunModes modes{ Mode(inkRuns), Mode(paperRuns) };
    long long paperTotal = 0;
    for (const long long count : paperRuns)
        paperTotal += count;
    modes.staffLike = modes.paper > 0 && paperRuns[std::size_t(modes.paper)] * kStaffPaperShare >= paperTotal;
    return modes;
}

// The factor by which a page that states a scanner's resolution is read
// at the recogniser's, or near it; 0 for any other page. Scaled by a whole
// factor, a page's strokes keep the proportions they were scanned with:
// staves scaled to a spacing instead lost up to a twentieth of their notes,
// as a factor a little off the ratio of resolutions does, and a page
// enlarged by less than twice spreads each pixel over one or two and
// thickens its strokes unevenly (pages of small staves at 200 dots per inch
// lost up to a quarter of their notes so, where enlarged twice they read
// nearly all). Below 300 dots per inch a page of one-pixel staff lines is
// scaled to the staff spacing instead (enlarged twice at 200 dots per
// inch, such staves lost some of their beams).
double ResolutionFactor(int dpi, int lineThickness)
{
    if (dpi < kLeastScannerDpi || dpi > kMostScannerDpi)
        return 0.0;
    if (dpi >= kReadingDpi)
        return dpi % kReadingDpi == 0 ? static_cast<double>(kReadingDpi) / dpi : 0.0;
    if (kReadingDpi % dpi == 0)
        return static_cast<double>(kReadingDpi / dpi);
    return lineThickness >= kLeastReadThickness ? std::ceil(static_cast<double>(kReadingDpi) / dpi) : 0.0;
}

} // namespace

SReadingScale ReadingScale(const ImageRecord* bilevel)
{
    const SRunModes modes = MeasureRunModes(bilevel);
    SReadingScale scale;
    scale.spacing = modes.Spacing();
    if (scale.spacing == 0)
        return scale;
    if (scale.spacing < kLeastReadableSpacing) {
        scale.tooSmall = modes.staffLike;
        return scale;
    }
    const double factor = ResolutionFactor((GetImageXDpi(bilevel) + GetImageYDpi(bilevel)) / 2, modes.ink);
    if (factor > 0.0 && IsReadable(scale.spacing * factor, modes.ink * factor)) {
        scale.factor = factor;
        return scale;
    }
    if (!IsReadable(scale.spacing, modes.ink))
        scale.factor = static_cast<double>(kReadingSpacing) / scale.spacing;
    return scale;
}

double PageTurn(const ImageRecord* bilevel)
{
    const OVPix picture = PictureOfBilevelRecord(bilevel);
    l_float32 degrees = 0.0F;
    l_float32 confidence = 0.0F;
    if (!picture.IsValid() || pixFindSkew(picture.Get(), &degrees, &confidence) != 0)
        return 0.0;
    return confidence >= kLeastTurnConfidence && std::abs(degrees) >= kLeastTurnDegrees ? degrees : 0.0;
}

bool TransformPageRecord(ImageRecord** page, const SPageTransform& transform)
{
    const double factor = transform.factor;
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
    OVPix picture = PictureOfGreyRecord(levels);
    FreeImageBlock(&grey);
    if (!picture.IsValid())
        return false;
    // Leptonica interpolates when it enlarges and averages when it shrinks.
    if (factor != 1.0)
        picture.Reset(pixScale(picture.Get(), static_cast<float>(factor), static_cast<float>(factor)));
    if (picture.IsValid() && transform.degrees != 0.0)
        picture.Reset(pixRotate(picture.Get(), static_cast<float>(transform.degrees * kRadiansPerDegree),
                                L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0));
    ImageRecord result{};
    if (!picture.IsValid() || !GreyRecordOfPicture(&result, picture.Get(), ScaledDpi(dpi, factor)))
        return false;
    FreeImageBlock(*page);
    **page = result;
    return kind == kImageGrey || BinarizeHeldImage(page, 128) == 0;
}

} // namespace ov
