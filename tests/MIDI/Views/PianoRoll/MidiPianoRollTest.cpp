// The piano roll in a document window over a small MIDI-only model: the
// track it opens on, the zoom to the track's pitch range, the note bars and
// their thickness, the keyboard read back from the window, the selection
// band that clears the marks first, and the shown track removed.

#include "MIDI/Views/PianoRoll/MidiPianoRoll.h"

#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/MidiHints.h"
#include "MIDI/MidiRecordTargets.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/NoteGroups/MidiNoteGroup.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "MIDI/Views/PianoRoll/MidiPChRect.h"
#include "MIDI/Views/MidiViewBaseFixture.h"
#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/Views/MidiViewTestSupport.h"
#include "MIDI/Views/MidiViewWorldFixture.h"
#include "UI/ViewWindowFixture.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <algorithm>

namespace ov {
namespace {

// A performance group that made notes (a trill's).
class GeneratingGroup : public CMidiNoteGroup {
public:
    // The other overrides do nothing, so this group can stand on a test's stack and be set on a
    // note without changing the measure or tracking its events.
    GeneratingGroup() : CMidiNoteGroup(kTrill, -1) {}
    LONG GetStartTime() const override { return 0; }
    void Apply(CMidiMeasure& /*measure*/) override {}
    void OnEventDestroyed(CMidiTrackEvent& /*event*/) override {}
};

// The instrument's display colour as the window shows it.
QRgb Shown(COLORREF colour)
{
    // A COLORREF keeps red in its low byte and QRgb keeps blue there, so the bytes are taken apart
    // and put back in Qt's order: 0x0000FF, a full red, becomes 0xFF0000. The mask drops the alpha
    // byte, so pixels compared with this must be masked with 0xFFFFFF too.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF).rgb() & 0xFFFFFF;
}

// Fixture with a piano roll of 600 by 800 client pixels over the world's model. Tests put events
// into the model first, call Show, and then read bars, zoom, scroll position or pixels. Model
// coordinates are ticks across and 256 units a pitch row down, with pitch 127 on top, so pitch p's
// row has its middle at 32640 - 256 * p.
class MidiPianoRollTest : public MidiViewWorldFixture<CMidiPianoRoll> {
protected:
    MidiPianoRollTest() : MidiViewWorldFixture(RUNTIME_CLASS(CMidiPianoRoll)) {}

    void SetUp() override
    {
        MidiViewWorldFixture::SetUp();
        SetClientSize(600, 800);
    }

