/*
 * Degrades a grey page in place through a fixed chain of pixel steps. DegradePage draws its
 * settings from one seeded stream into a PageDegradation, then rotates, warps, moves the ink's
 * edges, blurs, applies gamma, adds noise, specks and gaps, and binarises last. Several steps go
 * on drawing from the same stream, so the order and number of draws decide what a seed gives.
 * Steps that read neighbouring pixels work from a copy or a buffer. Only the rotation is kept as a
 * transform, by which ApplyToBox moves boxes.
 */
#include "net-samples/DegradePage.h"

#include "net-samples/SampleRandom.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ov::samples {

namespace {

// Rounds before clamping, and clamps before the cast: a value of 256 cast straight to uchar would
// wrap to 0 and turn white into black.
uchar ClampGrey(double value)
{
    return static_cast<uchar>(std::clamp(std::lround(value), 0L, 255L));
}

// Elastic warp: every pixel is read from a point displaced by two slow
// sine waves of random phase and wavelength, bilinearly.
void WarpPage(QImage& page, double amplitude, CSampleRandom& random)
{
    const double waveX = random.Uniform(60.0, 240.0), waveY = random.Uniform(60.0, 240.0);
    const double phaseX = random.Uniform(0.0, 6.28), phaseY = random.Uniform(0.0, 6.28);
    const QImage source = page.copy();
    const int width = page.width(), height = page.height();
    // The sideways shift depends on the row alone and the vertical shift on the column alone, so
    // each sine is computed once per row or column instead of once per pixel.
    std::vector<double> shiftX(static_cast<std::size_t>(height)), shiftY(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y)
        shiftX[static_cast<std::size_t>(y)] = amplitude * std::sin(6.283185307 * y / waveY + phaseY);
    for (int x = 0; x < width; ++x)
        shiftY[static_cast<std::size_t>(x)] = amplitude * std::sin(6.283185307 * x / waveX + phaseX);
    for (int y = 0; y < height; ++y) {
        uchar* out = page.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Points off the page read its border pixels. With x = 10 and a shift of 0.3, sx is
            // 10.3, x0 is 10 and fx is 0.3, so neighbours of 100 and 200 give 130.
            const double sx = std::clamp(x + shiftX[static_cast<std::size_t>(y)], 0.0, width - 1.0);
            const double sy = std::clamp(y + shiftY[static_cast<std::size_t>(x)], 0.0, height - 1.0);
            const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
            const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
            const double fx = sx - x0, fy = sy - y0;
            const uchar* r0 = source.constScanLine(y0);
            const uchar* r1 = source.constScanLine(y1);
            const double top = r0[x0] + (r0[x1] - r0[x0]) * fx;
            const double bottom = r1[x0] + (r1[x1] - r1[x0]) * fx;
            out[x] = ClampGrey(top + (bottom - top) * fy);
        }
    }
}

// Erosion of the ink (the lightest of the cross) or dilation (the darkest),
// mixed with the page by `share`: on the grey edges of antialiased ink a
// share of the step moves the edge by about that share of a pixel.
void MorphPage(QImage& page, bool dilate, double share)
{
    // The neighbours must come from an untouched copy: read from the page itself, a dark pixel
    // just written would spread on along the whole row.
    const QImage source = page.copy();
    const int width = page.width(), height = page.height();
    for (int y = 0; y < height; ++y) {
        const uchar* above = source.constScanLine(std::max(0, y - 1));
        const uchar* row = source.constScanLine(y);
        const uchar* below = source.constScanLine(std::min(height - 1, y + 1));
        uchar* out = page.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const uchar values[5] = { row[x], row[std::max(0, x - 1)], row[std::min(width - 1, x + 1)], above[x], below[x] };
            const uchar moved = dilate ? *std::min_element(values, values + 5) : *std::max_element(values, values + 5);
            // A pixel of 200 whose darkest neighbour is 100 becomes 150 at a share of 0.5, and 100
            // at a share of 1.
            out[x] = share >= 1.0 ? moved : ClampGrey(row[x] + share * (moved - row[x]));
        }
    }
}

void GammaPage(QImage& page, double gamma)
{
    uchar table[256];
    // Black and white stay as they are; the greys between darken for a gamma above 1 and lighten
    // below it. Grey 128 becomes 97 at 1.4 and 157 at 0.7.
    for (int v = 0; v < 256; ++v)
        table[v] = ClampGrey(255.0 * std::pow(v / 255.0, gamma));
    for (int y = 0; y < page.height(); ++y) {
        uchar* row = page.scanLine(y);
        for (int x = 0; x < page.width(); ++x)
            row[x] = table[row[x]];
    }
}

