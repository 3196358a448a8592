// The note head nearest to a point of the page image: within the measure or
// its neighbours, and two points that pick the same head of a chord.

#include "Score/Measures/Measure.h"

#include "Mac/MacMFC/Point.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// Two measures: in the first a chord whose heads have their centres at
// (105, 205) and (105, 185), in the second one head centred at (305, 205).
class MeasureNoteSearchTest : public testing::Test {
protected:
    MeasureNoteSearchTest()
    {
        chord = Stem(0, { CRecogRect(100, 200, 110, 210, 0), CRecogRect(100, 180, 110, 190, 0) });
        next = Stem(1, { CRecogRect(300, 200, 310, 210, 0) });
    }

    CStemChunk* Stem(int column, const std::vector<CRecogRect>& heads)
    {
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(0x2000);
        EXPECT_TRUE(grid.At(0, column)->AddChunk(*event));
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, 0, 4));
        for (const CRecogRect& rect : heads) {
            CNoteChunk* head = stem != nullptr ? stem->AddNewNote(grid.NewId()) : nullptr;
            if (head != nullptr)
                head->SetRecogRect(rect);
        }
        return stem;
    }

    test::MeasureGrid grid{ 1, 2 };
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    CStemChunk* chord = nullptr;
    CStemChunk* next = nullptr;
};

TEST_F(MeasureNoteSearchTest, TheNearestHeadOfTheMeasureOrItsNeighbours)
{
    ASSERT_NE(chord, nullptr);
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(chord->GetNoteCount(), 2);
    const CNoteChunk* lower = chord->GetNoteHead(0)->GetRecogRect().GetTop() == 200 ? chord->GetNoteHead(0)
                                                                                    : chord->GetNoteHead(1);
    struct Case {
        CPoint point;
        int tolerance;
        bool withNeighbours;
        const CNoteChunk* head;
        int distance;
    };
    const Case cases[] = {
        { CPoint(108, 209), 5, false, lower, 5 },
        { CPoint(108, 209), 4, false, nullptr, -7 },
        { CPoint(290, 205), 20, false, nullptr, -7 },
        { CPoint(290, 205), 20, true, next->GetNoteHead(0), 15 },
        { CPoint(200, 205), 100, true, lower, 95 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " within " << c.tolerance);
        int distance = -7;
        EXPECT_EQ(grid.At(0, 0)->FindNearestNote(c.point, c.tolerance, c.withNeighbours, distance), c.head);
        EXPECT_EQ(distance, c.distance);
    }
}

TEST_F(MeasureNoteSearchTest, TwoPointsOnOneHeadSplitOverTheChord)
{
    ASSERT_NE(chord, nullptr);
    const bool lowerFirst = chord->GetNoteHead(0)->GetRecogRect().GetTop() == 200;
    const CNoteChunk* lower = chord->GetNoteHead(lowerFirst ? 0 : 1);
    const CNoteChunk* upper = chord->GetNoteHead(lowerFirst ? 1 : 0);
    // Both lie nearer the lower head (8 and 6 away); together they are
    // nearest as 12 + 6 with the upper head for the first.
    const std::vector<CPoint> points{ CPoint(105, 197), CPoint(105, 199) };
    int distance = 0;
    EXPECT_EQ(grid.At(0, 0)->FindNearestNote(points[0], 20, false, distance), lower) << "alone";
    EXPECT_EQ(grid.At(0, 0)->FindNearestNote(points[0], 20, false, distance, &points), upper);
    EXPECT_EQ(distance, 12);
    EXPECT_EQ(grid.At(0, 0)->FindNearestNote(points[1], 20, false, distance, &points), lower);
    EXPECT_EQ(distance, 6);
    const std::vector<CPoint> apart{ CPoint(105, 197), CPoint(105, 183) };
    EXPECT_EQ(grid.At(0, 0)->FindNearestNote(apart[0], 20, false, distance, &apart), lower)
        << "the other point picks the other head";
}

} // namespace
} // namespace ov
