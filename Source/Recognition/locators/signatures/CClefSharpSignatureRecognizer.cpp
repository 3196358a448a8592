/*
 * Searches a staff for sharp key signatures by treating each sharp as a pair of vertical strokes
 * at a known step. FindInStaff points m_pTable at one position table after another, and the other
 * methods read their steps through it and refuse when it is null. FindNextSignature scans
 * rightwards until the table's first two sharps are confirmed, then CompleteSignature extends that
 * entry sharp by sharp until one is missing. Both get their strokes from FindStrokePair.
 * CompleteSignature relies on the two boxes FindNextSignature has filled, so a signature of a
 * single sharp is not reported here.
 */
#include "Recognition/locators/signatures/CClefSharpSignatureRecognizer.h"

#include "Recognition/locators/signatures/KeySignatureStrokes.h"
#include "Recognition/locators/LocStave.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kCClefCode = 2;

void PrepareCClefEntry(const CLocStave& stave, TKeySigCandidate& entry)
{
    entry.staff = stave.m_staffNumber;
    entry.clef = kCClefCode;
    entry.kind = kKeySigSharps;
    entry.reserved = 0;
    // The count is set before the search: FindNextSignature fills boxes 0 and 1 without touching
    // it, and CompleteSignature appends from index 2.
    entry.count = 2;
}

TStrokeTestList TestsAt(int step)
{
    TStrokeTestList list;
    BuildStrokeTests(step, false, false, list);
    return list;
}

} // namespace

void FindStrokePair(const CLocStave& stave, int x0, int w, const TStrokeTestList& first,
                    const TStrokeTestList& second, CBox& a, CBox& b)
{
    const int s = stave.m_params.Spacing();
    // Two fifths of a space, rounded, is the least distance between the strokes. With a spacing of
    // 20 it is 8, so the second stroke is sought in the 12 columns from f + 8 to f + 19.
    const int f0 = (2 * s + 2) / 5;
    // Both boxes get their height from the first list's step, three steps either way, and not from
    // the ink found.
    const int y0 = KeyStepYAt(stave, x0, first.position - 3);
    const int h = KeyStepYAt(stave, x0, first.position + 3) + 1 - y0;
    a = {};
    b = {};
    const int e = FindStrokeColumn(stave, x0, w, first);
    if (e < 0)
        return;
    const int f = CentreStroke(stave, e, first.position);
    a = {f, y0, 2, h};
    const int from = f + f0;
    const int width = s - f0;
    const int g = FindStrokeColumn(stave, from, width, second);
    if (g < 0)
        return;
    const int m = CentreStroke(stave, g, second.position);
    // Centring can carry the stroke out of the window it was found in. Such a stroke is refused,
    // leaving b empty while a stays set, which callers must tell apart from a full pair.
    if (m < from || m > from + width - 1)
        return;
    b = {m, y0, 2, h};
}

bool CClefSharpSignatureRecognizer::CheckStrokePositions(const CLocStave& stave, const CBox& a1, const CBox& b1,
                                                         const CBox& a2, const CBox& b2) const
{
    if (m_pTable == nullptr)
        return false;
    // The ink of the four strokes is summed over a seven-step band at the expected place and over
    // the same band moved one step up and one step down. Either shifted sum exceeding the expected
    // one refuses the pair; equal sums pass.
    int expected = 0;
    int up = 0;
    int down = 0;
    const auto add = [&](const CBox& a, const CBox& b, int q) {
        const int x = (a.x + b.x) / 2;
        for (const CBox* box : {&a, &b}) {
            const auto ink = [&](int from, int to) {
                return KeyBandInk(stave, box->x, KeyStepYAt(stave, x, from), box->x + 2, KeyStepYAt(stave, x, to) + 1);
            };
            expected += ink(q - 3, q + 3);
            up += ink(q - 4, q + 2);
            down += ink(q - 2, q + 4);
        }
    };
    add(a1, b1, (*m_pTable)[0]);
    add(a2, b2, (*m_pTable)[1]);
    return up <= expected && down <= expected;
}

bool CClefSharpSignatureRecognizer::CheckPair(CLocStave& stave, const CBox& a1, const CBox& b1, const CBox& a2,
                                              const CBox& b2)
{
    if (m_pTable == nullptr)
        return false;
    const int first = (*m_pTable)[0];
    const int second = (*m_pTable)[1];
    // The band checked lies five or six steps from the sharp's own step, beyond the three steps
    // its strokes cover: for steps 6 and 2 it is step 1 above the first sharp and step 7 below the
    // second. A table that starts with another pair of steps is refused.
    if (first == 6 && second == 2)
        return IsBandClear(stave, a1, b1, 1, 600, 2) && IsBandClear(stave, a2, b2, 7, 600, 2);
    if (first == 1 && second == 4)
        return IsBandClear(stave, a1, b1, 7, 600, 0) && IsBandClear(stave, a2, b2, -1, 600, 0);
    if (first == 5 && second == 1)
        return IsBandClear(stave, a1, b1, -1, 600, 0) && IsBandClear(stave, a2, b2, 7, 600, 0);
    return false;
}

