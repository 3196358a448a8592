// The left button and the pointer over the page view, sent as Qt mouse
// events to the test view: handle drags as one undo step, in one row or in
// every row, the velocity and tempo controllers, zoom and scrolling rubber
// bands, leaving the view, and nothing changed while the score plays.

#include "Score/Pagging/ScoreContextPageFixture.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Marks/TempoRubatoChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/SelectionRect.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace ov {
namespace {

// The ids by which the tests recognise an undo step: they are compared with the history's current
// entry after a drag, or with the recorder's step name while the drag is still open.
constexpr UINT kMouseShapeEdit = 44090;
constexpr UINT kMouseChangeVelocity = 44130;
constexpr UINT kMouseEditTempo = 63503;

// The helpers turn chunks and row positions into device pixels, because the mouse events are sent
// in pixels while the layout speaks in row-relative x and position codes. They read the rows of an
// opened page, so a test calls Open before it uses them.
class ScoreContextMouseTest : public test::ScoreContextPageFixture {
protected:
    void Press(CPoint point, Qt::KeyboardModifiers modifiers = {})
    {
        Send(QEvent::MouseButtonPress, point, Qt::LeftButton, modifiers);
    }
    // The left button is passed as held, which makes these moves drags. A test that wants to hover
    // calls Send itself with no button.
    void Move(CPoint point) { Send(QEvent::MouseMove, point, Qt::LeftButton); }
    // No button is passed, since Qt's button state at a release no longer contains the button that
    // was let go.
    void Release(CPoint point) { Send(QEvent::MouseButtonRelease, point, Qt::NoButton); }

    // The first handle of the row whose chunk is a note head, or none.
    CChunkHitArea* NoteHandle(const CENFStaff& row, int skip = 0)
    {
        for (const int index : row.GetHitAreas()) {
            CChunkHitArea* hitArea = score.GetHitAreaPool().FindRecord(index);
            // The order of the tests matters: skip is counted down only once a handle has proved
            // to belong to a note head. With skip = 1 the first head's handle is passed over and
            // the second is returned, however many other handles lie between them.
            if (hitArea != nullptr && dynamic_cast<CNoteChunk*>(hitArea->GetChunk()) != nullptr && skip-- == 0)
                return hitArea;
        }
        return nullptr;
    }

    // The device y of a position code in the row. The drawing context knows
    // the rows of the layout it last registered: after an edit it takes the
    // new layout's rows first, as the next mouse event would.
    int YOf(const CENFStaff* row, int code)
    {
        Context().RefreshIfStale();
        CScoreDrawContext& dc = Context().GetDrawContext();
        dc.SetStaffRow(row);
        return dc.PositionToY(code);
    }
    // The device x of a row-relative layout x.
    int XOf(const CENFStaff* row, int x)
    {
        Context().RefreshIfStale();
        CScoreDrawContext& dc = Context().GetDrawContext();
        dc.SetStaffRow(row);
        // The origin is moved to the row just for the conversion and restored afterwards, so the
        // shared drawing context is left as it was found. ToDeviceX has to be called before
        // PopOrigin, or x would be taken from the wrong origin.
        dc.PushOrigin();
        dc.SetOriginToStaff();
        const int device = dc.ToDeviceX(x);
        dc.PopOrigin();
        return device;
    }

    // The vertical events of the row's first measure that have notes.
    std::vector<CVerticalEventChunk*> EventsOf(const CENFStaff& row)
    {
        std::vector<CVerticalEventChunk*> events;
        for (CScoreObject* object : row.GetMeasures().front()->GetChunks()) {
            auto* event = dynamic_cast<CVerticalEventChunk*>(object);
            // Events without notes are left out, so an index into the result counts note columns
            // and not all the events of the measure.
            if (event != nullptr && event->CountNotes() > 0)
                events.push_back(event);
        }
        return events;
    }

