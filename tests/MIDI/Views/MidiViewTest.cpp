// The view interface's shared operations: the snap grid and snapping, the
// time mode's test of events, the part and track a new view shows, the
// event dialog with its delete button and the file settings dialog.

#include "MIDI/Views/MidiView.h"

#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Views/MidiViewTestSupport.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::MidiViewWorld;

// On a grid of 120 an exact half goes down: 60 gives 0 and 180 gives 120, while 61 and 181 go up.
// Below zero the results lean toward zero, so -200 gives -120. The alternative wins only when it
// is nearer than the grid: from 100, 101 is 1 away and beats 120, but 140 is 40 away and loses to
// it. The far 100000 keeps it out of the other cases.
TEST(MidiViewTest, SnapTimeRoundsToTheGridOrTakesANearerAlternative)
{
    MidiViewWorld w;
    w.m.model.SetSnap(22406);
    ASSERT_EQ(w.view.GetSnapTicks(), 120);
    const struct {
        LONG time;
        LONG alternative;
        LONG snapped;
    } cases[] = {
        { 61, 100000, 120 },  { 60, 100000, 0 },  { -61, 100000, 0 },    { -200, 100000, -120 },
        { 59, 1000, 0 },      { 100, 101, 101 },  { 100, 140, 120 },     { 180, 100000, 120 },
        { 181, 100000, 240 }, { 0, 100000, 0 },   { 120, 119, 120 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(w.view.SnapTime(c.time, c.alternative), c.snapped) << c.time << " " << c.alternative;
}

TEST(MidiViewTest, EachSnapCommandGivesItsGridAt120TicksPerQuarter)
{
    MidiViewWorld w;
    ASSERT_EQ(w.m.model.GetDivision(), 120);
    // This has to be read before the first SetSnap: the setting already reads 22404, yet the grid
    // is 1 tick. Once that same command is set in the loop, it gives 60.
    EXPECT_EQ(w.view.GetSnapTicks(), 1) << "no snap command yet, although the setting reads Eighth";
    EXPECT_EQ(w.m.model.GetSnap(), 22404);
    // Indexed by command id less 22401. The steps don't shrink in order: 22405 gives 40, a third
    // of a quarter, and 22406 goes back up to 120.
    const LONG grids[] = { 1, 480, 240, 60, 40, 120, 30, 20, 15, 10 };
    for (UINT id = 22401; id <= 22410; ++id) {
        w.m.model.SetSnap(static_cast<int>(id));
        EXPECT_EQ(w.view.GetSnapTicks(), grids[id - 22401]) << id;
    }
}

TEST(MidiViewTest, WithoutAModelTimesStayAndTheGridIsOneTick)
{
    // This view joins no document, so it has no model to ask. With a grid of 1 tick, 61 is already
    // on it and the alternative 0 can't be nearer.
    test::CTestMidiView view;
    EXPECT_EQ(view.GetMidi(), nullptr);
    EXPECT_EQ(view.GetSnapTicks(), 1);
    EXPECT_EQ(view.SnapTime(61, 0), 61);
    EXPECT_EQ(view.GetTimeMode(), 1) << "a new view shows the notated values";
}

TEST(MidiViewTest, GeneratedEventsAreEditedOnlyInTheActualPlaybackMode)
{
    MidiViewWorld w;
    CMidiNote* note = w.AddNote(1, 0, 60, 120);
    EXPECT_TRUE(w.view.CanEdit(*note));
    test::TestMidiEvent generated(1, CMidiTrackEvent::kControlChange);
    // The group is really the address of the test world, so it may be tested for null but never
    // followed.
    generated.SetGeneratingGroup(reinterpret_cast<CMidiNoteGroup*>(&w));
    EXPECT_FALSE(w.view.CanEdit(generated));
    w.view.SetTimeMode(0);
    EXPECT_TRUE(w.view.CanEdit(generated));
    // Cleared before the event is destroyed, so that its destruction can't meet the false pointer.
    generated.SetGeneratingGroup(nullptr);
}

TEST(MidiViewTest, SetPartAndTrackTakesTheTracksPartOrTheFirstAndRefreshes)
{
    MidiViewWorld w;
    CMidiPart* second = w.m.model.InsertNewPart(1);
    CMidiTrack* track = w.m.part->GetTrack(2);
    // Starting on the second part makes the switch to the track's own part visible.
    w.view.part = second;
    w.view.SetPartAndTrack(nullptr, track);
    EXPECT_EQ(w.view.part, w.m.part);
    EXPECT_EQ(w.view.track, track);
    w.view.SetPartAndTrack(second, nullptr);
    EXPECT_EQ(w.view.part, second);
    EXPECT_EQ(w.view.track, track) << "no track given: the shown one stays";
    w.view.SetPartAndTrack(nullptr, nullptr);
    EXPECT_EQ(w.view.part, w.m.part);
    // One refresh with hint 0 for each of the three calls, even the one that left the track as it
    // was.
    EXPECT_EQ(w.view.hints, (std::vector<int>{ 0, 0, 0 }));
}

TEST(MidiViewTest, TheDeleteButtonRecordsOneDeleteStep)
{
    MidiViewWorld w;
    CMidiNote* note = w.AddNote(1, 0, 60, 120);
    const auto before = w.Notes();
    // The scripted dialog only returns this result and deletes nothing itself; removing the note
    // and recording the step is up to EditEvent.
    w.dialogs.eventResult = IScoreDialogs::kDeleteEventResult;
    EXPECT_EQ(w.view.EditEvent(*note, nullptr, true), IScoreDialogs::kDeleteEventResult);
    EXPECT_FALSE(w.dialogs.offeredInstrument) << "a note has no instrument to choose";
    EXPECT_TRUE(w.Notes().empty());
    EXPECT_EQ(w.history.GetUndoCount(), 1);
    EXPECT_EQ(w.LastStepName(), CMidiView::kDeleteEventName);
    w.history.Undo();
    EXPECT_EQ(w.Notes(), before);
}

TEST(MidiViewTest, CancelUndoesTheCallersTransactionAndOkEndsIt)
{
    for (const int result : { IDCANCEL, IDOK }) {
        MidiViewWorld w;
        CMidiNote* note = w.AddNote(1, 0, 60, 120);
        w.dialogs.eventResult = result;
        // Plays the user's edit inside the dialog: the velocity goes from 100 to 30 through the
        // recorder, so that Cancel has something to take back.
        w.dialogs.onEvent = [](CMidiTrackEvent& event, COperationRecorder* recorder) {
            static_cast<CMidiNote&>(event).SetVelocity(*recorder, 30);
        };
        // The caller opens the transaction and EditMidiEvent closes it on both paths, hence depth
        // 0 without an End here. Cancel restores 100 and leaves no step; OK keeps 30 as one step.
        w.recorder.Begin(44000);
        EXPECT_EQ(CMidiView::EditMidiEvent(w.m.model, *note, nullptr, &w.recorder, false), result);
        EXPECT_EQ(w.dialogs.eventRecorder, &w.recorder);
        EXPECT_EQ(w.recorder.GetDepth(), 0) << result;
        EXPECT_EQ(note->GetVelocity(), result == IDOK ? 30 : 100) << result;
        EXPECT_EQ(w.history.GetUndoCount(), result == IDOK ? 1 : 0) << result;
    }
}

TEST(MidiViewTest, FileSettingsApplyAsOneStepAndNeverAZeroTempoOrDivision)
{
    MidiViewWorld w;
    w.dialogs.fileSettings.numerator = 3;
    w.dialogs.fileSettings.denominator = 8;
    // The zero tempo and division must be passed over on their own, while the 3/8 entered with
    // them still takes effect.
    w.dialogs.fileSettings.beatsPerMinute = 0;
    w.dialogs.fileSettings.division = "0";
    const int tempo = w.m.model.GetTempo();
    w.view.EditFileSettings(w.m.part, nullptr);
    // The dialog was handed the current division as text before its answer replaced the request.
    EXPECT_EQ(w.dialogs.presetFileSettings.division, CString("120"));
    EXPECT_EQ(w.m.part->GetFirstSystem()->GetNumerator(), 3);
    EXPECT_EQ(w.m.part->GetFirstSystem()->GetDenominator(), 8);
    EXPECT_EQ(w.m.model.GetDivision(), 120);
    EXPECT_EQ(w.m.model.GetTempo(), tempo);
    EXPECT_EQ(w.history.GetUndoCount(), 1);
    EXPECT_EQ(w.LastStepName(), CMidiView::kFileSettingsName);
    w.history.Undo();
    EXPECT_EQ(w.m.part->GetFirstSystem()->GetNumerator(), 4);

    // The first step has been undone, so this run's step brings the undo count to 1, the figure
    // the cancelled run must leave alone.
    w.dialogs.fileSettings.beatsPerMinute = 60;
    w.dialogs.fileSettings.division = "240";
    w.view.EditFileSettings(w.m.part, nullptr);
    EXPECT_EQ(w.m.model.GetDivision(), 240);
    // The scripted dialog fills in the request even when it answers false, so the view has to go
    // by the return value.
    w.dialogs.answer = false;
    w.view.EditFileSettings(w.m.part, nullptr);
    EXPECT_EQ(w.history.GetUndoCount(), 1) << "Cancel records nothing";
}

} // namespace
} // namespace ov
