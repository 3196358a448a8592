// The passes a staff runs over all its measures and spans: ranges of
// layout values and visibility, the selected stems' beams, chords and
// flips, the divisions of a quarter and the spans that cannot stand.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Spans/BeamTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::BeamScore;

// One staff of three hidden measures.
class StaffPassesTest : public testing::Test {
protected:
    // Hides only the first measure. The other two are hidden from the start, as the range test
    // shows when its undo leaves measure 2 hidden again.
    void SetUp() override { Measure(0)->SetVisible(false); }

    CStaff* Staff() const { return score.grid.grid->GetStaff(0); }
    CMeasure* Measure(int column) const { return score.grid.At(0, column); }
    // Gathers one layout value from the three columns, left to right, so that a test also sees the
    // measures a pass should have left alone.
    std::vector<int> Params(int param) const
    {
        std::vector<int> values;
        for (int column = 0; column < 3; ++column)
            values.push_back(Measure(column)->GetParam(param));
        return values;
    }

    // Declared before the recorders, which are given addresses inside it.
    BeamScore score;
    COperationRecorder recorded{ &score.grid.document, &score.history, &score.grid.document.idCounter };
    COperationRecorder direct{ &score.grid.document, nullptr, &score.grid.document.idCounter };
};

TEST_F(StaffPassesTest, RangesAreClampedToTheLastMeasure)
{
    // The three changes share one step, so the single undo below has to take all of them back.
    recorded.Begin(0);
    // The range 1 to 10 ends past the last measure, 2, so measures 1 and 2 change and measure 0
    // keeps 609.
    Staff()->SetLineSpacing(recorded, 700, 1, 10);
    // The range -3 to 0 starts before the staff and is cut to measure 0, which gets one line with
    // its bottom line at 0x8002. The others keep five lines.
    Staff()->SetLines(recorded, -3, 0, 1, 0x8002, 0);
    Staff()->ShowMeasures(recorded, 1, 10, true);
    recorded.End();
    EXPECT_EQ(Params(CMeasure::kLineSpacing), (std::vector<int>{ 609, 700, 700 }));
    EXPECT_EQ(Params(CMeasure::kLineCount), (std::vector<int>{ 1, 5, 5 }));
    EXPECT_EQ(Params(CMeasure::kBottomLine), (std::vector<int>{ 0x8002, 0x8000, 0x8000 }));
    EXPECT_FALSE(Measure(0)->IsVisible());
    for (int column = 1; column < 3; ++column) {
        EXPECT_TRUE(Measure(column)->IsVisible()) << column;
        // Showing an empty measure also gives it a whole rest. The undo must remove that rest too,
        // hence the count of 0 events at the end.
        EXPECT_NE(Measure(column)->FindWholeRest(), nullptr) << column;
    }
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Params(CMeasure::kLineSpacing), (std::vector<int>{ 609, 609, 609 }));
    EXPECT_FALSE(Measure(2)->IsVisible());
    EXPECT_EQ(Measure(2)->CountVerticalEvents(), 0);
}

TEST_F(StaffPassesTest, LayoutValuesGoToEveryMeasure)
{
    // The values are the space above, the space below and the line spacing, in that order.
    Staff()->SetLayoutAll(direct, 100, 200, 500);
    EXPECT_EQ(Params(CMeasure::kSpaceAbove), (std::vector<int>{ 100, 100, 100 }));
    EXPECT_EQ(Params(CMeasure::kSpaceBelow), (std::vector<int>{ 200, 200, 200 }));
    EXPECT_EQ(Params(CMeasure::kLineSpacing), (std::vector<int>{ 500, 500, 500 }));
    // These setters take no recorder. The distinct values 1, 2 and 3 show which layout value each
    // of them writes.
    Staff()->SetMarginDirect0(1);
    Staff()->SetMarginDirect1(2);
    Staff()->SetLineSpacingDirect(3);
    EXPECT_EQ(Params(CMeasure::kSpaceAbove), (std::vector<int>{ 1, 1, 1 }));
    EXPECT_EQ(Params(CMeasure::kSpaceBelow), (std::vector<int>{ 2, 2, 2 }));
    EXPECT_EQ(Params(CMeasure::kLineSpacing), (std::vector<int>{ 3, 3, 3 }));
    Staff()->ShowAllMeasures(direct);
    EXPECT_TRUE(Measure(1)->IsVisible());
    Staff()->HideAllMeasures(direct);
    EXPECT_FALSE(Measure(1)->IsVisible());
}

