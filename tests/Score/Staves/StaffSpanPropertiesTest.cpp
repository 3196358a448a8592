// Property changes handed to every trill, tuplet or arpeggio of a score,
// and the staff's fitting of trills and tuplets after recognition.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/ArcTestSupport.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Spans/TupletChunkData.h"

#include <gtest/gtest.h>

#include <string>

namespace ov {
namespace {

using test::ArcScore;

// One note per chord is enough here, as the tests look at the spans and not at the pitches.
constexpr int kSpanPropertiesStep = 0x8004;

TEST(StaffSpanPropertiesTest, EveryTrillTakesTheValueInOneUndoableStep)
{
    ArcScore score(2);
    COperationRecorder direct = score.Direct();
    CTrillChunkData* first = CTrillChunkData::Create(direct, *score.Measure(0), 0x1000, *score.Measure(0), 0x3000);
    CTrillChunkData* second = CTrillChunkData::Create(direct, *score.Measure(1), 0x1000, *score.Measure(1), 0x3000);
    ASSERT_TRUE(first && second);
    // The first trill keeps its initial value, 8. With two different values, the undo has to
    // restore each trill's own and not one common value.
    second->SetTrillValue(6);
    COperationRecorder recorded = score.Recorded();
    // Called without Begin and End: it opens its own step, named by the id checked below.
    score.grid.score.ApplyTrillValue(recorded, 12);
    EXPECT_EQ(first->GetTrillValue(), 12);
    EXPECT_EQ(second->GetTrillValue(), 12);
    ASSERT_NE(score.history.GetCurrent(), nullptr);
    EXPECT_EQ(score.history.GetCurrent()->GetNameId(), CTrillChunkData::kTrillPropertiesStep);
    EXPECT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(first->GetTrillValue(), 8);
    EXPECT_EQ(second->GetTrillValue(), 6);
}

TEST(StaffSpanPropertiesTest, OnlyTupletsOfTheRatioTakeTheText)
{
    ArcScore score(2);
    CTupletChunkData* triplet = nullptr;
    CTupletChunkData* quintuplet = nullptr;
    {
        COperationRecorder direct = score.Direct();
        // A new tuplet starts as 3 in the time of 2 with the text "3", so it fits the ratio asked
        // for below without any setting.
        triplet = CTupletChunkData::Create(&direct, *score.Measure(0), 0x1000, *score.Measure(0), 0x3000);
        quintuplet = CTupletChunkData::Create(&direct, *score.Measure(1), 0x1000, *score.Measure(1), 0x3000);
    }
    ASSERT_TRUE(triplet && quintuplet);
    // With the ratio 5 to 4 this tuplet does not match 3 to 2 and has to keep its text.
    ASSERT_TRUE(quintuplet->SetRatio(5, 4, CString("5")));
    COperationRecorder recorded = score.Recorded();
    recorded.Begin(0);
    // The numbers 3 and 2 choose the tuplets and the string is the new text. The ratio itself
    // stays, so the first number is still 3 afterwards.
    score.grid.score.ApplyTupletText(recorded, 3, 2, CString("3:2"));
    recorded.End();
    EXPECT_EQ(std::string(triplet->GetText()), "3:2");
    EXPECT_EQ(std::string(quintuplet->GetText()), "5");
    EXPECT_EQ(triplet->GetFirstNumber(), 3);
    EXPECT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(std::string(triplet->GetText()), "3");
}

TEST(StaffSpanPropertiesTest, EveryArpeggioTakesTheSpread)
{
    // Two measures in each of two rows, so that an arpeggio chain can run from one staff to the
    // other.
    ArcScore score(2, true, 2);
    COperationRecorder direct = score.Direct();
    CArpeggioChunk* arpeggios[3] = {};
    // Each pair is a row and a column: the first two share column 0, the third stands alone in
    // column 1.
    const int places[3][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 } };
    for (int index = 0; index < 3; ++index) {
        CVerticalEventChunk* event = score.EventIn(places[index][0], places[index][1], 0x3000);
        ASSERT_NE(score.ChordIn(*event, { kSpanPropertiesStep }, 0), nullptr);
        arpeggios[index] = CArpeggioChunk::InsertArpeggio(direct, *event, CArpeggioChunk::kRollUp);
        ASSERT_NE(arpeggios[index], nullptr);
    }
    // The first two form a chain across the rows.
    CArpeggioChunk::LinkRecorded(*arpeggios[0], direct, *arpeggios[1]);
    COperationRecorder recorded = score.Recorded();
    // Unlike the trill value, this change is bracketed by the caller, who also gives the step its
    // name.
    recorded.Begin(CArpeggioChunk::kPropertiesStep);
    // Must reach the linked pair as well as the single arpeggio, and one undo must restore all
    // three.
    score.grid.score.ApplyArpeggioValue(recorded, 48);
    recorded.End();
    for (const CArpeggioChunk* arpeggio : arpeggios)
        EXPECT_EQ(arpeggio->GetSpread(), 48);
    EXPECT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    for (const CArpeggioChunk* arpeggio : arpeggios)
        EXPECT_EQ(arpeggio->GetSpread(), CArpeggioChunk::kDefaultSpread);
}

TEST(StaffSpanPropertiesTest, FittingMovesTrillsAndGivesTupletsTheirMembersVoice)
{
    ArcScore score(2);
    score.Chord(0, 0x2000, { kSpanPropertiesStep });
    score.Chord(1, 0x2000, { kSpanPropertiesStep });
    score.Chord(1, 0x4000, { kSpanPropertiesStep });
    COperationRecorder direct = score.Direct();
    // Drawn much wider than the chord it covers, from 0x1F00 to 0x7000 around a chord at 0x2000,
    // so that fitting has to move both ends.
    CTrillChunkData* trill = CTrillChunkData::Create(direct, *score.Measure(0), 0x1F00, *score.Measure(0), 0x7000);
    CTupletChunkData* tuplet = CTupletChunkData::Create(&direct, *score.Measure(1), 0x1000, *score.Measure(1), 0x5000);
    ASSERT_TRUE(trill && tuplet);
    // A new tuplet has no voice yet, which is stored as -1.
    ASSERT_EQ(tuplet->GetVoice(), -1);
    score.Staff()->RefreshTrillsAndTuplets();
    // The ends move to one position before and one after the chord at 0x2000.
    EXPECT_EQ(trill->GetStartMarker()->GetPosition(), 0x1FFF);
    EXPECT_EQ(trill->GetEndMarker()->GetPosition(), 0x2001);
    // The tuplet takes the voice of the chords at 0x2000 and 0x4000, both of which lie between its
    // ends.
    EXPECT_EQ(tuplet->GetVoice(), 0);
    EXPECT_EQ(tuplet->GetMembers().size(), 2u);
}

} // namespace
} // namespace ov
