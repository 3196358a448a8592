// The overview in a document window over a small MIDI-only model: the rows'
// pitch ranges and the note boxes, the row headers' clicks and commands, the
// note drags with their one undo step, a click on a note, the boxes read
// back from the window, and the Track Properties of a header.

#include "MIDI/Views/Overview/MidiOverView.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MidiRect.h"
#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "MIDI/Views/MidiViewBaseFixture.h"
#include "MIDI/Views/MidiViewTestSupport.h"
#include "MIDI/Views/MidiViewWorldFixture.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Score/Operations/OperationHistory.h"
#include "UI/ViewWindowFixture.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

// Drives a CMidiOverView by calling its mouse and command handlers directly, then reads the
// outcome from the model, the undo history, the note boxes or the grabbed pixels. Show lays the
// part out at zoom 1 for the notes present at that moment, so notes whose boxes or ranges matter
// are added before it. Points are given as row, tick and unit, and At turns them into the client
// points the handlers take. The drag fixture adds one note of known place, and its looping cases
// undo each drag so that the next entry starts from the same note.
constexpr UINT kDeleteTrack = 22460;
constexpr UINT kNextPart = 32808;

class MidiOverViewTest : public MidiViewWorldFixture<CMidiOverView> {
protected:
    MidiOverViewTest() : MidiViewWorldFixture(RUNTIME_CLASS(CMidiOverView)) {}

    void SetUp() override
    {
        // The base hands the view over to the world's document, so the view exists before its
        // window is sized here.
        MidiViewWorldFixture::SetUp();
        SetClientSize(600, 800);
        // The value gives a grid of 120 ticks in the cases below: a start of 130 goes to 120, one
        // of 250 to 240.
        world.m.model.SetSnap(22406);
    }

    // The part at one pixel a tick and a unit.
    void Show()
    {
        view->SetPart(world.m.part);
        view->SetZoom(1.0, 1.0);
        // The update comes after the part and the zoom so that the layout is made for both, and
        // Settle lets the window catch up before a case reads boxes or pixels.
        view->OnUpdate(nullptr, 0, nullptr);
        view->ScrollToPosition(CPoint(0, 0));
        Settle();
    }
    // The box of the note in the view, in row units of its row.
    CRect BoxOf(const CMidiNote& note) const
    {
        // A note without a rectangle in this view gives an empty CRect, so a comparison fails
        // cleanly instead of reading through null.
        const CMidiRect* rect = note.GetViewRect(view);
        return rect != nullptr ? CRect(rect->left, rect->top, rect->right, rect->bottom) : CRect();
    }
    // The client point of the tick at the unit of the row.
    CPoint At(int row, LONG tick, LONG unit) const
    {
        // The row is the track's index, and taking off the first row gives its place in the view.
        // If the first row is 1, unit 224 of row 2 lies at 256 + 224 = 480, a row being 256 units
        // high.
        return view->ModelToClient(tick, (row - view->GetFirstRow()) * CMidiOverView::kRowUnits + unit);
    }
    // The client point inside the row's header.
    CPoint HeaderPoint(int row) const
    {
        // Only the y of this point is used. Its x belongs to tick 0, which is where the notes
        // start, so the x is taken from the header's width instead.
        const CPoint point = At(row, 0, CMidiOverView::kRowUnits / 2);
        return CPoint(view->GetRowHeaderWidth() / 2, point.y);
    }
    // Runs a whole gesture through the handlers; with both points equal it is a plain click.
    void Drag(CPoint from, CPoint to)
    {
        // The mouse arrives first: the cursor turns a top or bottom edge
        // into the box's body.
        view->OnMouseMove(0, from);
        view->OnSetCursor(view, 1, 0);
        // The press acts on what the move and the cursor call before it found under the mouse, so
        // those two must stay ahead of it.
        view->OnLButtonDown(0, from);
        view->OnMouseMove(0, to);
        view->OnLButtonUp(0, to);
    }
    std::vector<LONG> FirstNote() const
    {
        // With no notes at all the result is an empty vector, which fails the comparison; front()
        // on an empty vector would be undefined.
        const auto notes = world.Notes();
        return notes.empty() ? std::vector<LONG>{} : notes.front();
    }
    QImage Picture() const { return Viewport()->grab().toImage(); }
};

