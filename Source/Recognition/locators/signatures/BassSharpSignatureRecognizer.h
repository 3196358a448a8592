#pragma once

// BassSharpSignatureRecognizer: sharp key signatures after a bass clef,
// found with the bass clef's stroke tables and sharp steps; its pair rule
// wants the spaces above and below the pair nearly white.

#include "Recognition/locators/signatures/SharpSignatureRecognizer.h"

namespace ov {

class BassSharpSignatureRecognizer : public SharpSignatureRecognizer {
public:
    using SharpSignatureRecognizer::SharpSignatureRecognizer;

    void InitCandidate(TKeySigCandidate& candidate) override;
    void SetupStrokeTests(TStrokeTestLists& lists) override;
    void GetPositions(TKeyPositions& positions) override;
    bool CheckPair(CLocStave& stave, const CBox& a1, const CBox& b1, const CBox& a2, const CBox& b2) override;
};

} // namespace ov
