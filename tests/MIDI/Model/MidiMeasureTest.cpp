// The MIDI measure: the order of its events at one tick whatever their
// arrival, re-placing a moved event, marking past its end, and clearing and
// removing a measure of a staff track.

#include "MIDI/Model/MidiMeasure.h"

#include "MIDI/MidiChannelEventTestSupport.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/NoteGroups/MidiNoteGroup.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::MidiOnlyModel;
using test::TestMidiEvent;

// A group of a kind starting at a tick; it counts the changes it hears of.
class TestNoteGroup : public CMidiNoteGroup {
public:
    TestNoteGroup(int kind, LONG start) : CMidiNoteGroup(kind, -1), m_start(start) {}

    // The start time places a group among others of its kind: two groups of kind 4 starting at 600
    // and 700 are expected in that order, whichever registers first.
    LONG GetStartTime() const override { return m_start; }
    void Apply(CMidiMeasure& /*measure*/) override {}
    // Counts first, then hands the call on, so the base class still does its own work while the
    // test can tell how many changes arrived.
    void OnMeasureChanged(CMidiMeasure* measure) override
    {
        ++changes;
        CMidiNoteGroup::OnMeasureChanged(measure);
    }

    int changes = 0;

private:
    LONG m_start;
};

// Turns the event list into plain numbers that can be compared at once. A control change gives its
// value instead of its status, because two pedal events share status 176 and only 0 or 127 tells
// them apart.
std::vector<int> StatusesOf(const CMidiMeasure& measure)
{
    std::vector<int> statuses;
    for (const CMidiTrackEvent* event : measure.GetEvents())
        statuses.push_back(event->GetStatus() == CMidiTrackEvent::kControlChange ? event->GetControllerValue()
                                                                                 : event->GetStatus());
    return statuses;
}

// Adds the same events at one tick in each possible arrival order and expects one fixed result, so
// the order must come from the kind of event and not from the sequence of calls.
TEST(MidiMeasureTest, OneTickInEveryArrivalOrder)
{
    struct Kind {
        int status;
        int subType;
        int value;
    };
    struct Case {
        const char* what;
        std::vector<Kind> kinds;
        std::vector<int> order; // status, or the value of a control change
    };
    const Case cases[] = {
        { "program change, note end, note-on", { { 144, 0, 0 }, { 128, 0, 0 }, { 192, 0, 0 } }, { 192, 128, 144 } },
        { "pedal up before pedal down", { { 176, 64, 127 }, { 176, 64, 0 } }, { 0, 127 } },
        { "end of track last", { { 255, 47, 0 }, { 128, 0, 0 }, { 144, 0, 0 } }, { 128, 144, 255 } },
        { "pedal up, a note, pedal down", { { 176, 64, 127 }, { 144, 0, 0 }, { 176, 64, 0 } }, { 0, 144, 127 } },
    };
    for (const Case& c : cases) {
        // Holds indices into the case's kinds. It has to start in ascending order, since
        // next_permutation returns false after the last arrangement and would skip any that sort
        // before the starting one. Three kinds give six runs.
        std::vector<int> arrival(c.kinds.size());
        for (std::size_t n = 0; n < arrival.size(); ++n)
            arrival[n] = static_cast<int>(n);
        do {
            // A new model for each arrangement, so events of the previous run don't pile up in the
            // measure.
            MidiOnlyModel m({ { 4, 4 } });
            CMidiMeasure& measure = *m.Measure(0, 1);
            for (const int index : arrival) {
                const Kind& kind = c.kinds[static_cast<std::size_t>(index)];
                m.Add(measure, 60, kind.status, kind.subType, kind.value);
            }
            EXPECT_EQ(StatusesOf(measure), c.order) << c.what;
            // Sorting a list that is already in order, by second time and then by time, must leave
            // the events of one tick as they were.
            measure.SortBySecondTime();
            measure.SortByTime();
            EXPECT_EQ(StatusesOf(measure), c.order) << c.what << ", sorted again";
        } while (std::next_permutation(arrival.begin(), arrival.end()));
    }
}

