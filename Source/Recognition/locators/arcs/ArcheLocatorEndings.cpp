// Volta endings: a long run of the arc pass's downward sweep taken as the
// line of an ending bracket above a staff (its ends walked, its hooks
// measured), the ending numbers read under it by a text engine, and the
// test that keeps a stem's beam end from passing for a bracket.

#include "Recognition/locators/arcs/ArcheLocator.h"

#include "Recognition/PageRecognizer.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/ShortRect.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/ocr/TextOcr.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

namespace ov {

namespace arche_endings {

// The measures of the staff an ending belongs to.
struct SEndingStaff {
    int index = -1;
    int s = 0;
    int g = 0;
    int H = 0;
    int Wh = 0;
    int B = 0;
};

bool EndingStaffOf(const CLocPage& store, int n, SEndingStaff& staff)
{
    if (n < 0 || n >= CLocPage::kMaxStaves)
        return false;
    const CLocStave* stave = store.PeekStave(n);
    if (stave == nullptr || stave->m_params.m_pStaff == nullptr)
        return false;
    const CLocStaveParams& params = stave->m_params;
    staff.index = n;
    staff.s = params.m_pStaff->spacing;
    staff.g = params.m_pStaff->lineInk;
    staff.H = params.m_staffHeight;
    staff.Wh = params.m_headB.mean;
    staff.B = params.m_beamMean;
    return true;
}

// The page-clipped rectangle in the run tables' 16 bits.
CShortRect ShortOf(const CRect& rect)
{
    // The casts do not check the range, so the rectangle must be clipped to the page first, as
    // ReadEndingNumber does.
    return {static_cast<std::int16_t>(rect.left), static_cast<std::int16_t>(rect.top),
            static_cast<std::int16_t>(rect.right), static_cast<std::int16_t>(rect.bottom)};
}

bool BoxesOverlap(const CBox& a, const CBox& b)
{
    return a.HorizontalOverlap(b) > 0 && a.VerticalOverlap(b) > 0;
}

// The ending number bit of a text's first character, 0 for none.
int EndingNumberBit(char character)
{
    if (character == 'I' || character == 'l')
        return 1;
    // Each digit has its own bit: '1' gives 1, '3' gives 4 and '8' gives 128, the highest that
    // fits the 8 bits of numberBits.
    if (character >= '1' && character <= '8')
        return 1 << (character - '1');
    return 0;
}

} // namespace arche_endings

// Tests the run's place and thickness first, then walks its ends and measures the hooks, and
// records an ending only when at least one hook holds. False leaves m_endings as it was.
bool CArcheLocator::FindEnding(const CRect& run)
{
    using namespace arche_endings;
    SEndingStaff staff;
    if (m_pStore == nullptr || m_pPage == nullptr || !EndingStaffOf(*m_pStore, m_current, staff))
        return false;
    CRect r = run;
    const int cx = (r.left + r.right) / 2;
    // Gives 0 where no staff lines are found, so the later tests that the bracket ends above this
    // row refuse it there. Both lambdas hold staff and r by reference and follow their changes.
    const auto topLine = [&](int x) {
        int top = 0;
        int bottom = 0;
        return StaffLinesAt(staff.index, x, top, bottom) ? top : 0;
    };
    // More than a staff space off the staff.
    const auto awayFromStaff = [&]() {
        const int top = topLine(cx);
        return r.top > top + staff.H + staff.s || r.top < top - staff.s;
    };
    if (!awayFromStaff())
        return false;
    // EndingStaffOf overwrites staff, so from here on the measures are the next staff's, and the
    // distance is tested again against it.
    if (r.bottom > topLine(r.left) + staff.H) {
        // Below the staff: it can only stand over the next one.
        if (staff.index >= m_pStore->GetStaveCount() - 1 || !EndingStaffOf(*m_pStore, staff.index + 1, staff)
            || !awayFromStaff())
            return false;
    }

    // Thickness against a beam's.
    const CRlePage& page = *m_pPage;
    long thickness = 0;
    int columns = 0;
    for (int x = r.left; x < r.right; ++x) {
        int start = r.top;
        int end = 0;
        if (page.GetColumnRun(x, start, end) == kRleInkRun && end > start) {
            // The cap keeps a hook or a crossing stem from making a thin line look like a beam:
            // with B = 10, 96 columns of 3 rows and 4 capped at 10 give a mean of 3.28.
            thickness += std::min(end - start, staff.B);
            ++columns;
        }
    }
    const double mean = columns > 0 ? double(thickness) / columns : 0.0;
    if (mean >= 0.9 * staff.B)
        return false;

    CPoint leftEnd;
    CPoint rightEnd;
    WalkLineEnds(r, true, (2 * staff.g) / 5 + 2, &leftEnd, &rightEnd);
    // Rows grow downward, so this is the topmost row of the line and its ends. An end rising more
    // than a beam thickness refuses the run, as does a staff above that reaches below this row.
    const int highest = std::min({static_cast<int>(r.top), static_cast<int>(leftEnd.y), static_cast<int>(rightEnd.y)});
    if (r.top - highest > staff.B)
        return false;
    int aboveTop = 0;
    int aboveBottom = 0;
    if (StaffLinesAt(staff.index - 1, r.left, aboveTop, aboveBottom) && aboveBottom > highest)
        return false;
    if (r.Width() < 5 * staff.Wh)
        return false;
    for (int e = 0; e < m_endings.GetSize(); ++e) {
        const CRect& known = m_endings[e]->rect;
        if (r.left >= known.left && r.right <= known.right && r.top >= known.top && r.bottom <= known.bottom)
            return false;
    }
    const CBox line{r.left, r.top, r.Width(), std::min(static_cast<int>(mean + 0.5), staff.B)};
    if (IsOnStemEnd(line))
        return false;

    const int halfHead = staff.Wh / 2;
    int leftHook = 0;
    if (!MeasureEndingHook(r.top, r.left, r.left + halfHead - 1, staff.B, leftHook))
        return false;
    // The left hook alone must end above the staff here; the check is repeated below with the
    // longer of the two hooks.
    r.bottom = r.top + leftHook;
    if (r.bottom > topLine(r.left))
        return false;
    int rightHook = 0;
    if (!MeasureEndingHook(r.top, r.right - 1, r.right - halfHead + 1, staff.B, rightHook))
        return false;
    // A note's stem or heads hanging from the line's end are no hook: a tie
    // or slur between two notes with stems down meets their stems at its
    // ends, and a slur from a chord over the staff starts on its heads.
    const bool hasLeft = leftHook >= 1.5 * staff.s
                         && !IsNoteAt(CBox{r.left, r.top, halfHead, leftHook});
    const bool hasRight = rightHook >= 1.5 * staff.s
                          && !IsNoteAt(CBox{r.right - halfHead, r.top, halfHead, rightHook});
    if (!hasLeft && !hasRight)
        return false;
    r.bottom = r.top + std::max(leftHook, rightHook);
    CRect guitar = r;
    if (m_pStore->FindGuitarDiagramAt(guitar) && r.left >= guitar.left && r.right <= guitar.right
        && r.top >= guitar.top && r.bottom <= guitar.bottom)
        return false;
    if (r.bottom > topLine(r.left))
        return false;
    if (HasDenseBandOffStaff(r, staff.s))
        return false;

    auto* ending = new CEnding;
    // staff and rect must be set before ReadEndingNumber, which takes its search area from them.
    ending->staff = staff.index;
    ending->rect = r;
    ending->leftHook = hasLeft ? 1 : 0;
    ending->rightHook = hasRight ? 1 : 0;
    if (hasLeft)
        ReadEndingNumber(*ending);
    m_endings.Add(ending);
    return true;
}

// extent becomes the longest ink run below top among the columns from first to last, in either
// direction. A column may begin with white, but a gap of a beam thickness or more fails the whole
// measure. With top = 100 and beam = 10, white to 104 and ink to 140 give 36.
bool CArcheLocator::MeasureEndingHook(int top, int first, int last, int beam, int& extent) const
{
    extent = 0;
    const int step = last >= first ? 1 : -1;
    for (int x = first; x != last + step; x += step) {
        int start = top + 1;
        int end = 0;
        if (m_pPage->GetColumnRun(x, start, end) != kRleInkRun) {
            if (end - top >= beam)
                return false;
            start = end;
            if (m_pPage->GetColumnRun(x, start, end) != kRleInkRun)
                continue;
        }
        extent = std::max(extent, end - std::max(start, top));
    }
    return true;
}

// Searches from the bottom row up to the middle for a two-row band of dense ink that starts at the
// left edge and lies in no staff. The windows are about 1.5 spaces wide and overlap by about half:
// space = 10 gives z = 15 and step = 8.
bool CArcheLocator::HasDenseBandOffStaff(const CRect& rect, int space)
{
    const int z = (3 * space + 1) / 2;
    const int step = (z + 1) / 2;
    // With z = 0 the step would be 0 as well, and the column loop below would not advance.
    if (z <= 0)
        return false;
    std::array<std::int16_t, 2> rows{};
    for (int y = rect.bottom - 1; y >= (rect.bottom + rect.top) / 2; --y) {
        int dense = 0;
        for (int x = rect.left; x + z - 1 < rect.right; x += step) {
            // A window needs 45 percent black, which for z = 15 is 14 of 30 pixels. The first that
            // fails ends the band, which must cover a third of the width: 80 of 240 columns take
            // 10 windows.
            if (m_pPage->CountBlackInRect(CBox{x, y, z, 2}, rows.data()) * 1000 / (z * 2) < 450)
                break;
            ++dense;
        }
        const int covered = dense * step;
        std::array<int, CLocPage::kMaxStaves> staves{};
        if (covered >= rect.Width() / 3
            && m_pStore->FindStavesContaining(CRect(rect.left, y, rect.left + covered, y + 2), staves) == 0)
            return true;
    }
    return false;
}

void CArcheLocator::ReadEndingNumber(CEnding& ending)
{
    using namespace arche_endings;
    SEndingStaff staff;
    if (m_pStore == nullptr || m_pPage == nullptr || !EndingStaffOf(*m_pStore, ending.staff, staff))
        return;
    // The area reaches half a bracket height below the hooks but stays above the staff: rows 100
    // to 140 grow to 160, and a top line at 155 cuts them to 154.
    CRect a = ending.rect;
    a.bottom += a.Height() / 2;
    int top = 0;
    int bottom = 0;
    if (StaffLinesAt(staff.index, (a.left + a.right) / 2, top, bottom))
        a.bottom = std::min<int>(a.bottom, top - 1);
    m_pPage->ClipRect(a);
    if (a.Width() <= 0 || a.Height() <= 0)
        return;

    // The area's top to the bracket line, its left past the hook.
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    // One buffer serves the rows and then the columns, hence the larger dimension; it is cleared
    // between the two.
    m_numberProfile.assign(std::size_t(std::max(a.Width(), a.Height())), 0);
    m_pPage->RowProfile(ShortOf(a), minimum, maximum, mean, m_numberProfile.data());
    int threshold = std::min(a.Width() / 2, (maximum + mean) / 2);
    // Searched from the middle upward, so the lowest row dense enough to be the bracket line
    // becomes the top; the deflation below then takes that row off.
    for (int i = a.Height() / 2; i >= 0; --i) {
        if (maximum > 0 && m_numberProfile[std::size_t(i)] > threshold) {
            a.top += i;
            break;
        }
    }
    m_numberProfile.assign(m_numberProfile.size(), 0);
    m_pPage->ColumnProfile(ShortOf(a), minimum, maximum, mean, m_numberProfile.data());
    threshold = std::min(a.Height() / 2, (maximum + mean) / 2);
    for (int i = 0; i < a.Width() / 2; ++i) {
        if (maximum > 0 && m_numberProfile[std::size_t(i)] < threshold) {
            a.left += i;
            break;
        }
    }
    a.DeflateRect(1, 1);
    if (a.Width() <= 0 || a.Height() <= 0)
        return;

    const CPageRecognizer* recognizer = m_pStore->GetRecognizer();
    const int choice = recognizer != nullptr ? recognizer->GetOptions().textEngine : kOwnTextEngine;
    const std::unique_ptr<CTextOcr> engine = CTextOcr::CreateEngine(m_pStore->m_pNetworks, nullptr, choice);
    if (engine == nullptr)
        return;
    // Set once an engine exists, so a reading that found no number can be told from one that was
    // not tried.
    ending.numberSought = 1;
    engine->RecognizeRegion(m_pictures, a);
    // A number or two make no text line for the region's layout: the area
    // is read once more as one short item.
    if (engine->GetSymbolResults().empty())
        engine->RecognizeShortText(m_pictures, a);
    // Starts at the area's left, then follows the last accepted symbol: with s = 10, one ending at
    // 72 lets the next start before 92. Skipped symbols do not move it.
    int previous = a.left;
    for (const TOcrSymbol& symbol : engine->GetSymbolResults()) {
        if (symbol.rect.left >= previous + 2 * staff.s || symbol.rect.top >= a.top + 2 * staff.s
            || symbol.Recognized.IsEmpty())
            continue;
        const int bit = EndingNumberBit(symbol.Recognized[0]);
        if (bit == 0)
            continue;
        ending.numberBits = static_cast<std::uint8_t>(ending.numberBits | bit);
        previous = symbol.rect.right;
    }
}

// Offers the stems with at least one note on the nearest stave and its two neighbours to holds,
// and stops at the first it accepts.
bool CArcheLocator::AnyNoteStemAt(const CBox& box, const std::function<bool(const CLocStem&)>& holds) const
{
    if (m_pStore == nullptr)
        return false;
    CRect rect;
    box.ToRect(rect);
    int nearest = -1;
    if (m_pStore->FindStaveNearRect(rect, &nearest) == nullptr)
        return false;
    for (const int n : {nearest, nearest - 1, nearest + 1}) {
        if (n < 0 || n >= CLocPage::kMaxStaves)
            continue;
        const CLocStave* stave = m_pStore->PeekStave(n);
        if (stave == nullptr)
            continue;
        for (int m = 0; m < stave->GetStemCount(); ++m) {
            const CLocStem& stem = stave->GetStem(m);
            if (stem.noteCount >= 1 && holds(stem))
                return true;
        }
    }
    return false;
}

// A stem or a single head overlapping the box is enough; the cap on the count keeps the index
// inside the notes array.
bool CArcheLocator::IsNoteAt(const CBox& box) const
{
    return AnyNoteStemAt(box, [&box](const CLocStem& stem) {
        if (arche_endings::BoxesOverlap(box, RectToBox(stem.stemRect)))
            return true;
        for (int n = 0; n < std::min<int>(stem.noteCount, kStemNotes); ++n) {
            if (arche_endings::BoxesOverlap(box, RectToBox(stem.notes[std::size_t(n)].headRect)))
                return true;
        }
        return false;
    });
}

// Touching the stem is not enough: the box must also overlap one of the stem's two beam row boxes,
// so a bracket line merely crossing a stem is not refused.
bool CArcheLocator::IsOnStemEnd(const CBox& box) const
{
    return AnyNoteStemAt(box, [&box](const CLocStem& stem) {
        return arche_endings::BoxesOverlap(box, RectToBox(stem.stemRect))
            && (arche_endings::BoxesOverlap(box, stem.GetBeamRows(0, 2))
                || arche_endings::BoxesOverlap(box, stem.GetBeamRows(1, 2)));
    });
}

} // namespace ov
