/*
 * Runs CStaffRowMatcher::Match on small lists of looks, one for each row of the part and one for
 * each staff of a system, and compares the row index given to each staff. A look holds a clef, a
 * line count and brace links. Staves go to rows that look like them, in rising order, and where
 * the looks do not decide, fromBottom chooses between the bottom and the top rows.
 */
#include "Recognition/builder/StaffRowMatcher.h"

#include "Recognition/staves/StaveTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using Look = CStaffRowMatcher::SLook;

// Clef kinds as the matcher sees them: only equal or not matters.
constexpr int kG = 1;
constexpr int kF = 2;
constexpr int kC = 3;

Look Clef(int clef, std::int32_t braceLinks = 0)
{
    // A clef of 0 stands for one that was not read.
    return Look{ clef, 5, braceLinks };
}

TEST(StaffRowMatcherTest, StavesKeepTheRowsWhoseStavesLookLikeThem)
{
    // The upper hand has the same clef as the voice above it; only the brace links tell them
    // apart, so the voice alone goes to row 0 and not to row 1.
    const Look upperHand = Clef(kG, kStaveLinkDown);
    const Look lowerHand = Clef(kF, kStaveLinkUp);
    struct Case {
        const char* what;
        std::vector<Look> rows, staves;
        bool fromBottom;
        std::vector<int> expected;
    } cases[] = {
        { "the bass left out", { Clef(kG), Clef(kG), Clef(kG), Clef(kG), Clef(kF) },
          { Clef(kG), Clef(kG), Clef(kG), Clef(kG) }, true, { 0, 1, 2, 3 } },
        { "a treble voice left out, linked from the top: the bass keeps its row",
          { Clef(kG), Clef(kG), Clef(kG), Clef(kG), Clef(kF) }, { Clef(kG), Clef(kG), Clef(kG), Clef(kF) }, false,
          { 0, 1, 2, 4 } },
        { "the middle voice left out", { Clef(kG), Clef(kC), Clef(kF) }, { Clef(kG), Clef(kF) }, true, { 0, 2 } },
        { "nothing tells the staves apart: the bottom rows", { Clef(kG), Clef(kG), Clef(kG) },
          { Clef(kG), Clef(kG) }, true, { 1, 2 } },
        { "nothing tells the staves apart: the top rows", { Clef(kG), Clef(kG), Clef(kG) },
          { Clef(kG), Clef(kG) }, false, { 0, 1 } },
        { "no clef read: the rows of the linking", { Clef(kG), Clef(kF) }, { Clef(0) }, true, { 1 } },
        { "a piano's braced pair without the voice", { Clef(kG), upperHand, lowerHand },
          { upperHand, lowerHand }, false, { 1, 2 } },
        { "the voice without the piano", { Clef(kG), upperHand, lowerHand }, { Clef(kG) }, true, { 0 } },
        { "a percussion line's one line", { Clef(kG), Look{ kC, 1, 0 }, Clef(kF) }, { Look{ kC, 1, 0 } }, true,
          { 1 } },
        { "every row shown keeps its place", { Clef(kG), Clef(kF) }, { Clef(kF), Clef(kG) }, true, { 0, 1 } },
        { "no staff", { Clef(kG) }, {}, true, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CStaffRowMatcher::Match(c.rows, c.staves, c.fromBottom), c.expected) << c.what;
}

} // namespace
} // namespace ov