// The ranges run over whole octaves with two semitones added at either end. Pitches 60 to 67 lie
// in the octave 60 to 72, which gives 58 to 74; 0 to 127 needs 0 to 132, which gives -2 to 134.
// The units of a semitone are the 256 of the row divided by that span, so 16 semitones give 16
// units each.
TEST_F(MidiOverViewTest, RowsShowTheirTracksPitchRangesAndThinBoxesGrowInsideTheRow)
{
    CMidiNote* low = world.AddNote(1, 0, 60, 120, 90, false);
    world.AddNote(1, 120, 67, 120, 90, false);
    CMidiNote* single = world.AddNote(2, 0, 65, 120, 90, false);
    CMidiNote* bottom = world.AddNote(3, 0, 0, 120, 90, false);
    CMidiNote* top = world.AddNote(3, 120, 127, 120, 90, false);
    Show();
    const struct {
        const char* name;
        int row;
        int lowest;
        int highest;
        double units;
    } ranges[] = {
        {"60 to 67 shows 58 to 74", 1, 58, 74, 16.0},
        {"one pitch class still shows 16 semitones", 2, 58, 74, 16.0},
        {"0 to 127", 3, -2, 134, 256.0 / 136},
        {"no notes", 4, -2, 14, 16.0},
    };
    // The ranges are indexed by the track's number, and there is an entry for track 0 as well.
    ASSERT_EQ(view->GetRowPitchRanges().size(), 5u);
    for (const auto& entry : ranges) {
        const CMidiOverView::TRowPitchRange& range = view->GetRowPitchRanges()[static_cast<std::size_t>(entry.row)];
        EXPECT_EQ(range.lowest, entry.lowest) << entry.name;
        EXPECT_EQ(range.highest, entry.highest) << entry.name;
        EXPECT_DOUBLE_EQ(range.unitsPerSemitone, entry.units) << entry.name;
    }
    // Pitch 60 lies (74 - 60) * 16 = 224 units down its row, and a semitone of 16 units on either
    // side gives 208 to 240. Pitch 65 lies at 144, hence 128 to 160 below.
    EXPECT_EQ(BoxOf(*low), CRect(0, 208, 120, 240)) << "two semitones centred on the pitch";
    EXPECT_EQ(BoxOf(*single), CRect(0, 128, 120, 160));
    // At 256 / 136 units a semitone, two semitones are less than 4 units high. The box is grown to
    // 10, and since pitch 0 lies near the bottom it ends at the row's last unit, 256, and not
    // beyond.
    EXPECT_EQ(BoxOf(*bottom), CRect(0, 246, 120, 256)) << "grown by 3 and 3, kept inside the row";
    EXPECT_EQ(BoxOf(*top), CRect(120, 9, 240, 19)) << "grown by 3 and 3";
}

// The click acts on the release alone. The delete command needs exactly one marked track, so
// marking a second one by hand has to turn it off again.
TEST_F(MidiOverViewTest, AHeaderClickMarksExactlyThatTrackAndDeleteTrackFollows)
{
    world.AddNote(1, 0, 60, 120, 90, false);
    world.AddNote(2, 0, 62, 120, 90, true);
    Show();
    view->OnLButtonUp(0, HeaderPoint(2));
    for (int index = 0; index < world.m.part->GetTrackCount(); ++index)
        EXPECT_EQ(world.m.part->GetTrack(index)->IsMarked(), index == 2) << index;
    EXPECT_EQ(view->GetMarkedTrack(), world.m.part->GetTrack(2));
    auto state = test::CommandState(kDeleteTrack);
    view->OnUpdateDeleteTrack(&state);
    EXPECT_TRUE(state.m_bEnabled);
    world.m.part->GetTrack(3)->MarkAll(true);
    // The same state object is used again, so the handler has to switch the command off itself and
    // not merely leave it alone.
    view->OnUpdateDeleteTrack(&state);
    EXPECT_FALSE(state.m_bEnabled) << "two marked tracks";

    auto next = test::CommandState(kNextPart);
    view->OnUpdateNextPart(&next);
    EXPECT_FALSE(next.m_bEnabled) << "the last part";
    auto show = test::CommandState(CMidiOverView::kShowTrack0Command);
    view->OnUpdateShowTrack0(&show);
    EXPECT_TRUE(show.m_bEnabled);
    EXPECT_FALSE(view->IsShowingTrack0());
}

