/*
 * Walks the runs of one beam level, left to right, and turns each run of stems joined by that
 * level's line into a slanted band. Construction gathers the stems on the level's side of the beam
 * once and finds the first run; each increment searches on from where the last run stopped, until
 * the position equals End. Level 0 takes all stems as one run, positive levels those centred on or
 * below the line, negative levels those above it. A beam with fewer than two entries gives no
 * runs.
 */
#include "Recognition/locators/beams/BeamRunIterator.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/locators/beams/BeamPage.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

int CentreX(const CLocStem& stem)
{
    return (stem.bounds.left + stem.bounds.right) / 2;
}

int CentreY(const CLocStem& stem)
{
    return (stem.bounds.top + stem.bounds.bottom) / 2;
}

} // namespace

CLocBeamRunIterator::CLocBeamRunIterator(const CLocBeamPage& beam, int level)
    : m_beam(&beam), m_level(level)
{
    CollectStems();
    FindRun(0);
}

void CLocBeamRunIterator::CollectStems()
{
    // The list is shared, so copies of the iterator, such as the one End makes, need not gather it
    // again. It holds pointers into the page store, whose stems must stay in place during the
    // walk.
    auto stems = std::make_shared<std::vector<const CLocStem*>>();
    if (m_beam->GetStemCount() >= 2) {
        for (int i = 0; i < m_beam->GetStemCount(); ++i) {
            const CLocStem& stem = m_beam->GetStemRecord(i);
            // The line is read at the stem's own column, so a sloping beam still separates the
            // stems above it from those below.
            const int line = m_beam->GetYAt(CentreX(stem));
            const int cy = CentreY(stem);
            if (m_level == 0 || (m_level > 0 && cy >= line) || (m_level < 0 && cy < line))
                stems->push_back(&stem);
        }
        // The beam's entries may be ordered by staff; a run needs neighbours in column order, with
        // stems of different staves interleaved.
        std::sort(stems->begin(), stems->end(),
                  [](const CLocStem* a, const CLocStem* b) { return a->bounds.left < b->bounds.left; });
    }
    m_stems = std::move(stems);
}

bool CLocBeamRunIterator::StemBand(const CLocStem& stem, int e, int side, int k, int& x, int& y1, int& y2) const
{
    return stem.GetBeamLineBand(e, side, k, x, y1, y2) != 0;
}

void CLocBeamRunIterator::FindRun(int from)
{
    const int size = GetStemCount();
    // Equal to End unless a run is found below. At level 0 only a search from 0 finds one, so the
    // first increment ends the walk.
    m_first = m_last = size;
    if (m_level == 0) {
        if (from == 0)
            m_first = 0;
        return;
    }
    // Stems above the line meet the beam with their bottom end, those below with their top.
    const int e = m_level < 0 ? 1 : 0;
    const int k = std::abs(m_level);
    int x = 0;
    int y1 = 0;
    int y2 = 0;
    for (int i = std::max(from, 0); i < size; ++i) {
        const CLocStem& stem = *(*m_stems)[std::size_t(i)];
        if (!StemBand(stem, e, 1, k, x, y1, y2) && !StemBand(stem, e, 0, k, x, y1, y2))
            continue;
        m_first = i;
        m_last = i + 1;
        // Side 1 is the line leaving a stem to the right, side 0 to the left. If stem 0 has a line
        // to the right, stem 1 one to the left, stem 2 none and stem 3 one to the left, the runs
        // are 0 to 1 and then 3 alone. m_last is one past the run.
        while (m_last < size && StemBand(*(*m_stems)[std::size_t(m_last)], e, 0, k, x, y1, y2))
            ++m_last;
        return;
    }
}

CLocBeamRunIterator CLocBeamRunIterator::End() const
{
    CLocBeamRunIterator end(*this);
    end.m_first = end.m_last = GetStemCount();
    return end;
}

bool CLocBeamRunIterator::operator!=(const CLocBeamRunIterator& other) const
{
    return m_beam != other.m_beam || m_level != other.m_level || m_first != other.m_first
        || m_last != other.m_last;
}

CLocBeamRunIterator& CLocBeamRunIterator::operator++()
{
    if (m_first < GetStemCount())
        FindRun(m_last);
    return *this;
}

int CLocBeamRunIterator::EndOf(const CLocStem& stem) const
{
    // Decided per stem, not from the level's sign, because a level 0 run can mix stems above and
    // below the beam.
    return CentreY(stem) < m_beam->GetYAt(CentreX(stem)) ? 1 : 0;
}

CSlantBand CLocBeamRunIterator::GetBand() const
{
    const int size = GetStemCount();
    if (m_first >= size || m_last <= m_first || m_beam->page == nullptr)
        return {};
    CLocPage& page = *m_beam->page;
    // The staff space comes from the middle entry of the beam's whole list, not of this run, so
    // every run of the beam extends by the same length.
    const TLocBeamStem& middle = m_beam->GetStemEntry(m_beam->GetStemCount() / 2);
    const int space = page.GetStave(middle.staff)->m_params.Spacing();
    const int k = std::abs(m_level);

    // Start: a stem the line leaves to the left has it reach a space
    // further out, along the beam's slope.
    const CLocStem& a = *(*m_stems)[std::size_t(m_first)];
    const int ea = EndOf(a);
    int startX = 0;
    int startTop = 0;
    int startBottom = 0;
    if (StemBand(a, ea, 0, k, startX, startTop, startBottom)) {
        startX -= space;
        // With slope 0.1 and a space of 20, moving the start from column 100 to 80 gives a rise of
        // -2, shifting both edges up two rows so the extension stays parallel to the beam.
        const int rise = m_beam->GetYAt(startX) - m_beam->GetYAt(startX + space);
        startTop += rise;
        startBottom += rise;
    } else if (!StemBand(a, ea, 1, k, startX, startTop, startBottom)) {
        return {};
    }

    const CLocStem& z = *(*m_stems)[std::size_t(m_last - 1)];
    const int ez = EndOf(z);
    int endX = 0;
    int endTop = 0;
    int endBottom = 0;
    // Mirror of the start: the right side is tried first and extended, and the left side serves
    // only when no line leaves to the right.
    if (StemBand(z, ez, 1, k, endX, endTop, endBottom)) {
        endX += space;
        const int rise = m_beam->GetYAt(endX) - m_beam->GetYAt(endX - space);
        endTop += rise;
        endBottom += rise;
    } else if (!StemBand(z, ez, 0, k, endX, endTop, endBottom)) {
        return {};
    }

    const int thickness = ((startBottom - startTop) + (endBottom - endTop)) / 2;
    const CSlantBand band(startX, startTop, endX, endTop, thickness);
    // A band that is inverted or leaves the page is given up as an empty one, not clipped.
    if (endX < startX || thickness < 0 || !page.IsRectInPage(band.GetBoundingRect()))
        return {};
    return band;
}

std::vector<CSlantBand> CLocBeamPage::GetLevelSegments(int level) const
{
    std::vector<CSlantBand> bands;
    CLocBeamRunIterator run(*this, level);
    // One band is stored per run, including the empty ones GetBand returns on failure, so callers
    // must expect them.
    for (const CLocBeamRunIterator end = run.End(); run != end; ++run)
        bands.push_back(run.GetBand());
    return bands;
}

} // namespace ov
