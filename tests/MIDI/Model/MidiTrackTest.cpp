// The MIDI track: notes split into tied pieces per measure, the automatic
// program changes of a staff track, the end of track, captions, walks and
// searches, absolute ticks through a division change, and the recorded
// insertion and deletion of tracks of a MIDI-only part.

#include "MIDI/Model/MidiTrack.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MidiModelDump.h"
#include "MIDI/MidiModelTestSupport.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::MidiOnlyModel;
using test::TestMidiEvent;

// The (system index, time, duration) of every piece of the note's chain.
struct Piece {
    // Index of the system, or -1 for a piece that lies in no measure or whose measure has no
    // system.
    int system;
    // Counted from the start of the system, not from the start of the piece of music.
    LONG time;
    LONG duration;

    // Needed to compare whole vectors of pieces in the expectations.
    bool operator==(const Piece& other) const
    {
        return system == other.system && time == other.time && duration == other.duration;
    }
};

std::vector<Piece> PiecesOf(const CMidiNote& note)
{
    std::vector<Piece> pieces;
    // The chain is followed forward only, so the caller has to pass its first note; earlier pieces
    // would be missing from the list.
    for (const CMidiNote* piece = &note; piece != nullptr; piece = piece->GetNextTie()) {
        const CMidiMeasure* measure = piece->GetMeasure();
        pieces.push_back({ measure != nullptr && measure->GetSystem() != nullptr ? measure->GetSystem()->GetIndex() : -1,
                           piece->GetTime(), piece->GetDuration() });
    }
    return pieces;
}

CMidiNote* AddNote(MidiOnlyModel& m, CMidiMeasure& measure, LONG time, LONG duration,
                   CMidiInstrument* instrument = nullptr)
{
    auto* note = new CMidiNote(m.model.NewId(), 60, 100, time, duration);
    // The instrument is set before the note enters the measure, because the track reacts to it on
    // insertion, for instance with an automatic program change.
    note->SetInstrument(instrument);
    // The duration goes in as given. Tests that need a split chain add the note with length 0 and
    // call SetNoteDuration afterwards.
    measure.AddEvent(*note);
    return note;
}

// One note that gets two durations in turn; the pieces are those expected after the second.
struct DurationCase {
    const char* what;
    LONG start;
    LONG first;   // the duration set first
    LONG second;  // then this one
    std::vector<Piece> pieces;
};

TEST(MidiTrackTest, NoteDurationsSplitIntoPiecesPerMeasure)
{
    // Each piece runs to the end of its system at most. A note at 240 with 1500 ticks takes 240,
    // 480 and 480 in the three systems, and the last 300 need a fourth, which is appended. A note
    // ending exactly at 480 gets no empty piece in the next system.
    const DurationCase cases[] = {
        { "1.5 measures from beat 2", 120, 720, 720, { { 0, 120, 360 }, { 1, 0, 360 } } },
        { "three pieces shortened to one", 0, 1200, 100, { { 0, 0, 100 } } },
        { "three pieces shortened to two", 0, 1200, 600, { { 0, 0, 480 }, { 1, 0, 120 } } },
        { "one piece grown into the appended fourth system", 240, 100, 1500,
          { { 0, 240, 240 }, { 1, 0, 480 }, { 2, 0, 480 }, { 3, 0, 300 } } },
        { "ending at the measure's end", 0, 480, 480, { { 0, 0, 480 } } },
    };
    for (const DurationCase& c : cases) {
        MidiOnlyModel m({ { 4, 4 }, { 4, 4 }, { 4, 4 } });
        CMidiTrack& track = *m.part->GetTrack(1);
        CMidiNote* note = AddNote(m, *m.Measure(0, 1), c.start, 0);
        // The first duration builds a chain, so that the second has to extend, shorten or keep an
        // existing one and does not start from a single note.
        ASSERT_TRUE(track.SetNoteDuration(*note, c.first)) << c.what;
        ASSERT_TRUE(track.SetNoteDuration(*note, c.second)) << c.what;
        EXPECT_EQ(PiecesOf(*note), c.pieces) << c.what;
        // The tied duration is the sum over the chain, 240 + 480 + 480 + 300 = 1500 in the longest
        // case.
        EXPECT_EQ(note->GetTiedDuration(0), c.second) << c.what;
        int notes = 0;
        int noteOffs = 0;
        // Counts in the whole track, not along the chain, so that pieces or note-offs cut from the
        // chain but left in a measure would show up.
        for (const CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr; measure = measure->GetNext()) {
            for (const CMidiTrackEvent* event : measure->GetEvents()) {
                notes += event->GetStatus() == CMidiTrackEvent::kNoteOn ? 1 : 0;
                noteOffs += event->GetStatus() == CMidiTrackEvent::kNoteOff ? 1 : 0;
            }
        }
        EXPECT_EQ(notes, static_cast<int>(c.pieces.size())) << c.what << ": no surplus piece is left";
        EXPECT_EQ(noteOffs, 1) << c.what << ": the chain has one note-off";
    }
}

