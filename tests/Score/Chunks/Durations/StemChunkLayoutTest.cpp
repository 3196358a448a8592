// Note stems: heads on both sides of the stem, extremes, lengths with and
// without a beam line, flags, dot rows, ledger ranges, the horizontal
// geometry and the opposite-stem test.

#include "Score/Chunks/Durations/StemChunk.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Spans/Beams/BeamChunkData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

// The staff selectors sit above the 16 bits of a head's step, so a position is selector | step.
// Above is the largest number and Below the smallest, so comparing whole positions puts a head in
// the staff above over one in the own staff, whatever their steps are.
constexpr int kStemLayoutOwn = 0x80000;
constexpr int kStemLayoutAbove = 0x200000;
constexpr int kStemLayoutBelow = 0x10000;
// Vertical coordinates are steps times 256. A stored length of 1792 is therefore 7 steps.
constexpr int kStemLayoutUnit = 0x100;

// A stem of the code and stored length holding heads at the positions.
std::unique_ptr<CStemChunk> StemLayoutChord(int code, int length, const std::vector<int>& positions)
{
    // The sign of the length gives the direction: positive is up, negative is down. The tables
    // below also pass 0, for stems without a length.
    auto stem = std::make_unique<CStemChunk>(1, code);
    stem->SetStemLengthRaw(length);
    DWORD id = 10;
    for (const int position : positions) {
        // A head that AddNote accepts belongs to the stem and is freed with it, so nothing is
        // deleted here.
        auto* note = new CNoteChunk(id++, position, 0);
        EXPECT_TRUE(stem->AddNote(*note));
    }
    return stem;
}

// Reads the sides back from the lowest head to the highest, which is the stem's own order and not
// the order in which the heads were added.
std::vector<bool> StemLayoutLeftSides(const CStemChunk& stem)
{
    std::vector<bool> sides;
    for (int index = 0; index < stem.GetNoteCount(); ++index)
        sides.push_back(static_cast<const CNoteChunk*>(stem.GetNote(index))->IsLeftOfStem());
    return sides;
}

// The normal side is the left for an up stem and the right for a down stem. The expected sides
// follow from starting at the lowest head for up and at the highest for down: a head at most one
// step from a neighbour on the normal side changes over, and the next one returns. C-D-E up gives
// left, right, left.
TEST(StemChunkTest, HeadSidesAsATable)
{
    struct Case {
        const char* name;
        std::vector<int> positions;
        int length;
        // Per head in ascending order: true when left of the stem.
        std::vector<bool> left;
        // Measured against the normal side of the direction: the triad down has all its heads on
        // the right and still counts as not displaced.
        bool displaced;
    };
    const int c = kStemLayoutOwn | 0x8000;
    // In the two rows with heads in different staves the steps are 0x8008 and 0x8007, one apart in
    // the low 16 bits, yet no head gives way. Only heads of one staff push each other aside.
    const Case cases[] = {
        { "C-D-E up", { c, c + 1, c + 2 }, 1792, { true, false, true }, true },
        { "C-D-E down", { c, c + 1, c + 2 }, -1792, { false, true, false }, true },
        { "E-D-C given unsorted, up", { c + 2, c, c + 1 }, 1792, { true, false, true }, true },
        { "two heads on one position up", { c + 4, c + 4 }, 1792, { true, false }, true },
        { "two heads on one position down", { c + 4, c + 4 }, -1792, { true, false }, true },
        { "heads a step apart in two staves up", { kStemLayoutBelow | 0x8008, kStemLayoutOwn | 0x8007 }, 1792, { true, true }, false },
        { "heads a step apart in two staves down", { kStemLayoutOwn | 0x8008, kStemLayoutAbove | 0x8007 }, -1792, { false, false }, false },
        { "cluster of four up", { c, c + 1, c + 2, c + 3 }, 1792, { true, false, true, false }, true },
        { "cluster of five down", { c, c + 1, c + 2, c + 3, c + 4 }, -1792, { false, true, false, true, false }, true },
        { "third then second up", { c, c + 2, c + 3 }, 1792, { true, true, false }, true },
        { "triad down", { c, c + 2, c + 4 }, -1792, { false, false, false }, false },
        { "whole note second counts as down", { c, c + 1 }, 0, { true, false }, true },
    };
    for (const Case& test : cases) {
        // Length 0 in the table selects code 2, the whole note; the other rows use code 4. With no
        // stem to go by, the second falls as under a down stem: the upper head right, the lower
        // one left.
        const int code = test.length == 0 ? 2 : 4;
        const auto stem = StemLayoutChord(code, test.length, test.positions);
        EXPECT_EQ(StemLayoutLeftSides(*stem), test.left) << test.name;
        EXPECT_EQ(stem->HasDisplacedHead(), test.displaced) << test.name;
    }
}