// Events of the same kind and tick stay in the order they were added, while an event moved to that
// tick is put before those already there.
TEST(MidiMeasureTest, EqualEventsKeepTheirArrivalButAMovedOneGoesInFront)
{
    MidiOnlyModel m({ { 4, 4 } });
    CMidiMeasure& measure = *m.Measure(0, 1);
    TestMidiEvent* firstChange = m.Add(measure, 0, CMidiTrackEvent::kProgramChange);
    TestMidiEvent* secondChange = m.Add(measure, 0, CMidiTrackEvent::kProgramChange);
    TestMidiEvent* first = m.Add(measure, 100, CMidiTrackEvent::kNoteOn);
    TestMidiEvent* added = m.Add(measure, 100, CMidiTrackEvent::kNoteOn);
    TestMidiEvent* moved = m.Add(measure, 300, CMidiTrackEvent::kNoteOn);
    EXPECT_EQ(measure.GetEvents(),
              (CMidiMeasure::EventList{ firstChange, secondChange, first, added, moved }));
    // The event leaves tick 300 for 100, where two note-ons stand already. It lands before both,
    // but behind the program changes at tick 0.
    ASSERT_TRUE(m.part->GetTrack(1)->MoveEventTo(*moved, 100, false));
    EXPECT_EQ(measure.GetEvents(), (CMidiMeasure::EventList{ firstChange, secondChange, moved, first, added }))
        << "a moved event goes in front of its equals";
    // Moving to the tick the event already has counts as success, not as a failure to move.
    EXPECT_TRUE(m.part->GetTrack(1)->MoveEventTo(*moved, 100, false)) << "already there";
}

TEST(MidiMeasureTest, LookupsWalkTheList)
{
    MidiOnlyModel m({ { 4, 4 } });
    CMidiMeasure& measure = *m.Measure(0, 1);
    TestMidiEvent* meta = m.Add(measure, 10, CMidiTrackEvent::kMeta, 5);
    TestMidiEvent* note = m.Add(measure, 20, CMidiTrackEvent::kNoteOn);
    TestMidiEvent* late = m.Add(measure, 30, CMidiTrackEvent::kMeta, 5);
    EXPECT_EQ(measure.FindEventById(note->GetId()), note);
    // The upper bound is exclusive: the event at 30 is passed over and the one at 20 found. Status
    // 0 accepts an event of any status.
    EXPECT_EQ(measure.FindLastBefore(30, 0), note);
    EXPECT_EQ(measure.FindLastBefore(31, CMidiTrackEvent::kMeta, 5), late);
    // Searching from 11 leaves out the meta event at 10, so the note at 20 comes first.
    EXPECT_EQ(measure.FindFirstFrom(11, 0), note);
    EXPECT_EQ(measure.FindFirstFrom(11, CMidiTrackEvent::kMeta, 5), late);
    // A null start means the search begins at the front of the list; for FindPrevious below it
    // begins at the back.
    EXPECT_EQ(measure.FindNext(nullptr), meta);
    EXPECT_EQ(measure.FindNext(meta, CMidiTrackEvent::kMeta, 5), late);
    EXPECT_EQ(measure.FindPrevious(nullptr), late);
    EXPECT_EQ(measure.FindPrevious(late, CMidiTrackEvent::kMeta, 5), meta);
    EXPECT_EQ(measure.FindPrevious(meta), nullptr);
}

TEST(MidiMeasureTest, MarkingFromPastTheEndMarksEverything)
{
    MidiOnlyModel m({ { 4, 4 } });
    CMidiMeasure& measure = *m.Measure(0, 1);
    TestMidiEvent* near = m.Add(measure, 0, CMidiTrackEvent::kNoteOn);
    TestMidiEvent* far = m.Add(measure, 470, CMidiTrackEvent::kNoteOn);
    // Both events, at 0 and 470, lie before the start of the range, yet both get marked. The range
    // isn't kept as 480 to 600 either: it becomes -1 to -1, which stands for the whole measure.
    measure.MarkRange(480, 600, 0xFFFFFFFF);
    EXPECT_EQ(measure.GetRangeStart(), -1);
    EXPECT_EQ(measure.GetRangeEnd(), -1);
    EXPECT_TRUE(measure.IsMarked());
    EXPECT_TRUE(near->IsMarked());
    EXPECT_TRUE(far->IsMarked());
}