    // The x of the event's controller marker, 2 layout units left of its box. It is relative to
    // the row and goes through XOf before it is used as a pixel.
    int MarkerXOf(const CENFStaff& row, const CVerticalEventChunk* event)
    {
        return score.GetBoxPool().GetRecord(row.FindVerticalEventBox(event)).GetRect().left - 2;
    }
};

TEST_F(ScoreContextMouseTest, ANudgeDragOverSeveralMovesIsOneUndoStep)
{
    Open(kModeNudge);
    CChunkHitArea* handle = NoteHandle(*Row(0, 0));
    ASSERT_NE(handle, nullptr);
    auto* note = dynamic_cast<CNoteChunk*>(handle->GetChunk());
    const int before = note->GetPosition();
    const CPoint at(handle->GetDeviceX(), handle->GetDeviceY());
    const int undone = history.GetUndoCount();

    // The press opens the recorder's transaction, the moves work inside it and the release closes
    // it, which is why the depth goes from 0 to 1 and back to 0.
    Press(at);
    EXPECT_EQ(Context().GetMouseMode(), ScoreContext::kMouseDragging);
    EXPECT_EQ(recorder.GetDepth(), 1);
    // The pointer climbs 6, 12, 18 and 24 pixels above the press, and the release repeats the last
    // point. Device y grows downwards while a note's position grows upwards, so the position must
    // end greater.
    for (int step = 1; step <= 4; ++step)
        Move(CPoint(at.x, at.y - 6 * step));
    Release(CPoint(at.x, at.y - 24));
    EXPECT_EQ(recorder.GetDepth(), 0);
    EXPECT_EQ(Context().GetMouseMode(), ScoreContext::kMouseIdle);
    ASSERT_EQ(history.GetUndoCount(), undone + 1) << "one step for the whole drag";
    EXPECT_EQ(history.GetCurrent()->GetNameId(), kMouseShapeEdit);
    EXPECT_GT(note->GetPosition(), before) << "dragged upwards";

    // A single undo has to bring back the position from before the press, not the one before the
    // last move.
    history.Undo();
    EXPECT_EQ(note->GetPosition(), before);
}

TEST_F(ScoreContextMouseTest, ANudgeClickWithNoHandleNearOpensNoTransaction)
{
    Open(kModeNudge);
    const CENFStaff* row = Row(0, 0);
    // A point on the row's middle line at least 4 pixels from every handle.
    const int y = YOf(row, 0x800400);
    CPoint free(-1, -1);
    // Walks the line pixel by pixel from the row's left edge to its right edge and stops at the
    // first free point; x = -1 means none has been found yet.
    for (int x = XOf(row, 0); x < XOf(row, row->GetRightX() - row->GetLeftX()) && free.x < 0; ++x) {
        bool near = false;
        for (const int index : row->GetHitAreas()) {
            const CChunkHitArea& hitArea = score.GetHitAreaPool().GetRecord(index);
            // A handle is near only when both distances are below 4 pixels. One at the same x but
            // 10 pixels higher does not rule the point out.
            near = near || (std::abs(hitArea.GetDeviceX() - x) < 4 && std::abs(hitArea.GetDeviceY() - y) < 4);
        }
        if (!near)
            free = CPoint(x, y);
    }
    ASSERT_GE(free.x, 0);
    const int undone = history.GetUndoCount();
    Press(free);
    EXPECT_EQ(recorder.GetDepth(), 0);
    EXPECT_EQ(Context().GetMouseMode(), ScoreContext::kMouseIdle);
    Release(free);
    EXPECT_EQ(history.GetUndoCount(), undone);
}

TEST_F(ScoreContextMouseTest, ControlAtThePressMovesTheHandleInEveryRow)
{
    Open(kModeNudge);
    CChunkHitArea* handle = NoteHandle(*Row(0, 0));
    ASSERT_NE(handle, nullptr);
    const int subKind = handle->GetSubKind();
    const int kind = handle->GetKind();
    // The same handle on the second line's upper row.
    CENFStaff* other = Row(1, 0);
    // The row's hit areas are registered before the search, so that the twin can be found among
    // them by the dragged handle's sub kind and kind.
    other->RegisterHitAreas();
    CChunkHitArea* twin = other->FindHitAreaByKind(subKind, kind);
    ASSERT_NE(twin, nullptr);
    const CNoteChunk* twinNote = dynamic_cast<CNoteChunk*>(twin->GetChunk());
    ASSERT_NE(twinNote, nullptr);
    const int twinBefore = twinNote->GetPosition();
    const CPoint at(handle->GetDeviceX(), handle->GetDeviceY());

    Press(at, Qt::ControlModifier);
    // Control changes the mode the press enters: without it the same press on a handle gives
    // kMouseDragging.
    EXPECT_EQ(Context().GetMouseMode(), ScoreContext::kMouseNudging);
    Move(CPoint(at.x, at.y - 12));
    Release(CPoint(at.x, at.y - 12));
    EXPECT_NE(twinNote->GetPosition(), twinBefore) << "the handle moved on the other line too";
    EXPECT_EQ(recorder.GetDepth(), 0);
}

TEST_F(ScoreContextMouseTest, ADraggedSelectedHeadMovesTheOtherSelectedHeads)
{
    Open(kModeNudge);
    CChunkHitArea* handle = NoteHandle(*Row(0, 0));
    ASSERT_NE(handle, nullptr);
    auto* dragged = dynamic_cast<CNoteChunk*>(handle->GetChunk());
    // The head two columns on in the same measure, with its stem.
    std::vector<CVerticalEventChunk*> events = EventsOf(*Row(0, 0));
    // The test takes events[2], so the measure needs at least three events with notes.
    ASSERT_GE(events.size(), 3u);
    auto* otherStem = dynamic_cast<CStemChunk*>(events[2]->GetVoiceChunk(0));
    ASSERT_NE(otherStem, nullptr);
    auto* other = dynamic_cast<CNoteChunk*>(otherStem->GetNote(0));
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, dragged);
    // Both heads are selected together with their stems. The casts give the four pointers one
    // common type, which the braced list needs.
    for (CScoreObject* object : { static_cast<CScoreObject*>(dragged), static_cast<CScoreObject*>(dragged->GetStem()),
                                  static_cast<CScoreObject*>(other), static_cast<CScoreObject*>(otherStem) })
        object->Select();
    const int otherBefore = other->GetPosition() & 0xFFFF;
    const CPoint at(handle->GetDeviceX(), handle->GetDeviceY());

