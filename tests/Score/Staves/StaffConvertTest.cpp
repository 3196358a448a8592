// A staff turned into a tablature, percussion or normal staff: its lines
// keep the staff's height, its clefs and keys give way to one opening clef,
// and a percussion staff plays its notes from its drum map.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Spans/BeamTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::BeamScore;

// One staff of three columns opening with a treble clef and a key of two
// sharps, a quarter on the middle line in the first measure.
class StaffConvertTest : public testing::Test {
protected:
    void SetUp() override
    {
        // This recorder has no history, so the opening clef and key leave no undo step. The
        // fixture's other recorder has one, and a single Undo there reaches just the conversion
        // under test.
        COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
        CClefChunk::Insert(direct, *Measure(0), 0, score.grid.NewId());
        CKeySignatureChunk* key = CKeySignatureChunk::Insert(direct, score.grid.NewId(), *Measure(0));
        key->Change(direct, 2, CKeySignatureChunk::kSharps, false);
        Staff()->RelinkClefs();
        Staff()->RelinkKeySignatures();
        // Lines lie two steps apart from the bottom line at 0x8000, so 0x8004 is the third of five
        // lines.
        stem = score.AddStem(0, 0x2000, 4, { 0x8004 });
    }

    CMeasure* Measure(int column) const { return score.grid.At(0, column); }
    CStaff* Staff() const { return score.grid.grid->GetStaff(0); }
    std::vector<int> Geometry(int column) const
    {
        const CMeasure* measure = Measure(column);
        return { measure->GetParam(CMeasure::kLineSpacing), measure->GetParam(CMeasure::kLineCount),
                 measure->GetParam(CMeasure::kBottomLine) };
    }
    // Counts clef chunks placed in the measures, not clefs in force: one clef that governs all
    // three columns counts once.
    int ClefCount() const
    {
        int count = 0;
        for (int column = 0; column < 3; ++column) {
            for (const CScoreObject* chunk : Measure(column)->GetChunks())
                count += chunk->GetKind() == MakeKind("clef") ? 1 : 0;
        }
        return count;
    }

    BeamScore score;
    CStemChunk* stem = nullptr;
    COperationRecorder recorded{ &score.grid.document, &score.history, &score.grid.document.idCounter };
};

struct StaffConvertCase {
    int strings;
    std::vector<int> tab; // spacing, lines, bottom line
    std::vector<int> back;
    int backClef;
};

TEST_F(StaffConvertTest, ATablatureKeepsTheStaffsMiddleAndBackAgain)
{
    // The height is spacing times gaps: 609 * 4 = 2436. Six lines have 5 gaps, 2436 / 5 = 487
    // rounded down; four have 3, giving 812. Going back, 487 * 5 / 4 gives 608, so one unit is
    // lost, while 812 * 3 / 4 gives 609 again. The middle stays at 0x8004, so the bottom line is
    // 0x8004 less the number of gaps: 0x7FFF for six lines, 0x8001 for four.
    const std::vector<StaffConvertCase> cases = {
        { 6, { 487, 6, 0x7FFF }, { 608, 5, 0x8000 }, CClefChunk::kTreble },
        { 4, { 812, 4, 0x8001 }, { 609, 5, 0x8000 }, CClefChunk::kBass },
    };
    for (const StaffConvertCase& test : cases) {
        // Each case needs a new score, because the first one ends with a spacing of 608, from
        // which four lines would get 810 and not 812.
        BeamScore fresh;
        for (int column = 0; column < 3; ++column)
            ASSERT_EQ(fresh.grid.At(0, column)->GetParam(CMeasure::kLineSpacing), 609);
        COperationRecorder direct(&fresh.grid.document, nullptr, &fresh.grid.document.idCounter);
        CStaff* staff = fresh.grid.grid->GetStaff(0);
        CClefChunk::Insert(direct, *fresh.grid.At(0, 0), 0, fresh.grid.NewId());
        staff->RelinkClefs();
        ASSERT_TRUE(staff->ConvertToTablature(direct, test.strings, {}, false, nullptr));
        EXPECT_TRUE(staff->IsTablature()) << test.strings;
        for (int column = 0; column < 3; ++column) {
            const CMeasure* measure = fresh.grid.At(0, column);
            EXPECT_EQ((std::vector<int>{ measure->GetParam(CMeasure::kLineSpacing),
                                         measure->GetParam(CMeasure::kLineCount),
                                         measure->GetParam(CMeasure::kBottomLine) }),
                      test.tab)
                << test.strings << " strings, column " << column;
        }
        staff->ConvertToNormal(direct, nullptr);
        EXPECT_FALSE(staff->IsTablature());
        const CMeasure* first = fresh.grid.At(0, 0);
        EXPECT_EQ((std::vector<int>{ first->GetParam(CMeasure::kLineSpacing), first->GetParam(CMeasure::kLineCount),
                                     first->GetParam(CMeasure::kBottomLine) }),
                  test.back)
            << test.strings;
        ASSERT_NE(first->GetStartClef(), nullptr);
        // The clef follows from the number of strings, not from the clef before the conversion:
        // both cases began in treble, yet four strings come back in bass.
        EXPECT_EQ(first->GetStartClef()->GetClefKind(), test.backClef) << test.strings;
        EXPECT_EQ(fresh.grid.At(0, 2)->GetStartClef(), first->GetStartClef()) << "the clef runs on";
    }
}