TEST(MidiMeasureTest, ChannelMaskChoosesTheChannelEvents)
{
    MidiOnlyModel m({ { 4, 4 } });
    CMidiMeasure& measure = *m.Measure(0, 1);
    TestMidiEvent* first = m.Add(measure, 0, CMidiTrackEvent::kControlChange);
    TestMidiEvent* last = m.Add(measure, 10, CMidiTrackEvent::kControlChange);
    last->SetChannel(15);
    TestMidiEvent* unassigned = m.Add(measure, 20, CMidiTrackEvent::kControlChange);
    unassigned->SetChannel(-1);
    TestMidiEvent* meta = m.Add(measure, 30, CMidiTrackEvent::kMeta, 1);
    // The mask filters channel events only, so the meta event is marked even though no bit is set.
    measure.MarkRange(-1, -1, 0);
    EXPECT_FALSE(first->IsMarked()) << "mask 0 marks no channel event";
    EXPECT_FALSE(last->IsMarked());
    EXPECT_FALSE(unassigned->IsMarked());
    EXPECT_TRUE(meta->IsMarked());
    // Bit n stands for channel n, so this mask picks channel 15 alone. The event with channel -1
    // matches no bit.
    measure.MarkRange(-1, -1, 1u << 15);
    EXPECT_FALSE(first->IsMarked());
    EXPECT_TRUE(last->IsMarked());
    EXPECT_FALSE(unassigned->IsMarked()) << "an event without channel is in no mask";
}

TEST(MidiMeasureTest, AStaffTrackKeepsItsProgramChangesAndItsEnd)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 } });
    CStaff staff(77);
    CMidiTrack* track = m.part->GetTrack(1);
    track->LinkScoreObject(&staff);
    CMidiMeasure& measure = *m.Measure(1, 1);
    auto* automatic = new CMidiProgramChange(m.model.NewId());
    // The follow flag is what separates the two program changes: the one that has it survives the
    // clearing, the other goes with the note and the control change.
    automatic->SetFollow(true);
    measure.AddEvent(*automatic);
    auto* chosen = new CMidiProgramChange(m.model.NewId());
    measure.AddEvent(*chosen);
    m.Add(measure, 10, CMidiTrackEvent::kNoteOn);
    m.Add(measure, 20, CMidiTrackEvent::kControlChange, 7, 90);
    TestMidiEvent* end = m.Add(measure, 480, CMidiTrackEvent::kMeta, CMidiTrackEvent::kMetaEndOfTrack);

    COperationRecorder direct(nullptr, nullptr, &m.document.idCounter);
    measure.ClearEvents(direct);
    EXPECT_EQ(measure.GetEvents(), (CMidiMeasure::EventList{ automatic, end }));

    // Removing takes the measure itself away, unlike clearing: the track is left with one measure
    // and the second system has none for track 1.
    measure.Remove(direct);
    EXPECT_EQ(track->GetMeasureCount(), 1);
    EXPECT_EQ(m.part->GetSystemAt(1)->GetTrackMeasureAt(1), nullptr);
    // The staff is declared after the model and so is destroyed before it. The link is cut while
    // both still exist.
    track->LinkScoreObject(nullptr);
}

// The notes of the track's measures, piece by piece: id (the track makes
// the later pieces of a tie chain anew), pitch, velocity, time, duration,
// whether it plays the instrument and whether a tie goes on.
std::string NotesOfTrack(const CMidiTrack& track, const CMidiInstrument* instrument)
{
    // Each measure opens with a bar sign, so a note that changes measure changes the text too. A
    // note with id 5, pitch 64, velocity 70, time 0 and duration 240 reads " 5:64/70@0+240" if it
    // plays the given instrument and has no tie.
    std::string text;
    for (const CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr; measure = measure->GetNext()) {
        text += "|";
        for (const CMidiTrackEvent* event : measure->GetEvents()) {
            const auto* note = dynamic_cast<const CMidiNote*>(event);
            // The cast gives null for events that aren't notes; notes with a status other than
            // note-on are left out as well.
            if (note == nullptr || note->GetStatus() != CMidiTrackEvent::kNoteOn)
                continue;
            text += " " + (note->GetPrevTie() == nullptr ? std::to_string(note->GetId()) : std::string("piece")) + ":"
                + std::to_string(note->GetPitch()) + "/"
                + std::to_string(note->GetVelocity()) + "@" + std::to_string(note->GetTime()) + "+"
                + std::to_string(note->GetDuration()) + (note->GetInstrument() == instrument ? "" : " bare")
                + (note->GetNextTie() != nullptr ? " tied" : "");
        }
    }
    return text;
}

class MidiMeasureEditTest : public test::MidiChannelEventEditFixture {
protected:
    MidiMeasureEditTest() : MidiChannelEventEditFixture({ { 4, 4 }, { 4, 4 } }) {}
};

