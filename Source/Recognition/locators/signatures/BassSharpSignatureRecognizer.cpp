/*
 * Describes a key signature of sharps through data: the candidate's starting values, the staff
 * step of each of seven sharps, and a list of stroke tests for each. The first four lists are
 * written out and the rest are generated from the step table, which is also what callers get as
 * positions. A changed step among the first four therefore needs its list changed by hand.
 */
#include "Recognition/locators/signatures/BassSharpSignatureRecognizer.h"

#include "Recognition/locators/signatures/KeySignatureStrokes.h"

#include <initializer_list>

namespace ov {

namespace {

// Sharps 5 to 7 stand where the score draws them (steps 7, 3 and 6), with
// the generated tests of those steps.
constexpr TKeyPositions kBassSharps{2, 5, 1, 4, 7, 3, 6};

} // namespace

void BassSharpSignatureRecognizer::InitCandidate(TKeySigCandidate& candidate)
{
    candidate.clef = 1;
    candidate.kind = kKeySigSharps;
    candidate.count = 2;
    candidate.reserved = 0;
}

void BassSharpSignatureRecognizer::SetupStrokeTests(TStrokeTestLists& lists)
{
    // The lower limits sit on the odd steps at or beside the sharp's own step, the upper limits on
    // those farther off: step 2 here needs strokes at 1 and 3, step 5 in the next list at 3, 5 and
    // 7.
    FillStrokeTests(lists[0], {{-1, kAtMost, 400},
                               {1, kAtLeast, 750},
                               {3, kAtLeast, 750},
                               {5, kAtMost, 900},
                               {7, kAtMost, 400}});
    FillStrokeTests(lists[1], {{-1, kAtMost, 300},
                               {1, kAtMost, 400},
                               {3, kAtLeast, 500},
                               {5, kAtLeast, 750},
                               {7, kAtLeast, 500},
                               {9, kAtMost, 300}});
    FillStrokeTests(lists[2], {{-1, kAtLeast, 300},
                               {1, kAtLeast, 700},
                               {3, kAtLeast, 400},
                               {5, kAtMost, 400},
                               {7, kAtMost, 350}});
    FillStrokeTests(lists[3], {{-1, kAtMost, 400},
                               {1, kAtMost, 900},
                               {3, kAtLeast, 700},
                               {5, kAtLeast, 700},
                               {7, kAtMost, 900}});
    // Starts at index 4, the sharp on step 7; the table has seven entries, so there may be no more
    // lists than that.
    for (std::size_t k = 4; k < lists.size(); ++k)
        BuildStrokeTests(kBassSharps[k], false, false, lists[k]);
}

void BassSharpSignatureRecognizer::GetPositions(TKeyPositions& positions)
{
    positions = kBassSharps;
}

bool BassSharpSignatureRecognizer::CheckPair(CLocStave& stave, const CBox& a1, const CBox& b1, const CBox& a2,
                                             const CBox& b2)
{
    // Both pairs must pass, and the second is tested only once the first has.
    return IsBandClear(stave, a1, b1, 7, 600, 0) && IsBandClear(stave, a2, b2, 1, 500, 2);
}

} // namespace ov
