/*
 * Finds the ledger lines on one side of a staff by testing small probe windows for dark two-row
 * strips, then groups the ones that share columns. FindLedgerGroups runs the steps in order:
 * probing the first ledger position along x, following each segment outwards, and sorting the
 * segments into groups. The segment list carries the state between them, and ExtendLedgers appends
 * to the very list it walks, so a line found at one position is the start for the next. Probe
 * sizes are derived from the staff spacing.
 */
#include "Recognition/locators/stems/LedgerGroups.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/page/RleLineCounter.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/StaffStep.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

// Half-open ranges, so ranges that only touch do not overlap: 0 with length 4 and 4 with length 2
// give false.
bool RangesOverlap(int a, int aLength, int b, int bLength)
{
    return a < b + bLength && b < a + aLength;
}

CBox LedgerUnion(const CBox& a, const CBox& b)
{
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return CBox{left, top, right - left, bottom - top};
}

// Joins a find to the current segment when they overlap both ways, else
// closes the current one and starts another.
void JoinOrStart(std::vector<TLedgerSegment>& segments, TLedgerSegment& current, bool& open, const CBox& find,
                 int centre, int reference)
{
    // Rows have to overlap as well as columns, so a find at another height in the same columns
    // starts a segment of its own.
    if (open && RangesOverlap(current.rect.x, current.rect.width, find.x, find.width)
        && RangesOverlap(current.rect.y, current.rect.height, find.y, find.height)) {
        current.rect = LedgerUnion(current.rect, find);
        // A running mean rounded up in which the newest find weighs as much as all before it:
        // centre 100 joined by 103 gives 102, and another 103 gives 103.
        current.centre = (current.centre + centre + 1) / 2;
        current.reference = (current.reference + reference + 1) / 2;
        return;
    }
    if (open)
        segments.push_back(current);
    current = TLedgerSegment{find, centre, reference};
    open = true;
}

// Answers 0 without geometry, which the callers take as the sign to do nothing.
int LedgerStaffSpace(const CLocStaveParams& params)
{
    return params.m_pStaff != nullptr ? params.m_pStaff->spacing : 0;
}

} // namespace

CBox FindDarkStrips(const CLocPage& page, const CBox& box, const CLocStaveParams& /*params*/, int& meanRow)
{
    meanRow = 0;
    const CRlePage* rle = page.GetRlePage();
    if (rle == nullptr || box.width <= 0 || box.height < 2)
        return CBox{};
    // Each row's ink once; a strip is two neighbouring rows, and one
    // reaching off the page counts no ink.
    const bool columnsInPage = box.x >= 0 && box.x + box.width <= rle->GetWidth();
    // The -1 marks a row that was not counted. With columns off the page or unbuilt runs every row
    // keeps it, no strip passes and the result is an empty box.
    std::vector<int> rowInk(std::size_t(box.height), -1);
    CRleLineCounter counter;
    for (int j = 0; j < box.height && columnsInPage && rle->IsBuilt(); ++j) {
        if (const std::uint16_t* record = rle->GetRowRecord(box.y + j))
            rowInk[std::size_t(j)] = counter.Count(box.x, box.x + box.width, record);
    }
    CBox dark;
    int strips = 0;
    long long rows = 0;
    for (int j = 0; j <= box.height - 2; ++j) {
        const CBox strip{box.x, box.y + j, box.width, 2};
        const int first = rowInk[std::size_t(j)];
        const int second = rowInk[std::size_t(j + 1)];
        const long long count = first >= 0 && second >= 0 ? first + second : 0;
        // Integer division makes the limit strict: at width 15 a strip has 30 pixels, so 21 black
        // ones give 700 and fail, while 22 give 733 and pass.
        if (count * 1000 / (2LL * box.width) <= 700)
            continue;
        // The first strip is taken as it is, since a union with the empty box would stretch the
        // result to the page origin.
        dark = strips == 0 ? strip : LedgerUnion(dark, strip);
        // Top rows are summed, so a line solid in rows 50 to 52 passes as strips 50 and 51 and
        // yields a mean of 50.
        rows += strip.y;
        ++strips;
    }
    if (strips > 0)
        meanRow = static_cast<int>(rows / strips);
    return dark;
}

