/*
 * Looks for flat key signatures by matching a staff's vertical lines against the stem tests of one
 * clef. Construction copies the clef's table rows into the per-flat blocks, and the two search
 * methods read those blocks and the step positions afterwards. FindNextSignature settles the first
 * two flats and returns the column from which to search again; CompleteSignature then extends that
 * candidate one flat at a time up to seven. It relies on the count of 2 and the two boxes left by
 * the first search.
 */
#include "Recognition/locators/signatures/FlatSignatureRecognizer.h"

#include "Recognition/locators/signatures/KeySignatureStrokes.h"
#include "Recognition/locators/LocStave.h"

#include <initializer_list>

namespace ov {

namespace {

// An initializer_list only points at its array. The arrays live as long as the tables because the
// braces stand in the namespace-scope definitions; a row filled from braces inside a function
// would dangle afterwards.
struct SFlatRow {
    std::initializer_list<TFlatTest> always;
    std::initializer_list<TFlatTest> firstOrFar;
};

// The seventh bass flat stands where the score draws it (step 9).
const SFlatRow kBassRows[7] = {
    {{NotCovers(-1), NotSpans(1), Covers(3), Covers(5), Covers(7), NotCovers(9)}, {}},
    {{NotSpans(-2), Spans(3)}, {NotSpans(5), NotCovers(7)}},
    {{NotSpans(1), NotSpans(9)}, {}},
    {{Covers(1), NotCovers(9)}, {NotCovers(7)}},
    {{NotSpans(1)}, {NotCovers(3)}},
    {{NotSpans(-1)}, {NotSpans(7)}},
    {{Spans(9)}, {}},
};

// Row k serves flat k + 1. In row 1, for instance, a stem must cover steps -1 and 1 and not span
// step 5, while NotCovers(3) belongs to the second list.
const SFlatRow kTenorRows[7] = {
    {{NotSpans(-2), Covers(1), Covers(3), NotSpans(5)}, {}},
    {{Covers(-1), Covers(1), NotSpans(5)}, {NotCovers(3)}},
    {{Covers(1), Covers(3), Covers(5), NotCovers(7)}, {NotCovers(-1)}},
    {{Covers(-1), Covers(1), NotCovers(7)}, {NotCovers(5)}},
    {{Covers(3), Covers(5), NotCovers(9)}, {NotSpans(1)}},
    {{Covers(1), Covers(3)}, {NotCovers(5)}},
    {{Covers(5), Covers(7), NotCovers(9)}, {}},
};

const SFlatRow kAltoRows[7] = {
    {{NotCovers(-1), Covers(3), Covers(5), NotSpans(7)}, {}},
    {{Covers(-1), Covers(1), Covers(3), NotCovers(7)}, {NotCovers(5)}},
    {{NotCovers(-1), Covers(3), Covers(5), Covers(7), NotCovers(9)}, {NotCovers(1)}},
    {{NotCovers(-3), Covers(1), Covers(3), NotCovers(7)}, {NotSpans(5)}},
    {{NotSpans(1), Covers(5), Covers(7), NotSpans(9)}, {NotSpans(3)}},
    {{Covers(1), Covers(3), Covers(5), NotCovers(9)}, {NotCovers(7)}},
    {{Covers(5), Covers(7), NotCovers(9)}, {}},
};

const SFlatRow kSopranoRows[7] = {
    {{NotSpans(-3), Covers(-1), Covers(1), Covers(3), NotCovers(5)}, {}},
    {{NotCovers(-1), Covers(3), Covers(5), Covers(7), NotCovers(9)}, {NotSpans(1)}},
    {{NotSpans(-2), Covers(1), Covers(3), NotSpans(8)}, {NotSpans(6)}},
    {{NotSpans(1), Covers(5), Covers(7), NotSpans(9)}, {}},
    {{NotSpans(-1), Covers(3), Covers(5)}, {}},
    {{Covers(7), Covers(9)}, {}},
    {{Covers(7), Covers(9)}, {}},
};

// Null for a clef without rows, which BuildTests turns into blocks holding no tests.
const SFlatRow* RowsOf(int clefType)
{
    switch (clefType) {
    case 1:
        return kBassRows;
    case 2:
        return kTenorRows;
    case 3:
        return kAltoRows;
    case 5:
        return kSopranoRows;
    default:
        return nullptr;
    }
}

} // namespace

FlatSignatureRecognizer::FlatSignatureRecognizer(CLocPage* page, int clefType)
    : KeySignatureRecognizer(page)
    , m_clefType(clefType)
{
    // An entry that the next call does not write stays -1.
    m_positions.fill(-1);
    GetKeySignaturePositions(1, clefType, m_positions);
    BuildTests();
}

void FlatSignatureRecognizer::BuildTests()
{
    // Cleared first, since AddA and AddB append: a second call would otherwise double the tests.
    for (TFlatTestBlock& block : m_blocks)
        block = {};
    const SFlatRow* rows = RowsOf(m_clefType);
    if (rows == nullptr)
        return;
    for (std::size_t k = 0; k < m_blocks.size(); ++k) {
        for (const TFlatTest& test : rows[k].always)
            m_blocks[k].AddA(test);
        for (const TFlatTest& test : rows[k].firstOrFar)
            m_blocks[k].AddB(test);
    }
}

void FlatSignatureRecognizer::InitCandidate(TKeySigCandidate& candidate)
{
    candidate.clef = m_clefType;
    candidate.kind = kKeySigFlats;
    candidate.count = 2;
    candidate.reserved = 0;
}

int FlatSignatureRecognizer::FindNextSignature(CLocStave& stave, int start, TKeySigCandidate& candidate)
{
    const int s = stave.m_params.Spacing();
    const int right = StaffRight(stave);
    int x = start;
    for (;;) {
        const int width = right - x - 10;
        if (width <= 0)
            return -1;
        const CBox first = FindFlatLine(stave, x, width, m_blocks[0], {}, {});
        if (first.IsEmpty())
            return -1;
        // The next round starts just past this stem, whether the pair fails for want of a second
        // line or in the classification, so the loop moves on and ends.
        x = first.x + 1;
        // The second stem is sought within two spaces right of the first, and the first line is
        // passed as the previous flat so that the spacing is tested too.
        const CBox second = FindFlatLine(stave, first.x + first.width + 1, 2 * s, m_blocks[1], first, {});
        if (second.IsEmpty())
            continue;
        const CBox box0 = ClassifyFlat(stave, first, m_positions[0], true);
        const CBox box1 = box0.IsEmpty() ? CBox{} : ClassifyFlat(stave, second, m_positions[1], false);
        if (box0.IsEmpty() || box1.IsEmpty())
            continue;
        // Written only once both flats are confirmed, so a search returning -1 leaves the boxes
        // alone.
        candidate.boxes[0] = box0;
        candidate.boxes[1] = box1;
        candidate.count = 2;
        return box1.x + box1.width + 4;
    }
}

void FlatSignatureRecognizer::CompleteSignature(CLocStave& stave, TKeySigCandidate& candidate)
{
    const int s = stave.m_params.Spacing();
    if (2 * s <= 0)
        return;
    // A flat that is not found leaves the count behind k - 1 and ends the loop: with 3 flats after
    // k = 4, k = 5 would need 4.
    for (int k = 3; k <= 7 && candidate.count == k - 1; ++k) {
        const std::size_t i = std::size_t(k - 1);
        const CBox previous = candidate.boxes[i - 1];
        // The box two flats back gives the rows that the new line has to meet.
        const CBox band = candidate.boxes[i - 2];
        const int end = previous.x + 2 * s;
        int x = previous.x;
        while (x < end) {
            const CBox line = FindFlatLine(stave, x, end - x, m_blocks[i], previous, band);
            if (line.IsEmpty())
                return;
            const CBox box = ClassifyFlat(stave, line, m_positions[i], k == 3 || k == 5 || k == 7);
            if (!box.IsEmpty()) {
                candidate.boxes[i] = box;
                ++candidate.count;
                break;
            }
            // A line the classifier refuses is skipped, and the search goes on in what remains of
            // the two spaces.
            x = line.x + 1;
        }
    }
}

} // namespace ov
