/*
 * Groups the ink of a region picture into text lines. BuildLines cuts the picture into blobs,
 * drops specks and blobs outside the bands, joins dots to their letters in MergeBlobs, and then
 * calls ExtractLine until it returns null. The steps share m_blobs: each line moves its blobs out
 * of the list, so the next starts from the highest blob left. The band filter and the early stop
 * of the joining rely on blobs sorted by top. Cutting clears the picture's ink, so another
 * BuildLines needs a new picture from SetImage first.
 */
#include "Recognition/ocr/BlobLineFinder.h"

#include "ImageEditor/Records/Image.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

// Blobs further apart vertically than this never merge.
constexpr int kMergeReach = 100;
// Blobs whose tops lie this close to the highest one start a line together.
constexpr int kLineTopSpread = 8;
constexpr int kLineSample = 100;

bool TopAbove(const CBlob& a, const CBlob& b)
{
    return a.m_nTop < b.m_nTop;
}

// `inner` lies horizontally within `outer`, with `leftSlack` pixels of
// slack on the left and 4 on the right.
bool WithinColumns(const CBlob& inner, const CBlob& outer, int leftSlack)
{
    // With outer in columns 10 to 29, the last column of inner may be 34 at most (10 + 20 + 4).
    return inner.m_nLeft >= outer.m_nLeft - leftSlack &&
           inner.m_nLeft + inner.m_nWidth - 1 <= outer.m_nLeft + outer.m_nWidth + 4;
}

} // namespace

CBlobLineFinder::CBlobLineFinder() = default;

CBlobLineFinder::~CBlobLineFinder() = default;

void CBlobLineFinder::SetImage(CImage* image)
{
    m_pImage.reset(image);
}

void CBlobLineFinder::SetTextBands(const std::vector<CRect>& bands)
{
    m_bands = bands;
}

void CBlobLineFinder::BuildLines()
{
    if (!m_pImage || m_pImage->IsEmpty())
        return;
    m_blobs = ExtractBlobs(*m_pImage);
    m_blobs.erase(std::remove_if(m_blobs.begin(), m_blobs.end(), IsTinyBlob), m_blobs.end());
    KeepBlobsInBands();
    MergeBlobs(true);
    int meanHeight = 0;
    if (!m_blobs.empty()) {
        double heights = 0.0;
        for (const CBlob& blob : m_blobs)
            heights += blob.m_nHeight;
        meanHeight = static_cast<int>(heights / static_cast<double>(m_blobs.size()));
    }
    while (std::unique_ptr<CBlobLine> line = ExtractLine(meanHeight))
        m_lines.push_back(std::move(line));
    m_blobs.clear();
}

void CBlobLineFinder::KeepBlobsInBands()
{
    std::stable_sort(m_blobs.begin(), m_blobs.end(), TopAbove);
    if (m_bands.empty())
        return;
    std::size_t band = 0;
    std::vector<CBlob> kept;
    kept.reserve(m_blobs.size());
    for (CBlob& blob : m_blobs) {
        if (blob.m_nTop > m_bands[band].bottom) {
            // One band on per blob: a blob below the next band too is
            // dropped by the test that follows.
            if (++band == m_bands.size())
                break;
        }
        const CRect& current = m_bands[band];
        if (blob.m_nTop >= current.top && blob.m_nTop + blob.m_nHeight - 1 <= current.bottom)
            kept.push_back(std::move(blob));
    }
    m_blobs = std::move(kept);
}

bool CBlobLineFinder::IsDot(CBlob& blob) const
{
    // The answer is kept in the blob and survives Merge, so a joined blob still answers as p did
    // before the join.
    if (blob.m_nDotState >= 0)
        return blob.m_nDotState == 1;
    const auto decide = [&blob](bool dot) {
        blob.m_nDotState = dot ? 1 : 0;
        return dot;
    };
    const int width = blob.m_nWidth;
    const int height = blob.m_nHeight;
    const CImage* picture = blob.GetImage();
    if (picture == nullptr || width < 1 || height < 1)
        return decide(false);
    const double ratio = static_cast<double>(width) / height;
    // Small boxes get more room, as one pixel changes their ratio more: 6 x 8 (0.75) passes, 9 x
    // 12 (0.75) fails.
    if (std::max(width, height) < 10 ? ratio < 0.65 || ratio > 1.4 : ratio < 0.8 || ratio > 1.2)
        return decide(false);
    if (static_cast<long long>(blob.m_nTop) + height > static_cast<long long>(m_pImage->GetHeight()) - 2)
        return decide(false);
    // Leaves out the rim, where a round dot lacks ink at the corners. An 8 x 8 box is tested on
    // its inner 4 x 4, where 15 of 16 pixels must be ink. The margins always leave at least one
    // pixel, so the division below is defined.
    const int margin = width > 4 && height > 4 ? 2 : width > 2 && height > 2 ? 1 : 0;
    const int right = std::min(width - margin, picture->GetWidth());
    const int bottom = std::min(height - margin, picture->GetHeight());
    int ink = 0;
    for (int y = margin; y < bottom; ++y) {
        for (int x = margin; x < right; ++x)
            ink += picture->GetPixel(x, y) == 0 ? 1 : 0;
    }
    const double inner = static_cast<double>(height - 2 * margin) * (width - 2 * margin);
    return decide(ink / inner >= 0.9);
}