// The setting is made before Show, so the first layout already starts at row 0. The command then
// stays checked but cannot be chosen, as there is nothing to switch.
TEST_F(MidiOverViewTest, AModelWithoutSeparateFirstTracksAlwaysShowsTrackZero)
{
    world.m.model.SetFirstTrackApart(false);
    Show();
    EXPECT_TRUE(view->IsShowingTrack0());
    EXPECT_EQ(view->GetFirstRow(), 0);
    auto show = test::CommandState(CMidiOverView::kShowTrack0Command);
    view->OnUpdateShowTrack0(&show);
    EXPECT_FALSE(show.m_bEnabled);
    EXPECT_EQ(show.m_nCheck, 1);
}

// The notes are added for tracks 1, 3 and 2 but come back in track order, so index 1 is track 2's
// unmarked note and index 2 is track 3's. Unmarked, the note at 370 must not go to 360.
TEST_F(MidiOverViewTest, SnappingMovesThePartsMarkedEventsInOneStep)
{
    world.AddNote(1, 130, 60, 100, 90, true);
    world.AddNote(3, 250, 64, 100, 90, true);
    world.AddNote(2, 370, 62, 100, 90, false);
    Show();
    const auto before = world.Notes();
    view->OnSnap(22406);
    const auto after = world.Notes();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0][1], 120) << "track 1's marked note on the quarter grid";
    EXPECT_EQ(after[2][1], 240) << "track 3's as well";
    EXPECT_EQ(after[1], before[1]) << "an unmarked note stays";
    EXPECT_EQ(world.LastStepName(), CMidiOverView::kSnapNotesName);
    // Two tracks change, yet the history holds one step, and undoing it has to restore both
    // starts.
    EXPECT_EQ(world.history.GetUndoCount(), 1);
    ASSERT_EQ(world.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(world.Notes(), before);
}

// A note of track 1 from tick 130 to 330 at pitch 60: its box spans the
// units 208 to 240 of its row, pitch 60's line at 224.
class MidiOverViewDragTest : public MidiOverViewTest {
protected:
    void SetUp() override
    {
        MidiOverViewTest::SetUp();
        note = world.AddNote(1, 130, 60, 200, 100, false);
        Show();
    }
    CMidiNote* note = nullptr;
};

// An edge snaps to the grid and moves alone, so the length takes up the difference: a start at 240
// leaves 330 - 240 = 90, an end at 480 gives 480 - 130 = 350. A result past the other edge is
// dropped: 400 is beyond the end at 330, and 100 is before the start at 130. Pressed in the
// middle, the whole note moves by 230, from 130 to 360, and keeps its length.
TEST_F(MidiOverViewDragTest, EdgesSnapAndNeverPassTheOtherEdge)
{
    const struct {
        const char* name;
        LONG press;
        LONG release;
        std::vector<LONG> after;  // track, start, pitch, velocity, length
    } cases[] = {
        {"start to 230 snaps to 240", 130, 230, {1, 240, 60, 100, 90}},
        {"start past the end keeps the start", 130, 400, {1, 130, 60, 100, 200}},
        {"end to 470 snaps to 480", 330, 470, {1, 130, 60, 100, 350}},
        {"end before the start keeps the length", 330, 100, {1, 130, 60, 100, 200}},
        {"a top edge moves the note", 230, 460, {1, 360, 60, 100, 200}},
    };
    const auto before = world.Notes();
    for (const auto& entry : cases) {
        // Unit 209 is just inside the box's top at 208, where the top edge would be caught; 224 is
        // the middle, away from both horizontal edges.
        const LONG unit = std::string(entry.name) == "a top edge moves the note" ? 209 : 224;
        const int undo = world.history.GetUndoCount();
        Drag(At(1, entry.press, unit), At(1, entry.release, unit));
        EXPECT_FALSE(view->IsTracking()) << entry.name;
        EXPECT_EQ(FirstNote(), entry.after) << entry.name;
        // A refused drag has changed nothing, so there is no step of its own to undo; undoing is
        // left to the entries that changed the note.
        if (entry.after != before[0]) {
            EXPECT_EQ(world.history.GetUndoCount(), undo + 1) << entry.name;
            ASSERT_EQ(world.history.Undo(), COperationHistory::EStepResult::Done) << entry.name;
        }
        EXPECT_EQ(world.Notes(), before) << entry.name;
        // The undo has changed the note, so the boxes are laid out again before the next entry
        // presses on an edge.
        view->OnUpdate(nullptr, 0, nullptr);
    }
}

