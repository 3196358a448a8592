/*
 * Looks for more note heads on one stem by turning staff steps and ledger lines into boxes and
 * passing them to ConfirmHead, the one place where a head enters the list. FindHeads builds the
 * band first, because TryStep takes its box size and its permitted rows from m_band. Inside the
 * staff the search runs from the given tries towards the stem's ends; beyond the staff it follows
 * the ledger lines outward. Both count steps downward with the top line as step 0, so a position
 * code is 136 minus the step.
 */
#include "Recognition/locators/stems/StemHeadFinder.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/stems/LedgerGroups.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/networks/Tarvix.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

constexpr int kStemHeadCode = 169;

int StemHeadSpace(const CLocStaveParams& params)
{
    // Without a staff the space is 0, which ConfirmHead and SearchLedgerPositions take as a reason
    // to stop.
    return params.m_pStaff != nullptr ? params.m_pStaff->spacing : 0;
}

bool RowInBox(int y, const CBox& box)
{
    return y >= box.y && y <= box.y + box.height - 1;
}

} // namespace

bool TStemHeadList::Add(const TStemHead& head)
{
    if (count >= kStemHeadListSize)
        return false;
    heads[std::size_t(count++)] = head;
    return true;
}

CStemHeadFinder::CStemHeadFinder(CLocStem& stem, const TLocNoteTry* firstTry, const TLocNoteTry* endTry,
                                 const CLocStaveParams& params)
    : m_stem(stem)
    , m_pFirstTry(firstTry)
    , m_pEndTry(endTry)
    , m_params(params)
{
}

void CStemHeadFinder::FindHeads(TStemHeadList& heads)
{
    BuildBand();
    SearchInsideStaff(heads);
    SearchLedgerPositions(heads);
}

void CStemHeadFinder::BuildBand()
{
    m_band = TStemHeadBand();
    std::vector<int> widths;
    std::vector<int> heights;
    for (const TLocNoteTry* t = m_pFirstTry; t != nullptr && t < m_pEndTry && widths.size() < kStemNoteTries; ++t) {
        widths.push_back(t->rect.Width());
        heights.push_back(t->rect.Height());
    }
    if (!widths.empty()) {
        // Widths and heights are sorted apart, so the two medians may come from different tries.
        // Widths 22, 18, 26, 20 sort to 18, 20, 22, 26, and index 2 gives 22.
        std::sort(widths.begin(), widths.end());
        std::sort(heights.begin(), heights.end());
        m_band.medianWidth = widths[widths.size() / 2];
        m_band.medianHeight = heights[heights.size() / 2];
    }
    const int h = (StemHeadSpace(m_params) + 1) / 2;
    for (int end = 0; end < 2; ++end) {
        CBox box = m_stem.GetBeamRows(end, 2);
        // An empty box stays ungrown, so that TryStep still sees it as empty and shuts out no rows
        // for it.
        if (!box.IsEmpty()) {
            box.y -= h;
            box.height += 2 * h;
        }
        m_band.endBoxes[std::size_t(end)] = box;
    }
    const CRect& rect = m_stem.stemRect;
    m_band.stemBox = CBox{rect.left, rect.top - h, rect.Width(), rect.Height() + 2 * h};
}

