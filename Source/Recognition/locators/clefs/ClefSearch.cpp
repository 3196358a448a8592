/*
 * Cuts column profiles into clef candidates, picks winners among the rated ones and judges a
 * winning rectangle's kind and shape. A matcher hands ScanClefRuns a profile and a callback; the
 * callback rates each column range and, inside a staff, offers it to a CClefChangeSelection, which
 * holds one best until a disjoint candidate or Finish sends it on. At a staff start
 * ChooseStartClef weighs the matchers' best scores instead. The selection alone keeps state
 * between calls, and its owner must call Finish or lose the held clef.
 */
#include "Recognition/locators/clefs/ClefSearch.h"

#include "Recognition/RecognitionGeometry.h"
#include "Recognition/page/RlePage.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

constexpr double kTrebleAccept = 0.64;
constexpr double kBassAccept = 0.66;
constexpr double kCAccept = 0.55;
constexpr double kChangeAccept = 0.86;

} // namespace

int ChooseStartClef(double treble, double bass, double c)
{
    if (treble <= kTrebleAccept && bass <= kBassAccept && c <= kCAccept)
        return -kClefPercussion;
    if (treble > kTrebleAccept && treble >= bass && treble >= c)
        return kClefTreble;
    if (bass > kBassAccept && bass >= c)
        return kClefBass;
    if (c > kCAccept)
        return -3;
    // Reached when a score passes its own mark but loses to one that fails its mark: treble 0.645
    // with bass 0.655 and C 0.5 gives no clef.
    return 0;
}

int CClefKind(const TRect16& glyph, int staffTop, int staffBottom)
{
    const int above = glyph.top - staffTop;
    const int below = staffBottom - glyph.bottom;
    // For a staff 32 high the limit is 34 / 4 = 8: gaps of 2 above and 9 below differ by 7 and
    // give alto, gaps of 0 and 10 give tenor.
    if (std::abs(above - below) < (staffBottom - staffTop + 2) / 4)
        return kClefAlto;
    return above < below ? kClefTenor : kClefMezzoSoprano;
}

void ScanClefRuns(const std::int16_t* p, int width, int thr, int height, int remembered,
                  const std::function<void(int first, int last)>& rate, int lineThickness)
{
    struct SRun {
        int start = -1;
        int end = -1;
    };
    SRun runs[3];
    remembered = remembered < 0 ? 0 : remembered > 3 ? 3 : remembered;
    const auto rateIfFits = [&](int first, int last) {
        if (last - first >= height / 4 && last - first <= height)
            rate(first, last);
        const int glyphEnd = lineThickness > 0 ? GlyphRightEnd(p, width, last, lineThickness) : last;
        if (glyphEnd > last && glyphEnd - first >= height / 4 && glyphEnd - first <= height)
            rate(first, glyphEnd);
    };
    int end = 0;
    for (;;) {
        int j = end + 1;
        while (j < width && p[j] <= thr)
            ++j;
        if (j >= width)
            return;
        int start = j;
        while (start > 0 && p[start - 1] > thr)
            --start;
        int dips = 0;
        int k = j + 1;
        for (; k < width; ++k) {
            if (p[k] <= 5 * thr / 6)
                break;
            // With thr 10 a column of 8 or less ends the run, while 9 or 10 is a dip and the third
            // dip in a row ends it. A stronger column cuts the count to a quarter, so a ragged
            // glyph stays in one run.
            if (p[k] <= thr) {
                if (++dips > (thr >> 2))
                    break;
            } else {
                dips >>= 2;
            }
        }
        const int runEnd = k - 1;
        rateIfFits(start, runEnd);
        // A block rest standing against the clef's left side (a half rest
        // ending the bar before a change of clef) starts the run with half a
        // space or more of columns of one ink: the clef is rated from after
        // them too.
        int flat = start;
        while (flat < runEnd && p[flat + 1] == p[start])
            ++flat;
        if (8 * (flat - start + 1) >= height && flat < runEnd)
            rateIfFits(flat + 1, runEnd);
        int candidateStart = start;
        for (int r = 0; r < remembered; ++r) {
            // The runs are newest first and a merge cannot skip one, so the first that is unset,
            // too far left or behind too wide a gap ends the merging.
            if (runs[r].start < 0 || runEnd - runs[r].start > height || candidateStart - runs[r].end > height / 2)
                break;
            candidateStart = runs[r].start;
            rateIfFits(candidateStart, runEnd);
        }
        for (int r = remembered - 1; r > 0; --r)
            runs[r] = runs[r - 1];
        if (remembered > 0)
            runs[0] = {start, runEnd};
        end = runEnd;
        if (end + 1 >= width)
            return;
    }
}

int GlyphRightEnd(const std::int16_t* profile, int width, int last, int lineThickness)
{
    if (last + 1 >= width)
        return last;
    const int glyph = *std::min_element(profile + last + 1, profile + width) + 2 * std::max(1, lineThickness);
    // The faintest column after `last` is not above `glyph`: the walk stops
    // there at the latest.
    while (profile[last + 1] > glyph)
        ++last;
    return last;
}

void CClefChangeSelection::Offer(const TRect16& rect, double score, int kind)
{
    if (score <= kChangeAccept)
        return;
    if (!m_held) {
        m_held = true;
    } else if (!ShortRectsOverlapInX(m_best, rect)) {
        // The new candidate is not weighed against the old best, so candidates have to come
        // roughly from left to right.
        m_emit(m_best, m_kind);
    } else if (score < m_score) {
        return;
    }
    m_best = rect;
    m_score = score;
    m_kind = kind;
}

void CClefChangeSelection::Finish()
{
    if (m_held)
        m_emit(m_best, m_kind);
    m_held = false;
    m_score = -1.0;
}

bool StandsOnAnUpright(const CRlePage& rle, const TRect16& rect)
{
    const int height = rect.bottom - rect.top;
    const int width = rect.right - rect.left;
    if (height <= 0 || width <= 0)
        return false;
    for (int x = rect.left; x <= rect.left + width / 6; ++x) {
        for (int y = rect.top; y < rect.bottom;) {
            int start = y;
            int end = 0;
            const int kind = rle.GetColumnRun(x, start, end);
            // A run that does not get past y would repeat forever.
            if (end <= y)
                break;
            if (kind == kRleInkRun && 4 * (std::min<int>(end, rect.bottom) - std::max<int>(start, rect.top)) >= 3 * height)
                return true;
            y = end;
        }
    }
    return false;
}

} // namespace ov
