#pragma once

// CClefSharpSignatureRecognizer: sharp key signatures after the C clefs.
// Its stroke tests are generated from each sharp's step; both strokes of a
// sharp are found with them, and the position tables of the tenor, alto,
// an unused C clef and the soprano are tried in turn, each candidate
// carrying clef code 2. The stroke pair finder and the generated tests
// serve the natural recogniser too.

#include "Recognition/locators/signatures/SharpSignatureRecognizer.h"

namespace ov {

class CClefSharpSignatureRecognizer : public SharpSignatureRecognizer {
public:
    using SharpSignatureRecognizer::SharpSignatureRecognizer;

    int FindInStaff(CLocStave& stave, TKeySigList& list, int used) override;
    int FindNextSignature(CLocStave& stave, int start, TKeySigCandidate& candidate) override;
    void CompleteSignature(CLocStave& stave, TKeySigCandidate& candidate) override;
    bool CheckPair(CLocStave& stave, const CBox& a1, const CBox& b1, const CBox& a2, const CBox& b2) override;

    // Whether both sharps sit at the current table's first two steps rather
    // than a step higher or lower.
    bool CheckStrokePositions(const CLocStave& stave, const CBox& a1, const CBox& b1, const CBox& a2,
                              const CBox& b2) const;
    // The table searched now (null outside FindInStaff).
    const TKeyPositions* CurrentTable() const { return m_pTable; }
    void SetCurrentTable(const TKeyPositions* table) { m_pTable = table; }

private:
    const TKeyPositions* m_pTable = nullptr;
};

// A sharp's (or natural's) two strokes in the range: the first with list
// 1, the second a little right of it with list 2; a stroke not found leaves
// its box empty.
void FindStrokePair(const CLocStave& stave, int x0, int w, const TStrokeTestList& first,
                    const TStrokeTestList& second, CBox& a, CBox& b);

} // namespace ov
