/*
 * Scans a staff from left to right once for each step table and gathers runs of up to seven
 * naturals in a candidate list that is filled but never grown. A pass first needs two stroke pairs
 * at the table's first two steps, confirmed by their ink and by the network, then extends the run
 * one natural at a time until one fails. A candidate is written straight into the next free slot
 * and counts only once its first two naturals stand. Since several tables can match the same
 * signs, the entries added by one call are thinned at the end.
 */
#include "Recognition/locators/signatures/NaturalSignatureRecognizer.h"

#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/signatures/CClefSharpSignatureRecognizer.h"
#include "Recognition/locators/signatures/KeySignatureStrokes.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/networks/SymbolData.h"
#include "Recognition/networks/Tarvix.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace ov {

namespace {

// The seventh natural cancelling bass flats stands where the score draws
// that flat (step 9).
const std::array<TKeyPositions, 8> kTables = {{
    {0, 3, -1, 2, 5, 1, 4},
    {4, 1, 5, 2, 6, 3, 7},
    {2, 5, 1, 4, 7, 3, 6},
    {6, 3, 7, 4, 8, 5, 9},
    {6, 2, 5, 1, 4, 0, 3},
    {3, 0, 4, 1, 5, 2, 6},
    {1, 4, 0, 3, 6, 2, 5},
    {5, 2, 6, 3, 7, 4, 8},
}};

TStrokeTestList Tests(int step, bool keepAbove, bool oneSided)
{
    TStrokeTestList list;
    BuildStrokeTests(step, keepAbove, oneSided, list);
    return list;
}

bool Overlap(const CBox& a, const CBox& b)
{
    // Boxes are half-open, so boxes that merely touch do not overlap: rows 0 to 9 and a box
    // starting at row 10 share nothing.
    return a.y < b.y + b.height && b.y < a.y + a.height && a.x < b.x + b.width && b.x < a.x + a.width;
}

int ColumnOverlap(const CBox& a, const CBox& b)
{
    return std::max(0, std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x));
}

// The sum of |box width - mean width| over the candidate's boxes.
int WidthSpread(const TKeySigCandidate& candidate)
{
    // The lower bound of 1 keeps the division below from dividing by zero. Widths 10, 12 and 14
    // give mean 12 and spread 4.
    const int count = std::clamp(int(candidate.count), 1, int(candidate.boxes.size()));
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += candidate.boxes[std::size_t(i)].width;
    const int mean = sum / count;
    int spread = 0;
    for (int i = 0; i < count; ++i)
        spread += std::abs(candidate.boxes[std::size_t(i)].width - mean);
    return spread;
}

void PrepareNaturalsEntry(const CLocStave& stave, TKeySigCandidate& entry)
{
    entry.staff = stave.m_staffNumber;
    entry.clef = 0;
    entry.kind = kKeySigNaturals;
    entry.reserved = 0;
    // Set ahead of the search: FindFirstNaturals fills boxes 0 and 1 without touching the count,
    // and CompleteNaturals appends at it.
    entry.count = 2;
}

} // namespace

const TKeyPositions& NaturalSignatureRecognizer::Table(int n)
{
    // A number outside 1 to 8 gives the first or last table instead of reading out of bounds.
    return kTables[std::size_t(std::clamp(n, 1, 8) - 1)];
}

CBox ClassifyNatural(const CLocStave& stave, const CBox& left, const CBox& right, int q)
{
    const int s = stave.m_params.Spacing();
    // The margin put on the sides of the strokes, about a third of a space: 7 columns for a
    // spacing of 20.
    const int d = (s + 1) / 3;
    const int x = (left.x + right.x + right.width - 1) / 2;
    const int first = std::min(left.x, right.x);
    CBox box;
    box.x = first - d;
    // Steps grow downward on the page, so q - 4 lies above q and q + 3 below it. The steps are
    // measured at the middle column of the stroke pair.
    box.y = (KeyStepYAt(stave, x, q - 4) + KeyStepYAt(stave, x, q - 3)) / 2;
    box.width = std::max(left.x + left.width, right.x + right.width) - first - 1 + 2 * d;
    box.height = (KeyStepYAt(stave, x, q + 3) + KeyStepYAt(stave, x, q + 4)) / 2 - box.y + 1;
    tarvix::Tarvix* networks = stave.m_pPage != nullptr ? stave.m_pPage->m_pNetworks : nullptr;
    // Without networks no natural is ever confirmed, so the whole search finds nothing.
    if (networks == nullptr)
        return {};
    const std::shared_ptr<tarvix::SymbolData> answer =
        networks->RecognizeMusicalSymbol({box.x, box.y, box.width, box.height});
    return answer && answer->code == kNaturalClassCode ? box : CBox{};
}

