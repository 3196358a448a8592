// The graphical view base in a document window: coordinates with scroll and
// margins, the zoom limits and ZoomAt, the measure rectangles of a part
// (a multi-measure rest gives one per measure), and a picture of a
// two-track part read back from the window.

#include "MIDI/Views/MidiViewBaseFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace ov {

// The class is declared in the header inside ov, so its runtime members must be defined in that
// namespace and not in the unnamed one below. One source file alone may hold this line, or the
// linker finds the definitions twice.
IMPLEMENT_DYNCREATE(CDrawTestView, CMidiViewBase)

namespace {

class MidiViewBaseDrawTest : public MidiViewBaseFixture {};

TEST_F(MidiViewBaseDrawTest, CoordinatesRoundTripWithScrollAndMargins)
{
    world.m.part->AppendSystem(true);
    Show(world.m.part);
    view->SetZoom(0.5, 0.5);
    view->ScrollToPosition(CPoint(100, 40));
    // The position is read back because the view may limit it to its scroll range. The horizontal
    // value must be the full 100, while the vertical one enters the sums below as it came out.
    const CSize scroll = view->GetScrollPosition();
    ASSERT_EQ(scroll.cx, 100);
    // The margins are 50 pixels for the row headers and 20 for the ruler. Tick 480 at zoom 0.5 is
    // 240, plus 50 and less the scroll of 100 gives 190.
    EXPECT_EQ(view->ModelToClient(480, 256), CPoint(240 + 50 - 100, 128 + 20 - scroll.cy));
    EXPECT_EQ(view->ClientToModel(view->ModelToClient(480, 256)), CPoint(480, 256));
    // The grid's top left corner shows what is scrolled there: 100 pixels at zoom 0.5 are tick
    // 200.
    EXPECT_EQ(view->ClientToModel(CPoint(50, 20)), CPoint(200, 2 * scroll.cy));
    EXPECT_EQ(view->ModelToClientRect(CRect(0, 0, 480, 256)),
              CRect(-50, 20 - scroll.cy, 190, 148 - scroll.cy));
    // Rows are 256 units high, so unit 300 lies in row 1.
    EXPECT_EQ(view->RowAtY(view->ModelToClient(0, 300).y), 1);
}

TEST_F(MidiViewBaseDrawTest, ZoomsAreClampedAndFlaggedOnlyWhenChanged)
{
    Show(world.m.part);
    // The changed flag is cleared by painting, so pending paints must run before the flag says
    // anything about the calls below.
    Settle();
    ASSERT_FALSE(view->IsHorzZoomChanged()) << "cleared by the painting";
    view->SetHorzZoom(1000.0);
    EXPECT_EQ(view->GetHorzZoom(), 400.0);
    EXPECT_TRUE(view->IsHorzZoomChanged());
    view->Repaint();
    Settle();
    view->SetHorzZoom(400.0);
    EXPECT_FALSE(view->IsHorzZoomChanged()) << "the same value";
    view->SetHorzZoom(0.0);
    EXPECT_EQ(view->GetHorzZoom(), 0.01);
    // The setter returns the zoom that held before the call, here the 0.25 the view started with,
    // while the new value is cut to 100.
    EXPECT_EQ(view->SetVertZoom(500.0), 0.25);
    EXPECT_EQ(view->GetVertZoom(), 100.0);
    view->SetVertZoom(0.0);
    EXPECT_EQ(view->GetVertZoom(), 0.1);
    view->SetLimits(0.02);
    // The lower limit is a member that a subclass can change. The same request for 0 that gave 0.1
    // above now gives 0.02.
    view->SetVertZoom(0.0);
    EXPECT_EQ(view->GetVertZoom(), 0.02) << "the subclass's minimum";
    view->SetRulerHeight(2);
    EXPECT_EQ(view->GetRulerHeight(), 5);
    view->SetRowHeaderWidth(70);
    EXPECT_EQ(view->GetRowHeaderWidth(), 70);
}

// A zoom that is no number (a scale of a measure without width, a band
// without extent) takes the smallest, so that every position stays a
// number.
TEST_F(MidiViewBaseDrawTest, ZoomsThatAreNoNumberTakeTheSmallest)
{
    Show(world.m.part);
    // A NaN compares false with both limits, so a clamp made of plain comparisons would let it
    // through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    view->SetHorzZoom(nan);
    EXPECT_EQ(view->GetHorzZoom(), 0.01);
    view->SetVertZoom(nan);
    EXPECT_EQ(view->GetVertZoom(), 0.1);
    // Ordinary zooms are set in between, so that the smallest values found afterwards cannot be
    // left over from the calls above.
    view->SetZoom(1.0, 1.0);
    view->SetZoom(nan, nan);
    EXPECT_EQ(view->GetHorzZoom(), 0.01);
    EXPECT_EQ(view->GetVertZoom(), 0.1);
    view->ZoomAt(nan, nan, CPoint(100, 100));
    EXPECT_EQ(view->GetHorzZoom(), 0.01);
    EXPECT_EQ(view->GetVertZoom(), 0.1);
    EXPECT_GE(view->GetScrollPosition().cx, 0);
    EXPECT_GE(view->GetScrollPosition().cy, 0);
}

// Measures narrower than a pixel at the smallest zoom: the ruler's cells
// past the last measure, which repeat its width, end at once instead of
// repeating a width of nothing.
TEST_F(MidiViewBaseDrawTest, TheRulerPastMeasuresWithoutWidthEnds)
{
    // A 1/64 measure is about 7 ticks of the 480 in a whole note, which at zoom 0.01 is less than
    // a tenth of a pixel.
    for (int index = 0; index < world.m.part->GetSystemCount(); ++index)
        world.m.part->GetSystemAt(index)->ApplyTimeSignature(1, 64, 24, 8);
    Show(world.m.part);
    view->SetZoom(0.0, 0.0);
    ASSERT_EQ(view->GetHorzZoom(), 0.01);
    // Taking the picture paints the ruler, so a loop over cells without width would hang here. The
    // corner's colour shows that the painting came to its end.
    const QImage image = Picture();
    EXPECT_TRUE(Near(image, 10, 10, 0xFFFFFF)) << "the corner";
}

TEST_F(MidiViewBaseDrawTest, FontsFollowTheZoomUpToTwentyPoints)
{
    Show(world.m.part);
    // The ruler is 20 pixels high and its font takes two thirds of that, cut to 13.
    EXPECT_EQ(view->GetRulerFontPixels(), 20 * 2 / 3);
    view->SetVertZoom(0.1);
    view->Repaint();
    Settle();
    // A row of 256 units at zoom 0.1 is 25 whole pixels, and two are left free, which gives 23.
    EXPECT_EQ(view->GetRowFontPixels(), static_cast<int>(256 * 0.1) - 2);
    view->SetVertZoom(50.0);
    view->Repaint();
    Settle();
    const int pixelsPerInch = Viewport()->logicalDpiY();
    // Adding 36 before dividing by 72 rounds to the nearest pixel: at 96 dots per inch 1956 / 72
    // gives 27. Without the cap the row would ask for a font of thousands of pixels.
    EXPECT_EQ(view->GetRowFontPixels(), (20 * pixelsPerInch + 36) / 72) << "capped at 20 points";
}

TEST_F(MidiViewBaseDrawTest, ZoomAtBringsThePointToTheGridCentre)
{
    // The added systems make the part long enough for the view to scroll the point to the centre.
    for (int i = 0; i < 12; ++i)
        world.m.part->AppendSystem(true);
    Show(world.m.part);
    CRect client;
    view->GetClientRect(&client);
    const CPoint point(300, 100);
    // The model position under the point is taken before the zoom, because afterwards the same
    // pixel shows another place.
    const CPoint model = view->ClientToModel(point);
    view->ZoomAt(0.7, 0.5, point);
    EXPECT_EQ(view->GetHorzZoom(), 0.7);
    const CPoint centre = view->ModelToClient(model.x, model.y);
    // The centre is that of the grid without headers and ruler. One pixel of tolerance covers the
    // rounding to whole pixels.
    EXPECT_NEAR(centre.x, 50 + (client.Width() - 50) / 2, 1);
    EXPECT_NEAR(centre.y, 20 + (client.Height() - 20) / 2, 1);
}

TEST_F(MidiViewBaseDrawTest, AMultiMeasureRestGivesOneRectanglePerMeasure)
{
    // The fourth system now stands for three measures, so a row has 3 + 3 = 6 rectangles, and the
    // last runs from 5 * 480 = 2400 to 2880.
    world.m.part->GetSystemAt(3)->SetMeasureCount(3);
    Show(world.m.part);
    ASSERT_EQ(static_cast<int>(view->GetRows().size()), world.m.part->GetTrackCount());
    for (const auto& row : view->GetRows()) {
        ASSERT_EQ(row.size(), 6u);
        EXPECT_EQ(row[5]->left, 2400);
        EXPECT_EQ(row[5]->right, 2880);
    }
    EXPECT_EQ(view->GetRows()[1][0]->top, 256);
    EXPECT_EQ(view->GetPartLength(), 2880);
}

TEST_F(MidiViewBaseDrawTest, APictureOfTwoTracks)
{
    // Pitch 60 puts the top of the box at 256 - 120 - 16 = 120 units, or 30 pixels at the starting
    // zoom of 0.25.
    world.AddNote(1, 120, 60, 240, 100, false);
    world.m.part->GetSystemAt(1)->GetTrackMeasureAt(2)->Mark();
    world.m.model.SetStartTick(600);
    Show(world.m.part);
    const QImage image = Picture();
    // A measure is 84 pixels, a beat 21, a row 64.
    EXPECT_TRUE(Near(image, 60, 40, CMidiViewBase::kGridBackground)) << "the grid";
    // Colours keep red in the low byte, so bar line and current time are both reds. They lie 95
    // apart, more than the tolerance of 40, and cannot be taken for each other.
    EXPECT_TRUE(Near(image, 50 + 84, 50, 0x0000A0)) << "a bar line at the measure's end";
    EXPECT_TRUE(Near(image, 50 + 21, 50, 0xE08080)) << "a beat line";
    // Tick 600 at the horizontal zoom of 0.175 is pixel 105 of the grid.
    EXPECT_TRUE(Near(image, 50 + 105, 50, 0x0000FF)) << "the current time";
    // The note: ticks 120-360, units 120-136 of row 1.
    EXPECT_TRUE(Near(image, 50 + 40, 20 + 64 + 32, CDrawTestView::kNoteColour)) << "the note's box";
    EXPECT_TRUE(Near(image, 50 + 84 + 40, 20 + 128 + 30, CMidiViewBase::kMarkedRange)) << "the marked measure";
    EXPECT_TRUE(Near(image, 10, 10, 0xFFFFFF)) << "the corner";
}

TEST_F(MidiViewBaseDrawTest, TheFrameTitleShowsThePartsCaption)
{
    Show(world.m.part);
    CString title;
    view->GetParentFrame()->GetWindowText(title);
    // The sixteen characters are the separator and the caption; what stands before them in the
    // title is left open.
    EXPECT_EQ(title.Right(16), CString(" : Score Part  1")) << title.ToStdString();
    Show(nullptr);
    view->GetParentFrame()->GetWindowText(title);
    EXPECT_EQ(title.Find(" : "), -1) << title.ToStdString();
}

TEST_F(MidiViewBaseDrawTest, WithoutAPartOnlyBackgroundFramesAndTheCurrentTime)
{
    world.m.model.SetStartTick(600);
    Show(nullptr);
    EXPECT_TRUE(view->GetRows().empty());
    const QImage image = Picture();
    // The samples start two pixels inside the grid, because the colour test also looks one column
    // to each side.
    for (int x = 52; x < 600; x += 37) {
        for (int y = 22; y < 300; y += 41)
            EXPECT_TRUE(Near(image, x, y, 0xFFFFFF) || Near(image, x, y, 0x0000FF)) << x << "," << y;
    }
}

} // namespace
} // namespace ov
