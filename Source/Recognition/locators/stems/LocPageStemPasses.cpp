// The page store's late passes over the stems of every staff once the
// symbol stage has taken them: median widths, the copies of stems reaching
// into a neighbouring staff, the cut at each staff's first measure area,
// the ends checked again, the stemless head candidates, stems found twice
// made one, the thin-stem flag and the head search. One worker thread; no
// locks.

#include "Recognition/locators/LocPage.h"

#include "Recognition/LocExc.h"
#include "Recognition/staves/StaveTable.h"

#include <algorithm>

namespace ov {

namespace stem_passes {

// Split flags of a staff record: a piece of a left part, the last of the
// left parts, and the first of the right parts.
constexpr int kLeftPart = 0x1;
constexpr int kLastLeftPart = 0x4;
constexpr int kFirstRightPart = 0x20;

bool WithinEnds(const CLocStave& stave, const CRect& stem)
{
    const TStaveRecord* staff = stave.m_params.m_pStaff;
    return staff != nullptr && stem.left >= staff->left && stem.right <= staff->right;
}

// Whether the stem of `own` reaches far enough into `above` for a copy.
bool ReachesUp(const CRect& stem, const CLocStave& own, const CLocStave& above)
{
    const int x = stem.left;
    const int h = own.m_params.m_staffHeight / 2;
    const int ownTop = own.SlopedTop(x);
    const int aboveBottom = above.SlopedBottom(x);
    return stem.top < (aboveBottom + ownTop + 1) / 2
           && (stem.bottom < ownTop + h || stem.top < aboveBottom + above.m_params.m_staffHeight / 2);
}

bool ReachesDown(const CRect& stem, const CLocStave& own, const CLocStave& below)
{
    const int x = stem.left;
    const int h = own.m_params.m_staffHeight / 2;
    const int ownBottom = own.SlopedBottom(x);
    const int belowTop = below.SlopedTop(x);
    return ownBottom + ((belowTop - ownBottom) * 3 + 5) / 10 < stem.bottom
           && (ownBottom - h < stem.top || belowTop - below.m_params.m_staffHeight / 2 < stem.bottom);
}

} // namespace stem_passes

void CLocPage::ComputeStemWidths()
{
    for (int n = 0; n < GetStaveCount(); ++n)
        m_staves[std::size_t(n)]->ComputeMedianStemWidth();
}

void CLocPage::ShareStemsWithNeighbours()
{
    using namespace stem_passes;
    const int count = GetStaveCount();
    // A staff with a record and parameters, else null.
    auto usable = [this](int n) -> CLocStave* {
        CLocStave* stave = n >= 0 && n < GetStaveCount() ? m_staves[std::size_t(n)].get() : nullptr;
        return stave != nullptr && stave->m_params.m_pStaff != nullptr ? stave : nullptr;
    };
    // From the last piece of a split staff up past its left parts.
    auto pastLeftParts = [&usable](int a) {
        if (usable(a) != nullptr && (usable(a)->GetSplitFlags() & kLastLeftPart) != 0) {
            while (a >= 0 && usable(a) != nullptr && (usable(a)->GetSplitFlags() & kLeftPart) != 0)
                --a;
        }
        return a;
    };
    // The last staff is passed over when it is the last left part.
    auto skippedLast = [&usable, count](int b) {
        const int flags = usable(b) != nullptr ? usable(b)->GetSplitFlags() : 0;
        return b == count - 1 && (flags & kLastLeftPart) != 0 && (flags & kLeftPart) != 0;
    };
    for (int n = 0; n < count; ++n) {
        CLocStave* own = usable(n);
        if (own == nullptr)
            continue;
        for (int m = 0; m < own->GetStemCount(); ++m) {
            CLocStem& stem = own->GetStem(m);
            if (stem.crossStaff != 0)
                continue;
            const CRect rect = stem.stemRect;
            if (n > 0) {
                if (own->IsOssia()) {
                    int a = n - 1;
                    while (a >= 0 && usable(a) != nullptr && usable(a)->IsOssia())
                        --a;
                    a = pastLeftParts(a);
                    if (CLocStave* above = usable(a); above != nullptr && ReachesUp(rect, *own, *above))
                        above->InsertStemOrdered(stem);
                } else {
                    for (int a = pastLeftParts(n - 1); a >= 0; --a) {
                        CLocStave* above = usable(a);
                        if (above == nullptr)
                            break;
                        const bool ossia = above->IsOssia();
                        if ((!ossia || WithinEnds(*above, rect)) && ReachesUp(rect, *own, *above))
                            above->InsertStemOrdered(stem);
                        if (!ossia)
                            break;
                    }
                }
            }
            if (n < count - 1) {
                if (own->IsOssia()) {
                    int b = n + 1;
                    while (b < count && usable(b) != nullptr && usable(b)->IsOssia())
                        ++b;
                    if (CLocStave* below = usable(b);
                        below != nullptr && !skippedLast(b) && ReachesDown(rect, *own, *below))
                        below->InsertStemOrdered(stem);
                } else {
                    for (int b = n + 1; b < count; ++b) {
                        CLocStave* below = usable(b);
                        if (below == nullptr || skippedLast(b))
                            break;
                        const bool ossia = below->IsOssia();
                        const bool refused = (below->GetSplitFlags() & kFirstRightPart) != 0;
                        if (!refused && (!ossia || WithinEnds(*below, rect)) && ReachesDown(rect, *own, *below))
                            below->InsertStemOrdered(stem);
                        if (!ossia)
                            break;
                    }
                }
            }
        }
    }
}

void CLocPage::RemoveStemsBeforeLimits(const std::vector<int>& limits, int count)
{
    const int staves = std::min({count, GetStaveCount(), static_cast<int>(limits.size())});
    for (int n = 0; n < staves; ++n) {
        CLocStave& stave = *m_staves[std::size_t(n)];
        for (int m = 0; m < stave.GetStemCount();) {
            if (stave.GetStem(m).stemRect.left < limits[std::size_t(n)])
                RemoveStem(n, m);
            else
                ++m;
        }
    }
}

void CLocPage::CheckAllStemEnds()
{
    try {
        for (int n = 0; n < GetStaveCount(); ++n)
            m_staves[std::size_t(n)]->CheckStemEnds(1);
    } catch (const CLocExc&) {
        // The staves after the failing one keep their ends as they were.
    }
}

void CLocPage::FindAllStemlessHeads()
{
    try {
        for (int n = 0; n < GetStaveCount(); ++n)
            m_staves[std::size_t(n)]->FindStemlessHeads();
    } catch (const CLocExc&) {
        // The staves after the failing one keep no candidates.
    }
}

void CLocPage::DropAllStemlessHeadsAtStems()
{
    for (int n = 0; n < GetStaveCount(); ++n)
        m_staves[std::size_t(n)]->DropStemlessHeadsAtStems();
}

void CLocPage::GroupAllStems()
{
    for (int n = 0; n < GetStaveCount(); ++n)
        m_staves[std::size_t(n)]->GroupStems(n);
}

void CLocPage::DetectThinStems()
{
    long long thin = 0;
    long long wide = 0;
    for (int n = 0; n < GetStaveCount(); ++n) {
        const CLocStave& stave = *m_staves[std::size_t(n)];
        for (int m = 0; m < stave.GetStemCount(); ++m) {
            if (stave.GetStem(m).stemRect.Width() < 3)
                ++thin;
            else
                ++wide;
        }
    }
    if (wide > 0 && thin * 1000 / wide < 500)
        return;
    m_bThinStems = true;
}

void CLocPage::RecogniseAllStemHeads()
{
    try {
        for (int n = 0; n < GetStaveCount(); ++n)
            m_staves[std::size_t(n)]->RecogniseStemHeads();
    } catch (const CLocExc&) {
        // The staves after the failing one keep the heads they had.
    }
}

} // namespace ov
