#pragma once

// SharpSignatureRecognizer: the sharp series of one clef found as pairs of
// vertical strokes. The class's stroke tests find the first sharp's first
// stroke and the second sharp after it; a pair at a sharp's distance whose
// strokes are alike, which passes the class's pair rule and which the
// network calls sharps starts a candidate, and further sharps are added
// while they keep the series' spacing. The treble and bass recognisers give
// the tables; the plain class has none and finds nothing.

#include "Recognition/locators/signatures/KeySignatureRecognizer.h"

namespace ov {

class SharpSignatureRecognizer : public KeySignatureRecognizer {
public:
    using KeySignatureRecognizer::KeySignatureRecognizer;

    int FindInStaff(CLocStave& stave, TKeySigList& list, int used) override;
    // The seven lists (counts cleared by the caller) from the class's
    // tables.
    virtual void SetupStrokeTests(TStrokeTestLists& lists);
    virtual void GetPositions(TKeyPositions& positions);
    // The class's extra test on the stroke boxes of the first two sharps.
    virtual bool CheckPair(CLocStave& stave, const CBox& a1, const CBox& b1, const CBox& a2, const CBox& b2);
};

// Sharps 3 to 7 after the first two (their stroke boxes given), each sought
// in a range as wide as the first two sharps, classified, and kept while
// its distance stays below one and a half times the mean spacing.
void FindFurtherSharps(const CLocStave& stave, const CBox& a1, const CBox& b1, const CBox& a2, const CBox& b2,
                       TKeySigCandidate& candidate, const TStrokeTestLists& lists, const TKeyPositions& positions);

} // namespace ov