TEST(StemChunkTest, ExtremesBySideAndStaff)
{
    const int c = kStemLayoutOwn | 0x8000;
    // The last head's step 0x8003 is one over 0x8002, but it lies in the staff above and so stays
    // on the normal side. The getters that take a staff index return the bare step, while
    // GetTopPosition and GetBottomPosition return the position with its selector.
    const auto stem = StemLayoutChord(4, 1792, { c, c + 1, c + 2, kStemLayoutAbove | 0x8003 });
    // Own staff: C and E left, D right; the head above is left.
    EXPECT_EQ(stem->GetLowestLeft(CStemChunk::kIndexOwn), 0x8000);
    EXPECT_EQ(stem->GetHighestLeft(CStemChunk::kIndexOwn), 0x8002);
    EXPECT_EQ(stem->GetLowestRight(CStemChunk::kIndexOwn), 0x8001);
    EXPECT_EQ(stem->GetHighestRight(CStemChunk::kIndexOwn), 0x8001);
    EXPECT_EQ(stem->GetLowestLeft(CStemChunk::kIndexAbove), 0x8003);
    // A side without a head in the asked staff answers kNoHead as its lowest step but 0 as its
    // highest, so a caller has to test the two differently.
    EXPECT_EQ(stem->GetLowestRight(CStemChunk::kIndexAbove), CStemChunk::kNoHead);
    EXPECT_EQ(stem->GetHighestRight(CStemChunk::kIndexBelow), 0);
    EXPECT_EQ(stem->GetTopPosition(), kStemLayoutAbove | 0x8003);
    EXPECT_EQ(stem->GetBottomPosition(), c);
    // This is the midpoint of the encoded numbers, (0x208003 + 0x88000) / 2 = 0x148001. For a
    // chord across two staves the upper bits are then no staff selector, so the result can't be
    // split into staff and step.
    EXPECT_EQ(stem->GetMiddlePosition(), ((kStemLayoutAbove | 0x8003) + c) / 2);
    EXPECT_TRUE(stem->HasHeadsLeft());
    EXPECT_TRUE(stem->HasHeadsRight());
    // Both questions are about the whole chord, so with heads in two staves neither holds.
    EXPECT_FALSE(stem->IsOnOwnStaff());
    EXPECT_FALSE(stem->IsOnStaffAbove());

    CStemChunk::SLedgerRange range;
    ASSERT_TRUE(stem->GetLedgerRange(0, range));
    EXPECT_EQ(range.lowestLeft, 0x8000);
    EXPECT_EQ(range.highestLeft, 0x8002);
    EXPECT_EQ(range.lowestRight, 0x8001);
    EXPECT_EQ(range.headKind, 0);
    ASSERT_TRUE(stem->GetLedgerRange(-1, range));
    EXPECT_EQ(range.highestLeft, 0x8003);
    // The whole note's head stands on the right, but in the own staff, so the range for staff
    // offset 1 has no lowest right head. The call still succeeds and fills headKind; it is the
    // stem without heads further down that makes it fail.
    const auto whole = StemLayoutChord(2, 0, { c });
    ASSERT_TRUE(whole->GetLedgerRange(1, range));
    EXPECT_EQ(range.headKind, 2);
    EXPECT_EQ(range.lowestRight, CStemChunk::kNoHead);
    CStemChunk empty(2, 4);
    EXPECT_FALSE(empty.GetLedgerRange(0, range));
}