void CBlobLineFinder::MergeBlobs(bool sort)
{
    if (sort)
        std::stable_sort(m_blobs.begin(), m_blobs.end(), TopAbove);
    // Sorted by top, every later blob is at least as far below: the scans
    // may stop at the first one out of reach.
    const auto gapOf = [](const CBlob& p, const CBlob& q) { return q.m_nTop - p.m_nTop - p.m_nHeight; };

    // Measures the gaps below in a pass of its own: the joining pass reads the gap of q, which
    // comes later in the list.
    for (std::size_t i = 0; i < m_blobs.size(); ++i) {
        CBlob& p = m_blobs[i];
        for (std::size_t j = i + 1; j < m_blobs.size(); ++j) {
            const CBlob& q = m_blobs[j];
            // From p's last row to q's top: p in rows 10 to 12 and q from row 15 give 3. Zero or
            // less means q starts no lower than p's last row.
            const int h = gapOf(p, q) + 1;
            if (h > kMergeReach) {
                if (sort)
                    break;
                continue;
            }
            if (WithinColumns(p, q, 0))
                p.m_nBelowGap = std::min(p.m_nBelowGap, h);
        }
    }

    for (std::size_t i = 0; i < m_blobs.size(); ++i) {
        for (std::size_t j = i + 1; j < m_blobs.size(); ++j) {
            CBlob& p = m_blobs[i];
            CBlob& q = m_blobs[j];
            const int gap = gapOf(p, q);
            if (gap >= kMergeReach) {
                if (sort)
                    break;
                continue;
            }
            const int h = gap + 1;
            // Records how near a blob that starts well above q stands on its left. When q is later
            // the upper one, it joins a letter below as its dot only if that letter is nearer than
            // this gap.
            if (q.m_nLeft > p.m_nLeft && q.m_nTop < p.m_nTop + p.m_nHeight - 1 && p.m_nTop < q.m_nTop - q.m_nHeight)
                q.m_nLeftGap = std::min(q.m_nLeftGap, q.m_nLeft - p.m_nLeft - p.m_nWidth + 1);
            if (h > p.m_nBelowGap)
                continue;

            bool merge = false;
            bool umlaut = false;
            if (IsDot(p) && IsDot(q)) {
                const int s = std::min(p.m_nHeight, q.m_nHeight);
                const CBlob& leftOne = p.m_nLeft <= q.m_nLeft ? p : q;
                const CBlob& rightOne = p.m_nLeft <= q.m_nLeft ? q : p;
                const bool apart = rightOne.m_nLeft >= leftOne.m_nLeft + leftOne.m_nWidth;
                const int distance = rightOne.m_nLeft - (leftOne.m_nLeft + leftOne.m_nWidth) + 1;
                // Two dots side by side: 4 x 4 dots at columns 10 and 17 with equal tops have
                // distance 4, under 2 * 4.
                umlaut = s * 0.5 > q.m_nTop - p.m_nTop && apart && distance < 2 * s;
                merge = umlaut;
            }
            if (!merge && h > 0) {
                // A dot above a taller blob: a dot 4 high over a letter 20 high joins up to h = 9,
                // as h must be under both 20 / 2 and 3 * 4.
                if (WithinColumns(p, q, 0) && h < q.m_nHeight / 2 && h < p.m_nLeftGap && h < 3 * p.m_nHeight &&
                    2 * p.m_nHeight < q.m_nHeight) {
                    if (!IsDot(p))
                        continue;
                    merge = true;
                } else if (WithinColumns(q, p, 5) && h < p.m_nHeight / 2 && h < q.m_nBelowGap &&
                           h < 3 * q.m_nHeight && 2 * q.m_nHeight < p.m_nHeight) {
                    // A dot below a taller blob, and nearer to it than to the next blob that spans
                    // the dot from beneath.
                    if (!IsDot(q))
                        continue;
                    merge = true;
                }
            }
            if (!merge && h < 0 && q.m_nLeft >= p.m_nLeft &&
                q.m_nLeft + q.m_nWidth - 1 <= p.m_nLeft + p.m_nWidth - 1 && p.m_nHeight > -h) {
                if (!IsDot(q))
                    continue;
                merge = true;
            }
            // Two dots one above the other; with q 4 high, h may be 7 at most.
            if (!merge && h > 0 && WithinColumns(p, q, 5) && h < 2 * q.m_nHeight && IsDot(q) && IsDot(p))
                merge = true;
            if (!merge)
                continue;

            // In a sorted list p starts no lower than q, so the union keeps p's top and the list
            // stays sorted.
            p.Merge(q);
            m_blobs.erase(m_blobs.begin() + static_cast<std::ptrdiff_t>(j));
            if (umlaut) {
                CBlob& dots = m_blobs[i];
                dots.m_nUmlautMark = 0;
                // Index j now holds the blob that followed q. The first letter found under the
                // pair gets the mark: dots from row 10 and a letter from row 18 give 8.
                for (std::size_t k = j; k < m_blobs.size(); ++k) {
                    CBlob& t = m_blobs[k];
                    const int d = t.m_nTop - dots.m_nTop - dots.m_nHeight + 1;
                    if (d > 0 && WithinColumns(dots, t, 5) && d < t.m_nHeight / 2 && d < dots.m_nLeftGap &&
                        d < 3 * dots.m_nHeight && 2 * dots.m_nHeight < t.m_nHeight) {
                        t.m_nUmlautMark = t.m_nTop - dots.m_nTop;
                        break;
                    }
                }
            }
            break;
        }
    }
}