TEST_F(StaffConvertTest, ATablatureClefTakesTheStringPitchesFromTheTopString)
{
    const std::vector<int> pitches = { 64, 59, 55, 50, 45, 40 };
    ASSERT_TRUE(Staff()->ConvertToTablature(recorded, 6, pitches, false, nullptr));
    EXPECT_EQ(ClefCount(), 1);
    const CClefChunk* clef = Measure(0)->GetStartClef();
    ASSERT_NE(clef, nullptr);
    EXPECT_EQ(clef->GetClefKind(), CClefChunk::kTablature);
    // The caller lists the pitches from the top string down, and the clef holds them from the
    // lowest up, so the order is reversed.
    EXPECT_EQ(clef->GetStringPitches(), (std::vector<int>{ 40, 45, 50, 55, 59, 64 }));
    EXPECT_EQ(Measure(0)->GetKeySignature(), nullptr) << "the key goes";
    EXPECT_EQ(Measure(0)->CountVerticalEvents(), 0) << "the notes go with their columns";
    EXPECT_EQ(Geometry(1), (std::vector<int>{ 487, 6, 0x7FFF }));

    // Clef, key, notes and line geometry all have to come back through this one Undo.
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done) << "one step";
    EXPECT_FALSE(Staff()->IsTablature());
    EXPECT_EQ(Measure(0)->GetStartClef()->GetClefKind(), CClefChunk::kTreble);
    ASSERT_NE(Measure(0)->GetKeySignature(), nullptr);
    EXPECT_EQ(Measure(0)->GetKeySignature()->GetCount(), 2);
    EXPECT_EQ(Geometry(1), (std::vector<int>{ 609, 5, 0x8000 }));
    EXPECT_EQ(Measure(0)->CountVerticalEvents(), 1);
}

TEST_F(StaffConvertTest, StringCountsWithoutLineGapsAreRefused)
{
    // The height is divided by the gaps between lines, and one string has none. A refusal must
    // leave the geometry alone and record no undo step; 33 is refused as too many.
    for (const int strings : { -1, 0, 1, 33 }) {
        EXPECT_FALSE(Staff()->ConvertToTablature(recorded, strings, {}, false, nullptr)) << strings;
        EXPECT_EQ(Geometry(0), (std::vector<int>{ 609, 5, 0x8000 })) << strings;
    }
    EXPECT_FALSE(score.history.CanUndo());
}

TEST_F(StaffConvertTest, APercussionStaffPlaysItsNotesFromTheDrumMap)
{
    CDrumMap drums;
    ASSERT_TRUE(drums.SetKey(5, 0x88004, 38));
    Staff()->SetDrumMapDirect(drums);
    auto* head = dynamic_cast<CNoteChunk*>(stem->GetNote(0));
    ASSERT_NE(head, nullptr);
    // The drum map is already set here, yet the pitch still comes from the clef: the map has no
    // effect until the staff is a percussion staff.
    EXPECT_EQ(head->ComputeMidiPitch(head->GetPosition(), 0), 71) << "B under the treble clef";

    Staff()->ConvertToPercussion(recorded, nullptr);
    EXPECT_TRUE(Staff()->IsPercussion());
    EXPECT_EQ(ClefCount(), 1);
    EXPECT_EQ(Measure(0)->GetKeySignature(), nullptr);
    // The same note object is asked again, since this conversion keeps the notes, unlike the one
    // to tablature.
    EXPECT_EQ(head->ComputeMidiPitch(head->GetPosition(), 0), 38);

    const LONG ids = score.grid.document.idCounter;
    Staff()->ConvertToPercussion(recorded, nullptr);
    // An unchanged id counter shows that the repeated call created no objects. It must add no undo
    // step either, because the single Undo below has to revert the first conversion.
    EXPECT_EQ(score.grid.document.idCounter, ids) << "already a percussion staff";
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_FALSE(Staff()->IsPercussion());
    EXPECT_EQ(head->ComputeMidiPitch(head->GetPosition(), 0), 71);
}

TEST_F(StaffConvertTest, ProgressGetsTwoStepsAndOnePerMeasure)
{
    test::FakeProgress progress(-1);
    Staff()->ConvertToNormal(recorded, &progress);
    // Three measures and two further steps make a range of 5, and the steps taken must fill it
    // exactly.
    EXPECT_EQ(progress.ranges, (std::vector<int>{ 5 }));
    EXPECT_EQ(progress.steps, 5);
    EXPECT_EQ(progress.pops, 1);
}

} // namespace
} // namespace ov