int CClefSharpSignatureRecognizer::FindNextSignature(CLocStave& stave, int start, TKeySigCandidate& candidate)
{
    if (m_pTable == nullptr)
        return -1;
    const TKeyPositions& t = *m_pTable;
    const TStrokeTestList first = TestsAt(t[0]);
    const TStrokeTestList second = TestsAt(t[1]);
    const int s = stave.m_params.Spacing();
    const int right = StaffRight(stave);
    int a = start;
    int c = start;
    for (;;) {
        // The window shrinks as c advances, and running out of columns is what ends a search that
        // keeps finding strokes but no signature.
        const int width = right - c - 9;
        if (width <= 0)
            return -1;
        CBox a1;
        CBox b1;
        FindStrokePair(stave, c, width, first, first, a1, b1);
        if (a1.IsEmpty())
            return -1;
        a = a1.x + 1;
        const int previous = c;
        // Centring may place the stroke left of the search start, so c is forced forward. With c
        // at 100 and a1.x at 99, a is 100, which is no progress, and c becomes 102; otherwise the
        // loop could find the same stroke for ever.
        c = previous < a ? a : previous + 2;
        if (b1.IsEmpty())
            continue;
        CBox a2;
        CBox b2;
        // The second sharp must have both strokes within one and a half spaces of the first
        // sharp's right edge, 30 columns for a spacing of 20.
        FindStrokePair(stave, b1.x + b1.width, (3 * s + 1) / 2, second, second, a2, b2);
        if (a2.IsEmpty() || b2.IsEmpty())
            continue;
        if (!CheckStrokePositions(stave, a1, b1, a2, b2) || !StrokesAlike(stave, a1, b1)
            || !StrokesAlike(stave, a2, b2) || !CheckPair(stave, a1, b1, a2, b2))
            continue;
        candidate.boxes[0] = ClassifySharp(a1, b1, t[0], stave);
        candidate.boxes[1] = ClassifySharp(a2, b2, t[1], stave);
        if (candidate.boxes[0].IsEmpty() || candidate.boxes[1].IsEmpty())
            continue;
        return b2.x + b2.width;
    }
}

void CClefSharpSignatureRecognizer::CompleteSignature(CLocStave& stave, TKeySigCandidate& candidate)
{
    if (m_pTable == nullptr)
        return;
    const int s = stave.m_params.Spacing();
    const int d = (2 * s + 2) / 5;
    for (int k = 3; k <= 7 && candidate.count < int(candidate.boxes.size()); ++k) {
        // Here k counts sharps from one, so the previous sharp is box k - 2 and the new step is
        // table entry k - 1. This holds because count starts at 2 and grows by one with each k.
        const CBox& previous = candidate.boxes[std::size_t(k - 2)];
        const int step = (*m_pTable)[std::size_t(k - 1)];
        const TStrokeTestList tests = TestsAt(step);
        CBox a;
        CBox b;
        // The window starts a little inside the previous box, so a sharp set close to it or
        // overlapping it is still found.
        FindStrokePair(stave, previous.x + previous.width - 1 - d, s, tests, tests, a, b);
        if (a.IsEmpty() || b.IsEmpty())
            return;
        // Sharps follow the table's order without gaps, so the first one that fails ends the
        // signature and the boxes already stored stay valid.
        const CBox box = ClassifySharp(a, b, step, stave);
        if (box.IsEmpty())
            return;
        candidate.boxes[std::size_t(candidate.count++)] = box;
    }
}

int CClefSharpSignatureRecognizer::FindInStaff(CLocStave& stave, TKeySigList& list, int used)
{
    for (const int clefType : {2, 3, 4, 5}) {
        TKeyPositions table{};
        if (!GetKeySignaturePositions(0, clefType, table))
            continue;
        m_pTable = &table;
        // The start is reset for each table, so every table that is available searches the staff
        // from its left end. The entries already used are kept, and new ones follow them.
        int start = StaffLeft(stave) + 10;
        while (used >= 0 && used < int(list.size())) {
            TKeySigCandidate& entry = list[std::size_t(used)];
            PrepareCClefEntry(stave, entry);
            // The entry is prepared before the search but counted only after success, so a failed
            // attempt leaves a slot that the next table overwrites.
            if (FindNextSignature(stave, start, entry) == -1)
                break;
            CompleteSignature(stave, entry);
            ++used;
            const CBox& last = entry.LastBox();
            // The next search starts at the last sharp's final column but at least one column
            // further than before, which guarantees that the loop advances.
            start = std::max(start + 1, last.x + last.width - 1);
        }
        // The table is a local of this loop, so the pointer must be cleared before it goes out of
        // scope.
        m_pTable = nullptr;
    }
    return used;
}

} // namespace ov
