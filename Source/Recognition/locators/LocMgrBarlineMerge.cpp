// The barline locator's merge pass: barline candidates (stems without
// heads) gathered into groups standing in one column, each group kept as
// one barline for every system whose staves it covers from the first line
// to the last.

#include "Recognition/locators/LocMgrBarline.h"

#include "Mac/MacMFC/Point.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/RecognitionLogging.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/locators/LocPage.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ov {

namespace {

// A stretch of rows with both ends inside, so its length is last - first + 1.
struct SExtent {
    int first = 0;
    int last = 0;
};

// The parts of [lo, hi] the boxes leave uncovered at its ends: the boxes
// merged into disjoint row extents, then the stretch above the first
// extent, the gaps between extents that hold lo or hi, and the stretch
// below the last extent.
std::vector<SExtent> UncoveredEnds(const TBarlineGroup& group, int lo, int hi)
{
    // With lo 100 and hi 140, boxes over rows 90-119 and 125-150 give no open end, as the gap
    // 120-124 holds neither limit. A single box over 110-150 gives the end 100-109.
    std::vector<SExtent> extents;
    for (int b = 0; b < group.count; ++b) {
        const CBox& box = group.boxes[std::size_t(b)];
        extents.push_back({box.y, box.y + box.height - 1});
    }
    // Without boxes the whole range is open; returning here also keeps front() valid below.
    if (extents.empty())
        return {{lo, hi}};
    // In order of first row, each extent needs comparing only with the last merged one.
    std::sort(extents.begin(), extents.end(), [](const SExtent& a, const SExtent& b) { return a.first < b.first; });
    std::vector<SExtent> merged{extents.front()};
    for (std::size_t i = 1; i < extents.size(); ++i) {
        // Extents that merely touch, such as 10-19 and 20-29, stay apart; the gap between them is
        // then 20-19, which can hold neither lo nor hi.
        if (extents[i].first <= merged.back().last)
            merged.back().last = std::max(merged.back().last, extents[i].last);
        else
            merged.push_back(extents[i]);
    }
    std::vector<SExtent> ends;
    if (lo < merged.front().first)
        ends.push_back({lo, std::min(hi, merged.front().first - 1)});
    for (std::size_t i = 1; i < merged.size(); ++i) {
        const SExtent gap{merged[i - 1].last + 1, merged[i].first - 1};
        const bool holdsLo = gap.first <= lo && lo <= gap.last;
        const bool holdsHi = gap.first <= hi && hi <= gap.last;
        if (holdsLo || holdsHi)
            ends.push_back({std::max(gap.first, lo), std::min(gap.last, hi)});
    }
    if (merged.back().last < hi)
        ends.push_back({std::max(merged.back().last, lo), hi});
    if (ends.size() > std::size_t(TBarlineGroup::kMaxBoxes))
        ends.resize(std::size_t(TBarlineGroup::kMaxBoxes));
    return ends;
}

// Does not check for room: the caller makes sure the group holds fewer than kMaxBoxes boxes.
void AddToGroup(TBarlineGroup& group, const CBox& box)
{
    group.boxes[std::size_t(group.count++)] = box;
    // The first box replaces the empty bounds, since a union with a box at 0, 0 would stretch the
    // group to the page's corner.
    if (group.bounds.IsEmpty()) {
        group.bounds = box;
        return;
    }
    const int left = std::min(group.bounds.x, box.x);
    const int top = std::min(group.bounds.y, box.y);
    const int right = std::max(group.bounds.x + group.bounds.width, box.x + box.width);
    const int bottom = std::max(group.bounds.y + group.bounds.height, box.y + box.height);
    group.bounds = {left, top, right - left, bottom - top};
}

} // namespace

int CLocMgrBarline::FindGroupAt(const CBox& box) const
{
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        const CBox& bounds = m_groups[g].bounds;
        // For bounds over columns 100-103, a box starting at column 105 joins and one at 106 does
        // not. Bounds grow as boxes join, so the grouping depends on the order of the candidates.
        if (box.x - 2 < bounds.x + bounds.width && bounds.x < box.x + box.width + 2)
            return int(g);
    }
    return -1;
}

// Rebuilds the groups from the candidates, which are kept, so the pass can run again. The export
// does not start it, because the base ExportAll calls SortItems; it has to run before the groups
// are exported or masked.
void CLocMgrBarline::Sort()
{
    CLocPage* page = GetPage();
    m_groups.clear();
    if (page == nullptr)
        return;
    std::vector<CBox> setAside;
    std::array<int, CLocPage::kMaxStaves> staves{};
    for (const CBox& candidate : m_candidates) {
        if (page->FindStavesContaining(BoxToRect(candidate), staves) == 0) {
            setAside.push_back(candidate);
            continue;
        }
        const int g = FindGroupAt(candidate);
        if (g < 0) {
            TBarlineGroup group;
            group.staff = staves[0];
            AddToGroup(group, candidate);
            m_groups.push_back(group);
        } else if (m_groups[std::size_t(g)].count < TBarlineGroup::kMaxBoxes) {
            // A full group drops further candidates of its column; they open no second group
            // there.
            TBarlineGroup& group = m_groups[std::size_t(g)];
            group.staff = std::min(group.staff, staves[0]);
            AddToGroup(group, candidate);
        }
    }
    // Boxes outside every staff only join a group.
    for (const CBox& box : setAside) {
        const int g = FindGroupAt(box);
        if (g >= 0 && m_groups[std::size_t(g)].count < TBarlineGroup::kMaxBoxes)
            AddToGroup(m_groups[std::size_t(g)], box);
    }
    RefineGroups();
    // ExportAll walks the groups with one index that only moves forward, so they must stand in
    // order of staff. This comes after the refining, which gives each group the first staff of its
    // system.
    std::stable_sort(m_groups.begin(), m_groups.end(),
                     [](const TBarlineGroup& a, const TBarlineGroup& b) { return a.staff < b.staff; });
}