    Press(at);
    // The low 16 bits of a position, shifted left by 8, form a position code. A head at 0x8004
    // lies at 0x800400, the middle line; two steps higher is 0x8006, code 0x800600.
    Move(CPoint(at.x, YOf(Row(0, 0), ((dragged->GetPosition() & 0xFFFF) + 2) << 8)));
    // The release is back at the height of the press, yet the other head is expected to stay two
    // steps up: the move sets the result, not the point of release.
    Release(CPoint(at.x, at.y));
    EXPECT_EQ(other->GetPosition() & 0xFFFF, otherBefore + 2);
}

TEST_F(ScoreContextMouseTest, APressWhilePlayingChangesNothing)
{
    // Playback is linked and running before the page opens, so the press already finds the score
    // playing.
    score.LinkMidi(midi, true);
    midi.playing = true;
    Open(kModeNudge);
    CChunkHitArea* handle = NoteHandle(*Row(0, 0));
    ASSERT_NE(handle, nullptr);
    const CNoteChunk* note = dynamic_cast<CNoteChunk*>(handle->GetChunk());
    const int before = note->GetPosition();
    const CPoint at(handle->GetDeviceX(), handle->GetDeviceY());
    const int undone = history.GetUndoCount();
    Press(at);
    EXPECT_EQ(recorder.GetDepth(), 0);
    Move(CPoint(at.x, at.y - 12));
    Release(CPoint(at.x, at.y - 12));
    EXPECT_EQ(note->GetPosition(), before);
    EXPECT_EQ(history.GetUndoCount(), undone);
}

struct MouseVelocityCase {
    const char* name;
    int code;   // where the line is drawn
    int offset; // pixels above it
    int velocity;
};