// Cleared or removed with a history, a measure's notes come back whole when
// that is undone, a note tied into the next measure with its tie.
TEST_F(MidiMeasureEditTest, UndoneClearingGivesTheNotesBackWhole)
{
    for (const bool remove : { false, true }) {
        CMidiMeasure& measure = *m.Measure(0, 1);
        ASSERT_NE(CMidiNote::Insert(recorder, measure, instrument, 0, 240, 64, 70), nullptr);
        // Starts at 400 and lasts 200, so it runs to 600, past the measure's end at 480, and has
        // to continue as a tied piece in the next measure. The check for "tied" below makes sure
        // the test really covers this.
        ASSERT_NE(CMidiNote::Insert(recorder, measure, instrument, 400, 200, 67, 90), nullptr);
        const CMidiTrack& track = *m.part->GetTrack(1);
        const std::string notes = NotesOfTrack(track, instrument);
        ASSERT_NE(notes.find("tied"), std::string::npos) << notes;

        // Clearing is wrapped in Begin and End to form one step, while Remove is called without
        // them. In both cases a single Undo must bring everything back.
        if (remove) {
            measure.Remove(recorder);
        } else {
            recorder.Begin(0);
            measure.ClearEvents(recorder);
            recorder.End();
        }
        ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
        EXPECT_EQ(NotesOfTrack(track, instrument), notes) << (remove ? "removed" : "cleared");
        // A second round through Redo and Undo shows that the restored notes can be taken away and
        // given back again.
        ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
        ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
        EXPECT_EQ(NotesOfTrack(track, instrument), notes) << (remove ? "removed" : "cleared") << ", again";
        // Undoes the two insertions as well, so the next pass starts without the notes of this
        // one.
        while (history.CanUndo())
            ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    }
}

TEST(MidiMeasureTest, NoteGroupsAreListedOnceInTheOrderTheyAct)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 } });
    CMidiMeasure& measure = *m.Measure(1, 1);
    TestNoteGroup slur(CMidiNoteGroup::kSlur, 500);
    TestNoteGroup lateAccent(4, 700);
    TestNoteGroup accent(4, 600);
    EXPECT_TRUE(measure.AddNoteGroup(slur));
    EXPECT_FALSE(measure.AddNoteGroup(slur)) << "listed already";
    // Registration works from either side: the measure and the group each list the other, and a
    // repeated call returns false without a second entry.
    EXPECT_TRUE(lateAccent.AddMeasure(measure)) << "the group may start the registration";
    EXPECT_FALSE(lateAccent.AddMeasure(measure));
    EXPECT_TRUE(measure.AddNoteGroup(accent));
    // Kind comes before start time. The slur starts earliest, at 500, but stands last; the two
    // groups of kind 4 follow their starts, 600 before 700, although they were added the other way
    // round.
    EXPECT_EQ(measure.GetNoteGroups(), (CMidiMeasure::NoteGroupList{ &accent, &lateAccent, &slur }));
    EXPECT_EQ(slur.GetRegisteredMeasures(), std::vector<CMidiMeasure*>{ &measure });

    // Added after the second measure but listed before it, because the group orders its measures
    // by system and not by arrival.
    accent.AddMeasure(*m.Measure(0, 1));
    EXPECT_EQ(accent.GetRegisteredMeasures(), (std::vector<CMidiMeasure*>{ m.Measure(0, 1), &measure }))
        << "by system index";

    measure.MarkChanged(true);
    EXPECT_EQ(slur.changes, 1);
    EXPECT_EQ(accent.changes, 1);
    measure.MarkChanged(false);
    EXPECT_EQ(slur.changes, 1) << "without the flag the groups hear nothing";

    EXPECT_TRUE(measure.RemoveNoteGroup(lateAccent));
    EXPECT_TRUE(lateAccent.GetRegisteredMeasures().empty());
    EXPECT_FALSE(slur.RemoveMeasure(*m.Measure(0, 1))) << "never registered";

    {
        TestNoteGroup shortLived(0, 0);
        // The group's destructor at the end of this block takes it out of the measure's list, so
        // no pointer to a dead group stays behind.
        shortLived.AddMeasure(measure);
        EXPECT_EQ(measure.GetNoteGroups().front(), &shortLived);
    }
    EXPECT_EQ(measure.GetNoteGroups(), (CMidiMeasure::NoteGroupList{ &accent, &slur })) << "a group leaves as it goes";

    // With true the note groups are dropped too, on both sides. The accent loses only this measure
    // and keeps its registration with the first one.
    measure.RemoveAllEvents(true);
    EXPECT_TRUE(measure.GetNoteGroups().empty());
    EXPECT_TRUE(slur.GetRegisteredMeasures().empty());
    EXPECT_EQ(accent.GetRegisteredMeasures(), std::vector<CMidiMeasure*>{ m.Measure(0, 1) });
    m.Measure(0, 1)->RemoveNoteGroup(accent);
}

} // namespace
} // namespace ov