// The lines are 16 units apart: 60's at 224, 61's at 208 and 62's at 192. Unit 195 is 3 from 62's
// line and 13 from 61's, and the pitch stays 60; unit 207 is 1 from 61's and takes it.
TEST_F(MidiOverViewDragTest, AVerticalDragTakesThePitchOnlyNearerItsLineSoundsItAndIsOneStep)
{
    CRecordingMidiPlayback playback;
    const auto before = world.Notes();
    const CPoint from = At(1, 230, 224);
    view->TrackHot(from);
    view->OnLButtonDown(0, from);
    ASSERT_EQ(view->GetDragOperation(), CMidiViewBase::kDragMove);
    view->OnMouseMove(0, At(1, 230, 195));
    EXPECT_EQ(note->GetPitch(), 60) << "nearer 62's line than 61's";
    view->OnMouseMove(0, At(1, 230, 207));
    EXPECT_EQ(note->GetPitch(), 61);
    // One entry after two moves: the move that left the pitch alone sounded nothing.
    EXPECT_EQ(playback.calls, (std::vector<std::string>{"preview 61"}));
    view->OnMouseMove(0, At(1, 350, 207));
    view->OnLButtonUp(0, At(1, 350, 207));
    // The move of 120 ticks puts the start at 250, which snaps to 240, while the pitch taken
    // earlier in the same drag is kept.
    EXPECT_EQ(FirstNote(), (std::vector<LONG>{1, 240, 61, 100, 200}));
    EXPECT_EQ(world.history.GetUndoCount(), 1) << "pitch and time in one step";
    ASSERT_EQ(world.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(world.Notes(), before);
}

// A drag of one semitone from the middle of the box takes the next pitch up
// or down alike, whatever the zoom and however many units a semitone has.
TEST_F(MidiOverViewDragTest, ASemitoneDragFromTheBoxsMiddleStepsUpAndDownAlike)
{
    const struct {
        const char* name;
        double zoom;
        bool wideRange;  // a second note widens the row's range past an octave
        int step;
    } cases[] = {
        {"up", 1.0, false, 1},           {"down", 1.0, false, -1},
        {"up zoomed", 1.5, false, 1},    {"down zoomed", 1.5, false, -1},
        {"up, wide", 1.0, true, 1},      {"down, wide", 1.0, true, -1},
        {"up, wide zoomed", 1.7, true, 1}, {"down, wide zoomed", 1.7, true, -1},
    };
    CMidiNote* high = nullptr;
    for (const auto& entry : cases) {
        // The second note is added once and stays, so the entries with the narrow range must come
        // before the wide ones. With 60 and 81 in the row the range is 58 to 86, and a semitone
        // shrinks from 16 units to 256 / 28, about 9.1.
        if (entry.wideRange && high == nullptr)
            high = world.AddNote(1, 480, 81, 120, 100, false);
        Show();
        // Show has set both zooms back to 1, so the entry's vertical zoom is set after it and laid
        // out anew.
        view->SetZoom(1.0, entry.zoom);
        view->OnUpdate(nullptr, 0, nullptr);
        Settle();
        const CRect box = BoxOf(*note);
        const CPoint from = At(1, 230, (box.top + box.bottom) / 2);
        const int before = world.history.GetUndoCount();
        // The distance is taken from the view's own pitch lines in client pixels, so it already
        // holds the zoom and the row's range. It is negative for a step up.
        const int dy = view->GetPitchY(1, 60 + entry.step) - view->GetPitchY(1, 60);
        ASSERT_NE(dy, 0) << entry.name;
        view->TrackHot(from);
        view->OnLButtonDown(0, from);
        ASSERT_EQ(view->GetDragOperation(), CMidiViewBase::kDragMove) << entry.name;
        view->OnMouseMove(0, CPoint(from.x, from.y + dy));
        EXPECT_EQ(note->GetPitch(), 60 + entry.step) << entry.name;
        view->OnLButtonUp(0, CPoint(from.x, from.y + dy));
        // Undone only if the drag left a step, so that a failed entry does not undo something
        // else.
        if (world.history.GetUndoCount() > before) {
            ASSERT_EQ(world.history.Undo(), COperationHistory::EStepResult::Done) << entry.name;
        }
        ASSERT_EQ(note->GetPitch(), 60) << entry.name;
    }
}

// The program's own playback sounds the dragged pitch; the instrument it
// sounds with may go before the preview ends, and then the preview lets it go.
TEST_F(MidiOverViewDragTest, ASoundedPitchLetsItsInstrumentGoWithIt)
{
    // Two ways for the instrument to go: destroyed together with its list, or removed from the
    // list that the model's other instrument lives on in.
    for (const bool ownList : {false, true}) {
        const char* name = ownList ? "a list of its own goes" : "the model's list removes it";
        CMidiPlayback& playback = CMidiPlayback::GetInstance();
        auto list = std::make_unique<CMidiInstrumentList>(nullptr);
        CMidiInstrument* sounding = ownList ? list->CreateInstrument() : world.list.CreateInstrument();
        sounding->SetChannel(2);
        sounding->SetLocked(true);
        note->SetInstrument(sounding);
        const CPoint from = At(1, 230, 224);
        view->TrackHot(from);
        view->OnLButtonDown(0, from);
        view->OnMouseMove(0, At(1, 230, 207));
        view->OnLButtonUp(0, At(1, 230, 207));
        ASSERT_EQ(note->GetPitch(), 61) << name;
        ASSERT_NE(playback.GetPreviewEvent(), nullptr) << name << ": the new pitch sounds";
        // The note gets the other instrument back first, so that only the preview is still tied to
        // the one about to go.
        note->SetInstrument(world.instrument);
        CMidiPortSetup& setup = CMidiPortSetup::GetInstance();
        // The device is read while the instrument still exists; after the removal only this copy
        // may be used.
        const int device = static_cast<int>(sounding->GetDevice());
        SOutputSlotState slot;
        // The slot is compared afterwards only if its state could be read here, as that depends on
        // the device.
        const bool slotShown = setup.GetSlotState(device, 2, slot);
        if (ownList)
            list.reset();
        else
            world.list.Remove(*sounding);
        EXPECT_EQ(playback.GetPreviewEvent(), nullptr) << name << ": the preview stopped with its instrument";
        if (slotShown) {
            ASSERT_TRUE(setup.GetSlotState(device, 2, slot)) << name;
            EXPECT_EQ(slot.program, 255) << name << ": its channel slot is free again";
        }
        // The next preview and the playback's end find nothing of it.
        playback.PlayPreviewNote(64, 60, world.instrument, false);
        playback.StopPreviewNote();
        // Ends the playback, after which the reference above must not be used. The next round gets
        // a new one from GetInstance.
        delete CMidiPlayback::GetExisting();
        ASSERT_EQ(world.history.Undo(), COperationHistory::EStepResult::Done) << name;
        view->OnUpdate(nullptr, 0, nullptr);
    }
}

// The press and the release are at the same point, so nothing moves and no step is recorded. The
// other track's marked note loses its mark, and the current time goes to 120, the snapped start of
// 130, not to the clicked tick 230.
TEST_F(MidiOverViewDragTest, AClickMarksTheNoteAndMovesTheCurrentTime)
{
    CMidiNote* other = world.AddNote(2, 0, 60, 120, 90, true);
    Drag(At(1, 230, 224), At(1, 230, 224));
    EXPECT_TRUE(note->IsMarked());
    EXPECT_FALSE(other->IsMarked());
    EXPECT_EQ(world.m.model.GetStartTick(), 120) << "the note's start on the quarter grid";
    EXPECT_EQ(world.history.GetUndoCount(), 0);
}

// Each row has a range of its own. Pitch 72 alone shows 70 to 86 and so lies at (86 - 72) * 16 =
// 224, the same unit as pitch 60 in a row of 58 to 74.
TEST_F(MidiOverViewTest, TheBoxesOfTwoTracksShowAtTheirPitchesInTheirColours)
{
    CMidiInstrument* second = world.list.CreateInstrument();
    second->SetChannel(1);
    world.AddNote(1, 0, 60, 240, 90, false);
    CMidiNote* other = world.AddNote(2, 240, 72, 240, 90, false);
    other->SetInstrument(second);
    Show();
    view->OnUpdate(nullptr, 0, nullptr);
    Settle();
    const QImage picture = Picture();
    const auto colourAt = [&](int row, LONG tick, LONG unit) {
        const CPoint point = At(row, tick, unit);
        return picture.pixel(point.x, point.y) & 0xFFFFFF;
    };
    const auto shown = [](COLORREF colour) {
        // A COLORREF holds red in its lowest byte and QRgb holds it in the third, so the bytes are
        // taken apart and the alpha masked off on both sides.
        return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF).rgb() & 0xFFFFFF;
    };
    EXPECT_EQ(colourAt(1, 120, 224), shown(world.instrument->GetColor())) << "pitch 60 in track 1's row";
    EXPECT_EQ(colourAt(2, 360, 224), shown(second->GetColor())) << "pitch 72 in track 2's row";
    EXPECT_NE(colourAt(1, 120, 160), shown(world.instrument->GetColor())) << "above the box";
    EXPECT_NE(colourAt(2, 120, 224), shown(second->GetColor())) << "before the box";
}