// Needs a page, which Sort has checked. One group may yield a barline for several systems, and the
// builder's cursor 0 is moved on the way.
void CLocMgrBarline::RefineGroups()
{
    CLocPage* page = GetPage();
    const CPageRecognizer* recognizer = page->GetRecognizer();
    if (m_pBuilder == nullptr && !m_groups.empty())
        qCWarning(lcRecognition) << "CLocMgrBarline::Sort: no builder attached; the barline groups cover no system";
    std::vector<TBarlineGroup> refined;
    std::array<int, CLocPage::kMaxStaves> staves{};
    for (const TBarlineGroup& group : m_groups) {
        const int count = page->FindStavesContaining(BoxToRect(group.bounds), staves);
        // Only the first count entries belong to this group; later ones may remain from an earlier
        // group.
        const auto overlapped = [&](int n) {
            return std::find(staves.begin(), staves.begin() + count, n) != staves.begin() + count;
        };
        // The middle of the columns inside the box: x 100 and width 5 give 204 / 2 = 102.
        const int x = (2 * group.bounds.x + group.bounds.width - 1) / 2;
        // A staff is covered when the group's boxes leave at most one end
        // of its lines open, a short one that is black in a column near x.
        const auto covered = [&](int k) {
            const CLocStave* stave = page->PeekStave(k);
            if (stave == nullptr)
                return false;
            // A quarter of the spacing, rounded, is taken off at each end, so a stem stopping
            // slightly short of an outer line still covers the staff. A spacing of 18 gives 5
            // rows.
            const int m = (stave->m_params.Spacing() + 2) / 4;
            const CPoint span = stave->GetLineSpan(x);
            const int lo = span.x + m;
            const int hi = span.y - m;
            const std::vector<SExtent> ends = UncoveredEnds(group, lo, hi);
            if (ends.empty())
                return true;
            const int length = ends[0].last - ends[0].first + 1;
            // Short means less than half the range: of 71 rows, an open end of 35 passes and one
            // of 36 fails.
            if (ends.size() > 1 || 2 * length >= hi - lo + 1 || recognizer == nullptr)
                return false;
            for (int c = std::max(0, x - 3); c <= x + 3 && c < page->GetPageWidth(); ++c) {
                const int black = recognizer->ColumnStatsInPage(c, ends[0].first, c + 1, ends[0].last + 1).maximum;
                // More than nine tenths of the end must be black in a single column: an end of 30
                // rows needs 28.
                if (black * 1000 > 900 * length)
                    return true;
            }
            return false;
        };
        if (m_pBuilder == nullptr || count == 0)
            continue;
        // The walk for the group before left the cursor on a later system.
        m_pBuilder->ResetCursor(0);
        // Counts staves over the whole page, while the builder numbers them within a system: with
        // two staves in each, the second system has f = 2 and l = 3.
        int number = 0;
        for (int s = 0; s < m_pBuilder->GetSystemCount() && m_pBuilder->MoveSystemCursor(0, s); ++s) {
            const int f = number;
            int l = f - 1;
            bool every = true;
            for (int t = 0; t < m_pBuilder->GetStaffCount(0) && m_pBuilder->MoveStaveCursor(0, t); ++t) {
                // The number advances even after a staff has failed the test, since the next
                // system's first number depends on it.
                l = number++;
                every = every && overlapped(l);
            }
            // l stays at f - 1 for a system without staves, which would otherwise pass as fully
            // covered.
            if (l < f || !every)
                continue;
            bool all = true;
            for (int k = f; k <= l && all; ++k)
                all = covered(k);
            if (!all)
                continue;
            // Both staves exist here, as covered() is false for a missing one.
            const int top = page->PeekStave(f)->GetLineSpan(x).x;
            const int bottom = page->PeekStave(l)->GetLineSpan(x).y;
            TBarlineGroup barline;
            barline.staff = f;
            // One box from the system's top line to its bottom line, as wide as the group, stands
            // in for the members; the bottom row is inside, hence the + 1.
            AddToGroup(barline, {group.bounds.x, top, group.bounds.width, bottom - top + 1});
            refined.push_back(barline);
        }
    }
    // Groups that cover no system end here.
    m_groups = std::move(refined);
}

} // namespace ov
