/*
 * Checks what a recognised stem becomes in the score. The plain tests call the two conversions by
 * themselves: beam lines, flags and head kind into a duration code, and mark bits into an
 * articulation record. The fixture tests go the whole way: they fill a CLocStem by hand, export it
 * through a CScoreBuilder already standing on a page with one staff, then fetch the staff's events
 * and read the stem chunk of voice 0 back. The builder must have its part, page, staves and cursor
 * set, in that order, before a stem is exported.
 */
#include "Recognition/locators/stems/LocStem.h"

#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/ScoreBuilderStaves.h"
#include "Recognition/locators/marks/StemArticulations.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/PageLayout/Pages/PageTemplate.h"
#include "Score/Score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace ov {
namespace {

using test::kUnitDpi;

// A note slot in use.
void PutNote(CLocStem& stem, int position, bool left, int accidental, const CRect& head)
{
    // The post-increment takes the slot at the old count and then raises the count, so notes lie
    // in call order and noteCount covers just the slots filled here.
    TLocNote& note = stem.GetNote(stem.noteCount++);
    note.position = position;
    note.leftSide = left ? 1 : 0;
    note.headRect = head;
    note.filled = 1;
    note.accidentalKind = accidental;
}

// The head kind decides first: stemless gives 2 even with filled heads, and hollow gives 3 even
// with a flag. Otherwise the code is 4 plus the larger of the left and right beam line counts, or
// plus the flags when there are no beam lines, held at 7. Three lines left and two right give 4 +
// 3 = 7; one line with three flags gives 4 + 1 = 5; five flags would give 9 and stop at 7.
TEST(StemExportTest, DurationCodes)
{
    struct SCase {
        const char* name;
        bool stemless;
        bool filled;
        int left;
        int right;
        int flags;
        int code;
    };
    const std::vector<SCase> cases = {
        {"stemless heads", true, true, 0, 0, 0, 2},
        {"hollow heads", false, false, 0, 0, 1, 3},
        {"a quarter", false, true, 0, 0, 0, 4},
        {"two flags", false, true, 0, 0, 2, 6},
        {"three beam lines left, two right", false, true, 3, 2, 0, 7},
        {"beam lines before flags", false, true, 1, 0, 3, 5},
        {"four beam lines: the shortest value the score has", false, true, 4, 4, 0, 7},
        {"five flags likewise", false, true, 0, 0, 5, 7},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLocStem stem;
        stem.stemless = c.stemless ? 1 : 0;
        stem.hasFilledHeads = c.filled ? 1 : 0;
        stem.bottomBeams.leftCount = c.left;
        stem.bottomBeams.rightCount = c.right;
        stem.flagCount = c.flags;
        // Argument 1 reads the bottom end, where the case's lines were put. With argument 0 the
        // same stem falls back to its flags, so three lines left and two right give 7 here but 4
        // below.
        EXPECT_EQ(stem.GetExportDurationCode(1), c.code);
        // The other end's lines do not count.
        EXPECT_EQ(stem.GetExportDurationCode(0), c.stemless ? 2 : !c.filled ? 3 : std::min(7, 4 + c.flags));
    }
}

// Each slot owns two neighbouring bits, and the higher one wins when both are set: 3u << 4 sets
// bits 4 and 5 and gives accent 1, not -1. The higher bit stands for 1 and the lower for -1,
// except for bowing, whose values are -1 and -2.
TEST(StemExportTest, MarkBitsBecomeArticulations)
{
    const CArticulationSet empty = CArticulationSet::CreateDefault();
    struct SCase {
        std::uint32_t bits;
        std::size_t slot;
        int value;
    };
    const std::vector<SCase> cases = {
        {1u << 1, CArticulationSet::kBowing, -1},      {1u << 0, CArticulationSet::kBowing, -2},
        {3u << 0, CArticulationSet::kBowing, -1},      {1u << 5, CArticulationSet::kAccent, 1},
        {1u << 4, CArticulationSet::kAccent, -1},      {3u << 4, CArticulationSet::kAccent, 1},
        {1u << 7, CArticulationSet::kSoftAccent, 1},   {1u << 6, CArticulationSet::kSoftAccent, -1},
        {1u << 9, CArticulationSet::kTenuto, 1},       {1u << 8, CArticulationSet::kTenuto, -1},
        {1u << 11, CArticulationSet::kStaccato, 1},    {1u << 10, CArticulationSet::kStaccato, -1},
        {1u << 13, CArticulationSet::kMordent, 1},     {1u << 12, CArticulationSet::kMordent, -1},
        {1u << 15, CArticulationSet::kInvertedMordent, 1}, {1u << 14, CArticulationSet::kInvertedMordent, -1},
    };
    for (const SCase& c : cases) {
        // Starting from the empty record and changing one slot makes the comparison cover the
        // other slots too: a bit that also touched a second slot would fail.
        CArticulationSet expected = empty;
        expected[c.slot] = static_cast<signed char>(c.value);
        EXPECT_EQ(MarkBitsToArticulations(c.bits), expected) << c.bits;
    }
    // The fermata bits and unknown bits leave the record empty.
    EXPECT_EQ(MarkBitsToArticulations(kStemMarkFermataAbove | kStemMarkFermataBelow | (1u << 20)), empty);
}

class StemExportBuilderTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_builder = std::make_unique<CScoreBuilder>(&m_score, 0);
        m_builder->BeginPart();
        m_builder->BeginPage(nullptr, 1, CPageTemplate(), kUnitDpi);
        // One staff: lines from y 100 to 180 (128 the bottom line at 180).
        m_builder->SetPageStaves(test::BuilderTable({test::BuilderStaff(100)}));
        // A fatal failure in SetUp keeps the test body from running, so no test exports through a
        // builder that has no staff under its cursor.
        ASSERT_TRUE(m_builder->SetCursorToStave(0, 0));
    }

    // Declared before the builder, which is given its address: members are destroyed in reverse
    // order, so the score outlives the builder.
    CScore m_score;
    std::unique_ptr<CScoreBuilder> m_builder;
};

