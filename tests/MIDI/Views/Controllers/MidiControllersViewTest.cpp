// The controllers view in a document window over a small MIDI-only model,
// its lane 128 pixels high at one pixel a tick: the value scales, clicks
// and strokes in the tempo, controller and velocity lanes (each stroke one
// undo step), the values carried from system to system, what takes no
// edit, the shown track removed, and the bars and step lines it draws.

#include "MIDI/Views/Controllers/MidiControllersView.h"

#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/MidiHints.h"
#include "MIDI/MidiRect.h"
#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Views/Controllers/GrCtControllerCmb.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "MIDI/Views/MidiViewTestSupport.h"
#include "MIDI/Views/MidiViewWorldFixture.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "UI/ViewWindowFixture.h"


#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QComboBox>

#include <utility>
#include <vector>

namespace ov {
namespace {

// Shows track 1 of a small model in a controllers view and offers helpers that work in ticks and
// row units. Tests change the model or play mouse input, then read the events back from the model
// or look at the picture.
class MidiControllersViewTest : public MidiViewWorldFixture<CMidiControllersView> {
protected:
    MidiControllersViewTest() : MidiViewWorldFixture(RUNTIME_CLASS(CMidiControllersView)) {}

    void SetUp() override
    {
        MidiViewWorldFixture::SetUp();
        // The ruler takes its height off the top, which leaves one pixel for each of the lane's
        // units.
        SetClientSize(2100, view->GetRulerHeight() + CMidiControllersView::kLaneUnits);
        view->SetPart(nullptr);
        view->SetTrack(world.m.part->GetTrack(1));
        view->SetHorzZoom(1.0);
        Refresh();
    }

