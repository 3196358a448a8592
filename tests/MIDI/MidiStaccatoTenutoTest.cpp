// The staccato and tenuto group: the stem's percentages of each head's
// length, at least one tick, none with the no-play bit.

#include "MIDI/MidiStaccatoTenuto.h"

#include "MIDI/MidiArticulationTestSupport.h"
#include "Score/Chunks/ArticulationSet.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using S = CArticulationSet;

TEST(MidiStaccatoTenutoTest, ShortensOrLengthensEveryHead)
{
    struct Case {
        int which;
        int percent;
        int length;
        int played;
    };
    // Staccato takes the percentage as the length that remains, tenuto as an addition: 50 percent
    // of 120 is 60, while 30 percent more is 120 + 36 = 156. Staccato at 0 would give 0 and is
    // raised to 1.
    const Case cases[] = {
        { CMidiStaccatoTenuto::kWhichStaccato, 50, 120, 60 },
        { CMidiStaccatoTenuto::kWhichStaccato, 0, 120, 1 },
        { CMidiStaccatoTenuto::kWhichStaccato, 0x80 | 50, 120, 120 },
        { CMidiStaccatoTenuto::kWhichTenuto, 30, 120, 156 },
        { CMidiStaccatoTenuto::kWhichTenuto, 0, 120, 120 },
        { CMidiStaccatoTenuto::kWhichTenuto, 0x80 | 30, 120, 120 },
    };
    for (const Case& test : cases) {
        test::MidiArticulationScore score;
        CStemChunk* stem = score.Chord(4, { score.kB4, score.kD5 });
        ASSERT_NE(stem, nullptr);
        CArticulationSet record = stem->GetArticulations();
        // 0x80 | 50 is 178, which a signed char holds as -78 with the same eight bits, so the
        // no-play bit survives. Both fields get the value, and the group's kind decides which one
        // counts.
        record[S::kStaccatoLength] = static_cast<signed char>(test.percent);
        record[S::kTenutoLength] = static_cast<signed char>(test.percent);
        stem->ApplyArticulations(record);

        CMidiStaccatoTenuto group(-1, test.which);
        EXPECT_EQ(group.GetKind(), test.which == CMidiStaccatoTenuto::kWhichStaccato ? 8 : 9);
        group.SetChunk(stem);
        EXPECT_TRUE(group.ActsOn(*stem->FirstNote()));
        EXPECT_TRUE(group.ActsOn(*stem->LastNote()));
        // Only the length may change: the tick 480 and the two values after the length come back
        // as they went in.
        const std::vector<SMidiPlayedNote> played = group.Perform({ 480, test.length, 74, 85 }, 120);
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0], (SMidiPlayedNote{ 480, test.played, 74, 85 }))
            << test.which << " " << test.percent;
    }
}

} // namespace
} // namespace ov
