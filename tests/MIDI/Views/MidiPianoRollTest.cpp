// The piano roll in a document window over a small MIDI-only model: the
// track it opens on, the zoom to the track's pitch range, the note bars and
// their thickness, the keyboard read back from the window, the selection
// band that clears the marks first, and the shown track removed.

#include "MIDI/Views/MidiPianoRoll.h"

#include "MIDI/MidiHints.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "MIDI/Views/MidiViewTestSupport.h"
#include "UI/ViewWindowFixture.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <algorithm>

namespace ov {
namespace {

// Takes a piano roll out of its window's own document, puts it into that of a small MIDI-only
// world and checks what it shows. After the opening test, each one adds notes, calls Show to set
// the track and rebuild the picture, and only then reads rectangles, marks, scrolling or pixels. A
// pitch row is 256 model units tall with pitch 127 at the top, so the middle of pitch p's row lies
// at 32640 - 256 * p.
class MidiPianoRollTest : public ViewWindowFixture {
protected:
    MidiPianoRollTest() : ViewWindowFixture(RUNTIME_CLASS(CMidiPianoRoll)) {}

    void SetUp() override
    {
        ViewWindowFixture::SetUp();
        view = dynamic_cast<CMidiPianoRoll*>(m_pWindowView);
        ASSERT_NE(view, nullptr);
        // The world's own view leaves, so that the piano roll is the only view of this document.
        world.viewDocument.RemoveView(&world.view);
        // An MFC document closes and deletes itself when its last view is removed, so this is
        // switched off before the view goes.
        m_pDocument->m_bAutoDelete = FALSE;
        m_pDocument->RemoveView(view);
        world.viewDocument.AddView(view);
        SetClientSize(600, 800);
    }
    // Undoes the move in reverse: the view is back in its own document before automatic deletion
    // is switched on again and before the base fixture takes the window down.
    void TearDown() override
    {
        world.viewDocument.RemoveView(view);
        m_pDocument->AddView(view);
        m_pDocument->m_bAutoDelete = TRUE;
        ViewWindowFixture::TearDown();
    }

    // Notes must be in the model before this call, because the rebuild is what gives them their
    // rectangles. Layout and painting follow from those, and settling lets pending window work
    // finish before a test looks.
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
    // The grid's height in pixels (the client below the ruler).
    int GridHeight() const
    {
        CRect client;
        view->GetClientRect(&client);
        return client.Height() - view->GetRulerHeight();
    }

    test::MidiViewWorld world;
    CMidiPianoRoll* view = nullptr;
};

TEST_F(MidiPianoRollTest, ItOpensOnTheFirstTrackThatIsNotKeptApart)
{
    world.m.model.SetFirstTrackApart(true);
    view->SetPart(world.m.part);
    EXPECT_EQ(view->GetTrack(), world.m.part->GetTrack(1));
    EXPECT_EQ(view->GetRowCount(), 128);
    // Taking the part away first makes the next call choose an opening track afresh. With the
    // first track no longer kept apart, that is track 0 instead of track 1.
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
    // Pitches 40 to 100 are 61 rows, and one more is shown; 0 to 127 already needs all 128, so
    // nothing can be added. A track without notes gets a fixed range of 26 rows from pitch 72
    // down.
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
    // Each case has a track of its own, so the notes of one do not widen the range of the next.
    int index = 1;
    for (const auto& c : cases) {
        CMidiTrack* track = world.m.part->GetTrack(index);
        if (c.highest >= 0) {
            world.AddNote(index, 0, c.lowest, 120, 100, false);
            world.AddNote(index, 480, c.highest, 120, 100, false);
        }
        Show(track);
        // The rows share the grid's height, but the zoom never falls below 0.02. A grid of 744
        // pixels over 62 rows would give 744 / (62 * 256) = 0.046875, or 12 pixels a row.
        const double zoom = std::max(0.02, GridHeight() / (c.rows * 256.0));
        EXPECT_DOUBLE_EQ(view->GetVertZoom(), zoom) << c.rows;
        // Half a row stays free above the top pitch: for pitch 100 at 12 pixels a row, 26.5 * 12 =
        // 318. For pitch 127 the value is negative and is clamped to 0, and the lower limit keeps
        // the view from scrolling past the last row.
        const int top = static_cast<int>((127 - c.top - 0.5) * 256 * zoom);
        const int limit = std::max(0, static_cast<int>(view->GetTotalSize().cy) - GridHeight());
        EXPECT_NEAR(view->GetScrollPosition().cy, std::clamp(top, 0, limit), 1) << c.rows;
        ++index;
    }
}

TEST_F(MidiPianoRollTest, ANoteIsABarAsThickAsItIsLoud)
{
    CMidiNote* quiet = world.AddNote(1, 0, 60, 120, 0, false);
    CMidiNote* loud = world.AddNote(1, 120, 62, 240, 127, false);
    Show(world.m.part->GetTrack(1));
    CMidiRect* rect = quiet->GetViewRect(view);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->Height(), 6);
    // Velocity 0 still gives a bar 6 units thick, so its middle is 3 below its top: 32640 - 15360
    // = 17280. Velocity 127 fills the row's 256 units.
    EXPECT_EQ(rect->top + 3, 32640 - 256 * 60) << "centred on its row";
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->right, 120);
    ASSERT_NE(loud->GetViewRect(view), nullptr);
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
    CMidiNote* nextMeasure = world.AddNote(1, 480, 65, 120, 90, false);
    // The note is added with a length and loses it afterwards. A measure is 480 ticks here, so the
    // note at 240 shares its measure and disappears with it, while the one at 480 starts the next
    // measure and stays.
    empty->SetDurations(0, 0);
    Show(world.m.part->GetTrack(1));
    EXPECT_NE(before->GetViewRect(view), nullptr);
    EXPECT_EQ(empty->GetViewRect(view), nullptr);
    EXPECT_EQ(after->GetViewRect(view), nullptr);
    EXPECT_NE(nextMeasure->GetViewRect(view), nullptr);
}

