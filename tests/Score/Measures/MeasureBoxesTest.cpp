/*
 * Calls a measure's two box registrations, one for what stands at its start and one for its
 * barlines, against a shared pool, then reads the results back through the pool. The measure
 * appends pool indices to the caller's vectors, and a test follows an index to the record's chunk,
 * rectangle and flags. The fixture builds a small score and sets distinct offsets, so an expected
 * left edge is the measure's x plus one known offset. The calls share the same vectors, so a test
 * clears them before it registers again.
 */
#include "Score/Measures/Measure.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::FakeScoreDocument;

// One staff, two columns; the first column starts a 3/4 time signature, its
// measure a key signature of two sharps and a treble clef.
class MeasureBoxesTest : public testing::Test {
protected:
    void SetUp() override
    {
        score.SetDocument(&document);
        part = test::AddBuiltPart(score, document, 1, 2);
        grid = part->GetSystemManager();
        first = grid->GetSystem(0);
        ASSERT_NE(first->SetTimeSignature(recorder, 3, 4), nullptr);
        measure = first->GetMeasure(0);
        ASSERT_NE(measure, nullptr);
        if (measure->GetStartClef() == nullptr)
            measure->CreateStartClef(CClefChunk(recorder.NewId()), recorder.NewId());
        if (measure->GetKeySignature() == nullptr) {
            auto* key = new CKeySignatureChunk(recorder.NewId());
            ASSERT_TRUE(measure->SetKeySignature(*key));
        }
        measure->GetKeySignature()->SetKey(2, 1, false);
        // The offsets differ from one another, so a chunk placed with the wrong one shows up as a
        // wrong left edge.
        offsets.clef = 300;
        offsets.keySignature = 2400;
        offsets.timeSignature = 4000;
        offsets.repeatSecondBox = 5000;
    }

    // Turns pool indices back into chunks, in index order, so a test can look for a chunk whatever
    // its place among the boxes.
    std::vector<const CChunk*> Chunks(const std::vector<int>& boxes) const
    {
        std::vector<const CChunk*> chunks;
        for (const int index : boxes)
            chunks.push_back(pool.GetRecord(index).GetChunk());
        return chunks;
    }

    // Declared first: the chunks forget their boxes as the score goes.
    CChunkBoxPool pool;
    // Members are destroyed in reverse order, so the recorder and the score go before the document
    // they point to.
    FakeScoreDocument document;
    CScore score;
    COperationRecorder recorder{ &document, nullptr, &document.idCounter };
    CPart* part = nullptr;
    CSystemManager* grid = nullptr;
    CSystem* first = nullptr;
    CMeasure* measure = nullptr;
    CMeasure::SBoxOffsets offsets;
    std::vector<int> boxes;
    std::vector<int> events;
    std::vector<int> barlines;
};

TEST_F(MeasureBoxesTest, LineStartRegistersClefKeyAndTimeSignatureInOrder)
{
    measure->RegisterBoxes(pool, 1000, 609, boxes, events, true, false, offsets, false);
    EXPECT_EQ(measure->GetDrawnX(), 1000);
    ASSERT_GE(boxes.size(), 3u);
    EXPECT_EQ(pool.GetRecord(boxes[0]).GetChunk(), measure->GetStartClef());
    EXPECT_EQ(pool.GetRecord(boxes[1]).GetChunk(), measure->GetKeySignature());
    EXPECT_EQ(pool.GetRecord(boxes[2]).GetChunk(), first->GetTimeSignature());
    // With the measure at 1000, the lefts are 1000 + 300, 1000 + 2400 and 1000 + 4000. The time
    // signature is two widths of 609 wide, so its box ends at 6218.
    EXPECT_EQ(pool.GetRecord(boxes[0]).GetRect().left, 1300);
    EXPECT_EQ(pool.GetRecord(boxes[1]).GetRect().left, 3400);
    EXPECT_EQ(pool.GetRecord(boxes[2]).GetRect().left, 5000);
    EXPECT_EQ(pool.GetRecord(boxes[2]).GetRect().right, 5000 + 2 * 609);
}

