#include "Recognition/PageScaling.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageScaling.h"
#include "ImageEditor/Records/StaffLineRuns.h"
#include "Recognition/GreyPicture.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cmath>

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
// The resolution the recogniser's lengths were made at, and the range of
// resolutions a scanner states that pages are read at it from.
constexpr int kReadingDpi = 300;
constexpr int kLeastScannerDpi = 150;
constexpr int kMostScannerDpi = 600;
// A page turned by less than this is set straight, where it needs it, by
// the recogniser's own retry, whose whole-pixel shears keep its strokes as
// they were scanned; beyond it those steps break thin staff lines into
// waves that the staff finder loses (a page turned by 2 degrees lost whole
// staves), and the page is turned smoothly before it is read. Leptonica's
// measure is believed from this confidence up (its own deskew's bound).
constexpr double kLeastTurnDegrees = 1.5;
constexpr float kLeastTurnConfidence = 3.0F;
constexpr double kRadiansPerDegree = 0.017453292519943295;

int ScaledDpi(int dpi, double factor)
{
    return static_cast<int>(std::lround(dpi * factor));
}

// Staves of lines the spacing and thickness give read as the recogniser's
// lengths were made (fractions of pixels, as a scaled page will have them).
bool IsReadable(double spacing, double thickness)
{
    return spacing <= kMostReadSpacing && spacing >= kLeastReadSpacing
           && (spacing >= kLeastThinLineSpacing || thickness >= kLeastReadThickness);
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
    const SStaffLineRuns lines = MeasureStaffLineRuns(bilevel);
    SReadingScale scale;
    scale.spacing = lines.Spacing();
    if (scale.spacing == 0)
        return scale;
    if (scale.spacing < kLeastReadableSpacing) {
        scale.tooSmall = lines.staffLike;
        return scale;
    }
    const double factor = ResolutionFactor((GetImageXDpi(bilevel) + GetImageYDpi(bilevel)) / 2, lines.thickness);
    if (factor > 0.0 && IsReadable(scale.spacing * factor, lines.thickness * factor)) {
        scale.factor = factor;
        return scale;
    }
    if (!IsReadable(scale.spacing, lines.thickness))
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