std::vector<TLedgerSegment> CollectFirstLedgers(const CLocPage& page, int x0, int x1, bool above,
                                                const CLocStaveParams& params)
{
    std::vector<TLedgerSegment> segments;
    const int S = LedgerStaffSpace(params);
    if (params.m_pStaff == nullptr || S <= 0)
        return segments;
    // A spacing of 16 gives q = 4 and w = 24: each probe is 9 rows high and one and a half spaces
    // wide.
    const int q = (S + 2) / 4;
    const int w = (3 * S + 1) / 2;
    TLedgerSegment current;
    bool open = false;
    // The bound keeps x + w within x1, so a range narrower than one probe finds nothing.
    for (int x = x0; x < x1 - w + 1; x += 2) {
        TStaffCrossSection section;
        section.x = x;
        GetStaffGeometryLinesAt(section, *params.m_pStaff);
        const int n = section.lineCount;
        if (n < 1)
            continue;
        const int row = GetStaffStepY(section, above ? -2 : 2 * n);
        const int reference = above ? section.TopLine() : section.BottomLine();
        CBox probe{x, row - q, w, 2 * q + 1};
        page.ClipRectToPage(probe);
        if (probe.width <= 0 || probe.height <= 0)
            continue;
        int meanRow = 0;
        const CBox find = FindDarkStrips(page, probe, params, meanRow);
        if (find.IsEmpty())
            continue;
        JoinOrStart(segments, current, open, find, meanRow, reference);
    }
    if (open)
        segments.push_back(current);
    return segments;
}

// Follows each segment to the next ledger position on the same side, and the new ones in turn
// until no further line is found.
void ExtendLedgers(const CLocPage& page, std::vector<TLedgerSegment>& segments, const CLocStaveParams& params)
{
    const int S = LedgerStaffSpace(params);
    if (S <= 0)
        return;
    const int d = (S + 2) / 4;
    const int w = (3 * S + 1) / 2;
    const int pageHeight = page.GetPageHeight();
    const CLocStave* stave = page.FindStaveByParams(&params);
    // The size is read anew on each pass so that appended segments are visited too. The segment is
    // copied because push_back on the same vector may move its elements.
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const TLedgerSegment s = segments[i];
        TLedgerSegment current;
        bool open = false;
        for (int x = s.rect.x; x <= s.rect.x + s.rect.width - w; x += 2) {
            // Mirrors the reference row in the segment's centre: centre 84 found from a staff line
            // at 100 is probed around row 68, one equal step further out.
            const CBox probe{x, 2 * s.centre - s.reference - d, w, 2 * d + 1};
            if (!page.IsRectInPage(probe))
                continue;
            int v = 0;
            const CBox find = FindDarkStrips(page, probe, params, v);
            // A find closer than half a space is the followed line itself; accepting it could keep
            // the list growing with the same line.
            if (find.IsEmpty() || std::abs(s.centre - v) < (S + 1) / 2 || v < 0 || v >= pageHeight)
                continue;
            // Not into the lines of the staff next to this one.
            const bool down = v > s.centre;
            const int next = stave != nullptr ? stave->m_staffNumber + (down ? 1 : -1) : -1;
            const CLocStave* neighbour = next >= 0 && next < CLocPage::kMaxStaves ? page.PeekStave(next) : nullptr;
            if (neighbour != nullptr && neighbour->m_params.m_pStaff != nullptr) {
                TStaffCrossSection section;
                section.x = find.x + find.width / 2;
                GetStaffGeometryLinesAt(section, *neighbour->m_params.m_pStaff);
                // Going down, the neighbour's top line and everything below it is refused; going
                // up, its bottom line and everything above it.
                if (section.lineCount >= 1 && (down ? v >= section.TopLine() : v <= section.BottomLine()))
                    continue;
            }
            // The followed line's centre becomes the reference, which lets the next pass step
            // outwards by the distance just measured.
            JoinOrStart(segments, current, open, find, v, s.centre);
        }
        if (open)
            segments.push_back(current);
    }
}

void GroupLedgers(const std::vector<TLedgerSegment>& segments, TLedgerGroups& groups)
{
    TLedgerGroups found;
    for (const TLedgerSegment& segment : segments) {
        const CBox box{segment.rect.x, segment.centre, segment.rect.width, 1};
        // Only columns are compared, so lines at different heights share a group. The first group
        // with an overlapping box takes the segment and groups are not merged: with groups over
        // columns 0-9 and 20-29, a segment over 5-24 joins the first alone.
        auto group = std::find_if(found.begin(), found.end(), [&](const TLedgerGroup& candidate) {
            return std::any_of(candidate.begin(), candidate.end(),
                               [&](const CBox& other) { return RangesOverlap(other.x, other.width, box.x, box.width); });
        });
        if (group != found.end())
            group->push_back(box);
        else
            found.push_back(TLedgerGroup{box});
    }
    // Grouping is done in a local list, so groups the caller already holds never take in new
    // segments.
    groups.insert(groups.end(), found.begin(), found.end());
}

void FindLedgerGroups(const CLocPage& page, int x0, int x1, bool above, const CLocStaveParams& params,
                      TLedgerGroups& groups)
{
    std::vector<TLedgerSegment> segments = CollectFirstLedgers(page, x0, x1, above, params);
    ExtendLedgers(page, segments, params);
    GroupLedgers(segments, groups);
}

} // namespace ov
