// The page view's controller with its velocity and tempo overlays: the
// overlays painted on the test view by the controller mode, and the tempo
// points the tempo controller draws over the current row.

#include "Score/Pagging/ScoreContext.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Marks/TempoRubatoChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Pagging/OverlayTestScore.h"
#include "Score/Pagging/ScoreTestView.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace ov {
namespace {

using test::ScoreTestView;

// The transaction of a tempo drag, "Edit tempo".
constexpr UINT kOverlaysEditTempo = 63503;
constexpr int kContextOverlaysOwnSelector = 0x8000000;
// A code of the band that stands for +60 (the middle line is 0).
constexpr int kOverlaysPlusSixty = 0x7FF900 + 3943;
// Controller modes: the background display with the velocity or the tempo
// view.
constexpr BYTE kOverlaysVelocityView = 0x11;
constexpr BYTE kOverlaysTempoView = 0x21;

using test::RubatoList;

RubatoList OverlaysSorted(RubatoList marks)
{
    std::sort(marks.begin(), marks.end());
    return marks;
}

class ScoreContextOverlaysTest : public testing::Test, protected test::OverlayTestScore {
protected:
    void SetUp() override
    {
        // Quarters at the second to eighth eighth of the second measure.
        for (const int position : { 0x1000, 0x3000, 0x5000, 0x7000 })
            events.push_back(AddEvent(1, position));
        AddRubato(1, 0x1000, 20);
        AddRubato(1, 0x3000, 10);
        score.Relayout(nullptr);
        view = ScoreTestView::Open(score, &recorder);
        view->Context().SetIndexes(0, 0, 0);
        ASSERT_TRUE(view->Context().Refresh());
        row = view->Context().GetStaffRow();
        ASSERT_NE(row, nullptr);
    }

    void TearDown() override { view->Close(); }

    // The event's x relative to the row.
    int EventX(int index) const { return Measure(0)->GetWidth() + events[static_cast<std::size_t>(index)]->GetX(); }

    // The view pixel at x (row-relative layout units) and a position code
    // of the row.
    QRgb PixelAt(const QImage& image, int x, int code)
    {
        CScoreDrawContext& dc = view->Context().GetDrawContext();
        dc.SetStaffRow(row);
        dc.PushOrigin();
        dc.SetOriginToStaff();
        const int deviceX = dc.ToDeviceX(x);
        dc.PopOrigin();
        return image.pixel(deviceX, dc.PositionToY(code));
    }

    std::vector<CVerticalEventChunk*> events;
    ScoreTestView* view = nullptr;
    CENFStaff* row = nullptr;
};

struct OverlaysSweepCase {
    const char* name;
    int from; // an event index, and an offset from its x
    int fromOffset;
    int to;
    int toOffset;
    RubatoList after;
};

TEST_F(ScoreContextOverlaysTest, TempoPointsReplaceTheMarksOfTheSweptEvents)
{
    const RubatoList before = { { 0x1000, 20 }, { 0x3000, 10 } };
    const OverlaysSweepCase cases[] = {
        { "left to right between events", 0, 10, 3, -10, { { 0x1000, 20 }, { 0x3000, 60 }, { 0x5000, 60 } } },
        { "right to left between events", 3, -10, 0, 10, { { 0x1000, 20 }, { 0x3000, 60 }, { 0x5000, 60 } } },
        { "from an event to an event", 0, 0, 2, 0, { { 0x1000, 20 }, { 0x3000, 60 }, { 0x5000, 60 } } },
        { "back from an event to an event", 2, 0, 0, 0, { { 0x1000, 60 }, { 0x3000, 60 } } },
    };
    for (const OverlaysSweepCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        ASSERT_EQ(OverlaysSorted(RubatoMarks(1)), before);
        const int undone = history.GetUndoCount();
        recorder.Begin(kOverlaysEditTempo);
        EXPECT_TRUE(view->Context().DrawTempoPoints(EventX(entry.from) + entry.fromOffset,
                                                    kContextOverlaysOwnSelector | kOverlaysPlusSixty,
                                                    EventX(entry.to) + entry.toOffset));
        recorder.End();
        EXPECT_EQ(OverlaysSorted(RubatoMarks(1)), entry.after);
        EXPECT_TRUE(row->AreTempoMarkersBuilt());
        EXPECT_EQ(row->GetTempoMarkers().size(), entry.after.size());
        ASSERT_EQ(history.GetUndoCount(), undone + 1);
        history.Undo();
    }
    EXPECT_FALSE(view->Context().DrawTempoPoints(EventX(1), kOverlaysPlusSixty, EventX(1))) << "no sweep";
}

TEST_F(ScoreContextOverlaysTest, ATempoDragOverSeveralMovesIsOneUndoStep)
{
    const int undone = history.GetUndoCount();
    recorder.Begin(kOverlaysEditTempo);
    EXPECT_TRUE(view->Context().DrawTempoPoints(EventX(0) - 5, kOverlaysPlusSixty, EventX(1)));
    EXPECT_TRUE(view->Context().DrawTempoPoints(EventX(1), 0x7FF900, EventX(3) + 5));
    recorder.End();
    EXPECT_EQ(OverlaysSorted(RubatoMarks(1)),
              (RubatoList{ { 0x1000, 60 }, { 0x3000, 60 }, { 0x5000, -150 }, { 0x7000, -150 } }));
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), kOverlaysEditTempo);
    history.Undo();
    EXPECT_EQ(OverlaysSorted(RubatoMarks(1)), (RubatoList{ { 0x1000, 20 }, { 0x3000, 10 } }));
}

TEST_F(ScoreContextOverlaysTest, TheControllerModeShowsTheOverlaysOnTheView)
{
    // A velocity bar runs up from the band's bottom at the marker; the tempo
    // curve runs along the middle line before the first rubato mark.
    const int barX = score.GetBoxPool().GetRecord(row->FindVerticalEventBox(events[2])).GetRect().left - 2;
    // Halfway up the bar of velocity 85.
    const int barCode = 0x7FF900 + 44 * 85 / 2;
    const int curveX = EventX(0) / 2;
    const auto green = [](QRgb pixel) { return qGreen(pixel) > qRed(pixel) + 60 && qGreen(pixel) > qBlue(pixel) + 60; };
    const auto orange = [](QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) > 64 && qBlue(pixel) < 80; };

    const QImage plain = view->Grab();
    EXPECT_FALSE(green(PixelAt(plain, barX, barCode)));
    EXPECT_FALSE(orange(PixelAt(plain, curveX, 0x800400)));

    view->Context().SetControllerState(kOverlaysVelocityView);
    const QImage velocities = view->Grab();
    EXPECT_TRUE(green(PixelAt(velocities, barX, barCode)));
    EXPECT_FALSE(orange(PixelAt(velocities, curveX, 0x800400)));
    EXPECT_TRUE(row->AreVelocityMarkersBuilt());

    view->Context().SetControllerState(kOverlaysTempoView);
    const QImage tempo = view->Grab();
    EXPECT_FALSE(green(PixelAt(tempo, barX, barCode)));
    EXPECT_TRUE(orange(PixelAt(tempo, curveX, 0x800400)));
    EXPECT_TRUE(row->AreTempoMarkersBuilt());
}

} // namespace
} // namespace ov