    // Call it after the events are added: the tests look up bars and pixels straight after it. It
    // also fits the vertical zoom to the track's pitches, so a test that needs a fixed scale sets
    // its own zoom afterwards.
    void Show(CMidiTrack* track)
    {
        view->SetPart(nullptr);
        view->SetTrack(track);

        view->RebuildRects();
        view->RecalcLayout();
        view->Repaint();
        Settle();
    }
    QImage Picture() const { return Viewport()->grab().toImage(); }
    // A program change of the world's instrument at the absolute tick.
    CMidiProgramChange* AddProgramChange(int trackIndex, LONG tick)
    {
        // The result is used unchecked, so the tick must lie in a measure of the track.
        CMidiMeasure& measure = *world.m.part->GetTrack(trackIndex)->GetMeasureAtTick(tick, false);
        auto* change = new CMidiProgramChange(world.m.model.NewId());
        change->SetInstrument(world.instrument);
        // An event's times count from the start of its measure. Measures here last 480 ticks, so
        // tick 600 would be stored as 120 in the second one, while tick 240 stays 240.
        const LONG within = tick - measure.GetSystem()->GetStartTick();
        change->SetTimes(within, within);
        measure.AddEvent(*change);
        return change;
    }
    // A client point inside the triangle of a program change at the tick:
    // two pixels below its top edge, which lies at the ruler's middle.
    CPoint MarkerPoint(LONG tick) const
    {
        // Just x comes from the model. The marker hangs in the ruler, so its y follows from the
        // ruler's height and doesn't change with the vertical scroll or zoom.
        return CPoint(view->ModelToClient(tick, 0).x, view->GetRulerHeight() / 2 + 2);
    }
    // The grid's height in pixels (the client below the ruler).
    int GridHeight() const
    {
        CRect client;
        view->GetClientRect(&client);
        return client.Height() - view->GetRulerHeight();
    }
};

TEST_F(MidiPianoRollTest, ItOpensOnTheFirstTrackThatIsNotKeptApart)
{
    world.m.model.SetFirstTrackApart(true);
    view->SetPart(world.m.part);
    EXPECT_EQ(view->GetTrack(), world.m.part->GetTrack(1));
    EXPECT_EQ(view->GetRowCount(), 128);
    // Taking the part away first makes the second SetPart choose a track afresh; track 1 is still
    // the shown one from above.
    view->SetPart(nullptr);
    world.m.model.SetFirstTrackApart(false);
    view->SetPart(world.m.part);
    EXPECT_EQ(view->GetTrack(), world.m.part->GetTrack(0)) << "a format-0 file";
    CString title;
    view->GetParentFrame()->GetWindowText(title);
    EXPECT_NE(title.Find(" : "), -1) << title.ToStdString();
}

TEST_F(MidiPianoRollTest, TheTrackIsZoomedToItsPitchRange)
{
    // The expected rows are one more than the pitches in the range: 40 to 100 are 61 pitches and
    // give 62 rows. The full range stops at the 128 rows there are, and a track without notes gets
    // 26 rows from pitch 72 down.
    const struct {
        int lowest;
        int highest;  // -1: no notes
        int rows;
        int top;
    } cases[] = {
        { 0, -1, 26, 72 },
        { 40, 100, 62, 100 },
        { 0, 127, 128, 127 },
    };
    // Each case fills a track of its own, 1 to 3, so the notes of one case can't widen the pitch
    // range of the next.
    int index = 1;
    for (const auto& c : cases) {
        CMidiTrack* track = world.m.part->GetTrack(index);
        if (c.highest >= 0) {
            // The two notes start in different measures, so the range has to be gathered over the
            // track and not from its first measure alone.
            world.AddNote(index, 0, c.lowest, 120, 100, false);
            world.AddNote(index, 480, c.highest, 120, 100, false);
        }
        Show(track);
        // The rows fill the grid's height: 62 rows are 15872 units, so a grid of 744 pixels would
        // give 0.046875. The floor of 0.02 matters for low windows; with 128 rows it takes over
        // below about 655 pixels.
        const double zoom = std::max(0.02, GridHeight() / (c.rows * 256.0));
        EXPECT_DOUBLE_EQ(view->GetVertZoom(), zoom) << c.rows;
        // The view starts half a row above the highest pitch. For pitch 100 that is 26.5 rows
        // down; for pitch 127 it comes out negative, and the clamp below turns it into 0.
        const int top = static_cast<int>((127 - c.top - 0.5) * 256 * zoom);
        // A scroll position can't go past the point where the last row meets the window's bottom,
        // and it is 0 when the whole height fits.
        const int limit = std::max(0, static_cast<int>(view->GetTotalSize().cy) - GridHeight());
        EXPECT_NEAR(view->GetScrollPosition().cy, std::clamp(top, 0, limit), 1) << c.rows;
        ++index;
    }
}

TEST_F(MidiPianoRollTest, ANoteIsABarAsThickAsItIsLoud)
{
    // AddNote takes track, start tick, pitch, length, velocity and whether the note is marked. The
    // two notes use the ends of the velocity range, 0 and 127, for the thinnest and the thickest
    // bar.
    CMidiNote* quiet = world.AddNote(1, 0, 60, 120, 0, false);
    CMidiNote* loud = world.AddNote(1, 120, 62, 240, 127, false);
    Show(world.m.part->GetTrack(1));
    CMidiRect* rect = quiet->GetViewRect(view);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->Height(), 6);
    // Half of the height of 6 is added to the top to get the bar's middle: for pitch 60 that is
    // 32640 - 15360 = 17280.
    EXPECT_EQ(rect->top + 3, 32640 - 256 * 60) << "centred on its row";
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->right, 120);
    ASSERT_NE(loud->GetViewRect(view), nullptr);
    // At velocity 127 the bar is as tall as a whole pitch row.
    EXPECT_EQ(loud->GetViewRect(view)->Height(), 256);
    EXPECT_EQ(view->GetRows().size(), 1u) << "one row list as tall as all pitches";
    EXPECT_EQ(view->GetRows()[0][0]->Height(), 128 * 256);
    EXPECT_EQ(view->GetLane().size(), view->GetRows()[0].size());
}

TEST_F(MidiPianoRollTest, ANoteWithoutLengthHidesItselfAndTheRestOfItsMeasure)
{
    CMidiNote* before = world.AddNote(1, 0, 60, 120, 90, false);
    CMidiNote* empty = world.AddNote(1, 120, 62, 120, 90, false);
    CMidiNote* after = world.AddNote(1, 240, 64, 120, 90, false);
    // With 480 ticks to a measure, the note at 240 still shares the measure of the empty one,
    // while this one opens the second measure and must keep its bar.
    CMidiNote* nextMeasure = world.AddNote(1, 480, 65, 120, 90, false);
    // The length is taken away after the note is in its measure and before Show, so the rects are
    // built with a note of length 0 between two ordinary ones.
    empty->SetDurations(0, 0);
    Show(world.m.part->GetTrack(1));
    EXPECT_NE(before->GetViewRect(view), nullptr);
    EXPECT_EQ(empty->GetViewRect(view), nullptr);
    EXPECT_EQ(after->GetViewRect(view), nullptr);
    EXPECT_NE(nextMeasure->GetViewRect(view), nullptr);
}

TEST_F(MidiPianoRollTest, ANoteOverABarlineIsOneChainOfBars)
{
    // Starting at 360 with 240 ticks, the note ends at 600 and crosses the barline at 480, so it
    // needs a piece in each of two measures.
    CMidiNote* note = world.AddNote(1, 360, 60, 240, 90, false);
    Show(world.m.part->GetTrack(1));
    CMidiRect* first = note->GetViewRect(view);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetNextPiece(), nullptr);
    // The pieces must be linked both ways, so that the whole note can be found from either of
    // them.
    EXPECT_EQ(first->GetNextPiece()->GetPrevPiece(), first);
    // The chain's rect spans the pieces from 360 to 600 at the height of the first one, which
    // holds just when both pieces have the same top and bottom.
    EXPECT_EQ(first->GetChainRect(), CRect(360, first->top, 600, first->bottom));
}