TEST(MidiTrackTest, ASystemWithoutLengthTakesNoPiece)
{
    // The middle system stands for an empty column and lasts its notes.
    CStaff staff{ 1 };
    // Holds one measure without any notes, so the system linked to it has nothing to last for.
    CSystem column{ 2 };
    auto* empty = new CMeasure(4);
    column.PutMeasure(0, empty);
    empty->SetStaff(&staff);
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 }, { 4, 4 } });
    CMidiSystem* middle = m.part->GetSystemAt(1);
    middle->LinkScoreObject(&column);
    // Without this the signature would still give the system 480 ticks.
    middle->SetOwnTiming(false);
    ASSERT_EQ(middle->GetLength(), 0);

    CMidiTrack& track = *m.part->GetTrack(1);
    CMidiNote* note = AddNote(m, *m.Measure(0, 1), 0, 0);
    // 480 of the 700 ticks fit into system 0. The middle system has no room and is passed over, so
    // the remaining 220 go to system 2 and no piece of length 0 is left behind.
    ASSERT_TRUE(track.SetNoteDuration(*note, 700));
    EXPECT_EQ(PiecesOf(*note), (std::vector<Piece>{ { 0, 0, 480 }, { 2, 0, 220 } }));
    EXPECT_EQ(m.Measure(1, 1)->GetEventCount(), 0);
    // Cuts the link while model and column both exist.
    column.UnlinkMidi();
}

TEST(MidiTrackTest, MovingANoteKeepsItsChain)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 }, { 4, 4 } });
    CMidiTrack& track = *m.part->GetTrack(1);
    CMidiNote* note = AddNote(m, *m.Measure(0, 1), 0, 0);
    // The chain is now 480 ticks in system 0 and 120 in system 1.
    ASSERT_TRUE(track.SetNoteDuration(*note, 600));
    // Tick 600 is time 120 in system 1, where 360 ticks are left, so the other 240 go to system 2.
    // The total stays 600 but the pieces are cut anew.
    ASSERT_TRUE(track.MoveNoteTo(*note, 600, -1));
    EXPECT_EQ(PiecesOf(*note), (std::vector<Piece>{ { 1, 120, 360 }, { 2, 0, 240 } }));
    EXPECT_EQ(m.Measure(0, 1)->GetEventCount(), 0);
    // Moving only the first piece would tear the chain. From 130 there are 350 ticks left in
    // system 0, and the remaining 250 follow in system 1.
    ASSERT_TRUE(track.MoveEventTo(*note, 130, false)) << "a note moved as an event moves as a note";
    EXPECT_EQ(PiecesOf(*note), (std::vector<Piece>{ { 0, 130, 350 }, { 1, 0, 250 } }));
}

