// The graphical view base in a document window: coordinates with scroll and
// margins, the zoom limits and ZoomAt, the measure rectangles of a part
// (a multi-measure rest gives one per measure), and a picture of a
// two-track part read back from the window.

#include "MIDI/Views/MidiViewBase.h"

#include "MIDI/MidiRect.h"
#include "MIDI/MidiHints.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Playback/PlayHighlight.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "MIDI/Views/MidiViewTestSupport.h"
#include "Score/Pagging/PaletteManager.h"
#include "UI/SynchronizeHint.h"
#include "UI/ViewWindowFixture.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <cstdlib>

namespace ov {

// One 256-unit row per track of the part; a note is a 16-unit box whose
// place in the row follows its pitch, in magenta.
class CDrawTestView : public CMidiViewBase {
    DECLARE_DYNCREATE(CDrawTestView)

public:
    static constexpr COLORREF kNoteColour = 0xFF00FF;

    int GetRowCount() const override { return m_pPart != nullptr ? m_pPart->GetTrackCount() : 0; }
    int GetRowFontHeight() const override { return 256; }
    int GetRowHeight(int /*row*/) const override { return 256; }
    // Row -1 (the file settings' track) is track 2's.
    CMidiMeasure* GetRowMeasure(CMidiSystem& system, int row) const override
    {
        return system.GetTrackMeasureAt(row < 0 ? 2 : row);
    }
    void FillMeasureRect(CMidiMeasureRect& rect, CMidiMeasure& measure, int /*row*/) override
    {
        for (CMidiTrackEvent* event : measure.GetEvents()) {
            auto* note = dynamic_cast<CMidiNote*>(event);
            if (note == nullptr || note->GetStatus() != CMidiTrackEvent::kNoteOn)
                continue;
            auto item = std::make_unique<CMidiRect>(note);
            const LONG top = 256 - 2 * note->GetPitch() - 16;
            item->SetRect(note->GetTime(), top, note->GetTime() + note->GetDuration(), top + 16);
            item->m_fillColour = kNoteColour;
            rect.AddRect(std::move(item));
        }
    }
    void SetLimits(double minimum) { m_dMinVertZoom = minimum; }
    void SetHot(CMidiRect* rect) { m_pHotRect = rect; }
};

IMPLEMENT_DYNCREATE(CDrawTestView, CMidiViewBase)

namespace {

class MidiViewBaseDrawTest : public ViewWindowFixture {
protected:
    MidiViewBaseDrawTest() : ViewWindowFixture(RUNTIME_CLASS(CDrawTestView)) {}

    void SetUp() override
    {
        ViewWindowFixture::SetUp();
        view = dynamic_cast<CDrawTestView*>(m_pWindowView);
        ASSERT_NE(view, nullptr);
        world.viewDocument.RemoveView(&world.view);
        // The view moves to the document of the model while the case runs.
        m_pDocument->m_bAutoDelete = FALSE;
        m_pDocument->RemoveView(view);
        world.viewDocument.AddView(view);
        SetClientSize(600, 300);
    }
    void TearDown() override
    {
        world.viewDocument.RemoveView(view);
        m_pDocument->AddView(view);
        m_pDocument->m_bAutoDelete = TRUE;
        ViewWindowFixture::TearDown();
    }

    void Show(CMidiPart* part)
    {
        view->SetPart(part);
        view->RebuildRects();
        view->RecalcLayout();
        view->Repaint();
        Settle();
    }
    QImage Picture() const { return Viewport()->grab().toImage(); }

    // Whether a pixel at most one column away has the colour (lines may
    // blend into their neighbours).
    static bool Near(const QImage& image, int x, int y, COLORREF colour)
    {
        const int r = colour & 0xFF;
        const int g = (colour >> 8) & 0xFF;
        const int b = (colour >> 16) & 0xFF;
        for (int dx = -1; dx <= 1; ++dx) {
            const QRgb pixel = image.pixel(x + dx, y);
            if (std::abs(qRed(pixel) - r) < 40 && std::abs(qGreen(pixel) - g) < 40 && std::abs(qBlue(pixel) - b) < 40)
                return true;
        }
        return false;
    }