TEST_F(MidiPianoRollTest, TheKeyboardHasBlackAndWhiteKeys)
{
    // The pitches cover the places where the pattern breaks: E and F (64, 65) are white neighbours
    // with no black key between them, and 70 and 71 end the octave.
    const struct {
        int pitch;
        bool black;
    } keys[] = { { 60, false }, { 61, true }, { 64, false }, { 65, false }, { 66, true }, { 70, true }, { 71, false } };
    for (const auto& key : keys)
        EXPECT_EQ(CMidiPianoRoll::IsBlackKey(key.pitch), key.black) << key.pitch;

    // Velocity 127 makes the bar fill its row and 480 ticks make it long, so the colour read
    // further down lies well inside it.
    world.AddNote(1, 0, 60, 480, 127, false);
    Show(world.m.part->GetTrack(1));
    // A vertical zoom of 0.1 makes a row 25.6 pixels high. It has to follow Show, which would
    // replace it with the zoom fitted to the track.
    view->SetZoom(0.25, 0.1);
    // Pitch 72's row comes to the top of the grid: 55 rows of 25.6 pixels are 1408. Pitches 60 to
    // 62 then lie 10 to 12 rows below it, inside the window.
    view->ScrollToPosition(CPoint(0, static_cast<int>((127 - 72) * 256 * 0.1)));
    view->Repaint();
    Settle();
    const QImage image = Picture();
    // Pitch p's row middle in client pixels.
    const auto middle = [this](int pitch) { return view->ModelToClient(0, 32640 - 256 * pitch).y; };
    // At x = 30 the pixel lies on the black key. At x = 90 it is past that key's end, where the
    // white keys C and D meet at the middle of C#'s row; that's why the white of a key is looked
    // for 5 pixels lower.
    EXPECT_EQ(qGray(image.pixel(30, middle(61))), 0) << "C# is black";
    EXPECT_GT(qGray(image.pixel(90, middle(61) + 5)), 200) << "the white key beside it";
    EXPECT_LT(qGray(image.pixel(90, middle(61))), 60) << "the border of the white keys beside it";
    EXPECT_GT(qGray(image.pixel(30, middle(62) + 3)), 200) << "D is white";
    // Tick 240 is halfway along the bar of 480 ticks, away from both of its ends.
    const QRgb bar = image.pixel(view->ModelToClient(240, 0).x, middle(60));
    EXPECT_EQ(bar & 0xFFFFFF, Shown(world.instrument->GetColor())) << "the bar in its instrument's colour";
}

TEST_F(MidiPianoRollTest, AProgramChangeIsATriangleHangingFromTheRulersMiddle)
{
    AddProgramChange(1, 240);
    Show(world.m.part->GetTrack(1));
    ASSERT_EQ(view->GetLane().size(), 4u);
    // Tick 240 lies in the first measure, so the marker must be an item of the lane's first rect.
    ASSERT_EQ(view->GetLane()[0]->GetItems().size(), 1u);
    const QImage image = Picture();
    const CPoint inside = MarkerPoint(240);
    // The triangle's height is taken as 55 percent of the ruler's. The points below are counted
    // from the inside point, which is itself 2 pixels under the top edge: height - 6 more pixels
    // end 4 above the apex.
    const int height = static_cast<int>(view->GetRulerHeight() * 0.55);
    EXPECT_EQ(image.pixel(inside.x, inside.y) & 0xFFFFFF, Shown(world.instrument->GetColor())) << "its apex column";
    EXPECT_EQ(image.pixel(inside.x, inside.y + height - 6) & 0xFFFFFF, Shown(world.instrument->GetColor()))
        << "near its apex";
    // Two pixels above the apex the triangle is narrow, so a point almost half its height to the
    // right is outside it. A rectangle of the same size would fail here.
    EXPECT_NE(image.pixel(inside.x + height / 2 - 1, inside.y + height - 4) & 0xFFFFFF,
              Shown(world.instrument->GetColor()))
        << "outside the slanted side";
    // Four pixels up from the inside point is 2 pixels above the top edge.
    EXPECT_NE(image.pixel(inside.x, inside.y - 4) & 0xFFFFFF, Shown(world.instrument->GetColor()))
        << "above its top edge";
}

TEST_F(MidiPianoRollTest, ATrillsNotesShowOnlyInThePerformedValues)
{
    GeneratingGroup group;
    CMidiNote* written = world.AddNote(1, 0, 60, 240, 90, false);
    CMidiNote* played = world.AddNote(1, 240, 62, 60, 90, false);
    // The group on the note is what sets it apart from the written one; both are otherwise
    // ordinary notes of the track.
    played->SetGeneratingGroup(&group);
    Show(world.m.part->GetTrack(1));
    EXPECT_NE(written->GetViewRect(view), nullptr);
    EXPECT_EQ(played->GetViewRect(view), nullptr) << "time mode 1 hides what the rules made";
    view->SetTimeMode(0);
    view->RebuildRects();
    EXPECT_NE(written->GetViewRect(view), nullptr);
    EXPECT_NE(played->GetViewRect(view), nullptr) << "time mode 0 shows it";
    view->SetTimeMode(1);
    view->RebuildRects();
    // The group ends with this function while the note stays in the fixture's model, so the note
    // must let go of it here or it would keep a pointer to a dead object.
    played->SetGeneratingGroup(nullptr);
}

