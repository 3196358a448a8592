// The staff store's stem pass: stems and long lines from the two stem
// finders, stems the stem-middle network finds among the long lines, the
// stem-end analysis of every stem, and the median stem width.

#include "Recognition/locators/LocStave.h"

#include "Recognition/LocExc.h"
#include "Recognition/LocWorkArea.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/stems/StemFinder.h"
#include "Recognition/networks/Tarvix.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

// The one answer of RecognizeStemMiddle that turns a long line into a stem; a line with another
// code stays only in m_longLines.
constexpr int kStemMiddleCode = 191;

} // namespace

// Appends to what the staff already holds, then runs the steps that depend on the full list.
// Network stems come first because they look for long lines no stem covers and shift stems to new
// slots; the upright marks and the end analysis then see the final slots. An exception from the
// stem loop or from AddNetworkStems skips the steps after it, while stems already entered stay.
void CLocStave::AddStemCandidates(TLocWorkArea& work, const CStemFinder& stems, const CStemFinder& lines)
{
    if (m_params.m_valid == 0)
        throw CLocExc_BadStaveParams();
    // One more than the longer page side, so a 2000 by 3000 page gives 3001; without a page the
    // size is 1.
    const int pageSide =
        m_pPage != nullptr ? std::max(m_pPage->GetPageWidth(), m_pPage->GetPageHeight()) + 1 : 1;
    work.PrepareStaffBuffers(pageSide);
    m_params.AttachWorkBuffers(work.staffBufferPointers.data());

    // Lines without width or height are passed over, and once the store is full further lines are
    // dropped silently, whereas a surplus stem below throws.
    for (int i = 0; i < lines.GetCount(); ++i) {
        const CShortRect& line = lines.GetCandidate(i);
        if (line.right - line.left > 0 && line.bottom - line.top > 0 && m_longLineCount < kStaveStems)
            m_longLines[std::size_t(m_longLineCount++)] =
                CBox{line.left, line.top, line.right - line.left, line.bottom - line.top};
    }
    for (int i = 0; i < stems.GetCount(); ++i) {
        const CShortRect& candidate = stems.GetCandidate(i);
        const CRect rect(candidate.left, candidate.top, candidate.right, candidate.bottom);
        if (rect.Width() <= 0 || rect.Height() <= 0)
            continue;
        // This loop fills at most kStaveStems - 1 slots; the last one can only be taken by
        // AddNetworkStems, which checks against the full size.
        if (m_stemCount >= kStaveStems - 1)
            throw CLocExc_NoEmptyStem();
        CLocStem& stem = m_stems[std::size_t(m_stemCount)];
        stem.stemRect = rect;
        stem.bounds = rect;
        ++m_stemCount;
    }
    AddNetworkStems();
    MarkAccidentalUprights();
    CheckStemEnds(0);
}

// Compares every pair of stems and marks both when they stand like the two uprights of one
// accidental. With a spacing of 20 an upright is 40 to 70 or 100 to 140 tall, the left edges are
// at most 13 apart, the heights differ by at most 5, and the pair shares at least half of the
// shorter height.
void CLocStave::MarkAccidentalUprights()
{
    const int s = m_params.Spacing();
    if (s <= 0)
        return;
    // One accidental's length, or two accidentals' where a chord stacks a
    // second sharp or natural under the first in one column, their
    // uprights one stroke (never a staff's height, a double barline's).
    const auto isUpright = [&](const CRect& r) {
        return (r.Height() >= 2 * s && 2 * r.Height() <= 7 * s) || (r.Height() >= 5 * s && r.Height() <= 7 * s);
    };
    std::vector<bool> marked(std::size_t(m_stemCount), false);
    m_accidentalUprights.clear();
    for (int i = 0; i < m_stemCount; ++i) {
        const CRect& a = m_stems[std::size_t(i)].stemRect;
        if (!isUpright(a))
            continue;
        for (int j = i + 1; j < m_stemCount; ++j) {
            const CRect& b = m_stems[std::size_t(j)].stemRect;
            const CRect& left = b.left <= a.left ? b : a;
            const CRect& right = b.left <= a.left ? a : b;
            if (3 * (right.left - left.left) > 2 * s)
                continue;
            // The two strokes need clear columns between them; boxes that touch or overlap
            // sideways are not a pair.
            if (right.left <= left.right || !isUpright(b) || 4 * std::abs(a.Height() - b.Height()) > s)
                continue;
            const int overlap = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            if (2 * overlap < std::min(a.Height(), b.Height()))
                continue;
            marked[std::size_t(i)] = true;
            marked[std::size_t(j)] = true;
        }
    }
    // Flags are written for marked and unmarked stems alike, so a mark from an earlier run is
    // cleared. The rectangles are kept as copies and do not follow later changes to the stems.
    for (int i = 0; i < m_stemCount; ++i) {
        m_stems[std::size_t(i)].accidentalUpright = marked[std::size_t(i)] ? 1 : 0;
        if (marked[std::size_t(i)])
            m_accidentalUprights.push_back(m_stems[std::size_t(i)].stemRect);
    }
}

