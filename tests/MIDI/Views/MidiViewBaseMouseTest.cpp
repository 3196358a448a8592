// The graphical view base driven with its mouse handlers: zones of the hot
// rectangle, clicks and bands, the zoom tool, border drags, autoscroll,
// shuttle playback, double clicks and the status bar.

#include "MIDI/Views/MidiViewBaseFixture.h"

#include "Document/Orvella4DocSeams.h"
#include "MIDI/Params/MidiParamSettings.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "Mac/MacMFC/Input/CursorRegistry.h"
#include "Score/Pagging/Palette/PaletteManager.h"

#include <gtest/gtest.h>

#include <QtWidgets/QToolButton>

namespace ov {
namespace {

// The same window, driven with the mouse handlers. At zoom 0.5 and 1.0 a
// note of track 0 from tick 120 to 360 at pitch 60 is the box from (110,
// 140) to (230, 156) in client pixels.
class MidiViewBaseMouseTest : public MidiViewBaseFixture {
protected:
    // The world's own view joins the view's document while it lives and
    // keeps the hints the document sends.
    struct HintListener {
        // Joining in the constructor and leaving in the destructor keeps the world's view on this
        // document for the length of one case, so hints sent before the listener was made are not
        // caught.
        explicit HintListener(test::MidiViewWorld& world) : world(world) { world.viewDocument.AddView(&world.view); }
        ~HintListener() { world.viewDocument.RemoveView(&world.view); }
        const std::vector<int>& Hints() const { return world.view.hints; }
        test::MidiViewWorld& world;
    };

