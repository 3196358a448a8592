// The articulation record: marks set with their exclusions, the marks
// deleted above and below, and the values playback takes from it.

#include "Score/Chunks/Durations/ArticulationSet.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ov {
namespace {

using ArticulationBytes = std::vector<std::pair<std::size_t, int>>;

// Builds a record from index and value pairs, so a case names only the bytes that matter. Before
// and after states start from the same empty set, and comparing whole sets therefore also catches
// a byte changed by accident. The tests then set marks, delete one side, or ask for playback
// values. Most marks keep their side in the sign, -1 above and 1 below, while the percentages for
// playback sit in the same record.
CArticulationSet ArticulationSetOf(const ArticulationBytes& bytes)
{
    CArticulationSet set{};
    // The cast lets cases write bytes such as 0x80 or 0xB2 as they look in the record, though they
    // are held as negative numbers: 0xB2 becomes -78.
    for (const auto& [index, value] : bytes)
        set[index] = static_cast<signed char>(value);
    return set;
}

TEST(ArticulationSetTest, SettingAMarkKeepsTheOrnamentsExclusive)
{
    using S = CArticulationSet;
    struct Case {
        ArticulationBytes before;
        int kind;
        bool above;
        ArticulationBytes after;
    };
    // A mark has one byte, so setting staccato below moves it from above instead of adding a
    // second one. Tremolo stores its number, 3 for kSetTremolo1 + 2, and sforzato 1 or 2. Down-bow
    // is stored as -1 even when asked for below.
    const Case cases[] = {
        { {}, S::kSetStaccato, true, { { S::kStaccato, -1 } } },
        { { { S::kStaccato, -1 } }, S::kSetStaccato, false, { { S::kStaccato, 1 } } },
        { {}, S::kSetTenuto, false, { { S::kTenuto, 1 } } },
        { {}, S::kSetAccent, true, { { S::kAccent, -1 } } },
        { {}, S::kSetSoftAccent, false, { { S::kSoftAccent, 1 } } },
        { {}, S::kSetTremolo1 + 2, true, { { S::kTremolo, 3 } } },
        { {}, S::kSetTremolo4, false, { { S::kTremolo, 4 } } },
        { {}, S::kSetDownBow, false, { { S::kBowing, -1 } } },
        { {}, S::kSetUpBow, true, { { S::kBowing, -2 } } },
        { {}, S::kSetSforzando, true, { { S::kSforzato, 2 } } },
        { {}, S::kSetSforzato, true, { { S::kSforzato, 1 } } },
        // A turn clears both mordents and the ornament accidentals.
        { { { S::kMordent, -1 }, { S::kInvertedMordent, 1 }, { S::kOrnamentAccidentalAbove, 0x20 },
            { S::kOrnamentAccidentalBelow, 0x80 }, { S::kStaccato, 1 } },
          S::kSetTurn, true, { { S::kTurn, -1 }, { S::kStaccato, 1 } } },
        // A mordent clears the turn and the inverted mordent.
        { { { S::kTurn, 1 }, { S::kInvertedMordent, -1 }, { S::kOrnamentAccidentalAbove, 0x08 } },
          S::kSetMordent, false, { { S::kMordent, 1 } } },
        { { { S::kTurn, -1 }, { S::kMordent, -1 }, { S::kAccent, -1 } }, S::kSetInvertedMordent, true,
          { { S::kInvertedMordent, -1 }, { S::kAccent, -1 } } },
    };
    for (const Case& test : cases) {
        CArticulationSet set = ArticulationSetOf(test.before);
        EXPECT_TRUE(set.Set(test.kind, test.above)) << test.kind;
        EXPECT_EQ(set, ArticulationSetOf(test.after)) << test.kind;
    }
    // One set serves all the refused kinds, so a change made by any of them would still show in
    // the next comparison.
    CArticulationSet untouched = ArticulationSetOf({ { S::kAccent, 1 } });
    for (const int kind : { 0, 16, -3 }) {
        EXPECT_FALSE(untouched.Set(kind, true)) << kind;
        EXPECT_EQ(untouched, ArticulationSetOf({ { S::kAccent, 1 } }));
    }
}

TEST(ArticulationSetTest, DeletingTheMarksOfOneSide)
{
    using S = CArticulationSet;
    // hadAbove and hadBelow describe the record before the deletion; above chooses which side is
    // then deleted.
    struct Case {
        ArticulationBytes before;
        bool above;
        bool hadAbove;
        bool hadBelow;
        ArticulationBytes after;
    };
    // Turn and mordent stand together here, which Set would not leave behind; building from bytes
    // lets each side hold an ornament. Tremolo and the staccato percentage have no side and must
    // survive both deletions.
    const ArticulationBytes mixed = { { S::kStaccato, -1 }, { S::kTenuto, 1 },  { S::kTurn, -1 },
                                      { S::kMordent, 1 },   { S::kTremolo, 2 }, { S::kStaccatoLength, 50 } };
    // Asking and deleting differ for bowing: a value of 1 does not count as a mark above, yet
    // ClearMarksAbove removes it. Code that skips the deletion when HasMarksAbove is false would
    // leave that byte in place.
    const Case cases[] = {
        { mixed, true, true, true,
          { { S::kTenuto, 1 }, { S::kMordent, 1 }, { S::kTremolo, 2 }, { S::kStaccatoLength, 50 } } },
        { mixed, false, true, true,
          { { S::kStaccato, -1 }, { S::kTurn, -1 }, { S::kTremolo, 2 }, { S::kStaccatoLength, 50 } } },
        // Bowing (either side) and sforzato go with the marks above.
        { { { S::kBowing, 2 }, { S::kSforzato, 1 }, { S::kAccent, 1 } }, true, true, true, { { S::kAccent, 1 } } },
        { { { S::kBowing, 2 }, { S::kSforzato, 1 }, { S::kAccent, 1 } }, false, true, true,
          { { S::kBowing, 2 }, { S::kSforzato, 1 } } },
        // A bowing mark below is no mark of either side on its own.
        { { { S::kBowing, 1 } }, true, false, false, {} },
        { { { S::kBowing, 1 } }, false, false, false, { { S::kBowing, 1 } } },
        { { { S::kBowing, -2 } }, false, true, false, { { S::kBowing, -2 } } },
        { { { S::kSforzato, 2 } }, false, true, false, { { S::kSforzato, 2 } } },
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& test = cases[index];
        CArticulationSet set = ArticulationSetOf(test.before);
        EXPECT_EQ(set.HasMarksAbove(), test.hadAbove) << index;
        EXPECT_EQ(set.HasMarksBelow(), test.hadBelow) << index;
        if (test.above)
            set.ClearMarksAbove();
        else
            set.ClearMarksBelow();
        EXPECT_EQ(set, ArticulationSetOf(test.after)) << index;
        // Only the deleted side has to be empty. The other may still hold marks, as tenuto below
        // does after the first case.
        EXPECT_FALSE(test.above ? set.HasMarksAbove() : set.HasMarksBelow()) << index;
    }
}

TEST(ArticulationSetTest, PlaybackValues)
{
    using S = CArticulationSet;
    constexpr int kQuarter = 43008;
    // Tick results are for a note of kQuarter ticks, velocities for a starting velocity of 80.
    struct Case {
        ArticulationBytes percentages;
        int staccato;
        int tenuto;
        int accent;
        int sforzato;
        int sforzando;
    };
    // The first row works out as 43008 * 50 / 100 = 21504 for staccato, 43008 * 30 / 100 = 12902.4
    // cut to 12902 and added for tenuto, and 80 * 115 / 100 = 92 for the accent. In the second row
    // 0xB2 is 0x80 + 50, so the percentage is still there but has no effect. At 100 the accent
    // would reach 160 and stops at 127, the highest MIDI velocity.
    const Case cases[] = {
        { { { S::kStaccatoLength, 50 }, { S::kTenutoLength, 30 }, { S::kAccentVelocity, 15 } },
          kQuarter / 2, kQuarter + 12902, 92, 104, 104 },
        // Bit 7: the mark changes nothing; sforzato and sforzando keep 30 %.
        { { { S::kStaccatoLength, 0xB2 }, { S::kTenutoLength, 0x9E }, { S::kAccentVelocity, 0x8F } },
          kQuarter, kQuarter, 80, 104, 104 },
        { { { S::kStaccatoLength, 0 }, { S::kTenutoLength, 0 }, { S::kAccentVelocity, 0 } }, 1, kQuarter, 80, 104,
          104 },
        { { { S::kStaccatoLength, 100 }, { S::kTenutoLength, 100 }, { S::kAccentVelocity, 100 } },
          kQuarter, 2 * kQuarter, 127, 104, 104 },
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& test = cases[index];
        const CArticulationSet set = ArticulationSetOf(test.percentages);
        EXPECT_EQ(set.GetStaccatoTicks(kQuarter), test.staccato) << index;
        EXPECT_EQ(set.GetTenutoTicks(kQuarter), test.tenuto) << index;
        EXPECT_EQ(set.GetAccentVelocity(S::kAccentNormal, 80), test.accent) << index;
        // The soft accent gives the same velocity as the normal one, so it raises the note too.
        EXPECT_EQ(set.GetAccentVelocity(S::kAccentSoft, 80), test.accent) << index;
        // Sforzato and sforzando ignore the accent percentage: 80 * 130 / 100 = 104 in each row,
        // whatever kAccentVelocity holds.
        EXPECT_EQ(set.GetAccentVelocity(S::kAccentSforzato, 80), test.sforzato) << index;
        EXPECT_EQ(set.GetAccentVelocity(S::kAccentSforzando, 80), test.sforzando) << index;
    }
    // An empty record has a staccato length of 0 %, which would make a note of no length; the
    // lower limit keeps it at one tick.
    EXPECT_EQ(ArticulationSetOf({}).GetStaccatoTicks(3), 1) << "at least one tick";
    // The limit of 127 covers the fixed 30 % as well, since 120 * 130 / 100 would be 156.
    EXPECT_EQ(ArticulationSetOf({}).GetAccentVelocity(S::kAccentSforzato, 120), 127);
}

TEST(ArticulationSetTest, ANewRecordTakesThePercentagesFromTheSettings)
{
    const CArticulationSet set = CArticulationSet::CreateDefault();
    EXPECT_EQ(set[CArticulationSet::kStaccatoLength], 50);
    EXPECT_EQ(set[CArticulationSet::kTenutoLength], 30);
    EXPECT_EQ(set[CArticulationSet::kAccentVelocity], 15);
    // The loop relies on the order of the indices: the bytes up to and including kSforzato are
    // zero in a new record, so the three percentages have to lie after it.
    for (std::size_t index = 0; index <= CArticulationSet::kSforzato; ++index)
        EXPECT_EQ(set[index], 0) << index;
    EXPECT_FALSE(set.HasMarksAbove());
    EXPECT_FALSE(set.HasMarksBelow());
}

} // namespace
} // namespace ov
