// The page store's questions about what the locators have found so far.

#include "Recognition/locators/LocPage.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/ocr/TextOcr.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// Half a symbol's box or more inside another's: it is that one's ink.
constexpr int kMostlyInsidePerMille = 500;

// The first item of the locator touching the rectangle adopts it.
bool AdoptTouching(const CLocMgr& locator, CRect& rect)
{
    // The first touching item in list order wins, not the nearest. The caller's rectangle is
    // overwritten only on a hit.
    for (int i = 0; i < locator.GetCount(); ++i) {
        const CRect& item = locator.GetAt(i)->rect;
        if (RectsTouch(item, rect)) {
            rect = item;
            return true;
        }
    }
    return false;
}

// Unlike AdoptTouching, this leaves the rectangle alone and asks for a shared area.
bool IntersectsAny(const CLocMgr& locator, const CRect& rect)
{
    for (int i = 0; i < locator.GetCount(); ++i) {
        CRect shared;
        if (shared.IntersectRect(locator.GetAt(i)->rect, rect))
            return true;
    }
    return false;
}

} // namespace

bool CLocPage::FindBeamAt(CRect& rect, int minimumWidth) const
{
    for (int n = 0; n < m_beams.GetBeamCount(); ++n) {
        const CLocBeamPage& beam = m_beams.GetBeam(n);
        // A beam may slope either way, so its ends are sorted into an upright box. For a sloping
        // beam that box also covers corners the beam does not reach.
        const CRect box(std::min(beam.x1, beam.x2), std::min(beam.y1, beam.y2), std::max(beam.x1, beam.x2),
                        std::max(beam.y1, beam.y2));
        // A minimum of 0 or less switches the width filter off.
        if (minimumWidth > 0 && box.Width() < minimumWidth)
            continue;
        if (RectsTouch(box, rect)) {
            rect = box;
            return true;
        }
    }
    return false;
}

bool CLocPage::HitsBeam(const CRect& rect, int minimumLength) const
{
    for (int n = 0; n < m_beams.GetBeamCount(); ++n) {
        const CLocBeamPage& beam = m_beams.GetBeam(n);
        // Length counts both end columns: a beam from 10 to 29 is 20 long.
        if (minimumLength >= 1 && beam.x2 - beam.x1 + 1 < minimumLength)
            continue;
        // A beam whose first stem names no staff store is nobody's.
        const int staff = beam.stemCount > 0 ? beam.stems[0].staff : -1;
        if (staff < 0 || staff >= kMaxStaves || m_staves[std::size_t(staff)] == nullptr)
            continue;
        // Tests the beam itself through HitTest, where FindBeamAt makes do with its bounding box.
        if (m_beams.HitTest(n, rect))
            return true;
    }
    return false;
}

bool CLocPage::FindClefAt(CRect& rect) const
{
    return AdoptTouching(m_clefs, rect);
}

bool CLocPage::FindTimeSignAt(CRect& rect) const
{
    return AdoptTouching(m_timeSigns, rect);
}

bool CLocPage::IsMostlyInsideClefOrTimeSign(const CRect& rect) const
{
    // The casts give both locators one pointer type; without them the braced list would have none
    // to deduce.
    for (const CLocMgr* locator : {static_cast<const CLocMgr*>(&m_clefs), static_cast<const CLocMgr*>(&m_timeSigns)}) {
        for (int i = 0; i < locator->GetCount(); ++i) {
            if (RectOverlapPerMilleOfSmaller(locator->GetAt(i)->rect, rect) >= kMostlyInsidePerMille)
                return true;
        }
    }
    return false;
}

bool CLocPage::FindGuitarDiagramAt(CRect& rect) const
{
    for (int i = 0; i < m_guitar.GetCount(); ++i) {
        CRect item = m_guitar.GetAt(i)->rect;
        // The box is stretched upward by a sixth of its height, so one from 100 to 160 starts at
        // 90. The item is a copy, so the stored box stays as it was, while the caller receives the
        // stretched one.
        item.top -= item.Height() / 6;
        if (RectsTouch(item, rect)) {
            rect = item;
            return true;
        }
    }
    return false;
}