TEST(MidiTrackTest, AStaffTrackKeepsOneAutomaticProgramChangePerInstrument)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 } });
    CStaff staff(77);
    CMidiTrack& track = *m.part->GetTrack(1);
    // The link to a staff makes this a staff track, which then looks after its program changes by
    // itself.
    track.LinkScoreObject(&staff);
    CMidiInstrument piano(1);
    CMidiInstrument flute(2);
    m.document.hints.clear();

    // The notes are put into the second measure, while the automatic program change is expected at
    // the very start of the first.
    CMidiNote* first = AddNote(m, *m.Measure(1, 1), 0, 100, &piano);
    CMidiNote* second = AddNote(m, *m.Measure(1, 1), 200, 100, &piano);
    // Counts the program changes at time 0 of the first measure that follow the given instrument,
    // so duplicates show as 2.
    const auto automaticOf = [&](const CMidiInstrument& instrument) {
        std::vector<const CMidiTrackEvent*> found;
        for (const CMidiTrackEvent* event : m.Measure(0, 1)->GetEvents()) {
            if (event->GetStatus() == CMidiTrackEvent::kProgramChange && event->FollowsInstrument()
                && event->GetInstrument() == &instrument && event->GetTime() == 0)
                found.push_back(event);
        }
        return found.size();
    };
    EXPECT_EQ(automaticOf(piano), 1u);
    EXPECT_EQ(track.GetInstrumentUseCount(piano), 3) << "two notes and the program change";
    EXPECT_EQ(m.document.hints, std::vector<int>{ 19 }) << "one hint for the new instrument";

    CMidiNote* other = AddNote(m, *m.Measure(1, 1), 300, 100, &flute);
    EXPECT_EQ(automaticOf(flute), 1u);
    // This was the only note with the flute, so its program change goes as well and the use count
    // falls to 0.
    m.Measure(1, 1)->RemoveEvent(*other, true);
    EXPECT_EQ(automaticOf(flute), 0u);
    EXPECT_EQ(track.GetInstrumentUseCount(flute), 0);

    // The second piano note still needs the instrument, so the program change stays until that
    // note is removed too.
    m.Measure(1, 1)->RemoveEvent(*first, true);
    EXPECT_EQ(automaticOf(piano), 1u);
    m.Measure(1, 1)->RemoveEvent(*second, true);
    EXPECT_EQ(automaticOf(piano), 0u);
    EXPECT_EQ(track.GetInstrumentUseCount(piano), 0);
    EXPECT_EQ(m.Measure(0, 1)->GetEventCount(), 0);
    // The staff is declared after the model and is destroyed first, so the track must let go of it
    // here.
    track.LinkScoreObject(nullptr);
}

TEST(MidiTrackTest, EndOfTrackAtTheExactEndStaysInTheLastMeasure)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 } });
    CMidiTrack& track = *m.part->GetTrack(1);
    // Tick 480 is both the end of system 0 and the start of system 1.
    track.SetEndOfTrack(480);
    CMidiTrackEvent* end = track.GetEndOfTrack();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->GetMeasure(), m.Measure(0, 1)) << "a boundary tick stays at the end of the earlier system";
    EXPECT_EQ(end->GetTime(), 480);

    // The same event is moved, not replaced, which is why the pointer from above can still be
    // used.
    track.SetEndOfTrack(960);
    EXPECT_EQ(end->GetMeasure(), m.Measure(1, 1));
    EXPECT_EQ(end->GetTime(), 480);
    EXPECT_EQ(m.part->GetSystemCount(), 2) << "no system appended for the end";

    m.Measure(1, 1)->RemoveEvent(*end, true);
    EXPECT_EQ(track.GetEndOfTrack(), nullptr);

    // Its tick is 480 + 100 = 580, the last in the track.
    TestMidiEvent* late = m.Add(*m.Measure(1, 1), 100, CMidiTrackEvent::kControlChange, 7, 90);
    COperationRecorder direct(nullptr, nullptr, &m.document.idCounter);
    // With false the end goes to the tick of the last event, and behind it in the list, so that
    // nothing follows the end of track.
    CMidiTrackEvent* made = track.UpdateEndOfTrack(direct, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetAbsoluteTime(), late->GetAbsoluteTime());
    EXPECT_EQ(m.Measure(1, 1)->GetEvents().back(), made);
    // With true the end goes to the end of the part instead, here 2 x 480.
    EXPECT_EQ(track.UpdateEndOfTrack(direct, true)->GetAbsoluteTime(), 960);
}

