#pragma once

// FlatSignatureRecognizer: flat key signatures found through the flats'
// stems. Every candidate is one of the staff store's long vertical lines;
// which staff bands a line covers or spans tells whether it can be the stem
// of flat k of the clef's series, by one table of tests per flat (list A
// always, list B only for the first flat of a series or one far from the
// one before). The musical-symbol network confirms each flat. Built for
// the bass, tenor, alto and soprano clefs; the treble clef's recogniser
// derives from it with a chain of its own.

#include "Recognition/locators/signatures/KeySignatureRecognizer.h"

#include <array>
#include <cstdint>

namespace ov {

// The network's class of a flat.
constexpr int kFlatClassCode = 121;

struct TFlatTest {
    std::int32_t step = 0;
    // 0 covers, 1 spans.
    std::uint8_t kind = 0;
    // 1 must hold, 0 must fail.
    std::uint8_t expected = 0;
};

// The tests of the tables: the line covers (spans) step n, or does not.
constexpr TFlatTest Covers(int n)
{
    return {n, 0, 1};
}
constexpr TFlatTest NotCovers(int n)
{
    return {n, 0, 0};
}
constexpr TFlatTest Spans(int n)
{
    return {n, 1, 1};
}
constexpr TFlatTest NotSpans(int n)
{
    return {n, 1, 0};
}

struct TFlatTestBlock {
    std::array<TFlatTest, 10> listA{};
    std::array<TFlatTest, 11> listB{};
    std::int32_t countB = 0;
    std::int32_t countA = 0;

    // A full list takes nothing.
    void AddA(const TFlatTest& test);
    void AddB(const TFlatTest& test);
};

// Whether the line shares more than 350 per mille of the band from step
// n - 1 to n + 1 (rows at the line's centre column).
bool LineCoversStep(const CLocStave& stave, const CBox& line, int n);
// Whether step n's row lies within the line's rows.
bool LineSpansStep(const CLocStave& stave, const CBox& line, int n);
// Whether every test gives its expected result on the line.
bool PassesFlatTests(const CLocStave& stave, const CBox& line, const TFlatTest* tests, int count);

// The first long line of the staff in the range (left to right, x above
// the range's first column) whose rows meet Q's when Q is given and which
// passes the block's tests (list B too when P is empty or the line lies
// more than s + 1 right of P) and, when P is given, stands beside it as
// the next flat; empty when none.
CBox FindFlatLine(const CLocStave& stave, int x0, int w, const TFlatTestBlock& block, const CBox& previous,
                  const CBox& band);
// Whether the line may be the upright of the flat after the one whose
// upright (or box) is P: a key's flats stand side by side, each upright
// right of the belly before it, about a space on; the two uprights of a
// sharp, half a space apart, are no two flats however the network answers
// for boxes around them.
bool BesidePreviousFlat(const CBox& line, const CBox& previous, int s);
// Whether a flat on a line (even step) shows ink just above the line right
// of its stem; always true in a space.
bool HasFlatBelly(const CLocStave& stave, const CBox& candidate, const CBox& line, int p);
// The box of the flat whose stem is the line, when the network calls one
// of its candidate boxes a flat; with the stem check a longer line (a
// note's stem) starting in the box and reaching below it refuses the box.
// Empty when none.
CBox ClassifyFlat(const CLocStave& stave, const CBox& line, int p, bool stemCheck);

class FlatSignatureRecognizer : public KeySignatureRecognizer {
public:
    // Clef types 1 bass, 2 tenor, 3 alto, 5 soprano (0 treble for the
    // chain, 4 none: no tests).
    FlatSignatureRecognizer(CLocPage* page, int clefType);

    void InitCandidate(TKeySigCandidate& candidate) override;
    int FindNextSignature(CLocStave& stave, int start, TKeySigCandidate& candidate) override;
    void CompleteSignature(CLocStave& stave, TKeySigCandidate& candidate) override;

    const TFlatTestBlock& Block(int flat) const { return m_blocks[std::size_t(flat - 1)]; }
    const TKeyPositions& Positions() const { return m_positions; }

protected:
    void BuildTests();

    int m_clefType = 0;
    std::array<TFlatTestBlock, 7> m_blocks{};
    TKeyPositions m_positions{};
};

} // namespace ov