// The order matters when several symbols touch the same rectangle: IsDynamicsAt adopts the first
// hit in this order.
std::array<const CSymbol*, 14> CLocPage::DynamicsQueried() const
{
    return {&m_pedalPed, &m_pedalStar, &m_dynPPPP, &m_dynPPP, &m_dynPP,   &m_dynP,  &m_dynMP,
            &m_dynMF,    &m_dynF,      &m_dynFF,   &m_dynFFF, &m_dynFFFF, &m_dynSF, &m_dynSFZ};
}

bool CLocPage::IsDynamicsAt(CRect& rect) const
{
    for (const CSymbol* symbol : DynamicsQueried()) {
        if (AdoptTouching(*symbol, rect))
            return true;
    }
    return false;
}

bool CLocPage::IsFermataArc(const CPoint& a, const CPoint& b) const
{
    // Empty staff slots are passed over; the marks of the rests are asked only when no staff's
    // mark holds the points.
    for (const auto& slot : m_staves) {
        if (slot != nullptr && slot->MarkHoldsPoints(a, b))
            return true;
    }
    return m_rests.MarkContains(a, b);
}

bool CLocPage::OverlapsLongPedal(const CRect& rect) const
{
    return IntersectsAny(m_longPedals, rect);
}

bool CLocPage::OverlapsOttava(const CRect& rect) const
{
    return m_ottavas.Overlaps(rect);
}

namespace {

// Words of one line of text further apart than this many line heights
// stand in stretches of their own for the taken region.
constexpr int kTextStretchGap = 10;

// Whether the text's box takes the box: they share 40 % of either.
bool TextBoxTakes(const CBox& text, const CBox& box)
{
    // Either share is enough, so a small symbol within a long line counts: for a text of 200 by 20
    // and a box of 20 by 20, a shared area of 160 will do. The test for more than 0 keeps an empty
    // box out, as 40 % of nothing would otherwise be met. The products are formed as doubles, so
    // large boxes cannot overflow.
    const double shared = RectOverlapArea(box, text);
    return shared > 0
        && (shared >= 0.4 * double(text.width) * text.height || shared >= 0.4 * double(box.width) * box.height);
}

} // namespace

// Hands back the text reader's own list, not a copy. Null means that text need not be considered:
// there is no reader, it has no lines, or the box lies in a staff.
const std::vector<TOcrLine>* CLocPage::TextLinesBeside(const CBox& box) const
{
    if (m_pOwner == nullptr || m_pOwner->m_pTextOcr == nullptr)
        return nullptr;
    const std::vector<TOcrLine>& lines = static_cast<const CTextOcr*>(m_pOwner->m_pTextOcr)->GetLineResults();
    if (lines.empty())
        return nullptr;
    // A box lying mostly in the band of its staff's lines is no text.
    if (const CLocStave* stave = FindStaveNearRect(BoxToRect(box))) {
        // The point carries two rows: x is the first row of the staff's lines and y the last,
        // taken at the box's middle column. A box at 10 with width 5 is measured at column 12.
        const CPoint span = stave->GetLineSpan((2 * box.x + box.width - 1) / 2);
        const CBox band{box.x, span.x, box.width, span.y - span.x + 1};
        // For a box 20 high, an overlap of 12 rows with the band is enough to rule text out.
        if (box.VerticalOverlap(band) >= 0.6 * box.height)
            return nullptr;
    }
    return &lines;
}

// Judges by the whole line's box, so a box in a wide gap between two words can count as text here;
// IsInTakenRegion is stricter.
bool CLocPage::IsTextAt(const CBox& box) const
{
    const std::vector<TOcrLine>* lines = TextLinesBeside(box);
    return lines != nullptr && std::any_of(lines->begin(), lines->end(), [&](const TOcrLine& line) {
               return TextBoxTakes(RectToBox(LineResultRect(line)), box);
           });
}