TEST_F(MidiPianoRollTest, ANoteOverABarlineIsOneChainOfBars)
{
    CMidiNote* note = world.AddNote(1, 360, 60, 240, 90, false);
    Show(world.m.part->GetTrack(1));
    // The note runs from 360 to 600 and is cut at the barline at 480. The event records the first
    // piece; the others are reached through the links, and the chain's rectangle spans the whole
    // note again.
    CMidiRect* first = note->GetViewRect(view);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetNextPiece(), nullptr);
    EXPECT_EQ(first->GetNextPiece()->GetPrevPiece(), first);
    EXPECT_EQ(first->GetChainRect(), CRect(360, first->top, 600, first->bottom));
}

TEST_F(MidiPianoRollTest, TheKeyboardHasBlackAndWhiteKeys)
{
    const struct {
        int pitch;
        bool black;
    } keys[] = { { 60, false }, { 61, true }, { 64, false }, { 65, false }, { 66, true }, { 70, true }, { 71, false } };
    for (const auto& key : keys)
        EXPECT_EQ(CMidiPianoRoll::IsBlackKey(key.pitch), key.black) << key.pitch;

    world.AddNote(1, 0, 60, 480, 127, false);
    Show(world.m.part->GetTrack(1));
    // Show has just zoomed to the track's range, so a known zoom is set after it. A row is now 256
    // * 0.1 = 25.6 pixels tall, and pitch 72 stands at the top, which brings the keys from 60 up
    // into the window.
    view->SetZoom(0.25, 0.1);
    view->ScrollToPosition(CPoint(0, static_cast<int>((127 - 72) * 256 * 0.1)));
    view->Repaint();
    Settle();
    const QImage image = Picture();
    // Pitch p's row middle in client pixels.
    const auto middle = [this](int pitch) { return view->ModelToClient(0, 32640 - 256 * pitch).y; };
    // At x 30 the probe meets a black key; at x 90 it lies beyond that key's end, where two white
    // keys touch. The small vertical offsets keep the probe off their border.
    EXPECT_EQ(qGray(image.pixel(30, middle(61))), 0) << "C# is black";
    EXPECT_GT(qGray(image.pixel(90, middle(61) + 5)), 200) << "the white key beside it";
    EXPECT_LT(qGray(image.pixel(90, middle(61))), 60) << "the border of the white keys beside it";
    EXPECT_GT(qGray(image.pixel(30, middle(62) + 3)), 200) << "D is white";
    // Tick 240 is halfway along the note, and velocity 127 makes the bar fill its row. The
    // instrument's colour holds red in its lowest byte, so it is taken apart for Qt, and the mask
    // leaves alpha out of the comparison.
    const QRgb bar = image.pixel(view->ModelToClient(240, 0).x, middle(60));
    EXPECT_EQ(bar & 0xFFFFFF, QColor(world.instrument->GetColor() & 0xFF, (world.instrument->GetColor() >> 8) & 0xFF,
                                     (world.instrument->GetColor() >> 16) & 0xFF)
                                  .rgb() &
                  0xFFFFFF)
        << "the bar in its instrument's colour";
}