TEST_F(StemExportBuilderTest, AStemWithItsNotesMarksAndFermata)
{
    // An up stem with flags, a staccato below, an accent above and both
    // fermata bits; heads at 130 (left, a sharp) and 132 (right, a grace
    // note's kind 255, which is no accidental).
    CLocStem stem;
    stem.stemRect = CRect(1000, 60, 1002, 170);
    stem.direction = 0;
    stem.flagCount = 1;
    stem.dotCount = 1;
    stem.markBits = (1u << 11) | (1u << 4) | kStemMarkFermataAbove | kStemMarkFermataBelow;
    PutNote(stem, 130, true, 32, CRect(988, 162, 1000, 172));
    PutNote(stem, 132, false, 255, CRect(1002, 152, 1014, 162));
    ASSERT_TRUE(stem.ExportBeamedStem(*m_builder, 0, 0, 0, nullptr));
    EXPECT_EQ(stem.exported, 1u);
    std::vector<CVerticalEventChunk*> events;
    m_builder->GetStaffChords(0, events);
    ASSERT_EQ(events.size(), 1u);
    auto* chunk = dynamic_cast<CStemChunk*>(events[0]->GetVoiceChunk(0));
    ASSERT_NE(chunk, nullptr);
    // No beam lines are set, so the single flag counts: 4 + 1 = 5.
    EXPECT_EQ(chunk->GetParam(CDurationChunk::kParamDurationCode), 5);
    EXPECT_EQ(chunk->GetParam(CDurationChunk::kParamDots), 1);
    // With both fermata bits set the chunk keeps one value, and the one below wins; the next test
    // has the bit above alone and gets -1.
    EXPECT_EQ(chunk->GetFermata(), 1);
    EXPECT_EQ(chunk->GetArticulations()[CArticulationSet::kStaccato], 1);
    EXPECT_EQ(chunk->GetArticulations()[CArticulationSet::kAccent], -1);
    ASSERT_EQ(chunk->GetNoteCount(), 2);
    std::vector<int> positions;
    std::vector<int> accidentals;
    for (int i = 0; i < chunk->GetNoteCount(); ++i) {
        positions.push_back(chunk->GetNoteHead(i)->GetStaffStep());
        accidentals.push_back(chunk->GetNoteHead(i)->GetAccidental());
    }
    // Sorted so that the test doesn't depend on the order in which the chunk holds its notes. The
    // accidentals stay unsorted and are only searched, so the checks prove that 32 and 0 both
    // occur, not which head bears them.
    std::sort(positions.begin(), positions.end());
    // The chunk's staff step is the note's position plus 32640, so 130 becomes 32770 and the
    // bottom line's 128 would be 32768.
    EXPECT_EQ(positions, (std::vector<int>{32640 + 130, 32640 + 132}));
    EXPECT_NE(std::find(accidentals.begin(), accidentals.end(), 32), accidentals.end());
    EXPECT_NE(std::find(accidentals.begin(), accidentals.end(), 0), accidentals.end());
}