TEST_F(MidiPianoRollTest, ABandClearsTheMarksFirst)
{
    CMidiNote* met = world.AddNote(1, 0, 60, 120, 90, false);
    // This note is marked beforehand and sits on a track that isn't shown, so losing its mark
    // proves that the marks are cleared beyond the shown track.
    CMidiNote* other = world.AddNote(2, 0, 60, 120, 90, true);
    Show(world.m.part->GetTrack(1));
    CMidiRect* rect = met->GetViewRect(view);
    ASSERT_NE(rect, nullptr);
    const CRect pixels = view->ModelToClientRect(rect->GetChainRect());
    // The band is 2 pixels larger than the bar on each side, so rounding between model and pixels
    // can't leave part of the bar outside.
    view->SelectInRect(CRect(pixels.left - 2, pixels.top - 2, pixels.right + 2, pixels.bottom + 2));
    EXPECT_TRUE(met->IsMarked());
    EXPECT_FALSE(other->IsMarked());
}

TEST_F(MidiPianoRollTest, RemovingTheShownTrackShowsTheNextOne)
{
    Show(world.m.part->GetTrack(1));
    // Only the hint is sent and the track stays in the part. The view has to act on the hint alone
    // and go to track 2, the one after the track that is named.
    CMidiTrackRemoveHint removing(*world.m.part->GetTrack(1), world.m.part->GetTrack(1)->GetId());
    view->OnUpdate(nullptr, 4, &removing);
    EXPECT_EQ(view->GetTrack(), world.m.part->GetTrack(2));
    CMidiTrackRemoveHint another(*world.m.part->GetTrack(3), world.m.part->GetTrack(3)->GetId());
    view->OnUpdate(nullptr, 4, &another);
    EXPECT_EQ(view->GetTrack(), world.m.part->GetTrack(2)) << "another track's removal";
}

