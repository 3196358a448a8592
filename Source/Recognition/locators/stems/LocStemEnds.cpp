// The stem-end analysis of a stem: the beam lines that leave it at its
// two ends, the trimming of a tip cut off by a short gap, the choice
// between a traced line and the beam search's, and the gap finder.

#include "Recognition/locators/stems/LocStem.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/page/RleGeometry.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocPage.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

// Finds the beam line at each end of a stem and settles which version of it the stem keeps.
// AnalyzeEnds traces both ends through TraceEnd, which joins a piece running left with one running
// right into the stored end record. When a trace fails, FindStemGap looks for a break near that
// tip, and a successful second trace from the break shortens stemRect. In a non-zero mode the
// page's own beam search then offers candidates, and ChooseStemEnd weighs them against the traced
// lines, so tracing has to come first.
bool CLocStem::TraceEnd(int y, int yLimit, int leftLimit, int rightLimit, CLocBeamLine& record,
                        CLocStaveParams& params)
{
    CLocBeamLine right(page);
    CLocBeamLine left(page);
    right.TraceFromStemEnd(stemRect.right, y, rightLimit, yLimit, params);
    left.TraceFromStemEnd(stemRect.left, y, leftLimit, yLimit, params);
    record.page = page;
    // Either piece alone is joined as it is; none leaves the record invalid.
    return JoinBeamLines(record, left, right) != 0;
}

void CLocStem::AnalyzeEnds(CLocStaveParams& params, int mode)
{
    const int a = params.m_headA.mean;
    const int h = stemRect.Height();
    const int m = 3 * h / 4;
    int leftLimit = std::max(0, stemRect.left - a);
    int rightLimit = stemRect.right + a;
    if (params.m_pPage != nullptr)
        rightLimit = std::min<int>(rightLimit, params.m_pPage->width);
    // Cutting the right limit to the page width can put it left of the left limit; this keeps the
    // two in order.
    leftLimit = std::min(leftLimit, rightLimit);

    const int top = stemRect.top;
    bool topFound = TraceEnd(top, top + m, leftLimit, rightLimit, topEnd, params);
    int first = -1;
    int last = -1;
    if (!topFound && FindStemGap(1, top, stemRect.bottom, stemRect.left, stemRect.right, first, last)) {
        const int w = std::max(0, last - top);
        // The piece cut off must be more than 3 rows and less than a third of the stem, and a beam
        // must start at the gap. With h = 60, a gap ending 4 to 19 rows below the top qualifies.
        // The tip moves only after the trace succeeds, so a failed retry leaves stemRect alone.
        if (3 < w && 3 * w < h && TraceEnd(last, last + m, leftLimit, rightLimit, topEnd, params)) {
            stemRect.top = last;
            topFound = true;
        }
    }

    const int bottom = stemRect.bottom;
    bool bottomFound = TraceEnd(bottom, bottom - m, leftLimit, rightLimit, bottomEnd, params);
    // The search runs upward from the bottom and stops at the current top, which the step above
    // may already have moved.
    if (!bottomFound && FindStemGap(1, bottom, stemRect.top, stemRect.left, stemRect.right, first, last)) {
        const int e = std::max(0, bottom - last);
        if (3 < e && 3 * e < h && TraceEnd(last, last - m, leftLimit, rightLimit, bottomEnd, params)) {
            stemRect.bottom = last;
            bottomFound = true;
        }
    }

    if (topFound || bottomFound) {
        for (CLocBeamLine* record : {&topEnd, &bottomEnd}) {
            if (record->valid == 1)
                record->Normalize();
        }
    }
    if (mode == 0 || page == nullptr)
        return;

    CLocBeamLine topCandidate(page);
    CLocBeamLine bottomCandidate(page);
    page->FindStemEndBeams(*this, params, topCandidate, bottomCandidate);
    // Both flags are taken before either end is replaced. If just one end was traced, the other
    // stays without a line even when the search has a candidate for it; candidates fill empty ends
    // only when both traces failed.
    const bool topRecognized = topEnd.valid == 1;
    const bool bottomRecognized = bottomEnd.valid == 1;
    if (topRecognized)
        topEnd = ChooseStemEnd(topEnd, topCandidate, 0, params);
    if (bottomRecognized)
        bottomEnd = ChooseStemEnd(bottomEnd, bottomCandidate, 1, params);
    if (topRecognized || bottomRecognized)
        return;
    topEnd = ChooseStemEnd(topEnd, topCandidate, 0, params);
    bottomEnd = ChooseStemEnd(bottomEnd, bottomCandidate, 1, params);
}