// RemoveNote clears the head's owner and its stem link, hands the head back to the caller and
// works out the sides again for the heads that stay.
TEST(StemChunkTest, RemovedHeadsLeaveTheChordInOrder)
{
    const int c = kStemLayoutOwn | 0x8000;
    const auto stem = StemLayoutChord(4, 1792, { c + 2, c, c + 1 });
    CChunk* middle = stem->GetNote(1);
    EXPECT_EQ(CStemChunk::GetNotePosition(middle), c + 1);
    EXPECT_EQ(stem->NextNote(stem->FirstNote()), middle);
    EXPECT_EQ(stem->NextNote(stem->LastNote()), nullptr);
    EXPECT_EQ(stem->FindChild(middle->GetId()), middle);
    ASSERT_TRUE(stem->RemoveNote(*middle));
    // The caller owns the head from here on. The unique_ptr keeps it until release() passes it
    // back to the stem below, and the plain pointer names the same object all the while.
    std::unique_ptr<CChunk> removed(middle);
    EXPECT_EQ(middle->GetOwner(), nullptr);
    EXPECT_EQ(static_cast<CNoteChunk*>(middle)->GetStem(), nullptr);
    EXPECT_FALSE(stem->RemoveNote(*middle));
    EXPECT_EQ(StemLayoutLeftSides(*stem), (std::vector<bool>{ true, true })) << "a third: both on the normal side";
    EXPECT_FALSE(stem->HasDisplacedHead());

    CNoteChunk other(50, c, 0);
    auto* wrongKind = new CStemChunk(51, 4);
    EXPECT_FALSE(stem->AddNote(*wrongKind)) << "only note heads";
    // A refused chunk stays with the caller, who has to free it.
    delete wrongKind;
    ASSERT_TRUE(stem->AddNote(*removed.release()));
    CStemChunk second(60, 4);
    EXPECT_FALSE(second.AddNote(*middle)) << "a head in one chord only";
}

TEST(StemChunkTest, LengthsAndEndsWithoutABeam)
{
    struct Case {
        int code;
        int stored;
        int effective;
        bool down;
        int topSteps; // over the highest head, in steps x 256
        int bottomSteps; // under the lowest head
    };
    // Code 1 has an effective length of 0 although 1792 is stored, and an effective length of 0
    // counts as down. The length moves one end only: 1792 raises the top over the highest head and
    // leaves the bottom at the lowest head, and -1792 does the reverse.
    const Case cases[] = {
        { 4, 1792, 1792, false, 1792, 0 },   { 4, -1792, -1792, true, 0, -1792 }, { 3, 1000, 1000, false, 1000, 0 },
        { 2, 0, 0, true, 0, 0 },             { 1, 1792, 0, true, 0, 0 },          { 5, 0, 0, true, 0, 0 },
    };
    const int low = kStemLayoutOwn | 0x8002;
    const int high = kStemLayoutOwn | 0x8006;
    for (const Case& test : cases) {
        const auto stem = StemLayoutChord(test.code, test.stored, { low, high });
        EXPECT_EQ(stem->GetEffectiveLength(), test.effective) << test.code << " " << test.stored;
        EXPECT_EQ(stem->IsStemDown(), test.down) << test.code << " " << test.stored;
        EXPECT_EQ(stem->GetTop(), high * kStemLayoutUnit + test.topSteps) << test.code << " " << test.stored;
        EXPECT_EQ(stem->GetBottom(), low * kStemLayoutUnit + test.bottomSteps) << test.code << " " << test.stored;
    }
    EXPECT_EQ(CStemChunk(1, 3).GetStoredStemLength(), CStemChunk::kDefaultLength);
    EXPECT_EQ(CStemChunk(1, 2).GetStoredStemLength(), 0);
    EXPECT_EQ(CStemChunk(1, 2).GetStemLength(), 0);
    const auto down = StemLayoutChord(4, -1000, { low, high });
    // The end is measured from the head nearest the tip: the lowest head for a down stem, the
    // highest for an up stem.
    EXPECT_EQ(down->GetStemEnd(), low * kStemLayoutUnit - 1000);
    EXPECT_EQ(StemLayoutChord(4, 1000, { low, high })->GetStemEnd(), high * kStemLayoutUnit + 1000);
}

