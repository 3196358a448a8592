/*
 * Walks a staff from left to right for two strokes at a sharp's distance, tests the pair and
 * stores an accepted series in the caller's list from slot used on, returning the new count. The
 * stroke tests and positions are filled through virtual calls before the scan, entry k - 1 serving
 * sharp k. An accepted pair is extended by FindFurtherSharps, and the scan then resumes right of
 * the last sharp kept.
 */
#include "Recognition/locators/signatures/SharpSignatureRecognizer.h"

#include "Recognition/locators/signatures/KeySignatureStrokes.h"
#include "Recognition/locators/LocStave.h"

#include <algorithm>

namespace ov {

int SharpSignatureRecognizer::FindInStaff(CLocStave& stave, TKeySigList& list, int used)
{
    TStrokeTestLists lists{};
    TKeyPositions p{};
    SetupStrokeTests(lists);
    GetPositions(p);
    const int s = stave.m_params.Spacing();
    // About 1.5 and 0.75 spacings: with a spacing of 10 the second stroke must lie 8 to 15 columns
    // right of the first.
    const int gmax = (3 * s + 1) / 2;
    const int gmin = (3 * s + 2) / 4;
    const int right = StaffRight(stave);
    const int end = right - 10;
    // Counts the columns from the given one to end, both included.
    const auto width = [&](int from) { return right - from - 9; };
    int X = StaffLeft(stave) + 10;
    while (X <= end) {
        const int e = FindStrokeColumn(stave, X, width(X), lists[0]);
        if (e < 0)
            return used;
        const int retry = e + 2;
        const int f = CentreStroke(stave, e, p[0]);
        if (f + 2 > end) {
            X = retry;
            continue;
        }
        const int m = FindStrokeColumn(stave, f + 2, width(f + 2), lists[1]);
        if (m < 0) {
            X = retry;
            continue;
        }
        const int o = CentreStroke(stave, m, p[1]);
        if (o > f + gmax || o - f < gmin) {
            X = retry;
            continue;
        }
        if (used < 0 || used >= int(list.size()))
            return used;
        // The slot counts as taken only when used rises below, so a rejected pair leaves it to be
        // prepared again.
        TKeySigCandidate& entry = Prepare(stave, list, used);
        // A rejected pair resumes right of the second sharp, and always
        // right of where this attempt began.
        const int next = std::max(X + 1, o + 2);
        CBox a1;
        CBox b1;
        CBox a2;
        CBox b2;
        // GetStrokeBoxes must succeed for both strokes before the later tests read the boxes.
        if (!GetStrokeBoxes(stave, f, p[0], a1, b1) || !GetStrokeBoxes(stave, o, p[1], a2, b2)
            || !StrokesAlike(stave, a1, b1) || !StrokesAlike(stave, a2, b2) || !CheckPair(stave, a1, b1, a2, b2)) {
            X = next;
            continue;
        }
        const CBox first = ClassifySharp(a1, b1, p[0], stave);
        const CBox second = first.IsEmpty() ? CBox{} : ClassifySharp(a2, b2, p[1], stave);
        if (first.IsEmpty() || second.IsEmpty()) {
            X = next;
            continue;
        }
        entry.boxes[0] = first;
        entry.boxes[1] = second;
        FindFurtherSharps(stave, a1, b1, a2, b2, entry, lists, p);
        ++used;
        const CBox& last = entry.LastBox();
        X = std::max(X + 1, last.x + last.width + 4);
    }
    return used;
}

void SharpSignatureRecognizer::SetupStrokeTests(TStrokeTestLists&) {}

void SharpSignatureRecognizer::GetPositions(TKeyPositions&) {}

bool SharpSignatureRecognizer::CheckPair(CLocStave&, const CBox&, const CBox&, const CBox&, const CBox&)
{
    return true;
}

void FindFurtherSharps(const CLocStave& stave, const CBox& a1, const CBox&, const CBox&, const CBox& b2,
                       TKeySigCandidate& candidate, const TStrokeTestLists& lists, const TKeyPositions& positions)
{
    // The range follows the pair's own size: strokes from column 100 to column 120 give a width of
    // 20.
    const int W = b2.x + b2.width - 1 - a1.x;
    int start = b2.x + b2.width + 2;
    for (int k = 3; k <= 7; ++k) {
        const int n = candidate.count;
        if (n < 2 || n >= int(candidate.boxes.size()))
            return;
        const int pk = positions[std::size_t(k - 1)];
        const int e = FindStrokeColumn(stave, start, W, lists[std::size_t(k - 1)]);
        if (e < 0)
            return;
        const int f = CentreStroke(stave, e, pk);
        if (f < start || f > start + W - 1)
            return;
        CBox a;
        CBox b;
        if (!GetStrokeBoxes(stave, f, pk, a, b))
            return;
        // The box is written before it is judged; a rejected one stays beyond count and so is not
        // part of the series.
        CBox& box = candidate.boxes[std::size_t(n)];
        box = ClassifySharp(a, b, pk, stave);
        const CBox& previous = candidate.boxes[std::size_t(n - 1)];
        // The n boxes have n - 1 gaps. With boxes at 100 and 112 the mean is 12, so a third must
        // start less than 18 columns after the second.
        const int mean = (previous.x - candidate.boxes[0].x) / (n - 1);
        if (box.IsEmpty() || box.x - previous.x >= (3 * mean + 1) / 2)
            return;
        ++candidate.count;
        start = b.x + b.width + 2;
    }
}

} // namespace ov