bool CLocPage::IsInTakenRegion(const CBox& box) const
{
    const std::vector<TOcrLine>* lines = TextLinesBeside(box);
    if (lines == nullptr)
        return false;
    for (const TOcrLine& line : *lines) {
        // The whole line is tried first, and only a line that takes the box is split into
        // stretches.
        if (!TextBoxTakes(RectToBox(LineResultRect(line)), box))
            continue;
        // One stretch has to take the box by itself, which leaves out a symbol standing in a wide
        // gap of the line.
        for (const CRect& stretch : LineStretches(line, kTextStretchGap)) {
            if (TextBoxTakes(RectToBox(stretch), box))
                return true;
        }
    }
    return false;
}

// Looks only at dots left of a barline, unlike StandsOnRepeatDots, which accepts either side.
bool CLocPage::IsRepeatBarlineDot(int n, const CRect& dot, int spacing) const
{
    const CPageRecognizer* recognizer = GetRecognizer();
    if (recognizer == nullptr || recognizer->m_pBarlinesOnPage == nullptr || n < 0 || n >= kMaxStaves)
        return false;
    const TBarlineList& list = recognizer->m_pBarlinesOnPage->lists[std::size_t(n)];
    // Entry 0 is not examined, and the count is capped at the array's size so that the index stays
    // in range.
    for (int i = 1; i < std::min(list.Count(), kBarlineListEntries); ++i) {
        const TBarline& entry = list.entries[std::size_t(i)];
        // With a barline starting at 100 and a spacing of 10, a dot whose right edge lies from 90
        // to 100 is accepted.
        if ((entry.kind & kBarlineRepeatDots) != 0 && dot.right <= entry.x0 && entry.x0 - dot.right <= spacing)
            return true;
    }
    return false;
}

bool CLocPage::StandsOnRepeatDots(int n, const CRect& rect, int spacing) const
{
    const CPageRecognizer* recognizer = GetRecognizer();
    if (recognizer == nullptr || recognizer->m_pBarlinesOnPage == nullptr || n < 0 || n >= kMaxStaves)
        return false;
    // The two edges are added in 64 bits, so large coordinates cannot overflow.
    const long long middle = (static_cast<long long>(rect.left) + rect.right) / 2;
    const TBarlineList& list = recognizer->m_pBarlinesOnPage->lists[std::size_t(n)];
    for (int i = 1; i < std::min(list.Count(), kBarlineListEntries); ++i) {
        const TBarline& entry = list.entries[std::size_t(i)];
        // For a barline from 100 to 110 and a spacing of 12, the middle may lie from 88 to 99 or
        // from 110 to 122. A middle within the barline itself does not count.
        if ((entry.kind & kBarlineRepeatDots) != 0
            && ((middle < entry.x0 && entry.x0 - middle <= spacing) || (middle >= entry.x1 && middle - entry.x1 <= spacing)))
            return true;
    }
    return false;
}

// Returns the right edge of list entry 1 when that entry stands at the staff's left end, else -1.
// The index is also checked against the staff table's count, because the staff's record is read as
// well.
int CLocPage::StaffStartSignsEnd(int n) const
{
    const CPageRecognizer* recognizer = GetRecognizer();
    if (recognizer == nullptr || recognizer->m_pBarlinesOnPage == nullptr || recognizer->m_pStaveTable == nullptr
        || n < 0 || n >= kMaxStaves || n >= recognizer->m_pStaveTable->count)
        return -1;
    const TBarlineList& list = recognizer->m_pBarlinesOnPage->lists[std::size_t(n)];
    const TStaveRecord& staff = recognizer->m_pStaveTable->staves[std::size_t(n)];
    // Entry 1 must exist and start within one spacing of the staff's left end: with left 50 and
    // spacing 12, from 38 to 62.
    if (list.Count() < 2 || std::abs(list.entries[1].x0 - staff.left) > staff.spacing)
        return -1;
    return list.entries[1].x1;
}

} // namespace ov