TEST_F(MeasureBoxesTest, InsideALineOnlyWhatStartsHere)
{
    CMeasure* second = grid->GetSystem(1)->GetMeasure(0);
    ASSERT_NE(second, nullptr);
    second->RegisterBoxes(pool, 8000, 609, boxes, events, false, false, offsets, false);
    EXPECT_TRUE(boxes.empty()) << "no clef, key or time signature starts in the second measure";
    measure->GetKeySignature()->SetHiddenState(true);
    measure->RegisterBoxes(pool, 0, 609, boxes, events, true, false, offsets, false);
    for (const CChunk* chunk : Chunks(boxes))
        EXPECT_NE(chunk, measure->GetKeySignature()) << "a hidden key signature has no box";
    // Drops the indices of the hidden pass, so that the search below sees what the second call
    // registered.
    boxes.clear();
    measure->RegisterBoxes(pool, 0, 609, boxes, events, true, false, offsets, true);
    const std::vector<const CChunk*> shown = Chunks(boxes);
    EXPECT_NE(std::find(shown.begin(), shown.end(), measure->GetKeySignature()), shown.end())
        << "shown hidden objects get boxes";
}

TEST_F(MeasureBoxesTest, BarlineBoxesSpanTheStaffWithLineFlags)
{
    // The rectangles and flags run in parallel, one pair for each box expected from the call.
    struct Case {
        bool left;
        bool lineStart;
        bool lineEnd;
        int type;
        int x;
        std::vector<CRect> rects;
        std::vector<int> flags;
    };
    // The lower value, bottom, goes in as the second argument of CRect and top as the fourth. The
    // span is 0xA00 high.
    const int bottom = 0x87FFF00;
    const int top = 0x8800900;
    // A barline reaches 609 to both sides of x: 6000 gives 5391 to 6609. At a line start the left
    // half is cut off, which leaves 0 to 609. There types 4 and 6 also get a second box around
    // repeatSecondBox, 5000 - 609 to 5000 + 609, while type 4 inside a line keeps one box. In the
    // flags, 0x20 is always set, 0x04 marks the line start, 0x08 the line end and 0x40 the second
    // box.
    const std::vector<Case> cases = {
        { false, false, false, 1, 6000, { CRect(5391, bottom, 6609, top) }, { 0x20 } },
        { false, false, true, 1, 6000, { CRect(5391, bottom, 6609, top) }, { 0x28 } },
        { true, true, false, 1, 0, { CRect(0, bottom, 609, top) }, { 0x24 } },
        { true, true, false, 4, 0, { CRect(0, bottom, 609, top), CRect(4391, bottom, 5609, top) }, { 0x24, 0x60 } },
        { true, true, false, 6, 0, { CRect(0, bottom, 609, top), CRect(4391, bottom, 5609, top) }, { 0x24, 0x60 } },
        { true, false, false, 4, 0, { CRect(-609, bottom, 609, top) }, { 0x20 } },
    };
    for (const Case& c : cases) {
        CBarlineChunk* barline = c.left ? first->GetLeftBarline() : first->GetRightBarline();
        ASSERT_NE(barline, nullptr);
        barline->SetParamDirect(0, c.type);
        barlines.clear();
        measure->RegisterBarlineBox(pool, c.left, c.x, 609, boxes, barlines, false, c.lineStart, c.lineEnd, offsets,
                                    false);
        // Has to be fatal: the loop below indexes the expected rectangles and flags by the number
        // of boxes found.
        ASSERT_EQ(barlines.size(), c.rects.size()) << "type " << c.type;
        for (std::size_t i = 0; i < barlines.size(); ++i) {
            const CChunkBox& box = pool.GetRecord(barlines[i]);
            EXPECT_EQ(box.GetRect(), c.rects[i]) << "type " << c.type << " box " << i;
            EXPECT_EQ(box.GetFlags(), c.flags[i]) << "type " << c.type << " box " << i;
            EXPECT_EQ(box.GetChunk(), barline);
        }
    }
    // Parameter 1 hides the barline. Its type is still 1, from the second row, since the later
    // rows change the left barline.
    first->GetRightBarline()->SetParamDirect(1, 1);
    barlines.clear();
    measure->RegisterBarlineBox(pool, false, 6000, 609, boxes, barlines, false, false, false, offsets, false);
    EXPECT_TRUE(barlines.empty()) << "a hidden barline has no box";
    measure->RegisterBarlineBox(pool, false, 6000, 609, boxes, barlines, false, false, false, offsets, true);
    EXPECT_EQ(barlines.size(), 1u) << "unless hidden objects are shown";
}

} // namespace
} // namespace ov