// Offers the network each long line that no stem covers yet. The uncovered list is settled before
// the first insertion, so a stem added here does not rule out another long line.
void CLocStave::AddNetworkStems()
{
    tarvix::Tarvix* networks = m_pPage != nullptr ? m_pPage->m_pNetworks : nullptr;
    if (networks == nullptr || m_params.m_pStaff == nullptr)
        return;
    std::vector<CBox> uncovered;
    for (int i = 0; i < m_longLineCount; ++i) {
        const CBox& line = m_longLines[std::size_t(i)];
        bool covered = false;
        for (int m = 0; m < m_stemCount && !covered; ++m) {
            const CBox stem = RectToBox(m_stems[std::size_t(m)].stemRect);
            const long long smaller = std::min(static_cast<long long>(line.width) * line.height,
                                               static_cast<long long>(stem.width) * stem.height);
            // Covered means the overlap is at least half of the smaller box. For areas 400 and 240
            // an overlap of 120 gives 500 and counts, while 100 gives 416 and does not. The 1000LL
            // keeps the product in 64 bits.
            covered = smaller > 0 && RectOverlapArea(line, stem) * 1000LL / smaller >= 500;
        }
        if (!covered)
            uncovered.push_back(line);
    }
    // The network sees a square three spaces wide around the line's middle. With spacing 20, a
    // line at x 100 and 4 wide has its middle at 101, so the square runs from x 71 for 60 columns.
    const int d = 3 * m_params.m_pStaff->spacing;
    for (const CBox& line : uncovered) {
        const tarvix::Rect square{(2 * line.x + line.width - 1) / 2 - d / 2,
                                  (2 * line.y + line.height - 1) / 2 - d / 2, d, d};
        if (networks->RecognizeStemMiddle(square).code != kStemMiddleCode)
            continue;
        if (m_stemCount >= kStaveStems)
            throw CLocExc_BadNumStem(m_stemCount);
        CLocStem stem(m_pPage);
        line.ToRect(stem.stemRect);
        stem.bounds = stem.stemRect;
        // Inserts by falling left edge: into 300, 200, 100 a stem at 250 goes second. Stems with
        // an equal left edge stay ahead of the new one. This only holds as an order if the stems
        // before it were already sorted that way.
        int place = m_stemCount;
        while (place > 0 && m_stems[std::size_t(place - 1)].stemRect.left < stem.stemRect.left) {
            m_stems[std::size_t(place)] = m_stems[std::size_t(place - 1)];
            --place;
        }
        m_stems[std::size_t(place)] = stem;
        ++m_stemCount;
    }
}

void CLocStave::CheckStemEnds(int mode)
{
    for (int m = 0; m < m_stemCount; ++m) {
        try {
            m_stems[std::size_t(m)].AnalyzeEnds(m_params, mode);
        } catch (const CLocExc&) {
            // The stem keeps its records as far as they were filled.
        }
    }
}

// Every stem is prepared before the first one is recognised, and a stem whose preparation threw is
// skipped in the second pass. The flags are sized by the stem count at entry, so the count must
// not grow during the passes.
void CLocStave::RecogniseStemHeads()
{
    std::vector<bool> prepared(std::size_t(m_stemCount), false);
    for (int m = 0; m < m_stemCount; ++m) {
        try {
            m_stems[std::size_t(m)].PrepareHeadSearch(m_params);
            prepared[std::size_t(m)] = true;
        } catch (const CLocExc&) {
            // This stem is left without heads; the others go on.
        }
    }
    for (int m = 0; m < m_stemCount; ++m) {
        if (!prepared[std::size_t(m)])
            continue;
        try {
            m_stems[std::size_t(m)].RecogniseNotes(m_params, 0);
        } catch (const CLocExc&) {
            // The stem keeps what the pass had found.
        }
    }
}

// Takes the upper middle for an even count: widths 3, 4, 5, 9 give 5. A staff without stems keeps
// the earlier value.
void CLocStave::ComputeMedianStemWidth()
{
    if (m_stemCount == 0)
        return;
    std::vector<int> widths;
    for (int m = 0; m < m_stemCount; ++m)
        widths.push_back(m_stems[std::size_t(m)].stemRect.Width());
    std::sort(widths.begin(), widths.end());
    m_params.m_medianStemWidth = widths[widths.size() / 2];
}

} // namespace ov
