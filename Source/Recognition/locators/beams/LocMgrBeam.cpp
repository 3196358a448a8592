// The beam locator's records: access, stem renumbering, export and masking.

#include "Recognition/locators/beams/LocMgrBeam.h"

#include "Mac/MacMFC/Point.h"
#include "Recognition/LocExc.h"
#include "Recognition/locators/LocPageMask.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/RecognitionLogging.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/stems/LocStem.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace ov {

// Holds the page's beams in a vector kept ordered by x1, so a beam's number is its position and
// changes when beams are inserted, removed or reordered. Beam entries name stems by staff and
// index, and the renumbering methods keep those pairs in step with the staves' stem lists. Lookups
// with a bad number either throw or return -1. Export and masking work on the records the build
// pass leaves, and catch recognition exceptions beam by beam so that the other beams still go
// through.
void CLocMgrBeam::Sort()
{
    BuildBeams();
}

void CLocMgrBeam::ExportItem(int, CScoreBuilder&, int)
{
    // The beams export themselves with their stems in ExportAll.
}

void CLocMgrBeam::RemoveAll()
{
    CLocMgr::RemoveAll();
    m_beams.clear();
}

// The reference points into the vector: inserting, erasing or reordering beams can leave it
// dangling or make it name another beam.
CLocBeamPage& CLocMgrBeam::GetBeam(int n)
{
    if (n < 0 || n >= GetBeamCount())
        throw CLocExc_BadNum(n);
    return m_beams[std::size_t(n)];
}

const CLocBeamPage& CLocMgrBeam::GetBeam(int n) const
{
    if (n < 0 || n >= GetBeamCount())
        throw CLocExc_BadNum(n);
    return m_beams[std::size_t(n)];
}

int CLocMgrBeam::GetBeamStart(int n, CPoint& point) const
{
    if (n < 0 || n >= GetBeamCount())
        return -1;
    point = CPoint(m_beams[std::size_t(n)].x1, m_beams[std::size_t(n)].y1);
    return 0;
}

int CLocMgrBeam::GetBeamEnd(int n, CPoint& point) const
{
    if (n < 0 || n >= GetBeamCount())
        return -1;
    point = CPoint(m_beams[std::size_t(n)].x2, m_beams[std::size_t(n)].y2);
    return 0;
}

CLocStaveParams* CLocMgrBeam::StaffParams(int staff) const
{
    CLocPage* page = GetPage();
    if (page == nullptr || staff < 0 || staff >= CLocPage::kMaxStaves)
        return nullptr;
    CLocStave* store = page->PeekStave(staff);
    return store != nullptr ? &store->m_params : nullptr;
}

CLocStaveParams* CLocMgrBeam::GetBeamStaffParams(int n) const
{
    const CLocBeamPage& beam = GetBeam(n);
    if (beam.stemCount > 0) {
        CLocStaveParams* params = StaffParams(beam.stems[0].staff);
        if (params != nullptr)
            return params;
    }
    return StaffParams(0);
}

bool CLocMgrBeam::HitTest(int n, const CRect& rect) const
{
    const CLocBeamPage& beam = GetBeam(n);
    // Rectangles exclude their right column while x2 still belongs to the beam, hence <= on one
    // side and > on the other.
    if (rect.IsRectEmpty() || rect.right <= beam.x1 || rect.left > beam.x2)
        return false;
    // The band's rows over the rectangle's columns within the beam.
    const int from = std::max(rect.left, beam.x1);
    // With a beam over columns 100 to 200 and a rectangle from 190 to 230, only columns 190 to 200
    // count. If the line stands at 50 and 54 there and the thickness is 6, the band takes rows 50
    // to 59, so a rectangle whose top is 60 misses it.
    const int to = std::min(rect.right - 1, beam.x2);
    const int t = std::abs(beam.thickness);
    const int a = beam.GetYAt(from);
    const int b = beam.GetYAt(to);
    const int top = std::min(a, b);
    const int bottom = std::max(a, b) + t;
    return rect.top < bottom && top < rect.bottom;
}