    // The default note runs from tick 120 to 360. At zoom 0.5 its left edge is 50 + 60 = 110 and
    // its right edge 50 + 180 = 230. A duration of 600 carries it over the bar at tick 480. The
    // rectangles are built again after the zoom is set.
    CMidiNote* ShowNote(LONG duration = 240)
    {
        CMidiNote* note = world.AddNote(0, 120, 60, duration, 100, false);
        Show(world.m.part);
        view->SetZoom(0.5, 1.0);
        view->RebuildRects();
        return note;
    }
};

TEST_F(MidiViewBaseMouseTest, ZonesOfANoteBox)
{
    CMidiNote* note = ShowNote();
    // The zones are bits: 1 left, 2 top, 4 right, 8 bottom, and 15 for the inside. An edge is
    // three pixels deep, so x 112 is still the left edge and 113 the inside. At a corner the side
    // edge wins over top and bottom. The right edge includes x 230, and 231 is outside.
    const struct {
        int x;
        int y;
        int zone;
    } cases[] = {
        { 110, 148, 1 }, { 230, 148, 4 }, { 170, 140, 2 }, { 170, 156, 8 }, { 110, 140, 1 },
        { 229, 155, 4 }, { 170, 148, 15 }, { 112, 148, 1 }, { 113, 148, 15 }, { 231, 148, 0 },
    };
    for (const auto& c : cases) {
        view->TrackHot(CPoint(c.x, c.y));
        EXPECT_EQ(view->GetHotZone(), c.zone) << c.x << "," << c.y;
        EXPECT_EQ(view->GetHotRect() != nullptr, c.zone != 0) << c.x << "," << c.y;
    }
    // The last point of the table was outside, so the box starts unlit. A count of one shows that
    // the earlier hits each took their highlight back.
    view->TrackHot(CPoint(170, 148));
    EXPECT_EQ(note->GetViewRect(view)->GetHighlightCount(), 1) << "the hot rectangle is lit";
    view->TrackHot(CPoint(300, 200));
    EXPECT_EQ(note->GetViewRect(view)->GetHighlightCount(), 0);
}

TEST(MidiViewBaseTest, EachZoneHasItsCursorAndTwoEdgesMeetingAtACornerTheDiagonal)
{
    // Two bits that share a corner give a diagonal: 3 is left and top, 12 right and bottom, 6 top
    // and right, 9 left and bottom. 5 and 10 join opposite edges, which no corner has, and keep
    // the arrow.
    const struct {
        int zone;
        int cursor;
    } cases[] = {
        { 0, IDC_ARROW },      { 1, IDC_SIZEWE },    { 4, IDC_SIZEWE },    { 2, IDC_SIZENS },  { 8, IDC_SIZENS },
        { 3, IDC_SIZENWSE },   { 12, IDC_SIZENWSE }, { 6, IDC_SIZENESW },  { 9, IDC_SIZENESW }, { 15, IDC_SIZEALL },
        { 5, IDC_ARROW },      { 10, IDC_ARROW },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMidiViewBase::GetZoneCursor(c.zone), c.cursor) << c.zone;
}

TEST_F(MidiViewBaseMouseTest, APieceContinuedFromThePreviousMeasureGivesWholeOnItsLeftEdge)
{
    // From tick 120 a length of 600 ends at 720, past the bar at 480, so the second measure has a
    // piece of its own.
    CMidiNote* note = ShowNote(600);
    CMidiRect* first = note->GetViewRect(view);
    ASSERT_NE(first, nullptr);
    const auto& secondRow = view->GetRows()[0][1];
    ASSERT_EQ(secondRow->GetCount(), 1);
    CMidiRect* second = secondRow->GetItems()[0].get();
    // The test view fills its measures without linking the pieces of a note, so the link is made
    // by hand.
    first->SetNextPiece(second);
    // The bar is at pixel 240 of the grid. One pixel to its right would be the left edge of a
    // separate note, but a continued piece cannot be resized there and counts as inside.
    view->TrackHot(CPoint(50 + 241, 148));
    EXPECT_EQ(view->GetHotRect(), second);
    EXPECT_EQ(view->GetHotZone(), 15);
    view->TrackHot(CPoint(50 + 240 - 1, 148));
    EXPECT_EQ(view->GetHotRect(), first);
    EXPECT_EQ(view->GetHotZone(), 15) << "the first piece goes on to the right";
}

TEST_F(MidiViewBaseMouseTest, AClickInTheRulerMovesTheCurrentTimeAndClearsTheMarks)
{
    CMidiNote* note = ShowNote();
    note->Mark();
    world.m.model.SetSnap(22406);
    // Hints from building the model are dropped, so that the list below holds those of the click
    // alone.
    world.m.document.hints.clear();
    HintListener listener(world);
    // 130 pixels at zoom 0.5 are tick 260, and the nearest quarter is 240. The height of 10 is
    // inside the 20 pixels of the ruler.
    view->OnLButtonDown(0, CPoint(50 + 130, 10));
    view->OnLButtonUp(0, CPoint(50 + 130, 10));
    EXPECT_EQ(world.m.model.GetStartTick(), 240) << "tick 260 on the quarter grid";
    EXPECT_FALSE(note->IsMarked());
    // Two documents are told: the model's own gets hint 12, while the views on the view's document
    // get hint 10.
    EXPECT_EQ(world.m.document.hints, (std::vector<int>{ 12 }));
    EXPECT_EQ(listener.Hints(), (std::vector<int>{ 10 }));
}

TEST_F(MidiViewBaseMouseTest, AClickInTheGridMarksTheChainUnderItAndAddsToTheMarks)
{
    CMidiNote* note = ShowNote();
    // This note starts out marked, so that the click on the first one shows whether existing marks
    // survive.
    CMidiNote* other = world.AddNote(1, 600, 60, 120, 100, true);
    // A note added after ShowNote has no rectangle until they are rebuilt.
    view->RebuildRects();
    world.m.model.SetSnap(22406);
    HintListener listener(world);
    view->OnLButtonDown(0, CPoint(170, 148));
    view->OnLButtonUp(0, CPoint(170, 148));
    EXPECT_TRUE(note->IsMarked());
    EXPECT_TRUE(other->IsMarked()) << "the base adds to the marks";
    // The click is at tick 240, which is on the quarter grid already. That 120 comes out shows
    // that a hit note's start takes precedence over the mouse position.
    EXPECT_EQ(world.m.model.GetStartTick(), 120) << "the note's start";
    EXPECT_EQ(listener.Hints(), (std::vector<int>{ 10 }));
    // This point is in row 1, above the other note's box. With nothing hit, tick 700 goes to the
    // nearest quarter, 720, and the marks stay.
    view->OnLButtonDown(0, CPoint(400, 280));
    view->OnLButtonUp(0, CPoint(400, 280));
    EXPECT_TRUE(note->IsMarked());
    EXPECT_EQ(world.m.model.GetStartTick(), 720) << "tick 700 on the quarter grid";
}

TEST_F(MidiViewBaseMouseTest, TheStatusBarHasTenPanesAndShowsTheTimeUnderTheMouse)
{
    ShowNote();
    auto* frame = dynamic_cast<CFrameWnd*>(view->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    // Asking the frame with the view's pane table gives the bar that the mouse handler writes to.
    CStatusBarMac* bar = frame->GetStatusBar(CMidiViewBase::kStatusPanes);
    ASSERT_EQ(bar->GetPaneCount(), 10);
    for (int pane = 1; pane <= 3; ++pane)
        EXPECT_EQ(bar->GetPane(pane)->minimumWidth(), 100) << pane;
    for (int pane = 4; pane <= 8; ++pane)
        EXPECT_TRUE(bar->GetPane(pane)->isHidden()) << pane;
    EXPECT_EQ(bar->GetPane(9)->minimumWidth(), 30);
    const struct {
        int format;
        int x;
        const char* text;
    } cases[] = {
        { 0, 50 + 130, "1:3:0020" },  // tick 260: measure 1, beat 3, tick 20
        { 1, 50 + 130, "260" },       // ticks
        { 0, 20, "1:1:0000" },        // left of the grid: tick 0
        { 0, 50 + 250, "2:1:0020" },  // tick 500
    };
    // Each round has its own format setting, which lives until the end of the round. The point
    // left of the grid would come out as tick -60 and is held at 0.
    for (const auto& c : cases) {
        test::MidiParamSettings settings(c.format, 0);
        view->OnMouseMove(0, CPoint(c.x, 100));
        EXPECT_EQ(bar->GetPane(CMidiViewBase::kTimePane)->text().toStdString(), c.text) << c.x;
    }
}

TEST_F(MidiViewBaseMouseTest, ABandMarksWhatItMeetsAndMovesTheTimeToTheEarliest)
{
    CMidiNote* met = ShowNote();
    CMidiNote* later = world.AddNote(0, 600, 60, 120, 100, false);
    CMidiNote* away = world.AddNote(1, 120, 60, 120, 100, false);
    view->RebuildRects();
    // The press is ten pixels above the note's box, so it starts a band and does not hit the note.
    view->OnLButtonDown(0, CPoint(200, 130));
    // The band covers ticks 300 to 700 and units 110 to 130 of row 0. Both notes of that row reach
    // beyond it, so touching is enough. The note of row 1 has the same pitch but lies a whole row
    // lower.
    view->OnMouseMove(0, CPoint(400, 150));
    EXPECT_TRUE(view->IsTracking());
    view->OnLButtonUp(0, CPoint(400, 150));
    EXPECT_FALSE(view->IsTracking());
    EXPECT_TRUE(met->IsMarked());
    EXPECT_TRUE(later->IsMarked());
    EXPECT_FALSE(away->IsMarked());
    // The time goes to the start of the earliest marked note and not to the band's left side at
    // tick 300.
    EXPECT_EQ(world.m.model.GetStartTick(), 120);
}

TEST_F(MidiViewBaseMouseTest, ADoubleClickOpensTheEventDialogOfEditableTracksOnly)
{
    ShowNote();
    int opened = 0;
    // The dialog is answered with Cancel, so the note stays as it is and the second double click
    // meets the same box.
    world.dialogs.eventResult = IDCANCEL;
    world.dialogs.onEvent = [&opened](CMidiTrackEvent&, COperationRecorder*) { ++opened; };
    view->OnLButtonDblClk(0, CPoint(170, 148));
    EXPECT_EQ(opened, 1);
    world.m.part->GetTrack(0)->SetEditable(false);
    view->OnLButtonDblClk(0, CPoint(170, 148));
    EXPECT_EQ(opened, 1) << "a drum track's note";
}

// The drag's feedback, read back from the window.
TEST_F(MidiViewBaseMouseTest, ADragDrawsItsBorderLineOrBandWhilePainting)
{
    ShowNote();
    // A feedback line: darker than the picture without it, on the row or
    // column or its neighbour (a one-pixel line may fall between two).
    QImage plain = Picture();
    // The plain picture is captured by reference. It is taken again before each border drag, and
    // the comparison then uses the latest one.
    const auto lined = [this, &plain](int x, int y, bool across) {
        const QImage image = Picture();
        for (int step = -1; step <= 1; ++step) {
            const int px = across ? x : x + step;
            const int py = across ? y + step : y;
            if (qGray(image.pixel(px, py)) + 20 < qGray(plain.pixel(px, py)))
                return true;
        }
        return false;
    };
    // A band: its outline from the press to the mouse, over the grid.
    view->OnLButtonDown(0, CPoint(300, 200));
    view->OnMouseMove(0, CPoint(400, 260));
    Settle();
    // The sample is on the band's upper side, halfway between the press at x 300 and the mouse at
    // 400.
    const QRgb edge = Picture().pixel(350, 200);
    EXPECT_GT(qBlue(edge), qRed(edge) + 60) << "the focus outline";
    view->OnLButtonUp(0, CPoint(400, 260));
    // The ruler's bottom edge dragged down: a line across the client.
    view->TrackHot(CPoint(100, 20));
    view->OnLButtonDown(0, CPoint(100, 20));
    Settle();
    // The comparison picture is taken after the press, so that the line of the drag is the
    // difference and not the highlight of the border.
    plain = Picture();
    view->OnMouseMove(0, CPoint(100, 61));
    Settle();
    EXPECT_TRUE(lined(420, 61, true));
    EXPECT_TRUE(lined(10, 61, true)) << "over the row headers too";
    view->OnLButtonUp(0, CPoint(100, 61));
    // Letting go made the ruler 61 pixels high. The old height is restored, since otherwise the
    // whole picture would be shifted against the one it is compared with.
    view->SetRulerHeight(20);
    Settle();
    EXPECT_FALSE(lined(420, 61, true)) << "gone with the drag";
    // The first measure's right edge: a line down the client.
    view->TrackHot(CPoint(50 + 240, 10));
    // Border 0 is the left side of the grid, so the right side of the first measure is border 1.
    ASSERT_EQ(view->GetHotMeasureBorder(), 1);
    view->OnLButtonDown(0, CPoint(50 + 240, 10));
    Settle();
    plain = Picture();
    view->OnMouseMove(0, CPoint(50 + 311, 10));
    Settle();
    EXPECT_TRUE(lined(50 + 311, 200, false));
    view->OnLButtonUp(0, CPoint(50 + 311, 10));
}

// Shuttle mode and the process's playback while a case runs.
struct ShuttleScope {
    // The mode is static and would reach the following cases, so the destructor switches it off
    // even when an assertion ends the case early.
    ShuttleScope() { CMidiViewBase::SetShuttleMode(true); }
    ~ShuttleScope() { CMidiViewBase::SetShuttleMode(false); }
    CRecordingMidiPlayback playback;
};

// A transport whose jukebox plays or not.
class CJukeboxTransport : public IDocTransport {
public:
    // The transport registers itself for the whole process, and the destructor takes it out before
    // the object is gone.
    CJukeboxTransport() { SetDocTransport(this); }
    ~CJukeboxTransport() override { SetDocTransport(nullptr); }
    bool IsJukeboxPlaying() const override { return jukebox; }
    bool jukebox = false;
};

TEST_F(MidiViewBaseMouseTest, AShuttleDragScrubsFromThePressAndStaysWhereItIsLetGo)
{
    CMidiNote* note = ShowNote();
    ShuttleScope shuttle;
    CJukeboxTransport transport;
    // At zoom 0.5 the client x 200 is tick 300.
    view->OnLButtonDown(0, CPoint(200, 150));
    EXPECT_TRUE(view->IsShuttleDragging());
    EXPECT_TRUE(view->IsTracking());
    // The order matters: rewinding ends whatever was playing, the scrub starts, and only then is
    // the playback moved to the press at (200 - 50) / 0.5 = 300.
    EXPECT_EQ(shuttle.playback.calls, (std::vector<std::string>{ "rewind", "scrub", "locate 300" }));
    shuttle.playback.calls.clear();
    view->OnMouseMove(0, CPoint(250, 150));
    EXPECT_EQ(shuttle.playback.calls, (std::vector<std::string>{ "scrub to 400" }));
    shuttle.playback.calls.clear();
    // The position differs on purpose from tick 400 under the mouse. Letting go must locate where
    // the playback has got to, which is 410.
    shuttle.playback.position = 410;
    view->OnLButtonUp(0, CPoint(250, 150));
    EXPECT_EQ(shuttle.playback.calls, (std::vector<std::string>{ "rewind", "locate 410" }));
    EXPECT_FALSE(view->IsTracking());
    EXPECT_FALSE(note->IsMarked()) << "no band";

    // A press while already scrubbing only moves there.
    shuttle.playback.calls.clear();
    // Playing and scrubbing are both set, so the press finds a scrub under way and needs neither
    // the rewind nor a new start.
    shuttle.playback.playing = true;
    shuttle.playback.scrubbing = true;
    view->OnLButtonDown(0, CPoint(100, 150));
    EXPECT_EQ(shuttle.playback.calls, (std::vector<std::string>{ "locate 100" }));
    view->OnLButtonUp(0, CPoint(100, 150));

    // While the jukebox plays, nothing starts.
    shuttle.playback.calls.clear();
    // Both flags are cleared again, so that the jukebox is the one reason left for nothing to
    // start.
    shuttle.playback.playing = false;
    shuttle.playback.scrubbing = false;
    transport.jukebox = true;
    view->OnLButtonDown(0, CPoint(200, 150));
    EXPECT_TRUE(shuttle.playback.calls.empty());
    EXPECT_FALSE(view->IsTracking());
    view->OnLButtonUp(0, CPoint(200, 150));
}

// The zoom tool on while a case runs.
struct ZoomToolScope {
    // Mask and value are the same bit, so the other palette modes stay untouched, and the
    // destructor clears just this one.
    ZoomToolScope() { GetPaletteManager().SetModeFlags(0x800, 0x800); }
    ~ZoomToolScope() { GetPaletteManager().SetModeFlags(0x800, 0); }
};

TEST_F(MidiViewBaseMouseTest, TheZoomToolZoomsBy1Point5AtTheClick)
{
    ShowNote();
    ZoomToolScope tool;
    // The cases build on each other from zooms of 0.5 and 1.0. The grid click gives 0.75 and 1.5,
    // the ruler raises the first to 1.125, the headers the second to 2.25, and the right button
    // divides both by 1.5.
    const struct {
        CPoint point;
        double horz;
        double vert;
        bool right;
    } cases[] = {
        { CPoint(200, 150), 0.75, 1.5, false },   // a 5 x 5 box in the grid
        { CPoint(200, 10), 1.125, 1.5, false },   // the ruler: across only
        { CPoint(20, 150), 1.125, 2.25, false },  // the row headers: down only
        { CPoint(200, 150), 0.75, 1.5, true },    // the right button zooms out
    };
    for (const auto& c : cases) {
        if (c.right) {
            view->OnRButtonUp(0, c.point);
        } else {
            view->OnLButtonDown(0, c.point);
            // A move of four pixels still counts as a click and not as a band to zoom into.
            view->OnMouseMove(0, CPoint(c.point.x + 4, c.point.y + 4));
            view->OnLButtonUp(0, CPoint(c.point.x + 4, c.point.y + 4));
        }
        EXPECT_DOUBLE_EQ(view->GetHorzZoom(), c.horz) << c.point.x << "," << c.point.y;
        EXPECT_DOUBLE_EQ(view->GetVertZoom(), c.vert) << c.point.x << "," << c.point.y;
    }
}

TEST_F(MidiViewBaseMouseTest, TheRulersEdgeDraggedToTwoPixelsLeavesFive)
{
    ShowNote();
    // A border has to be hot before the press, because the press drags what the last tracking
    // found.
    view->TrackHot(CPoint(100, 20));
    ASSERT_EQ(view->GetHotRowBorder(), 0);
    view->OnLButtonDown(0, CPoint(100, 20));
    view->OnMouseMove(0, CPoint(100, 2));
    view->OnLButtonUp(0, CPoint(100, 2));
    // A height of 2 is asked for and 5 is the least the ruler takes, so its edge can still be
    // grasped.
    EXPECT_EQ(view->GetRulerHeight(), 5);
    view->TrackHot(CPoint(50, 100));
    ASSERT_EQ(view->GetHotMeasureBorder(), 0);
    view->OnLButtonDown(0, CPoint(50, 100));
    // There is no move before the release, so the width must come from the point of the release
    // itself.
    view->OnLButtonUp(0, CPoint(80, 100));
    EXPECT_EQ(view->GetRowHeaderWidth(), 80);
}

TEST_F(MidiViewBaseMouseTest, AMeasureBorderDragScalesTheHorizontalZoom)
{
    ShowNote();
    view->TrackHot(CPoint(50 + 240, 10));
    ASSERT_EQ(view->GetHotMeasureBorder(), 1);
    view->OnLButtonDown(0, CPoint(50 + 240, 10));
    // The border goes from 240 to 480 pixels after the grid's left side, which doubles the zoom of
    // 0.5.
    view->OnLButtonUp(0, CPoint(50 + 480, 10));
    EXPECT_DOUBLE_EQ(view->GetHorzZoom(), 1.0) << "the first measure now 480 pixels wide";
}

TEST_F(MidiViewBaseMouseTest, TheAutoscrollStepIsHalfTheDistanceBeyondTheGrid)
{
    // The added systems make the part wider than the window; without room to scroll the step to
    // the right would be nothing.
    for (int i = 0; i < 20; ++i)
        world.m.part->AppendSystem(true);
    ShowNote();
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(view->GetAutoScrollDelta(CPoint(30, 100)), CSize(0, 0)) << "not scrolled yet";
    EXPECT_EQ(view->GetAutoScrollDelta(CPoint(200, 100)), CSize(0, 0)) << "inside";
    EXPECT_EQ(view->GetAutoScrollDelta(CPoint(client.right + 10, 100)), CSize(5, 0));
    // Nine pixels below the grid give a step of four, because the half is cut to a whole number.
    EXPECT_EQ(view->GetAutoScrollDelta(CPoint(200, client.bottom + 9)), CSize(0, 4));
    view->ScrollToPosition(CPoint(3, 6));
    // The mouse is 20 pixels left of the grid, which asks for a step of 10, but only 3 are
    // scrolled. Upwards 10 pixels ask for 5, and the 6 scrolled there allow it.
    EXPECT_EQ(view->GetAutoScrollDelta(CPoint(30, 100)), CSize(-3, 0)) << "no further than the start";
    EXPECT_EQ(view->GetAutoScrollDelta(CPoint(200, 10)), CSize(0, -5));
}

TEST_F(MidiViewBaseMouseTest, ADoubleClickInTheRulerEditsTheMeasuresSystemInOneStep)
{
    ShowNote();
    world.dialogs.measure.numerator = 3;
    world.dialogs.measure.denominator = 8;
    world.dialogs.measure.key = 2;
    world.dialogs.measure.beatsPerMinute = 0;
    // Ten pixels past the first bar are tick 500, so the second system is the one to change and
    // the first must keep its four beats.
    view->OnLButtonDblClk(0, CPoint(50 + 240 + 10, 10));
    EXPECT_EQ(world.dialogs.measureRuns, 1);
    CMidiSystem* second = world.m.part->GetSystemAt(1);
    EXPECT_EQ(second->GetNumerator(), 3);
    EXPECT_EQ(second->GetDenominator(), 8);
    EXPECT_EQ(world.m.part->GetSystemAt(0)->GetNumerator(), 4);
    // Time signature and key are changed together but recorded as one step, so a single undo
    // brings the old measure back.
    EXPECT_EQ(world.history.GetUndoCount(), 1);
    EXPECT_EQ(world.LastStepName(), CMidiViewBase::kMeasurePropertiesName);
    world.history.Undo();
    EXPECT_EQ(second->GetNumerator(), 4);
    world.dialogs.answer = false;
    view->OnLButtonDblClk(0, CPoint(50 + 240 + 10, 10));
    // The undone step no longer counts, so the count is 0 before the cancelled dialog and has to
    // stay there.
    EXPECT_EQ(world.history.GetUndoCount(), 0) << "Cancel records nothing";
}

} // namespace
} // namespace ov