// Gaussian noise drawn from a table of 4096 normal values of the page's
// stream: a full normal draw per pixel would cost more than every other
// step together.
void NoisePage(QImage& page, double deviation, CSampleRandom& random)
{
    std::vector<int> table(4096);
    for (int& value : table)
        value = static_cast<int>(std::lround(deviation * random.Gauss()));
    // The table is indexed by a xorshift stream seeded from the page's.
    std::uint32_t state = random.Next() | 1u;
    for (int y = 0; y < page.height(); ++y) {
        uchar* row = page.scanLine(y);
        for (int x = 0; x < page.width(); ++x) {
            // The seed has its lowest bit set because a state of zero would stay zero through
            // these shifts, and every pixel would get the same table entry.
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // The top 12 bits of the state give 0 to 4095, exactly the table's indices, so the
            // shift and the table size must change together.
            row[x] = static_cast<uchar>(std::clamp(row[x] + table[state >> 20], 0, 255));
        }
    }
}

// Small dark or light blots of 1 to 3 pixels across.
void SpeckPage(QImage& page, int specks, CSampleRandom& random)
{
    for (int i = 0; i < specks; ++i) {
        const int cx = random.Int(0, page.width() - 1), cy = random.Int(0, page.height() - 1);
        // Radius 0 marks one pixel, radius 1 a square of 3 by 3, cut off at the page's edges.
        const int radius = random.Int(0, 1);
        const uchar grey = random.Chance(0.7) ? 0 : 255;
        for (int y = std::max(0, cy - radius); y <= std::min(page.height() - 1, cy + radius); ++y)
            for (int x = std::max(0, cx - radius); x <= std::min(page.width() - 1, cx + radius); ++x)
                page.scanLine(y)[x] = grey;
    }
}

// Gaps of 1 to 3 pixels cut into the ink: where a scan's blur leaves a thin
// line lighter than the threshold, the line breaks. Each gap is put where
// ink is (tries on paper are dropped), so that thin lines are cut and
// heavy ink only notched.
void BreakPage(QImage& page, int gaps, CSampleRandom& random)
{
    for (int i = 0; i < gaps; ++i) {
        const int cx = random.Int(0, page.width() - 1), cy = random.Int(0, page.height() - 1);
        const int across = random.Int(1, 3);
        const bool vertical = random.Chance(0.5);
        // The test follows all four draws, so a dropped try uses up as much of the stream as a cut
        // one.
        if (page.constScanLine(cy)[cx] >= 128)
            continue;
        // The strip lies across the stroke it is meant for: one pixel high for an upright stroke,
        // one pixel wide for a level one.
        const int width = vertical ? across : 1, height = vertical ? 1 : across;
        for (int y = std::max(0, cy - height / 2); y <= std::min(page.height() - 1, cy + height / 2); ++y)
            for (int x = std::max(0, cx - width / 2); x <= std::min(page.width() - 1, cx + width / 2); ++x)
                page.scanLine(y)[x] = 255;
    }
}

// A grey equal to the threshold turns white: at 110, 109 becomes 0 and 110 becomes 255.
void BinarisePage(QImage& page, int threshold)
{
    for (int y = 0; y < page.height(); ++y) {
        uchar* row = page.scanLine(y);
        for (int x = 0; x < page.width(); ++x)
            row[x] = row[x] < threshold ? 0 : 255;
    }
}

} // namespace

QRect PageDegradation::ApplyToBox(const QRect& box) const
{
    // The pixel rectangle's outer edges, mapped and rounded outwards.
    const QRectF outer(box.left(), box.top(), box.width(), box.height());
    const QRectF mapped = transform.mapRect(outer);
    // QRect's right and bottom are the last pixels inside, hence the minus 1. Unrotated, a box
    // from 10 of width 5 has its edges at 10 and 15 and comes back as 10 to 14.
    return QRect(QPoint(static_cast<int>(std::floor(mapped.left())), static_cast<int>(std::floor(mapped.top()))),
                 QPoint(static_cast<int>(std::ceil(mapped.right())) - 1, static_cast<int>(std::ceil(mapped.bottom())) - 1));
}

