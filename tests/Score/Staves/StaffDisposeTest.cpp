// Disposing of a staff of the clipboard's score: its chunks, measures,
// spans and the staff itself go (listed), the other rows stay whole, and
// only staves whose measures are empty go when asked so.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/GridTestSupport.h"
#include "Score/Spans/ArcTestSupport.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Beams/BeamChunkData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ArcScore;

// Three staves over two columns. The middle staff holds a bass clef, two
// beamed eighths in its first measure and a slur from them to a quarter in
// its second measure; the others hold a quarter each in column 0.
class StaffDisposeTest : public testing::Test {
protected:
    static constexpr int kMiddle = 1;

    // The content is built in the order its parts depend on: chords first, then the beam that
    // joins their stems, then the slur, and UpdateSpans last, when all spans and visible measures
    // are in place.
    void SetUp() override
    {
        COperationRecorder direct = score.Direct();
        clef = CClefChunk::Insert(direct, *score.grid.At(kMiddle, 0), 0, score.grid.NewId());
        clef->SetKind(&direct, CClefChunk::kBass);
        Middle()->RelinkClefs();
        pair = { score.ChordIn(*score.EventIn(kMiddle, 0, 0x2000), { 0x8004 }, 0),
                 score.ChordIn(*score.EventIn(kMiddle, 0, 0x4000), { 0x8006 }, 0) };
        for (CStemChunk* stem : pair)
            ASSERT_NE(stem, nullptr);
        score.ChordIn(*score.EventIn(kMiddle, 1, 0x2000), { 0x8002 }, 0);
        // The beam belongs to the staff from its creation but has no stems until each one is
        // associated with it.
        beam = CBeamChunkData::Create(&direct, *Middle());
        for (CStemChunk* stem : pair)
            ASSERT_TRUE(beam->Associate(direct, *stem));
        // Starts at 0x1FFF, just before the first eighth at 0x2000, and ends at 0x2001, just after
        // the quarter at 0x2000 in the next measure, so it crosses the barline and encloses the
        // notes.
        slur = CSlurChunkData::CreateSlur(direct, *score.grid.At(kMiddle, 0), 0x1FFF, *score.grid.At(kMiddle, 1), 0x2001);
        ASSERT_NE(slur, nullptr);
        for (const int row : { 0, 2 })
            score.ChordIn(*score.EventIn(row, 0, 0x2000), { 0x8004 }, 0);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                score.grid.At(row, column)->SetVisible(true);
        Middle()->UpdateSpans();
    }

    CSystemManager& Grid() const { return *score.grid.grid; }
    CStaff* Middle() const { return Grid().GetStaff(kMiddle); }
    // Compares addresses and does not look into the object, so one helper serves chunks, measures,
    // spans and staves. A match needs the address passed in to equal that of the object's
    // CScoreObject part.
    static bool Listed(const CScoreObjectList& list, const void* object)
    {
        return std::find(list.begin(), list.end(), object) != list.end();
    }

    // Two columns and three staves.
    ArcScore score{ 2, false, 3 };
    CClefChunk* clef = nullptr;
    std::vector<CStemChunk*> pair;
    CBeamChunkData* beam = nullptr;
    CSlurChunkData* slur = nullptr;
};

TEST_F(StaffDisposeTest, TheStaffGoesWithItsMeasuresSpansAndChunks)
{
    // The pointers and ids are taken before Dispose, because afterwards row 1 holds the staff that
    // used to be in row 2.
    CStaff* middle = Middle();
    const CMeasure* first = score.grid.At(kMiddle, 0);
    const CMeasure* second = score.grid.At(kMiddle, 1);
    const CVerticalEventChunk* event = pair[0]->GetVerticalEvent();
    const DWORD upper = Grid().GetStaff(0)->GetId();
    const DWORD lower = Grid().GetStaff(2)->GetId();

    CScoreObjectList collected;
    // Takes a list instead of a recorder: what leaves the score is handed back through collected,
    // and there is no undo step.
    middle->Dispose(collected);

    ASSERT_EQ(Grid().GetStaffCount(), 2);
    EXPECT_EQ(Grid().GetStaff(0)->GetId(), upper);
    EXPECT_EQ(Grid().GetStaff(1)->GetId(), lower);
    // The casts give the differing pointer types one common type, which the braced list needs.
    // Together the entries cover the staff, both measures, a clef, an event, a beam and a slur.
    for (const void* gone : { static_cast<const void*>(middle), static_cast<const void*>(first),
                              static_cast<const void*>(second), static_cast<const void*>(clef),
                              static_cast<const void*>(event), static_cast<const void*>(beam),
                              static_cast<const void*>(slur) })
        EXPECT_TRUE(Listed(collected, gone));
    // The order of the list counts, not just its content: the staff has to follow the objects that
    // belonged to it.
    EXPECT_EQ(collected.back(), static_cast<CScoreObject*>(middle)) << "the staff comes last";
    EXPECT_EQ(score.grid.At(1, 0)->CountVerticalEvents(), 1) << "the lower staff keeps its quarter";
    test::ExpectGridConsistent(Grid(), "disposed");
    test::ExpectScoreReloads(score.grid.score, "disposed");
}

// The middle staff has notes and must be refused without side effects; the lower staff is then
// emptied of notes and must go.
TEST_F(StaffDisposeTest, OnlyAStaffOfEmptyMeasuresGoesWhenEmptinessIsAsked)
{
    CScoreObjectList collected;
    const std::vector<BYTE> before = score.Save();
    EXPECT_FALSE(Middle()->DisposeIfEmpty(collected));
    // A refusal leaves no trace: nothing is listed, and the saved bytes are the same as before.
    EXPECT_TRUE(collected.empty());
    EXPECT_EQ(score.Save(), before);

    // A clef, a track name and span markers count as nothing.
    COperationRecorder direct = score.Direct();
    CStaff* lower = Grid().GetStaff(2);
    // Voice 0 in column 0 holds this staff's one quarter, so removing it leaves no notes in the
    // row.
    score.grid.At(2, 0)->DeleteVoice(direct, 0);
    ASSERT_TRUE(score.grid.At(2, 0)->IsEmpty());
    CClefChunk::Insert(direct, *score.grid.At(2, 1), 0, score.grid.NewId());
    lower->SyncTrackName(&direct);
    ASSERT_NE(CSlurChunkData::CreateSlur(direct, *score.grid.At(2, 0), 0x1000, *score.grid.At(2, 1), 0x3000), nullptr);
    // Asked after the clef has gone into this very measure and the slur has ended in it, so
    // neither of them makes a measure count as filled.
    ASSERT_TRUE(score.grid.At(2, 1)->IsEmpty());
    EXPECT_TRUE(lower->DisposeIfEmpty(collected));
    EXPECT_TRUE(Listed(collected, lower));
    // The staff removed was the last row, so the two rows above it keep their indices.
    ASSERT_EQ(Grid().GetStaffCount(), 2);
    EXPECT_EQ(Grid().GetStaff(1), Middle());
    test::ExpectGridConsistent(Grid(), "empty staff disposed");
    test::ExpectScoreReloads(score.grid.score, "empty staff disposed");
}

} // namespace
} // namespace ov