bool CStemHeadFinder::ConfirmHead(const CRect& box, int side, int code, TStemHeadList& heads)
{
    CLocPage* page = m_stem.page;
    const int s = StemHeadSpace(m_params);
    if (page == nullptr || s <= 0 || !page->IsRectInPage(CBox{box.left, box.top, box.Width(), box.Height()}))
        return false;
    if (m_stem.HasNoteAt(code))
        return false;
    const long long area = static_cast<long long>(box.Width()) * box.Height();
    for (int i = 0; i < std::clamp(m_stem.noteCount, 0, kStemNotes); ++i) {
        const CRect& other = m_stem.notes[std::size_t(i)].headRect;
        const long long smaller = std::min(area, static_cast<long long>(other.Width()) * other.Height());
        CRect shared;
        if (smaller <= 0 || !shared.IntersectRect(box, other))
            continue;
        // An overlap of a fifth of the smaller box or more means the place is taken: boxes of 320
        // and 270 pixels sharing 54 are refused, since 54000 reaches 200 * 270.
        if (static_cast<long long>(shared.Width()) * shared.Height() * 1000 >= 200 * smaller)
            return false;
    }
    TLocNote fitted(page);
    // TestHead takes the side the other way round: side 0, the box left of the stem in TryStep, is
    // passed as 1.
    if (fitted.TestHead(side == 0 ? 1 : 0, code, box, m_params) == 0)
        return false;

    const CRect& f = fitted.headRect;
    const int centre = (2 * f.left + f.Width() - 1) / 2;
    const int stemCentre = (m_stem.stemRect.left + m_stem.stemRect.right) / 2;
    // The box becomes one space wide and keeps the edge facing the stem. With a space of 21, a
    // head fitted at 80..104 left of the stem gives 83..104.
    const CBox head{centre < stemCentre ? f.right - s : int(f.left), f.top, s, f.Height()};
    const int a = 3 * s / 2;
    const CBox square{(2 * head.x + head.width - 1) / 2 - a, (2 * head.y + head.height - 1) / 2 - a, 2 * a, 2 * a};
    // From here on the result is true even when no head is added: one was fitted, so TryStep must
    // not try the moved box as well.
    if (!page->IsRectInPage(square) || page->m_pNetworks == nullptr)
        return true;
    const tarvix::Rect rect{square.x, square.y, square.width, square.height};
    // Odd codes are spaces and even codes are lines, counted from the top line at 136.
    const int answer = code % 2 != 0 ? page->m_pNetworks->RecognizeStemNoteOnSpace(rect).code
                                     : page->m_pNetworks->RecognizeStemNoteOnLine(rect).code;
    if (answer != kStemHeadCode)
        return true;
    TStemHead found;
    head.ToRect(found.rect);
    found.rightSide = centre >= m_stem.stemRect.left ? 1 : 0;
    found.position = code;
    heads.Add(found);
    return true;
}

void CStemHeadFinder::TryStep(int n, int y, TStemHeadList& heads)
{
    for (const CBox& end : m_band.endBoxes) {
        if (!end.IsEmpty() && RowInBox(y, end))
            return;
    }
    if (!RowInBox(y, m_band.stemBox))
        return;
    const CRect& stem = m_stem.stemRect;
    // The median box is centred on the row of the step: height 16 at row 200 covers 192 up to 208.
    const int top = y - m_band.medianHeight / 2;
    const int bottom = top + m_band.medianHeight;
    const CRect boxes[2] = {CRect(stem.left - m_band.medianWidth, top, stem.left, bottom),
                            CRect(stem.right, top, stem.right + m_band.medianWidth, bottom)};
    for (int side = 0; side < 2; ++side) {
        CRect box = boxes[side];
        if (ConfirmHead(box, side, 136 - n, heads))
            continue;
        // Once more moved onto the stem.
        if ((box.left + box.right) / 2 < stem.left)
            box.OffsetRect(stem.right - box.right, 0);
        else
            box.OffsetRect(stem.left - box.left, 0);
        // The left box now ends at the stem's right edge, or the right box begins at its left
        // edge, so it covers the width of the stem too.
        ConfirmHead(box, side, 136 - n, heads);
    }
}