void CLocMgrBeam::InsertBeam(const CLocBeamPage& beam)
{
    m_beams.push_back(beam);
    Reposition(GetBeamCount() - 1);
}

// Expects the other records to be in order already. Both comparisons are strict, so beams with
// equal x1 are not swapped. With x1 values 10, 30, 50 and a new 20 at index 3, two swaps bring it
// to index 1.
int CLocMgrBeam::Reposition(int i)
{
    while (i > 0 && m_beams[std::size_t(i - 1)].x1 > m_beams[std::size_t(i)].x1) {
        std::swap(m_beams[std::size_t(i - 1)], m_beams[std::size_t(i)]);
        --i;
    }
    while (i + 1 < GetBeamCount() && m_beams[std::size_t(i + 1)].x1 < m_beams[std::size_t(i)].x1) {
        std::swap(m_beams[std::size_t(i + 1)], m_beams[std::size_t(i)]);
        ++i;
    }
    return i;
}

void CLocMgrBeam::OrderByX1()
{
    std::stable_sort(m_beams.begin(), m_beams.end(),
                     [](const CLocBeamPage& a, const CLocBeamPage& b) { return a.x1 < b.x1; });
}

void CLocMgrBeam::ShiftStemNumbers(int staff, int n, bool bottomOnly)
{
    for (CLocBeamPage& beam : m_beams) {
        for (int i = 0; i < beam.stemCount; ++i) {
            TLocBeamStem& entry = beam.stems[std::size_t(i)];
            if (entry.staff != staff)
                continue;
            // For n = 4 with bottomOnly set, an entry for stem 5 becomes 6, a bottom entry for
            // stem 4 becomes 5 and a top entry for stem 4 stays.
            if (entry.stem > n || (entry.stem == n && (!bottomOnly || entry.end == 1)))
                ++entry.stem;
        }
    }
}

void CLocMgrBeam::RemoveStemFromBeams(int staff, int n)
{
    RemoveStemEntries(staff, n, -1);
}

int CLocMgrBeam::RemoveStemEntries(int staff, int n, int watch)
{
    for (int b = 0; b < GetBeamCount();) {
        CLocBeamPage& beam = m_beams[std::size_t(b)];
        bool removed = false;
        // Backwards, because removing an entry moves the later ones down, and a stem may be
        // entered with both ends.
        for (int i = beam.stemCount - 1; i >= 0; --i) {
            const TLocBeamStem& entry = beam.stems[std::size_t(i)];
            if (entry.staff == staff && entry.stem == n) {
                beam.RemoveStem(i);
                removed = true;
            }
        }
        if (removed && beam.stemCount == 0) {
            m_beams.erase(m_beams.begin() + b);
            // Deleting beam 1 turns a watched 3 into 2. The loop then keeps b, since the next beam
            // has slid into its place.
            if (watch == b)
                watch = -1;
            else if (watch > b)
                --watch;
            continue;
        }
        // Must follow the removal: lowered first, an entry for n + 1 would become n and be removed
        // as well.
        for (int i = 0; i < beam.stemCount; ++i) {
            TLocBeamStem& entry = beam.stems[std::size_t(i)];
            if (entry.staff == staff && entry.stem > n)
                --entry.stem;
        }
        ++b;
    }
    return watch;
}

