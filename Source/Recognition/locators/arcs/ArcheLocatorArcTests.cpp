// The tests a traced arc must pass before it is recorded: its shape, the
// beam test, the merging with the arcs already known, the in-staff test
// with the whole notes it may tie, and the pedal line an under-stroke too
// flat for an arc may be.

#include "Recognition/locators/arcs/ArcheLocator.h"

#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/locators/arcs/PedalLineTracker.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace ov {

namespace {

std::int64_t ArcRectArea(const CRect& r)
{
    return r.right - r.left <= 0 || r.bottom - r.top <= 0 ? 0 : std::int64_t(r.right - r.left) * (r.bottom - r.top);
}

// The black share of the rectangle; 1 for one without area.
double InkShare(const CRlePage* page, const CRect& r, const CLocStaveParams& params)
{
    const std::int64_t area = ArcRectArea(r);
    if (area <= 0 || page == nullptr)
        return 1.0;
    // The rectangle is clamped to the page, but the divisor stays the unclipped area, so a part
    // beyond the page counts as white.
    CShortRect rect;
    rect.left = static_cast<std::int16_t>(std::clamp<int>(r.left, 0, page->GetWidth()));
    rect.top = static_cast<std::int16_t>(std::clamp<int>(r.top, 0, page->GetHeight()));
    rect.right = static_cast<std::int16_t>(std::clamp<int>(r.right, 0, page->GetWidth()));
    rect.bottom = static_cast<std::int16_t>(std::clamp<int>(r.bottom, 0, page->GetHeight()));
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    std::int32_t total = 0;
    page->ColumnProfile(rect, minimum, maximum, mean, params.GetWorkBuffer(kStaveWorkBufferProfile), &total);
    return rect.IsEmpty() ? 0.0 : double(total) / double(area);
}

bool SameEnd(const CPoint& a, const CPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

} // namespace

// Each side region runs from the traced end to the rect's edge. An end that does not pass the edge
// gives a region without area, which counts as 1: with the other side at 0.85 the mean is 0.925,
// over the 0.9 at which both callers reject.
double CArcheInfo::SideInkShare(const CLocStaveParams& params) const
{
    const CRect leftRegion(leftEnd.x, std::min<int>(rect.top, leftEnd.y), rect.left,
                           std::max<int>(rect.bottom, leftEnd.y));
    const CRect rightRegion(rect.right, std::min<int>(rect.top, rightEnd.y), rightEnd.x,
                            std::max<int>(rect.bottom, rightEnd.y));
    return (InkShare(page, leftRegion, params) + InkShare(page, rightRegion, params)) / 2;
}

// True rejects the arc. The geometric tests come first, and the ink is counted only when none of
// them has decided.
bool CArcheInfo::FailsShapeTest(const CLocStaveParams& params) const
{
    const int Wh = params.m_headB.mean;
    const int B = params.m_beamMean;
    const int width = rect.right - rect.left;
    if (box.right - box.left > 10 * Wh && box.bottom - box.top <= 1.2 * B)
        return true;

    const int dL = rect.left - leftEnd.x;
    const int dR = rightEnd.x - rect.right;
    const auto nearer = [&](int y) { return std::min(std::abs(y - rect.top), std::abs(y - rect.bottom)); };
    const auto farther = [&](int y) { return std::max(std::abs(y - rect.top), std::abs(y - rect.bottom)); };
    if (dL < 1 || dR < 1) {
        // The end that does not reach beyond the rect must bend away from
        // it steeply enough.
        const int b = dL < 1 ? dR : dL;
        // b is the reach of the other end, f its distance to the nearer horizontal edge. With Wh =
        // 20, b = 10 and f = 7 give q = 0.7 and fail, as a reach below one head needs 0.75; b = 30
        // and f = 14 give 0.47 and go on.
        const int f = dL < 1 ? nearer(rightEnd.y) : nearer(leftEnd.y);
        if (b < 0)
            return true;
        if (b > 0) {
            const double q = double(f) / b;
            if (q < 0.4 || (b < Wh && q < 0.75))
                return true;
        }
    }
    if (dR > 2 * Wh && farther(rightEnd.y) < B)
        return true;
    if (dL > 2 * Wh && farther(leftEnd.y) < B)
        return true;
    if (width > 3 * Wh && (rightEnd.x - leftEnd.x) - width < Wh)
        return true;
    CRect guitar = rect;
    if (store != nullptr && store->FindGuitarDiagramAt(guitar))
        return true;
    if ((rightEnd.x - leftEnd.x) - width >= width)
        return false;
    return SideInkShare(params) > 0.9;
}

// True marks a beam. Two tests on the extent clear an arc first; what is left is judged by the ink
// runs met on the row of the seed's outer edge.
bool CArcheLocator::IsBeamLike(const CArcheInfo& arc) const
{
    const CRect& rect = arc.rect;
    if (arc.rightEnd.x - rect.left >= 2 * Wh && rect.right - arc.leftEnd.x >= 2 * Wh)
        return false;
    if (arc.rightEnd.x - rect.right >= 3 && rect.left - arc.leftEnd.x >= 3)
        return false;
    const int w = rect.right - rect.left;
    if (w <= 0)
        return false;
    const int row = arc.side == kArcUnder ? rect.bottom : rect.top;
    const int thick = static_cast<int>(0.8 * B);
    double sum = 0.0;
    for (int x = rect.left; x < rect.right; ++x) {
        int start = row;
        int end = 0;
        if (m_pPage->GetColumnRun(x, start, end) != kRleInkRun)
            continue;
        const int length = end - start;
        // A run over 2 * B passes both tests and weighs 5 / w, one merely over 0.8 * B weighs 1 /
        // w. With w = 50 and B = 10, 21 columns of 9 rows give 0.42 and 5 columns of 21 rows give
        // 0.5; both make a beam.
        if (length > thick)
            sum += 1.0 / w;
        if (length > 2 * B)
            sum += 4.0 / w;
    }
    return sum > 0.4;
}

// True means arc needs no record of its own: known covers it, was replaced by it or was extended
// with it. The order matters, as the later joins rely on ends that were followed beyond their
// seeds.
bool CArcheLocator::MergeArcs(const CArcheInfo& arc, CArcheInfo& known)
{
    CRect shared;
    if (!shared.IntersectRect(arc.box, known.box))
        return false;
    if (SameEnd(arc.leftEnd, known.leftEnd) || SameEnd(arc.rightEnd, known.rightEnd))
        return true;
    // An end at the rect's edge was not followed beyond the seed.
    if (std::abs(arc.leftEnd.x - arc.rect.left) <= 1 || std::abs(arc.rightEnd.x - arc.rect.right) <= 1)
        return true;
    if (std::abs(known.leftEnd.x - known.rect.left) <= 1 || std::abs(known.rightEnd.x - known.rect.right) <= 1) {
        known.Assign(arc);
        return true;
    }
    const int height = known.rect.bottom - known.rect.top;
    // For arcs of opposite sides the larger box wins once the overlap covers over half of either.
    // A known box of 1000 and an arc box of 2000 sharing 800 give l = 0.8 and m = 0.4, so arc
    // replaces known; equal shares keep known.
    if (arc.side != known.side) {
        const std::int64_t knownArea = ArcRectArea(known.box);
        const std::int64_t arcArea = ArcRectArea(arc.box);
        const double l = knownArea > 0 ? double(ArcRectArea(shared)) / knownArea : 0.0;
        const double m = arcArea > 0 ? double(ArcRectArea(shared)) / arcArea : 0.0;
        if (std::max(l, m) > 0.5) {
            if (l > m)
                known.Assign(arc);
            return true;
        }
    }
    const int arcCentre = (arc.rect.top + arc.rect.bottom) / 2;
    const int knownCentre = (known.rect.top + known.rect.bottom) / 2;
    // The joins below put pieces of one stroke end to end. With height = 20 the middle rows may
    // differ by up to 3 and the gap between the seeds may be 1 to 5 columns.
    if (std::abs(arcCentre - knownCentre) >= 0.2 * height)
        return false;
    int c = arc.rect.left - known.rect.right;
    if (0 < c && c < 0.3 * height) {
        known.rect.right = arc.rect.right;
        known.rightEnd = arc.rightEnd;
        known.UpdateBox();
        return true;
    }
    c = known.rect.left - arc.rect.right;
    if (0 < c && c < 0.3 * height) {
        known.rect.left = arc.rect.left;
        known.leftEnd = arc.leftEnd;
        known.UpdateBox();
        return true;
    }
    return false;
}

// The first known slur or tie that accepts the arc ends the search, so an arc bridging two is
// merged with the earlier entry alone.
bool CArcheLocator::MergeWithKnownArcs(const CArcheInfo& arc)
{
    for (int i = 0; i < m_arcs.GetSize(); ++i) {
        if (m_arcs[i]->IsSlurOrTie() && MergeArcs(arc, *m_arcs[i]))
            return true;
    }
    return false;
}

// Goes further than the merge for an arc with an end still at its seed's edge: the run next to
// that end is crossed on the seed's middle row, and a known arc is sought past it or close to
// either end.
bool CArcheLocator::JoinWithKnownArcs(const CArcheInfo& arc)
{
    if (MergeWithKnownArcs(arc))
        return true;
    const int row = (arc.rect.top + arc.rect.bottom) / 2;
    int bx = 0;
    if (std::abs(arc.rightEnd.x - arc.rect.right) > 1) {
        if (std::abs(arc.leftEnd.x - arc.rect.left) > 1)
            return false;
        int start = arc.leftEnd.x - 1;
        int end = 0;
        m_pPage->GetRowRun(start, end, row);
        bx = start - 1;
    } else {
        int start = arc.rightEnd.x;
        int end = 0;
        m_pPage->GetRowRun(start, end, row);
        bx = end;
    }
    for (int i = 0; i < m_arcs.GetSize(); ++i) {
        CArcheInfo& known = *m_arcs[i];
        if (!known.IsSlurOrTie())
            continue;
        // The arc continues known to the left: known takes over the arc's far end, while its rect
        // stays the same.
        if (std::abs(known.leftEnd.y - arc.rightEnd.y) < B && std::abs(known.leftEnd.x - arc.rightEnd.x) < 1.5 * Wh) {
            known.leftEnd = arc.leftEnd;
            known.UpdateBox();
            return true;
        }
        if (std::abs(known.rightEnd.y - arc.leftEnd.y) < B && std::abs(known.rightEnd.x - arc.leftEnd.x) < 1.5 * Wh) {
            known.rightEnd = arc.rightEnd;
            known.UpdateBox();
            return true;
        }
        // The column past the crossed run falls inside known's seed. The rect grows sideways
        // alone; the left end is exchanged if the arc reaches further left, otherwise the right
        // one.
        if (bx >= known.rect.left && bx <= known.rect.right && row >= known.rect.top && row <= known.rect.bottom) {
            known.rect.left = std::min(known.rect.left, arc.rect.left);
            known.rect.right = std::max(known.rect.right, arc.rect.right);
            if (arc.leftEnd.x < known.leftEnd.x)
                known.leftEnd = arc.leftEnd;
            else
                known.rightEnd = arc.rightEnd;
            known.UpdateBox();
            return true;
        }
    }
    return false;
}

// True rejects the arc, as in FailsShapeTest, but long flat arcs, which that test refuses
// outright, are let past here if whole notes stand at both ends.
bool CArcheLocator::FailsInStaffTest(const CArcheInfo& arc)
{
    const CRect& rect = arc.rect;
    const int width = rect.right - rect.left;
    const int span = arc.rightEnd.x - arc.leftEnd.x;
    const bool flat = arc.box.right - arc.box.left > 10 * Wh && arc.box.bottom - arc.box.top <= 1.2 * B;
    if (flat && !HasWholeNotesAtEnds(arc))
        return true;
    // Measured from the seed's outer edge to the end farthest from it. An over-arc with a seed 6
    // rows high, its top at 100 and its lower end at 110, has depth 10, under the 12 asked of a
    // span above ten heads.
    const int depth = arc.side == kArcOver ? std::max(arc.leftEnd.y, arc.rightEnd.y) - rect.top
                                           : rect.bottom - std::min(arc.leftEnd.y, arc.rightEnd.y);
    if (depth < 2 * (rect.bottom - rect.top) && span > 10 * Wh && !HasWholeNotesAtEnds(arc))
        return true;
    if (span - width >= width)
        return false;
    return arc.SideInkShare(m_params) > 0.9;
}

bool CArcheLocator::HasWholeNotesAtEnds(const CArcheInfo& arc) const
{
    const CLocStave* stave = m_pStore != nullptr ? m_pStore->PeekStave(m_current) : nullptr;
    if (stave == nullptr)
        return false;
    // The squared limit keeps a head's centre within about 2.8 S of the end: with S = 10 it is
    // 800, so offsets of 20 and 20 just pass.
    const long long r2 = 8LL * S * S;
    const auto near = [&](const CRect& head, const CPoint& end) {
        const long long dx = (head.left + head.right) / 2 - end.x;
        const long long dy = (head.top + head.bottom) / 2 - end.y;
        return dx * dx + dy * dy <= r2;
    };
    for (int j = stave->GetStemCount() - 1; j >= 0; --j) {
        const CLocStem& later = stave->GetStem(j);
        for (int k = 0; k < std::clamp(later.noteCount, 0, kStemNotes); ++k) {
            const TLocNote& t = later.GetNote(k);
            // The first note of the step in an earlier record (further
            // right: the records run right to left).
            for (int i = j - 1; i >= 0; --i) {
                const CLocStem& earlier = stave->GetStem(i);
                const TLocNote* u = nullptr;
                for (int q = 0; q < std::clamp(earlier.noteCount, 0, kStemNotes) && u == nullptr; ++q) {
                    if (earlier.GetNote(q).position == t.position)
                        u = &earlier.GetNote(q);
                }
                if (u == nullptr)
                    continue;
                if (later.stemless != 0 && earlier.stemless != 0 && t.headRect.right <= u->headRect.left
                    && near(t.headRect, arc.leftEnd) && near(u->headRect, arc.rightEnd))
                    return true;
                // The nearest record to the right with this step settles the matter for t; a pair
                // beyond it would skip the note in between.
                break;
            }
        }
    }
    return false;
}

// True means the stroke is accounted for as a pedal line, whether one already held, one extended
// here or a new one.
bool CArcheLocator::TryPedalLine(const CRect& rect, int staff)
{
    if (m_pStore == nullptr)
        return false;
    if (m_pStore->OverlapsLongPedal(rect))
        return true;
    const CLocStave* stave = staff >= 0 && staff < CLocPage::kMaxStaves ? m_pStore->PeekStave(staff) : nullptr;
    const CLocStaveParams& params = stave != nullptr && stave->m_params.m_pStaff != nullptr ? stave->m_params : m_params;
    CPedalLineTracker detector(m_pPage, params);
    if (!detector.Find(rect))
        return false;
    const CRect& line = detector.GetLine();
    CLocMgrLongPedal& pedals = m_pStore->m_longPedals;
    for (int i = 0; i < pedals.GetCount(); ++i) {
        const CRect& held = pedals.GetAt(i)->rect;
        CRect shared;
        if (!shared.IntersectRect(held, line))
            continue;
        // old owns the removed item from here on and must outlive the reads of its steps and rect.
        // Returning right after the joined line is added keeps the loop from running on over the
        // changed list.
        auto old = pedals.RemoveAt(i);
        std::vector<int> steps = static_cast<const TLocMgrLongPedalItem&>(*old).steps;
        for (const int step : detector.GetSteps()) {
            if (std::find(steps.begin(), steps.end(), step) == steps.end())
                steps.push_back(step);
        }
        CRect joined;
        joined.UnionRect(old->rect, line);
        pedals.AddLongPedal(staff, joined, steps);
        return true;
    }
    pedals.AddLongPedal(staff, line, detector.GetSteps());
    return true;
}

} // namespace ov
