/*
 * Gathers candidate places for stemless heads, tests them at each staff step and hands the
 * confirmed ones to the note store as chords. FindHeads runs three searches into one list:
 * leftover objects, ledger lines and the staves' own candidates, the last compared with what the
 * list already holds. Object boxes are grouped, cut to the staves and walked step by step; ledger
 * lines become slots, from which known note heads are cut out. Both paths end in FindOnLine for
 * even steps and FindInSpace for odd ones. Objects() must be filled before FindHeads; HandOver is
 * a separate call on the finished list.
 */
#include "Recognition/locators/stems/StaffWholeNoteFinder.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/LocExc.h"
#include "Recognition/locators/LocPageMask.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/stems/LocNoteStore.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/locators/StaffStep.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace ov {

namespace whole_note_objects {

// HandOver leaves members past this number out of the chord, and they do not start another one.
constexpr int kMaxChordHeads = 20;

TStaffCrossSection StaffLinesAtColumn(const CLocStaveParams& params, int x)
{
    TStaffCrossSection section;
    section.x = x;
    section.lineCount = 5;
    // Without a staff only the column and the count of five are set and no line rows are computed.
    // The callers here take their parameters from StaffParams, which returns none without a staff.
    if (params.m_pStaff != nullptr)
        GetStaffGeometryLinesAt(section, *params.m_pStaff);
    return section;
}

int HeadBoxCentreColumn(const CBox& box)
{
    // The mean of the first and the last column, rounded down: x 10 with width 5 gives 12, with
    // width 4 it gives 11.
    return (2 * box.x + box.width - 1) / 2;
}

int HeadBoxCentreRow(const CBox& box)
{
    return (2 * box.y + box.height - 1) / 2;
}

bool BoxesOverlap(const CBox& a, const CBox& b)
{
    // Boxes are half open, so two that merely touch do not overlap. An empty box lying inside
    // another still passes, so a caller that may hold empty boxes has to sort them out first.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

CBox BoxUnion(const CBox& a, const CBox& b)
{
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    return {left, top, std::max(a.x + a.width, b.x + b.width) - left, std::max(a.y + a.height, b.y + b.height) - top};
}

// Whether the line through the window's middle row shows beyond the ring
// on both sides. A head on a ledger line has the line running out past its
// left and right edges; what the ring tests took for a head there (the
// stroke of an accidental beside a filled head, a number between two
// slurs) has none past one of its sides. The ring's edges are its outermost
// ink in the side thirds, rows clear of the line; the line must fill the
// three columns beyond each edge in one of the three rows through the
// middle.
bool LineRunsPastRing(const CRlePage& rle, const CBox& w, int thickness)
{
    constexpr int kReach = 3;
    std::array<std::int16_t, kReach + 2> buffer{};
    const auto ink = [&](const CBox& box) { return rle.CountBlackInRect(box, buffer.data()); };
    const int c = HeadBoxCentreRow(w);
    // Both edges start just outside the window on the far side, so a side without ink can be told
    // afterwards by its start value.
    int left = w.x + w.width;
    int right = w.x - 1;
    for (int y = w.y; y < w.y + w.height; ++y) {
        // Rows within one line thickness of the middle are left out, because the ledger line's own
        // ink there would be taken for the ring's edge.
        if (std::abs(y - c) <= thickness)
            continue;
        // Only a column further out than the best so far can change the edge, so the bound on left
        // shortens the scan row by row. In a window 30 wide the left third is offsets 0 to 9 and
        // the right one starts at offset 20.
        for (int x = w.x; x < w.x + w.width / 3 && x < left; ++x) {
            if (ink(CBox{x, y, 1, 1}) > 0)
                left = x;
        }
        for (int x = w.x + w.width - 1; x >= w.x + 2 * w.width / 3 && x > right; --x) {
            if (ink(CBox{x, y, 1, 1}) > 0)
                right = x;
        }
    }
    // A side third without ink gives no edge to measure from, so the test does not speak against
    // the head.
    if (left >= w.x + w.width || right < w.x)
        return true;
    const auto filled = [&](int from) {
        for (int y = c - 1; y <= c + 1; ++y) {
            if (ink(CBox{from, y, kReach, 1}) == kReach)
                return true;
        }
        return false;
    };
    // With ring edges at columns 103 and 126, the columns tested are 100 to 102 and 127 to 129.
    // Both sides must be filled, though each may be filled in a different one of the three rows.
    return filled(left - kReach) && filled(right + 1);
}

// Whether the ring in a ledger slot is a letter of a word: text set over or
// under a staff stands on its baseline at about the height of a ledger
// line, and its letters are rows of ink of the text's height, where a head
// stands alone on its ledger line. Beside the ring, ink reaching both the
// row a quarter of the ring's height from its top and the row a quarter
// from its bottom runs on from one of its sides, over gaps of paper no
// wider than half a space, for at least the ring's own width. An
// accidental or a dot beside a head is narrower; the other head of a
// second beside it stands a step higher or lower and misses one of the
// rows.
bool RunsOnAsWord(const CRlePage& rle, const CBox& w, int spacing)
{
    // For a spacing of 20 the gap is 10 columns; for a ring 21 rows high the two rows lie 5 and 15
    // below its top.
    const int gap = std::max(2, spacing / 2);
    const int upper = w.y + w.height / 4;
    const int lower = w.y + w.height - 1 - w.height / 4;
    const auto inkAt = [&](int x, int y) {
        int start = x;
        int end = 0;
        // The walk goes up to three ring widths out and can leave the page; columns outside it
        // count as paper.
        return x >= 0 && x < rle.GetWidth() && rle.GetRowRun(start, end, y) == kRleInkRun;
    };
    // How far from the ring's edge, on one side, the run of ink in its rows
    // has reached both rows.
    const auto reach = [&](int from, int direction) {
        int x = from;
        bool upperSeen = false;
        bool lowerSeen = false;
        int paper = 0;
        int reached = 0;
        // The walk ends after three ring widths, or as soon as the paper in a row exceeds the gap.
        // Ink in any row between the two resets the paper count, so a letter's thin middle does
        // not end the word.
        for (int steps = 0; steps < 3 * w.width && paper <= gap; ++steps, x += direction) {
            const bool up = inkAt(x, upper);
            const bool down = inkAt(x, lower);
            bool any = up || down;
            for (int y = upper + 1; y < lower && !any; ++y)
                any = inkAt(x, y);
            if (!any) {
                ++paper;
                continue;
            }
            paper = 0;
            upperSeen = upperSeen || up;
            lowerSeen = lowerSeen || down;
            // Once both rows have been met, each later inked column extends the reach, even if it
            // touches only one row or neither. Ink that has met just one of the rows leaves the
            // reach at 0.
            if (upperSeen && lowerSeen)
                reached = std::abs(x - from) + 1;
        }
        return reached;
    };
    // The walks start on the first column outside the ring on each side, so the ring's own ink
    // never counts. One side is enough: the first or last letter of a word has neighbours on one
    // side only.
    return reach(w.x - 1, -1) >= w.width || reach(w.x + w.width, 1) >= w.width;
}

// A working copy of the page in the mask's place, with the stems' parts
// beyond their staves copied back from the untouched page; the page store's
// own image and run tables are back however the search ends.
class CLedgerWorkingPage {
public:
    explicit CLedgerWorkingPage(CLocPage& page)
        : m_page(page)
    {
        const ImageRecord* untouched = page.GetUnmaskedPage();
        // When there is nothing to copy from, m_pOwn stays null, the search runs on the page as it
        // stands and the destructor does nothing.
        if (!page.m_mask.IsBuilt() || untouched == nullptr)
            return;
        ImageRecord* copy = page.m_mask.Snapshot();
        if (copy == nullptr)
            return;
        m_pOwn = page.m_mask.SwapImage(copy);
        // A null answer means that no image was exchanged, so the copy still belongs to this
        // object and is freed here.
        if (m_pOwn == nullptr) {
            FreeImageRecord(copy);
            return;
        }
        for (int n = 0; n < page.GetStaveCount(); ++n) {
            const CLocStave* stave = page.PeekStave(n);
            for (int m = 0; m < stave->GetStemCount(); ++m)
                stave->GetStem(m).RestoreOutsideStaff(page.m_mask, untouched, stave->m_params, page.GetPageWidth(),
                                                      page.GetPageHeight());
        }
        // The run tables describe the image they were built from, so they are rebuilt only after
        // the last stem part is back and before the ledger search reads them.
        page.m_mask.BuildRunTables();
    }
    ~CLedgerWorkingPage()
    {
        if (m_pOwn == nullptr)
            return;
        // The swap puts the page's own image back and returns the working copy, which is then
        // freed. The tables have to follow, or they would go on describing the freed copy.
        FreeImageRecord(m_page.m_mask.SwapImage(m_pOwn));
        m_page.m_mask.BuildRunTables();
    }
    // A copied object would hold the same image pointer, and the second destructor would swap and
    // free again.
    CLedgerWorkingPage(const CLedgerWorkingPage&) = delete;
    CLedgerWorkingPage& operator=(const CLedgerWorkingPage&) = delete;

private:
    CLocPage& m_page;
    // Null as long as no swap took place; otherwise the page's own image, held here until the
    // destructor returns it.
    ImageRecord* m_pOwn = nullptr;
};

} // namespace whole_note_objects

using namespace whole_note_objects;

CStaffWholeNoteFinder::CStaffWholeNoteFinder(CLocPage* page)
    : m_pPage(page)
{
}

const CLocStaveParams* CStaffWholeNoteFinder::StaffParams(int staff) const
{
    // Callers may pass any index; a number out of range, an absent stave and a stave without staff
    // geometry all give null, so a non-null result has a usable m_pStaff.
    if (staff < 0 || staff >= CLocPage::kMaxStaves)
        return nullptr;
    const CLocStave* stave = m_pPage->PeekStave(staff);
    return stave != nullptr && stave->m_params.m_pStaff != nullptr ? &stave->m_params : nullptr;
}

void CStaffWholeNoteFinder::FindHeads(std::vector<TStaffHead>& heads)
{
    if (m_pPage == nullptr)
        return;
    FindAmongObjects(heads);
    FindOnLedgerLines(heads);
    // This search has to come last, since it drops heads that the list already holds. The first
    // two need no such check of steps: objects are tested from step -1 to the space under the
    // staff, ledger slots start one step beyond on either side.
    FindAmongStaffCandidates(heads);
}

void CStaffWholeNoteFinder::FindAmongStaffCandidates(std::vector<TStaffHead>& heads)
{
    // A head the other searches found already is not found again.
    const auto known = [&heads](const TStaffHead& head) {
        // The list is read afresh at each call, so heads added from earlier candidates of this
        // same search count as known too.
        return std::any_of(heads.begin(), heads.end(), [&head](const TStaffHead& other) {
            return other.staff == head.staff
                && RectOverlapPerMilleOfSmaller(BoxToRect(other.box), BoxToRect(head.box)) > 399;
        });
    };
    for (int n = 0; n < m_pPage->GetStaveCount(); ++n) {
        const CLocStave* stave = m_pPage->PeekStave(n);
        for (const CBox& candidate : stave->m_stemlessHeads) {
            std::vector<TStaffHead> found;
            CheckObjectBox(candidate, found);
            for (const TStaffHead& head : found) {
                // CheckObjectBox picks the nearest stave by itself, which need not be the one
                // whose candidate is being searched; a head placed on another staff is dropped.
                if (head.staff == n && !known(head))
                    heads.push_back(head);
            }
        }
    }
}

void CStaffWholeNoteFinder::FindAmongObjects(std::vector<TStaffHead>& heads)
{
    std::vector<CBox> boxes;
    for (const CBox& box : m_objects) {
        // A box is left out when a rest covers more than 399 per mille of it: of an area of 400,
        // an overlap of 159 keeps the box and 160 drops it. The products are formed in 64 bits so
        // that large boxes do not overflow.
        const long long area = static_cast<long long>(box.width) * box.height;
        if (area == 0 || static_cast<long long>(m_pPage->m_rests.MaxOverlap(box)) * 1000 <= 399 * area)
            boxes.push_back(box);
    }
    for (const CBox& candidate : ClipGroupsToStaves(GroupObjects(boxes)))
        CheckObjectBox(candidate, heads);
}

std::vector<CBox> CStaffWholeNoteFinder::GroupObjects(const std::vector<CBox>& boxes) const
{
    std::vector<CBox> groups;
    for (const CBox& box : boxes) {
        int index = 0;
        // Ending the loop here leaves this box and those after it out of the groups, so the order
        // of the objects matters.
        if (m_pPage->FindStaveNearRect(BoxToRect(box), &index) == nullptr)
            break;
        const CLocStaveParams* params = StaffParams(index);
        const int s = params != nullptr ? params->Spacing() : 0;
        // Only the new box is widened, not the groups, so a gap of up to s - 1 columns is bridged.
        // With s 20 a box starting at column 100 still joins a group whose last column is 80.
        const CBox widened{box.x - s, box.y, box.width + 2 * s, box.height};
        int first = -1;
        for (int g = 0; g < static_cast<int>(groups.size());) {
            if (!BoxesOverlap(groups[std::size_t(g)], widened) || IsBarlineBetween(groups[std::size_t(g)], box)) {
                ++g;
                continue;
            }
            // The first group met takes the box in; further groups that the box also meets are
            // merged into that one and erased. The index stays put after an erase, because the
            // next group has moved into its place.
            if (first < 0) {
                first = g;
                groups[std::size_t(g)] = BoxUnion(groups[std::size_t(g)], box);
                ++g;
            } else {
                groups[std::size_t(first)] = BoxUnion(groups[std::size_t(first)], groups[std::size_t(g)]);
                groups.erase(groups.begin() + g);
            }
        }
        if (first < 0)
            groups.push_back(box);
    }
    return groups;
}

namespace {

// Whether a barline found, or a candidate of one, passes the test.
template <typename Test>
bool AnyBarline(const CLocMgrBarline& barlines, const Test& test)
{
    // The barlines found hold rectangles and are converted to boxes first; the candidates are
    // passed to the test as they are.
    for (int i = 0; i < barlines.GetCount(); ++i) {
        if (test(RectToBox(barlines.GetAt(i)->rect)))
            return true;
    }
    return std::any_of(barlines.GetCandidates().begin(), barlines.GetCandidates().end(), test);
}

} // namespace

bool CStaffWholeNoteFinder::IsBarlineBetween(const CBox& a, const CBox& b) const
{
    const CBox span = BoxUnion(a, b);
    const auto separates = [&](const CBox& bar) {
        // The bar must start within the joint span and end before its last column, and share a row
        // with it. In a span of columns 100 to 159 a bar at 130 to 133 separates, one that ends at
        // 159 does not.
        return bar.x >= span.x && bar.x + bar.width - 1 < span.x + span.width - 1 && bar.y < span.y + span.height
            && span.y < bar.y + bar.height;
    };
    return AnyBarline(m_pPage->m_barlines, separates);
}

bool CStaffWholeNoteFinder::MeetsBarline(const CBox& window) const
{
    // A barline against the window's side counts as well as one through
    // it: a last eighth's flag set tight against the line curls into it,
    // and the flag's curve rings like a whole note's outline.
    const auto meets = [&](const CBox& bar) {
        // The comparisons in x include equality: a bar whose last column is 99 meets a window
        // starting at 100. In y at least one row has to be shared.
        return bar.x <= window.x + window.width && window.x <= bar.x + bar.width
            && bar.y < window.y + window.height && window.y < bar.y + bar.height;
    };
    return AnyBarline(m_pPage->m_barlines, meets);
}

bool CStaffWholeNoteFinder::MeetsStemMark(int staff, const CBox& window) const
{
    const CLocStave* stave = m_pPage->PeekStave(staff);
    if (stave == nullptr)
        return false;
    const CRect rect = BoxToRect(window);
    for (int m = 0; m < stave->GetStemCount(); ++m) {
        const CLocStem& stem = stave->GetStem(m);
        for (std::size_t bit = 0; bit < stem.markRects.size(); ++bit) {
            CRect common;
            // A rectangle counts only while its bit in markBits is set; the others are passed over
            // whatever they hold.
            if ((stem.markBits & (1u << bit)) != 0 && common.IntersectRect(rect, stem.markRects[bit]))
                return true;
        }
    }
    return false;
}

std::vector<CBox> CStaffWholeNoteFinder::ClipGroupsToStaves(const std::vector<CBox>& groups) const
{
    std::vector<CBox> candidates;
    for (const CBox& group : groups) {
        for (int n = 0; n < m_pPage->GetStaveCount(); ++n) {
            const CLocStaveParams* params = StaffParams(n);
            if (params == nullptr)
                continue;
            // The line rows are taken at the group's centre column, so a sloping or bent staff is
            // cut where the group stands.
            const TStaffCrossSection section = StaffLinesAtColumn(*params, HeadBoxCentreColumn(group));
            const int above = GetStaffStepY(section, -2);
            const int below = GetStaffStepY(section, 2 * section.lineCount);
            const int last = group.y + group.height - 1;
            // A group that ends on or above the upper ledger row, or begins on or below the lower
            // one, gives no candidate here. One that reaches two staves gives a candidate for
            // each.
            if (last <= above || group.y >= below)
                continue;
            const int top = std::max(group.y, above);
            candidates.push_back({group.x, top, group.width, std::min(below, last) - top + 1});
        }
    }
    return candidates;
}

void CStaffWholeNoteFinder::CheckObjectBox(const CBox& box, std::vector<TStaffHead>& heads)
{
    int staff = 0;
    if (m_pPage->FindNearestStave(BoxToRect(box), &staff) == nullptr)
        return;
    const CLocStaveParams* params = StaffParams(staff);
    if (params == nullptr)
        return;
    const int s = params->Spacing();
    // A box narrower than about three quarters of a space is skipped: with s 20 the least width is
    // 15.
    if (box.width < (3 * s + 2) / 4)
        return;
    CBox grown = box;
    // The box grows by about a quarter of a space on each side and an eighth above and below, so a
    // ring cut tight still fits a window and its step row falls inside. With s 20 that is 5
    // columns and 3 rows.
    grown.x -= (s + 2) / 4;
    grown.width += 2 * ((s + 2) / 4);
    grown.y -= (s + 4) / 8;
    grown.height += 2 * ((s + 4) / 8);
    m_pPage->ClipRectToPage(grown);
    if (grown.IsEmpty())
        return;
    const TStaffCrossSection section = StaffLinesAtColumn(*params, HeadBoxCentreColumn(grown));
    for (int i = -1; i <= 2 * section.lineCount - 1; ++i) {
        const int y = GetStaffStepY(section, i);
        if (y < grown.y || y >= grown.y + grown.height)
            continue;
        const int top = GetStaffStepY(section, i - 1);
        // The test box runs from the step before to the step after, both rows included, so it is
        // one space high plus a row whatever the height of the object.
        const CBox test{grown.x, top, grown.width, GetStaffStepY(section, i + 1) - top + 1};
        if (!InPage(test))
            continue;
        // Odd steps are spaces. The comparison is with 0 and not 1 because -1 % 2 is -1 in C++.
        if (i % 2 != 0)
            FindInSpace(staff, test, i, heads);
        else
            FindOnLine(staff, test, i, heads);
    }
}

void CStaffWholeNoteFinder::FindOnLedgerLines(std::vector<TStaffHead>& heads)
{
    std::vector<TLedgerGroups> groups(std::size_t(m_pPage->GetStaveCount()));
    {
        // The working page lives only in this block. The groups are collected first, so that the
        // ring tests and the networks below run after the page's own image and run tables are
        // back.
        const CLedgerWorkingPage working(*m_pPage);
        for (int n = 0; n < m_pPage->GetStaveCount(); ++n) {
            const CLocStaveParams* params = StaffParams(n);
            if (params == nullptr)
                continue;
            for (const bool above : {true, false})
                FindLedgerGroups(*m_pPage, params->m_pStaff->left, params->m_pStaff->right, above, *params,
                                 groups[std::size_t(n)]);
        }
    }
    for (int n = 0; n < static_cast<int>(groups.size()); ++n) {
        for (const TLedgerGroup& group : groups[std::size_t(n)])
            CheckLedgerGroup(n, group, heads);
    }
}

void CStaffWholeNoteFinder::CheckLedgerGroup(int staff, const TLedgerGroup& group, std::vector<TStaffHead>& heads)
{
    for (const SLedgerSlot& slot : BuildLedgerSlots(staff, group))
        CheckSlotAroundNotes(staff, slot.box, slot.step, heads);
}

std::vector<CStaffWholeNoteFinder::SLedgerSlot> CStaffWholeNoteFinder::BuildLedgerSlots(int staff,
                                                                                         const TLedgerGroup& group) const
{
    std::vector<SLedgerSlot> ledgerSlots;
    const CLocStaveParams* params = StaffParams(staff);
    if (params == nullptr || group.empty())
        return ledgerSlots;
    const CBox& first = group.front();
    const TStaffCrossSection section = StaffLinesAtColumn(*params, HeadBoxCentreColumn(first));
    const int topLine = GetStaffStepY(section, 0);
    const int bottomLine = GetStaffStepY(section, 2 * (section.lineCount - 1));
    const int c = HeadBoxCentreRow(first);
    const bool above = first.y < topLine;
    // Step 0 is the top line and even steps are lines, so the first ledger line is -2 above and 10
    // below a staff of five lines. Steps are given by index alone: the group must run outwards
    // from the staff.
    int step = above ? -2 : 2 * section.lineCount;
    const int direction = above ? -1 : 1;
    for (std::size_t k = 0; k < group.size(); ++k) {
        const CBox& line = group[k];
        ledgerSlots.push_back({line, step});
        step += direction;
        int row = 0;
        if (k + 1 < group.size())
            row = (line.y + group[k + 1].y) / 2;
        else
            row = line.y + (above ? -((topLine - c + 1) / 2) : (c - bottomLine + 1) / 2);
        ledgerSlots.push_back({{line.x, row, line.width, 1}, step});
        step += direction;
    }
    return ledgerSlots;
}

void CStaffWholeNoteFinder::CheckSlotAroundNotes(int staff, const CBox& slot, int step,
                                                 std::vector<TStaffHead>& heads)
{
    const CLocStaveParams* params = StaffParams(staff);
    if (params == nullptr)
        return;
    const int least = (3 * params->Spacing() + 2) / 4;
    const CLocStave* stave = m_pPage->PeekStave(staff);
    // Pieces still to be looked at. Each cut leaves strictly narrower ones, so the loop ends, and
    // a piece reaches CheckLedgerSlot only when no note head of the staff meets it.
    std::vector<CBox> pieces{slot};
    while (!pieces.empty()) {
        const CBox piece = pieces.back();
        pieces.pop_back();
        bool split = false;
        for (int m = 0; m < stave->GetStemCount() && !split; ++m) {
            const CLocStem& stem = stave->GetStem(m);
            for (int i = 0; i < std::clamp(stem.noteCount, 0, kStemNotes) && !split; ++i) {
                const CBox head = RectToBox(stem.notes[std::size_t(i)].headRect);
                if (head.IsEmpty() || !BoxesOverlap(piece, head))
                    continue;
                split = true;
                // A slot at 100 of width 80 with a head at 130 of width 22 leaves 30 columns on
                // the left and 28 on the right. A head that covers a side makes its width zero or
                // negative, and that side is dropped by the test below.
                const CBox right{head.x + head.width, piece.y, piece.x + piece.width - head.x - head.width,
                                 piece.height};
                const CBox left{piece.x, piece.y, head.x - piece.x, piece.height};
                if (right.width >= least)
                    pieces.push_back(right);
                if (left.width >= least)
                    pieces.push_back(left);
            }
        }
        if (!split)
            CheckLedgerSlot(staff, piece, step, heads);
    }
}

void CStaffWholeNoteFinder::CheckLedgerSlot(int staff, const CBox& piece, int step, std::vector<TStaffHead>& heads)
{
    const CLocStaveParams* params = StaffParams(staff);
    if (params == nullptr || piece.width < (3 * params->Spacing() + 2) / 4)
        return;
    const TStaffCrossSection section = StaffLinesAtColumn(*params, HeadBoxCentreColumn(piece));
    // One staff space plus a row, measured at the piece's column; the test box is centred on the
    // slot, whose own height is only that of a line or a single row.
    const int g = GetStaffStepY(section, 2) - GetStaffStepY(section, 0) + 1;
    const CBox test{piece.x, HeadBoxCentreRow(piece) - g / 2, piece.width, g};
    if (!InPage(test))
        return;
    // Marks where this slot's heads begin, so that the erasing below leaves the heads of earlier
    // searches alone.
    const std::size_t before = heads.size();
    if (step % 2 != 0)
        FindInSpace(staff, test, step, heads);
    else
        FindOnLine(staff, test, step, heads);
    const CRlePage* rle = m_pPage->GetRlePage();
    if (rle == nullptr)
        return;
    const int thickness = std::max(1, params->OneLineThickness());
    const int spacing = params->Spacing();
    const bool onLine = step % 2 == 0;
    heads.erase(std::remove_if(heads.begin() + std::ptrdiff_t(before), heads.end(),
                               [&](const TStaffHead& head) {
                                   // The ledger line is asked for only on line steps, as a head in
                                   // a space has none through its middle; the word test applies to
                                   // both.
                                   return (onLine && !LineRunsPastRing(*rle, head.box, thickness))
                                       || RunsOnAsWord(*rle, head.box, spacing);
                               }),
                heads.end());
}

void CStaffWholeNoteFinder::HandOver(const std::vector<TStaffHead>& heads, CLocNoteStore& store) const
{
    std::vector<TStaffHead> left = heads;
    if (left.empty())
        return;
    // The width of the first head serves as the reach in x for the whole list, whichever staff a
    // head is on.
    const int t = left.front().box.width;
    while (!left.empty()) {
        const TStaffHead first = left.front();
        TNoteGroup group;
        std::vector<TStaffHead> rest;
        for (std::size_t k = 0; k < left.size(); ++k) {
            const TStaffHead& head = left[k];
            // Members are compared with the chord's first head, not with each other. A head with
            // the first one's position goes to the rest and can open its own chord; since the
            // first head is always taken, each round shortens the list.
            const bool member = k == 0
                || (head.staff == first.staff && std::abs(head.box.x - first.box.x) <= t
                    && head.position != first.position);
            if (!member) {
                rest.push_back(head);
                continue;
            }
            if (static_cast<int>(group.size()) < kMaxChordHeads)
                group.push_back({head.position, BoxToRect(head.box)});
        }
        try {
            store.AddGroup(first.staff, group);
        } catch (const CLocExc&) {
            // This chord is lost; the others go on.
        }
        left = std::move(rest);
    }
}

} // namespace ov
