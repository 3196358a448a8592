// The build pass's chords under beams: a beamed stem whose heads were not
// found at its free end is stretched over the stems of the chord it
// carries there, which it absorbs.

#include "Recognition/locators/beams/LocMgrBeam.h"

#include "Recognition/LocExc.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace ov {

namespace beam_chords {

constexpr int kMostAbsorbed = 15;

std::int64_t Area(const CRect& rect)
{
    return rect.IsRectEmpty() ? 0 : std::int64_t(rect.Width()) * rect.Height();
}

// Whether the stem carries a filled head on the side (left: true) that the
// page store does not find lying on a beam at least minLength long.
bool HasOwnHead(CLocPage& page, const CLocStem& stem, bool left, int minLength)
{
    for (int k = 0; k < std::clamp(stem.noteCount, 0, kStemNotes); ++k) {
        const TLocNote& note = stem.GetNote(k);
        if (note.filled == 0 || (note.leftSide != 0) != left)
            continue;
        CRect onBeam = note.headRect;
        if (!page.FindBeamAt(onBeam, minLength) && !page.HitsBeam(note.headRect, minLength))
            return true;
    }
    return false;
}

} // namespace beam_chords

int CLocMgrBeam::RunHeadPass(CLocStem& stem, CLocStaveParams& params)
{
    if (m_headPass)
        return m_headPass(stem, params);
    try {
        return stem.RecogniseNotes(params, 1);
    } catch (const CLocExc&) {
        // A stem the head pass cannot examine has no heads for the beam.
        return 0;
    }
}

void CLocMgrBeam::AbsorbChords()
{
    for (int b = 0; b < GetBeamCount(); ++b) {
        // Each absorption removes stems, so the restarts come to an end.
        for (int i = 0; b < GetBeamCount() && i < m_beams[std::size_t(b)].stemCount;) {
            if (AbsorbChordOfEntry(b, i))
                i = 0;
            else
                ++i;
        }
    }
}

bool CLocMgrBeam::AbsorbChordOfEntry(int& b, int i)
{
    using namespace beam_chords;
    bool absorbedAny = false;
    Guard([&] {
        CLocPage& page = *GetPage();
        const CLocBeamPage& beam = m_beams[std::size_t(b)];
        const TLocBeamStem entry = beam.GetStemEntry(i);
        CLocStave* store = page.PeekStave(entry.staff);
        if (store == nullptr)
            return;
        CLocStaveParams& params = store->m_params;
        CLocStem& stem = store->GetStem(entry.stem);
        if (stem.topEnd.valid == 0 && stem.bottomEnd.valid == 0)
            return;
        const int minLength = (5 * params.Spacing() + 1) / 2;
        if (beam.FindStaff() != entry.staff || beam.x2 - beam.x1 < minLength)
            return;
        CLocStem copy(stem);
        if (AttachToBeam(copy, beam, entry.end, params) != 0 && !copy.stemRect.IsRectEmpty())
            RunHeadPass(copy, params);
        const bool top = entry.end == 0;
        if (HasOwnHead(page, copy, top, minLength))
            return;

        // The stem's free end reaches to the staff boundary beyond it.
        const int x = (stem.stemRect.left + stem.stemRect.right) / 2;
        CRect region = stem.stemRect;
        if (top)
            region.bottom = page.GetGapBetweenStaves(entry.staff, x);
        else if (entry.staff == 0)
            region.top = std::max(0, store->GetLineSpan(x).x - params.m_staffHeight);
        else
            region.top = page.GetGapBetweenStaves(entry.staff - 1, x);
        if (region.IsRectEmpty())
            return;
        CLocStem stretched(copy);
        stretched.stemRect = region;
        stretched.bounds = region;
        stretched.headTryCount = 0;
        stretched.noteCount = 0;
        RunHeadPass(stretched, params);
        bool found = false;
        int edge = 0;
        for (int k = 0; k < std::clamp(stretched.noteCount, 0, kStemNotes); ++k) {
            const TLocNote& note = stretched.GetNote(k);
            if (note.filled == 0 || (note.leftSide != 0) != top)
                continue;
            const int near = top ? note.headRect.bottom : note.headRect.top;
            if (!found || (top ? near < edge : near > edge))
                edge = near;
            found = true;
        }
        if (!found)
            return;
        if (top)
            region.bottom = edge;
        else
            region.top = edge;
        if (region.IsRectEmpty())
            return;

        std::vector<int> absorbed;
        for (int k = 0; k < store->GetStemCount() && int(absorbed.size()) < kMostAbsorbed; ++k) {
            if (k == entry.stem)
                continue;
            CRect grown = region;
            grown.InflateRect(2, 0, 4, 0);
            const CRect& other = store->GetStem(k).stemRect;
            CRect shared;
            if (!shared.IntersectRect(grown, other))
                continue;
            if (Area(shared) * 1000 < 400 * std::min(Area(region), Area(other)))
                continue;
            region.SetRect(std::min(region.left, other.left), std::min(region.top, other.top),
                           std::max(region.right, other.right), std::max(region.bottom, other.bottom));
            absorbed.push_back(k);
        }
        if (absorbed.empty())
            return;
        stem.stemRect = region;
        stem.bounds = region;
        std::sort(absorbed.begin(), absorbed.end(), std::greater<int>());
        for (const int k : absorbed) {
            // The beam keeps this stem's entry, so it is never the one
            // deleted; only earlier beams going can move it.
            const int moved = RemoveStemEntries(entry.staff, k, b);
            if (moved >= 0)
                b = moved;
            store->RemoveStem(k);
        }
        absorbedAny = true;
    });
    return absorbedAny;
}

} // namespace ov
