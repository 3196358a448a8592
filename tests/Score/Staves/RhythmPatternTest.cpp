// Rhythm codes: the two characters of a note or rest, and a pattern in
// words with equal codes counted together wherever they stand.

#include "Score/Staves/RhythmPattern.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(RhythmPatternTest, CodesOfNotesAndRests)
{
    CString pattern;
    AppendRhythmCodeOf(pattern, false, 4, 0);
    AppendRhythmCodeOf(pattern, true, 5, 1);
    AppendRhythmCodeOf(pattern, false, 1, 6);
    AppendRhythmCodeOf(pattern, true, 9, 0);
    EXPECT_EQ(pattern, "D0e1A6i0");
}

TEST(RhythmPatternTest, DescriptionsCountEqualCodesTogether)
{
    const struct {
        const char* pattern;
        const char* words;
    } cases[] = {
        { "D0D0e1", "quarter notes and eighth dotted rest" },
        { "D0e0D0", "quarter notes and eighth rest" },
        { "E0", "eighth note" },
        { "E1E1", "eighth dotted notes" },
        { "e0D0C0", "half note, quarter note and eighth rest" },
        { "D0E0x", "quarter note and eighth note" },
        { "A0b0", "double note and whole rest" },
        { "@0", "note" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeRhythmPattern(c.pattern), c.words) << c.pattern;
}

} // namespace
} // namespace ov