TEST(MidiTrackTest, NewEndOfTrackAtASystemStartLandsInThatSystemAndItsMoveUndoes)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 } });
    test::FakeScoreDocument document;
    // The recorder reaches the MIDI model through the score document.
    document.midi = &m.model;
    COperationHistory history;
    COperationRecorder recorder{ &document, &history, &m.document.idCounter };
    CMidiTrack& track = *m.part->GetTrack(1);
    // An event at the very start of system 1, tick 480, where the end of track has two possible
    // measures.
    m.Add(*m.Measure(1, 1), 0, CMidiTrackEvent::kControlChange, 7, 90);

    // Begin and End enclose one step of the history. The insertion and the later move get a pair
    // each, so they can be undone separately.
    recorder.Begin(0);
    // A newly made end goes to the start of the later system, unlike in SetEndOfTrack, which
    // chooses the end of the earlier one for the same tick.
    CMidiTrackEvent* end = track.UpdateEndOfTrack(recorder, false);
    recorder.End();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->GetMeasure(), m.Measure(1, 1)) << "the system that starts at the end's tick";
    EXPECT_EQ(end->GetTime(), 0);

    // Added directly and not through the recorder, so the two undo steps below are just the move
    // and the insertion. The new last tick is 480 + 200 = 680.
    m.Add(*m.Measure(1, 1), 200, CMidiTrackEvent::kControlChange, 7, 80);
    recorder.Begin(0);
    track.UpdateEndOfTrack(recorder, false);
    recorder.End();
    ASSERT_NE(track.GetEndOfTrack(), nullptr);
    EXPECT_EQ(track.GetEndOfTrack()->GetAbsoluteTime(), 680);

    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done) << "the move";
    // The end of track is asked for again after each step and not kept in a pointer, since undoing
    // the insertion takes the event out of the track.
    ASSERT_NE(track.GetEndOfTrack(), nullptr);
    EXPECT_EQ(track.GetEndOfTrack()->GetAbsoluteTime(), 480);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done) << "the insertion";
    EXPECT_EQ(track.GetEndOfTrack(), nullptr);
    // The first redo inserts the end at 480 again, the second moves it to 680.
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    ASSERT_NE(track.GetEndOfTrack(), nullptr);
    EXPECT_EQ(track.GetEndOfTrack()->GetAbsoluteTime(), 680);

    // At the end of the last system no system starts: the end stays inside.
    m.Add(*m.Measure(1, 1), 480, CMidiTrackEvent::kControlChange, 7, 70);
    recorder.Begin(0);
    track.UpdateEndOfTrack(recorder, false);
    recorder.End();
    EXPECT_EQ(track.GetEndOfTrack()->GetMeasure(), m.Measure(1, 1));
    EXPECT_EQ(track.GetEndOfTrack()->GetAbsoluteTime(), 960);
    EXPECT_EQ(m.part->GetSystemCount(), 2);
}