bool CheckNaturalPositions(const CLocStave& stave, const CBox& a, const CBox& b, const CBox& c, const CBox& d,
                           const TKeyPositions& table)
{
    int votes = 0;
    // Each stroke's ink is measured in a narrow band at the expected rows and again one step
    // higher and lower; it wins a vote if neither shifted band holds more, ties included. For step
    // 4 the left band starts midway between steps 0 and 1 and ends at step 6, the right one runs
    // from step 2 to midway between 7 and 8.
    const auto natural = [&](const CBox& left, const CBox& right, int q) {
        const int x = (left.x + right.x) / 2;
        const auto y = [&](int n) { return KeyStepYAt(stave, x, n); };
        const auto ink = [&](const CBox& stroke, int top, int bottom) {
            return KeyBandInk(stave, stroke.x, top, stroke.x + 3, bottom);
        };
        // The left stroke reaches up, rows inclusive of the last.
        const int leftExpected = ink(left, (y(q - 4) + y(q - 3)) / 2, y(q + 2) + 1);
        const int leftUp = ink(left, (y(q - 5) + y(q - 4)) / 2, y(q + 1) + 1);
        const int leftDown = ink(left, (y(q - 3) + y(q - 2)) / 2, y(q + 3) + 1);
        votes += leftUp <= leftExpected && leftDown <= leftExpected ? 1 : 0;
        // The right stroke reaches down, the last row exclusive.
        const int rightExpected = ink(right, y(q - 2), (y(q + 3) + y(q + 4) + 1) / 2);
        const int rightUp = ink(right, y(q - 3), (y(q + 2) + y(q + 3) + 1) / 2);
        const int rightDown = ink(right, y(q - 1), (y(q + 4) + y(q + 5) + 1) / 2);
        votes += rightUp <= rightExpected && rightDown <= rightExpected ? 1 : 0;
    };
    natural(a, b, table[0]);
    natural(c, d, table[1]);
    return votes >= 3;
}

int FindFirstNaturals(const CLocStave& stave, int start, TKeySigCandidate& candidate, const TKeyPositions& table)
{
    const int s = stave.m_params.Spacing();
    const int t1 = table[0];
    const int t2 = table[1];
    const TStrokeTestList l1 = Tests(t1, false, false);
    const TStrokeTestList l2 = Tests(t1, false, true);
    const TStrokeTestList l3 = Tests(t2, true, true);
    const TStrokeTestList l4 = Tests(t2, false, false);
    // With no staff the right edge is 0, which leaves no width to search, and the loop ends with
    // -1.
    const int right = stave.m_params.m_pStaff != nullptr ? stave.m_params.m_pStaff->right : 0;
    int a = start;
    int c = start;
    for (;;) {
        const int width = right - c - 9;
        if (width <= 0)
            return -1;
        CBox A;
        CBox B;
        FindStrokePair(stave, c, width, l1, l2, A, B);
        if (A.IsEmpty())
            return -1;
        a = A.x + 1;
        // Moves the search on before any check can fail, so every continue below makes progress.
        // From c = 100, a stroke at 107 gives 108; a stroke left of c gives 102.
        c = c < a ? a : c + 2;
        if (B.IsEmpty())
            continue;
        // A lower second natural is sought right of the first one's right stroke. A higher one may
        // tuck in over the first, so its search starts just right of A: 4 columns for a spacing of
        // 20.
        const int from = t2 > t1 ? B.x + B.width : A.x + (s + 2) / 5;
        const int to = B.x + (2 * s + 1) / 3;
        CBox C;
        CBox D;
        FindStrokePair(stave, from, to - from, l3, l4, C, D);
        if (C.IsEmpty() || D.IsEmpty())
            continue;
        if (t2 > t1 && Overlap(B, C))
            continue;
        if (!CheckNaturalPositions(stave, A, B, C, D, table))
            continue;
        // A rejected pass leaves its boxes in the candidate; they are meaningful only when a
        // column is returned.
        candidate.boxes[0] = ClassifyNatural(stave, A, B, t1);
        candidate.boxes[1] = ClassifyNatural(stave, C, D, t2);
        if (candidate.boxes[0].IsEmpty() || candidate.boxes[1].IsEmpty())
            continue;
        return C.x + C.width - 1;
    }
}