    // Rebuilds the view from the model, then its layout, then lets pending events run. Tests that
    // add events or notes straight to the model need it, since nothing else tells the view.
    void Refresh()
    {
        view->OnUpdate(nullptr, 0, nullptr);
        view->RecalcLayout();
        Settle();
    }
    // The chooser's entry: 0 velocity, 1 tempo, k >= 2 controller k - 1.
    void Choose(int entry)
    {
        // Set on the Qt box itself, so the change has to find its own way from the chooser to the
        // view's lane.
        qobject_cast<QComboBox*>(view->GetChooser()->GetSafeHwnd())->setCurrentIndex(entry);
        Settle();
    }
    // The client point of the absolute tick at the lane's row unit.
    CPoint At(LONG tick, int unit) const { return view->ModelToClient(tick, unit); }
    // Hovers before pressing, as a real mouse does, so the view knows the position when the button
    // goes down.
    void Click(CPoint point)
    {
        view->TrackHot(point);
        view->OnLButtonDown(0, point);
        view->OnLButtonUp(0, point);
    }
    // Presses at the first point, moves through the others and releases at the last. The list must
    // not be empty.
    void Stroke(const std::vector<CPoint>& points)
    {
        view->TrackHot(points.front());
        view->OnLButtonDown(0, points.front());
        for (std::size_t index = 1; index < points.size(); ++index)
            view->OnMouseMove(0, points[index]);
        view->OnLButtonUp(0, points.back());
    }
    // Puts an event into the model without the undo history, so that undo counts reflect only the
    // strokes. A measure must exist at the tick.
    CMidiControlEvent* AddController(LONG tick, int controller, int value)
    {
        CMidiMeasure& measure = *world.m.part->GetTrack(1)->GetMeasureAtTick(tick, false);
        auto* event = new CMidiControlEvent(world.m.model.NewId());
        event->StoreController(controller);
        event->StoreCoarse(value);
        event->SetInstrument(world.instrument);
        // Events store times relative to their system's start, while the tests speak in absolute
        // ticks.
        const LONG within = tick - measure.GetSystem()->GetStartTick();
        event->SetTimes(within, within);
        measure.AddEvent(*event);
        return event;
    }
    // The track's events of the controller: absolute tick and 7-bit value.
    std::vector<std::pair<LONG, int>> Controllers(int controller) const
    {
        std::vector<std::pair<LONG, int>> found;
        // Follows the measures in order, so tests can compare the whole list, including what a
        // stroke removed.
        for (const CMidiMeasure* measure = world.m.part->GetTrack(1)->GetFirstMeasure(); measure != nullptr;
             measure = measure->GetNext()) {
            for (const CMidiTrackEvent* event : measure->GetEvents()) {
                const auto* control = dynamic_cast<const CMidiControlEvent*>(event);
                if (control != nullptr && control->GetController() == controller)
                    found.emplace_back(event->GetAbsoluteTime(), control->GetCoarseValue());
            }
        }
        return found;
    }
    // The part's tempo events: absolute tick and beats per minute.
    std::vector<std::pair<LONG, int>> Tempi() const
    {
        std::vector<std::pair<LONG, int>> found;
        // Tempo events live in track 0, not in the shown track 1.
        for (const CMidiMeasure* measure = world.m.part->GetTrack(0)->GetFirstMeasure(); measure != nullptr;
             measure = measure->GetNext()) {
            for (const CMidiTrackEvent* event : measure->GetEvents()) {
                if (const auto* tempo = dynamic_cast<const CMidiTempo*>(event))
                    found.emplace_back(event->GetAbsoluteTime(), tempo->GetBpm());
            }
        }
        return found;
    }
    LONG MeasureLength() const { return world.m.part->GetFirstSystem()->GetMeasureLength(); }
};

TEST_F(MidiControllersViewTest, TheScaleLabelsTheValuesOrTheTempo)
{
    using Labels = std::vector<int>;
    // Collects only the labelled values; the y positions are checked separately at the end.
    const auto values = [this] {
        Labels labels;
        for (const auto& [value, y] : view->LaneScale(0, 128))
            labels.push_back(value);
        return labels;
    };
    EXPECT_EQ(values(), (Labels{ 0, 20, 40, 60, 80, 100, 120 }));
    Choose(1);
    EXPECT_EQ(view->GetLane(), CMidiControllersView::kLaneTempo);
    EXPECT_EQ(values(), (Labels{ 50, 100, 150, 200, 250 }));
    Choose(8);
    EXPECT_EQ(values(), (Labels{ 0, 20, 40, 60, 80, 100, 120 }));
    const auto labels = view->LaneScale(0, 128);
    // Labels count up from the bottom, so 20 lies 20 pixels above 128.
    EXPECT_EQ(labels[1], std::make_pair(20, 128 - 20)) << "a label's y";
}

TEST_F(MidiControllersViewTest, TempoRowsRunFrom300To20)
{
    // 280 beats are spread over 127 steps from the top down. Row 64 is 63 steps above the bottom:
    // 20 + 63 * 280 / 127 = 158.9, cut to 158.
    const struct {
        int row;
        int bpm;
    } cases[] = { { 0, 300 }, { 127, 20 }, { 64, 158 } };
    for (const auto& c : cases)
        EXPECT_EQ(CMidiControllersView::RowTempo(c.row), c.bpm) << c.row;
    EXPECT_EQ(CMidiControllersView::TempoRow(300), 0);
    EXPECT_EQ(CMidiControllersView::TempoRow(20), 127);
    // Four pixels a row unit: the top row lies clear of the ruler's
    // border.
    SetClientSize(2100, view->GetRulerHeight() + 4 * CMidiControllersView::kLaneUnits);
    Refresh();
    Choose(1);
    // With four pixels a unit, 3 below the ruler is still row 0, and so 300 beats.
    Click(CPoint(At(100, 0).x, view->GetRulerHeight() + 3));
    Click(At(300, 127));
    const auto tempi = Tempi();
    EXPECT_NE(std::find(tempi.begin(), tempi.end(), std::pair<LONG, int>(100, 300)), tempi.end());
    EXPECT_NE(std::find(tempi.begin(), tempi.end(), std::pair<LONG, int>(300, 20)), tempi.end());
    EXPECT_EQ(world.history.GetUndoCount(), 2) << "a click is one step";
}

TEST_F(MidiControllersViewTest, AClickWritesTheControllersValue)
{
    Choose(8);
    // Rows count from the top, so row 27 stands for 127 - 27 = 100.
    Click(At(60, 27));
    EXPECT_EQ(Controllers(7), (std::vector<std::pair<LONG, int>>{ { 60, 100 } }));
    const CMidiControlEvent* volume = nullptr;
    for (const CMidiTrackEvent* event : world.m.part->GetTrack(1)->GetFirstMeasure()->GetEvents()) {
        if (const auto* control = dynamic_cast<const CMidiControlEvent*>(event))
            volume = control->GetController() == 7 ? control : volume;
    }
    ASSERT_NE(volume, nullptr);
    // The 7-bit value sits in the upper half of the 14 bits: 100 * 128 = 12800.
    EXPECT_EQ(volume->GetValue(), 100 * 128) << "controllers 1 to 31 keep the coarse part of 14 bits";
    // Other lanes write events of their own at the same tick and leave the volume event alone.
    Choose(2);
    Click(At(60, 27));
    EXPECT_EQ(Controllers(1), (std::vector<std::pair<LONG, int>>{ { 60, 100 } }));
    Choose(65);
    Click(At(60, 27));
    EXPECT_EQ(Controllers(64), (std::vector<std::pair<LONG, int>>{ { 60, 100 } }));
    Choose(8);
    // Row 77 is 127 - 77 = 50. The list still has one entry, so no second event was added at that
    // tick.
    Click(At(60, 77));
    EXPECT_EQ(Controllers(7), (std::vector<std::pair<LONG, int>>{ { 60, 50 } })) << "the event there changed";
}

TEST_F(MidiControllersViewTest, DraggingRightReplacesDraggingLeftWritesThePreviousValue)
{
    AddController(100, 7, 10);
    AddController(200, 7, 20);
    AddController(300, 7, 30);
    Refresh();
    Choose(8);
    // Rows 60 and 40 stand for 67 and 87. The event at 200 lies inside the stroke and is replaced;
    // 300 lies beyond its end and stays.
    Stroke({ At(100, 60), At(250, 40) });
    EXPECT_EQ(Controllers(7), (std::vector<std::pair<LONG, int>>{ { 100, 67 }, { 250, 87 }, { 300, 30 } }))
        << "200 went, 100 stays (it is the press's)";
    EXPECT_EQ(world.history.GetUndoCount(), 1) << "one step";
    ASSERT_EQ(world.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Controllers(7), (std::vector<std::pair<LONG, int>>{ { 100, 10 }, { 200, 20 }, { 300, 30 } }));

    // Starts from the undone state. The press at row 100 stands for 27; the move left passes 300
    // and removes it, and the value under the pointer at 280, which would be 107, is not written.
    Stroke({ At(320, 100), At(280, 20) });
    EXPECT_EQ(Controllers(7), (std::vector<std::pair<LONG, int>>{ { 100, 10 }, { 200, 20 }, { 320, 27 } }))
        << "300 went, the press's value written again at 320";
}

TEST_F(MidiControllersViewTest, TheTempoLaneRemovesRightwardsAndCarriesThePressLeftwards)
{
    // Adds a tempo event to track 0 directly, past the undo history, with its times relative to
    // the system.
    const auto addTempo = [this](LONG tick, int bpm) {
        CMidiMeasure& measure = *world.m.part->GetTrack(0)->GetMeasureAtTick(tick, false);
        auto* tempo = new CMidiTempo(world.m.model.NewId(), CMidiTempo::ConvertTempo(bpm));
        tempo->SetTimes(tick - measure.GetSystem()->GetStartTick(), tick - measure.GetSystem()->GetStartTick());
        measure.AddEvent(*tempo);
    };
    addTempo(200, 90);
    addTempo(300, 100);
    Refresh();
    Choose(1);
    const int row = CMidiControllersView::TempoRow(160);
    // Unlike the controller lane, a stroke to the right only removes here. It ends at 250, so the
    // tempo at 300 stays.
    Stroke({ At(100, row), At(200, 0), At(250, 0) });
    EXPECT_EQ(Tempi(), (std::vector<std::pair<LONG, int>>{ { 300, 100 } }))
        << "the pressed 100 and 200 went (the previous tick included), nothing written";
    EXPECT_EQ(world.history.GetUndoCount(), 1);
    Stroke({ At(400, row), At(350, 0) });
    // Taken back from the row because a row covers more than two beats, so 160 need not survive
    // the way there and back.
    const int pressed = CMidiControllersView::RowTempo(row);
    EXPECT_EQ(Tempi(), (std::vector<std::pair<LONG, int>>{ { 300, 100 }, { 350, pressed } }))
        << "the pressed tempo carried left over what it passed";
}

TEST_F(MidiControllersViewTest, LevelsAreCarriedFromSystemToSystem)
{
    AddController(100, 7, 50);
    // Ten ticks into the third system, leaving the second without any event.
    AddController(MeasureLength() * 2 + 10, 7, 70);
    Refresh();
    Choose(8);
    // The level in force at the end of each system, which the next one starts from.
    EXPECT_EQ(view->GetCarriedValue(0), 50);
    EXPECT_EQ(view->GetCarriedValue(1), 50) << "a system without events continues";
    EXPECT_EQ(view->GetCarriedValue(2), 70);
    const auto& first = *view->GetRows().front().front();
    ASSERT_EQ(first.GetCount(), 1);
    // An item's top is its row, so level 50 lies at row 77.
    EXPECT_EQ(first.GetItems().front()->top, 127 - 50) << "the first system starts at its first event";
    const auto& third = *view->GetRows().front()[2];
    // The third system's own event comes only at its tick 10, so its first item still shows the 50
    // carried in, not 70.
    EXPECT_EQ(third.GetItems().front()->top, 127 - 50) << "the level before is the carried one";

    // Controller 8 has no events, and neither has the tempo lane, so both fall back to their
    // defaults.
    Choose(9);
    EXPECT_EQ(view->GetCarriedValue(0), CMidiControllersView::kDefaultValue);
    Choose(1);
    EXPECT_EQ(view->GetCarriedValue(0), CMidiControllersView::kDefaultTempo);
}

TEST_F(MidiControllersViewTest, AVelocityStrokeSetsTheNotesAlongItsLine)
{
    CMidiNote* a = world.AddNote(1, 100, 60, 50, 90, false);
    CMidiNote* b = world.AddNote(1, 200, 62, 50, 90, false);
    CMidiNote* c = world.AddNote(1, 400, 64, 50, 90, false);
    Refresh();
    const auto before = world.Notes();
    // The velocity lane is shown from the start. The line runs from velocity 0 at tick 50 to 100
    // at tick 300.
    Stroke({ At(50, 127), At(300, 27) });
    // At tick 100 a fifth of the line is done: row 127 - 20 = 107, so velocity 20. At tick 200 it
    // is three fifths: row 67, velocity 60.
    EXPECT_EQ(a->GetVelocity(1), 127 - (127 + (27 - 127) * (100 - 50) / 250));
    EXPECT_EQ(b->GetVelocity(1), 127 - (127 + (27 - 127) * (200 - 50) / 250));
    EXPECT_EQ(c->GetVelocity(1), 90) << "beyond the stroke";
    EXPECT_EQ(world.history.GetUndoCount(), 1);
    ASSERT_EQ(world.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(world.Notes(), before);
}

TEST_F(MidiControllersViewTest, NothingIsEditedInActualPlaybackAMultiMeasureRestOrTheDrumTrack)
{
    Choose(8);
    view->SetTimeMode(CMidiView::kTimeModeActual);
    // The same click writes the value 100 when editing is allowed, so an empty list can only come
    // from the refusal.
    Click(At(60, 27));
    // Each block undoes its own condition, so that the next one is tested alone.
    view->SetTimeMode(CMidiView::kTimeModeNotated);
    EXPECT_TRUE(Controllers(7).empty()) << "actual playback selects";

    // The refusal is tested through the track's editable flag, here on track 1.
    world.m.part->GetTrack(1)->SetEditable(false);
    Click(At(60, 27));
    EXPECT_TRUE(Controllers(7).empty()) << "a track that takes no edit";
    world.m.part->GetTrack(1)->SetEditable(true);

    world.m.part->GetFirstSystem()->SetMeasureCount(2);
    Refresh();
    Click(At(60, 27));
    EXPECT_TRUE(Controllers(7).empty()) << "a multi-measure rest";
    // The refused clicks must not leave empty undo steps either.
    EXPECT_EQ(world.history.GetUndoCount(), 0);
}

TEST_F(MidiControllersViewTest, RemovingTheShownTrackShowsTheNextOne)
{
    CMidiTrack* shown = world.m.part->GetTrack(1);
    CMidiTrackRemoveHint removing(*shown, 0);
    // The hint arrives while the track is still in the part, so the view can look for its
    // neighbour and the next track is still number 2.
    view->OnUpdate(nullptr, IMidiDocument::kHintTrackRemoving, &removing);
    EXPECT_EQ(view->GetTrack(), world.m.part->GetTrack(2));
}

// A velocity stroke over a staff's notes: the notation follows, and one
// undo gives back the saved score.
TEST_F(MidiControllersViewTest, AVelocityStrokeOnAStaffsTrackIsOneStepOfTheScore)
{
    constexpr int kC5 = CNoteChunk::kOwnStaff | 0x7FFE;
    test::MidiScoreGrid score(2);
    // Connects the score's document to its MIDI model and recorder, so that an edit in the view
    // can reach the notation and its history.
    score.document.midi = &score.model;
    score.midiDocument.recorder = &score.recorder;
    for (int position : { 0x0400, 0x1C00, 0x3000, 0x6800 })
        score.Chord(0, position, { kC5 });
    // The timing is worked out before the model is refreshed from the measure, so that the notes
    // get their ticks.
    score.Measure(0)->UpdateTiming();
    score.model.RefreshMeasure(*score.Measure(0));
    test::CMidiViewTestDocument document(&score.model);
    // The view moves from the fixture's document to one over this score; the end of the test moves
    // it back.
    world.viewDocument.RemoveView(view);
    document.AddView(view);
    view->SetPart(nullptr);
    view->SetTrack(score.MidiMeasure(0)->GetTrack());
    view->SetHorzZoom(1.0);
    Refresh();
    ASSERT_EQ(view->GetRows().front().front()->GetCount(), 4) << "a bar per note";
    const std::vector<BYTE> saved = score.Save();
    const LONG length = score.MidiMeasure(0)->GetSystem()->GetMeasureLength();
    // A level stroke at row 100 across the measure sets the notes it passes to velocity 27.
    Stroke({ At(5, 100), At(length - 1, 100) });
    EXPECT_NE(score.Save(), saved) << "the notation follows";
    ASSERT_TRUE(score.history.CanUndo());
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), saved);
    EXPECT_FALSE(score.history.CanUndo()) << "one step";
    // The view outlives the local score and document, so it lets go of both before returning to
    // the fixture's document.
    view->SetPart(nullptr);
    document.RemoveView(view);
    world.viewDocument.AddView(view);
}

TEST_F(MidiControllersViewTest, BarsAtTheNotesAndTheStepLineAtTheCarriedLevel)
{
    world.AddNote(1, 100, 60, 50, 64, false);
    Refresh();
    view->Repaint();
    Settle();
    QImage picture = Viewport()->grab().toImage();
    // The bar for velocity 64 reaches from the bottom up to row 63, so row 100 is inside it.
    const CPoint bar = At(100, 100);
    EXPECT_EQ(picture.pixelColor(bar.x, bar.y), QColor(0, 0xAA, 0)) << "a green bar";
    // Row 58, five units above the bar's top.
    const CPoint above = At(100, 127 - 64 - 5);
    EXPECT_NE(picture.pixelColor(above.x, above.y), QColor(0, 0xAA, 0)) << "as high as the velocity";

    AddController(300, 7, 40);
    Refresh();
    Choose(8);
    view->Repaint();
    Settle();
    picture = Viewport()->grab().toImage();
    // A hundred ticks after the event the line must still run at its level, 40, which is row 87.
    const CPoint level = At(400, 127 - 40);
    EXPECT_EQ(picture.pixelColor(level.x, level.y), QColor(0xFF, 0x80, 0)) << "the orange step line";
}

} // namespace
} // namespace ov