    test::MidiViewWorld world;
    CDrawTestView* view = nullptr;
};

TEST_F(MidiViewBaseDrawTest, CoordinatesRoundTripWithScrollAndMargins)
{
    world.m.part->AppendSystem(true);
    Show(world.m.part);
    view->SetZoom(0.5, 0.5);
    view->ScrollToPosition(CPoint(100, 40));
    const CSize scroll = view->GetScrollPosition();
    ASSERT_EQ(scroll.cx, 100);
    EXPECT_EQ(view->ModelToClient(480, 256), CPoint(240 + 50 - 100, 128 + 20 - scroll.cy));
    EXPECT_EQ(view->ClientToModel(view->ModelToClient(480, 256)), CPoint(480, 256));
    EXPECT_EQ(view->ClientToModel(CPoint(50, 20)), CPoint(200, 2 * scroll.cy));
    EXPECT_EQ(view->ModelToClientRect(CRect(0, 0, 480, 256)),
              CRect(-50, 20 - scroll.cy, 190, 148 - scroll.cy));
    EXPECT_EQ(view->RowAtY(view->ModelToClient(0, 300).y), 1);
}

TEST_F(MidiViewBaseDrawTest, ZoomsAreClampedAndFlaggedOnlyWhenChanged)
{
    Show(world.m.part);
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
    EXPECT_EQ(view->SetVertZoom(500.0), 0.25);
    EXPECT_EQ(view->GetVertZoom(), 100.0);
    view->SetVertZoom(0.0);
    EXPECT_EQ(view->GetVertZoom(), 0.1);
    view->SetLimits(0.02);
    view->SetVertZoom(0.0);
    EXPECT_EQ(view->GetVertZoom(), 0.02) << "the subclass's minimum";
    view->SetRulerHeight(2);
    EXPECT_EQ(view->GetRulerHeight(), 5);
    view->SetRowHeaderWidth(70);
    EXPECT_EQ(view->GetRowHeaderWidth(), 70);
}

TEST_F(MidiViewBaseDrawTest, FontsFollowTheZoomUpToTwentyPoints)
{
    Show(world.m.part);
    EXPECT_EQ(view->GetRulerFontPixels(), 20 * 2 / 3);
    view->SetVertZoom(0.1);
    view->Repaint();
    Settle();
    EXPECT_EQ(view->GetRowFontPixels(), static_cast<int>(256 * 0.1) - 2);
    view->SetVertZoom(50.0);
    view->Repaint();
    Settle();
    const int pixelsPerInch = Viewport()->logicalDpiY();
    EXPECT_EQ(view->GetRowFontPixels(), (20 * pixelsPerInch + 36) / 72) << "capped at 20 points";
}

TEST_F(MidiViewBaseDrawTest, ZoomAtBringsThePointToTheGridCentre)
{
    for (int i = 0; i < 12; ++i)
        world.m.part->AppendSystem(true);
    Show(world.m.part);
    CRect client;
    view->GetClientRect(&client);
    const CPoint point(300, 100);
    const CPoint model = view->ClientToModel(point);
    view->ZoomAt(0.7, 0.5, point);
    EXPECT_EQ(view->GetHorzZoom(), 0.7);
    const CPoint centre = view->ModelToClient(model.x, model.y);
    EXPECT_NEAR(centre.x, 50 + (client.Width() - 50) / 2, 1);
    EXPECT_NEAR(centre.y, 20 + (client.Height() - 20) / 2, 1);
}

TEST_F(MidiViewBaseDrawTest, AMultiMeasureRestGivesOneRectanglePerMeasure)
{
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
    world.AddNote(1, 120, 60, 240, 100, false);
    world.m.part->GetSystemAt(1)->GetTrackMeasureAt(2)->Mark();
    world.m.model.SetStartTick(600);
    Show(world.m.part);
    const QImage image = Picture();
    // A measure is 84 pixels, a beat 21, a row 64.
    EXPECT_TRUE(Near(image, 60, 40, CMidiViewBase::kGridBackground)) << "the grid";
    EXPECT_TRUE(Near(image, 50 + 84, 50, 0x0000A0)) << "a bar line at the measure's end";
    EXPECT_TRUE(Near(image, 50 + 21, 50, 0xE08080)) << "a beat line";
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
    for (int x = 52; x < 600; x += 37) {
        for (int y = 22; y < 300; y += 41)
            EXPECT_TRUE(Near(image, x, y, 0xFFFFFF) || Near(image, x, y, 0x0000FF)) << x << "," << y;
    }
}

// The same window, the view hearing the document's hints.
class MidiViewBaseUpdateTest : public MidiViewBaseDrawTest {};

TEST_F(MidiViewBaseUpdateTest, AHighlightTurnedOnTwiceAndOffOnceStaysLit)
{
    CMidiNote* note = world.AddNote(1, 120, 60, 200, 100, false);
    Show(world.m.part);
    TMidiEventPos position;
    position.event = note;
    CPlayHighlight on(position, true);
    CPlayHighlight off(position, false);
    view->OnUpdate(nullptr, 1, &on);
    view->OnUpdate(nullptr, 1, &on);
    view->OnUpdate(nullptr, 1, &off);
    CMidiRect* rect = note->GetViewRect(view);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->GetHighlightCount(), 1);
    view->OnUpdate(nullptr, 1, &off);
    view->OnUpdate(nullptr, 1, &off);
    EXPECT_EQ(rect->GetHighlightCount(), 0);
}

TEST_F(MidiViewBaseUpdateTest, ARefreshKeepsTheHotEvent)
{
    CMidiNote* note = world.AddNote(2, 0, 60, 120, 100, false);
    Show(world.m.part);
    view->SetHot(note->GetViewRect(view));
    view->OnUpdate(nullptr, 0, nullptr);
    ASSERT_NE(view->GetHotRect(), nullptr);
    EXPECT_EQ(view->GetHotRect(), note->GetViewRect(view)) << "the rebuilt rectangle";
    EXPECT_EQ(view->GetHotRect()->GetEvent(), note);
}

TEST_F(MidiViewBaseUpdateTest, SynchronisedScrollingFollowsOnlyTheSamePart)
{
    for (int i = 0; i < 20; ++i)
        world.m.part->AppendSystem(true);
    world.m.model.InsertNewPart(1);
    Show(world.m.part);
    CSynchronizeHint other(1, 4800);
    view->OnUpdate(nullptr, 11, &other);
    EXPECT_EQ(view->GetScrollPosition().cx, 0);
    CSynchronizeHint same(0, 4800);
    view->OnUpdate(nullptr, 11, &same);
    EXPECT_EQ(view->GetScrollPosition().cx, 840);
}

TEST_F(MidiViewBaseUpdateTest, APositionResetOfAStoppedModelRemovesThePlayCursor)
{
    Show(world.m.part);
    view->ShowPlayTime(240, true, 0);
    EXPECT_EQ(view->GetPlayCursor(), 240);
    view->OnUpdate(nullptr, 13, nullptr);
    EXPECT_EQ(view->GetPlayCursor(), -1);
}

TEST_F(MidiViewBaseUpdateTest, RemovingTheShownPartShowsTheNextOne)
{
    CMidiPart* second = world.m.model.InsertNewPart(1);
    Show(world.m.part);
    CMidiPartRemoveHint removing(*world.m.part, world.m.part->GetId());
    view->OnUpdate(nullptr, 7, &removing);
    EXPECT_EQ(view->GetPart(), second);
}

// The same window, the view answering its commands.
class MidiViewBaseCommandsTest : public MidiViewBaseDrawTest {};

TEST_F(MidiViewBaseCommandsTest, UndoAndRedoStepTheHistoryAndRefresh)
{
    CMidiNote* note = world.AddNote(1, 0, 60, 120, 100, false);
    Show(world.m.part);
    world.recorder.Begin(44000);
    note->SetVelocity(world.recorder, 40);
    world.recorder.End();
    auto state = test::CommandState(CMidiViewBase::kUndoCommand);
    view->OnUpdateEditUndo(&state);
    EXPECT_TRUE(state.m_bEnabled);
    view->OnUpdateEditRedo(&state);
    EXPECT_FALSE(state.m_bEnabled);
    view->OnEditUndo();
    EXPECT_EQ(note->GetVelocity(), 100);
    view->OnUpdateEditRedo(&state);
    EXPECT_TRUE(state.m_bEnabled);
    view->OnEditRedo();
    EXPECT_EQ(note->GetVelocity(), 40);
    EXPECT_NE(note->GetViewRect(view), nullptr) << "the rectangles were rebuilt";
}

TEST_F(MidiViewBaseCommandsTest, FileSettingsGoToTheTrackOfRowMinusOne)
{
    Show(world.m.part);
    world.dialogs.fileSettings.key = 3;
    view->OnFileSettings();
    EXPECT_EQ(world.history.GetUndoCount(), 1);
    view->SetPart(nullptr);
    view->OnFileSettings();
    EXPECT_EQ(world.history.GetUndoCount(), 1) << "no part, no dialog";
}

TEST_F(MidiViewBaseCommandsTest, ShuttleOffRemovesThePlayCursor)
{
    Show(world.m.part);
    view->OnShuttle();
    auto state = test::CommandState(CMidiViewBase::kShuttleCommand);
    view->OnUpdateShuttle(&state);
    EXPECT_EQ(state.m_nCheck, 1);
    view->ShowPlayTime(240, true, 0);
    view->OnShuttle();
    EXPECT_EQ(view->GetPlayCursor(), -1);
    view->OnUpdateShuttle(&state);
    EXPECT_EQ(state.m_nCheck, 0);
}

// The same window, driven with the mouse handlers. At zoom 0.5 and 1.0 a
// note of track 0 from tick 120 to 360 at pitch 60 is the box from (110,
// 140) to (230, 156) in client pixels.
class MidiViewBaseMouseTest : public MidiViewBaseDrawTest {
protected:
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
    view->TrackHot(CPoint(170, 148));
    EXPECT_EQ(note->GetViewRect(view)->GetHighlightCount(), 1) << "the hot rectangle is lit";
    view->TrackHot(CPoint(300, 200));
    EXPECT_EQ(note->GetViewRect(view)->GetHighlightCount(), 0);
}

TEST_F(MidiViewBaseMouseTest, APieceContinuedFromThePreviousMeasureGivesWholeOnItsLeftEdge)
{
    CMidiNote* note = ShowNote(600);
    CMidiRect* first = note->GetViewRect(view);
    ASSERT_NE(first, nullptr);
    const auto& secondRow = view->GetRows()[0][1];
    ASSERT_EQ(secondRow->GetCount(), 1);
    CMidiRect* second = secondRow->GetItems()[0].get();
    first->SetNextPiece(second);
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
    world.m.document.hints.clear();
    view->OnLButtonDown(0, CPoint(50 + 130, 10));
    view->OnLButtonUp(0, CPoint(50 + 130, 10));
    EXPECT_EQ(world.m.model.GetStartTick(), 240) << "tick 260 on the quarter grid";
    EXPECT_FALSE(note->IsMarked());
    EXPECT_EQ(world.m.document.hints, (std::vector<int>{ 12 }));
}

TEST_F(MidiViewBaseMouseTest, ABandMarksWhatItMeetsAndMovesTheTimeToTheEarliest)
{
    CMidiNote* met = ShowNote();
    CMidiNote* later = world.AddNote(0, 600, 60, 120, 100, false);
    CMidiNote* away = world.AddNote(1, 120, 60, 120, 100, false);
    view->RebuildRects();
    view->OnLButtonDown(0, CPoint(200, 130));
    view->OnMouseMove(0, CPoint(400, 150));
    EXPECT_TRUE(view->IsTracking());
    view->OnLButtonUp(0, CPoint(400, 150));
    EXPECT_FALSE(view->IsTracking());
    EXPECT_TRUE(met->IsMarked());
    EXPECT_TRUE(later->IsMarked());
    EXPECT_FALSE(away->IsMarked());
    EXPECT_EQ(world.m.model.GetStartTick(), 120);
}

TEST_F(MidiViewBaseMouseTest, ADoubleClickOpensTheEventDialogOfEditableTracksOnly)
{
    ShowNote();
    int opened = 0;
    world.dialogs.eventResult = IDCANCEL;
    world.dialogs.onEvent = [&opened](CMidiTrackEvent&, COperationRecorder*) { ++opened; };
    view->OnLButtonDblClk(0, CPoint(170, 148));
    EXPECT_EQ(opened, 1);
    world.m.part->GetTrack(0)->SetEditable(false);
    view->OnLButtonDblClk(0, CPoint(170, 148));
    EXPECT_EQ(opened, 1) << "a drum track's note";
}

// The zoom tool on while a case runs.
struct ZoomToolScope {
    ZoomToolScope() { GetPaletteManager().SetModeFlags(0x800, 0x800); }
    ~ZoomToolScope() { GetPaletteManager().SetModeFlags(0x800, 0); }
};

TEST_F(MidiViewBaseMouseTest, TheZoomToolZoomsBy1Point5AtTheClick)
{
    ShowNote();
    ZoomToolScope tool;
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
    view->TrackHot(CPoint(100, 20));
    ASSERT_EQ(view->GetHotRowBorder(), 0);
    view->OnLButtonDown(0, CPoint(100, 20));
    view->OnMouseMove(0, CPoint(100, 2));
    view->OnLButtonUp(0, CPoint(100, 2));
    EXPECT_EQ(view->GetRulerHeight(), 5);
    view->TrackHot(CPoint(50, 100));
    ASSERT_EQ(view->GetHotMeasureBorder(), 0);
    view->OnLButtonDown(0, CPoint(50, 100));
    view->OnLButtonUp(0, CPoint(80, 100));
    EXPECT_EQ(view->GetRowHeaderWidth(), 80);
}

TEST_F(MidiViewBaseMouseTest, AMeasureBorderDragScalesTheHorizontalZoom)
{
    ShowNote();
    view->TrackHot(CPoint(50 + 240, 10));
    ASSERT_EQ(view->GetHotMeasureBorder(), 1);
    view->OnLButtonDown(0, CPoint(50 + 240, 10));
    view->OnLButtonUp(0, CPoint(50 + 480, 10));
    EXPECT_DOUBLE_EQ(view->GetHorzZoom(), 1.0) << "the first measure now 480 pixels wide";
}

TEST_F(MidiViewBaseMouseTest, TheAutoscrollStepIsHalfTheDistanceBeyondTheGrid)
{
    for (int i = 0; i < 20; ++i)
        world.m.part->AppendSystem(true);
    ShowNote();
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(view->GetAutoScrollDelta(CPoint(30, 100)), CSize(0, 0)) << "not scrolled yet";
    EXPECT_EQ(view->GetAutoScrollDelta(CPoint(200, 100)), CSize(0, 0)) << "inside";
    EXPECT_EQ(view->GetAutoScrollDelta(CPoint(client.right + 10, 100)), CSize(5, 0));
    EXPECT_EQ(view->GetAutoScrollDelta(CPoint(200, client.bottom + 9)), CSize(0, 4));
    view->ScrollToPosition(CPoint(3, 6));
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
    view->OnLButtonDblClk(0, CPoint(50 + 240 + 10, 10));
    EXPECT_EQ(world.dialogs.measureRuns, 1);
    CMidiSystem* second = world.m.part->GetSystemAt(1);
    EXPECT_EQ(second->GetNumerator(), 3);
    EXPECT_EQ(second->GetDenominator(), 8);
    EXPECT_EQ(world.m.part->GetSystemAt(0)->GetNumerator(), 4);
    EXPECT_EQ(world.history.GetUndoCount(), 1);
    EXPECT_EQ(world.LastStepName(), CMidiViewBase::kMeasurePropertiesName);
    world.history.Undo();
    EXPECT_EQ(second->GetNumerator(), 4);
    world.dialogs.answer = false;
    view->OnLButtonDblClk(0, CPoint(50 + 240 + 10, 10));
    EXPECT_EQ(world.history.GetUndoCount(), 0) << "Cancel records nothing";
}

} // namespace
} // namespace ov