TEST_F(ScoreContextMouseTest, AVelocityLineIsOneStepAndSetsTheCrossedEvents)
{
    // The band runs from code 0x7FF900 to 0x800F00, which is 5632 units, or 44 for each velocity
    // step. The middle line is 2816 units up, and 2816 / 44 = 64. The top would come to 128, so a
    // line above it is expected to stop at 127.
    const MouseVelocityCase cases[] = {
        { "above the band's top", 0x800F00, 5, 127 },
        { "along the middle line", 0x800400, 0, 64 },
    };
    Open(kModeInsert);
    Context().SetControllerState(0x11);
    // The first flag turns on velocity editing and the second tempo editing; the tempo test passes
    // them the other way round.
    Context().SetControllerEditing(true, false);
    view->PaintAllPages();
    CENFStaff* row = Row(0, 0);
    const std::vector<CVerticalEventChunk*> events = EventsOf(*row);
    ASSERT_GE(events.size(), 3u);
    // The line starts 3 pixels before the first event's marker and ends 3 pixels after the
    // third's, so it crosses all three.
    const int from = XOf(row, MarkerXOf(*row, events[0])) - 3;
    const int to = XOf(row, MarkerXOf(*row, events[2])) + 3;
    for (const MouseVelocityCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        const int y = YOf(row, entry.code) - entry.offset;
        const int undone = history.GetUndoCount();
        Press(CPoint(from, y));
        EXPECT_EQ(Context().GetMouseMode(), ScoreContext::kMouseVelocity);
        Move(CPoint((from + to) / 2, y));
        Move(CPoint(to, y));
        Release(CPoint(to, y));
        for (std::size_t index = 0; index < 3; ++index)
            EXPECT_EQ(events[index]->GetAverageVelocity(), entry.velocity) << index;
        ASSERT_EQ(history.GetUndoCount(), undone + 1);
        EXPECT_EQ(history.GetCurrent()->GetNameId(), kMouseChangeVelocity);
        // Undoing the step gives the next case the original velocities and leaves the count of
        // undo steps comparable.
        history.Undo();
    }
}

TEST_F(ScoreContextMouseTest, ATempoPressOutsideTheBandOpensTheStepAndInsertsNothing)
{
    Open(kModeInsert);
    Context().SetControllerState(0x21);
    Context().SetControllerEditing(false, true);
    view->PaintAllPages();
    // Counts the rubato marks in the first measure of each system across the page's columns, so a
    // mark inserted in a wrong column would be noticed too.
    const auto rubatoMarks = [this] {
        int count = 0;
        for (int column = 0; column < kPageMeasures; ++column) {
            for (CScoreObject* object : part->GetSystemManager()->GetSystem(column)->GetMeasure(0)->GetChunks())
                count += dynamic_cast<CTempoRubatoChunk*>(object) != nullptr ? 1 : 0;
        }
        return count;
    };
    CENFStaff* row = Row(0, 0);
    // 40 pixels below the band's bottom, code 0x7FF900.
    const CPoint below(XOf(row, 5000), YOf(row, 0x7FF900) + 40);
    Press(below);
    EXPECT_EQ(Context().GetMouseMode(), ScoreContext::kMouseTempo);
    // The transaction is open although the press inserted nothing; the release must still close
    // it.
    EXPECT_EQ(recorder.GetDepth(), 1);
    EXPECT_EQ(recorder.GetStepName(), kMouseEditTempo);
    EXPECT_EQ(rubatoMarks(), 0);
    Release(below);
    EXPECT_EQ(recorder.GetDepth(), 0);

    // Inside the band the press inserts a hidden point.
    const CPoint inside(XOf(Row(0, 0), 5000), YOf(Row(0, 0), 0x800400));
    Press(inside);
    Release(inside);
    // A total of one also shows that the earlier press outside the band left no mark behind.
    EXPECT_EQ(rubatoMarks(), 1);
}