TEST_F(MidiPianoRollTest, ABandClearsTheMarksFirst)
{
    CMidiNote* met = world.AddNote(1, 0, 60, 120, 90, false);
    CMidiNote* other = world.AddNote(2, 0, 60, 120, 90, true);
    Show(world.m.part->GetTrack(1));
    CMidiRect* rect = met->GetViewRect(view);
    ASSERT_NE(rect, nullptr);
    // The band is given in client pixels and reaches 2 pixels beyond the bar on each side. The
    // other note has the same tick and pitch but is on a track that is not shown: it is not
    // selected, and it loses the mark it started with.
    const CRect pixels = view->ModelToClientRect(rect->GetChainRect());
    view->SelectInRect(CRect(pixels.left - 2, pixels.top - 2, pixels.right + 2, pixels.bottom + 2));
    EXPECT_TRUE(met->IsMarked());
    EXPECT_FALSE(other->IsMarked());
}

TEST_F(MidiPianoRollTest, RemovingTheShownTrackShowsTheNextOne)
{
    Show(world.m.part->GetTrack(1));
    // The hint arrives while the track is still in the part, so the view can find the one after
    // it. A hint for a track that is not shown leaves the view where it is.
    CMidiTrackRemoveHint removing(*world.m.part->GetTrack(1), world.m.part->GetTrack(1)->GetId());
    view->OnUpdate(nullptr, 4, &removing);
    EXPECT_EQ(view->GetTrack(), world.m.part->GetTrack(2));
    CMidiTrackRemoveHint another(*world.m.part->GetTrack(3), world.m.part->GetTrack(3)->GetId());
    view->OnUpdate(nullptr, 4, &another);
    EXPECT_EQ(view->GetTrack(), world.m.part->GetTrack(2)) << "another track's removal";
}

TEST_F(MidiPianoRollTest, SnappingMovesTheTracksMarkedEventsInOneStep)
{
    world.AddNote(1, 130, 60, 100, 90, true);
    world.AddNote(1, 250, 62, 100, 90, false);
    world.AddNote(2, 130, 64, 100, 90, true);
    Show(world.m.part->GetTrack(1));
    const auto before = world.Notes();
    // The command sets the model's grid to 120 ticks and snaps at once: start 130 goes to 120 and
    // duration 100 to 120. The note at 250 is unmarked and the one on track 2 is not shown, so
    // both keep their values.
    view->OnSnap(22406);
    EXPECT_EQ(world.m.model.GetSnapTicks(), 120);
    EXPECT_EQ(world.Notes(), (std::vector<std::vector<LONG>>{
                                 { 1, 120, 60, 90, 120 }, { 1, 250, 62, 90, 100 }, { 2, 130, 64, 90, 100 } }))
        << "the marked note of the shown track only";
    EXPECT_EQ(world.LastStepName(), 44198u);
    ASSERT_EQ(world.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(world.Notes(), before);
    // Nothing is left after one undo, so start and duration were changed in the same step.
    EXPECT_FALSE(world.history.CanUndo());
}

TEST_F(MidiPianoRollTest, CommandsStepTracksAndSelectTheShownTrack)
{
    CMidiNote* shown = world.AddNote(1, 0, 60, 120, 90, false);
    CMidiNote* other = world.AddNote(2, 0, 60, 120, 90, true);
    Show(world.m.part->GetTrack(1));
    auto state = test::CommandState(32808);
    view->OnUpdateNextTrack(&state);
    EXPECT_TRUE(state.m_bEnabled);
    view->OnNextTrack();
    EXPECT_EQ(view->GetTrack(), world.m.part->GetTrack(2));
    view->OnPreviousTrack();
    EXPECT_EQ(view->GetTrack(), world.m.part->GetTrack(1));

    // The note on track 2 was marked beforehand and ends up unmarked, so Select All replaces the
    // old selection instead of adding to it.
    view->OnSelectAll();
    EXPECT_TRUE(shown->IsMarked());
    EXPECT_FALSE(other->IsMarked()) << "only the shown track";
    view->OnUpdateCut(&state);
    EXPECT_TRUE(state.m_bEnabled);
    view->SetTimeMode(0);
    view->OnUpdateCut(&state);
    EXPECT_FALSE(state.m_bEnabled) << "mode 0 edits nothing";
    // Back to mode 1, so that the checks below do not run in the mode that edits nothing.
    view->SetTimeMode(1);

    view->OnUpdateRecord(&state);
    EXPECT_FALSE(state.m_bEnabled);

    // The flag is still false from the check before, so a true here was set by this handler.
    view->OnUpdateDeleteTrack(&state);
    EXPECT_TRUE(state.m_bEnabled) << "the part can lose a track";
}

} // namespace
} // namespace ov