TEST_F(MidiPianoRollTest, SnappingMovesTheTracksMarkedEventsInOneStep)
{
    // One note for each reason to move or stay: marked on the shown track, unmarked on the shown
    // track, and marked on another track.
    world.AddNote(1, 130, 60, 100, 90, true);
    world.AddNote(1, 250, 62, 100, 90, false);
    world.AddNote(2, 130, 64, 100, 90, true);
    Show(world.m.part->GetTrack(1));
    const auto before = world.Notes();
    // The command sets the model's snap to 120 ticks and moves the notes in the same call. Start
    // and length both go to the grid: 130 becomes 120, and the length of 100 becomes 120.
    view->OnSnap(22406);
    EXPECT_EQ(world.m.model.GetSnapTicks(), 120);
    EXPECT_EQ(world.Notes(), (std::vector<std::vector<LONG>>{
                                 { 1, 120, 60, 90, 120 }, { 1, 250, 62, 90, 100 }, { 2, 130, 64, 90, 100 } }))
        << "the marked note of the shown track only";
    EXPECT_EQ(world.LastStepName(), 44198u);
    // One undo must bring back the start and the length together and leave nothing more to undo.
    ASSERT_EQ(world.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(world.Notes(), before);
    EXPECT_FALSE(world.history.CanUndo());
}

TEST_F(MidiPianoRollTest, CommandsStepTracksAndSelectTheShownTrack)
{
    CMidiNote* shown = world.AddNote(1, 0, 60, 120, 90, false);
    CMidiNote* other = world.AddNote(2, 0, 60, 120, 90, true);
    Show(world.m.part->GetTrack(1));
    // This one state object serves the later commands too. Each update handler is expected to
    // write its own answer over the one before.
    auto state = test::CommandState(32808);
    view->OnUpdateNextTrack(&state);
    EXPECT_TRUE(state.m_bEnabled);
    view->OnNextTrack();
    EXPECT_EQ(view->GetTrack(), world.m.part->GetTrack(2));
    view->OnPreviousTrack();
    EXPECT_EQ(view->GetTrack(), world.m.part->GetTrack(1));

    view->OnSelectAll();
    EXPECT_TRUE(shown->IsMarked());
    EXPECT_FALSE(other->IsMarked()) << "only the shown track";
    // Cut is enabled here because OnSelectAll has just marked a note of the shown track.
    view->OnUpdateCut(&state);
    EXPECT_TRUE(state.m_bEnabled);
    view->SetTimeMode(0);
    view->OnUpdateCut(&state);
    EXPECT_FALSE(state.m_bEnabled) << "mode 0 edits nothing";
    view->SetTimeMode(1);

    view->OnUpdateRecord(&state);
    EXPECT_FALSE(state.m_bEnabled);
    EXPECT_EQ(state.m_nCheck, 0);

    view->OnUpdateDeleteTrack(&state);
    EXPECT_TRUE(state.m_bEnabled) << "the part can lose a track";
}

// Mouse drags at one pixel a tick and 25.6 pixels a pitch row, the
// quarter snap (120 ticks), on a note of track 1 from tick 130 to 330 at
// pitch 60, velocity 100.
class MidiPianoRollDragTest : public MidiPianoRollTest {
protected:
    void SetUp() override
    {
        MidiPianoRollTest::SetUp();
        note = world.AddNote(1, 130, 60, 200, 100, false);
        world.m.model.SetSnap(22406);
        Show(world.m.part->GetTrack(1));
        // Show comes first because it fits the zoom to the track; the fixed scale the drags count
        // on has to be set after it.
        view->SetZoom(1.0, 0.1);
        // Pitch 70's row comes to the top: 57 rows of 25.6 pixels are 1459. Pitch 60's row then
        // begins about 256 pixels down the grid, with room to drag both ways.
        view->ScrollToPosition(CPoint(0, static_cast<int>((127 - 70) * 25.6)));
        Settle();
    }
    // The client point of a tick at the middle of pitch 60's row, moved by
    // the pixels down.
    CPoint At(LONG tick, int down = 0) const
    {
        const CPoint point = view->ModelToClient(tick, 32640 - 256 * 60);
        return CPoint(point.x, point.y + down);
    }
    void Drag(CPoint from, CPoint to)
    {
        // The press acts on the bar and zone found under the pointer before it, so the hot zone is
        // worked out first at the same point. Leaving this out would start the drag from whatever
        // was hot earlier.
        view->TrackHot(from);
        view->OnLButtonDown(0, from);
        view->OnMouseMove(0, to);
        view->OnLButtonUp(0, to);
    }
    // Gives one note as track, start, pitch, velocity and length. An index past the end gives an
    // empty list, so a missing note shows up as a failed comparison and not as a read out of
    // bounds.
    std::vector<LONG> Note(int index = 0) const
    {
        const auto notes = world.Notes();
        return static_cast<std::size_t>(index) < notes.size() ? notes[static_cast<std::size_t>(index)]
                                                               : std::vector<LONG>{};
    }

    CMidiNote* note = nullptr;
};

TEST_F(MidiPianoRollDragTest, TimeDragsSnapAndKeepTheOtherEnd)
{
    // The top edge of a note of velocity 100 lies 100 units above its row's
    // middle: 10 pixels.
    const struct {
        // The points are rounded to multiples of 120. A start let go at 150 rounds to 120, the
        // grid point nearest the old start as well, and the note stays at 130. At 230 it becomes
        // 240, which leaves 330 - 240 = 90 ticks. At 400 it would be 360, past the end at 330, so
        // nothing changes. Moving the body by 230 ticks brings 130 to 360 and keeps the length.
        const char* name;
        int zoneX;  // the tick pressed (its edge or body)
        LONG to;    // the tick let go
        std::vector<LONG> after;  // track, start, pitch, velocity, length
    } cases[] = {
        { "start to 150 keeps 130", 130, 150, { 1, 130, 60, 100, 200 } },
        { "start to 230 snaps to 240", 130, 230, { 1, 240, 60, 100, 90 } },
        { "start past the end stays", 130, 400, { 1, 130, 60, 100, 200 } },
        { "end to 470 snaps to 480", 330, 470, { 1, 130, 60, 100, 350 } },
        { "end before the start stays", 330, 100, { 1, 130, 60, 100, 200 } },
        { "move by 230 snaps to 360", 230, 460, { 1, 360, 60, 100, 200 } },
    };
    const auto before = world.Notes();
    for (const auto& c : cases) {
        const int undo = world.history.GetUndoCount();
        // Both points lie at the middle of the row, so the pitch can't change along with the time.
        Drag(At(c.zoneX), At(c.to));
        EXPECT_FALSE(view->IsTracking()) << c.name;
        EXPECT_EQ(Note(), c.after) << c.name;
        // The undo count tells the two outcomes apart: a changed note must add exactly one step,
        // and a drag that ends where it began must add none.
        if (c.after != before[0]) {
            EXPECT_EQ(world.history.GetUndoCount(), undo + 1) << c.name;
            ASSERT_EQ(world.history.Undo(), COperationHistory::EStepResult::Done) << c.name;
        } else {
            EXPECT_EQ(world.history.GetUndoCount(), undo) << c.name << ": an empty step is dropped";
        }
        EXPECT_EQ(world.Notes(), before) << c.name;
        // The undo has put the note back, so the view is updated before the next case presses on
        // the bar at its old place.
        view->OnUpdate(nullptr, 0, nullptr);
    }
}

TEST_F(MidiPianoRollDragTest, AClickSelectsOnlyTheNoteAndMovesTheTimeToIt)
{
    CMidiNote* other = world.AddNote(2, 0, 60, 120, 90, true);
    // Pressing and letting go at one point makes it a click. The point is in the note's body, away
    // from the edges at 130 and 330.
    Drag(At(230), At(230));
    EXPECT_TRUE(note->IsMarked());
    EXPECT_FALSE(other->IsMarked());
    // The note's start of 130 rounds to 120. The pressed tick 230 would have given 240, so this
    // also shows which of the two is used.
    EXPECT_EQ(world.m.model.GetStartTick(), 120) << "its start on the quarter grid";
    EXPECT_EQ(world.history.GetUndoCount(), 0);
}

TEST_F(MidiPianoRollDragTest, VelocityFollowsThePixelsOverTheZoomWithinItsRange)
{
    const CPoint top = At(230, -10);
    view->TrackHot(top);
    // The rest of the test makes sense just for the velocity zone; another zone would change time
    // or pitch instead.
    ASSERT_EQ(view->GetHotZone(), CMidiViewBase::kZoneTop);
    view->OnLButtonDown(0, top);
    view->OnMouseMove(0, CPoint(top.x, top.y - 2));
    EXPECT_EQ(note->GetVelocity(), 120) << "2 pixels at 0.1 are 20";
    view->OnMouseMove(0, CPoint(top.x, top.y - 20));
    EXPECT_EQ(note->GetVelocity(), 127) << "never above 127";
    // The pointer goes from 2 pixels above the press, the last place within the range, to 5 below
    // it: 7 pixels, or 70 steps, off 127. The 18 pixels of overshoot in between don't count.
    view->OnMouseMove(0, CPoint(top.x, top.y + 5));
    EXPECT_EQ(note->GetVelocity(), 57) << "counted from where the range last held: 127 - 70";
    // Another 15 pixels down would take off 150, more than the 57 that are left.
    view->OnMouseMove(0, CPoint(top.x, top.y + 20));
    EXPECT_EQ(note->GetVelocity(), 0) << "never below 0";
    view->OnLButtonUp(0, CPoint(top.x, top.y + 20));
    // The four moves belong to one drag and must be undone as one step.
    EXPECT_EQ(world.history.GetUndoCount(), 1);
    ASSERT_EQ(world.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(note->GetVelocity(), 100);
}

TEST_F(MidiPianoRollDragTest, APitchDragSoundsTheNewPitch)
{
    CRecordingMidiPlayback playback;
    const auto before = world.Notes();
    // 26 pixels up are just over one row of 25.6, so the pitch rises by one; the tick stays the
    // same, so the start remains 130.
    Drag(At(230), At(230, -26));
    EXPECT_EQ(Note(), (std::vector<LONG>{ 1, 130, 61, 100, 200 }));
    // One call is expected: the old pitch isn't sounded on the press, nor the new one again on
    // release.
    EXPECT_EQ(playback.calls, (std::vector<std::string>{ "preview 61" }));
    EXPECT_EQ(world.history.GetUndoCount(), 1);
    ASSERT_EQ(world.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(world.Notes(), before);
}

TEST_F(MidiPianoRollDragTest, TheRightButtonDrawsANewNote)
{
    const auto before = world.Notes();
    // 100 pixels up are 3.9 rows; counted from the middle of pitch 60's row that ends within pitch
    // 64's. Tick 2 rounds down to 0.
    const CPoint from = At(2, -100);  // pitch 64, tick 0 on the grid
    view->TrackHot(from);
    view->OnRButtonDown(0, from);
    view->OnRButtonUp(0, from);
    EXPECT_EQ(world.Notes(), before) << "a click makes no note";
    view->OnRButtonDown(0, from);
    view->OnMouseMove(0, At(480, -100));
    view->OnRButtonUp(0, At(480, -100));
    ASSERT_EQ(world.Notes().size(), 2u);
    // The new note starts before the fixture's note at 130 and so comes first in the list. Its
    // length runs from the grid point of the press to that of the release, 480 ticks.
    EXPECT_EQ(Note(0), (std::vector<LONG>{ 1, 0, 64, 85, 480 }));
    const auto* made = dynamic_cast<const CMidiNote*>(world.m.part->GetTrack(1)->GetFirstMeasure()->GetEvents().front());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetVoice(), 0);
    EXPECT_TRUE(made->IsMarked());
    EXPECT_EQ(world.history.GetUndoCount(), 1);
    ASSERT_EQ(world.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(world.Notes(), before);
}

TEST_F(MidiPianoRollDragTest, TheHorizontalWheelStepsTwentyLines)
{
    const CSize line = view->GetLineSize();
    // With a line step of 0 the comparison below would hold without any scrolling.
    ASSERT_GT(line.cx, 0);
    const LONG before = view->GetScrollPosition().cx;
    view->OnMouseWheel(0x8000, -120, CPoint(300, 300));
    EXPECT_EQ(view->GetScrollPosition().cx, before + 20 * line.cx);
    EXPECT_EQ(view->GetLineSize(), line) << "the line step comes back";
}

TEST_F(MidiPianoRollDragTest, TheKeyboardsBordersLieBetweenWhiteKeys)
{
    // A key's middle and its borders in client pixels (25.6 a row).
    const auto rowTop = [this](int pitch) { return view->ModelToClient(0, (127 - pitch) * 256).y; };
    const struct {
        int x;
        int y;
        // Pitch 61 is row 127 - 61 = 66, so the border on it is expected as 67; for F above E it
        // is 127 - 65 + 1 = 63.
        int border;  // -1 none, else the row below which it lies + 1
    } cases[] = {
        { 90, (rowTop(61) + rowTop(60)) / 2, 127 - 61 + 1 },  // C#'s middle: between C and D
        { 90, rowTop(60), -1 },                               // C below C#: beside a black key
        { 90, rowTop(64), 127 - 65 + 1 },                     // F above E: two white keys
        { 60, (rowTop(61) + rowTop(60)) / 2, -1 },            // on the black key itself
    };
    for (const auto& c : cases) {
        view->OnMouseMove(0, CPoint(c.x, c.y));
        view->OnSetCursor(view, 1, 0);
        EXPECT_EQ(view->GetHotRowBorder(), c.border) << c.x << "," << c.y;
    }
}

TEST_F(MidiPianoRollDragTest, TheKeyboardSoundsTheKeyUnderTheMouse)
{
    CRecordingMidiPlayback playback;
    const auto rowTop = [this](int pitch) { return view->ModelToClient(0, (127 - pitch) * 256).y; };
    // The middle of C#'s row at x = 30, on the black key itself.
    const CPoint black(30, (rowTop(61) + rowTop(60)) / 2);
    view->OnMouseMove(0, black);
    view->OnSetCursor(view, 1, 0);
    view->OnLButtonDown(0, black);
    // The press must not have landed on a border between keys, or the calls below would not be
    // about sounding a key.
    EXPECT_TRUE(view->GetHotRowBorder() < 0);
    // Two pixels further down is still C#, so this move must not add a call; a key sounds again
    // just when it changes.
    view->OnMouseMove(0, CPoint(30, black.y + 2));
    // Beside the black key its row is shared by the white keys above and below. A row is 25.6
    // pixels, so 4 pixels from its top falls in D's half and 4 from its bottom in C's.
    view->OnMouseMove(0, CPoint(90, rowTop(61) + 4));      // beside C#, its upper half: D
    view->OnMouseMove(0, CPoint(90, rowTop(60) - 4));      // its lower half: C
    view->OnLButtonUp(0, CPoint(90, rowTop(60) - 4));
    EXPECT_EQ(playback.calls, (std::vector<std::string>{ "hold 61", "hold 62", "hold 60", "stop" }));
    EXPECT_EQ(world.history.GetUndoCount(), 0);
}

TEST_F(MidiPianoRollDragTest, AProgramChangeInTheRulerIsHotAndMovesAlongTheTimeLine)
{
    CMidiProgramChange* change = AddProgramChange(1, 240);
    // SetUp has already built the rects, so the new event has no marker until they are built
    // again.
    view->RebuildRects();
    const CPoint marker = MarkerPoint(240);
    const struct {
        CPoint point;
        int timeMode;
        bool hot;
    } hovers[] = {
        { marker, 1, true },
        { CPoint(marker.x, marker.y - 4), 1, false },  // above the top edge
        { CPoint(marker.x + 30, marker.y), 1, false }, // beside it
        { marker, 0, false },                          // mode 0 edits nothing
    };
    for (const auto& hover : hovers) {
        view->SetTimeMode(hover.timeMode);
        // The move gives the view the pointer's place and OnSetCursor then finds what is hot
        // there, so both calls are needed, in this order.
        view->OnMouseMove(0, hover.point);
        view->OnSetCursor(view, 1, 0);
        const auto* hot = dynamic_cast<const CMidiPChRect*>(view->GetHotRect());
        EXPECT_EQ(hot != nullptr && hot->GetEvent() == change, hover.hot) << hover.point.x << "," << hover.point.y;
        EXPECT_EQ(view->GetHotZone(), hover.hot ? CMidiViewBase::kZoneWhole : 0);
    }
    // The last case above left mode 0, in which the marker can't be dragged.
    view->SetTimeMode(1);

    // Dragged to tick 470, it snaps to the quarter at 480 in one step; the
    // grid does not scroll.
    const CSize scroll = view->GetScrollPosition();
    view->OnMouseMove(0, marker);
    view->OnSetCursor(view, 1, 0);
    view->OnLButtonDown(0, marker);
    EXPECT_EQ(view->GetDragOperation(), CMidiViewBase::kDragStart);
    view->OnMouseMove(0, MarkerPoint(470));
    EXPECT_EQ(view->GetDragTime(), 480);
    // The view is painted in the middle of the drag, since a scroll caused by it would show at
    // this point.
    view->Repaint();
    Settle();
    EXPECT_EQ(view->GetScrollPosition(), scroll);
    view->OnLButtonUp(0, MarkerPoint(470));
    EXPECT_FALSE(view->IsTracking());
    // Tick 480 is the start of the next measure, so the event has crossed a barline and the undo
    // must bring it back over it.
    EXPECT_EQ(change->GetAbsoluteTime(), 480);
    EXPECT_EQ(world.history.GetUndoCount(), 1);
    ASSERT_EQ(world.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(change->GetAbsoluteTime(), 240);

    // A click selects it and moves the current time to it.
    view->OnUpdate(nullptr, 0, nullptr);
    // Marked so that the click has a mark to clear.
    note->Mark();
    view->OnMouseMove(0, marker);
    view->OnSetCursor(view, 1, 0);
    view->OnLButtonDown(0, marker);
    view->OnLButtonUp(0, marker);
    EXPECT_TRUE(change->IsMarked());
    EXPECT_FALSE(note->IsMarked());
    EXPECT_EQ(world.m.model.GetStartTick(), 240);
    // The undo above brought the count to 0, and a click must not add a step.
    EXPECT_EQ(world.history.GetUndoCount(), 0);
}

TEST_F(MidiPianoRollTest, RecordArmsTheViewInItsDocumentUntilItGoes)
{
    Show(world.m.part->GetTrack(1));
    CMidiRecordTargets& targets = world.viewDocument.recordTargets;
    CMidiPerTrackView* self = view;
    auto state = test::CommandState(22442);
    view->OnRecord();
    EXPECT_EQ(targets.GetTarget(), self);
    view->OnUpdateRecord(&state);
    // Arming shows as a check mark while the command itself stays disabled, so the two fields have
    // to be tested apart.
    EXPECT_EQ(state.m_nCheck, 1);
    EXPECT_FALSE(state.m_bEnabled) << "recording into a view is not built";
    view->OnRecord();
    EXPECT_EQ(targets.GetTarget(), nullptr) << "the second press disarms";
    view->OnUpdateRecord(&state);
    EXPECT_EQ(state.m_nCheck, 0);

    // A view that goes away leaves the document's targets.
    auto* other = new CMidiPianoRoll;
    world.viewDocument.AddView(other);
    other->OnRecord();
    CMidiPerTrackView* armed = other;
    // The same view holds both places, so its destructor has to clear each of them. A place left
    // set would point to a deleted view.
    targets.SetSecondTarget(other, 2);
    EXPECT_EQ(targets.GetTarget(), armed);
    delete other;
    EXPECT_EQ(targets.GetTarget(), nullptr);
    EXPECT_EQ(targets.GetSecondTarget(), nullptr);
}

// Drags on the notes of a staff's track write the notation; one undo gives
// back the saved score.
TEST_F(MidiPianoRollTest, ADragOnAStaffsTrackIsOneStepOfTheNotation)
{
    constexpr int kC5 = CNoteChunk::kOwnStaff | 0x7FFE;
    test::MidiScoreGrid score(3);
    score.document.midi = &score.model;
    score.midiDocument.recorder = &score.recorder;
    for (int position : { 0x0400, 0x1C00, 0x3000, 0x6800 })
        score.Chord(0, position, { kC5 });
    // The MIDI notes are made from the measure's timing, so the timing must be worked out before
    // the model refreshes the measure.
    score.Measure(0)->UpdateTiming();
    score.model.RefreshMeasure(*score.Measure(0));
    test::CMidiViewTestDocument document(&score.model);
    // A view belongs to one document at a time, so it leaves the world's document before it joins
    // the score's.
    world.viewDocument.RemoveView(view);
    document.AddView(view);

    CMidiTrack* track = score.MidiMeasure(0)->GetTrack();
    ASSERT_NE(track, nullptr);
    view->SetPart(nullptr);
    view->SetTrack(track);
    view->SetZoom(1.0, 0.1);
    view->RebuildRects();
    view->RecalcLayout();
    const auto at = [this](LONG tick, int pitch) { return view->ModelToClient(tick, 32640 - 256 * pitch); };
    // Finds the note that starts at the tick. It has to be asked again after an edit of the
    // notation, because the MIDI notes are then made anew and an earlier pointer is no longer
    // good.
    const auto noteAt = [&score](LONG tick) -> CMidiNote* {
        for (CMidiTrackEvent* event : score.MidiMeasure(0)->GetEvents()) {
            auto* note = dynamic_cast<CMidiNote*>(event);
            if (note != nullptr && note->GetStatus() == CMidiTrackEvent::kNoteOn && note->GetAbsoluteTime() == tick)
                return note;
        }
        return nullptr;
    };
    CMidiNote* last = noteAt(360);
    ASSERT_NE(last, nullptr);
    const int pitch = last->GetPitch();
    // Puts the row 5 pitches above the note at the top, so the note is in the window and can be
    // pressed.
    view->ScrollToPosition(CPoint(0, static_cast<int>((127 - pitch - 5) * 25.6)));
    Settle();
    // The saved bytes are the measure for the undo: they must come back exactly, not just the
    // note's length.
    const std::vector<BYTE> saved = score.Save();

    // The last quarter's end dragged back to 420 on the sixteenth grid.
    score.model.SetSnap(22407);
    const CPoint end = at(480, pitch);
    view->TrackHot(end);
    ASSERT_EQ(view->GetHotZone(), CMidiViewBase::kZoneRight);
    view->OnLButtonDown(0, end);
    // On this grid a step is 30 ticks, so 425 rounds to 420 and the note that starts at 360 is
    // left with 60 ticks.
    view->OnMouseMove(0, at(425, pitch));
    view->OnLButtonUp(0, at(425, pitch));
    Settle();
    EXPECT_NE(score.Save(), saved) << "the notation follows";
    CMidiNote* shortened = noteAt(360);
    ASSERT_NE(shortened, nullptr);
    EXPECT_EQ(shortened->GetTiedDuration(0), 60);
    EXPECT_NE(shortened->GetViewRect(view), nullptr) << "the view shows the notes made anew";
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), saved);
    EXPECT_FALSE(score.history.CanUndo()) << "one step";

    // The score's document and model end with this function, so the view must let go of them and
    // return to the world's document, where the fixture expects it.
    view->SetPart(nullptr);
    document.RemoveView(view);
    world.viewDocument.AddView(view);
}

TEST_F(MidiPianoRollTest, ProgramChangeMakesOneInItsDialogOrNoneWithCancel)
{
    Show(world.m.part->GetTrack(1));
    world.m.model.SetStartTick(480);
    // Counts the program changes at tick 480 over the track's measures, so one put into the wrong
    // measure but at the right time would be counted too.
    const auto changes = [this] {
        int count = 0;
        for (CMidiMeasure* measure = world.m.part->GetTrack(1)->GetFirstMeasure(); measure != nullptr;
             measure = measure->GetNext()) {
            for (const CMidiTrackEvent* event : measure->GetEvents())
                count += event->GetStatus() == CMidiTrackEvent::kProgramChange && event->GetAbsoluteTime() == 480;
        }
        return count;
    };
    // The dialog answers with this result. After Cancel neither the event nor an undo step may
    // remain, though the event exists while the dialog is open.
    world.dialogs.eventResult = IDCANCEL;
    view->OnProgramChange();
    EXPECT_EQ(changes(), 0) << "Cancel takes the new event";
    EXPECT_EQ(world.history.GetUndoCount(), 0);
    world.dialogs.eventResult = IDOK;
    view->OnProgramChange();
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(world.history.GetUndoCount(), 1);
    view->OnProgramChange();
    EXPECT_EQ(changes(), 1) << "the one at the time opens again";
    // A single undo removes the event, so opening it a second time with OK and no change has left
    // no step on top of its creation.
    ASSERT_EQ(world.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(changes(), 0);
}

} // namespace
} // namespace ov