TEST(StemChunkTest, LengthsWithABeamLineAndTheThicknessCorrection)
{
    struct Case {
        int code;
        int stored;
        bool grace;
        int endSteps; // the beam line from the beam-side head, x 256
        bool firstStemDown;
        int beamLength;
    };
    // The correction applies when the first stem's direction differs from this stem's, and it
    // counts in the stem's direction. The rows fit 187 + 375 * (code - 5): code 6 gives 562, code
    // 9 gives 187 + 1500 = 1687 and code 4 gives 187 - 375 = -188, which shortens the stem. Code 3
    // uses the same -188. Grace stems halve in whole numbers, so 187 becomes 93.
    const Case cases[] = {
        // Meeting the beam from the same side: the line as given.
        { 5, 1792, false, 2000, false, 2000 },
        { 6, -1792, false, -2500, true, -2500 },
        // From the far side: the beam's stack, 187 for code 5, 562 for 6 ...
        { 5, 1792, false, 2000, true, 2187 },
        { 6, -1792, false, -2500, false, -3062 },
        { 9, -1792, false, -2500, false, -2500 - 1687 },
        // ... -188 for codes up to 4.
        { 4, 1792, false, 2000, true, 1812 },
        { 3, -1792, false, -2000, false, -1812 },
        // Grace stems: halved.
        { 6, -1792, true, -2500, false, -2500 - 281 },
        { 5, 1792, true, 2000, true, 2000 + 93 },
    };
    const int low = kStemLayoutOwn | 0x8002;
    const int high = kStemLayoutOwn | 0x8006;
    // Declared outside the loop, so it outlives the event and the stem of each row that point to
    // it.
    CBeamChunkData beam(90);
    for (const Case& test : cases) {
        CVerticalEventChunk event(100);
        if (test.grace)
            event.SetGraceKindDirect(CVerticalEventChunk::kAppoggiatura);
        auto* stem = StemLayoutChord(test.code, test.stored, { low, high }).release();
        int slot = 0;
        // The stem learns that it is a grace stem from its column, so it has to be in the event
        // before lengths are checked. The event holds the released stem from here on.
        ASSERT_TRUE(event.AddVoice(*stem, slot));
        stem->SetBeam(&beam);
        EXPECT_EQ(stem->GetEffectiveLength(), test.stored) << "no line given yet";
        // The head on the beam's side is the base for endSteps. For code 6 with -2500 and a first
        // stem up, the length becomes -2500 - 562 = -3062.
        const int side = test.stored > 0 ? high : low;
        stem->SetStemEnd(side * kStemLayoutUnit + test.endSteps, test.firstStemDown);
        EXPECT_EQ(stem->GetBeamLength(), test.beamLength) << test.code << " " << test.endSteps;
        EXPECT_EQ(stem->GetEffectiveLength(), test.beamLength);
        EXPECT_EQ(stem->GetStoredStemLength(), test.stored) << "the stored length stays";
        // This end still goes by the stored length while the beam's length is in force, so it
        // differs from what the effective length would give.
        EXPECT_EQ(stem->GetTopEnd(true), high * kStemLayoutUnit + (test.stored > 0 ? test.stored : 0));
        stem->SetBeam(nullptr);
        EXPECT_EQ(stem->GetEffectiveLength(), test.stored) << "unbeamed: the stored length";
    }
}

// A flag starts at the stem end and runs back towards the heads, 6 steps for code 5 up and 7 steps
// for code 7 down. With a stem of 7 steps, the first stops one step over the highest head and the
// second reaches the lowest head. Without a flag both extents are 0.
TEST(StemChunkTest, FlagExtents)
{
    const int low = kStemLayoutOwn | 0x8002;
    const int high = kStemLayoutOwn | 0x8006;
    EXPECT_EQ(StemLayoutChord(4, 1792, { low, high })->GetFlagTop(), 0);
    EXPECT_EQ(StemLayoutChord(4, 1792, { low, high })->GetFlagBottom(), 0);
    const auto up = StemLayoutChord(5, 1792, { low, high });
    EXPECT_EQ(up->GetFlagTop(), high * kStemLayoutUnit + 1792);
    EXPECT_EQ(up->GetFlagBottom(), high * kStemLayoutUnit + 1792 - 6 * kStemLayoutUnit);
    const auto down = StemLayoutChord(7, -1792, { low, high });
    EXPECT_EQ(down->GetFlagBottom(), low * kStemLayoutUnit - 1792);
    EXPECT_EQ(down->GetFlagTop(), low * kStemLayoutUnit - 1792 + 7 * kStemLayoutUnit);
}

TEST(StemChunkTest, DotRowsOfAChordWithHeadsAStepApart)
{
    const int line = kStemLayoutOwn | 0x8004;
    // Line, space above it, the next line, a space further up.
    const auto stem = StemLayoutChord(4, 1792, { line, line + 1, line + 2, line + 5 });
    // Even steps are lines here, and a dot on a line moves up into the next space. The heads at
    // line and line + 1 therefore share one row, line + 2 moves to line + 3 and line + 5 stays, so
    // four heads give three rows.
    EXPECT_EQ(stem->GetDotRows(), (std::vector<int>{ line + 1, line + 3, line + 5 }));
    // Heads right of the stem push the dots one line spacing further.
    EXPECT_TRUE(stem->HasHeadsRight());
    // The dots stand three quarters of a spacing from the given x, 80 * 3 / 4 = 60, and here one
    // whole spacing more.
    EXPECT_EQ(stem->GetDotsX(1000, 80), 1000 + 60 + 80);
    const auto single = StemLayoutChord(4, 1792, { line });
    EXPECT_EQ(single->GetDotRows(), std::vector<int>{ line + 1 });
    EXPECT_EQ(single->GetDotsX(1000, 80), 1060);
}