TEST_F(StaffPassesTest, SelectedShortStemsOfTheVoiceShareANewBeam)
{
    // The third argument is the note value: 4 is a quarter, 5 an eighth, 6 a sixteenth. The stems
    // lie in two measures, so the beam has to cross the barline.
    std::vector<CStemChunk*> stems = { score.AddStem(0, 0x1000, 5, { 0x8004 }), score.AddStem(0, 0x2000, 4, { 0x8004 }),
                                       score.AddStem(1, 0x1000, 6, { 0x8004 }),
                                       score.AddStem(1, 0x2000, 5, { 0x8004 }) };
    for (CStemChunk* stem : stems)
        stem->Select();
    // This eighth is short enough for a beam, so only the missing selection keeps it out, while
    // the selected quarter is kept out by its length.
    stems[3]->Deselect();
    Staff()->BeamSelectedStems(direct, 0, false);
    ASSERT_NE(stems[0]->GetBeam(), nullptr);
    EXPECT_EQ(stems[0]->GetBeam(), stems[2]->GetBeam()) << "across the barline";
    EXPECT_EQ(stems[1]->GetBeam(), nullptr) << "a quarter";
    EXPECT_EQ(stems[3]->GetBeam(), nullptr) << "not selected";

    stems[3]->Select();
    // False as soon as one selected stem had no beam, yet the stems that had one are still taken
    // out of it.
    EXPECT_FALSE(Staff()->UnbeamSelectedStems(direct)) << "the quarter and the last eighth were not beamed";
    EXPECT_EQ(stems[0]->GetBeam(), nullptr);
    EXPECT_EQ(stems[2]->GetBeam(), nullptr);

    for (CStemChunk* stem : stems)
        stem->Deselect();
    stems[0]->Select();
    Staff()->BeamSelectedStems(direct, 0, false);
    EXPECT_EQ(stems[0]->GetBeam(), nullptr) << "no beam for one stem";
    // A beam made by the helper, with both of its stems and no others selected, gives the case
    // where the result is true.
    score.Beam({ stems[2], stems[3] });
    stems[0]->Deselect();
    stems[2]->Select();
    stems[3]->Select();
    EXPECT_TRUE(Staff()->UnbeamSelectedStems(direct)) << "all of one beam";
}

TEST_F(StaffPassesTest, AStemLeftAloneInItsBeamLeavesIt)
{
    CStemChunk* first = score.AddStem(0, 0x1000, 5, { 0x8004 });
    CStemChunk* second = score.AddStem(0, 0x2000, 5, { 0x8004 });
    CBeamChunkData* beam = score.Beam({ first, second });
    // Taking out the second stem by hand leaves the beam in place with one stem, the state the
    // next pass has to clear up.
    beam->Deassociate(direct, *second);
    ASSERT_EQ(first->GetBeam(), beam);
    // This pass must come first: it frees the last stem, and only then is the beam without stems
    // and thus a span that DeleteInvalidSpans drops.
    Staff()->RemoveSingleStemBeams(direct);
    EXPECT_EQ(first->GetBeam(), nullptr);
    Staff()->DeleteInvalidSpans(direct);
    EXPECT_TRUE(Staff()->GetSpanData().empty()) << "a beam without stems cannot stand";
}

TEST_F(StaffPassesTest, SelectedStemsFlipAndSelectedChordsSplit)
{
    CStemChunk* single = score.AddStem(1, 0x1000, 4, { 0x8002 });
    const int length = single->GetStemLength();
    EXPECT_FALSE(Staff()->FlipSelectedStems(direct)) << "nothing selected";
    EXPECT_EQ(single->GetStemLength(), length);
    single->Select();
    EXPECT_TRUE(Staff()->FlipSelectedStems(direct));
    // The sign of the length carries the stem's direction, so a flip negates it and keeps the
    // size.
    EXPECT_EQ(single->GetStemLength(), -length);
    // Deselected so that the split below acts on the chord alone.
    single->Deselect();

    CStemChunk* chord = score.AddStem(0, 0x1000, 4, { 0x8002, 0x8006 });
    chord->Select();
    Staff()->SplitSelectedChords(direct);
    // The two notes become two voices of the same vertical event; no second event is needed.
    EXPECT_EQ(chord->GetVerticalEvent()->CountVoices(false), 2);
}

