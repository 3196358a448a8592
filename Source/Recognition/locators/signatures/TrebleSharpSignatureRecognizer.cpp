/*
 * Holds the treble clef's settings for sharp key signatures: seven lists of stroke tests, seven
 * staff positions in the same order, and a check on the band between two sharps. Entry k of the
 * lists and entry k of the positions describe the same sharp, so they must change together.
 */
#include "Recognition/locators/signatures/TrebleSharpSignatureRecognizer.h"

#include "Recognition/locators/signatures/KeySignatureStrokes.h"

#include <initializer_list>

namespace ov {

void TrebleSharpSignatureRecognizer::InitCandidate(TKeySigCandidate& candidate)
{
    // The count starts at 2, so a candidate stands for a pair of sharps from the outset.
    candidate.clef = 0;
    candidate.kind = kKeySigSharps;
    candidate.count = 2;
    candidate.reserved = 0;
}

void TrebleSharpSignatureRecognizer::SetupStrokeTests(TStrokeTestLists& lists)
{
    // Each test is a band, a direction and a limit. The kAtLeast bands follow the position p in
    // GetPositions: p - 1 and p + 1 when p is even, p - 2, p and p + 2 when it is odd. Here p is
    // 0, giving bands -1 and 1; the next list has p = 3, giving 1, 3 and 5.
    FillStrokeTests(lists[0], {{-3, kAtMost, 600},
                               {-1, kAtLeast, 750},
                               {1, kAtLeast, 750},
                               {3, kAtMost, 900},
                               {5, kAtMost, 300}});
    FillStrokeTests(lists[1], {{-1, kAtMost, 400},
                               {1, kAtLeast, 400},
                               {3, kAtLeast, 700},
                               {5, kAtLeast, 400},
                               {7, kAtMost, 400}});
    FillStrokeTests(lists[2], {{-3, kAtLeast, 300},
                               {-1, kAtLeast, 600},
                               {1, kAtLeast, 500},
                               {3, kAtMost, 500},
                               {5, kAtMost, 400},
                               {7, kAtMost, 400}});
    FillStrokeTests(lists[3], {{-1, kAtMost, 600},
                               {1, kAtLeast, 700},
                               {3, kAtLeast, 700},
                               {5, kAtMost, 900},
                               {7, kAtMost, 400}});
    FillStrokeTests(lists[4], {{-1, kAtMost, 300},
                               {1, kAtMost, 600},
                               {3, kAtLeast, 450},
                               {5, kAtLeast, 600},
                               {7, kAtLeast, 450},
                               {9, kAtMost, 400}});
    FillStrokeTests(lists[5], {{-1, kAtLeast, 400},
                               {1, kAtLeast, 600},
                               {3, kAtLeast, 400},
                               {5, kAtMost, 400},
                               {7, kAtMost, 400}});
    FillStrokeTests(lists[6], {{-1, kAtMost, 400},
                               {1, kAtMost, 900},
                               {3, kAtLeast, 500},
                               {5, kAtLeast, 500},
                               {7, kAtMost, 900}});
}

void TrebleSharpSignatureRecognizer::GetPositions(TKeyPositions& positions)
{
    // Each sharp lies three steps above the one before or four below it, which keeps the series
    // between -1 and 5.
    positions = {0, 3, -1, 2, 5, 1, 4};
}

bool TrebleSharpSignatureRecognizer::CheckPair(CLocStave& stave, const CBox& a1, const CBox&, const CBox&,
                                               const CBox& b2)
{
    // Only the first and the last of the four boxes bound the band; the two between them play no
    // part.
    return IsBandClear(stave, a1, b2, 7, 600, 0);
}

} // namespace ov
