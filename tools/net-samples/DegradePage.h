#pragma once

// DegradePage: makes a clean training page look scanned, from a seed: a
// slight rotation, an elastic warp, 1-pixel erosion or dilation, blur,
// gamma, noise, specks, gaps cut into the ink and, now and then,
// re-binarisation. A scan binarised at up to some 70 % grey thickens thin
// strokes by as much as a pixel and breaks the thinnest where its blur left
// them light; the threshold runs from 43 % to 71 %, and nearly half the
// degraded pages are binarised. The truth boxes
// follow the rotation (ApplyToBox). Grey pages (QImage::Format_Grayscale8);
// any thread.
//
// Pages of text say their letter height: a scan does not take a whole pixel
// off the strokes of small print, nor blur it by as much as large print, so
// the erosion or dilation becomes a share of a pixel in grey (a whole pixel
// from kDegradeFullPixelLetter up) and the blur is bounded by the letter
// height. Their blur is the scan's whole blur: the bilinear resampling of
// the rotation and of the warp already blurs the page, so the Gaussian adds
// only what is left (a scanner's optics blur once; drawn on top of the
// resampling, the hairlines of small print came out far lighter than a
// 300 dpi scan leaves them, and re-binarisation cut every one). Pages of no
// letter height are degraded as before, seed for seed.

#include <QRect>
#include <QTransform>

#include <cstdint>

class QImage;

namespace ov::samples {

// What one degradation did; every value within its bound below.
struct PageDegradation {
    double rotation = 0; // degrees, |rotation| <= kDegradeMaxRotation
    double warp = 0; // elastic displacement amplitude, pixels
    int morphology = 0; // -1 erosion (thinner ink), 0 none, 1 dilation
    double morphologyShare = 1; // the share of a pixel the ink loses or gains, 0..1
    double blur = 0; // the scan's blur, sigma in pixels, 0 or kDegradeMinBlur..kDegradeMaxBlur
    double gaussianBlur = 0; // sigma of the Gaussian step, pixels, at most blur
    double gamma = 1;
    double noise = 0; // grey-level deviation of the added noise
    int specks = 0; // specks added
    int breaks = 0; // gaps tried in the ink (only those on ink are cut)
    int threshold = -1; // re-binarisation threshold; -1 for none
    QTransform transform; // where the rotation took each page point

    // The box of the rotated rectangle, clipped to nothing.
    QRect ApplyToBox(const QRect& box) const;
};

constexpr double kDegradeMaxRotation = 1.5;
constexpr double kDegradeMinBlur = 0.3;
constexpr double kDegradeMaxBlur = 1.2;
constexpr double kDegradeMaxWarp = 1.0;
// Re-binarisation: the share of pages, and the threshold's grey levels.
constexpr double kDegradeThresholdShare = 0.45;
constexpr int kDegradeMinThreshold = 110;
constexpr int kDegradeMaxThreshold = 180;
// The share of pages eroded or dilated.
constexpr double kDegradeMorphologyShare = 0.4;
// The share of pages with gaps cut into their ink, and the most gaps tried
// per pixel of the page.
constexpr double kDegradeBreakShare = 0.3;
constexpr double kDegradeMaxBreaksPerPixel = 5e-4;
// Letters (capitals) this high or higher lose or gain a whole pixel.
constexpr double kDegradeFullPixelLetter = 60.0;
// The blur's sigma is at most this share of the letter height.
constexpr double kDegradeBlurPerLetter = 0.04;
// The variance (pixels squared, per axis) that one bilinear resampling at a
// random sub-pixel offset f adds: f (1 - f), on average 1/6.
constexpr double kDegradeResamplingVariance = 1.0 / 6.0;

// Degrades the grey page in place and answers what was done; a positive
// `letterHeight` (pixels) scales the stroke change and bounds the blur.
PageDegradation DegradePage(QImage& page, std::uint32_t seed, double letterHeight = 0.0);

// The single steps, for the tests and for recipes that want one alone.
void BlurPage(QImage& page, double sigma);
void RotatePage(QImage& page, const QTransform& transform);

} // namespace ov::samples