TEST_F(StemExportBuilderTest, AFermataAboveIsTheNegativeFermata)
{
    // The chunk draws a negative fermata above its stem, a positive one
    // below.
    CLocStem stem;
    stem.stemRect = CRect(1000, 60, 1002, 170);
    stem.markBits = kStemMarkFermataAbove;
    PutNote(stem, 130, true, -1, CRect(988, 162, 1000, 172));
    ASSERT_TRUE(stem.ExportBeamedStem(*m_builder, 0, 0, 0, nullptr));
    std::vector<CVerticalEventChunk*> events;
    m_builder->GetStaffChords(0, events);
    ASSERT_EQ(events.size(), 1u);
    auto* chunk = dynamic_cast<CStemChunk*>(events[0]->GetVoiceChunk(0));
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->GetFermata(), -1);
}

TEST_F(StemExportBuilderTest, TheBeamSideAndAStemWithoutAMeasure)
{
    // More lines on the left: side 0; more on the right: side 1.
    struct SCase {
        int left;
        int right;
    };
    int x = 400;
    // The order of the cases matters: the index of the event read back is also the side expected
    // of it. The stems stand at x 400 and 800, far enough apart to become two events.
    for (const SCase& c : {SCase{2, 1}, SCase{1, 2}}) {
        CLocStem stem;
        stem.stemRect = CRect(x, 60, x + 2, 170);
        stem.topBeams.leftCount = c.left;
        stem.topBeams.rightCount = c.right;
        PutNote(stem, 130, true, -1, CRect(x - 12, 162, x, 172));
        ASSERT_TRUE(stem.ExportBeamedStem(*m_builder, 0, 0, 0, nullptr));
        x += 400;
    }
    std::vector<CVerticalEventChunk*> events;
    m_builder->GetStaffChords(0, events);
    ASSERT_EQ(events.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        auto* chunk = dynamic_cast<CStemChunk*>(events[i]->GetVoiceChunk(0));
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->GetParam(CStemChunk::kParamHalfBeamDirection), int(i));
        // The larger count is 2 in both cases, whichever side it is on, so the code is 4 + 2 = 6
        // for both; only the half beam's side differs.
        EXPECT_EQ(chunk->GetParam(CDurationChunk::kParamDurationCode), 6);
    }
    // On a cursor set to no staff no measure holds the stem: nothing is
    // made and nothing is marked.
    CLocStem outside;
    outside.stemRect = CRect(1500, 60, 1502, 170);
    PutNote(outside, 130, true, -1, CRect(1488, 162, 1500, 172));
    // The page has a single stave, index 0, so index 3 matches none. The export returns false and
    // leaves the exported mark at 0, where a successful one sets it to 1.
    EXPECT_FALSE(outside.ExportBeamedStem(*m_builder, 3, 0, 0, nullptr));
    EXPECT_EQ(outside.exported, 0u);
}

} // namespace
} // namespace ov