TEST(MidiTrackTest, CaptionsNameTheTrackAndItsPart)
{
    MidiOnlyModel m({ { 4, 4 } }, 2);
    // Inserting in front moves the tested part to index 1, which the caption shows as part 2.
    // Track 2 keeps its number, as the fixed track is number 0.
    m.model.InsertNewPart(0);
    CMidiPart* third = m.model.InsertNewPart(2);
    ASSERT_EQ(m.part->GetIndex(), 1);
    CMidiTrack& track = *m.part->GetTrack(2);
    EXPECT_EQ(std::string(track.GetCaption(false)), "Part  2, Track  2");
    EXPECT_EQ(std::string(track.GetCaption(true)), "2");
    track.SetName(CString("Flute"));
    EXPECT_EQ(std::string(track.GetCaption(false)), "Part  2, Track  2: Flute");
    EXPECT_EQ(std::string(track.GetCaption(true)), "2: Flute");
    // The last part goes first, then the one in front. With a single part left, the part need not
    // be named, and the long caption equals the short one.
    m.model.RemovePart(*third, true);
    m.model.RemovePart(*m.model.GetPart(0), true);
    EXPECT_EQ(std::string(track.GetCaption(false)), "2: Flute") << "one part: the short form";
}

TEST(MidiTrackTest, WalksAndSearchesCrossMeasures)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 }, { 4, 4 } });
    CMidiTrack& track = *m.part->GetTrack(1);
    // The three events lie at the ticks 100, 480 and 980.
    TestMidiEvent* volume = m.Add(*m.Measure(0, 1), 100, CMidiTrackEvent::kControlChange, 7, 90);
    TestMidiEvent* pan = m.Add(*m.Measure(1, 1), 0, CMidiTrackEvent::kControlChange, 10, 64);
    TestMidiEvent* louder = m.Add(*m.Measure(2, 1), 20, CMidiTrackEvent::kControlChange, 7, 100);

    // Null starts the walk at the outer end, forward at the first event and backward at the last.
    EXPECT_EQ(track.GetNextEvent(nullptr), volume);
    EXPECT_EQ(track.GetNextEvent(volume), pan);
    EXPECT_EQ(track.GetPrevEvent(nullptr), louder);
    EXPECT_EQ(track.GetPrevEvent(pan), volume);
    // The last argument is compared with the controller number, so the event with 10 in between is
    // passed over.
    EXPECT_EQ(track.FindNextEvent(volume, CMidiTrackEvent::kControlChange, 7), louder);
    EXPECT_EQ(track.FindPrevEvent(louder, CMidiTrackEvent::kControlChange, 7), volume);
    // The limit itself does not count: the event at 980 is found only from 981 on.
    EXPECT_EQ(track.FindLastEventBefore(980, CMidiTrackEvent::kControlChange, 7), volume);
    EXPECT_EQ(track.FindLastEventBefore(981, CMidiTrackEvent::kControlChange, 7), louder);
    // -1 accepts any controller. The event at 480 is left out because it lies on the limit, which
    // leaves the one at 100.
    EXPECT_EQ(track.FindLastEventBefore(480, CMidiTrackEvent::kControlChange, -1), volume);
    // Only the exact tick matches, so 481 finds nothing although an event lies just before it.
    EXPECT_EQ(track.FindEventAt(480, CMidiTrackEvent::kControlChange, -1), pan);
    EXPECT_EQ(track.FindEventAt(481, CMidiTrackEvent::kControlChange, -1), nullptr);
}