std::unique_ptr<CBlobLine> CBlobLineFinder::ExtractLine(int meanHeight)
{
    if (m_blobs.empty())
        return nullptr;
    int minTop = 100000;
    for (const CBlob& blob : m_blobs)
        minTop = std::min(minTop, blob.m_nTop);
    int n = 0;
    double tops = 0.0;
    double bottoms = 0.0;
    for (const CBlob& blob : m_blobs) {
        if (n == kLineSample)
            break;
        if (blob.m_nTop < minTop + kLineTopSpread) {
            ++n;
            tops += blob.m_nTop;
            bottoms += blob.m_nTop + blob.m_nHeight - 1;
        }
    }
    const double meanTop = tops / n;
    const double meanBottom = bottoms / n;
    int m = static_cast<int>(meanBottom - meanTop + 0.5);
    double limit = meanBottom;
    // With few blobs at the top, the mean height of the remaining text counts for half: meanHeight
    // 20 and m 10 give 15.
    if (n < 8) {
        m = (meanHeight + m) / 2;
        limit = m + meanTop;
    }
    const int w = static_cast<int>(limit + 0.5);

    // The leftmost of the blobs passing the test, the earlier on a tie.
    const auto takeLeftmost = [this](auto passes) -> std::ptrdiff_t {
        std::ptrdiff_t best = -1;
        for (std::size_t k = 0; k < m_blobs.size(); ++k) {
            if (passes(m_blobs[k]) && (best < 0 || m_blobs[k].m_nLeft < m_blobs[static_cast<std::size_t>(best)].m_nLeft))
                best = static_cast<std::ptrdiff_t>(k);
        }
        return best;
    };

    std::ptrdiff_t first = takeLeftmost([w](const CBlob& blob) { return blob.m_nHeight / 2 + blob.m_nTop <= w; });
    if (first < 0)
        return nullptr;
    auto line = std::make_unique<CBlobLine>();
    line->m_pFinder = this;
    line->m_blobs.push_back(std::move(m_blobs[static_cast<std::size_t>(first)]));
    m_blobs.erase(m_blobs.begin() + first);
    int d = line->m_blobs.back().m_nLeft;
    int e = static_cast<int>((meanTop + meanBottom) * 0.5 + 0.5);
    for (;;) {
        // Only the downward distance is limited, so a high mark passes: with m = 20 the middle may
        // lie up to 14 rows below e. The test against d keeps the line in order from left to
        // right.
        const std::ptrdiff_t next = takeLeftmost([&](const CBlob& blob) {
            return blob.m_nHeight / 2 + blob.m_nTop - e < (3 * m) / 4 && blob.m_nLeft >= d;
        });
        if (next < 0)
            break;
        line->m_blobs.push_back(std::move(m_blobs[static_cast<std::size_t>(next)]));
        m_blobs.erase(m_blobs.begin() + next);
        const CBlob& taken = line->m_blobs.back();
        d = taken.m_nLeft;
        // Lets the line follow a slant, while small marks do not move it: e = 50 and a middle at
        // 58 give (150 + 58) / 4 = 52.
        if (taken.m_nWidth > 5 || taken.m_nHeight > m / 2)
            e = (3 * e + taken.m_nHeight / 2 + taken.m_nTop) / 4;
    }
    return line;
}

} // namespace ov