// Expects naturals 1 and 2 in place and the count at 2. It stops at the first natural that is not
// found or not confirmed, so the run never has a gap.
void CompleteNaturals(const CLocStave& stave, int column, const TKeyPositions& table, TKeySigCandidate& candidate)
{
    const int s = stave.m_params.Spacing();
    const int f = (2 * s + 2) / 5;
    int start = column + f;
    for (int k = 3; k <= 7 && candidate.count < int(candidate.boxes.size()); ++k) {
        const int step = table[std::size_t(k - 1)];
        const int previous = table[std::size_t(k - 2)];
        // The 1000 stands for no following natural: it is never smaller than a step, so the last
        // one gets the plain test for its right stroke.
        const int next = k < 7 ? table[std::size_t(k)] : 1000;
        // The neighbours' steps choose the tests. In the first table natural 3 is at step -1 after
        // step 3, so its left stroke takes the special list; step 2 follows, so its right stroke
        // takes the plain one.
        const TStrokeTestList first = previous > step ? Tests(step, true, true) : Tests(step, false, false);
        const TStrokeTestList second = next < step ? Tests(step, false, true) : Tests(step, false, false);
        CBox A;
        CBox B;
        FindStrokePair(stave, start, s, first, second, A, B);
        if (A.IsEmpty() || B.IsEmpty())
            return;
        const CBox box = ClassifyNatural(stave, A, B, step);
        if (box.IsEmpty())
            return;
        // Counted from the left stroke, not from the box's end, because the next natural may begin
        // before this one's right stroke ends.
        start = A.x + f;
        candidate.boxes[std::size_t(candidate.count++)] = box;
    }
}

int RemoveOverlappingNaturals(TKeySigList& list, int first, int end, int used)
{
    end = std::min(end, int(list.size()));
    used = std::min(used, int(list.size()));
    // Closes the gap by shifting all used entries, including those past the compared range, so
    // both limits drop by one.
    const auto remove = [&](int index) {
        for (int i = index; i + 1 < used; ++i)
            list[std::size_t(i)] = list[std::size_t(i + 1)];
        --used;
        --end;
    };
    for (int p = std::max(first, 0); p < end;) {
        bool removedP = false;
        for (int q = p + 1; q < end;) {
            const TKeySigCandidate& P = list[std::size_t(p)];
            const TKeySigCandidate& Q = list[std::size_t(q)];
            const CBox bp = P.GetBounds();
            const CBox bq = Q.GetBounds();
            const int narrower = std::min(bp.width, bq.width);
            // The width test comes before the division. With a narrower width of 40, 6 shared
            // columns give 150 and count as overlap, while 5 give 125 and do not.
            if (!Overlap(bp, bq) || narrower <= 0 || ColumnOverlap(bp, bq) * 1000 / narrower < 150) {
                ++q;
                continue;
            }
            bool dropQ = true;
            if (P.count != Q.count)
                dropQ = Q.count < P.count;
            else
                dropQ = WidthSpread(P) <= WidthSpread(Q);
            if (dropQ) {
                remove(q);
                continue;
            }
            // The next candidate has moved into slot p, so p must not advance and its comparisons
            // start afresh.
            remove(p);
            removedP = true;
            break;
        }
        if (!removedP)
            ++p;
    }
    return used;
}

int NaturalSignatureRecognizer::FindInStaff(CLocStave& stave, TKeySigList& list, int used)
{
    const int begin = used;
    for (const TKeyPositions& table : kTables) {
        int start = StaffLeft(stave) + 10;
        // A full list ends the search quietly; further signatures are not recorded.
        while (used >= 0 && used < int(list.size())) {
            TKeySigCandidate& entry = list[std::size_t(used)];
            PrepareNaturalsEntry(stave, entry);
            const int column = FindFirstNaturals(stave, start, entry, table);
            if (column < 0)
                break;
            CompleteNaturals(stave, column, table, entry);
            ++used;
            const CBox& last = entry.LastBox();
            // The start grows by at least one column even if the last box ends left of it, so the
            // loop cannot stall.
            start = std::max(start + 1, last.x + last.width + 4);
        }
    }
    // Only this call's entries are compared; those already in the list before it stay untouched.
    return RemoveOverlappingNaturals(list, begin, used, used);
}

} // namespace ov