// A drag on a staff's note changes the notation; one undo gives back the
// saved score and the MIDI notes, also where the note lands on a quarter
// another note holds, or on that note's pitch.
TEST_F(MidiOverViewTest, ADragOnAStaffsNoteIsOneStepOfTheNotation)
{
    const struct {
        const char* name;
        LONG from;  // the dragged note's start
        int ticks;  // the move in time, a semitone up with it
    } cases[] = {
        {"two quarters later, into the free second quarter of the next measure", 360, 240},
        {"a quarter earlier, onto the quarter of another note", 360, -120},
        {"a quarter later, onto another note and its pitch", 240, 120},
        {"a quarter later, onto the note starting the next measure", 360, 120},
    };
    for (const auto& entry : cases) {
        // C5, D5, E5 and F5 in the first measure, G5 starting the second.
        test::MidiScoreGrid score(3);
        score.document.midi = &score.model;
        score.midiDocument.recorder = &score.recorder;
        // The lines run -2, -1, 0, 1, 2 as 15-bit numbers: 0x7FFE, 0x7FFF, then 0x8000 masked to
        // 0. The mask keeps the count out of the bit above.
        int line = 0x7FFE;
        for (int position : {0x0400, 0x1C00, 0x3000, 0x6800})
            score.Chord(0, position, {CNoteChunk::kOwnStaff | (line++ & 0x7FFF)});
        score.Chord(1, 0x1C00, {CNoteChunk::kOwnStaff | (line & 0x7FFF)});
        for (int column : {0, 1}) {
            score.Measure(column)->UpdateTiming();
            score.model.RefreshMeasure(*score.Measure(column));
        }
        test::CMidiViewTestDocument document(&score.model);
        // The view moves to a document that lives for this entry only, so it must be back on the
        // world's before the entry ends; TearDown takes it off there.
        world.viewDocument.RemoveView(view);
        document.AddView(view);
        CMidiTrack* track = score.MidiMeasure(0)->GetTrack();
        ASSERT_NE(track, nullptr) << entry.name;
        view->SetPart(track->GetPart());
        view->SetZoom(1.0, 1.0);
        view->OnUpdate(nullptr, 0, nullptr);
        // The track's row is scrolled to the top so that the dragged note is in sight.
        view->ScrollToPosition(CPoint(0, (track->GetIndex() - view->GetFirstRow()) * CMidiOverView::kRowUnits));
        Settle();
        // Start, notated start, pitch, length and notated length of each.
        const auto midiNotes = [&score]() {
            std::vector<std::vector<LONG>> notes;
            for (int column : {0, 1}) {
                for (CMidiTrackEvent* event : score.MidiMeasure(column)->GetEvents()) {
                    const auto* note = dynamic_cast<const CMidiNote*>(event);
                    // Note-on events alone are collected; other statuses would add entries that
                    // are no notes of the score.
                    if (note != nullptr && note->GetStatus() == CMidiTrackEvent::kNoteOn)
                        notes.push_back({note->GetAbsoluteTime(), note->GetSecondAbsoluteTime(), note->GetPitch(),
                                         note->GetDuration(), note->GetSecondDuration()});
                }
            }
            return notes;
        };
        CMidiNote* dragged = nullptr;
        bool occupied = false;
        for (int column : {0, 1}) {
            for (CMidiTrackEvent* event : score.MidiMeasure(column)->GetEvents()) {
                auto* note = dynamic_cast<CMidiNote*>(event);
                if (note == nullptr || note->GetStatus() != CMidiTrackEvent::kNoteOn)
                    continue;
                if (note->GetAbsoluteTime() == entry.from)
                    dragged = note;
                // Checks the entry itself: names with "onto" must have a note at the target tick.
                // 360 + 240 = 600 is free, while 240, 360 and 480 are taken.
                occupied = occupied || note->GetAbsoluteTime() == entry.from + entry.ticks;
            }
        }
        ASSERT_NE(dragged, nullptr) << entry.name;
        EXPECT_EQ(occupied, std::string(entry.name).find("onto") != std::string::npos) << entry.name;
        const CRect box = BoxOf(*dragged);
        ASSERT_FALSE(box.IsRectEmpty()) << entry.name;
        const auto notesBefore = midiNotes();
        const std::vector<BYTE> saved = score.Save();
        score.model.SetSnap(22406);

        const int row = track->GetIndex();
        // 40 ticks into the note is clear of its start edge, so the press moves the note and does
        // not resize it.
        const CPoint from = At(row, entry.from + 40, (box.top + box.bottom) / 2);
        const int up = view->GetPitchY(row, dragged->GetPitch() + 1) - view->GetPitchY(row, dragged->GetPitch());
        CRecordingMidiPlayback playback;
        // In steps, the window settling between them as it does for a hand.
        view->OnMouseMove(0, from);
        view->OnSetCursor(view, 1, 0);
        view->OnLButtonDown(0, from);
        constexpr int kSteps = 4;
        for (int step = 1; step <= kSteps; ++step) {
            // At zoom 1 a tick is a pixel, so the ticks serve as the x distance: 240 goes in moves
            // of 60.
            view->OnMouseMove(0, CPoint(from.x + entry.ticks * step / kSteps, from.y + up * step / kSteps));
            Settle();
        }
        view->OnLButtonUp(0, CPoint(from.x + entry.ticks, from.y + up));
        EXPECT_EQ(score.history.GetUndoCount(), 1) << entry.name;
        // The pitch changes once during the four moves, so it sounds once and not at each move.
        EXPECT_EQ(playback.calls.size(), 1u) << entry.name << ": the new pitch sounds";
        Settle();
        EXPECT_NE(score.Save(), saved) << entry.name << ": the notation follows";
        EXPECT_NE(midiNotes(), notesBefore) << entry.name;
        ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done) << entry.name;
        EXPECT_EQ(score.Save(), saved) << entry.name;
        EXPECT_EQ(midiNotes(), notesBefore) << entry.name;
        EXPECT_FALSE(score.history.CanUndo()) << entry.name << ": one step";

        // The part belongs to this entry's score, so the view lets go of it before the score is
        // destroyed.
        view->SetPart(nullptr);
        document.RemoveView(view);
        world.viewDocument.AddView(view);
    }
}

TEST_F(MidiOverViewTest, TheRightButtonOnAHeaderOpensTrackProperties)
{
    world.viewDocument.dialogs = &GetScoreDialogs();
    Show();
    QString title;
    {
        // The driver is set up before the click because the modal dialog holds up OnRButtonUp
        // until it closes. The title is copied while the dialog is there, and Cancel leaves the
        // track as it was.
        test::ModalDriver driver({[&title](QWidget* modal) {
            title = modal->windowTitle();
            modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        }});
        view->OnRButtonUp(0, HeaderPoint(2));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(title, QStringLiteral("Track Properties"));
}

} // namespace
} // namespace ov
