// The page store's checks of the marks stems carry: marks standing on
// something else of the page, marks two neighbouring stems both hold, and
// a stem's below-mark that is the above-mark of a stem of the next staff.

#include "Recognition/locators/LocPage.h"

#include "Recognition/LocExc.h"
#include "Recognition/RecognitionGeometry.h"

#include <cstdlib>

namespace ov {

namespace page_stem_marks {

bool HasMark(const CLocStem& stem, int slot)
{
    return (stem.markBits & (1u << slot)) != 0;
}

void DropMark(CLocStem& stem, int slot)
{
    stem.markBits &= ~(1u << slot);
    stem.markRects[std::size_t(slot)] = CRect();
}

int CentreX(const CRect& rect)
{
    return static_cast<int>((2LL * rect.left + rect.Width() - 1) / 2);
}

int CentreY(const CRect& rect)
{
    return static_cast<int>((2LL * rect.top + rect.Height() - 1) / 2);
}

// Whether an eighth rest's item touches the rectangle.
bool TouchesEighthRest(const CLocMgrRest& rests, const CRect& rect)
{
    for (int i = 0; i < rests.GetCount(); ++i) {
        const TLocMgrRestItem& rest = rests.GetRest(i);
        if ((rest.value & 0xF) == 5 && RectsTouch(rest.rect, rect))
            return true;
    }
    return false;
}

// The distance that decides which of two stems a shared mark belongs to:
// from the box's bottom to the mark's bottom for the odd slots from 3 on
// (below the stem), else from the mark's top to the box's top.
int MarkDistance(const CLocStem& stem, int slot)
{
    const CRect& mark = stem.markRects[std::size_t(slot)];
    if (slot >= 3 && slot % 2 != 0)
        return std::abs(mark.bottom - stem.bounds.bottom);
    return std::abs(stem.bounds.top - mark.top);
}

} // namespace page_stem_marks

using namespace page_stem_marks;

void CLocPage::VerifyStemMarks()
{
    // The order in which two stems' shared marks are settled.
    constexpr int kSharedSlots[] = {4, 5, 0, 1, 2, 3, 6, 7, 8, 9, 10, 11};
    for (int n = 0; n < GetStaveCount(); ++n) {
        CLocStave& stave = *m_staves[std::size_t(n)];
        for (int j = 0; j < stave.GetStemCount(); ++j) {
            CLocStem& stem = stave.GetStem(j);
            if (stem.markBits == 0)
                continue;
            if (HasMark(stem, 1)) {
                CRect guitar = stem.markRects[1];
                CRect beam = stem.markRects[1];
                if (FindGuitarDiagramAt(guitar) || FindBeamAt(beam, 0))
                    DropMark(stem, 1);
            }
            if (HasMark(stem, 2)) {
                CRect guitar = stem.markRects[2];
                if (FindGuitarDiagramAt(guitar))
                    DropMark(stem, 2);
            }
            if (HasMark(stem, 0) && TouchesEighthRest(m_rests, stem.markRects[0]))
                DropMark(stem, 0);
            for (const int slot : kSharedSlots)
                ResolveSharedMark(n, j, slot);
            if (HasMark(stem, 7)) {
                CRect mark = stem.markRects[7];
                if (TouchesEighthRest(m_rests, mark) || IsDynamicsAt(mark))
                    DropMark(stem, 7);
            }
        }
    }
}

void CLocPage::ResolveSharedMark(int staff, int j, int slot)
{
    CLocStave* stave = PeekStave(staff);
    if (stave == nullptr)
        return;
    CLocStem& first = stave->GetStem(j);
    for (int k = j + 1; k < stave->GetStemCount() && HasMark(first, slot); ++k) {
        CLocStem& later = stave->GetStem(k);
        if (later.bounds.right <= first.bounds.left || later.bounds.left >= first.bounds.right)
            break;
        CRect common;
        if (!HasMark(later, slot)
            || !common.IntersectRect(later.markRects[std::size_t(slot)], first.markRects[std::size_t(slot)]))
            continue;
        if (MarkDistance(later, slot) < MarkDistance(first, slot))
            DropMark(first, slot);
        else
            DropMark(later, slot);
    }
}

bool CLocPage::FindFacingMark(const CRect& mark, int slot, int staff, const CLocStem& asking)
{
    CLocStave* stave = PeekStave(staff);
    if (stave == nullptr)
        return false;
    const int w = stave->m_params.m_headB.mean;
    const int markX = CentreX(mark);
    const int markY = CentreY(mark);
    const int askingDistance = std::abs(CentreY(asking.bounds) - markY);
    for (int k = 0; k < stave->GetStemCount(); ++k) {
        CLocStem& stem = stave->GetStem(k);
        if (std::abs(CentreX(stem.bounds) - markX) >= w || !HasMark(stem, slot))
            continue;
        const CRect own = stem.markRects[std::size_t(slot)];
        if (RectsTouch(own, mark)) {
            if (askingDistance >= std::abs(CentreY(stem.bounds) - CentreY(own)))
                return true;
            DropMark(stem, slot);
        }
        if (markX > CentreX(own) + 2 * w)
            break;
    }
    return false;
}

} // namespace ov