TEST(StemChunkTest, HorizontalGeometry)
{
    constexpr int kSpacing = 80;
    constexpr int kHead = kSpacing * 9 / 8;
    const int c = kStemLayoutOwn | 0x8000;
    const auto up = StemLayoutChord(4, 1792, { c, c + 1 });
    // Heads left and right: the stem stands one head width in.
    EXPECT_EQ(up->GetX(kSpacing), kHead);
    up->SetColumnOffset(2);
    // The column offset counts quarters of a head width: with a head of 90, an offset of 2 adds 2
    // * 90 / 4 = 45.
    EXPECT_EQ(up->GetX(kSpacing), kHead + 2 * kHead / 4);
    // The extent is in quarters of a head too: 2 for the offset and 4 for each side that has a
    // head. The single heads below give 4, and an up stem's flag adds another 4.
    EXPECT_EQ(up->GetRightExtent(), 2 + 4 + 4);
    const auto plain = StemLayoutChord(4, 1792, { c });
    EXPECT_EQ(plain->GetRightExtent(), 4);
    EXPECT_EQ(StemLayoutChord(5, -1792, { c })->GetRightExtent(), 4) << "down: the head is right";
    EXPECT_EQ(StemLayoutChord(6, 1792, { c })->GetRightExtent(), 8) << "a flag takes room right";

    CVerticalEventChunk grace(100);
    grace.SetGraceKindDirect(CVerticalEventChunk::kAcciaccatura);
    auto* small = StemLayoutChord(5, 1792, { c }).release();
    int slot = 0;
    ASSERT_TRUE(grace.AddVoice(*small, slot));
    EXPECT_EQ(small->GetHeadWidth(kSpacing), kSpacing * 9 / 16);
    // A grace head is half as wide, 45 instead of 90, and the stem's x starts from the x of its
    // column.
    EXPECT_EQ(small->GetX(kSpacing), grace.GetX() + kSpacing * 9 / 16);
    EXPECT_EQ(small->GetGraceKind(), CVerticalEventChunk::kAcciaccatura);
}

TEST(StemChunkTest, OppositeStemsTradePlaces)
{
    const int c = kStemLayoutOwn | 0x8000;
    struct Case {
        int code;
        int dots;
        int otherCode;
        int otherDots;
        std::vector<int> otherHeads;
        int otherLength;
        bool matches;
    };
    // The first row matches, and most rows after it change one thing to show what breaks the
    // match. The row with two half notes shows that code 3 can match as well.
    const Case cases[] = {
        { 4, 0, 4, 0, { c + 1 }, -1792, true },
        { 4, 0, 4, 0, { c + 1 }, 1792, false },     // same direction
        { 4, 0, 4, 0, { c + 5 }, -1792, false },    // the other chord lies above
        { 3, 0, 4, 0, { c + 1 }, -1792, false },    // a half note only with a half note
        { 3, 0, 3, 0, { c + 1 }, -1792, true },
        { 4, 1, 4, 0, { c + 1 }, -1792, false },    // dots differ
        { 2, 0, 4, 0, { c + 1 }, -1792, false },    // a whole note
        { 4, 0, 4, 0, {}, -1792, false },           // no head
    };
    for (const Case& test : cases) {
        // This chord is the one pointing up in all rows, so the other chord's length alone decides
        // whether the directions differ.
        auto own = StemLayoutChord(test.code, 1792, { c, c + 2 });
        own->SetParamRaw(CDurationChunk::kParamDots, test.dots);
        auto other = StemLayoutChord(test.otherCode, test.otherLength, test.otherHeads);
        other->SetParamRaw(CDurationChunk::kParamDots, test.otherDots);
        EXPECT_EQ(own->MatchesOppositeStem(*other), test.matches)
            << test.code << " " << test.otherCode << " " << test.otherLength;
    }
}

} // namespace
} // namespace ov