TEST_F(ScoreContextMouseTest, AZoomBandEndsInOneZoomToItsCorners)
{
    Open(kModeZoom);
    Press(CPoint(100, 120));
    EXPECT_EQ(Context().GetMouseMode(), ScoreContext::kMouseZoomIn);
    Move(CPoint(200, 180));
    Move(CPoint(300, 250));
    Release(CPoint(300, 250));
    // The moves in between only stretch the band. One zoom is recorded, and its corners are the
    // press and the release.
    ASSERT_EQ(view->zooms.size(), 1u);
    EXPECT_EQ(view->zooms[0], CRect(100, 120, 300, 250));
    EXPECT_EQ(Context().GetRubberBand(), nullptr);
    EXPECT_EQ(Context().GetMouseMode(), ScoreContext::kMouseIdle);
}

TEST_F(ScoreContextMouseTest, ABandPastTheRightEdgeScrollsByHalfTheDistancePerTick)
{
    Open(kModeZoom, 2.0, CSize(400, 300));
    Press(CPoint(100, 100));
    // x = 460 lies beyond the right edge of the 400 wide view, while y = 150 stays inside its
    // height, so the scrolling is purely horizontal.
    Move(CPoint(460, 150));
    ASSERT_FALSE(view->startedTimers.empty());
    EXPECT_EQ(view->startedTimers.back().first, 2u);
    ASSERT_NE(Context().GetRubberBand(), nullptr);
    const CRect client = view->GetContextClientRect();
    EXPECT_EQ(Context().GetRubberBand()->GetCurrent().pixel.x, client.right - 2) << "kept inside the view";
    // Earlier scrolls are dropped so that the counts below cover just the ticks.
    view->scrolls.clear();
    // The tick is delivered by a direct call, so the test does not wait for a real timer.
    Context().OnTimer(2);
    ASSERT_EQ(view->scrolls.size(), 1u);
    // With the client's right edge at 400 this is (460 - 400) / 2 = 30. The recorded points are
    // scroll positions and not distances, so the second tick is expected at 60.
    const int half = (460 - static_cast<int>(client.right)) / 2;
    EXPECT_EQ(view->scrolls[0].point.x, half);
    EXPECT_EQ(view->scrolls[0].point.y, 0);
    EXPECT_TRUE(view->scrolls[0].companion);
    Context().OnTimer(2);
    ASSERT_EQ(view->scrolls.size(), 2u);
    EXPECT_EQ(view->scrolls[1].point.x, 2 * half) << "the pointer stays beyond the edge";
    Release(CPoint(460, 150));
    EXPECT_EQ(view->stoppedTimers.back(), 2u);
}

TEST_F(ScoreContextMouseTest, LeavingTheViewClearsTheHighlight)
{
    Open(kModeInsert);
    CENFStaff* row = Row(0, 0);
    const std::vector<CVerticalEventChunk*> events = EventsOf(*row);
    ASSERT_FALSE(events.empty());
    // The stem's box of the first event.
    CChunk* stem = events[0]->GetVoiceChunk(0);
    CChunkBox* box = stem->FindBox(row);
    ASSERT_NE(box, nullptr);
    const CRect rect = box->GetRect();
    // The middle of the stem's box. The box's x values are row-relative and its y values are
    // position codes, hence the two different conversions.
    const CPoint over(XOf(row, (rect.left + rect.right) / 2), YOf(row, (rect.top + rect.bottom) / 2));
    // With Control every chunk answers the hit test.
    Send(QEvent::MouseMove, over, Qt::NoButton, Qt::ControlModifier);
    ASSERT_NE(Context().GetCurrentBox(), nullptr);
    // The chunk is remembered before the pointer leaves, so that the same chunk can be checked
    // afterwards.
    CChunk* highlighted = Context().GetCurrentBox()->GetChunk();
    EXPECT_TRUE(highlighted->IsHighlighted());
    QEvent leave(QEvent::Leave);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and its effect can be checked on the next line.
    QApplication::sendEvent(view->Viewport(), &leave);
    EXPECT_FALSE(highlighted->IsHighlighted());
}

} // namespace
} // namespace ov
