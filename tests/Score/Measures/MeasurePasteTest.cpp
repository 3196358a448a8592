// Pasting clipboard measures into the measures of a part: the carry of the
// offset into later columns, the key signatures that come along, the last
// measure of a staff, the association map; and the span markers left
// outside the notes afterwards.

#include "Score/Measures/Measure.h"

#include "Score/Measures/MeasureEditTestSupport.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/LongChunkEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace ov {
namespace {

// The clipboard: two measures, the first in one sharp, the second changing
// to three flats, each with a chord.
class MeasurePasteClipboard : public test::MeasureEditScore {
public:
    // Both keys are set with SetKeySignature, so each clipboard measure starts a key of its own.
    // The chords stand at 0x1000 and 0x5000 in the first measure and at 0x2000 in the second; the
    // expected places in the tests are these positions plus the paste offset.
    MeasurePasteClipboard() : MeasureEditScore(2)
    {
        Measure(0)->SetKeySignature(direct, 1, CKeySignatureChunk::kSharps, false);
        Measure(1)->SetKeySignature(direct, 3, CKeySignatureChunk::kFlats, false);
        AddChord(0, 0x1000);
        AddChord(0, 0x5000);
        AddChord(1, 0x2000);
    }
};

// The part pasted into: four measures in two flats.
class MeasurePasteTarget : public test::MeasureEditScore {
public:
    // The key is set on the first measure alone and the other three inherit it, so a measure that
    // later starts a key can have got it only from a paste.
    MeasurePasteTarget() : MeasureEditScore(4)
    {
        Measure(0)->SetKeySignature(direct, 2, CKeySignatureChunk::kFlats, false);
    }
};

// The starts flag separates a key set at this very measure from one carried over from an earlier
// column. The function returns void because the ASSERT macros leave it with a plain return; a null
// measure or key ends the helper before the dereference, while the calling test goes on.
void MeasurePasteKeyIs(const CMeasure* measure, int count, int kind, bool starts)
{
    ASSERT_NE(measure, nullptr);
    ASSERT_NE(measure->GetKeySignature(), nullptr);
    EXPECT_EQ(measure->GetKeySignature()->GetCount(), count);
    EXPECT_EQ(measure->GetKeySignature()->GetAccidentalKind(), kind);
    EXPECT_EQ(measure->StartsKeySignature(), starts);
}

TEST(MeasurePasteTest, TwoMeasuresWithAKeyChangeIntoAnotherKey)
{
    MeasurePasteClipboard clipboard;
    MeasurePasteTarget target;
    CPasteAssociationsMap map;
    // Both pastes have to run between Begin and End to form the one step undone below. The dump
    // comes before the first paste, so it holds the state that the undo must bring back.
    target.recorded.Begin(0);
    const std::string before = target.Dump();
    clipboard.Measure(0)->PasteInto(*target.Measure(1), target.recorded, map, nullptr, 0);
    // The target is again Measure(1), and the offset alone moves the content on. A measure spans
    // 0x8000 positions, so 0x8000 is one whole column with nothing left over, and the second
    // clipboard measure goes to Measure(2).
    clipboard.Measure(1)->PasteInto(*target.Measure(1), target.recorded, map, nullptr, 0x8000);
    target.recorded.End();

    MeasurePasteKeyIs(target.Measure(0), 2, CKeySignatureChunk::kFlats, true);
    MeasurePasteKeyIs(target.Measure(1), 1, CKeySignatureChunk::kSharps, true);
    MeasurePasteKeyIs(target.Measure(2), 3, CKeySignatureChunk::kFlats, true);
    // Nothing was pasted into this measure. It takes over the three flats from the column before
    // it instead of going back to the two flats it inherited earlier.
    MeasurePasteKeyIs(target.Measure(3), 3, CKeySignatureChunk::kFlats, false);
    EXPECT_EQ(target.Measure(1)->CountVerticalEvents(), 2);
    EXPECT_EQ(target.Measure(2)->CountVerticalEvents(), 1) << "an offset of 0x8000 lands one column later";
    EXPECT_EQ(map.FindObject(clipboard.grid.grid->GetStaff(0)->GetId()), target.grid.grid->GetStaff(0));
    EXPECT_EQ(map.FindMeasure(clipboard.Measure(0)->GetId(), 0x7000), target.Measure(1));
    EXPECT_EQ(map.FindMeasure(clipboard.Measure(1)->GetId(), 0), target.Measure(2));

    // A single undo has to take back both pastes, keys included, for the dumps to match.
    ASSERT_EQ(target.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(target.Dump(), before);
}

TEST(MeasurePasteTest, IntoTheLastMeasureNothingIsMadePastTheEnd)
{
    MeasurePasteClipboard clipboard;
    MeasurePasteTarget target;
    CPasteAssociationsMap map;
    // The chord at 0x1000 moves to 0x5000 and stays inside the measure. The one at 0x5000 would
    // come to 0x9000, beyond 0x8000, and the staff has no further column to take it.
    clipboard.Measure(0)->PasteInto(*target.Measure(3), target.direct, map, nullptr, 0x4000);
    // 0xC000 is one column of 0x8000 plus 0x4000, so the whole clipboard measure would start in a
    // column that does not exist. The system count below shows that none is added for it.
    clipboard.Measure(1)->PasteInto(*target.Measure(3), target.direct, map, nullptr, 0xC000);
    EXPECT_EQ(target.grid.grid->GetSystemCount(), 4);
    EXPECT_EQ(target.Measure(3)->CountVerticalEvents(), 1) << "the chord at 0x5000 would fall past the end";
    ASSERT_EQ(target.Measure(3)->GetChunks().size(), 2U) << "the chord and the clef opening the clipboard";
    // The clipboard's opening position 0 becomes 0x4000 with the offset. The front chunk is
    // therefore the clef, ahead of the chord at 0x5000.
    EXPECT_EQ(static_cast<const CMeasureChunk*>(target.Measure(3)->GetChunks().front())->GetPosition(), 0x4000);
    MeasurePasteKeyIs(target.Measure(3), 1, CKeySignatureChunk::kSharps, true);
    EXPECT_EQ(map.FindMeasure(clipboard.Measure(0)->GetId(), 0), target.Measure(3));
    EXPECT_EQ(map.FindMeasure(clipboard.Measure(0)->GetId(), 0x5000), target.Measure(3))
        << "no next measure to note";
    EXPECT_EQ(map.FindMeasure(clipboard.Measure(1)->GetId(), 0), nullptr) << "nothing was pasted";
}

TEST(MeasurePasteTest, AnOffsetInsideTheMeasureNotesTheNextMeasureToo)
{
    MeasurePasteClipboard clipboard;
    MeasurePasteTarget target;
    CPasteAssociationsMap map;
    // The offset splits the clipboard measure over two columns. Position 0x3FFF comes to 0x7FFF,
    // the last place in Measure(0), and 0x4000 comes to 0x8000, the start of Measure(1).
    clipboard.Measure(1)->PasteInto(*target.Measure(0), target.direct, map, nullptr, 0x4000);
    EXPECT_EQ(map.FindMeasure(clipboard.Measure(1)->GetId(), 0x3FFF), target.Measure(0));
    EXPECT_EQ(map.FindMeasure(clipboard.Measure(1)->GetId(), 0x4000), target.Measure(1));
    // The same map serves a second paste of the same clipboard measure. Position 0 led to
    // Measure(0) after the first paste and now leads to Measure(3), so the lookup follows the
    // later one.
    clipboard.Measure(1)->PasteInto(*target.Measure(0), target.direct, map, nullptr, 0x18000);
    EXPECT_EQ(map.FindMeasure(clipboard.Measure(1)->GetId(), 0), target.Measure(3))
        << "0x18000 lands three columns later at offset 0";
}

class MeasureSpanMarkersTest : public testing::Test, public test::MeasureEditScore {};

TEST_F(MeasureSpanMarkersTest, ASlurFromTheFirstNoteIntoTheNextMeasureStays)
{
    AddChord(0, 0x4000);
    AddChord(1, 0x1000);
    // The markers stand one unit outside the chords they enclose: 0x3FFF before the chord at
    // 0x4000, and 0x1001 after the chord at 0x1000. Neither fix has a reason to move them.
    CSlurChunkData* slur = CSlurChunkData::CreateSlur(direct, *Measure(0), 0x3FFF, *Measure(1), 0x1001);
    ASSERT_NE(slur, nullptr);
    const DWORD id = slur->GetId();
    Measure(0)->FixLeadingSpanMarkers(direct, nullptr);
    Measure(1)->FixTrailingSpanMarkers(direct, nullptr);
    // The size and the id are checked before the slur pointer is used again, as a fix may remove a
    // span; a failed size check ends the test ahead of that use.
    ASSERT_EQ(grid.grid->GetStaff(0)->GetSpanData().size(), 1U);
    EXPECT_EQ(grid.grid->GetStaff(0)->GetSpanData().front()->GetId(), id);
    EXPECT_EQ(slur->GetStartMarker()->GetPosition(), 0x3FFF);
    EXPECT_EQ(slur->GetEndMarker()->GetPosition(), 0x1001);
}

TEST_F(MeasureSpanMarkersTest, MarkersOutsideTheNotesMoveOrTheirSpanGoes)
{
    AddChord(1, 0x3000);
    AddChord(1, 0x5000);
    // Starts before the first note and ends after it: moves next to it.
    CSlurChunkData* kept = CSlurChunkData::CreateSlur(direct, *Measure(1), 0x1000, *Measure(2), 0x1000);
    // Starts after the last note of the measure: moves into the next one.
    CSlurChunkData* carried = CSlurChunkData::CreateSlur(direct, *Measure(1), 0x7000, *Measure(2), 0x6000);
    // Encloses no note: goes.
    CSlurChunkData* enclosing = CSlurChunkData::CreateSlur(direct, *Measure(1), 0x500, *Measure(1), 0x800);
    // The markers are fetched while the span is still in the staff. Afterwards their addresses
    // serve only for comparison with the collected list.
    const CScoreObject* enclosingStart = enclosing->GetStartMarker();
    const CScoreObject* enclosingEnd = enclosing->GetEndMarker();
    // This chord gives the carried slur a note to move to. It lies before that slur's end marker
    // at 0x6000, so the slur still encloses a note after the move.
    AddChord(2, 0x4000);
    CScoreObjectList collected;
    Measure(1)->FixLeadingSpanMarkers(direct, &collected);
    Measure(1)->FixTrailingSpanMarkers(direct, &collected);
    EXPECT_EQ(grid.grid->GetStaff(0)->GetSpanData().size(), 2U);
    const auto collects = [&collected](const CScoreObject* object) {
        return std::find(collected.begin(), collected.end(), object) != collected.end();
    };
    EXPECT_TRUE(collects(enclosing)) << "the span data and its two markers are collected";
    EXPECT_TRUE(collects(enclosingStart));
    EXPECT_TRUE(collects(enclosingEnd));
    // The first chord of the measure is at 0x3000, so the start marker moves from 0x1000 to one
    // unit before it.
    EXPECT_EQ(kept->GetStartMarker()->GetPosition(), 0x2FFF);
    EXPECT_EQ(carried->GetStartMarker()->GetMeasure(), Measure(2));
    EXPECT_EQ(carried->GetStartMarker()->GetPosition(), 0x3FFF) << "one unit before the first note there";
}

} // namespace
} // namespace ov