void CLocMgrBeam::ExportAll(CScoreBuilder& builder, int cursor)
{
    for (int b = 0; b < GetBeamCount(); ++b) {
        try {
            CLocBeamPage& beam = m_beams[std::size_t(b)];
            int main = 0;
            int bottom = 0;
            beam.GetMainStaff(main, bottom);
            if (!builder.SetCursorToStave(cursor, main)) {
                qCWarning(lcRecognition) << "CLocMgrBeam::ExportAll: the builder has no staff" << main
                                         << "; the beam at" << beam.x1 << beam.y1 << "is not exported";
                continue;
            }
            for (int i = beam.stemCount - 1; i >= 0; --i) {
                // A stem stays when either of its ends has a beam line on either side, whichever
                // end the entry names.
                const CLocStem& stem = beam.GetStemRecord(i);
                if (stem.topBeams.leftCount <= 0 && stem.topBeams.rightCount <= 0 && stem.bottomBeams.leftCount <= 0
                    && stem.bottomBeams.rightCount <= 0)
                    beam.RemoveStem(i);
            }
            if (beam.stemCount > 1) {
                beam.chunk = builder.AddBeam(cursor, beam.y1, beam.y2);
                for (int i = 0; i < beam.stemCount; ++i) {
                    const TLocBeamStem& entry = beam.stems[std::size_t(i)];
                    // The staff is passed relative to the main staff: staff 3 with main staff 2
                    // goes out as 1.
                    beam.GetStemRecord(i).ExportBeamedStem(builder, cursor, entry.staff - main, entry.end, beam.chunk);
                }
                continue;
            }
            for (int i = 0; i < beam.stemCount; ++i)
                beam.GetStemRecord(i).ClearBeamEnd(beam.stems[std::size_t(i)].end);
            m_beams.erase(m_beams.begin() + b);
            // Steps back so that the loop's increment lands on the beam that moved into this
            // index.
            --b;
        } catch (const CLocExc&) {
            // Only this beam is lost.
        } catch (const CLocExc_BadNum&) {
        }
    }
}

void CLocMgrBeam::MaskItems(CLocPageMask& mask)
{
    for (int b = 0; b < GetBeamCount(); ++b) {
        try {
            CLocBeamPage& beam = m_beams[std::size_t(b)];
            if (beam.stemCount <= 0)
                continue;
            // The entries by their stems' left edges; every stem is read
            // before the list changes.
            std::vector<std::pair<int, TLocBeamStem>> byLeft;
            for (int i = 0; i < beam.stemCount; ++i)
                byLeft.emplace_back(beam.GetStemRecord(i).stemRect.left, beam.stems[std::size_t(i)]);
            std::stable_sort(byLeft.begin(), byLeft.end(),
                             [](const auto& p, const auto& q) { return p.first < q.first; });
            for (int i = 0; i < beam.stemCount; ++i)
                beam.stems[std::size_t(i)] = byLeft[std::size_t(i)].second;
            // Looked up after the sort, so the leftmost stem's staff sets the widening: a mean
            // thickness of 7 adds 2 rows above and below.
            const CLocStaveParams* params = GetBeamStaffParams(b);
            const int widen = params != nullptr ? params->m_beamMean / 3 : 0;
            for (int i = 0; i + 1 < beam.stemCount; ++i) {
                int x0 = 0;
                int top0 = 0;
                int bottom0 = 0;
                int x1 = 0;
                int top1 = 0;
                int bottom1 = 0;
                const CLocStem& left = beam.GetStemRecord(i);
                const CLocStem& right = beam.GetStemRecord(i + 1);
                // The gap runs from side 1 of the left stem to side 0 of the right one; a stem
                // without an extent there skips just this gap, not the rest of the beam.
                if (left.GetBeamSideExtent(beam.stems[std::size_t(i)].end, 1, x0, top0, bottom0) == 0
                    || right.GetBeamSideExtent(beam.stems[std::size_t(i + 1)].end, 0, x1, top1, bottom1) == 0)
                    continue;
                mask.PaintParallelogram(x0, top0 - widen, bottom0 + widen, x1, top1 - widen, bottom1 + widen);
            }
        } catch (const CLocExc&) {
            // Only this beam stays unmasked.
        } catch (const CLocExc_BadNum&) {
        }
    }
}

} // namespace ov
