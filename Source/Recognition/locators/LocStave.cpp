/*
 * Keeps the stems and notes of one staff and answers questions of position about them. Stems lie
 * in a fixed array, of which the first m_stemCount are in use, and in a separate list of extra
 * stems; BuildStemList merges pointers to both, ordered from right to left, and the note searches
 * call it before they walk the result. Line heights come from the staff record in m_params, either
 * read at a column by GetLineSpan or projected along the slope by SlopedTop. SlopedTop and
 * SlopedBottom throw without that record, while the note searches return null.
 */
#include "Recognition/locators/LocStave.h"

#include "Recognition/LocExc.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/stems/HeadPositions.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/page/RlePage.h"

#include <algorithm>

namespace ov {

// Every slot gets the page as its owner at once, whether or not it holds a stem yet.
CLocStave::CLocStave(CLocPage* page, int staffNumber)
    : m_pPage(page)
    , m_staffNumber(staffNumber)
{
    for (CLocStem& stem : m_stems)
        stem.SetOwner(page);
}

// The limit is exclusive and differs by caller: GetStem allows the whole array, RemoveStem only
// the stems in use, and InsertStem one place more so that a stem can be appended.
void CLocStave::CheckStem(int n, int limit) const
{
    if (n < 0 || n >= limit)
        throw CLocExc_BadNumStem(n);
}

CLocStem& CLocStave::GetStem(int n)
{
    CheckStem(n, kStaveStems);
    return m_stems[std::size_t(n)];
}

const CLocStem& CLocStave::GetStem(int n) const
{
    CheckStem(n, kStaveStems);
    return m_stems[std::size_t(n)];
}

// A full array throws just as a bad index does. Stems from n on move up one slot, so a reference
// taken to one of them earlier then shows its neighbour.
void CLocStave::InsertStem(int n, const CLocStem& stem)
{
    if (m_stemCount >= kStaveStems)
        throw CLocExc_BadNumStem(n);
    CheckStem(n, m_stemCount + 1);
    for (int i = m_stemCount; i > n; --i)
        m_stems[std::size_t(i)] = m_stems[std::size_t(i - 1)];
    m_stems[std::size_t(n)] = stem;
    ++m_stemCount;
}

// Keeps the array in falling order of left edge, with an equal edge placed after those present:
// into 300, 200, 100 a new 200 goes at index 2. It returns silently when only one slot is free,
// leaving the stem unmarked; otherwise both the copy and the caller's stem are marked as
// crossStaff.
void CLocStave::InsertStemOrdered(CLocStem& stem)
{
    if (m_stemCount >= kStaveStems - 1)
        return;
    int place = 0;
    while (place < m_stemCount && m_stems[std::size_t(place)].stemRect.left >= stem.stemRect.left)
        ++place;
    InsertStem(place, stem);
    m_stems[std::size_t(place)].crossStaff = 1;
    stem.crossStaff = 1;
}

void CLocStave::RemoveStem(int n)
{
    CheckStem(n, m_stemCount);
    for (int i = n; i + 1 < m_stemCount; ++i)
        m_stems[std::size_t(i)] = m_stems[std::size_t(i + 1)];
    --m_stemCount;
    // After the shift this slot still holds a stem no longer counted there, so it is cleared.
    m_stems[std::size_t(m_stemCount)].Reset();
}

// The list points into both stores, so a note changed through it is changed in the staff itself.
void CLocStave::BuildStemList()
{
    const std::size_t total = std::size_t(m_stemCount) + m_extraStems.size();
    if (m_orderedStems.size() == total)
        return;
    m_orderedStems.clear();
    for (int i = 0; i < m_stemCount; ++i)
        m_orderedStems.push_back(&m_stems[std::size_t(i)]);
    for (CLocStem& stem : m_extraStems)
        m_orderedStems.push_back(&stem);
    // The stable sort keeps array stems ahead of extra stems with the same left edge.
    std::stable_sort(m_orderedStems.begin(), m_orderedStems.end(),
                     [](const CLocStem* a, const CLocStem* b) { return a->stemRect.left > b->stemRect.left; });
}

// Looks from the point to the right, nearest stem first, for a note with the staff position of the
// point's height. It returns null when there is no staff record or no such note within reach.
TLocNote* CLocStave::FindNoteAtStep(const CPoint& point)
{
    BuildStemList();
    if (m_params.m_pStaff == nullptr)
        return nullptr;
    const int code = GetStaffPositionCode(m_params, point.x, point.y);
    const int reach = 3 * m_params.m_pStaff->spacing;
    // The first stem at or left of the point; the stems before it lie to
    // its right, the nearest last.
    const auto first = std::partition_point(m_orderedStems.begin(), m_orderedStems.end(),
                                            [&](const CLocStem* stem) { return stem->stemRect.left > point.x; });
    // The iterator steps back before it is read. With left edges 500, 400, 300 and a point at 350,
    // the search starts from 300 and so visits 400, then 500.
    for (auto it = first; it != m_orderedStems.begin();) {
        CLocStem& stem = **--it;
        // The reach is three spaces, measured to the heads rather than the stem. The first stem
        // whose heads begin beyond it ends the walk.
        if (stem.headsRect.left > point.x + reach)
            break;
        for (int n = 0; n < stem.noteCount && n < kStemNotes; ++n) {
            if (stem.notes[std::size_t(n)].position == code)
                return &stem.notes[std::size_t(n)];
        }
    }
    return nullptr;
}

namespace {

// The stem's highest head; null for a stem without notes.
TLocNote* HighestNote(CLocStem& stem)
{
    // Rows count downwards, so the smallest top is the highest head; on a tie the earlier note is
    // kept.
    TLocNote* highest = nullptr;
    for (int n = 0; n < std::clamp(stem.noteCount, 0, kStemNotes); ++n) {
        TLocNote& note = stem.notes[std::size_t(n)];
        if (highest == nullptr || note.headRect.top < highest->headRect.top)
            highest = &note;
    }
    return highest;
}

// Whether the page shows no ink in the columns of the box.
bool PaperIn(const CRlePage& page, int left, int right, int top, int bottom)
{
    // Steps down each column run by run instead of pixel by pixel. Parts off the page count as
    // paper, and so does a box without rows.
    for (int x = std::max(0, left); x < right && x < page.GetWidth(); ++x) {
        int y = std::max(0, top);
        int end = 0;
        while (y < bottom && y < page.GetHeight()) {
            if (page.GetColumnRun(x, y, end) == kRleInkRun)
                return false;
            // Moving at least one row ensures the loop ends even if a run's end does not lie below
            // y.
            y = std::max(end, y + 1);
        }
    }
    return true;
}

} // namespace

// Picks the highest note of the stem nearest in columns to a sign above the staff. The note must
// lie within a head's width sideways, at most two spaces below the sign, and with clear paper
// between them.
TLocNote* CLocStave::FindNoteUnderSign(const CRect& sign)
{
    if (m_params.m_pStaff == nullptr || m_pPage == nullptr || m_pPage->GetRlePage() == nullptr)
        return nullptr;
    BuildStemList();
    const int space = m_params.m_pStaff->spacing;
    const int middle = (sign.left + sign.right) / 2;
    const int topLine = SlopedTop(middle);
    // The sign must end at least a quarter space above the top line, or it is not taken as
    // standing over the staff.
    if (sign.bottom > topLine - space / 4)
        return nullptr;
    TLocNote* best = nullptr;
    int bestDistance = 0;
    for (CLocStem* stem : m_orderedStems) {
        TLocNote* note = HighestNote(*stem);
        if (note == nullptr || note->headRect.IsRectEmpty())
            continue;
        const CRect& head = note->headRect;
        const int reach = head.Width();
        const int toHead = std::abs((head.left + head.right) / 2 - middle);
        // A sign may be centred on the head or on the stem, so the nearer counts; a stemless note
        // has only its head.
        const int toStem = stem->stemless != 0 ? toHead : std::abs((stem->stemRect.left + stem->stemRect.right) / 2 - middle);
        const int distance = std::min(toHead, toStem);
        // On equal distances the first found stays, which is the stem further right, given the
        // order of the list.
        if (distance > reach || (best != nullptr && distance >= bestDistance))
            continue;
        int top = head.top;
        if (stem->stemless == 0 && !stem->stemRect.IsRectEmpty())
            top = std::min(top, static_cast<int>(stem->stemRect.top));
        // The gap is measured to the highest of head, stem and top line. With a spacing of 20, a
        // top line at 400, a head at 430 and a stem top at 370, the sign must end between 330 and
        // 370.
        const int under = std::min(top, topLine);
        // The ink test stops half a space short, so that the edge of the note or line below does
        // not count as ink in between.
        if (sign.bottom > under || under - sign.bottom > 2 * space
            || !PaperIn(*m_pPage->GetRlePage(), sign.left, sign.right, sign.bottom, under - space / 2))
            continue;
        best = note;
        bestDistance = distance;
    }
    return best;
}

// The point returned holds two rows, not a position: x is the top line and y the bottom line. A
// line count out of range gives the first entry for both.
CPoint CLocStave::GetLineSpan(int x) const
{
    TStaffCrossSection section;
    section.x = x;
    if (m_params.m_pStaff != nullptr)
        GetStaffGeometryLinesAt(section, *m_params.m_pStaff);
    const int last = section.lineCount >= 1 && section.lineCount <= kMaxStaffLines ? section.lineCount - 1 : 0;
    return CPoint(section.lineY[0], section.lineY[std::size_t(last)]);
}

// Projects the first sample's top line along the slope, dropping the fraction towards zero. With a
// top of 400, a left end at 100 and a slope of -0.01, column 650 gives 400 - 5 = 395.
int CLocStave::SlopedTop(int x) const
{
    if (m_params.m_pStaff == nullptr)
        throw CLocExc_BadStaveParams();
    const TStaveRecord& staff = *m_params.m_pStaff;
    return staff.FirstSample().TopLine() + static_cast<int>(static_cast<double>(x - staff.left) * m_params.m_slope);
}

int CLocStave::SlopedBottom(int x) const
{
    return SlopedTop(x) + m_params.m_staffHeight;
}

int CLocStave::GetSplitFlags() const
{
    return m_params.m_pStaff != nullptr ? m_params.m_pStaff->splitFlags : 0;
}

bool CLocStave::IsOssia() const
{
    return m_params.m_pStaff != nullptr && m_params.m_pStaff->ossiaMark != 0;
}

// With five staves and downward links on staves 0 and 2, the systems are 0-1, 2-3 and 4, so staff
// 3 is in system 1. The result is -1 without a staff table or for a staff beyond its count.
int CLocStave::GetSystemIndex() const
{
    // The page's systems as the builder makes them from the staff table: a
    // system goes on while its staff is joined to the next.
    const CPageRecognizer* recognizer = m_pPage != nullptr ? m_pPage->GetRecognizer() : nullptr;
    if (recognizer == nullptr || recognizer->m_pStaveTable == nullptr)
        return -1;
    const TStaveTable& table = *recognizer->m_pStaveTable;
    const int count = std::clamp(table.count, 0, kMaxStaves);
    int system = 0;
    for (int first = 0; first < count; ++system) {
        int end = first + 1;
        while (end < count && (table.staves[std::size_t(end - 1)].links & kStaveLinkDown) != 0)
            ++end;
        // Testing the end is enough, as a staff of an earlier system has already returned.
        if (m_staffNumber < end)
            return system;
        first = end;
    }
    return -1;
}

// The upright's columns must lie wholly inside the box, but its rows need only overlap.
bool CLocStave::HoldsAccidentalUpright(const CRect& box) const
{
    return std::any_of(m_accidentalUprights.begin(), m_accidentalUprights.end(), [&box](const CRect& upright) {
        return box.left <= upright.left && upright.right <= box.right && upright.top < box.bottom
            && box.top < upright.bottom;
    });
}

// The lines are taken at the middle of the rectangle, and the margin is how far it may stand out
// above or below them.
bool CLocStave::IsWithinLines(const CRect& rect, int margin) const
{
    const CPoint lines = GetLineSpan((rect.left + rect.right) / 2);
    return rect.top >= lines.x - margin && rect.bottom <= lines.y + margin;
}

// Edges are inclusive, with one row of tolerance below the bottom line. For lines from 400 to 480,
// a box 10 high overlaps from y = 391 to y = 481.
bool CLocStave::OverlapsStaffArea(const CBox& box) const
{
    if (m_params.m_pStaff == nullptr)
        return false;
    const TStaveRecord& staff = *m_params.m_pStaff;
    const CPoint lines = GetLineSpan((2 * box.x + box.width - 1) / 2);
    const int first = staff.FirstSample().x;
    const int last = staff.LastSample().x;
    const bool rows = box.y <= lines.y + 1 && box.y + box.height - 1 >= lines.x;
    const bool columns = box.x <= last && box.x + box.width - 1 >= first;
    return rows && columns;
}

int CLocStave::StaffBandGap(const CBox& box) const
{
    const CPoint lines = GetLineSpan((2 * box.x + box.width - 1) / 2);
    // The extra row makes the band include the bottom line itself.
    const CBox band{box.x, lines.x, box.width, lines.y - lines.x + 1};
    return box.VerticalGap(band);
}

// Both points must fall in the same mark rectangle; one in each of two marks does not count. Only
// the stems of the array are searched.
bool CLocStave::MarkHoldsPoints(const CPoint& a, const CPoint& b) const
{
    for (int i = 0; i < m_stemCount; ++i) {
        const CLocStem& stem = m_stems[std::size_t(i)];
        for (int bit : {2, 3}) {
            if ((stem.markBits & (1u << bit)) == 0)
                continue;
            CRect grown = stem.markRects[std::size_t(bit)];
            // Half the size is added on every side, so a mark of 20 by 10 becomes 40 by 20 about
            // the same centre.
            grown.InflateRect(grown.Width() / 2, grown.Height() / 2);
            if (grown.PtInRect(a) && grown.PtInRect(b))
                return true;
        }
    }
    return false;
}

namespace {

bool BracketsAccidental(const TLocNote& note, const CRect& rect, int space)
{
    const CRect& sign = note.accidentalRect;
    if (note.accidentalKind <= 0 || sign.IsRectEmpty())
        return false;
    // A scan's blur joins the opening bracket to the accidental's left
    // side: the stroke stands mostly before the sign and reaches into it,
    // over half its rows or more, rising with a flat's upright over the box
    // the search kept. (A stroke mostly inside the sign's columns is the
    // ink the search took for the sign: a rest it read as a sharp stays a
    // rest.)
    if (rect.left < sign.left && rect.right > sign.left && 2 * (sign.left - rect.left) > rect.Width()
        && rect.Width() < sign.Width() + space) {
        // Rectangles with no shared rows give a negative count and fail. A sign 40 high needs 20
        // shared rows.
        const int rows = std::min(rect.bottom, sign.bottom) - std::max(rect.top, sign.top);
        if (2 * rows >= sign.Height())
            return true;
    }
    // From here on the stroke must be thin and stand beside the sign. With a space of 20 and a
    // sign 12 wide the limit is 16, so a width of 15 still passes.
    if (rect.Width() >= std::max(static_cast<int>(sign.Width()), 4 * space / 5))
        return false;
    const int margin = space / 4;
    if (rect.top < sign.top - margin || rect.bottom > sign.bottom + margin)
        return false;
    // The stroke may overlap the sign or stand off from it by up to a quarter space. One after the
    // sign must also end before the note's head, within the same margin.
    const bool before = rect.right <= sign.left + margin && sign.left - rect.right <= margin;
    const bool after = rect.left >= sign.right - margin && rect.left - sign.right <= margin
        && rect.right <= note.headRect.left + margin;
    return before || after;
}

bool BracketsAnAccidentalOf(const CLocStem& stem, const CRect& rect, int space)
{
    for (int k = 0; k < std::clamp(stem.noteCount, 0, kStemNotes); ++k) {
        if (BracketsAccidental(stem.notes[std::size_t(k)], rect, space))
            return true;
    }
    return false;
}

} // namespace

// Tries the rectangle against the accidentals of all notes, both in the array and among the extra
// stems, as either may carry the bracketed sign.
bool CLocStave::IsAccidentalBracket(const CRect& rect) const
{
    const int space = m_params.Spacing();
    for (int m = 0; m < m_stemCount; ++m) {
        if (BracketsAnAccidentalOf(m_stems[std::size_t(m)], rect, space))
            return true;
    }
    return std::any_of(m_extraStems.begin(), m_extraStems.end(),
                       [&](const CLocStem& stem) { return BracketsAnAccidentalOf(stem, rect, space); });
}

} // namespace ov