void CStemHeadFinder::SearchInsideStaff(TStemHeadList& heads)
{
    if (m_pFirstTry == nullptr || m_pFirstTry >= m_pEndTry || m_params.m_pStaff == nullptr)
        return;
    TStaffCrossSection section;
    section.x = (m_stem.stemRect.left + m_stem.stemRect.right) / 2;
    GetStaffGeometryLinesAt(section, *m_params.m_pStaff);
    // The limits below, steps -1 to 9 and codes 137 to 127, fit a staff of five lines only.
    if (section.lineCount != 5)
        return;
    int a = 10;
    int b = -1;
    for (const TLocNoteTry* t = m_pFirstTry; t < m_pEndTry; ++t) {
        if (t->position < 127 || t->position > 137)
            continue;
        ConfirmHead(t->rect, t->side, t->position, heads);
        const int step = 136 - t->position;
        // a and b close in on the outermost tries: codes 134 and 131 are steps 2 and 5, so a is 2
        // and b is 6, and the steps between the tries are left out.
        a = std::min(a, step);
        b = std::max(b, step + 1);
    }
    const CBox& stemBox = m_band.stemBox;
    // Goes from the stem's top, but no higher than the space above the staff, down to the step
    // before the first try.
    for (int n = std::max(-1, GetNearestStaffStep(section, stemBox.y)); n < a; ++n)
        TryStep(n, GetStaffStepY(section, n), heads);
    const int f = std::min(10, 1 + GetNearestStaffStep(section, stemBox.y + stemBox.height - 1));
    for (int n = b; n < f; ++n)
        TryStep(n, GetStaffStepY(section, n), heads);
}

void CStemHeadFinder::SearchLedgerPositions(TStemHeadList& heads)
{
    CLocPage* page = m_stem.page;
    const int s = StemHeadSpace(m_params);
    if (page == nullptr || m_params.m_pStaff == nullptr || s <= 0)
        return;
    const int x = (m_stem.stemRect.left + m_stem.stemRect.right) / 2;
    const int a = (3 * s + 1) / 2;
    // The strip of 2 * a + 1 columns around the stem must lie wholly on the page.
    if (x - a < 0 || x + a + 1 > page->GetPageWidth())
        return;
    TStaffCrossSection section;
    section.x = x;
    GetStaffGeometryLinesAt(section, *m_params.m_pStaff);
    if (section.lineCount < 1)
        return;
    TLedgerGroups groups;
    // Ledger lines on a side matter only if the stem reaches the outer staff line there.
    if (section.TopLine() >= m_stem.stemRect.top)
        FindLedgerGroups(*page, x - a, x + a + 1, true, m_params, groups);
    if (m_stem.stemRect.bottom >= section.BottomLine())
        FindLedgerGroups(*page, x - a, x + a + 1, false, m_params, groups);
    for (const TLedgerGroup& group : groups)
        SearchAlongLedgers(group, section, heads);
}

void CStemHeadFinder::SearchAlongLedgers(const std::vector<CBox>& group, const TStaveSample& section,
                                         TStemHeadList& heads)
{
    if (group.empty())
        return;
    const auto centre = [&](std::size_t i) { return (2 * group[i].y + group[i].height - 1) / 2; };
    const bool below = centre(0) > section.TopLine();
    const int d = below ? 1 : -1;
    // Starts one step short of the first ledger line: with five lines below the staff that is 9,
    // so the first step is 10, code 126; above it is -1, then -2, code 138.
    int step = below ? 2 * section.lineCount - 1 : -1;
    // Half the distance from the staff's outer line to the first ledger line, used past the last
    // ledger, where no next line gives a midpoint.
    const int e = below ? (centre(0) - section.BottomLine() + 1) / 2 : (section.TopLine() + 1 - centre(0)) / 2;
    for (std::size_t i = 0; i + 1 < group.size(); ++i) {
        step += d;
        TryStep(step, centre(i), heads);
        step += d;
        // The space lies midway to the next ledger. With the bottom line at 200 and ledgers at 221
        // and 242, steps 10 to 13 are tried at rows 221, 231, 242 and 253.
        TryStep(step, centre(i) + d * (std::abs(centre(i + 1) - centre(i)) / 2), heads);
    }
    const std::size_t last = group.size() - 1;
    step += d;
    TryStep(step, centre(last), heads);
    step += d;
    TryStep(step, centre(last) + d * e, heads);
}

} // namespace ov
