// The flat recognisers' questions of the staff's long lines: which bands a
// line covers or spans, the first line of a range that passes a flat's
// tests, the belly of a flat on a line and the network's word on a flat.

#include "Recognition/locators/signatures/FlatSignatureRecognizer.h"

#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/signatures/KeySignatureStrokes.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/networks/SymbolData.h"
#include "Recognition/networks/Tarvix.h"

#include <algorithm>
#include <array>
#include <memory>

namespace ov {

namespace {

int CentreColumn(const CBox& box)
{
    // The middle of the columns the box covers, rounded down: x 10 and width 3 cover 10 to 12 and
    // give 11.
    return (2 * box.x + box.width - 1) / 2;
}

bool RowsOverlap(const CBox& a, const CBox& b)
{
    // Both ends are treated as half-open, so boxes that merely touch do not overlap.
    return a.y < b.y + b.height && b.y < a.y + a.height;
}

bool ColumnsOverlap(const CBox& a, const CBox& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width;
}

bool AnswersFlat(const CLocStave& stave, const CBox& box)
{
    tarvix::Tarvix* networks = stave.m_pPage != nullptr ? stave.m_pPage->m_pNetworks : nullptr;
    // Without networks no box is confirmed, so ClassifyFlat then returns an empty box for every
    // line.
    if (networks == nullptr)
        return false;
    const std::shared_ptr<tarvix::SymbolData> answer =
        networks->RecognizeMusicalSymbol({box.x, box.y, box.width, box.height});
    return answer && answer->code == kFlatClassCode;
}

// No longer line (a note's stem) starts in the box and reaches below it.
bool StemFree(const CLocStave& stave, const CBox& line, const CBox& box)
{
    for (int i = std::min(stave.m_longLineCount, int(stave.m_longLines.size())) - 1; i >= 0; --i) {
        const CBox& other = stave.m_longLines[std::size_t(i)];
        if (other.x <= line.x)
            continue;
        // The lines are walked from the end of the list, which runs from left to right on the
        // page. The first line to the right that misses the box therefore ends the search.
        if (!RowsOverlap(other, box) || !ColumnsOverlap(other, box))
            return true;
        if (other.y + other.height > box.y + box.height)
            return false;
    }
    return true;
}

} // namespace

void TFlatTestBlock::AddA(const TFlatTest& test)
{
    // A test beyond the list's capacity is dropped without notice, which leaves the block less
    // strict.
    if (countA >= 0 && countA < int(listA.size()))
        listA[std::size_t(countA++)] = test;
}

void TFlatTestBlock::AddB(const TFlatTest& test)
{
    if (countB >= 0 && countB < int(listB.size()))
        listB[std::size_t(countB++)] = test;
}

bool LineCoversStep(const CLocStave& stave, const CBox& line, int n)
{
    const int x = CentreColumn(line);
    const int top = KeyStepYAt(stave, x, n - 1);
    const int bottom = KeyStepYAt(stave, x, n + 1) + 1;
    const int H = bottom - top;
    if (H <= 0)
        return false;
    const int shared = std::min(bottom, line.y + line.height) - std::max(top, line.y);
    // The line must cover more than 35 percent of the band from one step above to one step below.
    // In a band of 21 rows, 8 shared rows give 380 and pass, while 7 give 333 and fail.
    return std::max(shared, 0) * 1000 / H > 350;
}

bool LineSpansStep(const CLocStave& stave, const CBox& line, int n)
{
    const int y = KeyStepYAt(stave, CentreColumn(line), n);
    return line.width > 0 && line.y <= y && y < line.y + line.height;
}

// Every test must give its expected answer, so a test can also demand that a line does not reach a
// step. An empty list passes.
bool PassesFlatTests(const CLocStave& stave, const CBox& line, const TFlatTest* tests, int count)
{
    for (int i = 0; i < count; ++i) {
        const TFlatTest& test = tests[i];
        const bool holds =
            test.kind == 0 ? LineCoversStep(stave, line, test.step) : LineSpansStep(stave, line, test.step);
        if (holds != (test.expected != 0))
            return false;
    }
    return true;
}

bool BesidePreviousFlat(const CBox& line, const CBox& previous, int s)
{
    // Two thirds of a space is the least distance between the left edges of neighbouring flats: 14
    // columns for a spacing of 20.
    return line.x >= previous.x + (2 * s + 2) / 3;
}

CBox FindFlatLine(const CLocStave& stave, int x0, int w, const TFlatTestBlock& block, const CBox& previous,
                  const CBox& band)
{
    const int s = stave.m_params.Spacing();
    for (int i = std::min(stave.m_longLineCount, int(stave.m_longLines.size())) - 1; i >= 0; --i) {
        const CBox& line = stave.m_longLines[std::size_t(i)];
        if (line.x <= x0)
            continue;
        // Since the lines come in order from left to right, the first one past the range ends the
        // search with an empty box.
        if (line.x >= x0 + w)
            return {};
        if (!band.IsEmpty() && !RowsOverlap(line, band))
            continue;
        if (!previous.IsEmpty() && !BesidePreviousFlat(line, previous, s))
            continue;
        const bool firstOrFar = previous.IsEmpty() || previous.x + s + 1 < line.x;
        if (firstOrFar && !PassesFlatTests(stave, line, block.listB.data(), std::min(block.countB, 11)))
            continue;
        if (!PassesFlatTests(stave, line, block.listA.data(), std::min(block.countA, 10)))
            continue;
        return line;
    }
    return {};
}

bool HasFlatBelly(const CLocStave& stave, const CBox& candidate, const CBox& line, int p)
{
    // Odd steps are accepted without looking at the ink; the belly is measured at even steps
    // alone.
    if ((p & 1) != 0)
        return true;
    const int s = stave.m_params.Spacing();
    const int y = KeyStepYAt(stave, CentreColumn(candidate), p);
    // The scan starts clear of the line itself, so that the stem's ink is not counted as the
    // belly.
    const int from = std::max(candidate.x + (candidate.width + 1) / 3, line.x + line.width + 1);
    for (int c = from; c <= candidate.x + candidate.width - 2; ++c) {
        // A window of two columns and about two thirds of a space above the step must be roughly
        // half ink. A spacing of 20 gives 2 by 13 pixels, of which 14 must be ink.
        if (KeyBandInk(stave, c, y - (2 * s + 1) / 3, c + 2, y) >= 2 * ((s + 1) / 3))
            return true;
    }
    return false;
}

// The flat is tried with its box starting at the line and three columns to its left, and the first
// box that passes the belly, network and optional stem tests is returned. The result is empty when
// none does.
CBox ClassifyFlat(const CLocStave& stave, const CBox& line, int p, bool stemCheck)
{
    const int s = stave.m_params.Spacing();
    const int x = CentreColumn(line);
    const int y0 = KeyStepYAt(stave, x, p - 4);
    const int w = s + 1;
    const int h = KeyStepYAt(stave, x, p + 2) - 4 - y0;
    std::array<CBox, 4> candidates{CBox{line.x, y0, w, h}, CBox{line.x - 3, y0, w, h}};
    int count = 2;
    if ((p & 1) != 0) {
        // Odd steps get a second pair of boxes with another lower end. With steps 10 rows apart
        // the heights are 56 and 51, and the taller boxes are tried first.
        const int h2 = KeyStepYAt(stave, x, p + 1) + 1 - y0;
        candidates[2] = {line.x, y0, w, h2};
        candidates[3] = {line.x - 3, y0, w, h2};
        count = 4;
    }
    for (int i = 0; i < count; ++i) {
        const CBox& candidate = candidates[std::size_t(i)];
        if (!HasFlatBelly(stave, candidate, line, p) || !AnswersFlat(stave, candidate))
            continue;
        if (!stemCheck || StemFree(stave, line, candidate))
            return candidate;
    }
    return {};
}

} // namespace ov