TEST(MidiTrackTest, FindInstrumentBeforeSkipsAnotherChannel)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 } });
    CMidiTrack& track = *m.part->GetTrack(1);
    CMidiInstrument third(1);
    third.SetChannel(3);
    CMidiInstrument fourth(2);
    fourth.SetChannel(4);
    CMidiInstrument otherDevice(3);
    otherDevice.SetChannel(3);
    otherDevice.SetDevice(2);
    // Adds a program change whose instrument may be null. Time and instrument are set before the
    // measure receives it.
    const auto addChange = [&](CMidiMeasure& measure, LONG time, CMidiInstrument* instrument) {
        auto* change = new CMidiProgramChange(m.model.NewId());
        change->SetTimes(time, time);
        change->SetInstrument(instrument);
        measure.AddEvent(*change);
        return change;
    };
    // The changes lie at the ticks 100, 300, 490 and 500.
    addChange(*m.Measure(0, 1), 100, &third);
    addChange(*m.Measure(0, 1), 300, &fourth);
    addChange(*m.Measure(1, 1), 10, &otherDevice);
    addChange(*m.Measure(1, 1), 20, nullptr);
    // Going back from 600, the change without an instrument, the one for device 2 and the one on
    // channel 4 are all passed over until channel 3 on device 0 is found at 100.
    EXPECT_EQ(track.FindInstrumentBefore(600, 3, 0), &third);
    EXPECT_EQ(track.FindInstrumentBefore(600, 4, 0), &fourth);
    EXPECT_EQ(track.FindInstrumentBefore(99, 3, 0), nullptr);
    EXPECT_EQ(track.FindInstrumentBefore(100, 3, 0), &third) << "a change at the tick counts";
    // No channel is asked for here, so the latest change up to 350 counts, the one at 300.
    EXPECT_EQ(track.GetInstrumentAt(350), &fourth);
    EXPECT_EQ(track.GetMainInstrument(), &third);
}

TEST(MidiTrackTest, EventsKeepTheirTicksThroughADivisionChange)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 }, { 4, 4 } });
    TestMidiEvent* controller = m.Add(*m.Measure(2, 1), 40, CMidiTrackEvent::kControlChange, 7, 90);
    CMidiNote* note = AddNote(m, *m.Measure(0, 1), 0, 0);
    // At 480 ticks to the measure this makes two tied pieces, 480 and 120.
    ASSERT_TRUE(m.part->GetTrack(1)->SetNoteDuration(*note, 600));
    ASSERT_EQ(controller->GetAbsoluteTime(), 1000);

    // The measures grow to 960 ticks. Tick 1000 is now time 40 of measure 1, and the controller
    // moves there.
    m.model.ApplyDivision(240);
    EXPECT_EQ(controller->GetAbsoluteTime(), 1000);
    EXPECT_EQ(controller->GetMeasure(), m.Measure(1, 1));
    EXPECT_EQ(note->GetAbsoluteTime(), 0);
    // The two pieces are joined into one. If only the first kept its length, the note would last
    // 480.
    EXPECT_EQ(note->GetTiedDuration(0), 600);
    EXPECT_EQ(note->GetNextTie(), nullptr) << "600 ticks fit one measure of 960";
}

TEST(MidiTrackTest, TracksOfAMidiPartAreInsertedAndDeleted)
{
    MidiOnlyModel m({ { 4, 4 }, { 3, 4 } });
    COperationRecorder direct(nullptr, nullptr, &m.document.idCounter);
    // Inserts at index 1, so the existing track moves to 2 and index 0 stays with the fixed track.
    CMidiTrack* added = CMidiTrack::InsertTrack(direct, *m.part, 1, CString("Strings"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetIndex(), 1);
    EXPECT_EQ(std::string(added->GetName()), "Strings");
    EXPECT_EQ(added->GetMeasureCount(), 2);
    // Track and system must hold the same measure object; the slot in the system and the list in
    // the track are two ways to it.
    EXPECT_EQ(m.part->GetSystemAt(1)->GetTrackMeasure(*added), added->GetMeasureAt(1));
    ASSERT_NE(added->GetEndOfTrack(), nullptr);
    // Without events the end of track lies at the very start and not at the end of the part.
    EXPECT_EQ(added->GetEndOfTrack()->GetAbsoluteTime(), 0);

    // Taken while the track still exists, for comparison with the model after the deletion.
    const std::string before = test::DumpMidiModel(m.model);
    // The track is not used after this call; the checks below go through the part.
    added->Delete(direct);
    EXPECT_EQ(m.part->GetTrackCount(), 2);
    EXPECT_NE(test::DumpMidiModel(m.model), before);
    // The slot goes together with the track, so the fixed track and the original one are left.
    EXPECT_EQ(m.part->GetSystemAt(0)->GetTrackSlotCount(), 2);
}

} // namespace
} // namespace ov