TEST_F(StaffPassesTest, SelectedVoicesSplitIntoEventsOfTheirOwnAndMergeBack)
{
    CStemChunk* chord = score.AddStem(1, 0x1000, 4, { 0x8002, 0x8006 });
    chord->Select();
    Staff()->SplitSelectedChords(direct);
    CVerticalEventChunk* event = chord->GetVerticalEvent();
    ASSERT_EQ(event->CountVoices(false), 2);
    // Slots without a voice give null and are skipped. The voices are selected one by one because
    // the split below works on selected voices.
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        if (CChunk* voice = event->GetVoiceChunk(slot))
            voice->Select();
    }
    Staff()->SplitVoicesAll(direct);
    // Counted on the measure and not through the event pointer, since the passes add and remove
    // events: one becomes two, then one again.
    EXPECT_EQ(Measure(1)->CountVerticalEvents(), 2);
    Staff()->MergeEventsAll(direct);
    EXPECT_EQ(Measure(1)->CountVerticalEvents(), 1);
    EXPECT_FALSE(Staff()->SmoothVelocityAll(direct, 1.0)) << "one event has nothing to even out";
}

TEST_F(StaffPassesTest, AQuarterIsDividedAsFinelyAsTheShortestNoteNeeds)
{
    // A staff without notes needs no division, so the result is 1. An eighth raises it to 2 and a
    // sixteenth to 4, though it stands in another measure.
    EXPECT_EQ(Staff()->QuarterDivisions(), 1);
    score.AddStem(0, 0x1000, 5, { 0x8004 });
    EXPECT_EQ(Staff()->QuarterDivisions(), 2);
    score.AddStem(2, 0x1000, 6, { 0x8004 });
    EXPECT_EQ(Staff()->QuarterDivisions(), 4);
    EXPECT_FALSE(Staff()->RemoveRubatoMarks(direct));
}

TEST_F(StaffPassesTest, TheStartOfTheStaffTakesTheFirstVisibleMeasuresClefKeyAndLayout)
{
    // Three clefs are set up: one in the hidden first measure, a bass clef in the second and one
    // inside the third. Just the bass clef should be left in the end.
    CClefChunk::Insert(direct, *Measure(0), 0, score.grid.NewId());
    CClefChunk* bass = CClefChunk::Insert(direct, *Measure(1), 0, score.grid.NewId());
    bass->SetKind(&direct, CClefChunk::kBass);
    CClefChunk::Insert(direct, *Measure(2), 0x4000, score.grid.NewId());
    // Relinked after all the inserts, so that the links take in the three clefs.
    Staff()->RelinkClefs();
    // Measures 1 and 2 get the same three flats and measure 0 gets none, so a key found later on
    // measure 0 must have been moved there.
    for (int column = 1; column < 3; ++column) {
        CKeySignatureChunk* key = CKeySignatureChunk::Insert(direct, score.grid.NewId(), *Measure(column));
        key->Change(direct, 3, CKeySignatureChunk::kFlats, true);
    }
    Staff()->RelinkKeySignatures();
    // With measure 0 hidden, this becomes the first visible measure and so the source of clef, key
    // and layout.
    Measure(1)->SetVisible(true);
    Measure(1)->SetLayout(direct, 10, 20, 700);

    Staff()->RemoveRedundantKeySignatures(direct);
    EXPECT_TRUE(Measure(1)->StartsKeySignature());
    EXPECT_FALSE(Measure(2)->StartsKeySignature()) << "the same key again";

    Staff()->ResetClefs(direct, false);
    Staff()->ResetKeySignatures(direct);
    Staff()->CopyLeadingLayout(direct);
    int clefs = 0;
    for (int column = 0; column < 3; ++column) {
        for (const CScoreObject* chunk : Measure(column)->GetChunks())
            clefs += chunk->GetKind() == MakeKind("clef") ? 1 : 0;
    }
    EXPECT_EQ(clefs, 1);
    EXPECT_EQ(Measure(0)->GetStartClef()->GetClefKind(), CClefChunk::kBass);
    // Compares pointers: with no other clef left, the clef that opens the staff is still the one
    // in force at its end.
    EXPECT_EQ(Measure(2)->GetEndClef(), Measure(0)->GetStartClef());
    ASSERT_TRUE(Measure(0)->StartsKeySignature());
    EXPECT_FALSE(Measure(1)->StartsKeySignature());
    // Measure 2 starts no key of its own any more, but still finds the three flats through the
    // link to the staff's start.
    EXPECT_EQ(Measure(2)->GetKeySignature()->GetCount(), 3);
    EXPECT_EQ(Measure(2)->GetKeySignature()->GetAccidentalKind(), CKeySignatureChunk::kFlats);
    // The layout of measure 1 is copied to the measures before it; measure 2, after it, keeps 609.
    EXPECT_EQ(Params(CMeasure::kLineSpacing), (std::vector<int>{ 700, 700, 609 }));
    EXPECT_EQ(Params(CMeasure::kSpaceAbove)[0], 10);
}

} // namespace
} // namespace ov