// Blurs along the rows into floats, then down the columns, which equals the two-dimensional
// Gaussian at far fewer products. Rounding to grey happens only once, at the end.
void BlurPage(QImage& page, double sigma)
{
    // Also keeps the division by sigma squared below from meeting zero; DegradePage passes 0 when
    // the resampling has used up the whole blur.
    if (sigma <= 0)
        return;
    // Three sigmas on each side: sigma 0.3 gives radius 1 and 3 weights, sigma 1.2 gives radius 4
    // and 9 weights.
    const int radius = std::max(1, static_cast<int>(std::ceil(3.0 * sigma)));
    std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
    float sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[static_cast<std::size_t>(i + radius)] = static_cast<float>(std::exp(-0.5 * i * i / (sigma * sigma)));
    // Weights that add up to 1 keep flat areas at their grey; the cut-off tails would otherwise
    // change it.
    for (float& k : kernel)
        k /= sum;
    // Rows are padded with their edge pixels, so that both passes run over
    // plain arrays (the compiler vectorises them).
    const int width = page.width(), height = page.height();
    std::vector<float> rows(static_cast<std::size_t>(width) * height);
    std::vector<float> padded(static_cast<std::size_t>(width + 2 * radius));
    for (int y = 0; y < height; ++y) {
        const uchar* row = page.constScanLine(y);
        for (int x = 0; x < width + 2 * radius; ++x)
            padded[static_cast<std::size_t>(x)] = row[std::clamp(x - radius, 0, width - 1)];
        float* out = rows.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            float value = 0;
            for (int i = 0; i <= 2 * radius; ++i)
                value += kernel[static_cast<std::size_t>(i)] * padded[static_cast<std::size_t>(x + i)];
            out[x] = value;
        }
    }
    std::vector<float> sums(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (int i = -radius; i <= radius; ++i) {
            const float weight = kernel[static_cast<std::size_t>(i + radius)];
            // Whole rows are added up, so the inner loop runs along memory; rows beyond the top or
            // bottom repeat the edge row.
            const float* source = rows.data() + static_cast<std::size_t>(std::clamp(y + i, 0, height - 1)) * width;
            for (int x = 0; x < width; ++x)
                sums[static_cast<std::size_t>(x)] += weight * source[x];
        }
        uchar* out = page.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = ClampGrey(sums[static_cast<std::size_t>(x)]);
    }
}

void RotatePage(QImage& page, const QTransform& transform)
{
    // White shows in the corners that the turned page leaves uncovered. The result goes back to
    // one byte per pixel, which the other steps rely on.
    QImage rotated(page.size(), QImage::Format_ARGB32_Premultiplied);
    rotated.fill(Qt::white);
    {
        QPainter painter(&rotated);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setTransform(transform);
        painter.drawImage(0, 0, page);
    }
    page = rotated.convertToFormat(QImage::Format_Grayscale8);
}

PageDegradation DegradePage(QImage& page, std::uint32_t seed, double letterHeight)
{
    CSampleRandom random(seed);
    PageDegradation done;
    // Adding, removing or reordering a draw from here on changes the later values for the same
    // seed.
    done.rotation = random.Uniform(-kDegradeMaxRotation, kDegradeMaxRotation);
    done.warp = random.Chance(0.5) ? random.Uniform(0.2, kDegradeMaxWarp) : 0.0;
    done.morphology = random.Chance(kDegradeMorphologyShare) ? (random.Chance(0.5) ? -1 : 1) : 0;
    done.blur = random.Uniform(kDegradeMinBlur, kDegradeMaxBlur);
    done.gamma = random.Uniform(0.7, 1.4);
    done.noise = random.Uniform(0.0, 18.0);
    done.specks = static_cast<int>(page.width() * static_cast<double>(page.height()) * random.Uniform(0.0, 1e-4));
    done.threshold = random.Chance(kDegradeThresholdShare) ? random.Int(kDegradeMinThreshold, kDegradeMaxThreshold) : -1;
    done.breaks = random.Chance(kDegradeBreakShare)
        ? static_cast<int>(page.width() * static_cast<double>(page.height()) * random.Uniform(0.0, kDegradeMaxBreaksPerPixel))
        : 0;
    // Takes no draws, so a seed's stream is the same with or without a letter height. Height 20
    // gives a share of a third and a blur of at most 0.8.
    if (letterHeight > 0.0) {
        done.morphologyShare = std::min(1.0, letterHeight / kDegradeFullPixelLetter);
        done.blur = std::min(done.blur, std::max(kDegradeMinBlur, kDegradeBlurPerLetter * letterHeight));
        // Variances of successive blurs add up, so the resampling's is subtracted, twice with a
        // warp. Blur 0.8 with a warp leaves sqrt(0.64 - 0.333), about 0.55; blur 0.4 leaves
        // nothing.
        const double resampled = kDegradeResamplingVariance * (done.warp > 0 ? 2.0 : 1.0);
        done.gaussianBlur = std::sqrt(std::max(0.0, done.blur * done.blur - resampled));
    } else {
        done.gaussianBlur = done.blur;
    }

    const QPointF centre(page.width() / 2.0, page.height() / 2.0);
    // Points pass through these calls from last to first: the centre moves to the origin, the page
    // turns, and the centre moves back.
    done.transform = QTransform().translate(centre.x(), centre.y()).rotate(done.rotation).translate(-centre.x(), -centre.y());
    RotatePage(page, done.transform);
    if (done.warp > 0)
        WarpPage(page, done.warp, random);
    if (done.morphology != 0)
        MorphPage(page, done.morphology > 0, done.morphologyShare);
    BlurPage(page, done.gaussianBlur);
    GammaPage(page, done.gamma);
    NoisePage(page, done.noise, random);
    // Specks and gaps come after blur and noise, so their edges stay sharp and their greys pure.
    SpeckPage(page, done.specks, random);
    BreakPage(page, done.breaks, random);
    if (done.threshold >= 0)
        BinarisePage(page, done.threshold);
    return done;
}

} // namespace ov::samples