// Returns a reference to one of its two arguments, so the result lives no longer than they do, and
// assigning it back to the existing record may be a self-assignment.
const CLocBeamLine& CLocStem::ChooseStemEnd(const CLocBeamLine& existing, const CLocBeamLine& candidate, int end,
                                            CLocStaveParams& params) const
{
    if (existing.valid != 1)
        return candidate.valid == 1 ? candidate : existing;
    if (candidate.valid != 1)
        return existing;
    const int w = stemRect.Width();
    if (std::abs(existing.x1 - candidate.x1) <= w && std::abs(existing.x2 - candidate.x2) <= w)
        return existing;
    const int space = params.m_pStaff != nullptr ? params.m_pStaff->spacing : 0;
    // The total gain in length at both ends decides. Existing 100 to 140 against candidate 95 to
    // 150 gains 5 + 10 = 15, enough for a spacing of 12. Without a staff the spacing is 0, so a
    // candidate no shorter overall wins.
    if ((existing.x1 - candidate.x1) + (candidate.x2 - existing.x2) >= space)
        return candidate;

    // Another line just beyond the existing one, away from the heads,
    // makes the candidate the better choice.
    const int shift = end == 0 ? -existing.thickness : existing.thickness;
    TLineBand band;
    band.x0 = existing.x1;
    band.y0 = existing.y1 + shift;
    band.x1 = existing.x2;
    band.y1 = existing.y2 + shift;
    band.thickness = existing.thickness;
    const long long length = static_cast<long long>(band.x1) - band.x0 + 1;
    const long long area = length * band.thickness;
    const CRlePage* rle = page != nullptr ? page->GetRlePage() : nullptr;
    if (area <= 0 || rle == nullptr)
        return existing;
    const int boxTop = std::min(band.y0, band.y1);
    const int boxHeight = band.thickness + std::abs(band.y1 - band.y0);
    // The whole slanted band must lie on the page before its ink is counted; otherwise the traced
    // line stays.
    if (band.x0 < 0 || boxTop < 0 || band.x0 + length > rle->GetWidth() || boxTop + boxHeight > rle->GetHeight())
        return existing;
    const std::int32_t count = rle->CountBlackAlongLine(band, params.GetWorkBuffer(kStaveWorkBufferProfile));
    // More than 400 per mille of the band must be black. With an area of 250, 100 black pixels
    // give exactly 400 and keep the existing line, while 101 give 404 and select the candidate.
    return count * 1000LL / area > 400 ? candidate : existing;
}

// Walks from one end toward the other, both end rows excluded, and reports the first gap's nearest
// and farthest rows as seen from the start. Both stay -1 when nothing is found.
bool CLocStem::FindStemGap(int mode, int from, int to, int left, int right, int& first, int& last) const
{
    first = -1;
    last = -1;
    const CRlePage* rle = page != nullptr ? page->GetRlePage() : nullptr;
    if (rle == nullptr || std::abs(from - to) <= 1)
        return false;
    const int step = from < to ? 1 : -1;
    const int middle = (left + right + 1) / 2;
    const int sweeps = mode == 1 ? 1 : 2;
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        int run = 0;
        int inked = 0;
        for (int f = from + step; f != to; f += step) {
            int start = left;
            int end = 0;
            const int kind = rle->GetRowRun(start, end, f);
            // The first sweep wants paper across the full stem width. The second, skipped in mode
            // 1, also accepts a row whose ink from the left edge stops before the middle.
            const bool gapRow = sweep == 0 ? kind == kRlePaperRun && start <= left && end >= right
                                           : (kind == kRleInkRun && end < middle)
                                                 || (kind == kRlePaperRun && end > middle);
            if (gapRow) {
                ++run;
                continue;
            }
            // A gap counts once ink has been seen before it, it is at least two rows long, and ink
            // follows. Going down with ink at 104, paper at 105 to 107 and ink at 108, run is 3,
            // last is 107 and first is 105. Paper that reaches the far end is not reported.
            if (inked > 0 && run > 1) {
                last = f - step;
                first = f - step - step * (run - 1);
                return true;
            }
            run = 0;
            ++inked;
        }
    }
    return false;
}

} // namespace ov
